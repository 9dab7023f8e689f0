// The console's XML import on the demo installation: the handler opens the real dialog, the file
// is picked through the open dialog, the review shows what the file leaves open, the user
// completes it and the CT-e is saved with its cargo, documents and trip order.
#include "FixtureImportacao.h"

#include "cte/CteScreens.h"
#include "cte/U_Cte.h"
#include "cte_import/U_CteImportarArquivoXMLDetalhe/U_CteImportarArquivoXMLDetalhe.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoImportacaoCte.h"
#include "dbside/routines/PkgCte.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Query.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_Datamodule_Library.h"

#include <gtest/gtest.h>

namespace zorva::cte_import_test {
namespace {

// Runs each test against its own demo database with the real import screens and a real console.
// SetUp loads the data and registers searches and screens before Ex_F_Cte creates the console, and
// ConsoleCte() then hands over the pointer. TearDown undoes the registrations, which live outside
// the fixture. script and db are members, so they outlive the console that TearDown frees.
class ConsoleImportacao : public ::testing::Test {
protected:
    // The routine registry is global, so one registration serves the whole suite.
    static void SetUpTestSuite() { dbside::registerPkgCte(db::RoutineRegistry::global()); }

    void SetUp() override
    {
        db.loadDemoData();
        dbside::loadCteDemoData(db);
        CriaPesquisasGlobais();
        registerCteScreens();
        registraImportacaoCTe();
        Ex_F_Cte(false);
        console = ConsoleCte();
        // A fatal failure here skips the test body but not TearDown, which is why TearDown tests
        // the pointer before freeing it.
        ASSERT_NE(console, nullptr);
    }

    void TearDown() override
    {
        // An empty factory takes the screen out of the registry again. Other tests in the same
        // process register a fake review form or expect none, and a leftover real one would change
        // their result.
        ServicoTela<TelaCteImportarArquivoXML>::Registra({});
        ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra({});
        setConsoleFactory({});
        if (console)
            console->Free();
        LiberaPesquisasGlobais();
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    TF_Cte* console = nullptr;
};

TEST_F(ConsoleImportacao, TheHandlerImportsAFileThroughTheReviewIntoAnAuthorisedCte)
{
    // Taken before the import, to compare with the list after the closing search.
    const int linhasAntes = console->cxgCTe->RowCount();
    QStringList obrigatorias;
    // Handlers are queued by form name and run when that form is shown, so all of them wait for
    // btnImportarXMLClick below.
    script.onModal(QStringLiteral("F_CteImportarArquivoXML"), [](test::FormDriver& f) {
        f.click(QStringLiteral("B_Arquivo"));
        f.click(QStringLiteral("B_Importar"));
        // A finished import closes the dialog itself. After a failed one it is still open, and
        // leaving it here lets the test go on to its expectations instead of staying in the modal
        // loop.
        if (f.isOpen())
            f.click(QStringLiteral("B_Sair"));
    });
    script.chooseOpenFile(caminhoArquivo(QStringLiteral("cte_rodoviario.xml")));
    script.onModal(QStringLiteral("F_CteImportarArquivoXMLDetalhe"), [&](test::FormDriver& f) {
        // Registered before the click on B_Incosistencias, because that click shows the list and
        // returns only after it is closed.
        script.onModal(QStringLiteral("F_CteImportarArquivoXMLDetalheInconsistencias"), [&](test::FormDriver& lista) {
            auto& grade = lista.find<ui::TcxGrid>(QStringLiteral("cxGrid1"));
            // Keeps only the rows of type "Obrigatório", in grid order; rows of other types do not
            // affect the expectation.
            for (int linha = 0; linha < grade.RowCount(); ++linha)
                if (grade.Row(linha).Value(QStringLiteral("TIPO_INCONSISTENCIA")).toString() == QStringLiteral("Obrigatório"))
                    obrigatorias << grade.Row(linha).Value(QStringLiteral("INCONSISTENCIA")).toString();
            lista.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("B_Incosistencias"));
        // With required data still open the review refuses the save, so the steps below have to
        // fill in category, payment, departure date and trip first.
        EXPECT_FALSE(f.find<ui::TSpeedButton>(QStringLiteral("B_Grava")).isEnabled());
        // F3 in the search form may already settle the choice and close it, so B_OK is clicked
        // only while the form is open.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](test::FormDriver& pesquisa) {
            pesquisa.type(QStringLiteral("Word_Search"), QStringLiteral("RODOVI"));
            pesquisa.pressKey(Qt::Key_F3);
            if (pesquisa.isOpen())
                pesquisa.click(QStringLiteral("B_OK"));
        });
        // The key press goes to the focused edit, so F3 opens the category search only from here.
        EXPECT_TRUE(f.focus(QStringLiteral("edtCodigoCategoria")));
        f.pressKey(Qt::Key_F3);
        f.choose(QStringLiteral("dbeFormaPagamento"), QStringLiteral("A Pagar"));
        // Digits only, day first: 16032017 is 16 March 2017.
        f.type(QStringLiteral("edtDataSaida"), QStringLiteral("16032017"));
        // The demo's freight order brings its trip.
        f.type(QStringLiteral("edtPedido"), QString::number(dbside::kDemoPedidoImportacao));
        EXPECT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
        // Queued before the save, since the confirmation comes from the import dialog once the
        // review has returned.
        script.acknowledge(kConfirmacaoImportacao);
        f.click(QStringLiteral("B_Grava"));
    });
    // The whole scripted conversation takes place inside this call.
    console->btnImportarXMLClick(nullptr);
    EXPECT_EQ(script.prompts().back().type, ui::mtInformation) << "the save is confirmed";

    EXPECT_EQ(obrigatorias.join(u'|').toStdString(), QStringList({QStringLiteral("Código da Viagem não informado"), QStringLiteral("Categoria não informada"),
                                         QStringLiteral("Forma Pagamento não informada"),
                                         QStringLiteral("Data Saída não informada")})
                                                          .join(u'|')
                                                          .toStdString())
        << "the demo registers hold the file's places and codes";
    // The user typed only the order, so id_cte_viagem can hold the demo trip only if the order
    // brought it. forma_pagamento 1 is the "A Pagar" chosen above.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"),
                       QStringLiteral("chave_acesso = '42170311222333000181570010000012341000012345' AND situacao = 'A' "
                                      "AND cte_importado_terceiro = 1 AND forma_pagamento = 1 AND id_categoria_cte = 1 "
                                      "AND id_cte_viagem = :viagem"),
                       {{"viagem", dbside::kDemoViagemImportacao}}),
              1);
    // The EXISTS leaves out cargo of the demo's own CT-es.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA c"),
                       QStringLiteral("EXISTS (SELECT 1 FROM ZORVA_FIS.CTE t WHERE t.id_cte = c.id_cte AND t.cte_importado_terceiro = 1)")),
              3);
    // Still one row for the trip: a second one would mean the import added a trip order instead of
    // using the order's own.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), QStringLiteral("id_cte_viagem = :viagem"),
                       {{"viagem", dbside::kDemoViagemImportacao}}),
              1)
        << "the order's trip order takes the CT-e";
    // The link is checked from both sides: the trip order names the CT-e and the CT-e names the
    // trip order.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE c"),
                       QStringLiteral("EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO vp WHERE vp.id_cte = c.id_cte\n"
                                      "               AND vp.id_cte_pedido = :pedido AND vp.id_cte_viagem_pedido = c.id_cte_viagem_pedido)"),
                       {{"pedido", dbside::kDemoPedidoImportacao}}),
              1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("cpf_cnpj = '55.667.788/0001-86'")), 1)
        << "the demo's addressee is found by the digits of its document, not registered again";
    // Fatal, because the fields read next come from the current row of this list.
    ASSERT_EQ(console->cxgCTe->RowCount(), 1) << "the list shows the CT-e just imported";
    EXPECT_EQ(console->MainTable->FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString(),
              QStringLiteral("42170311222333000181570010000012341000012345"));
    EXPECT_EQ(console->MainTable->FieldByName(QStringLiteral("DESC_ORIGEM")).AsString(), QStringLiteral("Importação"));
    console->B_Localiza->Click();
    EXPECT_EQ(console->cxgCTe->RowCount(), linhasAntes) << "the next search goes back to the list's own filter";
}

} // namespace
} // namespace zorva::cte_import_test
