#include "Field.h"

#include "Dataset.h"
#include "DatasetPrivate.h"
#include "FieldConvert.h"
#include "platform/text/Format.h"

namespace zorva::db {

Field::Field(Dataset& dataset, const QString& name, FieldType type, int size, FieldKind kind)
    : dataset_(&dataset), name_(name), type_(type), kind_(kind), size_(size)
{
}

QVariant Field::Value() const
{
    return dataset_->d_->value(*this);
}

void Field::SetValue(const QVariant& value)
{
    dataset_->d_->setValue(*this, value);
}

QVariant Field::OldValue() const
{
    return dataset_->d_->oldValue(*this);
}

bool Field::IsNull() const
{
    return convert::isNull(dataset_->d_->value(*this));
}

QString Field::AsString() const { return convert::toText(Value()); }
qint64 Field::AsInteger() const { return convert::toInteger(Value()); }
double Field::AsFloat() const { return convert::toFloat(Value()); }
QDateTime Field::AsDateTime() const { return convert::toDateTime(Value()); }
bool Field::AsBoolean() const { return convert::toBoolean(Value()); }
QByteArray Field::AsBytes() const { return convert::toBytes(Value()); }

void Field::SetAsString(const QString& value)
{
    SetValue(QVariant(value));
}

QVariant Field::converted(const QVariant& value) const
{
    QVariant result = convert::toType(value, type_);
    if (size_ > 0 && type_ == FieldType::String && result.toString().size() > size_)
        result = QVariant(result.toString().left(size_));
    return result;
}

QString Field::DisplayText() const
{
    return DisplayTextOf(Value());
}

QString Field::DisplayTextOf(const QVariant& value) const
{
    if (type_ == FieldType::Blob)
        return convert::isNull(value) ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
    if (convert::isNull(value) || displayFormat_.isEmpty())
        return convert::toText(value);
    switch (convert::typeOf(value)) {
    case FieldType::Integer:
    case FieldType::Float:
        return text::FormatFloat(displayFormat_, value.toDouble());
    case FieldType::DateTime:
        return text::FormatDateTime(displayFormat_, convert::toDateTime(value));
    default:
        return convert::toText(value);
    }
}

QString Field::Text() const
{
    return convert::toText(Value());
}

int Field::DisplayWidth() const
{
    if (displayWidth_ >= 0)
        return displayWidth_;
    switch (type_) {
    case FieldType::String:
        return size_ > 0 ? size_ : 20;
    case FieldType::DateTime:
        return 18;
    case FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

void Field::SetDisplayLabel(const QString& label)
{
    displayLabel_ = label;
    layoutChanged(true);
}

void Field::SetDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    layoutChanged(false);
}

void Field::SetEditMask(const QString& mask)
{
    editMask_ = mask;
    layoutChanged(false);
}

void Field::SetDisplayWidth(int width)
{
    displayWidth_ = width;
    layoutChanged(true);
}

void Field::SetVisible(bool visible)
{
    visible_ = visible;
    layoutChanged(true);
}

void Field::layoutChanged(bool affectsColumns)
{
    dataset_->d_->fieldLayoutChanged(affectsColumns);
}

bool Field::Modified() const
{
    return dataset_->d_->blobModified(*this);
}

void Field::SetModified(bool modified)
{
    dataset_->d_->setBlobModified(*this, modified);
}

} // namespace zorva::db
