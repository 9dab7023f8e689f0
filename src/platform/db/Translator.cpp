/*
 * Turns the tokens of one Oracle statement into SQLite text, or recognises it as a kind the caller
 * has to run in its own way. translate() picks the kind from the first five significant tokens,
 * swaps the head of temporary tables and views, then passes the tokens through row expression
 * inlining, operator conversion and Rewriter. Rewriter walks them once, left to right, appending
 * to one text and remembering the last significant token, on which several of its choices rest.
 * Results gather in a single Translation. Schema names sit in a process-wide list that has to be
 * filled beforehand, because the walk consults it.
 */
#include "Translator.h"

#include "ConnectionPrivate.h"

#include "DbError.h"
#include "OracleOperators.h"
#include "RoutineRegistry.h"
#include "RowExpressions.h"

namespace zorva::db {

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

namespace {

// The list is built on the first call, so code that registers schemas during static initialization
// still finds it constructed. Registration and lookups share this one instance.
QStringList& schemaList()
{
    static QStringList schemas;
    return schemas;
}

} // namespace

// Adds to the names already registered, so several callers can each contribute theirs. Names are
// stored in upper case, which the exact match for quoted schema names relies on.
void registerSchemas(const QStringList& names)
{
    for (const QString& name : names) {
        if (!schemaList().contains(name, Qt::CaseInsensitive))
            schemaList() << name.trimmed().toUpper();
    }
}

const QStringList& knownSchemas()
{
    return schemaList();
}

bool isKnownSchema(const QString& name)
{
    return knownSchemas().contains(name, Qt::CaseInsensitive);
}

// A quoted schema name keeps its case: only the exact name is a schema.
bool namesKnownSchema(const QString& part, bool quoted)
{
    return quoted ? knownSchemas().contains(part) : isKnownSchema(part);
}

QString tableNameFor(const QString& schema, const QString& object)
{
    return schema.toUpper() + QLatin1String("__") + object.toUpper();
}

// Dots cannot stay in a bare table name, so each becomes a double underscore: "fis.pkg.items"
// gives "FIS__PKG__ITEMS". The copy is needed because replace() changes the string in place.
QString rowSourceTableName(const QString& routineName)
{
    return QString(routineName).toUpper().replace(u'.', QLatin1String("__"));
}

namespace {

// Expects the surrounding quotes to be present, since the first and last character are cut off
// unchecked. A doubled quote inside becomes one: "a""b" gives a"b.
QString unquote(const QString& quoted)
{
    return quoted.mid(1, quoted.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
}

// The SQLite call a word of the clock or the session stands for; empty for any other word.
QString sessionFunction(const QString& word)
{
    const QString w = word.toUpper();
    if (w == QLatin1String("SYSDATE") || w == QLatin1String("CURRENT_DATE"))
        return QStringLiteral("zorva_sysdate()");
    if (w == QLatin1String("USER"))
        return QStringLiteral("zorva_user()");
    if (w == QLatin1String("UID"))
        return QStringLiteral("zorva_uid()");
    if (w == QLatin1String("SESSIONTIMEZONE"))
        return QStringLiteral("zorva_sessiontimezone()");
    return {};
}

// Words after which a name is an object being defined or written, never a routine call.
bool namesObject(const Token* previous)
{
    if (!previous)
        return false;
    for (const char* w : {"INTO", "TABLE", "VIEW", "INDEX", "REFERENCES", "UPDATE", "SEQUENCE"}) {
        if (previous->isWord(w))
            return true;
    }
    return false;
}

// A dotted name read as one unit. parts, written and quoted run in parallel, one entry per name:
// parts serves lookups, written is what gets copied out when the name stays as it is.
struct Chain {
    QStringList parts;        // names, quoted ones without their quotes
    QStringList written;      // as written
    std::vector<bool> quoted; // per part
    size_t end = 0;   // index after the chain (and after its @LINK)
    QString link;     // as written, empty when none
};

// Makes a single pass over the tokens and holds references to them, to the original text and to
// the result, so all of these must outlive it. Handlers append to text_ and answer with the index
// at which to go on.
class Rewriter {
public:
    Rewriter(const Tokens& tokens, const QString& original, const TranslationContext& context,
             Translation& out)
        : t_(tokens), original_(original), context_(context), out_(out)
    {
    }

    void run(size_t from)
    {
        // Blanks and comments may open the text, so the first significant index is noted here;
        // startsStatement() compares against it.
        firstSignificant_ = sql::nextSignificant(t_, from);
        size_t i = from;
        while (i < t_.size())
            i = step(i);
        out_.sql = text_;
    }

private:
    size_t step(size_t i)
    {
        const Token& t = t_[i];
        switch (t.kind) {
        case TokenKind::Space:
        case TokenKind::Comment:
            text_ += t.text;
            return i + 1;
        case TokenKind::String:
            emitLiteral(i);
            break;
        case TokenKind::Quoted:
            // A quoted name standing alone is copied here and never reaches chain(), so a column
            // called "USER" in quotes is not taken for the session word. Quoted names that begin a
            // dotted name do go through chain(), as they may start with a schema.
            if (dottedNameFollows(i))
                return chain(i);
            text_ += t.text;
            out_.quoted << unquote(t.text);
            break;
        case TokenKind::Number:
        case TokenKind::Verbatim:
            text_ += t.text;
            break;
        case TokenKind::Param:
            text_ += u'?' + QString::number(parameterIndex(t.text));
            break;
        case TokenKind::Symbol:
            symbol(i);
            break;
        case TokenKind::Word:
            return word(i);
        }
        previous_ = &t;
        return i + 1;
    }

    // Gives a name the same number each time it occurs, whatever its case: for parameters a, b and
    // A in that order the text gets ?1, ?2 and ?1, and params holds two entries. Numbers start at
    // 1, as SQLite counts them.
    int parameterIndex(const QString& name)
    {
        const QString upper = name.toUpper();
        qsizetype at = out_.params.indexOf(upper);
        if (at < 0) {
            out_.params << upper;
            at = out_.params.size() - 1;
        }
        return int(at) + 1;
    }

    // Keeps depth_ in step with the parentheses read, including those left out of the text, so
    // that the closing one of a dropped TABLE( can be told from those inside it.
    void symbol(size_t i)
    {
        const Token& t = t_[i];
        if (t.isSymbol("(")) {
            ++depth_;
            if (i == skipParen_) {
                dropAtDepth_.push_back(depth_);
                return;
            }
        } else if (t.isSymbol(")")) {
            // Compared before the depth goes down, because the opening parenthesis was recorded
            // after it went up. In TABLE(src(1)) the outer pair is depth 1 and the inner pair
            // depth 2: the first ")" is copied, the second matches 1 and is dropped.
            const bool drop = !dropAtDepth_.empty() && dropAtDepth_.back() == depth_;
            --depth_;
            if (drop) {
                dropAtDepth_.pop_back();
                return;
            }
        } else if (t.isSymbol("::") || t.isSymbol(":")) {
            // Outside a literal a colon only starts a parameter name: anything else would reach
            // SQLite as a parameter nobody binds.
            fail(QStringLiteral("ORA-00911: invalid character (%1)").arg(t.text));
        } else if (t.isSymbol("/")) {
            // Oracle divides as decimals: 10 / 4 is 2.5 and 1 / 24 an hour, where SQLite would
            // divide two whole numbers as whole numbers. The blank after keeps a '*' that follows
            // from making a comment of it.
            text_ += QStringLiteral("* 1.0 / ");
            // Returns before the common append, as the slash is already part of the text just
            // added. "10 / 4" reads 10 * 1.0 / 4, which works from left to right and gives 2.5.
            return;
        }
        text_ += t.text;
    }

    // Looks past blanks and comments without consuming anything. At the end of the tokens it
    // returns null and sets the index to the token count, so callers can test either.
    const Token* peek(size_t from, size_t* at = nullptr) const
    {
        const size_t j = sql::nextSignificant(t_, from);
        if (at)
            *at = j;
        return j < t_.size() ? &t_[j] : nullptr;
    }

    // Errors carry the original statement, not the half-built SQLite text, so the reader
    // recognises what was sent.
    [[noreturn]] void fail(const QString& message) const
    {
        throw DbError(message, original_);
    }

    // Takes the words with a meaning of their own first; everything else goes on to chain() as the
    // possible start of a name.
    size_t word(size_t i)
    {
        const Token& t = t_[i];
        if (t.isWord("FOR") && peek(i + 1) && peek(i + 1)->isWord("UPDATE"))
            return skipForUpdate(i);
        if (t.isWord("MINUS")) {
            emitWord(t, QStringLiteral("EXCEPT"));
            return i + 1;
        }
        // DELETE is also a trigger event, as in "AFTER DELETE ON t", and part of "ON DELETE
        // CASCADE"; neither may gain a FROM. Hence the test that it starts a statement: "DELETE
        // emp" becomes "DELETE FROM emp".
        if (t.isWord("DELETE") && startsStatement(i)) {
            const Token* next = peek(i + 1);
            emitWord(t, next && next->kind == TokenKind::Word && !next->isWord("FROM")
                            ? t.text + QStringLiteral(" FROM") : t.text);
            return i + 1;
        }
        if (t.isWord("TABLE") && tableFunctionFollows(i))
            return i + 1; // TABLE( row_source(...) ): the parenthesis goes with it
        return chain(i);
    }

    // First word of a statement: of the whole text, or of a trigger's body.
    bool startsStatement(size_t i) const
    {
        return i == firstSignificant_ || (previous_ && (previous_->isSymbol(";") || previous_->isWord("BEGIN")));
    }

    // For text that replaces a token: previous_ is set to the token as written, so later checks
    // such as the one for DEFAULT see the Oracle word and not its translation.
    void emitWord(const Token& t, const QString& text)
    {
        text_ += text;
        previous_ = &t;
    }

    // FOR UPDATE [OF name, ...] [NOWAIT | WAIT n | SKIP LOCKED] ends a query: SQLite has no
    // row locks to take. The clause leaves a blank behind, so that what stood on either side
    // never fuses; anything malformed in it, or after it, is refused.
    size_t skipForUpdate(size_t i)
    {
        size_t j = 0;
        peek(i + 1, &j); // UPDATE
        j = sql::nextSignificant(t_, j + 1);
        if (j < t_.size() && t_[j].isWord("OF")) {
            do {
                j = sql::nextSignificant(t_, j + 1);
                if (j >= t_.size() || !t_[j].isNamePart())
                    fail(QStringLiteral("ORA-00904: invalid identifier after FOR UPDATE OF"));
                // Each name after OF is read as a whole chain, so "e.sal, d.loc" counts as two.
                // The names are thrown away unchecked against any table.
                j = readChain(j).end;
                j = sql::nextSignificant(t_, j);
            } while (j < t_.size() && t_[j].isSymbol(","));
        }
        if (j < t_.size() && t_[j].isWord("NOWAIT")) {
            ++j;
        } else if (j < t_.size() && (t_[j].isWord("WAIT") || t_[j].isWord("SKIP"))) {
            const bool wait = t_[j].isWord("WAIT");
            j = sql::nextSignificant(t_, j + 1);
            const bool valid = j < t_.size() && (wait ? t_[j].kind == TokenKind::Number : t_[j].isWord("LOCKED"));
            if (!valid)
                fail(QStringLiteral("ORA-30005: missing or invalid WAIT interval, or SKIP LOCKED"));
            ++j;
        }
        // Only a semicolon or the end may follow the clause. The returned index still points at
        // the tokens behind it, so a closing semicolon is copied by the main loop.
        const size_t rest = sql::nextSignificant(t_, j);
        if (rest < t_.size() && !t_[rest].isSymbol(";"))
            fail(QStringLiteral("ORA-00933: SQL command not properly ended"));
        if (!text_.isEmpty() && !text_.back().isSpace())
            text_ += u' ';
        return j;
    }

    // Answers whether TABLE( wraps a registered row source and, if so, marks that parenthesis for
    // dropping. On false nothing is changed, so TABLE in "CREATE TABLE t" is copied like any other
    // word.
    bool tableFunctionFollows(size_t i)
    {
        size_t open = 0;
        const Token* paren = peek(i + 1, &open);
        if (!paren || !paren->isSymbol("("))
            return false;
        size_t nameAt = 0;
        const Token* name = peek(open + 1, &nameAt);
        if (!name || name->kind != TokenKind::Word || !context_.routines)
            return false;
        const auto routine = context_.routines->resolve(readChain(nameAt).parts);
        if (!routine || !routine->isRowSource())
            return false;
        // One index is enough: the marked parenthesis is the next significant token, so it is
        // consumed before another TABLE can be met.
        skipParen_ = open;
        return true;
    }

    // A quoted name followed by ".name": the start of a dotted name.
    bool dottedNameFollows(size_t i) const
    {
        size_t dot = 0;
        const Token* next = peek(i + 1, &dot);
        const Token* part = next && next->isSymbol(".") ? peek(dot + 1) : nullptr;
        return part && part->isNamePart();
    }

    // name [. name ...] [@link]: words or quoted names, blanks around the dots allowed.
    Chain readChain(size_t i) const
    {
        Chain c;
        auto add = [&](const Token& part) {
            const bool quoted = part.kind == TokenKind::Quoted;
            c.parts << (quoted ? unquote(part.text) : part.text);
            c.written << part.text;
            c.quoted.push_back(quoted);
        };
        add(t_[i]);
        size_t j = i + 1;
        for (;;) {
            size_t dot = 0;
            size_t part = 0;
            const Token* d = peek(j, &dot);
            const Token* p = d && d->isSymbol(".") ? peek(dot + 1, &part) : nullptr;
            // A dot not followed by a name is left out of the chain. For "e.*" the chain is just
            // e, and the main loop copies the dot and the star.
            if (!p || !p->isNamePart())
                break;
            add(*p);
            j = part + 1;
        }
        // Unlike the dots, the @ must follow the name directly and the link name must follow the
        // @, with no blank between.
        if (j + 1 < t_.size() && t_[j].isSymbol("@") && t_[j + 1].kind == TokenKind::Word) {
            c.link = t_[j + 1].text;
            j += 2;
        }
        c.end = j;
        return c;
    }

    // Builds the qualifier for a linked table, such as "archive". with its dot, or nothing when
    // the name has no link. Without a resolver in the context every link counts as unknown and is
    // refused.
    QString linkPrefix(const Chain& c) const
    {
        if (c.link.isEmpty())
            return {};
        const QString attached = context_.link ? context_.link(c.link) : QString();
        if (attached.isEmpty())
            fail(QStringLiteral("ORA-02019: connection description for remote database not found (%1)")
                     .arg(c.link));
        return u'"' + attached + QLatin1String("\".");
    }

    // Decides what a name stands for, and the order matters: a session word, then a sequence, then
    // a registered routine, and last a table or column. Whatever matches nothing leaves as
    // written, apart from the mapping of known schemas.
    size_t chain(size_t i)
    {
        const Chain c = readChain(i);
        const Token& first = t_[i];
        const Token* next = peek(c.end);
        const bool called = next && next->isSymbol("(");
        // A session word counts only when it stands alone. In "t.USER" it is a column, and USER
        // followed by a parenthesis is left to the routine lookup.
        if (c.parts.size() == 1 && c.link.isEmpty() && !called && !afterDot()) {
            const QString special = sessionFunction(c.parts[0]);
            if (!special.isEmpty()) {
                // SQLite accepts a function call as a column default only inside parentheses, so
                // "DEFAULT SYSDATE" becomes DEFAULT (zorva_sysdate()).
                const bool asDefault = previous_ && previous_->isWord("DEFAULT");
                emitWord(first, asDefault ? u'(' + special + u')' : special);
                return c.end;
            }
        }
        if (c.parts.size() >= 2 && isSequenceFunction(c.parts.last())) {
            sequence(c);
            return c.end;
        }
        // "INSERT INTO t (a, b)" has the look of a call, which is why names after such words are
        // not looked up. A single word without parentheses is not tried either, so a plain column
        // that shares a routine's name stays a column.
        if (!namesObject(previous_) && context_.routines && (called || c.parts.size() > 1)) {
            if (const auto routine = context_.routines->resolve(c.parts)) {
                if (!c.link.isEmpty())
                    fail(QStringLiteral("Routine %1 cannot be called over a database link")
                             .arg(routine->name));
                return routineCall(*routine, c, first);
            }
        }
        // Quoted parts are reported without their quotes, the schema part included, just as step()
        // does for quoted names standing alone.
        for (size_t k = 0; k < c.quoted.size(); ++k) {
            if (c.quoted[k])
                out_.quoted << c.parts[qsizetype(k)];
        }
        emitWord(first, linkPrefix(c) + objectName(c));
        return c.end;
    }

    bool afterDot() const { return previous_ && previous_->isSymbol("."); }

    static bool isSequenceFunction(const QString& part)
    {
        return part.compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0
            || part.compare(QLatin1String("CURRVAL"), Qt::CaseInsensitive) == 0;
    }

    // Everything before the last part is the sequence name, passed as an upper-case string:
    // fis.seq_nf.NEXTVAL becomes zorva_nextval('FIS.SEQ_NF'). createSequence() stores names in the
    // same dotted form, so the two can be matched.
    void sequence(const Chain& c)
    {
        if (!c.link.isEmpty())
            fail(QStringLiteral("Sequences cannot be read over a database link"));
        const bool next = c.parts.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0;
        const QString name = c.parts.mid(0, c.parts.size() - 1).join(u'.').toUpper();
        text_ += QLatin1String(next ? kNextvalFunction : kCurrvalFunction) + u'(' + sqlLiteral(name) + u')';
        // Links were refused above, so the token before the end is NEXTVAL or CURRVAL itself.
        previous_ = &t_[c.end - 1];
    }

    // SCHEMA.OBJECT[.COLUMN] of a known schema as its table; any other name as written.
    static QString objectName(const Chain& c)
    {
        const qsizetype n = c.parts.size();
        const bool schema = n >= 2 && namesKnownSchema(c.parts[0], c.quoted[0]);
        if (!schema)
            return c.written.join(u'.');
        // What follows the object, usually a column, keeps its written form: with FIS a known
        // schema, fis.nota.id becomes FIS__NOTA.id. A quoted object keeps its case and needs
        // quotes around the joined name: fis."Nota" becomes "FIS__Nota".
        QStringList out = c.written.mid(2);
        out.prepend(c.quoted[1] ? quotedName(c.parts[0].toUpper() + QLatin1String("__") + c.parts[1])
                                : tableNameFor(c.parts[0], c.parts[1]));
        return out.join(u'.');
    }

    // A literal whose written form changes (q'[...]' to plain quotes, '' to NULL) must not join
    // what stands right before or after it: 'a'q'[b]' would become one literal, ''FROM a word.
    void emitLiteral(size_t i)
    {
        const auto joins = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'\'' || c == u'$' || c == u'#'; };
        const QString text = literal(t_[i].text);
        const bool changed = text != t_[i].text;
        if (changed && !text_.isEmpty() && joins(text_.back()))
            text_ += u' ';
        text_ += text;
        if (changed && i + 1 < t_.size() && !t_[i + 1].text.isEmpty() && joins(t_[i + 1].text.front()))
            text_ += u' ';
    }

    // A literal in SQLite's form: '' is NULL, q'[...]' the same text between plain quotes.
    QString literal(const QString& text) const
    {
        if (text == QLatin1String("''"))
            return QStringLiteral("NULL");
        if (text.startsWith(u'\'')) {
            // A plain literal closes with a quote of its own: an odd count of quotes means the
            // text ended inside it, and anything appended would land in the literal.
            if (text.size() < 2 || text.count(u'\'') % 2 != 0)
                fail(QStringLiteral("ORA-01756: quoted string not properly terminated"));
            return text;
        }
        const qsizetype quote = text.indexOf(u'\''); // after q or nq
        const QChar open = text[quote + 1];
        const QChar close = sql::closingQuoteDelimiter(open);
        // The length test also catches a delimiter counted twice: q'!' ends in the right two
        // characters, but has four where at least five are needed.
        if (text.size() < quote + 4 || !text.endsWith(QString(close) + u'\''))
            fail(QStringLiteral("ORA-01756: quoted string not properly terminated"));
        // For q'[it's]' the opening quote is at 1, so the body starts at 3 and is 9 - 1 - 4 = 4
        // characters long: it's. It is then written as a plain literal, with NULL for an empty
        // body as for ''.
        const QString body = text.mid(quote + 2, text.size() - quote - 4);
        return body.isEmpty() ? QStringLiteral("NULL") : sqlLiteral(body);
    }

    // Turns a call into one of the dispatcher, with the routine's full name as first argument:
    // pkg.f(1, 2) becomes zorva_call('FIS.PKG.F', 1, 2) if that is the registered name. Only the
    // start is written here; the arguments go through the main loop, so calls and names nested in
    // them are translated too.
    size_t routineCall(const Routine& routine, const Chain& c, const Token& first)
    {
        // A row source becomes a bare table name. Any parentheses behind it are copied as they
        // come, which is how SQLite passes arguments to such a table.
        if (routine.isRowSource()) {
            emitWord(first, rowSourceTableName(routine.name));
            return c.end;
        }
        // Each routine is listed once, however often the statement calls it. Row sources have
        // returned by now and are not listed.
        if (!out_.routines.contains(routine.name))
            out_.routines << routine.name;
        text_ += QLatin1String(kRoutineFunction) + u'(' + sqlLiteral(routine.name);
        previous_ = &first;
        size_t open = 0;
        const Token* paren = peek(c.end, &open);
        if (!paren || !paren->isSymbol("(")) {
            text_ += u')';
            return c.end;
        }
        size_t close = 0;
        const Token* after = peek(open + 1, &close);
        // Empty parentheses are consumed here, because the comma added below would otherwise stand
        // before nothing.
        if (after && after->isSymbol(")")) {
            text_ += u')';
            previous_ = after;
            return close + 1;
        }
        text_ += QLatin1String(", ");
        ++depth_; // the call's own parenthesis, whose closing one is copied as it comes
        previous_ = paren;
        return open + 1;
    }

    const Tokens& t_;
    const QString& original_;
    const TranslationContext& context_;
    Translation& out_;
    QString text_;
    // The last significant token handled, null at the start. It points into t_, which must
    // therefore not change during the walk.
    const Token* previous_ = nullptr;
    size_t firstSignificant_ = 0;
    // The initial value is larger than any token index, so no parenthesis matches until
    // tableFunctionFollows() sets one.
    size_t skipParen_ = size_t(-1);
    int depth_ = 0;
    // Depths of the TABLE( parentheses left out and not yet closed, innermost last, so that one
    // may be nested in another.
    std::vector<int> dropAtDepth_;
};

// Significant tokens from `from`, upper-cased words, for recognising statement shapes.
QStringList leadingWords(const Tokens& t, size_t count)
{
    QStringList out;
    for (size_t i = sql::nextSignificant(t, 0); i < t.size() && size_t(out.size()) < count;
         i = sql::nextSignificant(t, i + 1)) {
        out << t[i].text.toUpper();
    }
    return out;
}

// Finds a numeric option anywhere in the statement, such as INCREMENT BY 5. A null second word
// would mean an option of one word. The fallback applies only when the option is absent: a
// missing, unreadable or overflowing number throws.
qint64 sequenceOption(const Tokens& t, const char* first, const char* second, qint64 fallback,
                      const QString& original)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isWord(first))
            continue;
        size_t j = sql::nextSignificant(t, i + 1);
        if (second) {
            if (j >= t.size() || !t[j].isWord(second))
                continue;
            j = sql::nextSignificant(t, j + 1);
        }
        QString number;
        // The sign arrives as a token of its own, possibly with a blank after it, so it is joined
        // to the digits before the conversion: "- 5" gives -5.
        if (j < t.size() && t[j].isSymbol("-")) {
            number = QStringLiteral("-");
            j = sql::nextSignificant(t, j + 1);
        }
        bool ok = false;
        const qint64 v = j < t.size() ? (number + t[j].text).toLongLong(&ok) : 0;
        if (!ok)
            throw DbError(QStringLiteral("Invalid value for %1 in CREATE SEQUENCE").arg(QLatin1String(first)),
                          original);
        return v;
    }
    return fallback;
}

// Fills the fields the caller needs to create the sequence and leaves sql empty. The name stays
// dotted, unlike that of a table.
void createSequence(const Tokens& t, const QString& original, Translation& out)
{
    out.kind = StatementKind::CreateSequence;
    size_t i = sql::nextSignificant(t, 0);          // CREATE
    i = sql::nextSignificant(t, i + 1);             // SEQUENCE
    i = sql::nextSignificant(t, i + 1);             // name
    if (i >= t.size() || t[i].kind != TokenKind::Word)
        throw DbError(QStringLiteral("CREATE SEQUENCE without a name"), original);
    QStringList parts{t[i].text};
    for (size_t j = i + 1; j + 1 < t.size() && t[j].isSymbol(".") && t[j + 1].kind == TokenKind::Word; j += 2)
        parts << t[j + 1].text;
    out.objectName = parts.join(u'.').toUpper();
    out.increment = sequenceOption(t, "INCREMENT", "BY", 1, original);
    // The increment has to be read first, since the default start depends on its sign: INCREMENT
    // BY -1 without START WITH begins at -1, an ascending sequence at 1.
    out.start = sequenceOption(t, "START", "WITH", out.increment > 0 ? 1 : -1, original);
}

// Drops "ON COMMIT PRESERVE|DELETE ROWS" and turns the head into a CREATE TEMP TABLE.
Tokens temporaryTableTokens(const Tokens& t, const QString& original)
{
    Tokens out;
    size_t i = sql::nextSignificant(t, 0);
    // CREATE GLOBAL TEMPORARY TABLE, nothing else between: the head is replaced whole.
    for (const char* word : {"CREATE", "GLOBAL", "TEMPORARY", "TABLE"}) {
        if (i >= t.size() || !t[i].isWord(word))
            throw DbError(QStringLiteral("ORA-00901: invalid CREATE command"), original);
        i = sql::nextSignificant(t, i + 1);
    }
    out.push_back({TokenKind::Word, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ")});
    for (; i < t.size(); ++i) {
        // ON alone is not enough to stop: "ON DELETE CASCADE" in a column definition has to stay.
        // From ON COMMIT to the end everything is left out.
        if (t[i].isWord("ON")) {
            const size_t j = sql::nextSignificant(t, i + 1);
            if (j < t.size() && t[j].isWord("COMMIT"))
                break;
        }
        out.push_back(t[i]);
    }
    return out;
}

// "CREATE OR REPLACE [FORCE] VIEW" and "CREATE [FORCE] VIEW" become "CREATE VIEW".
Tokens viewTokens(const Tokens& t, bool& replace, const QString& original)
{
    Tokens out{{TokenKind::Word, QStringLiteral("CREATE VIEW ")}};
    size_t i = sql::nextSignificant(t, 0);
    // Only the words of the head may stand before VIEW: it is replaced whole.
    while (i < t.size() && !t[i].isWord("VIEW")) {
        if (t[i].isWord("REPLACE"))
            replace = true;
        else if (!t[i].isWord("CREATE") && !t[i].isWord("OR") && !t[i].isWord("FORCE") && !t[i].isWord("NOFORCE"))
            throw DbError(QStringLiteral("ORA-00901: invalid CREATE command"), original);
        i = sql::nextSignificant(t, i + 1);
    }
    for (i = sql::nextSignificant(t, i + 1); i < t.size(); ++i)
        out.push_back(t[i]);
    return out;
}

// Gives the name under which the object ends up in SQLite, for the caller to look it up: with FIS
// a known schema, fis.nota gives FIS__NOTA, and a plain emp gives EMP. The result is empty when no
// name follows the head.
QString createdObject(const Tokens& written)
{
    // The name follows TABLE / VIEW in the translated head: take it from the written tokens.
    size_t i = sql::nextSignificant(written, 0);
    while (i < written.size() && !written[i].isWord("TABLE") && !written[i].isWord("VIEW"))
        i = sql::nextSignificant(written, i + 1);
    i = sql::nextSignificant(written, i + 1);
    // Skips an IF NOT EXISTS, which would otherwise be read as the name.
    while (i < written.size() && (written[i].isWord("IF") || written[i].isWord("NOT") || written[i].isWord("EXISTS")))
        i = sql::nextSignificant(written, i + 1);
    if (i >= written.size())
        return {};
    // The SQLite name, without quotes: a quoted name keeps its case, a plain one is upper case.
    QStringList parts;
    std::vector<bool> quoted;
    for (size_t j = i; j < written.size();) {
        const Token& part = written[j];
        if (part.kind != TokenKind::Word && part.kind != TokenKind::Quoted)
            break;
        quoted.push_back(part.kind == TokenKind::Quoted);
        parts << (quoted.back() ? unquote(part.text) : part.text.toUpper());
        const size_t dot = sql::nextSignificant(written, j + 1);
        if (dot >= written.size() || !written[dot].isSymbol("."))
            break;
        j = sql::nextSignificant(written, dot + 1);
    }
    if (parts.isEmpty())
        return {};
    const bool schema = parts.size() >= 2 && namesKnownSchema(parts[0], quoted[0]);
    return schema ? parts[0] + QLatin1String("__") + parts[1] : parts.join(u'.');
}

} // namespace

bool isSessionWord(const QString& word)
{
    return !sessionFunction(word).isEmpty();
}

// Works on the tokens alone, so names are found even in a block, for which no SQL text is produced
// and params stays empty.
QStringList parameterNamesOf(const Tokens& tokens)
{
    QStringList names;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Param) {
            const QString name = t.text.toUpper();
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

Translation translate(const QString& sql, const TranslationContext& context)
{
    return translate(sql::tokenize(sql), sql, context);
}

// The kinds that return without calling rewrite leave sql empty; the caller acts on kind and the
// other fields. tokens and parameterNames are filled for all of them.
Translation translate(const Tokens& tokens, const QString& original, const TranslationContext& context)
{
    // SQLite reads a statement up to its first NUL: what follows would be dropped unseen.
    for (const Token& t : tokens) {
        if (t.text.contains(QChar(0)))
            throw DbError(QStringLiteral("ORA-00911: invalid character (NUL)"), original);
    }
    Translation out;
    out.tokens = tokens;
    out.parameterNames = parameterNamesOf(tokens);
    // Five tokens are needed for the longest view head, CREATE OR REPLACE FORCE VIEW, whose
    // deciding word comes fifth.
    const QStringList head = leadingWords(tokens, 5);
    const QString first = head.value(0);
    auto rewrite = [&](const Tokens& t) {
        // Row expressions are inlined first, so that Oracle operators inside them are converted
        // along with the rest. The result is kept in a local because Rewriter only refers to it.
        const Tokens operators = oracleOperators(context.routines ? inlineRowExpressions(t, *context.routines) : t);
        Rewriter(operators, original, context, out).run(0);
    };

    if (first == QLatin1String("BEGIN") || first == QLatin1String("DECLARE")) {
        out.kind = StatementKind::Block;
    } else if (first == QLatin1String("COMMIT") || first == QLatin1String("ROLLBACK")) {
        out.kind = first == QLatin1String("COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
    } else if (first == QLatin1String("SET") && head.value(1) == QLatin1String("ROLE")) {
        out.kind = StatementKind::SetRole;
        // The role name is in upper case, as the leading words are, and empty if none was given.
        out.objectName = head.value(2);
    } else if (first == QLatin1String("CREATE") && head.value(1) == QLatin1String("SEQUENCE")) {
        createSequence(tokens, original, out);
    } else if (first == QLatin1String("CREATE") && head.value(1) == QLatin1String("GLOBAL")
               && head.value(2) == QLatin1String("TEMPORARY")) {
        const Tokens t = temporaryTableTokens(tokens, original);
        rewrite(t);
        out.kind = StatementKind::CreateTemporaryTable;
        // Taken from the tokens as written: in the changed ones the head is a single token, in
        // which TABLE could no longer be found as a word.
        out.objectName = createdObject(tokens);
    } else if (first == QLatin1String("CREATE") && head.mid(0, 5).contains(QLatin1String("VIEW"))) {
        const Tokens t = viewTokens(tokens, out.replace, original);
        rewrite(t);
        out.kind = StatementKind::CreateView;
        out.objectName = createdObject(tokens);
    } else if (first == QLatin1String("CREATE") && head.value(1) == QLatin1String("TABLE")) {
        rewrite(tokens);
        out.kind = StatementKind::CreateTable;
        out.objectName = createdObject(tokens);
    } else {
        rewrite(tokens);
    }
    return out;
}

} // namespace zorva::db
