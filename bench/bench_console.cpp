// The console at a large carrier's scale: 1,000,000 CT-es over three years and four companies
// (about a thousand a day), each with a vehicle and a driver. Prints, as a table:
// - the time from Ex_F_Cte to today's list shown (company 1, its issuer, the period ticked), and
//   the heap the open console holds;
// - a list of every row of one company (a quarter of a million CT-es) in a grid: the time to
//   its first rows shown and the heap held then, against reading every row at open;
// - the time to all rows of one month of that company, and the heap bytes per fetched row;
// - the list through the Dataset against the same statement stepped raw, and a plain Dataset
//   open-and-walk against a raw Query, each measured as bench/Compare.h does (interleaved runs in
//   CPU time, the median ratio with its spread).
// - the same list on the host's handle, opened by its own driver and adopted as in production;
// Figures only: nothing passes or fails. Arguments (console, company, adopted, month, dataset) run only
// those measures. The database is built once (a minute or two) into
// bench_console.db in the working folder, or the file ZORVA_BENCH_CONSOLE_DB names, and reused.
#include "BenchCopy.h"
#include "Compare.h"
#include "Report.h"
#include "WalkRows.h"
#include "cte/CteListQuery.h"
#include "cte/CteScreens.h"
#include "dbside/Database.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/routines/StandIns.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Form.h"
#include "shell/U_Datamodule_Library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace zorva;

constexpr qint64 kCtes = 1000000;
constexpr qint64 kFirstId = 10000000;   // far above the demo's own CT-es
constexpr int kCompanies = 4;
constexpr int kDays = 3 * 365;
constexpr int kRuns = 5;

QString databasePath()
{
    const QString path = qEnvironmentVariable("ZORVA_BENCH_CONSOLE_DB");
    return path.isEmpty() ? QStringLiteral("bench_console.db") : path;
}

// Copies the rows of `table` that belong to CT-e `model`, once per number of the generator,
// with the expressions of `changed` in place of those columns (`n` counts from 0).
void replicate(db::Connection& c, const QString& table, qint64 model, const std::map<QString, QString>& changed)
{
    const auto [names, values] = bench::copyColumns(c, table, [&](const QString& name) {
        const auto it = changed.find(name);
        return it == changed.end() ? QStringLiteral("T.") + name : it->second;
    });
    QString select = QStringLiteral("SELECT %1 FROM %2 T, (SELECT A.N * 1000 + B.N N FROM BENCH_NUMERO A, BENCH_NUMERO B) G "
                                    "WHERE T.ID_CTE = :model AND G.N < :count")
                         .arg(values.join(u','), table);
    db::Query::run(c, QStringLiteral("INSERT INTO %1 (%2) %3").arg(table, names.join(u','), select),
                   {{QStringLiteral("model"), model}, {QStringLiteral("count"), kCtes}});
}

// Companies 2 to 4 like company 1 (the demo's company 2 is replaced), issued by the same carrier.
void companies(db::Connection& c)
{
    for (const char* table : {"ZORVA_FIS.EMPRESA", "ZORVA_VEN.PARAMETROS"}) {
        const auto [names, values] = bench::copyColumns(c, QLatin1String(table), [](const QString& name) {
            return name == QLatin1String("CODIGO_EMPRESA") ? QStringLiteral(":empresa") : name;
        });
        for (int company = 2; company <= kCompanies; ++company) {
            db::Query::run(c, QStringLiteral("DELETE FROM %1 WHERE CODIGO_EMPRESA = :empresa").arg(QLatin1String(table)),
                           {{QStringLiteral("empresa"), company}});
            db::Query::run(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE CODIGO_EMPRESA = 1")
                                  .arg(QLatin1String(table), names.join(u','), values.join(u',')),
                           {{QStringLiteral("empresa"), company}});
        }
    }
}

void build(const QString& path)
{
    auto c = bench::createWithNumbers(path);
    companies(*c);
    // The model: an authorised CT-e of company 1 with a vehicle and a driver.
    const qint64 model = db::Query::scalar(*c, QStringLiteral(
        "SELECT MIN(C.ID_CTE) FROM ZORVA_FIS.CTE C WHERE C.CODIGO_EMPRESA = 1 AND C.SITUACAO = 'A' "
        "AND EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_VEICULO V WHERE V.ID_CTE = C.ID_CTE)")).toLongLong();
    const QString id = QStringLiteral("%1 + G.N").arg(kFirstId);
    replicate(*c, QStringLiteral("ZORVA_FIS.CTE"), model, {
        {"ID_CTE", id},
        {"NUMERO_DOCUMENTO", QStringLiteral("100000 + G.N")},
        {"CODIGO_EMPRESA", QStringLiteral("1 + MOD(G.N, %1)").arg(kCompanies)},
        // about a thousand a day, today back to three years ago, between 07:00 and 17:00
        {"DATA_EMISSAO", QStringLiteral("TRUNC(SYSDATE) - TRUNC(G.N * %1 / %2) + (420 + MOD(G.N, 600)) / 1440").arg(kDays).arg(kCtes)},
        {"SITUACAO", QStringLiteral("DECODE(MOD(G.N, 20), 0, 'D', 1, 'C', 'A')")},
        {"CHAVE_ACESSO", QStringLiteral("NULL")},
    });
    // children keep their model's order: its last digit follows the new CT-e's id
    replicate(*c, QStringLiteral("ZORVA_FIS.CTE_VEICULO"), model,
              {{"ID_CTE_VEICULO", QStringLiteral("(%1) * 10 + MOD(T.ID_CTE_VEICULO, 10)").arg(id)}, {"ID_CTE", id}});
    replicate(*c, QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"), model,
              {{"ID_CTE_MOTORISTA", QStringLiteral("(%1) * 10 + MOD(T.ID_CTE_MOTORISTA, 10)").arg(id)}, {"ID_CTE", id}});
    c->commit();
    c->execute(QStringLiteral("ANALYZE"));
}

std::unique_ptr<db::Connection> openDatabase()
{
    return bench::openDatabase(databasePath(), QStringLiteral("%1 CT-es").arg(kCtes), build);
}

// The database as the host hands it to the module in production: a handle its own driver opened,
// adopted, with the module's session on it (see openDatabase).
struct HostHandle {
    sqlite3* handle = nullptr;
    std::unique_ptr<db::Connection> module;

    explicit HostHandle(double clockOffset)
    {
        const QByteArray path = databasePath().toUtf8();
        if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the benchmark database");
        sqlite3_busy_timeout(handle, 10000);
        module = db::Connection::adopt(handle, QStringLiteral("Data_Base_Host"));
        module->setSessionUser(QLatin1String(dbside::kDemoUser));
        db::Query::run(*module, QStringLiteral("BEGIN ZORVA.PKG_ZORVA.SET_EMPRESA(:empresa); END;"),
                       {{QStringLiteral("empresa"), dbside::kDemoCompany}});
        module->setClockOffset(clockOffset);
    }
    ~HostHandle()
    {
        module.reset();
        sqlite3_close(handle);
    }
};

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The process's peak resident memory so far, in bytes (VmHWM).
std::size_t peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? std::size_t(m.captured(1).toULongLong()) * 1024 : 0;
}

QString mebibytes(std::size_t bytes)
{
    return QStringLiteral("%1 MiB").arg(bytes / 1048576.0, 0, 'f', 1);
}

// The day of the newest CT-e of the database: the benchmark's "today", whenever it runs (the
// database clock is moved there).
QDate benchToday;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double medianSeconds(F&& f, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e9);
    }
    return median(times);
}

using bench::report;

// How the database reads today's list of company 1: the plan of the statement the console runs.
void planOfTodaysList(db::Connection& c)
{
    CteListaFiltro f;
    f.codigoEmpresa = dbside::kDemoCompany;
    f.codigoEntidade = dbside::kDemoEmitente;
    f.periodo = true;
    f.dataInicial = f.dataFinal = QDateTime(benchToday, QTime(0, 0));
    const QByteArray sql = "EXPLAIN QUERY PLAN " + c.translate(CteListQuery::SQL(f).join(u'\n')).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(c.handle(), sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plan: %s\n", sqlite3_errmsg(c.handle()));
        return;
    }
    QStringList plan;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString step = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        if (!step.contains(QLatin1String("SEARCH")) || step.contains(QLatin1String(" C ")) || step.contains(QLatin1String("TEMP")))
            plan << step;
    }
    sqlite3_finalize(stmt);
    report(QStringLiteral("Plan of today's list (the CT-e table and any sort)"), plan.join(QStringLiteral("; ")));
}

// Ex_F_Cte until the console's grid holds today's list.
void consoleToTodaysList(db::Connection& c)
{
    LoadModule();
    DBSync(c.sessionHandle());
    int rows = 0;
    int fetched = 0;
    std::size_t held = 0;
    const std::size_t peakBefore = peakResident();
    const double seconds = medianSeconds([&] {
        const std::size_t before = heapInUse();
        Ex_F_Cte(false);
        auto* grid = F_Cte->findChild<ui::TcxGrid*>(QStringLiteral("cxgCTe"));
        QCoreApplication::processEvents();
        // the rows the grid has (it reads more as it scrolls), not RowCount(), which reads all
        rows = grid ? grid->model()->rowCount() : -1;
        fetched = grid && grid->DataSet() ? grid->DataSet()->FetchedRecordCount() : -1;
        held = heapInUse() - before;
        F_Cte->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const std::size_t peakGrowth = peakResident() - peakBefore;
    report(QStringLiteral("Ex_F_Cte to today's list shown (%1 rows shown, %2 read)").arg(rows).arg(fetched),
           QStringLiteral("%1 s").arg(seconds, 0, 'f', 3), QStringLiteral("< 0.2 s"));
    report(QStringLiteral("Heap held by the open console; growth of the process's peak resident memory while opening it five times"),
           QStringLiteral("%1; %2").arg(mebibytes(held), mebibytes(peakGrowth)));
    LibExit();
}

CteListaFiltro monthOfCompany1()
{
    CteListaFiltro f;
    f.codigoEmpresa = dbside::kDemoCompany;
    f.codigoEntidade = dbside::kDemoEmitente;
    f.periodo = true;
    const QDate today = benchToday;
    f.dataInicial = QDateTime(today.addDays(-30), QTime(0, 0));
    f.dataFinal = QDateTime(today, QTime(0, 0));
    return f;
}

// The list of one month through the Dataset: open, then every row fetched (Last).
void monthThroughTheDataset(db::Connection& c, double& listSeconds)
{
    const CteListaFiltro f = monthOfCompany1();
    int rows = 0;
    int fields = 0;
    std::size_t bytes = 0;
    listSeconds = medianSeconds([&] {
        db::Dataset list;
        list.SetConnection(&c);
        CteListQuery::Prepare(list, f);
        const std::size_t before = heapInUse();
        list.Open();
        list.Last();
        rows = list.RecordCount();
        fields = list.FieldCount();
        bytes = heapInUse() - before;
    });
    report(QStringLiteral("All rows of one month of one company (%1 rows)").arg(rows),
           QStringLiteral("%1 s").arg(listSeconds, 0, 'f', 3));
    report(QStringLiteral("Heap bytes per fetched row of the console's list (%1 fields)").arg(fields),
           QString::number(rows ? bytes / std::size_t(rows) : 0), QStringLiteral("< 3072"));
}

// Every row of company 1 in a grid, as the console lists them with the period unticked: the
// time to the first rows shown and the heap held then, reading on demand and reading every row
// at open (as the dataset did before it fetched on demand). `where` names the handle when it is
// not one the module opened.
void allRowsOfCompany1(db::Connection& c, const QString& where = {})
{
    CteListaFiltro f;
    f.codigoEmpresa = dbside::kDemoCompany;
    f.codigoEntidade = dbside::kDemoEmitente;
    for (const bool everyRowAtOpen : {false, true}) {
        int shown = 0;
        int fetched = 0;
        std::size_t held = 0;
        const double seconds = medianSeconds([&] {
            db::Dataset list;
            list.SetConnection(&c);
            CteListQuery::Prepare(list, f);
            db::DataSource source;
            source.SetDataSet(&list);
            ui::TDBGrid grid;
            grid.setDataSource(&source);
            grid.resize(1000, 600);
            grid.show();
            const std::size_t before = heapInUse();
            list.Open();
            if (everyRowAtOpen)
                list.FetchAll();
            QCoreApplication::processEvents();
            shown = grid.model()->rowCount();
            fetched = list.FetchedRecordCount();
            held = heapInUse() - before;
        }, 3);
        report((everyRowAtOpen
                    ? QStringLiteral("Every row of company 1 read at open (%1 rows), then shown: time; heap held").arg(fetched)
                    : QStringLiteral("Every row of company 1 listed in a grid: time to the first rows shown (%1 shown, %2 read); heap held")
                          .arg(shown)
                          .arg(fetched))
                   + where,
               QStringLiteral("%1 s; %2").arg(seconds, 0, 'f', 3).arg(mebibytes(held)));
    }
}

// The same statement and parameters stepped raw, every value read, against the console's
// Dataset reading all of it (bench/Compare.h: interleaved, CPU time, the median ratio).
void monthRawAgainstTheDataset(db::Connection& c)
{
    db::Dataset params; // only to fill the parameters exactly as the console does
    const CteListaFiltro f = monthOfCompany1();
    CteListQuery::Prepare(params, f);
    auto raw = [&] {
        db::Query q(c, params.SQL.Text());
        for (int i = 0; i < params.GetParams().Count(); ++i)
            q.bind(params.GetParams()[i].Name(), params.GetParams()[i].BindValue());
        q.exec();
        bench::walkRows(q);
    };
    auto dataset = [&] {
        db::Dataset list;
        list.SetConnection(&c);
        CteListQuery::Prepare(list, f);
        list.Open();
        bench::walkRows(list);
    };
    report(QStringLiteral("List of one month through the Dataset, every value read / its statement run raw"),
           QString::fromStdString(bench::compare(raw, dataset, 9, 2).text()), QStringLiteral("<= 1.2"));
}

// A plain statement of 100,000 rows of four columns: Dataset open-and-walk against raw Query.
void plainDatasetAgainstRaw()
{
    auto c = db::Connection::open(QStringLiteral(":memory:"));
    c->execute(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE)"));
    c->startTransaction();
    const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
    for (int i = 1; i <= 100000; ++i)
        db::Query::run(*c, QStringLiteral("INSERT INTO ITEM VALUES (:ID, :NOME, :VALOR, :DATA)"),
                       {{QStringLiteral("ID"), qint64(i)}, {QStringLiteral("NOME"), QStringLiteral("Item %1").arg(i)},
                        {QStringLiteral("VALOR"), i * 1.25}, {QStringLiteral("DATA"), base.addDays(i % 365)}});
    c->commit();
    const QString select = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM ITEM ORDER BY ID");
    auto raw = [&] {
        db::Query q(*c, select);
        q.exec();
        bench::walkRows(q);
    };
    auto dataset = [&] {
        db::Dataset ds;
        ds.SetConnection(c.get());
        ds.SQL.SetText(select);
        ds.Open();
        bench::walkRows(ds);
    };
    report(QStringLiteral("Dataset open-and-walk / raw Query, 100,000 rows of 4 columns"),
           QString::fromStdString(bench::compare(raw, dataset, 15, 3).text()), QStringLiteral("<= 1.5"));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dbside::registerRoutines();
    registerCteScreens();
    auto c = openDatabase();
    report(QStringLiteral("CT-es in the database"),
           QString::number(db::Query::scalar(*c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE")).toLongLong()));
    // The database's CT-es end on the day it was built (its first copy's): the clock goes back there.
    benchToday = db::Query::scalar(*c, QStringLiteral("SELECT DATA_EMISSAO FROM ZORVA_FIS.CTE WHERE ID_CTE = :id"),
                                   {{QStringLiteral("id"), kFirstId}})
                     .toDateTime()
                     .date();
    c->setClockOffset(double(QDate::currentDate().daysTo(benchToday)) * 86400);

    // Arguments name the measures to run (console, company, adopted, month, dataset); none runs
    // them all.
    const QStringList asked = app.arguments().mid(1);
    auto runs = [&](const char* name) { return asked.isEmpty() || asked.contains(QLatin1String(name)); };
    if (runs("console")) {
        planOfTodaysList(*c);
        consoleToTodaysList(*c);
    }
    if (runs("company"))
        allRowsOfCompany1(*c);
    if (runs("adopted")) {
        HostHandle host(c->clockOffset());
        allRowsOfCompany1(*host.module, QStringLiteral(", on the host's handle adopted"));
    }
    if (runs("month")) {
        double list = 0;
        monthThroughTheDataset(*c, list);
        monthRawAgainstTheDataset(*c);
    }
    if (runs("dataset"))
        plainDatasetAgainstRaw();
    bench::printTable();
    return 0;
}
