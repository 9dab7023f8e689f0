// The console's list: what its creation and first show choose, how each filter box narrows the
// list, the row colours by state, the marks (which never write), and the export of the grid.
#include "test_console_fixture.h"

#include "../platform/office/SpreadsheetReader.h"
#include "dbside/demo/DemoCte.h"
#include "platform/ui/Colors.h"

#include <QAbstractItemView>
#include <QTemporaryDir>

namespace zorva::cte_test {
namespace {

// ---- Creation and first show ----

TEST_F(Console, OpensOnTheSessionsCompanyItsIssuerAndTodaysCtesInEveryState)
{
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"),
              {{"MASCARA_CPF", "999.999.999-99"}, {"MASCARA_CNPJ", "99.999.999/9999-99"}});
    ctesDeHoje();
    cte(6, {{"DATA_EMISSAO", hoje.addDays(-1)}});
    cte(7, {{"CODIGO_EMPRESA", 2}});
    db.connection().setSessionValue(QLatin1String(dbside::kSessionCompany), 2);
    cte(8, {{"CODIGO_EMPRESA", 2}, {"SITUACAO", "A"}});

    TF_Cte& tela = mostra();
    EXPECT_EQ(tela.Caption(), QStringLiteral("Conhecimento de Transporte Eletronico - CTe"));
    EXPECT_EQ(tela.dblEmpresa->currentText(), QStringLiteral("( 02) FILIAL")) << "the session's company";
    EXPECT_EQ(tela.edtEmitente->Value(), 910);
    EXPECT_EQ(tela.lblEmitenteNome->Caption(), QStringLiteral("TRANSPORTES DEMO LTDA"));
    EXPECT_EQ(tela.MASK_CPF, QStringLiteral("999.999.999-99"));
    EXPECT_EQ(tela.MASK_CNPJ, QStringLiteral("99.999.999/9999-99"));
    EXPECT_EQ(tela.MainTable->FieldByName(QStringLiteral("RETIRADA_CNPJ")).EditMask(), tela.MASK_CNPJ);
    EXPECT_TRUE(tela.ckbPeriodo->Checked());
    EXPECT_EQ(tela.edtDataInicial->Date(), hoje.date());
    EXPECT_EQ(tela.edtDataFinal->Date(), hoje.date());
    for (const ui::TCheckBox* caixa : {tela.CkbEmEmissao, tela.CkbEmitidas, tela.CkbDenegado, tela.CkbCancelado})
        EXPECT_TRUE(caixa->Checked()) << caixa->objectName().toStdString();
    EXPECT_EQ(lista(), (QList<qint64>{7, 8}));
    EXPECT_EQ(tela.v_origem, QStringLiteral("N"));
    EXPECT_FALSE(tela.emProcessoSubstituicao);
}

TEST_F(Console, ACompanyWithoutIssuerLeavesTheIssuerAtZeroAndRefusesNewAndAlter)
{
    empresa(3, "SEM EMISSOR", QVariant());
    db.connection().setSessionValue(QLatin1String(dbside::kSessionCompany), 3);
    TF_Cte& tela = mostra();
    EXPECT_EQ(tela.edtEmitente->Value(), 0);
    EXPECT_TRUE(tela.lblEmitenteNome->Caption().isEmpty());
    EXPECT_TRUE(lista().isEmpty());

    for (ui::TSpeedButton* botao : {tela.B_Novo, tela.B_Altera, tela.btnCopiar, tela.btnCartaCorrecaoCTe}) {
        script.acknowledge(QStringLiteral("Atenção! Informe o Emitente!"));
        botao->Click();
    }
    EXPECT_TRUE(editor.chamadas.isEmpty());
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Console, ChangingTheCompanyTakesItsIssuerWithoutReloading)
{
    empresa(3, "SEM EMISSOR", QVariant());
    db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 4}, {"EMITENTE_ID_ENTIDADE", 11}});
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 4}, {"RAZAO_SOCIAL", "OUTRA"}});
    ctesDeHoje();
    mostra();
    test::FormDriver f = driver();

    f.choose(QStringLiteral("dblEmpresa"), QStringLiteral("( 04) OUTRA"));
    EXPECT_EQ(console->edtEmitente->Value(), 911);
    EXPECT_EQ(console->lblEmitenteNome->Caption(), QStringLiteral("OUTRA TRANSPORTADORA"));
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5})) << "a new company waits for the next reload";

    f.choose(QStringLiteral("dblEmpresa"), QStringLiteral("( 03) SEM EMISSOR"));
    EXPECT_EQ(console->edtEmitente->Value(), 0);
    EXPECT_TRUE(console->lblEmitenteNome->Caption().isEmpty());
    console->B_Localiza->Click();
    EXPECT_TRUE(lista().isEmpty());
}

// The arrow keys on the closed company box choose the next company: its issuer follows, as a
// pick from the open list does.
TEST_F(Console, ArrowKeysOnTheClosedCompanyBoxTakeTheIssuerShown)
{
    db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 4}, {"EMITENTE_ID_ENTIDADE", 11}});
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 4}, {"RAZAO_SOCIAL", "OUTRA"}});
    mostra();
    test::FormDriver f = driver();
    ASSERT_TRUE(f.focus(QStringLiteral("dblEmpresa")));
    const QString inicio = console->dblEmpresa->currentText();
    const double emitenteInicial = console->edtEmitente->Value();
    const int passos = console->dblEmpresa->findText(QStringLiteral("( 04) OUTRA")) - console->dblEmpresa->currentIndex();
    ASSERT_GT(passos, 0);
    for (int i = 0; i < passos; ++i)
        f.pressKey(Qt::Key_Down);
    ASSERT_EQ(console->dblEmpresa->currentText(), QStringLiteral("( 04) OUTRA"));
    EXPECT_FALSE(console->dblEmpresa->view()->isVisible()) << "the list stayed closed";
    EXPECT_EQ(console->edtEmitente->Value(), 911);
    EXPECT_EQ(console->lblEmitenteNome->Caption(), QStringLiteral("OUTRA TRANSPORTADORA"));
    for (int i = 0; i < passos; ++i)
        f.pressKey(Qt::Key_Up);
    EXPECT_EQ(console->dblEmpresa->currentText(), inicio);
    EXPECT_EQ(console->edtEmitente->Value(), emitenteInicial);
}

// ---- Filters ----

class ConsoleFiltros : public Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        ctesDeHoje();
        cte(6, {{"DATA_EMISSAO", hoje.addDays(-1)}});
        cte(7, {{"EMITENTE_ID_ENTIDADE", 11}});
        cte(8, {{"SITUACAO", "A"}, {"SUBCONTRATADO_ID_ENTIDADE", 20}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE"), {{"SEQUENCIAL_CARTA_FRETE", 1}, {"NUMERO_CARTA_FRETE", 555}, {"ID_CTE", 8}});
        cte(9);
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"), {{"ID_CTE_VEICULO", 1}, {"ID_CTE", 9}, {"CODIGO_EQUIPAMENTO", 77}});
        cte(10);
        db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
                  {{"ID_CTE_DOCUMENTO", 1}, {"ID_CTE", 10}, {"NFE_CHAVE_ACESSO", "42260311222333000181550010000001231000001234"}});
        cte(11, {{"CODIGO_EMPRESA", 2}});
    }
};

TEST_F(ConsoleFiltros, EachBoxNarrowsTheListOnTheNextReload)
{
    struct Caso {
        const char* nome;
        std::function<void(TF_Cte&)> muda;
        QList<qint64> esperado;
        bool recarregaSozinho; // the state boxes reload by themselves
    };
    const QList<qint64> primeira{1, 2, 3, 4, 5, 8, 9, 10};
    const QDate ontem = hoje.date().addDays(-1);
    const Caso casos[] = {
        {"the first list", [](TF_Cte&) {}, primeira, false},
        {"typing box off hides typing and processing", [](TF_Cte& t) { t.CkbEmEmissao->setChecked(false); },
         {3, 4, 5, 8}, true},
        {"authorised box off", [](TF_Cte& t) { t.CkbEmitidas->setChecked(false); }, {1, 2, 4, 5, 9, 10}, true},
        {"denied box off", [](TF_Cte& t) { t.CkbDenegado->setChecked(false); }, {1, 2, 3, 5, 8, 9, 10}, true},
        {"cancelled box off", [](TF_Cte& t) { t.CkbCancelado->setChecked(false); }, {1, 2, 3, 4, 8, 9, 10}, true},
        {"no period", [](TF_Cte& t) { t.ckbPeriodo->setChecked(false); }, {1, 2, 3, 4, 5, 6, 8, 9, 10}, false},
        {"yesterday only",
         [&](TF_Cte& t) {
             t.edtDataInicial->setDate(ontem);
             t.edtDataFinal->setDate(ontem);
         },
         {6}, false},
        {"yesterday to today: both days",
         [&](TF_Cte& t) {
             t.edtDataInicial->setDate(ontem);
             t.edtDataFinal->setDate(hoje.date());
         },
         {1, 2, 3, 4, 5, 6, 8, 9, 10}, false},
        {"the day before yesterday to yesterday",
         [&](TF_Cte& t) {
             t.edtDataInicial->setDate(ontem.addDays(-1));
             t.edtDataFinal->setDate(ontem);
         },
         {6}, false},
        {"another issuer", [](TF_Cte& t) { t.edtEmitente->setValue(911); }, {7}, false},
        {"CT-e number", [](TF_Cte& t) { t.edtCTe->setValue(3); }, {3}, false},
        {"freight letter", [](TF_Cte& t) { t.edtCarta->setValue(555); }, {8}, false},
        {"vehicle", [](TF_Cte& t) { t.edtVeiculo->setValue(77); }, {9}, false},
        {"shipped invoice", [](TF_Cte& t) { t.edtNotaEmbarcada->setValue(123); }, {10}, false},
    };
    for (const Caso& caso : casos) {
        TF_Cte& tela = mostra();
        caso.muda(tela);
        EXPECT_EQ(lista(), caso.recarregaSozinho ? caso.esperado : primeira) << caso.nome << ", before the reload";
        tela.B_Localiza->Click();
        EXPECT_EQ(lista(), caso.esperado) << caso.nome;
    }
}

TEST_F(ConsoleFiltros, AnotherCompanyListsItsOwnCtes)
{
    mostra();
    driver().choose(QStringLiteral("dblEmpresa"), QStringLiteral("( 02) FILIAL"));
    console->B_Localiza->Click();
    EXPECT_EQ(lista(), (QList<qint64>{11}));
}

TEST_F(ConsoleFiltros, TheDateEditsFollowThePeriodBox)
{
    TF_Cte& tela = mostra();
    for (bool periodo : {false, true}) {
        tela.ckbPeriodo->setChecked(periodo);
        for (const ui::TcxDateEdit* data : {tela.edtDataInicial, tela.edtDataFinal}) {
            EXPECT_EQ(data->isEnabled(), periodo);
            EXPECT_EQ(data->ReadOnly(), !periodo);
            EXPECT_EQ(data->Color(), periodo ? ui::clWhite : ui::clMenu);
        }
    }
}

// ---- Row colours ----

TEST_F(Console, RowsTakeTheColourOfTheBoxListingTheirState)
{
    ctesDeHoje();
    TF_Cte& tela = mostra();
    const std::tuple<ui::TCheckBox*, const char*, ui::TColor> caixas[] = {
        {tela.CkbEmEmissao, "Digitação", ui::clBlack},
        {tela.CkbEmitidas, "Autorizado", ui::clGreen},
        {tela.CkbCancelado, "Cancelado", ui::clRed},
        {tela.CkbDenegado, "Denegado", ui::clPurple},
    };
    for (const auto& [caixa, legenda, cor] : caixas) {
        EXPECT_EQ(caixa->text(), QString::fromUtf8(legenda));
        EXPECT_EQ(CorFonte(caixa), cor) << legenda;
    }
    const std::pair<qint64, ui::TColor> linhas[] = {
        {1, ui::clBlack}, {2, ui::clBlack}, {3, ui::clGreen}, {4, ui::clPurple}, {5, ui::clRed}};
    for (const auto& [id, cor] : linhas)
        for (int coluna : {1, 6, 12})
            EXPECT_EQ(tela.cxgCTe->CellStyle(linhaDe(id), coluna).FontColor, cor) << "CT-e " << id << ", column " << coluna;
}

TEST_F(Console, TheDeniedBoxShowsWhatThePackageSaysAndPaintsItsRowsSo)
{
    db.replaceRoutine(QStringLiteral("ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO_TELAS"),
                      [](db::Connection&, db::RoutineArgs& a) -> QVariant {
                          a.resize(2);
                          const bool negado = a[0].toString() == QLatin1String("G");
                          a[0] = negado ? QStringLiteral("Uso Denegado") : QStringLiteral("Outra");
                          a[1] = negado ? QStringLiteral("$00AA5500") : QStringLiteral("clTeal");
                          return {};
                      },
                      {db::ParamMode::InOut, db::ParamMode::Out});
    ctesDeHoje();
    TF_Cte& tela = mostra();
    EXPECT_EQ(tela.CkbDenegado->text(), QStringLiteral("Uso Denegado"));
    EXPECT_EQ(CorFonte(tela.CkbDenegado), ui::TColor(0x00AA5500));
    EXPECT_EQ(tela.cxgCTe->CellStyle(linhaDe(4), 1).FontColor, ui::TColor(0x00AA5500));
    EXPECT_EQ(tela.cxgCTe->CellStyle(linhaDe(1), 1).FontColor, ui::clTeal);
}

TEST(ConsoleCores, ColourNamesNumbersAndRefusals)
{
    const std::pair<const char*, ui::TColor> casos[] = {
        {"clGreen", ui::clGreen}, {"CLNAVY", ui::clNavy}, {" clRed ", ui::clRed}, {"255", ui::clRed},
        {"$00FF0000", ui::clBlue}, {"clWindowText", ui::clWindowText}};
    for (const auto& [nome, cor] : casos)
        EXPECT_EQ(CorPorNome(QLatin1String(nome)), cor) << nome;
    EXPECT_THROW(CorPorNome(QStringLiteral("verde")), std::runtime_error);
}

// ---- Marks ----

class ConsoleMarcas : public Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        ctesDeHoje();
        mostra();
    }

    QString destinatario(qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT DESTINATARIO_RAZAO_SOCIAL FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"),
                         {{"id", id}}).toString();
    }
};

TEST_F(ConsoleMarcas, InvertingFlipsEveryMarkWithoutReloading)
{
    marca(1);
    marca(3);
    EXPECT_EQ(marcados(), (QList<qint64>{1, 3}));
    cte(6);
    console->b_InverterSelecao->Click();
    EXPECT_EQ(marcados(), (QList<qint64>{2, 4, 5}));
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5})) << "not reloaded";
    EXPECT_FALSE(console->MainTable->ControlsDisabled());
}

TEST_F(ConsoleMarcas, SelectAllAndUnselectAllReloadFirst)
{
    marca(2);
    cte(6);
    console->b_SelecionarTodos->Click();
    EXPECT_EQ(marcados(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE WHERE ID_CTE = 6"));
    console->b_DesmarcarTodos->Click();
    EXPECT_EQ(lista(), (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(marcados().isEmpty());
    EXPECT_FALSE(console->MainTable->ControlsDisabled());
}

TEST_F(ConsoleMarcas, MarksWriteNothingEvenWhenAnotherCteIsSaved)
{
    marca(1);
    console->b_InverterSelecao->Click();
    marca(3);
    EXPECT_FALSE(console->MainTable->UpdatesPending());

    // someone else changes the marked CT-es meanwhile; then this console saves CT-e 3 (the save
    // rules are not what this is about: the fixture's rows would not pass them)
    console->MainTable->BeforePost = nullptr;
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET DESTINATARIO_RAZAO_SOCIAL = 'OUTRO USUARIO' WHERE ID_CTE IN (2, 4)"));
    ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), 3));
    console->MainTable->Edit();
    console->MainTable->FieldByName(QStringLiteral("DESTINATARIO_RAZAO_SOCIAL")).SetAsString(QStringLiteral("MERCADO SUL"));
    console->MainTable->Post();
    console->MainTable->ApplyUpdates();
    console->MainTable->CommitUpdates();

    EXPECT_EQ(destinatario(3), QStringLiteral("MERCADO SUL"));
    EXPECT_EQ(destinatario(2), QStringLiteral("OUTRO USUARIO"));
    EXPECT_EQ(destinatario(4), QStringLiteral("OUTRO USUARIO"));
}

// ---- Export ----

TEST_F(Console, ExportsTheGridOnlyWhenItHasRows)
{
    TF_Cte& tela = mostra();
    tela.btnExportaExcel->Click(); // nothing to export: no dialog at all
    EXPECT_TRUE(script.prompts().empty());

    ctesDeHoje();
    tela.B_Localiza->Click();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ctes.xlsx"));
    script.chooseSaveFile(arquivo).acknowledge(QStringLiteral("Exportação do grid concluída."));
    tela.btnExportaExcel->Click();
    ASSERT_TRUE(QFileInfo(arquivo).size() > 0);
    if (!office::testing::readerAvailable())
        GTEST_SKIP() << "/usr/bin/python3 with xlrd is not installed";
    const QJsonArray linhas = office::testing::readBack(arquivo)[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(linhas.size(), 6) << "the titles and five CT-es";
    QStringList titulos;
    for (const QJsonValue celula : linhas[0].toArray())
        titulos << celula.toArray()[1].toString();
    EXPECT_TRUE(titulos.contains(QStringLiteral("Número CTe")));
    EXPECT_TRUE(titulos.contains(QStringLiteral("N º Viagem")));
    EXPECT_FALSE(titulos.contains(QStringLiteral("ID_CTE"))) << "the hidden column stays out";
}

// ---- The demo database ----

TEST(ConsoleDemo, OpensOnTheDemoDataAndPaints)
{
    test::ScriptedInteraction script;
    test::TestDatabase db;
    db.loadDemoData();
    db.loadCteDemoData();
    CriaPesquisasGlobais();
    registerCteScreens();
    Ex_F_Cte(false);
    TF_Cte* tela = ConsoleCte();
    ASSERT_NE(tela, nullptr);
    EXPECT_GT(tela->cxgCTe->RowCount(), 0);
    const QPixmap imagem = tela->grab();
    EXPECT_FALSE(imagem.isNull());
    EXPECT_GT(imagem.width(), 600);
    setConsoleFactory({});
    tela->Free();
    EXPECT_EQ(F_Cte, nullptr);
    LiberaPesquisasGlobais();
}

} // namespace
} // namespace zorva::cte_test
