#pragma once
// The postal-code dialog "Pesquisa CEP": looks a CEP up in the postal-code service (Consulta),
// or lets the user search by address first (Pesquisa). Every hit is copied into the ERP's city
// and CEP tables, so that the rest of the ERP finds it locally.
//
// Also the lookup of a CEP from whichever source the installation uses (pesquisaCEP): the
// service, or the ERP's own CEP and city tables.
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class CepStruct;

// What a hit fills in.
struct TDadosCEP {
    double IDCidade = 0;     // id of the city in ZORVA_FIN.CIDADE, found or created
    QString CodigoMunicipio; // IBGE code of the municipality
    QString CEP;             // with the hyphen: "01310-100"
    QString Endereco;
    QString UF;
    QString Municipio;
    QString Bairro;
};

class TF_CEP : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_CEP(QWidget* owner = nullptr);

    TDadosCEP Dados;

    // 0 found (Dados filled, local tables brought up to date), -1 not found or not a CEP written
    // "99999-999", 9 any failure (service, answer or database). Never throws.
    int Consulta(const QString& pCEP);
    // The search dialog, modal: -2 unless closed with OK, else Consulta of the chosen row.
    int Pesquisa();
    void Inicializa();
    // Copies Dados into the city and CEP tables; rows already there are left as they are.
    void SincronizaTabelas();

    void B_LocalizaClick();
    void B_OKClick();
    void B_CancelaClick();
    void cxGrid1DBTableView1DblClick();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();

    ui::TEdit* edtMunic;
    ui::TEdit* edtUf;
    ui::TEdit* edtEnd;
    ui::TEdit* edtBairro;
    ui::TcxSpinEdit* spnLimite;
    ui::TcxGrid* cxGrid1;
    db::MemDataset* CDS;
    db::DataSource* DataSource1;
    ui::TButton* B_OK;
    ui::TButton* B_Cancela;
    ui::TButton* B_Localiza;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Pesquisar1;
    ui::TMenuItem* OK1;
    ui::TMenuItem* Cancela1;
    db::Dataset* Q_Cidade;
    db::Dataset* Q_CEP;

private:
    void CriaCampos();
    void CriaControles();
    void LigaEventos();
    void CopiaDados(const CepStruct& cep);
};

// The dialog the document editor owns.
extern TF_CEP* F_CEP;

// The address of a CEP from the configured source: the postal-code service when the setting
// UTILIZA_WEBSERVICE_CEP is "1" (through the dialog), else the ERP's CEP and city tables. An
// empty newCEP opens that source's search first. The outputs start empty and stay so when the
// search is cancelled or, on the tables, the CEP is unknown ("CEP Inválido!!"). A CEP the
// service does not find, or a failing service, shows its error and ends the action (Abort).
struct TEnderecoCEP {
    QString cep;
    QString endereco;
    QString cidade;
    QString bairro;
    QString uf;
    QString pais;
    double id_cidade = 0;
};
TEnderecoCEP pesquisaCEP(TF_CEP& dialogo, const QString& newCEP);

} // namespace zorva
