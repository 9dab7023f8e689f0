#pragma once
// Joining PDF files into one, in process (qpdf).
#include <QString>
#include <QStringList>

namespace zorva::office {

// Always true: the merger is linked into the module, so there is nothing to install or register.
bool pdfMergeAvailable();

// Writes the pages of every input, in list order (a file listed twice comes twice), into output,
// which may be one of the inputs. Throws OfficeError naming the file at fault when the list is
// empty, an input is missing or is not a readable PDF, or output cannot be written; output is
// then left as it was.
void mergePdfs(const QStringList& inputs, const QString& output);

} // namespace zorva::office
