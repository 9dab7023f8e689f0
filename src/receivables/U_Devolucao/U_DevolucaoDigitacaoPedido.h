#pragma once
// "Digitação Pedido": the header of the order a goods return generates. The row is the wizard's
// Q_Pedido (its numbering, defaults and save rules are the wizard's); this editor binds its
// controls to the wizard's DS_Pedido, checks each code as it is left and derives the client's and
// the representative's fields, shapes the discounts tab by their rights and shows the client's
// credit.
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

class TF_DevolucaoMercadoriaAssistente;

class TF_DevolucaoDigitacaoPedido : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_DevolucaoDigitacaoPedido(TF_DevolucaoMercadoriaAssistente& assistente);
    ~TF_DevolucaoDigitacaoPedido() override;

    int vFiltroCategoriaVenda = 0;
    QString vFiltro_digitacao_pedido;
    int tabela_preco_descentralizada = 0;
    int LimiteItensPedido = 0;
    int especie_pagamento_cliente = 0;
    bool vRepresentanteDigitando = false;
    double vCodigoRepresentanteConectado = 0;
    QString vTipoRepresentante;
    bool sair = false;
    bool efetivado = false;
    bool Historico_Pedido = false;

    db::Dataset* Q_VerificaPermissao;
    db::Dataset* Q_Credito_Cliente;
    db::DataSource* DS_Credito_Cliente;

    ui::TDBEdit* dbEmpresa;
    ui::TSpeedButton* SpeedButton1;
    ui::TDBText* dbRazaoSocial;
    ui::TDBText* dbNumeroPedido;
    ui::TPanel* pnlSecao;
    ui::TDBEdit* dbSecao;
    ui::TSpeedButton* b_secao;
    ui::TDBEdit* dbCategoria;
    ui::TSpeedButton* B_Categoria;
    ui::TDBEdit* dbTabelaPreco;
    ui::TSpeedButton* B_TabelaPreco;
    ui::TDBEdit* dbCondicaoPagamento;
    ui::TSpeedButton* B_CondicaoPagamento;
    ui::TDBEdit* dbEspeciePagamento;
    ui::TSpeedButton* B_EspeciePagamento;
    ui::TDBEdit* dbCliente;
    ui::TSpeedButton* b_Cliente;
    ui::TDBText* dbNomeCliente;
    ui::TDBEdit* dbRepresentante;
    ui::TSpeedButton* b_representante;
    ui::TDBText* dbNomeRepresentante;
    ui::TPanel* pnlEquipeVenda;
    ui::TDBEdit* dbEquipeVenda;
    ui::TSpeedButton* b_EquipeVenda;
    ui::TPanel* pnlRegiaoVenda;
    ui::TDBEdit* dbRegiaoVenda;
    ui::TSpeedButton* SpeedButton2;
    ui::TPageControl* PageControl1;
    ui::TTabSheet* tsProdutos;
    ui::TTabSheet* tsDescontos;
    ui::TTabSheet* tsObservacoes;
    ui::TLabel* lbDescontoPromocional;
    ui::TDBEdit* dbDescontoPromocional;
    ui::TLabel* lbDescontoEspecial;
    ui::TDBEdit* dbDescontoEspecial;
    ui::TLabel* lbDescontoFinanceiro;
    ui::TDBEdit* dbDescontoFinanceiro;
    ui::TDBText* dbLimiteCredito;
    ui::TDBText* dbDebito;
    ui::TDBText* dbSaldo;
    ui::TDBText* dbLimitePedido;
    ui::TDBText* dbSituacao;

    void FormShow(QObject* Sender);
    void Visualiza_Descontos();

    void dbEmpresaExit(QObject* Sender);
    void dbSecaoExit(QObject* Sender);
    void dbCategoriaExit(QObject* Sender);
    void dbTabelaPrecoExit(QObject* Sender);
    void dbCondicaoPagamentoExit(QObject* Sender);
    void dbEspeciePagamentoExit(QObject* Sender);
    void dbClienteExit(QObject* Sender);
    void dbRepresentanteExit(QObject* Sender);
    void dbEquipeVendaExit(QObject* Sender);
    void dbRegiaoVendaExit(QObject* Sender);

    // Lookups.
    void SpeedButton1Click(QObject* Sender);
    void b_secaoClick(QObject* Sender);
    void B_CategoriaClick(QObject* Sender);
    void B_TabelaPrecoClick(QObject* Sender);
    void B_CondicaoPagamentoClick(QObject* Sender);
    void B_EspeciePagamentoClick(QObject* Sender);
    void b_ClienteClick(QObject* Sender);
    void b_representanteClick(QObject* Sender);
    void b_EquipeVendaClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);

private:
    db::Dataset& pedido() const;
    db::Field& campo(const char* nome) const;
    bool alterado() const;
    void abreCredito();
    void trancaTabelaPreco(bool tranca);
    int visualizarPedidos() const;
    void publicaDigitacao();
    void ligaPesquisas();
    // The global lookup over `sql`; a chosen row's column `resultado` into the field, then its exit.
    void pesquisa(ui::TDBEdit* edit, const char* coluna, const QString& sql, int resultado, int busca,
                  void (TF_DevolucaoDigitacaoPedido::*saida)(QObject*));

    TF_DevolucaoMercadoriaAssistente& assistente_;
};

extern TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido;

} // namespace zorva
