// The registration of a return ("&Atualiza Pedido Devolvido") and the return's one transaction:
// what is stored, its type letter, a failure at any write, a cancel and a conclusion.
#include "FixtureDevolucao.h"

#include "platform/db/DbError.h"

namespace zorva::devolucao_test {
namespace {

struct Letra {
    const char* name;
    int operacao;
    bool quebraPeso;
    const char* letra;
};

const Letra kLetras[] = {
    {"Return", 0, false, "D"},           {"Reinvoicing", 1, false, "R"},     {"WeightBreakWinsOverReinvoicing", 1, true, "Q"},
    {"Instructions", 2, false, "D"},     {"Bonus", 3, false, "B"},           {"ReturnOfBonus", 4, false, "B"},
    {"WeightBreakOnBonus", 3, true, "Q"}, {"Rejected", 5, false, "D"},       {"Classification", 6, false, "D"},
    {"PayableTitle", 7, false, "D"},     {"AbatementOnOtherSale", 8, false, "O"},
};

class Letras : public ::testing::TestWithParam<Letra> {};

TEST_P(Letras, TipoDaDevolucao)
{
    EXPECT_EQ(TF_DevolucaoMercadoriaAssistente::TipoDevolucao(GetParam().operacao, GetParam().quebraPeso),
              QString::fromLatin1(GetParam().letra));
}

INSTANTIATE_TEST_SUITE_P(Registro, Letras, ::testing::ValuesIn(kLetras), test::CaseName());

TEST_F(Devolucao, RegistroGravaADevolucaoEUmItemPorProdutoNaOrdemDoHost)
{
    tela->quebraPeso = true;
    const bool concluido = executa([&](FormDriver& f) {
        informaMotivo(f);
        f.click("SpeedButton14");
        registra(f);
        EXPECT_FALSE(f.find<ui::TSpeedButton>("B_GerarPedido").isEnabled());
        EXPECT_FALSE(f.find<ui::TSpeedButton>("SpeedButton1").isEnabled());
        EXPECT_TRUE(f.find<ui::TSpeedButton>("SpeedButton2").isEnabled());
        f.click("SpeedButton2");
        clica(f, "B_Instrucao");
        f.click("SpeedButton3");
    });
    ASSERT_TRUE(concluido);
    const QVariant id = tela->v_IdDevolucaoPedido;
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(db.scalar("SELECT SEQUENCIAL_PEDIDO || '/' || SEQUENCIAL_NOTA_SAIDA || '/' || CODIGO_MOTIVO_DEVOLUCAO || '/' || "
                        "TIPO_DEVOLUCAO || '/' || NVL(SEQUENCIAL_PEDIDO_ABATIMENTO, 0) FROM ZORVA_VEN.DEVOLUCAO_PEDIDO "
                        "WHERE ID_DEVOLUCAO_PEDIDO = :id", {{"id", id}}).toString(),
              "46001/46060/46040/Q/0");
    QStringList itens;
    for (int item = 1; item <= 3; ++item)
        itens << db.scalar("SELECT SEQUENCIAL_PRODUTO || ':' || QUANTIDADE_DEVOLVIDA || ':' || DESCONTO || ':' || TIPO_DEVOLUCAO "
                           "FROM ZORVA_VEN.DEVOLUCAO_PEDIDO_ITEM WHERE ID_DEVOLUCAO_PEDIDO_ITEM = :i AND ID_DEVOLUCAO_PEDIDO = :id",
                           {{"i", item}, {"id", id}}).toString();
    EXPECT_EQ(itens.join(' '), "46051:10:0:Q 46052:2.5:1.5:Q 46053:1:0:Q");
    EXPECT_EQ(db.count("ZORVA_VEN.TEMP_ITEM_PEDIDO"), 3); // the host keeps its items on a conclusion
}

TEST_F(Devolucao, PedidoAgrupadoPassaANotaDoAgrupadorQuandoEleTemTitulo)
{
    db.insert("ZORVA_VEN.DISTRIBUICAO_PEDIDO", {{"ID_DISTRIBUICAO_PEDIDO", 46080}, {"SEQUENCIAL_PEDIDO", 46005}});
    db.insert("ZORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO", {{"ID_ITEM_DISTRIBUICAO_PEDIDO", 46081}, {"ID_DISTRIBUICAO_PEDIDO", 46080},
                                                     {"SEQUENCIAL_PEDIDO", 46001}});
    db.insert("ZORVA_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA", 46065}, {"NUMERO_PEDIDO", 46005}, {"NOTA_SAIDA", 901}});
    tela->v_PedidoAgrupado = 1;
    const auto registraNota = [&] {
        executa([&](FormDriver& f) {
            informaMotivo(f);
            f.click("SpeedButton14");
            registra(f);
            f.click("SpeedButton2");
            clica(f, "B_Instrucao");
            f.click("SpeedButton3");
        });
        return db.scalar("SELECT SEQUENCIAL_NOTA_SAIDA FROM ZORVA_VEN.DEVOLUCAO_PEDIDO WHERE ID_DEVOLUCAO_PEDIDO = :id",
                         {{"id", tela->v_IdDevolucaoPedido}}).toInt();
    };
    // Without a title on the grouping order, the returned invoice.
    EXPECT_EQ(registraNota(), 46060);
    db.insert("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46072}, {"CODIGO_EMPRESA", 1}});
    db.insert("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46072}, {"NUMERO_PEDIDO", 46005}});
    EXPECT_EQ(registraNota(), 46065);
    EXPECT_EQ(vistas.last(), "Instrucao(46005,71,P)");
}

TEST_F(Devolucao, ConfirmacaoRecusadaNaoRegistraEOBotaoContinuaHabilitado)
{
    executa([&](FormDriver& f) {
        informaMotivo(f);
        f.click("SpeedButton14");
        script.answer(ui::mrNo, "Confirma atualização do pedido? ");
        f.click("B_GerarPedido");
        EXPECT_TRUE(f.find<ui::TSpeedButton>("B_GerarPedido").isEnabled());
        EXPECT_FALSE(f.find<ui::TSpeedButton>("SpeedButton2").isEnabled());
        script.answer(ui::mrYes, "Todo processo já realizado será desfeito!");
        f.click("SpeedButton25");
    });
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO"), 0);
}

TEST_F(Devolucao, CancelarDepoisDoRegistroDesfazTudo)
{
    const test::Snapshot antes = estado();
    tituloPagar = 46090;
    tela->operacao = 6;
    const bool concluido = executa([&](FormDriver& f) {
        informaMotivo(f);
        f.click("SpeedButton14");
        registra(f);
        f.click("SpeedButton2");
        f.click("SpeedButton37"); // a payable title is linked to the return
        EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_PAGAR"), 1);
        script.answer(ui::mrYes, "Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? ");
        f.click("SpeedButton36");
    });
    EXPECT_FALSE(concluido);
    EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();
    EXPECT_EQ(db.count("ZORVA_VEN.TEMP_ITEM_PEDIDO"), 0);
}

TEST_F(Devolucao, TituloPagarNaoSalvoNaoGravaVinculo)
{
    tela->operacao = 7;
    executa([&](FormDriver& f) {
        informaMotivo(f);
        f.click("SpeedButton14");
        registra(f);
        f.click("SpeedButton2");
        EXPECT_EQ(f.find<ui::TSpeedButton>("SpeedButton2").Caption(), "&Avançar");
        EXPECT_TRUE(f.find<ui::TSpeedButton>("B_GerarPedido").isEnabled());
        script.answer(ui::mrYes, "Todo processo já realizado será desfeito!");
        f.click("SpeedButton25");
    });
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_PAGAR"), 0);
}

// The registration undisturbed, then with each of its writes failing in turn: one message, the
// database as before, the wizard still on page 0 ready to retry; the retry stores what the
// undisturbed run stored, and a cancel afterwards leaves the database as before the wizard.
TEST_F(Devolucao, FalhaEmCadaEscritaDoRegistro)
{
    const test::Snapshot antes = estado();
    test::FaultInjector falhas(db);
    int escritas = 0;
    test::Snapshot esperado;
    executa([&](FormDriver& f) {
        informaMotivo(f);
        f.click("SpeedButton14");
        falhas.clear();
        registra(f);
        escritas = falhas.writes();
        esperado = estado();
        script.answer(ui::mrYes, "Todo processo já realizado será desfeito!");
        f.click("SpeedButton25");
    });
    ASSERT_GE(escritas, 4); // the return and its three products
    EXPECT_NE(esperado, antes);
    EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();

    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        // The cancel emptied the host's items: the host collects them again.
        tela->itens.Close();
        insereItens();
        tela->itens.Open();
        executa([&](FormDriver& f) {
            informaMotivo(f);
            f.click("SpeedButton14");
            falhas.failAt(ponto);
            script.answer(ui::mrYes, "Confirma atualização do pedido? ");
            script.acknowledge(test::FaultInjector::message());
            f.click("B_GerarPedido");
            EXPECT_TRUE(falhas.fired());
            falhas.clear();
            EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();
            EXPECT_TRUE(f.find<ui::TSpeedButton>("B_GerarPedido").isEnabled());
            EXPECT_TRUE(f.find<ui::TSpeedButton>("SpeedButton1").isEnabled());
            EXPECT_FALSE(f.find<ui::TSpeedButton>("SpeedButton2").isEnabled());
            registra(f);
            EXPECT_TRUE(test::diff(esperado, estado()).isEmpty()) << test::diff(esperado, estado()).toStdString();
            script.answer(ui::mrYes, "Todo processo já realizado será desfeito!");
            f.click("SpeedButton25");
        });
        EXPECT_TRUE(test::diff(antes, estado()).isEmpty()) << test::diff(antes, estado()).toStdString();
    }
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::devolucao_test
