// The demo installation's boletos: every title of a bank with a layout gets its boleto (the one
// stored earlier is reused), the title of the bank without layout is refused by name, and the
// run ends in one document with a page per boleto.
#include "GeradorFixture.h"

#include "dbside/demo/DemoBoletos.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoEDoc.h"
#include "dbside/demo/DemoNFe.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

TEST(DemoBoletos, CadaBancoComLeiauteGeraSeuBoleto)
{
    ChaveCodificacao chave;
    test::TestDatabase db;
    test::ScriptedInteraction ui;
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadEDocDemoData(db);
    dbside::loadNFeDemoData(db);
    dbside::loadBoletoDemoData(db);

    LimpaClausulaIn(10);
    for (int titulo = 9101; titulo <= 9114; ++titulo)
        GravaClausulaIn(10, double(titulo));
    for (int titulo = 9101; titulo <= 9112; ++titulo)
        if (titulo != 9109)
            ui.acknowledge(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"));
    ui.acknowledge(QStringLiteral("Banco 422 não suportado pela geração local de boletos."));
    ui.acknowledge(QStringLiteral("Banco 422 não suportado pela geração local de boletos."));

    TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto());
    gerador->Imprimir = 0;
    EXPECT_FALSE(gerador->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 12, 18), QString(), false, false, false));

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO")), 12);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("LINHA_DIGITAVEL_BOLETO IS NOT NULL")), 11);
    ASSERT_EQ(ui.opened().size(), 1);
    EXPECT_EQ(CenarioGerador::rodarPrograma(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), ui.opened().first()}).trimmed(),
              QStringLiteral("12"));
    QFile::remove(ui.opened().first());
}

} // namespace
} // namespace zorva::boleto_test
