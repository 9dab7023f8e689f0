#pragma once
// One column of a Dataset as the screens see it: typed access to the value of the current
// record, its value before the pending changes, and the presentation settings (label, display
// format, edit mask) that grids and data-aware controls read.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace zorva::db {

class Dataset;

enum class FieldType { Unknown, String, Integer, Float, DateTime, Boolean, Memo, Blob };

// Data fields hold a column of the rows; calculated fields are filled by OnCalcFields and never
// reach the database.
enum class FieldKind { Data, Calculated };

class Field {
public:
    using FieldEvent = std::function<void(Field&)>;

    Field(Dataset& dataset, const QString& name, FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Dataset& DataSet() const { return *dataset_; }
    const QString& FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    FieldKind Kind() const { return kind_; }
    bool IsBlob() const { return type_ == FieldType::Blob || type_ == FieldType::Memo; }
    // Position among the dataset's fields.
    int Index() const { return index_; }
    // Text fields: the most characters the field keeps (0 = no limit); longer texts are cut.
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    // Numbers: total digits and digits after the point as declared (0 = not declared).
    int Precision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }
    int Scale() const { return scale_; }
    void SetScale(int scale) { scale_ = scale; }

    // The value in the current record (the edit buffer while editing). Null when empty.
    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The value as the database last gave it (before the row's pending changes); null on an
    // inserted row.
    QVariant OldValue() const;
    QVariant NewValue() const { return Value(); }
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    // Conversions follow the classic rules with Brazilian separators: AsString of 12.5 is
    // "12,5", of a date "dd/mm/yyyy" (with " hh:nn:ss" when it has a time); a null reads as an
    // empty text, 0, or an invalid date. Reading a text that is not a number raises.
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    void SetAsString(const QString& value);
    void SetAsInteger(qint64 value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsDateTime(const QDateTime& value) { SetValue(value); }
    void SetAsBoolean(bool value) { SetValue(value); }
    void SetAsBytes(const QByteArray& value) { SetValue(value); }

    // The text a grid or a read-only control shows: DisplayFormat applied to numbers and dates;
    // memos show their text, binary blobs "(BLOB)" ("(blob)" when empty).
    QString DisplayText() const;
    // The text DisplayText would give for another value of this field (a grid's other rows).
    QString DisplayTextOf(const QVariant& value) const;
    // The text an edit box starts with (no display format; blobs give their text).
    QString Text() const;
    // Stores a typed text: empty is null, numbers and dates read with Brazilian separators.
    void SetText(const QString& text) { SetAsString(text); }

    const QString& DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void SetDisplayLabel(const QString& label);
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format);
    const QString& EditMask() const { return editMask_; }
    void SetEditMask(const QString& mask);
    int DisplayWidth() const;
    void SetDisplayWidth(int width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    // A local-only field may change on any row without the row becoming a pending update: the
    // mark column of lists and working columns that are never written back.
    bool LocalOnly() const { return localOnly_; }
    void SetLocalOnly(bool localOnly) { localOnly_ = localOnly; }

    // Blob and memo fields: set when the value changed during the current edit.
    bool Modified() const;
    void SetModified(bool modified);

    // OnValidate runs before a new value is kept (Value() already reads the new value; throwing
    // refuses it); OnChange after it is kept.
    FieldEvent OnValidate;
    FieldEvent OnChange;

private:
    friend class Dataset;
    // The value as this field keeps it: its type's representation, texts cut to Size.
    QVariant converted(const QVariant& value) const;
    void layoutChanged(bool affectsColumns);

    Dataset* dataset_;
    QString name_;
    FieldType type_;
    FieldKind kind_;
    int index_ = -1;
    int size_ = 0;
    int precision_ = 0;
    int scale_ = 0;
    int displayWidth_ = -1;
    QString displayLabel_;
    QString displayFormat_;
    QString editMask_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    bool localOnly_ = false;
    bool declared_ = false;
};

} // namespace zorva::db
