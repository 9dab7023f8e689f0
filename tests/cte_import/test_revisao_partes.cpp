// The review form's parties and documents: the taker of its role, the page of the sender's
// document model.
#include "FixtureRevisao.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"

namespace zorva::cte_import_test {
namespace {

// The taker's page shows the party whose role it plays, its documents with their punctuation.
struct CasoTomador {
    const char* nome;
    const char* arquivo;
    const char* razaoSocial;
    const char* fantasia;
    const char* documento;
    const char* inscricao;
};

class TomadorRevisao : public RevisaoImportacao, public ::testing::WithParamInterface<CasoTomador> {};

TEST_P(TomadorRevisao, ShowsThePartyOfItsRole)
{
    const CasoTomador& caso = GetParam();
    importa(QLatin1String(caso.arquivo), [&](test::FormDriver& f) {
        EXPECT_EQ(texto(f, "edtTomadorRazaoSocial"), QLatin1String(caso.razaoSocial));
        EXPECT_EQ(texto(f, "edtTomadorFantasia"), QLatin1String(caso.fantasia));
        EXPECT_EQ(texto(f, "edtTomadorCpfCnpj"), QLatin1String(caso.documento));
        EXPECT_EQ(texto(f, "edtTomadorInscricao"), QLatin1String(caso.inscricao));
        f.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Papeis, TomadorRevisao,
    ::testing::Values(CasoTomador{"remetente", "cte_pessoa_fisica.xml", "COOPERATIVA AGROINDUSTRIAL OESTE", "COOPEROESTE",
                                  "123.456.789-09", ""},
                      CasoTomador{"destinatario", "cte_rodoviario.xml", "ATACADISTA PAULISTA LTDA", "", "55.667.788/0001-86",
                                  "110.444.555.111"},
                      CasoTomador{"outro", "cte_toma4.xml", "DISTRIBUIDORA LITORAL LTDA", "DISTRILITORAL", "66.778.899/0001-86",
                                  "255.555.666"}),
    test::CaseName());

// The sender's document model decides the one document page shown.
struct CasoDocumentos {
    const char* nome;
    const char* arquivo;
    const char* pagina;
    const char* grade;
    int linhas;
    const char* primeira; // the first row's cells, as shown
    int cargas;
};

class DocumentosRevisao : public RevisaoImportacao, public ::testing::WithParamInterface<CasoDocumentos> {};

TEST_P(DocumentosRevisao, ShowOnlyThePageOfTheSendersModel)
{
    const CasoDocumentos& caso = GetParam();
    importa(QLatin1String(caso.arquivo), [&](test::FormDriver& f) {
        for (const char* pagina : {"tbsNFe", "tbsNotaFiscal", "tbsOutros"})
            EXPECT_EQ(f.find<ui::TTabSheet>(QLatin1String(pagina)).TabVisible(), QLatin1String(pagina) == QLatin1String(caso.pagina))
                << pagina;
        EXPECT_EQ(f.find<ui::TPageControl>(QStringLiteral("PgC_Documentos")).ActivePage()->objectName(), QLatin1String(caso.pagina));
        auto& grade = f.find<ui::TcxGrid>(QLatin1String(caso.grade));
        ASSERT_EQ(grade.RowCount(), caso.linhas);
        QStringList celulas;
        for (int coluna = 0; coluna < grade.ColumnCount(); ++coluna)
            celulas << grade.CellText(0, coluna);
        EXPECT_EQ(celulas.join(u'|').toStdString(), caso.primeira);
        EXPECT_EQ(f.find<ui::TcxGrid>(QStringLiteral("grdCarga")).RowCount(), caso.cargas);
        f.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Modelos, DocumentosRevisao,
    ::testing::Values(CasoDocumentos{"outros", "cte_rodoviario.xml", "tbsOutros", "grdOutros", 1,
                                     "778|14/03/2017|22/03/2017|4.200,00", 3},
                      CasoDocumentos{"nota_fiscal", "cte_toma4.xml", "tbsNotaFiscal", "grdNotaFiscal", 1,
                                     "3|4521|13/03/2017|960,00|0,00|8.000,00", 1},
                      CasoDocumentos{"nfe", "cte_assinado.xml", "tbsNFe", "grdNFe", 60,
                                     "42170322334455000186550010000000011000000001|000000001||", 3}),
    test::CaseName());

} // namespace
} // namespace zorva::cte_import_test
