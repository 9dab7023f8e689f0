// The demo's payers and their billing e-mail: every payer of a demo CT-e can be e-mailed, and a
// payer that already has addresses keeps exactly those.
#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

const char* const kPagadores =
    "SELECT DISTINCT DECODE(TOMADOR_PAPEL, 0, REMETENTE_ID_ENTIDADE, 1, EXPEDIDOR_ID_ENTIDADE, 2, RECEBEDOR_ID_ENTIDADE, "
    "3, DESTINATARIO_ID_ENTIDADE, 4, TOMADOR_ID_ENTIDADE) ID FROM ZORVA_FIS.CTE";

TEST(DemoEmails, EveryPayerOfADemoCteHasABillingAddressAndNoPayerTwoOfOurs)
{
    test::TestDatabase db;
    db.loadDemoData();
    db.loadCteDemoData();
    const QVariant primeiro = db.scalar(QStringLiteral("SELECT MIN(ID) FROM (%1) WHERE ID IS NOT NULL").arg(kPagadores));
    ASSERT_FALSE(primeiro.isNull());
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"), {{"ID_ENTIDADE_EMAIL", 9000}, {"ID_ENTIDADE", primeiro},
                                                           {"TIPO_MAIL", "FA"}, {"EMAIL", "contas@pagador.com.br"}});
    dbside::loadPayerEmailsDemoData(db.connection());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) P WHERE P.ID IS NOT NULL AND NOT EXISTS ("
                                       "SELECT 1 FROM ZORVA_VEN.ENTIDADE_EMAIL E WHERE E.ID_ENTIDADE = P.ID "
                                       "AND E.TIPO_MAIL = 'FA')")
                          .arg(kPagadores))
                  .toInt(),
              0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"), QStringLiteral("ID_ENTIDADE = :e"), {{"e", primeiro}}), 1);
    // Run again (a demo made twice over the same rows), it adds nothing.
    const int antes = db.count(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"));
    dbside::loadPayerEmailsDemoData(db.connection());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL")), antes);
}

} // namespace
} // namespace zorva
