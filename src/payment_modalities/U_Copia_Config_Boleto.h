#pragma once
// "Copiar Configuração do Boleto de um Banco para Outro": copies a bar-code layout type with its
// field rows to another bank (or to the same one), never as the destination's default type.
#include "shell/C_Filter.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Copia_Config_Boleto : public TFilter {
    Q_OBJECT
public:
    explicit TF_Copia_Config_Boleto(QWidget* owner = nullptr);

    double codigoBancoOrigem = 0;
    double idTipoCodBarOrigem = 0;

    ui::TLabel* lblBancoOrigem;
    ui::TLabel* lblTipoCodBar;
    ui::TEdit* edtBancoDestino;
    ui::TSpeedButton* btnBancoDestino;
    ui::TLabel* lblNomeBancoDestino;

    void FormShow(QObject* Sender);
    void edtBancoDestinoExit(QObject* Sender);
    void btnBancoDestinoClick(QObject* Sender);
    void B_OKClick(QObject* Sender);
};

// The copy itself, in one transaction: the new type's id, or Null when the source type does not
// exist (nothing is written then).
QVariant CopiaTipoCodBar(double idTipoCodBarOrigem, double codigoBancoDestino);

} // namespace zorva
