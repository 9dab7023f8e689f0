#pragma once
// "Impressão Boleto": the boleto of one receivable title. Accounts whose remittance type is "PM"
// or "PA" register the boleto with the boleto-registration service and open or print the PDF it
// returns; every other account has the local generator make it, and later clicks open or print
// the stored file.
#include "shell/C_Print_Form5.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <QDate>

namespace zorva {

namespace db {
class Dataset;
}
class TF_eDocImpressaoBoleto;

class TF_Titulo_Receber_Novo_Detalhe_Boleto : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Titulo_Receber_Novo_Detalhe_Boleto(QWidget* owner = nullptr);
    ~TF_Titulo_Receber_Novo_Detalhe_Boleto() override;

    void setSequencialTitulo(double vSequencialTitulo);
    void habilitaOpcaoValorDocumento(bool habilitar);
    bool getNovoBoletoGerado() const { return NovoBoletoGerado; }

    ui::TcxDateEdit* edtDataBase;
    ui::TMemo* mmJustificativa;
    ui::TRadioGroup* rdgValorDocumento;
    ui::TBevel* ToolButton1;

    db::Dataset* qryParametrosFinanceiro;
    db::Dataset* Q_SolicitaPlugBoleto;
    db::Dataset* Q_Obs_Banco;
    db::Dataset* Q_ParametrosPlugBoleto;

    void FormShow(QObject* Sender);
    void B_VisualizaClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_EnviaClick(QObject* Sender);
    void rdgValorDocumentoClick(QObject* Sender);

    QString TipoRemessaTitulo(double titulo);

private:
    void executa(bool visualiza);
    void verificaDataBase();
    void verificaJustificativa(const QString& aviso);
    void ValidaDataBase();
    void ReabreConsultasPlugBoleto();
    void RestauraSQLParametros();
    // Numbers the titles without a nosso número; a title that cannot be numbered stops the action.
    void GeraNossoNumeroTitulos();
    void GeraNossoNumeroTitulo(qint64 titulo);
    // Registers the title (unless it already is) and logs its boleto.
    void registraNoServico();
    bool servicoRegistro(double titulo);
    QDate hoje() const;
    QDate vencimentoOriginal() const;

    double SequencialTitulo = 0;
    bool NovoBoletoGerado = false;
    bool valorTravado_ = false;
    QString FSQLPlugBoleto;
    TF_eDocImpressaoBoleto* gerador_ = nullptr;
};

extern TF_Titulo_Receber_Novo_Detalhe_Boleto* F_Titulo_Receber_Novo_Detalhe_Boleto;

// The dialog and the stored-boleto viewer registered for the receivable-title editor.
void registraBoletoTitulo();

} // namespace zorva
