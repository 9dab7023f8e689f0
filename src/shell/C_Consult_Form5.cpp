/*
 * Sorts a grid by rewriting the SQL text of the query behind it, and builds the consult toolbar. A
 * title click goes from CliqueTitulo through SortByTitleClick to SortQueryByColumn, which edits
 * the text line by line and opens the query.
 */
#include "C_Consult_Form5.h"

#include "C_FiltroGlobal2.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

// Index of the last line holding the marker; 0 when none does or only the first line does.
int lastMarkerLine(const db::SqlText& sql, const QString& marker)
{
    // A search that finds nothing gives a negative index; raising it to 0 lets callers test one
    // value for "no usable marker".
    return std::max(sql.LastIndexOfLineContaining(marker), 0);
}

} // namespace

void SortQueryByColumn(db::Dataset& query, const QString& fieldName, WhereMarkerRule rule,
                       const QString& direction)
{
    const bool hadWhere = query.SQL.Contains(kClausulaWhere);
    const int tail = lastMarkerLine(query.SQL, kClausulaOrderBy);
    QStringList lines = query.SQL.Lines();
    if (tail != 0)
        lines.erase(lines.begin() + tail, lines.end());
    const bool addWhere = rule == WhereMarkerRule::WithoutOrderByMarker ? tail == 0 : !hadWhere;
    if (addWhere)
        lines << kClausulaWhere;
    QString orderBy = QStringLiteral("ORDER BY ") + IdentificadorSQL(fieldName);
    if (!direction.isEmpty())
        orderBy += QLatin1Char(' ') + direction;
    lines << kClausulaOrderBy << orderBy;
    query.SQL.SetLines(lines);
    query.Open();
}

void SortByTitleClick(const ui::TColumn& column, WhereMarkerRule rule)
{
    ui::WaitCursor wait;
    // The column may be rebuilt when the query opens again: everything is read from it first.
    const QString fieldName = column.FieldName();
    // A grid without a dataset ignores the click.
    if (db::Dataset* query = column.Grid().DataSet())
        SortQueryByColumn(*query, fieldName, rule);
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* owner, const QString& name) : TF_Single_Form5(owner, name)
{
    SetFormFrame(*this, FormBorder::Sizeable, true, true);
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = AddToolButton(*ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"));
    b_detalhe = AddToolButton(*ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                              QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = AddToolButton(*ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = AddToolButton(*ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                              QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->hide();
    B_Localiza->OnClick = ui::handler(this, &TF_Consult_Form5::B_LocalizaClick);
}

void TF_Consult_Form5::B_LocalizaClick(QObject*)
{
    setActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(ui::TColumn& Column)
{
    SortByTitleClick(Column, WhereMarkerRule::WithoutOrderByMarker);
}

} // namespace zorva
