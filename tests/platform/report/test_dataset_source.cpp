// A report over a Dataset, as the screens print their queries.
#include "PdfProbe.h"
#include "ReportFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/ReportError.h"

namespace zorva::report::testing {
namespace {

using ::testing::ElementsAre;

class DatasetSourceTest : public ReportTest {
protected:
    void SetUp() override
    {
        connection->execute(QStringLiteral(
            "CREATE TABLE INCONSISTENCIA (ID NUMBER, VALOR NUMBER, DESCRICAO CLOB);"
            "INSERT INTO INCONSISTENCIA VALUES (1, 1234.5, 'Conta contábil não informada');"
            "INSERT INTO INCONSISTENCIA VALUES (2, 10, NULL);"
            "INSERT INTO INCONSISTENCIA VALUES (3, 0.25, 'Lote sem partida');"));
        errors.SetConnection(connection.get());
        errors.SQL.SetText(QStringLiteral("SELECT ID, VALOR, DESCRICAO FROM INCONSISTENCIA ORDER BY ID"));

        report.dataset = QStringLiteral("Erros");
        report.detail().height = 5;
        double left = 0;
        for (const char* name : {"ID", "VALOR", "DESCRICAO"}) {
            auto& item = report.detail().add<FieldItem>();
            item.setGeometry(left, 0, 60, 5);
            item.field = QString::fromLatin1(name);
            left += 60;
        }
        bindDataset(report, QStringLiteral("Erros"), errors);
    }

    std::unique_ptr<db::Connection> connection = db::Connection::open(QStringLiteral(":memory:"));
    db::Dataset errors;
    Report report;
};

TEST_F(DatasetSourceTest, ClosedDatasetIsOpenedAndPrintedWithItsFieldFormats)
{
    errors.Open();
    errors.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
    errors.Close();
    EXPECT_THAT(pdfWords(writePdf(report)),
                ElementsAre("1 1.234,50 Conta contábil não informada", "2 10,00", "3 0,25 Lote sem partida"));
}

TEST_F(DatasetSourceTest, SubDetailDatasetIsReopenedForEachMasterRow)
{
    db::Dataset first;
    first.SetConnection(connection.get());
    first.SQL.SetText(QStringLiteral("SELECT DESCRICAO FROM INCONSISTENCIA WHERE ID = (SELECT MIN(ID) FROM INCONSISTENCIA)"));
    SubDetail& sub = report.addSubDetail(QStringLiteral("Primeiro"), QStringLiteral("Primeiro"));
    sub.detail.height = 5;
    auto& text = sub.detail.add<MemoItem>();
    text.setGeometry(10, 0, 100, 5);
    text.field = QStringLiteral("DESCRICAO");
    bindDataset(report, QStringLiteral("Primeiro"), first);
    // Once printed, the first row is deleted: the sub-detail under the next rows must see that.
    sub.detail.afterPrint = [&](Band&) {
        connection->execute(QStringLiteral("DELETE FROM INCONSISTENCIA WHERE ID = 1"));
    };

    EXPECT_THAT(pdfWords(writePdf(report)), ElementsAre("1 1234,5 Conta contábil não informada", "Conta contábil não informada",
                                   "2 10", "3 0,25 Lote sem partida"));
}

TEST_F(DatasetSourceTest, UnknownFieldIsNamed)
{
    static_cast<FieldItem&>(*report.detail().items().front()).field = QStringLiteral("NADA");
    try {
        report.generate();
        FAIL() << "printed an unknown field";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NADA")));
    }
}

} // namespace
} // namespace zorva::report::testing
