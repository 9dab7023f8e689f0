// The legacy binary workbook of Excel 97-2003: a "Workbook" stream of BIFF8 records in a compound
// file. Only what a table needs is written: one font, the standard cell formats plus one per display
// format, strings in the shared string table, numbers (dates are numbers with a date format) and
// booleans, column widths.
#include "ByteWriter.h"
#include "CompoundFile.h"
#include "OfficeError.h"
#include "StagedFile.h"
#include "Workbook.h"
#include "WorkbookLayout.h"

#include <QFile>
#include <QHash>

namespace zorva::office {

namespace {

constexpr layout::Limits xlsLimits{65536, 256};

constexpr int maxRecordData = 8224;
constexpr quint16 firstCustomFormat = 164;
constexpr quint16 generalCellXf = 15; // 0-14 are the style formats every workbook carries
constexpr quint8 utf16Flag = 0x01;
constexpr quint16 globalsPart = 0x0005, worksheetPart = 0x0010;

namespace rec {
constexpr quint16 Bof = 0x0809, Eof = 0x000A, Codepage = 0x0042, Window1 = 0x003D, DateMode = 0x0022,
                  Font = 0x0031, Format = 0x041E, Xf = 0x00E0, Style = 0x0293, BoundSheet = 0x0085,
                  Sst = 0x00FC, Continue = 0x003C, ColInfo = 0x007D, Dimensions = 0x0200,
                  LabelSst = 0x00FD, Number = 0x0203, BoolErr = 0x0205, Window2 = 0x023E;
}

// A stream of records, each one's length filled in when the next one begins.
class Records {
public:
    void begin(quint16 type)
    {
        end();
        out_.u16(type);
        lengthAt_ = out_.size();
        out_.u16(0);
    }
    void end()
    {
        if (lengthAt_ >= 0)
            out_.u16At(lengthAt_, quint16(out_.size() - lengthAt_ - 2));
        lengthAt_ = -1;
    }
    int room() const { return maxRecordData - int(out_.size() - lengthAt_ - 2); }
    // Starts a CONTINUE record when fewer than n bytes fit in the current one.
    void reserve(int n)
    {
        if (room() < n)
            begin(rec::Continue);
    }
    ByteWriter& out() { return out_; }
    QByteArray take()
    {
        end();
        return out_.take();
    }

private:
    ByteWriter out_;
    qsizetype lengthAt_ = -1;
};

void bof(Records& r, quint16 kind)
{
    r.begin(rec::Bof);
    r.out().u16(0x0600); // BIFF8
    r.out().u16(kind);
    r.out().u16(0x0DBB); // build and year of Excel 97, the first to write this version
    r.out().u16(0x07CC);
    r.out().u32(0);
    r.out().u32(0x0006); // lowest BIFF version that can read the file
}

void eof(Records& r)
{
    r.begin(rec::Eof);
    r.end();
}

// The short (8-bit length) and long (16-bit length) string forms, always in UTF-16.
void shortString(ByteWriter& out, const QString& s)
{
    out.u8(quint8(s.size()));
    out.u8(utf16Flag);
    out.utf16(s);
}

void longString(ByteWriter& out, const QString& s)
{
    out.u16(quint16(s.size()));
    out.u8(utf16Flag);
    out.utf16(s);
}

// The strings of every sheet, each stored once; cells refer to them by index.
class SharedStrings {
public:
    quint32 indexOf(const QString& s)
    {
        ++references_;
        auto it = index_.constFind(s);
        if (it != index_.cend())
            return *it;
        strings_.append(s);
        return index_[s] = quint32(strings_.size() - 1);
    }

    // A string may run over into a CONTINUE record, which then starts with the string's flags byte
    // again; a string's length and flags always stay with its first character.
    void write(Records& r) const
    {
        r.begin(rec::Sst);
        r.out().u32(references_);
        r.out().u32(quint32(strings_.size()));
        for (const QString& s : strings_) {
            r.reserve(3 + 2);
            r.out().u16(quint16(s.size()));
            r.out().u8(utf16Flag);
            writeCharacters(r, s);
        }
    }

private:
    static void writeCharacters(Records& r, QStringView s)
    {
        for (;;) {
            const qsizetype n = qMin(s.size(), qsizetype(r.room() / 2));
            r.out().utf16(s.left(n));
            s = s.mid(n);
            if (s.isEmpty())
                return;
            r.begin(rec::Continue);
            r.out().u8(utf16Flag);
        }
    }

    QHash<QString, quint32> index_;
    QStringList strings_;
    quint32 references_ = 0;
};

// The cell formats: the standard general one, and one per display format in order of first use.
class CellFormats {
public:
    quint16 xfFor(const QString& format)
    {
        if (format.isEmpty())
            return generalCellXf;
        const qsizetype i = formats_.indexOf(format);
        if (i >= 0)
            return quint16(generalCellXf + 1 + i);
        formats_.append(format);
        return quint16(generalCellXf + formats_.size());
    }

    void write(Records& r) const
    {
        for (qsizetype i = 0; i < formats_.size(); ++i) {
            r.begin(rec::Format);
            r.out().u16(quint16(firstCustomFormat + i));
            longString(r.out(), formats_[i]);
        }
        for (int i = 0; i < generalCellXf; ++i)
            xf(r, 0, true);
        xf(r, 0, false);
        for (qsizetype i = 0; i < formats_.size(); ++i)
            xf(r, quint16(firstCustomFormat + i), false);
    }

private:
    static void xf(Records& r, quint16 format, bool style)
    {
        r.begin(rec::Xf);
        r.out().u16(0);                          // font
        r.out().u16(format);
        r.out().u16(style ? 0xFFF5 : 0x0001);    // locked; a style has no parent, a cell has style 0
        r.out().u8(0x20);                        // aligned to the bottom
        r.out().u8(0);                           // no rotation
        r.out().u8(0);                           // no indent
        r.out().u8(!style && format ? 0x04 : 0); // a cell's own number format overrides its style's
        r.out().u32(0);                          // no borders
        r.out().u32(0);
        r.out().u16(0x20C0);                     // default pattern colours
    }

    QStringList formats_;
};

void globalSettings(Records& r)
{
    r.begin(rec::Codepage);
    r.out().u16(1200); // UTF-16
    r.begin(rec::Window1);
    for (quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258}) // position, size, scroll bars and tabs shown
        r.out().u16(v);
    r.begin(rec::DateMode);
    r.out().u16(0); // dates count from 1900
}

// Excel expects four fonts before the first one a format may use; all are the default font.
void fonts(Records& r)
{
    for (int i = 0; i < 4; ++i) {
        r.begin(rec::Font);
        r.out().u16(200);    // 10 points in twentieths
        r.out().u16(0);      // not italic, not struck out
        r.out().u16(0x7FFF); // automatic colour
        r.out().u16(400);    // normal weight
        r.out().u16(0);      // not super- or subscript
        r.out().zeros(4);    // no underline, family, character set
        shortString(r.out(), QStringLiteral("Arial"));
    }
}

void normalStyle(Records& r)
{
    r.begin(rec::Style);
    r.out().u16(0x8000); // built-in style on format 0
    r.out().u8(0);       // "Normal"
    r.out().u8(0xFF);
}

// Returns where the sheet's stream offset is to be filled in.
qsizetype boundSheet(Records& r, const QString& name)
{
    r.begin(rec::BoundSheet);
    const qsizetype offsetAt = r.out().size();
    r.out().u32(0);
    r.out().u8(0); // visible
    r.out().u8(0); // worksheet
    shortString(r.out(), name);
    return offsetAt;
}

void columnWidths(Records& r, const Sheet& sheet)
{
    for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
        if (sheet.columns[c].width <= 0)
            continue;
        r.begin(rec::ColInfo);
        r.out().u16(quint16(c));
        r.out().u16(quint16(c));
        r.out().u16(quint16(qMin(sheet.columns[c].width, 255.0) * 256)); // in 1/256 of a character
        r.out().u16(generalCellXf);
        r.out().u16(0);
        r.out().u16(0);
    }
}

void dimensions(Records& r, const Sheet& sheet)
{
    r.begin(rec::Dimensions);
    r.out().u32(0);
    r.out().u32(quint32(layout::rowCount(sheet))); // one past the last row
    r.out().u16(0);
    r.out().u16(quint16(layout::columnCount(sheet)));
    r.out().u16(0);
}

void sheetWindow(Records& r, bool first)
{
    r.begin(rec::Window2);
    // grid lines, headers, zeros, default grid colour, outline symbols; the first sheet is the active one
    r.out().u16(first ? 0x06B6 : 0x00B6);
    for (quint16 v : {0, 0, 64, 0, 0, 0, 0, 0})
        r.out().u16(v);
}

class SheetCells {
public:
    SheetCells(Records& r, SharedStrings& strings, CellFormats& formats)
        : r_(r), strings_(strings), formats_(formats) {}

    void write(int row, int column, const Cell& cell, const QString& format)
    {
        const quint16 xf = formats_.xfFor(format);
        switch (cell.type()) {
        case CellType::Text:
            begin(rec::LabelSst, row, column, xf);
            r_.out().u32(strings_.indexOf(std::get<QString>(cell.value)));
            break;
        case CellType::Number:
            begin(rec::Number, row, column, xf);
            r_.out().f64(std::get<double>(cell.value));
            break;
        case CellType::Date:
            begin(rec::Number, row, column, xf);
            r_.out().f64(layout::excelSerial(std::get<QDateTime>(cell.value)));
            break;
        case CellType::Boolean:
            begin(rec::BoolErr, row, column, xf);
            r_.out().u8(std::get<bool>(cell.value));
            r_.out().u8(0); // a boolean, not an error code
            break;
        default:
            break;
        }
    }

private:
    void begin(quint16 type, int row, int column, quint16 xf)
    {
        r_.begin(type);
        r_.out().u16(quint16(row));
        r_.out().u16(quint16(column));
        r_.out().u16(xf);
    }

    Records& r_;
    SharedStrings& strings_;
    CellFormats& formats_;
};

QByteArray sheetStream(const Sheet& sheet, bool first, SharedStrings& strings, CellFormats& formats)
{
    Records r;
    bof(r, worksheetPart);
    columnWidths(r, sheet);
    dimensions(r, sheet);
    SheetCells cells(r, strings, formats);
    layout::forEachCell(sheet, [&](int row, int column, const Cell& cell, const QString& format) {
        cells.write(row, column, cell, format);
    });
    sheetWindow(r, first);
    eof(r);
    return r.take();
}

// The sheets are written first, because the shared strings and formats they use come before them
// in the stream; their offsets are filled in once the globals' size is known.
QByteArray workbookStream(const Workbook& workbook)
{
    SharedStrings strings;
    CellFormats formats;
    std::vector<QByteArray> sheets;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        sheets.push_back(sheetStream(workbook.sheets[i], i == 0, strings, formats));

    Records globals;
    bof(globals, globalsPart);
    globalSettings(globals);
    fonts(globals);
    formats.write(globals);
    normalStyle(globals);
    std::vector<qsizetype> offsetsAt;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        offsetsAt.push_back(boundSheet(globals, layout::sheetName(workbook, i)));
    strings.write(globals);
    eof(globals);
    QByteArray stream = globals.take();

    for (std::size_t i = 0; i < sheets.size(); ++i) {
        qToLittleEndian(quint32(stream.size()), stream.data() + offsetsAt[i]);
        stream.append(sheets[i]);
    }
    return stream;
}

} // namespace

void writeXls(const Workbook& workbook, const QString& path)
{
    layout::check(workbook, xlsLimits);
    const QByteArray bytes = compoundFile(QStringLiteral("Workbook"), workbookStream(workbook));
    StagedFile file(path);
    QFile out(file.path());
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        throw OfficeError(cannotWriteMessage(path, out.errorString()));
    out.close();
    file.commit();
}

} // namespace zorva::office
