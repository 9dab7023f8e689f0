#pragma once
// The filter dialog of the older browse screens: a free-text criterion, built with the operator
// buttons or typed, and an order list. OK composes one command over the browse screen's base
// SQL and tries it with no row wanted before handing it back. The criterion can only filter:
// a command that is not a single read-only statement, or that calls a stored routine that
// writes, is refused like any other bad criterion; the trial runs in the read-only mode.
#include "platform/db/Dataset.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdCtrls.h"

namespace zorva {

// A list as one line of comma-separated items, an item holding blanks, commas or double quotes
// written in double quotes (inner ones doubled); and back.
QString CommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);

class TF_FiltroGlobal : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget* owner = nullptr);

    // Returns the command to run on the query: the one composed by OK (Oculto: composed at once,
    // without showing; an error then propagates), or the query's current SQL when cancelled.
    // Before the call set SQL_MAINTABLE, the memo, CONDICAO_EXTRA and the order list.
    QString Filtro(db::Dataset& MainTable, bool Oculto);

    // Memo fragments of the operator buttons: a comparison asks for its value, a pattern
    // (1 starts with, 2 contains, 3 ends with) for the text it looks for.
    void Expressao(const QString& titulo, const QString& operador);
    void ExpressaoLike(int opcao);

    // The order list as comma text, as the browse screen remembers it.
    QString OrdemCommaText() const;
    void setOrdemCommaText(const QString& text);

    QString SQLCommand;
    QString ResultCommand;
    // The query's parameters (name, type, value) as they were when the dialog opened.
    db::Params ParametersValues;
    int ParametersCount = 0;
    QString Valor;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;

    // Handlers.
    void B_OKClick();
    void B_CancelaClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton12Click();
    void B_adicionaClick();
    void B_RemoveClick();

    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabSheet1;
    ui::TListBox* ListFieldWhere;
    ui::TMemo* MemoWhere;
    ui::TSpeedButton* SpeedButton1;
    ui::TSpeedButton* SpeedButton2;
    ui::TGroupBox* GroupBox1;
    ui::TTabSheet* TabSheet2;
    ui::TListBox* ListFieldOrder;
    ui::TListBox* ListFieldOrderSelect;
    ui::TSpeedButton* B_adiciona;
    ui::TSpeedButton* B_Remove;
    ui::TCheckBox* ckDesc;
    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;
    db::Dataset* Query1;

private:
    void buildCriterionPage();
    void buildOperators(QWidget* group);
    void buildOrderPage();
    void append(const QString& fragment);
    // The column selected in ListFieldWhere, as a field of the query; nullptr when none is.
    const db::Field* campoSelecionado() const;
    // The value as the column's literal; empty after the invalid-date box.
    QString literal(const db::Field& campo, const QString& valor) const;
    QString comando(bool teste) const;
    // Composes the command and tries it; throws what the database says.
    void compoeETesta();

    db::Dataset* MTable = nullptr;
    QString StrWhere;
};

extern TF_FiltroGlobal* F_FiltroGlobal;

} // namespace zorva
