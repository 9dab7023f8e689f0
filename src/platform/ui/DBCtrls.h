#pragma once
// Data-aware controls: each shows one field of the current record of a Dataset, reached through
// a DataSource, and writes back what the user changes. Typing puts the dataset into edit state
// (when the source allows automatic editing); the text reaches the field when the control is
// left or the record is posted, and a field that refuses it keeps the focus in the control.
// Check boxes, radio groups and lookup combos write their choice at once.
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"

namespace zorva::ui {

// Check boxes of records keep a list of accepted values separated by ';' for each state: a value
// matches when it is one of them (ignoring case), and the first of them is the one written.
bool isOneOfValues(const QString& values, const QString& value);
// The characters a field takes from the keyboard: numbers take digits, the sign and (with
// decimals) the decimal separator; other fields take anything.
bool IsValidChar(const db::Field& field, QChar c);
QString valueToWrite(const QString& values);

// The link of one control to one field.
class FieldLink : public db::DataLink {
public:
    // showField puts the field's value (or nothing) on the control; writeField puts the
    // control's value into the field.
    FieldLink(QWidget* control, std::function<void()> showField, std::function<void()> writeField);

    const QString& FieldName() const { return fieldName_; }
    void setFieldName(const QString& name);
    db::Field* GetField() const { return field_; }
    // A field that exists, is not read-only, on a dataset that can be changed.
    bool CanModify() const;

    // The user changed the control: the dataset goes into edit state. False, with the control
    // showing the field again, when it cannot; an exception from the dataset does the same and
    // then propagates.
    bool startEditing();
    // The user changed a control whose value reaches the field later: edit state as above, and
    // the user's value put back once entering edit state has shown the field again. `capture`
    // returns what puts it back.
    void userChanged(const std::function<std::function<void()>()>& capture);
    void setModified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    // True while the control is being given the field's value (its change signals are ours).
    bool Showing() const { return showing_; }
    // The control took or lost the focus: unless the user changed it, it shows the field again
    // (edit text while focused, display text otherwise).
    void focusChanged();
    // The control shows the field again and forgets the change.
    void Reset();
    void show();
    // Writes a pending change into the field; the change stays pending when the field refuses.
    void UpdateRecord();

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override;
    void RecordChanged(db::Field* field) override;
    void UpdateData() override { UpdateRecord(); }
    void FocusControl(db::Field* field) override;

private:
    void bindField();
    QWidget* control_;
    std::function<void()> showField_;
    std::function<void()> writeField_;
    QString fieldName_;
    db::Field* field_ = nullptr;
    bool modified_ = false;
    bool showing_ = false;
};

// What every data-aware control has: its source, its field name and its link.
class DataAware {
public:
    db::DataSource* DataSource() const { return link_.GetDataSource(); }
    void setDataSource(db::DataSource* source) { link_.SetDataSource(source); }
    QString DataField() const { return link_.FieldName(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    db::Field* Field() const { return link_.GetField(); }
    FieldLink& Link() { return link_; }

protected:
    DataAware(QWidget* control, std::function<void()> showField, std::function<void()> writeField)
        : link_(control, std::move(showField), std::move(writeField))
    {
    }
    FieldLink link_;
};

class TDBEdit : public TMaskEdit, public DataAware {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr, const QString& name = {});

protected:
    void commitEdit() override { link_.UpdateRecord(); }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void writeField();
};

class TDBMemo : public TMemo, public DataAware {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr, const QString& name = {});

protected:
    void commitEdit() override { link_.UpdateRecord(); }
};

// The component pack's memo: not a classic multi-line text, so Enter rules treat it as any edit.
class TcxDBMemo : public TDBMemo {
    Q_OBJECT
public:
    using TDBMemo::TDBMemo;
    bool IsCustomMemo() const override { return false; }
};

// Stores ValueChecked or ValueUnchecked ("S"/"N", "1"/"0"); each may list several accepted
// values separated by ';', the first being the one written.
class TDBCheckBox : public TCheckBox, public DataAware {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

    QString ValueChecked() const { return valueChecked_; }
    void setValueChecked(const QString& values);
    QString ValueUnchecked() const { return valueUnchecked_; }
    void setValueUnchecked(const QString& values);

    bool ReadOnly() const override { return readOnly_; }
    void setReadOnly(bool on) override
    {
        readOnly_ = on;
        showReadOnly(on);
    }

protected:
    void nextCheckState() override;

private:
    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
    bool readOnly_ = false;
};

// Stores the value of the chosen item (Values, or the item's caption when it has none).
class TDBRadioGroup : public TRadioGroup, public DataAware {
    Q_OBJECT
public:
    explicit TDBRadioGroup(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

protected:
    void itemsChanged() override { link_.show(); }
};

class TcxDBRadioGroup : public TDBRadioGroup {
    Q_OBJECT
public:
    using TDBRadioGroup::TDBRadioGroup;
};

// Stores the chosen or typed text.
class TDBComboBox : public TComboBox, public DataAware {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget* parent = nullptr, const QString& name = {},
                         TComboBoxStyle style = csDropDownList);

protected:
    void commitEdit() override { link_.UpdateRecord(); }

private:
    void showField();
};

// A list of the rows of another dataset (ListSource): shows ListField, stands for KeyField.
// Bound to a field it stores the chosen key; either way picking an entry moves the list dataset
// to that row.
class TDBLookupComboBox : public TComboBox, public DataAware {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr, const QString& name = {});
    ~TDBLookupComboBox() override;

    db::DataSource* ListSource() const;
    void setListSource(db::DataSource* source);
    QString KeyField() const { return keyField_; }
    void setKeyField(const QString& fields);
    QString ListField() const { return listField_; }
    void setListField(const QString& fields);

    QVariant KeyValue() const { return keyValue_; }
    void setKeyValue(const QVariant& key);

protected:
    void applyPick(int index) override { picked(index); }

private:
    class ListLink;
    void fillList();
    void showKey();
    void picked(int index);
    std::unique_ptr<ListLink> list_;
    QString keyField_;
    QString listField_;
    QVariant keyValue_;
    QVariantList keys_;
};

// Date editors bound to a date field.
class TDBDateEdit : public TcxDateEdit, public DataAware {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget* parent = nullptr, const QString& name = {});

protected:
    void commitEdit() override;
};

class TcxDBDateEdit : public TDBDateEdit {
    Q_OBJECT
public:
    using TDBDateEdit::TDBDateEdit;
};

class TcxDBCalcEdit : public TcxCalcEdit, public DataAware {
    Q_OBJECT
public:
    explicit TcxDBCalcEdit(QWidget* parent = nullptr, const QString& name = {});

protected:
    void commitEdit() override { link_.UpdateRecord(); }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Formatted (its own display format, else the field's) unless the user is editing it.
    void showField();
};

// A label showing a field's display text.
class TDBText : public TLabel, public DataAware {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr, const QString& name = {});
};

} // namespace zorva::ui
