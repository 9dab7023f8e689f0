#pragma once
// The criteria filter of the browse screens. The user lists criteria rows (connector, column,
// operator, one or two values); on OK the dialog rewrites the browse query's text between its
// WHERE and ORDER BY markers, with every value typed by its column and bound as a parameter,
// checks the new text with a test open and re-opens the browse query.
//
// The browse screen owns the remembered rows and runs the dialog for one filter command:
//
//     auto* dialog = new TF_FiltroGlobal2(this);
//     CopiaCriterios(*Q_Criterio_Filtro2, *dialog->Q_Criterio);
//     dialog->Filtro(*MainTable);
//     if (dialog->OK)
//         CopiaCriterios(*dialog->Q_Criterio, *Q_Criterio_Filtro2);
//     dialog->Free();
#include "platform/db/DataSource.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Form.h"

#include <QStringList>
#include <vector>

namespace zorva {

// A column name as an SQL identifier: in double quotes, a double quote inside doubled.
QString IdentificadorSQL(const QString& nome);

// A criteria table (CONECTOR 2, CAMPO 30, OPERADOR 15, VALOR1 40, VALOR2 40 characters), open
// and empty. Its rows never reach the database.
db::MemDataset* CriaTabelaCriterio(QObject* owner, const QString& name);

// Closes and re-opens `destino` (which empties it), then appends a copy of each row of `origem`,
// from the first, column by position.
void CopiaCriterios(db::Dataset& origem, db::Dataset& destino);

class TF_FiltroGlobal2 : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* owner = nullptr);

    // Shows the dialog over the browse query; on OK filters it. Afterwards OK tells whether the
    // filter was applied. The caller fills Q_Criterio before and reads it back when OK.
    void Filtro(db::Dataset& MTable);
    bool OK = false;

    // Handlers.
    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert(db::Dataset& DataSet);
    void DBComboBox2Change();
    void DBEdit1Click();
    void DBEdit2Click();
    void NavegadorInsereClick();
    void NavegadorExcluiClick();

    ui::TPanel* Panel_ToolBar;
    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;
    ui::TPanel* Panel2;
    ui::TPanel* DBNavigator1;
    ui::TSpeedButton* nbInsert;
    ui::TSpeedButton* nbDelete;
    // The criteria rows; the controls below edit the current one.
    ui::TDBGrid* DBCtrlGrid1;
    ui::TDBComboBox* DBComboBox3;
    ui::TDBComboBox* DBComboBox1;
    ui::TDBComboBox* DBComboBox2;
    ui::TDBEdit* DBEdit1;
    ui::TDBEdit* DBEdit2;

    db::MemDataset* Q_Criterio;
    db::DataSource* DS_Criterio;
    // Opens the new criteria with no row wanted, to see the database accept them.
    db::Dataset* QryTeste;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Criterio;
    void buildToolBar();
    void buildHeader();
    void buildRowEditor();
    void setValueEditable(ui::TDBEdit* edit, bool editable);
    void aplicaFiltro(db::Dataset& MTable, QStringList linhas);
    std::vector<Criterio> leCriterios(const db::Dataset& MTable);
    void atribuiParametros(db::Params& params, const std::vector<Criterio>& criterios) const;
    bool testaCriterios(db::Dataset& MTable, const QStringList& linhas,
                        const std::vector<Criterio>& criterios);

    // The browse query's parameter values while the dialog runs, and its first column.
    db::Params ParametersValues;
    QString CampoDefault;
};

} // namespace zorva
