// The receivables list, the payables list and the settlement's open titles at a large carrier's
// scale: 100,000 receivable and 100,000 payable titles of company 1, due over two years (a year
// back to a year ahead, about 137 a day, their keys in no order of the due dates), a third of
// them settled, ANALYZE run. Prints, as a table, for each list:
// - the time from the search clicked to the first rows shown in the screen's grid, with the
//   plan of its statement (any scan of the title table, any sort);
// - the time to walk every row through the Dataset, every value read;
// - the heap bytes per fetched row;
// - the walk through the Dataset against the same statement stepped raw with its routine
//   columns left out (bench/Compare.h: interleaved runs in CPU time, the median ratio).
// Figures only: nothing passes or fails. Arguments (receber, pagar, liquidacao) run only those
// lists. The database is built once (a minute or so) into bench_titulos.db in the working
// folder, or the file ZORVA_BENCH_TITULOS_DB names, and reused.
#include "BenchCopy.h"
#include "Compare.h"
#include "Report.h"
#include "WalkRows.h"
#include "dbside/Database.h"
#include "dbside/demo/DemoDatabase.h"
#include "dbside/routines/StandIns.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrids.h"
#include "receivables/U_Recebimento_Titulo/U_Recebimento_Titulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "shell/U_Datamodule_Library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace zorva;
using bench::report;

constexpr qint64 kTitles = 100000;
constexpr qint64 kFirstKey = 50000000; // far above the demo's own titles
constexpr int kDays = 2 * 365;
constexpr int kRuns = 3;

QString databasePath()
{
    const QString path = qEnvironmentVariable("ZORVA_BENCH_TITULOS_DB");
    return path.isEmpty() ? QStringLiteral("bench_titulos.db") : path;
}

// Copies title `model` of `table` kTitles times. The key is a permutation of the generator's
// numbers (7919 is prime to 100,000), so that titles of one due date tie in no order of their
// keys; the due date runs from a year back to a year ahead; every third title is settled.
void replicate(db::Connection& c, const QString& table, const QString& key, const std::map<QString, QString>& changed)
{
    const qint64 model = db::Query::scalar(c, QStringLiteral("SELECT MIN(%1) FROM %2 WHERE CODIGO_EMPRESA = 1 AND DATA_BAIXA IS NULL")
                                                  .arg(key, table)).toLongLong();
    std::map<QString, QString> all = changed;
    all[key] = QStringLiteral("%1 + MOD(G.N * 7919, %2)").arg(kFirstKey).arg(kTitles);
    all[QStringLiteral("NUMERO_TITULO")] = QStringLiteral("'B' || G.N || '-1'");
    all[QStringLiteral("DATA_VENCIMENTO")] = QStringLiteral("TRUNC(SYSDATE) - 365 + TRUNC(G.N * %1 / %2)").arg(kDays).arg(kTitles);
    all[QStringLiteral("DATA_BAIXA")] =
        QStringLiteral("CASE WHEN MOD(G.N, 3) = 0 THEN TRUNC(SYSDATE) - 365 + TRUNC(G.N * %1 / %2) END").arg(kDays).arg(kTitles);
    const auto [names, values] = bench::copyColumns(c, table, [&](const QString& name) {
        const auto it = all.find(name);
        return it == all.end() ? QStringLiteral("T.") + name : it->second;
    });
    db::Query::run(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 T, (SELECT A.N * 1000 + B.N N FROM BENCH_NUMERO A, "
                                     "BENCH_NUMERO B) G WHERE T.%4 = :model AND G.N < :count")
                          .arg(table, names.join(u','), values.join(u','), key),
                   {{QStringLiteral("model"), model}, {QStringLiteral("count"), kTitles}});
}

void build(const QString& path)
{
    auto c = bench::createWithNumbers(path);
    replicate(*c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER"),
              {{"VALOR_RECEBIDO", QStringLiteral("CASE WHEN MOD(G.N, 3) = 0 THEN T.VALOR ELSE 0 END")}});
    replicate(*c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR"),
              {{"VALOR_PAGO", QStringLiteral("CASE WHEN MOD(G.N, 3) = 0 THEN T.VALOR ELSE 0 END")}});
    c->commit();
    c->execute(QStringLiteral("ANALYZE"));
}

std::unique_ptr<db::Connection> openDatabase()
{
    dbside::registerRoutines();
    return bench::openDatabase(databasePath(), QStringLiteral("%1 titles of each kind").arg(kTitles), build);
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A list as its screen leaves it after a search: the statement and its parameters.
struct List {
    QString name;
    QString sql;
    std::vector<std::pair<QString, QVariant>> params;
};

List listOf(const QString& name, db::Dataset& d)
{
    List l{name, d.SQL.Text(), {}};
    for (int i = 0; i < d.GetParams().Count(); ++i)
        l.params.push_back({d.GetParams()[i].Name(), d.GetParams()[i].Value()});
    return l;
}

void open(db::Dataset& d, db::Connection& c, const List& l)
{
    d.SetConnection(&c);
    d.SQL.SetText(l.sql);
    for (const auto& [name, value] : l.params)
        d.ParamByName(name).SetValue(value);
    d.Open();
}

// How the database reads the list: the steps on the title tables and any sort.
QString planOf(db::Connection& c, const QString& sql)
{
    const QByteArray text = "EXPLAIN QUERY PLAN " + c.translate(sql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(c.handle()));
    QStringList plan;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString step = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        if (step.contains(QLatin1String("TITULO_")) || step.contains(QLatin1String("TEMP B-TREE")))
            if (!step.contains(QLatin1String("USING INTEGER PRIMARY KEY")) && !step.contains(QLatin1String("PRIMARY KEY")))
                plan << step;
    }
    sqlite3_finalize(stmt);
    plan.removeDuplicates();
    return plan.join(QStringLiteral("; "));
}

// The statement with the columns that call stored routines left out (NULL in their place).
QString withoutRoutineColumns(QString sql)
{
    static const QRegularExpression call(QStringLiteral("ZORVA_FIN\\.(PKG_[A-Z_]+\\.)?[A-Z_]+\\((?:[^()]|\\((?:[^()]|\\([^()]*\\))*\\))*\\)"));
    return sql.replace(call, QStringLiteral("NULL"));
}

// The walk of the list through the Dataset, every value read, against the raw statement without
// its routine columns; the heap per fetched row; the walk's own time.
void walk(db::Connection& c, const List& l, const QString& walkGoal)
{
    auto raw = [&] {
        db::Query q(c, withoutRoutineColumns(l.sql));
        for (const auto& [name, value] : l.params)
            q.bind(name, value);
        q.exec();
        bench::walkRows(q);
    };
    int rows = 0;
    auto dataset = [&] {
        db::Dataset d;
        open(d, c, l);
        rows = int(bench::walkRows(d).rows);
    };
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        dataset();
        times.push_back(t.nsecsElapsed() / 1e9);
    }
    report(QStringLiteral("%1: every row walked through the Dataset (%2 rows)").arg(l.name).arg(rows),
           QStringLiteral("%1 s").arg(median(times), 0, 'f', 3), walkGoal);
    std::size_t bytes = 0;
    int fields = 0;
    {
        db::Dataset d;
        const std::size_t before = heapInUse();
        open(d, c, l);
        d.FetchAll();
        bytes = heapInUse() - before;
        fields = d.FieldCount();
    }
    report(QStringLiteral("%1: heap bytes per fetched row (%2 fields)").arg(l.name).arg(fields),
           QString::number(rows ? bytes / std::size_t(rows) : 0));
    // The ratio moves with the machine's noise by a tenth either way from run to run: it is the
    // median of many runs, more of a short walk's.
    const bool shortWalk = median(times) < 1.0;
    report(QStringLiteral("%1: walk through the Dataset / its statement run raw without the routine columns").arg(l.name),
           QString::fromStdString(bench::compare(raw, dataset, shortWalk ? 15 : 9, shortWalk ? 3 : 1).text()),
           QStringLiteral("<= 1.5"));
    // The share of the Dataset's own keeping of the rows: the same walk with the routine
    // columns left out of both.
    const List plain{l.name, withoutRoutineColumns(l.sql), l.params};
    auto plainDataset = [&] {
        db::Dataset d;
        open(d, c, plain);
        bench::walkRows(d);
    };
    report(QStringLiteral("%1: walk through the Dataset without the routine columns / the same raw").arg(l.name),
           QString::fromStdString(bench::compare(raw, plainDataset, 5, 1).text()));
}

// The search clicked on a screen until its grid shows the first rows; then the list walked.
template <class Screen>
void screenList(db::Connection& c, const QString& name, const std::function<void(Screen&)>& boxes,
                const std::function<db::Dataset&(Screen&)>& dataset, const std::function<void(Screen&)>& search,
                const std::function<ui::TDBGrid*(Screen&)>& grid)
{
    std::vector<double> times;
    int shown = 0;
    int fetched = 0;
    List list;
    for (int i = 0; i < kRuns; ++i) {
        Screen screen;
        screen.resize(1300, 700);
        screen.show();
        boxes(screen);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        search(screen);
        QCoreApplication::processEvents();
        times.push_back(t.nsecsElapsed() / 1e9);
        shown = grid(screen)->model()->rowCount();
        fetched = dataset(screen).FetchedRecordCount();
        list = listOf(name, dataset(screen));
        screen.close();
    }
    report(QStringLiteral("%1: search to the first rows shown (%2 shown, %3 read)").arg(name).arg(shown).arg(fetched),
           QStringLiteral("%1 s").arg(median(times), 0, 'f', 3), QStringLiteral("< 0.2 s"));
    report(QStringLiteral("%1: plan (title table, any sort)").arg(name), planOf(c, list.sql));
    walk(c, list, {});
}

void receivables(db::Connection& c, const QString& name, bool abertos, bool liquidados, bool vencidos)
{
    screenList<TF_Titulo_Receber_Novo>(
        c, name,
        [&](TF_Titulo_Receber_Novo& s) {
            s.cbAbertos->setChecked(true);
            s.cbLiquidados->setChecked(liquidados);
            s.cbVencidos->setChecked(vencidos);
            s.cbAbertos->setChecked(abertos);
        },
        [](TF_Titulo_Receber_Novo& s) -> db::Dataset& { return *s.Q_Titulo_Receber; },
        [](TF_Titulo_Receber_Novo& s) { s.B_Pesquisa->Click(); },
        [](TF_Titulo_Receber_Novo& s) { return s.DBGrid1; });
}

void payables(db::Connection& c, const QString& name, bool abertos, bool liquidados, bool vencidos)
{
    screenList<TF_Titulo_Pagar>(
        c, name,
        [&](TF_Titulo_Pagar& s) {
            s.CheckBox1->setChecked(true);
            s.CheckBox2->setChecked(liquidados);
            s.CheckBox3->setChecked(vencidos);
            s.CheckBox1->setChecked(abertos);
        },
        [](TF_Titulo_Pagar& s) -> db::Dataset& { return *s.Q_TituloPagar; },
        [](TF_Titulo_Pagar& s) { s.B_Pesquisa->Click(); },
        [](TF_Titulo_Pagar& s) { return s.DBGrid1; });
}

// The settlement's open titles of company 1, every local company, at today's base date.
void settlement(db::Connection& c)
{
    List list;
    {
        TF_Recebimento_Titulo screen;
        list = listOf(QStringLiteral("Settlement, open titles"), *screen.Q_Titulo_Aberto);
    }
    for (auto& [name, value] : list.params) {
        if (name.compare(QLatin1String("DATA_BASE"), Qt::CaseInsensitive) == 0)
            value = QDateTime(QDate::currentDate(), QTime(0, 0));
        else if (name.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0)
            value = dbside::kDemoCompany;
        else if (name.compare(QLatin1String("LOCAL"), Qt::CaseInsensitive) == 0)
            value = 0;
    }
    report(QStringLiteral("%1: plan (title table, any sort)").arg(list.name), planOf(c, list.sql));
    walk(c, list, QStringLiteral("< 2 s"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList only;
    for (int i = 1; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    try {
        auto c = openDatabase();
        LoadModule();
        DBSync(c->sessionHandle());
        if (wanted("receber")) {
            receivables(*c, QStringLiteral("Receivables, \"Abertos\""), true, false, false);
            receivables(*c, QStringLiteral("Receivables, all three boxes"), true, true, true);
        }
        if (wanted("pagar")) {
            payables(*c, QStringLiteral("Payables, \"Abertos\""), true, false, false);
            payables(*c, QStringLiteral("Payables, all three boxes"), true, true, true);
        }
        if (wanted("liquidacao"))
            settlement(*c);
        LibExit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_titulos: %s\n", e.what());
        return 1;
    }
    bench::printTable();
    return 0;
}
