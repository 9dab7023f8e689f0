#include "U_Recebimento_Titulo_Banco.h"

#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>

namespace zorva {

TF_Recebimento_Titulo_Banco* F_Recebimento_Titulo_Banco = nullptr;

namespace {

const QString kInsereRecebimento = QStringLiteral(
    "INSERT INTO ZORVA_FIN.RECEBIMENTO_TITULO (SEQUENCIAL_RECEBIMENTO, SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_MOVIMENTO,\n"
    "  SEQUENCIAL_TITULO_RECEBER, CONTA_ACRESCIMO1, CODIGO_TIPO_BAIXA, VALOR_BRUTO, VALOR_LIQUIDO, ACRESCIMO1, ACRESCIMO2,\n"
    "  DESCONTO1, DESCONTO2, DATA, CONTA_ACRESCIMO2, CONTA_DESCONTO1, CONTA_DESCONTO2, OBSERVACAO, DATA_RECEBIMENTO,\n"
    "  VALOR, USUARIO)\n"
    "SELECT ZORVA_FIN.SQ_RECEBIMENTO_TITULO.NEXTVAL, W.SEQUENCIAL_MOVIMENTO_BANCARIO, W.SEQUENCIAL_MOVIMENTO_BANCARIO,\n"
    "  W.SEQUENCIAL_TITULO_RECEBER, W.CONTA_ACRESCIMO1, W.CODIGO_TIPO_BAIXA, W.VALOR_BRUTO, W.VALOR_LIQUIDO, W.ACRESCIMO1,\n"
    "  W.ACRESCIMO2, W.DESCONTO1, W.DESCONTO2, W.DATA, W.CONTA_ACRESCIMO2, W.CONTA_DESCONTO1, W.CONTA_DESCONTO2,\n"
    "  W.OBSERVACAO, W.DATA, W.VALOR_BRUTO, USER\n"
    "  FROM ZORVA.WORK_RECEBIMENTO W\n"
    " WHERE W.SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento AND W.SEQUENCIAL_TITULO_RECEBER = :titulo");

} // namespace

TF_Recebimento_Titulo_Banco::TF_Recebimento_Titulo_Banco(TF_Recebimento_Titulo& tela, QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Recebimento_Titulo_Banco")), tela_(tela)
{
    setCaption(QStringLiteral("Recebimento Título"));
    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    const auto rotulo = [&](const char* texto, int linha, int coluna) {
        grade->addWidget(new ui::TLabel(corpo, {}, QString::fromUtf8(texto)), linha, coluna);
    };
    const auto botao = [&](const char* nome) {
        auto* b = new ui::TSpeedButton(corpo, QLatin1String(nome));
        b->setText(QStringLiteral("..."));
        return b;
    };
    Edit3 = new ui::TEdit(corpo, QStringLiteral("Edit3"));
    b_conta = botao("b_conta");
    Label_Conta = new ui::TLabel(corpo, QStringLiteral("Label_Conta"));
    Label_Banco = new ui::TLabel(corpo, QStringLiteral("Label_Banco"));
    Label_Agencia = new ui::TLabel(corpo, QStringLiteral("Label_Agencia"));
    rotulo("Conta", 0, 0);
    grade->addWidget(Edit3, 0, 1);
    grade->addWidget(b_conta, 0, 2);
    grade->addWidget(Label_Conta, 0, 3);
    rotulo("Banco", 1, 0);
    grade->addWidget(Label_Banco, 1, 1, 1, 3);
    rotulo("Agência", 2, 0);
    grade->addWidget(Label_Agencia, 2, 1, 1, 3);
    Edit5 = new ui::TEdit(corpo, QStringLiteral("Edit5"));
    b_historico = botao("b_historico");
    Label_Historico = new ui::TLabel(corpo, QStringLiteral("Label_Historico"));
    rotulo("Histórico", 3, 0);
    grade->addWidget(Edit5, 3, 1);
    grade->addWidget(b_historico, 3, 2);
    grade->addWidget(Label_Historico, 3, 3);
    Edit6 = new ui::TEdit(corpo, QStringLiteral("Edit6"));
    b_especie = botao("b_especie");
    rotulo("Espécie", 4, 0);
    grade->addWidget(Edit6, 4, 1);
    grade->addWidget(b_especie, 4, 2);
    Edit7 = new ui::TEdit(corpo, QStringLiteral("Edit7"));
    rotulo("Documento", 5, 0);
    grade->addWidget(Edit7, 5, 1);
    DateEdit1 = new ui::TcxDateEdit(corpo, QStringLiteral("DateEdit1"));
    rotulo("Data", 6, 0);
    grade->addWidget(DateEdit1, 6, 1);
    Label9 = new ui::TLabel(corpo, QStringLiteral("Label9"));
    Label14 = new ui::TLabel(corpo, QStringLiteral("Label14"));
    rotulo("Total", 7, 0);
    grade->addWidget(Label9, 7, 1);
    grade->addWidget(Label14, 7, 3);
    rotulo("Títulos Selecionados", 8, 0);
    DBGrid1 = new ui::TDBGrid(corpo, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(tela_.DS_Recebimento_Titulo);
    DBGrid1->setReadOnly(true);
    DBGrid1->setFitColumnsToContent(true);
    const std::pair<const char*, const char*> colunas[] = {{"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Título"},
                                                           {"VALOR_BRUTO", "Bruto"},      {"ACRESCIMOS", "Acréscimos"},
                                                           {"DESCONTOS", "Descontos"},    {"VALOR_LIQUIDO", "Líquido"}};
    for (const auto& [campo, titulo] : colunas)
        DBGrid1->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    grade->addWidget(DBGrid1, 9, 0, 1, 4);
    b_modifica = new ui::TSpeedButton(corpo, QStringLiteral("b_modifica"));
    b_modifica->setText(QStringLiteral("Modifica"));
    b_exclui = new ui::TSpeedButton(corpo, QStringLiteral("b_exclui"));
    b_exclui->setText(QStringLiteral("Exclui"));
    grade->addWidget(b_modifica, 10, 0);
    grade->addWidget(b_exclui, 10, 1);
    FormColumn(*this).addWidget(corpo);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    OnShow = ui::handler(this, &TF_Recebimento_Titulo_Banco::FormShow);
    B_OK->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::B_CancelaClick);
    Edit3->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Banco::Edit3Exit);
    Edit5->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Banco::Edit5Exit);
    Edit7->OnExit = ui::handler(this, &TF_Recebimento_Titulo_Banco::Edit7Exit);
    b_modifica->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::b_modificaClick);
    b_conta->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::b_contaClick);
    b_historico->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::b_historicoClick);
    b_especie->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::b_especieClick);
    LigaF3(Edit3, b_conta);
    LigaF3(Edit5, b_historico);
    LigaF3(Edit6, b_especie);
    b_exclui->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::b_excluiClick);
    DBGrid1->OnDblClick = ui::handler(this, &TF_Recebimento_Titulo_Banco::b_modificaClick);
    PopupMenu1 = MenuDosBotoes(this, QStringLiteral("PopupMenu1"), DBGrid1,
                               {{"Modifica1", "&Modifica", QKeySequence(Qt::Key_Return), b_modifica, &Modifica1},
                                {"Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_exclui, &Exclui1}});

    detalhe_ = new TF_Recebimento_Titulo_Banco_Detalhe(tela_, this);
    F_Recebimento_Titulo_Banco_Detalhe = detalhe_;
}

TF_Recebimento_Titulo_Banco::~TF_Recebimento_Titulo_Banco()
{
    if (detalhe_)
        std::exchange(detalhe_, nullptr)->Free();
    if (F_Recebimento_Titulo_Banco == this)
        F_Recebimento_Titulo_Banco = nullptr;
}

bool TF_Recebimento_Titulo_Banco::geraDocumentoSequencial() const
{
    return db::Query::scalar(tela_.Conexao(), QStringLiteral("SELECT NVL(MAX(gera_doc_sequencial_bancario), 0) FROM ZORVA.CONFIG_ZORVA"))
               .toInt()
        == 1;
}

void TF_Recebimento_Titulo_Banco::FormShow(QObject*)
{
    db::Connection& c = tela_.Conexao();
    if (geraDocumentoSequencial()) {
        seq_movimento_bancario = db::Query::scalar(c, QStringLiteral("SELECT zorva_fin.sq_movimento_bancario.NEXTVAL FROM DUAL")).toDouble();
        Edit7->setText(QString::number(qint64(seq_movimento_bancario)));
    }
    const bool novo = operacao == QLatin1String("N");
    for (QWidget* w : std::initializer_list<QWidget*>{Edit3, Edit6, DateEdit1, b_especie, b_exclui})
        w->setEnabled(novo);
    db::Query tipo(c, QStringLiteral("SELECT C.numero_conta, NVL(T.permite_alterar_conta, 0), T.codigo_historico_bancario,\n"
                                     "       NVL(T.permite_alterar_historico, 0)\n"
                                     "  FROM ZORVA_FIN.TIPO_BAIXA T\n"
                                     "  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.sequencial_conta_corrente = T.sequencial_conta_corrente\n"
                                     " WHERE T.codigo_tipo_baixa = :tipo"));
    tipo.bind(QStringLiteral("tipo"), tela_.Edit3->text().trimmed().toLongLong());
    tipo.exec();
    bool alteraConta = true;
    if (tipo.next()) {
        Edit3->setText(tipo.value(0).toString());
        // The default account shows its name, bank and agency at once; one the check refuses is left
        // to the user, who is told when leaving it.
        try {
            Edit3Exit(nullptr);
        } catch (const ui::Abort&) {
        }
        alteraConta = tipo.value(1).toInt() != 0;
        Edit3->setReadOnly(!alteraConta);
        Edit5->setText(tipo.value(2).toString());
        Edit5Exit(nullptr);
        const bool alteraHistorico = tipo.value(3).toInt() != 0;
        Edit5->setReadOnly(!alteraHistorico);
        b_historico->setEnabled(alteraHistorico);
    }
    b_conta->setEnabled(novo && alteraConta);
    atualizaTotal();
}

void TF_Recebimento_Titulo_Banco::Edit3Exit(QObject* Sender)
{
    db::Query conta(tela_.Conexao(),
                    QStringLiteral("SELECT C.sequencial_conta_corrente, C.nome, C.codigo_agencia, A.nome, B.codigo_banco, B.nome\n"
                                   "  FROM ZORVA_FIN.CONTA_CORRENTE C\n"
                                   "  LEFT JOIN ZORVA_FIN.AGENCIA A ON A.sequencial_agencia = C.sequencial_agencia\n"
                                   "  LEFT JOIN ZORVA_FIN.BANCO B ON B.codigo_banco = NVL(A.codigo_banco, C.codigo_banco)\n"
                                   " WHERE C.numero_conta = :numero AND C.Ativa = 'S'\n"
                                   "   AND (NVL((SELECT MAX(utiliza_empresa_local) FROM ZORVA.CONFIG_ZORVA), 0) <> 1\n"
                                   "        OR C.codigo_empresa = :local\n"
                                   "        OR C.codigo_empresa IN (SELECT codigo_empresa FROM ZORVA_FIS.FILIAL WHERE codigo_empresa_filial = :local))\n"
                                   "   AND zorva_fin.pkg_tipo_baixa.permissao_conta_corrente(:tipo, C.sequencial_conta_corrente) = 1"));
    conta.bind(QStringLiteral("numero"), Edit3->text().trimmed());
    conta.bind(QStringLiteral("local"), tela_.EmpresaLocal());
    conta.bind(QStringLiteral("tipo"), tela_.Edit3->text().trimmed().toLongLong());
    conta.exec();
    if (!conta.next()) {
        if (Sender)
            ui::MessageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), ui::mtError, ui::mbOK);
        Edit3->setFocus();
        throw ui::Abort();
    }
    seq_conta = conta.value(0).toDouble();
    Label_Conta->setCaption(conta.value(1).toString());
    Label_Banco->setCaption(conta.value(4).toString() + QStringLiteral(" - ") + conta.value(5).toString());
    Label_Agencia->setCaption(conta.value(2).toString() + QStringLiteral(" - ") + conta.value(3).toString());
}

void TF_Recebimento_Titulo_Banco::Edit5Exit(QObject* Sender)
{
    const QString codigo = Edit5->text().trimmed();
    if (codigo.isEmpty()) {
        if (Sender)
            ui::MessageDlg(QStringLiteral("Histórico Inexistente !"), ui::mtError, ui::mbOK);
        Label_Historico->setCaption(QStringLiteral("-"));
        Edit5->setFocus();
        throw ui::Abort();
    }
    db::Query historico(tela_.Conexao(), QStringLiteral("SELECT descricao, codigo_especie_movimento, NVL(permite_alterar_especie, 0)\n"
                                                        "  FROM ZORVA_FIN.HISTORICO_BANCARIO WHERE codigo_historico_bancario = :codigo"));
    historico.bind(QStringLiteral("codigo"), codigo);
    historico.exec();
    const bool existe = historico.next();
    Label_Historico->setCaption(existe ? historico.value(0).toString() : QString());
    Edit6->setText(existe ? historico.value(1).toString() : QString());
    const bool alteraEspecie = existe && historico.value(2).toInt() != 0;
    Edit6->setReadOnly(!alteraEspecie);
    b_especie->setEnabled(alteraEspecie);
}

void TF_Recebimento_Titulo_Banco::Edit7Exit(QObject*)
{
    if (!geraDocumentoSequencial())
        return;
    const QVariant existe = db::Query::scalar(
        tela_.Conexao(),
        QStringLiteral("SELECT 1 FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE sequencial_conta_corrente = :conta"
                       " AND documento = :documento AND codigo_especie_movimento = :especie"),
        {{QStringLiteral("conta"), seq_conta},
         {QStringLiteral("documento"), Edit7->text().trimmed()},
         {QStringLiteral("especie"), Edit6->text().trimmed()}});
    if (!existe.isNull()) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO: Já existe este nº de documento para esta espécie e conta bancária !"), ui::mtError,
                       ui::mbOK);
        Edit7->setFocus();
        throw ui::Abort();
    }
}

void TF_Recebimento_Titulo_Banco::b_contaClick(QObject*)
{
    const QVariant numero = PesquisaGlobal(
        QStringLiteral("SELECT c.numero_conta \"Conta\", c.nome \"Nome\", a.nome \"Agência\"\n"
                       "  FROM ZORVA_FIN.CONTA_CORRENTE c LEFT JOIN ZORVA_FIN.AGENCIA a ON a.sequencial_agencia = c.sequencial_agencia\n"
                       " WHERE c.Ativa = 'S'\n"
                       "   AND (NVL((SELECT MAX(utiliza_empresa_local) FROM ZORVA.CONFIG_ZORVA), 0) <> 1\n"
                       "        OR c.codigo_empresa = :local\n"
                       "        OR c.codigo_empresa IN (SELECT codigo_empresa FROM ZORVA_FIS.FILIAL WHERE codigo_empresa_filial = :local))\n"
                       "   AND zorva_fin.pkg_tipo_baixa.permissao_conta_corrente(:tipo, c.sequencial_conta_corrente) = 1\n"
                       "   AND c.nome like :WordSearch ORDER BY c.nome"),
        {{QStringLiteral("local"), tela_.EmpresaLocal()}, {QStringLiteral("tipo"), tela_.Edit3->text().trimmed().toLongLong()}}, 1, true);
    if (numero.isNull())
        return;
    Edit3->setText(numero.toString());
    Edit3Exit(b_conta);
}

void TF_Recebimento_Titulo_Banco::b_historicoClick(QObject*)
{
    const QVariant codigo = PesquisaGlobal(
        QStringLiteral("SELECT descricao \"Descrição\", codigo_historico_bancario \"Código\" FROM ZORVA_FIN.HISTORICO_BANCARIO\n"
                       " WHERE descricao like :WordSearch ORDER BY descricao"),
        {}, 2, true);
    if (codigo.isNull())
        return;
    Edit5->setText(codigo.toString());
    Edit5Exit(b_historico);
}

void TF_Recebimento_Titulo_Banco::b_especieClick(QObject*)
{
    const QVariant especie = PesquisaGlobal(
        QStringLiteral("SELECT codigo_especie_movimento \"Espécie\", tipo \"Tipo\" FROM ZORVA_FIN.ESPECIE_MOVIMENTO\n"
                       " WHERE tipo = 'C' ORDER BY codigo_especie_movimento"),
        {}, 1, false);
    if (!especie.isNull())
        Edit6->setText(especie.toString());
}

void TF_Recebimento_Titulo_Banco::atualizaTotal()
{
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    double total = 0;
    const int atual = w.RecNo();
    for (w.First(); !w.Eof(); w.Next())
        total += w.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat();
    if (atual > 0)
        w.SetRecNo(atual);
    Label9->setCaption(text::FormatFloat(QStringLiteral("#,###,###,##0.00"), Centavos(total)));
}

void TF_Recebimento_Titulo_Banco::b_modificaClick(QObject*)
{
    if (tela_.Q_Recebimento_Titulo->IsEmpty())
        return;
    detalhe_->AlteraRegistro(*tela_.Q_Recebimento_Titulo);
    atualizaTotal();
}

void TF_Recebimento_Titulo_Banco::b_excluiClick(QObject*)
{
    if (tela_.Q_Recebimento_Titulo->IsEmpty())
        return;
    detalhe_->ExcluiRegistro(*tela_.Q_Recebimento_Titulo);
    atualizaTotal();
}

void TF_Recebimento_Titulo_Banco::B_OKClick(QObject*)
{
    Edit3Exit(B_OK);
    Edit7Exit(B_OK);
    if (Edit3->text().trimmed().isEmpty() || Edit6->text().trimmed().isEmpty() || !DateEdit1->Date().isValid()
        || Edit5->text().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Falta Dados !"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    // A deposit of nothing is no settlement.
    if (w.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum título selecionado para a liquidação !"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    double total = 0;
    QVariantList titulos;
    for (w.First(); !w.Eof(); w.Next()) {
        total += w.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat();
        titulos << w.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
    }
    total = Centavos(total);
    const bool historicoNumerico = [&] {
        bool ok = false;
        Edit5->text().trimmed().toLongLong(&ok);
        return ok;
    }();
    if (!historicoNumerico)
        throw db::DbError(QStringLiteral("'%1' is not a valid integer value").arg(Edit5->text().trimmed()));

    db::Connection& c = tela_.Conexao();
    db::Dataset& m = *tela_.Q_Movimento;
    try {
        db::TransactionGuard transacao(c);
        for (const QVariant& titulo : titulos)
            VerificaTituloAberto(c, titulo);
        const bool novo = operacao == QLatin1String("N");
        if (novo)
            m.Append();
        else
            m.Edit();
        if (novo)
            m.FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"))
                .SetValue(seq_movimento_bancario > 0
                              ? QVariant(qint64(seq_movimento_bancario))
                              : db::Query::scalar(c, QStringLiteral("SELECT zorva_fin.sq_movimento_bancario.NEXTVAL FROM DUAL")));
        m.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).SetValue(qint64(seq_conta));
        m.FieldByName(QStringLiteral("DATA")).SetValue(QDateTime(DateEdit1->Date(), QTime(0, 0)));
        m.FieldByName(QStringLiteral("CODIGO_HISTORICO")).SetValue(Edit5->text().trimmed().toLongLong());
        m.FieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).SetValue(Edit6->text().trimmed());
        m.FieldByName(QStringLiteral("DOCUMENTO")).SetValue(Edit7->text().trimmed());
        m.FieldByName(QStringLiteral("ORIGEM")).SetValue(QStringLiteral("R"));
        m.FieldByName(QStringLiteral("VALOR")).SetValue(total);
        m.Post();
        m.ApplyUpdates();
        if (novo) {
            const QVariant movimento = m.FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).Value();
            db::Query::run(c, QStringLiteral("UPDATE ZORVA.WORK_RECEBIMENTO SET sequencial_movimento_bancario = :movimento, data = TRUNC(:data)"),
                           {{QStringLiteral("movimento"), movimento}, {QStringLiteral("data"), QDateTime(DateEdit1->Date(), QTime(0, 0))}});
            for (const QVariant& titulo : titulos)
                db::Query::run(c, kInsereRecebimento, {{QStringLiteral("movimento"), movimento}, {QStringLiteral("titulo"), titulo}});
        }
        transacao.commit();
    } catch (...) {
        m.CancelUpdates();
        throw;
    }
    m.CommitUpdates();
    tela_.Reativa_Sql();
    setModalResult(ui::mrOk);
    Close();
}

void TF_Recebimento_Titulo_Banco::B_CancelaClick(QObject* Sender)
{
    TFilter::B_CancelaClick(Sender);
    tela_.Q_Recebimento_Titulo->CancelUpdates();
}

} // namespace zorva
