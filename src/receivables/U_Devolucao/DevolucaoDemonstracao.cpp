#include "DevolucaoDemonstracao.h"

#include "TelaDevolucaoMercadoria.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace zorva {

namespace {

// The demo installation's invoiced order, its invoice and its client.
constexpr int kPedidoDevolvido = 46001;
constexpr int kNotaDevolvida = 46060;
constexpr int kClienteDevolucao = 46010;

class TelaDemonstracao : public TelaDevolucaoMercadoria {
public:
    TelaDemonstracao()
    {
        itens_.SetDatabaseName(QStringLiteral("Data_Base"));
        itens_.SQL.SetText(QStringLiteral(
            "SELECT SEQUENCIAL_TEMP_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, DESCONTO, TOTAL_DESCONTO, TOTAL_DESCONTO_2,\n"
            "       TOTAL_GERAL, TOTAL_VALOR_ICMS_ST, DESCONTO_SOBREPRECO\n"
            "  FROM ZORVA_VEN.TEMP_ITEM_PEDIDO WHERE USUARIO = USER ORDER BY SEQUENCIAL_TEMP_ITEM_PEDIDO"));
    }
    db::Dataset& Q_WorkItemPedido() override { return itens_; }
    void RemoveItem() override
    {
        db::Query::run(base(), QStringLiteral("DELETE FROM ZORVA_VEN.TEMP_ITEM_PEDIDO WHERE SEQUENCIAL_TEMP_ITEM_PEDIDO = :k"),
                       {{QStringLiteral("k"), itens_.FieldByName(QStringLiteral("SEQUENCIAL_TEMP_ITEM_PEDIDO")).Value()}});
        itens_.Close();
        itens_.Open();
    }
    QVariant Parametro(const QString&) override { return {}; }

    // The products the client gives back, collected as the host's screen would.
    void coletaItens()
    {
        db::Query::run(base(), QStringLiteral("DELETE FROM ZORVA_VEN.TEMP_ITEM_PEDIDO WHERE USUARIO = USER"));
        const std::pair<int, double> produtos[] = {{46051, 10}, {46052, 2.5}};
        for (const auto& [produto, quantidade] : produtos)
            db::Query::run(base(), QStringLiteral(
                "INSERT INTO ZORVA_VEN.TEMP_ITEM_PEDIDO (SEQUENCIAL_TEMP_ITEM_PEDIDO, USUARIO, SEQUENCIAL_PRODUTO, QUANTIDADE, DESCONTO)\n"
                "SELECT NVL(MAX(SEQUENCIAL_TEMP_ITEM_PEDIDO), 0) + 1, USER, :produto, :quantidade, 0 FROM ZORVA_VEN.TEMP_ITEM_PEDIDO"),
                {{QStringLiteral("produto"), produto}, {QStringLiteral("quantidade"), quantidade}});
        itens_.Close();
        itens_.Open();
    }

private:
    static db::Connection& base() { return *db::Connection::byName(QStringLiteral("Data_Base")); }
    db::Dataset itens_;
};

} // namespace

bool ExecutaDevolucaoDemonstracao(int operacao)
{
    TelaDemonstracao tela;
    tela.operacao = operacao;
    tela.empresa = EmpresaAtual();
    tela.v_PedidoDevolvido = kPedidoDevolvido;
    tela.v_NotaSaida = kNotaDevolvida;
    tela.v_CodigoCliente = kClienteDevolucao;
    tela.coletaItens();
    return ExecutaAssistenteDevolucao(tela);
}

} // namespace zorva
