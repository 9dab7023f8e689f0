// The settlement type and "&Baixar": the marked titles checked, one work row per title with the
// values due at the base date, and the settlement of one title ("D", "F", "N") or the hand-over
// of the rows to the bank dialog ("B"), the cheque dialog ("C") or the conversion dialog ("V").
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"
#include "U_Recebimento_Titulo_Conversao.h"

#include "shell/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

// Key of the key list that holds the titles marked for a settlement.
const int kChaveMarcados = 1;

const QString kSqlParametros = QStringLiteral(
    "SELECT P.*, CA1.CONTA CONTA_CA1, CA2.CONTA CONTA_CA2, CD1.CONTA CONTA_CD1, CD2.CONTA CONTA_CD2\n"
    "  FROM ZORVA_FIN.PARAMETROS P\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CA1 ON CA1.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO1\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CA2 ON CA2.CODIGO_CONTA_CONTABIL = P.REC_ACRESCIMO2\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CD1 ON CD1.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO1\n"
    "  LEFT JOIN ZORVA_FIS.CONTA_CONTABIL CD2 ON CD2.CODIGO_CONTA_CONTABIL = P.REC_DESCONTO2\n"
    " WHERE P.CODIGO_EMPRESA = :empresa");

const QString kInsereRecebimentoFatura = QStringLiteral(
    "INSERT INTO ZORVA_FIN.RECEBIMENTO_FATURA (ID_RECEBIMENTO_FATURA, SEQUENCIAL_RECEBIMENTO_FATURA,\n"
    "  SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1,\n"
    "  ACRESCIMO2, DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO,\n"
    "  DATA_RECEBIMENTO, VALOR, USUARIO)\n"
    "VALUES (ZORVA_FIN.SQ_RECEBIMENTO_FATURA.NEXTVAL, ZORVA_FIN.SQ_RECEBIMENTO_FATURA.CURRVAL,\n"
    "  :SEQUENCIAL_TITULO_RECEBER, NVL(:CONTA_ACRESCIMO1, 0), :CODIGO_TIPO_BAIXA, :VALOR_BRUTO, :VALOR_LIQUIDO,\n"
    "  :ACRESCIMO1, :ACRESCIMO2, :DESCONTO1, :DESCONTO2, :DATA, NVL(:CONTA_ACRESCIMO2, 0), NVL(:CONTA_DESCONTO1, 0),\n"
    "  NVL(:CONTA_DESCONTO2, 0), :OBSERVACAO, :DATA, :VALOR_BRUTO, USER)");

const QString kLetras = QStringLiteral("CBNFDV");

bool flag(db::Dataset& parametros, const char* nome)
{
    return parametros.FieldByName(QLatin1String(nome)).AsInteger() == 1;
}

} // namespace

void InsereRecebimentoFatura(db::Connection& conexao, const std::function<QVariant(const QString&)>& valor)
{
    db::Query insere(conexao, kInsereRecebimentoFatura);
    for (const QString& nome : insere.parameterNames())
        insere.bind(nome, valor(nome));
    insere.exec();
}

void VerificaTituloAberto(db::Connection& conexao, const QVariant& titulo)
{
    const QVariant baixa = db::Query::scalar(
        conexao, QStringLiteral("SELECT NVL(TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY'), 'ABERTO') FROM ZORVA_FIN.TITULO_RECEBER"
                                " WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"),
        {{QStringLiteral("titulo"), titulo}});
    if (baixa.toString() != QLatin1String("ABERTO")) {
        ui::MessageDlg(QStringLiteral("Título receber inexistente nesta empresa ou já liquidado !"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_Recebimento_Titulo::Edit3Exit(QObject*)
{
    const qint64 codigo = Edit3->text().trimmed().toLongLong();
    if (codigo == 0) {
        b_baixar->setEnabled(false);
        return;
    }
    db::Query tipo(Conexao(), QStringLiteral("SELECT Descricao, Tipo FROM ZORVA_FIN.Tipo_Baixa WHERE codigo_tipo_baixa = :codigo"
                                             " AND RECEBER = 1 AND zorva_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1"));
    tipo.bind(QStringLiteral("codigo"), codigo);
    tipo.exec();
    const bool existe = tipo.next();
    Label4->setCaption(existe ? tipo.value(0).toString() : QString());
    v_tipo_baixa = existe ? tipo.value(1).toString() : QString();
    if (!existe) {
        b_baixar->setEnabled(false);
        throw ui::Abort();
    }
    if (v_tipo_baixa.size() != 1 || !kLetras.contains(v_tipo_baixa)) {
        ui::MessageDlg(QStringLiteral("Tipo de baixa inválida !\nSó serão permitidas os tipos de baixa 'Cheque Pré-Datado', "
                                      "'Banco', 'Cancelamento', 'Desconto Folha', 'Conversão' e 'A Vista'."),
                       ui::mtInformation, ui::mbOK);
        b_baixar->setEnabled(false);
        Edit3->setFocus();
        throw ui::Abort();
    }
    const bool varios = QStringLiteral("BCV").contains(v_tipo_baixa);
    if (DBGrid3->MultiSelect() != varios) {
        DBGrid3->setMultiSelect(varios);
        DBGrid3->clearSelection();
    }
    b_baixar->setEnabled(true);
}

void TF_Recebimento_Titulo::b_tipobaixaClick(QObject*)
{
    const QVariant codigo = PesquisaGlobal(
        QStringLiteral("SELECT Descricao \"Descrição\", Codigo_Tipo_Baixa \"Código\",\n"
                       "       DECODE(Tipo, 'C', 'Cheque Pré-Datado', 'B', 'Banco', 'N', 'Cancelamento', 'F', 'Desconto Folha',\n"
                       "              'D', 'A Vista', 'V', 'Conversão', '') \"Tipo\"\n"
                       "  FROM ZORVA_FIN.Tipo_Baixa\n"
                       " WHERE Tipo IN ('C', 'B', 'N', 'F', 'D', 'V') AND RECEBER = 1\n"
                       "   AND zorva_fin.pkg_tipo_baixa.permissao_usuario(codigo_tipo_baixa) = 1\n"
                       "   AND Descricao like :wordsearch\n"
                       " ORDER BY Descricao"),
        {}, 2, true);
    if (codigo.isNull())
        return;
    Edit3->setText(codigo.toString());
    Edit3Exit(Edit3);
}

void TF_Recebimento_Titulo::marcaTitulos(const QList<int>& linhas)
{
    db::Connection& c = Conexao();
    db::Query::run(c, QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :chave"), {{QStringLiteral("chave"), kChaveMarcados}});
    const int atual = Q_Titulo_Aberto->RecNo();
    for (int linha : linhas) {
        Q_Titulo_Aberto->SetRecNo(linha + 1);
        db::Query::run(c, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"),
                       {{QStringLiteral("chave"), kChaveMarcados},
                        {QStringLiteral("numero"), Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value()}});
    }
    Q_Titulo_Aberto->SetRecNo(atual);
}

void TF_Recebimento_Titulo::verificaEspecieCobranca()
{
    db::Query proibidos(Conexao(),
                        QStringLiteral("SELECT DISTINCT T.SEQUENCIAL_TITULO_RECEBER, P.CODIGO_TIPO_BAIXA, T.ID_ESPECIE_COBRANCA, T.NUMERO_TITULO\n"
                                       "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
                                       "  JOIN zorva_fin.tipo_baixa_especie_cobranca P ON P.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA\n"
                                       " WHERE P.CODIGO_TIPO_BAIXA = :tipo\n"
                                       "   AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = :chave)\n"
                                       " ORDER BY T.NUMERO_TITULO"));
    proibidos.bind(QStringLiteral("tipo"), Edit3->text().trimmed().toLongLong());
    proibidos.bind(QStringLiteral("chave"), kChaveMarcados);
    proibidos.exec();
    QStringList numeros;
    while (proibidos.next())
        numeros << proibidos.value(3).toString();
    if (numeros.isEmpty())
        return;
    ui::MessageDlg(QStringLiteral("O tipo de baixa selecionado não é permitido para a espécie de cobrança do(s) título(s): ")
                       + numeros.join(QStringLiteral(", ")) + u'!',
                   ui::mtInformation, ui::mbOK);
    throw ui::Abort();
}

std::unique_ptr<db::Dataset> TF_Recebimento_Titulo::leParametros()
{
    auto parametros = std::make_unique<db::Dataset>();
    parametros->SetConnection(&Conexao());
    parametros->SQL.SetText(kSqlParametros);
    parametros->ParamByName(QStringLiteral("empresa")).SetValue(EmpresaLocal());
    parametros->Open();
    parametros->FetchAll();
    if (parametros->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Atenção! É preciso configurar a tabela de parâmetros financeiros!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    return parametros;
}

void TF_Recebimento_Titulo::gravaTrabalho(db::Dataset& parametros)
{
    db::Dataset& t = *Q_Titulo_Aberto;
    db::Dataset& w = *Q_Recebimento_Titulo;
    const auto valor = [&](const char* nome) { return t.FieldByName(QLatin1String(nome)).AsFloat(); };
    const auto poe = [&](const char* nome, const QVariant& v) { w.FieldByName(QLatin1String(nome)).SetValue(v); };
    w.Append();
    poe("SEQUENCIAL_TITULO_RECEBER", t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    poe("SEQUENCIAL_MOVIMENTO_BANCARIO", 1);
    poe("SEQUENCIAL_CHEQUE_PRE", 1);
    if (devolucao_integral && QStringLiteral("DFN").contains(v_tipo_baixa)) {
        for (const char* zero : {"VALOR_LIQUIDO", "VALOR_BRUTO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2"})
            poe(zero, 0.0);
        for (const char* conta : {"CONTA_CA1", "CONTA_CA2", "CONTA_CD1", "CONTA_CD2"})
            poe(conta, QVariant());
    } else {
        const double bruto = Centavos(valor("VALOR_ABERTO"));
        poe("VALOR_LIQUIDO", Centavos(valor("VALOR_ATUALIZADO")));
        poe("VALOR_BRUTO", bruto);
        for (const char* conta : {"CONTA_CA1", "CONTA_CA2", "CONTA_CD1", "CONTA_CD2"})
            poe(conta, parametros.FieldByName(QLatin1String(conta)).Value());
        double acrescimo1 = 0, acrescimo2 = 0, desconto1 = 0, desconto2 = 0;
        if (t.FieldByName(QStringLiteral("DIAS_ATRASO")).AsInteger() > 0) {
            if (flag(parametros, "REC_ACRESCIMO1_MULTA"))
                acrescimo1 += valor("VALOR_MULTA");
            if (flag(parametros, "REC_ACRESCIMO1_MORA"))
                acrescimo1 += valor("VALOR_MORA");
            if (flag(parametros, "REC_ACRESCIMO2_MULTA"))
                acrescimo2 += valor("VALOR_MULTA");
            if (flag(parametros, "REC_ACRESCIMO2_MORA"))
                acrescimo2 += valor("VALOR_MORA");
        }
        const QDateTime limite = t.FieldByName(QStringLiteral("DATA_DESCONTO")).AsDateTime();
        if (limite.isValid() && DataBase->Date() <= limite.date()) {
            const double antecipado = Centavos(bruto * valor("DESCONTO") / 100);
            if (flag(parametros, "REC_DESCONTO1_DESCONTO_ATE"))
                desconto1 += antecipado;
            if (flag(parametros, "REC_DESCONTO2_DESCONTO_ATE"))
                desconto2 += antecipado;
        }
        if (flag(parametros, "REC_DESCONTO1_ABATIMENTO"))
            desconto1 += valor("ABATIMENTO");
        if (flag(parametros, "REC_DESCONTO2_ABATIMENTO"))
            desconto2 += valor("ABATIMENTO");
        poe("ACRESCIMO1", Centavos(acrescimo1));
        poe("ACRESCIMO2", Centavos(acrescimo2));
        poe("DESCONTO1", Centavos(desconto1));
        poe("DESCONTO2", Centavos(desconto2));
    }
    poe("CODIGO_TIPO_BAIXA", Edit3->text().trimmed().toLongLong());
    poe("DATA", QDateTime(DataBase->Date(), QTime(0, 0)));
    w.Post();
}

void TF_Recebimento_Titulo::b_baixarClick(QObject*)
{
    if (Edit3->text().trimmed().toLongLong() == 0) {
        ui::MessageDlg(QStringLiteral("Tipo de baixa inválida !"), ui::mtInformation, ui::mbOK);
        b_baixar->setEnabled(false);
        Edit3->setFocus();
        throw ui::Abort();
    }
    Edit3Exit(b_baixar);
    db::Query::run(Conexao(), QStringLiteral("delete from zorva.work_recebimento"));
    QList<int> linhas = DBGrid3->MultiSelect() ? DBGrid3->SelectedRows() : QList<int>();
    const bool listados = Q_Titulo_Aberto->Active() && !Q_Titulo_Aberto->IsEmpty();
    const int criterio = ComboBox1->currentIndex();
    const bool umTitulo = QStringLiteral("DFN").contains(v_tipo_baixa);
    if (listados && !umTitulo && (criterio == 0 || criterio == 1 || criterio == 4) && !linhas.isEmpty()
        && !linhas.contains(Q_Titulo_Aberto->RecNo() - 1))
        linhas << Q_Titulo_Aberto->RecNo() - 1;
    // The species check covers every title this settle acts on: the current one for a kind of
    // one title or when none is marked, else the marked ones.
    marcaTitulos(!listados ? QList<int>() : umTitulo || linhas.isEmpty() ? QList<int>{Q_Titulo_Aberto->RecNo() - 1} : linhas);
    verificaEspecieCobranca();
    const auto parametros = leParametros();
    if (!listados)
        throw ui::Abort();
    if (umTitulo)
        baixaUmTitulo(*parametros);
    else if (v_tipo_baixa == QLatin1String("B"))
        baixaPorBanco(*parametros, linhas);
    else if (v_tipo_baixa == QLatin1String("C"))
        baixaPorCheque(*parametros, linhas);
    else
        baixaPorConversao(*parametros, linhas);
    Reativa_Sql();
}

void TF_Recebimento_Titulo::baixaUmTitulo(db::Dataset& parametros)
{
    const QVariant titulo = Q_Titulo_Aberto->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    AbreTrabalho();
    gravaTrabalho(parametros);
    Q_Recebimento_Titulo->ApplyUpdates();
    Q_Recebimento_Titulo->CommitUpdates();
    AbreTrabalho(QStringLiteral("AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER = :TITULO"), titulo);
    int resultado = 0;
    {
        TTemporario<TF_Recebimento_Titulo_Banco_Detalhe> editor(F_Recebimento_Titulo_Banco_Detalhe,
                                                                new TF_Recebimento_Titulo_Banco_Detalhe(*this, this));
        editor->DBDateEdit1->setEnabled(true);
        editor->DBDateEdit1->setColor(ui::clWindow);
        editor->AlteraRegistro(*Q_Recebimento_Titulo);
        resultado = editor->Tag;
    }
    if (resultado == 1) {
        db::Dataset& w = *Q_Recebimento_Titulo;
        // In return mode the editor saved nothing: its edit is dropped and the row carries the
        // values built here.
        if (db::IsEditState(w.State()))
            w.Cancel();
        // The title, the settlement row and what the database sets on the title are one unit: a
        // savepoint of the caller's transaction in return mode.
        db::TransactionGuard transacao(Conexao());
        VerificaTituloAberto(Conexao(), titulo);
        InsereRecebimentoFatura(Conexao(), [&w](const QString& nome) { return w.FieldByName(nome).Value(); });
        transacao.commit();
    }
    if (db::IsEditState(Q_Recebimento_Titulo->State()))
        Q_Recebimento_Titulo->Cancel();
    AbreTrabalho();
}

double TF_Recebimento_Titulo::gravaTrabalhoVarios(db::Dataset& parametros, const QList<int>& linhas)
{
    AbreTrabalho();
    double total = 0;
    QList<int> ordem = linhas;
    std::sort(ordem.begin(), ordem.end());
    if (ordem.isEmpty())
        ordem << Q_Titulo_Aberto->RecNo() - 1;
    const int atual = Q_Titulo_Aberto->RecNo();
    for (int linha : ordem) {
        Q_Titulo_Aberto->SetRecNo(linha + 1);
        gravaTrabalho(parametros);
        total += Q_Recebimento_Titulo->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat();
    }
    Q_Titulo_Aberto->SetRecNo(atual);
    Q_Recebimento_Titulo->ApplyUpdates();
    Q_Recebimento_Titulo->CommitUpdates();
    DBGrid3->clearSelection();
    AbreTrabalho();
    return total;
}

void TF_Recebimento_Titulo::baixaPorBanco(db::Dataset& parametros, const QList<int>& linhas)
{
    const double total = gravaTrabalhoVarios(parametros, linhas);
    AbreTrabalho(QStringLiteral("AND (WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = 1)"));
    {
        TTemporario<TF_Recebimento_Titulo_Banco> banco(F_Recebimento_Titulo_Banco, new TF_Recebimento_Titulo_Banco(*this, this));
        banco->DateEdit1->setDate(DataBase->Date());
        banco->Label9->setCaption(text::FormatFloat(QStringLiteral("#,###,###,##0.00"), Centavos(total)));
        banco->Edit7->setText(Q_Recebimento_Titulo->RecordCount() == 1
                                  ? Q_Recebimento_Titulo->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString()
                                  : QStringLiteral("DIVERSOS"));
        {
            // Read and let go before the dialog shows: an unfinished statement would hold the
            // connection's view of the database while the user works.
            db::Query historico(Conexao(),
                                QStringLiteral("SELECT E.codigo_historico_recebimento, I.codigo_indice, I.descricao\n"
                                               "  FROM zorva_fis.empresa E LEFT JOIN zorva_fin.indice I ON I.codigo_indice = E.codigo_indice\n"
                                               " WHERE E.codigo_empresa = :empresa"));
            historico.bind(QStringLiteral("empresa"), EmpresaLocal());
            historico.exec();
            if (historico.next()) {
                banco->Edit5->setText(historico.value(0).toString());
                banco->Label14->setCaption(historico.value(2).toString());
            }
        }
        banco->Edit5Exit(nullptr);
        Q_Movimento->Close();
        Q_Movimento->ParamByName(QStringLiteral("sequencial_movimento_bancario")).SetValue(QVariant());
        Q_Movimento->Open();
        banco->operacao = QStringLiteral("N");
        banco->ShowModal();
    }
    AbreTrabalho();
}

void TF_Recebimento_Titulo::baixaPorConversao(db::Dataset& parametros, const QList<int>& linhas)
{
    gravaTrabalhoVarios(parametros, linhas);
    const int clientes = db::Query::scalar(Conexao(), QStringLiteral("SELECT COUNT(DISTINCT T.codigo_cliente) FROM ZORVA.WORK_RECEBIMENTO W\n"
                                                                     "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.sequencial_titulo_receber = W.sequencial_titulo_receber"))
                             .toInt();
    if (clientes > 1) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: Os titulos devem ser do mesmo cliente !"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    AbreTrabalho(QStringLiteral("AND (WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = 1)"));
    {
        TTemporario<TF_Recebimento_Titulo_Conversao> conversao(F_Recebimento_Titulo_Conversao,
                                                               new TF_Recebimento_Titulo_Conversao(*this, this));
        conversao->AbreTitulosDestino();
        conversao->ShowModal();
    }
    AbreTrabalho();
}

} // namespace zorva
