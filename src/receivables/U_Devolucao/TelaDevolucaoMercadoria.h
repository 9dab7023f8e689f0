#pragma once
// What the goods-return wizard needs outside itself: the host's goods-return screen, which
// collects the returned invoice and items and runs the wizard, and the payable-title screens,
// which come later in the build than the receivables.
//
// The host fills a TelaDevolucaoMercadoria and calls ExecutaAssistenteDevolucao; the wizard reads
// the return from it and writes its outcome back into it.
#include "platform/db/Dataset.h"

#include <QVariant>
#include <memory>

class QWidget;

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
    // The load list on which the returned goods first left: its vehicle, seal and carrier.
    QString v_PlacaVeiculo;
    QString v_NumeroLacre;
    QVariant v_Transportadora;
    // Q_Representante: the composition of the commission type of the returned order's agent.
    QString composicaoRepresentante;
    // Written by the wizard.
    QVariant v_IdDevolucaoPedido;
    bool v_Concluido = false;
    int v_AssistenteAtivo = 0;

    // The returned items (SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_CAIXAS,
    // DESCONTO, the prices and billing unit, and the totals of the return on every row), open.
    virtual db::Dataset& Q_WorkItemPedido() = 0;
    // The host's remove-item action: takes the current returned item off the list.
    virtual void RemoveItem() = 0;
    // A column of the host's return parameters (Q_Parametros, the company's row of
    // ZORVA_FIN.PARAMETROS): the instruction codes the operations preset.
    virtual QVariant Parametro(const QString& campo) = 0;

    // A total of the returned items (TOTAL_DESCONTO, TOTAL_DESCONTO_2, TOTAL_GERAL,
    // TOTAL_VALOR_ICMS_ST, DESCONTO_SOBREPRECO), as the item rows carry it; 0 without items.
    double TotalItens(const QString& campo);
    // The statement of the host's Q_InstrucaoTitulo: the open titles related to the order
    // :SEQUENCIAL_PEDIDO, with the columns of the instruction screen's title list.
    static QString SqlInstrucaoTitulo();
};

// The host screen running the wizard; null outside a run.
extern TelaDevolucaoMercadoria* F_DevolucaoMercadoria;

// Runs the goods-return wizard for the host's screen modally; true when it was concluded.
bool ExecutaAssistenteDevolucao(TelaDevolucaoMercadoria& tela);

// The payable-title list (TF_Titulo_Pagar) in goods-return mode, as the wizard drives it:
// registered at load by the payables; until then a stand-in tells the user it is not available.
class TelaTituloPagar {
public:
    virtual ~TelaTituloPagar() = default;

    // 1: the title is a goods-return title, with the company, the client (paid as a supplier)
    // and the value below.
    int utiliza_devolucao = 0;
    QVariant v_EmpresaDevolucao;
    QVariant v_ClienteDevolucao;
    double v_ValorDevolucao = 0;

    // Inserts a row into the list and shows the title editor modally on it (editing mode, no
    // instalments); the key of the title the user saved, null when the editor was left without
    // one. The editor saves inside the caller's open transaction.
    virtual QVariant InsereTitulo() = 0;

    static std::unique_ptr<TelaTituloPagar> Indisponivel(QWidget* dono);
};

} // namespace zorva
