#pragma once
// The cancellation dialog "Cancelamento" (TF_eDocCancelamento): it asks for the justification of
// a cancellation and hands it to the manager screen (TelaGerenciador::dadosCancelamento); it cancels
// nothing itself. For the CT-e and the MDF-e (no NF-e selection open) it is a justification box
// with OK and Sair. For NF-es invoiced from a loading list whose orders carry boxes shipped by
// bar-code reader it also asks the reason: "Desistência da Venda" (a closed physical reception of
// the goods) or "Novo Faturamento" (a destination order, to which the note's boxes are moved
// through TF_ExportacaoProdutosExpedidos before the cancellation may go on). Boxes moved here stay
// moved only when OK confirms; any other way out moves them back.
//
// With one note the reception and destination are fields; with several the answers are per row
// of the manager's NF-e selection (Q_NFeSelecionada), in its cache only: id_recepcao_produto,
// sequencial_pedido_destino, finalizada_tranferencia_pedido.
#include "shell/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <map>

namespace zorva {

class TF_eDocCancelamento : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_eDocCancelamento(QWidget* owner = nullptr);

    ui::TMemo* MemoJustificativaCancelamento;
    ui::TSpeedButton* SpeedButton3;
    ui::TPanel* pnlMotivoCancelamento;
    ui::TRadioButton* rdbDesistenciaVenda;
    ui::TRadioButton* rdbNovoFaturamento;
    ui::TPanel* pnlRecepcaoFisica;
    ui::TEdit* edtRecepcaoFisica;
    ui::TSpeedButton* spBtnPesquisaRecepFisica;
    ui::TPanel* pnlPedidoDestino;
    ui::TEdit* edtPedidoDestino;
    ui::TSpeedButton* spBtnPesquisaPedidoDestino;
    ui::TSpeedButton* btnTranferenciaExpedicao;
    ui::TPanel* pnlRealizouTransferencia;
    ui::TCheckBox* ckbRealizaTransferencia;
    ui::TPanel* pnlDocumentosItensLeitor;
    db::DataSource* dtsDocumentosComLeitor;
    ui::TcxGrid* cxGrid2Level1NotasFat;

    QString vMotivoCancelamento = QStringLiteral("D");
    int vRecepcaoFisica = 0;
    int vPedidoDestino = 0;
    int vQtdNfeSelecComLeitor = 0;
    bool vExistePedidoItensLeitor = false;
    bool vConfirma = false;
    double oldPedido = 0;
    double newPedido = 0;
    bool vExigeRecepcaoFisicaDesistencia = false;
    bool vNotaFaturamento = false;
    bool vRecepcaoAutomatica = false;
    bool vVariosDocumentosComLeitor = false;
    int imprime = 0;

    // Accepts the reprint kind of the caller; nothing depends on it.
    void validaReimpressao(const QString& tipo);
    // The justification, trimmed, must hold 15 to 255 characters (the event schemas' rule):
    // otherwise the error box and a silent abort.
    void validaJustificativa(const QString& justificativa);

    // OK (the tool bar's first button): checks, hands the answers over with the cancellation
    // flag on, closes.
    void SpeedButton3Click(QObject* Sender);
    // Sair: hands the answers over with the flag off, closes.
    void B_SairClick(QObject* Sender);
    void FormShow(QObject* Sender);
    // Any way of closing: the boxes moved here go back unless OK confirmed; a refused undo keeps
    // the dialog open.
    void FormClose(QObject* Sender, ui::TCloseAction& Action);

    void verificaPedidoItensLeitor();
    void contaNotasComLeitor();
    void carregaParametrosCancelamento();
    void configuraMotivoCancelamento();
    void configuraTransferenciaExpedicao();
    void carregaDadosCancelamento();
    void rdbDesistenciaVendaClick();
    void rdbNovoFaturamentoClick();
    void ValidarRecepcaoFisica();
    void ValidaPedidoDestino();
    bool ValidaPedido(double vOrigem, double vDestino, double vOldDestino);
    void edtRecepcaoFisicaExit(QObject* Sender);
    void edtPedidoDestinoExit(QObject* Sender);
    void spBtnPesquisaRecepFisicaClick(QObject* Sender);
    void spBtnPesquisaPedidoDestinoClick(QObject* Sender);
    void btnTranferenciaExpedicaoClick(QObject* Sender);
    // The grid's button column: the current row's boxes to its destination order.
    void transferirLinha();
    // Enter in the cell of the active reason's column: for a new invoicing, the boxes moved to
    // the row's earlier destination go back; the row's answer is checked; the next row, same
    // column. Any other key, or another column, is left to the grid.
    void cxGrid2Level1NotasFatEditKeyDown(int& Key);
    // The grid's look-up buttons: the chosen reception or destination order into the row.
    void pesquisaRecepcaoLinha();
    void pesquisaPedidoDestinoLinha();
    bool desfazerTransferencias();
    bool validaTransferenciaFinalizada();

    // The manager's NF-e selection while it is open (null on the CT-e and MDF-e paths).
    db::Dataset* notasSelecionadas() const;

private:
    // The destination the single note's boxes were last moved to (0: none moved, nothing to undo).
    double vPedidoTransferido = 0;
    // Per row of the selection (by its note): the destination its boxes were last moved to.
    std::map<qint64, double> destinoTransferidoLinha;
    QString sqlPesquisaRecepcaoFisica() const;
    QString sqlPesquisaPedidoDestino() const;
    bool varias() const { return pnlDocumentosItensLeitor->isVisibleTo(this); }
    double valorCampo(const ui::TEdit* campo) const;
    // Moves the boxes between the two orders (form owned by the dialog, released afterwards).
    bool transferir(double origem, double destino);
    QVariant notaAtual(const char* campo) const;
};

extern TF_eDocCancelamento* F_eDocCancelamento;

// Moves the boxes the dialog moved to `destino` back to `origem`, for a cancellation that did
// not reach "C" at the authority; false when they cannot go back (item by item only).
bool desfazerTransferenciaCancelamento(double origem, double destino);

} // namespace zorva
