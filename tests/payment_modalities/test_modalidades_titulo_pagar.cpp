// The modality editor reached from the payable-title editor: once registered, the tab
// "Modalidade Pagamento" lists the title's modalities and "Modifica" opens the editor on the
// chosen one, on its bank's page; without the registration the stand-in says the screen is
// missing.
#include "../payables/FixturePagar.h"

#include "payment_modalities/ModalidadesTituloPagar.h"
#include "platform/ui/DBGrids.h"

namespace zorva::pagar_test {
namespace {

class ModalidadesDoTitulo : public FixturePagar {
protected:
    ModalidadesDoTitulo() { RegistraModalidadeTituloPagar(); }
    ~ModalidadesDoTitulo() override { ServicoTela<ModalidadeTituloPagar>::Registra({}); }
};

TEST_F(ModalidadesDoTitulo, ModificaAbreAModalidadeNaPaginaDoSeuBanco)
{
    titulo(1, 10);
    for (const auto& [id, banco, modalidade] : {std::tuple{1, 341, "41"}, {2, 1, "01"}})
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
                  {{"ID_TITULO_PAGAR_MODALIDADE", id}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_BANCO_MODALIDADE", banco},
                   {"MODALIDADE_PAGAMENTO", modalidade}, {"VALOR", 10.0}});
    db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 1}, {"NOME", "BANCO DO BRASIL"}, {"LEIAUTE_PAGFOR", "CNAB 240"},
                                                  {"REMESSA_PAGAMENTO_ELETRONICO", "pagamentos.exe"}});
    bool abriu = false;
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet4, [&](test::FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        auto& grade = f.find<ui::TDBGrid>(QStringLiteral("DBGridModalidade"));
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& m) {
            abriu = true;
            EXPECT_TRUE(m.find<ui::TTabSheet>(QStringLiteral("TabItau")).TabVisible());
            EXPECT_FALSE(m.find<ui::TTabSheet>(QStringLiteral("TabBrasil")).TabVisible());
            m.close();
        });
        f.click(QStringLiteral("b_modificaModalidade"));
        ASSERT_NE(grade.DataSource(), nullptr);
        EXPECT_EQ(grade.DataSource()->DataSet()->RecordCount(), 2);
    });
    EXPECT_TRUE(abriu);
}

// The tab lists the title's modalities as soon as the title is shown, before any button.
TEST_F(ModalidadesDoTitulo, AbaListaAsModalidadesDoTituloAoMostrar)
{
    titulo(1, 10);
    for (const auto& [id, banco, modalidade, descricao] :
         {std::tuple{1, 341, "41", "TED - OUTRO TITULAR"}, {2, 237, "03", "DOC/TED\t"}})
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
                  {{"ID_TITULO_PAGAR_MODALIDADE", id}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"CODIGO_BANCO_MODALIDADE", banco},
                   {"MODALIDADE_PAGAMENTO", modalidade}, {"DESCRICAO_MODALIDADE", descricao}, {"VALOR", 10.0}});
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet1, [&](test::FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        auto& grade = f.find<ui::TDBGrid>(QStringLiteral("DBGridModalidade"));
        ASSERT_NE(grade.DataSource(), nullptr);
        db::Dataset& lista = *grade.DataSource()->DataSet();
        ASSERT_TRUE(lista.Active()) << "opened with the title";
        EXPECT_EQ(lista.RecordCount(), 2);
        QStringList descricoes;
        for (lista.First(); !lista.Eof(); lista.Next())
            descricoes << lista.FieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).AsString();
        EXPECT_EQ(descricoes, (QStringList{QStringLiteral("TED - OUTRO TITULAR"), QStringLiteral("DOC/TED\t")}));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 2"));
        editor.PageControl1->setActivePage(editor.TabSheet4);
        editor.PageControl1Change(editor.PageControl1);
        EXPECT_EQ(lista.RecordCount(), 1) << "read again when the tab is chosen";
    });
}

class SemModalidades : public FixturePagar {};

TEST_F(SemModalidades, ModificaDizQueATelaNaoEstaDisponivel)
{
    titulo(1, 10);
    editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet4, [&](test::FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.acknowledge(QStringLiteral("Modalidade de Pagamento"));
        f.click(QStringLiteral("b_modificaModalidade"));
    });
}

} // namespace
} // namespace zorva::pagar_test
