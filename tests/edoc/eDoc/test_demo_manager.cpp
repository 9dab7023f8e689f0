// The demo installation's manager settings point at the fake manager on 127.0.0.1: the manager
// screen configures itself from them and reaches it, and the demo CT-e's TX2 text can be built.
#include "edoc/eDoc/U_eDoc.h"
#include "fakes/FakeManager.h"

#include "dbside/Database.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

TEST(DemoManager, ConfiguracaoDaDemonstracaoAlcancaOFake)
{
    fakes::FakeManager manager;
    QTemporaryDir pasta;
    qputenv("ZORVA_EDOC_DEMO_PORTA", QByteArray::number(manager.port()));
    qputenv("ZORVA_EDOC_SENHA", "senha-de-teste");
    const auto banco = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    qunsetenv("ZORVA_EDOC_DEMO_PORTA");
    qunsetenv("ZORVA_EDOC_SENHA");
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

} // namespace
} // namespace zorva::edoc_test
