#pragma once
// "Informe a data": the payment-date prompt of the payment receipts, and the receipts of the
// titles selected in the payables list. IMPRIME_RECIBO_PAGAR chooses the layout: "LAYOUT_B" and
// "LAYOUT_E" print one receipt per supplier and settlement state, two copies per page (E also
// lists the due dates); any value this unit does not know prints layout A, one receipt per title.
// The titles travel through key 0 of the key list ZORVA.CLAUSULA_IN.
#include "shell/C_Filter.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva {

class TF_Titulo_Pagar;

class TF_Titulo_Pagar_DataPagamento : public TFilter {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_DataPagamento(QWidget* owner = nullptr);

    ui::TcxDateEdit* data_pagamento;
    QString v_lista_valor_liquidado = QStringLiteral("N");
    double v_valor_titulo = 0;

    db::Dataset* Q_Recibo;
    db::Dataset* Q_Empresa_Report;
    db::Dataset* Q_Pagamento;
    db::Dataset* Q_Recibo_layoutA;

    void B_OKClick(QObject* Sender);
    void Q_ReciboBeforeOpen(db::Dataset& DataSet);

    // The receipts of the titles selected in the list (its "&Recibo").
    void ImprimeRecibo(TF_Titulo_Pagar& lista);

private:
    void imprimeLayoutA(QWidget* dono);
    void imprimeLayoutB(QWidget* dono, bool vencimentos);
    // Set when the prompt was answered for the receipt being printed.
    bool dataInformada_ = false;
};

} // namespace zorva
