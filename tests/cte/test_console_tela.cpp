// The console as a user meets it: the company box picked with the mouse or the keyboard gives
// the new company's issuer; an issuer name of usual length and every origin of the grid are read
// whole, and a long issuer name is cut beside its box instead of widening the window or squeezing
// the box (checked on a picture of the window).
#include "test_console_fixture.h"

#include "interaction/GridColumns.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace zorva::cte_test {
namespace {

const QString kNomeLongo = QStringLiteral(
    "TRANSPORTADORA RODOVIÁRIA DE CARGAS INTERESTADUAIS E INTERNACIONAIS DO SUL DO BRASIL LTDA");

class ConsoleTela : public Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        empresa(3, "EMPRESA DE NOME LONGO", 40);
        entidade(40, 1002, kNomeLongo.toUtf8().constData(), true);
        mostra();
    }

    // Opens the company list with the keyboard.
    void abreLista()
    {
        console->setActiveControl(console->dblEmpresa);
        QTest::keyClick(console->dblEmpresa, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(console->dblEmpresa->view()->isVisible());
    }

    void clicaEmpresa(const QString& razao)
    {
        abreLista();
        QAbstractItemView* lista = console->dblEmpresa->view();
        const int linha = console->dblEmpresa->findText(razao, Qt::MatchEndsWith);
        ASSERT_GE(linha, 0) << razao.toStdString();
        const QPoint ponto = lista->visualRect(lista->model()->index(linha, 0)).center();
        QTest::mouseMove(lista->viewport(), ponto);
        QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, ponto);
        QApplication::processEvents();
    }

    // Moves through the open list with the arrows and picks with Enter.
    void escolheComTeclado(int passos)
    {
        abreLista();
        for (int i = 0; i < std::abs(passos); ++i)
            QTest::keyClick(console->dblEmpresa->view(), passos > 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(console->dblEmpresa->view(), Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(ConsoleTela, TheCompanyPickedGivesItsOwnIssuerByMouseAndByKeyboard)
{
    clicaEmpresa("EMPRESA DE NOME LONGO");
    EXPECT_EQ(console->dblEmpresa->KeyValue().toInt(), 3);
    EXPECT_EQ(console->edtEmitente->Value(), 1002);
    EXPECT_EQ(console->lblEmitenteNome->Caption(), kNomeLongo);

    clicaEmpresa(") TRANSPORTES DEMO");
    EXPECT_EQ(console->edtEmitente->Value(), 910);
    EXPECT_EQ(console->lblEmitenteNome->Caption(), "TRANSPORTES DEMO LTDA");

    const int daDemo = console->dblEmpresa->currentIndex();
    const int daLonga = console->dblEmpresa->findText("EMPRESA DE NOME LONGO", Qt::MatchEndsWith);
    escolheComTeclado(daLonga - daDemo);
    EXPECT_EQ(console->edtEmitente->Value(), 1002) << "the issuer of the company just chosen";
    escolheComTeclado(daDemo - daLonga);
    EXPECT_EQ(console->edtEmitente->Value(), 910);
}

// The grid's name columns take the width of their text: a long issuer name is read whole.
TEST_F(ConsoleTela, TheGridShowsALongIssuerNameWhole)
{
    clicaEmpresa("EMPRESA DE NOME LONGO");
    cte(9, {{"CODIGO_EMPRESA", 3}, {"EMITENTE_ID_ENTIDADE", 40}, {"EMITENTE_RAZAO_SOCIAL", kNomeLongo}});
    console->B_Localiza->Click();
    ASSERT_EQ(lista(), QList<qint64>{9});
    ASSERT_EQ(console->cxgCTe->Row(0).DisplayText(QStringLiteral("EMITENTE_RAZAO_SOCIAL")), kNomeLongo);
    const int coluna = console->cxgCTe->ColumnByField(QStringLiteral("EMITENTE_RAZAO_SOCIAL"))->Index();
    EXPECT_GE(console->cxgCTe->columnWidth(coluna), QFontMetrics(console->cxgCTe->font()).horizontalAdvance(kNomeLongo));
}

// The demo's issuer names, as long as a carrier's usually are, are read whole beside their box,
// inside the window; and each column of the grid holds its title and texts, the origin's longest,
// "Importação", included.
TEST_F(ConsoleTela, AnIssuerNameOfUsualLengthAndEveryOriginAreReadWhole)
{
    const QString nome = QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL");
    empresa(4, "TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL", 41);
    entidade(41, 1041, nome.toUtf8().constData(), true);
    mostra(); // the company list as a console opened now reads it
    clicaEmpresa(QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA - FILIAL"));
    ASSERT_EQ(console->lblEmitenteNome->Caption(), nome);
    const QLabel& rotulo = *console->lblEmitenteNome;
    EXPECT_GE(rotulo.width(), rotulo.fontMetrics().horizontalAdvance(nome)) << "the name is read whole";
    EXPECT_LE(rotulo.mapTo(console.get(), QPoint(rotulo.width(), 0)).x(), console->width()) << "inside the window";
    // The console takes the laptop's whole width, so that its list's columns show.
    EXPECT_EQ(console->frameGeometry().width(), QGuiApplication::primaryScreen()->availableGeometry().width());

    cte(9, {{"CODIGO_EMPRESA", 4}, {"EMITENTE_ID_ENTIDADE", 41}, {"ORIGEM", "I"}});
    cte(10, {{"CODIGO_EMPRESA", 4}, {"EMITENTE_ID_ENTIDADE", 41}, {"ORIGEM", "V"}});
    console->B_Localiza->Click();
    ASSERT_EQ(lista().size(), 2);
    const QStringList cortadas = test::cutColumns(*console->cxgCTe);
    EXPECT_TRUE(cortadas.isEmpty()) << "cut: " << cortadas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(console->cxgCTe->Row(linhaDe(9)).DisplayText(QStringLiteral("DESC_ORIGEM")), QStringLiteral("Importação"));
}

TEST_F(ConsoleTela, ALongIssuerNameIsCutAndTheWindowKeepsItsWidth)
{
    const QImage antes = console->grab().toImage();
    const int larguraCaixa = console->edtEmitente->width();
    const int largura = console->width();
    ASSERT_EQ(antes.width(), largura);

    clicaEmpresa("EMPRESA DE NOME LONGO");
    ASSERT_EQ(console->lblEmitenteNome->Caption(), kNomeLongo);
    QApplication::processEvents();
    const QImage depois = console->grab().toImage();
    depois.save(QDir::temp().filePath("zorva_console_nome_longo.png"));

    EXPECT_EQ(depois.width(), largura);
    EXPECT_EQ(console->width(), largura);
    EXPECT_EQ(console->edtEmitente->width(), larguraCaixa) << "the box beside the label keeps its width";
    const QFontMetrics medida(console->edtEmitente->font());
    EXPECT_LE(medida.horizontalAdvance(console->edtEmitente->text()), console->edtEmitente->contentsRect().width())
        << console->edtEmitente->text().toStdString() << " shows whole";
    const QRect rotulo = console->lblEmitenteNome->geometry();
    EXPECT_LE(console->lblEmitenteNome->mapTo(console.get(), QPoint(rotulo.width(), 0)).x(), largura)
        << "the name ends inside the window";
}

} // namespace
} // namespace zorva::cte_test
