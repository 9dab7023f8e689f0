#pragma once
// Value conversions shared by fields and parameters: the classic rules, with Brazilian
// separators whatever the machine's locale.
#include "Field.h"

#include <QVariant>

namespace zorva::db::convert {

// A null or invalid variant, or an empty text (as Oracle keeps it).
bool isNull(const QVariant& value);

QString toText(const QVariant& value);
qint64 toInteger(const QVariant& value);
double toFloat(const QVariant& value);
QDateTime toDateTime(const QVariant& value);
bool toBoolean(const QVariant& value);
QByteArray toBytes(const QVariant& value);

// The value in the representation of the type (a typed text read as such); null stays null.
QVariant toType(const QVariant& value, FieldType type);

// The field type a stored value has.
FieldType typeOf(const QVariant& value);

} // namespace zorva::db::convert
