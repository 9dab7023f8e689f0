#include "DevolucaoDemonstracao.h"

#include "receivables/U_Devolucao/ConsultasDevolucao.h"
#include "receivables/U_Devolucao/TelaDevolucaoMercadoria.h"
#include "receivables/U_Devolucao/U_AprovacaoTituloPagarDetalhe.h"

#include "cte/DialogosCte.h"

#include "shell/U_FuncoesBD.h"

namespace zorva {

namespace {

using devolucao::base;

// The demo installation's invoiced order, its invoice, its client and the carrier that took it.
constexpr int kPedidoDevolvido = 46001;
constexpr int kNotaDevolvida = 46060;
constexpr int kClienteDevolucao = 46010;
constexpr int kTransportadora = 46090;

class TelaDemonstracao : public TelaDevolucaoMercadoria {
public:
    TelaDemonstracao()
    {
        itens_.SetDatabaseName(QStringLiteral("Data_Base"));
        itens_.SQL.SetText(QStringLiteral(
            "SELECT SEQUENCIAL_TEMP_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_CAIXAS, DESCONTO,\n"
            "       VALOR_UNITARIO, UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO,\n"
            "       VALOR_UNITARIO_TABELA, TOTAL_DESCONTO, TOTAL_DESCONTO_2, TOTAL_GERAL, TOTAL_VALOR_ICMS_ST, DESCONTO_SOBREPRECO\n"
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
    QVariant Parametro(const QString& campo) override
    {
        // The column is one of the few the wizard asks for by its own name.
        static const QStringList colunas = {
            QStringLiteral("codigo_instrucao_parcial"), QStringLiteral("codigo_instrucao_integral"),
            QStringLiteral("codigo_bonificacao"), QStringLiteral("classificacao_sem_envio"),
            QStringLiteral("devolucao_outra_venda_s_envio"), QStringLiteral("devolucao_outra_venda_c_envio")};
        if (!colunas.contains(campo.toLower()))
            return {};
        return devolucao::valor(QStringLiteral("SELECT %1 FROM ZORVA_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa").arg(campo),
                                {{QStringLiteral("empresa"), empresa}});
    }

    // The products the client gives back, collected as the host's screen would: ten kilos of the
    // sausage and five trays, each given back at its price.
    void coletaItens()
    {
        db::Query::run(base(), QStringLiteral("DELETE FROM ZORVA_VEN.TEMP_ITEM_PEDIDO WHERE USUARIO = USER"));
        const struct {
            int produto;
            const char* unidade;
            double quantidade;
            double unitario;
            const char* unidadeFaturamento;
            double tabela;
        } produtos[] = {{46051, "P", 10, 21.50, "KG", 19.90}, {46052, "U", 5, 12.80, nullptr, 11.20}};
        double total = 0;
        for (const auto& p : produtos)
            total += p.quantidade * p.unitario;
        for (const auto& p : produtos)
            db::Query::run(base(), QStringLiteral(
                "INSERT INTO ZORVA_VEN.TEMP_ITEM_PEDIDO (SEQUENCIAL_TEMP_ITEM_PEDIDO, USUARIO, SEQUENCIAL_PRODUTO, TIPO_UNIDADE_MEDIDA,\n"
                "  QUANTIDADE, QUANTIDADE_CAIXAS, DESCONTO, VALOR_UNITARIO, UNIDADE_MEDIDA_FATURAMENTO, QUANTIDADE_FATURAMENTO,\n"
                "  VALOR_UNITARIO_FATURAMENTO, VALOR_UNITARIO_TABELA, TOTAL_DESCONTO, TOTAL_DESCONTO_2, TOTAL_GERAL,\n"
                "  TOTAL_VALOR_ICMS_ST, DESCONTO_SOBREPRECO)\n"
                "SELECT NVL(MAX(SEQUENCIAL_TEMP_ITEM_PEDIDO), 0) + 1, USER, :produto, :unidade, :quantidade, :quantidade,\n"
                "       :desconto, :unitario, :faturamento, DECODE(:faturamento, NULL, NULL, :quantidade),\n"
                "       DECODE(:faturamento, NULL, NULL, :unitario), :tabela, :total, :total, :total, 0, 16\n"
                "  FROM ZORVA_VEN.TEMP_ITEM_PEDIDO"),
                {{QStringLiteral("produto"), p.produto},
                 {QStringLiteral("unidade"), QString::fromLatin1(p.unidade)},
                 {QStringLiteral("quantidade"), p.quantidade},
                 {QStringLiteral("desconto"), p.quantidade * p.unitario},
                 {QStringLiteral("unitario"), p.unitario},
                 {QStringLiteral("faturamento"), p.unidadeFaturamento ? QVariant(QString::fromLatin1(p.unidadeFaturamento)) : QVariant()},
                 {QStringLiteral("tabela"), p.tabela},
                 {QStringLiteral("total"), total}});
        v_ValorTotalDevolucao = total;
        itens_.Close();
        itens_.Open();
    }

private:
    db::Dataset itens_;
};

// The approval screen with one title current; its timer has nothing to refresh here.
class AprovacaoDemonstracao : public TF_AprovacaoTituloPagar {
public:
    explicit AprovacaoDemonstracao(qint64 titulo) : titulo_(titulo) {}
    QVariant SequencialTituloReceber() override { return titulo_; }
    QVariant CodigoEmpresa() override
    {
        return devolucao::valor(QStringLiteral("SELECT CODIGO_EMPRESA FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                                {{QStringLiteral("t"), titulo_}});
    }
    void setTimer1Enabled(bool) override {}

private:
    qint64 titulo_;
};

} // namespace

bool ExecutaDevolucaoDemonstracao(int operacao)
{
    TelaDemonstracao tela;
    tela.operacao = operacao % 10;
    tela.extensao = operacao >= 10 ? 1 : 0;
    tela.empresa = EmpresaAtual();
    tela.v_PedidoDevolvido = kPedidoDevolvido;
    tela.v_NotaSaida = kNotaDevolvida;
    tela.v_CodigoCliente = kClienteDevolucao;
    tela.v_FornecedorCliente = kClienteDevolucao;
    tela.v_PlacaVeiculo = QStringLiteral("ABC1D23");
    tela.v_NumeroLacre = QStringLiteral("LC-46001");
    tela.v_Transportadora = kTransportadora;
    tela.composicaoRepresentante = devolucao::valor(QStringLiteral(
        "SELECT T.COMPOSICAO FROM ZORVA_VEN.PEDIDO P, ZORVA_FIN.REPRESENTANTE R, ZORVA_FIN.TIPO_COMISSAO T\n"
        " WHERE R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO\n"
        "   AND P.NUMERO_PEDIDO = :pedido"),
        {{QStringLiteral("pedido"), kPedidoDevolvido}}).toString();
    tela.coletaItens();
    return ExecutaAssistenteDevolucao(tela);
}

void MostraDetalhesDevolucaoDemonstracao(qint64 titulo)
{
    AprovacaoDemonstracao aprovacao(titulo);
    TF_AprovacaoTituloPagar* anterior = std::exchange(F_AprovacaoTituloPagar, &aprovacao);
    struct Restaura {
        TF_AprovacaoTituloPagar* anterior;
        ~Restaura() { F_AprovacaoTituloPagar = anterior; }
    } restaura{anterior};
    const FormTemporario<TF_AprovacaoTituloPagarDetalhe> detalhes(new TF_AprovacaoTituloPagarDetalhe());
    detalhes->titulo_historico = false;
    detalhes->ShowModal();
}

} // namespace zorva
