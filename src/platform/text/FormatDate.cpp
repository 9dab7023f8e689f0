/*
 * Writes a date and time through a mask with Portuguese month and day names. FormatDateTime
 * rejects an invalid value and gives a DateWriter one mask to write. The writer moves a single
 * position, i_, along the mask: quoted text is copied, a run of one letter is counted and becomes
 * one field, and other characters are copied or replaced by the settings' separators. The handlers
 * share i_ and the output text, and each must move i_ forward or the loop in write would not end.
 */
#include "Format.h"

namespace zorva::text {

namespace {

const QStringList& shortMonthNames()
{
    static const QStringList names{"jan", "fev", "mar", "abr", "mai", "jun",
                                   "jul", "ago", "set", "out", "nov", "dez"};
    return names;
}

const QStringList& longMonthNames()
{
    static const QStringList names{
        "janeiro", "fevereiro", QString::fromUtf8("março"), "abril", "maio", "junho",
        "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    return names;
}

// Index 0 is Sunday, as Qt's dayOfWeek() % 7 gives.
const QStringList& shortDayNames()
{
    static const QStringList names{"dom", "seg", "ter", "qua", "qui", "sex",
                                   QString::fromUtf8("sáb")};
    return names;
}

const QStringList& longDayNames()
{
    static const QStringList names{
        "domingo", "segunda-feira", QString::fromUtf8("terça-feira"), "quarta-feira",
        "quinta-feira", "sexta-feira", QString::fromUtf8("sábado")};
    return names;
}

// Padding never cuts, so width 1 means no leading zero: 5 gives 5 and 12 gives 12.
QString number(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// Writes one mask; `lastLetter` lets "m" after "h" mean minutes, as in "hh:mm".
class DateWriter {
public:
    DateWriter(const QDateTime& value, const FormatSettings& settings)
        : date_(value.date()), time_(value.time()), settings_(settings) {}

    QString write(const QString& mask)
    {
        for (i_ = 0; i_ < mask.size();) {
            const QChar c = mask[i_];
            if (c == u'"' || c == u'\'') {
                quoted(mask, c);
                continue;
            }
            const QChar token = c.toUpper();
            // Separators and quoted text leave lastLetter_ alone, so both hh:mm and hh'h'mm give
            // minutes. Turning the M into N also ends the effect of the hour: a later run of m is
            // a month again, as it is after any other letter.
            if (c.isLetter())
                lastLetter_ = token == u'M' && (lastLetter_ == u'H') ? QChar(u'N') : token;
            specifier(mask, c, c.isLetter() ? lastLetter_ : token);
        }
        return out_;
    }

private:
    // Moves i_ past the whole run, upper and lower case mixed, so the caller must not advance
    // again.
    int count(const QString& mask, QChar c)
    {
        int n = 0;
        while (i_ < mask.size() && mask[i_].toUpper() == c.toUpper()) {
            ++i_;
            ++n;
        }
        return n;
    }

    void quoted(const QString& mask, QChar quote)
    {
        const qsizetype end = mask.indexOf(quote, i_ + 1);
        // Without a closing quote the rest of the mask is text. The other kind of quote inside is
        // copied like any character.
        const qsizetype stop = end < 0 ? mask.size() : end;
        out_ += mask.mid(i_ + 1, stop - i_ - 1);
        i_ = end < 0 ? stop : stop + 1;
    }

    void specifier(const QString& mask, QChar c, QChar token)
    {
        // Must come before the letters are read one by one, or the m of am/pm would be written as
        // a month.
        if (ampm(mask))
            return;
        switch (token.unicode()) {
        case u'D': days(count(mask, c)); return;
        case u'M': months(count(mask, c)); return;
        case u'Y': years(count(mask, c)); return;
        // The run is counted before hours starts, so i_ already stands behind it when hours looks
        // ahead for an am/pm mark.
        case u'H': hours(mask, count(mask, c)); return;
        case u'N': out_ += number(time_.minute(), count(mask, c) > 1 ? 2 : 1); return;
        case u'S': out_ += number(time_.second(), count(mask, c) > 1 ? 2 : 1); return;
        case u'Z': out_ += number(time_.msec(), count(mask, c) > 1 ? 3 : 1); return;
        case u'/': out_ += settings_.dateSeparator; break;
        case u':': out_ += settings_.timeSeparator; break;
        default: out_ += c; break;
        }
        // Reached by the single characters only; the letter fields have returned after count moved
        // i_.
        ++i_;
    }

    // "am/pm" and "a/p", shown in the case they are written.
    bool ampm(const QString& mask)
    {
        const bool morning = time_.hour() < 12;
        for (const QString& form : {QStringLiteral("am/pm"), QStringLiteral("a/p")}) {
            if (mask.mid(i_, form.size()).compare(form, Qt::CaseInsensitive) != 0)
                continue;
            const qsizetype half = form.indexOf(u'/');
            // The chosen half is copied from the mask itself, which keeps its case: at 14:00,
            // AM/PM skips two letters and the slash and gives PM.
            out_ += morning ? mask.mid(i_, half) : mask.mid(i_ + half + 1, half);
            i_ += form.size();
            return true;
        }
        return false;
    }

    void days(int n)
    {
        const int weekday = date_.dayOfWeek() % 7;
        if (n == 1 || n == 2)
            out_ += number(date_.day(), n);
        else if (n == 3)
            out_ += shortDayNames()[weekday];
        else if (n == 4)
            out_ += longDayNames()[weekday];
        else
            out_ += DateWriter(QDateTime(date_, time_), settings_).write(settings_.shortDateFormat);
    }

    void months(int n)
    {
        if (n <= 2)
            out_ += number(date_.month(), n);
        else
            out_ += (n == 3 ? shortMonthNames() : longMonthNames())[date_.month() - 1];
    }

    void years(int n)
    {
        // One or two letters give two digits, 2005 as 05; three or more give four.
        out_ += n <= 2 ? number(date_.year() % 100, 2) : number(date_.year(), 4);
    }

    void hours(const QString& mask, int n)
    {
        int hour = time_.hour();
        if (twelveHourClockFrom(mask)) {
            // Midnight and noon both leave 0 and show as 12; 14 shows as 2.
            hour %= 12;
            if (hour == 0)
                hour = 12;
        }
        out_ += number(hour, n > 1 ? 2 : 1);
    }

    bool twelveHourClockFrom(const QString& mask) const
    {
        // Only a mark after the hour run counts: hh:nn am/pm uses the 12-hour clock, am/pm hh:nn
        // keeps the 24-hour one.
        const QString rest = mask.mid(i_);
        return rest.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive)
               || rest.contains(QStringLiteral("a/p"), Qt::CaseInsensitive);
    }

    QDate date_;
    QTime time_;
    // Held by reference, so the settings must outlive the writer.
    const FormatSettings& settings_;
    QString out_;
    qsizetype i_ = 0;
    QChar lastLetter_;
};

} // namespace

QString FormatDateTime(const QString& mask, const QDateTime& value)
{
    return FormatDateTime(mask, value, processFormatSettings());
}

QString FormatDateTime(const QString& mask, const QDateTime& value, const FormatSettings& settings)
{
    // The writer indexes the name lists by month and weekday, which needs a valid date.
    if (!value.isValid())
        return {};
    return DateWriter(value, settings).write(mask);
}

// Time letters in the mask give midnight, and an invalid date gives an empty text through the
// check in the overload called here.
QString FormatDateTime(const QString& mask, const QDate& value)
{
    // UTC: a date shown at midnight must not move on a day that starts with a clock change.
    return FormatDateTime(mask, QDateTime(value, QTime(0, 0), Qt::UTC));
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

} // namespace zorva::text
