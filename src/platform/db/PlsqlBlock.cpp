/*
 * Runs the statements between a block's BEGIN and its last END in order, under a transaction
 * guard. The body is cut into statements, and each is dispatched on its first tokens: a nested
 * block, COMMIT, an assignment to a bind, a procedure call, or otherwise SQL run through Query.
 * All steps share the caller's one map of binds, so a value set by an assignment or an OUT
 * argument is seen by the statements after it. An exception from a statement skips the guard's
 * commit at the end of the run.
 */
#include "PlsqlBlock.h"

#include "ConnectionPrivate.h"
#include "DbError.h"
#include "Query.h"
#include "TransactionGuard.h"

#include <QScopeGuard>

namespace zorva::db {

using sql::Token;
using sql::TokenKind;
using sql::Tokens;

namespace {

// Compared only with the first word of a statement, so a CASE inside an expression or a SQL
// statement passes.
const char* const kUnsupported[] = {"IF", "LOOP", "FOR", "WHILE", "EXCEPTION", "DECLARE", "RAISE",
                                    "RETURN", "GOTO", "EXIT", "CASE", "OPEN", "FETCH", "CLOSE"};

Tokens significantOnly(const Tokens& t, size_t from = 0, size_t to = size_t(-1))
{
    // The default `to` is the largest size_t; std::min brings it down to the token count, so a
    // call with one argument filters the whole list.
    Tokens out;
    for (size_t i = from; i < std::min(to, t.size()); ++i) {
        if (t[i].significant())
            out.push_back(t[i]);
    }
    return out;
}

// Significant tokens back to text: a blank between two tokens, except around "." and "@" so
// that dotted names and links stay whole.
QString joinSignificant(const Tokens& t)
{
    QString out;
    for (size_t i = 0; i < t.size(); ++i) {
        // PKG.RUN(:A) comes out as "PKG.RUN ( :A )". Testing i == 0 first keeps t[i - 1] from
        // reading before the start.
        const bool glued = i == 0 || t[i].isSymbol(".") || t[i - 1].isSymbol(".") || t[i].isSymbol("@")
                        || t[i - 1].isSymbol("@");
        if (!glued)
            out += u' ';
        // A parameter's token text is its name without the colon, so the colon is put back for the
        // new text to hold a parameter again.
        out += t[i].kind == TokenKind::Param ? u':' + t[i].text : t[i].text;
    }
    return out;
}

// Lives for one run and only refers to the caller's connection, text and binds. A nested block
// gets a runner of its own, with its own guard and row count, but the same binds.
class BlockRunner {
public:
    BlockRunner(Connection& c, const QString& original, std::map<QString, QVariant>& binds, bool selfCommitting)
        : c_(c), original_(original), binds_(binds), selfCommitting_(selfCommitting)
    {
    }

    int run(const Tokens& block)
    {
        const Tokens body = bodyOf(block);
        // A block is PL/SQL: the routines it calls may write, even from its expressions.
        HandleState& state = c_.d()->ready();
        // A counter, not a flag: a nested block enters here again while the outer one is still
        // running. The scope guard lowers it on a throw too.
        ++state.plsqlDepth;
        const auto leave = qScopeGuard([&state] { --state.plsqlDepth; });
        guard_ = std::make_unique<TransactionGuard>(c_);
        for (const Tokens& statement : sql::splitStatements(body))
            runStatement(statement);
        guard_->commit();
        return rows_;
    }

private:
    [[noreturn]] void fail(const QString& message) const { throw DbError(message, original_); }

    // The tokens between BEGIN and the block's last END.
    Tokens bodyOf(const Tokens& block) const
    {
        const Tokens t = block;
        const size_t begin = sql::nextSignificant(t, 0);
        if (begin >= t.size() || !t[begin].isWord("BEGIN"))
            fail(QStringLiteral("PL/SQL declarations are not supported"));
        // Searching from the back leaves the END of nested blocks in the body: "BEGIN BEGIN x;
        // END; y; END;" gives "BEGIN x; END; y;". Without an END the search stops at BEGIN itself,
        // which the check below refuses.
        size_t end = t.size();
        while (end > begin) {
            --end;
            if (t[end].isWord("END"))
                break;
        }
        if (end <= begin)
            fail(QStringLiteral("PL/SQL block without END"));
        return Tokens(t.begin() + long(begin) + 1, t.begin() + long(end));
    }

    void runStatement(const Tokens& statement)
    {
        // The filtered tokens choose the branch; nested blocks and SQL statements get the
        // unfiltered ones.
        const Tokens s = significantOnly(statement);
        if (s.empty() || s.front().isWord("NULL"))
            return;
        for (const char* word : kUnsupported) {
            if (s.front().isWord(word))
                fail(QStringLiteral("PL/SQL statement %1 is not supported").arg(s.front().text.toUpper()));
        }
        if (s.front().isWord("BEGIN")) {
            rows_ += BlockRunner(c_, original_, binds_, selfCommitting_).run(statement);
        } else if (s.front().isWord("COMMIT")) {
            commit();
        } else if (s.front().isWord("ROLLBACK")) {
            fail(QStringLiteral("ROLLBACK inside a block is not supported"));
        } else if (s.front().kind == TokenKind::Param && s.size() > 1 && s[1].isSymbol(":=")) {
            // ":TOTAL := :A + 1" stores the value of ":A + 1" under the key TOTAL, replacing an
            // earlier value.
            binds_[s.front().text.toUpper()] = evaluate(Tokens(s.begin() + 2, s.end()));
        } else if (!callProcedure(s)) {
            Query q(c_, sql::joinTokens(statement));
            bindInto(q);
            q.exec();
            rows_ += q.rowsAffected();
        }
    }

    void commit()
    {
        if (!selfCommitting_)
            fail(QStringLiteral("COMMIT is only run by a self-committing block"));
        // The order matters: the guard's unit ends first, then the connection commits, then a new
        // guard covers the statements that follow.
        guard_->commit();
        c_.commit();
        guard_ = std::make_unique<TransactionGuard>(c_);
    }

    void bindInto(Query& q) const
    {
        for (const QString& name : q.parameterNames()) {
            const auto it = binds_.find(name);
            // A parameter with no entry in the map is bound as null instead of raising an error.
            q.bind(name, it == binds_.end() ? QVariant() : it->second);
        }
    }

    QVariant evaluate(const Tokens& expression)
    {
        // A lone bind is answered from the map, which spares a statement and keeps the value's
        // type as it was stored.
        if (expression.size() == 1 && expression.front().kind == TokenKind::Param) {
            const auto it = binds_.find(expression.front().text.toUpper());
            return it == binds_.end() ? QVariant() : it->second;
        }
        Query q(c_, QStringLiteral("SELECT ") + joinSignificant(expression) + QStringLiteral(" FROM DUAL"));
        bindInto(q);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }

    // "name", "name(arg, ...)": a registered procedure. False when the statement is not a call.
    bool callProcedure(const Tokens& s)
    {
        if (s.front().kind != TokenKind::Word)
            return false;
        QStringList parts{s.front().text};
        size_t i = 1;
        // For PKG.RUN(:A, 1) the parts are PKG and RUN and i stops at 3, the opening parenthesis,
        // so the arguments are tokens 4 to 6.
        while (i + 1 < s.size() && s[i].isSymbol(".") && s[i + 1].kind == TokenKind::Word) {
            parts << s[i + 1].text;
            i += 2;
        }
        const bool bare = i == s.size();
        const bool withArguments = !bare && s[i].isSymbol("(") && s.back().isSymbol(")");
        if (!bare && !withArguments)
            return false;
        const auto routine = c_.routines().resolve(parts);
        // The statement has the shape of a call by now, so an unknown name is an error and does
        // not fall through to SQL.
        if (!routine || routine->isRowSource())
            fail(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(parts.join(u'.').toUpper()));
        const std::vector<Tokens> arguments = bare ? std::vector<Tokens>{} : splitArguments(s, i + 1, s.size() - 1);
        RoutineArgs values;
        for (size_t a = 0; a < arguments.size(); ++a)
            values.push_back(argumentValue(*routine, a, arguments[a]));
        // Every argument is evaluated before the body runs. The body leaves its results in
        // `values`, and those not of mode IN are copied to the binds; argumentValue() has made
        // sure that each of these is a single bind variable.
        routine->body(c_, values);
        for (size_t a = 0; a < arguments.size(); ++a) {
            if (routine->mode(a) != ParamMode::In)
                binds_[arguments[a].front().text.toUpper()] = values[a];
        }
        return true;
    }

    QVariant argumentValue(const Routine& routine, size_t position, const Tokens& argument)
    {
        if (argument.size() >= 2 && argument[1].isSymbol("=>"))
            fail(QStringLiteral("Named arguments are not supported (%1)").arg(argument.front().text));
        const bool bindVariable = argument.size() == 1 && argument.front().kind == TokenKind::Param;
        if (routine.mode(position) != ParamMode::In && !bindVariable)
            fail(QStringLiteral("PLS-00363: argument %1 of %2 cannot be used as an assignment target")
                     .arg(position + 1).arg(routine.name));
        // The bind's old value is not handed to a pure OUT argument; an IN OUT one goes on to
        // evaluate() and brings it along.
        if (routine.mode(position) == ParamMode::Out)
            return {};
        return evaluate(argument);
    }

    // Arguments between the call's parentheses (s[from] .. s[to - 1]), split at top-level commas.
    std::vector<Tokens> splitArguments(const Tokens& s, size_t from, size_t to) const
    {
        std::vector<Tokens> out(1);
        int depth = 0;
        for (size_t i = from; i < to; ++i) {
            if (s[i].isSymbol("("))
                ++depth;
            if (s[i].isSymbol(")"))
                --depth;
            // Only commas at depth 0 split: "F(1, 2), :B" gives two arguments. "RUN()" leaves one
            // empty list, which is cleared to mean no arguments, while "RUN(1,)" is refused.
            if (depth == 0 && s[i].isSymbol(",")) {
                out.emplace_back();
                continue;
            }
            out.back().push_back(s[i]);
        }
        if (out.size() == 1 && out.front().empty())
            out.clear();
        for (const Tokens& a : out) {
            if (a.empty())
                fail(QStringLiteral("Empty argument in a procedure call"));
        }
        return out;
    }

    Connection& c_;
    const QString& original_;
    std::map<QString, QVariant>& binds_;
    bool selfCommitting_;
    // Held by pointer so that commit() can replace it in the middle of a block.
    std::unique_ptr<TransactionGuard> guard_;
    int rows_ = 0;
};

} // namespace

int runBlock(Connection& connection, const Translation& block, const QString& original,
             std::map<QString, QVariant>& binds, bool selfCommitting)
{
    return BlockRunner(connection, original, binds, selfCommitting).run(block.tokens);
}

} // namespace zorva::db
