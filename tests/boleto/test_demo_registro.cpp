// The demo installation's "PA" account against the fake registration service run as the demo runs
// it (its own program on 127.0.0.1): the demo title is numbered, registered and its PDF opened.
#include "ArquivoEntregue.h"
#include "RegistroFixture.h"

#include "boleto/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "dbside/demo/DemoBoletos.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoEDoc.h"
#include "dbside/demo/DemoNFe.h"
#include "receivables/ServicoBoletoTitulo.h"
#include "main/TestLocations.h"

#include <QProcess>

namespace zorva::boleto_test {
namespace {

TEST(DemoRegistro, TituloDaContaPAERegistradoNoProgramaDeTeste)
{
    const int porta = fakes::FakeServer::unusedPort();
    QProcess servico;
    servico.start(zorva::test::location("ZORVA_FAKE_REGISTRO_BOLETO"), {QStringLiteral("--port"), QString::number(porta)});
    ASSERT_TRUE(servico.waitForReadyRead(20000)) << "the fake service tells where it listens";
    const bool tinha = qEnvironmentVariableIsSet("ZORVA_PLUGBOLETO_DEMO_PORTA");
    const QByteArray antes = qgetenv("ZORVA_PLUGBOLETO_DEMO_PORTA");
    qputenv("ZORVA_PLUGBOLETO_DEMO_PORTA", QByteArray::number(porta));

    ChaveCodificacao chave;
    test::TestDatabase db;
    test::ScriptedInteraction ui;
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadEDocDemoData(db);
    dbside::loadNFeDemoData(db);
    dbside::loadBoletoDemoData(db);
    if (tinha)
        qputenv("ZORVA_PLUGBOLETO_DEMO_PORTA", antes);
    else
        qunsetenv("ZORVA_PLUGBOLETO_DEMO_PORTA");
    registraBoletoTitulo();

    std::vector<ArquivoEntregue> abertos;
    ui.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto"), [&](test::FormDriver& f) {
        f.type(QStringLiteral("mmJustificativa"), QStringLiteral("boleto da demonstracao"));
        f.click(QStringLiteral("B_Visualiza"));
        for (const QString& arquivo : ui.opened())
            abertos.push_back(entregue(arquivo));
        f.click(QStringLiteral("B_Sair"));
    });
    ServicoTela<ServicoBoletoTitulo>::Cria(nullptr)->AbreImpressaoBoleto(39010, false);
    // The complementary title dialog's print of a registered title: the service already holds it,
    // so it is only consulted, and its PDF goes to the printer.
    const QString idIntegracao = db.scalar(QStringLiteral("SELECT ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER"
                                                          " WHERE SEQUENCIAL_TITULO_RECEBER = 39010")).toString();
    EXPECT_TRUE(ServicoTela<ServicoBoletoTitulo>::Cria(nullptr)->ImprimeBoletoRegistrado(39010));
    ServicoTela<ServicoBoletoTitulo>::Registra({});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 39010"))
                  .toString(),
              idIntegracao) << "registered once";
    ASSERT_EQ(ui.printed().size(), 1);
    EXPECT_TRUE(CenarioGerador::rodarPrograma(QStringLiteral("qpdf"), {QStringLiteral("--check"), ui.printed().first()})
                    .contains(QStringLiteral("No syntax or stream encoding errors")));
    QFile::remove(ui.printed().first());

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 39010"))
                    .toString()
                    .startsWith(QStringLiteral("PB")));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 39010")), 1);
    ASSERT_EQ(ui.opened().size(), 1);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_TRUE(abertos[0].verificacao.contains(QStringLiteral("No syntax or stream encoding errors")));
    // The service's lot stood in the dialog's private folder, removed when the dialog closed.
    EXPECT_TRUE(abertos[0].pastaPrivada) << abertos[0].caminho.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ui.opened().first()));
    servico.terminate();
    servico.waitForFinished(5000);
}

} // namespace
} // namespace zorva::boleto_test
