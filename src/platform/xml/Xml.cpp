/*
 * Turns XML bytes or text into a pugixml document and answers look-ups on its nodes. Bytes are
 * first decoded strictly to a QString and then re-encoded as UTF-8 for the parser; text that is
 * already a QString skips the decoding, and both paths meet in parseUtf8(). Input that cannot be
 * decoded or parsed ends in an XmlError, so callers do not get a half-read document. The look-ups
 * return light pugixml handles that point into the document, so the Document must outlive them.
 */
#include "Xml.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace zorva::xml {

// The base class holds the message as UTF-8 for what(); message_ keeps the QString, so callers
// that show it need no conversion back.
XmlError::XmlError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

namespace {

// Whitespace-only text that is an element's only content is data ("<nome> </nome>"), not layout.
constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;

// The line of a position in UTF-8 text: one more than the line feeds before it.
int lineAt(const char* data, size_t size, size_t offset)
{
    const char* end = data + std::min(offset, size);
    return 1 + int(std::count(data, end, '\n'));
}

[[noreturn]] void failAtLine(int line, const QString& reason)
{
    // The reason goes in last, so a percent sign inside it, say from an encoding name quoted from
    // the input, is not taken for a placeholder.
    throw XmlError(QStringLiteral("linha %1: %2").arg(line).arg(reason));
}

QString reasonOf(pugi::xml_parse_status status)
{
    // Statuses without a case of their own fall to the general reason at the end, so a failed
    // parse has a message whichever status pugixml reports.
    switch (status) {
    case pugi::status_unrecognized_tag:
        return QStringLiteral("marcação não reconhecida");
    case pugi::status_bad_pi:
        return QStringLiteral("declaração XML ou instrução de processamento mal formada");
    case pugi::status_bad_comment:
        return QStringLiteral("comentário mal formado");
    case pugi::status_bad_cdata:
        return QStringLiteral("seção CDATA mal formada");
    case pugi::status_bad_doctype:
        return QStringLiteral("declaração de tipo de documento mal formada");
    case pugi::status_bad_pcdata:
        return QStringLiteral("texto mal formado");
    case pugi::status_bad_start_element:
        return QStringLiteral("marca de abertura de elemento mal formada");
    case pugi::status_bad_attribute:
        return QStringLiteral("atributo mal formado");
    case pugi::status_bad_end_element:
        return QStringLiteral("marca de fechamento de elemento mal formada");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("a marca de fechamento não corresponde à de abertura, ou falta fechar um elemento");
    case pugi::status_no_document_element:
        return QStringLiteral("o XML não tem elemento raiz");
    case pugi::status_out_of_memory:
        return QStringLiteral("memória insuficiente para ler o XML");
    default:
        return QStringLiteral("o XML não pôde ser lido");
    }
}

// Parses UTF-8 text (what decode() gives, as UTF-8).
Document parseUtf8(const QByteArray& utf8)
{
    auto doc = std::make_unique<pugi::xml_document>();
    // Stating the encoding keeps pugixml from guessing it. A declaration that still names
    // ISO-8859-1 does no harm here, because the text has already been converted to UTF-8.
    // load_buffer() parses a copy, so the caller's bytes may go away afterwards.
    const pugi::xml_parse_result result =
        doc->load_buffer(utf8.constData(), size_t(utf8.size()), parseOptions, pugi::encoding_utf8);
    if (!result)
        failAtLine(lineAt(utf8.constData(), size_t(utf8.size()), size_t(result.offset)), reasonOf(result.status));
    // parse_doctype in the options makes a DOCTYPE a node that this loop can find; without it
    // pugixml would skip the declaration silently. If offset_debug() has no position it gives -1,
    // which becomes a huge size_t that lineAt() clamps to the end of the text.
    for (const pugi::xml_node& node : doc->children())
        if (node.type() == pugi::node_doctype)
            failAtLine(lineAt(utf8.constData(), size_t(utf8.size()), size_t(node.offset_debug())),
                       QStringLiteral("o XML tem uma declaração de tipo de documento (DOCTYPE), que não é aceita"));
    // Readers start from the root element, so a Document that leaves this function has one.
    if (!doc->document_element())
        throw XmlError(QStringLiteral("linha 1: o XML não tem elemento raiz"));
    return doc;
}

// Ascii is kept apart from Latin1 only so that bytes from 0x80 up are refused; otherwise both
// decode the same way.
enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Latin1, Ascii };

// Used for error messages only, which is why the two byte orders share one name.
QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16");
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        return QStringLiteral("UTF-32");
    case Encoding::Latin1:
        return QStringLiteral("ISO-8859-1");
    case Encoding::Ascii:
        return QStringLiteral("US-ASCII");
    }
    return {};
}

// The encoding named by the declaration of 8-bit text ("<?xml version="1.0" encoding="..."?>");
// UTF-8 when there is no declaration or it names none.
Encoding declaredEncoding(const QByteArray& bytes)
{
    // decode() has already tried the byte-order marks and the wide forms, so the bytes are read
    // here as 8-bit text. A declaration that names UTF-16 at this point therefore ends in the
    // refusal at the bottom.
    if (!bytes.startsWith("<?xml"))
        return Encoding::Utf8;
    const qsizetype close = bytes.indexOf("?>");
    // Without a closing mark only the first 200 bytes are searched, so the word "encoding" far
    // down in the content is not mistaken for the declaration's.
    const QByteArray declaration = bytes.left(close < 0 ? qsizetype(200) : close);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return Encoding::Utf8;
    // The 8 is the length of "encoding". The loop then passes over blanks and the equals sign up
    // to the opening quote, which may be single or double but must be matched by the same one.
    qsizetype i = at + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '\t' || declaration[i] == '\r' ||
                                      declaration[i] == '\n' || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        failAtLine(1, QStringLiteral("declaração XML mal formada"));
    const char quote = declaration[i];
    const qsizetype end = declaration.indexOf(quote, i + 1);
    if (end < 0)
        failAtLine(1, QStringLiteral("declaração XML mal formada"));
    // Upper case makes the comparison indifferent to case: 'iso-8859-1' becomes ISO-8859-1 and
    // selects Latin1.
    const QByteArray name = declaration.mid(i + 1, end - i - 1).trimmed().toUpper();
    if (name == "UTF-8" || name == "UTF8")
        return Encoding::Utf8;
    if (name == "ISO-8859-1" || name == "ISO8859-1" || name == "ISO_8859-1" || name == "LATIN1" || name == "LATIN-1")
        return Encoding::Latin1;
    if (name == "US-ASCII" || name == "ASCII")
        return Encoding::Ascii;
    failAtLine(1, QStringLiteral("a codificação \"%1\" declarada não é aceita (aceitas: UTF-8, UTF-16, ISO-8859-1)")
                      .arg(QString::fromLatin1(name.left(40))));
}

[[noreturn]] void invalidByte(const QString& decoded, unsigned value, int width, Encoding encoding)
{
    // The line comes from the text decoded so far, so callers must pass everything before the bad
    // value. The hexadecimal number is padded to two digits per byte: width 1 shows e9 and width 2
    // shows dc00.
    failAtLine(1 + int(decoded.count(u'\n')),
               QStringLiteral("o %1 0x%2 não é válido em %3, a codificação do arquivo")
                   .arg(width == 1 ? QStringLiteral("byte") : QStringLiteral("valor"))
                   .arg(value, width * 2, 16, QLatin1Char('0'))
                   .arg(encodingName(encoding)));
}

void appendCodePoint(QString& out, char32_t value)
{
    // QChar holds 16 bits, so a code point from 0x10000 up takes two of them: 0x1F600 becomes
    // 0xD83D followed by 0xDE00.
    if (value >= 0x10000) {
        out.append(QChar(QChar::highSurrogate(value)));
        out.append(QChar(QChar::lowSurrogate(value)));
    } else {
        out.append(QChar(char16_t(value)));
    }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
QString decodeUtf8(const QByteArray& bytes, qsizetype from)
{
    QString out;
    out.reserve(bytes.size());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = from;
    while (i < n) {
        const unsigned lead = b[i];
        if (lead < 0x80) {
            out.append(QChar(char16_t(lead)));
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        // The smallest value that needs this many bytes. A smaller result means an overlong form:
        // E0 80 80 gives 0, below 0x800, and is refused.
        char32_t minimum = 0;
        // The lead byte fixes the length and supplies the top bits. C0 and C1 could only start
        // overlong forms, and F5 upwards only values above the Unicode limit, so they fall to the
        // error branch with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else {
            invalidByte(out, lead, 1, Encoding::Utf8);
        }
        // Each continuation byte must exist and have the form 10xxxxxx; it adds six bits. E2 82 AC
        // goes from 0x2 to 0x82 to 0x20AC. The bounds test comes first, so a sequence cut off at
        // the end is not read past the buffer. The message names the lead byte.
        for (int k = 1; k < length; ++k) {
            if (i + k >= n || (b[i + k] & 0xC0) != 0x80)
                invalidByte(out, lead, 1, Encoding::Utf8);
            value = (value << 6) | (b[i + k] & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            invalidByte(out, lead, 1, Encoding::Utf8);
        appendCodePoint(out, value);
        i += length;
    }
    return out;
}

QString decodeWide(const QByteArray& bytes, qsizetype from, Encoding encoding)
{
    const bool utf16 = encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
    const bool little = encoding == Encoding::Utf16LE || encoding == Encoding::Utf32LE;
    const int width = utf16 ? 2 : 4;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Builds one unit byte by byte, so the result does not depend on the machine's own byte order
    // or on alignment. The bytes 3C 00 read as little-endian and 00 3C read as big-endian both
    // give 0x3C. The caller must check that width bytes remain.
    const auto unitAt = [&](qsizetype i) {
        char32_t unit = 0;
        for (int k = 0; k < width; ++k)
            unit |= char32_t(b[i + k]) << (8 * (little ? k : width - 1 - k));
        return unit;
    };
    QString out;
    out.reserve((n - from) / width);
    for (qsizetype i = from; i < n; i += width) {
        // Leftover bytes at the end that do not fill a unit are an error, not dropped.
        if (i + width > n)
            invalidByte(out, b[i], 1, encoding);
        const char32_t unit = unitAt(i);
        if (!utf16) {
            if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
                invalidByte(out, unit, 4, encoding);
            appendCodePoint(out, unit);
            continue;
        }
        // A low surrogate is valid only after a high one, and the code below consumes it together
        // with its partner, so one met here stands alone.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            invalidByte(out, unit, 2, encoding);
        out.append(QChar(char16_t(unit)));
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 2 * width > n)
                invalidByte(out, unit, 2, encoding);
            const char32_t low = unitAt(i + width);
            if (low < 0xDC00 || low > 0xDFFF)
                invalidByte(out, unit, 2, encoding);
            out.append(QChar(char16_t(low)));
            // Steps over the low surrogate; the loop's own increment passes the high one.
            i += width;
        }
    }
    return out;
}

QString decodeLatin1(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Ascii) {
        const qsizetype bad = std::find_if(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }) - bytes.begin();
        // The text before the bad byte is passed on so that its line feeds give the line number.
        if (bad < bytes.size())
            invalidByte(QString::fromLatin1(bytes.left(bad)), static_cast<unsigned char>(bytes[bad]), 1, encoding);
    }
    // Latin-1 bytes equal their code points, so no byte can fail here.
    return QString::fromLatin1(bytes);
}

bool sameName(const pugi::xml_node& node, const QString& name)
{
    return name.isEmpty() || localName(node) == name;
}

// print() may deliver its output in several pieces, so write() appends.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
    QByteArray out;
};

} // namespace

QString decode(const QByteArray& bytes)
{
    // Byte-order marks first; without one, wide text shows itself by how its first "<" is written.
    static const struct {
        QByteArray start;
        qsizetype skip;
        Encoding encoding;
    } wide[] = {
        {QByteArray("\xEF\xBB\xBF"), 3, Encoding::Utf8},    {QByteArray("\xFF\xFE\0\0", 4), 4, Encoding::Utf32LE},
        {QByteArray("\0\0\xFE\xFF", 4), 4, Encoding::Utf32BE}, {QByteArray("\xFF\xFE"), 2, Encoding::Utf16LE},
        {QByteArray("\xFE\xFF"), 2, Encoding::Utf16BE},        {QByteArray("<\0\0\0", 4), 0, Encoding::Utf32LE},
        {QByteArray("\0\0\0<", 4), 0, Encoding::Utf32BE},     {QByteArray("<\0", 2), 0, Encoding::Utf16LE},
        {QByteArray("\0<", 2), 0, Encoding::Utf16BE},
    };
    // The order matters, since the first match wins. The UTF-32LE mark begins with the two bytes
    // of the UTF-16LE mark, and an unmarked UTF-32LE start begins like a UTF-16LE one, so the
    // four-byte forms must come first. A skip of 0 keeps the "<" that belongs to the text. A UTF-8
    // mark settles the encoding without a look at the declaration.
    for (const auto& w : wide)
        if (bytes.startsWith(w.start))
            return w.encoding == Encoding::Utf8 ? decodeUtf8(bytes, w.skip) : decodeWide(bytes, w.skip, w.encoding);
    const Encoding encoding = declaredEncoding(bytes);
    return encoding == Encoding::Utf8 ? decodeUtf8(bytes, 0) : decodeLatin1(bytes, encoding);
}

Document parse(const QByteArray& bytes)
{
    return parseUtf8(decode(bytes).toUtf8());
}

Document parse(const QString& text)
{
    // The characters are already decoded, so an encoding named in the text's declaration has no
    // effect.
    return parseUtf8(text.toUtf8());
}

Document loadFile(const QString& path)
{
    QFile file(path);
    // Opened without the Text flag so that line ends are not translated, which could damage wide
    // encodings before decode() sees them. An empty file fails later for want of a root element.
    if (!file.open(QIODevice::ReadOnly))
        throw XmlError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, file.errorString()));
    return parse(file.readAll());
}

QString toQString(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

std::string toStd(const QString& text)
{
    return text.toStdString();
}

QString localName(const pugi::xml_node& node)
{
    const char* name = node.name();
    // Cut at the first colon. A null node has an empty name and so an empty local name.
    const char* colon = std::strchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

QString localName(const pugi::xml_attribute& attribute)
{
    const char* name = attribute.name();
    const char* colon = std::strchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

QString prefix(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? QString::fromUtf8(name, colon - name) : QString();
}

QString lookupNamespace(const pugi::xml_node& node, const QString& prefix)
{
    // The standard binds this prefix without any declaration, so the walk below might find none.
    if (prefix == QLatin1String("xml"))
        return QStringLiteral("http://www.w3.org/XML/1998/namespace");
    const std::string declaration = prefix.isEmpty() ? std::string("xmlns") : "xmlns:" + prefix.toStdString();
    // Walks from the node to the root, and the nearest declaration wins. An empty xmlns on an
    // inner element thus ends an outer default namespace: the result is empty and the search goes
    // no further.
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (n.type() != pugi::node_element)
            continue;
        if (const pugi::xml_attribute a = n.attribute(declaration.c_str()))
            return QString::fromUtf8(a.value());
    }
    return {};
}

QString namespaceUri(const pugi::xml_node& node)
{
    return lookupNamespace(node, prefix(node));
}

pugi::xml_node child(const pugi::xml_node& parent, const QString& localName)
{
    // A null parent has no children, so chained look-ups need no test between steps: the result is
    // a null node, and text() of that is empty.
    for (const pugi::xml_node& c : parent.children())
        if (c.type() == pugi::node_element && sameName(c, localName))
            return c;
    return {};
}

std::vector<pugi::xml_node> children(const pugi::xml_node& parent, const QString& localName)
{
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node& c : parent.children())
        if (c.type() == pugi::node_element && sameName(c, localName))
            found.push_back(c);
    return found;
}

pugi::xml_node descendant(const pugi::xml_node& node, const QString& localName)
{
    // find_node() starts below the given node, so the node itself is not a candidate.
    return node.find_node([&](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && sameName(n, localName);
    });
}

QString text(const pugi::xml_node& element)
{
    QByteArray all;
    // Text inside child elements is left out: an element holding a, then a child with x, then c,
    // gives "ac". The pieces are joined as bytes and decoded once.
    for (const pugi::xml_node& c : element.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            all.append(c.value());
    return QString::fromUtf8(all);
}

QString childText(const pugi::xml_node& parent, const QString& localName)
{
    return text(child(parent, localName));
}

pugi::xml_attribute attribute(const pugi::xml_node& element, const QString& localName,
                              const QString& namespaceUri)
{
    for (const pugi::xml_attribute& a : element.attributes()) {
        // Namespace declarations are attributes to pugixml. Without this skip, a search for "nfe"
        // would find xmlns:nfe.
        const QString qualified = QString::fromUtf8(a.name());
        if (qualified == QLatin1String("xmlns") || qualified.startsWith(QLatin1String("xmlns:")))
            continue;
        if (xml::localName(a) != localName)
            continue;
        if (namespaceUri.isEmpty())
            return a;
        // An attribute without a prefix belongs to no namespace, even under a default one, so it
        // does not match when a namespace is asked for.
        const qsizetype colon = qualified.indexOf(u':');
        if (colon > 0 && lookupNamespace(element, qualified.left(colon)) == namespaceUri)
            return a;
    }
    return {};
}

QByteArray toUtf8(const pugi::xml_node& node, bool indent)
{
    StringWriter writer;
    // print() writes just what is in the tree. The parse options here do not keep the XML
    // declaration, so a document loaded by this module is written without one.
    node.print(writer, "  ", indent ? pugi::format_indent : pugi::format_raw, pugi::encoding_utf8);
    return writer.out;
}

QString toString(const pugi::xml_node& node, bool indent)
{
    return QString::fromUtf8(toUtf8(node, indent));
}

} // namespace zorva::xml
