#include "SchemaImage.h"

#include "dbside/SchemaLoader.h"

namespace zorva::test {

QString schemaImageFile(const QString& folder)
{
    return folder + QStringLiteral("/schema-") + dbside::schemaFingerprint() + QStringLiteral(".db");
}

} // namespace zorva::test
