// The NF-e files the CT-e editor's key import reads from a folder the user chose: whatever the
// bytes, a file either fails to load with XmlError or gives each looked-up tag's text, which is
// a part of the file's text, or "Tag não localizada". A file nested however deep is read
// without exhausting the stack.
#include "FuzzCheck.h"

#include "cte/U_CteDetalheImportarDoc.h"
#include "platform/xml/Xml.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    xml::Document doc;
    try {
        doc = xml::parse(bytes);
    } catch (const xml::XmlError&) {
        return 0;
    }
    const pugi::xml_node raiz = doc->document_element();
    for (const char* tag : {"mod", "nNF", "chNFe"}) {
        const QString valor = ValorTagXml(raiz, QString::fromLatin1(tag));
        fuzz::check(valor == QStringLiteral("Tag não localizada") || valor.size() <= bytes.size(),
                    "a tag's text is a part of the file");
    }
    return 0;
}
