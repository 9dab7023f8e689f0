// The card-payment checkout client against the fake checkout API: the request each operation
// sends, what each answer records on the order and in its card history, the token refresh, the
// checks that stop a request, and a failure at each write of a recording.
#include "ArquivoFixture.h"

#include "database/FaultInjector.h"
#include "fakes/FakeCheckout.h"
#include "integrations/CieloAPICheckout.h"
#include "integrations/TramondeCheckoutAPIConn.h"
#include "main/CaseName.h"

namespace zorva::integracoes_test {
namespace {

// Pairs of resource name and service path. The constructor stores one row per pair, and the path
// is joined to the API address, so "orders" under "/api/" becomes /api/orders/ord-1/capture. Tests
// delete a row by its name to see what an operation does when it is not configured.
const char* const kRecursos[][2] = {
    {"CapturarTransacao", "orders"},     {"CancelarTransacao", "orders"},      {"ConsultarPagamentoCheckoutOrderNumber", "orders"},
    {"CriarLinkPagamento", "links"},     {"AtualizarLinkPagamento", "links"},  {"ConsultarLinkPagamento", "links"},
    {"ExcluirLinkPagamento", "links"},   {"ConsultarPagamentoIDLink", "links"}, {"Token", "oauth/token"}};

// Holds the fake API and one seeded order, 900, that the tests below change before calling the
// client. The order reaches integration 7 through payment kind 90, so a test can break one link of
// that chain with a single UPDATE or DELETE and check that no request goes out.
class Cielo : public ArquivoFixture {
protected:
    Cielo()
    {
        // The variable carries the path of the fake's own CA file. It belongs to the whole
        // process, which is why the destructor unsets it.
        qputenv("ZORVA_INTEGRACAO_CA", checkout.caFile().toUtf8());
        // The token is good for one more day on the fixture's clock, so an operation goes straight
        // to its own request. The tests that expect exactly one request depend on this; the token
        // tests overwrite VALIDADE_TOKEN first.
        insere("ZORVA_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 7}, {"NOME", "Cielo"}, {"URL", checkout.url("/api/")},
                                            {"USUARIO", "loja"}, {"SENHA", "c4rt40"}, {"TOKEN", "tok-valido"},
                                            {"VALIDADE_TOKEN", interacao.now().addDays(1)}});
        // The increment comes before the use, so the nine resources get ids 71 to 79. A row added
        // by a test needs an id outside that range, such as the 99 used further down.
        int id = 70;
        for (const auto& [nome, servico] : kRecursos)
            insere("ZORVA_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", ++id}, {"ID_INTEGRACAO_API", 7},
                                                    {"NOME_RECURSO", nome}, {"STORED_PROCEDURE", servico}});
        // Type "1" is what lets the order through as a Cielo Checkout order; ChecagensDoPedido
        // changes it to '2' and gets a refusal.
        insere("ZORVA_FIN.ESPECIE_COBRANCA", {{"CODIGO_ESPECIE", 90}, {"TIPO", "CT"}, {"TIPO_INTEGRACAO_API", "1"}, {"ID_INTEGRACAO_API", 7}});
        // These are the values a test looks for when nothing may have been recorded: card state P,
        // order number ord-1 and link lnk-1.
        insere("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 900}, {"ESPECIE_COBRANCA", 90}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"},
                                    {"ORDER_NUMBER_LINK", "ord-1"}, {"ID_LINK", "lnk-1"}, {"CARTAO_SITUACAO", "P"}});
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 9100}, {"DESCRICAO", "PICANHA BOVINA RESFRIADA"}, {"PESO_LIQUIDO", 1.25}});
        // 8 units at 12.50 make 100.00, the same amount as the seeded history row, and 8 units of
        // 1.25 kg make the 10 kg seen in the link bodies.
        insere("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 9001}, {"NUMERO_PEDIDO", 900}, {"SEQUENCIAL_PRODUTO", 9100},
                                         {"QUANTIDADE", 8}, {"VALOR_UNITARIO", 12.5}, {"TIPO_UNIDADE_MEDIDA", "U"}, {"EXPEDIDO", 0}});
        // The amount sent for payment, which a capture compares with the invoice. It also means
        // the history starts at one row, so a count of 1 later says that nothing was added.
        historico("F", 100.0, 7);
    }
    // Both settings outlive the fixture object, so they are put back here; otherwise the next test
    // in the process would start with this one's session hook and CA path.
    ~Cielo() override
    {
        TTramondeCheckoutConn::setAberturaSessao({});
        qunsetenv("ZORVA_INTEGRACAO_CA");
    }

    // Adds a history row for order 900. Leaving out the last argument stores a null authorization
    // expiry; the link payment tests pass a date to make the link expired or still valid.
    void historico(const char* operacao, double valor, int status, const QVariant& vigencia = {})
    {
        // The id comes from the sequence, so a row added later has a higher id than the seeded
        // one, which is what ultimoHistorico relies on to find the newest.
        db::Query::run(c(),
                       QStringLiteral("INSERT INTO ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, NUMERO_PEDIDO,"
                                      " OPERACAO, VALOR, STATUS, VIGENCIA_AUTORIZACAO)"
                                      " VALUES (ZORVA_VEN.SQ_HISTORICO_TRANSACAO_CARTAO.NEXTVAL, 900, :op, :valor, :status, :vigencia)"),
                       {{QStringLiteral("op"), QString::fromLatin1(operacao)}, {QStringLiteral("valor"), valor},
                        {QStringLiteral("status"), status}, {QStringLiteral("vigencia"), vigencia}});
    }
    // Gives the order a receivable title, whose value then stands for the invoice total: with 80.5
    // a capture asks for amount=8050. The second row is what ties the title to order 900.
    void titulo(double valor)
    {
        insere("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 9500}, {"VALOR", valor}});
        insere("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 9500}, {"NUMERO_PEDIDO", 900}});
    }
    // The argument is pasted into the SELECT as it is, so it may be an expression as well as a
    // column, such as several columns joined with ||.
    QString pedido(const char* coluna) { return valor(QStringLiteral("SELECT %1 FROM ZORVA_VEN.PEDIDO WHERE NUMERO_PEDIDO = 900").arg(QLatin1String(coluna))); }
    // The newest history row as "operation|value|status".
    QString ultimoHistorico()
    {
        // A null amount joins as empty text, so a row without a value reads "C||5". TO_CHAR
        // follows the session's decimal sign, hence the comma in texts such as "V|80,5|7".
        return valor(QStringLiteral("SELECT OPERACAO || '|' || TO_CHAR(VALOR) || '|' || TO_CHAR(STATUS) FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO"
                                    " WHERE ID_HISTORICO_TRANSACAO_CARTAO = (SELECT MAX(ID_HISTORICO_TRANSACAO_CARTAO)"
                                    " FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO)"));
    }
    // Counts the whole table, including the row the constructor seeds.
    int historicos() { return valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO")).toInt(); }

    fakes::FakeCheckout checkout;
    // Output argument of the operations. The tests judge the returned text instead and print this
    // one only to explain a failure.
    QString retorno;
};

// ---- Capture ----

struct CasoCaptura {
    const char* nome;
    double valorNota; // 0: no receivable title, the invoice is the amount sent
    const char* resposta;
    const char* alvo; // empty: no request
    // Compared as UTF-8 because the messages have accents; the plain ASCII fields next to it are
    // read as Latin-1.
    const char* resultado;
    const char* cartao;
    // The newest row after the call. "F|100|7" is the seeded row, so a case that expects it says
    // that the capture added nothing.
    const char* historico;
};

class CapturaCheckout : public Cielo, public testing::WithParamInterface<CasoCaptura> {};

// Runs one capture and checks both ends: what reached the API, and what was left on the order and
// in its history.
TEST_P(CapturaCheckout, PedeERegistra)
{
    const CasoCaptura& caso = GetParam();
    // With zero no title exists at all, and the capture goes out for the full amount sent, without
    // an amount in the address.
    if (caso.valorNota > 0)
        titulo(caso.valorNota);
    // The answer is registered even for the case that must not ask, so a request sent by mistake
    // would succeed and show up in the checks. The path is given without its query, and still
    // answers the call that carries ?amount=8050.
    checkout.responde("/api/orders/ord-1/capture", 200, caso.resposta);
    EXPECT_EQ(TCieloCheckout().CapturarTransacao(QStringLiteral("900"), retorno), QString::fromUtf8(caso.resultado));
    if (*caso.alvo) {
        // An assertion that stops the test, because lastRequest below needs a request to return.
        ASSERT_EQ(checkout.requests().size(), 1);
        const fakes::FakeRequest r = checkout.lastRequest();
        EXPECT_EQ(r.method, QByteArray("PUT"));
        // The target includes the query, so this also checks the conversion to cents: 80.5 becomes
        // 8050.
        EXPECT_EQ(r.target, QByteArray(caso.alvo));
        EXPECT_EQ(r.body, QByteArray("{}"));
        EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer tok-valido"));
    } else {
        EXPECT_TRUE(checkout.requests().isEmpty());
    }
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), QString::fromLatin1(caso.cartao));
    EXPECT_EQ(ultimoHistorico(), QString::fromLatin1(caso.historico));
}

// Statuses 2 and 7 count as captured; 3, 0 and an empty answer leave the order at P. NotaMenor
// records the 80,5 that was captured and not the 100 first sent, and NotaMaior stops before the
// request because 120 is more than 100.
INSTANTIATE_TEST_SUITE_P(
    Casos, CapturaCheckout,
    testing::Values(
        CasoCaptura{"ValorIgual", 0, R"({"status":2})", "/api/orders/ord-1/capture", "OK", "A", "V|100|2"},
        CasoCaptura{"NotaMenor", 80.5, R"({"status":7})", "/api/orders/ord-1/capture?amount=8050", "OK", "A", "V|80,5|7"},
        CasoCaptura{"NotaMaior", 120, R"({"status":2})", "",
                    "O Valor Total da Nota Fiscal é maior que o Valor enviado para Pagamento Cartão de Crédito, Verifique.", "P", "F|100|7"},
        CasoCaptura{"Negada", 0, R"({"status":3})", "/api/orders/ord-1/capture",
                    "Erro ao capturar a transação: Transação não autorizada", "P", "F|100|7"},
        CasoCaptura{"StatusDesconhecido", 0, R"({"status":0})", "/api/orders/ord-1/capture",
                    "Erro ao capturar a transação: Status desconhecido (0)", "P", "F|100|7"},
        CasoCaptura{"RespostaVazia", 0, "", "/api/orders/ord-1/capture", "Retorno da API vazio. Por favor verifique.", "P", "F|100|7"}),
    test::CaseName());

// The body says the capture worked, but the answer is cut short. An answer that did not arrive
// whole must not be recorded as a capture, whatever its readable part says.
TEST_F(Cielo, CapturaComRespostaPerdidaNaoRegistraNada)
{
    fakes::FakeAnswer cortada;
    cortada.body = R"({"status":2,"message":"capturada"})";
    cortada.truncated = true;
    checkout.script("/api/orders/ord-1/capture", cortada);
    // Only the failure matters here, so the test does not tie itself to the wording of the
    // message.
    EXPECT_NE(TCieloCheckout().CapturarTransacao(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), QStringLiteral("P"));
    EXPECT_EQ(historicos(), 1);
}

TEST_F(Cielo, ChecagensDoPedido)
{
    QString r;
    // An order number that is not a number is answered like an order that does not exist, with a
    // message and no request.
    EXPECT_EQ(TCieloCheckout().CapturarTransacao(QStringLiteral("abc"), r), QStringLiteral("Pedido não foi encontrado, Verifique."));
    // From here order 900 exists but its payment kind belongs to another integration type, so the
    // second check is the one that stops it.
    executa(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = '2'"));
    EXPECT_EQ(TCieloCheckout().CapturarTransacao(QStringLiteral("900"), r),
              QStringLiteral("Espécie de Cobrança não configurada para Checkout Cielo, Verifique."));
    EXPECT_TRUE(checkout.requests().isEmpty());
}

// ---- Void ----

TEST_F(Cielo, CancelamentoJaCanceladoNaoPede)
{
    // Card state C means already voided, and the client must find that out from the order itself,
    // before asking the API.
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET CARTAO_SITUACAO = 'C'"));
    EXPECT_EQ(TCieloCheckout().CancelarTransacao(QStringLiteral("900"), retorno),
              QStringLiteral("A Transação já está cancelado no sistema Cielo, Verifique."));
    EXPECT_TRUE(checkout.requests().isEmpty());
}

TEST_F(Cielo, CancelamentoRegistraC)
{
    // A title below the 100 sent makes this a partial void: 60 goes out as amount=6000, and 60 is
    // also what the history row keeps.
    titulo(60);
    checkout.responde("/api/orders/ord-1/void", 200, R"({"status":5})");
    EXPECT_EQ(TCieloCheckout().CancelarTransacao(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    EXPECT_EQ(checkout.lastRequest().target, QByteArray("/api/orders/ord-1/void?amount=6000"));
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(ultimoHistorico(), QStringLiteral("C|60|5"));
}

// ---- Payment by order number ----

struct CasoPagamento {
    const char* nome;
    // Put into the answer as the payment status. The cases mix upper and lower case on purpose:
    // "PAID" and "Denied" are both recognized.
    const char* status;
    const char* cartao;
    const char* historico; // the newest row
};

class PagamentoOrderNumber : public Cielo, public testing::WithParamInterface<CasoPagamento> {};

TEST_P(PagamentoOrderNumber, Registra)
{
    const CasoPagamento& caso = GetParam();
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET CARTAO_SITUACAO = 'P'"));
    // The price is a number in cents, 15075, and is stored as 150,75. One of the two moments has
    // milliseconds and the other has none, so both forms must be accepted.
    checkout.responde("/api/orders/ord-1", 200,
                      QByteArray(R"({"cart":{"items":[{"unitPrice":15075}]},"payment":{"createdDate":"2026-12-01T13:00:00Z",)"
                                 R"("finishedDate":"2026-12-01T13:05:00.000Z","status":")")
                          + caso.status + R"(","authorizationCode":"A1","brand":"Visa"}})");
    EXPECT_EQ(TCieloCheckout().ConsultarPagamentoCheckoutOrderNumber(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    EXPECT_EQ(checkout.lastRequest().method, QByteArray("GET"));
    EXPECT_EQ(checkout.lastRequest().target, QByteArray("/api/orders/ord-1"));
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), QString::fromLatin1(caso.cartao));
    EXPECT_EQ(ultimoHistorico(), QString::fromLatin1(caso.historico));
}

// A paid order becomes A, a denied one R and a chargeback C, each with a new history row. An
// unfinished payment and an unknown status still return OK but change nothing: the order stays at
// P and the newest row is the seeded one.
INSTANTIATE_TEST_SUITE_P(Casos, PagamentoOrderNumber,
                         testing::Values(CasoPagamento{"Pago", "PAID", "A", "F|150,75|2"},
                                         CasoPagamento{"Negado", "Denied", "R", "C|150,75|3"},
                                         CasoPagamento{"Chargeback", "CHARGEBACK", "C", "C|150,75|8"},
                                         CasoPagamento{"NaoFinalizado", "NOT FINISHED", "P", "F|100|7"},
                                         CasoPagamento{"Desconhecido", "SOMETHING", "P", "F|100|7"}),
                         test::CaseName());

// Here the price comes as text and the status as "Pago", and the payment must be recorded as paid
// just the same. The test then looks at the columns that ultimoHistorico leaves out.
TEST_F(Cielo, PagamentoPagoGuardaMomentosLocaisEValidade)
{
    checkout.responde("/api/orders/ord-1", 200,
                      R"({"cart":{"items":[{"unitPrice":"15075"}]},"payment":{"createdDate":"2026-12-01T13:00:00Z",)"
                      R"("finishedDate":"2026-12-01T13:05:00Z","status":"Pago","authorizationCode":"A1","brand":"Visa"}})");
    ASSERT_EQ(TCieloCheckout().ConsultarPagamentoCheckoutOrderNumber(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    // The seeded row is also an F, but with status 7, so the status in the filter is what picks
    // the row just recorded.
    db::Query q(c(), QStringLiteral("SELECT DATA_EVENTO, VIGENCIA_AUTORIZACAO, BANDEIRA, CODIGO_AUTORIZACAO FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO"
                                    " WHERE OPERACAO = 'F' AND STATUS = 2"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The createdDate of the answer, which ends in Z and is therefore UTC. The database keeps
    // local time, so the expected values are converted before comparing.
    const QDateTime utc(QDate(2026, 12, 1), QTime(13, 0), Qt::UTC);
    EXPECT_EQ(q.value(0).toDateTime(), utc.toLocalTime());
    // The authorization lasts 360 hours from finishedDate, not from createdDate: 13:05 UTC on 1
    // December plus 15 days gives 13:05 UTC on 16 December.
    EXPECT_EQ(q.value(1).toDateTime(), utc.addSecs(5 * 60 + 360 * 3600).toLocalTime());
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Visa"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("A1"));
}

TEST_F(Cielo, SemOrderNumberLink)
{
    // Without the order number there is no address to ask, so the operation must stop with its own
    // message and send nothing.
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ORDER_NUMBER_LINK = NULL"));
    EXPECT_EQ(TCieloCheckout().ConsultarPagamentoCheckoutOrderNumber(QStringLiteral("900"), retorno),
              QStringLiteral("Order Number Link não gerado para o pedido, Verifique."));
    EXPECT_TRUE(checkout.requests().isEmpty());
}

// ---- Payment links ----

TEST_F(Cielo, CriacaoDoLinkEnviaOCorpoERegistra)
{
    // The margin raises 100.00 to 110.00, which goes out as price 11000 and is recorded as 110 in
    // the history. The description in the body still shows R$100,00, so only the charged price
    // takes the margin.
    insere("ZORVA_VEN.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"PERCENTUAL_PRE_AUTORIZACAO", 10}});
    checkout.responde("/api/links", 200, R"({"id":"lnk-9","shortUrl":"https://pague.exemplo/x9","price":11000,"expirationDate":"2026-12-20T03:00:00Z"})");
    EXPECT_EQ(TCieloCheckout().CriarLinkPagamento(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    const fakes::FakeRequest r = checkout.lastRequest();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.target, QByteArray("/api/links"));
    // 8 units of 1.25 kg at 12.50, with the company's 10% margin.
    EXPECT_EQ(r.body.toStdString(), std::string(R"J({"Type":"Asset","name":"Pedido (900)","description":"PICANHA BOVINA RESFR -     10,000(KG) - )J"
                                 R"J(             R$100,00|","showDescription":"true","price":"11000","weight":"10000",)J"
                                 R"J("shipping":{"type":"Free"},"SoftDescriptor":"Pedido900"})J"));
    // The id and short address come from the answer and replace lnk-1. Creating the link also
    // moves the order from A to E, while the card state stays at P.
    EXPECT_EQ(pedido("ID_LINK || '|' || URL_LINK || '|' || SITUACAO || '|' || CARTAO_SITUACAO"),
              QStringLiteral("lnk-9|https://pague.exemplo/x9|E|P"));
    EXPECT_EQ(ultimoHistorico(), QStringLiteral("A|110|1"));
    // The short address is also left as a notification keyed by the order number.
    EXPECT_EQ(valor(QStringLiteral("SELECT MENSAGEM FROM ZORVA.NOTIFICACAO WHERE TABELA = 'PEDIDO' AND CHAVE = '900'")),
              QStringLiteral("https://pague.exemplo/x9"));
}

struct CasoLink {
    const char* nome;
    // Selects the client method in chama, so it must be one of the words tested there.
    const char* operacao;
    const char* metodo;
    // The exact body expected; empty for the operations that send none.
    const char* corpo;
};

class OperacaoDeLink : public Cielo, public testing::WithParamInterface<CasoLink> {
protected:
    // Calls the operation on a new client, so nothing is carried over between the two calls of the
    // test. A word other than Atualizar or Consultar ends up at the exclusion.
    QString chama(const QString& operacao)
    {
        TCieloCheckout cliente;
        if (operacao == QLatin1String("Atualizar"))
            return cliente.AtualizarLinkPagamento(QStringLiteral("900"), retorno);
        if (operacao == QLatin1String("Consultar"))
            return cliente.ConsultarLinkPagamento(QStringLiteral("900"), retorno);
        return cliente.ExcluirLinkPagamento(QStringLiteral("900"), retorno);
    }
};

TEST_P(OperacaoDeLink, PedeOLinkDoPedido)
{
    const CasoLink& caso = GetParam();
    // The fake is told the decoded path, with a plain space, while the request seen on the wire
    // has %20.
    checkout.responde("/api/links/lnk 1", 200, R"({"id":"lnk 1","shortUrl":"https://pague.exemplo/a","price":"10000"})");
    // The spaces around the id must be dropped and the one inside must be kept and encoded: ' lnk
    // 1 ' is asked for as lnk%201.
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ID_LINK = ' lnk 1 '"));
    EXPECT_EQ(chama(QString::fromLatin1(caso.operacao)).toStdString(), "OK");
    const fakes::FakeRequest r = checkout.lastRequest();
    EXPECT_EQ(r.method, QByteArray(caso.metodo));
    EXPECT_EQ(r.target, QByteArray("/api/links/lnk%201"));
    EXPECT_EQ(r.body.toStdString(), caso.corpo);

    // An id made only of spaces is trimmed to nothing and must be treated as no link.
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ID_LINK = '  '"));
    // Drops the request of the first half, so the check below speaks only of the second call.
    checkout.clear();
    EXPECT_EQ(chama(QString::fromLatin1(caso.operacao)), QStringLiteral("ID Link Checkout Cielo não localizado, Verifique."));
    EXPECT_TRUE(checkout.requests().isEmpty());
}

// The update sends 10000, the plain order total, since this test sets no margin. Its body has no
// showDescription, unlike the one that creates a link.
INSTANTIATE_TEST_SUITE_P(
    Casos, OperacaoDeLink,
    testing::Values(CasoLink{"Atualizar", "Atualizar", "PUT",
                             R"J({"Type":"Asset","name":"Pedido (900)","description":"PICANHA BOVINA RESFR -     10,000(KG) - )J"
                             R"J(             R$100,00|","price":"10000","weight":"10000","shipping":{"type":"Free"},"SoftDescriptor":"Pedido900"})J"},
                    CasoLink{"Consultar", "Consultar", "GET", ""}, CasoLink{"Excluir", "Excluir", "DELETE", ""}),
    test::CaseName());

TEST_F(Cielo, ExclusaoDoLinkSoDepoisDaConfirmacao)
{
    // A 204 has no body, and that must count as confirmation; an empty answer to a capture, in
    // contrast, is an error.
    checkout.responde("/api/links/lnk-1", 204, "");
    EXPECT_EQ(TCieloCheckout().ExcluirLinkPagamento(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    // NVL turns the cleared link into '-', so a null shows in the joined text. The card state
    // becomes C.
    EXPECT_EQ(pedido("NVL(ID_LINK, '-') || '|' || CARTAO_SITUACAO"), QStringLiteral("-|C"));
    EXPECT_EQ(ultimoHistorico(), QStringLiteral("C||5"));

    // Without the resource nothing is asked, and the order keeps its link.
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ID_LINK = 'lnk-1', CARTAO_SITUACAO = 'P'"));
    executa(QStringLiteral("DELETE FROM ZORVA_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'ExcluirLinkPagamento'"));
    checkout.clear();
    EXPECT_NE(TCieloCheckout().ExcluirLinkPagamento(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    EXPECT_TRUE(checkout.requests().isEmpty());
    EXPECT_EQ(pedido("ID_LINK || '|' || CARTAO_SITUACAO"), QStringLiteral("lnk-1|P"));
    // The seeded row and the one from the confirmed exclusion; the attempt without the resource
    // added none.
    EXPECT_EQ(historicos(), 2);
}

TEST_F(Cielo, RecursoNaoConfiguradoNaoPedeNemRegistra)
{
    executa(QStringLiteral("DELETE FROM ZORVA_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'CapturarTransacao'"));
    // An operation without its resource row ends with the same message as an empty answer, so the
    // message alone does not tell the two apart. The empty request list below does.
    EXPECT_EQ(TCieloCheckout().CapturarTransacao(QStringLiteral("900"), retorno), QStringLiteral("Retorno da API vazio. Por favor verifique."));
    EXPECT_TRUE(checkout.requests().isEmpty());
    EXPECT_EQ(historicos(), 1);
}

// ---- Payments of a link ----

TEST_F(Cielo, PagamentoDoLinkExpirado)
{
    // The link's expiry is read from its A row in the history, here long past, and this decides
    // how the 404 below is understood.
    historico("A", 110, 1, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    checkout.responde("/api/links/lnk-1/payments", 404, "");
    EXPECT_EQ(TCieloCheckout().ConsultarPagamentoIDLink(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    // The three columns are joined without a separator: C for the order, C for the card, and
    // ord-1, the number it already had.
    EXPECT_EQ(pedido("SITUACAO || CARTAO_SITUACAO || ORDER_NUMBER_LINK"), QStringLiteral("CCord-1"));
    // The expiry is recorded with amount 0, not with the 110 of the link.
    EXPECT_EQ(ultimoHistorico(), QStringLiteral("C|0|4"));
}

TEST_F(Cielo, PagamentoDoLinkAutorizado)
{
    // The same kind of row as in the expired case, but with an expiry far ahead, so the link is
    // still valid in both halves of this test.
    historico("A", 110, 1, QDateTime(QDate(2099, 1, 1), QTime(0, 0)));
    checkout.responde("/api/links/lnk-1/payments", 200,
                      R"({"orders":[{"orderNumber":"ord-77","payment":{"createdDate":"2026-12-02T10:00:00-03:00","status":"Authorized","price":11000}}]})");
    EXPECT_EQ(TCieloCheckout().ConsultarPagamentoIDLink(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    // The order number in the answer replaces ord-1, so later captures and voids address the order
    // that was really paid through the link.
    EXPECT_EQ(pedido("SITUACAO || CARTAO_SITUACAO || ORDER_NUMBER_LINK"), QStringLiteral("AAord-77"));
    EXPECT_EQ(ultimoHistorico(), QStringLiteral("P|110|7"));
    // A still valid link whose payments are not found is an error, not an expiry.
    checkout.clear();
    checkout.responde("/api/links/lnk-1/payments", 404, "");
    EXPECT_NE(TCieloCheckout().ConsultarPagamentoIDLink(QStringLiteral("900"), retorno).toStdString(), "OK");
    // The seeded row, the A row added above and the P row of the authorized payment. The failed
    // query must not add a fourth.
    EXPECT_EQ(historicos(), 3) << ultimoHistorico().toStdString() << retorno.toStdString();
}

// ---- Token ----

TEST_F(Cielo, TokenVencidoERenovadoEGuardado)
{
    // A token without an expiry counts as expired, although its text is still stored.
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = NULL"));
    checkout.responde("/api/oauth/token", 201, R"({"access_token":"tok-novo","token_type":"bearer","expires_in":1200})");
    checkout.responde("/api/orders/ord-1/capture", 200, R"({"status":2})");
    ASSERT_EQ(TCieloCheckout().CapturarTransacao(QStringLiteral("900"), retorno), QStringLiteral("OK"));
    const QList<fakes::FakeRequest> pedidos = checkout.requests();
    // The token is asked for first and the capture second; the checks by index below depend on
    // that order.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].method, QByteArray("POST"));
    // The token request identifies itself with the stored user and password in Basic form, and
    // only the capture after it uses the new bearer token.
    EXPECT_EQ(pedidos[0].header("Authorization"), "Basic " + QByteArray("loja:c4rt40").toBase64());
    EXPECT_EQ(pedidos[0].body, QByteArray("{}"));
    EXPECT_EQ(pedidos[1].header("Authorization"), QByteArray("Bearer tok-novo"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TOKEN FROM ZORVA_MAT.INTEGRACAO_API")), QStringLiteral("tok-novo"));
    // The expiry is the fixture's current time plus the 1200 seconds of expires_in.
    EXPECT_EQ(db::Query::scalar(c(), QStringLiteral("SELECT VALIDADE_TOKEN FROM ZORVA_MAT.INTEGRACAO_API")).toDateTime(),
              interacao.now().addSecs(1200));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.INTEGRACAO_LOG l JOIN ZORVA_MAT.INTEGRACAO_RECURSO r"
                                   " ON r.ID_INTEGRACAO_RECURSO = l.ID_INTEGRACAO_RECURSO WHERE r.NOME_RECURSO = 'Token'")),
              QStringLiteral("0"))
        << "the token request is not logged";
}

TEST_F(Cielo, TokenVencidoSemRecursoToken)
{
    // Expired by one minute, the other way to need a new token besides the null date.
    db::Query::run(c(), QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = :v"),
                   {{QStringLiteral("v"), interacao.now().addSecs(-60)}});
    // First half: with no token resource the renewal fails before anything is sent.
    executa(QStringLiteral("DELETE FROM ZORVA_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'Token'"));
    EXPECT_EQ(TCieloCheckout().CapturarTransacao(QStringLiteral("900"), retorno), QStringLiteral("Falha ao gerar novo token."));
    EXPECT_TRUE(checkout.requests().isEmpty());
    executa(QStringLiteral("INSERT INTO ZORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE)"
                           " VALUES (99, 7, 'Token', 'oauth/token')"));
    // Second half: the resource is back but the API refuses. The message is the same, and the
    // single request counted below is the token's, so the capture was not tried with the old
    // token.
    checkout.responde("/api/oauth/token", 401, R"({"error":"invalid_client"})");
    EXPECT_EQ(TCieloCheckout().CapturarTransacao(QStringLiteral("900"), retorno), QStringLiteral("Falha ao gerar novo token."));
    EXPECT_EQ(checkout.requests().size(), 1);
}

// ---- A failure at each write ----

// The rows an operation may change, kept to be put back between attempts.
class Copia {
public:
    // Reads the rows at once, so what is restored is the state at construction, whatever happens
    // to the tables later.
    Copia(db::Connection& c, const QStringList& tabelas) : c_(c)
    {
        for (const QString& tabela : tabelas) {
            db::Query q(c, QStringLiteral("SELECT * FROM ") + tabela);
            q.exec();
            // Creates the entry even for a table without rows, so restaura still empties that
            // table.
            auto& linhas = tabelas_[tabela];
            while (q.next()) {
                std::vector<std::pair<QString, QVariant>> linha;
                for (int i = 0; i < q.columnCount(); ++i)
                    linha.emplace_back(q.columnName(i), q.value(i));
                linhas.push_back(linha);
            }
        }
    }
    // Empties each table and inserts the kept rows again. The map is sorted by table name, so that
    // is the order used here, not the order of the list given to the constructor.
    void restaura()
    {
        for (const auto& [tabela, linhas] : tabelas_) {
            db::Query::run(c_, QStringLiteral("DELETE FROM ") + tabela);
            for (const auto& linha : linhas) {
                QStringList colunas, valores;
                for (const auto& [coluna, v] : linha) {
                    colunas << coluna;
                    // Each placeholder has the name of its column, which lets the kept pairs of
                    // name and value serve directly as the bound parameters.
                    valores << QLatin1Char(':') + coluna;
                }
                db::Query::run(c_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(','), valores.join(',')),
                               linha);
            }
        }
    }

private:
    // Only a reference, so the connection must outlive the copy.
    db::Connection& c_;
    std::map<QString, std::vector<std::vector<std::pair<QString, QVariant>>>> tabelas_;
};

struct CasoFalhaEscrita {
    const char* nome;
    const char* caminho;
    int status;
    const char* resposta;
    // True makes the operation renew the token first, which adds the token's own write to the ones
    // that can fail.
    bool tokenVencido;
    // The client's operations share one signature, so a case can name any of them and
    // executaOperacao can call it without a switch.
    QString (TCieloCheckout::*operacao)(const QString&, QString&);
};

// Makes the client work on a session of its own, with the fault injector attached to it. The
// fixture's c() stays free of faults, so it can prepare, restore and inspect the rows while a
// write is set to fail.
class FalhaAoGravarCartao : public Cielo, public testing::WithParamInterface<CasoFalhaEscrita> {
protected:
    FalhaAoGravarCartao()
    {
        sessao = std::shared_ptr<db::Connection>(c().openSession());
        falhas = std::make_unique<test::FaultInjector>(*sessao);
        // The hook keeps its own shared pointer to the session and hands out that same one at each
        // call, so the injector sees the client's writes. Until the hook is cleared, the session
        // stays alive.
        TTramondeCheckoutConn::setAberturaSessao([s = sessao](db::Connection&) { return s; });
    }
    ~FalhaAoGravarCartao() override
    {
        // The hook goes first, so no client can get the session any more, and the injector goes
        // while the session it was built on still exists.
        TTramondeCheckoutConn::setAberturaSessao({});
        falhas.reset();
    }
    QString executaOperacao()
    {
        TCieloCheckout cliente;
        return (cliente.*GetParam().operacao)(QStringLiteral("900"), retorno);
    }
    // What the operation stores, without the ids its sequences hand out.
    QString estado()
    {
        QStringList partes;
        // The history columns are listed one by one to leave out the id, since a repeated
        // operation draws a new one. DATA is included, so the repeats must also record the same
        // moment.
        for (const char* sql : {"SELECT * FROM ZORVA_VEN.PEDIDO",
                                "SELECT NUMERO_PEDIDO, OPERACAO, DATA, DATA_EVENTO, VIGENCIA_AUTORIZACAO, VALOR, STATUS, BANDEIRA,"
                                " CODIGO_AUTORIZACAO, LINK_PREAUTORIZACAO FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO"
                                " ORDER BY ID_HISTORICO_TRANSACAO_CARTAO",
                                "SELECT TOKEN, VALIDADE_TOKEN FROM ZORVA_MAT.INTEGRACAO_API"}) {
            db::Query q(c(), QString::fromLatin1(sql));
            q.exec();
            while (q.next())
                for (int i = 0; i < q.columnCount(); ++i)
                    partes << q.value(i).toString();
        }
        return partes.join(u'|');
    }

    std::shared_ptr<db::Connection> sessao;
    std::unique_ptr<test::FaultInjector> falhas;
};

// Runs the operation once without faults to learn how many writes it makes and what it leaves,
// then repeats it from the same start with each write failing in turn. After a failure nothing may
// remain, and a second try must give the same result as the clean run.
TEST_P(FalhaAoGravarCartao, NadaFicaEARepeticaoGravaOMesmo)
{
    const CasoFalhaEscrita& caso = GetParam();
    if (caso.tokenVencido)
        executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET VALIDADE_TOKEN = NULL"));
    checkout.responde("/api/oauth/token", 200, R"({"access_token":"tok-novo","token_type":"bearer","expires_in":600})");
    checkout.responde(caso.caminho, caso.status, caso.resposta);
    // The log and the resource's last call tell of every attempt; they are not the operation's rows.
    const QStringList ignorar = {QStringLiteral("ZORVA_MAT.INTEGRACAO_LOG"), QStringLiteral("ZORVA_MAT.INTEGRACAO_RECURSO")};
    // INTEGRACAO_API is copied too because renewing the token changes it.
    Copia copia(c(), {QStringLiteral("ZORVA_VEN.PEDIDO"), QStringLiteral("ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO"),
                      QStringLiteral("ZORVA_MAT.INTEGRACAO_API")});
    // Taken after the token was made to expire, so it is the state a failed attempt must leave
    // behind.
    const test::Snapshot antes = test::snapshot(c(), ignorar);
    // Starts the count at zero, so that writes() below covers only the operation.
    falhas->clear();
    ASSERT_EQ(executaOperacao(), QStringLiteral("OK"));
    const int escritas = falhas->writes();
    const int pedidos = int(checkout.requests().size());
    const QString esperado = estado();
    // With no writes the loop would not run and the test would pass without checking anything.
    ASSERT_GT(escritas, 0);
    // Failure points count from 1, so the last one is the number of writes itself.
    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        copia.restaura();
        // Clearing removes the prepared answers along with the recorded requests, so both answers
        // are registered again.
        checkout.clear();
        checkout.responde("/api/oauth/token", 200, R"({"access_token":"tok-novo","token_type":"bearer","expires_in":600})");
        checkout.responde(caso.caminho, caso.status, caso.resposta);
        falhas->failAt(ponto);
        const QString resultado = executaOperacao();
        // Shows that the chosen write was reached; otherwise the attempt would prove nothing about
        // that point.
        EXPECT_TRUE(falhas->fired());
        if (resultado == QLatin1String("OK")) {
            // The write that failed was the call's log, which never fails the operation.
            EXPECT_EQ(estado(), esperado);
            continue;
        }
        const QString diferenca = test::diff(antes, test::snapshot(c(), ignorar));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
        // Removes the fault, so the repeat below runs as a normal call. The answers and the
        // request count are kept on purpose.
        falhas->clear();
        EXPECT_EQ(executaOperacao(), QStringLiteral("OK"));
        EXPECT_EQ(estado(), esperado);
        // The failed attempt and its repeat may each ask as much as the clean run: with one
        // request for a capture the limit is 2, and with token plus query it is 4.
        EXPECT_LE(checkout.requests().size(), 2 * pedidos) << "one request per attempt";
    }
}

// GuardaDoToken uses an unfinished payment, which records nothing on the order, so what the case
// puts at risk is the stored token. ExclusaoDoLink answers 200 with an empty body, next to the 204
// tested above.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaAoGravarCartao,
    testing::Values(
        CasoFalhaEscrita{"Captura", "/api/orders/ord-1/capture", 200, R"({"status":2})", false, &TCieloCheckout::CapturarTransacao},
        CasoFalhaEscrita{"Cancelamento", "/api/orders/ord-1/void", 200, R"({"status":5})", false, &TCieloCheckout::CancelarTransacao},
        CasoFalhaEscrita{"ExclusaoDoLink", "/api/links/lnk-1", 200, "", false, &TCieloCheckout::ExcluirLinkPagamento},
        CasoFalhaEscrita{"GuardaDoToken", "/api/orders/ord-1", 200, R"({"cart":{"items":[]},"payment":{"createdDate":"2026-12-01T13:00:00Z",)"
                         R"("finishedDate":"2026-12-01T13:05:00Z","status":"NOT FINISHED"}})", true,
                         &TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber}),
    test::CaseName());

} // namespace
} // namespace zorva::integracoes_test
