// The demo's goods return as the host's menu runs it, on the demo database: a return that gives
// the returned order's title its abatement, the instructions only, and a return of bonus that
// goes on to a receivable title.
#include "FixtureDevolucao.h"

#include "dbside/demo/DemoDevolucao.h"
#include "dbside/demo/DemoTitulos.h"
#include "receivables/U_Devolucao/DevolucaoDemonstracao.h"
#include "receivables/U_Instrucao_Titulo.h"
#include "platform/text/Format.h"

namespace zorva::devolucao_test {
namespace {

struct Demo {
    const char* name;
    int operacao;
    const char* cliques;
    int devolucoes;
    const char* complemento; // of the abatement given to the returned order's title
};

void PrintTo(const Demo& d, std::ostream* os)
{
    *os << d.name;
}

const Demo kDemos[] = {
    {"Return", 0, "SpeedButton14 REGISTRA SpeedButton2 INSTRUCAO SpeedButton3", 1, "279"},
    {"InstructionsOnly", 2, "INSTRUCAO SpeedButton8", 0, "279"},
    {"ReturnOfBonus", 4, "SpeedButton14 REGISTRA SpeedButton2 INSTRUCAO SpeedButton3 TITULO SpeedButton18", 1, "279"},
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
    dbside::loadTitulosDemoData(db);
    dbside::loadDevolucaoDemoData(db);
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
            } else if (botao == "INSTRUCAO") {
                // The returned order's open title gets the preset abatement, worth the return.
                script.onModal("F_Instrucao_Titulo", [&](FormDriver& i) {
                    auto& tela = static_cast<TF_Instrucao_Titulo&>(i.form());
                    EXPECT_EQ(tela.DBGrid_Titulo->RowCount(), 1);
                    if (d.operacao == 2) {
                        // Nothing is preset for the instructions alone: the user picks the abatement.
                        EXPECT_EQ(tela.lbl_Instrucao->text(), QStringLiteral("< Nenhum >"));
                        i.type("Edit_Instrucao", "37001");
                        i.focus("DBGrid_Titulo");
                    }
                    EXPECT_EQ(tela.lbl_Instrucao->text(), QStringLiteral("CONCESSÃO DE ABATIMENTO"));
                    script.onModal("F_Instrucao_Titulo_Detalhe", [](FormDriver& detalhe) { detalhe.click("B_OK"); });
                    i.click("B_Adiciona");
                    script.acknowledge("Operação confirmada !");
                    i.click("B_Confirmar");
                    EXPECT_EQ(tela.DBGrid_Titulo->RowCount(), 0); // the title done leaves the list
                    i.close();
                });
                f.click(d.operacao == 2 ? "SpeedButton4" : "B_Instrucao");
            } else if (botao == "TITULO") {
                // The return's title is left without a question.
                script.onModal("F_Titulo_Receber_Novo_Detalhe", [&](FormDriver& t) { t.close(); });
                f.click("SpeedButton20");
            } else {
                f.click(botao);
            }
        }
    });
    EXPECT_TRUE(ExecutaDevolucaoDemonstracao(d.operacao));
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO", "SEQUENCIAL_PEDIDO = 46001"), d.devolucoes);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_ITEM"), d.devolucoes * 2);
    EXPECT_EQ(db.scalar("SELECT COMPLEMENTO FROM ZORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = 46070").toString(),
              QString::fromLatin1(d.complemento));
    // A registered return links the instruction it gave; the instructions-only return has none.
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_INSTRUCAO"), d.devolucoes);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoDevolucao, ::testing::ValuesIn(kDemos), test::CaseName());

// The receivable title of a return of bonus, typed and saved in its editor, is written inside the
// wizard's transaction: there while the wizard runs, kept by "&Concluir", taken away by
// "&Cancelar" with everything else of the return.
struct TituloDaDevolucao {
    const char* name;
    const char* fim;
    int titulos;
};

void PrintTo(const TituloDaDevolucao& c, std::ostream* os)
{
    *os << c.name;
}

class TituloDevolucao : public ::testing::TestWithParam<TituloDaDevolucao> {
protected:
    test::TestDatabase db;
    test::ScriptedInteraction script;
};

TEST_P(TituloDevolucao, GravadoNaTransacaoDoAssistente)
{
    const TituloDaDevolucao& c = GetParam();
    db.loadDemoData();
    db.loadCteDemoData(); // the carrier's client 200
    dbside::loadTitulosDemoData(db);
    dbside::loadDevolucaoDemoData(db);
    QDateTime vencimento = db.scalar("SELECT TRUNC(SYSDATE) + 30 FROM DUAL").toDateTime();
    while (vencimento.date().dayOfWeek() > 5)
        vencimento = vencimento.addDays(1);
    const auto digita = [](FormDriver& t, const char* nome, const QString& texto) {
        t.focus(nome);
        t.pressKey(Qt::Key_A, Qt::ControlModifier);
        t.type(nome, texto);
    };
    const char* const numero = "NUMERO_TITULO = '4888-1'";
    script.onModal("F_DevolucaoMercadoriaAssistente", [&](FormDriver& f) {
        auto& assistente = dynamic_cast<TF_DevolucaoMercadoriaAssistente&>(f.form());
        f.type("CurrencyEdit1", "46040");
        f.pressKey(Qt::Key_Return);
        f.click("SpeedButton14");
        script.answer(ui::mrYes, "Confirma atualização do pedido? ");
        script.acknowledge("Processamento Concluído!");
        f.click("B_GerarPedido");
        f.click("SpeedButton2");
        script.onModal("F_Instrucao_Titulo", [](FormDriver& i) { i.close(); });
        f.click("B_Instrucao");
        f.click("SpeedButton3");
        script.onModal("F_Titulo_Receber_Novo_Detalhe", [&](FormDriver& t) {
            digita(t, "dbeNumero", "4888-1");
            digita(t, "dbeCliente", "200");
            digita(t, "dbeConta", QString::number(dbside::kDemoContaReceita));
            digita(t, "dbeVencimentoOriginal", text::FormatDateTime("dd/mm/yyyy", vencimento));
            digita(t, "dbeValor", "150");
            t.click("B_Grava");
            EXPECT_FALSE(t.isOpen());
        });
        f.click("SpeedButton20");
        EXPECT_EQ(db.count("ZORVA_FIN.TITULO_RECEBER", numero), 1);
        EXPECT_TRUE(assistente.TransacaoAberta()) << "the editor commits nothing of its own";
        if (QLatin1String(c.fim) == QLatin1String("SpeedButton31"))
            script.answer(ui::mrYes, "Todo processo já realizado será desfeito! Deseja Continuar o Cancelamento? ");
        f.click(c.fim);
    });
    ExecutaDevolucaoDemonstracao(4);
    EXPECT_EQ(db.count("ZORVA_FIN.TITULO_RECEBER", numero), c.titulos);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Demo, TituloDevolucao,
                         ::testing::Values(TituloDaDevolucao{"ConcludedKeepsIt", "SpeedButton18", 1},
                                           TituloDaDevolucao{"CancelledTakesItAway", "SpeedButton31", 0}),
                         test::CaseName());

} // namespace
} // namespace zorva::devolucao_test
