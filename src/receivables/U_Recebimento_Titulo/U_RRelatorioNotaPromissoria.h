#pragma once
// "NOTA PROMISSÓRIA": one promissory note per title under key 0 of the key list, with the due
// date and the amount written out, the creditor, the issuer, and the titles the note settled.
// Callers fill key 0, create the report, reopen Q_Relatorio and preview it.
#include "shell/U_Relatorio_Default.h"
#include "platform/db/Dataset.h"

#include <memory>

namespace zorva {

class TF_RRelatorioNotaPromissoria : public TF_Relatorio_Default {
public:
    TF_RRelatorioNotaPromissoria();
    ~TF_RRelatorioNotaPromissoria() override;

    std::unique_ptr<db::Dataset> Q_Relatorio;
    std::unique_ptr<db::Dataset> Q_Titulos;

    report::LabelItem* QRLabelData1;  // the due date in words, first line
    report::LabelItem* QRLabelData2;
    report::LabelItem* QRLabelValor1; // the amount in words, first line
    report::LabelItem* QRLabelValor2;
    report::LabelItem* QRLabelReferente;

    void DetailBand1BeforePrint();
    void GroupHeaderBand1BeforePrint();
    void QRSubDetail1AfterPrint();
};

extern TF_RRelatorioNotaPromissoria* F_RRelatorioNotaPromissoria;

// A text followed by asterisks, cut into the lines a word-wrapping box of that font and width
// makes: the filler of the note's written-out lines.
QStringList LinhasPorExtenso(const QString& texto, const report::Font& fonte, double larguraMm);

} // namespace zorva
