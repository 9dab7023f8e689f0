// Report layout files the users import into the layout designer. Whatever the bytes, loading
// either succeeds or fails with the report's own error leaving the report as it was; a layout
// that loads saves to a text that loads again into the same text.
#include "FuzzCheck.h"
#include "platform/report/Report.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    report::Report layout;
    layout.name = QStringLiteral("ANTES");
    const QByteArray antes = layout.saveTemplate();
    try {
        layout.loadTemplate(bytes);
    } catch (const report::ReportError&) {
        fuzz::check(layout.saveTemplate() == antes, "a refused layout changed the report");
        return 0;
    }
    const QByteArray salvo = layout.saveTemplate();
    report::Report de_novo;
    de_novo.loadTemplate(salvo);
    fuzz::check(de_novo.saveTemplate() == salvo, "a saved layout does not load back to itself");
    return 0;
}
