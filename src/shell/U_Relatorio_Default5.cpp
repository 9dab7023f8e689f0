/*
 * Builds the page frame of the list reports and lays grid columns out on it. A TLayoutModelo goes
 * into the TQuickRepForm constructor, which places the header and footer items; derived templates
 * then look their lines up by the names in that layout. CriaColunasDaGrade binds the grid's
 * dataset and sends each accepted column to AdicionaColuna, which may turn the page and so shift
 * the frame. The logo is read late, from the print hooks, and QRImage1Tag keeps it to one attempt.
 */
#include "U_Relatorio_Default5.h"

#include "U_FuncoesBD.h"
#include "U_Preview.h"
#include "platform/report/DatasetSource.h"
#include "platform/ui/DBGrids.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace zorva {

const QString kRotuloProduto = QStringLiteral("Zorva ERP");

namespace {

using report::pxToMm;

// The name under which a list report binds the rows of its grid.
const QString kDados = QStringLiteral("Dados");

constexpr int kLarguraLogotipo = 145;
constexpr int kInicioTitulo = kLarguraLogotipo + 15;
constexpr int kAlturaRodape = 33;
constexpr int kTopoRodape = 8;
constexpr int kAlturaTexto = 17;
constexpr int kDistanciaDataEmissao = 58;
constexpr int kXPagina = 624;
constexpr int kLarguraNumeroPagina = 40;
// Turning the page moves the emission time and the page number by this much.
constexpr int kDeslocamentoPaisagem = 328;
constexpr int kEspacoEntreColunas = 10;

// Rounds to the nearest pixel, so that a position stored in millimetres comes back as the whole
// pixel it was placed at; plain truncation could lose one.
int emPixels(double mm)
{
    return int(std::lround(report::mmToPx(mm)));
}

template <class T>
T& adiciona(report::Band& banda, const QString& nome, int x, int y, int largura, int altura)
{
    T& item = banda.add<T>(nome);
    item.setGeometry(pxToMm(x), pxToMm(y), pxToMm(largura), pxToMm(altura));
    return item;
}

report::LabelItem& rotulo(report::Band& banda, const QString& nome, const QString& texto, int x, int largura)
{
    auto& item = adiciona<report::LabelItem>(banda, nome, x, kTopoRodape, largura, kAlturaTexto);
    item.text = texto;
    return item;
}

// A grid column as a report column: its title, its width on the screen and its field.
TColunaRelatorio colunaDaGrade(const ui::TCustomDBGrid& grid, const ui::TColumn& coluna)
{
    int largura = coluna.Width();
    // A column without a width of its own takes the width the grid shows it with, and failing that
    // the header's default, because AdicionaColuna needs a real width to place the next column.
    if (largura <= 0)
        largura = grid.columnWidth(coluna.Index());
    if (largura <= 0)
        largura = grid.horizontalHeader()->defaultSectionSize();
    TColunaRelatorio relatorio;
    relatorio.titulo = coluna.Title();
    relatorio.largura = largura;
    relatorio.campo = coluna.FieldName();
    return relatorio;
}

} // namespace

bool CampoNumerico(const ui::TColumn& coluna)
{
    const db::Field* campo = coluna.Field();
    // A column not bound to a field counts as not numeric.
    return campo && (campo->DataType() == db::FieldType::Integer || campo->DataType() == db::FieldType::Float);
}

TLayoutModelo ModeloRelatorioDefault5()
{
    TLayoutModelo modelo;
    modelo.rotuloProduto = u' ' + kRotuloProduto;
    modelo.nomeLinhaCabecalho = QStringLiteral("QRShape2");
    modelo.nomeLinhaRodape = QStringLiteral("ShapeRodape");
    return modelo;
}

TLayoutModelo ModeloListagem(TLayoutModelo modelo)
{
    modelo.alturaCabecalho = 66;
    modelo.alturaLogotipo = 61;
    modelo.xEmissao = 393;
    modelo.linhaTopoRodape = true;
    return modelo;
}

// ---- TQuickRepForm ----

TQuickRepForm::TQuickRepForm(const TLayoutModelo& modelo)
    : QRBand2(QuickRep.pageHeader()), QRBand4(QuickRep.pageFooter())
{
    QuickRep.name = QStringLiteral("QuickRep");
    QuickRep.title = QStringLiteral("Visualização");
    QuickRep.page = report::PageSetup::a4();
    QuickRep.printIfEmpty = modelo.imprimeVazio;
    QuickRep.pageHeaderOnFirstPage = true;
    QuickRep.pageFooterOnLastPage = true;
    // Read after the page setup, since the band width follows from the page.
    const int largura = LarguraBanda();

    QRBand2.name = QStringLiteral("QRBand2");
    QRBand2.height = pxToMm(modelo.alturaCabecalho);
    QRImage1 = &adiciona<report::ImageItem>(QRBand2, QStringLiteral("QRImage1"), 0, 2, kLarguraLogotipo,
                                            modelo.alturaLogotipo);
    QRImage1->fit = report::ImageFit::Stretch;
    // The title is 24 pixels high and centred in the header: a height of 56 puts it at 16, one of
    // 66 at 21. It starts at 160, 15 pixels after the logo, and runs to the band's right edge, 558
    // pixels in portrait.
    QRLabel1 = &adiciona<report::LabelItem>(QRBand2, QStringLiteral("QRLabel1"), kInicioTitulo,
                                            (modelo.alturaCabecalho - 24) / 2, largura - kInicioTitulo, 24);
    QRLabel1->text = QStringLiteral("Título do Relatório");
    QRLabel1->font.size = 14;
    QRLabel1->align = report::Align::Right;
    // A title either sizes itself or keeps its width and wraps downwards, so autoSize is the
    // opposite of stretch and wordWrap.
    QRLabel1->autoSize = !modelo.tituloEstica;
    QRLabel1->stretch = modelo.tituloEstica;
    QRLabel1->wordWrap = modelo.tituloEstica;
    CriaLinha(QRBand2, modelo.nomeLinhaCabecalho, modelo.alturaCabecalho - 4).visible = modelo.linhaCabecalhoAtiva;

    QRBand4.name = QStringLiteral("QRBand4");
    QRBand4.height = pxToMm(kAlturaRodape);
    QRLabel4 = &rotulo(QRBand4, QStringLiteral("QRLabel4"), modelo.rotuloProduto, 0, 300);
    QRLabel5 = &rotulo(QRBand4, QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"), modelo.xEmissao, 56);
    QRSysData1 = &adiciona<report::SystemItem>(QRBand4, QStringLiteral("QRSysData1"),
                                               modelo.xEmissao + kDistanciaDataEmissao, kTopoRodape, 150, kAlturaTexto);
    QRSysData1->value = report::SystemValue::DateTime;
    QRLabel6 = &rotulo(QRBand4, QStringLiteral("QRLabel6"), QStringLiteral("Página:"), kXPagina, 50);
    // Placed from the right edge: 718 - 40 = 678 in portrait, just after the "Página:" label,
    // which ends at 624 + 50 = 674.
    QRSysData2 = &adiciona<report::SystemItem>(QRBand4, QStringLiteral("QRSysData2"),
                                               largura - kLarguraNumeroPagina, kTopoRodape, kLarguraNumeroPagina,
                                               kAlturaTexto);
    QRSysData2->value = report::SystemValue::PageNumber;
    QRSysData2->align = report::Align::Right;
    CriaLinha(QRBand4, modelo.nomeLinhaRodape, 0).visible = modelo.linhaRodapeAtiva;
    // The name must match the one VaiParaPaisagem searches for, or the line would keep its
    // portrait width.
    if (modelo.linhaTopoRodape)
        CriaLinha(QRBand4, QStringLiteral("QRBand4Topo"), 0);
}

TQuickRepForm::~TQuickRepForm() = default;

report::LineItem& TQuickRepForm::CriaLinha(report::Band& banda, const QString& nome, int topo)
{
    auto& linha = adiciona<report::LineItem>(banda, nome, 0, topo, LarguraBanda(), 2);
    linha.direction = report::LineDirection::Horizontal;
    return linha;
}

int TQuickRepForm::LarguraBanda() const
{
    // Follows the current orientation. A4 with 10 mm margins leaves 190 mm in portrait, 190 / 25.4
    // * 96 = 718.1, and 277 mm in landscape, which gives 1046.9.
    return emPixels(QuickRep.bandWidth());
}

void TQuickRepForm::Preview()
{
    MostraRelatorio(QuickRep);
}

void TQuickRepForm::CarregaLogotipo()
{
    // A hidden image leaves the tag at 0, so the logo can still be read if the image is enabled
    // before a later call.
    if (!QRImage1->visible || QRImage1Tag != 0)
        return;
    // Set before the read, so that a failed or empty logo is not fetched again by the next hook.
    QRImage1Tag = 1;
    try {
        const QImage logotipo = LogotipoEmpresa();
        if (!logotipo.isNull())
            QRImage1->picture = logotipo;
    } catch (...) {
        // The report prints without the logo.
    }
}

void TQuickRepForm::CriaBandasColunas()
{
    report::Band& cabecalho = QuickRep.columnHeader();
    cabecalho.name = QStringLiteral("ColumnHeaderBand1");
    cabecalho.height = pxToMm(20);
    cabecalho.color = QColor(0xC0, 0xC0, 0xC0);
    report::Band& detalhe = QuickRep.detail();
    detalhe.name = QStringLiteral("DetailBand1");
    detalhe.height = pxToMm(17);
    detalhe.color = Qt::white;
}

void TQuickRepForm::CriaColunasDaGrade(ui::TCustomDBGrid* Grid, const TEscolheColuna& escolhe)
{
    db::Dataset* dados = Grid ? Grid->DataSet() : nullptr;
    if (!dados)
        return;
    QuickRep.dataset = kDados;
    // The rows are bound under the same name that QuickRep.dataset holds; the two must agree for
    // the detail band to find them.
    report::bindDataset(QuickRep, kDados, *dados);
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        const ui::TColumn& coluna = Grid->Columns(i);
        TColunaRelatorio relatorio = colunaDaGrade(*Grid, coluna);
        // `escolhe` receives a filled copy it may change before the column is placed. It must hold
        // a function, as calling an empty std::function throws.
        if (escolhe(coluna, relatorio))
            AdicionaColuna(relatorio);
    }
}

bool TQuickRepForm::AdicionaColuna(const TColunaRelatorio& coluna)
{
    report::Band& cabecalho = QuickRep.columnHeader();
    report::Band& detalhe = QuickRep.detail();
    int x = 1;
    // The position comes from the items in the header, not from a counter. Widths of 100 and 80
    // give x = 1 with right edge 101, then x = 111 with right edge 191.
    for (const auto& item : cabecalho.items())
        x = std::max(x, emPixels(item->right()) + kEspacoEntreColunas);

    auto& titulo = adiciona<report::LabelItem>(cabecalho, {}, x, 2, coluna.largura, kAlturaTexto);
    titulo.text = coluna.titulo;
    titulo.font.bold = true;
    titulo.align = coluna.alinhamentoTitulo;
    auto& texto = adiciona<report::FieldItem>(detalhe, {}, x, 0, coluna.largura, kAlturaTexto);
    texto.field = coluna.campo;
    texto.align = coluna.alinhamentoTexto;

    const int direita = x + coluna.largura;
    // A column at 650 with width 100 ends at 750: too far for 718, so the page turns, and within
    // 1047, so it stays. LarguraBanda is asked again below because the turn changes it. The page
    // remains landscape even if this column is then dropped.
    if (direita > LarguraBanda() && !Paisagem())
        VaiParaPaisagem();
    if (direita <= LarguraBanda())
        return true;
    // Both halves go, so that head and text stay paired; the next column's search no longer sees
    // this one and starts at the same x.
    cabecalho.remove(titulo);
    detalhe.remove(texto);
    return false;
}

// Must run once per report, because the items move relative to where they are; AdicionaColuna
// ensures this by testing Paisagem first. The page number's right edge goes from 718 to 1046, one
// pixel inside the landscape band.
void TQuickRepForm::VaiParaPaisagem()
{
    // Turned first, since the widths set below are taken from the band of the new orientation.
    QuickRep.page.orientation = report::Orientation::Landscape;
    for (report::Item* item : std::initializer_list<report::Item*>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->left += pxToMm(kDeslocamentoPaisagem);
    AlinhaADireita(*QRLabel1);
    if (report::Item* topo = QRBand4.find(QStringLiteral("QRBand4Topo")))
        topo->width = QuickRep.bandWidth();
}

// An item aligned to the band keeps its right edge on the band's right edge.
void TQuickRepForm::AlinhaADireita(report::TextItem& item)
{
    item.width = pxToMm(LarguraBanda()) - item.left;
}

// ---- TF_Relatorio_Default5 ----

TF_Relatorio_Default5::TF_Relatorio_Default5() : TF_Relatorio_Default5(ModeloRelatorioDefault5()) {}

// A layout handed in by a derived class must keep the names "QRShape2" and "ShapeRodape", which
// are looked up here.
TF_Relatorio_Default5::TF_Relatorio_Default5(const TLayoutModelo& modelo) : TQuickRepForm(modelo)
{
    QRShape2 = &QuickRep.item<report::LineItem>(QStringLiteral("QRShape2"));
    ShapeRodape = &QuickRep.item<report::LineItem>(QStringLiteral("ShapeRodape"));
    // The hooks capture this, which stays valid because the base class forbids copying.
    QuickRep.beforePrint = [this](report::Report&) { QuickRepBeforePrint(); };
    QRBand2.beforePrint = [this](report::Band&) { QRBand2BeforePrint(); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    CarregaLogotipo();
}

// Whichever hook comes second finds the tag set and does nothing, unless the image was hidden
// during the first.
void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    CarregaLogotipo();
}

} // namespace zorva
