// The XML reader on any bytes, as a web service or an imported file may send them. Properties:
// a document either loads or fails with XmlError; the look-ups by local name and namespace work
// on whatever loaded; and what we write back out of a loaded document loads again to the same
// text (a reader never produces XML that it refuses itself).
#include "FuzzCheck.h"

#include "platform/xml/Xml.h"

#include <cstdint>

namespace {

using namespace zorva;

void visit(const pugi::xml_node& node, int depth)
{
    if (depth > 200)
        return;
    for (const pugi::xml_node& element : xml::children(node)) {
        xml::localName(element);
        xml::prefix(element);
        xml::namespaceUri(element);
        xml::text(element);
        for (const pugi::xml_attribute& a : element.attributes()) {
            xml::localName(a);
            xml::attribute(element, xml::localName(a), xml::lookupNamespace(element, xml::prefix(element)));
        }
        xml::childText(element, QStringLiteral("Body"));
        visit(element, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    xml::Document doc;
    try {
        doc = xml::parse(bytes);
    } catch (const xml::XmlError&) {
        return 0;
    }
    visit(*doc, 0);
    xml::descendant(*doc, QStringLiteral("Fault"));

    const QByteArray written = xml::toUtf8(*doc);
    xml::Document again;
    try {
        again = xml::parse(written);
    } catch (const xml::XmlError& e) {
        fuzz::check(false, "written document does not load again: " + e.message().toStdString());
    }
    fuzz::check(xml::toUtf8(*again) == written, "written document changes when loaded again");
    return 0;
}
