#pragma once
// "Informe a data": the payment-date prompt of the payment receipts, and the receipts of the
// titles selected in the payables list. IMPRIME_RECIBO_PAGAR chooses the layout: "LAYOUT_B" to
// "LAYOUT_F" print one receipt per supplier and settlement state ("LAYOUT_D" one copy, the others
// two per page); "LAYOUT_C" and "LAYOUT_D" ask for the payment date and print what was paid on
// it; any value this unit does not know prints layout A, one receipt per title. The titles travel
// through key 0 of the key list ZORVA.CLAUSULA_IN.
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
    db::Dataset* Q_Firma;
    // The party's payments on the prompt's date (layouts C and D).
    db::Dataset* Q_HistoricoPagamento;
    // Every payment of the party's titles (layout F).
    db::Dataset* Q_FormaPagamento;

    void B_OKClick(QObject* Sender);
    void Q_ReciboBeforeOpen(db::Dataset& DataSet);
    void Q_FormaPagamentoBeforeOpen(db::Dataset& DataSet);

    // The receipts of the titles selected in the list (its "&Recibo").
    void ImprimeRecibo(TF_Titulo_Pagar& lista);

private:
    void imprimeLayoutA(QWidget* dono);
    // Layouts B to F, one receipt per row of Q_Recibo.
    void imprimeRecibo(QWidget* dono, const QString& layout);
    // Layouts C and D: the prompt holds the latest payment date of the title; false when the
    // user gave up or the title has no payment.
    bool perguntaData(const QVariant& titulo);
    // Set when the prompt was answered for the receipt being printed.
    bool dataInformada_ = false;
};

} // namespace zorva
