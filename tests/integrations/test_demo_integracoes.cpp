// The demo installation's webhook and checkout rows point at the fake receiver and the fake
// checkout that scripts/run starts (here the same fakes, answering as their programs do): the
// reclassification webhook (the demo's loading list 2 among them) and the card-payment query
// reach them.
#include "fakes/FakeCheckout.h"
#include "fakes/FakeWebhook.h"
#include "integrations/CieloAPICheckout.h"
#include "integrations/Integracoes.h"
#include "integrations/WebhooksAPIConn.h"
#include "integrations/WebhooksAPIReclassificacao.h"

#include "dbside/Database.h"
#include "dbside/routines/StandIns.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Query.h"
#include "shell/U_Datamodule_Library.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::integracoes_test {
namespace {

class Demonstracao : public testing::Test {
protected:
    Demonstracao()
    {
        RegistraIntegracoes();
        dbside::registerRoutines();
        qputenv("ZORVA_WEBHOOK_DEMO_PORTA", QByteArray::number(webhook.port()));
        qputenv("ZORVA_CHECKOUT_DEMO_PORTA", QByteArray::number(checkout.port()));
        qputenv("ZORVA_CHECKOUT_SENHA", "senha-do-checkout");
        const QString arquivo = pasta.filePath(QStringLiteral("demo.db"));
        dbside::createDatabase(arquivo, QStringLiteral("semente"));
        qunsetenv("ZORVA_WEBHOOK_DEMO_PORTA");
        qunsetenv("ZORVA_CHECKOUT_DEMO_PORTA");
        qunsetenv("ZORVA_CHECKOUT_SENHA");
        host = db::Connection::open(arquivo, QStringLiteral("host"));
        modulo.adoptHostConnection(host->sessionHandle());
        DataModule_Library = &modulo;
    }
    ~Demonstracao() override
    {
        DataModule_Library = nullptr;
        modulo.Database1().release();
    }

    fakes::FakeWebhook webhook{fakes::FakeServer::Protocol::Http, 0};
    fakes::FakeCheckout checkout{fakes::FakeServer::Protocol::Http, 0};
    QTemporaryDir pasta;
    std::unique_ptr<db::Connection> host;
    TDataModule_Library modulo;
    test::ScriptedInteraction interacao;
};

TEST_F(Demonstracao, ReclassificacaoAlcancaORecebedor)
{
    webhook.recebeTudo("/api/reclassificacao");
    TConexao conexao;
    int status = 0;
    nlohmann::ordered_json documento;
    documento["romaneio"] = 1;
    const QString servico = conexao.RetornaNomeServico(QStringLiteral("TramondeWebhooks"), QStringLiteral("Reclassificacao"));
    EXPECT_EQ(conexao.RequestJson(QStringLiteral("TramondeWebhooks"), QStringLiteral("I"), servico, QStringLiteral("1"), documento,
                                  status, QStringLiteral("I"), QStringLiteral("N")),
              QStringLiteral("OK"));
    ASSERT_EQ(webhook.requests().size(), 1);
    EXPECT_EQ(webhook.lastRequest().method, QByteArray("POST"));
    EXPECT_EQ(webhook.lastRequest().path, QByteArray("/api/reclassificacao"));
}

TEST_F(Demonstracao, PagamentoDoPedidoAlcancaOCheckout)
{
    checkout.atendePedido("/api", "demo-order-41030", 125000);
    QString retorno;
    EXPECT_EQ(TCieloCheckout().ConsultarPagamentoCheckoutOrderNumber(QStringLiteral("41030"), retorno), QStringLiteral("OK"))
        << retorno.toStdString();
    const QList<fakes::FakeRequest> pedidos = checkout.requests();
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].method + ' ' + pedidos[0].target, QByteArray("POST /api/oauth/token"));
    EXPECT_EQ(pedidos[0].header("Authorization"), "Basic " + QByteArray("demo:senha-do-checkout").toBase64());
    EXPECT_EQ(pedidos[1].method + ' ' + pedidos[1].target, QByteArray("GET /api/orders/demo-order-41030"));
    EXPECT_TRUE(pedidos[1].header("Authorization").startsWith("Bearer "));
    EXPECT_EQ(db::Query::scalar(modulo.Database1(),
                                QStringLiteral("SELECT STATUS || '|' || VALOR FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO WHERE NUMERO_PEDIDO = 41030"
                                               " ORDER BY ID_HISTORICO_TRANSACAO_CARTAO DESC"))
                  .toString(),
              QStringLiteral("2|1250"));
}

// The demo's loading list 2 ships, in boxes, cuts of an entry stock account whose product's
// material has an item type of the tax books: its invoicing undo posts the list's two boxes.
TEST_F(Demonstracao, RomaneioReclassificadoAlcancaORecebedor)
{
    webhook.recebeTudo("/api/reclassificacao");
    EXPECT_EQ(TReclassificacao().Post_Reclassificacao(QStringLiteral("2"), QStringLiteral("D"), QStringLiteral("FAT"), QStringLiteral("N")),
              QStringLiteral("OK"));
    ASSERT_EQ(webhook.requests().size(), 1);
    EXPECT_EQ(webhook.lastRequest().method + ' ' + webhook.lastRequest().target, QByteArray("POST /api/reclassificacao"));
    const auto documento = nlohmann::json::parse(webhook.lastRequest().body.toStdString());
    EXPECT_NE(documento.dump().find("41042"), std::string::npos) << documento.dump();
    EXPECT_NE(documento.dump().find("41043"), std::string::npos) << documento.dump();
}

} // namespace
} // namespace zorva::integracoes_test
