// The review form's parties and documents: the taker of its role, the page of the sender's
// document model.
#include "FixtureRevisao.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"

#include <QCalendarWidget>
#include <QHeaderView>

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
        // Nothing is cut: each column is as wide as its title and its first row's text.
        const QFontMetrics titulo(grade.horizontalHeader()->font());
        for (int coluna = 0; coluna < grade.ColumnCount(); ++coluna) {
            EXPECT_GE(grade.columnWidth(coluna), titulo.horizontalAdvance(grade.Columns(coluna).Title())) << coluna;
            EXPECT_GE(grade.columnWidth(coluna), QFontMetrics(grade.font()).horizontalAdvance(grade.CellText(0, coluna))) << coluna;
        }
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


// The form opens on "Dados" / "Geral" and the sender's data; the pages carry the Part's captions
// in order, and arriving at the sender's documents reads them again.
TEST_F(RevisaoImportacao, PagesOpenOnTheDataAndTheSendersDocumentsAreReadOnArrival)
{
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        auto& principal = f.find<ui::TPageControl>(QStringLiteral("PgC_Principal"));
        QStringList titulos;
        for (int i = 0; i < principal.PageCount(); ++i)
            titulos << principal.Pages(i)->Caption();
        EXPECT_EQ(titulos.join(u'|'), QStringLiteral("Dados|Remetente|Destinatário|Expedidor|Recebedor|Tomador|Impostos|Observação"));
        EXPECT_EQ(principal.ActivePage()->objectName(), QStringLiteral("tbsDados"));
        EXPECT_EQ(f.find<ui::TPageControl>(QStringLiteral("PgC_Dados")).ActivePage()->objectName(), QStringLiteral("tbsGeral"));
        EXPECT_EQ(f.find<ui::TPageControl>(QStringLiteral("PgC_Remetente")).ActivePage()->objectName(),
                  QStringLiteral("tbsDadosRemetente"));
        EXPECT_TRUE(f.find<QWidget>(QStringLiteral("dbeFormaPagamento")).isVisible()) << "the payment form is on \"Geral\"";

        // A document staged after the form opened shows once the user arrives at the documents.
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.TEMP_CTE_DOCUMENTO (ID_TEMP_CTE_DOCUMENTO, ID_TEMP_CTE, NUMERO, VALOR_TOTAL)\n"
                               "SELECT MAX(ID_TEMP_CTE_DOCUMENTO) + 1, MAX(ID_TEMP_CTE), '779', 10 FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO"));
        auto& grade = f.find<ui::TcxGrid>(QStringLiteral("grdOutros"));
        EXPECT_EQ(grade.RowCount(), 1);
        abrePaginaDe(f, "grdOutros");
        EXPECT_EQ(grade.RowCount(), 2);
        EXPECT_TRUE(grade.isVisible());
        f.click(QStringLiteral("B_Sair"));
    });
}

// A day picked in the exit date's calendar is written back as the calendar closes, before the
// field is left, and checked again: its mandatory entry goes.
TEST_F(RevisaoImportacao, ADayPickedInTheCalendarIsWrittenBack)
{
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        const auto faltaDataSaida = [this] {
            return db.count(QStringLiteral("ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE"), QStringLiteral("CAMPO = 'DATA_SAIDA'"));
        };
        ASSERT_EQ(faltaDataSaida(), 1);
        ASSERT_TRUE(f.focus(QStringLiteral("edtDataSaida")));
        auto& data = f.find<ui::TcxDBDateEdit>(QStringLiteral("edtDataSaida"));
        QCalendarWidget* calendario = data.calendarWidget();
        // The empty box's calendar opens on the workstation's month.
        script.setNow(QDateTime(QDate(2017, 3, 18), QTime(10, 0)));
        calendario->window()->show();
        EXPECT_EQ(calendario->yearShown(), 2017);
        EXPECT_EQ(calendario->monthShown(), 3);
        calendario->window()->hide();
        calendario->setSelectedDate(QDate(2017, 3, 20));
        emit calendario->clicked(QDate(2017, 3, 20));
        EXPECT_EQ(data.Date(), QDate(2017, 3, 20));
        EXPECT_EQ(gravado("DATA_SAIDA").toDateTime().date(), QDate(2017, 3, 20));
        EXPECT_EQ(faltaDataSaida(), 0);
        f.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::cte_import_test
