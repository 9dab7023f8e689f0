// What the editor's own tabs do around the rows that hang on the title: the commands of the
// modality list, the apportionment table of the cost split, the invoices and compensations of
// the invoice tab, the observation of an occurrence and the reload of the title after an
// occurrence.
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Ocorrencia.h"

#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

using titulo_pagar::campo;
using titulo_pagar::Valor;

const QString kFormatoLista = QStringLiteral(",0.00");
const QString kFormatoTotal = QStringLiteral("##,###,##0.00");
constexpr int kColunaDescricaoOcorrencia = 4;

// The invoice the title points to, the invoices whose due dates point to it, and the invoices of
// the livestock settlement the title pays.
const QString kSqlNotaEntrada = QStringLiteral(
    "SELECT /*PRG #4044*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,\n"
    "       CASE WHEN C.SEQUENCIAL_CATEGORIA_ENTRADA IS NOT NULL THEN C.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO END CATEGORIA,\n"
    "       N.VALOR_TOTAL, X.VALOR_PAGO, X.ADIANTAMENTO,\n"
    "       X.ORDEM_COMPRA\n"
    "  FROM (SELECT T.SEQUENCIAL_NOTA_ENTRADA, NE.VALOR_TOTAL VALOR_PAGO,\n"
    "               CASE WHEN T.ORIGEM = 'A' AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
    "                                                         WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    "                    THEN T.VALOR ELSE 0 END ADIANTAMENTO,\n"
    "               SUBSTR(ZORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(T.SEQUENCIAL_NOTA_ENTRADA), 1, 250) ORDEM_COMPRA\n"
    "          FROM ZORVA_FIN.TITULO_PAGAR T\n"
    "          JOIN ZORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n"
    "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    "           AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA)\n"
    "           AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
    "                            WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    "        UNION ALL\n"
    "        SELECT V.SEQUENCIAL_NOTA_ENTRADA, V.VALOR_PAGO,\n"
    "               (SELECT NVL(SUM(V2.VALOR_PAGO), 0) FROM ZORVA_MAT.VENCIMENTOS_NOTA V2\n"
    "                  JOIN ZORVA_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR AND A.ORIGEM = 'A'\n"
    "                 WHERE V2.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA),\n"
    "               SUBSTR(ZORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(V.SEQUENCIAL_NOTA_ENTRADA), 1, 250)\n"
    "          FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
    "         WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    "           AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
    "                            WHERE AF.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR)\n"
    "        UNION ALL\n"
    "        SELECT AN.SEQUENCIAL_NOTA_ENTRADA, NE.VALOR_TOTAL,\n"
    "               (SELECT NVL(SUM(AF2.VALOR_ADIANTAMENTO), 0) FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF2\n"
    "                 WHERE AF2.ID_ACERTO = AF.ID_ACERTO),\n"
    "               A.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(OC.DATA_ORDEM_COMPRA, 'DD/MM/YYYY')\n"
    "          FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
    "          JOIN ZORVA_PEC.ACERTO A ON A.ID_ACERTO = AF.ID_ACERTO\n"
    "          JOIN ZORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = A.ID_ACERTO\n"
    "          JOIN ZORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA\n"
    "          LEFT JOIN ZORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO\n"
    "         WHERE AF.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) X\n"
    "  JOIN ZORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA\n"
    "  LEFT JOIN ZORVA_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA\n"
    " ORDER BY N.SEQUENCIAL_NOTA_ENTRADA");

// An advance title that may be compensated: not refused, split over existing commitments, and not
// the advance of a trip.
QString adiantamentoCompensavel(bool exigeRateio)
{
    return QStringLiteral("T.ORIGEM = 'A' AND NVL(T.SITUACAO_APROVACAO, 'N') <> 'R'\n"
                          "   AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.ADIANTAMENTO_VIAGEM AV\n"
                          "                    WHERE AV.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR)")
           + (exigeRateio ? QStringLiteral("\n   AND EXISTS (SELECT 1 FROM ZORVA_FIN.CUSTO_TITULO_PAGAR CT\n"
                                           "                JOIN ZORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = CT.CODIGO_EMPENHO\n"
                                           "               WHERE CT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)")
                          : QString());
}

// What compensated the advance: refunds, invoices, the advance occurrence, the one invoice it
// points to, titles it paid; an empty line carries the value of an advance with none of those.
QString sqlTotalCompensacao()
{
    const QString titulo = QStringLiteral(" FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND ");
    const QString pagoEmNotas = QStringLiteral(
        "NVL((SELECT SUM(V.VALOR_PAGO) FROM ZORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)");
    return QStringLiteral(
        "SELECT /*PRG #4044*/ VALOR_ADIANTAMENTO, SUM(COMPENSADO) T_COMPENSADO, SUM(RESARCIDO) T_RESARCIDO,\n"
        "       VALOR_ADIANTAMENTO - (SUM(COMPENSADO) + SUM(RESARCIDO)) SALDO\n"
        "  FROM (SELECT AF.VALOR_ADIANTAMENTO, 0 COMPENSADO,\n"
        "               TR.VALOR - ZORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER, SYSDATE) RESARCIDO\n"
        "          FROM ZORVA_FIN.TITULO_PAGAR T\n"
        "          JOIN ZORVA_FIN.ADIANTAMENTO_FORNECEDOR AF ON AF.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR\n"
        "          JOIN ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR\n"
        "          JOIN ZORVA_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER\n"
        "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND ") + adiantamentoCompensavel(true) + QStringLiteral("\n"
        "        UNION ALL\n"
        "        SELECT T.VALOR, V.VALOR_PAGO, 0\n"
        "          FROM ZORVA_FIN.TITULO_PAGAR T JOIN ZORVA_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
        "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND ") + adiantamentoCompensavel(true) + QStringLiteral("\n"
        "        UNION ALL\n"
        "        SELECT T.VALOR, T.VALOR - ") + pagoEmNotas + QStringLiteral(", 0") + titulo + adiantamentoCompensavel(false)
        + QStringLiteral("\n"
        "           AND EXISTS (SELECT 1 FROM ZORVA_FIN.HISTORICO_OCORRENCIA H\n"
        "                         JOIN ZORVA_FIN.PARAMETROS P ON P.OCORRENCIA_ADIANTAMENTO = H.ID_OCORRENCIA_PAGAR\n"
        "                        WHERE H.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA)\n"
        "        UNION ALL\n"
        "        SELECT T.VALOR, CASE WHEN N.VALOR_TOTAL < T.VALOR THEN N.VALOR_TOTAL ELSE T.VALOR END, 0\n"
        "          FROM ZORVA_FIN.TITULO_PAGAR T JOIN ZORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n"
        "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND ") + adiantamentoCompensavel(true) + QStringLiteral("\n"
        "           AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
        "        UNION ALL\n"
        "        SELECT T.VALOR, P.VALOR_PAGO, 0\n"
        "          FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P\n"
        "          JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO\n"
        "         WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE\n"
        "        UNION ALL\n"
        "        SELECT T.VALOR, 0, 0") + titulo + adiantamentoCompensavel(true) + QStringLiteral("\n"
        "           AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL\n"
        "           AND NOT EXISTS (SELECT 1 FROM ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO AR\n"
        "                            WHERE AR.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR)) C\n"
        " GROUP BY VALOR_ADIANTAMENTO");
}

ui::TLabel* valorDoPainel(QWidget* pai, QHBoxLayout* linha, const QString& nome, const QString& titulo)
{
    linha->addWidget(new ui::TLabel(pai, {}, titulo));
    auto* valor = new ui::TLabel(pai, nome);
    linha->addWidget(valor);
    return valor;
}

} // namespace

void TF_Titulo_Pagar_Detalhe::criaNotas()
{
    Q_NotaEntrada = new db::Dataset(this);
    Q_NotaEntrada->setObjectName(QStringLiteral("Q_NotaEntrada"));
    Q_NotaEntrada->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_NotaEntrada->SQL.SetText(kSqlNotaEntrada);
    Q_NotaEntrada->AfterOpen = [this](db::Dataset& ds) {
        for (const char* nome : {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"})
            campo(ds, nome).SetDisplayFormat(kFormatoLista);
        b_AnexosNota->setEnabled(!ds.IsEmpty());
    };
    Q_NotaEntrada->AfterScroll = [this](db::Dataset& ds) { b_AnexosNota->setEnabled(!ds.IsEmpty()); };
    DS_NotaEntrada = new db::DataSource(this);
    DS_NotaEntrada->SetDataSet(Q_NotaEntrada);

    auto* aba = new QVBoxLayout(TabSheet6);
    gbNotaEntrada = new ui::TGroupBox(TabSheet6, QStringLiteral("gbNotaEntrada"));
    gbNotaEntrada->setTitle(QStringLiteral("Nota Entrada"));
    auto* notas = new QVBoxLayout(gbNotaEntrada);
    DBGridNotas = new ui::TDBGrid(gbNotaEntrada, QStringLiteral("DBGridNotas"));
    DBGridNotas->setDataSource(DS_NotaEntrada);
    DBGridNotas->setReadOnly(true);
    for (const auto& [nome, titulo] :
         {std::pair{"NOTA_ENTRADA", "Nota Entrada"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"}, {"DATA_ENTRADA", "Data Entrada"},
          {"DATA_EMISSAO", "Data Emissão"}, {"CATEGORIA", "Categoria"}, {"VALOR_TOTAL", "Valor Total"},
          {"VALOR_PAGO", "Valor Pago"}, {"ADIANTAMENTO", "Valor Adiantamento"}, {"ORDEM_COMPRA", "Ordem Compra"}})
        DBGridNotas->AddColumn(QString::fromLatin1(nome), QString::fromUtf8(titulo));
    DBGridNotas->ColumnByField(QStringLiteral("VALOR_PAGO"))->setFooter(ui::fkSum, kFormatoLista);
    DBGridNotas->OnDblClick = [this](QObject* sender) { ui::notify(grdAnexos->OnDblClick, sender); };
    notas->addWidget(DBGridNotas, 1);
    aba->addWidget(gbNotaEntrada, 1);

    Q_Total = new db::Dataset(this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Total->SQL.SetText(sqlTotalCompensacao());
    pnlCompensacao = new ui::TPanel(TabSheet6, QStringLiteral("pnlCompensacao"));
    auto* totais = new QHBoxLayout(pnlCompensacao);
    lblValorAdiantamento = valorDoPainel(pnlCompensacao, totais, QStringLiteral("lblValorAdiantamento"), QStringLiteral("Valor Título"));
    lblCompensado = valorDoPainel(pnlCompensacao, totais, QStringLiteral("lblCompensado"), QStringLiteral("Compensado"));
    lblRessarcido = valorDoPainel(pnlCompensacao, totais, QStringLiteral("lblRessarcido"), QStringLiteral("Ressarcido"));
    lblSaldo = valorDoPainel(pnlCompensacao, totais, QStringLiteral("lblSaldo"), QStringLiteral("Saldo"));
    aba->addWidget(pnlCompensacao);

    Q_TipoBaixa = new db::Dataset(this);
    Q_TipoBaixa->setObjectName(QStringLiteral("Q_TipoBaixa"));
    Q_TipoBaixa->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_TipoBaixa->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #4044*/ P.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, F.RAZAO_SOCIAL, T.DATA_BAIXA, P.VALOR_PAGO\n"
        "  FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P\n"
        "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"
        "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
        " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE\n"
        " ORDER BY P.SEQUENCIAL_TITULO_PAGAR"));
    Q_TipoBaixa->AfterOpen = [](db::Dataset& ds) { campo(ds, "VALOR_PAGO").SetDisplayFormat(kFormatoLista); };
    auto* fonteTipoBaixa = new db::DataSource(this);
    fonteTipoBaixa->SetDataSet(Q_TipoBaixa);
    gbTipoBaixa = new ui::TGroupBox(TabSheet6, QStringLiteral("gbTipoBaixa"));
    gbTipoBaixa->setTitle(QStringLiteral("Tipo Baixa"));
    auto* tipoBaixa = new QVBoxLayout(gbTipoBaixa);
    DBGridTipoBaixa = new ui::TDBGrid(gbTipoBaixa, QStringLiteral("DBGridTipoBaixa"));
    DBGridTipoBaixa->setDataSource(fonteTipoBaixa);
    DBGridTipoBaixa->setReadOnly(true);
    for (const auto& [nome, titulo] : {std::pair{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número"},
                                       {"RAZAO_SOCIAL", "Fornecedor"}, {"DATA_BAIXA", "Data Baixa"}, {"VALOR_PAGO", "Valor Pago"}})
        DBGridTipoBaixa->AddColumn(QString::fromLatin1(nome), QString::fromUtf8(titulo));
    DBGridTipoBaixa->ColumnByField(QStringLiteral("VALOR_PAGO"))->setFooter(ui::fkSum, kFormatoLista);
    DBGridTipoBaixa->OnDblClick = [this](QObject* sender) { ui::notify(grdAnexos->OnDblClick, sender); };
    tipoBaixa->addWidget(DBGridTipoBaixa);
    aba->addWidget(gbTipoBaixa, 1);
    pnlCompensacao->setVisible(false);
    gbTipoBaixa->setVisible(false);
}

void TF_Titulo_Pagar_Detalhe::reabreCompensacao()
{
    const bool adiantamento = campo(titulo(), "ORIGEM").AsString() == QLatin1String("A");
    pnlCompensacao->setVisible(adiantamento);
    gbTipoBaixa->setVisible(adiantamento);
    if (!adiantamento)
        return;
    const QVariant chave = campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value();
    for (db::Dataset* q : {Q_Total, Q_TipoBaixa}) {
        q->Close();
        q->ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
        q->Open();
    }
    const auto total = [this](const char* nome) {
        return Q_Total->IsEmpty() ? QString() : text::FormatFloat(kFormatoTotal, campo(*Q_Total, nome).AsFloat());
    };
    lblValorAdiantamento->setCaption(total("VALOR_ADIANTAMENTO"));
    lblCompensado->setCaption(total("T_COMPENSADO"));
    lblRessarcido->setCaption(total("T_RESARCIDO"));
    lblSaldo->setCaption(total("SALDO"));
}

void TF_Titulo_Pagar_Detalhe::DBGridOcorrenciaCellClick(int coluna)
{
    if (coluna != kColunaDescricaoOcorrencia || Q_Ocorrencia->IsEmpty())
        return;
    const QString observacao = campo(*Q_Ocorrencia, "OBSERVACAO_MOSTRAR").AsString();
    if (observacao.isEmpty())
        return;
    TF_Titulo_Pagar_Ocorrencia visor(this);
    visor.Memo1->appendPlainText(observacao);
    visor.ShowModal();
    if (Q_Ocorrencia->State() == db::DatasetState::Browse)
        Q_Ocorrencia->Edit();
}

void TF_Titulo_Pagar_Detalhe::criaTabelaRateio()
{
    auto* linha = new QHBoxLayout(pnlTabelaRateio);
    linha->addWidget(new ui::TLabel(pnlTabelaRateio, {}, QStringLiteral("Tabela")));
    edtTabelaRateio = new ui::TEdit(pnlTabelaRateio, QStringLiteral("edtTabelaRateio"));
    b_TabelaRateio = new ui::TSpeedButton(pnlTabelaRateio, QStringLiteral("b_TabelaRateio"));
    lblDescricaoTabelaRateio = new ui::TLabel(pnlTabelaRateio, QStringLiteral("lblDescricaoTabelaRateio"));
    b_AplicaTabelaRateio = new ui::TButton(pnlTabelaRateio, QStringLiteral("b_AplicaTabelaRateio"), QStringLiteral("Aplicar"));
    for (QWidget* controle : std::initializer_list<QWidget*>{edtTabelaRateio, b_TabelaRateio, lblDescricaoTabelaRateio,
                                                             b_AplicaTabelaRateio})
        linha->addWidget(controle);
    b_TabelaRateio->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_TabelaRateioClick);
    edtTabelaRateio->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::edtTabelaRateioExit);
    edtTabelaRateio->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            b_TabelaRateio->Click();
    };
    b_AplicaTabelaRateio->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_AplicaTabelaRateioClick);
}

void TF_Titulo_Pagar_Detalhe::b_TabelaRateioClick(QObject* Sender)
{
    const QVariant escolhida = F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT ID_TABELA_RATEIO \"Tabela\", DESCRICAO \"Descrição\" FROM ZORVA_GER.TABELA_RATEIO"), 1, 2, 3,
        pgWordSearch, QString());
    if (escolhida.isNull())
        return;
    edtTabelaRateio->setText(escolhida.toString());
    edtTabelaRateioExit(Sender);
}

void TF_Titulo_Pagar_Detalhe::edtTabelaRateioExit(QObject*)
{
    const QString texto = edtTabelaRateio->text().trimmed();
    bool numero = false;
    const qint64 id = texto.toLongLong(&numero);
    lblDescricaoTabelaRateio->setCaption(
        numero ? Valor(QStringLiteral("SELECT DESCRICAO FROM ZORVA_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :id"),
                       {{QStringLiteral("id"), id}})
                     .toString()
               : QString());
}

void TF_Titulo_Pagar_Detalhe::b_AplicaTabelaRateioClick(QObject*)
{
    db::Dataset& ds = titulo();
    const bool valorAlterado = ds.State() == db::DatasetState::Edit && campo(ds, "VALOR").Value() != campo(ds, "VALOR").OldValue();
    const bool semGravar = ds.State() != db::DatasetState::Insert && !valorAlterado
                           && (ds.State() != db::DatasetState::Edit || !campo(ds, "DATA_BAIXA").IsNull());
    if (!semGravar)
        GravaAntesDoSatelite();
    if (edtTabelaRateio->text().trimmed().isEmpty())
        return;
    const qint64 tabela = text::StrToInt(edtTabelaRateio->text().trimmed());
    const QString descricao = Valor(QStringLiteral("SELECT DESCRICAO FROM ZORVA_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :id"),
                                    {{QStringLiteral("id"), tabela}})
                                  .toString();
    if (ui::MessageDlg(QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") + descricao
                           + QStringLiteral("?"),
                       ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    db::TransactionGuard transacao(ds.GetConnection());
    db::Query::run(ds.GetConnection(),
                   QStringLiteral("BEGIN zorva_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar(:p_id_tabela_rateio, "
                                  ":p_sequencial_titulo_pagar); END;"),
                   {{QStringLiteral("p_id_tabela_rateio"), tabela},
                    {QStringLiteral("p_sequencial_titulo_pagar"), campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value()}});
    transacao.commit();
    reabreCusto();
}

void TF_Titulo_Pagar_Detalhe::GravaAntesDoSatelite()
{
    db::Dataset& ds = titulo();
    if (lista_.utiliza_devolucao == 1) {
        Gravar(ds);
        return;
    }
    Grava();
    if (!db::IsEditState(ds.State()))
        ds.Edit();
}

void TF_Titulo_Pagar_Detalhe::b_adicionaModalidadeClick(QObject*)
{
    db::Dataset& ds = titulo();
    if (b_adicionaModalidade->isEnabled() && db::IsEditState(ds.State())) {
        GravaAntesDoSatelite();
        F_Titulo_Pagar_Detalhe_Modalidade->Adiciona(ds);
    }
    if (!db::IsEditState(ds.State()))
        ds.Edit();
}

void TF_Titulo_Pagar_Detalhe::b_modificaModalidadeClick(QObject*)
{
    db::Dataset& ds = titulo();
    if (ds.State() == db::DatasetState::Insert)
        GravaAntesDoSatelite();
    F_Titulo_Pagar_Detalhe_Modalidade->Modifica(ds);
}

void TF_Titulo_Pagar_Detalhe::b_excluiModalidadeClick(QObject*)
{
    if (b_excluiModalidade->isEnabled())
        F_Titulo_Pagar_Detalhe_Modalidade->Exclui(titulo());
}

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo()
{
    db::Dataset& ds = titulo();
    // The header stays locked whatever the reading gave: the occurrence may have changed it.
    struct Trava {
        TF_Titulo_Pagar_Detalhe& editor;
        ~Trava()
        {
            try {
                editor.reabreCusto();
            } catch (...) {
                // The reading's own failure is the one the user is told about.
            }
            for (QWidget* controle : std::initializer_list<QWidget*>{
                     editor.RG_Origem, editor.DBEdit20, editor.b_Empresa, editor.DBEdit15, editor.B_Especie, editor.DBEdit1,
                     editor.DBDateEdit2, editor.DBDateEdit3, editor.DBEdit4, editor.b_indice, editor.DBEdit7,
                     editor.DBEdit2, editor.b_Fornecedor})
                controle->setEnabled(false);
            const QString origem = campo(editor.titulo(), "ORIGEM").AsString();
            editor.TabSheet6->setTabVisible(origem == QLatin1String("M") || origem == QLatin1String("T")
                                            || origem == QLatin1String("A"));
        }
    } trava{*this};
    // A refresh of the row: the title table is not written, and nothing else is committed.
    if (db::IsEditState(ds.State()))
        ds.Cancel();
    ds.RefreshRecord(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
    ds.Edit();
}

} // namespace zorva
