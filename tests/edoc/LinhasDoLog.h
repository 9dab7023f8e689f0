#pragma once
// The non-empty lines of the manager screen's log panel written in one colour.
#include "platform/ui/ExtCtrls.h"

#include <QStringList>

namespace zorva::edoc_test {

inline QStringList linhasDaCor(const ui::TRichEdit& log, ui::TColor cor)
{
    QStringList r;
    const QStringList todas = log.Lines();
    for (int i = 0; i < todas.size(); ++i)
        if (log.LineColor(i) == cor && !todas[i].isEmpty())
            r << todas[i];
    return r;
}

} // namespace zorva::edoc_test
