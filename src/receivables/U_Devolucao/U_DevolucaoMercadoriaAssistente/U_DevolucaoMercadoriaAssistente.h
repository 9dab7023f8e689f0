#pragma once
// "Assistente - Devolução Mercadoria": leads the user page by page through what a kind of goods
// return requires: the reason, the registration of the return against the returned order, then
// the instructions, titles, new order or transfer the operation asks for (TelaDevolucaoMercadoria.h).
// One file per section: the pages and their navigation here, the registration (Registro.cpp),
// the return order (Pedido.cpp) and the hand-overs to other screens (Passagens.cpp).
//
// The wizard owns the return's transaction: the registration (or the first hand-over, for the
// instructions-only return) opens it, the screens it hands over to write inside it under
// savepoints, "&Concluir" commits it, and "&Cancelar" (or the wizard going away without a
// conclusion) rolls everything back.
#include "receivables/U_Devolucao/TelaDevolucaoMercadoria.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

#include <functional>
#include <memory>

namespace zorva {

class TNumEdit;

// What the order's save rules read of the return order entry while it types the order.
struct DigitacaoPedidoDevolucao {
    // "E" representatives by sales team, "R" by sales region, anything else without filter.
    QString vFiltro_digitacao_pedido;
    // 1 when the client has collection species of its own.
    int especie_pagamento_cliente = 0;
    // VISUALIZAR_PEDIDOS of the user's rights: not 0 sees every sales region.
    int VISUALIZAR_PEDIDOS = 0;
    // The price-table lookup is enabled (the table was typed, not taken from the client).
    bool tabelaPrecoHabilitada = true;
    // Puts the focus on the sales-team edit.
    std::function<void()> focaEquipeVenda;
};

class TF_DevolucaoMercadoriaAssistente : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_DevolucaoMercadoriaAssistente(TelaDevolucaoMercadoria& tela, QWidget* owner = nullptr);
    ~TF_DevolucaoMercadoriaAssistente() override;

    // Public state of the wizard.
    QString tipo_devolucao;
    qint64 sequencial_pedido_abatimento = 0;
    QVariant pedido;
    bool atualiza_item = false;
    QVariant gerou_titulo = 0;
    bool titulo_devolucao = false;

    // The return order (the order the return order entry types and views).
    db::Dataset* Q_Pedido;
    db::UpdateSql* UPD_Pedido;
    db::DataSource* DS_Pedido;
    DigitacaoPedidoDevolucao digitacao;

    ui::TPageControl* Notebook1;
    ui::TTabSheet* Pagina[12];

    ui::TSpeedButton* B_GerarPedido;
    ui::TSpeedButton* SpeedButton1;  // 0 back
    ui::TSpeedButton* SpeedButton2;  // 0 next
    ui::TSpeedButton* SpeedButton25; // 0 cancel
    ui::TSpeedButton* B_Instrucao;
    ui::TSpeedButton* SpeedButton3;  // 1 finish / next
    ui::TSpeedButton* SpeedButton5;  // 1 back
    ui::TSpeedButton* SpeedButton26;
    ui::TSpeedButton* SpeedButton6;  // 2 instruction
    ui::TSpeedButton* SpeedButton7;  // 2 next
    ui::TSpeedButton* SpeedButton9;  // 2 back
    ui::TSpeedButton* SpeedButton28;
    ui::TSpeedButton* B_BaixaTitulo;
    ui::TSpeedButton* SpeedButton10; // 3 finish
    ui::TSpeedButton* SpeedButton12; // 3 back
    ui::TSpeedButton* SpeedButton29;
    ui::TSpeedButton* b_Pedido;
    ui::TSpeedButton* SpeedButton15; // 4 next
    ui::TSpeedButton* SpeedButton16; // 4 back
    ui::TSpeedButton* SpeedButton27;
    ui::TSpeedButton* SpeedButton4;  // 5 instruction
    ui::TSpeedButton* SpeedButton8;  // 5 finish
    ui::TSpeedButton* SpeedButton11; // 5 back
    ui::TSpeedButton* SpeedButton30;
    TNumEdit* CurrencyEdit1;
    ui::TSpeedButton* SpeedButton17;
    ui::TLabel* Label16;
    ui::TSpeedButton* SpeedButton21;
    ui::TSpeedButton* SpeedButton13; // 6 cancel
    ui::TSpeedButton* SpeedButton14; // 6 next
    ui::TSpeedButton* SpeedButton20; // 7 receivable title
    ui::TSpeedButton* SpeedButton18; // 7 finish
    ui::TSpeedButton* SpeedButton19; // 7 back
    ui::TSpeedButton* SpeedButton31;
    ui::TSpeedButton* SpeedButton22; // 8 export
    ui::TSpeedButton* b_ExpManual;
    ui::TSpeedButton* SpeedButton23; // 8 next
    ui::TSpeedButton* SpeedButton24; // 8 back
    ui::TSpeedButton* SpeedButton32;
    ui::TSpeedButton* SpeedButton33; // 9 instruction
    ui::TSpeedButton* SpeedButton37; // 9 payable title
    ui::TSpeedButton* SpeedButton34; // 9 finish
    ui::TSpeedButton* SpeedButton35; // 9 back
    ui::TSpeedButton* SpeedButton36;
    TNumEdit* CurrencyEdit2;
    ui::TSpeedButton* SpeedButton38;
    ui::TSpeedButton* SpeedButton39; // 10 next
    ui::TSpeedButton* SpeedButton40; // 10 back
    ui::TSpeedButton* SpeedButton41;
    ui::TcxRadioGroup* cxRadioGroup1;
    ui::TSpeedButton* SpeedButton42; // 11 next
    ui::TSpeedButton* SpeedButton43; // 11 back
    ui::TSpeedButton* SpeedButton44;

    void FormShow(QObject* Sender);

    // Navigation.
    void SpeedButton14Click(QObject* Sender);
    void SpeedButton13Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton7Click(QObject* Sender);
    void SpeedButton9Click(QObject* Sender);
    void SpeedButton10Click(QObject* Sender);
    void SpeedButton12Click(QObject* Sender);
    void SpeedButton15Click(QObject* Sender);
    void SpeedButton16Click(QObject* Sender);
    void SpeedButton8Click(QObject* Sender);
    void SpeedButton18Click(QObject* Sender);
    void SpeedButton19Click(QObject* Sender);
    void SpeedButton23Click(QObject* Sender);
    void SpeedButton24Click(QObject* Sender);
    void SpeedButton34Click(QObject* Sender);
    void SpeedButton39Click(QObject* Sender);
    void SpeedButton40Click(QObject* Sender);
    void SpeedButton42Click(QObject* Sender);
    void SpeedButton43Click(QObject* Sender);
    // The "&Cancelar" of every page but the reason page.
    void CancelarClick(QObject* Sender);

    // The reason page and the abatement order page.
    void CurrencyEdit1Exit(QObject* Sender);
    void CurrencyEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void SpeedButton17Click(QObject* Sender);
    void SpeedButton21Click(QObject* Sender);
    void CurrencyEdit2Exit(QObject* Sender);
    void CurrencyEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void SpeedButton38Click(QObject* Sender);

    // The registration of the return.
    void B_GerarPedidoClick(QObject* Sender);

    // The return order.
    void AbrePedido(const QVariant& sequencialPedido);
    void Q_PedidoAfterOpen(db::Dataset& DataSet);
    void Q_PedidoAfterInsert(db::Dataset& DataSet);
    void Q_PedidoBeforePost(db::Dataset& DataSet);

    // Hand-overs.
    void B_InstrucaoClick(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void B_BaixaTituloClick(QObject* Sender);
    void SpeedButton20Click(QObject* Sender);
    void SpeedButton37Click(QObject* Sender);
    void b_PedidoClick(QObject* Sender);
    void SpeedButton22Click(QObject* Sender);
    void b_ExpManualClick(QObject* Sender);

    TelaDevolucaoMercadoria& Tela() const { return tela_; }
    // The return type letter of the host's return: Q, B, R, O or D.
    static QString TipoDevolucao(int operacao, bool quebraPeso);
    // The order whose titles receive the instruction: the abatement order, the grouping order of
    // a grouped returned order, or the returned order itself.
    QVariant PedidoInstrucao() const;
    // The instruction the operation presets from the host's parameters, null for none.
    QVariant InstrucaoPreDefinida(bool integral) const;
    // The return's transaction, opened by the first write of the return.
    void AbreTransacao();
    bool TransacaoAberta() const { return bool(transacao_); }

private:
    void criaPaginas();
    void criaPedido();
    ui::TTabSheet* pagina(int indice, const QString& texto);
    ui::TSpeedButton* botao(QWidget* pagina, const QString& nome, const QString& texto,
                            void (TF_DevolucaoMercadoriaAssistente::*clique)(QObject*));
    void mostra(int indice);
    int op() const { return tela_.operacao; }
    int extensao() const { return tela_.extensao; }
    // "&Concluir": commits the return and closes the wizard.
    void conclui();
    // Undoes the return, empties the host's items and closes the wizard.
    void cancela();
    void tituloPagar(int paginaOrigem);
    // The collection instructions screen in return mode over the titles of `pedidoTitulos`, with
    // the search controls locked and the preset instruction (null for none).
    void instrucao(const QVariant& pedidoTitulos, const QVariant& preDefinida, bool integral);
    QVariant pedidoAgrupador() const;
    void registraDevolucao();
    int v_controla_numeracao_pedido = 0;

    TelaDevolucaoMercadoria& tela_;
    TelaDevolucaoMercadoria* anterior_;
    // Open from the registration to the conclusion.
    std::unique_ptr<db::TransactionGuard> transacao_;
};

extern TF_DevolucaoMercadoriaAssistente* F_DevolucaoMercadoriaAssistente;

} // namespace zorva
