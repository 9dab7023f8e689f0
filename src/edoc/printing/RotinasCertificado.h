#pragma once
// The print routines of the certificates and transit guides that a company's settings may name
// (imprime_certificado_inspecao, imprime_guia_transito): a fixed list compiled into the module,
// so that a settings row chooses among known routines and never names code to load. A routine
// fills the dialog's open RDprint page from its fields and queries.
#include <QString>

namespace zorva {

class TF_Rel_Nota_Avulsa_Certificado_Inspecao;

using TRotinaImpressaoCertificado = void (*)(TF_Rel_Nota_Avulsa_Certificado_Inspecao*& dialogo);

// The routine of that name; null when the list has none.
TRotinaImpressaoCertificado RotinaImpressaoCertificado(const QString& nome);

} // namespace zorva
