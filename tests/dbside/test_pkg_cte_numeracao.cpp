// CT-e numbering: distinct consecutive numbers per issuer, series and kind.
#include "pkg_cte_fixture.h"

#include "dbside/Database.h"
#include "platform/db/DbError.h"

#include <QTemporaryDir>
#include <numeric>
#include <thread>

namespace zorva::dbside::pkg_cte_test {
namespace {

class Numeracao : public PkgCteTest {
protected:
    QVariant manual(qint64 emitente, qint64 serie, const QString& especie, qint64 idCte)
    {
        return db.scalar(QStringLiteral(
            "select zorva_fis.gerar_numero_cte_manual(:p_entidade,:p_serie,:p_especie, :p_id_cte) numeracao from dual"),
            {{"p_entidade", emitente}, {"p_serie", serie}, {"p_especie", especie}, {"p_id_cte", idCte}});
    }

    QVariant semCte(qint64 emitente, qint64 serie, const QString& especie)
    {
        return db.scalar(QStringLiteral("SELECT zorva_fis.gerar_numero_cte(:EMITENTE, :SERIE, :ESPECIE) NUMERO_DOCUMENTO FROM DUAL"),
                         {{"EMITENTE", emitente}, {"SERIE", serie}, {"ESPECIE", especie}});
    }
};

TEST_F(Numeracao, ConsecutivePerIssuerSeriesAndKind)
{
    struct Case {
        qint64 emitente;
        qint64 serie;
        const char* especie;
        qint64 idCte;
        qint64 numero;
    };
    const Case cases[] = {
        {10, 1, "CTe", 101, 1},
        {10, 1, "CTe", 102, 2},
        {10, 1, "CTe", 103, 3},
        {10, 2, "CTe", 104, 1}, // another series starts its own run
        {11, 1, "CTe", 105, 1}, // another issuer too
        {10, 1, "CTM", 106, 1}, // and another kind
        {10, 1, "CTe", 102, 2}, // asking again for the same CT-e keeps its number
        {10, 1, "CTe", 107, 4},
        {10, 2, "CTe", 108, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manual(c.emitente, c.serie, QLatin1String(c.especie), c.idCte).toLongLong(), c.numero)
            << "issuer " << c.emitente << " series " << c.serie << " kind " << c.especie << " CT-e " << c.idCte;
    }
}

TEST_F(Numeracao, FollowsTheNumbersAlreadyStored)
{
    cte(1, {{"SERIE", 1}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 41}});
    cte(2, {{"SERIE", 1}, {"ESPECIE", "NFS"}, {"NUMERO_DOCUMENTO", 90}});
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 3).toLongLong(), 42);
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 1).toLongLong(), 41) << "a stored CT-e keeps its own number";
}

TEST_F(Numeracao, ANumberIsStoredOnceAndAReservationAnotherCteTookIsRenumbered)
{
    // The CT-e table's key refuses a second CT-e with the same issuer, series, kind and number,
    // whichever workstation stores it.
    cte(1, {{"SERIE", 1}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 7}});
    try {
        cte(2, {{"SERIE", 1}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 7}});
        ADD_FAILURE() << "a second CT-e number 7 was stored";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.uniqueViolation()) << e.what();
    }
    // A CT-e whose reservation another CT-e took meanwhile asks again: it gets a new number.
    cte(2, {{"SERIE", 1}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_NUMERO_RESERVADO"),
              {{"EMITENTE_ID_ENTIDADE", kEmitente}, {"SERIE", 1}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 7}, {"ID_CTE", 2}});
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 2).toLongLong(), 8);
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 3).toLongLong(), 9) << "the new number stays reserved";
}

TEST_F(Numeracao, ACteChangingSeriesGivesUpItsNumber)
{
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 101).toLongLong(), 1);
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 102).toLongLong(), 2);
    EXPECT_EQ(manual(kEmitente, 3, QStringLiteral("CTe"), 102).toLongLong(), 1);
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 103).toLongLong(), 2) << "number 2 was never stored";
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 102).toLongLong(), 3) << "coming back, 2 is taken";
}

TEST_F(Numeracao, WithoutCteEachCallTakesTheNextNumber)
{
    manual(kEmitente, 1, QStringLiteral("CTe"), 101);
    EXPECT_EQ(semCte(kEmitente, 1, QStringLiteral("CTe")).toLongLong(), 2);
    EXPECT_EQ(semCte(kEmitente, 1, QStringLiteral("CTe")).toLongLong(), 3);
    EXPECT_EQ(manual(kEmitente, 1, QStringLiteral("CTe"), 102).toLongLong(), 4);
}

TEST_F(Numeracao, MissingIssuerSeriesOrKindGivesNull)
{
    EXPECT_TRUE(db.scalar(QStringLiteral("select zorva_fis.gerar_numero_cte_manual(NULL, 1, 'CTe', 1) from dual")).isNull());
    EXPECT_TRUE(db.scalar(QStringLiteral("select zorva_fis.gerar_numero_cte_manual(10, NULL, 'CTe', 1) from dual")).isNull());
    EXPECT_TRUE(db.scalar(QStringLiteral("select zorva_fis.gerar_numero_cte(10, 1, NULL) from dual")).isNull());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_NUMERO_RESERVADO")), 0);
}

TEST_F(Numeracao, TheStoredRowTakesTheKindOfItsNumber)
{
    const qint64 numero = manual(kEmitente, 5, QStringLiteral("CTM"), 300).toLongLong();
    // The console's statements write no kind.
    cte(300, {{"SERIE", 5}, {"NUMERO_DOCUMENTO", numero}});
    call(QStringLiteral("ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE"), 300);
    EXPECT_EQ(text(column(300, QStringLiteral("ESPECIE"))), "CTM");

    cte(301, {{"SERIE", 5}, {"NUMERO_DOCUMENTO", 99}});
    call(QStringLiteral("ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE"), 301);
    EXPECT_EQ(text(column(301, QStringLiteral("ESPECIE"))), "<null>") << "a number not handed out carries no kind";
}

} // namespace
} // namespace zorva::dbside::pkg_cte_test

namespace zorva::dbside::pkg_cte_test {
namespace {

// Two workstations on one database asking for numbers at the same moment: every number is
// handed out once, none is skipped, and neither workstation sees an error. Asked as the copy
// does (each reservation its own unit of work) and as the editor does (a block, which takes the
// write lock first and waits for the other workstation's: a query calling the numbering would
// fail at once on a busy database, since a read cannot wait to become a write).
class NumeracaoConcorrente : public ::testing::TestWithParam<const char*> {};

TEST_P(NumeracaoConcorrente, TwoSessionsAskingTogetherGetDistinctNumbers)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto primeira = createDatabase(pasta.filePath(QStringLiteral("zorva.db")));
    const auto segunda = primeira->openSession();
    const int pedidos = 40;
    const bool peloEditor = std::string(GetParam()) == "editor";
    auto pede = [&](db::Connection& c, std::vector<qint64>& numeros, QString& erro) {
        try {
            for (int i = 0; i < pedidos; ++i) {
                if (!peloEditor) {
                    numeros.push_back(pkg_cte::reservarNumero(c, 10, 1, QStringLiteral("CTe"), 0));
                    continue;
                }
                db::Query bloco(c, QStringLiteral(
                    "BEGIN :numeracao := zorva_fis.gerar_numero_cte_manual(10, 1, 'CTe', 0); END;"));
                bloco.exec();
                numeros.push_back(bloco.boundValue(QStringLiteral("numeracao")).toLongLong());
            }
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    };
    std::vector<qint64> daPrimeira;
    std::vector<qint64> daSegunda;
    QString erroPrimeira;
    QString erroSegunda;
    std::thread outra([&] { pede(*segunda, daSegunda, erroSegunda); });
    pede(*primeira, daPrimeira, erroPrimeira);
    outra.join();
    EXPECT_TRUE(erroPrimeira.isEmpty()) << erroPrimeira.toStdString();
    EXPECT_TRUE(erroSegunda.isEmpty()) << erroSegunda.toStdString();
    std::vector<qint64> todos = daPrimeira;
    todos.insert(todos.end(), daSegunda.begin(), daSegunda.end());
    std::sort(todos.begin(), todos.end());
    std::vector<qint64> esperados(2 * pedidos);
    std::iota(esperados.begin(), esperados.end(), 1);
    EXPECT_EQ(todos, esperados);
}

INSTANTIATE_TEST_SUITE_P(ComoPede, NumeracaoConcorrente, ::testing::Values("copia", "editor"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(NumeracaoSessao, ASecondSessionComesFromTheConnectionNotFromAMemoryDatabase)
{
    test::TestDatabase db;
    EXPECT_THROW(db.connection().openSession(), db::DbError);
}

} // namespace
} // namespace zorva::dbside::pkg_cte_test
