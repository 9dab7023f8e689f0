// The demo installation's manager settings point at the fake manager on 127.0.0.1: the manager
// screen configures itself from them and reaches it, and the demo CT-e's TX2 text can be built;
// the demo's NF-e in typing goes out from the NF-e page with "Envia" and comes back authorised,
// its DANFE then printed by the manager.
#include "edoc/eDoc/U_eDoc.h"
#include "fakes/FakeManager.h"

#include "LinhasDoLog.h"
#include "ImpressoDoManager.h"
#include "dbside/Database.h"
#include "dbside/demo/DemoNFe.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

// A copy of the demo installation made as scripts/run makes it, its manager settings pointing at
// this fake.
std::unique_ptr<db::Connection> demonstracao(const fakes::FakeManager& manager, const QTemporaryDir& pasta)
{
    qputenv("ZORVA_EDOC_DEMO_PORTA", QByteArray::number(manager.port()));
    qputenv("ZORVA_EDOC_SENHA", "senha-de-teste");
    auto banco = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    qunsetenv("ZORVA_EDOC_DEMO_PORTA");
    qunsetenv("ZORVA_EDOC_SENHA");
    return banco;
}

TEST(DemoManager, ConfiguracaoDaDemonstracaoAlcancaOFake)
{
    fakes::FakeManager manager;
    QTemporaryDir pasta;
    const auto banco = demonstracao(manager, pasta);
    test::ScriptedInteraction interacao;
    TF_eDoc tela;
    tela.Q_Cte->SQL.SetText(QStringLiteral(
        "SELECT ID_CTE, CODIGO_EMPRESA FROM ZORVA_FIS.CTE WHERE CHAVE_ACESSO IS NOT NULL AND TIPO_CTE = 0 ORDER BY ID_CTE"));
    tela.Q_Cte->Open();
    ASSERT_FALSE(tela.Q_Cte->IsEmpty());
    tela.PageControl1->setActivePage(tela.TabSheetCTe);

    tela.configurarParametrosEDoc();

    EXPECT_TRUE(interacao.prompts().empty());
    EXPECT_EQ(tela.ServerURL, manager.baseUrl());
    EXPECT_EQ(tela.consultarNumeracaoAutomatica(QStringLiteral("CTE")), QStringLiteral("0"));
    EXPECT_EQ(manager.lastRequest().header("Cookie"),
              "ManagerAPIWeb=cnpj=11222333000181&grupo=DEMO&usuario=demo&senha=senha-de-teste;");

    TCTe cte;
    cte.id_cte = tela.Q_Cte->FieldByName(QStringLiteral("ID_CTE")).AsInteger();
    tela.gerarTX2CTe(cte);
    EXPECT_EQ(cte.chave_acesso.size(), 44);
    EXPECT_EQ(cte.CTe.first(), QStringLiteral("incluirCTe"));
}

// A new user opens the NF-e page on the demo's NF-e in typing and sends it as it stands.
TEST(DemoManager, ANFeEmDigitacaoDaDemonstracaoSaiAutorizadaPeloEnvia)
{
    fakes::FakeManager manager;
    QTemporaryDir pasta;
    const auto banco = demonstracao(manager, pasta);
    const auto nota = [&](const char* coluna) {
        return db::Query::scalar(*banco, QStringLiteral("SELECT %1 FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id")
                                             .arg(QLatin1String(coluna)),
                                 {{QStringLiteral("id"), dbside::kDemoNFeDigitacao}})
            .toString();
    };
    ASSERT_EQ(nota("SITUACAO"), QStringLiteral("D"));
    const QString chave = nota("CHAVE_ACESSO");
    ASSERT_EQ(chave.size(), 44);

    test::ScriptedInteraction interacao;
    TF_eDoc tela;
    F_eDoc = &tela;
    QStringList verde, vermelho;
    interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
        EXPECT_EQ(tela.PageControl1->ActivePage(), tela.TabSheetNFe);
        f.click(QStringLiteral("btnEnvia"));
        verde = linhasDaCor(*tela.RichProgresso, ui::clGreen);
        vermelho = linhasDaCor(*tela.RichProgresso, ui::clRed);
        f.close();
    });
    TNFe nfe;
    tela.gerenciarNFe(dbside::kDemoNFeDigitacao, nfe);
    F_eDoc = nullptr;

    ASSERT_EQ(manager.lots().size(), 1);
    EXPECT_TRUE(manager.lots().first().contains(QStringLiteral("NFe") + chave));
    const auto autorizada = manager.document(chave);
    ASSERT_TRUE(autorizada);
    EXPECT_EQ(nota("SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota("NUMERO_PROTOCOLO"), autorizada->protocolo);
    EXPECT_TRUE(nota("ARQUIVO_NFE").startsWith(QStringLiteral("<nfeProc")));
    EXPECT_EQ(nfe.situacao, QStringLiteral("A"));
    EXPECT_TRUE(verde.contains(QStringLiteral("NFe: 5007 : Autorizado o uso da NF-e"))) << verde.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(vermelho.isEmpty()) << vermelho.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(interacao.scriptDone());

    // Its DANFE as the manager prints it, in outline: the issuer, the number, the value and the
    // key in digits and as a bar code.
    manager.setServePdfs(true);
    confereImpressoDoManager(tela, TipoDocumentoManager::NFe, chave, pasta.filePath(QStringLiteral("danfe.pdf")),
                             {QStringLiteral("DANFE"), QStringLiteral("CNPJ: 11.222.333/0001-81"), QStringLiteral("Número 5007"),
                              QStringLiteral("Valor total da nota: 1.000,00"), autorizada->protocolo + QStringLiteral(" - ")});
}

} // namespace
} // namespace zorva::edoc_test
