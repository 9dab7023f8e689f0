#pragma once
// The end-user report designer: a window over one report layout where the user picks a band,
// sets its height (a band of height 0 without items does not print, so a height puts a band into
// the layout and 0 on an emptied band takes it out), adds text, field, line, image and bar-code
// items to it, moves and sizes them, sets their text, data field and font, and sees the layout's
// pages in the preview beside it after each change.
// Layouts can be read from and written to layout files. The designer edits the report it is
// given; saving it elsewhere is its caller's (the close query decides what happens to changes).
#include "C_Global_Form5.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

namespace report {
class Item;
class Band;
class Report;
}

class TppViewer;

class TppDesigner : public ui::TForm, public ToolBarFrame {
    Q_OBJECT
public:
    explicit TppDesigner(QWidget* owner = nullptr, const QString& name = QStringLiteral("ppDesigner"));

    // The layout being designed (not owned); the lists and the preview follow it.
    report::Report* Report() const { return report_; }
    void setReport(report::Report* report);
    // True once the user changed the layout.
    bool Modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    bool AllowSaveToFile = true;

    ui::TSpeedButton* btnTexto;
    ui::TSpeedButton* btnCampo;
    ui::TSpeedButton* btnLinha;
    ui::TSpeedButton* btnImagem;
    ui::TSpeedButton* btnCodigoBarras;
    ui::TSpeedButton* btnExcluir;
    ui::TSpeedButton* btnAbrirArquivo;
    ui::TSpeedButton* btnSalvarArquivo;
    ui::TSpeedButton* B_Sair;
    ui::TComboBox* cbBanda;
    ui::TEdit* edAlturaBanda;
    ui::TComboBox* cbItem;
    ui::TEdit* edNome;
    ui::TEdit* edEsquerda;
    ui::TEdit* edTopo;
    ui::TEdit* edLargura;
    ui::TEdit* edAltura;
    ui::TEdit* edTexto;
    ui::TEdit* edCampo;
    ui::TEdit* edFonte;
    ui::TEdit* edTamanhoFonte;
    ui::TCheckBox* chkNegrito;
    ui::TLabel* lblStatus;
    TppViewer* ppViewer1;

    void cbBandaChange(QObject* Sender);
    void cbItemChange(QObject* Sender);
    // Leaving the band's height applies it to the chosen band.
    void AlturaBandaExit(QObject* Sender);
    // Leaving a property field applies it to the chosen item.
    void PropriedadeExit(QObject* Sender);
    void btnNovoItemClick(QObject* Sender);
    void btnExcluirClick(QObject* Sender);
    // Replaces the layout by the one of a file; a file that is not a layout is refused with its
    // reason and the layout stays as it was.
    void btnAbrirArquivoClick(QObject* Sender);
    void btnSalvarArquivoClick(QObject* Sender);
    void B_SairClick(QObject* Sender);

    report::Band* BandaAtual() const;
    report::Item* ItemAtual() const;

private:
    void listaBandas();
    void listaItens(int escolhido = -1);
    void mostraPropriedades();
    void aplica();
    void alterado();
    void atualizaPreview();

    report::Report* report_ = nullptr;
    std::vector<report::Band*> bandas_;
    bool modified_ = false;
    bool mostrando_ = false;
};

} // namespace zorva
