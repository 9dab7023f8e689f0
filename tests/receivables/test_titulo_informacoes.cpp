// The tabs that tell what happened to a title (its settlement history) and the collection
// staff's follow-up comments, whose author alone may change them.
#include "test_titulo_fixture.h"

#include "receivables/U_Acompanhamento_Titulo_Receber.h"

#include <QRegularExpression>

namespace zorva::receivables_test {
namespace {

class Informacoes : public Titulos {
protected:
    QStringList historico(TF_Titulo_Receber_Novo_Detalhe& e)
    {
        QStringList linhas;
        db::Dataset& q = *e.Q_Baixa;
        for (q.First(); !q.Eof(); q.Next())
            linhas << QStringLiteral("%1 %2 %3 %4")
                          .arg(q.FieldByName(QStringLiteral("ESPECIE")).AsString(), q.FieldByName(QStringLiteral("DOCUMENTO")).AsString(),
                               q.FieldByName(QStringLiteral("SITUACAO")).AsString(),
                               q.FieldByName(QStringLiteral("VALOR_LIQUIDO")).DisplayText());
        return linhas;
    }

    void comentario(qint64 titulo, const char* usuario, const char* texto, const QVariant& proximo = {})
    {
        db.insert(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER"),
                  {{"ID_COMENTARIO_TITULO_RECEBER", db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_COMENTARIO_TITULO_RECEBER.NEXTVAL FROM DUAL"))},
                   {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"COMENTARIO", texto}, {"USUARIO", usuario},
                   {"DATA_OCORRENCIA", hoje}, {"DATA_PROX_OCORRENCIA", proximo}});
    }

    QString usuario() { return db.scalar(QStringLiteral("SELECT USER FROM DUAL")).toString(); }
};

TEST_F(Informacoes, TheHistoryListsTheBankReceiptAndTheInvoiceReceiptWaitingForApproval)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"),
                                      {{"DATA_BAIXA", hoje}, {"VALOR_RECEBIDO", 500.0}, {"CODIGO_TIPO_BAIXA", 1}});
    db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"), {{"SEQUENCIAL_MOVIMENTO", 77}, {"SEQUENCIAL_CONTA_CORRENTE", 2},
                                                              {"DATA_MOVIMENTO", hoje}, {"ESPECIE", "CRD"}, {"DOCUMENTO", 4455}});
    db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
              {{"SEQUENCIAL_RECEBIMENTO", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje}, {"USUARIO", "DEMO"},
               {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 480.0}, {"ACRESCIMO1", 20.0}, {"VALOR_LIQUIDO", 500.0}, {"SEQUENCIAL_MOVIMENTO", 77}});
    db.insert(QStringLiteral("ZORVA_GER.RECEBIMENTO_FATURA_WF"),
              {{"ID_RECEBIMENTO_FATURA_WF", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"SITUACAO", "P"},
               {"DATA_RECEBIMENTO", hoje.addDays(1)}, {"VALOR", 30.0}, {"VALOR_LIQUIDO", 30.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(historico(e), (QStringList{QStringLiteral("CRD 4455 Aprovação 500,00"),
                                             QStringLiteral("FAT 9001-1 Aguardando Aprovação 30,00")}))
            << "a title settled through receipts has no row of its own";
        EXPECT_EQ(e.grdBaixa->Columns(0).Title(), QStringLiteral("Recebimento"));
        EXPECT_EQ(e.grdBaixa->Columns(10).Title(), QStringLiteral("Código Transação"));
        EXPECT_EQ(e.grdBaixa->Columns(10).FieldName(), QStringLiteral("CODIGO_TRANSACAO"));
        e.Q_Baixa->First();
        EXPECT_EQ(e.Q_Baixa->FieldByName(QStringLiteral("CODIGO_TRANSACAO")).AsString(), QStringLiteral("D-%1").arg(titulo))
            << "the money settlement's code";
        e.Q_Baixa->Next();
        EXPECT_TRUE(e.Q_Baixa->FieldByName(QStringLiteral("CODIGO_TRANSACAO")).IsNull()) << "a receipt without a type has none";
        t.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Informacoes, ATitleSettledWithoutReceiptsShowsItsOwnRow)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"DATA_BAIXA", hoje}, {"VALOR_RECEBIDO", 500.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(historico(e), QStringList{QStringLiteral("BAI 9001-1 Aprovação 500,00")});
        t.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Informacoes, OnlyTheAuthorChangesAComment)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    comentario(titulo, "OUTRO", "Cliente pediu prorrogação.");
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsComentarios);
        ASSERT_TRUE(e.Q_Comentario->Locate(QStringLiteral("USUARIO"), QStringLiteral("OUTRO")));
        script.acknowledge(QStringLiteral("Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!"));
        t.click(QStringLiteral("btModificaComentario"));
        EXPECT_EQ(script.prompts().back().title, QStringLiteral("Mensagem do Sistema"));
        script.acknowledge(QStringLiteral("Não foi possível excluir o comentário. Por favor, verifique os parametros de "
                                          "\"Crédito e Cobrança\" nos Parâmetros de Vendas!"));
        t.click(QStringLiteral("btExcluiComentario"));
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER")), 1);
}

TEST_F(Informacoes, ACommentIsAddedWithItsAuthorAndItsNextFollowUpOpensOnlyWhenTicked)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsComentarios);
        script.onModal(QStringLiteral("F_Acompanhamento_Titulo_Receber"), [&](FormDriver& a) {
            auto& acompanhamento = dynamic_cast<TF_Acompanhamento_Titulo_Receber&>(a.form());
            EXPECT_FALSE(acompanhamento.cbProxAcompanhamento->isChecked());
            EXPECT_FALSE(acompanhamento.DBEDATA_PROX_OCORRENCIA->isEnabled());
            a.click(QStringLiteral("cbProxAcompanhamento"));
            EXPECT_TRUE(acompanhamento.DBEDATA_PROX_OCORRENCIA->isEnabled());
            a.type(QStringLiteral("DBRichEdit1"), QStringLiteral("Ligar na sexta."));
            a.click(QStringLiteral("B_Grava"));
        });
        t.click(QStringLiteral("btAdicionaComentario"));
        EXPECT_EQ(e.Q_Comentario->RecordCount(), 1);
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = :t AND USUARIO = :u "
                                                                                         "AND COMENTARIO = 'Ligar na sexta.'"),
                       {{"t", titulo}, {"u", usuario()}}),
              1);
}

TEST_F(Informacoes, TheAuthorDeletesHisCommentWhenTheSalesParametersAllowIt)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET BO_PERMITE_USUARIO_EXCLUIR = 1 WHERE CODIGO_EMPRESA = 1"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    comentario(titulo, usuario().toUtf8().constData(), "Boleto reenviado.");
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsComentarios);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        t.click(QStringLiteral("btExcluiComentario"));
        EXPECT_TRUE(e.Q_Comentario->IsEmpty());
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER")), 0);
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

TEST_F(Informacoes, TheConversionTabListsOriginsAndDestinationsAndTheCommissionTabTheTitlesThatTookItOver)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TIPO_BAIXA SET GERAR_ESTORNO_COMISSAO = 2 WHERE CODIGO_TIPO_BAIXA = 2"));
    db.insert(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 31}, {"DATA", hoje}, {"CODIGO_TIPO_BAIXA", 2}});
    const auto novo = [&](const char* numero, double valor) {
        const qint64 chave = db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL")).toLongLong();
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_TITULO", numero},
                                                              {"CODIGO_EMPRESA", 1}, {"VALOR", valor}, {"DATA_VENCIMENTO", hoje}});
        return chave;
    };
    const auto liga = [&](qint64 chave, const char* lado) {
        db.insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 31}, {lado, chave}});
    };
    liga(titulo, "SEQUENCIAL_TITULO_ORIGEM");
    liga(novo("7000", 300), "SEQUENCIAL_TITULO_ORIGEM");
    const qint64 a = novo("9001-1/1", 400);
    const qint64 b = novo("9001-1/2", 400);
    liga(a, "SEQUENCIAL_TITULO_DESTINO");
    liga(b, "SEQUENCIAL_TITULO_DESTINO");
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsConversao);
        EXPECT_EQ(e.grdConversaoOrigem->RowCount(), 2);
        EXPECT_EQ(e.grdConversaoOrigem->FooterText(int(e.grdConversaoOrigem->ColumnByField(QStringLiteral("VALOR"))->Index())),
                  QStringLiteral("800,00"));
        EXPECT_EQ(e.grdConversaoDestino->RowCount(), 2);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 50 AND NUMERO = 31")).toInt(), 1);
        escolhe(e.PageControl1, e.tsComissao);
        EXPECT_EQ(e.lbComissaoTransferida->Caption(),
                  QStringLiteral("9001-1/1, chave %1\r9001-1/2, chave %2\r").arg(a).arg(b));
        t.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

TEST_F(Informacoes, TheNegotiationTabShowsOnlyForATitleInABorderoWithWhoReceivedIt)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_FALSE(e.tsNegociacao->TabVisible());
        t.click(QStringLiteral("B_Sair"));
    });
    db.insert(QStringLiteral("ZORVA_FIN.BORDERO"), {{"SEQUENCIAL_BORDERO", 55}, {"DATA_BORDERO", hoje}, {"CODIGO_BANCO", 341},
                                                   {"SEQUENCIAL_AGENCIA", 20}, {"VALOR_BRUTO", 500.0}, {"JUROS", 12.5},
                                                   {"TAXA", 1.75}, {"CUSTO_REGISTRO", 3.2}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 55, RETORNADO_CARTEIRA_COBRANC = 1 "
                           "WHERE NUMERO_TITULO = '9001-1'"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_TRUE(e.tsNegociacao->TabVisible());
        escolhe(e.PageControl1, e.tsNegociacao);
        EXPECT_EQ(e.rgDestinoBordero->Value(), QStringLiteral("Banco"));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("DESCRICAO_DESTINO")).AsString(), QStringLiteral("ITAÚ UNIBANCO S.A."));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("AGENCIA")).AsString(), QStringLiteral("Agência: 20, AGÊNCIA CURITIBA"));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("JUROS")).DisplayText(), QStringLiteral("12,50"));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("TARIFA")).DisplayText(), QStringLiteral("0,00"));
        EXPECT_TRUE(e.cbRetornadoCarteira->isChecked());
        EXPECT_EQ(t.find<ui::TDBText>(QStringLiteral("dbtCustoRegistro")).text(), QStringLiteral("3,20"));
        EXPECT_EQ(t.find<ui::TDBText>(QStringLiteral("dbtTaxaBordero")).text(),
                  e.Q_Bordero->FieldByName(QStringLiteral("TAXA")).DisplayText());
        EXPECT_DOUBLE_EQ(e.Q_Bordero->FieldByName(QStringLiteral("TAXA")).AsFloat(), 1.75);
        t.click(QStringLiteral("B_Sair"));
    });
}

// The portfolio the Negociação tab shows: the bordero's own, or simple collection for a title
// returned to the collection portfolio or in a bordero that names none.
struct CarteiraCaso {
    const char* name;
    QVariant carteiraDoBordero;
    int retornado;
    const char* codigo;
    const char* descricao;
};

class CarteiraAtual : public Informacoes, public ::testing::WithParamInterface<CarteiraCaso> {};

TEST_P(CarteiraAtual, TheNegotiationTabShowsThePortfolioTheTitleStandsIn)
{
    const CarteiraCaso& caso = GetParam();
    db.insert(QStringLiteral("ZORVA_FIN.CARTEIRA"), {{"CODIGO_CARTEIRA", 1}, {"DESCRICAO", "COBRANÇA SIMPLES"}});
    db.insert(QStringLiteral("ZORVA_FIN.CARTEIRA"), {{"CODIGO_CARTEIRA", 2}, {"DESCRICAO", "DESCONTADA"}});
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"));
    db.insert(QStringLiteral("ZORVA_FIN.BORDERO"), {{"SEQUENCIAL_BORDERO", 56}, {"DATA_BORDERO", hoje}, {"CODIGO_BANCO", 341},
                                                   {"CODIGO_CARTEIRA", caso.carteiraDoBordero}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 56, RETORNADO_CARTEIRA_COBRANC = %1 "
                           "WHERE NUMERO_TITULO = '9001-1'").arg(caso.retornado));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsNegociacao);
        EXPECT_EQ(t.find<ui::TDBText>(QStringLiteral("dbtCarteiraAtual")).text(), QString::fromLatin1(caso.codigo));
        EXPECT_EQ(t.find<ui::TDBText>(QStringLiteral("dbtDescricaoCarteira")).text(), QString::fromUtf8(caso.descricao));
        t.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(Casos, CarteiraAtual,
                         ::testing::Values(CarteiraCaso{"DiscountedAtTheBank", 2, 0, "2", "DESCONTADA"},
                                           CarteiraCaso{"ReturnedToCollection", 2, 1, "1", "COBRANÇA SIMPLES"},
                                           CarteiraCaso{"BorderoWithoutPortfolio", QVariant(), 0, "1", "COBRANÇA SIMPLES"}),
                         test::CaseName());

// The total received every history row carries: bank receipts, cheques, and invoice receipts
// when they add up to more than zero; without profit-and-loss control only those of money ("D")
// or invoice ("F") settlement types count.
struct Recebido {
    const char* name;
    int controla;
    double faturaDinheiro;   // invoice receipt of type 1 ("D")
    double faturaCancelada;  // invoice receipt of type 2 ("C")
    QString esperado;
};

void PrintTo(const Recebido& caso, std::ostream* os)
{
    *os << caso.name;
}

class TotalRecebido : public Informacoes, public ::testing::WithParamInterface<Recebido> {};

TEST_P(TotalRecebido, EveryHistoryRowCarriesTheTitlesTotalReceived)
{
    const Recebido& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CONTROLA_LUCRO_PERDA = %1").arg(caso.controla));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
              {{"SEQUENCIAL_RECEBIMENTO", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje}, {"USUARIO", "DEMO"},
               {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 200.0}, {"VALOR_LIQUIDO", 200.0}});
    db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE"),
              {{"SEQUENCIAL_RECEBIMENTO_CHEQUE", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje},
               {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 30.0}, {"VALOR_LIQUIDO", 30.0}});
    int fatura = 0;
    for (const auto& [tipo, valor] : {std::pair{1, caso.faturaDinheiro}, {2, caso.faturaCancelada}})
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
                  {{"ID_RECEBIMENTO_FATURA", ++fatura}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje},
                   {"CODIGO_TIPO_BAIXA", tipo}, {"VALOR", valor}, {"VALOR_LIQUIDO", valor}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        ASSERT_EQ(e.Q_Baixa->RecordCount(), 4);
        for (e.Q_Baixa->First(); !e.Q_Baixa->Eof(); e.Q_Baixa->Next())
            EXPECT_EQ(e.Q_Baixa->FieldByName(QStringLiteral("VALOR_RECEBIDO")).DisplayText(), caso.esperado);
        t.click(QStringLiteral("B_Sair"));
    });
}

// 200 by bank + 30 by cheque, plus the invoice receipts that count.
INSTANTIATE_TEST_SUITE_P(Casos, TotalRecebido,
                         ::testing::Values(Recebido{"WithoutControlOnlyMoneyAndInvoiceTypes", 0, 50.0, 100.0, QStringLiteral("280,00")},
                                           Recebido{"WithControlEveryType", 1, 50.0, 100.0, QStringLiteral("380,00")},
                                           Recebido{"InvoiceReceiptsBelowZeroAddNothing", 1, -150.0, 100.0,
                                                    QStringLiteral("230,00")}),
                         test::CaseName());

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

TEST_F(Informacoes, ChoosingTheProfitAndLossIndexValuesTheOpenAmount)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CONTROLA_LUCRO_PERDA = 1"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"VALOR_RECEBIDO", 200.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        ASSERT_TRUE(e.tsLucrosPerdas->TabVisible());
        escolhe(e.PageControl1, e.tsLucrosPerdas);
        t.choose(QStringLiteral("cbIndiceLucroPerda"), QStringLiteral("DÓLAR AMERICANO"));
        t.focus(QStringLiteral("dbeDataLucroPerda"));
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->FieldByName(QStringLiteral("VALOR_LUCRO_PERDA")).AsFloat(), 300.0)
            << "what is still open: 500 less 200 received";
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "VALOR_LUCRO_PERDA").toDouble(), 300.0);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_INDICE_LUCRO_PERDA").toInt(), 2);
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// What a grid of an information tab shows of a title received by the bank and by invoice,
// converted into two titles, with an agent's commission and a cancelled settlement: its amounts
// as ",0.00" and its dates as dates, expressions of dates too. "{n}" in a row stands for the
// day n days from today.
struct Aba {
    const char* nome;
    ui::TTabSheet* TF_Titulo_Receber_Novo_Detalhe::*aba;
    ui::TDBGrid* TF_Titulo_Receber_Novo_Detalhe::*grade;
    const char* colunas; // heads, "|"-separated
    std::vector<const char*> linhas;
    const char* total;   // the footer of "Valor"; empty: no footer
};

const Aba kAbas[] = {
    {"SettlementHistory", &TF_Titulo_Receber_Novo_Detalhe::tsHistoricoRecebimento, &TF_Titulo_Receber_Novo_Detalhe::grdBaixa,
     "Recebimento|Crédito Conta|Data Pagto|Valor|Valor Líquido",
     {"{-3}|{-1}||400,00|400,00", "{-2}|{-2}|{-1}|1.100,00|1.100,00"}, ""},
    {"ConversionOrigins", &TF_Titulo_Receber_Novo_Detalhe::tsConversao, &TF_Titulo_Receber_Novo_Detalhe::grdConversaoOrigem,
     "Número Título|Vencimento|Valor", {"9001-1|{30}|1.500,00"}, "1.500,00"},
    {"ConversionDestinations", &TF_Titulo_Receber_Novo_Detalhe::tsConversao, &TF_Titulo_Receber_Novo_Detalhe::grdConversaoDestino,
     "Número Título|Vencimento|Valor", {"9001-1/1|{40}|1.000,00", "9001-1/2|{70}|500,00"}, "1.500,00"},
    {"Commission", &TF_Titulo_Receber_Novo_Detalhe::tsComissao, &TF_Titulo_Receber_Novo_Detalhe::grdComissao,
     "Liberação|Valor Base|Aliquota|Comissão", {"{-1}|1.500,00|1,25|18,75"}, ""},
    {"CancelledSettlements", &TF_Titulo_Receber_Novo_Detalhe::tsHistCancelamento,
     &TF_Titulo_Receber_Novo_Detalhe::grdHistCancelamento, "Cancelamento|Baixa|Valor", {"{0}|{0}|1.500,00"}, ""},
};

class AbasInformacao : public Informacoes, public ::testing::WithParamInterface<Aba> {
protected:
    // The day n days from today as the grids show it.
    QString dia(const QString& n) { return data(hoje.addDays(n.toInt())); }

    QString linha(const ui::TDBGrid& grade, int l, const QStringList& colunas)
    {
        QStringList textos;
        for (const QString& coluna : colunas) {
            int indice = -1;
            for (int c = 0; c < grade.ColumnCount(); ++c)
                if (grade.Columns(c).Title() == coluna)
                    indice = c;
            textos << (indice < 0 ? QStringLiteral("?") : grade.CellText(l, indice));
        }
        return textos.join(u'|');
    }

    QString esperada(const char* linha)
    {
        QString texto = QString::fromUtf8(linha);
        static const QRegularExpression marca(QStringLiteral("\\{(-?\\d+)\\}"));
        for (auto m = marca.match(texto); m.hasMatch(); m = marca.match(texto))
            texto.replace(m.capturedStart(), m.capturedLength(), dia(m.captured(1)));
        return texto;
    }

    // Title 9001-1 of 1.500,00 due in 30 days, received by the bank (400,00 credited yesterday)
    // and by invoice (1.100,00 paid yesterday), converted into two titles.
    void titulo()
    {
        cte(9001, {{"TOMADOR_PAPEL", 3}});
        const qint64 chave = tituloDoCte(9001, QStringLiteral("9001-1"),
                                         {{"VALOR", 1500.0}, {"DATA_VENCIMENTO", hoje.addDays(30)}, {"DATA_BAIXA", hoje},
                                          {"VALOR_RECEBIDO", 1500.0}, {"USUARIO_BAIXA", "CAIXA"}});
        db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"), {{"SEQUENCIAL_MOVIMENTO", 77}, {"SEQUENCIAL_CONTA_CORRENTE", 2},
                                                                  {"DATA_MOVIMENTO", hoje.addDays(-1)}, {"ESPECIE", "CRD"}});
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
                  {{"SEQUENCIAL_RECEBIMENTO", 1}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"DATA_RECEBIMENTO", hoje.addDays(-3)},
                   {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 400.0}, {"VALOR_LIQUIDO", 400.0}, {"SEQUENCIAL_MOVIMENTO", 77}});
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
                  {{"ID_RECEBIMENTO_FATURA", 1}, {"SEQUENCIAL_RECEBIMENTO_FATURA", 1}, {"SEQUENCIAL_TITULO_RECEBER", chave},
                   {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 1100.0}, {"VALOR_LIQUIDO", 1100.0}, {"DATA_RECEBIMENTO", hoje.addDays(-2)},
                   {"DATA_PAGAMENTO", hoje.addDays(-1)}});
        db.insert(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 31}, {"DATA", hoje}, {"CODIGO_TIPO_BAIXA", 2}});
        db.insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 31}, {"SEQUENCIAL_TITULO_ORIGEM", chave}});
        for (const auto& [numero, valor, dias] : {std::tuple{"9001-1/1", 1000.0, 40}, {"9001-1/2", 500.0, 70}}) {
            const qint64 novo = db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL")).toLongLong();
            db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), {{"SEQUENCIAL_TITULO_RECEBER", novo}, {"NUMERO_TITULO", numero},
                                                                  {"CODIGO_EMPRESA", 1}, {"VALOR", valor},
                                                                  {"DATA_VENCIMENTO", hoje.addDays(dias)}});
            db.insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 31}, {"SEQUENCIAL_TITULO_DESTINO", novo}});
        }
        db.insert(QStringLiteral("ZORVA_VEN.CONTA_CORRENTE_ENTIDADE"),
                  {{"ID_CONTA_CORRENTE_ENTIDADE", 1}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_EMPRESA", 1},
                   {"ID_ENTIDADE", 100}, {"DATA_CRIACAO", hoje.addDays(-1)}, {"DATA_LIBERACAO", hoje.addDays(-1)},
                   {"VALOR_BASE", 1500.0}, {"ALIQUOTA", 1.25}, {"VALOR", 18.75}});
        // This installation keeps no cancelled settlement: here the settlement of the title is one.
        db.exec(QStringLiteral("CREATE OR REPLACE VIEW ZORVA_FIN.V_CANCELAMENTO_TIT_RECEBER AS\n"
                               "SELECT T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO TITULO, T.DATA_BAIXA CANCELAMENTO,\n"
                               "       T.USUARIO_BAIXA USUARIO, T.DATA_BAIXA BAIXA, T.VALOR\n"
                               "  FROM ZORVA_FIN.TITULO_RECEBER T WHERE T.DATA_BAIXA IS NOT NULL"));
    }
};

TEST_P(AbasInformacao, AmountsShowAsMoneyAndDatesAsDates)
{
    const Aba& caso = GetParam();
    titulo();
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.*caso.aba);
        const ui::TDBGrid& grade = *(e.*caso.grade);
        const QStringList colunas = QString::fromUtf8(caso.colunas).split(u'|');
        QStringList lidas, esperadas;
        for (int l = 0; l < grade.RowCount(); ++l)
            lidas << linha(grade, l, colunas);
        for (const char* l : caso.linhas)
            esperadas << esperada(l);
        EXPECT_EQ(lidas, esperadas);
        if (*caso.total) {
            EXPECT_EQ(grade.FooterText(grade.ColumnByField(QStringLiteral("VALOR"))->Index()), QString::fromUtf8(caso.total));
        }
        t.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(Casos, AbasInformacao, ::testing::ValuesIn(kAbas), test::CaseName());

TEST_F(Informacoes, TheProfitAndLossValueShowsAsMoney)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CONTROLA_LUCRO_PERDA = 1"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"VALOR_LUCRO_PERDA", 1234.5}, {"DATA_LUCRO_PERDA", hoje}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        ASSERT_TRUE(e.tsLucrosPerdas->TabVisible());
        escolhe(e.PageControl1, e.tsLucrosPerdas);
        EXPECT_EQ(e.dbeValorLucroPerda->text(), QStringLiteral("1.234,50"));
        EXPECT_EQ(e.dbeDataLucroPerda->text(), data(hoje));
        t.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::receivables_test
