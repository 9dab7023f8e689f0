#pragma once
// The base of the report screens: a parameter form whose tool bar views, prints, exports and
// sends a report. Descendants bind their own handlers to B_Visualiza and B_Imprime and then
// call FormCreate, which runs them behind a guard: the focus leaves the active control first
// (its exit check runs), and a click that comes while the previous view or print is still being
// produced is refused with a silent abort.
//
// The base also shows a report in the preview window, exports a query to a spreadsheet file and
// a report to a PDF file, and opens the export dialog that offers both.
#include "C_Global_Form5.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Language.h"

namespace zorva::db {
class Dataset;
}

namespace zorva::report {
class Report;
}

namespace zorva {

class TComandosRelatorio {
protected:
    explicit TComandosRelatorio(ui::TForm& form) : form_(form) {}

    // Keeps the handlers now bound to the two buttons and binds the guard in their place. A
    // button that already runs behind the guard keeps the handler kept before, so calling it
    // again only takes up handlers bound since.
    void ProtegeComandos(ui::TSpeedButton& visualiza, ui::TSpeedButton& imprime);

    bool BotaoClicado = false;

private:
    struct Guarda;
    void protege(ui::TSpeedButton& botao, ui::TNotifyEvent& filho);
    void executa(const ui::TNotifyEvent& filho, QObject* sender);

    ui::TForm& form_;
    ui::TNotifyEvent EventoVisualizaFilho;
    ui::TNotifyEvent EventoImprimeFilho;
};

class TF_Print_Form5 : public ui::TForm, public ToolBarFrame, protected TComandosRelatorio {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_Print_Form5"));

    ui::TSpeedButton* B_Visualiza;
    ui::TSpeedButton* B_Imprime;
    ui::TSpeedButton* B_Exportar;
    ui::TSpeedButton* B_Envia;
    ui::TSpeedButton* B_Sair;
    ui::TBevel* ToolButton6;
    ui::PrintSetup PrintDialog1;
    ui::LanguageTable* siLang_F_Print_Form5;

    // For descendants.
    db::Dataset* MainTable = nullptr;
    report::Report* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);
    void B_VisualizaClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_ConfiguraClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void ToolButton6Click(QObject* Sender);

    void Preview(QObject* Sender, report::Report& Report);
    // The export dialog for this query and report.
    void exportar_relatorio(db::Dataset* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);
    // The query as a workbook: the column names over one row per record, numbers and dates
    // typed, everything else as shown; then offers to open it.
    void exportar_excel2(db::Dataset& Q_Registro, const QString& caminho);
    // The report printed into a PDF file, after asking before overwriting one.
    void exportar_pdf(report::Report& ppRelatorio, const QString& caminho);
    // The first NumeroTotalColunas columns (all for 0) as a workbook whose cells are typed by
    // what their text reads as, columns as wide as their texts.
    void exportar_excel(db::Dataset& Q_Registro, const QString& caminho, int NumeroTotalColunas);

private:
    void traduz();
};

extern TF_Print_Form5* F_Print_Form5;

// The file at path opened by the desktop's spreadsheet program; a warning when none starts.
void VisualizaPlanilha(const QString& caminho);

} // namespace zorva
