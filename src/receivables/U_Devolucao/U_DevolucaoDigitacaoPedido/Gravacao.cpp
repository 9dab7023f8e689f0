// Saving the return order: "&Novo" saves it and starts another for the same return, "&Grava"
// saves it and closes; the close takes away an order left without items or with items without
// price and, after a saved "&Grava", makes the load list that carries the return's orders.
// "&Devolução" shows the return details of the order.
#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"

#include "receivables/U_Devolucao/ConsultasDevolucao.h"
#include "receivables/U_Devolucao/U_AprovacaoTituloPagarDetalhe.h"
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"

#include "cte/DialogosCte.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Guard.h"

namespace zorva {

using devolucao::base;
using devolucao::valor;

void TF_DevolucaoDigitacaoPedido::Grava()
{
    ExecutaOnExit();
    gravaPedido(false);
}

void TF_DevolucaoDigitacaoPedido::Novo()
{
    pedido().Insert();
    b_adiciona->setEnabled(true);
    b_Composicao->setEnabled(false);
}

void TF_DevolucaoDigitacaoPedido::B_GravaClick(QObject*)
{
    Grava();
    // Only a saved order makes the load list at the close.
    efetivado = true;
    Close();
}

bool TF_DevolucaoDigitacaoPedido::pedidoSemItens() const
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO WHERE NUMERO_PEDIDO = :pedido"),
                 {{QStringLiteral("pedido"), assistente_.pedido}})
               .toInt()
           == 0;
}

void TF_DevolucaoDigitacaoPedido::FormClose(QObject* Sender, ui::TCloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    // An order only viewed, or a close the user called off, changes nothing.
    if (Action == ui::caNone || assistente_.pedido.isNull())
        return;
    // The modal loop that asked the form to close cannot take an error.
    try {
        if (!fechaPedido())
            Action = ui::caNone;
    } catch (...) {
        Action = ui::caNone;
        ui::handleException(std::current_exception());
    }
}

bool TF_DevolucaoDigitacaoPedido::fechaPedido()
{
    db::TransactionGuard guarda(base());
    const devolucao::Parametros vinculo = {{QStringLiteral("pedido"), assistente_.pedido},
                                           {QStringLiteral("devolucao"), assistente_.Tela().v_IdDevolucaoPedido}};
    const auto excluiPedido = [&vinculo](const QVariant& numero) {
        db::Query::run(base(), QStringLiteral("DELETE FROM ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO\n"
                                              " WHERE SEQUENCIAL_PEDIDO = :pedido AND ID_DEVOLUCAO_PEDIDO = :devolucao"),
                       {{QStringLiteral("pedido"), numero}, vinculo[1]});
        db::Query::run(base(), QStringLiteral("DELETE FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :pedido"),
                       {{QStringLiteral("pedido"), numero}});
    };
    if (pedidoSemItens()) {
        excluiPedido(assistente_.pedido);
    } else if (Q_Item_Pedido->Active()) {
        bool excluido = false;
        for (Q_Item_Pedido->First(); !Q_Item_Pedido->Eof(); Q_Item_Pedido->Next()) {
            if (item("VALOR_UNITARIO").AsFloat() > 0)
                continue;
            if (ui::MessageDlg(QStringLiteral("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será "
                                              "excluído. Deseja continuar?"),
                               ui::mtConfirmation, ui::mbYes | ui::mbNo)
                != ui::mrYes)
                return false;
            if (excluido)
                continue;
            const QVariant numero = sequencialPedido();
            db::Query::run(base(), QStringLiteral("DELETE FROM ZORVA_VEN.ITEM_PEDIDO WHERE NUMERO_PEDIDO = :pedido"),
                           {{QStringLiteral("pedido"), numero}});
            excluiPedido(numero);
            excluido = true;
        }
    }
    if (efetivado)
        criaRomaneio();
    guarda.commit();
    return true;
}

void TF_DevolucaoDigitacaoPedido::criaRomaneio()
{
    const TelaDevolucaoMercadoria& tela = assistente_.Tela();
    const QVariant romaneio = ProximoValorSequencia(QStringLiteral("Zorva_Ven.SQ_Romaneio"));
    db::Query::run(base(), QStringLiteral(
        "INSERT INTO /*PRG #5122*/ ZORVA_VEN.ROMANEIO (Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida,\n"
        "  Sequencial_Regiao_Venda, Usuario_visto, Observacoes, placa_veiculo, numero_lacre, sequencial_transportadora, liberado)\n"
        "VALUES (:romaneio, :empresa, SYSDATE, :saida, :regiao, :usuario, :observacoes, :placa, :lacre, :transportadora, 1)"),
        {{QStringLiteral("romaneio"), romaneio},
         {QStringLiteral("empresa"), campo("CODIGO_EMPRESA").Value()},
         {QStringLiteral("saida"), campo("DATA_EMISSAO").Value()},
         {QStringLiteral("regiao"), campo("SEQUENCIAL_REGIAO_VENDA").Value()},
         {QStringLiteral("usuario"), UsuarioBanco()},
         {QStringLiteral("observacoes"), MemoRomaneio->toPlainText()},
         {QStringLiteral("placa"), tela.v_PlacaVeiculo},
         {QStringLiteral("lacre"), tela.v_NumeroLacre},
         {QStringLiteral("transportadora"), tela.v_Transportadora}});
    db::Query::run(base(), QStringLiteral(
        "UPDATE /*PRG #5122*/ ZORVA_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 0, SEQUENCIAL_ROMANEIO = :romaneio\n"
        " WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 0)"),
        {{QStringLiteral("romaneio"), romaneio}});
}

void TF_DevolucaoDigitacaoPedido::b_devolucaoClick(QObject*)
{
    const FormTemporario<TF_AprovacaoTituloPagarDetalhe> detalhes(new TF_AprovacaoTituloPagarDetalhe(this));
    detalhes->titulo_historico = true;
    detalhes->ShowModal();
}

} // namespace zorva
