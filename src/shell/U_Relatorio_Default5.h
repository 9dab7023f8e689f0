#pragma once
// The page frame of the list reports: the company logo and the title in the page header, the
// product line, the emission time and the page number in the page footer. TF_Relatorio_Default5
// is the current template, TF_Relatorio_Default (U_Relatorio_Default) the older one; both come
// from TQuickRepForm, which also lays report columns out the way the list reports print a grid.
//
// Geometry is kept in the screen pixels (96 per inch) the templates were drawn in and converted
// to the report's millimetres when items are placed: A4, 10 mm margins, so the bands are 718
// pixels wide in portrait.
#include "platform/report/Report.h"

#include <QString>
#include <functional>

namespace zorva::ui {
class TColumn;
class TCustomDBGrid;
}

namespace zorva {

// What tells the template generations apart.
struct TLayoutModelo {
    int alturaCabecalho = 56;       // QRBand2
    int alturaLogotipo = 47;        // QRImage1
    int xEmissao = 388;             // QRLabel5; QRSysData1 follows 58 pixels further
    QString rotuloProduto;          // QRLabel4
    bool tituloEstica = false;      // QRLabel1 grows downwards with long titles
    QString nomeLinhaCabecalho;
    QString nomeLinhaRodape;
    bool linhaCabecalhoAtiva = true;
    bool linhaRodapeAtiva = true;
    bool linhaTopoRodape = false;   // a line along the footer's top edge
    bool imprimeVazio = true;
};

// One column of a list report: a bold head in the column-header band over a data text in the
// detail band.
struct TColunaRelatorio {
    QString titulo;
    int largura = 0;                // pixels
    QString campo;
    report::Align alinhamentoTitulo = report::Align::Left;
    report::Align alinhamentoTexto = report::Align::Left;
};

// Decides whether a grid column is printed, and may justify its head and text otherwise.
using TEscolheColuna = std::function<bool(const ui::TColumn& coluna, TColunaRelatorio& relatorio)>;

class TQuickRepForm {
public:
    virtual ~TQuickRepForm();
    TQuickRepForm(const TQuickRepForm&) = delete;
    TQuickRepForm& operator=(const TQuickRepForm&) = delete;

    report::Report QuickRep;

    report::Band& QRBand2;          // page header
    report::ImageItem* QRImage1;
    int QRImage1Tag = 0;            // 1 once the logo was read
    report::LabelItem* QRLabel1;    // the title
    report::Band& QRBand4;          // page footer
    report::LabelItem* QRLabel4;
    report::LabelItem* QRLabel5;
    report::SystemItem* QRSysData1;
    report::LabelItem* QRLabel6;
    report::SystemItem* QRSysData2;

    // The width of the bands in pixels: 718 in portrait, 1047 in landscape.
    int LarguraBanda() const;
    bool Paisagem() const { return QuickRep.page.orientation == report::Orientation::Landscape; }

    // Shows the report in the preview window.
    void Preview();

protected:
    explicit TQuickRepForm(const TLayoutModelo& modelo);

    // Puts the company logo into QRImage1 the first time it is asked while the image is
    // enabled; a failure keeps whatever picture the image had.
    void CarregaLogotipo();

    // The column-header band (silver, 20 pixels) and the detail band (white, 17 pixels) that
    // AdicionaColuna fills.
    void CriaBandasColunas();
    // Binds the grid's dataset and adds the grid's columns in order, those that `escolhe`
    // accepts. Without a grid, or a grid without dataset, nothing is built.
    void CriaColunasDaGrade(ui::TCustomDBGrid* Grid, const TEscolheColuna& escolhe);
    // Places the column after the rightmost one already in the header. A column that passes
    // the band's right edge turns a portrait page to landscape; one that still passes it is
    // left out (false), and the next column is tried at the same place.
    bool AdicionaColuna(const TColunaRelatorio& coluna);

private:
    void VaiParaPaisagem();
    void AlinhaADireita(report::TextItem& item);

    report::LineItem& CriaLinha(report::Band& banda, const QString& nome, int topo);
};

class TF_Relatorio_Default5 : public TQuickRepForm {
public:
    TF_Relatorio_Default5();

    report::LineItem* QRShape2;     // under the logo and the title
    report::LineItem* ShapeRodape;

    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

protected:
    explicit TF_Relatorio_Default5(const TLayoutModelo& modelo);
};

// The layout of the current template.
TLayoutModelo ModeloRelatorioDefault5();
// A template's layout with the measures of the list reports: a taller header and logo, the
// emission time 5 pixels further right, a line along the footer's top.
TLayoutModelo ModeloListagem(TLayoutModelo modelo);

// The text of the footer's product line after its leading blank.
extern const QString kRotuloProduto;

// Integer and floating-point fields.
bool CampoNumerico(const ui::TColumn& coluna);

} // namespace zorva
