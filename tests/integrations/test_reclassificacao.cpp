// The reclassification of a loading list posted to the fake webhook: the document byte for byte,
// the operation's label in the log, and what comes back when there is nothing or no way to send.
#include "ArquivoFixture.h"

#include "cte/ServicoTela.h"
#include "edoc/ServicosIntegracao.h"
#include "fakes/FakeWebhook.h"
#include "integrations/WebhooksAPIReclassificacao.h"
#include "main/CaseName.h"

namespace zorva::integracoes_test {
namespace {

const QByteArray kCaminho = "/webhooks/reclassificacao";

class Reclassificacao : public ArquivoFixture {
protected:
    Reclassificacao()
    {
        qputenv("ZORVA_INTEGRACAO_CA", webhook.caFile().toUtf8());
        insere("ZORVA_MAT.INTEGRACAO_API", {{"ID_INTEGRACAO_API", 1}, {"NOME", "TramondeWebhooks"}, {"URL", webhook.url("/webhooks")},
                                            {"USUARIO", "erp"}, {"SENHA", "w3bh00k"}});
        insere("ZORVA_MAT.INTEGRACAO_RECURSO", {{"ID_INTEGRACAO_RECURSO", 3}, {"ID_INTEGRACAO_API", 1}, {"NOME_RECURSO", "Reclassificacao"},
                                                {"STORED_PROCEDURE", "reclassificacao"}});
        insere("ZORVA_FIS.TIPO_ITEM_EFD", {{"ID_TIPO_ITEM_EFD", 1}, {"CODIGO", "04"}});
        insere("ZORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 1}, {"ID_TIPO_ITEM_EFD", 1}});
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 10}, {"CODIGO_PRODUTO", "DEST-10"}, {"CODIGO_MATERIAL", 1}});
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 11}, {"CODIGO_PRODUTO", "ORIG-11"}});
        insere("ZORVA_VEN.CONTA_CORRENTE_PRODUTO", {{"SEQ_CONTA_CORRENTE", 70}, {"SEQUENCIAL_PRODUTO", 10}});
        insere("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 502}, {"CODIGO_EMPRESA", 2}, {"SEQUENCIAL_ROMANEIO", 9},
                                    {"DATA_EMISSAO", QDateTime(QDate(2026, 12, 11), QTime(9, 0))}});
        insere("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 501}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_ROMANEIO", 9},
                                    {"DATA_EMISSAO", QDateTime(QDate(2026, 12, 10), QTime(8, 0))}});
        insere("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 601}, {"NUMERO_PEDIDO", 501}, {"SEQ_CONTA_CORRENTE_ENTRADA", 70}});
        insere("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 602}, {"NUMERO_PEDIDO", 502}, {"SEQ_CONTA_CORRENTE_ENTRADA", 70}});
        lote(1, 601, 11, 10.5);
        lote(2, 602, 11, 4);
        lote(3, 601, 10, 7); // a lot of the destination product itself: no reclassification
        webhook.responde(kCaminho, 200, R"({"status":"OK","mensagem":"Recebido"})");
    }
    ~Reclassificacao() override { qunsetenv("ZORVA_INTEGRACAO_CA"); }
    void lote(int id, int item, int produto, double peso)
    {
        insere("ZORVA_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", id}, {"SEQUENCIAL_ITEM_PEDIDO", item}, {"SEQUENCIAL_PRODUTO", produto},
                                              {"PESO", peso}, {"CODIGO_ALMOXARIFADO", 3}});
    }
    QString postar(const char* operacao = "I")
    {
        return TReclassificacao().Post_Reclassificacao(QStringLiteral("9"), QString::fromLatin1(operacao), QStringLiteral("FAT"),
                                                       QStringLiteral("N"));
    }

    fakes::FakeWebhook webhook;
};

TEST_F(Reclassificacao, DocumentoDoRomaneio)
{
    EXPECT_EQ(postar(), QStringLiteral("OK"));
    ASSERT_EQ(webhook.requests().size(), 1);
    EXPECT_EQ(webhook.lastRequest().path, kCaminho);
    EXPECT_EQ(webhook.lastRequest().body.toStdString(),
              R"({"documento":"Reclassificacao","operacao":"insert","id_integracao":9,"dados":{"codigo_empresa":1,)"
              R"("data":"2026-12-10 08:00:00","documento":"ROM9","itens":[{"codigo_produto_origem":"ORIG-11",)"
              R"("codigo_almoxarifado_origem":3,"id_endereco_origem":" ","codigo_produto_destino":"DEST-10",)"
              R"("codigo_almoxarifado_destino":3,"id_endereco_destino":" ","quantidade":2,"peso":14.5}]}})");
    EXPECT_EQ(valor(QStringLiteral("SELECT IDENTIFICADOR || '|' || CHAVE || '|' || SITUACAO FROM ZORVA_MAT.INTEGRACAO_LOG")),
              QStringLiteral("INCLUSÃO|9|Integração Concluida"));
}

TEST_F(Reclassificacao, ExclusaoEPostadaComoExclusao)
{
    EXPECT_EQ(postar("D"), QStringLiteral("OK"));
    EXPECT_EQ(webhook.lastRequest().method, QByteArray("POST"));
    EXPECT_TRUE(webhook.lastRequest().body.startsWith(R"({"documento":"Reclassificacao","operacao":"delete")"));
    EXPECT_EQ(valor(QStringLiteral("SELECT IDENTIFICADOR FROM ZORVA_MAT.INTEGRACAO_LOG")), QStringLiteral("EXCLUSÃO"));
}

struct CasoNadaEnviado {
    const char* nome;
    const char* sql;
    const char* resultado;
};

class NadaEnviado : public Reclassificacao, public testing::WithParamInterface<CasoNadaEnviado> {};

TEST_P(NadaEnviado, SemPedidoAoWebhook)
{
    executa(QString::fromUtf8(GetParam().sql));
    EXPECT_EQ(postar(), QString::fromUtf8(GetParam().resultado));
    EXPECT_TRUE(webhook.requests().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.INTEGRACAO_LOG")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NadaEnviado,
    testing::Values(CasoNadaEnviado{"SemRecurso", "DELETE FROM ZORVA_MAT.INTEGRACAO_RECURSO", "OK"},
                    CasoNadaEnviado{"ApiSemUrl", "UPDATE ZORVA_MAT.INTEGRACAO_API SET URL = NULL", "OK"},
                    CasoNadaEnviado{"SemReclassificacao", "UPDATE ZORVA_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = NULL", "OK"},
                    CasoNadaEnviado{"SemItens", "UPDATE ZORVA_VEN.ITEM_PEDIDO_LOTE SET SEQUENCIAL_PRODUTO = 10",
                                    "Não foi encontrado o item para a Reclassificacao informada: 9"}),
    test::CaseName());

TEST_F(Reclassificacao, RecusaDoWebhook)
{
    webhook.clear();
    webhook.responde(kCaminho, 200, R"({"status":"ERRO","message":"Produto sem cadastro"})");
    EXPECT_EQ(postar(), QStringLiteral("Produto sem cadastro"));
}

TEST_F(Reclassificacao, PelaTelaDoGerenciador)
{
    QString resultado;
    ServicoTela<ServicoReclassificacao>::Cria(nullptr)->Post_Reclassificacao(9, QStringLiteral("I"), resultado, QStringLiteral("N"),
                                                                              QStringLiteral("FAT"));
    EXPECT_EQ(resultado, QStringLiteral("OK"));
    EXPECT_EQ(webhook.requests().size(), 1);
}

} // namespace
} // namespace zorva::integracoes_test
