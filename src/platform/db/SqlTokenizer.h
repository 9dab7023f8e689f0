#pragma once
// Splits Oracle-flavoured SQL into tokens, so that every rewrite of the dialect can leave string
// literals, quoted names and comments exactly as written.
#include <QString>
#include <vector>

namespace zorva::db::sql {

enum class TokenKind {
    Space,   // white space
    Comment, // "-- ..." up to the line end, or "/* ... */"
    Word,    // unquoted identifier or keyword
    Quoted,  // "quoted identifier" (text keeps the quotes)
    String,  // 'literal' or q'[literal]' (text keeps the quotes)
    Number,
    Param,   // :name  (text is the name without the colon)
    Symbol,  // operators and punctuation; "||", "<=", ">=", "<>", "!=", ":=", "=>", "::" are one token
    Verbatim, // SQLite text the translator wrote itself, passed through unchanged
};

struct Token {
    TokenKind kind;
    QString text;

    bool isWord(const char* upperWord) const;
    bool isSymbol(const char* symbol) const;
    bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
    // A word or a quoted name: a part of a dotted name.
    bool isNamePart() const { return kind == TokenKind::Word || kind == TokenKind::Quoted; }
};

using Tokens = std::vector<Token>;

Tokens tokenize(const QString& sql);

// Index of the next significant token at or after i; tokens.size() when none.
size_t nextSignificant(const Tokens& tokens, size_t i);

// The delimiter that closes a q-quoted literal opened by `open` (q'[...]', q'{...}', q'!...!').
inline QChar closingQuoteDelimiter(QChar open)
{
    return open == u'[' ? u']' : open == u'(' ? u')' : open == u'{' ? u'}' : open == u'<' ? u'>' : open;
}

// Splits a script into statements at top-level semicolons, which are dropped. A PL/SQL block
// (BEGIN/DECLARE ... END;) and a CREATE TRIGGER stay whole, the semicolons of their body
// included. Empty statements are dropped.
std::vector<Tokens> splitStatements(const Tokens& tokens);

QString joinTokens(const Tokens& tokens, size_t from = 0, size_t to = size_t(-1));

} // namespace zorva::db::sql
