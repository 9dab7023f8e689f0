#pragma once
// What the goods-return wizard needs outside itself: the host's goods-return screen, which
// collects the returned invoice and items and runs the wizard, and the screens the wizard hands
// the return over to (instructions, settlement, receivable and payable titles, the transfer of
// shipped goods).
//
// The host fills a TelaDevolucaoMercadoria and calls ExecutaAssistenteDevolucao; the wizard reads
// the return from it and writes its outcome back into it.
#include "platform/db/Dataset.h"

#include <QVariant>
#include <memory>

namespace zorva {

class TF_DevolucaoMercadoriaAssistente;

// The host's goods-return screen ("Devolução de Produtos") as the wizard sees it.
class TelaDevolucaoMercadoria {
public:
    virtual ~TelaDevolucaoMercadoria() = default;

    // Item index of the operation radio group: 0 "Devolução", 1 "Refaturamento", 2 "Instruções",
    // 3 "Bonificação", 4 "Retorno de Bonificação", 5 "Devolução Rejeitada", 6 "Classificação",
    // 7 "Devolução com Título a Pagar", 8 "Devolução com Abatimento Outra Venda".
    int operacao = 0;
    // Item index of the extent radio group: 0 "Parcial", 1 "Integral".
    int extensao = 0;
    // "Quebra de Peso" ticked.
    bool quebraPeso = false;
    // The company of the return.
    QVariant empresa;
    QVariant v_PedidoDevolvido;
    QVariant v_NotaSaida;
    int v_PedidoAgrupado = 0;
    QVariant v_CodigoCliente;
    QVariant v_FornecedorCliente;
    double v_ValorTotalDevolucao = 0;
    // Written by the wizard.
    QVariant v_IdDevolucaoPedido;
    bool v_Concluido = false;
    int v_AssistenteAtivo = 0;

    // The returned items (SEQUENCIAL_PRODUTO, QUANTIDADE, DESCONTO and the totals), open.
    virtual db::Dataset& Q_WorkItemPedido() = 0;
    // The host's remove-item action: takes the current returned item off the list.
    virtual void RemoveItem() = 0;
    // A column of the host's return parameters (Q_Parametros): the instruction codes the
    // operations preset.
    virtual QVariant Parametro(const QString& campo) = 0;
};

// The host screen running the wizard; null outside a run.
extern TelaDevolucaoMercadoria* F_DevolucaoMercadoria;

// The screens the wizard hands the return over to. Each shows its screen modally in return mode
// and writes inside the wizard's open transaction; an error reaches the wizard.
class PassagensDevolucao {
public:
    virtual ~PassagensDevolucao() = default;
    // The collection instructions of the order's titles, with the instruction the return presets
    // (null for none). `pedido` is the order whose titles are listed; `integral` for the full
    // return's page.
    virtual void Instrucao(TF_DevolucaoMercadoriaAssistente& assistente, const QVariant& pedido,
                           const QVariant& instrucao, bool integral) = 0;
    virtual void BaixaTitulo(TF_DevolucaoMercadoriaAssistente& assistente, bool integral) = 0;
    virtual void TituloReceber(TF_DevolucaoMercadoriaAssistente& assistente) = 0;
    // The key of the payable title the user saved; null when the editor was left without one.
    virtual QVariant TituloPagar(TF_DevolucaoMercadoriaAssistente& assistente) = 0;
    virtual void ExportacaoProdutos(TF_DevolucaoMercadoriaAssistente& assistente) = 0;
};

// The hand-overs in use: the screens registered at load, or a stand-in that tells the user the
// screen is not available.
PassagensDevolucao& Passagens();
// Replaces the hand-overs (the screens' registration, a test's fake); null restores the stand-in.
void RegistraPassagensDevolucao(std::unique_ptr<PassagensDevolucao> passagens);

// Runs the goods-return wizard for the host's screen modally; true when it was concluded.
bool ExecutaAssistenteDevolucao(TelaDevolucaoMercadoria& tela);

} // namespace zorva
