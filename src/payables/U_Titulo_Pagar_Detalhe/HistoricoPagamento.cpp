// The tab "Histórico Pagamento": what was paid of the title (settlements, invoice payments, those
// awaiting approval, reversed settlements and their reversals), the currency panels with the
// settled and open totals, and its print; and the two tabs of cancelled electronic payments and
// cancelled settlements.
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultasPagar.h"
#include "payables/U_Titulo_Pagar.h"

#include "cte/DialogosCte.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "shell/U_Relatorio_Default5.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Items.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace zorva {

namespace {

using titulo_pagar::campo;
using titulo_pagar::Valor;

const QString kFormatoHistorico = QStringLiteral("##,###,##0.00");
const QString kFormatoResumo = QStringLiteral(",0.00");

// One member of the history: the columns every member gives, in the same order.
QString membro(const QString& colunas, const QString& origem)
{
    return QStringLiteral("SELECT ") + colunas + QStringLiteral("\n  FROM ") + origem;
}

QString cifra(const QString& indice)
{
    return QStringLiteral("(SELECT I.CIFRA FROM ZORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = ") + indice + QStringLiteral(")");
}

const QString kNacional = QStringLiteral("(SELECT MAX(CZ.MOEDA_NACIONAL) FROM ZORVA.CONFIG_ZORVA CZ)");
const QString kEstrangeira1 = QStringLiteral("(SELECT MAX(CZ.MOEDA_ESTRANGEIRA1) FROM ZORVA.CONFIG_ZORVA CZ)");

QString sqlHistorico()
{
    const QString movimento = QStringLiteral(
        "C.CODIGO_BANCO, C.CODIGO_AGENCIA, NVL(C.NUMERO_CONTA, '0') NUMERO_CONTA,\n"
        "       '(' || M.ESPECIE || ') ' || M.DOCUMENTO DOCUMENTO,\n");
    const QString valores = QStringLiteral(
        "NVL(X.ACRESCIMO1, 0) + NVL(X.ACRESCIMO2, 0) ACRESCIMOS, NVL(X.DESCONTO1, 0) + NVL(X.DESCONTO2, 0) DESCONTOS,\n"
        "       X.VALOR_LIQUIDO, X.VALOR_BRUTO, T.DESCONTO_DIARIO,\n");
    const QString liquidacao = QStringLiteral(
        "CASE WHEN M.SITUACAO = 'C' THEN '*' END CONCILIADO,\n"
        "       ") + cifra(QStringLiteral("NVL(X.MOEDA_PAGAMENTO, ") + kNacional + QStringLiteral(")"))
        + QStringLiteral(" CIFRA, X.VALOR_COTACAO, X.OBSERVACAO");
    const QString fatura = QStringLiteral(
        "0 CODIGO_BANCO, '' CODIGO_AGENCIA, '0' NUMERO_CONTA,\n"
        "       NVL2(X.ID_NOTA_DEVOLUCAO_ABATIMENTO, '(DEV-NF: ' || ND.NUMERO_NOTA || ')',\n"
        "            '(' || EF.CODIGO_ESPECIE || ') ' || TF.NUMERO_TITULO) DOCUMENTO,\n")
        + valores
        + QStringLiteral("NULL CONCILIADO,\n       CASE WHEN T.CODIGO_INDICE = ") + kEstrangeira1 + QStringLiteral(" THEN ")
        + cifra(QStringLiteral("T.CODIGO_INDICE")) + QStringLiteral(" ELSE ") + cifra(kNacional)
        + QStringLiteral(" END CIFRA, 0 VALOR_COTACAO, X.OBSERVACAO");
    const QString origemFatura = QStringLiteral(
        "\n  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n"
        "  LEFT JOIN ZORVA_FIN.TITULO_PAGAR TF ON TF.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_FATURA\n"
        "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO EF ON EF.SEQUENCIAL_ESPECIE_TITULO = TF.SEQUENCIAL_ESPECIE_TITULO\n"
        "  LEFT JOIN ZORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO ND ON ND.ID_NOTA_DEVOLUCAO_ABATIMENTO = X.ID_NOTA_DEVOLUCAO_ABATIMENTO\n"
        " WHERE X.SEQUENCIAL_TITULO_PAGAR = :sequencial");
    const auto conta = [](const QString& movimentoDe) {
        return QStringLiteral("\n  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n"
                              "  LEFT JOIN ZORVA_FIN.MOVIMENTO_BANCARIO M ON M.SEQUENCIAL_MOVIMENTO = ")
               + movimentoDe
               + QStringLiteral("\n  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE");
    };
    const QString estornos = QStringLiteral(
        "ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO X\n  JOIN ZORVA_FIN.ESTORNO_PAGAMENTO E ON E.SEQUENCIAL_ESTORNO = X.SEQUENCIAL_ESTORNO");

    const QStringList membros = {
        // The settlements keep their table's name: the filter of TotalPagoSemModalidade names it.
        membro(QStringLiteral("0 ESTORNO, 'Aprovado' SITUACAO, X.DATA_PAGAMENTO DATA, X.CODIGO_TIPO_BAIXA, X.USUARIO, X.DATA_CRIACAO,\n       ")
                   + movimento + QStringLiteral("       ") + valores + QStringLiteral("       ") + liquidacao,
               QStringLiteral("ZORVA_FIN.PAGAMENTO_TITULO X") + conta(QStringLiteral("X.SEQUENCIAL_MOVIMENTO"))
                   + QStringLiteral("\n WHERE X.SEQUENCIAL_TITULO_PAGAR = :sequencial\n/*FILTRO*/"))
            .replace(QStringLiteral("X."), QStringLiteral("PAGAMENTO_TITULO."))
            .replace(QStringLiteral("PAGAMENTO_TITULO X"), QStringLiteral("PAGAMENTO_TITULO PAGAMENTO_TITULO")),
        membro(QStringLiteral("0 ESTORNO, 'Aprovado' SITUACAO, X.DATA_PAGAMENTO DATA, X.CODIGO_TIPO_BAIXA, X.USUARIO, X.DATA_CRIACAO,\n       ")
                   + fatura,
               QStringLiteral("ZORVA_FIN.PAGAMENTO_FATURA X") + origemFatura),
        membro(QStringLiteral("0 ESTORNO, 'Aguardando Aprovação' SITUACAO, X.DATA_PAGAMENTO DATA, X.CODIGO_TIPO_BAIXA, X.USUARIO,\n"
                              "       X.DATA_CRIACAO, ")
                   + fatura,
               QStringLiteral("ZORVA_GER.PAGAMENTO_FATURA_WF X") + origemFatura + QStringLiteral(" AND X.SITUACAO = 'P'")),
        membro(QStringLiteral("0 ESTORNO, 'Aprovado' SITUACAO, X.DATA_PAGAMENTO DATA, X.CODIGO_TIPO_BAIXA, X.USUARIO, X.DATA_CRIACAO,\n       ")
                   + movimento + QStringLiteral("       ") + valores + QStringLiteral("       ") + liquidacao,
               estornos + conta(QStringLiteral("X.SEQUENCIAL_MOVIMENTO"))
                   + QStringLiteral("\n WHERE X.SEQUENCIAL_TITULO_PAGAR = :sequencial")),
        membro(QStringLiteral("1 ESTORNO, 'Aprovado' SITUACAO, E.DATA_ESTORNO DATA, X.CODIGO_TIPO_BAIXA, E.USUARIO, E.DATA_CRIACAO,\n       ")
                   + movimento + QStringLiteral("       ") + valores + QStringLiteral("       ") + liquidacao,
               estornos + conta(QStringLiteral("E.SEQUENCIAL_MOVIMENTO"))
                   + QStringLiteral("\n WHERE X.SEQUENCIAL_TITULO_PAGAR = :sequencial")),
    };
    // A reversal gives back what the reversed settlement paid: it counts against the settled sum.
    return QStringLiteral(
               "SELECT /*PRG #4044*/ H.*,\n"
               "       CASE WHEN T.CODIGO_INDICE <> ") + kNacional + QStringLiteral(
               "\n            THEN (T.VALOR - ROUND(ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE,"
               " T.CODIGO_INDICE), 2))\n"
               "                 * ZORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)\n"
               "            ELSE ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) END VALOR_ABERTO,\n"
               "       SUM(CASE WHEN H.SITUACAO = 'Aprovado' THEN DECODE(H.ESTORNO, 1, -1, 1) * NVL(H.VALOR_LIQUIDO, 0) ELSE 0 END)"
               " OVER () VALOR_LIQUIDADO\n"
               "  FROM (\n")
           + membros.join(QStringLiteral("\nUNION ALL\n"))
           + QStringLiteral("\n) H, ZORVA_FIN.TITULO_PAGAR T\n WHERE T.SEQUENCIAL_TITULO_PAGAR = :sequencial\n ORDER BY H.DATA, H.DATA_CRIACAO");
}

// Net values of the title's settlements and invoice payments in one currency (:moeda), each
// member counted where the currency is its own.
QString liquidadoEm(const QString& moeda)
{
    return QStringLiteral("(NVL((SELECT SUM(P.VALOR_LIQUIDO) FROM ZORVA_FIN.PAGAMENTO_TITULO P"
                          " WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial AND P.MOEDA_PAGAMENTO = ")
           + moeda
           + QStringLiteral("), 0) + NVL((SELECT SUM(F.VALOR_LIQUIDO) FROM ZORVA_FIN.PAGAMENTO_FATURA F"
                            " JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR"
                            " WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial AND T.CODIGO_INDICE = ")
           + moeda + QStringLiteral("), 0))");
}

QString sqlLiquidado()
{
    const auto estrangeira = [](const QString& configurada, const QString& pagamento) {
        return QStringLiteral("CASE WHEN NVL(CZ.CONTA_MOEDA_INTERNACIONAL, 0) = 0 AND ") + liquidadoEm(configurada)
               + QStringLiteral(" <> 0 THEN ") + liquidadoEm(configurada) + QStringLiteral(" ELSE ") + liquidadoEm(pagamento)
               + QStringLiteral(" END");
    };
    return QStringLiteral(
               "SELECT /*PRG #4044*/\n"
               "  NVL((SELECT SUM(P.VALOR_LIQUIDO) FROM ZORVA_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
               "          AND NVL(P.MOEDA_PAGAMENTO, CZ.MOEDA_NACIONAL) = CZ.MOEDA_NACIONAL), 0)\n"
               "  + NVL((SELECT SUM(F.VALOR_LIQUIDO) FROM ZORVA_FIN.PAGAMENTO_FATURA F\n"
               "          JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR\n"
               "         WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial AND NVL(T.CODIGO_INDICE, -1) <> NVL(CZ.MOEDA_ESTRANGEIRA1, -1)), 0)\n"
               "  VALOR_LIQUIDADO_N,\n  ")
           + estrangeira(QStringLiteral("CZ.MOEDA_ESTRANGEIRA1"), QStringLiteral(":moeda_internacional1"))
           + QStringLiteral(" VALOR_LIQUIDADO1_E,\n  ")
           + estrangeira(QStringLiteral("CZ.MOEDA_ESTRANGEIRA2"), QStringLiteral(":moeda_internacional2"))
           + QStringLiteral(" VALOR_LIQUIDADO2_E\n  FROM ZORVA.CONFIG_ZORVA CZ");
}

db::Dataset* consulta(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::Dataset(dono);
    q->setObjectName(nome);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

ui::TLabel* rotuloValor(QWidget* pai, const QString& nome)
{
    auto* r = new ui::TLabel(pai, nome);
    r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

} // namespace

void TF_Titulo_Pagar_Detalhe::criaHistoricoPagamento()
{
    db::DataSource* fonte = lista_.DS_TituloPagar;
    sql_baixa = sqlHistorico();
    Q_HistoricoPagamento = consulta(this, QStringLiteral("Q_HistoricoPagamento"), sql_baixa);
    Q_HistoricoPagamento->AfterOpen = [](db::Dataset& ds) {
        for (const char* nome : {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO", "VALOR_ABERTO",
                                 "VALOR_COTACAO", "VALOR_LIQUIDADO"})
            campo(ds, nome).SetDisplayFormat(kFormatoHistorico);
    };
    DS_HistoricoPagamento = new db::DataSource(this);
    DS_HistoricoPagamento->SetDataSet(Q_HistoricoPagamento);
    Q_Liquidado = consulta(this, QStringLiteral("Q_Liquidado"), sqlLiquidado());
    Q_ValorAtualizado = consulta(this, QStringLiteral("Q_ValorAtualizado"), QStringLiteral(
        "SELECT ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO FROM DUAL"));

    auto* coluna = new QVBoxLayout(TabSheet3);
    DBGridHistorico = new ui::TDBGrid(TabSheet3, QStringLiteral("DBGridHistorico"));
    DBGridHistorico->setDataSource(DS_HistoricoPagamento);
    DBGridHistorico->setReadOnly(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"CONCILIADO", "Conc."},    {"DATA", "Data"},           {"CODIGO_TIPO_BAIXA", "Tipo"}, {"CIFRA", "Moeda"},
        {"VALOR_BRUTO", "Bruto"},   {"ACRESCIMOS", "Acréscimos"}, {"DESCONTOS", "Descontos"},  {"VALOR_LIQUIDO", "Líquido"},
        {"VALOR_COTACAO", "Cotação"}, {"CODIGO_BANCO", "Banco"},  {"CODIGO_AGENCIA", "Agência"}, {"NUMERO_CONTA", "Conta"},
        {"SITUACAO", "Situação"},   {"DOCUMENTO", "Documento"}, {"OBSERVACAO", "Observações"}, {"USUARIO", "Usuário"},
        {"DATA_CRIACAO", "Data Criação"},
    };
    for (const auto& [nome, titulo] : colunas)
        DBGridHistorico->AddColumn(QString::fromLatin1(nome), QString::fromUtf8(titulo));
    DBGridHistorico->OnCellStyle = [](const ui::GridRow& Row, ui::TColumn&, ui::TCellStyle& Style) {
        Style.FontColor = Row.Value(QStringLiteral("ESTORNO")).toInt() == 1 ? ui::clRed : ui::clBlack;
    };
    coluna->addWidget(DBGridHistorico, 1);

    auto* faixa = new QWidget(TabSheet3);
    faixa->setFixedHeight(112);
    auto* paineis = new QHBoxLayout(faixa);
    paineis->setContentsMargins(0, 0, 0, 0);
    pnlLegenda = new ui::TPanel(faixa, QStringLiteral("pnlLegenda"));
    pnlLegenda->setFixedWidth(185);
    auto* legenda = new QVBoxLayout(pnlLegenda);
    legenda->addWidget(new ui::TLabel(pnlLegenda, {}, QStringLiteral("Legenda")));
    legenda->addWidget(new ui::TLabel(pnlLegenda, {}, QStringLiteral("Liquidação")));
    auto* estorno = new ui::TLabel(pnlLegenda, {}, QStringLiteral("Estorno"));
    estorno->setFontColor(ui::clRed);
    legenda->addWidget(estorno);

    pnlMoedaNacional = new ui::TPanel(faixa, QStringLiteral("pnlMoedaNacional"));
    auto* nacional = new QGridLayout(pnlMoedaNacional);
    lblMoedaNacional = new ui::TLabel(pnlMoedaNacional, QStringLiteral("lblMoedaNacional"), QStringLiteral("Moeda Nacional"));
    nacional->addWidget(lblMoedaNacional, 0, 0, 1, 2);
    const auto linha = [&](int n, ui::TLabel*& rotulo, const QString& nomeRotulo, QWidget* valor) {
        rotulo = new ui::TLabel(pnlMoedaNacional, nomeRotulo, n == 5 ? QStringLiteral("Em Aberto")
                                                          : n == 1 ? QStringLiteral("Original")
                                                          : n == 2 ? QStringLiteral("Atualizado")
                                                                   : QStringLiteral("Liquidado"));
        nacional->addWidget(rotulo, n, 0);
        nacional->addWidget(valor, n, 1);
    };
    ui::TLabel* original = nullptr;
    ui::TLabel* atualizado = nullptr;
    linha(1, original, QStringLiteral("lblOriginal"), TextoDados(pnlMoedaNacional, QStringLiteral("DBText_ValorTituloN"), fonte,
                                                                 QStringLiteral("VALOR_TITULO")));
    linha(2, atualizado, QStringLiteral("lblAtualizado"),
          TextoDados(pnlMoedaNacional, QStringLiteral("DBText_ValorAtualizadoN"), fonte, QStringLiteral("VALOR_ATUALIZADO")));
    lblValorLiquidadoN = rotuloValor(pnlMoedaNacional, QStringLiteral("lblValorLiquidadoN"));
    lblValorLiquidado1E = rotuloValor(pnlMoedaNacional, QStringLiteral("lblValorLiquidado1E"));
    lblValorLiquidado2E = rotuloValor(pnlMoedaNacional, QStringLiteral("lblValorLiquidado2E"));
    lblValorEmAberto = rotuloValor(pnlMoedaNacional, QStringLiteral("lblValorEmAberto"));
    linha(3, lblLiquidadoN, QStringLiteral("lblLiquidadoN"), lblValorLiquidadoN);
    linha(4, lblLiquidado1E, QStringLiteral("lblLiquidado1E"), lblValorLiquidado1E);
    nacional->addWidget(lblLiquidado2E = new ui::TLabel(pnlMoedaNacional, QStringLiteral("lblLiquidado2E"),
                                                        QStringLiteral("Liquidado")), 6, 0);
    nacional->addWidget(lblValorLiquidado2E, 6, 1);
    linha(5, lblEmAberto, QStringLiteral("lblEmAberto"), lblValorEmAberto);

    pnlCotacao = new ui::TPanel(faixa, QStringLiteral("pnlCotacao"));
    pnlCotacao->setFixedWidth(82);
    auto* cotacao = new QVBoxLayout(pnlCotacao);
    cotacao->addWidget(new ui::TLabel(pnlCotacao, {}, QStringLiteral("Cotação")));
    cotacao->addWidget(TextoDados(pnlCotacao, QStringLiteral("DBText_ValorCambio"), fonte, QStringLiteral("VALOR_CAMBIO")));
    cotacao->addWidget(TextoDados(pnlCotacao, QStringLiteral("DBText_CotacaoHoje"), fonte, QStringLiteral("COTACAO_HOJE")));

    pnlMoedaEstrangeira = new ui::TPanel(faixa, QStringLiteral("pnlMoedaEstrangeira"));
    pnlMoedaEstrangeira->setFixedWidth(114);
    auto* estrangeira = new QVBoxLayout(pnlMoedaEstrangeira);
    lblMoedaEstrangeira = new ui::TLabel(pnlMoedaEstrangeira, QStringLiteral("lblMoedaEstrangeira"));
    estrangeira->addWidget(lblMoedaEstrangeira);
    for (const char* nome : {"VALOR_TOTAL", "VALOR_ATUALIZADO_DOLAR", "VALOR_LIQUIDO_DOLAR"})
        estrangeira->addWidget(TextoDados(pnlMoedaEstrangeira, {}, fonte, QString::fromLatin1(nome)));

    // The panels' amounts line up on the right, as the settled and open ones do.
    for (ui::TPanel* painel : {pnlMoedaNacional, pnlCotacao, pnlMoedaEstrangeira})
        for (ui::TDBText* valor : painel->findChildren<ui::TDBText*>())
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paineis->addWidget(pnlLegenda);
    paineis->addWidget(pnlMoedaNacional, 1);
    paineis->addWidget(pnlCotacao);
    paineis->addWidget(pnlMoedaEstrangeira);
    coluna->addWidget(faixa);

    b_imprimir = new ui::TButton(TabSheet3, QStringLiteral("b_imprimir"), QStringLiteral("Im&prime"));
    b_imprimir->setToolTip(QStringLiteral("Imprime Histórico Pagamento"));
    b_imprimir->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_imprimirClick);
    auto* menu = new ui::TPopupMenu(DBGridHistorico, QStringLiteral("PopupHistorico"));
    Imprime1 = menu->addItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"));
    Imprime1->OnClick = [this](QObject* sender) {
        if (b_imprimir->isEnabled())
            b_imprimirClick(sender);
    };
    menu->attachTo(DBGridHistorico);
    coluna->addWidget(b_imprimir, 0, Qt::AlignRight);

    Q_CancelamentoPagFor = consulta(this, QStringLiteral("Q_CancelamentoPagFor"), QStringLiteral(
        "SELECT /*PRG #4044*/ H.SEQUENCIAL_PAGAMENTO, P.NUMERO_PAGAMENTO, H.DATA_PAGAMENTO, M.DESCRICAO_MODALIDADE,\n"
        "       DECODE(H.RETORNO, 'E', 'Enviado', 'O', 'OK', 'R', 'Rejeitado', 'F', 'Finalizado') RETORNO, H.DATA_BAIXA,\n"
        "       H.USUARIO, H.DATA_CANCELAMENTO\n"
        "  FROM ZORVA_FIN.HISTORICO_CANCELAMENTO_PAGFOR H\n"
        "  LEFT JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO P ON P.SEQUENCIAL_PAGAMENTO = H.SEQUENCIAL_PAGAMENTO\n"
        "  LEFT JOIN ZORVA_FIN.TITULO_PAGAR_MODALIDADE M ON M.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE\n"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
        " ORDER BY H.DATA_CANCELAMENTO DESC"));
    auto* pagFor = new QVBoxLayout(TabSheet7);
    DBGridCancelamentoPagFor = new ui::TDBGrid(TabSheet7, QStringLiteral("DBGridCancelamentoPagFor"));
    auto* fontePagFor = new db::DataSource(this);
    fontePagFor->SetDataSet(Q_CancelamentoPagFor);
    DBGridCancelamentoPagFor->setDataSource(fontePagFor);
    DBGridCancelamentoPagFor->setReadOnly(true);
    const std::pair<const char*, const char*> colunasPagFor[] = {
        {"SEQUENCIAL_PAGAMENTO", "Chave"}, {"NUMERO_PAGAMENTO", "Número Pagamento"}, {"DATA_PAGAMENTO", "Data Pagamento"},
        {"DESCRICAO_MODALIDADE", "Modalidade"}, {"RETORNO", "Retorno"}, {"DATA_BAIXA", "Data Baixa"},
        {"USUARIO", "Usuário"}, {"DATA_CANCELAMENTO", "Data"},
    };
    for (const auto& [nome, titulo] : colunasPagFor)
        DBGridCancelamentoPagFor->AddColumn(QString::fromLatin1(nome), QString::fromUtf8(titulo));
    DBGridCancelamentoPagFor->OnCellStyle = [](const ui::GridRow&, ui::TColumn& Column, ui::TCellStyle& Style) {
        if (Column.FieldName() == QLatin1String("USUARIO") || Column.FieldName() == QLatin1String("DATA_CANCELAMENTO"))
            Style.Color = ui::clInfoBk;
    };
    pagFor->addWidget(new ui::TLabel(TabSheet7, {}, QStringLiteral("Cancelamento")), 0, Qt::AlignRight);
    pagFor->addWidget(DBGridCancelamentoPagFor);

    Q_CancelamentoBaixa = consulta(this, QStringLiteral("Q_CancelamentoBaixa"), QStringLiteral(
        "SELECT /*PRG #4044*/ H.DATA_CRIACAO, H.USUARIO, H.DATA_BAIXA, H.VALOR\n"
        "  FROM ZORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H\n"
        " WHERE H.TIPO = 'P' AND H.ID_DOCUMENTO = :sequencial\n"
        " ORDER BY H.DATA_CRIACAO DESC"));
    Q_CancelamentoBaixa->AfterOpen = [](db::Dataset& ds) { campo(ds, "VALOR").SetDisplayFormat(kFormatoHistorico); };
    auto* baixa = new QVBoxLayout(tbHistoricoCancelamentoBaixa);
    DBGridCancelamentoBaixa = new ui::TDBGrid(tbHistoricoCancelamentoBaixa, QStringLiteral("DBGridCancelamentoBaixa"));
    auto* fonteBaixa = new db::DataSource(this);
    fonteBaixa->SetDataSet(Q_CancelamentoBaixa);
    DBGridCancelamentoBaixa->setDataSource(fonteBaixa);
    DBGridCancelamentoBaixa->setReadOnly(true);
    DBGridCancelamentoBaixa->AddColumn(QStringLiteral("DATA_CRIACAO"), QStringLiteral("Cancelamento"));
    DBGridCancelamentoBaixa->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
    DBGridCancelamentoBaixa->AddColumn(QStringLiteral("DATA_BAIXA"), QStringLiteral("Baixa"));
    DBGridCancelamentoBaixa->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
    baixa->addWidget(DBGridCancelamentoBaixa);
}

void TF_Titulo_Pagar_Detalhe::reabreHistorico()
{
    const QVariant chave = campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value();
    Q_HistoricoPagamento->Close();
    Q_HistoricoPagamento->SQL.SetText(sql_baixa);
    Q_HistoricoPagamento->ParamByName(QStringLiteral("sequencial")).SetValue(chave);
    Q_HistoricoPagamento->ParamByName(QStringLiteral("HOJE")).SetValue(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    Q_HistoricoPagamento->Open();
    for (db::Dataset* q : {Q_CancelamentoPagFor, Q_CancelamentoBaixa}) {
        q->Close();
        q->ParamByName(QStringLiteral("sequencial")).SetValue(chave);
        q->Open();
    }
    TabSheet7->setTabVisible(!Q_CancelamentoPagFor->IsEmpty());
}

// The first and second foreign currencies the title's settlements were paid in, as the database
// numbers the settlements; null when there is none.
std::pair<QVariant, QVariant> TF_Titulo_Pagar_Detalhe::MoedasPagamento()
{
    db::Dataset q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral(
        "SELECT P.MOEDA_PAGAMENTO FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
        " WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial AND P.MOEDA_PAGAMENTO IS NOT NULL\n"
        "   AND P.MOEDA_PAGAMENTO <> (SELECT MAX(CZ.MOEDA_NACIONAL) FROM ZORVA.CONFIG_ZORVA CZ)\n"
        " ORDER BY P.SEQUENCIAL_PAGAMENTO_TITULO"));
    q.ParamByName(QStringLiteral("sequencial")).SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    q.Open();
    QVariantList moedas;
    for (q.First(); !q.Eof() && moedas.size() < 2; q.Next())
        moedas << campo(q, "MOEDA_PAGAMENTO").Value();
    return {moedas.value(0), moedas.value(1)};
}

void TF_Titulo_Pagar_Detalhe::MostraPaineisMoeda(bool estrangeira)
{
    pnlLegenda->setVisible(true);
    pnlMoedaNacional->setVisible(true);
    pnlCotacao->setVisible(estrangeira);
    pnlMoedaEstrangeira->setVisible(estrangeira);
    if (estrangeira)
        lblMoedaEstrangeira->setCaption(CifraMoeda(campo(titulo(), "CODIGO_INDICE").Value()));
}

void TF_Titulo_Pagar_Detalhe::MostraHistoricoPagamento()
{
    db::Dataset& ds = titulo();
    const auto [moeda1, moeda2] = MoedasPagamento();
    const QVariant nacional = Valor(QStringLiteral("SELECT MAX(MOEDA_NACIONAL) FROM ZORVA.CONFIG_ZORVA"));
    const QVariant estrangeira1 = Valor(QStringLiteral("SELECT MAX(MOEDA_ESTRANGEIRA1) FROM ZORVA.CONFIG_ZORVA"));
    const bool temConfiguracao = Valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CONFIG_ZORVA")).toInt() > 0;
    const int contaMoeda = Valor(QStringLiteral("SELECT NVL(MAX(CONTA_MOEDA_INTERNACIONAL), 0) FROM ZORVA.CONFIG_ZORVA")).toInt();
    const auto comCifra = [this](const QString& rotulo, const QVariant& indice) {
        const QString simbolo = CifraMoeda(indice);
        return simbolo.isEmpty() ? rotulo : rotulo + QStringLiteral(" (") + simbolo + QStringLiteral(") ");
    };
    // Captions are built from their plain text, so a title shown again gets its symbol once.
    lblMoedaNacional->setCaption(comCifra(QStringLiteral("Moeda Nacional"), nacional));
    lblMoedaEstrangeira->setCaption(campo(ds, "CIFRA").AsString());
    const QString liquidado = QStringLiteral("Liquidado");
    lblLiquidado1E->setCaption(liquidado);
    lblLiquidado2E->setCaption(liquidado);
    bool mostra1 = true;
    bool mostra2 = false;
    if (!temConfiguracao) {
        mostra1 = false;
    } else if (CifraMoeda(estrangeira1).isEmpty() && contaMoeda == 0 && moeda1.isNull()) {
        mostra1 = false;
    } else if (contaMoeda != 1 && moeda1.isNull()) {
        lblLiquidado1E->setCaption(comCifra(liquidado, estrangeira1));
    } else {
        lblMoedaEstrangeira->setCaption(comCifra(lblMoedaEstrangeira->Caption(), moeda1));
        mostra1 = !moeda1.isNull();
        mostra2 = !moeda2.isNull();
        if (mostra1)
            lblLiquidado1E->setCaption(comCifra(liquidado, moeda1));
        if (mostra2)
            lblLiquidado2E->setCaption(comCifra(liquidado, moeda2));
    }
    lblLiquidado1E->setVisible(mostra1);
    lblValorLiquidado1E->setVisible(mostra1);
    lblLiquidado2E->setVisible(mostra2);
    lblValorLiquidado2E->setVisible(mostra2);

    Q_Liquidado->Close();
    Q_Liquidado->ParamByName(QStringLiteral("sequencial")).SetValue(campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Liquidado->ParamByName(QStringLiteral("moeda_internacional1")).SetValue(moeda1);
    Q_Liquidado->ParamByName(QStringLiteral("moeda_internacional2")).SetValue(moeda2);
    Q_Liquidado->Open();
    const auto liquidadoEm = [this](const char* nome) {
        return Q_Liquidado->IsEmpty() ? QString()
                                      : text::FormatFloat(kFormatoResumo, campo(*Q_Liquidado, nome).AsFloat());
    };
    lblValorLiquidadoN->setCaption(liquidadoEm("VALOR_LIQUIDADO_N"));
    lblValorLiquidado1E->setCaption(liquidadoEm("VALOR_LIQUIDADO1_E"));
    lblValorLiquidado2E->setCaption(liquidadoEm("VALOR_LIQUIDADO2_E"));
    lblValorEmAberto->setCaption(ValorEmAberto());
    MostraPaineisMoeda(MoedaEstrangeira());
}

QString TF_Titulo_Pagar_Detalhe::ValorEmAberto()
{
    const double aberto = Q_HistoricoPagamento->IsEmpty() ? campo(titulo(), "VALOR_ATUALIZADO").AsFloat()
                                                          : campo(*Q_HistoricoPagamento, "VALOR_ABERTO").AsFloat();
    return text::FormatFloat(kFormatoResumo, aberto);
}

void TF_Titulo_Pagar_Detalhe::EntraHistoricoPagamento()
{
    db::Dataset& ds = titulo();
    MostraPaineisMoeda(MoedaEstrangeira());
    if (!Q_HistoricoPagamento->IsEmpty() && campo(*Q_HistoricoPagamento, "VALOR_ABERTO").AsFloat() == 0
        && db::IsEditState(ds.State()))
        campo(ds, "COTACAO_HOJE").SetValue(0);
}

double TF_Titulo_Pagar_Detalhe::TotalPagoSemModalidade()
{
    db::Dataset& q = *Q_HistoricoPagamento;
    q.Close();
    q.SQL.SetText(sql_baixa);
    SubstituiTextoSQL(q, QStringLiteral("/*FILTRO*/"),
                      QStringLiteral("AND pagamento_titulo.id_titulo_pagar_modalidade is null"));
    q.ParamByName(QStringLiteral("sequencial")).SetValue(campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value());
    q.ParamByName(QStringLiteral("HOJE")).SetValue(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    q.Open();
    if (q.IsEmpty())
        return 0;
    double total = 0;
    const db::Bookmark atual = q.GetBookmark();
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) {
        const double bruto = campo(q, "VALOR_BRUTO").AsFloat();
        total += campo(q, "ESTORNO").AsInteger() != 0 ? -bruto : bruto;
    }
    if (!atual.IsNull())
        q.GotoBookmark(atual);
    q.EnableControls();
    return std::round(total * 100.0) / 100.0;
}

void TF_Titulo_Pagar_Detalhe::b_imprimirClick(QObject*)
{
    db::Dataset& historico = *Q_HistoricoPagamento;
    if (historico.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Não há Dados para Imprimir! "), ui::mtInformation, ui::mbOK);
        throw ui::Abort();
    }
    db::Dataset& ds = titulo();
    report::Report relatorio;
    relatorio.name = QStringLiteral("QR_HistoricoPagamento");
    relatorio.title = QStringLiteral("Histórico Pagamento");
    relatorio.dataset = QStringLiteral("Q_HistoricoPagamento");
    relatorio.page.margins = {6.35, 6.35, 6.35, 6.35};
    report::bindDataset(relatorio, relatorio.dataset, historico);
    const auto texto = [](report::Band& banda, const QString& valor, double esquerda, double topo, double largura,
                          bool negrito = false) -> report::LabelItem& {
        auto& item = banda.add<report::LabelItem>({});
        item.setGeometry(esquerda, topo, largura, 5);
        item.text = valor;
        item.font.bold = negrito;
        return item;
    };
    report::Band& cabecalho = relatorio.pageHeader();
    cabecalho.height = 40;
    auto& logo = cabecalho.add<report::ImageItem>(QStringLiteral("QRImage1"));
    logo.setGeometry(0, 0, 30, 15);
    try {
        logo.picture = LogotipoEmpresa();
    } catch (const std::exception&) {
    }
    texto(cabecalho, relatorio.title, 35, 0, 120, true);
    const std::pair<const char*, QString> dados[] = {
        {"Empresa:", campo(ds, "RAZAO_SOCIAL_EMPRESA").AsString()},
        {"N° Título:", campo(ds, "NUMERO_TITULO").AsString()},
        {"Fornecedor:", campo(ds, "RAZAO_SOCIAL_FORNECEDOR").AsString()},
        {"Vencimento:", text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), campo(ds, "DATA_VENCIMENTO").AsDateTime())},
        {"Valor:", text::FormatFloat(kFormatoResumo, campo(ds, "VALOR").AsFloat())},
    };
    double topo = 6;
    for (const auto& [rotulo, valor] : dados) {
        texto(cabecalho, QString::fromUtf8(rotulo), 35, topo, 28, true);
        texto(cabecalho, valor, 64, topo, 130);
        topo += 5;
    }
    struct Coluna {
        const char* titulo;
        const char* campo;
        double largura;
        bool valor;
    };
    // Thirteen columns across the page's width, in a smaller type, a millimetre apart.
    const Coluna colunas[] = {
        {"Conc.", "CONCILIADO", 9, false},       {"Data", "DATA", 17, false},         {"Tipo", "CODIGO_TIPO_BAIXA", 8, false},
        {"Moeda", "CIFRA", 11, false},           {"Bruto", "VALOR_BRUTO", 16, true},  {"Acréscimos", "ACRESCIMOS", 19, true},
        {"Descontos", "DESCONTOS", 17, true},    {"Líquido", "VALOR_LIQUIDO", 18, true}, {"Banco", "CODIGO_BANCO", 10, false},
        {"Agência", "CODIGO_AGENCIA", 14, false}, {"Conta", "NUMERO_CONTA", 12, false}, {"Documento", "DOCUMENTO", 28, false},
        {"Usuário", "USUARIO", 18, false},
    };
    constexpr double kTipoColunas = 8;
    report::Band& detalhe = relatorio.detail();
    detalhe.height = 4.5;
    double esquerda = 0;
    for (const Coluna& coluna : colunas) {
        auto& tituloColuna = texto(cabecalho, QString::fromUtf8(coluna.titulo), esquerda, 34, coluna.largura - 1, true);
        tituloColuna.font.size = kTipoColunas;
        auto& item = detalhe.add<report::FieldItem>(QString::fromLatin1(coluna.campo));
        item.setGeometry(esquerda, 0, coluna.largura - 1, 4.5);
        item.font.size = kTipoColunas;
        item.dataset = relatorio.dataset;
        item.field = QString::fromLatin1(coluna.campo);
        if (coluna.valor) {
            item.displayFormat = kFormatoHistorico;
            item.align = report::Align::Right;
            tituloColuna.align = report::Align::Right;
        }
        esquerda += coluna.largura;
    }

    // The summary's lines follow the screen: a hidden foreign line gives its place to the next.
    QList<std::pair<QString, QString>> resumo = {
        {QStringLiteral("Original"), text::FormatFloat(kFormatoResumo, campo(ds, "VALOR").AsFloat())},
        {QStringLiteral("Atualizado"), text::FormatFloat(kFormatoResumo, campo(ds, "VALOR_LIQUIDO").AsFloat())},
        {lblLiquidadoN->Caption(), lblValorLiquidadoN->Caption()},
    };
    if (!lblLiquidado1E->isHidden() && !lblValorLiquidado1E->isHidden())
        resumo.append({lblLiquidado1E->Caption(), lblValorLiquidado1E->Caption()});
    resumo.append({QStringLiteral("Em Aberto"), lblValorEmAberto->Caption()});
    report::Band& sumario = relatorio.summary();
    sumario.height = 5.0 * resumo.size() + 4;
    topo = 2;
    for (const auto& [rotulo, valor] : resumo) {
        texto(sumario, rotulo, 110, topo, 40, true);
        texto(sumario, valor, 150, topo, 30).align = report::Align::Right;
        topo += 5;
    }

    report::Band& rodape = relatorio.pageFooter();
    rodape.height = 8;
    texto(rodape, QStringLiteral("ZORVA - Sistemas Corporativos (RB)"), 0, 2, 70);
    texto(rodape, QStringLiteral("Emissão :"), 80, 2, 18, true);
    auto& emissao = rodape.add<report::SystemItem>(QStringLiteral("QRSysData1"));
    emissao.setGeometry(98, 2, 40, 5);
    emissao.value = report::SystemValue::DateTime;
    emissao.format = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    auto& pagina = rodape.add<report::SystemItem>(QStringLiteral("QRSysData2"));
    pagina.setGeometry(170, 2, 20, 5);
    pagina.value = report::SystemValue::PageNumber;

    historico.DisableControls();
    struct Reabilita {
        db::Dataset& dados;
        ~Reabilita() { dados.EnableControls(); }
    } reabilita{historico};
    MostraRelatorio(relatorio, this);
}

} // namespace zorva
