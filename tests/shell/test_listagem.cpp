// The list reports of the browse screens: how grid columns land on the page, and the PDF a
// user gets from a grid.
#include "test_listagem_fixture.h"

#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/U_Listagem.h"
#include "shell/U_Listagem5.h"
#include "shell/U_Preview.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace zorva;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

const QStringList kCampos = {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR"),
                             QStringLiteral("EMISSAO")};

// Items keep their positions in millimetres as floating point; rounding to whole pixels lets the
// tests compare them with the grid's pixel widths.
int px(double mm)
{
    return qRound(report::mmToPx(mm));
}

// The result keeps the order in which the items stand in the band, so a swapped pair of columns
// fails the comparison as well as a shifted one.
std::vector<int> esquerdas(const report::Band& banda)
{
    std::vector<int> lados;
    for (const auto& item : banda.items())
        lados.push_back(px(item->left));
    return lados;
}

QStringList titulos(const report::Band& banda)
{
    // The cast below is unchecked and holds only for a band made of labels, such as the column
    // header. The detail band carries FieldItem objects and must not be passed here.
    QStringList textos;
    for (const auto& item : banda.items())
        textos << static_cast<const report::LabelItem&>(*item).text;
    return textos;
}

// ---- the layout rule ----

struct CasoLayout {
    const char* caso;
    // Widths of the grid columns in pixels; posicoes has one entry for each of them, at the same
    // index.
    std::vector<int> larguras;
    bool paisagem;
    std::vector<int> posicoes; // left of each column in pixels; -1: left out
};

// The first column starts at 1 and each next one 10 pixels after the end of the last one placed: 1
// + 300 + 10 = 311. A column may end at 718 in portrait: 311 + 397 = 708 fits, 311 + 408 = 719
// turns the page. In landscape the limit is 1047, so a width of 1046 fits and 1047 does not. With
// {500, 600, 300} the second would end at 511 + 600 = 1111 and is dropped, and the third takes
// 511. A turned page stays turned even when the columns left would fit portrait, as with {1047,
// 200}.
const CasoLayout kCasosLayout[] = {
    {"fits portrait exactly", {717}, false, {1}},
    {"one pixel more turns the page", {718}, true, {1}},
    {"columns 10 pixels apart", {300, 397}, false, {1, 311}},
    {"the second column turns the page", {300, 408}, true, {1, 311}},
    {"fits landscape exactly", {1046}, true, {1}},
    {"wider than landscape is left out, the next takes its place", {1047, 200}, true, {-1, 1}},
    {"left out in the middle", {500, 600, 300}, true, {1, -1, 511}},
};

// Works for either list form, since both offer the same bands, labels and CriaRelatorio. A fresh
// grid and form are made for each call, so an orientation chosen for one case cannot carry over to
// the next.
template <class Listagem>
void confereLayout(const CasoLayout& caso)
{
    SCOPED_TRACE(caso.caso);
    test::GradeClientes<> grade;
    for (size_t i = 0; i < caso.larguras.size(); ++i)
        grade.grade.AddColumn(kCampos[int(i % 3)], QStringLiteral("Coluna %1").arg(i), caso.larguras[i]);
    Listagem listagem;
    listagem.CriaRelatorio(&grade.grade);

    std::vector<int> posicoes;
    QStringList colocadas;
    // Drops the -1 entries, leaving the positions and captions of the placed columns in grid
    // order, which is how the bands list them.
    for (size_t i = 0; i < caso.posicoes.size(); ++i)
        if (caso.posicoes[i] >= 0) {
            posicoes.push_back(caso.posicoes[i]);
            colocadas << QStringLiteral("Coluna %1").arg(i);
        }
    EXPECT_EQ(listagem.Paisagem(), caso.paisagem);
    EXPECT_THAT(esquerdas(listagem.ColumnHeaderBand1), ElementsAreArray(posicoes));
    // Heads and values must share their left edges, or the values would not stand under their
    // titles.
    EXPECT_THAT(esquerdas(listagem.DetailBand1), ElementsAreArray(posicoes));
    EXPECT_EQ(titulos(listagem.ColumnHeaderBand1), colocadas);

    // Turning the page moves the items at the right of the heading by 328 pixels, the same
    // distance as the right edge of QRSysData2: 1046 - 718. The band itself grows by 329, from 718
    // to 1047, so the two numbers are not interchangeable.
    const int deslocamento = caso.paisagem ? 328 : 0;
    EXPECT_EQ(px(listagem.QRLabel5->left), 393 + deslocamento);
    EXPECT_EQ(px(listagem.QRSysData1->left), 451 + deslocamento);
    EXPECT_EQ(px(listagem.QRLabel6->left), 624 + deslocamento);
    EXPECT_EQ(px(listagem.QRSysData2->right()), caso.paisagem ? 1046 : 718);
    EXPECT_EQ(listagem.LarguraBanda(), caso.paisagem ? 1047 : 718);
}

TEST(ListagemLayout, ColumnsAreLaidOutTurnedAndLeftOut)
{
    for (const CasoLayout& caso : kCasosLayout) {
        confereLayout<TF_Listagem5>(caso);
        confereLayout<TF_Listagem>(caso);
    }
}

TEST(ListagemLayout, DetailTextsShowTheColumnsFields)
{
    test::GradeClientes<> grade;
    grade.grade.AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80);
    grade.grade.AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grade.grade);

    QStringList campos;
    // The columns were added as VALOR, NOME, the reverse of the dataset order, so this shows that
    // the detail follows the grid and not the fields.
    for (const auto& item : listagem.DetailBand1.items())
        campos << static_cast<const report::FieldItem&>(*item).field;
    EXPECT_EQ(campos, (QStringList{QStringLiteral("VALOR"), QStringLiteral("NOME")}));
    // Widths are compared without rounding: head and value must get the very same number, not
    // merely the same pixel.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(listagem.DetailBand1.items()[i]->width, listagem.ColumnHeaderBand1.items()[i]->width);
}

// ---- which columns, and how they are justified ----

struct CasoGrade {
    const char* caso;
    // Selects TF_Listagem, whose CriaRelatorio is called without a grid kind, so tipo has no
    // effect in such a row.
    bool antiga;
    TTipoGrade tipo;
    QStringList titulos;
    std::vector<report::Align> cabecas;
    std::vector<report::Align> textos;
};

constexpr auto E = report::Align::Left;
constexpr auto D = report::Align::Right;

TEST(ListagemColunas, HiddenColumnsAndJustificationFollowTheGridKind)
{
    const QStringList todas = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor"),
                               QStringLiteral("Emissão")};
    const QStringList visiveis = {QStringLiteral("Código"), QStringLiteral("Valor"), QStringLiteral("Emissão")};
    // The data grid and table view rows keep the hidden Nome column; the banded view and the older
    // list leave it out. In the data grid numbers go right, text and dates left, and the heads
    // follow their values. Table and banded views put everything right. The older list justifies
    // values by type too but keeps its heads left, so for Código the head is left and the value
    // right.
    const CasoGrade casos[] = {
        {"data grid", false, tgDBGrid, todas, {D, E, D, E}, {D, E, D, E}},
        {"table view", false, tgTableView, todas, {D, D, D, D}, {D, D, D, D}},
        {"banded view", false, tgBandedView, visiveis, {D, D, D}, {D, D, D}},
        {"older list", true, tgDBGrid, visiveis, {E, E, E}, {D, D, E}},
    };
    for (const CasoGrade& caso : casos) {
        SCOPED_TRACE(caso.caso);
        test::GradeClientes<> grade;
        for (int i = 0; i < kCampos.size(); ++i)
            grade.grade.AddColumn(kCampos[i], todas[i], 100);
        // Index 1 is Nome, which makes it the one title missing from visiveis.
        grade.grade.Columns(1).setVisible(false);

        // Takes the base form and reaches the bands through QuickRep, so one check serves both
        // list classes. TextItem is the common base of header labels and detail fields, which is
        // why align can be read from either band with the same cast.
        auto confere = [&](TQuickRepForm& listagem) {
            const report::Band& cabecalho = listagem.QuickRep.columnHeader();
            const report::Band& detalhe = listagem.QuickRep.detail();
            EXPECT_EQ(titulos(cabecalho), caso.titulos);
            std::vector<report::Align> cabecas, textos;
            for (const auto& item : cabecalho.items())
                cabecas.push_back(static_cast<const report::TextItem&>(*item).align);
            for (const auto& item : detalhe.items())
                textos.push_back(static_cast<const report::TextItem&>(*item).align);
            EXPECT_EQ(cabecas, caso.cabecas);
            EXPECT_EQ(textos, caso.textos);
        };
        if (caso.antiga) {
            TF_Listagem listagem;
            listagem.CriaRelatorio(&grade.grade);
            confere(listagem);
        } else {
            TF_Listagem5 listagem;
            listagem.CriaRelatorio(&grade.grade, caso.tipo);
            confere(listagem);
        }
    }
}

TEST(ListagemColunas, WithoutDatasetNothingIsBuilt)
{
    ui::TDBGrid semFonte(nullptr, QStringLiteral("DBGrid1"));
    // Both casts are needed: the loop deduces its element type from the list, and a TDBGrid
    // pointer and a bare nullptr would not agree on one.
    for (ui::TCustomDBGrid* grade : {static_cast<ui::TCustomDBGrid*>(&semFonte), static_cast<ui::TCustomDBGrid*>(nullptr)}) {
        TF_Listagem5 listagem;
        listagem.CriaRelatorio(grade);
        EXPECT_TRUE(listagem.ColumnHeaderBand1.items().empty());
        EXPECT_TRUE(listagem.QuickRep.dataset.isEmpty());
        EXPECT_EQ(listagem.QuickRep.generate().pageCount(), 1) << "the current template prints even when empty";
    }
}

// ---- the PDF of a grid ----

class ListagemPdf : public ::testing::Test {
protected:
    QString gravaPdf(TQuickRepForm& listagem)
    {
        // The file lies in the fixture's temporary directory and goes away with it, so it must be
        // examined before the test ends.
        const QString arquivo = pasta.filePath(QStringLiteral("listagem.pdf"));
        listagem.QuickRep.exportPdf(arquivo);
        return arquivo;
    }

    void colunasDaGrade()
    {
        // The three columns start at 1, 71 and 331 and end at 431, well inside the 718 pixels of a
        // portrait page.
        grade.grade.AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
        grade.grade.AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome do Cliente"), 250);
        grade.grade.AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor Total"), 100);
    }

    QTemporaryDir pasta;
    test::GradeClientes<> grade;
};

TEST_F(ListagemPdf, HoldsTitleHeadsAndEveryRowOnAsManyPagesAsNeeded)
{
    colunasDaGrade();
    const int linhas = 120;
    grade.linhas(linhas);
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grade.grade);
    listagem.QRLabel1->text = QStringLiteral("Listagem Clientes");
    const QString arquivo = gravaPdf(listagem);

    // Stops the test when the file is damaged, since the page count and texts read afterwards
    // would mean nothing.
    ASSERT_EQ(test::defeitosPdf(arquivo), QString());
    const int paginas = test::paginasPdf(arquivo);
    EXPECT_EQ(paginas, 3);
    // The number of the next row expected. It runs on across the pages, so a row that is lost or
    // out of place stops the count and shows up in the checks below.
    int proxima = 1;
    for (int pagina = 1; pagina <= paginas; ++pagina) {
        const std::string texto = test::textoPdf(arquivo, pagina).toStdString();
        EXPECT_THAT(texto, HasSubstr("Listagem Clientes")) << pagina;
        EXPECT_THAT(texto, HasSubstr("Código")) << pagina;
        EXPECT_THAT(texto, HasSubstr("Nome do Cliente")) << pagina;
        EXPECT_THAT(texto, HasSubstr("Valor Total")) << pagina;
        // The layout mode of pdftotext pads the gap between label and number with spaces;
        // simplified reduces them to one so that the text can be matched.
        EXPECT_THAT(QString::fromStdString(texto).simplified().toStdString(),
                    HasSubstr(QStringLiteral("Página: %1").arg(pagina).toStdString())) << pagina;
        EXPECT_THAT(texto, HasSubstr("Emissão:")) << pagina;
        // Rows go on in order from where the previous page stopped.
        const int primeira = proxima;
        // The names are padded to three digits, so among 120 rows no name is the beginning of
        // another and a plain search is exact. The loop ends at the first row not on this page,
        // which the next page has to show.
        while (proxima <= linhas && texto.find(test::GradeClientes<>::nome(proxima).toStdString()) != std::string::npos)
            ++proxima;
        EXPECT_GT(proxima, primeira) << "page " << pagina << " shows no row";
    }
    EXPECT_EQ(proxima, linhas + 1) << "row " << proxima << " is missing";
    // Row 120 holds 120 * 1000.5 = 120060, and the mask ",0.00" prints it with Brazilian
    // separators. As the last row it is looked for on the last page.
    EXPECT_THAT(test::textoPdf(arquivo, 3).toStdString(), HasSubstr("120.060,00"))
        << "the value column keeps its display format";
}

TEST_F(ListagemPdf, WideGridPrintsLandscape)
{
    colunasDaGrade();
    // The fourth column starts at 331 + 100 + 10 = 441 and ends at 841: past the 718 of portrait,
    // within the 1047 of landscape, so the page turns and no column is lost.
    grade.grade.AddColumn(QStringLiteral("EMISSAO"), QStringLiteral("Data de Emissão"), 400);
    grade.linhas(3);
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grade.grade);
    const QString arquivo = gravaPdf(listagem);

    ASSERT_EQ(test::defeitosPdf(arquivo), QString());
    const QString info = test::executa(QStringLiteral("pdfinfo"), {arquivo});
    EXPECT_THAT(info.toStdString(), HasSubstr("842 x 595 pts")) << "A4 turned";
    const std::string texto = test::textoPdf(arquivo, 1).simplified().toStdString();
    EXPECT_THAT(texto, HasSubstr("Data de Emissão"));
    EXPECT_THAT(texto, HasSubstr("01/03/2024"));
    EXPECT_THAT(texto, HasSubstr("Página: 1"));
}

TEST_F(ListagemPdf, OlderListIsNotPrintedWithoutRows)
{
    // The grid gets columns but no rows; both forms are built from it, so the differing page
    // counts come from the forms alone.
    colunasDaGrade();
    TF_Listagem antiga;
    antiga.CriaRelatorio(&grade.grade);
    EXPECT_EQ(antiga.QuickRep.generate().pageCount(), 0);
    TF_Listagem5 atual;
    atual.CriaRelatorio(&grade.grade);
    EXPECT_EQ(atual.QuickRep.generate().pageCount(), 1);
}

// ---- the company logo ----

QByteArray png(QColor cor)
{
    // One plain colour is enough: PNG is lossless, so a single pixel read later identifies which
    // picture was loaded.
    QImage imagem(4, 2, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

TEST(ListagemLogotipo, TheLogoIsReadOncePerReport)
{
    // The form is never handed this database, yet its logo comes from the row inserted here.
    // Declaring it before the form keeps it alive until the form is gone.
    test::TestDatabase banco;
    banco.insert(QStringLiteral("ZORVA_FIS.EMPRESA"),
                 {{QStringLiteral("CODIGO_EMPRESA"), 1}, {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Transportes")},
                  {QStringLiteral("LOGOTIPO"), png(Qt::red)}});
    TF_Listagem5 listagem;
    listagem.QuickRep.generate();
    ASSERT_FALSE(listagem.QRImage1->picture.isNull());
    EXPECT_EQ(listagem.QRImage1->picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(listagem.QRImage1Tag, 1);

    // The stored logo turns blue between two runs of the same form. If the second run read it
    // again, the pixel checked below would be blue instead of red.
    banco.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET LOGOTIPO = :l"), {{QStringLiteral("l"), png(Qt::blue)}});
    listagem.QuickRep.generate();
    EXPECT_EQ(listagem.QRImage1->picture.pixelColor(0, 0), QColor(Qt::red));
}

TEST(ListagemLogotipo, DisabledImageOrMissingLogoKeepsThePicture)
{
    test::TestDatabase banco;
    TF_Listagem antiga;
    QImage desenho(4, 2, QImage::Format_RGB32);
    desenho.fill(Qt::green);
    antiga.QRImage1->picture = desenho;
    // Without this the older list, which has no rows here, would produce no page at all.
    antiga.QuickRep.printIfEmpty = true;
    antiga.QuickRep.generate();
    EXPECT_EQ(antiga.QRImage1->picture, desenho) << "no company row: the design picture stays";

    banco.insert(QStringLiteral("ZORVA_FIS.EMPRESA"),
                 {{QStringLiteral("CODIGO_EMPRESA"), 1}, {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Transportes")},
                  {QStringLiteral("LOGOTIPO"), png(Qt::red)}});
    TF_Listagem5 atual;
    // A company row with a logo exists by now, so the picture can stay null only because the image
    // is switched off. The tag stays 0 too, while a run that loads the logo sets it to 1.
    atual.QRImage1->visible = false;
    atual.QuickRep.generate();
    EXPECT_TRUE(atual.QRImage1->picture.isNull());
    EXPECT_EQ(atual.QRImage1Tag, 0);
}

// ---- the print command ----

TEST(ListagemImpressao, PrintCommandPreviewsTheGridAndFreesEverything)
{
    test::GradeClientes<ui::TcxGrid> grade;
    grade.grade.AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    grade.grade.AddColumn(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 100);
    grade.linhas(5);
    test::ScriptedInteraction ui;
    QStringList pagina;
    // Registered before the print command, which does not return until the preview closes. The
    // handler runs while both forms exist and copies the page texts into pagina, because the forms
    // are gone when the checks after the command run.
    ui.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& f) {
        // A failed ASSERT inside the lambda leaves only the lambda, not the test.
        ASSERT_NE(F_Listagem5, nullptr);
        pagina = test::textosPagina(F_Preview->ppViewer1->Document(), 0);
        // Item 1 is Emissão. A date is right-justified in a table view but left-justified in a
        // data grid, so its alignment tells which kind reached the report.
        const auto& emissao = static_cast<const report::TextItem&>(*F_Listagem5->DetailBand1.items().at(1));
        EXPECT_EQ(emissao.align, report::Align::Right) << "built as a table view";
        f.click(QStringLiteral("B_Sair"));
    });
    ImprimeGrid(&grade.grade, QStringLiteral("Listagem Clientes"), tgTableView);

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(pagina.contains(QStringLiteral("Listagem Clientes")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Cliente 005")));
    // Both global pointers must be null again once the command returns, as later code can tell
    // from them that no form is left.
    EXPECT_EQ(F_Listagem5, nullptr);
    EXPECT_EQ(F_Preview, nullptr);
}

TEST(ListagemImpressao, OlderPrintCommandListsTheVisibleColumns)
{
    test::GradeClientes<> grade;
    grade.grade.AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    // The hidden column is the only source of the text "Código", so its absence from the page
    // proves that the column was skipped.
    grade.grade.AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60).setVisible(false);
    grade.linhas(2);
    test::ScriptedInteraction ui;
    QStringList pagina;
    ui.onModal(QStringLiteral("F_Preview"), [&](test::FormDriver& f) {
        pagina = test::textosPagina(F_Preview->ppViewer1->Document(), 0);
        f.click(QStringLiteral("B_Sair"));
    });
    ImprimeGridAntigo(&grade.grade, QStringLiteral("Listagem Antiga"));

    EXPECT_TRUE(pagina.contains(QStringLiteral("Listagem Antiga")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("Cliente 002")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("Código")));
    EXPECT_EQ(F_Listagem, nullptr);
}

} // namespace
