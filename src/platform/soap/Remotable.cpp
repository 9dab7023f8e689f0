#include "Remotable.h"

#include <charconv>
#include <cmath>

namespace zorva::soap {

void RecordInfo::add(std::unique_ptr<FieldInfo> field)
{
    byName_.insert(field->name(), field.get());
    fields_.push_back(std::move(field));
}

void writeRecord(WriteContext& context, pugi::xml_node element, const TRemotable& record)
{
    const QString ns = RemClassRegistry().xmlTypeOf(record).ns;
    for (const auto& field : record.remotableInfo().fields())
        if (field->stored(record))
            field->write(context, element, ns, record);
}

void readRecord(ReadContext& context, pugi::xml_node element, TRemotable& record)
{
    const RecordInfo& info = record.remotableInfo();
    for (const pugi::xml_node& child : xml::children(element))
        if (const FieldInfo* field = info.field(xml::localName(child)))
            field->read(context, child, record);
}

namespace detail {

namespace {

SoapError invalidValue(const pugi::xml_node& element, const QString& text, const char* type)
{
    return SoapError(QStringLiteral("Element %1 holds '%2', which is not a valid %3")
                         .arg(xml::localName(element), text, QLatin1String(type)));
}

QString shortest(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

struct VariantText {
    const char* type;
    QString text;
};

VariantText variantText(const QVariant& value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<TXSDecimal>())
        return {"decimal", value.value<TXSDecimal>().xsValue()};
    if (type == QMetaType::fromType<TXSDateTime>())
        return {"dateTime", value.value<TXSDateTime>().xsValue()};
    switch (type.id()) {
    case QMetaType::Bool:
        return {"boolean", booleanText(value.toBool())};
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return {"int", value.toString()};
    case QMetaType::UInt:
        return {"unsignedInt", value.toString()};
    case QMetaType::Long:
    case QMetaType::LongLong:
        return {"long", value.toString()};
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return {"unsignedLong", value.toString()};
    case QMetaType::Float:
    case QMetaType::Double:
        return {"double", doubleText(value.toDouble())};
    case QMetaType::QDateTime:
        return {"dateTime", TXSDateTime::fromDateTime(value.toDateTime()).xsValue()};
    case QMetaType::QByteArray:
        return {"base64Binary", QString::fromLatin1(value.toByteArray().toBase64())};
    default:
        return {"string", value.toString()};
    }
}

} // namespace

QString booleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool parseBoolean(const pugi::xml_node& element, const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    throw invalidValue(element, text, "boolean");
}

QString integerTypeName(size_t size, bool isSigned)
{
    switch (size) {
    case 1: return isSigned ? QStringLiteral("byte") : QStringLiteral("unsignedByte");
    case 2: return isSigned ? QStringLiteral("short") : QStringLiteral("unsignedShort");
    case 4: return isSigned ? QStringLiteral("int") : QStringLiteral("unsignedInt");
    default: return isSigned ? QStringLiteral("long") : QStringLiteral("unsignedLong");
    }
}

qint64 parseSigned(const pugi::xml_node& element, const QString& text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok || value < min || value > max)
        throw invalidValue(element, text, "integer of its type");
    return value;
}

quint64 parseUnsigned(const pugi::xml_node& element, const QString& text, quint64 max)
{
    bool ok = false;
    const QString t = text.trimmed();
    const quint64 value = t.toULongLong(&ok, 10);
    if (!ok || value > max || t.startsWith(u'-'))
        throw invalidValue(element, text, "unsigned integer of its type");
    return value;
}

QString doubleText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Whole numbers that a double holds exactly (codes of fourteen digits, CNPJs among them) are
    // written with all their digits, never in exponent form.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return QString::number(qint64(value));
    return shortest(value);
}

double parseDouble(const pugi::xml_node& element, const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("INF") || t == QLatin1String("+INF"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    if (t == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw invalidValue(element, text, "double");
    return value;
}

TXSDecimal parseDecimal(const pugi::xml_node& element, const QString& text)
{
    try {
        return TXSDecimal::fromXS(text);
    } catch (const SoapError&) {
        throw invalidValue(element, text, "decimal");
    }
}

TXSDateTime parseDateTime(const pugi::xml_node& element, const QString& text)
{
    try {
        return TXSDateTime::fromXS(text);
    } catch (const SoapError&) {
        throw invalidValue(element, text, "dateTime");
    }
}

QByteArray parseBase64(const pugi::xml_node& element, const QString& text)
{
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw invalidValue(element, text.left(40), "base64Binary");
    return *decoded;
}

void writeVariant(WriteContext& context, pugi::xml_node element, const QVariant& value)
{
    const VariantText v = variantText(value);
    context.setXsiType(element, XmlTypeName::xsd(QString::fromLatin1(v.type)));
    context.setText(element, v.text);
}

QVariant readVariant(ReadContext& context, pugi::xml_node element)
{
    static const QStringList ints = {"int", "short", "byte", "unsignedShort", "unsignedByte"};
    static const QStringList longs = {"long", "unsignedInt", "integer", "nonNegativeInteger", "positiveInteger"};
    const QString type = context.xsiTypeName(element);
    const QString text = context.text(element);
    if (ints.contains(type))
        return int(parseSigned(element, text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (longs.contains(type))
        return parseSigned(element, text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    if (type == QLatin1String("unsignedLong"))
        return parseUnsigned(element, text, std::numeric_limits<quint64>::max());
    if (type == QLatin1String("boolean"))
        return parseBoolean(element, text);
    if (type == QLatin1String("double") || type == QLatin1String("float"))
        return parseDouble(element, text);
    if (type == QLatin1String("decimal"))
        return QVariant::fromValue(parseDecimal(element, text));
    if (type == QLatin1String("dateTime"))
        return QVariant::fromValue(parseDateTime(element, text));
    if (type == QLatin1String("base64Binary"))
        return parseBase64(element, text);
    return text;
}

} // namespace detail

} // namespace zorva::soap
