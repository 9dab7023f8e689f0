#pragma once
// "Listagem de Títulos a Receber": the receivables list's report of the titles it shows, with
// the status boxes, the user and the company of the search, and the totals of the original,
// received and updated values.
#include "shell/U_Relatorio_Default.h"

namespace zorva::db {
class Dataset;
}

namespace zorva {

struct TFiltroRelatorioTitulos {
    bool abertos = false;
    bool liquidados = false;
    bool vencidos = false;
    QString usuario;
    QString empresa;
};

class TF_Relatorio_Titulo_Receber : public TF_Relatorio_Default {
public:
    TF_Relatorio_Titulo_Receber();

    // Binds the titles and fills the search's marks and the totals.
    void Monta(db::Dataset& titulos, const TFiltroRelatorioTitulos& filtro);
};

extern TF_Relatorio_Titulo_Receber* F_Relatorio_Titulo_Receber;

} // namespace zorva
