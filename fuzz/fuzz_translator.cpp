// The Oracle dialect translator on any statement text. Properties: every string literal of the
// statement comes out of the translation as written (only '' becomes NULL), and preparing the
// statement either succeeds or fails with DbError; nothing else escapes and nothing crashes.
// The statements run against the whole schema with the stand-ins of the stored routines, so
// that names of tables, sequences and routines resolve as in the module.
#include "FuzzCheck.h"

#include "dbside/SchemaLoader.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqlTokenizer.h"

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

// How many times each string literal occurs, '' left out.
QMap<QString, int> literals(const QString& sql)
{
    QMap<QString, int> counts;
    for (const db::sql::Token& t : db::sql::tokenize(sql))
        if (t.kind == db::sql::TokenKind::String && t.text != QLatin1String("''"))
            ++counts[t.text];
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    db::Connection& c = connection();

    QString translated;
    try {
        translated = c.translate(sql);
    } catch (const db::DbError&) {
        return 0;
    }
    const QMap<QString, int> written = literals(sql);
    const QMap<QString, int> out = literals(translated);
    for (auto it = written.begin(); it != written.end(); ++it)
        fuzz::check(out.value(it.key()) >= it.value(),
                    "literal " + it.key().toStdString() + " changed in: " + translated.toStdString());

    try {
        db::Query::isReadOnly(c, sql);
    } catch (const db::DbError&) {
    }
    return 0;
}
