// zorva-schema-image FOLDER: loads the whole schema into a new database, adds the fault
// injector's triggers, and writes its image to FOLDER, named after the schema's fingerprint,
// removing the images of earlier schemas.
#include "FaultTriggers.h"
#include "SchemaImage.h"

#include "dbside/SchemaLoader.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Connection.h"
#include "platform/db/RoutineRegistry.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace zorva;
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva-schema-image FOLDER\n");
        return 2;
    }
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        QDir dir(folder);
        if (!dir.mkpath(QStringLiteral(".")))
            throw db::DbError(QStringLiteral("Cannot create %1").arg(folder));
        dbside::registerRoutines();
        test::addIdleFaultTick(db::RoutineRegistry::global());
        auto database = db::Connection::open(QStringLiteral(":memory:"));
        dbside::loadSchema(*database);
        test::createFaultTriggers(*database, false);
        const QString target = test::schemaImageFile(dir.absolutePath());
        for (const QString& old : dir.entryList({QStringLiteral("schema-*.db")}, QDir::Files))
            if (dir.absoluteFilePath(old) != target)
                dir.remove(old);
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(database->image()) < 0 || !file.commit())
            throw db::DbError(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "zorva-schema-image: %s\n", qPrintable(e.message()));
        return 1;
    }
}
