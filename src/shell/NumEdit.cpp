/*
 * Filters what is typed into a numeric edit box, and paints the formatted number while the box is
 * without focus. A key press becomes one character, FiltraTeclaNumEdit decides on it from a
 * snapshot of text and selection, and the widget applies the resulting snapshot before the
 * character goes in. The number is not stored apart: Value() reads it from the text each time, so
 * the text must stay plain and the thousands separators exist in the painting alone. The range is
 * checked when the edit is committed, not while typing.
 */
#include "NumEdit.h"

#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zorva {

namespace {

QChar separadorDecimal()
{
    return text::processFormatSettings().decimalSeparator;
}

bool teclaDeEdicao(QChar key)
{
    return key == kTeclaCopiar || key == kTeclaRetrocesso || key == kTeclaColar || key == kTeclaRecortar;
}

bool teclaPermitida(QChar key, QChar separator)
{
    return teclaDeEdicao(key) || key == separator || key == u'-' || (key >= u'0' && key <= u'9');
}

// Keys that put text into the box; the other editing keys never overwrite a decimal.
bool teclaInsereTexto(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == kTeclaColar;
}

// "-" on a partly selected text: the sign of the value changes and the caret keeps its place
// among the digits.
void trocaSinal(NumEditText& box, QChar separator)
{
    // With "12,50" and the caret at 2, the text becomes "-12,50" and the caret moves to 3. A value
    // of zero matches neither branch, so its text stays as it is.
    const double valor = ValorTextoNumEdit(box.text, separator);
    if (valor > 0) {
        box.text.prepend(u'-');
        ++box.selStart;
    } else if (valor < 0) {
        box.text.remove(0, 1);
        box.selStart = std::max(0, box.selStart - 1);
    }
}

// The digits of a mask: "0" alone, or "0." followed by `decimals` zeros.
QString mascaraDecimais(const QString& inteiro, int decimals)
{
    // The mask is written with "." whatever separator the box uses; two decimals give "0.00".
    return decimals > 0 ? inteiro + u'.' + QString(decimals, u'0') : inteiro;
}

} // namespace

NumEditKey FiltraTeclaNumEdit(const NumEditText& box, QChar key, int decimals, QChar separator)
{
    if (key == u',' || key == u'.')
        key = separator;
    NumEditKey result{box, key, false};
    const auto recusa = [&result] {
        result.key = QChar();
        result.beep = true;
        return result;
    };
    // Also true for an empty box, where both sizes are 0, so a "-" can be typed there as the first
    // character.
    const bool tudoSelecionado = box.selLength == box.text.size();
    // With the caret in front of the minus sign, any typed digit would land before it. Every key
    // but "-" is refused there, the editing keys included.
    const bool inicioDoNegativo = box.text.startsWith(u'-') && box.selStart == 0 && box.selLength == 0;
    if (!teclaPermitida(key, separator) || (inicioDoNegativo && key != u'-') || (key == separator && decimals == 0))
        return recusa();

    if (key == u'-') {
        // With the whole text selected, the "-" is let through and replaces it, starting a new
        // negative number.
        if (!tudoSelecionado) {
            trocaSinal(result.box, separator);
            result.key = QChar();
        }
        return result;
    }

    const int separador = int(box.text.indexOf(separator));
    if (key == separator) {
        if (separador >= 0 && !tudoSelecionado) {
            // In "12,50" with the caret at 1, the separator key puts the caret at 3, just behind
            // the existing separator. The null key keeps a second one from being inserted.
            result.box.selStart = separador + 1;
            result.box.selLength = 0;
            result.key = QChar();
        } else if (!tudoSelecionado && box.text.size() - box.selStart > decimals) {
            // A separator typed inside whole digits may leave too many digits behind it, so the
            // tail is cut first. With two decimals, typing it at 1 in "12345" leaves "123", which
            // then becomes "1,23". The selection is shortened to fit the cut text.
            result.box.text.truncate(box.selStart + decimals);
            result.box.selLength = std::min(box.selLength, int(result.box.text.size()) - box.selStart);
        }
        return result;
    }

    const bool decimaisCompletos = separador >= 0 && box.selStart > separador
        && box.text.size() - separador - 1 >= decimals && box.selLength == 0;
    if (decimaisCompletos && teclaInsereTexto(key)) {
        if (box.selStart >= box.text.size())
            return recusa();
        // Dropping the last digit makes room for the new one and keeps the count of decimals. In
        // "1,23" with the caret at 2, typing 9 first leaves "1,2" and then gives "1,92": the
        // digits behind the caret move right.
        result.box.text.chop(1);
    }
    return result;
}

double ValorTextoNumEdit(const QString& text, QChar separator)
{
    QString mantido = QStringLiteral("0");
    bool temSeparador = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            mantido += c;
        } else if (c == separator && !temSeparador) {
            mantido += u'.';
            temSeparador = true;
        }
    }
    const double valor = mantido.toDouble();
    // The size check gives a lone "-" a plain zero instead of a negative zero.
    return mantido.size() > 1 && text.startsWith(u'-') ? -valor : valor;
}

TNumEdit::TNumEdit(QWidget* parent, const QString& name) : ui::TEdit(parent, name)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(fixedText(0));
}

void TNumEdit::setDecimals(int decimals)
{
    // The value has to be read before the count changes, because setValue rewrites the text with
    // the new count. Decimals lost by lowering the count do not return when it is raised again.
    const double valor = Value();
    decimals_ = std::clamp(decimals, 0, 255);
    setValue(valor);
}

void TNumEdit::setShowSeparator(bool show)
{
    showSeparator_ = show;
    update();
}

double TNumEdit::Value() const
{
    return ValorTextoNumEdit(text(), separadorDecimal());
}

void TNumEdit::setValue(double value)
{
    setText(fixedText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

QString TNumEdit::fixedText(double value) const
{
    return text::FormatFloat(mascaraDecimais(QStringLiteral("0"), decimals_), value);
}

QString TNumEdit::DisplayText() const
{
    if (!showSeparator_)
        return fixedText(Value());
    return text::FormatFloat(mascaraDecimais(QStringLiteral("#,##0"), decimals_), Value());
}

NumEditText TNumEdit::box() const
{
    // Without a selection, selectionStart() is -1, so the caret position takes its place.
    return {text(), hasSelectedText() ? selectionStart() : cursorPosition(), int(selectedText().size())};
}

void TNumEdit::setBox(const NumEditText& box)
{
    if (box == this->box())
        return;
    // setText moves the caret to the end, so the selection or caret must be set after it.
    if (box.text != text())
        setText(box.text);
    if (box.selLength > 0)
        setSelection(box.selStart, box.selLength);
    else
        setCursorPosition(box.selStart);
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    QChar key;
    // The platform's shortcuts are reduced to the control characters the filter knows, so
    // different key combinations for pasting follow the same rule.
    if (event->matches(QKeySequence::Copy))
        key = kTeclaCopiar;
    else if (event->matches(QKeySequence::Paste))
        key = kTeclaColar;
    else if (event->matches(QKeySequence::Cut))
        key = kTeclaRecortar;
    else if (event->key() == Qt::Key_Backspace)
        key = kTeclaRetrocesso;
    else if (event->text().size() == 1)
        key = event->text().front();
    if (key.isNull()) {
        // Caret movement and deletion keys type nothing: the edit handles them.
        ui::TEdit::keyPressEvent(event);
        return;
    }
    const NumEditKey result = FiltraTeclaNumEdit(box(), key, decimals_, separadorDecimal());
    setBox(result.box);
    if (result.beep)
        ui::Interaction::instance().beep();
    event->accept();
    if (result.key.isNull())
        return;
    // Editing keys need the original event so that the base edit performs them. Other characters
    // are inserted from the result, since the filter may have turned "." into "," or the reverse.
    if (teclaDeEdicao(result.key))
        ui::TEdit::keyPressEvent(event);
    else
        insert(QString(result.key));
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    setText(fixedText(Value()));
    ui::TEdit::focusInEvent(event);
    selectAll();
    // When a click gives the focus, the mouse press arrives after this event and would clear the
    // selection. The flag makes mousePressEvent select everything again, for that one click; later
    // clicks place the caret normally.
    selectAfterClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    ui::TEdit::mousePressEvent(event);
    if (selectAfterClick_)
        selectAll();
    selectAfterClick_ = false;
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        ui::TEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
    painter.setPen(isEnabled() ? palette().color(QPalette::Text) : ui::toQColor(ui::clGrayText));
    painter.drawText(area.adjusted(1, 0, -1, 0), int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                     DisplayText());
}

void TNumEdit::commitEdit()
{
    ui::TEdit::commitEdit();
    const double valor = Value();
    // Both limits at 0 mean no range; otherwise the limits themselves are accepted. With 0 and
    // 100, a value of 100 passes and 150 goes on to the handler or the beep.
    if ((minValue_ == 0 && maxValue_ == 0) || (minValue_ <= valor && valor <= maxValue_)) {
        update();
        return;
    }
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        ui::Interaction::instance().beep();
    selectAll();
    // Thrown last, so the user has been told and the text is selected for retyping before the
    // exception stops the departure from the box.
    throw ui::Abort();
}

} // namespace zorva
