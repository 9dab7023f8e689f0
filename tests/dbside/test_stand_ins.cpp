// The stand-ins of the stored routines, called the way the module calls them.
#include "database/TestDatabase.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/routines/StandIns.h"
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

} // namespace
} // namespace zorva::dbside
