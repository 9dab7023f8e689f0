#pragma once
// The report of the settings that differ from the homologated ones, for the latest homologation
// check: one line per changed value with the stored and the current value.
#include "shell/C_Filter.h"

#include "platform/db/Dataset.h"

#include <memory>

namespace zorva {

namespace report {
class Report;
}

class TF_Rel_DivergenciaHomologacao : public TFilter {
    Q_OBJECT
public:
    explicit TF_Rel_DivergenciaHomologacao(QWidget* owner = nullptr);
    ~TF_Rel_DivergenciaHomologacao() override;

    db::Dataset* qryDivergencia;
    std::unique_ptr<report::Report> rptDivergencia;

    // Opens the rows of the latest check and shows them in the preview window.
    void Pr_ImprimeDivergenciaHomologacao();

private:
    void montaRelatorio();
    bool logotipoDefinido_ = false;
};

extern TF_Rel_DivergenciaHomologacao* F_Rel_DivergenciaHomologacao;

} // namespace zorva
