#include "RowExpressions.h"

#include "RoutineRegistry.h"
#include "Translator.h"

#include <optional>

namespace zorva::db {

namespace {

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

constexpr size_t kNone = size_t(-1);
// Expressions that call row expressions are read in place again, up to this depth.
constexpr int kMaxDepth = 4;

size_t previousSignificant(const Tokens& t, size_t i)
{
    while (i > 0) {
        --i;
        if (t[i].significant())
            return i;
    }
    return kNone;
}

bool symbolAt(const Tokens& t, size_t i, const char* symbol)
{
    return i < t.size() && t[i].isSymbol(symbol);
}

bool wordAt(const Tokens& t, size_t i)
{
    return i < t.size() && t[i].kind == TokenKind::Word;
}

struct Range {
    size_t from;
    size_t to; // one past the last token
};

struct Call {
    std::vector<Range> arguments;
    size_t close = 0; // the call's ")"
};

// The arguments of the call whose "(" stands at `open`, split at its own commas.
std::optional<Call> readCall(const Tokens& t, size_t open)
{
    Call call;
    int depth = 0;
    size_t from = open + 1;
    for (size_t i = open + 1; i < t.size(); ++i) {
        if (t[i].isSymbol("(")) {
            ++depth;
        } else if (t[i].isSymbol(")")) {
            if (depth == 0) {
                call.arguments.push_back({from, i});
                call.close = i;
                return call;
            }
            --depth;
        } else if (depth == 0 && t[i].isSymbol(",")) {
            call.arguments.push_back({from, i});
            from = i + 1;
        }
    }
    return std::nullopt;
}

std::vector<size_t> significantIn(const Tokens& t, Range r)
{
    std::vector<size_t> out;
    for (size_t i = r.from; i < r.to; ++i) {
        if (t[i].significant())
            out.push_back(i);
    }
    return out;
}

// The dotted name that starts at `first` (a word not after a dot): its parts and its last token.
QStringList dottedName(const Tokens& t, size_t first, size_t& last)
{
    QStringList parts{t[first].text};
    last = first;
    for (;;) {
        const size_t dot = sql::nextSignificant(t, last + 1);
        if (!symbolAt(t, dot, "."))
            return parts;
        const size_t part = sql::nextSignificant(t, dot + 1);
        if (!wordAt(t, part))
            return parts;
        parts << t[part].text;
        last = part;
    }
}

bool startsName(const Tokens& t, size_t i)
{
    return wordAt(t, i) && !symbolAt(t, previousSignificant(t, i), ".");
}

bool arithmetic(const Token& symbol)
{
    for (const char* allowed : {"(", ")", ".", "+", "-", "*", "/", "||"}) {
        if (symbol.isSymbol(allowed))
            return true;
    }
    return false;
}

// An argument that may be read again wherever the expression names it: the same value each
// time. Parameters, literals, columns, TRUNC and arithmetic of these; no query, no routine and
// no clock or session value (SYSDATE read twice may fall on two sides of midnight).
bool plainArgument(const Tokens& t, Range r, const RoutineRegistry& routines)
{
    const std::vector<size_t> s = significantIn(t, r);
    if (s.empty())
        return false;
    for (size_t k = 0; k < s.size(); ++k) {
        const Token& x = t[s[k]];
        switch (x.kind) {
        case TokenKind::Param:
        case TokenKind::Number:
        case TokenKind::String:
            break;
        case TokenKind::Word: {
            if (x.isWord("SELECT") || isSessionWord(x.text))
                return false;
            if (!startsName(t, s[k]))
                break;
            size_t last = 0;
            const QStringList parts = dottedName(t, s[k], last);
            const bool called = symbolAt(t, sql::nextSignificant(t, last + 1), "(");
            if (called ? !(parts.size() == 1 && x.isWord("TRUNC")) : bool(routines.resolve(parts)))
                return false;
            break;
        }
        case TokenKind::Symbol:
            if (!arithmetic(x))
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Every word of the statement that names `alias` (outside alias.column and dotted names) binds
// it to `table`, written as SCHEMA.TABLE, and one does.
bool aliasOnlyNames(const Tokens& t, const QString& alias, const QString& table)
{
    bool bound = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != TokenKind::Word || t[i].text.compare(alias, Qt::CaseInsensitive) != 0)
            continue;
        size_t before = previousSignificant(t, i);
        if (symbolAt(t, before, ".") || symbolAt(t, sql::nextSignificant(t, i + 1), "."))
            continue;
        if (before != kNone && t[before].isWord("AS"))
            before = previousSignificant(t, before);
        if (!wordAt(t, before))
            return false;
        QStringList parts{t[before].text};
        for (size_t at = before;;) {
            const size_t dot = previousSignificant(t, at);
            if (!symbolAt(t, dot, "."))
                break;
            at = previousSignificant(t, dot);
            if (!wordAt(t, at))
                return false;
            parts.prepend(t[at].text);
        }
        if (parts.join(u'.').toUpper() != table)
            return false;
        bound = true;
    }
    return bound;
}

// The call read in place: the expression over the alias's row, NULL without a key.
Tokens expansion(const RowExpression& row, const QString& alias, const Tokens& t, const Call& call)
{
    Tokens out = sql::tokenize(QStringLiteral("(CASE WHEN ") + alias + u'.' + row.key
                               + QStringLiteral(" IS NULL THEN NULL ELSE ("));
    const Tokens expression = sql::tokenize(row.expression);
    for (size_t i = 0; i < expression.size(); ++i) {
        const Token& x = expression[i];
        if (x.isWord("T") && symbolAt(expression, sql::nextSignificant(expression, i + 1), ".")
            && !symbolAt(expression, previousSignificant(expression, i), ".")) {
            out.push_back({TokenKind::Word, alias});
            continue;
        }
        if (const int n = furtherArgument(x)) {
            out.push_back({TokenKind::Symbol, QStringLiteral("(")});
            if (size_t(n) < call.arguments.size()) {
                const Range r = call.arguments[size_t(n)];
                out.insert(out.end(), t.begin() + qsizetype(r.from), t.begin() + qsizetype(r.to));
            } else {
                out.push_back({TokenKind::Word, QStringLiteral("NULL")});
            }
            out.push_back({TokenKind::Symbol, QStringLiteral(")")});
            continue;
        }
        out.push_back(x);
    }
    const Tokens end = sql::tokenize(QStringLiteral(") END)"));
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

// The alias whose key the call's first argument is, when the call can be read in place.
QString inlinableAlias(const Tokens& t, const Call& call, const RowExpression& row, const RoutineRegistry& routines)
{
    if (call.arguments.empty())
        return {};
    const std::vector<size_t> key = significantIn(t, call.arguments[0]);
    if (key.size() != 3 || !wordAt(t, key[0]) || !t[key[1]].isSymbol(".") || !wordAt(t, key[2])
        || t[key[2]].text.toUpper() != row.key)
        return {};
    const QString alias = t[key[0]].text;
    if (call.arguments.size() > size_t(1 + row.arguments))
        return {};
    for (size_t a = 1; a < call.arguments.size(); ++a) {
        if (!plainArgument(t, call.arguments[a], routines))
            return {};
    }
    return aliasOnlyNames(t, alias, row.table) ? alias : QString();
}

// The call of a row expression whose name starts at token i, read in place; none when there is
// no such call there or it cannot be read in place. `close` is then the call's ")".
std::optional<Tokens> readInPlace(const Tokens& t, size_t i, const RoutineRegistry& routines, size_t& close)
{
    if (!startsName(t, i))
        return std::nullopt;
    size_t last = 0;
    const QStringList parts = dottedName(t, i, last);
    const size_t open = sql::nextSignificant(t, last + 1);
    if (!symbolAt(t, open, "("))
        return std::nullopt;
    const auto routine = routines.resolve(parts);
    if (!routine || !routine->rowExpression)
        return std::nullopt;
    const auto call = readCall(t, open);
    if (!call)
        return std::nullopt;
    const QString alias = inlinableAlias(t, *call, *routine->rowExpression, routines);
    if (alias.isEmpty())
        return std::nullopt;
    close = call->close;
    return expansion(*routine->rowExpression, alias, t, *call);
}

Tokens inlineOnce(const Tokens& t, const RoutineRegistry& routines, bool& changed)
{
    Tokens out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        size_t close = 0;
        if (const auto read = readInPlace(t, i, routines, close)) {
            out.insert(out.end(), read->begin(), read->end());
            i = close;
            changed = true;
        } else {
            out.push_back(t[i]);
        }
    }
    return out;
}

} // namespace

Tokens inlineRowExpressions(const Tokens& tokens, const RoutineRegistry& routines)
{
    Tokens current = tokens;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        bool changed = false;
        Tokens next = inlineOnce(current, routines, changed);
        if (!changed)
            break;
        current = std::move(next);
    }
    return current;
}

int furtherArgument(const Token& token)
{
    if (token.kind != TokenKind::Param || token.text.size() < 2 || (token.text[0] != u'p' && token.text[0] != u'P'))
        return 0;
    bool number = false;
    const int n = token.text.mid(1).toInt(&number);
    return number && n >= 1 ? n : 0;
}

int furtherArguments(const QString& expression)
{
    int most = 0;
    for (const Token& token : sql::tokenize(expression))
        most = std::max(most, furtherArgument(token));
    return most;
}

} // namespace zorva::db
