#include "DataSource.h"

#include "ReportError.h"
#include "platform/text/Format.h"

namespace zorva::report {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isWholeNumber(const QVariant& v)
{
    return v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

QString plainText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return text::FormatDateTime(dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                             : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                    dt);
    }
    if (v.typeId() == QMetaType::QDate)
        return text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.toDate());
    if (isNumber(v))
        return isWholeNumber(v) ? QString::number(v.toLongLong()) : text::FloatToStr(v.toDouble());
    return v.toString();
}

} // namespace

QString formatValue(const QVariant& value, const QString& mask)
{
    if (value.isNull())
        return {};
    if (mask.isEmpty())
        return plainText(value);
    if (isNumber(value))
        return text::FormatFloat(mask, value.toDouble());
    if (value.typeId() == QMetaType::QDateTime)
        return text::FormatDateTime(mask, value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return text::FormatDateTime(mask, value.toDate());
    return value.toString();
}

RowSource::RowSource(QStringList fields, std::vector<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
    for (int i = 0; i < fields_.size(); ++i)
        formats_.append(QString());
}

void RowSource::append(QVariantList row)
{
    rows_.push_back(std::move(row));
}

void RowSource::setDisplayFormat(const QString& field, const QString& mask)
{
    formats_[indexOf(field)] = mask;
}

void RowSource::first() { current_ = 0; }
void RowSource::next() { if (current_ < rowCount()) ++current_; }
bool RowSource::eof() const { return current_ >= rowCount(); }

int RowSource::indexOf(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throw ReportError(QStringLiteral("Campo não encontrado: %1").arg(field));
}

QVariant RowSource::value(const QString& field) const
{
    const int i = indexOf(field);
    if (eof())
        return {};
    const QVariantList& row = rows_[current_];
    return i < row.size() ? row[i] : QVariant();
}

QString RowSource::displayText(const QString& field) const
{
    return formatValue(value(field), formats_[indexOf(field)]);
}

} // namespace zorva::report
