#pragma once
// Edit masks of masked edit boxes and fields: "mask;save;blank", e.g. "99999\-999;1;_" or
// "99/99/0000". In the mask part: 0 digit required, 9 digit optional, # digit or sign optional,
// L letter required, l letter optional, A letter or digit required, a optional, C any character
// required, c optional, > upper case and < lower case for what follows (<> stops it), \ makes
// the next character a literal, "/" and ":" the date and time separators, _ a blank literal; any
// other character is a literal. "save" 0 keeps the literals out of the stored text (default 1);
// "blank" is the character shown in an empty position (default "_").
#include "FormatSettings.h"

#include <QString>
#include <vector>

namespace zorva::text {

class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& mask, const FormatSettings& settings = processFormatSettings());

    bool isEmpty() const { return slots_.empty(); }
    bool saveLiterals() const { return saveLiterals_; }
    QChar blank() const { return blank_; }
    // Number of positions of the edited text (literals included).
    int length() const { return int(slots_.size()); }

    // The edited text as shown: the characters of raw placed in the input positions in order, a
    // literal of raw matching the mask's literal taken as that literal, a character not fit for
    // its position or a blank shown as the blank character. Works on stored texts with or
    // without literals ("12345678" and "12345-678" both give "12345-678").
    QString apply(const QString& raw) const;
    // The input positions of an edited text, blanks as spaces, literals left out.
    QString stripLiterals(const QString& edited) const;
    // The value to store from an edited text: with or without literals as the mask says,
    // blanks as spaces.
    QString text(const QString& edited) const;
    // True when every required position holds a fit character and every other input position a
    // fit character or nothing.
    bool isComplete(const QString& edited) const;
    // True when no input position holds a character.
    bool isBlank(const QString& edited) const;

private:
    enum class Kind { Literal, Digit, DigitOrSign, Letter, Alnum, Any };
    enum class Case { Keep, Upper, Lower };
    struct Slot {
        Kind kind = Kind::Literal;
        bool required = false;
        Case caseMode = Case::Keep;
        QChar literal;
    };

    bool fits(const Slot& slot, QChar c) const;
    QChar converted(const Slot& slot, QChar c) const;
    bool filled(QChar c) const;

    std::vector<Slot> slots_;
    bool saveLiterals_ = true;
    QChar blank_ = u'_';
};

} // namespace zorva::text
