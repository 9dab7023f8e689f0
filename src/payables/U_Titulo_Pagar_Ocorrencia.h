#pragma once
// "Observação": the observation of one of the title's occurrences, read-only.
#include "shell/C_Filter.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Titulo_Pagar_Ocorrencia : public TFilter {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Ocorrencia(QWidget* owner = nullptr);

    ui::TMemo* Memo1;
};

} // namespace zorva
