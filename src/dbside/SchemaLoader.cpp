#include "SchemaLoader.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Translator.h"
#include "platform/db/TransactionGuard.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace zorva::dbside {

namespace {

const QString kRoot = QStringLiteral(":/dbside/schema");

struct SchemaFile {
    QString path;
    QString schema;
    QString object;
    QString text;
};

SchemaFile readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Cannot read schema file %1").arg(path));
    const QFileInfo info(path);
    return {path, info.dir().dirName().toUpper(), info.completeBaseName().toUpper(), QString::fromUtf8(file.readAll())};
}

// True when the file's first statement is CREATE [OR REPLACE] [FORCE] VIEW.
bool isView(const SchemaFile& f)
{
    const db::sql::Tokens tokens = db::sql::tokenize(f.text);
    int words = 0;
    for (size_t i = db::sql::nextSignificant(tokens, 0); i < tokens.size() && words < 5;
         i = db::sql::nextSignificant(tokens, i + 1), ++words) {
        if (tokens[i].isWord("VIEW"))
            return words > 0;
    }
    return false;
}

bool exists(db::Connection& c, const SchemaFile& f)
{
    return c.hasObject(f.schema + u'.' + f.object);
}

void load(db::Connection& c, const SchemaFile& f)
{
    try {
        c.execute(f.text);
    } catch (const db::DbError& e) {
        throw db::DbError(QStringLiteral("%1: %2").arg(f.path, e.message()), e.statement(), e.code());
    }
}

// Views may read other views: load the ones whose dependencies exist, until none is left.
void loadViews(db::Connection& c, std::vector<SchemaFile> pending)
{
    while (!pending.empty()) {
        std::vector<SchemaFile> failed;
        std::optional<db::DbError> lastError;
        for (const SchemaFile& f : pending) {
            try {
                load(c, f);
            } catch (const db::DbError& e) {
                failed.push_back(f);
                lastError = e;
            }
        }
        if (failed.size() == pending.size())
            throw *lastError;
        pending = std::move(failed);
    }
}

} // namespace

void registerSchemas()
{
    db::registerSchemas({
        QStringLiteral("ZORVA"),     QStringLiteral("ZORVA_FIS"), QStringLiteral("ZORVA_FIN"),
        QStringLiteral("ZORVA_VEN"), QStringLiteral("ZORVA_NFE"), QStringLiteral("ZORVA_MAT"),
        QStringLiteral("ZORVA_RH"),  QStringLiteral("ZORVA_PCP"), QStringLiteral("ZORVA_PDV"),
        QStringLiteral("ZORVA_GER"), QStringLiteral("ZORVA_FRO"), QStringLiteral("ZORVA_PEC"),
        QStringLiteral("ZORVA_ACAD"),
    });
}

QStringList schemaFiles()
{
    QStringList files;
    QDirIterator it(kRoot, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QString schemaFingerprint()
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const QString& path : schemaFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Cannot read schema file %1").arg(path));
        digest.addData(path.toUtf8());
        digest.addData(QByteArrayView("\0", 1));
        digest.addData(file.readAll());
        digest.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(digest.result().toHex());
}

void loadSchema(db::Connection& c)
{
    const QStringList paths = schemaFiles();
    if (paths.isEmpty())
        throw db::DbError(QStringLiteral("The schema files are missing from the build"));
    std::vector<SchemaFile> views;
    db::TransactionGuard guard(c);
    for (const QString& path : paths) {
        SchemaFile f = readFile(path);
        if (exists(c, f))
            continue;
        if (isView(f))
            views.push_back(std::move(f));
        else
            load(c, f);
    }
    loadViews(c, std::move(views));
    guard.commit();
}

} // namespace zorva::dbside
