#pragma once
// "Detalhes da Devolução": for one receivable title, the goods return behind it: the title's
// order, invoices, number and agent, the title's collection instructions, the order's returned
// items with their discounts and reasons, and the agent's commission account entries of the
// order. Read-only; the title and the order open for viewing only.
//
// Two modes (titulo_historico): the history mode, opened by the return order entry's
// "&Devolução" over the title current in the host's title-history screen; the approval mode,
// opened by the host's payables approval screen over its current title.
#include "shell/C_Consult_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

// The host's title-history screen of a client, as the return details need it.
class TelaHistoricoTituloReceber {
public:
    virtual ~TelaHistoricoTituloReceber() = default;
    // SEQUENCIAL_TITULO_RECEBER of its current title.
    virtual QVariant SequencialTituloReceber() = 0;
};
// Null while the host shows no title history.
extern TelaHistoricoTituloReceber* F_HistoricoTituloReceber;

// The host's payables approval screen ("TF_AprovacaoTituloPagar"): its current receivable title,
// its company row and its refresh timer; VisualizaTituloReceber is the operation of that screen
// the return details call.
class TF_AprovacaoTituloPagar {
public:
    virtual ~TF_AprovacaoTituloPagar() = default;
    virtual QVariant SequencialTituloReceber() = 0;
    // CODIGO_EMPRESA of its company row.
    virtual QVariant CodigoEmpresa() = 0;
    virtual void setTimer1Enabled(bool enabled) = 0;

    // Shows the current title in the receivable-title editor, view only; the timer runs again
    // afterwards, also when showing fails.
    void VisualizaTituloReceber();
};
// Null while the host shows no approval screen.
extern TF_AprovacaoTituloPagar* F_AprovacaoTituloPagar;

class TF_AprovacaoTituloPagarDetalhe : public TF_Consult_Form {
    Q_OBJECT
public:
    explicit TF_AprovacaoTituloPagarDetalhe(QWidget* owner = nullptr);
    ~TF_AprovacaoTituloPagarDetalhe() override;

    // true: opened from the title history; false: from the payables approval screen.
    bool titulo_historico = false;

    db::Dataset* Q_Detalhes;
    db::DataSource* DS_Detalhes;
    db::Dataset* Q_Instrucao;
    db::DataSource* DS_Instrucao;
    db::Dataset* Q_Comissao;
    db::DataSource* DS_Comissao;
    db::Dataset* Q_ContaCorrente;
    db::DataSource* DS_ContaCorrente;

    ui::TDBText* dbPedido;
    ui::TDBText* dbNotaFiscal;
    ui::TDBText* dbTitulo;
    ui::TDBText* dbAgente;
    ui::TPageControl* PageControl1;
    ui::TTabSheet* tsInstrucoes;
    ui::TTabSheet* tsItensDevolvidos;
    ui::TTabSheet* tsContaCorrente;
    ui::TDBGrid* DBGrid1;
    ui::TDBGrid* DBGrid2;
    ui::TDBGrid* DBGrid3;
    ui::TLabel* lbTotalValorBase;
    ui::TLabel* lbComissao;
    ui::TLabel* lbExtornoComissao;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* TituloReceber1;
    ui::TMenuItem* Pedido1;

    void FormShow(QObject* Sender);
    // "&Título Receber".
    void b_detalheClick(QObject* Sender);
    // "&Pedido": the return order of the title, viewed in the return order entry.
    void b_imprimeClick(QObject* Sender);
    void Q_ComissaoAfterOpen(db::Dataset& DataSet);
    void Q_ContaCorrenteAfterOpen(db::Dataset& DataSet);

    // The header and instructions of the title, the items and account entries of the order.
    void AbreDetalhes(const QVariant& titulo, const QVariant& pedido);
};

extern TF_AprovacaoTituloPagarDetalhe* F_AprovacaoTituloPagarDetalhe;

// The receivable title in the title editor, view only, listed for the company (0 = all).
void VisualizaTituloReceberSomenteLeitura(const QVariant& empresa, const QVariant& titulo);

} // namespace zorva
