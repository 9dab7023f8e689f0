// Saving the return order: "&Novo" and "&Grava", the close that takes away an order left without
// items, and the load list a saved "&Grava" makes for the orders of the return, with the vehicle,
// seal and carrier of the list the goods first left on. Every write of the order's save with its
// load list is made to fail in turn.
#include "FixtureDevolucao.h"

#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"

namespace zorva::devolucao_test {
namespace {

class Gravacao : public Pedido {
protected:
    void SetUp() override
    {
        Pedido::SetUp();
        tela->v_PlacaVeiculo = "ABC1D23";
        tela->v_NumeroLacre = "LC-46001";
        tela->v_Transportadora = 46090;
    }
    void digita(const std::function<void(FormDriver&, TF_DevolucaoDigitacaoPedido&)>& conduz)
    {
        assistente->AbrePedido(46001);
        auto* entrada = new TF_DevolucaoDigitacaoPedido(*assistente);
        script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& f) { conduz(f, *entrada); });
        entrada->NovoRegistro(*assistente->Q_Pedido);
        entrada->Free();
    }
    // The header typed and the returned products added.
    void pedidoComItens(FormDriver& f)
    {
        preencheCabecalho(*assistente->Q_Pedido);
        f.click("b_adiciona");
    }
    // The rows stored, the load list's time of day aside (the clock goes on between runs).
    test::Snapshot estadoFinal()
    {
        db.exec("UPDATE ZORVA_VEN.ROMANEIO SET DATA = TRUNC(DATA)");
        return estado();
    }
    QString romaneios()
    {
        QStringList linhas;
        db::Query q(db, QStringLiteral(
            "SELECT CODIGO_EMPRESA || '/' || PLACA_VEICULO || '/' || NUMERO_LACRE || '/' || SEQUENCIAL_TRANSPORTADORA || '/' ||"
            " NVL(SEQUENCIAL_REGIAO_VENDA || '', '-') || '/' || USUARIO_VISTO || '/' || LIBERADO || '/' || NVL(OBSERVACOES, '-') ||"
            " '/' || (SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO"
            "          AND P.ORDEM_CARREGAMENTO = 0)"
            " FROM ZORVA_VEN.ROMANEIO R ORDER BY SEQUENCIAL_ROMANEIO"));
        q.exec();
        while (q.next())
            linhas << q.value(0).toString();
        return linhas.join(' ');
    }
};

TEST_F(Gravacao, TresPedidosDaDevolucaoVaoNumSoRomaneio)
{
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        for (int pedido = 0; pedido < 2; ++pedido) {
            pedidoComItens(f);
            f.click("B_Novo");
            // "&Novo" saved this one and typed a new one, ready for its items.
            EXPECT_TRUE(e.b_adiciona->isEnabled());
            EXPECT_EQ(assistente->Q_Pedido->State(), db::DatasetState::Insert);
        }
        pedidoComItens(f);
        e.MemoRomaneio->setPlainText("Devolução reentregue");
        f.click("B_Grava");
        EXPECT_FALSE(f.isOpen());
    });
    EXPECT_EQ(db.count("ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO IN (460100, 460101, 460102)"), 3);
    EXPECT_EQ(romaneios(), "1/ABC1D23/LC-46001/46090/46025/DEMO/1/Devolução reentregue/3");
    EXPECT_EQ(db.count("ZORVA_VEN.ROMANEIO", "TRUNC(DATA) = TRUNC(SYSDATE) AND DATA_SAIDA IS NOT NULL"), 1);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Gravacao, OrdemSemRegiaoDaRomaneioSemRegiao)
{
    db.exec("UPDATE ZORVA_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL");
    db.exec("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_REGIAO_VENDA = NULL");
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
        // Without a region of its own the client's is needed: one is typed on the order.
        preencheCabecalho(*assistente->Q_Pedido);
        assistente->Q_Pedido->FieldByName("SEQUENCIAL_REGIAO_VENDA").SetValue(46025);
        f.click("b_adiciona");
        f.click("B_Grava");
    });
    EXPECT_EQ(romaneios(), "1/ABC1D23/LC-46001/46090/46025/DEMO/1/-/1");
}

TEST_F(Gravacao, GravacaoRecusadaNaoFazRomaneio)
{
    db.exec("DELETE FROM ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE");
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
        preencheCabecalho(*assistente->Q_Pedido);
        script.acknowledge("Esta não é uma Categoria válida para o Agente");
        f.click("B_Grava");
        EXPECT_TRUE(f.isOpen());
        script.answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
        f.close();
    });
    EXPECT_EQ(db.count("ZORVA_VEN.ROMANEIO"), 0);
    EXPECT_EQ(db.count("ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 460100"), 0);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Gravacao, FecharSemItensLevaOPedidoESeuVinculo)
{
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        pedidoComItens(f);
        EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO"), 1);
        while (!e.Q_Item_Pedido->IsEmpty())
            f.click("SpeedButton4");
        f.close();
    });
    EXPECT_EQ(db.count("ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 460100"), 0);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO"), 0);
    EXPECT_EQ(db.count("ZORVA_VEN.ROMANEIO"), 0);
}

TEST_F(Gravacao, ItemSemPrecoRespondidoNaoMantemTudo)
{
    db.exec("UPDATE ZORVA_VEN.TEMP_ITEM_PEDIDO SET UNIDADE_MEDIDA_FATURAMENTO = NULL WHERE SEQUENCIAL_PRODUTO = 46052");
    tela->itens.Close();
    tela->itens.Open();
    digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
        pedidoComItens(f);
        script.answer(ui::mrNo, "Há produto(s) com valor unitário zerado!");
        f.click("B_Grava");
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(db.count("ZORVA_VEN.ITEM_PEDIDO", "NUMERO_PEDIDO = 460100"), 3);
        EXPECT_EQ(db.count("ZORVA_VEN.ROMANEIO"), 0);
        script.answer(ui::mrYes, "Há produto(s) com valor unitário zerado!");
        f.close();
    });
    // Yes took the order away; the saved "&Grava" still made its load list, now with no order.
    EXPECT_EQ(db.count("ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 460100"), 0);
    EXPECT_EQ(romaneios(), "1/ABC1D23/LC-46001/46090/46025/DEMO/1/-/0");
    EXPECT_TRUE(script.scriptDone());
}

// The order typed, its items added ("&Adiciona Itens" writes the order, its link and the items),
// then "&Grava" (the order again) and the close (the load list and the orders on it), inside the
// return's transaction. Each write fails in turn: one message, the database as before the
// action that failed, the action done again stores what an undisturbed run stores.
TEST_F(Gravacao, FalhaEmCadaEscritaDaGravacaoComRomaneio)
{
    test::FaultInjector falhas(db);
    int escritasAdiciona = 0;
    int escritasGrava = 0;
    int escritasFecha = 0;
    test::Snapshot esperado;
    {
        db::TransactionGuard devolucao(db);
        digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
            preencheCabecalho(*assistente->Q_Pedido);
            falhas.clear();
            f.click("b_adiciona");
            escritasAdiciona = falhas.writes();
            falhas.clear();
            assistente->Q_Pedido->FieldByName("OBSERVACAO").SetValue("Entregar pela manhã");
            f.click("B_Grava");
        });
        escritasFecha = falhas.writes();
        esperado = estadoFinal();
    }
    // Grava's own write is the order's update; the rest are the close's.
    escritasGrava = 1;
    escritasFecha -= escritasGrava;
    ASSERT_GE(escritasAdiciona, 5); // the order, its link and three items
    ASSERT_GE(escritasFecha, 2);    // the load list and the order on it

    const int fimAdiciona = escritasAdiciona;
    const int fimGrava = fimAdiciona + escritasGrava;
    for (int ponto = 1; ponto <= fimGrava + escritasFecha; ++ponto) {
        SCOPED_TRACE(ponto);
        falhas.clear();
        db::TransactionGuard devolucao(db);
        assistente = std::make_unique<TF_DevolucaoMercadoriaAssistente>(*tela);
        digita([&](FormDriver& f, TF_DevolucaoDigitacaoPedido&) {
            preencheCabecalho(*assistente->Q_Pedido);
            falhas.failAt(ponto);
            if (ponto <= fimAdiciona)
                falhaAoClicar(f, falhas, "b_adiciona");
            f.click("b_adiciona");
            assistente->Q_Pedido->FieldByName("OBSERVACAO").SetValue("Entregar pela manhã");
            if (ponto <= fimAdiciona) {
                f.click("B_Grava");
                return;
            }
            const test::Snapshot antes = estado();
            script.acknowledge(test::FaultInjector::message());
            f.click("B_Grava");
            EXPECT_TRUE(falhas.fired());
            falhas.clear();
            EXPECT_TRUE(f.isOpen());
            if (ponto <= fimGrava) {
                EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();
                f.click("B_Grava");
            } else {
                // A failed close keeps the screen open; closing again finishes the work.
                f.close();
            }
        });
        const test::Snapshot final = estadoFinal();
        EXPECT_TRUE(test::diff(esperado, final).isEmpty()) << test::diff(esperado, final).toStdString();
        assistente.reset();
    }
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::devolucao_test
