#pragma once
// Demo manifests (MDF-e) of company 1, issued by the demo carrier: one trip with several documents,
// drivers, trailers and every optional group, and one short trip with a single CT-e. Both are
// in typing and finished for issue.
namespace zorva::db {
class Connection;
}

namespace zorva::dbside {

inline constexpr int kDemoMDFeCompleto = 1;
inline constexpr int kDemoMDFeSimples = 2;

// Needs the CT-e demo rows (loadCteDemoData): the carrier, its cities and drivers, one
// authorised CT-e that the first manifest carries.
void loadMDFeDemoData(db::Connection& connection);

} // namespace zorva::dbside
