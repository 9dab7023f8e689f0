// Paper invoices from the manager screen: the loading-list page's ticked invoice printed by the
// paper panel's "Imprime" with the layout of its order's category, after the number of the blank
// form was confirmed.
#include "ImpressaoFormularioFixture.h"
#include "TelaNFeFixture.h"

namespace zorva::edoc_test {
namespace {

class TelaImpressaoFormulario : public TelaNFeFixture {
protected:
    TelaImpressaoFormulario()
    {
        db.insert(QStringLiteral("ZORVA_FIS.LAYOUT_NOTA_FISCAL"),
                  {{"ID_LAYOUT_NOTA_FISCAL", 71}, {"DESCRICAO", "NOTA PAPEL"},
                   {"LAYOUT", QString::fromUtf8(ImpressaoFormularioFixture::layout())}});
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.CATEGORIA_PEDIDO SET ID_LAYOUT_NOTA_FISCAL = 71 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1"));
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_CATEGORIA_PEDIDO = 1 WHERE NUMERO_PEDIDO = 4512"));
        situacao(1001, "D");
    }

    fakes::FakeSpooler impressoras;
};

TEST_F(TelaImpressaoFormulario, ImprimeANotaMarcadaPeloPainelDePapel)
{
    abrirRomaneio({1001}, [&](test::FormDriver& f) {
        tela->Pnl_Impressao->setVisible(true);
        interacao.onModal(QStringLiteral("F_eDocValidaNumeroNota"), [](test::FormDriver& d) {
            d.type(QStringLiteral("Edit1"), QStringLiteral("5001"));
            d.click(QStringLiteral("SpeedButton2"));
        });
        f.click(QStringLiteral("btnImprimeNota"));
        // The list is read again after printing: the invoice shows its new state, still ticked.
        db::Dataset& lista = *tela->Q_Romaneio;
        ASSERT_TRUE(lista.Locate(QStringLiteral("ID_NOTA_FISCAL"), 1001));
        EXPECT_EQ(lista.FieldByName(QStringLiteral("SITUACAO")).AsString(), QStringLiteral("A"));
        EXPECT_EQ(lista.FieldByName(QStringLiteral("SEL")).AsInteger(), 1);
    });
    ASSERT_EQ(impressoras.jobs.size(), 1u);
    const QString texto = report::testing::pdfText(impressoras.jobs[0].pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("NOTA FISCAL MODELO PAPEL"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("5001")));
    EXPECT_EQ(nota(1001, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
