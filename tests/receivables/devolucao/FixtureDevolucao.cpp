#include "FixtureDevolucao.h"

#include "receivables/U_Instrucao_Titulo.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo.h"

#include "platform/db/Query.h"

namespace zorva::devolucao_test {

TelaFake::TelaFake()
{
    itens.SetDatabaseName(QStringLiteral("Data_Base"));
    itens.SQL.SetText(QStringLiteral(
        "SELECT * FROM ZORVA_VEN.TEMP_ITEM_PEDIDO ORDER BY SEQUENCIAL_TEMP_ITEM_PEDIDO"));
}

void TelaFake::RemoveItem()
{
    db::Query::run(*db::Connection::byName(QStringLiteral("Data_Base")),
                   QStringLiteral("DELETE FROM ZORVA_VEN.TEMP_ITEM_PEDIDO WHERE SEQUENCIAL_TEMP_ITEM_PEDIDO = :k"),
                   {{QStringLiteral("k"), itens.FieldByName(QStringLiteral("SEQUENCIAL_TEMP_ITEM_PEDIDO")).Value()}});
    ++removidos;
    itens.Close();
    itens.Open();
}

void Devolucao::SetUp()
{
    insereBase();
    insereItens();
    tela = std::make_unique<TelaFake>();
    tela->empresa = 1;
    tela->v_PedidoDevolvido = 46001;
    tela->v_NotaSaida = 46060;
    tela->v_CodigoCliente = 46010;
    tela->v_FornecedorCliente = 46011;
    tela->v_ValorTotalDevolucao = 150.0;
    tela->parametros = {{QStringLiteral("codigo_instrucao_parcial"), 71},
                        {QStringLiteral("codigo_instrucao_integral"), 72},
                        {QStringLiteral("classificacao_sem_envio"), 73},
                        {QStringLiteral("codigo_bonificacao"), 74},
                        {QStringLiteral("devolucao_outra_venda_s_envio"), 75}};
    tela->itens.Open();
    ServicoTela<TelaTituloPagar>::Registra([this](QWidget*) { return std::make_unique<TituloPagarFake>(vistas, tituloPagar); });
}

void Devolucao::TearDown()
{
    ServicoTela<TelaTituloPagar>::Registra(nullptr);
    tela.reset();
}

void Devolucao::insereBase()
{
    db.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "FRIGORÍFICO MODELO LTDA"}});
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46030}, {"DESCRICAO", "VENDA"}, {"OPERACAO", "V"}});
    db.insert("ZORVA_VEN.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 46031}, {"DESCRICAO", "BONIFICAÇÃO"}, {"OPERACAO", "B"}});
    db.insert("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 46001}, {"SITUACAO", "F"}, {"CODIGO_EMPRESA", 1},
                                   {"CODIGO_CLIENTE", 46010}, {"CODIGO_REPRESENTANTE", 46020},
                                   {"SEQUENCIAL_CATEGORIA_PEDIDO", 46030}});
    db.insert("ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 46040}, {"DESCRICAO", "AVARIA"},
                                                   {"QUEBRA_PESO", 0}, {"CONFIRMAR_MOTIVO", 1}, {"ATIVO", 1}});
    db.insert("ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 46041}, {"DESCRICAO", "PESO A MENOR"},
                                                   {"QUEBRA_PESO", 1}, {"CONFIRMAR_MOTIVO", 0}, {"ATIVO", 1}});
    db.insert("ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA", {{"CODIGO_MOTIVO_DEVOLUCAO_VENDA", 46042}, {"DESCRICAO", "PRAZO VENCIDO"},
                                                   {"QUEBRA_PESO", 0}, {"CONFIRMAR_MOTIVO", 1}, {"ATIVO", 0}});
}

void Devolucao::insereItens()
{
    // By weight, by the box (five boxes of half a kilo) and by weight again, each with its price,
    // billing unit and the table value of the returned order.
    const struct {
        int chave;
        int produto;
        const char* unidade;
        double quantidade;
        double caixas;
        double desconto;
        double unitario;
        double tabela;
    } itens[] = {{1, 46051, "P", 10, 1, 0, 21.50, 19.90}, {2, 46052, "U", 2.5, 5, 1.5, 12.80, 11.20},
                 {3, 46053, "P", 1, 1, 0, 90.00, 88.00}};
    for (const auto& i : itens)
        db.insert("ZORVA_VEN.TEMP_ITEM_PEDIDO",
                  {{"SEQUENCIAL_TEMP_ITEM_PEDIDO", i.chave}, {"USUARIO", "DEMO"}, {"SEQUENCIAL_PRODUTO", i.produto},
                   {"TIPO_UNIDADE_MEDIDA", i.unidade}, {"QUANTIDADE", i.quantidade}, {"QUANTIDADE_CAIXAS", i.caixas},
                   {"DESCONTO", i.desconto}, {"VALOR_UNITARIO", i.unitario}, {"UNIDADE_MEDIDA_FATURAMENTO", "KG"},
                   {"QUANTIDADE_FATURAMENTO", i.quantidade}, {"VALOR_UNITARIO_FATURAMENTO", i.unitario},
                   {"VALOR_UNITARIO_TABELA", i.tabela}, {"TOTAL_DESCONTO", 1.5}, {"TOTAL_DESCONTO_2", 1.5},
                   {"TOTAL_GERAL", 279}, {"TOTAL_VALOR_ICMS_ST", 0}, {"DESCONTO_SOBREPRECO", 16.005}});
}

bool Devolucao::executa(const std::function<void(FormDriver&)>& conduz)
{
    script.onModal(QStringLiteral("F_DevolucaoMercadoriaAssistente"), conduz);
    return ExecutaAssistenteDevolucao(*tela);
}

void Devolucao::informaMotivo(FormDriver& f, const QString& codigo)
{
    f.type(QStringLiteral("CurrencyEdit1"), codigo);
    f.pressKey(Qt::Key_Return);
}

void Devolucao::registra(FormDriver& f)
{
    script.answer(ui::mrYes, QStringLiteral("Confirma atualização do pedido? "));
    script.acknowledge(QStringLiteral("Processamento Concluído!"));
    f.click(QStringLiteral("B_GerarPedido"));
}

QString Devolucao::pagina(FormDriver& f)
{
    return f.find<ui::TPageControl>(QStringLiteral("Notebook1")).ActivePage()->objectName();
}

void Devolucao::clica(FormDriver& f, const QString& botao)
{
    static const QStringList instrucao = {QStringLiteral("B_Instrucao"), QStringLiteral("SpeedButton4"),
                                          QStringLiteral("SpeedButton33"), QStringLiteral("SpeedButton6")};
    if (instrucao.contains(botao)) {
        script.onModal(QStringLiteral("F_Instrucao_Titulo"), [this](FormDriver& i) {
            auto& tela = static_cast<TF_Instrucao_Titulo&>(i.form());
            // P: the search locked whole; I: the full return's page locks only the lists and the search.
            vistas << QStringLiteral("Instrucao(%1,%2,%3)")
                          .arg(tela.Q_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).Value().toString(),
                               tela.Edit_Instrucao->text(), tela.cbEmpresa->isEnabled() ? "I" : "P");
            i.close();
        });
    } else if (botao == QLatin1String("B_BaixaTitulo")) {
        script.onModal(QStringLiteral("F_Recebimento_Titulo"), [this](FormDriver& b) {
            auto& tela = static_cast<TF_Recebimento_Titulo&>(b.form());
            vistas << QStringLiteral("BaixaTitulo(%1,%2)").arg(tela.Edit2->text(), tela.devolucao_integral ? "I" : "P");
            b.close();
        });
    } else if (botao == QLatin1String("SpeedButton20")) {
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"), [this](FormDriver& t) {
            vistas << QStringLiteral("TituloReceber");
            // The return's title is left without a question.
            t.close();
        });
    } else if (botao == QLatin1String("b_ExpManual")) {
        script.onModal(QStringLiteral("F_DevolucaoExportacaoProdutosManual"), [this](FormDriver& m) {
            vistas << QStringLiteral("ExportacaoManual");
            m.close();
        });
    }
    f.click(botao);
}

} // namespace zorva::devolucao_test
