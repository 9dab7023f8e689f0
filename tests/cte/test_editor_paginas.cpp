// The pages the editor shows for the CT-e in hand: by purpose and category, the previous
// documents by service type, the carried documents by the sender's document model, and the page
// a main page opens on.
#include "test_editor_fixture.h"

namespace zorva::cte_test {
namespace {

using Paginas = Editor;

TEST_F(Paginas, PurposeAndCategoryDecideThePages)
{
    struct Caso {
        const char* nome;
        // Columns that differ from the fixture's CT-e; an empty set is the normal CT-e.
        Values colunas;
        bool normal;
        bool substituicao;
        bool complemento;
        bool anulacao;
        bool subContratacao;
        bool cobranca;
        // Whether the sender's address and the payer's data can be edited; both follow the same
        // rule and only a complement closes them.
        bool partesLivres;
        bool chaveReferenciada;
    };
    // The last case shows that purpose and category work independently. The complement brings its
    // own page, hides the normal one and closes the parties, while category 2 shows the
    // subcontracting page and hides the billing page.
    const Caso casos[] = {
        {"normal", {}, true, false, false, false, false, true, true, true},
        {"complement", {{"TIPO_CTE", 1}}, false, false, true, false, false, true, false, true},
        {"annulment", {{"TIPO_CTE", 2}}, false, false, false, true, false, true, true, false},
        {"substitute from a trip", {{"TIPO_CTE", 3}, {"ORIGEM", "V"}}, true, true, false, false, false, true, true,
            true},
        {"subcontracted", {{"ID_CATEGORIA_CTE", 2}}, true, false, false, false, true, false, true, true},
        {"complement, subcontracted", {{"TIPO_CTE", 1}, {"ID_CATEGORIA_CTE", 2}}, false, false, true, false, true,
            false, false, true},
    };
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        cte(id, caso.colunas);
        altera(id++, [&](FormDriver& f, TF_CteDetalhe& e) {
            EXPECT_EQ(e.tbsCteNormal->TabVisible(), caso.normal);
            EXPECT_EQ(e.tbsCteSubstituicao->TabVisible(), caso.substituicao);
            EXPECT_EQ(e.tbsCteComplementoValores->TabVisible(), caso.complemento);
            EXPECT_EQ(e.tbsCteAnulacaoValores->TabVisible(), caso.anulacao);
            EXPECT_EQ(e.tbsDespesaSubContratacao->TabVisible(), caso.subContratacao);
            EXPECT_EQ(e.TabSheetCobranca->TabVisible(), caso.cobranca);
            EXPECT_EQ(e.grpEnderecoRemetente->isEnabled(), caso.partesLivres);
            EXPECT_EQ(e.pnlDadosTomador->isEnabled(), caso.partesLivres);
            EXPECT_TRUE(e.pnlRota->isEnabled()) << "the route stays open in a complement";
            // isVisibleTo asks about visibility relative to the editor, so the answer does not
            // depend on whether the editor's own window is on screen.
            EXPECT_EQ(e.dbeChaveAcessoReferenciada->isVisibleTo(&e), caso.chaveReferenciada);
            f.click(QStringLiteral("B_Sair"));
        });
    }
}

TEST_F(Paginas, ASubstitutePurposeTypedHereFallsBackToANormalCte)
{
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        // A known category is typed first, so that moving on does not raise the warning about an
        // empty one, which is not queued here.
        f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
        script.acknowledge(QStringLiteral("Atenção! Esta operação é Permitida Somente no Cadastro de Viagem."));
        f.choose(QStringLiteral("dbeFinalidadeEmissao"), QStringLiteral("CT-e Substituto"));
        // The refused choice is not kept in the field: the purpose is set to 0, a normal CT-e, and
        // the editor stays open for another choice.
        EXPECT_EQ(valor("TIPO_CTE").toInt(), 0);
        EXPECT_TRUE(f.isOpen());
        EXPECT_FALSE(e.tbsCteSubstituicao->TabVisible());

        // Shows that the refusal concerns the substitute only. A complement chosen in the same
        // editor is accepted and swaps the normal page for its own.
        f.choose(QStringLiteral("dbeFinalidadeEmissao"), QStringLiteral("CT-e de Complemento de Valores"));
        EXPECT_TRUE(e.tbsCteComplementoValores->TabVisible());
        EXPECT_FALSE(e.tbsCteNormal->TabVisible());
        descarta(f);
    });
}

TEST_F(Paginas, PreviousDocumentsShowForEveryServiceTypeButNormal)
{
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        // A new CT-e starts with the normal service type, so the page is hidden before any choice
        // is made.
        EXPECT_FALSE(e.tabSheetDocAnterior->TabVisible());
        f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
        f.choose(QStringLiteral("dbeTipoServico"), QStringLiteral("Redespacho"));
        EXPECT_EQ(valor("TIPO_SERVICO").toInt(), 2);
        EXPECT_TRUE(e.tabSheetDocAnterior->TabVisible());
        // Going back to the normal type must hide the page again, so visibility follows the
        // current value and not just the first change.
        f.choose(QStringLiteral("dbeTipoServico"), QStringLiteral("Normal"));
        EXPECT_FALSE(e.tabSheetDocAnterior->TabVisible());
        descarta(f);
    });
}

TEST_F(Paginas, TheSendersDocumentModelShowsOneDocumentPageAndDocumentsLockTheModel)
{
    struct Caso {
        int modelo;
        // Stores one document of model 01 for the CT-e, which is what locks the choice of model.
        bool notasEmPapel;
        const char* pagina;
        bool modeloLivre;
    };
    // The first case pairs sender's model 55 with a stored document of model 01. The page is still
    // tbsNfe, because it follows the sender's model and not that of the documents; the document
    // only locks the combo box.
    const Caso casos[] = {
        {55, true, "tbsNfe", false},
        {55, false, "tbsNfe", true},
        {1, false, "tbsNotaFiscal", true},
        {4, true, "tbsNotaFiscal", false},
        {99, false, "tbsOutros", true},
    };
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modelo);
        cte(id, {{"REMETENTE_MODELO_DOCUMENTO", caso.modelo}});
        if (caso.notasEmPapel)
            db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
                      {{"ID_CTE_DOCUMENTO", id}, {"ID_CTE", id}, {"MODELO_DOCUMENTO", "01"}, {"NUMERO", "3001"}});
        altera(id++, [&](FormDriver& f, TF_CteDetalhe& e) {
            // All three pages are checked against the expected name, so exactly one may be
            // visible.
            for (ui::TTabSheet* pagina : {e.tbsNfe, e.tbsNotaFiscal, e.tbsOutros})
                EXPECT_EQ(pagina->TabVisible(), pagina->objectName() == QLatin1String(caso.pagina))
                    << pagina->objectName().toStdString();
            EXPECT_EQ(e.pcDocumentos->ActivePage()->objectName(), QLatin1String(caso.pagina));
            EXPECT_EQ(e.lcbModeloDocumento->isEnabled(), caso.modeloLivre);
            // The Tag repeats the lock as a number: 1 while documents hold the model, 0 while it
            // is free.
            EXPECT_EQ(e.lcbModeloDocumento->Tag, caso.modeloLivre ? 0 : 1);
            f.click(QStringLiteral("B_Sair"));
        });
    }
}

TEST_F(Paginas, AMainPageOpensOnItsFirstPage)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        // The inner pages are first moved away from their starting page. Otherwise the checks
        // below would pass even if selecting a main page reset nothing.
        e.pgcServicosImpostos->setActivePage(e.tbsImpostosGeral);
        e.pgcImpostos->setActivePage(e.tbDifal);
        e.pcTransporte->setActivePage(e.tbsValePedagio);
        escolhe(e.pcPrincipal, e.tbsServicosImpostos);
        EXPECT_EQ(e.pgcServicosImpostos->ActivePage(), e.tbsPrestacaoServico);
        escolhe(e.pcPrincipal, e.tbsTransporte);
        EXPECT_EQ(e.pcTransporte->ActivePage(), e.tbsTransporteGeral);
        e.pcDados->setActivePage(e.tbsCteComplementoValores);
        escolhe(e.pcPrincipal, e.tbsDados);
        EXPECT_EQ(e.pcDados->ActivePage(), e.tbsGeral);
        escolhe(e.pcDados, e.tbsCteNormal);
        EXPECT_EQ(e.pcCteNormal->ActivePage(), e.tbsCarga);
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Paginas, SaveAndNewShowsTheEditorAgainForTheNextCte)
{
    qint64 primeiro = 0;
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        // Remembered because the same editor goes on to another CT-e, and the first one is looked
        // up in the database at the end.
        primeiro = valor("ID_CTE").toLongLong();
        f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
        f.focus(QStringLiteral("edtDataSaida"));
        // Leaves the data page, so that finding it active after B_Novo shows that the editor was
        // set back to its start.
        escolhe(e.pcPrincipal, e.tbsTransporte);
        f.click(QStringLiteral("B_Novo"));
        EXPECT_NE(valor("ID_CTE").toLongLong(), primeiro);
        EXPECT_EQ(console->MainTable->State(), db::DatasetState::Insert);
        EXPECT_EQ(e.pcPrincipal->ActivePage(), e.tbsDados);
        // The header lock belongs to the CT-e just saved and must not carry over to the next.
        EXPECT_FALSE(e.edtCodigoCategoria->ReadOnly());
        // Discards only the second CT-e. The first was saved by B_Novo, so the count after the
        // editor closes must still find it.
        descarta(f);
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("ID_CTE = :id"), {{"id", primeiro}}), 1);
}

} // namespace
} // namespace zorva::cte_test
