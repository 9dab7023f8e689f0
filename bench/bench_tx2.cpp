// What building a document's TX2 text costs against the database work under it: the manager
// screen's writer for one CT-e of the demo (and the same CT-e carrying 200 invoices), and for an
// NF-e of 100 items, each against its own statements stepped raw (prepared once, every value of
// every row read), the statements being those the writer ran, as the database saw them.
// Figures only: nothing passes or fails. Printed as ratios (bench/Compare.h).
#include "BenchCopy.h"
#include "Compare.h"
#include "Report.h"

#include "dbside/Database.h"
#include "dbside/routines/StandIns.h"
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/manager/DocumentoTX2.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace zorva;

// The statements a piece of work runs itself, as the database receives them (parameters in
// place): those of the given texts (the writer's queries and its write of the text), not those
// the database runs inside them (triggers and stand-ins of stored routines run again when the
// statement runs raw).
class Recorder {
public:
    Recorder(db::Connection& c, const QStringList& ownTexts) : c_(c)
    {
        for (const QString& sql : ownTexts)
            own_ << c.translate(sql).trimmed().toUtf8();
    }
    std::vector<QByteArray> record(const std::function<void()>& work)
    {
        statements_.clear();
        sqlite3_trace_v2(c_.handle(), SQLITE_TRACE_STMT, &Recorder::trace, this);
        work();
        sqlite3_trace_v2(c_.handle(), 0, nullptr, nullptr);
        return statements_;
    }

private:
    static int trace(unsigned, void* context, void* statement, void* text)
    {
        auto* self = static_cast<Recorder*>(context);
        auto* s = static_cast<sqlite3_stmt*>(statement);
        // A trigger's program reports its statement again, as a comment naming the trigger.
        if (QByteArray(static_cast<const char*>(text)).startsWith("--"))
            return 0;
        if (!self->own_.contains(QByteArray(sqlite3_sql(s)).trimmed()))
            return 0;
        if (char* sql = sqlite3_expanded_sql(s)) {
            self->statements_.emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }

    db::Connection& c_;
    QList<QByteArray> own_;
    std::vector<QByteArray> statements_;
};

// The statements prepared once; a run steps each to its end and reads every value.
class RawStatements {
public:
    RawStatements(sqlite3* handle, const std::vector<QByteArray>& sql)
    {
        for (const QByteArray& text : sql) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &s, nullptr) == SQLITE_OK)
                statements_.push_back(s);
            else
                std::fprintf(stderr, "cannot prepare: %s\n%s\n", sqlite3_errmsg(handle), text.constData());
        }
    }
    ~RawStatements()
    {
        for (sqlite3_stmt* s : statements_)
            sqlite3_finalize(s);
    }
    std::size_t size() const { return statements_.size(); }
    void explain()
    {
        for (sqlite3_stmt* s : statements_) {
            const double start = bench::threadSeconds();
            int rows = 0;
            while (sqlite3_step(s) == SQLITE_ROW)
                ++rows;
            sqlite3_reset(s);
            std::fprintf(stderr, "%8.3f ms %4d rows  %.90s\n", (bench::threadSeconds() - start) * 1e3, rows,
                         QByteArray(sqlite3_sql(s)).simplified().constData());
        }
    }
    void run()
    {
        for (sqlite3_stmt* s : statements_) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const int columns = sqlite3_column_count(s);
                for (int i = 0; i < columns; ++i) {
                    switch (sqlite3_column_type(s, i)) {
                    case SQLITE_INTEGER: sink_ += sqlite3_column_int64(s, i); break;
                    case SQLITE_FLOAT: sink_ += qint64(sqlite3_column_double(s, i)); break;
                    case SQLITE_TEXT: sink_ += sqlite3_column_bytes(s, i); break;
                    default: break;
                    }
                }
            }
            sqlite3_reset(s);
        }
    }

private:
    std::vector<sqlite3_stmt*> statements_;
    qint64 sink_ = 0;
};

using bench::report;

void measure(db::Connection& c, const QStringList& ownTexts, const QString& what, const std::function<int()>& build)
{
    Recorder recorder(c, ownTexts);
    int textLines = 0;
    const auto sql = recorder.record([&] { textLines = build(); });
    RawStatements raw(c.handle(), sql);
    if (qEnvironmentVariableIsSet("ZORVA_BENCH_EXPLAIN"))
        raw.explain();
    const bench::Comparison r = bench::compare([&] { raw.run(); }, [&] { build(); }, 31, 5);
    report(QStringLiteral("%1 (%2 lines of text, %3 statements) / its statements stepped raw")
               .arg(what)
               .arg(textLines)
               .arg(raw.size()),
           QString::fromStdString(r.text()), QStringLiteral("< 3"));
}

qint64 scalar(db::Connection& c, const char* sql, const std::vector<std::pair<QString, QVariant>>& params = {})
{
    return db::Query::scalar(c, QString::fromLatin1(sql), params).toLongLong();
}

// A copy of the CT-e's first NF-e `count` times over, with keys of their own.
void addInvoices(db::Connection& c, qint64 cte, int count)
{
    const qint64 model = scalar(c, "SELECT MIN(ID_CTE_DOCUMENTO) FROM ZORVA_FIS.CTE_DOCUMENTO "
                                   "WHERE ID_CTE = :id AND NFE_CHAVE_ACESSO IS NOT NULL",
                                {{QStringLiteral("id"), cte}});
    if (!model) {
        std::fprintf(stderr, "the CT-e carries no NF-e to copy\n");
        return;
    }
    const auto [names, values] = bench::copyColumns(c, QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), [](const QString& name) {
        if (name == QLatin1String("ID_CTE_DOCUMENTO"))
            return QStringLiteral(":novo");
        if (name == QLatin1String("NFE_CHAVE_ACESSO"))
            return QStringLiteral("SUBSTR(NFE_CHAVE_ACESSO, 1, 34) || LPAD(:n, 10, '0')");
        return name;
    });
    const qint64 next = scalar(c, "SELECT MAX(ID_CTE_DOCUMENTO) FROM ZORVA_FIS.CTE_DOCUMENTO") + 1;
    for (int n = 0; n < count; ++n)
        db::Query::run(c,
                       QStringLiteral("INSERT INTO ZORVA_FIS.CTE_DOCUMENTO (%1) SELECT %2 FROM ZORVA_FIS.CTE_DOCUMENTO "
                                      "WHERE ID_CTE_DOCUMENTO = :modelo")
                           .arg(names.join(u','), values.join(u',')),
                       {{QStringLiteral("novo"), next + n}, {QStringLiteral("n"), n}, {QStringLiteral("modelo"), model}});
}

// The first item of an NF-e copied until it has `count` items.
void fillItems(db::Connection& c, qint64 nota, int count)
{
    const qint64 model = scalar(c, "SELECT MIN(ID_ITEM_NOTA) FROM ZORVA_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id",
                                {{QStringLiteral("id"), nota}});
    const auto [names, values] = bench::copyColumns(c, QStringLiteral("ZORVA_NFE.ITEM_NOTA"), [](const QString& name) {
        return name == QLatin1String("ID_ITEM_NOTA") ? QStringLiteral(":novo") : name;
    });
    const qint64 next = scalar(c, "SELECT MAX(ID_ITEM_NOTA) FROM ZORVA_NFE.ITEM_NOTA") + 1;
    const qint64 has = scalar(c, "SELECT COUNT(*) FROM ZORVA_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id", {{QStringLiteral("id"), nota}});
    for (qint64 n = has; n < count; ++n)
        db::Query::run(c,
                       QStringLiteral("INSERT INTO ZORVA_NFE.ITEM_NOTA (%1) SELECT %2 FROM ZORVA_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = :modelo")
                           .arg(names.join(u','), values.join(u',')),
                       {{QStringLiteral("novo"), next + n}, {QStringLiteral("modelo"), model}});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dbside::registerRoutines();
    QTemporaryDir folder;
    const auto c = dbside::createDatabase(folder.filePath(QStringLiteral("tx2.db")), QStringLiteral("Data_Base"));
    TF_eDoc tela;

    const qint64 cte = scalar(*c, "SELECT MIN(C.ID_CTE) FROM ZORVA_FIS.CTE C WHERE C.TIPO_CTE = 0 AND "
                                  "EXISTS (SELECT 1 FROM ZORVA_FIS.CTE_DOCUMENTO D WHERE D.ID_CTE = C.ID_CTE AND D.NFE_CHAVE_ACESSO IS NOT NULL)");
    auto cteText = [&] {
        TCTe documento;
        documento.id_cte = int(cte);
        tela.gerarTX2CTe(documento);
        return int(documento.CTe.size());
    };
    // The writer's own statements: the screen's queries and the record of the text it built.
    QStringList own{QStringLiteral("UPDATE ZORVA_FIS.CTE SET ARQUIVO_TX2 = :ARQUIVO WHERE ID_CTE = :ID_CTE")};
    for (const db::Dataset* query : tela.findChildren<db::Dataset*>())
        own << query->SQL.Text();
    measure(*c, own, QStringLiteral("One CT-e's TX2 text"), cteText);
    addInvoices(*c, cte, 200);
    measure(*c, own, QStringLiteral("The same CT-e carrying 200 more invoices"), cteText);

    // An NF-e of the demo whose text builds, with 100 items.
    const qint64 nota = scalar(*c, "SELECT MIN(N.ID_NOTA_FISCAL) FROM ZORVA_NFE.NOTA_FISCAL N WHERE N.CHAVE_ACESSO IS NOT NULL AND "
                                   "EXISTS (SELECT 1 FROM ZORVA_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)");
    fillItems(*c, nota, 100);
    auto nfeText = [&] {
        TNFe documento;
        documento.id_nota = int(nota);
        tela.gerarTX2NFe(documento);
        return int(documento.NFe.size());
    };
    nfeText(); // the writer makes its queries on first use
    own.clear();
    own << QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :ARQUIVO WHERE ID_NOTA_FISCAL = :ID");
    for (const db::Dataset* query : tela.findChildren<db::Dataset*>())
        own << query->SQL.Text();
    measure(*c, own, QStringLiteral("An NF-e of 100 items"), nfeText);
    bench::printTable("ratio (spread; times)");
    return 0;
}
