#pragma once
// The demo installation's document models: the user DEMO in the document group of the folder
// that holds them, a service contract kept as a report layout (its contractor, value and date
// typed by the user) and a transport declaration kept as a .docx file (one copy per CT-e number
// listed by the user), so that a new user can print one; and, for the companion documents of the
// CT-es, a payer's declaration filled from the CT-e being printed.
#include <QByteArray>

namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

inline constexpr int kModeloContratoDemo = 1;
inline constexpr int kModeloDeclaracaoDemo = 2;
inline constexpr int kModeloDeclaracaoCteDemo = 3;

// The contract's report layout.
QByteArray layoutContratoDemo();
// The declaration's word-processor file.
QByteArray documentoDeclaracaoDemo();

// After loadDemoData.
void loadModelosDemoData(db::Connection& connection);

} // namespace zorva::dbside
