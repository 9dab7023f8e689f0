#pragma once
// The schema as a database image, made once per build by zorva-schema-image and read by every
// test program instead of loading the schema files again. The file is named after the schema's
// fingerprint, so an image of other schema files is never taken for this one.
#include <QString>

namespace zorva::test {

// Where the image of the schema compiled into this program lives in `folder`.
QString schemaImageFile(const QString& folder);

} // namespace zorva::test
