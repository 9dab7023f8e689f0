#pragma once
// The printed outputs of the payables list: the list report of the titles shown
// (ImprimeListaTitulosPagar, previewed) and the cheque request of the titles selected
// (TF_Relatorio_Solicitacao_Cheque, printed straight to the chosen printer).
#include "platform/db/Dataset.h"
#include "platform/report/Report.h"
#include "platform/ui/Interaction.h"

#include <QVariantList>

namespace zorva {

class TF_Titulo_Pagar;

class TF_Relatorio_Solicitacao_Cheque : public QObject {
    Q_OBJECT
public:
    explicit TF_Relatorio_Solicitacao_Cheque(QObject* owner = nullptr);

    // The titles of ZORVA_FIN.V_TITULO_PAGAR with the interest of the days past due
    // (VALOR_MORA) and the discount in money (VALOR_DESCONTO).
    db::Dataset* Q_Relatorio;
    report::Report QuickRep;

    // The request of these titles on the printer of `impressora`; a failed print throws.
    static void Imprime(const QVariantList& chaves, const ui::PrintSetup& impressora);

private:
    void criaRelatorio();
};

// "Listagem de Títulos a Pagar": the list's rows, previewed, with the search's check boxes and
// company in the header and the totals at the end.
void ImprimeListaTitulosPagar(TF_Titulo_Pagar& lista);

} // namespace zorva
