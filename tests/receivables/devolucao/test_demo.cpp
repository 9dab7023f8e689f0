// The demo's goods return as the host's menu runs it, on the demo database: a return, the
// instructions only, and a return of bonus.
#include "FixtureDevolucao.h"

#include "dbside/demo/DemoDevolucao.h"
#include "receivables/U_Devolucao/DevolucaoDemonstracao.h"

namespace zorva::devolucao_test {
namespace {

struct Demo {
    const char* name;
    int operacao;
    const char* cliques;
    int devolucoes;
};

void PrintTo(const Demo& d, std::ostream* os)
{
    *os << d.name;
}

const Demo kDemos[] = {
    {"Return", 0, "SpeedButton14 REGISTRA SpeedButton2 B_Instrucao SpeedButton3", 1},
    {"InstructionsOnly", 2, "SpeedButton4 SpeedButton8", 0},
    {"ReturnOfBonus", 4, "SpeedButton14 REGISTRA SpeedButton2 B_Instrucao SpeedButton3 SpeedButton20 SpeedButton18", 1},
};

class DemoDevolucao : public ::testing::TestWithParam<Demo> {
protected:
    test::TestDatabase db;
    test::ScriptedInteraction script;
};

TEST_P(DemoDevolucao, MenuDoHostExecutaOAssistente)
{
    const Demo& d = GetParam();
    db.loadDemoData();
    dbside::loadDevolucaoDemoData(db);
    auto fake = std::make_unique<PassagensFake>();
    RegistraPassagensDevolucao(std::move(fake));
    script.onModal("F_DevolucaoMercadoriaAssistente", [&](FormDriver& f) {
        if (d.operacao != 2) {
            f.type("CurrencyEdit1", "46040");
            f.pressKey(Qt::Key_Return);
        }
        for (const QString& botao : QString::fromLatin1(d.cliques).split(' ')) {
            if (botao == "REGISTRA") {
                script.answer(ui::mrYes, "Confirma atualização do pedido? ");
                script.acknowledge("Processamento Concluído!");
                f.click("B_GerarPedido");
            } else {
                f.click(botao);
            }
        }
    });
    EXPECT_TRUE(ExecutaDevolucaoDemonstracao(d.operacao));
    RegistraPassagensDevolucao(nullptr);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO", "SEQUENCIAL_PEDIDO = 46001"), d.devolucoes);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_ITEM"), d.devolucoes * 2);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoDevolucao, ::testing::ValuesIn(kDemos), test::CaseName());

} // namespace
} // namespace zorva::devolucao_test
