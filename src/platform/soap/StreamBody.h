#pragma once
// A byte stream that travels as the base64 text of its bytes in one element, under the XML type it
// is registered with (a message namespace's "StreamBody", for uploads of files and pictures).
#include "Remotable.h"

#include <QByteArray>

namespace zorva::soap {

struct StreamBody {
    QByteArray bytes;

    bool operator==(const StreamBody& other) const = default;
};

template<>
struct Codec<StreamBody> {
    static constexpr FieldKind kind = FieldKind::Base64;
    static bool isNull(const StreamBody&) { return false; }
    static void collect(const StreamBody&, std::vector<const TRemotable*>&) {}
    static QVariant variant(const StreamBody& v) { return v.bytes; }
    static XmlTypeName xmlType() { return RemClassRegistry().xmlType(typeid(StreamBody)); }
    static void write(WriteContext& c, pugi::xml_node e, const StreamBody& v, const ElementOptions&)
    {
        c.setText(e, QString::fromLatin1(v.bytes.toBase64()));
    }
    static void read(ReadContext& c, pugi::xml_node e, StreamBody& v) { v.bytes = detail::parseBase64(e, c.text(e)); }
};

} // namespace zorva::soap
