/*
 * Cuts SQL text into tokens, groups them into statements and joins them back into text. Each
 * character of the input ends up in a token, white space and comments included, so joining an
 * unchanged list restores the text. Statements are split on tokens, not characters, so a semicolon
 * inside a literal, a quoted name or a comment never ends one. Inside a body, splitStatements asks
 * opensBody about the tokens gathered so far and counts nesting to tell inner semicolons from the
 * closing one.
 */
#include "SqlTokenizer.h"

namespace zorva::db::sql {

bool Token::isWord(const char* upperWord) const
{
    // Only unquoted words match, so a column named "END" in double quotes is never taken for the
    // keyword.
    return kind == TokenKind::Word && text.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char* symbol) const
{
    return kind == TokenKind::Symbol && text == QLatin1String(symbol);
}

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
// A dollar sign or hash may continue a word but not begin one.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// End (exclusive) of a run delimited by `quote`, where a doubled quote stands for itself.
qsizetype quotedEnd(const QString& s, qsizetype start, QChar quote)
{
    qsizetype i = start + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            // In 'it''s' the quotes at positions 3 and 4 are skipped as a pair and the one at 6
            // closes, so the result is 7. Without a closing quote the run extends to the end of
            // the text.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

qsizetype numberEnd(const QString& s, qsizetype i)
{
    while (i < s.size() && s[i].isDigit())
        ++i;
    // A dot followed by another dot isn't part of the number, so 1..10 gives 1 here and keeps its
    // range operator. For .5 the first loop takes nothing and this branch reads the fraction.
    if (i + 1 < s.size() && s[i] == u'.' && s[i + 1].isDigit()) {
        ++i;
        while (i < s.size() && s[i].isDigit())
            ++i;
    } else if (i < s.size() && s[i] == u'.' && !(i + 1 < s.size() && s[i + 1] == u'.')) {
        ++i; // "1." is a number too
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        // The exponent counts only if a digit follows: 2.5E-3 is taken whole, while for 1e the
        // result stops after the 1 and the letter becomes a word.
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit())
                ++j;
            i = j;
        }
    }
    return i;
}

// Length of an alternative-quoting literal at i (q'[...]', Q'{...}', nq'!...!'), 0 when none:
// the text runs to the closing delimiter followed by a quote, whatever it holds.
qsizetype alternativeQuoteLength(const QString& s, qsizetype i)
{
    // The caller guarantees that i lies inside the text. q steps over the optional n, but the
    // length is counted from i, so the prefix is included.
    qsizetype q = i;
    if (q + 1 < s.size() && (s[q] == u'n' || s[q] == u'N') && (s[q + 1] == u'q' || s[q + 1] == u'Q'))
        ++q;
    if (!(s[q] == u'q' || s[q] == u'Q') || q + 2 >= s.size() || s[q + 1] != u'\'')
        return 0;
    const QChar open = s[q + 2];
    if (open.isSpace())
        return 0;
    const QChar close = closingQuoteDelimiter(open);
    // In q'[it's]' the search for ]' starts at 3, passes the lone quote and finds 7, so the length
    // is 9. An unclosed literal takes the rest of the text.
    const qsizetype end = s.indexOf(QString(close) + u'\'', q + 3);
    return (end < 0 ? s.size() : end + 2) - i;
}

const char* const kTwoCharSymbols[] = {"||", "<=", ">=", "<>", "!=", ":=", "=>", "::"};

} // namespace

Tokens tokenize(const QString& s)
{
    Tokens out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Reads and advances i, so each end passed in must lie beyond i or the loop would never
    // finish.
    auto push = [&](TokenKind kind, qsizetype end) {
        out.push_back({kind, s.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && s[j].isSpace())
                ++j;
            push(TokenKind::Space, j);
        } else if (c == u'-' && next == u'-') {
            // The line break stays out of the comment and becomes part of a Space token, so
            // leaving out the comment doesn't join two lines.
            qsizetype j = s.indexOf(u'\n', i);
            push(TokenKind::Comment, j < 0 ? n : j);
        } else if (c == u'/' && next == u'*') {
            qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
            push(TokenKind::Comment, j < 0 ? n : j + 2);
        } else if (const qsizetype length = alternativeQuoteLength(s, i); length > 0) {
            push(TokenKind::String, i + length);
        } else if (c == u'\'') {
            push(TokenKind::String, quotedEnd(s, i, u'\''));
        } else if (c == u'"') {
            push(TokenKind::Quoted, quotedEnd(s, i, u'"'));
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            push(TokenKind::Number, numberEnd(s, i));
        } else if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            push(TokenKind::Word, j);
        } else if (c == u':' && (isWordChar(next) && next != u'$' && next != u'#')) {
            // The symbols := and :: don't get here, because neither = nor a colon is a word
            // character; :1 does and gives the parameter 1. The token is added without push
            // because its text omits the colon.
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            out.push_back({TokenKind::Param, s.mid(i + 1, j - i - 1)});
            i = j;
        } else {
            const QString two = s.mid(i, 2);
            bool matched = false;
            // Pairs are tried before single characters, or <= would fall apart into < and =. The
            // last character of the text gives a one-character string and matches no pair.
            for (const char* sym : kTwoCharSymbols) {
                if (two == QLatin1String(sym)) {
                    push(TokenKind::Symbol, i + 2);
                    matched = true;
                    break;
                }
            }
            if (!matched)
                push(TokenKind::Symbol, i + 1);
        }
    }
    return out;
}

size_t nextSignificant(const Tokens& tokens, size_t i)
{
    while (i < tokens.size() && !tokens[i].significant())
        ++i;
    return i;
}

namespace {

bool hasSignificant(const Tokens& tokens)
{
    return nextSignificant(tokens, 0) < tokens.size();
}

// Whether a statement that begins with `current` has a body of its own statements: a PL/SQL
// block, or a CREATE TRIGGER once its TRIGGER word has been read.
bool opensBody(const Tokens& current, const Token& next)
{
    // With nothing significant gathered yet, the next token decides, so the opening BEGIN itself
    // already counts towards the depth. For CREATE the gathered tokens are searched, since words
    // such as OR REPLACE may stand before TRIGGER.
    const size_t first = nextSignificant(current, 0);
    if (first >= current.size())
        return next.isWord("BEGIN") || next.isWord("DECLARE");
    if (!current[first].isWord("CREATE"))
        return current[first].isWord("BEGIN") || current[first].isWord("DECLARE");
    for (const Token& t : current) {
        if (t.isWord("TRIGGER"))
            return true;
    }
    return next.isWord("TRIGGER");
}

} // namespace

std::vector<Tokens> splitStatements(const Tokens& tokens)
{
    std::vector<Tokens> out;
    Tokens current;
    int depth = 0; // BEGIN / CASE ... END nesting inside a body
    auto flush = [&] {
        // A run of only white space and comments isn't a statement. The depth is reset too, so an
        // unbalanced statement can't affect the next one.
        if (hasSignificant(current))
            out.push_back(current);
        current.clear();
        depth = 0;
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const bool body = t.significant() && opensBody(current, t);
        if (body && (t.isWord("BEGIN") || t.isWord("CASE")))
            ++depth;
        if (body && t.isWord("END")) {
            const size_t j = nextSignificant(tokens, i + 1);
            // IF and LOOP don't raise the depth, so their END mustn't lower it. In BEGIN IF a THEN
            // b; END IF; END; the depth stays 1 until the last END, and only the semicolon after
            // that one splits.
            const bool closesOther = j < tokens.size() && (tokens[j].isWord("IF") || tokens[j].isWord("LOOP"));
            if (!closesOther)
                --depth;
        }
        if (t.isSymbol(";") && depth <= 0) {
            flush();
            continue;
        }
        current.push_back(t);
    }
    // The last statement may lack its semicolon.
    flush();
    return out;
}

QString joinTokens(const Tokens& tokens, size_t from, size_t to)
{
    QString out;
    // The limit lets the default of size_t(-1) mean the end of the list; from at or beyond it
    // gives an empty string.
    to = std::min(to, tokens.size());
    for (size_t i = from; i < to; ++i) {
        // The token's text lacks the colon, which has to be put back.
        if (tokens[i].kind == TokenKind::Param)
            out += u':' + tokens[i].text;
        else
            out += tokens[i].text;
    }
    return out;
}

} // namespace zorva::db::sql
