#pragma once
// TNumEdit: the edit box for amounts and quantities. While it has the focus it shows the plain
// number with a fixed count of decimals and lets only a well-formed number be typed; without the
// focus it paints the number formatted, with thousands separators when asked. With a range set
// (MinValue and MaxValue not both 0) the user cannot leave it holding a value outside the range.
//
// The key filter is a plain function of the box's text and selection, so that its rules can be
// read and checked apart from the widget.
#include "platform/ui/StdCtrls.h"

#include <QChar>
#include <QString>

namespace zorva {

// The text of the box and its selection (with no selection, selStart is the caret).
struct NumEditText {
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool operator==(const NumEditText&) const = default;
};

// What one typed character does: the text and selection it leaves before it goes in, the
// character that goes in (null when the key is dropped) and whether the box beeps.
struct NumEditKey {
    NumEditText box;
    QChar key;
    bool beep = false;
};

// The editing keys as they reach the filter: Backspace and the clipboard shortcuts.
inline constexpr QChar kTeclaCopiar{3};
inline constexpr QChar kTeclaRetrocesso{8};
inline constexpr QChar kTeclaColar{22};
inline constexpr QChar kTeclaRecortar{24};

// Applies the rules of the box to a typed character: "," and "." become the decimal separator;
// only digits, the separator, "-" and the editing keys pass; "-" toggles the sign unless the
// whole text is selected; a second separator moves the caret behind the first; a digit typed
// into a full decimal part overwrites it, or is refused at its end.
NumEditKey FiltraTeclaNumEdit(const NumEditText& box, QChar key, int decimals, QChar separator);

// The number a text reads as: its digits and its first decimal separator, negative when the text
// starts with "-". Anything else is ignored, so a text without digits reads as 0.
double ValorTextoNumEdit(const QString& text, QChar separator);

class TNumEdit : public ui::TEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr, const QString& name = {});

    int Decimals() const { return decimals_; }
    // Rewrites the text from the current value with the new count of decimals.
    void setDecimals(int decimals);
    double MaxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }
    double MinValue() const { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    double Value() const;
    // The text becomes the value with Decimals decimals and no thousands separators; while the
    // box has the focus the whole text is selected.
    void setValue(double value);

    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignment(Qt::Alignment alignment);

    // The user left the box with a value outside the range; the focus stays in the box.
    ui::TNotifyEvent OnOutOfRange;

    // The text the box shows while it has not the focus.
    QString DisplayText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Leaving the box: a value outside the range keeps the focus here.
    void commitEdit() override;

private:
    QString fixedText(double value) const;
    NumEditText box() const;
    void setBox(const NumEditText& box);

    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
    bool selectAfterClick_ = false;
};

} // namespace zorva
