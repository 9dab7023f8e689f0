#include "FixtureDevolucao.h"

#include "platform/db/Query.h"

namespace zorva::devolucao_test {

TelaFake::TelaFake()
{
    itens.SetDatabaseName(QStringLiteral("Data_Base"));
    itens.SQL.SetText(QStringLiteral(
        "SELECT SEQUENCIAL_TEMP_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, DESCONTO, TOTAL_DESCONTO, TOTAL_DESCONTO_2,\n"
        "       TOTAL_GERAL, TOTAL_VALOR_ICMS_ST, DESCONTO_SOBREPRECO\n"
        "  FROM ZORVA_VEN.TEMP_ITEM_PEDIDO ORDER BY SEQUENCIAL_TEMP_ITEM_PEDIDO"));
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
    auto fake = std::make_unique<PassagensFake>();
    passagens = fake.get();
    RegistraPassagensDevolucao(std::move(fake));
}

void Devolucao::TearDown()
{
    RegistraPassagensDevolucao(nullptr);
    tela.reset();
}

void Devolucao::insereBase()
{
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
    const std::tuple<int, int, double, double> itens[] = {
        {1, 46051, 10, 0}, {2, 46052, 2.5, 1.5}, {3, 46053, 1, 0}};
    for (const auto& [chave, produto, quantidade, desconto] : itens)
        db.insert("ZORVA_VEN.TEMP_ITEM_PEDIDO", {{"SEQUENCIAL_TEMP_ITEM_PEDIDO", chave}, {"USUARIO", "DEMO"},
                                                 {"SEQUENCIAL_PRODUTO", produto}, {"QUANTIDADE", quantidade},
                                                 {"DESCONTO", desconto}});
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

} // namespace zorva::devolucao_test
