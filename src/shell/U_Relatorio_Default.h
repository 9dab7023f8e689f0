#pragma once
// The older page frame of list reports and of the reports built on it (promissory notes). It
// differs from the current one in small things: the product line has no leading blank, a long
// title wraps, the two lines stay on, the logo is read only before the report prints, and a
// report without rows is not printed.
#include "U_Relatorio_Default5.h"

namespace zorva {

class TF_Relatorio_Default : public TQuickRepForm {
public:
    TF_Relatorio_Default();

    report::LineItem* QRShape1;     // under the logo and the title
    report::LineItem* QRShape2;     // along the footer

    void F_Relatorio_DefaultBeforePrint();

protected:
    explicit TF_Relatorio_Default(const TLayoutModelo& modelo);
};

TLayoutModelo ModeloRelatorioDefault();

} // namespace zorva
