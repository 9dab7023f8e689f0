// The console's list of CT-es: its filters against a fixture of CT-es, its joined columns, its
// formats, and the statements that write the row back.
#include "cte/CteListQuery.h"
#include "cte/CteRecord.h"
#include "database/TestDatabase.h"
#include "dbside/routines/PkgCte.h"
#include "main/Sanitizers.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <tuple>

// Readable failures: gtest prints QStrings as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zorva::cte_test {
namespace {

using test::Values;

// Every fixture date falls in March 2026 and the time defaults to midnight, so at(12) is the first
// second of the 12th, while at(12, 23, 59, 59) is its last.
QDateTime at(int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// Shared base of the list tests. gtest builds a new object for each test, so the database, dataset
// and filter start afresh every time. db is declared before list because members are destroyed in
// reverse order, and list holds a connection that belongs to db.
class CteList : public ::testing::Test {
protected:
    // The registry is global to the process, while gtest calls this once per suite. The fixtures
    // derived from this one inherit it, so a run of several suites repeats the registration.
    static void SetUpTestSuite() { dbside::registerPkgCte(db::RoutineRegistry::global()); }

    void SetUp() override
    {
        // Only companies 1 and 2 get a row. CteListFilters later stores CT-e 13 under company 3,
        // which stays without one.
        for (const auto& [codigo, nome] : {std::pair{1, "TRANSPORTES DEMO"}, {2, "FILIAL"}})
            db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", codigo}, {"RAZAO_SOCIAL", nome}});
        // Id and code differ on purpose: a CT-e points at its issuer by id (10), while the filter
        // asks by code (910). A statement that compared one with the other would list nothing.
        entidade(10, 910, QStringLiteral("TRANSPORTES DEMO LTDA"));
        entidade(11, 911, QStringLiteral("OUTRA TRANSPORTADORA"));
        list.SetConnection(&db.connection());
        list.SQL.SetLines(CteListQuery::SQL());
        // The starting filter: company 1, issuer 910, 10 to 12 March. The state boxes keep the
        // defaults of CteListaFiltro, and the first case of the filter test shows that these list
        // typing, processing, authorised, denied and cancelled alike. The cte() defaults fit this
        // filter, so a plain cte(n) is listed.
        filtro.codigoEmpresa = 1;
        filtro.codigoEntidade = 910;
        filtro.periodo = true;
        filtro.dataInicial = at(10);
        filtro.dataFinal = at(12);
    }

    void entidade(qint64 id, qint64 codigo, const QString& nome)
    {
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", id}, {"CODIGO_ENTIDADE", codigo}, {"NOME", nome}, {"ATIVA", 1}});
    }

    // A CT-e of company 1 issued by entity 10, number = id, emitted on 10/03 at 10:00.
    void cte(qint64 id, const Values& extra = {})
    {
        // Tests rely on a value in extra winning over the default of the same column: cte(3,
        // {{"SITUACAO", "P"}}) stores a CT-e in state P, not D. Passing a null QVariant empties a
        // column that has a default.
        db.insert(QStringLiteral("ZORVA_FIS.CTE"),
                  test::Com({{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", 10}, {"ESPECIE", "CTe"},
                             {"SERIE", 1}, {"NUMERO_DOCUMENTO", id}, {"SITUACAO", "D"}, {"DATA_EMISSAO", at(10, 10)}},
                            extra));
    }

    // Runs the list for the current filtro and returns the ids in the order the rows arrive, so
    // comparing the result also checks the sort. Change filtro or the tables first, then call this
    // again, since rows already open don't follow. The walk leaves the dataset open at its end; a
    // test that reads fields of a given row moves there with First or Locate.
    std::vector<qint64> ids()
    {
        list.Close();
        CteListQuery::Prepare(list, filtro);
        list.Open();
        std::vector<qint64> out;
        for (list.First(); !list.Eof(); list.Next())
            out.push_back(list.FieldByName(QStringLiteral("ID_CTE")).AsInteger());
        return out;
    }

    QVariant field(const QString& name) { return list.FieldByName(name).Value(); }

    test::TestDatabase db;
    db::Dataset list;
    CteListaFiltro filtro;
};

// A table of CT-es in which each one differs from the plain row by the detail that one filter
// looks at. When a case fails, the id that is missing or extra therefore names the rule that went
// wrong.
class CteListFilters : public CteList {
protected:
    void SetUp() override
    {
        CteList::SetUp();
        // Midnight of the 10th is the very first moment of the period, so CT-e 1 drops out if the
        // lower bound excludes its own value.
        cte(1, {{"DATA_EMISSAO", at(10)}});
        // An empty state has to be listed along with state D, under the typing box.
        cte(2, {{"SITUACAO", QVariant()}, {"DATA_EMISSAO", at(10, 15, 30)}});
        cte(3, {{"SITUACAO", "P"}});
        cte(4, {{"SITUACAO", "A"}});
        cte(5, {{"SITUACAO", "G"}});
        cte(6, {{"SITUACAO", "C"}});
        // State X belongs to none of the four boxes, so CT-e 7 appears in no expected list, even
        // with every box ticked.
        cte(7, {{"SITUACAO", "X"}});
        // CT-es 8, 9 and 10 sit on the edges of the period: the last second of the 12th is inside,
        // midnight of the 13th is one second too late, and the last second of the 9th is one
        // second too early.
        cte(8, {{"DATA_EMISSAO", at(12, 23, 59, 59)}});
        cte(9, {{"DATA_EMISSAO", at(13)}});
        cte(10, {{"DATA_EMISSAO", at(9, 23, 59, 59)}});
        cte(11, {{"EMITENTE_ID_ENTIDADE", 11}});
        cte(12, {{"CODIGO_EMPRESA", 2}});
        cte(13, {{"CODIGO_EMPRESA", 3}}); // a company the user may not see
        // A CT-e without a number is expected in none of the lists, not even the one without a
        // period.
        cte(14, {{"NUMERO_DOCUMENTO", QVariant()}});
        cte(15);
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE"), {{"SEQUENCIAL_CARTA_FRETE", 1}, {"NUMERO_CARTA_FRETE", 555}, {"ID_CTE", 15}});
        cte(16);
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"), {{"ID_CTE_VEICULO", 1}, {"ID_CTE", 16}, {"CODIGO_EQUIPAMENTO", 77}});
        cte(17);
        // CT-e 17 can match invoice 123 only through its key, because its number is null; CT-e 18
        // only through its number. CT-e 19 carries 1234 and must stay out, which shows that the
        // number is compared whole and not by its beginning.
        documento(17, QStringLiteral("42260311222333000181550010000001231000001234"), QVariant());
        cte(18);
        documento(18, QVariant(), QStringLiteral("123"));
        cte(19);
        documento(19, QVariant(), QStringLiteral("1234"));
    }

    // The CT-e's id doubles as the document's id, so a second document for the same CT-e would
    // need another key.
    void documento(qint64 idCte, const QVariant& chave, const QVariant& numero)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
                  {{"ID_CTE_DOCUMENTO", idCte}, {"ID_CTE", idCte}, {"NFE_CHAVE_ACESSO", chave}, {"NUMERO", numero}});
    }

    // What the starting filter lists. Left out are 7 (state), 9 and 10 (dates), 11 (issuer), 12
    // and 13 (company) and 14 (no number). A CT-e added to SetUp that fits the starting filter
    // belongs here and in the longer lists written out in the cases.
    const std::vector<qint64> all{1, 2, 3, 4, 5, 6, 8, 15, 16, 17, 18, 19};
};

TEST_F(CteListFilters, ListsByEveryFilterOfTheConsole)
{
    // change alters a copy of the starting filter, so a case states only what differs from it;
    // expected is in the grid's order.
    struct Case {
        const char* what;
        std::function<void(CteListaFiltro&)> change;
        std::vector<qint64> expected;
    };
    // Zero doesn't mean the same everywhere: company 0 widens the list to the companies the user
    // may see, which adds CT-e 12 but not 13, while issuer 0 lists nothing. CT-e 12 arrives
    // between 8 and 15 although it belongs to company 2, so the company doesn't lead the sort. In
    // the time-of-day case, 18:00 on the 12th to 08:00 on the 13th yields 8 and 9, because the
    // bounds are widened to whole days. Asking for one CT-e by id even reaches 13, past the
    // company rule.
    const Case cases[] = {
        {"the first list: every state, company, issuer and period", [](CteListaFiltro&) {}, all},
        {"no state box ticked", [](CteListaFiltro& f) { f.emEmissao = f.emitidas = f.denegado = f.cancelado = false; }, {}},
        {"typing box unticked hides typing and processing",
         [](CteListaFiltro& f) { f.emEmissao = false; }, {4, 5, 6}},
        {"typing box alone", [](CteListaFiltro& f) { f.emitidas = f.denegado = f.cancelado = false; },
         {1, 2, 3, 8, 15, 16, 17, 18, 19}},
        {"authorised alone", [](CteListaFiltro& f) { f.emEmissao = f.denegado = f.cancelado = false; }, {4}},
        {"denied alone", [](CteListaFiltro& f) { f.emEmissao = f.emitidas = f.cancelado = false; }, {5}},
        {"cancelled alone", [](CteListaFiltro& f) { f.emEmissao = f.emitidas = f.denegado = false; }, {6}},
        {"no period", [](CteListaFiltro& f) { f.periodo = false; }, {1, 2, 3, 4, 5, 6, 8, 9, 10, 15, 16, 17, 18, 19}},
        {"the final day includes its last second",
         [](CteListaFiltro& f) { f.dataInicial = at(12); f.dataFinal = at(12); }, {8}},
        {"the days given with a time of day still count whole",
         [](CteListaFiltro& f) { f.dataInicial = at(12, 18); f.dataFinal = at(13, 8); }, {8, 9}},
        {"every company the user may see", [](CteListaFiltro& f) { f.codigoEmpresa = 0; },
         {1, 2, 3, 4, 5, 6, 8, 12, 15, 16, 17, 18, 19}},
        {"another issuer", [](CteListaFiltro& f) { f.codigoEntidade = 911; }, {11}},
        {"issuer 0 lists nothing", [](CteListaFiltro& f) { f.codigoEntidade = 0; }, {}},
        {"CT-e number", [](CteListaFiltro& f) { f.numeroDocumento = 4; }, {4}},
        {"freight letter", [](CteListaFiltro& f) { f.numeroCartaFrete = 555; }, {15}},
        {"freight letter of no CT-e", [](CteListaFiltro& f) { f.numeroCartaFrete = 556; }, {}},
        {"vehicle", [](CteListaFiltro& f) { f.veiculo = 77; }, {16}},
        {"shipped invoice by NF-e key or document number", [](CteListaFiltro& f) { f.notaEmbarcada = 123; }, {17, 18}},
        {"one CT-e, whatever the other filters",
         [](CteListaFiltro& f) { f.idCteRetorno = 13; f.emEmissao = false; }, {13}},
        {"one CT-e that does not exist", [](CteListaFiltro& f) { f.idCteRetorno = 99; }, {}},
    };
    // The cases write to filtro itself, which ids() reads. Without restoring the copy before each
    // one, the changes would pile up from case to case.
    const CteListaFiltro padrao = filtro;
    for (const Case& c : cases) {
        filtro = padrao;
        c.change(filtro);
        EXPECT_EQ(ids(), c.expected) << c.what;
    }
}

// The statement built from the filter against the whole statement with every filter a
// parameter: the same rows with the same values, for every combination of the filters. One case
// per combination of the state boxes; each runs every combination of the other filters.
class CteListStatements : public CteListFilters, public ::testing::WithParamInterface<int> {
protected:
    // Field names, then every row as text, rows in the order of their ids (rows that tie in
    // the grid's order may come in either order).
    static QStringList conteudo(db::Dataset& ds)
    {
        // The header line holds each field's name and type number, so a column that changes place,
        // name or type shows as a difference even when neither statement returns a row.
        QStringList nomes;
        for (int i = 0; i < ds.FieldCount(); ++i)
            nomes << ds.Fields(i).FieldName() + u':' + QString::number(int(ds.Fields(i).DataType()));
        std::map<qint64, QString> linhas;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList valores;
            for (int i = 0; i < ds.FieldCount(); ++i) {
                // The value's type goes in front of its text, so a number 5 and a text 5 differ,
                // and a null is told apart from an empty text.
                const QVariant v = ds.Fields(i).Value();
                valores << (v.isNull() ? QStringLiteral("<null>") : QStringLiteral("%1:%2").arg(v.typeName(), v.toString()));
            }
            linhas[ds.FieldByName(QStringLiteral("ID_CTE")).AsInteger()] = valores.join(u'|');
        }
        // The header is present even for an empty result, so a size above 1 means that rows were
        // found. The test counts on this.
        QStringList out{nomes.join(u'|')};
        for (const auto& [id, linha] : linhas)
            out << linha;
        return out;
    }

    // The reference side. It opens a dataset of its own, so the statement, parameters and rows
    // held by list can't mix with it, and passes the filter through SetParams only.
    QStringList geral()
    {
        db::Dataset ds;
        ds.SetConnection(&db.connection());
        ds.SQL.SetLines(CteListQuery::SQL());
        CteListQuery::SetParams(ds, filtro);
        ds.Open();
        return conteudo(ds);
    }

    // ids() is called for its effect of preparing and opening list from filtro; its result isn't
    // needed. conteudo then starts again from the first row.
    QStringList doFiltro()
    {
        ids();
        return conteudo(list);
    }
};

// The combinations of the eight other filters a case runs: all 256, or under the sanitizers a
// few in which every two filters meet in each of their four on/off pairs (each next one the
// combination that meets the most pairs not met yet).
std::vector<int> combinacoes()
{
    // Each of the eight filters is one bit of the number, so 0 has them all off and 255 has them
    // all on.
    std::vector<int> todas;
    for (int combinacao = 0; combinacao < 256; ++combinacao)
        todas.push_back(combinacao);
    if (!test::kUnderSanitizers)
        return todas;
    using Par = std::tuple<int, int, int, int>;
    // Lists the 28 pairs of filters in one combination, each with the on/off value of both. In
    // combination 1, for example, the pair of bits 0 and 1 becomes (0, 1, 1, 0).
    const auto pares = [](int combinacao) {
        std::vector<Par> out;
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b)
                out.emplace_back(a, b, combinacao >> a & 1, combinacao >> b & 1);
        return out;
    };
    // Going through all 256 combinations gathers every pair that can occur: 28 pairs of filters
    // times four on/off values, 112 entries. The set drops the repeats.
    std::set<Par> faltam;
    for (int combinacao : todas)
        for (const Par& par : pares(combinacao))
            faltam.insert(par);
    std::vector<int> escolhidas;
    // Every entry still missing came from some combination in todas, so each round covers at least
    // one and the loop ends. The strict comparison keeps the lowest number on a tie, which makes
    // the choice the same on every run. The first pick is 0, which meets 28 entries; the second is
    // 127, the lowest that meets 28 new ones.
    while (!faltam.empty()) {
        int melhor = 0;
        std::size_t cobre = 0;
        for (int combinacao : todas) {
            std::size_t n = 0;
            for (const Par& par : pares(combinacao))
                n += faltam.count(par);
            if (n > cobre) {
                melhor = combinacao;
                cobre = n;
            }
        }
        for (const Par& par : pares(melhor))
            faltam.erase(par);
        escolhidas.push_back(melhor);
    }
    return escolhidas;
}

TEST_P(CteListStatements, TheFilterStatementReturnsTheRowsAndValuesOfTheWholeStatement)
{
    // The four low bits are the state boxes, in the order that the suite's name function spells
    // out. 5, for instance, ticks emEmissao and denegado.
    const int caixas = GetParam();
    int comLinhas = 0;
    for (int combinacao : combinacoes()) {
        const auto liga = [&](int bit) { return (combinacao >> bit & 1) != 0; };
        // Starting from a new filter keeps values of the previous combination, and those of the
        // fixture's SetUp, out of this one.
        filtro = CteListaFiltro();
        filtro.emEmissao = caixas & 1;
        filtro.emitidas = caixas & 2;
        filtro.denegado = caixas & 4;
        filtro.cancelado = caixas & 8;
        filtro.codigoEmpresa = liga(0) ? 0 : 1;
        filtro.codigoEntidade = liga(1) ? 911 : 910;
        filtro.periodo = liga(2);
        // The hours are deliberate: both statements have to widen 09:00 and 18:00 to whole days in
        // the same way, or CT-es 1 and 8 would tell them apart.
        filtro.dataInicial = at(10, 9);
        filtro.dataFinal = at(12, 18);
        // The values are those of the fixture, so a filter that is on can still find something:
        // freight letter 555 and number 15 are both CT-e 15, invoice 123 is 17 and 18, vehicle 77
        // is 16.
        filtro.numeroCartaFrete = liga(3) ? 555 : 0;
        filtro.numeroDocumento = liga(4) ? 15 : 0;
        filtro.notaEmbarcada = liga(5) ? 123 : 0;
        filtro.veiculo = liga(6) ? 77 : 0;
        filtro.idCteRetorno = liga(7) ? 4 : 0;
        const QStringList esperado = geral();
        // The failure message carries the statement built for this filter. The assertion ends the
        // case at the first combination that differs, since one fault would usually repeat in many
        // others.
        ASSERT_EQ(doFiltro(), esperado) << "combination " << combinacao << "\n"
                                        << CteListQuery::SQL(filtro).join(u'\n').toStdString();
        comLinhas += esperado.size() > 1 ? 1 : 0;
    }
    // Two empty results are equal as well, so a fixture that matched nothing would let the
    // comparison pass without testing anything. With no box ticked an empty list is the normal
    // answer, so nothing is asked there.
    if (caixas != 0) {
        EXPECT_GT(comLinhas, 0) << "the fixture lists rows for some combinations";
    }
}

// The end of Range is excluded, giving 0 to 15, one case per set of boxes. gtest accepts only
// letters, digits and underscores in these names and refuses an empty one: 5 becomes
// EmEmissao_Denegado, and 0 becomes None.
INSTANTIATE_TEST_SUITE_P(StateBoxes, CteListStatements, ::testing::Range(0, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             QStringList caixas;
                             for (const auto& [bit, nome] : {std::pair{1, "EmEmissao"}, {2, "Emitidas"}, {4, "Denegado"}, {8, "Cancelado"}})
                                 if (info.param & bit)
                                     caixas << QLatin1String(nome);
                             return caixas.isEmpty() ? std::string("None") : caixas.join(u'_').toStdString();
                         });

// How the database reads the list at a large carrier's scale (the figures of a database of a
// million CT-es over four companies, as ANALYZE leaves them): a company's whole list comes in the
// grid's order from an index, so its first rows need no sort of the company's rows; a period's
// list reads only the period's days.
class CteListPlan : public CteList {
protected:
    void SetUp() override
    {
        CteList::SetUp();
        // The statistics are the database's own table, written as SQLite writes it.
        const auto bruto = [this](const std::string& sql) {
            char* erro = nullptr;
            ASSERT_EQ(sqlite3_exec(db.connection().handle(), sql.c_str(), nullptr, nullptr, &erro), SQLITE_OK) << erro;
        };
        // ANALYZE is run first because it creates sqlite_stat1. Its figures describe the nearly
        // empty test tables, so they are removed before those of the large database go in.
        bruto("ANALYZE");
        bruto("DELETE FROM sqlite_stat1");
        // In each stat the first number is the rows of the index, and the next ones are the
        // average rows that share the same first column, first two columns, and so on. 1000040
        // over 250010 gives the four companies. The numbering index shows 1000040 for its leading
        // columns, meaning that they narrow nothing. An index renamed or given other columns needs
        // its line changed too.
        bruto("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES"
              " ('ZORVA_FIS__CTE', 'ZORVA_FIS__IX_CTE_EMPRESA_EMISSAO', '1000040 250010 1'),"
              " ('ZORVA_FIS__CTE', 'ZORVA_FIS__IX_CTE_EMPRESA_ORDEM', '1000040 250010 250010 250010 1'),"
              " ('ZORVA_FIS__CTE', 'ZORVA_FIS__IX_CTE_NUMERACAO', '1000040 1000040 1000040 1000040 1')");
        // The planner works from statistics already loaded by the connection. This form of ANALYZE
        // makes it load the table again without measuring anything, so the figures just written
        // take effect.
        bruto("ANALYZE sqlite_schema");
    }

    QStringList plano()
    {
        // The SQLite handle is used directly, past the database layer, so the statement has to be
        // translated to SQLite's dialect here. With EXPLAIN QUERY PLAN the steps are only
        // described and the list isn't run, so the parameters can stay unbound.
        const QByteArray sql = "EXPLAIN QUERY PLAN " + db.connection().translate(CteListQuery::SQL(filtro).join(u'\n')).toUtf8();
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.connection().handle(), sql.constData(), int(sql.size()), &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db.connection().handle());
        // A statement that fails to prepare leaves stmt null; the loop is then skipped, finalize
        // does nothing with null, and the plan comes back empty. Column 3 of each row is the
        // readable text of the step.
        QStringList passos;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            passos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return passos;
    }

    // True when the plan enters C by a search in the given index. A step that begins with SCAN
    // doesn't count even if it names that index, since it would read the index from end to end.
    bool lePor(const QStringList& passos, const char* indice)
    {
        for (const QString& passo : passos)
            if (passo.startsWith(QLatin1String("SEARCH C USING INDEX ")) && passo.contains(QLatin1String(indice)))
                return true;
        return false;
    }
};

TEST_F(CteListPlan, AWholeCompanyComesInTheGridsOrderAndAPeriodReadsItsDays)
{
    filtro.periodo = false;
    QStringList passos = plano();
    EXPECT_TRUE(lePor(passos, "IX_CTE_EMPRESA_ORDEM")) << passos.join(u'\n').toStdString();
    // SQLite reports a separate sort as a step that names ORDER BY, so its absence shows that the
    // index itself delivers the order. The period's plan isn't held to this, because that index
    // follows the emission date.
    EXPECT_FALSE(passos.join(u'\n').contains(QLatin1String("ORDER BY"))) << passos.join(u'\n').toStdString();

    filtro.periodo = true;
    passos = plano();
    EXPECT_TRUE(lePor(passos, "IX_CTE_EMPRESA_EMISSAO")) << passos.join(u'\n').toStdString();

    // Rows stored out of the grid's order still come in it, either way (kinds compared as
    // written: "CTE" before "CTe").
    cte(5, {{"SERIE", 2}});
    cte(4, {{"ESPECIE", "CTE"}});
    cte(3);
    cte(2, {{"SERIE", 2}, {"NUMERO_DOCUMENTO", 1}});
    cte(1, {{"NUMERO_DOCUMENTO", 9}});
    // The sort is kind, then series, then number. CT-e 4 leads by its kind; in series 1, number 3
    // (CT-e 3) precedes number 9 (CT-e 1); in series 2, number 1 (CT-e 2) precedes number 5 (CT-e
    // 5). Both filters are tried because the plans above read different indexes.
    for (const bool periodo : {false, true}) {
        filtro.periodo = periodo;
        EXPECT_EQ(ids(), (std::vector<qint64>{4, 3, 1, 2, 5})) << (periodo ? "period" : "whole company");
    }
}

// CT-e 1 has its links filled in and CT-e 2 has hardly any. Together they show what each joined
// column displays, and that a missing link leaves the CT-e in the list.
class CteListColumns : public CteList {
protected:
    void SetUp() override
    {
        CteList::SetUp();
        entidade(30, 930, QStringLiteral("COOPERATIVA OESTE"));
        entidade(40, 940, QStringLiteral("MERCADO SUL"));
        entidade(50, 950, QStringLiteral("LOGISTICA NORTE"));
        // City codes are the id plus 100, so a column that showed the id in place of the code
        // would read 1, not 101.
        for (const auto& [id, nome, uf] : {std::tuple{1, "CHAPECO", "SC"}, {2, "CURITIBA", "PR"}, {3, "LAGES", "SC"}}) {
            db.insert(QStringLiteral("ZORVA_FIN.CIDADE"), {{"ID_CIDADE", id}, {"CODIGO", 100 + id}, {"DESCRICAO", nome}, {"UF", uf}});
        }
        db.insert(QStringLiteral("ZORVA_FIN.CIDADE_REGIAO"), {{"ID_CIDADE_REGIAO", 1}, {"ID_CIDADE", 1}, {"KM_ROTA", 12.5}});
        // City 99 isn't stored, so the region of CT-e 2 leads to no city.
        db.insert(QStringLiteral("ZORVA_FIN.CIDADE_REGIAO"), {{"ID_CIDADE_REGIAO", 2}, {"ID_CIDADE", 99}, {"KM_ROTA", 3}});
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), {{"CODIGO_NATUREZA_OPERACAO", 6352}, {"NOME", "PRESTACAO DE SERVICO DE TRANSPORTE"}});
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "TRIBUTADA INTEGRALMENTE"}});
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"), {{"CODIGO_SITUACAO_PIS_COFINS", "01"}, {"DESCRICAO", "OPERACAO TRIBUTAVEL"}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 1}, {"DESCRICAO", "FRETE PESO"}, {"GERAR_CONTAS_RECEBER", 1}, {"EMPRESA_LOCAL_RECEBER", 2}});
        db.insert(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA"), {{"ID_ROTA_TRANSPORTADORA", 5}, {"DESCRICAO", "CHAPECO X CURITIBA"}, {"KM", 480}});
        db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"), {{"CODIGO_EQUIPAMENTO", 70}, {"DESCRICAO", "CAVALO MECANICO VOLVO FH 540 6X4 GLOBETROTTER"}, {"NUMERO_PLACA", "QRS1A23"}, {"TIPO_RODADO", 3}});
        db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"), {{"CODIGO_EQUIPAMENTO", 71}, {"DESCRICAO", "CARRETA"}, {"TIPO_RODADO", 6}});
        cte(1, {{"FORMA_EMISSAO", 5}, {"ORIGEM", "V"}, {"REMETENTE_ID_ENTIDADE", 30}, {"DESTINATARIO_ID_ENTIDADE", 40},
                {"TOMADOR_ID_ENTIDADE", 50}, {"EXPEDIDOR_RAZAO_SOCIAL", "EXPEDIDOR SA"}, {"RECEBEDOR_RAZAO_SOCIAL", "RECEBEDOR SA"},
                {"ID_CIDADE_LOCAL_EMISSAO", 1}, {"ID_CIDADE_INICIO_PRESTACAO", 3}, {"ID_CIDADE_FIM_PRESTACAO", 2},
                {"CFOP", 6352}, {"MRODO_CODIGO_VEICULO", 70}, {"ICMS_CST", "000"}, {"SITUACAO_TRIBUTARIA_PIS_COFINS", "01"},
                {"ID_CATEGORIA_CTE", 1}, {"REMETENTE_ID_CIDADE_REGIAO", 1}, {"ID_ROTA_TRANSPORTADORA", 5}});
        // The tractor, equipment 70, is neither the first nor the last vehicle stored, and its
        // plate isn't the first in alphabetical order. Taking simply the first row or the lowest
        // plate would therefore give the wrong answer.
        for (const auto& [id, equipamento, placa] : {std::tuple{1, 71, "AAA1111"}, {2, 70, "ZZZ9999"}, {3, 71, "BBB2222"}}) {
            db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"),
                      {{"ID_CTE_VEICULO", id}, {"ID_CTE", 1}, {"CODIGO_EQUIPAMENTO", equipamento}, {"PLACA_VEICULO", placa}});
        }
        db.insert(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"), {{"ID_CTE_MOTORISTA", 1}, {"ID_CTE", 1}, {"NOME", "JOSE DA SILVA"}});
        cte(2, {{"SITUACAO", QVariant()}, {"REMETENTE_ID_CIDADE_REGIAO", 2}, {"ORIGEM", "I"}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"), {{"ID_CTE_VEICULO", 4}, {"ID_CTE", 2}, {"CODIGO_EQUIPAMENTO", 71}, {"PLACA_VEICULO", "CCC3333"}});
    }

    // Joins fields of the current row for one comparison. Nulls are spelled out, since toString
    // would turn them into the same empty text as a blank.
    std::string row(const QStringList& names)
    {
        QStringList out;
        for (const QString& name : names)
            out << (field(name).isNull() ? QStringLiteral("<null>") : field(name).toString());
        return out.join(u'|').toStdString();
    }
};

TEST_F(CteListColumns, JoinedAndComputedColumns)
{
    // This must hold before any field is read: the checks below take CT-e 1 as the first row and
    // CT-e 2 as the next.
    ASSERT_EQ(ids(), (std::vector<qint64>{1, 2}));
    list.First();
    EXPECT_EQ(row({"SEL", "SITUACAO_DESCRICAO", "FORMA_EMISSAO_DESC", "DESC_ORIGEM", "EMITENTE_CODIGO_ENTIDADE",
                   "REM_CODIGO_ENTIDADE", "NOME_REMETENTE_ENT", "DEST_CODIGO_ENTIDADE", "NOME_DESTINATARIO_ENT",
                   "TOMADOR_CODIGO_ENTIDADE", "NOME_TOMADOR_ENT", "EXPEDIDOR_CODIGO_ENTIDADE"}),
              "0|Digitação|FS-DA|Viagem|910|930|COOPERATIVA OESTE|940|MERCADO SUL|950|LOGISTICA NORTE|<null>");
    EXPECT_EQ(row({"CIDADE_LOCAL_EMISSAO_CODIGO", "CIDADE_LOCAL_EMISSAO_UF", "CIDADE_LOCAL_EMISSAO_DESC",
                   "CIDADE_INICIO_PRESTACAO_DESC", "CIDADE_FINAL_PRESTACAO_CODIGO", "CIDADE_FINAL_PRESTACAO_UF"}),
              "101|SC|CHAPECO|LAGES|102|PR");
    // The vehicle's name is cut to 30 characters, which is why it ends in the middle of 6X4.
    EXPECT_EQ(row({"NOME_CFOP", "VEICULO_NOME", "DESCRICAO_SITUACAO_TRIBUTARIA", "DESCSITUACAOPISCOFINS",
                   "DESC_CATEGORIA_CTE", "GERAR_CONTAS_RECEBER", "EMPRESA_LOCAL_RECEBER"}),
              "PRESTACAO DE SERVICO DE TRANSPORTE|CAVALO MECANICO VOLVO FH 540 6|TRIBUTADA INTEGRALMENTE|"
              "OPERACAO TRIBUTAVEL|FRETE PESO|1|2");
    EXPECT_EQ(row({"DESCRICAO_CIDADE_REGIAO", "NOME_MOTORISTA", "PLACA_VEICULO", "DISTANCIA_ROTA", "DESCRICAO_ROTA"}),
              "CHAPECO - SC - Km Rota 12,5|JOSE DA SILVA|ZZZ9999|480|CHAPECO X CURITIBA")
        << "the tractor's plate first";
    // The fixture gives none of these three a value, so the expected text is what the list shows
    // for a row where they were never filled.
    EXPECT_EQ(row({"DESATIVAR_VALIDACAO_CND_REMET", "DESATIVAR_VALIDACAO_CND_DEST", "FORMA_CALCULO_DIFAL"}), "0|0|U");
    list.Next();
    EXPECT_EQ(row({"SITUACAO_DESCRICAO", "DESC_ORIGEM", "DESCRICAO_CIDADE_REGIAO", "PLACA_VEICULO", "NOME_MOTORISTA"}),
              "Digitação|Importação|<null>|CCC3333|<null>")
        << "an empty state reads as typing; a region without city has no description; any vehicle when no tractor";
}

TEST_F(CteListColumns, PayerOfTheGridByRole)
{
    // The roles draw on different sources. Sender, recipient and payer are linked entities, while
    // roles 1 and 2 have no entity here and must take the company name written in the CT-e itself.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "COOPERATIVA OESTE"}, {1, "EXPEDIDOR SA"}, {2, "RECEBEDOR SA"}, {3, "MERCADO SUL"}, {4, "LOGISTICA NORTE"}};
    for (const auto& [papel, tomador] : cases) {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET TOMADOR_PAPEL = :p WHERE ID_CTE = 1"), {{"p", papel}});
        // The update went straight to the table, so the list is opened again to see it. That
        // leaves the cursor at the end, hence the Locate.
        ids();
        ASSERT_TRUE(list.Locate(QStringLiteral("ID_CTE"), 1));
        EXPECT_EQ(field(QStringLiteral("TOMADOR_GRID")).toString().toStdString(), tomador) << papel;
    }
}

TEST_F(CteListColumns, FormatsAndMasksAfterOpen)
{
    // Without a WHERE both CT-es get the same values, so the text checked below doesn't depend on
    // the row where ids() leaves the cursor.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A', ICMS_VALOR = 1234.5, DIFA_ALIQUOTA_UF_DESTINO = 0, "
                           "DIFA_VALOR_COMBATE_POBREZA = 1234.5"));
    ids();
    // The CNPJ mask is handed in by the caller and must reach the three CNPJ fields unchanged. The
    // postal code mask isn't passed, so it comes from the function itself.
    CteListQuery::SetFieldFormats(list, QStringLiteral("99.999.999/9999-99;0;_"));
    const std::vector<std::pair<QString, QString>> formats = {
        {"ICMS_VALOR", ",0.00"}, {"VALOR_PIS", ",0.00"}, {"CTESUB_VALOR_DOCUMENTO", ",0.00"},
        {"DIFA_ALIQUOTA_UF_DESTINO", "0.00, ;-0.00"}, {"DIFA_PERCENTUAL_PARTILHA", "0.00, ;-0.00"},
        {"DIFA_VALOR_COMBATE_POBREZA", "0.00"}, {"DIFA_BASE_CALC_UF_DESTINO", "0.00"}};
    for (const auto& [name, format] : formats)
        EXPECT_EQ(list.FieldByName(name).DisplayFormat(), format) << name.toStdString();
    EXPECT_EQ(list.FieldByName(QStringLiteral("ICMS_VALOR")).DisplayText(), QStringLiteral("1.234,50"));
    for (const char* name : {"RETIRADA_CNPJ", "CTESUB_CNPJ", "CNPJ_RESPONSAVEL_CIOT"})
        EXPECT_EQ(list.FieldByName(QLatin1String(name)).EditMask(), QStringLiteral("99.999.999/9999-99;0;_")) << name;
    for (const char* name : {"RETIRADA_CEP", "REMETENTE_CEP", "DESTINATARIO_CEP", "TOMADOR_CEP", "RECEBEDOR_CEP", "EXPEDIDOR_CEP"})
        EXPECT_EQ(list.FieldByName(QLatin1String(name)).EditMask(), QStringLiteral("99999\\-999;1;_")) << name;
}

// Lets edits in the list reach the table through the statements of CteRecord. With cached updates,
// Post only keeps a change in the dataset, and nothing is written before ApplyUpdates.
class CteWrites : public CteList {
protected:
    void SetUp() override
    {
        CteList::SetUp();
        CteRecord::SetUpdateStatements(update);
        list.SetCachedUpdates(true);
        list.SetUpdateObject(&update);
        filtro.periodo = false;
    }

    // The order matters: Post closes the edit, ApplyUpdates sends the pending rows to the
    // database, and CommitUpdates then clears them as done, so a later save doesn't send them
    // again.
    void save()
    {
        list.Post();
        list.ApplyUpdates();
        list.CommitUpdates();
    }

    // Asks the database with a query of its own, since the dataset would show its edited values
    // whether or not they were written. Column names can't be bound, so they go into the text. A
    // missing row is told apart from a row of nulls.
    std::string stored(qint64 id, const QString& columns)
    {
        db::Query q(db, QStringLiteral("SELECT %1 FROM ZORVA_FIS.CTE WHERE ID_CTE = :id").arg(columns));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        if (!q.next())
            return "<no row>";
        QStringList out;
        for (int i = 0; i < q.columnCount(); ++i)
            out << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        return out.join(u'|').toStdString();
    }

    db::UpdateSql update;
};

TEST_F(CteWrites, InsertModifyAndDeleteThroughTheList)
{
    ids();
    list.Append();
    // The row mixes stored columns that the console writes, stored columns that it must leave
    // alone, and EMITENTE_CODIGO_ENTIDADE, which comes from the joined entity. The insert has to
    // accept a row with all three kinds filled.
    for (const auto& [name, value] : std::vector<std::pair<QString, QVariant>>{
             {"ID_CTE", 500}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", 10}, {"ORIGEM", "M"}, {"SITUACAO", "A"},
             {"ESPECIE", "CTe"}, {"SERIE", 1}, {"NUMERO_DOCUMENTO", 77}, {"FECHADO", 1}, {"VALOR_PIS", 9.9},
             {"REMETENTE_RAZAO_SOCIAL", "COOPERATIVA"}, {"EMITENTE_CODIGO_ENTIDADE", 910}}) {
        list.FieldByName(name).SetValue(value);
    }
    save();
    EXPECT_EQ(stored(500, QStringLiteral("ORIGEM, NUMERO_DOCUMENTO, REMETENTE_RAZAO_SOCIAL, ESPECIE, FECHADO, VALOR_PIS, "
                                         "FORMA_CALCULO_DIFAL, ICMS_BASE_ZERO")),
              "M|77|COOPERATIVA|<null>|<null>|<null>|U|0")
        << "kind, release flag and PIS value are not the console's to write; empty DIFAL form and base zero get their defaults";

    // The cursor is still on the row just saved, so this edits CT-e 500. The new origin V is set
    // in the dataset and yet must not arrive in the table, where M stays.
    list.Edit();
    list.FieldByName(QStringLiteral("ORIGEM")).SetValue(QStringLiteral("V"));
    list.FieldByName(QStringLiteral("NUMERO_DOCUMENTO")).SetValue(78);
    list.FieldByName(QStringLiteral("FORMA_CALCULO_DIFAL")).SetValue(QStringLiteral("D"));
    save();
    EXPECT_EQ(stored(500, QStringLiteral("ORIGEM, NUMERO_DOCUMENTO, FORMA_CALCULO_DIFAL")), "M|78|D") << "the origin is written once";

    // A deletion is cached like the other changes; there is no open edit to post, so ApplyUpdates
    // alone carries it out.
    list.Delete();
    list.ApplyUpdates();
    EXPECT_EQ(stored(500, QStringLiteral("ID_CTE")), "<no row>");
}

TEST_F(CteWrites, MarkingARowWritesNothing)
{
    cte(1);
    ids();
    CteListQuery::SetFieldFormats(list, QString());
    list.Edit();
    list.FieldByName(QStringLiteral("SEL")).SetValue(1);
    list.Post();
    // The mark has to stay visible in the dataset without turning the row into a pending change,
    // which the next ApplyUpdates would otherwise send to the table.
    EXPECT_FALSE(list.UpdatesPending());
    EXPECT_EQ(list.FieldByName(QStringLiteral("SEL")).AsInteger(), 1);
}

TEST_F(CteWrites, ObservationsHaveTheirOwnOneRowDataset)
{
    cte(1, {{"OBSERVACOES_GERAIS", "FRAGIL"}});
    db::Dataset obs;
    db::UpdateSql obsUpdate;
    obs.SetConnection(&db.connection());
    obs.SQL.SetLines(CteRecord::ObservacoesSQL());
    CteRecord::SetObservacoesUpdateStatements(obsUpdate);
    obs.SetCachedUpdates(true);
    obs.SetUpdateObject(&obsUpdate);

    // CT-e 2 isn't in the table. The query must still supply a row with the id taken from the
    // parameter, so that there is something to edit for a CT-e that is being typed.
    obs.ParamByName(QStringLiteral("ID_CTE")).SetAsInteger(2);
    obs.Open();
    ASSERT_EQ(obs.RecordCount(), 1) << "a CT-e not stored yet still has its row";
    // Empty, not a blank: a blank would reach the TX2 as an element with nothing in it.
    EXPECT_TRUE(obs.FieldByName(QStringLiteral("OBSERVACOES_GERAIS")).IsNull());
    EXPECT_TRUE(obs.FieldByName(QStringLiteral("OBSERVACOES_FISCO")).IsNull());
    EXPECT_EQ(obs.FieldByName(QStringLiteral("ID_CTE")).AsInteger(), 2);
    obs.Close();

    obs.ParamByName(QStringLiteral("ID_CTE")).SetAsInteger(1);
    obs.Open();
    ASSERT_EQ(obs.RecordCount(), 1);
    EXPECT_EQ(obs.FieldByName(QStringLiteral("OBSERVACOES_GERAIS")).AsString(), QStringLiteral("FRAGIL"));
    obs.Edit();
    // Only the second text is edited. Reading both back shows that the update doesn't wipe the
    // general observations.
    obs.FieldByName(QStringLiteral("OBSERVACOES_FISCO")).SetAsString(QStringLiteral("ICMS DIFERIDO"));
    obs.Post();
    obs.ApplyUpdates();
    EXPECT_EQ(stored(1, QStringLiteral("OBSERVACOES_GERAIS, OBSERVACOES_FISCO")), "FRAGIL|ICMS DIFERIDO");
}

TEST(CteRecordColumns, MatchTheStoredTable)
{
    test::TestDatabase db;
    // The condition is never true, so no row is read, yet the result still carries the table's
    // column names. The lists are compared in order too: a column added to the table, removed or
    // moved requires the same change in Colunas.
    db::Query q(db, QStringLiteral("SELECT * FROM ZORVA_FIS.CTE WHERE 1 = 0"));
    q.exec();
    QStringList table;
    for (int i = 0; i < q.columnCount(); ++i)
        table << q.columnName(i);
    EXPECT_EQ(CteRecord::Colunas(), table);
}

} // namespace
} // namespace zorva::cte_test
