#include "U_CteImportarArquivoXMLDetalheInconsistencias.h"

#include "shell/C_Global_Form5.h"

#include <QVBoxLayout>

namespace zorva {

TF_CteImportarArquivoXMLDetalheInconsistencias::TF_CteImportarArquivoXMLDetalheInconsistencias(db::DataSource* lista,
                                                                                               QWidget* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_CteImportarArquivoXMLDetalheInconsistencias"))
{
    setCaption(QStringLiteral("Inconsistências"));
    cxGrid1 = new ui::TcxGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setDataSource(lista);
    cxGrid1->AddColumn(QStringLiteral("TABELA"), QStringLiteral("Tabela"), 180);
    cxGrid1->AddColumn(QStringLiteral("CAMPO"), QStringLiteral("Campo"), 180);
    cxGrid1->AddColumn(QStringLiteral("TIPO_INCONSISTENCIA"), QStringLiteral("Tipo"), 90);
    cxGrid1->AddColumn(QStringLiteral("INCONSISTENCIA"), QStringLiteral("Inconsistência"), 420);
    FormColumn(*this).addWidget(cxGrid1);
    resize(900, 420);
    FormCreate(this);
}

} // namespace zorva
