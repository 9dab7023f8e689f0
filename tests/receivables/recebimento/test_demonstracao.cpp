// The settlement screen on a copy of the demo installation: no control of the module opens it,
// so this is how the demo's rows are known to work with it.
#include "Recebimento.h"

#include "dbside/Database.h"
#include "dbside/demo/DemoLiquidacao.h"
#include "platform/db/Query.h"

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

} // namespace
} // namespace zorva::test
