// The demo's loading list 2 on the manager screen's loading-list page, with the demo's checkout
// rows pointing at the fake checkout: "Envia" of its NF-e in typing captures the order's card
// payment once the fake manager authorised the NF-e.
#include "TelaNFeFixture.h"
#include "LinhasDoLog.h"

#include "fakes/FakeCheckout.h"
#include "dbside/demo/DemoIntegracoes.h"
#include "integrations/Integracoes.h"
#include "integrations/TramondeCheckoutAPIConn.h"
#include "shell/U_Datamodule_Library.h"

namespace zorva::edoc_test {
namespace {

class RomaneioDaDemonstracao : public TelaNFeFixture {
protected:
    RomaneioDaDemonstracao()
    {
        RegistraIntegracoes();
        if (!DataModule_Library) {
            modulo.adoptHostConnection(db.connection().sessionHandle());
            DataModule_Library = &modulo;
            proprio = true;
        }
        TTramondeCheckoutConn::setAberturaSessao(
            [](db::Connection& base) { return std::shared_ptr<db::Connection>(&base, [](db::Connection*) {}); });
        qputenv("ZORVA_CHECKOUT_DEMO_PORTA", QByteArray::number(checkout.port()));
        qputenv("ZORVA_CHECKOUT_SENHA", "senha-do-checkout");
        dbside::loadIntegracoesDemoData(db);
        qunsetenv("ZORVA_CHECKOUT_DEMO_PORTA");
        qunsetenv("ZORVA_CHECKOUT_SENHA");
    }
    ~RomaneioDaDemonstracao() override
    {
        TTramondeCheckoutConn::setAberturaSessao({});
        if (proprio) {
            DataModule_Library = nullptr;
            modulo.Database1().release();
        }
    }

    fakes::FakeCheckout checkout{fakes::FakeServer::Protocol::Http, 0};
    TDataModule_Library modulo;
    bool proprio = false;
};

TEST_F(RomaneioDaDemonstracao, EnviaCapturaOPagamentoDoCartao)
{
    checkout.atendePedido("/api", "demo-order-41030", 125000);
    QStringList verde, vermelho;
    abrirRomaneio({dbside::kDemoNFeDigitacao}, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnEnvia"));
        verde = linhasDaCor(*tela->RichProgresso, ui::clGreen);
        vermelho = linhasDaCor(*tela->RichProgresso, ui::clRed);
    });
    EXPECT_EQ(nota(dbside::kDemoNFeDigitacao, "SITUACAO"), QStringLiteral("A")) << vermelho.join('\n').toStdString();
    EXPECT_TRUE(verde.contains(QStringLiteral("Integração Vendas Cartão - Transação OK"))) << vermelho.join('\n').toStdString();
    QByteArrayList capturas, chamadas;
    for (const fakes::FakeRequest& r : checkout.requests()) {
        chamadas << r.method + ' ' + r.target;
        if (r.target.startsWith("/api/orders/demo-order-41030/capture"))
            capturas << r.method;
    }
    EXPECT_EQ(capturas, QByteArrayList{"PUT"}) << chamadas.join('\n').toStdString();
}

} // namespace
} // namespace zorva::edoc_test
