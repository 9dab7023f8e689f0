// The manual transfer of shipped quantities: the orders of this return offered, the quantity
// typed reaching the item (and its quantity to invoice), an order that does not exist leaving
// the screen as it was, and the insert key adding nothing.
#include "FixtureDevolucao.h"

#include "receivables/U_Devolucao/U_DevolucaoExportacaoProdutosManual.h"
#include "shell/NumEdit.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/DBGrids.h"

namespace zorva::devolucao_test {
namespace {

class ExportacaoManual : public Devolucao {
protected:
    void SetUp() override
    {
        Devolucao::SetUp();
        db.insert("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 46010}, {"RAZAO_SOCIAL", "MERCADO BOM PREÇO LTDA"}});
        db.insert("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 46004}, {"CODIGO_CLIENTE", 46010}});
        db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 46051}, {"CODIGO_PRODUTO", "A-10"}, {"DESCRICAO", "ARROZ 5KG"}});
        db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 46052}, {"CODIGO_PRODUTO", "F-20"}, {"DESCRICAO", "FEIJÃO 1KG"}});
        db.insert("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 46091}, {"NUMERO_PEDIDO", 46004}, {"SEQUENCIAL_PRODUTO", 46052},
                                            {"QUANTIDADE_EXPEDIDA", 0}, {"QUANTIDADE_PESO", 0}, {"QUANTIDADE_FATURAR", 0}});
        db.insert("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 46092}, {"NUMERO_PEDIDO", 46004}, {"SEQUENCIAL_PRODUTO", 46051},
                                            {"QUANTIDADE_EXPEDIDA", 0}, {"QUANTIDADE_PESO", 0}, {"QUANTIDADE_FATURAR", 0}});
    }
    void mostra(const std::function<void(FormDriver&, TF_DevolucaoExportacaoProdutosManual&)>& conduz)
    {
        auto* tela = new TF_DevolucaoExportacaoProdutosManual();
        script.onModal("F_DevolucaoExportacaoProdutosManual", [&](FormDriver& f) { conduz(f, *tela); });
        tela->ShowModal();
        tela->Free();
    }
};

TEST_F(ExportacaoManual, SemPedidoDaDevolucaoAGradeFicaVazia)
{
    mostra([&](FormDriver& f, TF_DevolucaoExportacaoProdutosManual& t) {
        EXPECT_EQ(t.EditPedido->Value(), 0);
        EXPECT_EQ(t.Label4->text(), "-");
        EXPECT_EQ(t.Q_Item_Pedido->RecordCount(), 0);
        f.close();
    });
}

TEST_F(ExportacaoManual, QuantidadeDigitadaVaiParaOItemEParaOFaturar)
{
    GravaClausulaIn(0, 46004);
    mostra([&](FormDriver& f, TF_DevolucaoExportacaoProdutosManual& t) {
        EXPECT_EQ(t.EditPedido->Value(), 46004);
        EXPECT_EQ(t.Label4->text(), "MERCADO BOM PREÇO LTDA");
        auto& grade = f.find<ui::TDBGrid>("DBGrid1");
        ASSERT_EQ(grade.RowCount(), 2);
        EXPECT_EQ(grade.CellText(0, 1), "ARROZ 5KG"); // by product code
        db::Dataset& itens = *t.Q_Item_Pedido;
        itens.First();
        itens.Edit();
        itens.FieldByName("QUANTIDADE_EXPEDIDO").SetValue(12.5);
        itens.FieldByName("QUANTIDADE_PESO").SetValue(63);
        itens.Next(); // leaving the row writes it
        EXPECT_EQ(grade.CellText(0, 2), "12,50");
        // Items are not added here.
        itens.Append();
        EXPECT_EQ(itens.RecordCount(), 2);
        // An order that does not exist leaves the screen as it was.
        f.type("EditPedido", "999");
        f.focus("DBGrid1");
        EXPECT_EQ(t.Label4->text(), "MERCADO BOM PREÇO LTDA");
        EXPECT_EQ(itens.RecordCount(), 2);
        f.close();
    });
    EXPECT_EQ(db.scalar("SELECT QUANTIDADE_EXPEDIDA || '/' || QUANTIDADE_PESO || '/' || QUANTIDADE_FATURAR FROM ZORVA_VEN.ITEM_PEDIDO "
                        "WHERE SEQUENCIAL_ITEM_PEDIDO = 46092").toString(),
              "12.5/63/12.5");
    EXPECT_EQ(db.scalar("SELECT QUANTIDADE_FATURAR FROM ZORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = 46091").toInt(), 0);
}

} // namespace
} // namespace zorva::devolucao_test
