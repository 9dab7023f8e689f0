#include "shell/U_FuncoesBD.h"

#include "interaction/ScriptedInteraction.h"
#include "database/TestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace zorva;

namespace {

class FuncoesBD : public ::testing::Test {
protected:
    void empresas()
    {
        db.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Transportes São João"},
                                        {"UF", "PR"}, {"CGC", "01234"}, {"CODIGO_INDICE", 5},
                                        {"RAMO_ATIVIDADE", "Transporte rodoviário"}});
        db.insert("ZORVA_FIS.EMPRESA",
                  {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Beta"}, {"UF", "SC"}, {"CGC", "5678"}});
        db.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 12}, {"RAZAO_SOCIAL", "O'Brien Ltda"}});
    }

    test::TestDatabase db;
};

QString excecao(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST_F(FuncoesBD, BuscaValorCampoFindsOneColumnByKey)
{
    empresas();
    db.insert("ZORVA.CONFIG_ZORVA", {{"UTILIZA_WEBSERVICE_CEP", "1"}});
    db.insert("ZORVA_FIS.CTE", {{"ID_CTE", 7}, {"DATA_EMISSAO", QDate(2024, 3, 1)}});
    struct Caso {
        const char* tabela;
        const char* campo;
        const char* chave;
        const char* condicao;
        QVariant valor;
        QVariant esperado;
    };
    const Caso casos[] = {
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 2, "Beta"},
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", "2", "Beta"},
        // the key's text meets a number column as a number
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", "02", "Beta"},
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 99, QVariant()},
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'SC'", 2, "Beta"},
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'PR'", 2, QVariant()},
        // the condition stays inside its parentheses: its OR cannot widen the key
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'PR' OR 1 = 1", 2, "Beta"},
        // the key is a value, never SQL
        {"ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", "2 OR 1 = 1", QVariant()},
        {"ZORVA_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "", "O'Brien Ltda", 12},
        // text columns compare as text: leading zeros matter
        {"ZORVA_FIS.EMPRESA", "CODIGO_EMPRESA", "CGC", "", "01234", 1},
        {"ZORVA_FIS.EMPRESA", "CODIGO_EMPRESA", "CGC", "", "1234", QVariant()},
        {"ZORVA_FIS.EMPRESA", "CODIGO_EMPRESA", "CGC", "", 5678, 2},
        // the single settings row is reached with the key column "1" and the key "1"
        {"ZORVA.CONFIG_ZORVA", "UTILIZA_WEBSERVICE_CEP", "1", "", "1", "1"},
        {"ZORVA_FIS.CTE", "ID_CTE", "DATA_EMISSAO", "", QDate(2024, 3, 1), 7},
        {"ZORVA_FIS.CTE", "ID_CTE", "DATA_EMISSAO", "", QDate(2024, 3, 2), QVariant()},
    };
    for (const Caso& c : casos) {
        const QVariant valor = BuscaValorCampo(c.tabela, c.campo, c.chave, c.condicao, c.valor);
        EXPECT_EQ(valor.toString(), c.esperado.toString())
            << c.campo << " by " << c.chave << " = " << c.valor.toString().toStdString() << " / "
            << c.condicao;
        EXPECT_EQ(valor.isNull(), c.esperado.isNull()) << c.valor.toString().toStdString();
    }
}

TEST_F(FuncoesBD, BuscaValorCampoPropagatesDatabaseErrors)
{
    EXPECT_THROW(BuscaValorCampo("ZORVA_FIS.EMPRESA", "NAO_EXISTE", "CODIGO_EMPRESA", "", 1),
                 db::DbError);
}

TEST_F(FuncoesBD, BuscaCamposRegistroGivesEveryColumnAsText)
{
    empresas();
    const auto registro = BuscaCamposRegistro("ZORVA_FIS.EMPRESA", "RAZAO_SOCIAL, CODIGO_INDICE, UF",
                                              "CODIGO_EMPRESA", "", 12);
    ASSERT_TRUE(registro);
    ASSERT_EQ(registro->Names(), QStringList({"RAZAO_SOCIAL", "CODIGO_INDICE", "UF"}));
    EXPECT_EQ(registro->ParamByName("RAZAO_SOCIAL").AsString(), "O'Brien Ltda");
    EXPECT_EQ(registro->ParamByName("RAZAO_SOCIAL").DataType(), db::FieldType::String);
    EXPECT_EQ(registro->ParamByName("CODIGO_INDICE").DataType(), db::FieldType::Integer);
    // Nulls come back as empty texts
    EXPECT_EQ(registro->ParamByName("CODIGO_INDICE").AsString(), "");
    EXPECT_EQ(registro->ParamByName("UF").AsString(), "");

    const auto primeira = BuscaCamposRegistro("ZORVA_FIS.EMPRESA", "CODIGO_INDICE", "RAZAO_SOCIAL",
                                              "UF = 'PR'", "Transportes São João");
    ASSERT_TRUE(primeira);
    EXPECT_EQ(primeira->ParamByName("CODIGO_INDICE").AsString(), "5");

    EXPECT_FALSE(BuscaCamposRegistro("ZORVA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", 99));
    EXPECT_FALSE(BuscaCamposRegistro("ZORVA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "UF = 'SC'", 1));
}

TEST_F(FuncoesBD, ValorConfiguracaoReadsTheSingleSettingsRow)
{
    EXPECT_TRUE(ValorConfiguracao("mascara_cnpj").isNull()) << "no settings row yet";
    db.insert("ZORVA.CONFIG_ZORVA", {{"MASCARA_CNPJ", "99.999.999/9999-99;0"}, {"MOEDA_NACIONAL", 3}});
    EXPECT_EQ(ValorConfiguracao("mascara_cnpj").toString(), "99.999.999/9999-99;0");
    EXPECT_EQ(ValorConfiguracao("MOEDA_NACIONAL").toInt(), 3);
    EXPECT_TRUE(ValorConfiguracao("UTILIZA_WEBSERVICE_CEP").isNull());
    EXPECT_THROW(ValorConfiguracao("NAO_EXISTE"), db::DbError);
}

TEST_F(FuncoesBD, ProximoValorSequenciaAdvancesOrNamesTheMissingSequence)
{
    EXPECT_EQ(ProximoValorSequencia("ZORVA_FIS.SQ_CTE"), 1);
    EXPECT_EQ(ProximoValorSequencia("  zorva_fis.sq_cte  "), 2);

    const std::pair<const char*, QString> falhas[] = {
        {"  ZORVA.SQ_NAO_EXISTE ", "Sequence ZORVA.SQ_NAO_EXISTE não existe!"},
        {"ZORVA_FIS.EMPRESA", "Sequence ZORVA_FIS.EMPRESA não existe!"},
        {"", "Sequence  não existe!"},
    };
    for (const auto& [nome, mensagem] : falhas)
        EXPECT_EQ(excecao([&nome = nome] { ProximoValorSequencia(nome); }), mensagem) << nome;
}

TEST_F(FuncoesBD, ProximoCodigoTabelaIsTheGreatestPlusOneOrZeroOnFailure)
{
    EXPECT_EQ(ProximoCodigoTabela("CODIGO_EMPRESA", "ZORVA_FIS.EMPRESA"), 1) << "empty table";
    empresas();
    const std::tuple<const char*, const char*, qint64> casos[] = {
        {"CODIGO_EMPRESA", "ZORVA_FIS.EMPRESA", 13},
        {" CODIGO_EMPRESA ", " ZORVA_FIS.EMPRESA ", 13},
        {"CODIGO_EMPRESA", "ZORVA_FIS.NAO_EXISTE", 0},
        {"NAO_EXISTE", "ZORVA_FIS.EMPRESA", 0},
    };
    for (const auto& [campo, tabela, esperado] : casos)
        EXPECT_EQ(ProximoCodigoTabela(campo, tabela), esperado) << campo << " " << tabela;
}

TEST_F(FuncoesBD, AbreConsultaHandsTheOpenQueryToTheCaller)
{
    empresas();
    std::unique_ptr<db::Dataset> consulta;
    db::Dataset& aberta =
        AbreConsulta(consulta, "select RAZAO_SOCIAL from ZORVA_FIS.EMPRESA\nwhere UF = 'SC'");
    EXPECT_EQ(&aberta, consulta.get());
    EXPECT_TRUE(aberta.Active());
    EXPECT_EQ(aberta.RecordCount(), 1);
    EXPECT_EQ(aberta.FieldByName("RAZAO_SOCIAL").AsString(), "Beta");

    EXPECT_THROW(AbreConsulta(consulta, "select NAO_EXISTE from ZORVA_FIS.EMPRESA"), db::DbError);
}

TEST_F(FuncoesBD, ServerClockFollowsTheDatabase)
{
    db.connection().setClockOffset(5 * 3600);
    const qint64 adiante = QDateTime::currentDateTime().secsTo(DataHoraServidor());
    EXPECT_NEAR(double(adiante), 5 * 3600.0, 60.0);
}

TEST_F(FuncoesBD, SessionUserAndCompany)
{
    empresas();
    EXPECT_EQ(UsuarioBanco(), "DEMO");
    db.connection().setSessionUser("fulano");
    EXPECT_EQ(UsuarioBanco(), "FULANO");
    db.insert("ALL_USERS", {{"USERNAME", "FULANO"}, {"USER_ID", 42}});
    EXPECT_EQ(CodigoUsuarioBanco(), 42);

    EXPECT_EQ(EmpresaAtual(), 1);
    db.exec("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;", {{"empresa", 12}});
    EXPECT_EQ(EmpresaAtual(), 12);
}

TEST_F(FuncoesBD, CompanyNameAndActivity)
{
    empresas();
    const std::tuple<qint64, QString, QString> casos[] = {
        {0, "<Todas>", ""},
        {-3, "<Todas>", ""},
        {1, "TRANSPORTES SÃO JOÃO", "Transporte rodoviário"},
        {2, "BETA", ""},
        {99, "", ""},
    };
    for (const auto& [empresa, nome, ramo] : casos) {
        EXPECT_EQ(NomeEmpresa(empresa), nome) << empresa;
        EXPECT_EQ(RamoAtividadeEmpresa(empresa), ramo) << empresa;
    }
}

TEST_F(FuncoesBD, NomeBaseDadosIsTheFirstNameUpperCased)
{
    EXPECT_EQ(NomeBaseDados(), "");
    db.insert("ZORVA.parameters", {{"name", "zorva_prod"}});
    db.insert("ZORVA.parameters", {{"name", "zorva_homolog"}});
    EXPECT_EQ(NomeBaseDados(), "ZORVA_HOMOLOG");
}

TEST_F(FuncoesBD, LogotipoEmpresaIsTheSessionCompanysPictureOrNothing)
{
    QImage desenho(3, 2, QImage::Format_RGB32);
    desenho.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(desenho.save(&buffer, "PNG"));

    EXPECT_TRUE(LogotipoEmpresa().isNull()) << "no company row";
    db.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "A"}, {"LOGOTIPO", png}});
    db.insert("ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "B"}});
    db.insert("ZORVA_FIS.EMPRESA",
              {{"CODIGO_EMPRESA", 3}, {"RAZAO_SOCIAL", "C"}, {"LOGOTIPO", QByteArray("não é imagem")}});

    const QImage logotipo = LogotipoEmpresa();
    EXPECT_EQ(logotipo.size(), QSize(3, 2));
    EXPECT_EQ(logotipo.pixelColor(0, 0), QColor(Qt::red));

    for (const int empresa : {2, 3}) {
        db.exec("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;", {{"empresa", empresa}});
        EXPECT_TRUE(LogotipoEmpresa().isNull()) << empresa;
    }
    db.replaceRoutine("ZORVA.PKG_ZORVA.GET_EMPRESA", [](db::Connection&, db::RoutineArgs&) -> QVariant {
        throw db::DbError("ORA-04068: existing state of packages has been discarded");
    });
    EXPECT_TRUE(LogotipoEmpresa().isNull()) << "errors are swallowed";
}

// Key list

struct ClausulaIn {
    QVariant numero, data, caracter;
};

ClausulaIn linhaDaChave(test::TestDatabase& db, int chave)
{
    db::Query consulta(db, "select NUMERO, DATA, CARACTER from ZORVA.CLAUSULA_IN where CHAVE = :chave");
    consulta.bind("chave", chave);
    consulta.exec();
    if (!consulta.next())
        return {};
    return {consulta.value(0), consulta.value(1), consulta.value(2)};
}

TEST_F(FuncoesBD, GravaClausulaInPutsEachTypeInItsColumn)
{
    const QDateTime natal(QDate(2024, 12, 25), QTime(0, 0));
    struct Caso {
        QVariant valor;
        ClausulaIn esperado;
    };
    const Caso casos[] = {
        {QVariant(int(1501)), {1501, {}, {}}},
        // ids read from the database are qint64
        {QVariant(qint64(2147483647)), {qint64(2147483647), {}, {}}},
        {QVariant::fromValue<short>(-7), {-7, {}, {}}},
        {QVariant::fromValue<uchar>(200), {200, {}, {}}},
        {QVariant(1.5f), {1.5, {}, {}}},
        {QVariant(1234.25), {1234.25, {}, {}}},
        {QDate(2024, 12, 25), {{}, natal, {}}},
        // the list keeps the day: the short date form has no time
        {QDateTime(QDate(2024, 12, 25), QTime(18, 30)), {{}, natal, {}}},
        {QString("ABC-1"), {{}, {}, "ABC-1"}},
        {QByteArray("xyz"), {{}, {}, "xyz"}},
    };
    int chave = 0;
    for (const Caso& c : casos) {
        GravaClausulaIn(++chave, c.valor);
        const ClausulaIn linha = linhaDaChave(db, chave);
        // dates compare by their wall-clock time, whatever time zone form the database hands back
        const auto texto = [](const QVariant& v) {
            if (v.isNull())
                return QString("null");
            if (v.typeId() == QMetaType::QDateTime)
                return v.toDateTime().toString("yyyy-MM-dd hh:mm:ss");
            return v.toString();
        };
        EXPECT_EQ(texto(linha.numero), texto(c.esperado.numero)) << c.valor.typeName();
        EXPECT_EQ(texto(linha.data), texto(c.esperado.data)) << c.valor.typeName();
        EXPECT_EQ(texto(linha.caracter), texto(c.esperado.caracter)) << c.valor.typeName();
    }
}

TEST_F(FuncoesBD, GravaClausulaInRefusesOtherTypesBeforeWriting)
{
    const QVariant recusados[] = {
        QVariant(true), QVariant(qint64(2147483648)), QVariant(qint64(-2147483649)), QVariant(),
        QVariant(QVariantList{1, 2}), QVariant(uint(3)),
        QVariant(QTime(10, 0)),
    };
    for (const QVariant& valor : recusados) {
        EXPECT_EQ(excecao([&] { GravaClausulaIn(15, valor); }), QString("Tipo de dado inválido!"))
            << valor.typeName();
    }
    EXPECT_EQ(db.count("ZORVA.CLAUSULA_IN"), 0);
}

TEST_F(FuncoesBD, KeyListHandsIdsToTheReceivingQuery)
{
    empresas();
    GravaClausulaIn(15, 2);
    GravaClausulaIn(15, 12);
    GravaClausulaIn(16, 1);
    const auto recebidas = [&] {
        QStringList nomes;
        db::Query consulta(db, "select RAZAO_SOCIAL from ZORVA_FIS.EMPRESA where CODIGO_EMPRESA in "
                               "(select NUMERO from ZORVA.CLAUSULA_IN where CHAVE = 15) order by 1");
        consulta.exec();
        while (consulta.next())
            nomes << consulta.value(0).toString();
        return nomes;
    };
    EXPECT_EQ(recebidas(), QStringList({"Beta", "O'Brien Ltda"}));

    LimpaClausulaIn(15);
    EXPECT_EQ(recebidas(), QStringList());
    EXPECT_EQ(db.count("ZORVA.CLAUSULA_IN", "CHAVE = 16"), 1) << "other keys stay";
}

// The SQL text of a query

const QStringList kConsultaDesligada = {
    "SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA",
    "WHERE 1 = 1",
    "/*CRITERIO-00(R) AND UF = ::UF CRITERIO-00(R)*/",
    "/*CRITERIO-01(R) AND CODIGO_EMPRESA >= ::MINIMO",
    "  AND CODIGO_EMPRESA <= ::MAXIMO CRITERIO-01(R)*/",
    "ORDER BY 1",
};

TEST_F(FuncoesBD, AtivaTrechoSQLSwitchesNamedFragments)
{
    struct Caso {
        QStringList nomes;
        bool ativa;
        QStringList linhas3a5;
        QStringList parametros;
    };
    const Caso casos[] = {
        {{"CRITERIO-00"}, true,
         {"/*CRITERIO-00(I)*/ AND UF = :UF /*CRITERIO-00(F)*/", kConsultaDesligada[3], kConsultaDesligada[4]},
         {"UF"}},
        // a fragment may span several lines
        {{"CRITERIO-01"}, true,
         {kConsultaDesligada[2], "/*CRITERIO-01(I)*/ AND CODIGO_EMPRESA >= :MINIMO",
          "  AND CODIGO_EMPRESA <= :MAXIMO /*CRITERIO-01(F)*/"},
         {"MINIMO", "MAXIMO"}},
        {{"CRITERIO-00", "CRITERIO-01"}, true,
         {"/*CRITERIO-00(I)*/ AND UF = :UF /*CRITERIO-00(F)*/",
          "/*CRITERIO-01(I)*/ AND CODIGO_EMPRESA >= :MINIMO",
          "  AND CODIGO_EMPRESA <= :MAXIMO /*CRITERIO-01(F)*/"},
         {"UF", "MINIMO", "MAXIMO"}},
        {{"CRITERIO-02"}, true, kConsultaDesligada.mid(2, 3), {}},
        {{"CRITERIO-00"}, false, kConsultaDesligada.mid(2, 3), {}},
    };
    for (const Caso& c : casos) {
        db::Dataset consulta;
        consulta.SQL.SetLines(kConsultaDesligada);
        AtivaTrechoSQL(consulta, c.nomes, c.ativa);
        EXPECT_EQ(consulta.SQL.Lines().mid(2, 3), c.linhas3a5) << c.nomes.join(",").toStdString();
        EXPECT_EQ(consulta.GetParams().Names(), c.parametros) << c.nomes.join(",").toStdString();
    }
}

TEST_F(FuncoesBD, AtivaTrechoSQLOnAndOffGivesTheTextBackAndFilters)
{
    empresas();
    db::Dataset consulta;
    consulta.SetDatabaseName("Data_Base");
    consulta.SQL.SetLines(kConsultaDesligada);
    consulta.Open();
    EXPECT_EQ(consulta.RecordCount(), 3) << "switched off, the fragment filters nothing";

    AtivaTrechoSQL(consulta, {"CRITERIO-00"}, true);
    AtivaTrechoSQL(consulta, {"CRITERIO-00"}, true);
    EXPECT_EQ(consulta.SQL.Lines()[2], "/*CRITERIO-00(I)*/ AND UF = :UF /*CRITERIO-00(F)*/")
        << "switching on twice changes nothing";
    consulta.ParamByName("UF").SetValue("SC");
    consulta.Open();
    ASSERT_EQ(consulta.RecordCount(), 1);
    EXPECT_EQ(consulta.FieldByName("RAZAO_SOCIAL").AsString(), "Beta");

    AtivaTrechoSQL(consulta, {"CRITERIO-00"}, false);
    EXPECT_EQ(consulta.SQL.Lines(), kConsultaDesligada);
}

TEST_F(FuncoesBD, SubstituiTextoSQLReplacesWithinEachLine)
{
    db::Dataset consulta;
    consulta.SQL.SetLines({"SELECT * FROM ZORVA_FIS.EMPRESA /*FILTRO*/", "WHERE /*FILTRO*/ 1 = 1 /*FILTRO*/",
                           "AND UF = 'PR' /*FIL", "TRO*/"});
    SubstituiTextoSQL(consulta, "/*FILTRO*/", "X");
    EXPECT_EQ(consulta.SQL.Lines(),
              QStringList({"SELECT * FROM ZORVA_FIS.EMPRESA X", "WHERE X 1 = 1 X", "AND UF = 'PR' /*FIL",
                           "TRO*/"}));
}

// Rights and checks

TEST(FuncoesBDDireitos, VerificaPermissaoFaturarCTeStopsUsersWithoutTheRight)
{
    const QString aviso = "O seu Usuário não tem Permissão para Manifestar um CTe (Cadastro de "
                          "Funcionário aba \"Permissões\" sub-aba \"CTe\". Por Favor Verifique!";
    struct Caso {
        const char* usuario; // employee row's user; nullptr: no row for the session user
        QVariant permitir;
        bool permitido;
    };
    const Caso casos[] = {
        {"DEMO", QVariant(), true},
        {"DEMO", 1, true},
        {"DEMO", 0, false},
        {"OUTRO", 1, false},
        {nullptr, QVariant(), false},
    };
    int codigo = 0;
    for (const Caso& c : casos) {
        test::TestDatabase base;
        if (c.usuario)
            base.insert("ZORVA_RH.funcionario", {{"codigo_funcionario", ++codigo},
                                                 {"username", c.usuario},
                                                 {"cte_permitir_faturar", c.permitir}});
        test::ScriptedInteraction ui;
        if (c.permitido) {
            EXPECT_NO_THROW(VerificaPermissaoFaturarCTe()) << c.permitir.toString().toStdString();
            continue;
        }
        ui.acknowledge("não tem Permissão");
        EXPECT_THROW(VerificaPermissaoFaturarCTe(), ui::Abort);
        ASSERT_EQ(ui.prompts().size(), 1u);
        EXPECT_EQ(ui.prompts()[0].text, aviso);
        EXPECT_EQ(ui.prompts()[0].type, ui::mtWarning);
        EXPECT_EQ(ui.prompts()[0].buttons, ui::TMsgDlgButtons(ui::mbOK));
    }
}

TEST_F(FuncoesBD, EntidadeAtivaIsZeroUnlessActive)
{
    db.insert("ZORVA_VEN.entidade", {{"id_entidade", 1}, {"ativa", 1}});
    db.insert("ZORVA_VEN.entidade", {{"id_entidade", 2}, {"ativa", 0}});
    db.insert("ZORVA_VEN.entidade", {{"id_entidade", 3}});
    const std::pair<qint64, int> casos[] = {{1, 1}, {2, 0}, {3, 0}, {99, 0}};
    for (const auto& [entidade, ativa] : casos)
        EXPECT_EQ(EntidadeAtiva(entidade), ativa) << entidade;
}

TEST(FuncoesBDDireitos, CNPJValidoAsksTheDatabaseButNeverPassesTheEmptyMask)
{
    struct Caso {
        const char* cnpj;
        QVariant respostaFixa; // invalid: the database's own check
        bool valido;
    };
    const Caso casos[] = {
        {"11.222.333/0001-81", {}, true},
        {"11.222.333/0001-82", {}, false},
        {"99.999.999/9999-99", {}, false},
        {"99.999.999/9999-99", "S", false},
        {"11.222.333/0001-82", "S", true},
        {"11.222.333/0001-81", "N", false},
        // only an explicit "N" refuses
        {"11.222.333/0001-82", QVariant(QMetaType::fromType<QString>()), true},
    };
    for (const Caso& c : casos) {
        test::TestDatabase base;
        if (c.respostaFixa.isValid())
            base.replaceRoutine("ZORVA_MAT.CNPJ", [resposta = c.respostaFixa](auto&, auto&) {
                return resposta;
            });
        EXPECT_EQ(CNPJValido(c.cnpj), c.valido) << c.cnpj << " " << c.respostaFixa.toString().toStdString();
    }
}

TEST_F(FuncoesBD, RecursoApiConfiguradoNeedsTheResourceAndAnAddress)
{
    db.insert("ZORVA_MAT.integracao_api",
              {{"id_integracao_api", 1}, {"nome", "Plataforma Cobranca Boleto"}, {"url", "http://127.0.0.1:1"}});
    db.insert("ZORVA_MAT.integracao_api", {{"id_integracao_api", 2}, {"nome", "Outra API"}});
    db.insert("ZORVA_MAT.integracao_recurso",
              {{"id_integracao_recurso", 1}, {"id_integracao_api", 1}, {"nome_recurso", "Registrar"}});
    db.insert("ZORVA_MAT.integracao_recurso",
              {{"id_integracao_recurso", 2}, {"id_integracao_api", 2}, {"nome_recurso", "Consultar"}});
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"cobranca", "registrar", true},
        {"PLATAFORMA COBRANCA BOLETO", "REGISTRAR", true},
        {"", "Registrar", true},
        {"cobranca", "consultar", false},
        {"outra", "consultar", false}, // no address
        {"plataforma%boleto", "registrar", false},
        {"plataforma_cobranca", "registrar", false},
        {"boleto", "registrar ", false},
    };
    for (const auto& [api, recurso, configurado] : casos)
        EXPECT_EQ(RecursoApiConfigurado(api, recurso), configurado) << api << " / " << recurso;
}

TEST_F(FuncoesBD, BoletoHomologadoWarnsWhenTheAccountIsNotApproved)
{
    db.insert("ZORVA_FIN.homologacao_boleto",
              {{"id_especie_cobranca", 42}, {"sequencial_conta_corrente", 7}, {"homologado", 0}});
    test::ScriptedInteraction ui;
    EXPECT_TRUE(BoletoHomologado("0001-2", 7, 42));
    EXPECT_TRUE(ui.prompts().empty());

    ui.acknowledge("Não está homologada");
    EXPECT_FALSE(BoletoHomologado("0001-2", 8, 42));
    ui.acknowledge("Não está homologada");
    EXPECT_FALSE(BoletoHomologado("0001-2", 7, 41));
    ASSERT_EQ(ui.prompts().size(), 2u);
    EXPECT_EQ(ui.prompts()[0].title, QString(".:: Advertência ::."));
    EXPECT_EQ(ui.prompts()[0].type, ui::mtWarning);
    EXPECT_EQ(ui.prompts()[0].text,
              QString("ATENÇÃO: Não está homologada a impressão de boleto para a conta 0001-2, espécie de "
              "cobrança 00042 e não será possível a emissão do boleto, por favor, contacte o "
              "administrador do sistema!"));
    EXPECT_TRUE(ui.prompts()[1].text.contains(QString("espécie de cobrança 00041 ")));
}

TEST_F(FuncoesBD, MensagemErroPacoteFallsBackOnTheMessage)
{
    EXPECT_EQ(MensagemErroPacote("ORA-20001: Cliente bloqueado\nORA-06512: at line 1"), "Cliente bloqueado");
    EXPECT_EQ(MensagemErroPacote("ORA-00001: unique constraint violated"),
              "ORA-00001: unique constraint violated");
    db.replaceRoutine("ZORVA.PKG_ERRO.MENSAGEM_PKG", [](auto&, auto&) { return QVariant("  \n "); });
    EXPECT_EQ(MensagemErroPacote("falhou"), "falhou") << "a blank wording is none";
}

TEST_F(FuncoesBD, RegistroAlteradoSeesUnpostedChanges)
{
    empresas();
    const auto aberta = [] {
        auto consulta = std::make_unique<db::Dataset>();
        consulta->SetDatabaseName("Data_Base");
        consulta->SQL.SetText("select CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, LOGOTIPO from ZORVA_FIS.EMPRESA "
                              "order by CODIGO_EMPRESA");
        consulta->SetCachedUpdates(true);
        consulta->Open();
        return consulta;
    };
    struct Caso {
        const char* nome;
        std::function<void(db::Dataset&)> acao;
        bool alterado;
    };
    const Caso casos[] = {
        {"browse", [](db::Dataset&) {}, false},
        {"edit, nothing changed", [](db::Dataset& q) { q.Edit(); }, false},
        {"edit, same value", [](db::Dataset& q) { q.Edit(); q.FieldByName("RAZAO_SOCIAL").SetValue("Transportes São João"); }, false},
        {"edit, new value", [](db::Dataset& q) { q.Edit(); q.FieldByName("RAZAO_SOCIAL").SetValue("Alfa"); }, true},
        {"edit, null filled", [](db::Dataset& q) { q.Last(); q.Edit(); q.FieldByName("CGC").SetValue("1"); }, true},
        {"edit, blob", [](db::Dataset& q) { q.Edit(); q.FieldByName("LOGOTIPO").SetAsBytes("png"); }, true},
        {"insert, empty", [](db::Dataset& q) { q.Append(); }, false},
        {"insert, one value", [](db::Dataset& q) { q.Append(); q.FieldByName("CGC").SetValue("9"); }, true},
        {"posted", [](db::Dataset& q) { q.Edit(); q.FieldByName("RAZAO_SOCIAL").SetValue("Alfa"); q.Post(); }, false},
    };
    for (const Caso& c : casos) {
        const auto consulta = aberta();
        c.acao(*consulta);
        EXPECT_EQ(RegistroAlterado(consulta.get()), c.alterado) << c.nome;
    }

    EXPECT_FALSE(RegistroAlterado(nullptr));
    const auto fechada = aberta();
    fechada->Edit();
    fechada->FieldByName("RAZAO_SOCIAL").SetValue("Alfa");
    fechada->Cancel();
    fechada->Close();
    EXPECT_FALSE(RegistroAlterado(fechada.get()));
}

// Without the connection "Data_Base" every routine fails by its own rule.
TEST(FuncoesBDSemConexao, EachRoutineFailsByItsRule)
{
    EXPECT_EQ(excecao([] { ProximoValorSequencia(" ZORVA_FIS.SQ_CTE "); }),
              QString("Sequence ZORVA_FIS.SQ_CTE não existe!"));
    EXPECT_EQ(ProximoCodigoTabela("CODIGO_EMPRESA", "ZORVA_FIS.EMPRESA"), 0);
    EXPECT_TRUE(LogotipoEmpresa().isNull());
    EXPECT_THROW(BuscaValorCampo("ZORVA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", 1), db::DbError);
    EXPECT_THROW(EmpresaAtual(), db::DbError);
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
}

} // namespace
