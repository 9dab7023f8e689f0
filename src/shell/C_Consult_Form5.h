#pragma once
// The consult screen of the current generation: a single screen with a search button, detail,
// print and chart commands over a grid, re-sorted by a click on a grid title.
//
// Queries that can be filtered or re-sorted carry two marker lines in their SQL: one containing
// "/* Clausula WHERE */", where criteria may go, and one containing "/* Clausula ORDER BY */",
// from which on the text is the replaceable order tail. Rewrites look for the last line that
// holds a marker; a marker on the very first line does not count.
#include "C_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

inline const QString kClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// When a title-click sort writes the WHERE marker before the new order tail.
enum class WhereMarkerRule {
    // The text had no ORDER BY marker (consult screens, record editors).
    WithoutOrderByMarker,
    // The text had no WHERE marker anywhere (browse screens).
    WithoutWhereMarker,
};

// Re-sorts the query by a column and opens it: the order tail is cut off, the WHERE marker
// written when the rule asks for it, then the ORDER BY marker and "ORDER BY "<field>"" followed
// by the direction when one is given. An open that fails leaves the query closed with the new
// text.
void SortQueryByColumn(db::Dataset& query, const QString& fieldName, WhereMarkerRule rule,
                       const QString& direction = {});

// A title click of a grid: the query behind the grid sorted ascending by the clicked column,
// under the wait cursor.
void SortByTitleClick(const ui::TColumn& column, WhereMarkerRule rule);

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* owner = nullptr,
                              const QString& name = QStringLiteral("F_Consult_Form5"));

    ui::TBevel* ToolButton1;
    ui::TSpeedButton* B_Localiza;
    ui::TSpeedButton* b_detalhe;
    ui::TSpeedButton* b_imprime;
    ui::TSpeedButton* b_grafico;

    // Takes the focus away so that a pending exit check runs before the descendant searches.
    void B_LocalizaClick(QObject* Sender);
    // Bind to the title clicks of the screen's grids: every click sorts ascending.
    void CliqueTitulo(ui::TColumn& Column);
};

} // namespace zorva
