// The wizard's pages by operation: the path each operation walks through its own buttons, where
// it ends (concluded, cancelled or still open on a page) and the hand-overs it made.
#include "FixtureDevolucao.h"

#include "shell/NumEdit.h"
#include "platform/ui/DBCtrls.h"

#include <QLayout>

namespace zorva::devolucao_test {
namespace {

struct Caminho {
    const char* name;
    int operacao;
    int extensao;
    int categoria;            // of the returned order
    bool registra;            // "&Atualiza Pedido Devolvido" on page 0
    const char* cliques;      // buttons clicked after the reason (and the registration)
    const char* paginaFinal;  // the page shown when the script ends; empty: the wizard closed
    bool concluido;
    const char* passagens;    // the hand-overs, in order
};

void PrintTo(const Caminho& c, std::ostream* os)
{
    *os << c.name;
}

const Caminho kCaminhos[] = {
    {"ReturnFinishesAfterInstruction", 0, 0, 46030, true, "SpeedButton2 B_Instrucao SpeedButton3", "", true,
     "Instrucao(46001,71,P)"},
    {"ReturnWaitsForInstruction", 0, 0, 46030, true, "SpeedButton2", "Pagina1", false, ""},
    {"ReturnBackFromInstructionPage", 0, 0, 46030, true, "SpeedButton2 SpeedButton5", "Pagina0", false, ""},
    {"BonusFinishesAfterInstruction", 3, 0, 46030, true, "SpeedButton2 B_Instrucao SpeedButton3", "", true,
     "Instrucao(46001,74,P)"},
    {"BonusReturnOfBonusCategoryFinishesAtOnce", 4, 0, 46031, true, "SpeedButton2", "", true, ""},
    {"BonusReturnGoesOnToReceivableTitle", 4, 0, 46030, true,
     "SpeedButton2 B_Instrucao SpeedButton3 SpeedButton20 SpeedButton18", "", true,
     "Instrucao(46001,74,P) TituloReceber"},
    {"ReinvoicingWalksOrderAndInstruction", 1, 0, 46030, true,
     "SpeedButton2 b_Pedido SpeedButton15 SpeedButton23 SpeedButton42 B_Instrucao SpeedButton3", "", true,
     "Instrucao(46001,71,P)"},
    {"ReinvoicingEndsWithPayableTitle", 1, 0, 46030, true, "SpeedButton2 b_Pedido SpeedButton15 SpeedButton23 TITULO_PAGAR SpeedButton42 SpeedButton42", "",
     true, "TituloPagar(1,1,46011,150)"},
    {"ReinvoicingBackFromPage11", 1, 0, 46030, true, "SpeedButton2 b_Pedido SpeedButton15 SpeedButton23 SpeedButton43",
     "Pagina8", false, ""},
    {"ClassificationFinishesAfterInstruction", 6, 0, 46030, true, "SpeedButton2 SpeedButton33 SpeedButton34", "", true,
     "Instrucao(46001,73,P)"},
    {"PayableTitleFinishesOnceTitleSaved", 7, 0, 46030, true, "SpeedButton2 SpeedButton2", "", true,
     "TituloPagar(1,1,46011,150)"},
    {"ClassificationWithPayableTitle", 6, 0, 46030, true, "SpeedButton2 SpeedButton37 SpeedButton34", "", true,
     "TituloPagar(1,1,46011,150)"},
    {"RejectedReturnGoesNowhere", 5, 0, 46030, false, "SpeedButton14", "Pagina6", false, ""},
    {"BackFromReturnedOrderToReason", 0, 0, 46030, false, "SpeedButton1", "Pagina6", false, ""},
};

class Paginas : public Devolucao, public ::testing::WithParamInterface<Caminho> {};

TEST_P(Paginas, CaminhoDaOperacao)
{
    const Caminho& c = GetParam();
    tela->operacao = c.operacao;
    tela->extensao = c.extensao;
    db.exec("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = :c WHERE NUMERO_PEDIDO = 46001",
            {{"c", c.categoria}});
    tituloPagar = 46090;
    QString ultima;
    QString pedidoAberto;
    const bool concluido = executa([&](FormDriver& f) {
        EXPECT_EQ(pagina(f), "Pagina6");
        informaMotivo(f);
        if (c.operacao != 5)
            f.click("SpeedButton14");
        if (c.registra)
            registra(f);
        for (const QString& botao : QString::fromLatin1(c.cliques).split(' ', Qt::SkipEmptyParts))
            if (f.isOpen()) {
                if (botao == "TITULO_PAGAR") {
                    f.choose("cxRadioGroup1", "Título a Pagar");
                    continue;
                }
                if (botao == "b_Pedido")
                    script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& d) {
                        pedidoAberto = d.find<ui::TDBText>("dbNumeroPedido").text();
                        script.answer(ui::mrNo, "Dados alterados. Deseja gravar o registro?");
                        d.close();
                    });
                clica(f, botao);
            }
        if (f.isOpen()) {
            ultima = pagina(f);
            static const QMap<QString, QString> cancelar = {
                {"Pagina0", "SpeedButton25"}, {"Pagina1", "SpeedButton26"}, {"Pagina4", "SpeedButton27"},
                {"Pagina5", "SpeedButton30"}, {"Pagina8", "SpeedButton32"}, {"Pagina11", "SpeedButton44"}};
            if (ultima != "Pagina6")
                script.answer(ui::mrYes, "Todo processo já realizado será desfeito!");
            f.click(cancelar.value(ultima, "SpeedButton13"));
        }
    });
    EXPECT_EQ(ultima, QString::fromLatin1(c.paginaFinal));
    EXPECT_EQ(concluido, c.concluido);
    EXPECT_EQ(tela->v_Concluido, c.concluido);
    EXPECT_EQ(passagensVistas(), QString::fromLatin1(c.passagens));
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO"), c.registra && c.concluido ? 1 : 0);
    // A re-invoicing types its new order, numbered from the order sequence.
    EXPECT_EQ(pedidoAberto, c.operacao == 1 ? "460100" : "");
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Assistente, Paginas, ::testing::ValuesIn(kCaminhos), test::CaseName());

TEST_F(Devolucao, InstrucoesAbremNaPagina5EConcluemDepoisDaTela)
{
    tela->operacao = 2;
    const bool concluido = executa([&](FormDriver& f) {
        EXPECT_EQ(pagina(f), "Pagina5");
        EXPECT_FALSE(f.find<ui::TSpeedButton>("SpeedButton11").isEnabled());
        EXPECT_FALSE(f.find<ui::TSpeedButton>("SpeedButton8").isEnabled());
        clica(f, "SpeedButton4");
        EXPECT_TRUE(f.find<ui::TSpeedButton>("SpeedButton8").isEnabled());
        f.click("SpeedButton8");
    });
    EXPECT_TRUE(concluido);
    EXPECT_EQ(passagensVistas(), "Instrucao(46001,,P)");
}

TEST_F(Devolucao, CadaPaginaTemVoltarAvancarECancelarNessaOrdem)
{
    executa([&](FormDriver& f) {
        auto& assistente = static_cast<TF_DevolucaoMercadoriaAssistente&>(f.form());
        for (ui::TTabSheet* folha : assistente.Pagina) {
            if (!folha)
                continue;
            SCOPED_TRACE(folha->objectName().toStdString());
            auto* navegacao = folha->findChild<QWidget*>("navegacao", Qt::FindDirectChildrenOnly);
            ASSERT_NE(navegacao, nullptr);
            QStringList textos;
            for (int i = 0; i < navegacao->layout()->count(); ++i)
                if (auto* b = qobject_cast<ui::TSpeedButton*>(navegacao->layout()->itemAt(i)->widget()))
                    textos << b->text();
            ASSERT_FALSE(textos.isEmpty());
            EXPECT_EQ(textos.last(), "&Cancelar");
            if (textos.contains("< &Voltar")) {
                EXPECT_EQ(textos.first(), "< &Voltar");
            }
        }
        f.click("SpeedButton13");
    });
}

TEST_F(Devolucao, MotivoZeradoPedeOMotivoEAvancarFicaDesabilitado)
{
    executa([&](FormDriver& f) {
        script.acknowledge("É necessário informar o motivo da Devolução! ");
        informaMotivo(f, "0");
        EXPECT_FALSE(f.find<ui::TSpeedButton>("SpeedButton14").isEnabled());
        informaMotivo(f, "46042");
        // An inactive reason is still a reason: the wizard's lookup lists every one.
        EXPECT_EQ(f.find<ui::TLabel>("Label16").text(), "PRAZO VENCIDO");
        EXPECT_TRUE(f.find<ui::TSpeedButton>("SpeedButton14").isEnabled());
        f.click("SpeedButton13");
    });
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Devolucao, CancelarEsvaziaOsItensDoHostUmAUm)
{
    const bool concluido = executa([&](FormDriver& f) {
        informaMotivo(f);
        f.click("SpeedButton13");
    });
    EXPECT_FALSE(concluido);
    EXPECT_EQ(tela->removidos, 3);
    EXPECT_EQ(db.count("ZORVA_VEN.TEMP_ITEM_PEDIDO"), 0);
}

TEST_F(Devolucao, AbatimentoAceitaSoPedidoDoClienteEAgenteComTituloAberto)
{
    db.insert("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 46002}, {"CODIGO_CLIENTE", 46010}, {"CODIGO_REPRESENTANTE", 46020}});
    db.insert("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 46003}, {"CODIGO_CLIENTE", 46010}, {"CODIGO_REPRESENTANTE", 46020}});
    db.insert("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46070}, {"CODIGO_EMPRESA", 1}});
    db.insert("ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46071}, {"CODIGO_EMPRESA", 1},
                                           {"DATA_BAIXA", QDateTime(QDate(2026, 1, 5), QTime(0, 0))}});
    db.insert("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46070}, {"NUMERO_PEDIDO", 46002}});
    db.insert("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 46071}, {"NUMERO_PEDIDO", 46003}});
    tela->operacao = 8;
    const bool concluido = executa([&](FormDriver& f) {
        informaMotivo(f);
        f.click("SpeedButton14");
        EXPECT_EQ(pagina(f), "Pagina10");
        auto& pedido = f.find<TF_DevolucaoMercadoriaAssistente>("F_DevolucaoMercadoriaAssistente");
        // Settled titles only: refused.
        pedido.CurrencyEdit2->setValue(46003);
        pedido.CurrencyEdit2Exit(pedido.CurrencyEdit2);
        EXPECT_FALSE(pedido.SpeedButton39->isEnabled());
        pedido.CurrencyEdit2->setValue(46002);
        pedido.CurrencyEdit2Exit(pedido.CurrencyEdit2);
        EXPECT_TRUE(pedido.SpeedButton39->isEnabled());
        f.click("SpeedButton39");
        registra(f);
        f.click("SpeedButton2");
        EXPECT_EQ(pagina(f), "Pagina5");
        clica(f, "SpeedButton4");
        f.click("SpeedButton8");
    });
    EXPECT_TRUE(concluido);
    EXPECT_EQ(passagensVistas(), "Instrucao(46002,75,P)");
    EXPECT_EQ(db.scalar("SELECT SEQUENCIAL_PEDIDO_ABATIMENTO FROM ZORVA_VEN.DEVOLUCAO_PEDIDO").toInt(), 46002);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_ITEM", "SEQUENCIAL_PEDIDO_ABATIMENTO = 46002"), 3);
}

} // namespace
} // namespace zorva::devolucao_test
