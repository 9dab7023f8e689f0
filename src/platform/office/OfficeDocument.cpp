#include "OfficeDocument.h"

#include "OfficeError.h"
#include "StagedFile.h"
#include "ZipArchive.h"

#include <pugixml.hpp>

#include <QFile>
#include <QStringList>
#include <cstring>
#include <QFileInfo>
#include <map>
#include <sstream>
#include <vector>

namespace zorva::office {

namespace {

// Line ends are kept as the file has them, so that a document written back reads the same.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata | pugi::parse_declaration;

bool isTextPart(DocumentFormat format, const QString& name)
{
    if (format == DocumentFormat::Odt)
        return name == QLatin1String("content.xml") || name == QLatin1String("styles.xml");
    return name == QLatin1String("word/document.xml")
           || (name.startsWith(QLatin1String("word/header")) && name.endsWith(QLatin1String(".xml")))
           || (name.startsWith(QLatin1String("word/footer")) && name.endsWith(QLatin1String(".xml")));
}

QString mainPart(DocumentFormat format)
{
    return format == DocumentFormat::Odt ? QStringLiteral("content.xml") : QStringLiteral("word/document.xml");
}

bool isParagraph(DocumentFormat format, const pugi::xml_node& node)
{
    if (node.type() != pugi::node_element)
        return false;
    const char* name = node.name();
    if (format == DocumentFormat::Odt)
        return std::strcmp(name, "text:p") == 0 || std::strcmp(name, "text:h") == 0;
    return std::strcmp(name, "w:p") == 0;
}

// Walks the subtree under `root` in document order without recursion (a document may nest
// deeper than the stack allows); `enter` answers whether to walk into an element's children.
template <class Visit>
void walk(const pugi::xml_node& root, Visit enter)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (enter(node) && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
}

// The text nodes of one paragraph in reading order; nested paragraphs (text boxes, notes) are
// paragraphs of their own.
void collectPieces(DocumentFormat format, const pugi::xml_node& paragraph, std::vector<pugi::xml_node>& pieces)
{
    walk(paragraph, [&](const pugi::xml_node& node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            if (format == DocumentFormat::Odt || std::strcmp(node.parent().name(), "w:t") == 0)
                pieces.push_back(node);
            return false;
        }
        return node.type() == pugi::node_element && !isParagraph(format, node);
    });
}

void collectParagraphs(DocumentFormat format, const pugi::xml_node& root, std::vector<pugi::xml_node>& paragraphs)
{
    walk(root, [&](const pugi::xml_node& node) {
        if (node.type() != pugi::node_element)
            return false;
        if (isParagraph(format, node))
            paragraphs.push_back(node);
        return true;
    });
}

struct Paragraph {
    std::vector<pugi::xml_node> pieces;
    std::vector<QString> texts;
    QString whole;

    Paragraph(DocumentFormat format, const pugi::xml_node& node)
    {
        collectPieces(format, node, pieces);
        for (const pugi::xml_node& piece : pieces) {
            texts.push_back(QString::fromUtf8(piece.value()));
            whole += texts.back();
        }
    }

    void setPiece(DocumentFormat format, size_t i, const QString& text)
    {
        texts[i] = text;
        pieces[i].set_value(text.toUtf8().constData());
        if (format == DocumentFormat::Docx) {
            pugi::xml_node run = pieces[i].parent();
            if (!run.attribute("xml:space"))
                run.append_attribute("xml:space") = "preserve";
        }
    }

    // Replaces every occurrence of `find` (any case, left to right, not overlapping) by `value`,
    // which takes the place of the first piece each occurrence touches. One pass over the pieces:
    // the time grows with the paragraph's length, however many occurrences it holds.
    int replaceAll(DocumentFormat format, const QString& find, const QString& value)
    {
        struct Span {
            qsizetype start;
            qsizetype end;
        };
        std::vector<Span> found;
        for (qsizetype at = whole.indexOf(find, 0, Qt::CaseInsensitive); at >= 0;
             at = whole.indexOf(find, at + find.size(), Qt::CaseInsensitive))
            found.push_back({at, at + find.size()});
        if (found.empty())
            return 0;
        size_t k = 0;
        bool placed = false; // the value of found[k] is in
        qsizetype offset = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const QString& text = texts[i];
            const qsizetype pieceEnd = offset + text.size();
            if (k >= found.size() || found[k].start >= pieceEnd) {
                offset = pieceEnd;
                continue;
            }
            QString out;
            qsizetype at = offset;
            while (at < pieceEnd) {
                if (k < found.size() && found[k].start <= at) {
                    if (!placed)
                        out += value;
                    placed = true;
                    at = std::min(found[k].end, pieceEnd);
                    if (found[k].end <= pieceEnd) {
                        ++k;
                        placed = false;
                    }
                } else {
                    const qsizetype until = k < found.size() ? std::min(found[k].start, pieceEnd) : pieceEnd;
                    out += QStringView(text).mid(at - offset, until - at);
                    at = until;
                }
            }
            setPiece(format, i, out);
            offset = pieceEnd;
        }
        whole.clear();
        for (const QString& text : texts)
            whole += text;
        return int(found.size());
    }
};

} // namespace

struct OfficeDocument::Data {
    DocumentFormat format = DocumentFormat::Docx;
    std::vector<ZipMember> members;
    std::map<size_t, std::unique_ptr<pugi::xml_document>> parts; // by member index
};

OfficeDocument::OfficeDocument(std::unique_ptr<Data> data) : d_(std::move(data)) {}
OfficeDocument::OfficeDocument(OfficeDocument&&) noexcept = default;
OfficeDocument& OfficeDocument::operator=(OfficeDocument&&) noexcept = default;
OfficeDocument::~OfficeDocument() = default;

OfficeDocument OfficeDocument::fromBytes(const QByteArray& bytes, const QString& fileName)
{
    auto data = std::make_unique<Data>();
    data->members = readZip(bytes, fileName);
    bool docx = false;
    bool odt = false;
    for (const ZipMember& member : data->members) {
        docx = docx || member.name == mainPart(DocumentFormat::Docx);
        odt = odt || member.name == mainPart(DocumentFormat::Odt);
    }
    const QString nome = fileName.isEmpty() ? QStringLiteral("O arquivo") : QStringLiteral("O arquivo %1").arg(fileName);
    if (!docx && !odt)
        throw OfficeError(QStringLiteral("%1 não é um documento .docx nem .odt.").arg(nome));
    data->format = docx ? DocumentFormat::Docx : DocumentFormat::Odt;
    for (size_t i = 0; i < data->members.size(); ++i) {
        if (!isTextPart(data->format, data->members[i].name))
            continue;
        auto xml = std::make_unique<pugi::xml_document>();
        const QByteArray& content = data->members[i].data;
        const pugi::xml_parse_result parsed =
            xml->load_buffer(content.constData(), size_t(content.size()), kParseOptions, pugi::encoding_utf8);
        if (!parsed)
            throw OfficeError(QStringLiteral("%1 não é um documento válido (%2: %3).")
                                  .arg(nome, data->members[i].name, QString::fromUtf8(parsed.description())));
        data->parts.emplace(i, std::move(xml));
    }
    return OfficeDocument(std::move(data));
}

OfficeDocument OfficeDocument::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, file.errorString()));
    return fromBytes(file.readAll(), QFileInfo(path).fileName());
}

DocumentFormat OfficeDocument::format() const
{
    return d_->format;
}

int OfficeDocument::replaceAll(const QString& find, const QString& replaceWith)
{
    if (find.isEmpty())
        return 0;
    QString value = replaceWith;
    value.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QChar(u'\n'), QChar(u' ')).replace(QChar(u'\r'), QChar(u' '));
    int count = 0;
    for (auto& [index, xml] : d_->parts) {
        std::vector<pugi::xml_node> paragraphs;
        collectParagraphs(d_->format, *xml, paragraphs);
        for (const pugi::xml_node& node : paragraphs) {
            Paragraph paragraph(d_->format, node);
            count += paragraph.replaceAll(d_->format, find, value);
        }
    }
    return count;
}

QString OfficeDocument::text() const
{
    for (const auto& [index, xml] : d_->parts) {
        if (d_->members[index].name != mainPart(d_->format))
            continue;
        std::vector<pugi::xml_node> paragraphs;
        collectParagraphs(d_->format, *xml, paragraphs);
        QStringList lines;
        for (const pugi::xml_node& node : paragraphs)
            lines << Paragraph(d_->format, node).whole;
        return lines.join(QChar(u'\n'));
    }
    return {};
}

QByteArray OfficeDocument::toBytes() const
{
    std::vector<ZipMember> members = d_->members;
    for (const auto& [index, xml] : d_->parts) {
        std::ostringstream out;
        xml->save(out, "", pugi::format_raw, pugi::encoding_utf8);
        members[index].data = QByteArray::fromStdString(out.str());
    }
    return writeZip(members);
}

void OfficeDocument::save(const QString& path) const
{
    const QByteArray bytes = toBytes();
    StagedFile staged(path);
    QFile file(staged.path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw OfficeError(cannotWriteMessage(path, file.errorString()));
    file.close();
    staged.commit();
}

} // namespace zorva::office
