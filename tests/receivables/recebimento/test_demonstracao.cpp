// The settlement screen on a copy of the demo installation: no control of the module opens it,
// so this is how the demo's rows are known to work with it; and the demo company's promissory
// note, which names its city.
#include "Recebimento.h"

#include "dbside/Database.h"
#include "dbside/demo/DemoLiquidacao.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "receivables/U_Recebimento_Titulo/U_RRelatorioNotaPromissoria.h"

#include <QTemporaryDir>

namespace zorva::test {
namespace {

TEST(RecebimentoDemonstracao, SettlesADemoTitleInCash)
{
    ScriptedInteraction script;
    script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    base->setSessionUser(QStringLiteral("DEMO"));
    const auto titulo = [&](const char* coluna) {
        return db::Query::scalar(*base, QStringLiteral("SELECT %1 FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t")
                                            .arg(QLatin1String(coluna)),
                                 {{QStringLiteral("t"), dbside::kDemoTituloLiquidacao}});
    };
    EXPECT_TRUE(titulo("DATA_BAIXA").isNull());
    script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& f) {
        auto& tela = dynamic_cast<TF_Recebimento_Titulo&>(f.form());
        f.choose(QStringLiteral("ComboBox1"), QStringLiteral("Cliente"));
        f.type(QStringLiteral("Edit2"), QString::number(dbside::kDemoClienteLiquidacao));
        f.focus(QStringLiteral("DBGrid3"));
        f.click(QStringLiteral("b_executa"));
        EXPECT_EQ(tela.Label2->Caption(), QStringLiteral("SUPERMERCADO BOA COMPRA LTDA"));
        EXPECT_EQ(tela.DBGrid3->RowCount(), 3);
        // Each listed title names its client under "Favorecido".
        ASSERT_EQ(tela.DBGrid3->Columns(4).Title(), QStringLiteral("Favorecido"));
        for (int linha = 0; linha < 3; ++linha)
            EXPECT_EQ(tela.DBGrid3->CellText(linha, 4), QStringLiteral("SUPERMERCADO BOA COMPRA LTDA")) << linha;
        tela.DBGrid3->selectRow(int(Recebimento::chavesListadas(tela).indexOf(QString::number(dbside::kDemoTituloLiquidacao))));
        Recebimento::tipoBaixa(f, dbside::kDemoTipoBaixaAVista);
        script.onModal(QStringLiteral("F_Recebimento_Titulo_Banco_Detalhe"), [](FormDriver& e) { e.click(QStringLiteral("B_Grava")); });
        f.click(QStringLiteral("b_baixar"));
        EXPECT_EQ(tela.DBGrid3->RowCount(), 2);
        f.close();
    });
    AbreRecebimentoTitulo();
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(titulo("TO_CHAR(DATA_BAIXA, 'DD/MM/YYYY')").toString(), QStringLiteral("18/12/2026"));
    // Before the discount date: 3% of 1.250,00 off.
    EXPECT_EQ(db::Query::scalar(*base, QStringLiteral("SELECT TO_CHAR(VALOR_LIQUIDO, 'FM9990.00') FROM ZORVA_FIN.RECEBIMENTO_FATURA"
                                                      " WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                                {{QStringLiteral("t"), dbside::kDemoTituloLiquidacao}})
                  .toString(),
              QStringLiteral("1212.50"));
}

// Every demo title names its client under "Favorecido": the finance client rows of the demo
// carry the names of their entities.
TEST(RecebimentoDemonstracao, EveryDemoTitleNamesItsClient)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    EXPECT_EQ(db::Query::scalar(*base, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER T"
                                                      "  LEFT JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE"
                                                      " WHERE C.RAZAO_SOCIAL IS NULL"))
                  .toInt(),
              0);
    EXPECT_EQ(db::Query::scalar(*base, QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIN.V_TITULO_RECEBER_ABERTO"
                                                      " WHERE NUMERO_TITULO = '1002-1'"))
                  .toString(),
              QStringLiteral("MERCADO SUL ALIMENTOS LTDA"));
}

// A promissory note of the demo company says where it is payable and where it was issued: the
// company's city and state ("em moeda corrente deste país, pagável em " + CIDADE_UF).
TEST(RecebimentoDemonstracao, APromissoryNoteOfTheDemoCompanyNamesItsCity)
{
    ScriptedInteraction script;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    db::Query::run(*base, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :t)"),
                   {{QStringLiteral("t"), dbside::kDemoTituloLiquidacao}});
    TF_RRelatorioNotaPromissoria nota;
    nota.Q_Relatorio->Close();
    nota.Q_Relatorio->Open();
    ASSERT_FALSE(nota.Q_Relatorio->IsEmpty());
    EXPECT_EQ(nota.Q_Relatorio->FieldByName(QStringLiteral("CIDADE_UF")).AsString().toStdString(), "CHAPECO/SC");
    const QString emissao = nota.Q_Relatorio->FieldByName(QStringLiteral("DATA_EMISSAO")).AsString();
    EXPECT_TRUE(emissao.startsWith(QStringLiteral("CHAPECO/SC, "))) << emissao.toStdString();
}

} // namespace
} // namespace zorva::test
