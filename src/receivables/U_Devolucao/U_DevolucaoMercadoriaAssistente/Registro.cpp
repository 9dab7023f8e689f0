// The registration of the return against the returned order ("&Atualiza Pedido Devolvido").
#include "U_DevolucaoMercadoriaAssistente.h"

#include "shell/NumEdit.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

db::Connection& base()
{
    return *db::Connection::byName(QStringLiteral("Data_Base"));
}

QVariant nuloSeZero(qint64 valor)
{
    return valor != 0 ? QVariant(valor) : QVariant();
}

} // namespace

QString TF_DevolucaoMercadoriaAssistente::TipoDevolucao(int operacao, bool quebraPeso)
{
    if (quebraPeso)
        return QStringLiteral("Q");
    switch (operacao) {
    case 3:
    case 4:
        return QStringLiteral("B");
    case 1:
        return QStringLiteral("R");
    case 8:
        return QStringLiteral("O");
    default:
        return QStringLiteral("D");
    }
}

QVariant TF_DevolucaoMercadoriaAssistente::pedidoAgrupador() const
{
    // The grouping orders that carry the returned order, with their invoice, when a receivable
    // title charges them.
    db::Query agrupado(base(), QStringLiteral(
        "SELECT /* PRG #5123 */ D.SEQUENCIAL_PEDIDO, N.SEQUENCIAL_NOTA SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA\n"
        "  FROM ZORVA_VEN.DISTRIBUICAO_PEDIDO D, ZORVA_VEN.ITEM_DISTRIBUICAO_PEDIDO I, ZORVA_MAT.NOTA_SAIDA N\n"
        " WHERE I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO\n"
        "   AND I.SEQUENCIAL_PEDIDO = :sequencial_pedido\n"
        "   AND N.NUMERO_PEDIDO = D.SEQUENCIAL_PEDIDO\n"
        "   AND EXISTS (SELECT 1 FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER R, ZORVA_FIN.TITULO_RECEBER T\n"
        "                WHERE R.NUMERO_PEDIDO = D.SEQUENCIAL_PEDIDO\n"
        "                  AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER)\n"
        " ORDER BY D.SEQUENCIAL_PEDIDO"));
    agrupado.bind(QStringLiteral("sequencial_pedido"), tela_.v_PedidoDevolvido);
    agrupado.exec();
    if (!agrupado.next())
        return {};
    return QVariant::fromValue(QVariantList{agrupado.value(0), agrupado.value(1)});
}

void TF_DevolucaoMercadoriaAssistente::registraDevolucao()
{
    tipo_devolucao = TipoDevolucao(tela_.operacao, tela_.quebraPeso);
    QVariant nota = tela_.v_NotaSaida;
    if (tela_.v_PedidoAgrupado == 1) {
        const QVariantList agrupador = pedidoAgrupador().toList();
        if (!agrupador.isEmpty())
            nota = agrupador.value(1);
    }
    const QVariant motivo = qint64(CurrencyEdit1->Value());
    const QVariant abatimento = nuloSeZero(sequencial_pedido_abatimento);

    db::Query StoredProc1(base(), QStringLiteral(
        "BEGIN ZORVA_VEN.PKG_DEVOLUCAO_PEDIDO.INCLUI_DEVOLUCAO(:P_SEQUENCIAL_PEDIDO, :P_SEQUENCIAL_NOTA_SAIDA, "
        ":P_CODIGO_MOTIVO_DEVOLUCAO, :P_TIPO_DEVOLUCAO, :P_SEQUENCIAL_PEDIDO_ABATIMENTO, :P_ID_DEVOLUCAO_PEDIDO); END;"));
    StoredProc1.bind(QStringLiteral("P_SEQUENCIAL_PEDIDO"), tela_.v_PedidoDevolvido);
    StoredProc1.bind(QStringLiteral("P_SEQUENCIAL_NOTA_SAIDA"), nota);
    StoredProc1.bind(QStringLiteral("P_CODIGO_MOTIVO_DEVOLUCAO"), motivo);
    StoredProc1.bind(QStringLiteral("P_TIPO_DEVOLUCAO"), tipo_devolucao);
    StoredProc1.bind(QStringLiteral("P_SEQUENCIAL_PEDIDO_ABATIMENTO"), abatimento);
    StoredProc1.bind(QStringLiteral("P_ID_DEVOLUCAO_PEDIDO"), QVariant());
    StoredProc1.exec();
    tela_.v_IdDevolucaoPedido = StoredProc1.boundValue(QStringLiteral("P_ID_DEVOLUCAO_PEDIDO"));

    db::Dataset& itens = tela_.Q_WorkItemPedido();
    for (itens.First(); !itens.Eof(); itens.Next()) {
        db::Query item(base(), QStringLiteral(
            "BEGIN zorva_ven.pkg_devolucao_pedido.atualiza_pedido(:id_devolucao_pedido, :sequencial_pedido, "
            ":codigo_motivo_devolucao, :sequencial_produto, :tipo_devolucao, :desconto, :quantidade_devolvida, "
            ":sequencial_pedido_abatimento); END;"));
        item.bind(QStringLiteral("id_devolucao_pedido"), tela_.v_IdDevolucaoPedido);
        item.bind(QStringLiteral("sequencial_pedido"), tela_.v_PedidoDevolvido);
        item.bind(QStringLiteral("codigo_motivo_devolucao"), motivo);
        item.bind(QStringLiteral("sequencial_produto"), itens.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).Value());
        item.bind(QStringLiteral("tipo_devolucao"), tipo_devolucao);
        item.bind(QStringLiteral("desconto"), itens.FieldByName(QStringLiteral("DESCONTO")).Value());
        item.bind(QStringLiteral("quantidade_devolvida"), itens.FieldByName(QStringLiteral("QUANTIDADE")).Value());
        item.bind(QStringLiteral("sequencial_pedido_abatimento"), abatimento);
        item.exec();
    }
}

void TF_DevolucaoMercadoriaAssistente::B_GerarPedidoClick(QObject*)
{
    if (ui::MessageDlg(QStringLiteral("Confirma atualização do pedido? "), ui::mtConfirmation, ui::mbYes | ui::mbNo)
        == ui::mrYes) {
        // The return's transaction starts here; the registration is a unit of its own inside it,
        // so a failure leaves nothing of it behind.
        const bool abriu = !transacao_;
        if (abriu)
            transacao_ = std::make_unique<db::TransactionGuard>(base());
        try {
            db::TransactionGuard registro(base());
            registraDevolucao();
            registro.commit();
            ui::MessageDlg(QStringLiteral("Processamento Concluído!"), ui::mtInformation, ui::mbOK);
            atualiza_item = true;
            SpeedButton1->setEnabled(false);
            SpeedButton2->setEnabled(true);
        } catch (const std::exception& erro) {
            if (abriu)
                transacao_.reset();
            tela_.v_IdDevolucaoPedido = QVariant();
            atualiza_item = false;
            SpeedButton2->setEnabled(false);
            SpeedButton1->setEnabled(true);
            ui::MessageDlg(QString::fromUtf8(erro.what()), ui::mtError, ui::mbOK);
        }
    }
    B_GerarPedido->setEnabled(!atualiza_item);
}

} // namespace zorva
