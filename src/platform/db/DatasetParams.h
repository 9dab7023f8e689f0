#pragma once
// The named parameters of a dataset's SQL (":NAME"), with their data types. Names are found
// without regard to case. When the SQL text changes, parameters of the same name keep their
// type and value; a screen may also keep the whole list and give it back later.
#include "Field.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zorva::db {

class Param {
public:
    explicit Param(const QString& name = {}) : name_(name) {}

    const QString& Name() const { return name_; }
    FieldType DataType() const { return type_; }
    void SetDataType(FieldType type) { type_ = type; }
    // Set explicitly by the caller; a detail dataset fills only unbound parameters from its
    // master's current row.
    bool Bound() const { return bound_; }
    void SetBound(bool bound) { bound_ = bound; }

    QVariant Value() const { return value_; }
    // Takes the data type from the value when none was given.
    void SetValue(const QVariant& value);
    bool IsNull() const;
    void Clear();

    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    void SetAsString(const QString& value) { setTyped(FieldType::String, value); }
    void SetAsMemo(const QString& value) { setTyped(FieldType::Memo, value); }
    void SetAsInteger(qint64 value) { setTyped(FieldType::Integer, value); }
    void SetAsFloat(double value) { setTyped(FieldType::Float, value); }
    void SetAsDateTime(const QDateTime& value) { setTyped(FieldType::DateTime, value); }
    void SetAsDate(const QDate& value) { setTyped(FieldType::DateTime, value.startOfDay()); }
    void SetAsBlob(const QByteArray& value) { setTyped(FieldType::Blob, value); }
    void SetAsBoolean(bool value) { setTyped(FieldType::Boolean, value); }

    // The value as a statement binds it (booleans as 1/0).
    QVariant BindValue() const;

private:
    void setTyped(FieldType type, const QVariant& value);

    QString name_;
    FieldType type_ = FieldType::Unknown;
    QVariant value_;
    bool bound_ = false;
};

class Params {
public:
    int Count() const { return int(items_.size()); }
    Param& operator[](int i) { return items_.at(i); }
    const Param& operator[](int i) const { return items_.at(i); }
    Param* FindParam(const QString& name);
    const Param* FindParam(const QString& name) const;
    // Throws DbError "Parameter 'NAME' not found".
    Param& ParamByName(const QString& name);
    // Every parameter of the same name takes the other's type and value.
    void AssignValues(const Params& other);
    QStringList Names() const;

    // Parameters of an SQL text, upper-cased, each once, in order of first appearance:
    // ":NAME" outside quoted texts and comments. "::NAME" (a switched-off fragment) is none.
    static QStringList ParseNames(const QString& sql);
    // Rebuilds the list for the names, keeping type and value of the names already there.
    void Rebuild(const QStringList& names);

private:
    std::vector<Param> items_;
};

} // namespace zorva::db
