// The stand-ins of the stored routines, called the way the module calls them.
#include "database/TestDatabase.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/routines/StandIns.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace zorva::dbside {
namespace {

std::string text(const QVariant& v)
{
    return v.isNull() ? "<null>" : v.toString().toStdString();
}

TEST(PkgZorva, CompanyOfTheSession)
{
    test::TestDatabase db;
    db.exec(QStringLiteral("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;"), {{"empresa", 12}});
    EXPECT_EQ(db.scalar(QStringLiteral("select ZORVA.PKG_ZORVA.Get_Empresa EMPRESA from dual")).toInt(), 12);
    test::TestDatabase other(QStringLiteral("Other"));
    EXPECT_EQ(other.scalar(QStringLiteral("select ZORVA.PKG_ZORVA.Get_Empresa EMPRESA from dual")).toInt(), kDemoCompany)
        << "another session keeps its own company";
}

TEST(PkgZorva, RightsAllowUnlessForbidden)
{
    test::TestDatabase db;
    const QString rights = QStringLiteral(
        "SELECT NVL(zorva.pkg_zorva.get_NO_INSERT,0) NO_INSERT, NVL(zorva.pkg_zorva.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(zorva.pkg_zorva.get_NO_DELETE,0) NO_DELETE from DUAL");
    auto read = [&] {
        db::Query q(db, rights);
        q.exec();
        q.next();
        return QStringLiteral("%1%2%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt()).toStdString();
    };
    EXPECT_EQ(read(), "000");
    db.connection().setSessionValue(QLatin1String(kSessionNoUpdate), 1);
    EXPECT_EQ(read(), "010");
}

TEST(PkgErro, WordsApplicationErrorsOnly)
{
    test::TestDatabase db;
    const std::vector<std::pair<QString, std::string>> cases = {
        {QStringLiteral("ORA-20001: Cliente bloqueado para faturamento\nORA-06512: at \"ZORVA.PKG\", line 10"),
         "Cliente bloqueado para faturamento"},
        {QStringLiteral("ORA-00001: unique constraint (ZORVA_FIS.PK_CTE) violated"), "<null>"},
        {QStringLiteral(""), "<null>"},
    };
    for (const auto& [message, wording] : cases) {
        EXPECT_EQ(text(db.scalar(QStringLiteral("select zorva.pkg_erro.mensagem_erro(:1) mensagem from dual"), {{"1", message}})), wording);
        EXPECT_EQ(text(db.scalar(QStringLiteral("select zorva.pkg_erro.MENSAGEM_PKG(:mensagem) mensagem from dual"), {{"mensagem", message}})), wording);
    }
}

TEST(PkgInconsistenciaContabil, RecordsThePendingListAndResets)
{
    test::TestDatabase db;
    const QString pending = QStringLiteral("ZORVA_FIS.INCONSISTENCIA_CONTABIL_TMP");
    db.insert(pending, {{"CODIGO_EMPRESA", 1}, {"DATA", QDateTime(QDate(2024, 5, 2), QTime(0, 0))}, {"ESPECIE", "CTE"},
                        {"DESCRICAO_ERRO", "Conta contábil inexistente"}});
    db.exec(QStringLiteral("BEGIN ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), QStringLiteral("ESPECIE = 'CTE'")), 1);
    EXPECT_EQ(db.count(pending), 0);

    db.insert(pending, {{"ESPECIE", "NFE"}});
    db.exec(QStringLiteral("begin ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
                           "delete ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; end;"));
    EXPECT_EQ(db.count(pending), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
}

TEST(BaseSchemaRoutines, Functions)
{
    test::TestDatabase db;
    db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "A"}});
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"ZORVA.permissao_empresa(1)", "1"},
        {"ZORVA.permissao_empresa(2)", "0"},
        {"zorva.so_numero('12.345.678/0001-95')", "12345678000195"},
        {"zorva.so_numero('abc')", "<null>"},
        {"zorva_mat.cnpj('11.222.333/0001-81')", "S"},
        {"zorva_mat.cnpj('11222333000181')", "S"},
        {"zorva_mat.cnpj('11.222.333/0001-82')", "N"},
        {"zorva_mat.cnpj('123')", "N"},
        {"zorva_mat.cnpj(NULL)", "N"},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(text(db.scalar(QStringLiteral("SELECT %1 FROM DUAL").arg(QLatin1String(call)))), expected) << call;
}

TEST(BaseSchemaRoutines, NlsParametersAreRecorded)
{
    test::TestDatabase db;
    db.exec(QStringLiteral("BEGIN ZORVA.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(db.connection().sessionValue(QLatin1String(kSessionNlsParameters)).toInt(), 1);
}

// The documents as the screens show them: a mask only where the digits fill it.
struct CasoFormata {
    const char* nome;
    const char* sql;
    const char* esperado;
};

class FormataDocumentos : public ::testing::TestWithParam<CasoFormata> {};

TEST_P(FormataDocumentos, MasksWhatFitsAndLeavesTheRestAsTyped)
{
    test::TestDatabase db;
    EXPECT_EQ(text(db.scalar(QString::fromUtf8(GetParam().sql))), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FormataDocumentos,
    ::testing::Values(
        CasoFormata{"cpf", "SELECT ZORVA.FORMATA_CPF('98765432100') FROM DUAL", "987.654.321-00"},
        CasoFormata{"cnpj", "SELECT ZORVA.FORMATA_CNPJ('11222333000181') FROM DUAL", "11.222.333/0001-81"},
        CasoFormata{"cnpj_ja_pontuado", "SELECT ZORVA.FORMATA_CNPJ('11.222.333/0001-81') FROM DUAL", "11.222.333/0001-81"},
        CasoFormata{"cnpj_curto", "SELECT ZORVA.FORMATA_CNPJ('1122233') FROM DUAL", "1122233"},
        CasoFormata{"nulo", "SELECT ZORVA.FORMATA_CPF(NULL) FROM DUAL", "<null>"},
        CasoFormata{"inscricao_sc", "SELECT ZORVA.FORMATA_RG_INSCRICAO('255123456', 'J', 'SC') FROM DUAL", "255.123.456"},
        CasoFormata{"inscricao_sp", "SELECT ZORVA.FORMATA_RG_INSCRICAO('110444555111', 'J', 'SP') FROM DUAL", "110.444.555.111"},
        CasoFormata{"inscricao_pr", "SELECT ZORVA.FORMATA_RG_INSCRICAO('9022233344', 'J', 'PR') FROM DUAL", "90222333-44"},
        CasoFormata{"inscricao_rs", "SELECT ZORVA.FORMATA_RG_INSCRICAO('0963334440', 'J', 'RS') FROM DUAL", "096/3334440"},
        CasoFormata{"outro_estado", "SELECT ZORVA.FORMATA_RG_INSCRICAO('123456', 'J', 'AM') FROM DUAL", "123456"},
        CasoFormata{"pessoa_fisica", "SELECT ZORVA.FORMATA_RG_INSCRICAO('1234567', 'F', 'SC') FROM DUAL", "1234567"}),
    zorva::test::CaseName());

} // namespace
} // namespace zorva::dbside
