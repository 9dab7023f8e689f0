// The Oracle SQL functions registered on every connection. Each follows Oracle's rules for
// NULL (an empty text is NULL, in and out), for implicit conversions and for its arguments.
#include "DayNumber.h"
#include "DbError.h"
#include "OracleFormat.h"
#include "OracleOperators.h"
#include "Query.h"
#include "SqlFunctionSupport.h"
#include "SqliteStatement.h"

#include <cmath>

namespace zorva::db {

using namespace fn;

namespace {

// For the functions whose answer is NULL as soon as one argument is.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

// --- NULL handling and choices ---

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite evaluates both arguments before the call, so the second is computed, with any side
    // effect it has, even when it is not used.
    resultValue(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The first argument only decides: the second is the answer when it has a value, the third
    // when it is NULL.
    resultValue(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// DECODE compares as numbers when either side is a number, else as texts; NULL matches NULL.
bool decodeMatches(sqlite3_value* a, sqlite3_value* b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    // One number is enough to have both sides compared as numbers, so 1 matches '01', while the
    // texts '1' and '01' differ.
    if (isNumber(a) || isNumber(b))
        return number(a) == number(b);
    return text(a) == text(b);
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments("DECODE", argc, 3, 255);
    // Pairs of search and result follow the first argument, and the loop stops before a lone last
    // one, the default. DECODE(x, 1, 'a', 'b') has 4 arguments: without a match i ends at 3 and
    // 'b' is the answer. With 5 arguments i ends at 5, there is no default and the answer is NULL.
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (decodeMatches(argv[0], argv[i])) {
            resultValue(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        resultValue(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

// GREATEST / LEAST: the first argument decides whether to compare numbers or texts.
void extreme(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool greatest)
{
    expectArguments(greatest ? "GREATEST" : "LEAST", argc, 1, 255);
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool numeric = isNumber(argv[0]);
    int best = 0;
    for (int i = 1; i < argc; ++i) {
        // The comparison is strict, so the first of equal arguments wins. What is handed back is
        // the argument itself, not the number or text it was compared as.
        const bool better = numeric ? (greatest ? number(argv[i]) > number(argv[best]) : number(argv[i]) < number(argv[best]))
                                    : (greatest ? text(argv[i]) > text(argv[best]) : text(argv[i]) < text(argv[best]));
        if (better)
            best = i;
    }
    resultValue(ctx, argv[best]);
}

void greatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, true); }
void least(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, false); }

// --- numbers and dates ---

bool isDateUnit(sqlite3_value* v)
{
    // Tells the two meanings of a second argument apart: 'MM' is a unit, while the text '2' reads
    // as a number and stays a count of places.
    return sqlite3_value_type(v) == SQLITE_TEXT && !oracle::looksNumeric(text(v));
}

// Serves TRUNC and ROUND, for dates and numbers. A unit as second argument, or a date standing
// alone, takes the date branch, where the default unit is the day; the rest is numeric, with 0
// places by default.
void truncOrRound(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool round)
{
    expectArguments(round ? "ROUND" : "TRUNC", argc, 1, 2);
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const HandleState& s = state(ctx);
    if ((argc == 2 && isDateUnit(argv[1])) || (argc == 1 && isDate(argv[0]))) {
        const QDateTime d = dateTime(argv[0], s);
        const QString unit = argc == 2 ? text(argv[1]) : QStringLiteral("DD");
        resultDate(ctx, round ? oracle::roundDate(d, unit) : oracle::truncateDate(d, unit));
        return;
    }
    const int places = argc == 2 ? int(integer(argv[1])) : 0;
    // Of a bound value (a list's base date, TRUNC(:DATA) on every row) the answer is the same on
    // every row of the run, the session not changing while its statement runs: it is kept with
    // the call. SQLite keeps a bound argument's data until the statement is reset.
    struct Kept {
        // Compared on every use: the second argument may change from row to row while the first
        // stays bound, and an answer for 2 places must not serve for 0.
        int places;
        double answer;
    };
    const bool bound = sqlite3_value_frombind(argv[0]) != 0;
    if (const auto* kept = bound ? static_cast<const Kept*>(sqlite3_get_auxdata(ctx, 0)) : nullptr; kept && kept->places == places) {
        resultNumber(ctx, kept->answer);
        return;
    }
    const double v = number(argv[0]);
    const double answer = round ? oracle::roundNumber(v, places) : oracle::truncateNumber(v, places);
    // Set from `answer` and before the record is handed over, because SQLite may delete the record
    // as soon as it receives it.
    resultNumber(ctx, answer);
    if (bound)
        sqlite3_set_auxdata(ctx, 0, new Kept{places, answer}, [](void* kept) { delete static_cast<Kept*>(kept); });
}

void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) { truncOrRound(ctx, argc, argv, false); }
void round(sqlite3_context* ctx, int argc, sqlite3_value** argv) { truncOrRound(ctx, argc, argv, true); }

void mod(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const double a = number(argv[0]);
    const double b = number(argv[1]);
    // The quotient is cut toward zero, so the result takes the sign of the first argument: MOD(-7,
    // 3) is -7 - 3 * -2 = -1. A zero divisor gives the first argument back, as in Oracle.
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
}

// A number model needs at least one 9 or 0 and nothing outside the allowed characters, as in
// "FM999G990D00". "DD" has only allowed characters but no digit, so toChar() takes it for a date
// model.
bool isNumberModel(const QString& model)
{
    const QString m = model.toUpper();
    if (!m.contains(u'9') && !m.contains(u'0'))
        return false;
    static const QString allowed = QStringLiteral("FM90DG,.L$SI");
    for (const QChar c : m) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments("TO_CHAR", argc, 1, 3);
    if (isNull(argv[0]) || (argc >= 2 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultText(ctx, text(argv[0]));
        return;
    }
    const QString model = text(argv[1]);
    // A date goes by the date rules whatever the model. For another value the model decides, so a
    // text with 'MM/YYYY' is first converted to a date.
    const bool asDate = isDate(argv[0]) || !isNumberModel(model);
    if (asDate)
        resultText(ctx, oracle::formatDate(dateTime(argv[0], state(ctx)), model));
    else
        resultText(ctx, oracle::formatNumber(number(argv[0]), model));
}

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments("TO_DATE", argc, 1, 3);
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const HandleState& s = state(ctx);
    // A date, or a real number without a model, passes as the day number it already is. With a
    // model a plain number goes on as text, so TO_DATE(20240305, 'YYYYMMDD') reads its digits.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && (isDate(argv[0]) || argc == 1)) {
        resultDate(ctx, sqlite3_value_double(argv[0]));
        return;
    }
    const QString input = text(argv[0]);
    // A NULL model counts as no model and selects the default formats. The current time is passed
    // along to complete the parts the text leaves out.
    if (argc == 1 || isNull(argv[1]))
        resultDate(ctx, oracle::parseDefaultDate(input, s.nowDateTime()));
    else
        resultDate(ctx, oracle::parseDate(input, text(argv[1]), s.nowDateTime()));
}

void toNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments("TO_NUMBER", argc, 1, 3);
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // A number goes back as it came, integer or real, and a model is not looked at.
    if (isNumber(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString input = text(argv[0]);
    resultNumber(ctx, argc >= 2 && !isNull(argv[1]) ? oracle::parseNumber(input, text(argv[1]))
                                                     : oracle::parseNumber(input));
}

void addMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The qualifier is needed: inside this function the plain name would find the function itself.
    resultDate(ctx, oracle::addMonths(dateTime(argv[0], state(ctx)), int(integer(argv[1]))));
}

void lastDay(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultDate(ctx, oracle::lastDay(dateTime(argv[0], state(ctx))));
}

// --- texts ---

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    expectArguments(left ? "LPAD" : "RPAD", argc, 2, 3);
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 width = integer(argv[1]);
    if (width < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    const QString filler = argc == 3 ? text(argv[2]) : QStringLiteral(" ");
    // A text that is too long loses its end in LPAD as well as in RPAD: 'abcde' at width 3 is
    // 'abc'.
    if (s.size() >= width) {
        resultText(ctx, s.left(width));
        return;
    }
    QString fill;
    // This ends only because the filler is not empty: an empty one counts as NULL and was answered
    // above. LPAD('7', 4, 'ab') builds 'abab', cuts it to 'aba' and gives 'aba7'.
    while (fill.size() < width - s.size())
        fill += filler;
    fill.truncate(width - s.size());
    resultText(ctx, left ? fill + s : s + fill);
}

void lpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, true); }
void rpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, false); }

// INSTR(text, sought [, position [, occurrence]]); a negative position searches backwards
// from that many characters before the end.
void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments("INSTR", argc, 2, 4);
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    const QString sought = text(argv[1]);
    const qint64 position = argc >= 3 ? integer(argv[2]) : 1;
    const qint64 occurrence = argc >= 4 ? integer(argv[3]) : 1;
    if (occurrence < 1)
        throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
    qsizetype at = -1;
    if (position > 0) {
        // One before the start counted from 0, so that at + 1 is the starting place in the first
        // round and the character after the last match's start in later ones. Matches may overlap:
        // INSTR('aaa', 'aa', 1, 2) is 2.
        at = position - 2;
        for (qint64 k = 0; k < occurrence; ++k) {
            at = s.indexOf(sought, at + 1);
            if (at < 0)
                break;
        }
    } else if (position < 0) {
        // Position -1 starts at the last character. INSTR('abcabc', 'b', -1, 2) searches back from
        // 5 and finds 4, then from 3 and finds 1, which gives 2.
        qsizetype from = s.size() + position;
        for (qint64 k = 0; k < occurrence; ++k) {
            // lastIndexOf() counts a negative start from the end, so without this test a match at
            // 0 would send the next round back to the end of the text.
            at = from < 0 ? -1 : s.lastIndexOf(sought, from);
            if (at < 0)
                break;
            from = at - 1;
        }
    }
    // Back to counting from 1, with 0 for not found. Position 0 runs neither search and also gives
    // 0.
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments("SUBSTR", argc, 2, 3);
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    qint64 start = integer(argv[1]);
    if (start == 0)
        start = 1;
    // Counts from the end: -3 in 'abcdef' is 6 - 3 + 1 = 4 and gives 'def'. A start before the
    // first character stays below 1, and the next test answers NULL.
    if (start < 0)
        start = s.size() + start + 1;
    if (start < 1 || start > s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    // A fractional length is cut, 2.9 to 2. Without one the full size is asked for, and mid()
    // stops at the end of the text.
    const qint64 length = argc == 3 ? qint64(std::trunc(number(argv[2]))) : s.size();
    if (length < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, s.mid(start - 1, length));
}

void concat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    resultText(ctx, text(argv[0]) + text(argv[1]));
}

void upper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    resultText(ctx, text(argv[0]).toUpper());
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    resultText(ctx, text(argv[0]).toLower());
}

// Each word's first letter in upper case, the others in lower case; words are runs of letters
// and digits.
void initcap(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QString s = text(argv[0]);
    bool inWord = false;
    for (QChar& ch : s) {
        ch = inWord ? ch.toLower() : ch.toUpper();
        // Decided after the character is converted, for the next one: "maria d'avila" becomes
        // "Maria D'Avila", as the apostrophe ends a word.
        inWord = ch.isLetterOrNumber();
    }
    resultText(ctx, s);
}

// `set` is a group of single characters, not a text to match: RTRIM('abcba', 'ab') drops 'a' and
// 'b' and stops at 'c'. Comparing from with to keeps the ends from crossing when everything is
// trimmed.
QString trimmed(const QString& s, const QString& set, bool leading, bool trailing)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (leading && from < to && set.contains(s[from]))
        ++from;
    while (trailing && to > from && set.contains(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

void trimWith(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool leading, bool trailing)
{
    expectArguments("TRIM", argc, 1, 2);
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Without a set only the blank is trimmed; tabs and line breaks stay.
    const QString set = argc == 2 ? text(argv[1]) : QStringLiteral(" ");
    resultText(ctx, trimmed(text(argv[0]), set, leading, trailing));
}

void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimWith(ctx, argc, argv, true, true); }
void ltrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimWith(ctx, argc, argv, true, false); }
void rtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimWith(ctx, argc, argv, false, true); }

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments("REPLACE", argc, 2, 3);
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = text(argv[0]);
    // A NULL search text leaves the value unchanged. It has to be kept from QString::replace(),
    // which on an empty search would insert the replacement around every character. With two
    // arguments the matches are removed.
    if (!isNull(argv[1]))
        s.replace(text(argv[1]), argc == 3 ? text(argv[2]) : QString());
    resultText(ctx, s);
}

void chr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 code = integer(argv[0]);
    // The upper limit is the last Unicode code point.
    if (code < 0 || code > 0x10FFFF)
        throw DbError(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(code));
    const char32_t c = char32_t(code);
    // fromUcs4() is used because a code above 0xFFFF takes two QChars.
    resultText(ctx, QString::fromUcs4(&c, 1));
}

// --- session ---

void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultDate(ctx, state(ctx).now());
}

void user(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, state(ctx).connection().sessionUser());
}

void uid(sqlite3_context* ctx, int, sqlite3_value**)
{
    HandleState& s = state(ctx);
    const QString name = s.connection().sessionUser();
    try {
        SqliteStatement read(s.db, QStringLiteral("SELECT USER_ID FROM ALL_USERS WHERE UPPER(USERNAME) = ?1"));
        read.bind(1, name);
        // The query runs on the same handle, inside the statement that called the function. A user
        // who is not listed gives NULL.
        setResult(ctx, read.step() ? read.column(0) : QVariant());
    } catch (const DbError&) {
        sqlite3_result_null(ctx); // no user dictionary in this database
    }
}

void sessionTimeZone(sqlite3_context* ctx, int, sqlite3_value**)
{
    const int offset = QDateTime::currentDateTime().offsetFromUtc() / 60;
    // The sign is written separately, so hours and minutes must come from the absolute value: -210
    // minutes is "-03:30", while -210 % 60 would put a second sign before the 30.
    const int minutes = std::abs(offset);
    resultText(ctx, QStringLiteral("%1%2:%3")
                        .arg(QChar(offset < 0 ? u'-' : u'+'))
                        .arg(minutes / 60, 2, 10, QChar(u'0'))
                        .arg(minutes % 60, 2, 10, QChar(u'0')));
}

void nextval(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int64(ctx, nextSequenceValue(state(ctx), text(argv[0])));
}

void currval(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int64(ctx, currentSequenceValue(state(ctx), text(argv[0])));
}

// Implicit conversion of a text written into a DATE column.
void textToDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only a text with content is converted; numbers and NULL go on unchanged, so a day number
    // written to the column is not touched.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && !isNull(argv[0]))
        resultDate(ctx, dayNumber(argv[0], state(ctx)));
    else
        resultValue(ctx, argv[0]);
}

// The routine a call names, as found for the statement's text of the name (kept with the
// statement while no routine is added or replaced).
struct NamedRoutine {
    std::shared_ptr<const Routine> routine;
    // The registry's version at the time of the lookup; the record counts only while it is still
    // the current one.
    quint64 version;
};

// The routine stays alive for the call in the statement's data, or, the first time, in `found`
// (on every row of a list: no count of its owners kept up and down).
const std::shared_ptr<const Routine>& namedRoutine(sqlite3_context* ctx, sqlite3_value* name,
                                                   std::shared_ptr<const Routine>& found)
{
    HandleState& s = state(ctx);
    const quint64 version = s.routines.version();
    // The slot belongs to the name argument and holds what an earlier row found. A different
    // version means that the routines have changed, so the name is looked up again and the new
    // record replaces this one.
    if (const auto* named = static_cast<const NamedRoutine*>(sqlite3_get_auxdata(ctx, 0)); named && named->version == version)
        return named->routine;
    found = s.routines.find(text(name));
    // A name that is not found is not kept, and the next call looks again. The caller gets `found`
    // rather than the stored record, which SQLite may discard at once.
    if (found)
        sqlite3_set_auxdata(ctx, 0, new NamedRoutine{found, version},
                            [](void* named) { delete static_cast<NamedRoutine*>(named); });
    return found;
}

// zorva_call('SCHEMA.PKG.NAME', arguments...): a registered routine used as a function.
void call(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments(kRoutineFunction, argc, 1, 127);
    HandleState& s = state(ctx);
    std::shared_ptr<const Routine> found;
    // A copy, where rowFunction() takes a reference: the call holds its own share of the routine
    // while the body runs and the answer is stored, whatever happens to the statement's record
    // meanwhile.
    const std::shared_ptr<const Routine> routine = namedRoutine(ctx, argv[0], found);
    if (!routine || routine->isRowSource())
        throw DbError(QStringLiteral("ORA-00904: %1: invalid identifier").arg(text(argv[0])));
    checkRoutineCallFromSql(s, *routine);
    RoutineArgs args;
    args.reserve(size_t(argc > 0 ? argc - 1 : 0));
    for (int i = 1; i < argc; ++i) {
        // argv[0] is the name, so argument i fills parameter i - 1. An SQL expression has no place
        // to receive an out value, hence the error.
        if (routine->mode(size_t(i - 1)) != ParamMode::In)
            throw DbError(QStringLiteral("ORA-06572: Function %1 has out arguments").arg(text(argv[0])));
        args.push_back(valueToVariant(argv[i]));
    }
    const NestedStatements nested;
    RoutineMemo::Moment asked;
    // Answers are reused only for a routine marked answerFromRows, and only when now() could fill
    // in `asked`; otherwise the body runs on every call.
    if (!routine->answerFromRows || !RoutineMemo::now(s.db, asked)) {
        setResult(ctx, routine->body(s.connection(), args));
        return;
    }
    if (const QVariant* kept = s.answers.find(asked, routine, args)) {
        setResult(ctx, *kept);
        return;
    }
    // Copied before the body gets `args`, so that the key holds the values as they were asked.
    // `asked` also dates from before the run.
    RoutineArgs asKey = args;
    const QVariant answer = routine->body(s.connection(), args);
    setResult(ctx, answer);
    s.answers.keep(s.db, asked, routine, std::move(asKey), answer);
}

// zorva_row_function('SCHEMA.PKG.NAME', values...): the C++ body of a row function over the
// values its expression passes (RoutineRegistry::addRowFunction).
void rowFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    expectArguments(kRowFunction, argc, 1, 127);
    std::shared_ptr<const Routine> found;
    const std::shared_ptr<const Routine>& routine = namedRoutine(ctx, argv[0], found);
    if (!routine || !routine->rowExpression || !routine->rowExpression->compute)
        throw DbError(QStringLiteral("ORA-00904: %1: invalid identifier").arg(text(argv[0])));
    // The name is skipped, so the expression's own values start at 0. They are read directly from
    // SQLite's arguments, without the list of variants that call() builds.
    const RowAnswer answer = routine->rowExpression->compute(RowValues(argv + 1, argc - 1));
    switch (answer.kind) {
    case RowAnswer::Kind::Null:
        sqlite3_result_null(ctx);
        break;
    case RowAnswer::Kind::Number:
        resultNumber(ctx, answer.value);
        break;
    case RowAnswer::Kind::Decimal:
        // Leaves as a REAL, without passing through resultNumber().
        sqlite3_result_double(ctx, answer.value);
        break;
    }
}

// The value has no use. What counts is the callback registered with it: SQLite runs
// sentinelDropped() when a function of the same name and argument count replaces this one.
void sentinel(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, 1);
}

// Runs when another registration replaces ours on the handle: install again before next use,
// and know that another copy of this layer works on the handle.
void sentinelDropped(void* data)
{
    HandleState* s = static_cast<RegisteredFunction*>(data)->state;
    // uninstallFunctions() sets this flag before it removes the sentinel; otherwise our own
    // removal would be taken for the arrival of another copy.
    if (!s->tearingDown) {
        s->installed = false;
        s->anotherCopy = true;
    }
}

struct Definition {
    const char* name;
    // SQLite checks this count itself. With -1 it passes any number, and the bodies in this file
    // then check it with expectArguments().
    int argumentCount;
    Function body;
    // Dates read the clock (a text date takes its missing parts from today), sequences and
    // routines the session and the database: only functions of their arguments alone are pure.
    Purity purity;
};

// SQLite ignores the case of function names and prefers a registered function to a built-in one,
// so UPPER, SUBSTR, TRIM and ROUND behave as defined here for the whole handle.
const Definition kFunctions[] = {
    {"NVL", 2, nvl, Purity::Pure},
    {"NVL2", 3, nvl2, Purity::Pure},
    {"DECODE", -1, decode, Purity::Pure},
    {"GREATEST", -1, greatest, Purity::Pure},
    {"LEAST", -1, least, Purity::Pure},
    {"TRUNC", -1, trunc, Purity::ReadsState},
    {"ROUND", -1, round, Purity::ReadsState},
    {"MOD", 2, mod, Purity::Pure},
    {"TO_CHAR", -1, toChar, Purity::ReadsState},
    {"TO_DATE", -1, toDate, Purity::ReadsState},
    {"TO_NUMBER", -1, toNumber, Purity::Pure},
    {"ADD_MONTHS", 2, addMonths, Purity::ReadsState},
    {"LAST_DAY", 1, lastDay, Purity::ReadsState},
    {"LPAD", -1, lpad, Purity::Pure},
    {"RPAD", -1, rpad, Purity::Pure},
    {"INSTR", -1, instr, Purity::Pure},
    {"SUBSTR", -1, substr, Purity::Pure},
    {"CONCAT", 2, concat, Purity::Pure},
    {kConcatFunction, -1, concatenate, Purity::Pure},
    {kAddFunction, 2, add, Purity::Pure},
    {kSubtractFunction, 2, subtract, Purity::Pure},
    {"UPPER", 1, upper, Purity::Pure},
    {"LOWER", 1, lower, Purity::Pure},
    {"INITCAP", 1, initcap, Purity::Pure},
    {"TRIM", -1, trim, Purity::Pure},
    {"LTRIM", -1, ltrim, Purity::Pure},
    {"RTRIM", -1, rtrim, Purity::Pure},
    {"REPLACE", -1, replace, Purity::Pure},
    {"CHR", 1, chr, Purity::Pure},
    {"zorva_sysdate", 0, sysdate, Purity::ReadsState},
    {"zorva_user", 0, user, Purity::ReadsState},
    {"zorva_uid", 0, uid, Purity::ReadsState},
    {"zorva_sessiontimezone", 0, sessionTimeZone, Purity::ReadsState},
    {kNextvalFunction, 1, nextval, Purity::ReadsState},
    {kCurrvalFunction, 1, currval, Purity::ReadsState},
    {"zorva_text_to_date", 1, textToDate, Purity::ReadsState},
    {"zorva_row_rules", -1, applyColumnRules, Purity::ReadsState},
    {kRoutineFunction, -1, call, Purity::ReadsState},
    {kRowFunction, -1, rowFunction, Purity::ReadsState},
};

} // namespace

// Can run again on a handle after sentinelDropped() has cleared `installed`: registering the same
// name and argument count replaces what is there.
void installFunctions(HandleState& state)
{
    state.functions.clear();
    for (const Definition& f : kFunctions)
        define(state, f.name, f.argumentCount, f.body, nullptr, f.purity);
    define(state, "zorva_sentinel", 0, sentinel, sentinelDropped);
}

// The order matters. tearingDown comes first for the sake of sentinelDropped(), and the records
// are cleared only after the loop, which reads names and counts from them and whose removal of the
// sentinel hands its record to that callback.
void uninstallFunctions(HandleState& state)
{
    state.tearingDown = true;
    for (const auto& f : state.functions) {
        // Null callbacks remove a function, provided that name, argument count and encoding are
        // those it was registered with.
        sqlite3_create_function_v2(state.db, f->name.constData(), f->argumentCount, SQLITE_UTF8,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // A null module likewise removes the one registered under that name.
    for (const QString& module : state.modules)
        sqlite3_create_module_v2(state.db, module.toUtf8().constData(), nullptr, nullptr, nullptr);
    state.functions.clear();
    state.modules.clear();
    state.installed = false;
}

} // namespace zorva::db
