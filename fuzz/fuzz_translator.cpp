// The Oracle dialect translator on any statement text. Properties: every string literal of a
// statement whose translated text runs comes out of the translation as written (only '' becomes
// NULL), and preparing the statement either succeeds or fails with DbError; nothing else escapes
// and nothing crashes. (A block runs statement by statement, each translated on its own; SET ROLE,
// CREATE SEQUENCE, COMMIT and ROLLBACK are done by the connection, not run as text.)
// The statements run against the whole schema with the stand-ins of the stored routines, so
// that names of tables, sequences and routines resolve as in the module.
#include "FuzzCheck.h"

#include "dbside/SchemaLoader.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/Translator.h"

#include <QMap>
#include <cstdint>

namespace {

using namespace zorva;

db::Connection& connection()
{
    static db::Connection* c = [] {
        dbside::registerRoutines();
        db::Connection* opened = db::Connection::open(QStringLiteral(":memory:")).release();
        dbside::loadSchema(*opened);
        return opened;
    }();
    return *c;
}

bool runsAsText(db::StatementKind kind)
{
    switch (kind) {
    case db::StatementKind::Plain:
    case db::StatementKind::CreateTable:
    case db::StatementKind::CreateTemporaryTable:
    case db::StatementKind::CreateView:
        return true;
    default:
        return false;
    }
}

// The text a string literal stands for: a plain one without its quotes and with doubled quotes
// made single, a q-quoted one (q'[...]', nq'!...!') its body as written.
QString literalValue(const QString& token)
{
    if (token.startsWith(u'\''))
        return token.mid(1, token.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    const qsizetype quote = token.indexOf(u'\'');
    return token.mid(quote + 2, token.size() - quote - 4);
}

// How many times each string literal's text occurs, empty texts (NULL) left out.
QMap<QString, int> literals(const QString& sql)
{
    QMap<QString, int> counts;
    for (const db::sql::Token& t : db::sql::tokenize(sql)) {
        if (t.kind != db::sql::TokenKind::String)
            continue;
        const QString value = literalValue(t.text);
        if (!value.isEmpty())
            ++counts[value];
    }
    return counts;
}

} // namespace

// The schema loads before the first input, so that its time counts against no input's limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    connection();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    db::Connection& c = connection();

    db::Translation translation;
    try {
        translation = db::translate(sql, {&c.routines(), [](const QString&) { return QString(); }});
    } catch (const db::DbError&) {
        return 0;
    }
    if (runsAsText(translation.kind)) {
        const QMap<QString, int> written = literals(sql);
        const QMap<QString, int> out = literals(translation.sql);
        for (auto it = written.begin(); it != written.end(); ++it)
            fuzz::check(out.value(it.key()) >= it.value(),
                        "literal '" + it.key().toStdString() + "' changed in: " + translation.sql.toStdString());
    }

    try {
        db::Query::isReadOnly(c, sql);
    } catch (const db::DbError&) {
    }
    return 0;
}
