// The totals and taxes the database works out when a CT-e is saved, as the editor reads them back.
#include "pkg_cte_fixture.h"

namespace zorva::dbside::pkg_cte_test {
namespace {

class Calculo : public PkgCteTest {
protected:
    void SetUp() override
    {
        cidade(1, QStringLiteral("CHAPECO"), QStringLiteral("SC"), 4204202);
        cidade(2, QStringLiteral("CURITIBA"), QStringLiteral("PR"), 4106902);
        cidade(3, QStringLiteral("JOINVILLE"), QStringLiteral("SC"), 4209102);
        for (const auto& [cst, tipo, reducao] : {std::tuple{"000", 1, 0}, {"020", 1, 1}, {"040", 2, 0}, {"090", 9, 0}}) {
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"),
                      {{"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"CODIGO_TIPO_TRIBUTACAO", tipo}, {"CODIGO_TIPO_REDUCAO", reducao}});
        }
        for (const auto& [cst, tipo] : {std::pair{"01", 1}, {"06", 2}, {"49", 9}}) {
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                      {{"CODIGO_SITUACAO_PIS_COFINS", cst}, {"OPERACAO", "S"}, {"CODIGO_TIPO_TRIBUTACAO", tipo}});
        }
        for (const auto& [ano, origem, destino] : {std::tuple{2018, 20, 80}, {2019, 0, 100}, {2999, 50, 50}}) {
            db.insert(QStringLiteral("ZORVA_FIS.ICMS_TRANSITORIO"),
                      {{"ANO_BASE", ano}, {"PERC_ALIQUOTA_ORIGEM", origem}, {"PERC_ALIQUOTA_DESTINO", destino}});
        }
    }

    void componente(qint64 idCte, double valor)
    {
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_SERVICO_COMPONENTE (ID_CTE_SERVICO, ID_CTE, VALOR) "
                               "VALUES (ZORVA_FIS.SQ_CTE_SERVICO_COMPONENTE.NEXTVAL, :id, :valor)"),
                {{"id", idCte}, {"valor", valor}});
    }

    // A typed CT-e from Chapecó (SC) to the given city, with service components 1000.00 and 200.50.
    void tipico(qint64 id, const test::Values& extra, qint64 cidadeFim = 2)
    {
        cte(id, test::Com({{"SITUACAO", "D"}, {"TIPO_CTE", 0}, {"ID_CIDADE_INICIO_PRESTACAO", 1},
                           {"ID_CIDADE_FIM_PRESTACAO", cidadeFim}, {"ICMS_CST", "000"}, {"ICMS_ALIQUOTA", 12.0},
                           {"SITUACAO_TRIBUTARIA_PIS_COFINS", "01"}, {"ALIQUOTA_PIS", 1.65}, {"ALIQUOTA_COFINS", 7.6}},
                          extra));
        componente(id, 1000.0);
        componente(id, 200.50);
    }

    std::string valores(qint64 id, const QStringList& columns)
    {
        QStringList out;
        for (const QString& c : columns)
            out << QString::fromStdString(text(column(id, c)));
        return out.join(u' ').toStdString();
    }

    void atualizar(qint64 id) { call(QStringLiteral("ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE"), id); }

    const QStringList icms{"VALOR_PRESTACAO_SERVICO_TOTAL", "VALOR_PRESTACAO_SERV_RECEBER", "ICMS_BASE_CALCULO",
                           "ICMS_VALOR", "ICMS_BASE_ZERO"};
    const QStringList pisCofins{"BASE_CALCULO_PIS", "BASE_CALCULO_COFINS", "VALOR_PIS", "VALOR_COFINS"};
    const QStringList difal{"DIFA_ALIQUOTA_INTERESTADUAL", "DIFA_PERCENTUAL_PARTILHA", "DIFA_BASE_CALC_UF_DESTINO",
                            "DIFA_VALOR_ICMS_UF_DESTINO", "DIFA_VALOR_ICMS_UF_INICIO", "DIFA_VALOR_COMBATE_POBREZA",
                            "DIFA_PERCENTUAL_COMBATE_POBRE", "DIFA_ALIQUOTA_REDUCAO_UF_DEST"};
};

TEST_F(Calculo, IcmsByTaxSituation)
{
    struct Case {
        test::Values row;
        std::string expected; // total, to receive, ICMS base, ICMS value, base zero
    };
    const Case cases[] = {
        {{}, "1200.5 1200.5 1200.5 144.06 0"},
        {{{"ICMS_CST", "020"}, {"ICMS_ALIQUOTA_REDUCAO", 20.0}}, "1200.5 1200.5 960.4 115.25 0"},
        {{{"ICMS_CST", "040"}}, "1200.5 1200.5 0 0 0"},
        {{{"ICMS_CST", "090"}, {"ICMS_ALIQUOTA", 0}}, "1200.5 1200.5 0 0 0"},
        {{{"ICMS_BASE_ZERO", 1}}, "1200.5 1200.5 0 0 1"},
        {{{"VALOR_PRESTACAO_SERV_RECEBER", 900.0}, {"VALOR_PRESTACAO_SERVICO_TOTAL", 1000.0}}, "1200.5 900 1200.5 144.06 0"},
        {{{"VALOR_PRESTACAO_SERV_RECEBER", 1000.0}, {"VALOR_PRESTACAO_SERVICO_TOTAL", 1000.0}}, "1200.5 1200.5 1200.5 144.06 0"},
    };
    qint64 id = 1;
    for (const Case& c : cases) {
        tipico(id, c.row);
        atualizar(id);
        EXPECT_EQ(valores(id, icms), c.expected) << "case " << id;
        ++id;
    }
}

TEST_F(Calculo, PisCofinsByTaxSituation)
{
    const std::vector<std::pair<QString, std::string>> cases = {
        {"01", "1200.5 1200.5 19.81 91.24"}, {"06", "1200.5 1200.5 0 0"}, {"49", "0 0 0 0"}, {QString(), "0 0 0 0"}};
    qint64 id = 1;
    for (const auto& [situacao, expected] : cases) {
        tipico(id, {{"SITUACAO_TRIBUTARIA_PIS_COFINS", situacao.isEmpty() ? QVariant() : QVariant(situacao)}});
        atualizar(id);
        EXPECT_EQ(valores(id, pisCofins), expected) << situacao.toStdString();
        ++id;
    }
}

TEST_F(Calculo, ComplementKeepsItsTypedTotalAndBase)
{
    cte(1, {{"SITUACAO", "D"}, {"TIPO_CTE", 1}, {"ICMS_CST", "000"}, {"ICMS_ALIQUOTA", 12.0},
            {"VALOR_PRESTACAO_SERVICO_TOTAL", 300.0}, {"ICMS_BASE_CALCULO", 250.0}});
    componente(1, 999.0);
    atualizar(1);
    EXPECT_EQ(valores(1, icms), "300 300 250 30 0");
}

TEST_F(Calculo, DifalBetweenTwoStates)
{
    struct Case {
        test::Values row;
        qint64 cidadeFim;
        std::string expected;
    };
    const test::Values base{{"ICMS_CST", "000"}, {"DIFA_ALIQUOTA_UF_DESTINO", 18.0}, {"DIFA_PERCENTUAL_COMBATE_POBRE", 2.0}};
    const Case cases[] = {
        {base, 2, "12 100 1200.5 72.03 0 24.01 2 0"},
        {test::Com(base, {{"FORMA_CALCULO_DIFAL", "D"}}), 2, "12 100 1288.34 87.84 0 25.77 2 0"},
        {test::Com(base, {{"DIFA_ALIQUOTA_REDUCAO_UF_DEST", 10.0}}), 2, "12 100 1080.45 50.42 0 21.61 2 10"},
        {base, 3, "12 100 0 0 0 0 2 0"}, // start and end in the same state
        {test::Com(base, {{"DIFA_ALIQUOTA_UF_DESTINO", 0}, {"DIFA_ALIQUOTA_REDUCAO_UF_DEST", 10.0}}), 2, "12 0 0 0 0 0 0 0"},
    };
    qint64 id = 1;
    for (const Case& c : cases) {
        tipico(id, c.row, c.cidadeFim);
        atualizar(id);
        EXPECT_EQ(valores(id, difal), c.expected) << "case " << id;
        ++id;
    }
}

TEST_F(Calculo, DifalShareOfTheYearOfTheDatabaseClock)
{
    const QDateTime now = QDateTime::currentDateTime();
    db.connection().setClockOffset(double(now.secsTo(QDateTime(QDate(2018, 6, 1), QTime(12, 0)))));
    tipico(1, {{"DIFA_ALIQUOTA_UF_DESTINO", 18.0}});
    atualizar(1);
    EXPECT_EQ(valores(1, {"DIFA_PERCENTUAL_PARTILHA", "DIFA_VALOR_ICMS_UF_DESTINO", "DIFA_VALOR_ICMS_UF_INICIO"}),
              "80 57.62 14.41");
}

TEST_F(Calculo, TransmittedCteKeepsItsValues)
{
    tipico(1, {{"SITUACAO", "A"}, {"VALOR_PRESTACAO_SERVICO_TOTAL", 50.0}, {"ICMS_VALOR", 6.0}});
    atualizar(1);
    EXPECT_EQ(valores(1, {"VALOR_PRESTACAO_SERVICO_TOTAL", "ICMS_VALOR"}), "50 6");
}

TEST_F(Calculo, WritingTheRowsRunsTheDatabaseWork)
{
    // The database does it on the writes themselves, with no call from the screens: the CT-e
    // row takes the kind of its number, and a changed service component recomputes its CT-e.
    const qint64 numero = db.scalar(QStringLiteral("SELECT ZORVA_FIS.GERAR_NUMERO_CTE_MANUAL(:e, 5, 'CTM', 1) FROM DUAL"),
                                    {{"e", kEmitente}}).toLongLong();
    tipico(1, {{"SERIE", 5}, {"NUMERO_DOCUMENTO", numero}});
    EXPECT_EQ(valores(1, {"ESPECIE", "VALOR_PRESTACAO_SERVICO_TOTAL", "ICMS_VALOR"}), "CTM 1200.5 144.06");
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE WHERE VALOR = 200.5"));
    EXPECT_EQ(valores(1, {"VALOR_PRESTACAO_SERVICO_TOTAL", "ICMS_VALOR"}), "1000 120");
}

} // namespace
} // namespace zorva::dbside::pkg_cte_test
