/*
 * Runs command-line PDF tools on a file and turns what they print into text, numbers and lists
 * that tests can compare. Most functions go through run(), which waits for the program and returns
 * its exit code and output. The text functions build on each other, from raw page text to trimmed
 * lines to lines with single blanks. Page count and size are both picked out of the pdfinfo
 * listing.
 */
#include "PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zorva::report::testing {

namespace {

struct Run {
    int exitCode;
    QString output;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

QString pdfInfo(const QString& path, const QString& key)
{
    // Multiline mode lets ^ and $ match at each line, so the key must start a line: "Pages:   3"
    // gives "3". A key that is not found gives an empty string.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(run(QStringLiteral("pdfinfo"), {path}).output).captured(1).trimmed();
}

} // namespace

QString pdfText(const QString& path, int page)
{
    QStringList arguments{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments).output;
}

QStringList pdfLines(const QString& path, int page)
{
    QStringList lines;
    for (const QString& line : pdfText(path, page).split(u'\n')) {
        // Dropping the form feeds with which pdftotext ends pages keeps a page break from counting
        // as a line.
        const QString trimmed = line.trimmed().remove(u'\f');
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

QStringList pdfWords(const QString& path, int page)
{
    QStringList lines = pdfLines(path, page);
    for (QString& line : lines)
        line.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    return lines;
}

int pdfPageCount(const QString& path)
{
    return pdfInfo(path, QStringLiteral("Pages")).toInt();
}

QSizeF pdfPageSize(const QString& path)
{
    // A value such as "612 x 792 pts (letter)" gives 612 and 792. Without a match both captures
    // are empty and the size is 0 by 0.
    const QRegularExpression size(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"));
    const auto match = size.match(pdfInfo(path, QStringLiteral("Page size")));
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

QStringList pdfBarcodes(const QString& path, int page, int dpi)
{
    QTemporaryDir folder;
    const QString image = folder.filePath(QStringLiteral("page"));
    // With -singlefile pdftoppm adds no page number to the name, so the image is exactly page.png.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page),
                                     QStringLiteral("-singlefile"), path, image});
    // Not started through run(), which appends error output: a message from zbarimg would then
    // count as a bar code.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), image + QStringLiteral(".png")});
    zbar.waitForFinished(60000);
    return QString::fromLatin1(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString qpdfFaults(const QString& path)
{
    const Run check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // A nonzero exit code counts as a fault, including the one qpdf uses for warnings alone.
    return check.exitCode == 0 ? QString() : check.output;
}

} // namespace zorva::report::testing
