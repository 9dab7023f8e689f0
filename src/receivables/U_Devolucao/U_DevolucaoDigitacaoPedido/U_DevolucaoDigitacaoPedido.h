#pragma once
// "Digitação Pedido": the order a goods return generates. The header row is the wizard's
// Q_Pedido (its numbering, defaults and save rules are the wizard's); this editor binds its
// controls to the wizard's DS_Pedido, checks each code as it is left and derives the client's and
// the representative's fields, shapes the discounts tab by their rights and shows the client's
// credit. Its own items start as a copy of the returned products and are priced against the
// order's price table; "&Novo" and "&Grava" save the order, and the close removes an order left
// without items or prices and, after "&Grava", makes the load list of the return's orders.
//
// One file per section: construction and show here, the header's exits (Cabecalho.cpp), its
// lookups (Pesquisas.cpp), the items (Itens.cpp), the save and the close (Gravacao.cpp).
#include "shell/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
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
    // The product line passed to the price routines; nothing here sets it.
    int sequencial_linha = 0;
    bool efetivado = false;
    bool Historico_Pedido = false;

    db::Dataset* Q_VerificaPermissao;
    db::Dataset* Q_Credito_Cliente;
    db::DataSource* DS_Credito_Cliente;
    db::Dataset* Q_Item_Pedido;
    db::UpdateSql* UpdQ_Item_Pedido;
    db::DataSource* DS_Item_Pedido;
    db::Dataset* Q_Peso;
    db::DataSource* DS_Peso;
    db::Dataset* Q_PPL_TABELA_PRECO;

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
    ui::TDBText* dbDataEmissao;
    ui::TCheckBox* cbDataEntrega;
    ui::TcxDBDateEdit* dbDataEntrega;
    ui::TPageControl* PageControl1;
    ui::TTabSheet* tsProdutos;
    ui::TTabSheet* tsDescontos;
    ui::TTabSheet* tsObservacoes;
    ui::TLabel* lbDescontoPromocional;
    ui::TDBEdit* dbDescontoPromocional;
    ui::TLabel* lbPercentualPromocional;
    ui::TLabel* lbDescontoEspecial;
    ui::TDBEdit* dbDescontoEspecial;
    ui::TLabel* lbPercentualEspecial;
    ui::TLabel* lbDescontoFinanceiro;
    ui::TDBEdit* dbDescontoFinanceiro;
    ui::TLabel* lbPercentualFinanceiro;
    // " Obs. Romaneio ": the observation of the load list, not a column of the order.
    ui::TMemo* MemoRomaneio;
    ui::TDBText* dbLimiteCredito;
    ui::TDBText* dbDebito;
    ui::TDBText* dbSaldo;
    ui::TDBText* dbLimitePedido;
    ui::TDBText* dbSituacao;
    ui::TDBGrid* DBGrid1;
    ui::TSpeedButton* b_adiciona;
    ui::TSpeedButton* b_Composicao;
    ui::TSpeedButton* SpeedButton4;
    ui::TSpeedButton* b_devolucao;
    ui::TDBText* dbValorTotalPedido;
    ui::TDBText* dbPesoTotalPedido;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    void Visualiza_Descontos();
    void cbDataEntregaClick(QObject* Sender);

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

    // Items.
    void b_adicionaClick(QObject* Sender);
    void b_ComposicaoClick(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void Q_Item_PedidoAfterOpen(db::Dataset& DataSet);
    void Q_Item_PedidoAfterInsert(db::Dataset& DataSet);
    void Q_Item_PedidoBeforePost(db::Dataset& DataSet);
    void Q_Item_PedidoAfterPost(db::Dataset& DataSet);
    void Q_Item_PedidoAfterDelete(db::Dataset& DataSet);
    void DBGrid1ColEnter(QObject* Sender);
    void DBGrid1ColExit(QObject* Sender);
    void DBGrid1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBGrid1TitleClick(ui::TColumn& Column);

    // Saving and the load list.
    void Novo() override;
    void Grava() override;
    void B_GravaClick(QObject* Sender);
    void b_devolucaoClick(QObject* Sender);

private:
    db::Dataset& pedido() const;
    db::Field& campo(const char* nome) const;
    db::Field& item(const char* nome) const;
    bool alterado() const;
    void abreCredito();
    void trancaTabelaPreco(bool tranca);
    void mostraDataEntrega();
    int visualizarPedidos() const;
    void publicaDigitacao();
    void ligaPesquisas();
    void criaItens(QWidget* pagina);
    // The global lookup over `sql`; a chosen row's column `resultado` into the field, then its exit.
    void pesquisa(ui::TDBEdit* edit, const char* coluna, const QString& sql, int resultado, int busca,
                  void (TF_DevolucaoDigitacaoPedido::*saida)(QObject*));
    // The order row posted and its updates applied inside the return's transaction, then the
    // row put back into edit when `volta`.
    void gravaPedido(bool volta);
    // The items of the order again, the item of `chave` current when given, then in edit.
    void reabreItens(const QVariant& chave = {});
    void focaQuantidade();
    // One order item per returned product the order does not hold yet.
    void copiaItensDevolvidos();
    void aplicaItens();
    QVariant sequencialPedido() const;
    bool pedidoSemItens() const;
    // The close's deletions and the load list; false when the user keeps the screen open.
    bool fechaPedido();
    void criaRomaneio();

    TF_DevolucaoMercadoriaAssistente& assistente_;
};

extern TF_DevolucaoDigitacaoPedido* F_DevolucaoDigitacaoPedido;

} // namespace zorva
