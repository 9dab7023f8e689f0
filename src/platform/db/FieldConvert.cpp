#include "FieldConvert.h"

#include "platform/text/Format.h"

#include <QMetaType>
#include <cmath>

namespace zorva::db::convert {

namespace {

constexpr double kMsPerDay = 86400000.0;

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Dates as days since the classic day zero, the way arithmetic on a date-time reads them.
double dateToDays(const QDateTime& dt)
{
    const QDateTime zero(text::zeroDate(), QTime(0, 0));
    return double(zero.msecsTo(dt)) / kMsPerDay;
}

QDateTime daysToDate(double days)
{
    return QDateTime(text::zeroDate(), QTime(0, 0)).addMSecs(qint64(std::llround(days * kMsPerDay)));
}

QString dateTimeText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), dt);
    return text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), dt);
}

qint64 textToInteger(const QString& text)
{
    bool ok = false;
    const qint64 wide = text.trimmed().toLongLong(&ok);
    if (ok)
        return wide;
    return text::StrToInt(text); // raises with the classic message
}

bool textToBoolean(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && QStringLiteral("TtYySs1").contains(t[0]);
}

} // namespace

bool isNull(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

FieldType typeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QString:
        return FieldType::String;
    default:
        return FieldType::Unknown;
    }
}

QString toText(const QVariant& value)
{
    if (isNull(value))
        return {};
    switch (typeOf(value)) {
    case FieldType::Integer:
        return QString::number(value.toLongLong());
    case FieldType::Float:
        return text::FloatToStr(value.toDouble());
    case FieldType::DateTime:
        return dateTimeText(toDateTime(value));
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

qint64 toInteger(const QVariant& value)
{
    if (isNull(value))
        return 0;
    switch (typeOf(value)) {
    case FieldType::Integer:
        return value.toLongLong();
    case FieldType::Float:
        return qint64(std::nearbyint(value.toDouble())); // the classic Round: half to even
    case FieldType::Boolean:
        return value.toBool() ? 1 : 0;
    case FieldType::DateTime:
        return qint64(std::floor(dateToDays(toDateTime(value))));
    default:
        return textToInteger(toText(value));
    }
}

double toFloat(const QVariant& value)
{
    if (isNull(value))
        return 0;
    switch (typeOf(value)) {
    case FieldType::Integer:
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Boolean:
        return value.toBool() ? 1 : 0;
    case FieldType::DateTime:
        return dateToDays(toDateTime(value));
    default:
        return text::StrToFloat(toText(value));
    }
}

QDateTime toDateTime(const QVariant& value)
{
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    default:
        break;
    }
    if (isNumber(value))
        return daysToDate(value.toDouble());
    return text::StrToDateTime(toText(value));
}

bool toBoolean(const QVariant& value)
{
    if (isNull(value))
        return false;
    switch (typeOf(value)) {
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Integer:
    case FieldType::Float:
        return value.toDouble() != 0;
    default:
        return textToBoolean(toText(value));
    }
}

QByteArray toBytes(const QVariant& value)
{
    if (isNull(value))
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return toText(value).toUtf8();
}

QVariant toType(const QVariant& value, FieldType type)
{
    if (isNull(value))
        return {};
    if (typeOf(value) == type && value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::Int)
        return value;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        const QString text = toText(value);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Integer:
        if (typeOf(value) == FieldType::String && value.toString().trimmed().isEmpty())
            return {};
        return QVariant(toInteger(value));
    case FieldType::Float:
        if (typeOf(value) == FieldType::String && value.toString().trimmed().isEmpty())
            return {};
        return QVariant(toFloat(value));
    case FieldType::DateTime:
        if (typeOf(value) == FieldType::String && value.toString().trimmed().isEmpty())
            return {};
        return QVariant(toDateTime(value));
    case FieldType::Boolean:
        return QVariant(toBoolean(value));
    case FieldType::Blob:
        return QVariant(toBytes(value));
    case FieldType::Unknown:
        if (value.typeId() == QMetaType::Int)
            return QVariant(qint64(value.toInt()));
        if (value.typeId() == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        return value;
    }
    return value;
}

} // namespace zorva::db::convert
