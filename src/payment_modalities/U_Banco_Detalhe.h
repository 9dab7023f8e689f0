#pragma once
// "Detalhes do Banco": the editor of the bank list's current row (F_Banco's Q_Banco). Above the
// tabs the bank's identification, locked once one of its accounts has a homologated boleto; the
// tabs hold the electronic-payment file settings, the cheque print positions, the bank's bar-code
// layout types, the statement-history mapping and the financial products. Layout types and
// mappings are saved by their own editors, products the moment they are linked or unlinked; a
// bank being typed is saved before any of them, so that it exists before rows refer to it.
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/MemDataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_Banco;
class TF_TipoCodBar;
class TF_Banco_Detalhe_Extrato_Bancario;

class TF_Banco_Detalhe : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Banco_Detalhe(TF_Banco& lista);
    ~TF_Banco_Detalhe() override;

    TF_Banco& Lista() const { return lista_; }

    // Identification.
    ui::TDBEdit* DBEdit1;  // CODIGO_BANCO
    ui::TDBEdit* DBEdit2;  // NOME
    ui::TDBEdit* DBEdit3;  // HOME_PAGE
    ui::TDBCheckBox* DBCheckBox1; // BANCO_CORRESPONDENTE
    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabPagamentoEletronico;
    ui::TTabSheet* TabCheque;
    ui::TTabSheet* TabTipoCodBar;
    ui::TTabSheet* TabExtrato;
    ui::TTabSheet* TabProdutos;

    // "Pagamento Eletrônico".
    ui::TDBEdit* edtRemessa;
    ui::TDBEdit* edtRetorno;
    ui::TDBComboBox* cbLeiaute;
    ui::TDBEdit* edtCodigoISPB;
    ui::TDBEdit* edtVersaoLeiaute;
    ui::TDBEdit* edtDensidade;
    ui::TDBEdit* edtNumeroInicialRemessa;

    // "Cheque": the sample cheque's parts open their position dialogs.
    ui::TButton* btnValor;
    ui::TButton* btnExtenso;
    ui::TButton* btnExtenso2;
    ui::TButton* btnNominal;
    ui::TButton* btnData;
    ui::TButton* btnAno;
    ui::TButton* btnVencimento;
    ui::TDBEdit* edtQuantidadeLinhas;
    ui::TDBEdit* edtLargura;
    ui::TDBEdit* edtDigitoImpressora;
    ui::TDBEdit* edtQuantidadeCheques;

    // "Tipos de Códigos de Barra".
    db::Dataset* Q_TipoCodBar;
    db::UpdateSql* UpdateTipoCodBar;
    db::DataSource* DS_TipoCodBar;
    ui::TcxGrid* grdTipoCodBar;
    ui::TSpeedButton* B_AdicionaTipo;
    ui::TSpeedButton* B_ModificaTipo;
    ui::TSpeedButton* B_ExcluiTipo;
    ui::TSpeedButton* B_CopiaTipo;
    ui::TPopupMenu* PopupTipoCodBar;

    // "Extrato Bancário".
    db::Dataset* Q_Extrato;
    db::UpdateSql* UpdateExtrato;
    db::DataSource* DS_Extrato;
    ui::TcxGrid* grdExtrato;
    ui::TSpeedButton* B_AdicionaExtrato;
    ui::TSpeedButton* B_ModificaExtrato;
    ui::TSpeedButton* B_ExcluiExtrato;
    ui::TPopupMenu* PopupExtrato;

    // "Produtos Financeiros".
    db::Dataset* Q_Produto;
    db::UpdateSql* UpdateProduto;
    db::DataSource* DS_Produto;
    ui::TcxGrid* grdProduto;
    ui::TSpeedButton* B_AdicionaProduto;
    ui::TSpeedButton* B_ExcluiProduto;

    TF_TipoCodBar* F_TipoCodBar = nullptr;
    TF_Banco_Detalhe_Extrato_Bancario* F_Banco_Detalhe_Extrato_Bancario = nullptr;

    void FormShow(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    // True when a boleto homologation refers to an account of one of the bank's agencies, or to
    // an account whose correspondent account is one of them.
    bool BancoUsadoEmHomologacao(double CodigoBanco);
    void HabilitaIdentificacaoBanco(bool habilita);

    void B_AdicionaTipoClick(QObject* Sender);
    void B_ModificaTipoClick(QObject* Sender);
    void B_ExcluiTipoClick(QObject* Sender);
    void B_CopiaTipoClick(QObject* Sender);
    void Q_TipoCodBarAfterInsert(db::Dataset& DataSet);
    void Q_TipoCodBarBeforePost(db::Dataset& DataSet);

    void B_AdicionaExtratoClick(QObject* Sender);
    void B_ModificaExtratoClick(QObject* Sender);
    void B_ExcluiExtratoClick(QObject* Sender);

    void B_AdicionaProdutoClick(QObject* Sender);
    void B_ExcluiProdutoClick(QObject* Sender);

    void ChequeClick(QObject* Sender);

    // The bank row saved when it is being typed, then back in edit: what a satellite needs
    // before it writes rows of this bank.
    void GravaBancoAntes();

private:
    void criaIdentificacao(QWidget* corpo);
    void criaPagamentoEletronico();
    void criaCheque();
    void criaTiposCodBar();
    void criaExtrato();
    void criaProdutos();
    void reabreSatelites();
    QVariant codigoBanco() const;

    TF_Banco& lista_;
};

} // namespace zorva
