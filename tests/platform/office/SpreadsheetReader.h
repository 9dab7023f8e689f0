#pragma once
// Reads a written workbook back with a real reader (python3-xlrd, which opens both .xls and .xlsx),
// so that the tests check what a spreadsheet program would see, not what the writer meant to write.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace zorva::office::testing {

// For every sheet: its name, every cell as [xlrd cell type, value, format code] (dates as ISO text,
// "General" as an empty format) and the column widths in characters. xlrd reads no formats from
// .xlsx, so those come from the package's own XML.
inline constexpr char readerScript[] = R"PY(
import sys, json, re, zipfile, xlrd
import xml.etree.ElementTree as ET

path = sys.argv[1]
xlsx = path.lower().endswith('.xlsx')
book = xlrd.open_workbook(path, formatting_info=not xlsx)
NS = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
BUILTIN = {0: 'General', 1: '0', 2: '0.00', 3: '#,##0', 4: '#,##0.00'}

def col_index(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1

def xlsx_layout(sheet_no):
    z = zipfile.ZipFile(path)
    styles = ET.fromstring(z.read('xl/styles.xml'))
    codes = dict(BUILTIN)
    codes.update({int(n.get('numFmtId')): n.get('formatCode') for n in styles.iter(NS + 'numFmt')})
    xfs = [int(x.get('numFmtId', 0)) for x in styles.find(NS + 'cellXfs')]
    sheet = ET.fromstring(z.read('xl/worksheets/sheet%d.xml' % (sheet_no + 1)))
    formats = {}
    for c in sheet.iter(NS + 'c'):
        m = re.match(r'([A-Z]+)(\d+)', c.get('r'))
        formats[(int(m.group(2)) - 1, col_index(m.group(1)))] = codes.get(xfs[int(c.get('s', 0))], '?')
    widths = {}
    for col in sheet.iter(NS + 'col'):
        for i in range(int(col.get('min')) - 1, int(col.get('max'))):
            widths[str(i)] = float(col.get('width'))
    return formats, widths

def xls_layout(sheet):
    formats = {}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            xf = book.xf_list[sheet.cell_xf_index(r, c)]
            formats[(r, c)] = book.format_map[xf.format_key].format_str
    return formats, {str(k): v.width / 256.0 for k, v in sheet.colinfo_map.items()}

out = []
for n, sheet in enumerate(book.sheets()):
    formats, widths = xlsx_layout(n) if xlsx else xls_layout(sheet)
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            value = cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                value = xlrd.xldate.xldate_as_datetime(value, book.datemode).isoformat()
            fmt = '' if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else formats.get((r, c), '')
            row.append([cell.ctype, value, '' if fmt == 'General' else fmt])
        rows.append(row)
    out.append({'name': sheet.name, 'rows': rows, 'widths': widths})
json.dump(out, sys.stdout)
)PY";

inline constexpr char python[] = "/usr/bin/python3";

// False when the reader is not installed; the caller skips then.
inline bool readerAvailable()
{
    return QProcess::execute(QString::fromLatin1(python), {QStringLiteral("-c"), QStringLiteral("import xlrd")}) == 0;
}

// The workbook as the reader sees it; a reader failure (a file it cannot open) fails the test.
inline QJsonArray readBack(const QString& path)
{
    QProcess p;
    p.start(QString::fromLatin1(python), {QStringLiteral("-c"), QString::fromLatin1(readerScript), path});
    p.waitForFinished(120000);
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.constData();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace zorva::office::testing
