// The return order's items: the copy of the returned products, the link of the order to the
// return, the composition of a kit, and the checks an edited item must meet before it is
// written: the item limit, the order's price table and its prices, and the table value the
// operation and the agent's commission keep.
#include "FixtureDevolucao.h"

#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"

#include <QTest>

namespace zorva::devolucao_test {
namespace {

class Itens : public Pedido {
protected:
    // The entry over a new order typed for the demo client and agent, its returned items added;
    // the close answers whatever `fecha` scripts.
    void naEntrada(const std::function<void(FormDriver&, TF_DevolucaoDigitacaoPedido&)>& conduz)
    {
        assistente->AbrePedido(46001);
        auto* entrada = new TF_DevolucaoDigitacaoPedido(*assistente);
        script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& f) {
            preencheCabecalho(*assistente->Q_Pedido);
            f.click("b_adiciona");
            conduz(f, *entrada);
            if (f.isOpen())
                f.close();
        });
        entrada->NovoRegistro(*assistente->Q_Pedido);
        entrada->Free();
    }
    // The stored items of the new order, one "product:quantity:price:unit:table" per item.
    QString itensGravados()
    {
        QStringList linhas;
        db::Query q(db, QStringLiteral(
            "SELECT SEQUENCIAL_PRODUTO || ':' || QUANTIDADE || ':' || VALOR_UNITARIO || ':' || TIPO_UNIDADE_MEDIDA || ':' ||"
            " NVL(VALOR_UNITARIO_TABELA || '', '-') FROM ZORVA_VEN.ITEM_PEDIDO WHERE NUMERO_PEDIDO = 460100"
            " ORDER BY SEQUENCIAL_PRODUTO"));
        q.exec();
        while (q.next())
            linhas << q.value(0).toString();
        return linhas.join(' ');
    }
    // Puts the item of `produto` current, with its price, and stores it.
    static void gravaPreco(TF_DevolucaoDigitacaoPedido& e, int produto, double preco)
    {
        db::Dataset& itens = *e.Q_Item_Pedido;
        if (db::IsEditState(itens.State()))
            itens.Cancel();
        ASSERT_TRUE(itens.Locate("SEQUENCIAL_PRODUTO", produto));
        itens.Edit();
        itens.FieldByName("VALOR_UNITARIO").SetValue(preco);
        itens.Post();
    }
};

TEST_F(Itens, OsProdutosDevolvidosViramItensDoPedido)
{
    // The third product came back without a billing unit: its price is to be typed.
    db.exec("UPDATE ZORVA_VEN.TEMP_ITEM_PEDIDO SET UNIDADE_MEDIDA_FATURAMENTO = NULL WHERE SEQUENCIAL_PRODUTO = 46053");
    tela->itens.Close();
    tela->itens.Open();
    naEntrada([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        // By the box the order takes the boxes; by weight the weight. Only a re-invoicing carries
        // the returned order's table value.
        EXPECT_EQ(itensGravados(), "46051:10:21.5:P:- 46052:5:12.8:U:- 46053:1:0:P:-");
        EXPECT_FALSE(e.b_adiciona->isEnabled());
        EXPECT_TRUE(e.b_Composicao->isEnabled());
        EXPECT_EQ(e.DBGrid1->RowCount(), 3);
        EXPECT_EQ(e.DBGrid1->CellText(0, 4), "KG");
        EXPECT_EQ(e.DBGrid1->CellText(1, 4), "UN");
        EXPECT_EQ(e.DBGrid1->CellText(0, 5), "21,50");
        EXPECT_EQ(e.DBGrid1->CellText(0, 6), "215,00");
        EXPECT_EQ(db::IsEditState(e.Q_Item_Pedido->State()), true);
        // The order's weight: ten kilos, five units of one kilo, one kilo.
        EXPECT_EQ(e.dbPesoTotalPedido->text(), "16,00");
        script.answer(ui::mrNo, "Há produto(s) com valor unitário zerado!");
        f.close();
        EXPECT_TRUE(f.isOpen());
        gravaPreco(e, 46053, 92);
    });
    EXPECT_EQ(itensGravados(), "46051:10:21.5:P:- 46052:5:12.8:U:- 46053:1:92:P:-");
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO", "ID_DEVOLUCAO_PEDIDO = 46099 AND SEQUENCIAL_PEDIDO = 460100"), 1);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Itens, RefaturamentoLevaEMantemOValorDeTabelaDoPedidoDevolvido)
{
    tela->operacao = 1;
    naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
        EXPECT_EQ(itensGravados(), "46051:10:21.5:P:19.9 46052:5:12.8:U:11.2 46053:1:90:P:88");
        gravaPreco(e, 46051, 22);
    });
    EXPECT_EQ(itensGravados(), "46051:10:22:P:19.9 46052:5:12.8:U:11.2 46053:1:90:P:88");
}

TEST_F(Itens, AdicionarDeNovoRecopiaSoOQueSaiuEGuardaUmVinculo)
{
    naEntrada([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        ASSERT_TRUE(e.Q_Item_Pedido->Locate("SEQUENCIAL_PRODUTO", 46052));
        f.click("SpeedButton4");
        EXPECT_EQ(itensGravados(), "46051:10:21.5:P:- 46053:1:90:P:-");
        EXPECT_TRUE(e.b_adiciona->isEnabled());
        f.click("b_adiciona");
        EXPECT_EQ(itensGravados(), "46051:10:21.5:P:- 46052:5:12.8:U:- 46053:1:90:P:-");
    });
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO"), 1);
}

TEST_F(Itens, ComposicaoTrocaOKitPelosComponentes)
{
    db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 46054}, {"CODIGO_PRODUTO", "4654"}, {"DESCRICAO", "PICANHA"}});
    db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 46055}, {"CODIGO_PRODUTO", "4655"}, {"DESCRICAO", "CARVÃO"},
                                    {"PERMITE_CARREGAR_PRODUCAO_DIA", 1}});
    db.insert("ZORVA_VEN.COMPOSICAO", {{"ID_COMPOSICAO", 1}, {"SEQUENCIAL_PRODUTO", 46053}, {"SEQUENCIAL_PRODUTO_FILHO", 46054},
                                       {"QUANTIDADE", 2}});
    db.insert("ZORVA_VEN.COMPOSICAO", {{"ID_COMPOSICAO", 2}, {"SEQUENCIAL_PRODUTO", 46053}, {"SEQUENCIAL_PRODUTO_FILHO", 46055},
                                       {"QUANTIDADE", 1}});
    naEntrada([&](FormDriver& f, TF_DevolucaoDigitacaoPedido& e) {
        ASSERT_TRUE(e.Q_Item_Pedido->Locate("SEQUENCIAL_PRODUTO", 46051));
        script.acknowledge("Este produto não possui composição!");
        f.click("b_Composicao");
        EXPECT_EQ(itensGravados(), "46051:10:21.5:P:- 46052:5:12.8:U:- 46053:1:90:P:-");
        ASSERT_TRUE(e.Q_Item_Pedido->Locate("SEQUENCIAL_PRODUTO", 46053));
        f.click("b_Composicao");
        // The components without quantity or price, in the unit of the host's current item.
        EXPECT_EQ(itensGravados(), "46051:10:21.5:P:- 46052:5:12.8:U:- 46054:0:0:P:- 46055:0:0:P:-");
        EXPECT_EQ(db.scalar("SELECT PERMITE_CARREGAR_PRODUCAO_DIA FROM ZORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PRODUTO = 46055").toInt(), 1);
        // The unpriced components: the close asks once per item, and Yes takes the order away.
        script.answer(ui::mrYes, "Há produto(s) com valor unitário zerado!");
        script.answer(ui::mrYes, "Há produto(s) com valor unitário zerado!");
        f.close();
    });
    EXPECT_EQ(db.count("ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO = 460100"), 0);
    EXPECT_EQ(db.count("ZORVA_VEN.ITEM_PEDIDO", "NUMERO_PEDIDO = 460100"), 0);
    EXPECT_EQ(db.count("ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO"), 0);
    EXPECT_TRUE(script.scriptDone());
}

// The item limit of the configuration against the three items the order holds.
struct Limite {
    const char* name;
    int limite;
    bool aceita;
};

void PrintTo(const Limite& l, std::ostream* os)
{
    *os << l.name;
}

const Limite kLimites[] = {
    {"OneBelowLimit", 4, true},
    {"AtLimit", 3, false},
    {"OrderAlreadyOverLimit", 2, false},
    {"NoLimit", 0, true},
};

class LimiteItens : public Itens, public ::testing::WithParamInterface<Limite> {};

TEST_P(LimiteItens, UmPedidoNoLimiteNaoAceitaMaisAlteracoes)
{
    db.exec("UPDATE ZORVA.CONFIG_ZORVA SET LIMITE_ITENS_PEDIDO = :l", {{"l", GetParam().limite}});
    if (db.count("ZORVA.CONFIG_ZORVA") == 0)
        db.insert("ZORVA.CONFIG_ZORVA", {{"LIMITE_ITENS_PEDIDO", GetParam().limite}});
    naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
        if (GetParam().aceita) {
            gravaPreco(e, 46051, 23);
        } else {
            script.acknowledge("Quantidade de itens maior que a quantidade permitida.");
            EXPECT_THROW(gravaPreco(e, 46051, 23), ui::Abort);
            EXPECT_EQ(e.Q_Item_Pedido->State(), db::DatasetState::Edit);
            e.Q_Item_Pedido->Cancel();
        }
    });
    EXPECT_EQ(db.scalar("SELECT VALOR_UNITARIO FROM ZORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PRODUTO = 46051").toDouble(),
              GetParam().aceita ? 23 : 21.5);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Itens, LimiteItens, ::testing::ValuesIn(kLimites), test::CaseName());

// The price checks of the table 7 (its base table 8) on the sausage, typed at `preco`.
struct Preco {
    const char* name;
    bool tabelaBase;      // table 7 has the base table 8
    QVariant precoBase;   // the sausage's price in the base table; null: not in it
    double minimo, liberado, promocao;
    double preco;
    const char* recusa;   // the message; empty: stored
};

void PrintTo(const Preco& p, std::ostream* os)
{
    *os << p.name;
}

const Preco kPrecos[] = {
    {"BelowMinimum", false, {}, 10, 0, 0, 9.99, "Valor unitário não pode ser menor que 10,00 !"},
    {"AtMinimum", false, {}, 10, 0, 0, 10, ""},
    {"LessThanHalfCentBelowRoundsToMinimum", false, {}, 10, 0, 0, 9.996, ""},
    {"BelowBaseAboveReleased", true, 12, 10, 11, 0, 11.5, ""},
    {"BelowReleased", true, 12, 10, 11, 0, 10.9, "Valor unitário não pode ser menor que 11,00 !"},
    {"PromotionIsTheLimit", true, 12, 10, 0, 11.2, 11.1, "Valor unitário não pode ser menor que 11,20 !"},
    {"AtPromotion", true, 12, 10, 0, 11.2, 11.2, ""},
    {"BaseIsTheLimit", true, 12, 10, 0, 0, 11.99, "Valor unitário não pode ser menor que 12,00 !"},
    {"AtBase", true, 12, 10, 0, 0, 12, ""},
    {"NotInBaseTable", true, {}, 10, 0, 0, 30, "O Produto 4651 não está informado na Tabela Base 8 .Verifique!"},
};

class Precos : public Itens, public ::testing::WithParamInterface<Preco> {};

TEST_P(Precos, OPrecoDoItemRespeitaATabela)
{
    const Preco& c = GetParam();
    db.exec("UPDATE ZORVA.CONFIG_ZORVA SET UTILIZA_TABELA_PRECO = 1");
    if (db.count("ZORVA.CONFIG_ZORVA") == 0)
        db.insert("ZORVA.CONFIG_ZORVA", {{"UTILIZA_TABELA_PRECO", 1}});
    db.exec("UPDATE ZORVA_VEN.ITEM_PRECO SET PRECO_MINIMO = :m, PRECO_LIBERADO = :l, PRECO_PROMOCAO = :p, PESO_MINIMO_NEGOCIADO = 5"
            " WHERE SEQUENCIAL_PRODUTO = 46051",
            {{"m", c.minimo}, {"l", c.liberado}, {"p", c.promocao}});
    if (c.tabelaBase) {
        db.insert("ZORVA_VEN.TABELA_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 46036}, {"NUMERO_TABELA", 8}, {"CODIGO_EMPRESA", 1}});
        db.exec("UPDATE ZORVA_VEN.TABELA_PRECO SET SEQUENCIAL_TABELA_PRECO_BASE = 46036 WHERE SEQUENCIAL_TABELA_PRECO = 46028");
        if (!c.precoBase.isNull())
            db.insert("ZORVA_VEN.ITEM_PRECO", {{"SEQUENCIAL_TABELA_PRECO", 46036}, {"SEQUENCIAL_PRODUTO", 46051},
                                               {"PRECO_MINIMO", c.precoBase}});
    }
    naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
        if (*c.recusa) {
            script.acknowledge(QString::fromUtf8(c.recusa));
            EXPECT_THROW(gravaPreco(e, 46051, c.preco), ui::Abort);
            // The typed price stays for the user to correct.
            EXPECT_EQ(e.Q_Item_Pedido->FieldByName("VALOR_UNITARIO").AsFloat(), c.preco);
            e.Q_Item_Pedido->Cancel();
        } else {
            gravaPreco(e, 46051, c.preco);
        }
    });
    const QString gravado = db.scalar("SELECT VALOR_UNITARIO || '/' || NVL(VALOR_UNITARIO_TABELA || '', '-') || '/' ||"
                                      " NVL(PESO_MINIMO_NEGOCIADO || '', '-') FROM ZORVA_VEN.ITEM_PEDIDO"
                                      " WHERE SEQUENCIAL_PRODUTO = 46051").toString();
    // A stored price takes the table's minimum as its table value and minimum.
    EXPECT_EQ(gravado, *c.recusa ? QStringLiteral("21.5/-/-") : QStringLiteral("%1/10/5").arg(c.preco));
    ASSERT_EQ(script.messages().size(), *c.recusa ? 1 : 0);
    EXPECT_TRUE(script.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Itens, Precos, ::testing::ValuesIn(kPrecos), test::CaseName());

TEST_F(Itens, ProdutoForaDaTabelaNaoEGravadoNemSemTabelasDePreco)
{
    db.exec("DELETE FROM ZORVA_VEN.ITEM_PRECO WHERE SEQUENCIAL_PRODUTO = 46052");
    naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
        // Prices are not checked without price tables in use: any price of a product in the table.
        gravaPreco(e, 46051, 0.5);
        script.acknowledge("Este produto não pertence à esta tabela! ");
        EXPECT_THROW(gravaPreco(e, 46052, 50), ui::Abort);
        e.Q_Item_Pedido->Cancel();
    });
    EXPECT_EQ(itensGravados(), "46051:10:0.5:P:- 46052:5:12.8:U:- 46053:1:90:P:-");
}

TEST_F(Itens, AgenteComissionadoSobreOSobreprecoLevaOValorDaTabela)
{
    db.insert("ZORVA_FIN.TIPO_COMISSAO", {{"ID_TIPO_COMISSAO", 1}, {"COMPOSICAO", "O"}});
    db.exec("UPDATE ZORVA_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 1");
    for (const char* ajuste : {"T", "M"}) {
        SCOPED_TRACE(ajuste);
        db.exec("UPDATE ZORVA.CONFIG_ZORVA SET VALOR_UNITARIO_TABELA_PRECO = :v", {{"v", ajuste}});
        if (db.count("ZORVA.CONFIG_ZORVA") == 0)
            db.insert("ZORVA.CONFIG_ZORVA", {{"VALOR_UNITARIO_TABELA_PRECO", ajuste}});
        naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) { gravaPreco(e, 46051, 24); });
        // "T": the table's own value; otherwise the minimum price, 0 without price tables in use.
        EXPECT_EQ(db.scalar("SELECT VALOR_UNITARIO_TABELA FROM ZORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PRODUTO = 46051 AND "
                            "NUMERO_PEDIDO = (SELECT MAX(NUMERO_PEDIDO) FROM ZORVA_VEN.ITEM_PEDIDO)").toDouble(),
                  QLatin1String(ajuste) == QLatin1String("T") ? 30 : 0);
    }
}

TEST_F(Itens, SairDaColunaRecalculaOTotalEAsTeclasTrocamAUnidade)
{
    naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
        db::Dataset& itens = *e.Q_Item_Pedido;
        ASSERT_TRUE(itens.Locate("SEQUENCIAL_PRODUTO", 46051));
        // Entering a column puts the item into edit.
        e.DBGrid1->setSelectedIndex(e.DBGrid1->ColumnByField("NOME")->Index());
        e.DBGrid1->setSelectedIndex(e.DBGrid1->ColumnByField("QUANTIDADE")->Index());
        ASSERT_TRUE(db::IsEditState(itens.State()));
        itens.FieldByName("QUANTIDADE").SetValue(12.5);
        e.DBGrid1->setSelectedIndex(e.DBGrid1->ColumnByField("VALOR_UNITARIO")->Index());
        EXPECT_EQ(itens.FieldByName("VALOR_TOTAL").AsFloat(), 268.75);
        e.DBGrid1->setSelectedIndex(e.DBGrid1->ColumnByField("TIPO_UNIDADE_MEDIDA")->Index());
        int tecla = Qt::Key_U;
        e.DBGrid1KeyDown(e.DBGrid1, tecla, Qt::NoModifier);
        EXPECT_EQ(itens.FieldByName("TIPO_UNIDADE_MEDIDA").AsString(), "UN");
        tecla = Qt::Key_X;
        e.DBGrid1KeyDown(e.DBGrid1, tecla, Qt::NoModifier);
        EXPECT_EQ(itens.FieldByName("TIPO_UNIDADE_MEDIDA").AsString(), "UN");
        itens.Post();
    });
    EXPECT_EQ(itensGravados(), "46051:12.5:21.5:U:- 46052:5:12.8:U:- 46053:1:90:P:-");
}

TEST_F(Itens, PrecoRecusadoNaGradeFicaParaCorrigirNaMesmaLinha)
{
    db.exec("UPDATE ZORVA.CONFIG_ZORVA SET UTILIZA_TABELA_PRECO = 1");
    if (db.count("ZORVA.CONFIG_ZORVA") == 0)
        db.insert("ZORVA.CONFIG_ZORVA", {{"UTILIZA_TABELA_PRECO", 1}});
    db.exec("UPDATE ZORVA_VEN.ITEM_PRECO SET PRECO_MINIMO = 11.5 WHERE SEQUENCIAL_PRODUTO = 46052");
    naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
        db::Dataset& itens = *e.Q_Item_Pedido;
        ui::TDBGrid& grade = *e.DBGrid1;
        QAbstractItemModel* modelo = grade.model();
        const int unitario = grade.ColumnByField("VALOR_UNITARIO")->Index();
        const int total = grade.ColumnByField("VALOR_TOTAL")->Index();
        // The person types 11 on the second row and goes up to the first.
        grade.setCurrentIndex(modelo->index(1, unitario));
        ASSERT_TRUE(modelo->setData(modelo->index(1, unitario), "11", Qt::EditRole));
        script.acknowledge("Valor unitário não pode ser menor que 11,50 !");
        grade.setCurrentIndex(modelo->index(0, unitario));
        // The refused row stays current, in edit, with what was typed.
        EXPECT_EQ(itens.RecNo(), 2);
        EXPECT_EQ(grade.currentIndex().row(), 1);
        EXPECT_TRUE(db::IsEditState(itens.State()));
        EXPECT_EQ(itens.FieldByName("VALOR_UNITARIO").AsFloat(), 11);
        // The correction is taken, its total computed on leaving the column, and stored on leaving the row.
        ASSERT_TRUE(modelo->setData(modelo->index(1, unitario), "12,80", Qt::EditRole));
        grade.setCurrentIndex(modelo->index(1, total));
        EXPECT_EQ(itens.FieldByName("VALOR_UNITARIO").AsFloat(), 12.8);
        grade.setCurrentIndex(modelo->index(0, total));
        EXPECT_EQ(grade.currentIndex().row(), 0);
    });
    // Stored with the table's minimum as their table value.
    EXPECT_EQ(itensGravados(), "46051:10:21.5:P:10 46052:5:12.8:U:11.5 46053:1:90:P:-");
    EXPECT_EQ(script.messages().size(), 1u);
}

TEST_F(Itens, EnterNaEspecieAdicionaOsItensEFicaNaQuantidade)
{
    assistente->AbrePedido(46001);
    auto* entrada = new TF_DevolucaoDigitacaoPedido(*assistente);
    script.onModal("F_DevolucaoDigitacaoPedido", [&](FormDriver& f) {
        preencheCabecalho(*assistente->Q_Pedido);
        ASSERT_TRUE(f.focus("dbEspeciePagamento"));
        f.pressKey(Qt::Key_Return);
        EXPECT_FALSE(entrada->b_adiciona->isEnabled());
        EXPECT_EQ(entrada->DBGrid1->RowCount(), 3);
        // The Enter is spent on the adding: the grid is left on the quantity to type.
        EXPECT_EQ(entrada->DBGrid1->SelectedIndex(), entrada->DBGrid1->ColumnByField("QUANTIDADE")->Index());
        f.close();
    });
    entrada->NovoRegistro(*assistente->Q_Pedido);
    entrada->Free();
}

TEST_F(Itens, SairDeUmaLinhaAlteradaGravaEAMudancaDeLinhaSegue)
{
    naEntrada([&](FormDriver&, TF_DevolucaoDigitacaoPedido& e) {
        db::Dataset& itens = *e.Q_Item_Pedido;
        ui::TDBGrid& grade = *e.DBGrid1;
        QAbstractItemModel* modelo = grade.model();
        const int quantidade = grade.ColumnByField("QUANTIDADE")->Index();
        const int unitario = grade.ColumnByField("VALOR_UNITARIO")->Index();
        ASSERT_EQ(grade.currentIndex().row(), 0);
        ASSERT_TRUE(modelo->setData(modelo->index(0, quantidade), "11", Qt::EditRole));
        // A click on the second row's price: the first row is stored on the way.
        const QRect celula = grade.visualRect(modelo->index(1, unitario));
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, celula.center());
        EXPECT_EQ(itens.RecNo(), 2);
        EXPECT_EQ(itens.FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 46052);
        // On the cell clicked, though the items were read again after the store.
        EXPECT_EQ(grade.currentIndex().row(), 1);
        EXPECT_EQ(grade.currentIndex().column(), unitario);
        // Typing opens the cell's editor on the first key; the next keys go to it.
        QTest::keyClick(&grade, '1');
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &grade);
        QTest::keyClicks(editor, "3");
        QTest::keyClick(editor, Qt::Key_Up);
        EXPECT_EQ(itens.FieldByName("SEQUENCIAL_PRODUTO").AsInteger(), 46051);
    });
    EXPECT_EQ(itensGravados(), "46051:11:21.5:P:- 46052:5:13:U:- 46053:1:90:P:-");
}

} // namespace
} // namespace zorva::devolucao_test
