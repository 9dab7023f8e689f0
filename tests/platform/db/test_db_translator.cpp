// The Oracle dialect rule by rule: the SQLite text each statement becomes.
#include "dbside/SchemaLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/RoutineRegistry.h"
#include "main/CaseName.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::db {
namespace {

// The layer knows no schema of its own: these tests use the ERP's, as the database side
// registers them.
const bool kSchemasRegistered = (dbside::registerSchemas(), true);

struct Case {
    const char* rule;
    const char* oracle;
    const char* sqlite;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.rule;
}

class Translator : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        c = Connection::open(QStringLiteral(":memory:")).release();
        auto nothing = [](Connection&, RoutineArgs&) { return QVariant(); };
        c->routines().add("ZORVA.PKG_ZORVA.GET_EMPRESA", nothing);
        c->routines().add("ZORVA.PKG_ERRO.MENSAGEM_PKG", nothing);
        c->routines().add("ZORVA_MAT.CNPJ", nothing);
        c->routines().addRowSource("ZORVA_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO", {"VALOR"}, 2,
                                   [](Connection&, const RoutineArgs&) { return std::vector<Row>{}; });
        dir = new QTemporaryDir();
        Connection::open(dir->filePath("master.db"));
        c->attachLink("MASTER", dir->filePath("master.db"));
    }
    static void TearDownTestSuite()
    {
        delete c;
        delete dir;
    }
    static Connection* c;
    static QTemporaryDir* dir;
};

Connection* Translator::c = nullptr;
QTemporaryDir* Translator::dir = nullptr;

TEST_P(Translator, Rewrites)
{
    const Case& tc = GetParam();
    EXPECT_EQ(c->translate(QString::fromUtf8(tc.oracle)).toStdString(), tc.sqlite) << tc.rule;
}

INSTANTIATE_TEST_SUITE_P(Rules, Translator, ::testing::Values(
    Case{"schema.table of a known schema", "SELECT * FROM ZORVA_FIS.CTE c", "SELECT * FROM ZORVA_FIS__CTE c"},
    Case{"schema names ignore case", "select * from zorva_fis.cte", "select * from ZORVA_FIS__CTE"},
    Case{"the thirteenth schema", "select * from zorva_acad.aluno", "select * from ZORVA_ACAD__ALUNO"},
    Case{"schema.table.column", "SELECT ZORVA_FIS.CTE.ID FROM ZORVA_FIS.CTE", "SELECT ZORVA_FIS__CTE.ID FROM ZORVA_FIS__CTE"},
    Case{"only the known schemas map", "SELECT c.ID, zorva.NOME FROM T c, U zorva_x", "SELECT c.ID, ZORVA__NOME FROM T c, U zorva_x"},
    Case{"an unknown schema is an alias", "SELECT e.nome FROM ZORVA_VEN.entidade e", "SELECT e.nome FROM ZORVA_VEN__ENTIDADE e"},
    Case{"strings untouched", "SELECT 'ZORVA_FIS.CTE', 'SYSDATE' FROM DUAL", "SELECT 'ZORVA_FIS.CTE', 'SYSDATE' FROM DUAL"},
    Case{"comments untouched", "SELECT 1 /* ZORVA_FIS.CTE :x */ -- SYSDATE\nFROM DUAL", "SELECT 1 /* ZORVA_FIS.CTE :x */ -- SYSDATE\nFROM DUAL"},
    Case{"quoted names untouched", "SELECT SYSDATE \"Data\", USER \"USER\" FROM DUAL", "SELECT zorva_sysdate() \"Data\", zorva_user() \"USER\" FROM DUAL"},
    Case{"empty string is NULL", "UPDATE T SET A = '', B = 'x'", "UPDATE T SET A = NULL, B = 'x'"},
    Case{"parameters numbered, repeats share", "SELECT :a, :B, :A FROM DUAL", "SELECT ?1, ?2, ?1 FROM DUAL"},
    Case{"routine with schema and package", "select ZORVA.PKG_ZORVA.Get_Empresa EMPRESA from dual",
         "select zorva_call('ZORVA.PKG_ZORVA.GET_EMPRESA') EMPRESA from dual"},
    Case{"routine with empty parentheses", "select zorva.pkg_zorva.get_empresa() from dual",
         "select zorva_call('ZORVA.PKG_ZORVA.GET_EMPRESA') from dual"},
    Case{"package without schema, as a synonym", "select pkg_erro.MENSAGEM_PKG(:m) mensagem from dual",
         "select zorva_call('ZORVA.PKG_ERRO.MENSAGEM_PKG', ?1) mensagem from dual"},
    Case{"schema-level function", "select zorva_mat.cnpj(:cnpj) \"valido\" from dual",
         "select zorva_call('ZORVA_MAT.CNPJ', ?1) \"valido\" from dual"},
    Case{"schema-level function without schema", "select cnpj(NVL(:c, 'x')) from dual",
         "select zorva_call('ZORVA_MAT.CNPJ', NVL(?1, 'x')) from dual"},
    Case{"a table named like a routine stays a table", "INSERT INTO cnpj (a) VALUES (1)", "INSERT INTO cnpj (a) VALUES (1)"},
    Case{"row source with TABLE()", "SELECT * FROM TABLE(ZORVA_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:a, 2)) t",
         "SELECT * FROM ZORVA_VEN__PKG_TABELA_PRECO__PPL_TABELA_PRECO(?1, 2) t"},
    Case{"row source without TABLE()", "SELECT VALOR FROM pkg_tabela_preco.ppl_tabela_preco(1, 2)",
         "SELECT VALOR FROM ZORVA_VEN__PKG_TABELA_PRECO__PPL_TABELA_PRECO(1, 2)"},
    Case{"NEXTVAL with schema", "SELECT ZORVA_FIN.SQ_TITULO.NEXTVAL SEQUENCIAL FROM DUAL",
         "SELECT zorva_nextval('ZORVA_FIN.SQ_TITULO') SEQUENCIAL FROM DUAL"},
    Case{"CURRVAL without schema", "SELECT sq_titulo.currval FROM DUAL", "SELECT zorva_currval('SQ_TITULO') FROM DUAL"},
    Case{"session functions", "SELECT SYSDATE - 30, UID, SESSIONTIMEZONE, CURRENT_DATE FROM DUAL",
         "SELECT zorva_subtract(zorva_sysdate(), 30), zorva_uid(), zorva_sessiontimezone(), zorva_sysdate() FROM DUAL"},
    Case{"USER inside a function call", "WHERE username = TRIM(User)", "WHERE username = TRIM(zorva_user())"},
    Case{"a column after a dot is a column", "SELECT t.user, t.sysdate FROM T t", "SELECT t.user, t.sysdate FROM T t"},
    Case{"DEFAULT SYSDATE", "CREATE TABLE T (D DATE DEFAULT SYSDATE)", "CREATE TABLE T (D DATE DEFAULT (zorva_sysdate()))"},
    Case{"DELETE without FROM", "delete zorva.zorva_session where name like '*BDE*%'",
         "delete FROM ZORVA__ZORVA_SESSION where name like '*BDE*%'"},
    Case{"DELETE FROM stays", "DELETE FROM T WHERE A = 1", "DELETE FROM T WHERE A = 1"},
    Case{"ON DELETE CASCADE stays", "CREATE TABLE T (A NUMBER REFERENCES U ON DELETE CASCADE)",
         "CREATE TABLE T (A NUMBER REFERENCES U ON DELETE CASCADE)"},
    Case{"FOR UPDATE dropped", "SELECT * FROM T WHERE A = 1 FOR UPDATE", "SELECT * FROM T WHERE A = 1 "},
    Case{"FOR UPDATE OF ... NOWAIT dropped", "SELECT * FROM T t FOR UPDATE OF t.A, t.B NOWAIT", "SELECT * FROM T t "},
    Case{"FOR UPDATE WAIT n dropped", "SELECT * FROM T FOR UPDATE WAIT 5", "SELECT * FROM T "},
    Case{"MINUS", "SELECT A FROM T MINUS SELECT A FROM U", "SELECT A FROM T EXCEPT SELECT A FROM U"},
    Case{"database link", "SELECT * FROM ZORVA_VEN.ITEM_PEDIDO_LOTE@MASTER i, abate@master a",
         "SELECT * FROM \"MASTER\".ZORVA_VEN__ITEM_PEDIDO_LOTE i, \"MASTER\".abate a"},
    Case{"global temporary table", "CREATE GLOBAL TEMPORARY TABLE ZORVA.K (A NUMBER) ON COMMIT PRESERVE ROWS",
         "CREATE TEMP TABLE IF NOT EXISTS ZORVA__K (A NUMBER) "},
    Case{"window function", "SELECT COUNT(1) OVER () TOTAL FROM T", "SELECT COUNT(1) OVER () TOTAL FROM T"},
    Case{"quoted schema", "SELECT * FROM \"ZORVA_FIS\".CTE", "SELECT * FROM ZORVA_FIS__CTE"},
    Case{"quoted table", "SELECT * FROM zorva_fis.\"CTE\" c", "SELECT * FROM \"ZORVA_FIS__CTE\" c"},
    Case{"quoted schema, table and column", "SELECT \"ZORVA_FIS\".\"CTE\".\"ID\" FROM DUAL",
         "SELECT \"ZORVA_FIS__CTE\".\"ID\" FROM DUAL"},
    Case{"blanks around the dot", "SELECT * FROM ZORVA_FIS . CTE, zorva_fis\n.cte", "SELECT * FROM ZORVA_FIS__CTE, ZORVA_FIS__CTE"},
    Case{"a quoted lower-case schema is another name", "SELECT * FROM \"zorva_fis\".CTE", "SELECT * FROM \"zorva_fis\".CTE"},
    Case{"alias with a quoted column", "SELECT c.\"Nome\" FROM T c", "SELECT c.\"Nome\" FROM T c"},
    Case{"q-quoted literal kept whole", "SELECT q'[it's ZORVA_FIS.CTE :x SYSDATE]' FROM DUAL",
         "SELECT 'it''s ZORVA_FIS.CTE :x SYSDATE' FROM DUAL"},
    Case{"q-quoted literal, other delimiters", "SELECT Q'{a}'||nq'!b'!'||q'<''>' FROM DUAL",
         "SELECT zorva_concat('a', 'b''', '''''') FROM DUAL"},
    Case{"q-quoted literal beside another keeps them apart", "SELECT q'[a]''b', ''FROM DUAL",
         "SELECT 'a' 'b', NULL FROM DUAL"},
    Case{"empty q-quoted literal is NULL", "SELECT q'()' FROM DUAL", "SELECT NULL FROM DUAL"},
    Case{"|| counts NULL as empty", "SELECT 'a' || NULL || 'b' FROM DUAL", "SELECT zorva_concat('a', NULL, 'b') FROM DUAL"},
    Case{"|| of a REPLACE call", "SELECT 'x' || REPLACE(A, '.', ',') || 'y' FROM T",
         "SELECT zorva_concat('x', REPLACE(A, '.', ','), 'y') FROM T"},
    Case{"|| binds like + and -", "SELECT X - 1 || Y * 2 + 3 FROM T", "SELECT zorva_concat(X - 1, Y * 2) + 3 FROM T"},
    Case{"|| of calls, cases and parentheses",
         "SELECT NVL(A, 'x') || CASE WHEN B = 1 THEN 'u' || B END || (C) FROM T",
         "SELECT zorva_concat(NVL(A, 'x'), CASE WHEN B = 1 THEN zorva_concat('u', B) END, (C)) FROM T"},
    Case{"|| inside arguments and after a comparison", "SELECT F(A || B, 1) FROM T WHERE N = t.A || :p",
         "SELECT F(zorva_concat(A, B), 1) FROM T WHERE N = zorva_concat(t.A, ?1)"},
    Case{"|| with routines and schema names", "SELECT zorva_mat.cnpj(X) || ZORVA_FIS.CTE.ID FROM ZORVA_FIS.CTE",
         "SELECT zorva_concat(zorva_call('ZORVA_MAT.CNPJ', X), ZORVA_FIS__CTE.ID) FROM ZORVA_FIS__CTE"},
    Case{"a date plus days stays a date", "SELECT SYSDATE + 1, TRUNC(SYSDATE) - 1 - D FROM T",
         "SELECT zorva_add(zorva_sysdate(), 1), zorva_subtract(zorva_subtract(TRUNC(zorva_sysdate()), 1), D) FROM T"},
    Case{"date literals and TO_DATE", "SELECT TO_DATE(:d, 'DD/MM/YYYY') + 30, DATE '2024-01-31' - 1 FROM DUAL",
         "SELECT zorva_add(TO_DATE(?1, 'DD/MM/YYYY'), 30), zorva_subtract(DATE '2024-01-31', 1) FROM DUAL"},
    Case{"arithmetic without dates stays SQLite's", "SELECT A + 1 - B * 2 FROM T", "SELECT A + 1 - B * 2 FROM T"},
    Case{"division is decimal, and two make no comment", "SELECT A / B, 10/4, 1//2 FROM T",
         "SELECT A * 1.0 /  B, 10* 1.0 / 4, 1* 1.0 / * 1.0 / 2 FROM T"},
    Case{"ORDER BY: NULLs last ascending, first descending",
         "SELECT A FROM T ORDER BY A, B DESC, C ASC /* x */, 2 NULLS FIRST",
         "SELECT A FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST, C ASC NULLS LAST /* x */, 2 NULLS FIRST"},
    Case{"ORDER BY in a subquery and a window",
         "SELECT * FROM (SELECT A, ROW_NUMBER() OVER (PARTITION BY B ORDER BY C DESC) R FROM T ORDER BY NVL(A, 0)) FOR UPDATE",
         "SELECT * FROM (SELECT A, ROW_NUMBER() OVER (PARTITION BY B ORDER BY C DESC NULLS FIRST) R FROM T ORDER BY NVL(A, 0) NULLS LAST) "},
    Case{"FOR UPDATE between literals leaves a blank", "SELECT 'a'FOR UPDATE", "SELECT 'a' "},
    Case{"FOR UPDATE OF quoted names SKIP LOCKED", "SELECT * FROM T t FOR UPDATE OF t.\"A\", B SKIP LOCKED",
         "SELECT * FROM T t "}),
    zorva::test::CaseName());

// Text that must never reach SQLite: each is refused, naming the statement.
struct Refused {
    const char* name;
    const char* sql;
};

void PrintTo(const Refused& r, std::ostream* os)
{
    *os << r.name;
}

class TranslatorRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(TranslatorRefuses, TheStatement)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    const QString sql = QString::fromUtf8(GetParam().sql);
    try {
        c->translate(sql);
        ADD_FAILURE() << "accepted: " << GetParam().sql;
    } catch (const DbError& e) {
        EXPECT_EQ(e.statement(), sql);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslatorRefuses, ::testing::Values(
    Refused{"DoubledColon", "SELECT '1' FROM DUAL WHERE X = ::y"},
    Refused{"LoneColon", "SELECT 1 FROM DUAL WHERE X = : y"},
    Refused{"WaitWithoutInterval", "SELECT 'a' FROM T FOR UPDATE WAIT 'b'"},
    Refused{"SkipWithoutLocked", "SELECT 'a' FROM T FOR UPDATE SKIP 'b'"},
    Refused{"OfWithoutName", "SELECT 'a' FROM T FOR UPDATE OF 'b'"},
    Refused{"TextAfterForUpdate", "SELECT 'a' FROM T FOR UPDATE NOWAIT 'b'"},
    Refused{"UnterminatedQQuote", "SELECT q'[abc]x' FROM DUAL"},
    Refused{"UnterminatedLiteral", "SELECT A FROM T ORDER BY 'x"},
    Refused{"UnterminatedLiteralEndingInAQuotePair", "SELECT 'it''"},
    Refused{"TextBeforeView", "CREATE 'x' VIEW V AS SELECT 1 A FROM DUAL"},
    Refused{"TextInsideTheTemporaryTableHead", "CREATE GLOBAL TEMPORARY 'x' TABLE T (A NUMBER)"}),
    zorva::test::CaseName());

TEST(TranslatorErrors, ANulByteIsRefusedNotCut)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE T (A NUMBER)"));
    c->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    c->execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    for (const QString& sql : {QStringLiteral("DELETE FROM T") + QChar(0) + QStringLiteral(" WHERE A = 1"),
                               QStringLiteral("DELETE FROM T WHERE A = '1") + QChar(0) + QStringLiteral("'")}) {
        EXPECT_THROW(c->execute(sql), DbError);
        EXPECT_THROW(Query::run(*c, sql), DbError);
    }
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
}

TEST(TranslatorErrors, AQuotedViewNameRunsNoSecondStatement)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE T (A NUMBER)"));
    c->execute(QStringLiteral("CREATE OR REPLACE VIEW \";DROP TABLE T;--\" AS SELECT A FROM T"));
    c->execute(QStringLiteral("CREATE OR REPLACE VIEW \";DROP TABLE T;--\" AS SELECT A + 1 B FROM T"));
    c->execute(QStringLiteral("CREATE OR REPLACE VIEW \"X\"\";DROP TABLE T;--\" AS SELECT A FROM T"));
    c->execute(QStringLiteral("CREATE OR REPLACE VIEW \"X\"\";DROP TABLE T;--\" AS SELECT A FROM T"));
    c->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT B FROM \";DROP TABLE T;--\"")).toInt(), 2);
}

TEST(TranslatorErrors, AQuotedTableNameGetsItsColumnRules)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE \"ZORVA_FIS\".\"NOTA\" (NOME VARCHAR2(3), VALOR NUMBER(5,2))"));
    c->execute(QStringLiteral("CREATE TABLE \"Livre\" (NOME VARCHAR2(3))"));
    EXPECT_THROW(c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.NOTA (NOME) VALUES ('longo')")), DbError);
    EXPECT_THROW(c->execute(QStringLiteral("INSERT INTO \"Livre\" (NOME) VALUES ('longo')")), DbError);
    c->execute(QStringLiteral("INSERT INTO ZORVA_FIS.NOTA (NOME, VALOR) VALUES ('abc', 1.005)"));
    EXPECT_DOUBLE_EQ(Query::scalar(*c, QStringLiteral("SELECT VALOR FROM ZORVA_FIS.NOTA")).toDouble(), 1.01);
}

TEST(TranslatorErrors, NameTheStatement)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    const std::vector<QString> refused = {
        QStringLiteral("SELECT * FROM T@NOWHERE"),              // link not attached
        QStringLiteral("SELECT * FROM T WHERE"),                // SQLite cannot parse it
        QStringLiteral("SELECT 1 FROM DUAL; SELECT 2 FROM DUAL"), // one statement per query
        QStringLiteral("BEGIN IF 1 = 1 THEN NULL; END IF; END;"),  // control flow
        QStringLiteral("BEGIN zorva.pkg_nada.faz(:a); END;"),     // unknown procedure
        QStringLiteral("DECLARE x NUMBER; BEGIN NULL; END;"),
    };
    for (const QString& sql : refused) {
        try {
            Query q(*c, sql);
            q.exec();
            ADD_FAILURE() << "accepted: " << sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.statement(), sql) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST(TranslatorErrors, LinkNamesAreCheckedNotSpliced)
{
    auto c = Connection::open(QStringLiteral(":memory:"));
    EXPECT_THROW(c->attachLink(QStringLiteral("MASTER\"; DROP TABLE X; --"), QStringLiteral(":memory:")), DbError);
    EXPECT_FALSE(c->hasLink(QStringLiteral("MASTER")));
}

} // namespace
} // namespace zorva::db

namespace zorva::db {
namespace {

// What the rewritten operators give back, run on the database.
class OracleOperators : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = Connection::open(QStringLiteral(":memory:"));
        c->execute(QStringLiteral("CREATE TABLE T (ID NUMBER, NOME VARCHAR2(10), D DATE)"));
        c->execute(QStringLiteral("INSERT INTO T VALUES (1, 'b', TO_DATE('10/01/2024', 'DD/MM/YYYY'))"));
        c->execute(QStringLiteral("INSERT INTO T VALUES (2, NULL, NULL)"));
        c->execute(QStringLiteral("INSERT INTO T VALUES (3, 'a', TO_DATE('05/01/2024', 'DD/MM/YYYY'))"));
    }

    QStringList column(const QString& sql)
    {
        Query q(*c, sql);
        q.exec();
        QStringList out;
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("null") : q.value(0).toString());
        return out;
    }

    std::unique_ptr<Connection> c;
};

TEST_F(OracleOperators, ConcatenationCountsNullAsEmptyText)
{
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT 'a' || NULL || 'b' FROM DUAL")).toString(), QStringLiteral("ab"));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT 'a' || '' || :x FROM DUAL")).toString(), QStringLiteral("a"));
    EXPECT_TRUE(Query::scalar(*c, QStringLiteral("SELECT NULL || '' FROM DUAL")).isNull());
    EXPECT_EQ(column(QStringLiteral("SELECT ID || '-' || NOME FROM T ORDER BY ID")), QStringList({"1-b", "2-", "3-a"}));
    EXPECT_EQ(Query::scalar(*c, QStringLiteral("SELECT 1 + 2 || 'x' FROM DUAL")).toString(), QStringLiteral("3x"));
}

TEST_F(OracleOperators, OrderByPutsNullsWhereOracleDoes)
{
    EXPECT_EQ(column(QStringLiteral("SELECT NOME FROM T ORDER BY NOME")), QStringList({"a", "b", "null"}));
    EXPECT_EQ(column(QStringLiteral("SELECT NOME FROM T ORDER BY NOME DESC")), QStringList({"null", "b", "a"}));
    EXPECT_EQ(column(QStringLiteral("SELECT NOME FROM T ORDER BY NOME NULLS FIRST")), QStringList({"null", "a", "b"}));
    EXPECT_EQ(column(QStringLiteral("SELECT NOME FROM (SELECT NOME FROM T ORDER BY D DESC)")).value(0),
              QStringLiteral("null"));
}

TEST_F(OracleOperators, DateArithmeticKeepsDates)
{
    const QDateTime now = Query::scalar(*c, QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    const QVariant tomorrow = Query::scalar(*c, QStringLiteral("SELECT SYSDATE + 1 FROM DUAL"));
    ASSERT_EQ(tomorrow.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(tomorrow.toDateTime().date(), now.date().addDays(1));
    const QVariant before = Query::scalar(*c, QStringLiteral("SELECT TO_DATE('01/03/2024', 'DD/MM/YYYY') - 1 FROM DUAL"));
    ASSERT_EQ(before.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(before.toDateTime().date(), QDate(2024, 2, 29));
    // a date minus a date, stored or computed, is a number of days
    EXPECT_DOUBLE_EQ(Query::scalar(*c, QStringLiteral("SELECT TO_DATE('15/01/2024', 'DD/MM/YYYY') - D FROM T WHERE ID = 3")).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(Query::scalar(*c, QStringLiteral("SELECT TRUNC(D) - TO_DATE('01/01/2024', 'DD/MM/YYYY') FROM T WHERE ID = 1")).toDouble(), 9.0);
    EXPECT_EQ(column(QStringLiteral("SELECT ID FROM T WHERE D < SYSDATE - 30 ORDER BY ID")), QStringList({"1", "3"}));
    EXPECT_TRUE(Query::scalar(*c, QStringLiteral("SELECT SYSDATE + NULL FROM DUAL")).isNull());
}

} // namespace
} // namespace zorva::db
