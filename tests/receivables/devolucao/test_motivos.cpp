// The return-reasons register: the list by state, a new reason's defaults, the weight-break mark
// a saved reason keeps, and a reason made inactive leaving the active list.
#include "FixtureDevolucao.h"

#include "receivables/U_Devolucao/U_MotivoDevolucao.h"
#include "receivables/U_Devolucao/U_MotivoDevolucaoDetalhe.h"

namespace zorva::devolucao_test {
namespace {

class Motivos : public Devolucao {
protected:
    // The list shown modally and driven.
    void lista(const std::function<void(FormDriver&)>& conduz)
    {
        auto* form = new TF_MotivoDevolucao();
        script.onModal(QStringLiteral("F_MotivoDevolucao"), conduz);
        form->ShowModal();
        form->Free();
    }
    static QString linhas(FormDriver& f)
    {
        db::Dataset& q = *f.find<TF_MotivoDevolucao>("F_MotivoDevolucao").Q_MotivoDevolucao;
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("CODIGO_MOTIVO_DEVOLUCAO_VENDA").AsString() + " " + q.FieldByName("DESCRICAO").AsString() + " "
                     + q.FieldByName("DESCRICAO_QUEBRA_PESO").AsString() + " " + q.FieldByName("DESCRICAO_CONFIRMAR").AsString();
        return r.join(" | ");
    }
};

TEST_F(Motivos, ListaPorEstado)
{
    lista([&](FormDriver& f) {
        EXPECT_EQ(linhas(f), "46040 AVARIA Não Sim | 46041 PESO A MENOR Sim Não");
        f.choose("rdgAtivos", "Inativo");
        EXPECT_EQ(linhas(f), "46042 PRAZO VENCIDO Não Sim");
        f.close();
    });
}

TEST_F(Motivos, NovoMotivoNasceAtivoAConfirmarESemQuebraDePeso)
{
    lista([&](FormDriver& f) {
        script.onModal("F_MotivoDevolucaoDetalhe", [&](FormDriver& d) {
            EXPECT_TRUE(d.find<ui::TDBCheckBox>("ckbAtivo").isChecked());
            EXPECT_TRUE(d.find<ui::TDBCheckBox>("ckbConfirmar").isChecked());
            EXPECT_FALSE(d.find<ui::TDBCheckBox>("ckbQuebraPeso").isChecked());
            EXPECT_FALSE(d.find<ui::TDBCheckBox>("ckbQuebraPeso").ReadOnly());
            d.type("DBEdit1", "EMBALAGEM VIOLADA");
            d.click("ckbQuebraPeso");
            d.click("B_Grava");
            d.close();
        });
        f.click("B_Novo");
        EXPECT_EQ(linhas(f), "1000 EMBALAGEM VIOLADA Sim Sim | 46040 AVARIA Não Sim | 46041 PESO A MENOR Sim Não");
        f.close();
    });
    EXPECT_EQ(db.scalar("SELECT QUEBRA_PESO || CONFIRMAR_MOTIVO || ATIVO FROM ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA "
                        "WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 1000").toString(),
              "111");
}

TEST_F(Motivos, QuebraDePesoGravadaNaoSeDesmarcaEInativoSaiDaLista)
{
    lista([&](FormDriver& f) {
        auto& q = *f.find<TF_MotivoDevolucao>("F_MotivoDevolucao").Q_MotivoDevolucao;
        ASSERT_TRUE(q.Locate("CODIGO_MOTIVO_DEVOLUCAO_VENDA", 46041));
        script.onModal("F_MotivoDevolucaoDetalhe", [&](FormDriver& d) {
            EXPECT_TRUE(d.find<ui::TDBCheckBox>("ckbQuebraPeso").ReadOnly());
            d.click("ckbAtivo");
            d.click("B_Grava");
            d.close();
        });
        f.click("B_Altera");
        EXPECT_EQ(linhas(f), "46040 AVARIA Não Sim");
        f.close();
    });
    EXPECT_EQ(db.scalar("SELECT QUEBRA_PESO || ATIVO FROM ZORVA_VEN.MOTIVO_DEVOLUCAO_VENDA "
                        "WHERE CODIGO_MOTIVO_DEVOLUCAO_VENDA = 46041").toString(),
              "10");
}

} // namespace
} // namespace zorva::devolucao_test
