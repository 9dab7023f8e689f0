// A word-processor document model (.docx or .odt) on any bytes, as a user may store any file as
// a model. Properties: the bytes either load or fail with OfficeError; a placeholder replaced is
// gone from the text; and what a filled document writes out loads again with the same text.
#include "FuzzCheck.h"

#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeError.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        office::OfficeDocument document = office::OfficeDocument::fromBytes(bytes, QStringLiteral("modelo.docx"));
        document.replaceAll(QStringLiteral("<<NOME>>"), QStringLiteral("Valor & <texto>"));
        const QString text = document.text();
        fuzz::check(!text.contains(QStringLiteral("<<NOME>>"), Qt::CaseInsensitive), "a replaced placeholder is left");
        const office::OfficeDocument again = office::OfficeDocument::fromBytes(document.toBytes());
        fuzz::check(again.text() == text, "the written document reads back with another text");
    } catch (const office::OfficeError&) {
    }
    return 0;
}
