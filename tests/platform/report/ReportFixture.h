#pragma once
// Small reports and data shared by the report tests.
#include "platform/report/Report.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zorva::report::testing {

// Rows "Cliente 001".."Cliente NNN" with CODIGO, NOME, VALOR (CODIGO * 1000.5) and GRUPO
// (the code's tens: rows 1-9 in group 0, 10-19 in group 1, ...).
std::shared_ptr<RowSource> numberedRows(int count);

// A list as the browse screens print it: the title in a 20 mm page header, the column heads
// in an 8 mm column header, one 5 mm detail line per row and a 10 mm footer "Página: n de m".
// Its A4 page holds 47 rows.
void buildList(Report& report, const QString& title = QStringLiteral("Lista de Clientes"));
constexpr int kListRowsPerPage = 47;

class ReportTest : public ::testing::Test {
protected:
    // Generates the report into a PDF file of the test's own folder.
    QString writePdf(Report& report, const QString& name = QStringLiteral("report.pdf"));
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace zorva::report::testing
