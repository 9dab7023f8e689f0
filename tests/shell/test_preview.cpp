// The preview window: generated once per showing, paged by buttons, typed page numbers and page
// keys, zoomed, and printed through the print dialog.
#include "test_listagem_fixture.h"

#include "interaction/ScriptedInteraction.h"
#include "shell/NumEdit.h"
#include "shell/U_Preview.h"
#include "platform/report/Report.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace zorva;
using ::testing::HasSubstr;

namespace {

// 150 rows of 5 mm under a 5 mm page header: three A4 pages, rows 1-54, 55-108, 109-150.
class PreviewTest : public ::testing::Test {
protected:
    PreviewTest()
    {
        for (int i = 1; i <= 150; ++i)
            linhas->append({QStringLiteral("Linha %1").arg(i, 3, 10, QChar(u'0'))});
        relatorio.page.margins = {10, 10, 10, 10};
        auto& titulo = relatorio.pageHeader().add<report::LabelItem>(QStringLiteral("Titulo"));
        titulo.text = QStringLiteral("Relatório de Teste");
        titulo.setGeometry(0, 0, 100, 5);
        relatorio.pageHeader().height = 5;
        auto& texto = relatorio.detail().add<report::FieldItem>(QStringLiteral("Texto"));
        texto.field = QStringLiteral("NOME");
        texto.setGeometry(0, 0, 100, 5);
        relatorio.detail().height = 5;
        relatorio.dataset = QStringLiteral("Linhas");
        relatorio.bind(QStringLiteral("Linhas"), linhas);
        relatorio.beforePrint = [this](report::Report&) { ++geracoes; };
    }

    // Shows the preview of the report and drives it; the driver closes it at the end.
    void mostra(const std::function<void(test::FormDriver&, TF_Preview&)>& conduz)
    {
        ui.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& f) {
            conduz(f, static_cast<TF_Preview&>(f.form()));
            f.click(QStringLiteral("B_Sair"));
        });
        MostraRelatorio(relatorio);
        EXPECT_TRUE(ui.scriptDone());
        EXPECT_EQ(F_Preview, nullptr);
    }

    static int pagina(TF_Preview& preview) { return preview.ppViewer1->AbsolutePageNo(); }

    std::shared_ptr<report::RowSource> linhas =
        std::make_shared<report::RowSource>(QStringList{QStringLiteral("NOME")});
    report::Report relatorio;
    int geracoes = 0;
    test::ScriptedInteraction ui;
};

TEST_F(PreviewTest, ShowingGeneratesOnceAndButtonsPageForwardAndBack)
{
    struct Passo {
        const char* botao;
        int pagina;
    };
    const Passo passos[] = {
        {"SpeedButton5", 2}, {"SpeedButton6", 3}, {"SpeedButton5", 3}, {"SpeedButton4", 2},
        {"SpeedButton3", 1}, {"SpeedButton4", 1}, {"SpeedButton6", 3},
    };
    mostra([&](test::FormDriver& f, TF_Preview& preview) {
        EXPECT_EQ(preview.ppViewer1->PageCount(), 3);
        EXPECT_EQ(pagina(preview), 1);
        EXPECT_EQ(preview.NumEdit1->Value(), 1);
        EXPECT_EQ(preview.L_Status->Caption(), QStringLiteral("Página 1 de 3"));
        EXPECT_EQ(preview.ActiveControl(), preview.NumEdit1);
        for (const Passo& passo : passos) {
            f.click(QString::fromLatin1(passo.botao));
            EXPECT_EQ(pagina(preview), passo.pagina) << passo.botao;
            EXPECT_EQ(preview.NumEdit1->Value(), passo.pagina) << passo.botao;
        }
        EXPECT_EQ(preview.L_Status->Caption(), QStringLiteral("Página 3 de 3"));
        EXPECT_THAT(test::textosPagina(preview.ppViewer1->Document(), 2).join(u'|').toStdString(),
                    HasSubstr("Linha 109"));
        // Leaving the page edit and coming back does not generate the report again.
        f.focus(QStringLiteral("cbZoom"));
        f.focus(QStringLiteral("NumEdit1"));
    });
    EXPECT_EQ(geracoes, 1);
}

TEST_F(PreviewTest, TypedPageNumberIsShownOnEnterOrWhenLeavingTheEdit)
{
    mostra([&](test::FormDriver& f, TF_Preview& preview) {
        f.type(QStringLiteral("NumEdit1"), QStringLiteral("3"));
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(pagina(preview), 3);
        EXPECT_EQ(preview.NumEdit1->Value(), 3);

        f.type(QStringLiteral("NumEdit1"), QStringLiteral("99"));
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(pagina(preview), 3) << "past the end: the last page";

        f.type(QStringLiteral("NumEdit1"), QStringLiteral("2"));
        f.focus(QStringLiteral("cbZoom"));
        EXPECT_EQ(pagina(preview), 2);
    });
}

TEST_F(PreviewTest, PageKeysScrollWithinAPageAndCrossToTheNextOrPrevious)
{
    mostra([&](test::FormDriver& f, TF_Preview& preview) {
        f.choose(QStringLiteral("cbZoom"), QStringLiteral("150%"));
        QScrollBar& vertical = *preview.ppViewer1->verticalScrollBar();
        QScrollBar& horizontal = *preview.ppViewer1->horizontalScrollBar();
        const int passo = vertical.singleStep();
        ASSERT_GT(vertical.maximum(), 10 * passo) << "the page must be taller than the window";
        ASSERT_GT(horizontal.maximum(), 0);

        struct Tecla {
            const char* caso;
            int tecla;
            Qt::KeyboardModifiers modificador;
            int pagina;
            int posicao; // -1: the bottom of the page
        };
        const Tecla teclas[] = {
            {"page down inside a page", Qt::Key_PageDown, Qt::NoModifier, 1, 10 * passo},
            {"page up inside a page", Qt::Key_PageUp, Qt::NoModifier, 1, 0},
            {"end: bottom of the page", Qt::Key_End, Qt::NoModifier, 1, -1},
            {"page down at the bottom: next page, top", Qt::Key_PageDown, Qt::NoModifier, 2, 0},
            {"page up at the top: previous page, bottom", Qt::Key_PageUp, Qt::NoModifier, 1, -1},
            {"home: top of the page", Qt::Key_Home, Qt::NoModifier, 1, 0},
            {"down: one step", Qt::Key_Down, Qt::NoModifier, 1, passo},
            {"up: one step back", Qt::Key_Up, Qt::NoModifier, 1, 0},
            {"ctrl+end: last page", Qt::Key_End, Qt::ControlModifier, 3, 0},
            {"ctrl+home: first page", Qt::Key_Home, Qt::ControlModifier, 1, 0},
        };
        for (const Tecla& t : teclas) {
            f.pressKey(t.tecla, t.modificador);
            EXPECT_EQ(pagina(preview), t.pagina) << t.caso;
            EXPECT_EQ(vertical.value(), t.posicao < 0 ? vertical.maximum() : t.posicao) << t.caso;
        }
        f.pressKey(Qt::Key_Right);
        EXPECT_EQ(horizontal.value(), horizontal.singleStep());
        f.pressKey(Qt::Key_Left);
        EXPECT_EQ(horizontal.value(), 0);
    });
}

TEST_F(PreviewTest, ZoomChoicesSetTheScaleAndReturnToThePageEdit)
{
    mostra([&](test::FormDriver& f, TF_Preview& preview) {
        TppViewer& viewer = *preview.ppViewer1;
        const auto escala = [&](const char* escolha) {
            f.choose(QStringLiteral("cbZoom"), QString::fromUtf8(escolha));
            EXPECT_EQ(preview.ActiveControl(), preview.NumEdit1) << escolha;
            return viewer.Scale();
        };
        EXPECT_DOUBLE_EQ(escala("Tamanho Normal"), escala("100%"));
        EXPECT_DOUBLE_EQ(escala("50%") * 2, escala("100%"));
        EXPECT_DOUBLE_EQ(escala("150%"), escala("100%") * 1.5);

        const QSize area = viewer.viewport()->size();
        escala("Largura da Página");
        EXPECT_NEAR(210 * viewer.Scale() + 60, area.width(), 1);
        escala("Página Inteira");
        EXPECT_LE(297 * viewer.Scale() + 60, area.height() + 1);
        EXPECT_LE(210 * viewer.Scale() + 60, area.width() + 1);
    });
}

TEST_F(PreviewTest, PrintsTheGeneratedPagesOnThePrinterOfTheDialog)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("impresso.pdf"));
    mostra([&](test::FormDriver& f, TF_Preview& preview) {
        ui.cancelPrint();
        QPrinter& impressora = preview.ppViewer1->Printer();
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo);
        f.click(QStringLiteral("B_Imprime"));
        EXPECT_FALSE(QFile::exists(arquivo)) << "the dialog was cancelled";

        ui.confirmPrint(QString(), 1);
        f.click(QStringLiteral("Imprime1"));
    });
    EXPECT_EQ(geracoes, 1) << "printing uses the pages already generated";
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(test::defeitosPdf(arquivo), QString());
    EXPECT_EQ(test::paginasPdf(arquivo), 3);
    const std::string segunda = test::textoPdf(arquivo, 2).toStdString();
    EXPECT_THAT(segunda, HasSubstr("Relatório de Teste"));
    EXPECT_THAT(segunda, HasSubstr("Linha 055"));
    EXPECT_THAT(segunda, HasSubstr("Linha 108"));
}

} // namespace
