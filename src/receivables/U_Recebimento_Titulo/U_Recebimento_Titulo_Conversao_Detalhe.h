#pragma once
// "Detalhes Recebimento": one new title of a conversion, on the conversion dialog's new titles.
// Its defaults and its checks before a save are the dialog's (the dataset's handlers); here the
// user types the title with the look-ups of its codes.
#include "shell/C_DetailGrid2.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Recebimento_Titulo_Conversao;

class TF_Recebimento_Titulo_Conversao_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    TF_Recebimento_Titulo_Conversao_Detalhe(TF_Recebimento_Titulo_Conversao& dialogo, QWidget* owner = nullptr);
    ~TF_Recebimento_Titulo_Conversao_Detalhe() override;

    int plano_contas_unificado = 0;

    ui::TDBRadioGroup* DBRadioGroup1; // "Origem"
    ui::TDBText* DBText_Chave;
    ui::TDBEdit* DBEdit11; // "Local"
    ui::TSpeedButton* b_Local;
    ui::TDBText* DBText_Local;
    ui::TDBEdit* DBEdit30; // "Empresa"
    ui::TSpeedButton* b_empresa;
    ui::TLabel* lbEmpresa;
    ui::TDBEdit* DBEdit12; // "Espécie"
    ui::TSpeedButton* B_Especie;
    ui::TDBText* DBText_Especie;
    ui::TDBEdit* DBEdit1; // "Número"
    ui::TDBEdit* DBEdit16; // "Agente"
    ui::TSpeedButton* b_representante;
    ui::TDBText* DBText_Representante;
    ui::TDBEdit* DBEdit2; // "Cliente"
    ui::TLabel* lbCliente;
    ui::TLabel* Label_Empenho; // "Empenho" or "Conta Contábil"
    ui::TDBEdit* DBEdit3;
    ui::TSpeedButton* b_empenho;
    ui::TDBText* DBText_Empenho;
    ui::TDBEdit* DBEdit8; // "Espécie Cobrança"
    ui::TSpeedButton* b_Especie_Cobranca;
    ui::TDBText* DBText_Especie_Cobranca;
    ui::TDBEdit* DBEdit27; // "Banco"
    ui::TSpeedButton* b_banco;
    ui::TLabel* lbBanco;
    ui::TDBDateEdit* DBDateEdit1; // "Emissão"
    ui::TDBDateEdit* DBDateEdit2; // "Vencimento Original"
    ui::TDBDateEdit* DBDateEdit3; // "Vencimento"
    ui::TDBEdit* DBEdit13; // "Moeda"
    ui::TSpeedButton* b_indice;
    ui::TDBText* DBText_Indice;
    ui::TDBEdit* DBEdit4; // "Valor"
    ui::TDBEdit* DBEdit5; // "Multa"
    ui::TDBEdit* DBEdit6; // "Mora Diária"
    ui::TDBEdit* DBEdit7; // "Desconto"
    ui::TDBDateEdit* DBDateEdit4; // "%  até"
    ui::TDBEdit* DBEdit10; // "Nº Título Banco"
    ui::TDBEdit* DBEdit9; // "Despesas"
    ui::TDBMemo* DBMemo1; // "Observação"

    void FormShow(QObject* Sender);
    void b_LocalClick(QObject* Sender);
    void b_empresaClick(QObject* Sender);
    void B_EspecieClick(QObject* Sender);
    void b_representanteClick(QObject* Sender);
    void b_empenhoClick(QObject* Sender);
    void b_Especie_CobrancaClick(QObject* Sender);
    void b_bancoClick(QObject* Sender);
    void b_indiceClick(QObject* Sender);
    void DBEdit11Exit(QObject* Sender);
    void DBEdit30Exit(QObject* Sender);
    void DBEdit12Exit(QObject* Sender);
    void DBEdit16Exit(QObject* Sender);
    void DBEdit3Exit(QObject* Sender);
    void DBEdit8Exit(QObject* Sender);
    void DBEdit27Exit(QObject* Sender);
    void DBEdit13Exit(QObject* Sender);
    void DBDateEdit2Exit(QObject* Sender);
    void DBEdit7Enter(QObject* Sender);
    void DBDateEdit4Enter(QObject* Sender);

private:
    db::Dataset& titulo() const;
    bool editando() const;
    // A code chosen in a look-up goes into the field, whose exit runs.
    void escolhe(ui::TDBEdit* edit, const QVariant& codigo, void (TF_Recebimento_Titulo_Conversao_Detalhe::*saida)(QObject*));

    TF_Recebimento_Titulo_Conversao& dialogo_;
};

extern TF_Recebimento_Titulo_Conversao_Detalhe* F_Recebimento_Titulo_Conversao_Detalhe;

} // namespace zorva
