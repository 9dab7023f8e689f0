// The demo installation a new user opens: the letters screen of the first authorised CT-e shows
// its authorised, e-mailed letter, and a new letter can be written there.
#include "FixtureCCe.h"

#include "dbside/Database.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>

namespace zorva::cce_test {
namespace {

TEST(DemoCartaCorrecao, PrimeiroCTeAutorizadoTemCartaAutorizada)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    test::ScriptedInteraction script;
    const auto base = dbside::createDatabase(pasta.filePath(QStringLiteral("demo.db")), QStringLiteral("Data_Base"));
    base->setSessionUser(QStringLiteral("DEMO")); // as the host's login leaves it
    const qint64 cte = db::Query::scalar(*base, QStringLiteral("SELECT ID_CTE FROM ZORVA_FIS.CTE_CCE")).toLongLong();
    ASSERT_GT(cte, 0);

    TF_CartaCorrecaoEletronicaCTe tela;
    int linhas = -1;
    QString protocolo;
    script.onModal(QStringLiteral("F_CartaCorrecaoEletronicaCTe"), [&](test::FormDriver& f) {
        linhas = tela.DBGridCCe->RowCount();
        protocolo = tela.DBGridCCe->CellText(0, 1);
        EXPECT_EQ(tela.DBGridCCe->CellStyle(0, 1).FontColor, ui::clWhite);
        EXPECT_TRUE(tela.B_Novo->isEnabled());
        f.close();
    });
    qint16 qtde = 0;
    tela.gerenciarCCE(int(cte), qtde);
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(qtde, 1);
    EXPECT_EQ(protocolo, QStringLiteral("342260000000001"));
    EXPECT_EQ(db::Query::scalar(*base, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE TIPO_MAIL = 'FA' "
                                                      "AND ID_ENTIDADE = :id"),
                                {{QStringLiteral("id"), tela.Q_CTe->FieldByName(QStringLiteral("ID_ENTIDADE_EMAIL")).Value()}})
                  .toInt(),
              1)
        << "the payer can receive the letter again";
}

} // namespace
} // namespace zorva::cce_test
