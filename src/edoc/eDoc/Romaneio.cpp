// The loading-list and purchase-order pages: the invoices of loading lists handed over under key
// 14, or of the settlements of one cattle purchase order, sent, resolved, printed and cancelled
// with the NF-e commands; their observations, the loading list's spreadsheet export, and the
// queries of the shipping files.
#include "edoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Dataset.h"

namespace zorva {

namespace {

const char* const kSqlLayoutArquivoCampos =
    "SELECT CAMPO, DESCRICAO, FORMATO FROM ZORVA_VEN.V_ARQUIVO_EXPEDICAO\n"
    " WHERE ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT\n"
    " ORDER BY ORDEM, ID_LAYOUT_EXP_REC_CAMPOS";

} // namespace

void TF_eDoc::CriaPaginasRomaneio()
{
    Q_LayoutArquivoCampos =
        CriaConsultaTela(this, QStringLiteral("Q_LayoutArquivoCampos"), QString::fromLatin1(kSqlLayoutArquivoCampos));
}

} // namespace zorva
