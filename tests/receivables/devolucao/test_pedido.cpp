// The return order: a new order's number and defaults, the occurrence row of a controlled
// numbering, and the rules a post must meet, refused one at a time with their own message.
#include "FixtureDevolucao.h"

#include "platform/ui/Abort.h"

namespace zorva::devolucao_test {
namespace {

TEST_F(Pedido, NovoPedidoRecebeNumeroEPadroes)
{
    db.exec("UPDATE ZORVA.CONFIG_ZORVA SET CONTROLA_NUMERACAO_PEDIDO = 1");
    if (db.count("ZORVA.CONFIG_ZORVA") == 0)
        db.insert("ZORVA.CONFIG_ZORVA", {{"CONTROLA_NUMERACAO_PEDIDO", 1}});
    db::Dataset& p = novoPedido();
    const QString numero = p.FieldByName("SEQUENCIAL_PEDIDO").AsString();
    EXPECT_EQ(numero, "460100");
    EXPECT_EQ(p.FieldByName("NUMERO_PEDIDO").AsString(), numero);
    EXPECT_EQ(assistente->pedido.toString(), numero);
    EXPECT_EQ(p.FieldByName("SITUACAO").AsString() + p.FieldByName("MERCADO").AsString(), "AI");
    EXPECT_EQ(p.FieldByName("USUARIO_DIGITACAO").AsString(), "DEMO");
    // The occurrence row is written at once, not with the order.
    EXPECT_EQ(db.count("ZORVA_VEN.OCORRENCIA_PEDIDO", "SEQUENCIAL_PEDIDO = 460100 AND USUARIO_ULT_ALT_PEDIDO = 'DEMO'"), 1);
    p.Post();
    p.ApplyUpdates();
    p.CommitUpdates();
    EXPECT_EQ(db.scalar("SELECT FORMA_PEDIDO || '/' || SEQUENCIAL_TABELA_PRECO || '/' || SEQUENCIAL_CONDICAO_PAGAMENTO || '/' || "
                        "SEQUENCIAL_REGIAO_VENDA || '/' || PEDIDO_CLIENTE || '/' || DESCONTO_ESPECIAL FROM ZORVA_VEN.PEDIDO "
                        "WHERE SEQUENCIAL_PEDIDO = 460100").toString(),
              "2/46028/46027/46025/S/N/0");
    EXPECT_EQ(db.count("ZORVA.CLAUSULA_IN", "CHAVE = 0 AND NUMERO = 460100"), 1);
}

TEST_F(Pedido, SequenciaDaEmpresaNumeraOPedido)
{
    db.exec("UPDATE ZORVA_VEN.PARAMETROS SET SQ_PEDIDO = 'ZORVA_VEN.SQ_OCORRENCIA_PEDIDO'");
    EXPECT_EQ(novoPedido().FieldByName("SEQUENCIAL_PEDIDO").AsString(), "1");
}

struct Regra {
    const char* name;
    const char* preparo;     // SQL run before the post; empty for none
    const char* campo;       // a field set before the post; empty for none
    QVariant valor;
    const char* filtro;      // the entry's filter of representatives
    const char* mensagem;    // the refusal shown
};

void PrintTo(const Regra& r, std::ostream* os)
{
    *os << r.name;
}

const Regra kRegras[] = {
    {"BlockedClient",
     "INSERT INTO ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE (CODIGO_CLIENTE, DATA, TIPO) VALUES (46010, SYSDATE - 1, 'B')", "", {}, "",
     "Não é possível realizar esta operação com um Cliente Bloqueado!"},
    {"ClientOfAnotherAgent", "DELETE FROM ZORVA_FIN.CLIENTE_REPRESENTANTE", "", {}, "", "Esse Cliente não é desse Representante!"},
    {"NoRegion", "UPDATE ZORVA_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL", "", {}, "",
     " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma região \r"
     " na tela de seleção de pedidos."},
    {"NoSalesTeamOfUser", "", "", {}, "E",
     "O usuário \"DEMO\" não possui permissão de cadastro de pedidos\rem nenhuma Equipe de Venda. Complemente o cadastro de "
     "Equipe de Vendas por usuários."},
    {"UnknownSalesTeam", "", "CODIGO_EQUIPE_VENDA", 9, "E",
     "O usuário \"DEMO\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a equipe de venda não "
     "existe.\r\rInforme uma Equipe de Venda válida!"},
    {"CategoryNotOfAgent", "DELETE FROM ZORVA_VEN.CATEGORIA_PEDIDO_REPRESENTANTE", "", {}, "",
     "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"},
    {"CategoryNotOfClient", "UPDATE ZORVA_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 1", "", {}, "",
     "Esta não é uma Categoria válida para o Cliente, ou não permitida para a Empresa do Pedido!!"},
    {"CategoryNotForCompany", "UPDATE ZORVA_VEN.CATEGORIA_PEDIDO SET PERMISSAO_EMPRESA = 1", "", {}, "",
     "Esta não é uma Categoria válida para o Agente, ou não permitida para a Empresa do Pedido!"},
    {"PriceTableOfAnotherAgent", "DELETE FROM ZORVA_VEN.TABELA_PRECO_REPRESENTANTE", "", {}, "",
     "Essa Tabela de Preço não pertence a este Representante!"},
    {"ConditionNotAllowed", "DELETE FROM ZORVA_FIN.CONDICAO_SITUACAO", "", {}, "",
     "Esta Condição de Pagamento não é autorizada para este Cliente!"},
    {"SpeciesNotOfAgent", "DELETE FROM ZORVA_FIN.ESPECIE_COBRANCA_REPRES", "", {}, "",
     "Essa Espécie de Pagamento não é desse Representante!"},
    {"AgentOutsideRegion", "", "", {}, "R", "Este não é um agente válido! "},
    {"SectionNotOfClient",
     "INSERT INTO ZORVA_VEN.SECAO_COMERCIAL_CLIENTE (ID_SECAO_COMERCIAL, CODIGO_CLIENTE) VALUES (1, 46010)", "ID_SECAO_COMERCIAL",
     2, "", "Seção inválida para o cliente informado !"},
};

class RegrasPedido : public Pedido, public ::testing::WithParamInterface<Regra> {};

TEST_P(RegrasPedido, RecusaOPostComSuaMensagem)
{
    const Regra& r = GetParam();
    if (*r.preparo)
        db.exec(QString::fromUtf8(r.preparo));
    assistente->digitacao.vFiltro_digitacao_pedido = QString::fromLatin1(r.filtro);
    db::Dataset& p = novoPedido();
    if (*r.campo)
        p.FieldByName(QString::fromLatin1(r.campo)).SetValue(r.valor);
    script.acknowledge(QString::fromUtf8(r.mensagem));
    EXPECT_THROW(p.Post(), ui::Abort);
    EXPECT_EQ(p.State(), db::DatasetState::Insert);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages().first(), QString::fromUtf8(r.mensagem));
}

INSTANTIATE_TEST_SUITE_P(Pedido, RegrasPedido, ::testing::ValuesIn(kRegras), test::CaseName());

TEST_F(Pedido, SegundoPedidoNoDiaPerguntaESimGrava)
{
    db.exec("UPDATE ZORVA_VEN.PEDIDO SET DATA_EMISSAO = SYSDATE"); // the database server's day
    db::Dataset& p = novoPedido();
    script.answer(ui::mrNo, "Já existe pedido para este Cliente nesta mesma data! Deseja continuar?");
    EXPECT_THROW(p.Post(), ui::Abort);
    script.answer(ui::mrYes, "Já existe pedido para este Cliente nesta mesma data! Deseja continuar?");
    p.Post();
    EXPECT_EQ(p.State(), db::DatasetState::Browse);
}

TEST_F(Pedido, ClienteSemSecaoGravaSemSecaoEUmaEquipeSoPreencheAEquipe)
{
    db.insert("ZORVA_VEN.EQUIPE_VENDA", {{"ID_EQUIPE_VENDA", 46031}, {"CODIGO_EQUIPE_VENDA", 3}, {"DESCRICAO", "VAREJO"}});
    db.insert("ZORVA_VEN.EQUIPE_VENDA_USUARIO", {{"ID_EQUIPE_VENDA", 46031}, {"USERNAME", "DEMO"}});
    assistente->digitacao.vFiltro_digitacao_pedido = "E";
    db::Dataset& p = novoPedido();
    p.FieldByName("ID_SECAO_COMERCIAL").SetValue(2);
    p.Post();
    EXPECT_TRUE(p.FieldByName("ID_SECAO_COMERCIAL").IsNull());
    EXPECT_EQ(p.FieldByName("ID_EQUIPE_VENDA").AsInteger(), 46031);
    EXPECT_EQ(p.FieldByName("DESCRICAO_EQUIPE_VENDA").AsString(), "VAREJO");
}


TEST_F(Pedido, OPedidoMostraSeuValorPesoSituacaoECondicao)
{
    db.exec("UPDATE ZORVA_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 46029, SEQUENCIAL_ROMANEIO = 46091 WHERE NUMERO_PEDIDO = 46001");
    db.exec("UPDATE ZORVA_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 500");
    db.insert("ZORVA_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", 46091}, {"NUMERO_LACRE", "LC-9"}});
    // Ten kilos at 21,50 and five units of 1,2 kg at 12,80 the kilo.
    db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 46059}, {"CODIGO_PRODUTO", "4659"}, {"PESO_LIQUIDO", 1.2}});
    db.insert("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"NUMERO_PEDIDO", 46001}, {"SEQUENCIAL_PRODUTO", 46051},
                                        {"QUANTIDADE", 10}, {"VALOR_UNITARIO", 21.5}, {"TIPO_UNIDADE_MEDIDA", "P"}});
    db.insert("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 2}, {"NUMERO_PEDIDO", 46001}, {"SEQUENCIAL_PRODUTO", 46059},
                                        {"QUANTIDADE", 5}, {"VALOR_UNITARIO", 12.8}, {"TIPO_UNIDADE_MEDIDA", "U"}});
    const auto campos = [&] {
        assistente->AbrePedido(46001);
        db::Dataset& p = *assistente->Q_Pedido;
        QStringList textos;
        for (const char* campo : {"VALOR_TOTAL", "PEDIDO_MINIMO", "PESO", "QUANTIA_ITENS", "SITUACAO_PEDIDO", "CONDICAO_PEDIDO",
                                  "NUMERO_LACRE", "VALOR_TOTAL_GERAL", "TOTAL_PESO", "TOTAL_PEDIDO"})
            textos << p.FieldByName(campo).DisplayText();
        return textos.join(' ');
    };
    EXPECT_EQ(campos(), "291,80 500 16 2 E EXPEDIDO LC-9 291,80 16,0 1");
    db.exec("UPDATE ZORVA_FIN.ESPECIE_COBRANCA_REPRES SET PEDIDO_MINIMO = 291.8");
    db.insert("ZORVA_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA", 46060}, {"NUMERO_PEDIDO", 46001}, {"NOTA_SAIDA", 4601}});
    EXPECT_EQ(campos(), "291,80 291,8 16 2 C FATURADO LC-9 291,80 16,0 1");
}

} // namespace
} // namespace zorva::devolucao_test
