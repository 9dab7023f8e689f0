// "Desfazer Faturamento" of the loading-list page: the orders of the ticked rows go back to their
// state before invoicing, the retained ICMS ST units of an undone note are released, and the
// reclassification webhook hears of a loading list only after its undo was committed.
#include "TelaNFeFixture.h"

#include "cte/ServicoTela.h"
#include "database/FaultInjector.h"
#include "fakes/FakeIntegracoes.h"
#include "main/CaseName.h"
#include "shell/U_FuncoesBD.h"

namespace zorva::edoc_test {
namespace {

constexpr qint64 kNota = 1001;      // outgoing note 1 of order 4512 on loading list 1
constexpr qint64 kReentrega = 1004; // outgoing note 4 of order 4600, a re-delivery, on the same list

class DesfazerFaturamento : public TelaNFeFixture {
protected:
    DesfazerFaturamento()
    {
        situacao(kNota, "D");
        situacao(kReentrega, "D");
        db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 1 WHERE SEQUENCIAL_NOTA = 4"));
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET REENTREGA = 1 WHERE NUMERO_PEDIDO = 4600"));
        // The order of note 1 ships, in a lot, an item drawn from a product current account whose
        // product's material has an item type of the tax books: the list is reclassified.
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 1 WHERE NUMERO_PEDIDO IN (4512, 4600)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO, DESCRICAO) VALUES (4, '04', 'Produto Acabado')"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, ID_TIPO_ITEM_EFD) VALUES (8801, 'CORTE RECLASSIFICADO', 4)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL) VALUES (8801, '8801', 8801)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.CONTA_CORRENTE_PRODUTO (SEQ_CONTA_CORRENTE, SEQUENCIAL_PRODUTO) VALUES (1, 8801)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, NUMERO_PEDIDO, SEQ_CONTA_CORRENTE_ENTRADA) "
                               "VALUES (900, 4512, 1)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, PESO) VALUES (9001, 900, 18.5)"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL) "
                               "VALUES (1, 'TramondeWebhooks', 'http://127.0.0.1:9/webhooks')"));
        db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO) "
                               "VALUES (1, 1, 'Reclassificacao')"));
        // Retained ICMS ST: entry note 30 of 100 units of material 7, 40 used by note 1 and 25 by
        // note 9 of another list; and 10 units that the re-delivery note 4 used.
        db.exec(QStringLiteral("INSERT INTO ZORVA_MAT.ITEM_ENTRADA (ID_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
                               "QUANTIDADE) VALUES (90, 30, 7, 100)"));
        for (const auto& [id, saida, usadas] : {std::tuple{1, 1, 40}, {2, 9, 25}, {3, 4, 10}})
            db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.CONTROLE_ICMSST_RETIDO (ID_CONTROLE_ICMSST_RETIDO, SEQUENCIAL_NOTA_SAIDA, "
                                   "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, UNIDADES_UTILIZADAS, UNIDADES_DISPONIVEIS) "
                                   "VALUES (:id, :saida, 30, 7, :usadas, 0)"),
                    {{"id", id}, {"saida", saida}, {"usadas", usadas}});
        ServicoTela<ServicoReclassificacao>::Registra(webhook.fabrica());
    }
    ~DesfazerFaturamento() override { ServicoTela<ServicoReclassificacao>::Registra({}); }

    qint64 contar(const QString& sql) { return db.scalar(sql).toLongLong(); }

    // Ticks these rows and clicks the button, answering its questions.
    void desfazer(const QList<qint64>& ids, const std::function<void()>& antesDoClique = {})
    {
        abrirRomaneio({kNota, kReentrega}, [&](test::FormDriver& f) {
            marcarRomaneio(ids);
            interacao.answer(ui::mrYes, QStringLiteral("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?"));
            if (antesDoClique)
                antesDoClique();
            f.click(QStringLiteral("btnDesfazer"));
            EXPECT_TRUE(tela->btnEnvia->isEnabled());
        });
    }

    fakes::FakeReclassificacao webhook;
};

TEST_F(DesfazerFaturamento, WebhookOuveDepoisDoCommit)
{
    bool emTransacao = true;
    qint64 notasNoMomento = -1;
    webhook.aoChamar = [&](const fakes::ChamadaReclassificacao&) {
        emTransacao = db.connection().inTransaction();
        notasNoMomento = contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA = 1"));
    };
    desfazer({kNota}, [&] {
        interacao.answer(ui::mrYes, QStringLiteral("Este Romaneio possui pedidos de Reentrega que não foram selecionados"));
        interacao.acknowledge(QStringLiteral("Processamento Concluído!"));
    });

    ASSERT_EQ(webhook.chamadas.size(), 1);
    EXPECT_EQ(webhook.chamadas[0].romaneio, 1.0);
    EXPECT_EQ(webhook.chamadas[0].operacao, QStringLiteral("D"));
    EXPECT_EQ(webhook.chamadas[0].tipo, QStringLiteral("FAT"));
    EXPECT_EQ(webhook.chamadas[0].retornoJson, QStringLiteral("N"));
    EXPECT_FALSE(emTransacao);
    EXPECT_EQ(notasNoMomento, 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1001")), 0);
    // The units note 1 used are free again on the entry's other control row; its own rows go.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = 1")), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT UNIDADES_DISPONIVEIS FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO "
                                       "WHERE ID_CONTROLE_ICMSST_RETIDO = 2")).toDouble(),
              65.0);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DesfazerFaturamento, ReentregaGuardaSeusControles)
{
    desfazer({kReentrega}, [&] { interacao.acknowledge(QStringLiteral("Processamento Concluído!")); });
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA = 4")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = 4")), 1);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DesfazerFaturamento, SemRecursoConfiguradoNaoChamaOWebhook)
{
    db.exec(QStringLiteral("DELETE FROM ZORVA_MAT.INTEGRACAO_RECURSO"));
    desfazer({kNota, kReentrega}, [&] { interacao.acknowledge(QStringLiteral("Processamento Concluído!")); });
    EXPECT_TRUE(webhook.chamadas.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1")), 0);
}

TEST_F(DesfazerFaturamento, NotaForaDeDigitacaoRecusada)
{
    situacao(kNota, "A");
    abrirRomaneio({kNota, kReentrega}, [&](test::FormDriver& f) {
        marcarRomaneio({kNota});
        interacao.acknowledge(QStringLiteral("Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!"));
        f.click(QStringLiteral("btnDesfazer"));
    });
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA = 1")), 1);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DesfazerFaturamento, WebhookQueRecusaEDito)
{
    webhook.resposta = QStringLiteral("Recurso indisponível");
    desfazer({kNota}, [&] {
        interacao.answer(ui::mrYes, QStringLiteral("Este Romaneio possui pedidos de Reentrega que não foram selecionados"));
        interacao.acknowledge(QStringLiteral("Erro ao comunicar com o WebHooks \nRecurso indisponível"));
    });
    EXPECT_EQ(webhook.chamadas.size(), 1);
    // The undo was committed before the webhook was told.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA = 1")), 0);
    EXPECT_TRUE(interacao.scriptDone());
}

// Whether the list is reclassified: one of its orders ships, in lots, an item drawn from a product
// current account whose product's material has an item type of the tax books. Each case breaks
// one link of that chain; only the whole chain tells the webhook.
struct CasoReclassificacao {
    const char* nome;
    const char* mudanca; // null: the fixture's chain as it is
    bool reclassifica;
};

class ListaReclassificada : public DesfazerFaturamento, public testing::WithParamInterface<CasoReclassificacao> {};

TEST_P(ListaReclassificada, SoACadeiaInteiraAvisaOWebhook)
{
    if (GetParam().mudanca)
        db.exec(QString::fromUtf8(GetParam().mudanca));
    desfazer({kNota}, [&] {
        interacao.answer(ui::mrYes, QStringLiteral("Este Romaneio possui pedidos de Reentrega que não foram selecionados"));
        interacao.acknowledge(QStringLiteral("Processamento Concluído!"));
    });
    EXPECT_EQ(webhook.chamadas.size(), GetParam().reclassifica ? 1 : 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA = 1")), 0);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ListaReclassificada,
    testing::Values(
        CasoReclassificacao{"CadeiaInteira", nullptr, true},
        CasoReclassificacao{"ItemSemContaCorrente", "UPDATE ZORVA_VEN.ITEM_PEDIDO SET SEQ_CONTA_CORRENTE_ENTRADA = NULL "
                                                    "WHERE SEQUENCIAL_ITEM_PEDIDO = 900", false},
        CasoReclassificacao{"ItemSemLote", "DELETE FROM ZORVA_VEN.ITEM_PEDIDO_LOTE", false},
        CasoReclassificacao{"ProdutoSemMaterial", "UPDATE ZORVA_VEN.PRODUTO SET CODIGO_MATERIAL = NULL WHERE SEQUENCIAL_PRODUTO = 8801",
                            false},
        CasoReclassificacao{"MaterialSemTipoEfd", "UPDATE ZORVA_MAT.MATERIAL SET ID_TIPO_ITEM_EFD = NULL WHERE CODIGO_MATERIAL = 8801",
                            false},
        CasoReclassificacao{"TipoEfdInexistente", "DELETE FROM ZORVA_FIS.TIPO_ITEM_EFD", false},
        CasoReclassificacao{"PedidoDeOutraLista", "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 2 WHERE NUMERO_PEDIDO = 4512", false},
        // The re-delivery order of the same list carries the lot: the list is still reclassified.
        CasoReclassificacao{"OutroPedidoDaLista", "UPDATE ZORVA_VEN.ITEM_PEDIDO SET NUMERO_PEDIDO = 4600 WHERE SEQUENCIAL_ITEM_PEDIDO = 900",
                            true}),
    test::CaseName());

// A failure at each write of a row's undo: nothing of that row stays, the webhook is not told,
// and the undo done again stores what an undisturbed one does.
class FalhaNoDesfazer : public DesfazerFaturamento, public testing::WithParamInterface<int> {};

TEST_P(FalhaNoDesfazer, NadaFicaEOWebhookNaoOuve)
{
    const QStringList fora{QStringLiteral("ZORVA.USUARIO_PREFERENCIAS")};
    const test::Snapshot antes = test::snapshot(db, fora);
    test::FaultInjector falhas(db);
    falhas.failAt(GetParam());
    desfazer({kNota}, [&] {
        interacao.answer(ui::mrYes, QStringLiteral("Este Romaneio possui pedidos de Reentrega que não foram selecionados"));
        interacao.acknowledge(test::FaultInjector::message());
    });
    if (!falhas.fired())
        GTEST_SKIP() << "the undo has fewer writes";
    falhas.clear();
    EXPECT_TRUE(webhook.chamadas.isEmpty());
    EXPECT_TRUE(test::diff(antes, test::snapshot(db, fora)).isEmpty()) << test::diff(antes, test::snapshot(db, fora)).toStdString();

    desfazer({kNota}, [&] {
        interacao.answer(ui::mrYes, QStringLiteral("Este Romaneio possui pedidos de Reentrega que não foram selecionados"));
        interacao.acknowledge(QStringLiteral("Processamento Concluído!"));
    });
    EXPECT_EQ(webhook.chamadas.size(), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO WHERE SEQUENCIAL_NOTA_SAIDA = 1")), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT UNIDADES_DISPONIVEIS FROM ZORVA_VEN.CONTROLE_ICMSST_RETIDO "
                                       "WHERE ID_CONTROLE_ICMSST_RETIDO = 2")).toDouble(),
              65.0);
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoDesfazer, testing::Range(1, 5),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });

} // namespace
} // namespace zorva::edoc_test
