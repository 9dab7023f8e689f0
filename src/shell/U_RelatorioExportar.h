#pragma once
// The export dialog of the report screens: a target file and a format, "Excel" for the query
// as a workbook or "PDF" for the report. A PDF always gets the ".pdf" extension in place of
// whatever extension the chosen name had, so that a name taken from the save dialog (which
// proposes ".xlsx") does not become "name.xlsx.pdf".
#include "C_Consult_Form5.h"
#include "platform/ui/StdCtrls.h"

namespace zorva::report {
class Report;
}

namespace zorva {

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* owner = nullptr,
                                  const QString& name = QStringLiteral("F_RelatorioExportar"));

    ui::TLabel* Label1;
    ui::TEdit* caminho;
    ui::TButton* b_arquivo;
    ui::TLabel* Label2;
    ui::TComboBox* cxComboFormaExportar;
    ui::FileDialogRequest SaveDialog1;

    db::Dataset* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void b_arquivoClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
};

extern TF_RelatorioExportar* F_RelatorioExportar;

// The path with its extension, if any, replaced by ".pdf".
QString CaminhoPdf(const QString& caminho);

} // namespace zorva
