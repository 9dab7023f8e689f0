#pragma once
// "Divergências na Importação": what an import of NF-e keys from XML files did not do (numbers
// not found, keys already used), under a one-line heading, until the user closes it.
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_CteDetalheImportarDocMsg : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_CteDetalheImportarDocMsg(QWidget* owner = nullptr);

    ui::TLabel* lblMensagem;
    ui::TMemo* mmoMensagem;
    ui::TButton* btnOk;

    void btnOkClick(QObject* Sender);
};

} // namespace zorva
