// Date side of the Oracle conversions: TO_CHAR and TO_DATE models, TRUNC/ROUND units,
// ADD_MONTHS and LAST_DAY.
#include "DbError.h"
#include "OracleFormat.h"

#include <array>

namespace zorva::db::oracle {

namespace {

// Indexed by month - 1, and used both ways: formatElement() prints from these tables and
// DateReader matches against them. The longest name, "Fevereiro", has the 9 letters that MONTH
// pads to.
const std::array<const char*, 12> kMonths = {
    "Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
    "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
const std::array<const char*, 12> kMonthsShort = {
    "Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
// Index 0 is Sunday, the first day of the week in Brazil.
const std::array<const char*, 7> kDays = {
    "Domingo", "Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira", "Sexta-Feira", "Sábado"};
// Keep the order of kDays, as one index from dayOfWeekIndex() serves both tables.
const std::array<const char*, 7> kDaysShort = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};

// Elements, longest first where one is the start of another.
const std::array<const char*, 30> kElements = {
    "SSSSS", "MONTH", "A.M.", "P.M.", "YYYY", "RRRR", "HH24", "HH12", "YYY", "MON", "DDD", "DAY",
    "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "WW", "FM", "FX", "Y", "D", "Q",
    "W", "J"};

// The detail, where given, follows in parentheses. [[noreturn]] lets truncateDate() end on a call
// to this without returning a value.
[[noreturn]] void fail(const char* oracleMessage, const QString& detail = {})
{
    QString text = QString::fromUtf8(oracleMessage);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    throw DbError(text);
}

struct Element {
    QString name;    // upper case, "" for a literal
    QString written; // as written in the model (for the case of names, and literals)
};

// Splits a model from left to right, for printing and reading alike: "DD/MM" gives DD, the literal
// "/" and MM. At each letter the first entry of kElements that fits wins, which is why MONTH is
// not taken as MON followed by "TH".
std::vector<Element> parseModel(const QString& model)
{
    std::vector<Element> out;
    qsizetype i = 0;
    while (i < model.size()) {
        const QChar c = model[i];
        if (c == u'"') {
            const qsizetype end = model.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the model; i then lands past the end and the
            // loop stops.
            const qsizetype stop = end < 0 ? model.size() : end;
            out.push_back({QString(), model.mid(i + 1, stop - i - 1)});
            i = stop + 1;
            continue;
        }
        if (!c.isLetter()) {
            out.push_back({QString(), QString(c)});
            ++i;
            continue;
        }
        bool found = false;
        for (const char* e : kElements) {
            const QLatin1String name(e);
            if (model.mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                out.push_back({QString(name), model.mid(i, name.size())});
                i += name.size();
                found = true;
                break;
            }
        }
        // A letter outside quotes that starts no element is an error. "DD de MM" fails at the "e",
        // after the "d" was read as D; such words have to be quoted in the model.
        if (!found)
            fail("ORA-01821: date format not recognized", model);
    }
    return out;
}

// The first two characters as written choose the case: "month" gives "março", "Month" gives
// "Março" and "MONTH" gives "MARÇO". In "A.M." the second character is a point, which is not lower
// case, so the result stays in upper case.
QString cased(const QString& name, const QString& written)
{
    if (written.isEmpty() || written[0].isLower())
        return name.toLower();
    if (written.size() > 1 && written[1].isLower()) {
        // Capitalised like INITCAP: every word ("Terça-Feira").
        QString out = name.toLower();
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (i == 0 || !out[i - 1].isLetter())
                out[i] = out[i].toUpper();
        }
        return out;
    }
    return name.toUpper();
}

// Despite its name, `fill` is true while FM is in force, and then the zeros are left out: month 3
// with width 2 is "03", or "3" under FM. A number wider than the width is not cut.
QString number(qint64 v, int width, bool fill)
{
    return fill ? QString::number(v) : QString::number(v).rightJustified(width, u'0');
}

// The divisor is 10 to the power of count: 2005 with count 2 leaves 2005 % 100 = 5, printed "05",
// or "5" under FM.
QString lastDigits(int year, int count, bool fill)
{
    int mod = 1;
    for (int k = 0; k < count; ++k)
        mod *= 10;
    return number(year % mod, count, fill);
}

// Blanks on the right give names a fixed width unless FM is in force. The conversion from UTF-8
// comes first because the width counts characters, and "ç" takes two bytes.
QString name(const char* text, const Element& e, int padTo, bool fill)
{
    const QString n = cased(QString::fromUtf8(text), e.written);
    return fill ? n : n.leftJustified(padTo);
}

// Sunday, 7 in Qt, wraps to 0; the other days keep their number.
int dayOfWeekIndex(const QDate& d)
{
    return d.dayOfWeek() % 7; // Qt: Monday 1 .. Sunday 7
}

// formatDate() deals with FM, FX and literals itself. An element added to kElements needs a branch
// here too, or it falls to the end and prints nothing.
QString formatElement(const Element& e, const QDateTime& v, bool fill)
{
    const QDate d = v.date();
    const QTime t = v.time();
    const QString& n = e.name;
    if (n == QLatin1String("YYYY") || n == QLatin1String("RRRR"))
        return number(d.year(), 4, fill);
    if (n == QLatin1String("YYY"))
        return lastDigits(d.year(), 3, fill);
    if (n == QLatin1String("YY") || n == QLatin1String("RR"))
        return lastDigits(d.year(), 2, fill);
    if (n == QLatin1String("Y"))
        return lastDigits(d.year(), 1, fill);
    if (n == QLatin1String("MM"))
        return number(d.month(), 2, fill);
    if (n == QLatin1String("MON"))
        return cased(QString::fromUtf8(kMonthsShort[d.month() - 1]), e.written);
    if (n == QLatin1String("MONTH"))
        return name(kMonths[d.month() - 1], e, 9, fill);
    if (n == QLatin1String("DD"))
        return number(d.day(), 2, fill);
    if (n == QLatin1String("DDD"))
        return number(d.dayOfYear(), 3, fill);
    if (n == QLatin1String("D"))
        return QString::number(dayOfWeekIndex(d) + 1);
    if (n == QLatin1String("DAY"))
        return name(kDays[dayOfWeekIndex(d)], e, 13, fill);
    if (n == QLatin1String("DY"))
        return cased(QString::fromUtf8(kDaysShort[dayOfWeekIndex(d)]), e.written);
    if (n == QLatin1String("HH24"))
        return number(t.hour(), 2, fill);
    // On the 12-hour clock hours 0 and 12 both show 12, and 15 shows 3.
    if (n == QLatin1String("HH") || n == QLatin1String("HH12"))
        return number(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fill);
    if (n == QLatin1String("MI"))
        return number(t.minute(), 2, fill);
    if (n == QLatin1String("SS"))
        return number(t.second(), 2, fill);
    if (n == QLatin1String("SSSSS"))
        return number(t.msecsSinceStartOfDay() / 1000, 5, fill);
    if (n == QLatin1String("AM") || n == QLatin1String("PM"))
        return cased(QLatin1String(t.hour() < 12 ? "AM" : "PM"), e.written);
    if (n == QLatin1String("A.M.") || n == QLatin1String("P.M."))
        return cased(QLatin1String(t.hour() < 12 ? "A.M." : "P.M."), e.written);
    // Integer division gives the quarter: May is (5 - 1) / 3 + 1 = 2.
    if (n == QLatin1String("Q"))
        return QString::number((d.month() - 1) / 3 + 1);
    // Weeks count from 1 January whatever its weekday: days 1 to 7 are week 1 and day 8 starts
    // week 2. W counts the same way from the first of the month.
    if (n == QLatin1String("WW"))
        return number((d.dayOfYear() - 1) / 7 + 1, 2, fill);
    if (n == QLatin1String("W"))
        return QString::number((d.day() - 1) / 7 + 1);
    if (n == QLatin1String("J"))
        return QString::number(d.toJulianDay());
    return {};
}

// --- parsing -------------------------------------------------------------------------------

struct Parsed {
    // -1 means that the text did not give the part; build() then takes year and month from `now`
    // and 1 for the day. The time needs no such mark, as its default is midnight.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    // The width of the year element in the model, not the number of digits read; fullYear()
    // completes the year by it.
    int yearDigits = 4;
    bool roundYear = false; // RR
    // It can also be -1: a 12-hour element was read without a mark. build() treats that as AM but
    // still wants an hour from 1 to 12.
    int meridian = 0;       // 0 none, 1 AM, 2 PM
    qint64 julian = -1;
    // When set, it replaces hour, minute and second in build().
    int secondsOfDay = -1;
};

// A cursor over the text: what a method accepts moves i_ forward, so the calls must follow the
// order of the model. Only a reference is held, and the text has to outlive the reader.
class DateReader {
public:
    explicit DateReader(const QString& text) : s_(text) {}

    bool atEnd() const { return i_ >= s_.size(); }
    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }
    bool restIsBlank() const { return s_.mid(i_).trimmed().isEmpty(); }

    // Takes the digits there are, up to the maximum. "5/3/2024" therefore reads with DD/MM/YYYY,
    // and in "05032024" with DDMMYYYY the maximum alone ends each number. No digit at all is an
    // error.
    int digits(int maximum)
    {
        skipBlanks();
        qsizetype j = i_;
        while (j < s_.size() && j - i_ < maximum && s_[j].isDigit())
            ++j;
        if (j == i_)
            fail("ORA-01858: a non-numeric character was found where a numeric was expected", s_);
        const int v = s_.mid(i_, j - i_).toInt();
        i_ = j;
        return v;
    }

    // Punctuation in the model matches any one punctuation or blank in the text, or nothing.
    void separator()
    {
        // Letters and digits are left for the next element, so "05032024" also reads with
        // "DD/MM/YYYY": neither slash consumes anything.
        if (i_ < s_.size() && !s_[i_].isLetterOrNumber())
            ++i_;
    }

    // A missing literal is no error here; the cursor stays, and the next element meets whatever is
    // there.
    void literal(const QString& text)
    {
        if (s_.mid(i_, text.size()).compare(text, Qt::CaseInsensitive) == 0)
            i_ += text.size();
    }

    // Index of the first name the text continues with (longest names tried first), or -1.
    template <size_t N>
    int oneOf(const std::array<const char*, N>& names)
    {
        skipBlanks();
        int best = -1;
        qsizetype bestLength = 0;
        for (size_t k = 0; k < N; ++k) {
            const QString n = QString::fromUtf8(names[k]);
            // Only a longer match replaces the best one, so the order of the table does not
            // matter. Without a match bestLength stays 0 and just the blanks are consumed.
            if (n.size() > bestLength && s_.mid(i_, n.size()).compare(n, Qt::CaseInsensitive) == 0) {
                best = int(k);
                bestLength = n.size();
            }
        }
        i_ += bestLength;
        return best;
    }

private:
    const QString& s_;
    qsizetype i_ = 0;
};

// Full names go first: "Maio" matched as "Mai" would leave the "o" behind. MONTH falls back to the
// short names, so it reads "Mar" as well.
int monthByName(DateReader& r, bool full)
{
    int m = full ? r.oneOf(kMonths) : -1;
    if (m < 0)
        m = r.oneOf(kMonthsShort);
    if (m < 0)
        fail("ORA-01843: not a valid month");
    return m + 1;
}

// Stores one element in `p` without checking its range. That waits for build(), since the last
// valid day depends on a month and year that may come later in the text.
void parseElement(const Element& e, DateReader& r, Parsed& p)
{
    const QString& n = e.name;
    if (n.isEmpty()) {
        if (e.written.size() == 1 && !e.written[0].isLetterOrNumber())
            r.separator();
        else
            r.literal(e.written);
    } else if (n == QLatin1String("YYYY") || n == QLatin1String("RRRR")) {
        p.year = r.digits(4);
    } else if (n == QLatin1String("YYY") || n == QLatin1String("YY") || n == QLatin1String("Y")
               || n == QLatin1String("RR")) {
        p.yearDigits = int(n == QLatin1String("RR") ? 2 : n.size());
        p.roundYear = n == QLatin1String("RR");
        p.year = r.digits(p.yearDigits);
    } else if (n == QLatin1String("MM")) {
        p.month = r.digits(2);
    } else if (n == QLatin1String("MON") || n == QLatin1String("MONTH")) {
        p.month = monthByName(r, n == QLatin1String("MONTH"));
    } else if (n == QLatin1String("DD")) {
        p.day = r.digits(2);
    } else if (n == QLatin1String("DAY") || n == QLatin1String("DY")) {
        // The weekday is stepped over, neither required nor compared with the date. Full names go
        // first, or "Seg" would match the start of "Segunda-Feira" and leave the rest.
        if (r.oneOf(kDays) < 0)
            r.oneOf(kDaysShort);
    } else if (n == QLatin1String("HH24") || n == QLatin1String("HH") || n == QLatin1String("HH12")) {
        p.hour = r.digits(2);
        // Works with the mark on either side of the hour: one already read is kept, and one that
        // comes later overwrites the -1.
        if (n != QLatin1String("HH24") && p.meridian == 0)
            p.meridian = -1; // 12-hour clock, AM unless told otherwise
    } else if (n == QLatin1String("MI")) {
        p.minute = r.digits(2);
    } else if (n == QLatin1String("SS")) {
        p.second = r.digits(2);
    } else if (n == QLatin1String("SSSSS")) {
        p.secondsOfDay = r.digits(5);
    } else if (n == QLatin1String("J")) {
        p.julian = r.digits(7);
    } else if (n == QLatin1String("AM") || n == QLatin1String("PM") || n == QLatin1String("A.M.")
               || n == QLatin1String("P.M.")) {
        // The order matters: even positions are AM and odd ones PM in the test below. Either
        // spelling is accepted, whichever the model has.
        static const std::array<const char*, 4> marks = {"AM", "PM", "A.M.", "P.M."};
        const int k = r.oneOf(marks);
        if (k < 0)
            fail("ORA-01855: AM/A.M. or PM/P.M. required");
        p.meridian = (k % 2 == 0) ? 1 : 2;
    } else if (n == QLatin1String("D") || n == QLatin1String("Q") || n == QLatin1String("W")
               || n == QLatin1String("WW") || n == QLatin1String("DDD")) {
        r.digits(n.size() == 1 ? 1 : int(n.size()));
    }
}

// With 2024 as the current year, YY keeps the century: "99" is 2024 - 24 + 99 = 2099. RR chooses
// it by halves: "75" is 1975 and "30" is 2030, while in 1998 "10" is 2010.
int fullYear(const Parsed& p, int currentYear)
{
    if (p.year < 0)
        return currentYear;
    if (p.yearDigits >= 4)
        return p.year;
    if (p.roundYear) {
        const int century = currentYear / 100 * 100;
        const int current = currentYear % 100;
        if (p.year < 50)
            return current < 50 ? century + p.year : century + 100 + p.year;
        return current < 50 ? century - 100 + p.year : century + p.year;
    }
    int mod = 1;
    for (int k = 0; k < p.yearDigits; ++k)
        mod *= 10;
    return currentYear - currentYear % mod + p.year;
}

// Month and year are checked before the day because daysInMonth() is 0 for an invalid date, and
// the error would then blame the day. The real length of the month counts: 29/02 passes in 2024
// and fails in 2023.
QDateTime build(const Parsed& p, const QDateTime& now)
{
    if (p.julian >= 0)
        return QDateTime(QDate::fromJulianDay(p.julian), QTime(0, 0));
    const int year = fullYear(p, now.date().year());
    const int month = p.month < 0 ? now.date().month() : p.month;
    const int day = p.day < 0 ? 1 : p.day;
    if (month < 1 || month > 12)
        fail("ORA-01843: not a valid month");
    if (year < 1 || year > 9999)
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        fail("ORA-01847: day of month must be between 1 and last day of month");
    int hour = p.hour;
    if (p.meridian != 0) {
        // The range is tested before the conversion, which would turn 13 into 1. After it, 12 AM
        // is 12 % 12 = 0, 12 PM is 0 + 12 = 12 and 5 PM is 17.
        if (hour < 1 || hour > 12)
            fail("ORA-01849: hour must be between 1 and 12");
        hour = hour % 12 + (p.meridian == 2 ? 12 : 0);
    }
    if (hour > 23)
        fail("ORA-01850: hour must be between 0 and 23");
    if (p.minute > 59)
        fail("ORA-01851: minutes must be between 0 and 59");
    if (p.second > 59)
        fail("ORA-01852: seconds must be between 0 and 59");
    QTime time(hour, p.minute, p.second);
    if (p.secondsOfDay >= 0)
        time = QTime::fromMSecsSinceStartOfDay(p.secondsOfDay * 1000);
    return QDateTime(QDate(year, month, day), time);
}

} // namespace

// FM is a switch, and a second one restores the padding: "FMDD/FMMM" on 5 March gives "5/03". FX
// prints nothing.
QString formatDate(const QDateTime& value, const QString& model)
{
    QString out;
    bool fill = false;
    for (const Element& e : parseModel(model)) {
        if (e.name == QLatin1String("FM"))
            fill = !fill;
        else if (e.name == QLatin1String("FX"))
            continue;
        else if (e.name.isEmpty())
            out += e.written;
        else
            out += formatElement(e, value, fill);
    }
    return out;
}

// Walks the model and the text together, then leaves checks and defaults to build(). The loop ends
// with the text, so "05/03" under "DD/MM/YYYY" is 5 March of the year of `now`.
QDateTime parseDate(const QString& text, const QString& model, const QDateTime& now)
{
    DateReader reader(text);
    Parsed parsed;
    for (const Element& e : parseModel(model)) {
        if (reader.atEnd())
            break;
        if (e.name != QLatin1String("FM") && e.name != QLatin1String("FX"))
            parseElement(e, reader, parsed);
    }
    if (!reader.restIsBlank())
        fail("ORA-01830: date format picture ends before converting entire input string", text);
    return build(parsed, now);
}

QDateTime parseDefaultDate(const QString& text, const QDateTime& now)
{
    const QString t = text.trimmed();
    const bool iso = t.size() >= 5 && t[4] == u'-';
    // The T of "2024-03-05T10:20" has to become a blank because separator() does not step over
    // letters.
    return parseDate(QString(t).replace(u'T', u' '),
                     iso ? QStringLiteral("YYYY-MM-DD HH24:MI:SS") : QStringLiteral("DD/MM/YYYY HH24:MI:SS"),
                     now);
}

// Goes back to the start of the unit; an empty unit means the day.
QDateTime truncateDate(const QDateTime& value, const QString& rawUnit)
{
    const QString unit = rawUnit.trimmed().toUpper();
    const QDate d = value.date();
    const QTime t = value.time();
    if (unit.isEmpty() || unit == QLatin1String("DD") || unit == QLatin1String("DDD") || unit == QLatin1String("J"))
        return QDateTime(d, QTime(0, 0));
    if (unit == QLatin1String("MM") || unit == QLatin1String("MON") || unit == QLatin1String("MONTH") || unit == QLatin1String("RM"))
        return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
    if (unit == QLatin1String("YYYY") || unit == QLatin1String("YY") || unit == QLatin1String("YEAR")
        || unit == QLatin1String("Y") || unit == QLatin1String("YYY") || unit == QLatin1String("RRRR") || unit == QLatin1String("RR"))
        return QDateTime(QDate(d.year(), 1, 1), QTime(0, 0));
    // August gives (8 - 1) / 3 * 3 + 1 = 7, so the quarter starts on 1 July.
    if (unit == QLatin1String("Q"))
        return QDateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    // Back to the Sunday on or before the date: a Wednesday has index 3 and goes back three days.
    if (unit == QLatin1String("D") || unit == QLatin1String("DY") || unit == QLatin1String("DAY"))
        return QDateTime(d.addDays(-dayOfWeekIndex(d)), QTime(0, 0));
    if (unit == QLatin1String("HH") || unit == QLatin1String("HH12") || unit == QLatin1String("HH24"))
        return QDateTime(d, QTime(t.hour(), 0));
    if (unit == QLatin1String("MI"))
        return QDateTime(d, QTime(t.hour(), t.minute()));
    fail("ORA-01899: bad precision specifier", rawUnit);
}

QDateTime roundDate(const QDateTime& value, const QString& rawUnit)
{
    const QString unit = rawUnit.trimmed().toUpper();
    // Called before the unit is examined here, so an unknown unit ends in the error of
    // truncateDate().
    const QDateTime start = truncateDate(value, rawUnit);
    QDateTime next;
    if (unit == QLatin1String("MM") || unit == QLatin1String("MON") || unit == QLatin1String("MONTH")) {
        // Oracle rounds up from the 16th day of the month.
        return value.date().day() >= 16 ? start.addMonths(1) : start;
    }
    if (unit == QLatin1String("YYYY") || unit == QLatin1String("YY") || unit == QLatin1String("YEAR")
        || unit == QLatin1String("Y") || unit == QLatin1String("YYY") || unit == QLatin1String("RRRR") || unit == QLatin1String("RR")) {
        // The second half of the year, from 1 July, rounds up.
        return value.date().month() >= 7 ? start.addYears(1) : start;
    }
    if (unit == QLatin1String("Q"))
        next = start.addMonths(3);
    else if (unit == QLatin1String("D") || unit == QLatin1String("DY") || unit == QLatin1String("DAY"))
        next = start.addDays(7);
    else if (unit == QLatin1String("HH") || unit == QLatin1String("HH12") || unit == QLatin1String("HH24"))
        next = start.addSecs(3600);
    else if (unit == QLatin1String("MI"))
        next = start.addSecs(60);
    else
        next = start.addDays(1);
    // The exact midpoint goes up: for HH, 10:30 has 30 * 2 >= 60 minutes and gives 11:00, while
    // 10:29 gives 10:00.
    return start.msecsTo(value) * 2 >= start.msecsTo(next) ? next : start;
}

// 30 April plus one month is 31 May, because 30 was the last day. 30 January 2024 plus one is
// limited to 29 February. The time of day is kept.
QDateTime addMonths(const QDateTime& value, int months)
{
    const QDate d = value.date();
    const bool lastOfMonth = d.day() == d.daysInMonth();
    // Moved from the first, a day that exists in every month, so that QDate does not shorten the
    // day before it is chosen below.
    QDate target = QDate(d.year(), d.month(), 1).addMonths(months);
    const int day = lastOfMonth ? target.daysInMonth() : std::min(d.day(), target.daysInMonth());
    return QDateTime(QDate(target.year(), target.month(), day), value.time());
}

QDateTime lastDay(const QDateTime& value)
{
    const QDate d = value.date();
    return QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), value.time());
}

} // namespace zorva::db::oracle
