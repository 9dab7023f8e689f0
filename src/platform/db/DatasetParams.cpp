#include "DatasetParams.h"

#include "DbError.h"
#include "FieldConvert.h"
#include "SqlTokenizer.h"

namespace zorva::db {

void Param::SetValue(const QVariant& value)
{
    if (type_ == FieldType::Unknown)
        type_ = convert::typeOf(value);
    value_ = convert::isNull(value) ? QVariant() : value;
    bound_ = true;
}

void Param::setTyped(FieldType type, const QVariant& value)
{
    type_ = type;
    value_ = convert::toType(value, type);
    bound_ = true;
}

bool Param::IsNull() const
{
    return convert::isNull(value_);
}

void Param::Clear()
{
    value_ = QVariant();
}

QString Param::AsString() const { return convert::toText(value_); }
qint64 Param::AsInteger() const { return convert::toInteger(value_); }
double Param::AsFloat() const { return convert::toFloat(value_); }
QDateTime Param::AsDateTime() const { return convert::toDateTime(value_); }

QVariant Param::BindValue() const
{
    if (IsNull())
        return {};
    switch (type_) {
    case FieldType::Boolean:
        return QVariant(qint64(convert::toBoolean(value_) ? 1 : 0));
    case FieldType::Unknown:
        return convert::toType(value_, FieldType::Unknown);
    case FieldType::Memo:
        return convert::toType(value_, FieldType::String);
    default:
        return convert::toType(value_, type_);
    }
}

Param* Params::FindParam(const QString& name)
{
    for (Param& p : items_)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param* Params::FindParam(const QString& name) const
{
    return const_cast<Params*>(this)->FindParam(name);
}

Param& Params::ParamByName(const QString& name)
{
    if (Param* p = FindParam(name))
        return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Params::AssignValues(const Params& other)
{
    for (const Param& source : other.items_)
        if (Param* target = FindParam(source.Name()))
            *target = source;
}

QStringList Params::Names() const
{
    QStringList names;
    for (const Param& p : items_)
        names << p.Name();
    return names;
}

QStringList Params::ParseNames(const QString& sql)
{
    QStringList names;
    for (const sql::Token& token : sql::tokenize(sql)) {
        if (token.kind != sql::TokenKind::Param)
            continue;
        const QString name = token.text.toUpper();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

void Params::Rebuild(const QStringList& names)
{
    std::vector<Param> rebuilt;
    rebuilt.reserve(names.size());
    for (const QString& name : names) {
        const Param* kept = FindParam(name);
        rebuilt.push_back(kept ? *kept : Param(name));
    }
    items_ = std::move(rebuilt);
}

} // namespace zorva::db
