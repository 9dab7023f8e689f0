#pragma once
// What the CT-e document editor uses of the receivables list "Títulos a Receber"
// (TF_Titulo_Receber_Novo) to create and change the receivable titles of a CT-e. The editor
// creates the list without showing it, narrows its query, puts its own new-row routine on it and
// clicks one of its buttons, which opens the title editor modally.
#include "ServicoTela.h"

namespace zorva {

namespace db {
class Dataset;
}

class ListaTitulosReceber {
public:
    virtual ~ListaTitulosReceber() = default;

    // 1: titles saved from this list belong to the CT-e id_cte, and the list writes the link
    // row ZORVA_FIS.CTE_TITULO_RECEBER when one is saved.
    int cte = 0;
    double id_cte = 0;

    // The list of ZORVA_FIN.TITULO_RECEBER with the parameters empresa, chave (not 0: only that
    // title, -1 none), aberto, liquidado and vencido.
    virtual db::Dataset& Q_Titulo_Receber() = 0;
    // The list's own new-row defaults of a title.
    virtual void Q_Titulo_ReceberAfterInsert(db::Dataset& DataSet) = 0;
    // The title editor modally on a new title of the query, or on its current title.
    virtual void B_NovoClick() = 0;
    virtual void B_AlteraClick() = 0;

    static std::unique_ptr<ListaTitulosReceber> Indisponivel(QWidget* dono);
};

} // namespace zorva
