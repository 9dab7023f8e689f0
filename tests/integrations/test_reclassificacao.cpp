// The reclassification of a loading list posted to the fake webhook: the document byte for byte,
// the operation's label in the log, and what comes back when there is nothing or no way to send.
#include "ArquivoFixture.h"

#include "cte/ServicoTela.h"
#include "edoc/services/ServicosIntegracao.h"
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
    QString postar(const char* id, const char* tipo)
    {
        return TReclassificacao().Post_Reclassificacao(QString::fromLatin1(id), QStringLiteral("I"), QString::fromLatin1(tipo),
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

// ---- The other kinds: production tables and inbound invoices ----

struct CasoTipo {
    const char* nome;
    const char* tipo;
    const char* id;
    const char* dados; // the "dados" member, byte for byte
};

class OutrosTipos : public Reclassificacao, public testing::WithParamInterface<CasoTipo> {
protected:
    OutrosTipos()
    {
        // A reclassification production table: the carcass turned into hindquarters by two entry
        // lots (a lot of the carcass itself is no reclassification).
        insere("ZORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 40}, {"OPERACAO", "C"}, {"CODIGO_EMPRESA", 3},
                                        {"DATA_CRIACAO", QDateTime(QDate(2026, 12, 5), QTime(7, 0))}});
        insere("ZORVA_MAT.MATERIAL", {{"CODIGO_MATERIAL", 2}, {"ID_TIPO_ITEM_EFD", 1}});
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 20}, {"CODIGO_PRODUTO", "CARCACA"}, {"CODIGO_MATERIAL", 2}});
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 21}, {"CODIGO_PRODUTO", "TRASEIRO"}});
        insere("ZORVA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 41}, {"ID_TABELA_PCP", 40}, {"SEQUENCIAL_PRODUTO", 20}});
        insere("ZORVA_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", 42}, {"ID_TABELA_PCP", 40}, {"SEQUENCIAL_PRODUTO", 21}});
        insere("ZORVA_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", 43}, {"ID_TABELA_PCP", 40}, {"SEQUENCIAL_PRODUTO", 20}});
        for (const auto& [id, produto, peso] : {std::tuple{44, 21, 30.5}, {45, 21, 20.0}, {46, 20, 9.0}})
            insere("ZORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", id}, {"ID_TABELA_PCP", 40}, {"SEQUENCIAL_PRODUTO", produto},
                                              {"CODIGO_ALMOXARIFADO", 5}, {"PESO", peso}});

        // An inbound invoice of two composition parents; the child received is counted by the
        // quantity of each box (1 for a box without one), the other product by the box.
        insere("ZORVA_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 50}, {"NOTA_ENTRADA", 777}, {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 88},
                                          {"CODIGO_EMPRESA", 1}, {"DATA_ENTRADA", QDateTime(QDate(2026, 12, 6), QTime(10, 0))}});
        for (const auto& [id, material, apuracao] : {std::tuple{53, 51, 0}, {54, 52, 0}, {55, 56, 1}, {57, 58, 0}})
            insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", id}, {"CODIGO_PRODUTO", QStringLiteral("P%1").arg(id)},
                                         {"CODIGO_MATERIAL", material}, {"APURACAO_QUANTIDADE_EXPEDIDA", apuracao}});
        for (const auto& [id, pai, filho] : {std::tuple{60, 53, 55}, {61, 54, 55}, {62, 53, 57}})
            insere("ZORVA_VEN.COMPOSICAO", {{"ID_COMPOSICAO", id}, {"SEQUENCIAL_PRODUTO", pai}, {"SEQUENCIAL_PRODUTO_FILHO", filho},
                                            {"QUANTIDADE", 2}});
        insere("ZORVA_MAT.ITEM_NOTA_ENTRADA", {{"SEQUENCIAL_ITEM_NOTA_ENTRADA", 63}, {"SEQUENCIAL_NOTA_ENTRADA", 50}, {"CODIGO_MATERIAL", 51}});
        insere("ZORVA_MAT.ITEM_NOTA_ENTRADA", {{"SEQUENCIAL_ITEM_NOTA_ENTRADA", 64}, {"SEQUENCIAL_NOTA_ENTRADA", 50}, {"CODIGO_MATERIAL", 52}});
        insere("ZORVA_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 65}, {"NOTA_ENTRADA", 777}, {"SERIE_NOTA_ENTRADA", "1"},
                                              {"CODIGO_FORNECEDOR", 88}});
        for (const auto& [id, produto, quantidade, peso] : {std::tuple{66, 55, 3.0, 12.0}, {67, 55, 0.0, 8.0}, {68, 57, 5.0, 4.0}})
            insere("ZORVA_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", id}, {"ID_RECEPCAO_PRODUTO", 65},
                                                       {"SEQUENCIAL_PRODUTO", produto}, {"CODIGO_ALMOXARIFADO", 2},
                                                       {"QUANTIDADE", quantidade}, {"PESO", peso}});

        // A deboning production table: the forequarter's child leaves by two weighings (an entry
        // of the child is no reclassification).
        insere("ZORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 70}, {"CODIGO_EMPRESA", 1},
                                        {"DATA_CRIACAO", QDateTime(QDate(2026, 12, 7), QTime(6, 0))}});
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 72}, {"CODIGO_PRODUTO", "DIANTEIRO"}});
        insere("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 75}, {"CODIGO_PRODUTO", "ACEM"}, {"CODIGO_MATERIAL", 76}});
        insere("ZORVA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 71}, {"ID_TABELA_PCP", 70}, {"SEQUENCIAL_PRODUTO", 72},
                                            {"CODIGO_ALMOXARIFADO", 9}});
        insere("ZORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 73}, {"ID_ORDEM_PRODUCAO", 71}, {"PESO", 100.5}});
        insere("ZORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 74}, {"ID_ORDEM_PRODUCAO", 71}, {"PESO", 50}});
        insere("ZORVA_VEN.COMPOSICAO", {{"ID_COMPOSICAO", 77}, {"SEQUENCIAL_PRODUTO", 72}, {"SEQUENCIAL_PRODUTO_FILHO", 75},
                                        {"CODIGO_ALMOXARIFADO", 9}});
        for (const auto& [id, pesagem, operacao] : {std::tuple{78, 73, "S"}, {79, 74, "S"}, {80, 74, "E"}})
            insere("ZORVA_VEN.CONTA_CORRENTE_PRODUTO", {{"SEQ_CONTA_CORRENTE", id}, {"SEQUENCIAL_PRODUTO", 75},
                                                        {"CLASSIFICACAO_MOVIMENTO", "R"}, {"DOCUMENTO", 70},
                                                        {"OPERACAO", operacao}, {"QUANTIDADE", 1}, {"PESO", 10},
                                                        {"ID_PESAGEM_DESOSSA", pesagem}});
    }
};

TEST_P(OutrosTipos, DocumentoDoTipo)
{
    const CasoTipo& caso = GetParam();
    EXPECT_EQ(postar(caso.id, caso.tipo), QStringLiteral("OK"));
    ASSERT_EQ(webhook.requests().size(), 1);
    EXPECT_EQ(webhook.lastRequest().body.toStdString(),
              std::string(R"({"documento":"Reclassificacao","operacao":"insert","id_integracao":)") + caso.id + R"(,"dados":)"
                  + caso.dados + "}");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, OutrosTipos,
    testing::Values(
        CasoTipo{"OrdemDeProducao", "OP", "40",
                 R"({"codigo_empresa":3,"data":"2026-12-05 07:00:00","documento":"OP40","itens":[{"codigo_produto_origem":"CARCACA",)"
                 R"("codigo_almoxarifado_origem":5,"id_endereco_origem":" ","codigo_produto_destino":"TRASEIRO",)"
                 R"("codigo_almoxarifado_destino":5,"id_endereco_destino":" ","quantidade":2,"peso":50.5}]})"},
        CasoTipo{"NotaDeEntrada", "NF", "50",
                 R"({"codigo_empresa":1,"data":"2026-12-06 10:00:00","documento":"NE50","itens":[{"codigo_produto_origem":"51",)"
                 R"("codigo_almoxarifado_origem":2,"id_endereco_origem":" ","codigo_produto_destino":"58",)"
                 R"("codigo_almoxarifado_destino":2,"id_endereco_destino":" ","quantidade":1,"peso":4},)"
                 R"({"codigo_produto_origem":"52","codigo_almoxarifado_origem":2,"id_endereco_origem":" ","codigo_produto_destino":"56",)"
                 R"("codigo_almoxarifado_destino":2,"id_endereco_destino":" ","quantidade":4,"peso":20}]})"},
        CasoTipo{"Desossa", "EP", "70",
                 R"({"codigo_empresa":1,"data":"2026-12-07 06:00:00","documento":"EP70","itens":[{"codigo_produto_origem":"76",)"
                 R"("codigo_almoxarifado_origem":9,"id_endereco_origem":" ","codigo_produto_destino":"DIANTEIRO",)"
                 R"("codigo_almoxarifado_destino":9,"id_endereco_destino":" ","quantidade":2,"peso":150.5}]})"}),
    test::CaseName());

TEST_F(OutrosTipos, TipoQueNaoCasaNaoEnvia)
{
    // A table that is not a reclassification (operation other than "C") has nothing to send.
    executa(QStringLiteral("UPDATE ZORVA_PCP.TABELA_PCP SET OPERACAO = 'P' WHERE ID_TABELA_PCP = 40"));
    EXPECT_EQ(postar("40", "OP"), QStringLiteral("OK"));
    EXPECT_EQ(postar("40", "NF"), QStringLiteral("OK"));
    EXPECT_TRUE(webhook.requests().isEmpty());
}

} // namespace
} // namespace zorva::integracoes_test
