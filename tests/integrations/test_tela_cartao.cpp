// The manager screen with the real card checkout client against the fake checkout API, on the
// demo installation: the pre-authorisation check reads the payment by the order's number and
// records it, and the capture that follows the send is recorded on the order.
#include "TelaNFeFixture.h"

#include "fakes/FakeCheckout.h"
#include "integrations/Integracoes.h"
#include "integrations/TramondeCheckoutAPIConn.h"
#include "shell/U_Datamodule_Library.h"

namespace zorva::edoc_test {
namespace {

class CartaoIntegrado : public TelaNFeFixture {
protected:
    CartaoIntegrado()
    {
        RegistraIntegracoes();
        if (!DataModule_Library) {
            modulo.adoptHostConnection(db.connection().sessionHandle());
            DataModule_Library = &modulo;
            proprio = true;
        }
        qputenv("ZORVA_INTEGRACAO_CA", checkout.caFile().toUtf8());
        // The test database lives in memory: the client works on the screen's own connection.
        TTramondeCheckoutConn::setAberturaSessao(
            [](db::Connection& base) { return std::shared_ptr<db::Connection>(&base, [](db::Connection*) {}); });
        db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, TOKEN, VALIDADE_TOKEN)"
                               " VALUES (7, 'Cielo', :url, 'loja', 'c4rt40', 'tok-valido', :validade)"),
                {{"url", checkout.url(QStringLiteral("/api"))}, {"validade", QDateTime(QDate(2099, 1, 1), QTime(0, 0))}});
        int id = 70;
        for (const char* recurso : {"ConsultarPagamentoCheckoutOrderNumber", "CapturarTransacao"})
            db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO,"
                                   " STORED_PROCEDURE) VALUES (:id, 7, :nome, 'orders')"),
                    {{"id", ++id}, {"nome", QString::fromLatin1(recurso)}});
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.ESPECIE_COBRANCA (CODIGO_ESPECIE, DESCRICAO, TIPO, TIPO_INTEGRACAO_API, ID_INTEGRACAO_API)"
                               " VALUES (77, 'CARTAO', 'CT', '1', 7)"));
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET ESPECIE_COBRANCA = 77, ORDER_NUMBER_LINK = 'ord-4512', CARTAO_SITUACAO = 'P'"
                               " WHERE NUMERO_PEDIDO = 4512"));
        db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET CODIGO_CLIENTE = 1 WHERE SEQUENCIAL_NOTA = 1"));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = 1")).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (1, 201)"));
        situacao(1001, "A");
    }
    ~CartaoIntegrado() override
    {
        TTramondeCheckoutConn::setAberturaSessao({});
        qunsetenv("ZORVA_INTEGRACAO_CA");
        if (proprio) {
            DataModule_Library = nullptr;
            modulo.Database1().release();
        }
    }
    QString pedido(const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_VEN.PEDIDO WHERE NUMERO_PEDIDO = 4512").arg(QLatin1String(coluna))).toString();
    }

    fakes::FakeCheckout checkout;
    TDataModule_Library modulo;
    bool proprio = false;
};

TEST_F(CartaoIntegrado, PagamentoConferidoECapturado)
{
    const QString fim = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    checkout.responde("/api/orders/ord-4512", 200,
                      (R"({"cart":{"items":[{"unitPrice":134500}]},"payment":{"createdDate":")" + fim + R"(","finishedDate":")" + fim
                       + R"(","status":"PAID","authorizationCode":"A7","brand":"Master"}})")
                          .toUtf8());
    QStringList vermelho;
    abrirNFe(1001, [&](test::FormDriver&) {
        tela->selecionarNFe();
        tela->verificarPagamentosCartao();
        vermelho = linhas(ui::clRed);
    });
    EXPECT_TRUE(vermelho.isEmpty()) << vermelho.join('\n').toStdString();
    EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(pedido("CARTAO_SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OPERACAO || '|' || TO_CHAR(VALOR) || '|' || TO_CHAR(STATUS) || '|' || BANDEIRA"
                                       " FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO WHERE NUMERO_PEDIDO = 4512"))
                  .toString(),
              QStringLiteral("F|1345|2|Master"));

    checkout.clear();
    checkout.responde("/api/orders/ord-4512/capture", 200, R"({"status":2})");
    QStringList verde;
    abrirNFe(1001, [&](test::FormDriver&) {
        tela->selecionarNFe();
        tela->capturarTransacoesCartao();
        verde = linhas(ui::clGreen);
        vermelho = linhas(ui::clRed);
    });
    EXPECT_TRUE(vermelho.isEmpty()) << vermelho.join('\n').toStdString();
    EXPECT_TRUE(verde.contains(QStringLiteral("Integração Vendas Cartão - Transação OK"))) << verde.join('\n').toStdString();
    ASSERT_EQ(checkout.requests().size(), 1);
    EXPECT_EQ(checkout.lastRequest().method, QByteArray("PUT"));
    EXPECT_EQ(checkout.lastRequest().header("Authorization"), QByteArray("Bearer tok-valido"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.HISTORICO_TRANSACAO_CARTAO WHERE NUMERO_PEDIDO = 4512"
                                       " AND OPERACAO = 'V' AND STATUS = 2"))
                  .toInt(),
              1);
}

} // namespace
} // namespace zorva::edoc_test
