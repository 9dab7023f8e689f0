#pragma once
// The texts of the pages the preview window shows, read while the script drives it.
#include "FormDriver.h"
#include "ScriptedInteraction.h"
#include "shell/U_Preview.h"

#include <QStringList>

namespace zorva::test {

// Scripts the next preview window: the texts of its pages go into `texts`, then it closes.
inline void readPreviewTexts(ScriptedInteraction& script, QStringList& texts)
{
    script.onModal(QStringLiteral("F_Preview"), [&texts](FormDriver& f) {
        const report::Document& document = f.find<TppViewer>(QStringLiteral("ppViewer1")).Document();
        for (int page = 0; page < document.pageCount(); ++page)
            for (const report::Primitive& p : document.page(page))
                if (p.kind == report::Primitive::Kind::Text)
                    texts << p.text;
        f.close();
    });
}

} // namespace zorva::test
