// The credit-bureau item of the demo installation as scripts/run makes it gets its boleto through
// the title editor's boleto service: on the temporary title its package makes, with the demo
// account's beneficiary codes.
#include "GeradorFixture.h"

#include "boleto/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "dbside/Database.h"
#include "receivables/ServicoBoletoTitulo.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>

namespace zorva::boleto_test {
namespace {

TEST(DemoPefin, OItemDaRemessaFechadaRecebeOBoleto)
{
    ChaveCodificacao chave;
    test::ScriptedInteraction ui;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    base->setSessionUser(QStringLiteral("DEMO"));
    db::Query::run(*base, QStringLiteral("BEGIN zorva_fin.pkg_serasa_pefin_item.gera_boleto_pefin(37501); END;"));
    const QVariant temporario = db::Query::scalar(*base, QStringLiteral("SELECT SEQUENCIAL_TITULO_GERADO FROM ZORVA_FIN.SERASA_PEFIN_ITEM"));
    ASSERT_FALSE(temporario.isNull());
    LimpaClausulaIn(10);
    GravaClausulaIn(10, temporario.toDouble());
    registraBoletoTitulo();
    ui.acknowledge(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"));
    const bool gerou = ServicoTela<ServicoBoletoTitulo>::Cria(nullptr)->GerarBoletoPefin(37501, 1, QDate(2026, 12, 19));
    ServicoTela<ServicoBoletoTitulo>::Registra({});
    EXPECT_TRUE(gerou);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(db::Query::scalar(*base, QStringLiteral("SELECT SUBSTR(BOLETO_IMPRESSO, 1, 5) FROM ZORVA_FIN.SERASA_PEFIN_ITEM")).toString(),
              QStringLiteral("%PDF-"));
}

} // namespace
} // namespace zorva::boleto_test
