#pragma once
// "Gerar Parcelas Contas Pagar": from a payable title being entered, further titles of the same
// kind with successive numbers and due dates, each with the title's value (the last one taking
// what is left of the title's inbound invoice or of the contract) and a copy of the title's cost
// split. The editor prepares and shows it through its button "G&erar Parcelas".
//
// The whole series is one unit of work: a duplicate number, a cost split that does not add up,
// missing forecast data or a failed write leaves no instalment of the series behind.
#include "shell/C_Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Titulo_Pagar;
class TF_Titulo_Pagar_Detalhe;

// The parts of a title number: instalment k of "NF10-1/3" is "NF10-2/3".
struct NumeroParcela {
    QString prefixo;
    bool temSeparador = false;
    int parcela = 1;
    bool parcelaInteira = true;
    QString sufixo;
    bool temSufixo = false;

    static NumeroParcela Separa(const QString& numero);
    QString Parcela(int base, int k) const;
};

class TF_GerarParcelasContasPagar : public TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_GerarParcelasContasPagar(TF_Titulo_Pagar_Detalhe& editor);

    ui::TEdit* Edit1; // count
    ui::TRadioGroup* rgPrazo;
    ui::TcxDateEdit* cxDateEdit1; // base date
    ui::TEdit* Edit2;             // days
    ui::TEdit* edtDiaFixo;
    ui::TRadioGroup* cxRadioGroup1;
    ui::TPanel* Panel2;
    ui::TEdit* EditEmpresaLocal;
    ui::TSpeedButton* B_Local;
    ui::TLabel* lblEmpresaLocal;
    ui::TcxDateEdit* cxDateEdit2; // forecast emission
    ui::TLabel* lblValorParcela;
    ui::TLabel* lblTotalParcela;
    ui::TLabel* lblValorTotalParcela;
    ui::TLabel* lblContrato;
    ui::TLabel* lblValorContrato;
    ui::TButton* B_OK;

    QString v_numero_titulo;
    double v_new_sequencial = 0;

    enum Prazo { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };

    // The editor's "G&erar Parcelas": prepares the generator for the editor's title and shows it.
    // True when the editor goes on with the last instalment written.
    bool Abre();

    void FormShow(QObject* Sender);
    void rgPrazoClick(QObject* Sender);
    void Edit1Exit(QObject* Sender);
    void cxRadioGroup1Click(QObject* Sender);
    void B_LocalClick(QObject* Sender);
    void EditEmpresaLocalExit(QObject* Sender);
    void B_OKClick(QObject* Sender);
    // Copies the cost split of the title `origem` to the new title `novo` of value `valor`, the
    // last row taking the difference; only when the new title has no split yet.
    void CopiaCustoTituloPagar(double valor, double novo, double origem);

private:
    void geraSerie(int n);
    TF_Titulo_Pagar& lista() const;
    TF_Titulo_Pagar_Detalhe& editor_;
};

void RegistraGerarParcelasContasPagar();

} // namespace zorva
