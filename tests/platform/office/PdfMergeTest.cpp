// qpdf 11 without the old PointerHolder compatibility layer.
#define POINTERHOLDER_TRANSITION 4

#include "platform/office/OfficeError.h"
#include "platform/office/PdfMerge.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace zorva::office {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::filesIn;
using testing::readFile;
using testing::writeFile;

// Each page is a square of its own size in points, so the page order of a merged file can be read
// from the sizes.
void makePdf(const QString& path, const std::vector<int>& pageSizes)
{
    QPdfWriter writer(path);
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    for (std::size_t i = 0; i < pageSizes.size(); ++i) {
        // A page size applies to the page started next, so it is set before begin() for the first
        // page and before newPage() for the later ones. begin() opens page one itself; calling
        // newPage() there as well would leave an extra page.
        writer.setPageSize(QPageSize(QSizeF(pageSizes[i], pageSizes[i]), QPageSize::Point));
        if (i == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        painter.drawText(10, 10, QString::number(pageSizes[i]));
    }
    painter.end();
}

std::vector<int> pageSizes(const QString& path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    std::vector<int> sizes;
    for (auto& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const auto box = page.getMediaBox().getArrayAsRectangle();
        // The box holds real numbers, so the width is rounded back to the whole points that
        // makePdf was given.
        sizes.push_back(qRound(box.urx - box.llx));
    }
    return sizes;
}

class PdfMerge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        makePdf(a, {100});
        makePdf(b, {200, 300});
    }

    QStringList filesInDir() const { return filesIn(dir.path()); }

    // Must stay declared above the paths: members are initialised in declaration order, and the
    // three paths call dir.filePath().
    QTemporaryDir dir;
    QString a = dir.filePath(QStringLiteral("a.pdf"));
    QString b = dir.filePath(QStringLiteral("b.pdf"));
    QString out = dir.filePath(QStringLiteral("merged.pdf"));
};

TEST_F(PdfMerge, PagesFollowTheListOrderAndTheFilePassesQpdfCheck)
{
    // b is listed twice and has to come out twice: 200 and 300 from b, 100 from a, then 200 and
    // 300 again.
    mergePdfs({b, a, b}, out);
    EXPECT_THAT(pageSizes(out), ElementsAre(200, 300, 100, 200, 300));

    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    // The page order is already checked at this point, so without the qpdf program only the
    // structural check is lost.
    if (qpdf.isEmpty())
        GTEST_SKIP() << "the qpdf program is not installed";
    QProcess check;
    check.start(qpdf, {QStringLiteral("--check"), out});
    check.waitForFinished();
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();
}

TEST_F(PdfMerge, OutputMayBeOneOfTheInputs)
{
    mergePdfs({a, b}, a);
    EXPECT_THAT(pageSizes(a), ElementsAre(100, 200, 300));
    // entryList sorts by name, which fixes the order here. A temporary file left beside the output
    // would show up as a third name.
    EXPECT_THAT(filesInDir(), ElementsAre("a.pdf", "b.pdf"));
}

struct BadMerge {
    const char* label;
    QStringList inputs;
    QString culprit; // named in the message
    bool outputExisted;
};

TEST_F(PdfMerge, FailedMergeNamesTheCulpritAndLeavesTheOutputAsItWas)
{
    const QString missing = dir.filePath(QStringLiteral("missing.pdf"));
    const QString text = dir.filePath(QStringLiteral("notes.pdf"));
    writeFile(text, "these are notes, not a PDF\n");

    const std::vector<BadMerge> cases{
        {"empty list", {}, out, true},
        {"missing input after a good one", {a, missing}, missing, true},
        {"missing input, no earlier output", {missing, a}, missing, false},
        {"input that is not a PDF", {a, text, b}, text, true},
    };
    for (const BadMerge& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one folder. The third needs the output to be absent, although the second
        // has just created it.
        QFile::remove(out);
        if (c.outputExisted)
            makePdf(out, {50});
        // readFile returns an empty array for a missing file, so the contents also compare equal
        // when there was no output. The exists() check below is what tells a missing file from an
        // empty one.
        const QByteArray before = readFile(out);
        try {
            mergePdfs(c.inputs, out);
            ADD_FAILURE() << "merged";
        } catch (const OfficeError& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr(c.culprit.toStdString()));
        }
        EXPECT_EQ(QFile::exists(out), c.outputExisted);
        EXPECT_EQ(readFile(out), before);
        // a.pdf, b.pdf and notes.pdf make 3, and merged.pdf is the fourth when it existed before.
        // A higher count means the failed merge left something behind.
        EXPECT_EQ(filesInDir().size(), c.outputExisted ? 4 : 3);
    }
}

TEST_F(PdfMerge, OutputInAMissingFolderIsReported)
{
    const QString target = dir.filePath(QStringLiteral("missing/merged.pdf"));
    try {
        mergePdfs({a}, target);
        FAIL() << "merged";
    } catch (const OfficeError& e) {
        EXPECT_THAT(e.message().toStdString(), HasSubstr(target.toStdString()));
    }
}

} // namespace
} // namespace zorva::office
