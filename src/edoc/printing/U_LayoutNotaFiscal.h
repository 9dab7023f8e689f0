#pragma once
// "Layout Nota Fiscal" (TF_LayoutNotaFiscal): the list of the paper invoices' print layouts, one
// per invoice category, each edited through TF_LayoutNotaFiscalDetalhe. The form also defines
// the paper form the invoices print on: SetCustomForm makes a form of the given size the paper
// of the next print jobs, SetFormToPrinter picks a form by name. Both change the jobs of this
// program only, never the printer's own settings.
#include "shell/C_EntryGrid5.h"

namespace zorva {

class TF_LayoutNotaFiscalDetalhe;

class TF_LayoutNotaFiscal : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_LayoutNotaFiscal(QWidget* owner = nullptr);
    ~TF_LayoutNotaFiscal() override;

    ui::TDBGrid* DBGrid1;

    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void MainTableAfterInsert(db::Dataset& DataSet);
    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender);
    void B_ExcluiClick(QObject* Sender);

    // A form of ax x ay centimetres named FormName becomes the paper of the next jobs of the
    // current printer. Nothing without printers; a name longer than a printer's settings hold
    // is refused with a message.
    void SetCustomForm(const QString& FormName, int ax, int ay);
    // The form of that name (one defined before, or a standard paper such as "A4") becomes the
    // paper of the next jobs; an unknown one is refused with a message.
    void SetFormToPrinter(const QString& FormName);
};

extern TF_LayoutNotaFiscal* F_LayoutNotaFiscal;
extern TF_LayoutNotaFiscalDetalhe* F_LayoutNotaFiscalDetalhe;

} // namespace zorva
