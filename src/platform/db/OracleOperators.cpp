#include "OracleOperators.h"

#include "DbError.h"
#include "SqlFunctionSupport.h"

#include <limits>

namespace zorva::db {

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

namespace {

// Words after which an expression may start; any other word ends an operand (a name, NULL,
// END of a CASE).
bool isKeyword(const Token& t)
{
    static const char* const words[] = {
        "SELECT", "WHERE", "AND", "OR", "NOT", "THEN", "ELSE", "WHEN", "CASE", "ON", "BY", "HAVING",
        "SET", "IN", "LIKE", "BETWEEN", "RETURN", "VALUES", "DISTINCT", "ALL", "IS", "EXISTS", "ANY",
        "SOME", "UNION", "INTERSECT", "MINUS", "EXCEPT", "ESCAPE", "DEFAULT", "CHECK", "BEGIN",
        "FROM", "INTO", "AS", "ORDER", "GROUP", "ASC", "DESC", "NULLS", "PRIOR", "WITH", "USING",
        "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "START", "CONNECT", "UPDATE",
        "DELETE", "INSERT", "FOR", "OF", "OVER", "PARTITION", "TABLE", "VIEW", "CREATE", "REPLACE",
        "TRIGGER", "AFTER", "BEFORE", "EACH", "ROW", "LIMIT", "OFFSET", "FETCH", "ROWS", "RANGE"};
    if (t.kind != TokenKind::Word)
        return false;
    for (const char* w : words) {
        if (t.isWord(w))
            return true;
    }
    return false;
}

bool endsOperand(const Token& t)
{
    switch (t.kind) {
    case TokenKind::String:
    case TokenKind::Number:
    case TokenKind::Param:
    case TokenKind::Quoted:
        return true;
    case TokenKind::Word:
        return !isKeyword(t);
    case TokenKind::Symbol:
        return t.isSymbol(")");
    default:
        return false;
    }
}

// Words whose presence makes an expression one of dates.
bool isDateWord(const Tokens& t, size_t i)
{
    for (const char* w : {"SYSDATE", "CURRENT_DATE", "TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"}) {
        if (t[i].isWord(w))
            return true;
    }
    if (t[i].isWord("DATE") || t[i].isWord("TIMESTAMP")) {
        const size_t j = sql::nextSignificant(t, i + 1);
        return j < t.size() && t[j].kind == TokenKind::String;
    }
    return false;
}

Token verbatim(const char* text)
{
    return {TokenKind::Verbatim, QString::fromLatin1(text)};
}

Token call(const char* function)
{
    return {TokenKind::Verbatim, QString::fromLatin1(function) + u'('};
}

struct Term {
    size_t from;
    size_t to; // exclusive
};

class OperatorRewriter {
public:
    explicit OperatorRewriter(const Tokens& t) : t_(t) {}

    Tokens run()
    {
        Tokens out;
        copy(0, t_.size(), out);
        return out;
    }

private:
    size_t next(size_t i, size_t to) const
    {
        const size_t j = sql::nextSignificant(t_, i);
        return std::min(j, to);
    }

    // Index after the parenthesis closing the one at `open`; `to` when unbalanced.
    size_t closing(size_t open, size_t to) const
    {
        int depth = 0;
        for (size_t i = open; i < to; ++i) {
            if (t_[i].isSymbol("("))
                ++depth;
            else if (t_[i].isSymbol(")") && --depth == 0)
                return i + 1;
        }
        return to;
    }

    // End of the primary at i: a literal, a parameter, a parenthesis, CASE ... END, DATE '...',
    // a dotted name with its @link and its call arguments. 0 when none starts there.
    size_t primary(size_t i, size_t to) const
    {
        if (i >= to)
            return 0;
        const Token& t = t_[i];
        if (t.kind == TokenKind::String || t.kind == TokenKind::Number || t.kind == TokenKind::Param)
            return i + 1;
        if (t.isSymbol("("))
            return closing(i, to);
        if (t.isWord("CASE")) {
            int depth = 0;
            for (size_t j = i; j < to; ++j) {
                if (t_[j].isWord("CASE"))
                    ++depth;
                else if (t_[j].isWord("END") && --depth == 0)
                    return j + 1;
            }
            return 0;
        }
        // REPLACE is a word of CREATE OR REPLACE, and a function where a call follows.
        const bool replaceCall = t.isWord("REPLACE") && next(i + 1, to) < to && t_[next(i + 1, to)].isSymbol("(");
        if (!t.isNamePart() || (isKeyword(t) && !replaceCall))
            return 0;
        if (isDateWord(t_, i) && (t.isWord("DATE") || t.isWord("TIMESTAMP")))
            return next(i + 1, to) + 1;
        size_t end = i + 1;
        for (;;) {
            const size_t dot = next(end, to);
            if (dot >= to || !t_[dot].isSymbol("."))
                break;
            const size_t part = next(dot + 1, to);
            if (part >= to || !t_[part].isNamePart())
                break;
            end = part + 1;
        }
        size_t j = next(end, to);
        if (j + 1 < to && t_[j].isSymbol("@") && t_[j + 1].kind == TokenKind::Word) {
            end = j + 2;
            j = next(end, to);
        }
        if (j < to && t_[j].isSymbol("("))
            end = closing(j, to);
        return end;
    }

    // [+|-] primary { (*|/) [+|-] primary }
    size_t term(size_t i, size_t to) const
    {
        auto factor = [&](size_t k) -> size_t {
            if (k < to && (t_[k].isSymbol("-") || t_[k].isSymbol("+")))
                k = next(k + 1, to);
            return primary(k, to);
        };
        size_t end = factor(i);
        while (end) {
            const size_t op = next(end, to);
            if (op >= to || !(t_[op].isSymbol("*") || t_[op].isSymbol("/")))
                break;
            const size_t after = factor(next(op + 1, to));
            if (!after)
                break;
            end = after;
        }
        return end;
    }

    bool holdsDate(const Term& term) const
    {
        for (size_t i = term.from; i < term.to; ++i) {
            const bool afterDot = i > 0 && t_[i - 1].isSymbol(".");
            if (!afterDot && isDateWord(t_, i))
                return true;
        }
        return false;
    }

    // Copies [from, to) into out, rewriting each additive expression whose operators SQLite
    // would read otherwise.
    void copy(size_t from, size_t to, Tokens& out)
    {
        const Token* previous = nullptr;
        size_t i = from;
        while (i < to) {
            if (t_[i].significant() && (!previous || !endsOperand(*previous))) {
                const size_t end = expression(i, to, out);
                if (end) {
                    previous = &t_[end - 1];
                    i = end;
                    continue;
                }
            }
            if (t_[i].significant())
                previous = &t_[i];
            out.push_back(t_[i]);
            ++i;
        }
    }

    // The expression starting at i when it needs rewriting: writes it and returns its end;
    // 0 (nothing written) otherwise.
    size_t expression(size_t i, size_t to, Tokens& out)
    {
        std::vector<Term> terms;
        std::vector<const Token*> ops;
        size_t end = term(i, to);
        if (!end)
            return 0;
        terms.push_back({i, end});
        for (;;) {
            const size_t op = next(end, to);
            if (op >= to || !(t_[op].isSymbol("||") || t_[op].isSymbol("+") || t_[op].isSymbol("-")))
                break;
            const size_t start = next(op + 1, to);
            const size_t after = term(start, to);
            if (!after)
                break;
            ops.push_back(&t_[op]);
            terms.push_back({start, after});
            end = after;
        }
        bool concatenates = false;
        bool dates = false;
        for (const Token* op : ops)
            concatenates = concatenates || op->isSymbol("||");
        if (!ops.empty() && !concatenates) {
            for (const Term& term : terms)
                dates = dates || holdsDate(term);
        }
        if (!concatenates && !dates)
            return 0;
        fold(terms, ops, dates, out);
        return end;
    }

    // Left to right, as Oracle reads operators of one level: runs of || become one call.
    void fold(const std::vector<Term>& terms, const std::vector<const Token*>& ops, bool dates, Tokens& out)
    {
        Tokens acc;
        copy(terms[0].from, terms[0].to, acc);
        for (size_t k = 0; k < ops.size(); ++k) {
            Tokens joined;
            if (ops[k]->isSymbol("||")) {
                joined.push_back(call(kConcatFunction));
                joined.insert(joined.end(), acc.begin(), acc.end());
                while (k < ops.size() && ops[k]->isSymbol("||")) {
                    joined.push_back(verbatim(", "));
                    Tokens more;
                    copy(terms[k + 1].from, terms[k + 1].to, more);
                    joined.insert(joined.end(), more.begin(), more.end());
                    ++k;
                }
                --k;
                joined.push_back(verbatim(")"));
            } else if (dates) {
                Tokens operand;
                copy(terms[k + 1].from, terms[k + 1].to, operand);
                joined.push_back(call(ops[k]->isSymbol("+") ? kAddFunction : kSubtractFunction));
                joined.insert(joined.end(), acc.begin(), acc.end());
                joined.push_back(verbatim(", "));
                joined.insert(joined.end(), operand.begin(), operand.end());
                joined.push_back(verbatim(")"));
            } else {
                Tokens operand;
                copy(terms[k + 1].from, terms[k + 1].to, operand);
                joined = acc;
                joined.push_back(verbatim(" "));
                joined.push_back(*ops[k]);
                joined.push_back(verbatim(" "));
                joined.insert(joined.end(), operand.begin(), operand.end());
            }
            acc = std::move(joined);
        }
        out.insert(out.end(), acc.begin(), acc.end());
    }

    const Tokens& t_;
};

// Words that end the items of an ORDER BY.
bool endsOrderBy(const Token& t)
{
    for (const char* w : {"LIMIT", "OFFSET", "FETCH", "FOR", "ROWS", "RANGE", "GROUPS", "UNION",
                          "INTERSECT", "MINUS", "EXCEPT"}) {
        if (t.isWord(w))
            return true;
    }
    return t.isSymbol(";");
}

// Gives each ORDER BY item its NULL order explicitly.
Tokens nullOrder(const Tokens& t)
{
    Tokens out;
    int depth = 0;
    int orderDepth = -1;       // depth of the ORDER BY being read, -1 when none
    size_t lastSignificant = 0; // index in out of the item's last significant token
    const Token* last = nullptr;
    const Token* beforeLast = nullptr;
    auto closeItem = [&] {
        if (orderDepth < 0 || !last)
            return;
        const bool explicitNulls = beforeLast && beforeLast->isWord("NULLS");
        if (!explicitNulls) {
            const char* nulls = last->isWord("DESC") ? " NULLS FIRST" : " NULLS LAST";
            out.insert(out.begin() + long(lastSignificant) + 1, verbatim(nulls));
        }
        last = beforeLast = nullptr;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& token = t[i];
        if (orderDepth >= 0 && token.significant()) {
            const bool ends = (depth == orderDepth && (endsOrderBy(token) || token.isSymbol(",")))
                || (token.isSymbol(")") && depth == orderDepth);
            if (ends) {
                closeItem();
                if (!token.isSymbol(","))
                    orderDepth = -1;
            }
        }
        if (token.isSymbol("("))
            ++depth;
        else if (token.isSymbol(")"))
            --depth;
        out.push_back(token);
        if (token.isWord("BY") && i > 0) {
            const Token* previous = nullptr;
            for (size_t k = i; k-- > 0;) {
                if (t[k].significant()) {
                    previous = &t[k];
                    break;
                }
            }
            if (previous && previous->isWord("ORDER")) {
                orderDepth = depth;
                last = beforeLast = nullptr;
                continue;
            }
        }
        if (orderDepth >= 0 && token.significant() && !token.isSymbol(",")) {
            beforeLast = last;
            last = &token;
            lastSignificant = out.size() - 1;
        }
    }
    closeItem();
    return out;
}

// Julian day number of 1 January 1000.
const double kStoredDateAbove = 2086308;

// Oracle's numbers in + and -: SQLite's own arithmetic on the values as SQLite converts them.
void plainArithmetic(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool plus)
{
    if (sqlite3_value_numeric_type(a) == SQLITE_INTEGER && sqlite3_value_numeric_type(b) == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(a);
        const qint64 y = sqlite3_value_int64(b);
        qint64 r = 0;
        if (!(plus ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r))) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    const double x = sqlite3_value_double(a);
    const double y = sqlite3_value_double(b);
    sqlite3_result_double(ctx, plus ? x + y : x - y);
}

// A DATE column reaches SQL as a bare day number; no count of days a date could be moved by
// comes near the day number of any date of this era.
bool storedDate(sqlite3_value* v)
{
    return fn::isNumber(v) && sqlite3_value_double(v) > kStoredDateAbove;
}

} // namespace

Tokens oracleOperators(const Tokens& tokens)
{
    return nullOrder(OperatorRewriter(tokens).run());
}

// Each operand as SQLite's || shows it; a NULL one adds nothing.
void concatenate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL)
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    }
    if (out.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void add(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (fn::isNull(argv[0]) || fn::isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool firstDate = fn::isDate(argv[0]);
    const bool secondDate = fn::isDate(argv[1]);
    if (firstDate && secondDate)
        throw DbError(QStringLiteral("ORA-00975: date + date not allowed"));
    if (firstDate || secondDate)
        fn::resultDate(ctx, fn::number(argv[0]) + fn::number(argv[1]));
    else
        plainArithmetic(ctx, argv[0], argv[1], true);
}

void subtract(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (fn::isNull(argv[0]) || fn::isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool firstDate = fn::isDate(argv[0]) || (fn::isDate(argv[1]) && storedDate(argv[0]));
    const bool secondDate = fn::isDate(argv[1]) || (firstDate && storedDate(argv[1]));
    if (!firstDate && secondDate)
        throw DbError(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"));
    if (firstDate && secondDate)
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) - sqlite3_value_double(argv[1]));
    else if (firstDate)
        fn::resultDate(ctx, fn::number(argv[0]) - fn::number(argv[1]));
    else
        plainArithmetic(ctx, argv[0], argv[1], false);
}

} // namespace zorva::db
