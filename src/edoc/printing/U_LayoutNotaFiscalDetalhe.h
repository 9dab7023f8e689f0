#pragma once
// "Detalhes Layout Nota Fiscal" (TF_LayoutNotaFiscalDetalhe): names a paper-invoice layout and
// opens the report designer on it, with the fields of the invoice and of its items that the
// printing provides. The layout is kept in the row's LAYOUT column in the report layout format;
// closing a changed design asks whether to save it, and the save is a short transaction of its
// own (nothing is held open while the designer is shown).
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

namespace zorva {

namespace report {
class Report;
}

class TF_LayoutNotaFiscal;
class TppDesigner;

class TF_LayoutNotaFiscalDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_LayoutNotaFiscalDetalhe(TF_LayoutNotaFiscal& lista);
    ~TF_LayoutNotaFiscalDetalhe() override;

    ui::TDBEdit* DBEditCodigo;
    ui::TDBEdit* DBEditDescricao;
    ui::TGroupBox* GroupBox1;
    ui::TSpeedButton* B_AbrirArquivo;
    // The layout row of the description (parameter NOME).
    db::Dataset* ppQ_Reports;
    // The invoice data the designer offers (parameter id_nota_fiscal).
    db::Dataset* Q_NotaFiscal;
    db::Dataset* Q_ItemNota;
    // The IVA retention voucher (parameter ID_RELACIONAMENTO_RETENCAO_IVA).
    db::Dataset* Q_Imprime_Comprovante_Retencao;

    std::unique_ptr<report::Report> CurrentReport;
    // The designer while it is shown.
    TppDesigner* RB_Designer = nullptr;

    void B_AbrirArquivoClick(QObject* Sender);
    void DesignReport();
    void LoadReport();
    void NewReport();
    void AtualizaQuerysReport();
    void DestroiFonteDados();
    // The designer's close: a changed layout is saved (Yes), dropped (No) or kept open (Cancel).
    void DesignerClose(QObject* Sender, bool& CanClose);
    // Writes the layout into the row of its description in a transaction of its own; a failure
    // is shown once and false returned, the database left as it was.
    bool GravaLayout();

private:
    TF_LayoutNotaFiscal& lista_;
};

} // namespace zorva
