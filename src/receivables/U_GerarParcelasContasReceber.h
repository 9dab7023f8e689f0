#pragma once
// "Gerar Parcelas Contas Receber": the title open in the title editor becomes a series of
// instalments, each a copy of the title with its own key, the next instalment number and its own
// due date (fixed, or so many days apart). The whole series is written in one unit of work: a
// number that already exists, or any failure, leaves none of it. Copies are born open.
#include "shell/C_Form.h"
#include "platform/db/Dataset.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <functional>

namespace zorva {

// How the instalments of a title number: "4711-1" gives 4711-2, 4711-3, ...; "4711-1/B" gives
// 4711-2/B, ...; a "/" counts as "-"; an instalment part that is no number starts again at 1; a
// number without separator counts on itself (4711 gives 4712, 4713).
class NumeracaoParcela {
public:
    explicit NumeracaoParcela(const QString& numeroTitulo);
    // The number of the k-th copy (1 for the first).
    QString numero(int copia) const;

private:
    QString prefixo_;
    QString sufixo_;
    bool separador_ = false;
    qint64 primeira_ = 1;
};

class TF_GerarParcelasContasReceber : public TF_Single_Form {
    Q_OBJECT
public:
    // `titulo` is the title editor's row; `grava` saves it when it holds unsaved changes.
    TF_GerarParcelasContasReceber(QWidget* owner, db::Dataset& titulo, std::function<void()> grava);

    // Key of the last instalment inserted; 0 when none was.
    double v_new_sequencial = 0;
    QString v_numero_titulo;

    ui::TEdit* Edit1;
    ui::TRadioGroup* RadioGroup1;
    ui::TEdit* Edit2;
    ui::TLabel* Label3;
    ui::TLabel* Label7;
    ui::TLabel* Label4;
    ui::TLabel* Label5;
    ui::TLabel* Label8;
    ui::TLabel* Label6;
    ui::TLabel* DBText1;
    ui::TSpeedButton* B_OK;

    void FormShow(QObject* Sender);
    void RadioGroup1Click(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void B_OKClick(QObject* Sender);

private:
    bool modoContrato() const;
    int quantidade();
    db::Dataset& titulo_;
    std::function<void()> grava_;
};

} // namespace zorva
