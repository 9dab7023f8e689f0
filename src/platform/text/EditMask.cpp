/*
 * Compiles a mask into a row of slots, one for each position of the edited text, and checks or
 * converts texts against that row. The constructor does all the parsing; the other methods only
 * read the slots. apply takes raw text of any length and lays it out to the mask, while
 * stripLiterals, text, isComplete and isBlank expect text already laid out that way, because they
 * pair character i with slot i.
 */
#include "EditMask.h"

namespace zorva::text {

namespace {

// Splits "mask;save;blank" at the separators that are not escaped by a backslash.
QStringList maskFields(const QString& mask)
{
    QStringList fields{QString()};
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\' && i + 1 < mask.size()) {
            // The backslash stays with its character, so an escaped semicolon does not split here
            // and the constructor can still tell that the character is a literal.
            fields.back() += mask.mid(i, 2);
            ++i;
        } else if (mask[i] == u';') {
            fields.append(QString());
        } else {
            fields.back() += mask[i];
        }
    }
    return fields;
}

} // namespace

EditMask::EditMask(const QString& mask, const FormatSettings& settings)
{
    const QStringList fields = maskFields(mask);
    // Only a field of exactly 0 turns the literals off; an empty or other field leaves them on.
    if (fields.size() > 1)
        saveLiterals_ = fields[1] != u"0";
    if (fields.size() > 2 && !fields[2].isEmpty())
        blank_ = fields[2][0];

    const QString& pattern = fields[0];
    Case caseMode = Case::Keep;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        Slot slot;
        slot.caseMode = caseMode;
        switch (c.unicode()) {
        case u'<':
            // The mode is copied into each slot as it is created, so a change affects only the
            // positions that follow. A > straight after < is taken here together with it,
            // otherwise it would switch to upper case.
            caseMode = Case::Lower;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'>') {
                caseMode = Case::Keep;
                ++i;
            }
            continue;
        case u'>': caseMode = Case::Upper; continue;
        case u'!': continue;
        case u'\\':
            // A backslash at the very end has nothing to escape and adds no slot.
            if (++i >= pattern.size())
                continue;
            slot.literal = pattern[i];
            break;
        case u'0': slot = {Kind::Digit, true, caseMode, {}}; break;
        case u'9': slot = {Kind::Digit, false, caseMode, {}}; break;
        case u'#': slot = {Kind::DigitOrSign, false, caseMode, {}}; break;
        case u'L': slot = {Kind::Letter, true, caseMode, {}}; break;
        case u'l': slot = {Kind::Letter, false, caseMode, {}}; break;
        case u'A': slot = {Kind::Alnum, true, caseMode, {}}; break;
        case u'a': slot = {Kind::Alnum, false, caseMode, {}}; break;
        case u'C': slot = {Kind::Any, true, caseMode, {}}; break;
        case u'c': slot = {Kind::Any, false, caseMode, {}}; break;
        case u'/': slot.literal = settings.dateSeparator; break;
        case u':': slot.literal = settings.timeSeparator; break;
        case u'_': slot.literal = u' '; break;
        default: slot.literal = c; break;
        }
        slots_.push_back(slot);
    }
}

bool EditMask::filled(QChar c) const
{
    // A space counts as empty as well as the blank character, because stored texts carry spaces
    // where nothing was typed.
    return c != blank_ && c != u' ';
}

bool EditMask::fits(const Slot& slot, QChar c) const
{
    switch (slot.kind) {
    case Kind::Literal: return c == slot.literal;
    case Kind::Digit: return c >= u'0' && c <= u'9';
    // Digits are compared by range to accept 0 to 9 only, while the letter kinds use Qt's Unicode
    // classes and so take accented letters.
    case Kind::DigitOrSign: return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
    case Kind::Letter: return c.isLetter();
    case Kind::Alnum: return c.isLetterOrNumber();
    case Kind::Any: return true;
    }
    return false;
}

QChar EditMask::converted(const Slot& slot, QChar c) const
{
    switch (slot.caseMode) {
    case Case::Upper: return c.toUpper();
    case Case::Lower: return c.toLower();
    case Case::Keep: break;
    }
    return c;
}

QString EditMask::apply(const QString& raw) const
{
    QString out;
    qsizetype r = 0;
    for (const Slot& slot : slots_) {
        if (slot.kind == Kind::Literal) {
            out += slot.literal;
            // A literal of raw is used up only when it matches. For 12345678 the hyphen slot
            // leaves the 6 for the next digit slot; for 12345-678 it consumes the hyphen.
            if (r < raw.size() && raw[r] == slot.literal)
                ++r;
            continue;
        }
        const QChar c = r < raw.size() ? raw[r++] : blank_;
        // A character that does not fit still uses up its slot: a1 under the mask 00 shows as _1.
        // Characters of raw left after the last slot are dropped.
        out += filled(c) && fits(slot, c) ? converted(slot, c) : blank_;
    }
    return out;
}

QString EditMask::stripLiterals(const QString& edited) const
{
    QString out;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kind == Kind::Literal)
            continue;
        // A text shorter than the mask reads as blank from its end on, so the result has one
        // character for each input slot: 12345-67_ gives 1234567 and a space.
        const QChar c = qsizetype(i) < edited.size() ? edited[i] : blank_;
        out += filled(c) ? c : QChar(u' ');
    }
    return out;
}

QString EditMask::text(const QString& edited) const
{
    if (!saveLiterals_)
        return stripLiterals(edited);
    QString out;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const QChar c = qsizetype(i) < edited.size() ? edited[i] : blank_;
        // Literals come from the mask, not from the edited text, so they are right even when that
        // text is short.
        out += slots_[i].kind == Kind::Literal ? slots_[i].literal : filled(c) ? c : QChar(u' ');
    }
    return out;
}

bool EditMask::isComplete(const QString& edited) const
{
    if (edited.size() > qsizetype(slots_.size()))
        return false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        const QChar c = qsizetype(i) < edited.size() ? edited[i] : blank_;
        // A literal must be present, a filled position must fit even if it is optional, and an
        // empty one passes only if it is optional.
        const bool ok = slot.kind == Kind::Literal ? c == slot.literal
                        : filled(c)                ? fits(slot, c)
                                                   : !slot.required;
        if (!ok)
            return false;
    }
    return true;
}

bool EditMask::isBlank(const QString& edited) const
{
    // Stopping at the shorter of the two makes an empty text blank.
    for (size_t i = 0; i < slots_.size() && qsizetype(i) < edited.size(); ++i)
        if (slots_[i].kind != Kind::Literal && filled(edited[i]))
            return false;
    return true;
}

} // namespace zorva::text
