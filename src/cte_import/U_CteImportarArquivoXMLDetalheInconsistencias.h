#pragma once
// The list "Inconsistências" of a CT-e under import: a read-only grid on the review form's list
// (its query on the import's entries, kSqlInconsistencias), opened by the review form's button.
#include "shell/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

class TF_CteImportarArquivoXMLDetalheInconsistencias : public TF_Single_Form5 {
    Q_OBJECT
public:
    // `lista` is the review form's data source of its list; the form shows it and changes nothing.
    explicit TF_CteImportarArquivoXMLDetalheInconsistencias(db::DataSource* lista, QWidget* owner = nullptr);

    ui::TcxGrid* cxGrid1;
};

} // namespace zorva
