/*
 * Ties the edit controls to dataset fields, each through its link_. Dataset notifications rebind
 * or refresh the link, which runs the control's show function; a user's change goes through
 * userChanged, which opens the edit and marks the link modified, and UpdateRecord later writes it
 * to the field. Check boxes, radio groups and lookup boxes have no write function and set the
 * field at the moment of the choice. showing_ keeps the program's own updates from counting as the
 * user's, and modified_ protects text not yet written when the focus moves.
 */
#include "DBCtrls.h"

#include "Guard.h"
#include "Interaction.h"
#include "platform/text/Format.h"
#include "platform/text/FormatSettings.h"

#include <QKeyEvent>

namespace zorva::ui {
namespace {

// RAII switch for a flag that must be back off whatever happens.
struct Raised {
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets the flag to false rather than to its earlier value, so an inner scope on the same flag
    // ends the outer one too.
    ~Raised() { flag_ = false; }
    bool& flag_;
};

// Keys read from different places may differ in type (an integer column against a number
// typed as double): compare as numbers when both are, as texts otherwise.
bool sameKey(const QVariant& a, const QVariant& b)
{
    // Null matches only null, so a missing key does not select a row whose key is 0 or empty.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool numA = false;
    bool numB = false;
    const double da = a.toDouble(&numA);
    const double db = b.toDouble(&numB);
    // An integer 7 equals a double 7.0 here, but two strings "07" and "7" are compared as texts
    // and differ.
    if (numA && numB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return da == db;
    if (a.typeId() == QMetaType::QVariantList && b.typeId() == QMetaType::QVariantList) {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size())
            return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!sameKey(la[i], lb[i]))
                return false;
        return true;
    }
    return a.toString() == b.toString();
}

} // namespace

bool IsValidChar(const db::Field& field, QChar c)
{
    // Judges one character without looking at the text around it: "1-2" passes key by key in a
    // number field.
    switch (field.DataType()) {
    case db::FieldType::Integer:
        return c.isDigit() || c == u'+' || c == u'-';
    case db::FieldType::Float:
        return c.isDigit() || c == u'+' || c == u'-' || c == text::processFormatSettings().decimalSeparator;
    default:
        return true;
    }
}

bool isOneOfValues(const QString& values, const QString& value)
{
    // With "S;1" both "s" and "1" match. Empty parts are kept, so "S;" also accepts an empty
    // value.
    for (const QString& v : values.split(u';'))
        if (v.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString valueToWrite(const QString& values)
{
    // The first value is the one stored: "S;1" writes "S", although both read as a match.
    return values.section(u';', 0, 0);
}

FieldLink::FieldLink(QWidget* control, std::function<void()> showField, std::function<void()> writeField)
    : control_(control), showField_(std::move(showField)), writeField_(std::move(writeField))
{
}

void FieldLink::setFieldName(const QString& name)
{
    fieldName_ = name;
    bindField();
    show();
}

bool FieldLink::CanModify() const
{
    return field_ && !field_->ReadOnly() && DataSet() && DataSet()->CanModify();
}

void FieldLink::bindField()
{
    // The field is null without an active dataset, and the show functions then present an empty
    // control. Binding also drops the modified mark, so text pending for the earlier field is not
    // written into the new one.
    field_ = Active() && DataSet() ? DataSet()->FindField(fieldName_) : nullptr;
    modified_ = false;
}

void FieldLink::show()
{
    Raised showing(showing_);
    if (showField_)
        showField_();
}

void FieldLink::focusChanged()
{
    // The focus decides between plain and formatted text in some controls, but showing again would
    // overwrite what the user has typed and not yet written.
    if (!modified_)
        show();
}

void FieldLink::Reset()
{
    modified_ = false;
    show();
}

bool FieldLink::startEditing()
{
    if (Editing())
        return true;
    bool editing = false;
    try {
        editing = CanModify() && Edit();
    } catch (...) {
        // The control already displays the user's change, so the field's value is put back before
        // the exception travels on. A plain refusal below does the same.
        Reset();
        throw;
    }
    if (!editing)
        Reset();
    return editing;
}

void FieldLink::userChanged(const std::function<std::function<void()>()>& capture)
{
    // Signals raised while the link itself fills the control end here.
    if (showing_)
        return;
    if (!Editing()) {
        // Opening the edit can send notifications that show the old value again, so the change is
        // captured first. Typing 5 after "12" captures "125", the refresh may bring back "12", and
        // restore puts "125" in place.
        const std::function<void()> restore = capture();
        if (!startEditing())
            return;
        // Restoring may raise the control's change signal again; the flag keeps it from coming
        // back in as a new change.
        Raised showing(showing_);
        restore();
    }
    // Set last, because the notifications sent while the edit opens clear the mark.
    modified_ = true;
}

void FieldLink::UpdateRecord()
{
    // The write functions use Field() without a null test because this check comes first.
    if (!modified_ || !field_ || !writeField_)
        return;
    writeField_();
    // Reached only when the write succeeds; after an exception the mark is not cleared here.
    modified_ = false;
}

void FieldLink::ActiveChanged()
{
    bindField();
    show();
}

void FieldLink::LayoutChanged()
{
    bindField();
    show();
}

void FieldLink::DataSetChanged()
{
    modified_ = false;
    show();
}

void FieldLink::RecordChanged(db::Field* field)
{
    // A null field means the whole record changed, so every link refreshes; otherwise only the
    // link of that field does.
    if (field && field != field_)
        return;
    modified_ = false;
    show();
}

void FieldLink::FocusControl(db::Field* field)
{
    if (field && field == field_ && CanFocus(control_))
        control_->setFocus(Qt::OtherFocusReason);
}

// ---- TDBEdit ----

TDBEdit::TDBEdit(QWidget* parent, const QString& name)
    : TMaskEdit(parent, name),
      DataAware(this, [this] { showField(); }, [this] { writeField(); })
{
    // textEdited comes from the user's typing and not from setText. The cursor is saved as well
    // because setText moves it to the end, which would disturb typing in the middle of a text.
    connectGuarded(this, &QLineEdit::textEdited, this, [this] {
        link_.userChanged([this] {
            const QString typed = text();
            const int cursor = cursorPosition();
            return [this, typed, cursor] {
                QLineEdit::setText(typed);
                setCursorPosition(cursor);
            };
        });
    });
}

void TDBEdit::writeField()
{
    db::Field& field = *Field();
    const QString typed = Text().trimmed();
    if (field.DataType() != db::FieldType::DateTime || typed.isEmpty()) {
        // Text that is not a date reaches the field as typed, spaces included; the trimmed copy
        // serves only the date rules below.
        field.SetText(Text());
        return;
    }
    // A date typed as its digits alone is taken as the date edits take it; a text that is
    // neither a date nor a date and time is refused as a date, unless a time was typed.
    const QString date = text::DateFromDigits(typed);
    QDate day;
    QDateTime moment;
    if (text::TryStrToDate(date, day)) {
        // A date without a time is stored as the start of that day.
        field.SetAsDateTime(day.startOfDay());
        return;
    }
    if (!text::TryStrToDateTime(date, moment) && !date.contains(text::processFormatSettings().timeSeparator))
        text::StrToDate(typed);
    // Text with a time separator gets here even when it could not be read as a date and time, and
    // SetText then decides on it.
    field.SetText(date);
}

void TDBEdit::showField()
{
    db::Field* field = Field();
    const QString mask = field ? field->EditMask() : QString();
    // The mask is put in place before the text, so that the text is set under the mask of the
    // field now bound.
    if (mask != EditMask())
        setEditMask(mask);
    if (!field) {
        TMaskEdit::setText({});
        return;
    }
    // A string field of size 40 accepts 40 characters; other types, and strings without a size,
    // get Qt's default limit.
    if (mask.isEmpty())
        setMaxLength(field->DataType() == db::FieldType::String && field->Size() > 0 ? field->Size() : 32767);
    // The edit works on the plain text; elsewhere the field shows formatted.
    TMaskEdit::setText(hasFocus() && link_.CanModify() && !ReadOnly() ? field->Text() : field->DisplayText());
    // A text wider than the edit reads from its start while nobody types in it.
    if (!hasFocus())
        setCursorPosition(0);
}

void TDBEdit::focusInEvent(QFocusEvent* event)
{
    TMaskEdit::focusInEvent(event);
    link_.focusChanged();
}

void TDBEdit::focusOutEvent(QFocusEvent* event)
{
    TMaskEdit::focusOutEvent(event);
    link_.focusChanged();
}

void TDBEdit::keyPressEvent(QKeyEvent* event)
{
    // Escape first undoes a pending change and goes no further; with nothing pending it follows
    // the normal path.
    if (event->key() == Qt::Key_Escape && link_.IsModified()) {
        link_.Reset();
        selectAll();
        event->accept();
        return;
    }
    // Only a single printable character is judged, so Backspace, the arrows and Ctrl shortcuts go
    // on to the base class.
    const QString typed = event->text();
    if (Field() && typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)
        && !IsValidChar(*Field(), typed[0])) {
        Interaction::instance().beep();
        event->accept();
        return;
    }
    TMaskEdit::keyPressEvent(event);
}

// ---- TDBMemo ----

TDBMemo::TDBMemo(QWidget* parent, const QString& name)
    : TMemo(parent, name),
      DataAware(this, [this] { setPlainText(Field() ? Field()->Text() : QString()); },
                [this] { Field()->SetAsString(toPlainText()); })
{
    // textChanged, unlike textEdited, also fires when the program sets the text, so here the
    // showing_ test in userChanged is what keeps a refresh from opening an edit.
    connectGuarded(this, &QPlainTextEdit::textChanged, this, [this] {
        link_.userChanged([this] {
            const QString typed = toPlainText();
            const int cursor = textCursor().position();
            return [this, typed, cursor] {
                setPlainText(typed);
                QTextCursor c = textCursor();
                c.setPosition(cursor);
                setTextCursor(c);
            };
        });
    });
}

// ---- TDBCheckBox ----

TDBCheckBox::TDBCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : TCheckBox(parent, name, caption),
      DataAware(this, [this] { setChecked(Field() && isOneOfValues(valueChecked_, Field()->AsString())); }, {})
{
}

void TDBCheckBox::setValueChecked(const QString& values)
{
    valueChecked_ = values;
    // The tick depends on this list, so the field's value is judged again.
    link_.show();
}

void TDBCheckBox::setValueUnchecked(const QString& values)
{
    valueUnchecked_ = values;
    link_.show();
}

void TDBCheckBox::nextCheckState()
{
    if (readOnly_)
        return;
    guarded([this] {
        // Read before the edit opens, since that may refresh the box. The tick is not changed
        // here: the show function sets it from the field's value.
        const bool checkNow = !isChecked();
        if (link_.startEditing())
            Field()->SetAsString(valueToWrite(checkNow ? valueChecked_ : valueUnchecked_));
    });
}

// ---- TDBRadioGroup ----

TDBRadioGroup::TDBRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : TRadioGroup(parent, name, caption),
      DataAware(this, [this] { setValue(Field() ? Field()->AsString() : QString()); }, {})
{
    connectGuarded(this, &TRadioGroup::itemSelected, this, [this](int index) {
        // Showing a record selects an item too, and that must not write back to the field.
        if (link_.Showing())
            return;
        // Values pair with items by position, and an item beyond them stands for itself: with
        // values "1" and "2", picking the third item "C" writes "C". The choice is taken before
        // the edit opens, as a refresh may change the selection.
        const QString chosen = index < Values().size() ? Values()[index] : Items().value(index);
        if (link_.startEditing())
            Field()->SetAsString(chosen);
    });
}

// ---- TDBComboBox ----

TDBComboBox::TDBComboBox(QWidget* parent, const QString& name, TComboBoxStyle style)
    : TComboBox(parent, name, style),
      DataAware(this, [this] { showField(); }, [this] { Field()->SetAsString(currentText()); })
{
    const auto changed = [this] {
        link_.userChanged([this] {
            const QString chosen = currentText();
            return [this, chosen] { setText(chosen); };
        });
    };
    // activated fires for the user's picks and not for setCurrentIndex, so showing a record does
    // not raise it. A box without an edit part has no line edit to connect.
    connectGuarded(this, &QComboBox::activated, this, changed);
    if (QLineEdit* edit = lineEdit())
        connectGuarded(edit, &QLineEdit::textEdited, this, changed);
}

// A list selects the item whose text equals the field's, letter case aside (none when no item
// has it); a box with an edit part shows the field's text as it is.
void TDBComboBox::showField()
{
    const QString texto = Field() ? Field()->Text() : QString();
    if (isEditable())
        setText(texto);
    else
        setCurrentIndex(findText(texto, Qt::MatchFixedString));
}

// ---- TDBLookupComboBox ----

class TDBLookupComboBox::ListLink : public db::DataLink {
public:
    // The box's second link: link_ follows the field being edited, this one the dataset that
    // supplies the rows. The box owns it, so the reference stays valid for the link's life.
    explicit ListLink(TDBLookupComboBox& owner) : owner_(owner) {}
    void ActiveChanged() override { owner_.fillList(); }
    void DataSetChanged() override { owner_.fillList(); }
    // Moving through the list does not change what it holds.
    void DataSetScrolled(int) override {}

private:
    TDBLookupComboBox& owner_;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent, const QString& name)
    : TComboBox(parent, name, csDropDownList),
      DataAware(this, [this] { showKey(); }, {}),
      list_(std::make_unique<ListLink>(*this))
{
}

// Defined here because unique_ptr needs the complete ListLink to destroy it.
TDBLookupComboBox::~TDBLookupComboBox() = default;

db::DataSource* TDBLookupComboBox::ListSource() const
{
    return list_->GetDataSource();
}

void TDBLookupComboBox::setListSource(db::DataSource* source)
{
    list_->SetDataSource(source);
    // Source, key field and list field may be set in any sequence: each setter refills, and the
    // box stays empty until they fit together.
    fillList();
}

void TDBLookupComboBox::setKeyField(const QString& fields)
{
    keyField_ = fields;
    fillList();
}

void TDBLookupComboBox::setListField(const QString& fields)
{
    listField_ = fields;
    fillList();
}

void TDBLookupComboBox::fillList()
{
    // Items and keys_ run in parallel, item n having key keys_[n], so both are emptied together.
    // keyValue_ is left alone, so a list that opens later can still select the right row.
    clear();
    keys_.clear();
    db::Dataset* list = list_->DataSet();
    if (!list_->Active() || !list)
        return;
    QList<db::Field*> keyFields;
    for (const QString& name : keyField_.split(u';', Qt::SkipEmptyParts))
        keyFields.append(list->FindField(name));
    // Only the first of several list fields is displayed.
    db::Field* shown = list->FindField(listField_.section(u';', 0, 0));
    if (keyFields.isEmpty() || keyFields.contains(nullptr) || !shown)
        return;
    for (int row = 0; row < list->RecordCount(); ++row) {
        QVariantList key;
        for (db::Field* f : keyFields)
            key.append(list->RowValue(row, f->Index()));
        // One key field gives the bare value, comparable with the bound field's value; several
        // give a list, which sameKey compares part by part.
        keys_.append(key.size() == 1 ? key.front() : QVariant(key));
        addItem(shown->DisplayTextOf(list->RowValue(row, shown->Index())));
    }
    showKey();
}

void TDBLookupComboBox::showKey()
{
    // With a data source the field decides and replaces the remembered key; without one the key
    // from setKeyValue or the last pick stays.
    if (link_.GetDataSource())
        keyValue_ = Field() ? Field()->Value() : QVariant();
    int index = -1;
    for (qsizetype i = 0; i < keys_.size() && index < 0; ++i)
        if (sameKey(keys_[i], keyValue_))
            index = int(i);
    // Without a match the index is -1, which leaves nothing selected; among equal keys the first
    // row wins.
    setCurrentIndex(index);
}

void TDBLookupComboBox::setKeyValue(const QVariant& key)
{
    keyValue_ = key;
    showKey();
}

void TDBLookupComboBox::picked(int index)
{
    if (index < 0 || index >= keys_.size())
        return;
    // Copied, because moving the list or opening the edit can refill the box and empty keys_.
    // Locate then takes the list's dataset to the picked row, whether or not the box is bound to a
    // field.
    const QVariant key = keys_[index];
    if (db::Dataset* list = list_->DataSet())
        list->Locate(keyField_, key);
    if (!link_.GetDataSource()) {
        keyValue_ = key;
        return;
    }
    if (link_.startEditing())
        Field()->SetValue(key);
}

// ---- Date and number editors ----

void TDBDateEdit::commitEdit()
{
    // The date edit settles its own text first, since that may change the date and mark the link
    // modified; the link then has the final date to write.
    TcxDateEdit::commitEdit();
    link_.UpdateRecord();
}

TDBDateEdit::TDBDateEdit(QWidget* parent, const QString& name)
    : TcxDateEdit(parent, name),
      DataAware(this, [this] { setDate(Field() ? Field()->AsDateTime().date() : QDate()); },
                [this] {
                    // Only the day is edited, so the field's time is kept: 10/03/2024 14:30
                    // changed to the 12th becomes 12/03/2024 14:30. A field without a valid date
                    // gets midnight, and an empty edit clears it.
                    const QDateTime old = Field()->AsDateTime();
                    if (Date().isValid())
                        Field()->SetAsDateTime(QDateTime(Date(), old.isValid() ? old.time() : QTime(0, 0)));
                    else
                        Field()->Clear();
                })
{
    connectGuarded(this, &QDateEdit::dateChanged, this, [this] {
        link_.userChanged([this] {
            const QDate chosen = Date();
            return [this, chosen] { setDate(chosen); };
        });
    });
}

TcxDBCalcEdit::TcxDBCalcEdit(QWidget* parent, const QString& name)
    : TcxCalcEdit(parent, name),
      DataAware(this, [this] { showField(); },
                [this] {
                    // A blank edit stores null rather than zero.
                    if (text().trimmed().isEmpty())
                        Field()->Clear();
                    else
                        Field()->SetAsFloat(Value());
                })
{
    connectGuarded(this, &QLineEdit::textEdited, this, [this] {
        link_.userChanged([this] {
            const QString typed = text();
            return [this, typed] { setText(typed); };
        });
    });
}

void TcxDBCalcEdit::showField()
{
    db::Field* field = Field();
    // Null shows as blank, not as 0. While the user can edit, the plain text appears; otherwise
    // the field's format applies only if the control has none of its own.
    if (!field || field->IsNull())
        setText({});
    else if (hasFocus() && link_.CanModify() && !ReadOnly())
        setText(field->Text());
    else if (DisplayFormat().isEmpty() && !field->DisplayFormat().isEmpty())
        setText(field->DisplayText());
    else
        setValue(field->AsFloat());
}

void TcxDBCalcEdit::focusInEvent(QFocusEvent* event)
{
    TcxCalcEdit::focusInEvent(event);
    link_.focusChanged();
}

void TcxDBCalcEdit::focusOutEvent(QFocusEvent* event)
{
    TcxCalcEdit::focusOutEvent(event);
    link_.focusChanged();
}

TDBText::TDBText(QWidget* parent, const QString& name)
    : TLabel(parent, name), DataAware(this, [this] { setText(Field() ? Field()->DisplayText() : QString()); }, {})
{
}

} // namespace zorva::ui
