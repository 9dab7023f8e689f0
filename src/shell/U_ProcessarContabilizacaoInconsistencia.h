#pragma once
// The list of accounting inconsistencies: what the database's online accounting check recorded
// in ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO when it refused a posting, shown in a grid and
// printable as a list with the company and the period in its header.
#include "C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(
        QWidget* owner = nullptr, const QString& name = QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));

    db::Dataset* Q_Inconsistencia;
    db::DataSource* DS_Inconsistencia;
    ui::TcxGrid* cxGrid1;
    ui::TSpeedButton* B_Imprime;

    report::Report Relatorio;
    report::LabelItem* pplbEmpresa;
    report::LabelItem* pplbPeriodo;

    // The header values of the printed list.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    // The print dialog, then the list on the printer chosen there.
    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint();

private:
    void criaGrade();
    void criaRelatorio();
};

} // namespace zorva
