// The access key the database presents for a CT-e: built from the CT-e's own fields by the public
// rule while the CT-e is in typing, its numeric code drawn once and kept, fixed once it left typing.
#include "pkg_cte_fixture.h"

#include "dbside/Database.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace zorva::dbside::pkg_cte_test {
namespace {

// The public rule's check digit, written out on its own: weights 2 to 9 from the right.
int digitoEsperado(const QString& corpo)
{
    int soma = 0;
    for (int i = 0; i < corpo.size(); ++i)
        soma += corpo.at(corpo.size() - 1 - i).digitValue() * (2 + i % 8);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The fields a key encodes, read back from it.
struct ChaveLida {
    QString uf, anoMes, cnpj, modelo, serie, numero, forma, codigo;
    int digito = -1;
};

ChaveLida ler(const QString& chave)
{
    EXPECT_EQ(chave.size(), 44) << chave.toStdString();
    ChaveLida c{chave.mid(0, 2), chave.mid(2, 4), chave.mid(6, 14), chave.mid(20, 2), chave.mid(22, 3),
                chave.mid(25, 9), chave.mid(34, 1), chave.mid(35, 8), chave.mid(43, 1).toInt()};
    EXPECT_EQ(c.digito, digitoEsperado(chave.left(43))) << chave.toStdString();
    return c;
}

class Chave : public PkgCteTest {
protected:
    // A CT-e in typing of Santa Catarina, emitted in March 2025.
    void emDigitacao(qint64 id, const test::Values& extra = {})
    {
        cte(id, test::Com({{"SITUACAO", "D"}, {"EMITENTE_UF_CODIGO_IBGE", 42},
                           {"DATA_EMISSAO", QDateTime(QDate(2025, 3, 14), QTime(9, 30))},
                           {"EMITENTE_CNPJ", "11.222.333/0001-81"}, {"MODELO_DOCUMENTO_FISCAL", 57}, {"SERIE", 1},
                           {"NUMERO_DOCUMENTO", 4321}, {"FORMA_EMISSAO", 1}},
                          extra));
    }
    QString chave(qint64 id) { return column(id, QStringLiteral("CHAVE_ACESSO")).toString(); }
    void atualiza(qint64 id, const QString& coluna, const QVariant& valor)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET %1 = :v WHERE ID_CTE = :id").arg(coluna), {{"v", valor}, {"id", id}});
    }
};

TEST_F(Chave, EncodesTheCtesOwnFieldsWithItsCheckDigit)
{
    emDigitacao(1);
    const QString k = chave(1);
    const ChaveLida lida = ler(k);
    EXPECT_EQ(lida.uf, "42");
    EXPECT_EQ(lida.anoMes, "2503");
    EXPECT_EQ(lida.cnpj, "11222333000181");
    EXPECT_EQ(lida.modelo, "57");
    EXPECT_EQ(lida.serie, "001");
    EXPECT_EQ(lida.numero, "000004321");
    EXPECT_EQ(lida.forma, "1");
    EXPECT_GT(lida.codigo.toInt(), 0);
    EXPECT_EQ(column(1, QStringLiteral("CHAVE_ACESSO_DV")).toInt(), lida.digito);
    // What the TX2 reads: the view's key, its numeric code and its digit.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CHAVE_ACESSO || '/' || CCT || '/' || CHAVE_ACESSO_DV FROM ZORVA_FIS.V_CTE WHERE ID_CTE = 1")).toString(),
              k + "/" + lida.codigo + "/" + QString::number(lida.digito));
}

// The key follows its fields while the CT-e is in typing, with the same numeric code; other
// changes leave it alone.
TEST_F(Chave, FollowsItsFieldsKeepingTheNumericCode)
{
    emDigitacao(1);
    const ChaveLida antes = ler(chave(1));
    struct Caso {
        const char* coluna;
        QVariant valor;
        const char* campo; // what changes in the key (empty: nothing)
    };
    const Caso casos[] = {
        {"OBSERVACOES_GERAIS", QStringLiteral("sem efeito"), ""},
        {"FORMA_EMISSAO", 5, "forma"},
        {"NUMERO_DOCUMENTO", 4322, "numero"},
        {"SERIE", 2, "serie"},
        {"DATA_EMISSAO", QDateTime(QDate(2025, 4, 1), QTime(8, 0)), "anoMes"},
    };
    QString anterior = chave(1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.coluna);
        atualiza(1, QString::fromLatin1(caso.coluna), caso.valor);
        const QString agora = chave(1);
        EXPECT_EQ(ler(agora).codigo, antes.codigo) << "the numeric code is drawn once";
        if (*caso.campo)
            EXPECT_NE(agora, anterior);
        else
            EXPECT_EQ(agora, anterior);
        anterior = agora;
    }
    EXPECT_EQ(ler(anterior).forma, "5") << "a contingency changes the emission-mode digit";
}

TEST_F(Chave, StaysOnceTheCteLeftTyping)
{
    for (const char* situacao : {"P", "A", "C"}) {
        SCOPED_TRACE(situacao);
        const qint64 id = situacao[0];
        emDigitacao(id);
        const QString k = chave(id);
        atualiza(id, QStringLiteral("SITUACAO"), QString::fromLatin1(situacao));
        atualiza(id, QStringLiteral("NUMERO_DOCUMENTO"), 9999);
        atualiza(id, QStringLiteral("FORMA_EMISSAO"), 5);
        EXPECT_EQ(chave(id), k);
    }
}

TEST_F(Chave, NoKeyWhileAFieldItNeedsIsMissing)
{
    const char* colunas[] = {"EMITENTE_UF_CODIGO_IBGE", "DATA_EMISSAO", "EMITENTE_CNPJ", "NUMERO_DOCUMENTO"};
    qint64 id = 0;
    for (const char* coluna : colunas) {
        SCOPED_TRACE(coluna);
        emDigitacao(++id, {{coluna, QVariant()}});
        EXPECT_TRUE(column(id, QStringLiteral("CHAVE_ACESSO")).isNull());
        EXPECT_TRUE(column(id, QStringLiteral("CHAVE_ACESSO_DV")).isNull());
    }
}

// Two CT-es of the same fields (a copy before its number changes) draw codes of their own.
TEST_F(Chave, ACopyDrawsItsOwnNumericCode)
{
    emDigitacao(1);
    emDigitacao(2, {{"SERIE", 2}});
    atualiza(2, QStringLiteral("SERIE"), 1);
    EXPECT_NE(chave(1), chave(2));
}

// The numeric code is the issuer's random choice, never the CT-e's number: a draw that gives the
// number (or a value of more than eight digits) is drawn again, and a number later changed to the
// code's value gets a code of its own.
class ChaveSorteada : public Chave {
protected:
    void SetUp() override
    {
        pkg_cte::setSorteioCodigo([this](qint64, int) { return sorteios.empty() ? qint64(55555555) : sorteios.takeFirst(); });
    }
    void TearDown() override { test::sorteioDeTeste(); }
    QList<qint64> sorteios;
};

TEST_F(ChaveSorteada, NeverTheCtesNumber)
{
    sorteios = {4321, 100000000, 0, 87654321};
    emDigitacao(1);
    const QString k = chave(1);
    // 42 2503 11222333000181 57 001 000004321 1 87654321: weights 2..9 from the right give 606,
    // 606 = 11 x 55 + 1, and a remainder below 2 gives the digit 0.
    EXPECT_EQ(k, "42250311222333000181570010000043211876543210");
    EXPECT_TRUE(sorteios.isEmpty());

    sorteios = {87654322, 11111111};
    atualiza(1, QStringLiteral("NUMERO_DOCUMENTO"), 87654321);
    const ChaveLida lida = ler(chave(1));
    EXPECT_EQ(lida.numero, "087654321");
    EXPECT_EQ(lida.codigo, "87654322") << "a number equal to the code draws a new code";

    atualiza(1, QStringLiteral("NUMERO_DOCUMENTO"), 4321);
    EXPECT_EQ(ler(chave(1)).codigo, "87654322") << "any other later save keeps it";
}

// A key once given keeps its code while its number stays, even a code equal to the number (an
// imported CT-e's key, or one made before codes were drawn): only a new number draws again.
TEST_F(ChaveSorteada, AKeyWhoseNumberStaysIsKept)
{
    // 42 2503 11222333000181 57 001 000004321 1 00004321: weights 2..9 from the right give 406,
    // 406 = 11 x 36 + 10, digit 11 - 10 = 1.
    const QString dada = QStringLiteral("42250311222333000181570010000043211000043211");
    emDigitacao(1, {{"CHAVE_ACESSO", dada}});
    EXPECT_EQ(chave(1), dada);
    atualiza(1, QStringLiteral("OBSERVACOES_GERAIS"), QStringLiteral("outra gravação"));
    EXPECT_EQ(chave(1), dada);
    sorteios = {22223333};
    atualiza(1, QStringLiteral("NUMERO_DOCUMENTO"), 4322);
    EXPECT_EQ(ler(chave(1)).codigo, "00004321") << "a code that differs from the new number is kept";
}

// Drawn, not derived: the same CT-e id in two databases gets two codes (equal by chance once in
// a hundred million).
TEST(ChaveAleatoria, TheSameIdInTwoDatabasesDrawsTwoCodes)
{
    registerPkgCte(db::RoutineRegistry::global());
    QStringList codigos;
    for (int i = 0; i < 2; ++i) {
        test::TestDatabase db;
        pkg_cte::setSorteioCodigo({});
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  {{"ID_CTE", 1}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"}, {"EMITENTE_UF_CODIGO_IBGE", 42},
                   {"DATA_EMISSAO", QDateTime(QDate(2025, 3, 14), QTime(9, 30))}, {"EMITENTE_CNPJ", "11222333000181"},
                   {"SERIE", 1}, {"NUMERO_DOCUMENTO", 1}, {"FORMA_EMISSAO", 1}});
        codigos << db.scalar(QStringLiteral("SELECT SUBSTR(CHAVE_ACESSO, 36, 8) FROM ZORVA_FIS.CTE")).toString();
    }
    test::sorteioDeTeste();
    ASSERT_EQ(codigos[0].size(), 8);
    EXPECT_NE(codigos[0], codigos[1]);
}

// Every CT-e of the demo has a valid key of its own fields.
TEST(ChaveDemo, EveryDemoCteHasAValidKeyOfItsOwnFields)
{
    QTemporaryDir dir;
    auto c = createDatabase(dir.filePath(QStringLiteral("demo.db")), QStringLiteral("chave"));
    db::Query q(*c, QStringLiteral("SELECT ID_CTE, CHAVE_ACESSO, EMITENTE_UF_CODIGO_IBGE, TO_CHAR(DATA_EMISSAO, 'YYMM'), "
                                   "ZORVA.SO_NUMERO(EMITENTE_CNPJ), SERIE, NUMERO_DOCUMENTO, NVL(FORMA_EMISSAO, 1) "
                                   "FROM ZORVA_FIS.CTE ORDER BY ID_CTE"));
    q.exec();
    int lidas = 0;
    while (q.next()) {
        ++lidas;
        SCOPED_TRACE(q.value(0).toLongLong());
        const ChaveLida k = ler(q.value(1).toString());
        EXPECT_EQ(k.uf, q.value(2).toString());
        EXPECT_EQ(k.anoMes, q.value(3).toString());
        EXPECT_EQ(k.cnpj, q.value(4).toString().rightJustified(14, QLatin1Char('0')));
        EXPECT_EQ(k.serie.toInt(), q.value(5).toInt());
        EXPECT_EQ(k.numero.toLongLong(), q.value(6).toLongLong());
        EXPECT_EQ(k.forma.toInt(), q.value(7).toInt());
    }
    EXPECT_GT(lidas, 0);
}

} // namespace
} // namespace zorva::dbside::pkg_cte_test
