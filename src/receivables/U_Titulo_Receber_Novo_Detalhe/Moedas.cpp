// What the title received in each currency, its conversion through exchange contracts (both on
// "Documento"), and the agents' commissions on the title ("Comissão").
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "receivables/U_Titulo_Receber_Novo.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "platform/text/Format.h"
#include "platform/db/Query.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

// Bank receipts by the currency they were received in, in the order of their bank movements.
const QString kSqlRecebidoBanco = QStringLiteral(
    "SELECT /*PRG #4050*/ R.CODIGO_INDICE, SUM(NVL(R.VALOR_LIQUIDO, 0)) VALOR,\n"
    "       MIN(NVL(R.SEQUENCIAL_MOVIMENTO, R.SEQUENCIAL_RECEBIMENTO)) ORDEM\n"
    "  FROM ZORVA_FIN.RECEBIMENTO_TITULO R WHERE R.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    " GROUP BY R.CODIGO_INDICE ORDER BY ORDEM");

const QString kSqlRecebidoCheque = QStringLiteral(
    "SELECT /*PRG #4050*/ NVL(SUM(VALOR_LIQUIDO), 0) FROM ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE\n"
    " WHERE SEQUENCIAL_TITULO_RECEBER = :titulo");

// Invoice receipts: what exchange contracts closed of each (value × rate, per movement), or the
// net value and the title index's rate on the receipt's day when no contract closed it.
const QString kSqlRecebidoFatura = QStringLiteral(
    "SELECT /*PRG #4050*/ F.ID_RECEBIMENTO_FATURA, NVL(F.VALOR_LIQUIDO, 0) VALOR_LIQUIDO,\n"
    "       NVL(ZORVA_FIN.VALOR_INDICE(:indice, F.DATA_RECEBIMENTO), 0) TAXA,\n"
    "       M.VALOR VALOR_CONTRATO, M.TAXA_CONVERSAO\n"
    "  FROM ZORVA_FIN.RECEBIMENTO_FATURA F\n"
    "  LEFT JOIN ZORVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M ON M.ID_RECEBIMENTO_FATURA = F.ID_RECEBIMENTO_FATURA\n"
    " WHERE F.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    " ORDER BY F.ID_RECEBIMENTO_FATURA, M.ID_MOVIMENTO_CONTRATO_CAMBIO");

// The exchange-contract movements of the title's invoice receipts, and the index's rate on the
// emission day and on the day before the server's.
const QString kSqlCotacao = QStringLiteral(
    "SELECT /*PRG #4050*/\n"
    "       NVL((SELECT SUM(M.VALOR) FROM ZORVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M\n"
    "              JOIN ZORVA_FIN.RECEBIMENTO_FATURA F ON F.ID_RECEBIMENTO_FATURA = M.ID_RECEBIMENTO_FATURA\n"
    "             WHERE F.SEQUENCIAL_TITULO_RECEBER = :titulo), 0) VALOR_LIQUIDADO_CONVERSAO,\n"
    "       NVL(ZORVA_FIN.VALOR_INDICE(:indice, :emissao), 0) VALOR_CAMBIO,\n"
    "       NVL(ZORVA_FIN.VALOR_INDICE(:indice, TRUNC(SYSDATE) - 1), 0) COTACAO_ONTEM\n"
    "  FROM DUAL");

const QString kSqlComissao = QStringLiteral(
    "SELECT /*PRG #4050*/ V.ID_CONTA_CORRENTE_ENTIDADE, V.CODIGO_EMPRESA, V.DATA_CRIACAO, V.DATA_LIBERACAO, V.STATUS,\n"
    "       V.SEQUENCIAL_ESPECIE_COMISSAO, V.DESCRICAO_ESPECIE_COMISSAO, V.DOCUMENTO, V.VALOR_BASE, V.ALIQUOTA,\n"
    "       V.COMISSAO, V.TIPO_COMISSAO, V.DESCRICAO_TIPO_COMISSAO, V.OPERACAO, V.NUMERO_PEDIDO,\n"
    "       V.CODIGO_INSTRUCAO_COBRANCA, V.DESCRICAO_INSTRUCAO, V.SEQUENCIAL_TITULO_PAGAR, V.DATA_EMISSAO_TITULO_PAGAR,\n"
    "       V.DATA_VENCIMENTO_TITULO_PAGAR, V.ID_ENTIDADE, E.NOME RAZAO_SOCIAL\n"
    "  FROM ZORVA_FIN.V_TITULO_CONTA_CORRENTE_AGENTE V\n"
    "  LEFT JOIN ZORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = V.ID_ENTIDADE\n"
    " WHERE V.SEQUENCIAL_TITULO_RECEBER = :titulo\n"
    " ORDER BY V.DATA_CRIACAO, V.ID_CONTA_CORRENTE_ENTIDADE");

QString valor(double v)
{
    return text::FormatFloat(QStringLiteral(",0.00"), v);
}

QString cifra(const QVariant& indice)
{
    if (indice.isNull())
        return QString();
    return db::Query::scalar(BaseDados(), QStringLiteral("SELECT CIFRA FROM ZORVA_FIN.INDICE WHERE CODIGO_INDICE = :i"),
                             {{QStringLiteral("i"), indice}})
        .toString();
}

// A value of the conversion panel with its heading.
void mostra(ui::TLabel* valor, bool visivel)
{
    valor->setVisible(visivel);
    if (auto* cabeca = valor->parentWidget()->findChild<ui::TLabel*>(valor->objectName() + QStringLiteral("Titulo")))
        cabeca->setVisible(visivel);
}

bool mesmaMoeda(const QVariant& a, const QVariant& b)
{
    return !a.isNull() && !b.isNull() && a.toLongLong() == b.toLongLong();
}

} // namespace

QWidget* TF_Titulo_Receber_Novo_Detalhe::buildMoedas(QWidget* pai)
{
    pnMoedas = new ui::TPanel(pai, QStringLiteral("pnMoedas"));
    auto* grade = new QGridLayout(pnMoedas);
    grade->setContentsMargins(0, 0, 0, 0);
    const auto rotulo = [&](const char* nome, const QString& legenda, int linha, int coluna) {
        auto* l = new ui::TLabel(pnMoedas, QLatin1String(nome), legenda);
        grade->addWidget(l, linha, coluna);
        return l;
    };
    lbMoedaNacional = rotulo("lbMoedaNacional", QStringLiteral("Moeda Nacional"), 0, 1);
    lbMoedaE1 = rotulo("lbMoedaE1", QString(), 0, 2);
    lbMoedaE2 = rotulo("lbMoedaE2", QString(), 0, 3);
    lbMoedaDolar = rotulo("lbMoedaDolar", QStringLiteral("US$"), 0, 4);
    lbLiquidado = rotulo("lbLiquidado", QStringLiteral("Liquidado"), 1, 0);
    lbRecebidoNacional = rotulo("lbRecebidoNacional", QString(), 1, 1);
    lbRecebidoE1 = rotulo("lbRecebidoE1", QString(), 1, 2);
    lbRecebidoE2 = rotulo("lbRecebidoE2", QString(), 1, 3);
    lbRecebidoDolar = rotulo("lbRecebidoDolar", QString(), 1, 4);

    Q_Cotacao = CriaConsultaTela(this, QStringLiteral("Q_Cotacao"), kSqlCotacao);
    pnConversao = new ui::TPanel(pnMoedas, QStringLiteral("pnConversao"));
    grade->addWidget(pnConversao, 2, 0, 1, 5);
    auto* conversao = new QGridLayout(pnConversao);
    conversao->setContentsMargins(0, 0, 0, 0);
    const auto item = [&](const char* nome, const char* legenda, int coluna) {
        const QString nomeValor = QLatin1String(nome);
        conversao->addWidget(new ui::TLabel(pnConversao, nomeValor + QStringLiteral("Titulo"), QString::fromUtf8(legenda)), 0, coluna);
        auto* l = new ui::TLabel(pnConversao, nomeValor);
        conversao->addWidget(l, 1, coluna);
        return l;
    };
    lbValorCambio = item("lbValorCambio", "Câmbio Emissão", 0);
    lbCotacaoHoje = item("lbCotacaoHoje", "Cotação Hoje", 1);
    lbLiquidadoConversao = item("lbLiquidadoConversao", "Liquidado Conversão", 2);
    lbAbertoConversao = item("lbAbertoConversao", "Aberto Conversão", 3);
    lbValorLiquidado = item("lbValorLiquidado", "Aberto Hoje", 4);
    lbLiqE1Conversao = item("lbLiqE1Conversao", "Moeda 1 Hoje", 5);
    lbLiqE2Conversao = item("lbLiqE2Conversao", "Moeda 2 Hoje", 6);
    RestauraLegendasMoedas();
    return pnMoedas;
}

void TF_Titulo_Receber_Novo_Detalhe::RestauraLegendasMoedas()
{
    lbLiquidado->setCaption(QStringLiteral("Liquidado"));
    lbMoedaNacional->setCaption(QStringLiteral("Moeda Nacional"));
    for (QWidget* w : std::initializer_list<QWidget*>{lbMoedaE1, lbMoedaE2, lbMoedaDolar, lbRecebidoE1, lbRecebidoE2,
                                                      lbRecebidoDolar})
        w->setVisible(false);
    mostra(lbLiqE1Conversao, false);
    mostra(lbLiqE2Conversao, false);
}

TF_Titulo_Receber_Novo_Detalhe::ResumoMoedas TF_Titulo_Receber_Novo_Detalhe::LeResumoMoedas()
{
    ResumoMoedas r;
    const QVariant chave = campo("CHAVE").Value();
    const QVariant nacional = ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL"));
    const auto banco = AbreConsultaParametros(kSqlRecebidoBanco, {{QStringLiteral("titulo"), chave}});
    if (ValorConfiguracao(QStringLiteral("CONTA_MOEDA_INTERNACIONAL")).toInt() == 1) {
        // The first two foreign currencies the title was received in.
        for (banco->First(); !banco->Eof(); banco->Next()) {
            const QVariant moeda = banco->FieldByName(QStringLiteral("CODIGO_INDICE")).Value();
            if (moeda.isNull() || mesmaMoeda(moeda, nacional) || mesmaMoeda(moeda, r.moedaE1))
                continue;
            (r.moedaE1.isNull() ? r.moedaE1 : r.moedaE2) = moeda;
            if (!r.moedaE2.isNull())
                break;
        }
    } else {
        r.moedaE1 = ValorConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA1"));
        r.moedaE2 = ValorConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA2"));
    }
    for (banco->First(); !banco->Eof(); banco->Next()) {
        const QVariant moeda = banco->FieldByName(QStringLiteral("CODIGO_INDICE")).Value();
        const double v = banco->FieldByName(QStringLiteral("VALOR")).AsFloat();
        if (moeda.isNull() || mesmaMoeda(moeda, nacional))
            r.VALOR_LIQUIDO_N += v;
        else if (mesmaMoeda(moeda, r.moedaE1))
            r.VALOR_LIQUIDO_E1 += v;
        else if (mesmaMoeda(moeda, r.moedaE2))
            r.VALOR_LIQUIDO_E2 += v;
    }
    r.VALOR_LIQUIDO_N += db::Query::scalar(BaseDados(), kSqlRecebidoCheque, {{QStringLiteral("titulo"), chave}}).toDouble();

    const QVariant indice = campo("CODIGO_INDICE").Value();
    const bool estrangeiro = !indice.isNull() && !mesmaMoeda(indice, nacional);
    const auto faturas =
        AbreConsultaParametros(kSqlRecebidoFatura, {{QStringLiteral("titulo"), chave}, {QStringLiteral("indice"), indice}});
    for (faturas->First(); !faturas->Eof(); faturas->Next()) {
        const db::Field& contrato = faturas->FieldByName(QStringLiteral("VALOR_CONTRATO"));
        if (!contrato.IsNull() && estrangeiro) {
            r.VALOR_LIQUIDO_N +=
                Arredonda(2, contrato.AsFloat() * faturas->FieldByName(QStringLiteral("TAXA_CONVERSAO")).AsFloat());
            continue;
        }
        if (!contrato.IsNull())
            continue; // a contract of a title in the national currency closes nothing more
        const double liquido = faturas->FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat();
        const double taxa = faturas->FieldByName(QStringLiteral("TAXA")).AsFloat();
        r.VALOR_LIQUIDO_N += liquido;
        if (estrangeiro && taxa > 0)
            r.VALOR_LIQUIDO_DOLAR += Arredonda(2, liquido / taxa);
    }
    return r;
}

void TF_Titulo_Receber_Novo_Detalhe::MostraResumoMoedas()
{
    resumo_ = LeResumoMoedas();
    const QString simboloNacional = cifra(ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL")));
    lbMoedaNacional->setCaption(simboloNacional.isEmpty() ? QStringLiteral("Moeda Nacional") : simboloNacional);
    lbRecebidoNacional->setCaption(valor(resumo_.VALOR_LIQUIDO_N));
    const auto coluna = [](ui::TLabel* cabeca, ui::TLabel* corpo, const QString& simbolo, double recebido) {
        const bool mostra = recebido > 0;
        cabeca->setCaption(simbolo);
        corpo->setCaption(valor(recebido));
        cabeca->setVisible(mostra);
        corpo->setVisible(mostra);
    };
    coluna(lbMoedaE1, lbRecebidoE1, cifra(resumo_.moedaE1), resumo_.VALOR_LIQUIDO_E1);
    coluna(lbMoedaE2, lbRecebidoE2, cifra(resumo_.moedaE2), resumo_.VALOR_LIQUIDO_E2);
    coluna(lbMoedaDolar, lbRecebidoDolar, QStringLiteral("US$"), resumo_.VALOR_LIQUIDO_DOLAR);
}

TF_Titulo_Receber_Novo_Detalhe::ResumoConversao TF_Titulo_Receber_Novo_Detalhe::LeCotacao()
{
    ResumoConversao r;
    Q_Cotacao->Close();
    Q_Cotacao->ParamByName(QStringLiteral("titulo")).SetValue(campo("CHAVE").Value());
    Q_Cotacao->ParamByName(QStringLiteral("indice")).SetValue(campo("CODIGO_INDICE").Value());
    Q_Cotacao->ParamByName(QStringLiteral("emissao")).SetValue(campo("DATA_EMISSAO").Value());
    Q_Cotacao->Open();
    r.VALOR_LIQUIDADO_CONVERSAO = Q_Cotacao->FieldByName(QStringLiteral("VALOR_LIQUIDADO_CONVERSAO")).AsFloat();
    r.VALOR_CAMBIO = Q_Cotacao->FieldByName(QStringLiteral("VALOR_CAMBIO")).AsFloat();
    r.COTACAO_HOJE = r.VALOR_CAMBIO != 0 ? r.VALOR_CAMBIO : Q_Cotacao->FieldByName(QStringLiteral("COTACAO_ONTEM")).AsFloat();
    const db::Field* convertido = lista_.Q_Titulo_Receber->FindField(QStringLiteral("VALOR_TOTAL_CONVERTIDO"));
    r.VALOR_ABERTO_CONVERSAO = (convertido ? convertido->AsFloat() : 0) - r.VALOR_LIQUIDADO_CONVERSAO;
    r.VALOR_LIQUIDADO = Arredonda(2, r.VALOR_ABERTO_CONVERSAO * r.COTACAO_HOJE);
    r.VALOR_LIQE1_CONVERSAO = Arredonda(2, resumo_.VALOR_LIQUIDO_E1 * r.COTACAO_HOJE);
    r.VALOR_LIQE2_CONVERSAO = Arredonda(2, resumo_.VALOR_LIQUIDO_E2 * r.COTACAO_HOJE);
    return r;
}

void TF_Titulo_Receber_Novo_Detalhe::MostraCotacao()
{
    conversao_ = LeCotacao();
    lbValorCambio->setCaption(valor(conversao_.VALOR_CAMBIO));
    lbCotacaoHoje->setCaption(valor(conversao_.COTACAO_HOJE));
    lbLiquidadoConversao->setCaption(valor(conversao_.VALOR_LIQUIDADO_CONVERSAO));
    lbAbertoConversao->setCaption(valor(conversao_.VALOR_ABERTO_CONVERSAO));
    lbValorLiquidado->setCaption(valor(conversao_.VALOR_LIQUIDADO));
    lbLiqE1Conversao->setCaption(valor(conversao_.VALOR_LIQE1_CONVERSAO));
    lbLiqE2Conversao->setCaption(valor(conversao_.VALOR_LIQE2_CONVERSAO));
    mostra(lbLiqE1Conversao, resumo_.VALOR_LIQUIDO_E1 > 0);
    mostra(lbLiqE2Conversao, resumo_.VALOR_LIQUIDO_E2 > 0);
    // Only a title in a foreign currency is converted.
    const QVariant indice = campo("CODIGO_INDICE").Value();
    pnConversao->setVisible(!indice.isNull() && !mesmaMoeda(indice, ValorConfiguracao(QStringLiteral("MOEDA_NACIONAL"))));
}

void TF_Titulo_Receber_Novo_Detalhe::buildComissao()
{
    Q_Comissao = CriaConsultaTela(this, QStringLiteral("Q_Comissao"), kSqlComissao);
    Q_Comissao->AfterOpen = [](db::Dataset& d) {
        for (const char* valor : {"VALOR_BASE", "COMISSAO"})
            d.FieldByName(QLatin1String(valor)).SetDisplayFormat(QStringLiteral(",0.00"));
    };
    auto* fonte = new db::DataSource(this);
    fonte->SetDataSet(Q_Comissao);
    grdComissao = new ui::TDBGrid(tsComissao, QStringLiteral("grdComissao"));
    grdComissao->setDataSource(fonte);
    grdComissao->setReadOnly(true);
    // Its many heads are long: each column as wide as its head.
    grdComissao->setFitColumnsToContent(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"ID_CONTA_CORRENTE_ENTIDADE", "Conta Corrente Agente"}, {"CODIGO_EMPRESA", "Empresa"}, {"DATA_CRIACAO", "Criação"},
        {"DATA_LIBERACAO", "Liberação"}, {"STATUS", "Status"}, {"SEQUENCIAL_ESPECIE_COMISSAO", "Cód. Especie Comissão"},
        {"DESCRICAO_ESPECIE_COMISSAO", "Descrição Espec. Comissão"}, {"DOCUMENTO", "Documento"},
        {"VALOR_BASE", "Valor Base"}, {"ALIQUOTA", "Aliquota"}, {"COMISSAO", "Comissão"},
        {"TIPO_COMISSAO", "Tipo Comissão"}, {"DESCRICAO_TIPO_COMISSAO", "Descrição Tipo Comissão"},
        {"OPERACAO", "Operação"}, {"NUMERO_PEDIDO", "Pedido"}, {"CODIGO_INSTRUCAO_COBRANCA", "Cód. Instrução"},
        {"DESCRICAO_INSTRUCAO", "Descrição Instrução"}, {"SEQUENCIAL_TITULO_PAGAR", "Titulo Pagar"},
        {"DATA_EMISSAO_TITULO_PAGAR", "Emissão Titulo Pagar"}, {"DATA_VENCIMENTO_TITULO_PAGAR", "Vencimento Titulo Pagar"},
        {"ID_ENTIDADE", "Agente"}, {"RAZAO_SOCIAL", "Razão Social"}};
    for (const auto& [coluna, titulo] : colunas)
        grdComissao->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo));
    lbComissaoTransferida = new ui::TLabel(tsComissao, QStringLiteral("lbComissaoTransferida"));
    lbComissaoTransferida->setVisible(false);
    auto* coluna = new QVBoxLayout(tsComissao);
    coluna->addWidget(lbComissaoTransferida);
    coluna->addWidget(grdComissao);
}

void TF_Titulo_Receber_Novo_Detalhe::LeComissao()
{
    Q_Comissao->Close();
    Q_Comissao->ParamByName(QStringLiteral("titulo")).SetValue(campo("CHAVE").Value());
    Q_Comissao->Open();
}

} // namespace zorva
