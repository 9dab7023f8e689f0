#pragma once
// The NF-e a CT-e carries, named by their 44-character access keys: the editor's list of them
// (rows of ZORVA_FIS.CTE_DOCUMENTO with a key), its insert defaults and save rules, and the row
// dialog TF_CteDetalheDocumentoNFe in which a key is typed.
//
//     ConfiguraConsultaDocumentosNFe(*Q_CteDocumentosNFe, *UPD_CteDocumentosNFe, {campoCte, valida});
//     F_CteDetalheDocumentoNFe = new TF_CteDetalheDocumentoNFe(*Q_CteDocumentosNFe);
//     F_CteDetalheDocumentoNFe->NovoRegistro(*Q_CteDocumentosNFe);
#include "DialogosCte.h"

#include "platform/db/UpdateSql.h"

namespace zorva {

// What the NF-e rows read of the document editor.
struct EditorDocumentosNFe {
    // ID_CTE and REMETENTE_MODELO_DOCUMENTO of the CT-e.
    CampoCte Cte;
    // The check that a key belongs to the CT-e's sender; refuses with its own message and an
    // Abort. None: no check.
    std::function<void()> validaRemetenteDocumento;
};

// The document model inside an access key: its characters 21-22 as typed (blanks included);
// empty for an empty or blank key.
QString modeloDocumentoChaveAcesso(const QString& chaveAcesso);

// The invoice number inside an access key: its characters 26-34.
QString NumeroNotaChaveAcesso(const QString& chaveAcesso);

// The editor's list of the CT-e's NF-e (parameter ID_CTE, cached updates): its statement with the
// computed invoice number NUMERO_NOTA_NFE, the statements that write it by ID_CTE_DOCUMENTO, and
// its rules: a new row takes its key from the sequence and the CT-e's id and sender's document
// model; a save needs a 44-character key not yet on the CT-e that passes the sender check.
void ConfiguraConsultaDocumentosNFe(db::Dataset& consulta, db::UpdateSql& atualizacao, EditorDocumentosNFe editor);

// "Detalhe CT-e Documento NF-e": the key, the PIN (digits only) and the issuer's state
// registration of the current row of the editor's NF-e list. Created once by the editor.
class TF_CteDetalheDocumentoNFe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_CteDetalheDocumentoNFe(db::Dataset& Q_CteDocumentosNFe);

    db::DataSource* DS_CteDocumentosNFe;
    ui::TDBEdit* DBEChaveAcesso;
    ui::TDBEdit* DBEPin;
    ui::TDBEdit* DBEInscricaoEstadual;

    // Lets through the digits, Backspace and Enter only.
    void DBEPinKeyPress(QObject* Sender, QChar& Key);
};

extern TF_CteDetalheDocumentoNFe* F_CteDetalheDocumentoNFe;

} // namespace zorva
