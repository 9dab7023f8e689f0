#pragma once
// What the console uses of the document editor (TF_CteDetalhe, "Detalhe Conhecimento de
// Transporte Eletronico - CTe"): the record-editor protocol on the console's own list dataset.
// The console creates the one editor when it is created and keeps it for every new, altered and
// deleted CT-e.
#include "ServicoTela.h"

namespace zorva {

namespace db {
class Dataset;
}

class EditorCte {
public:
    virtual ~EditorCte() = default;

    // Inserts a CT-e into MTable through the editor, shown modally.
    virtual void NovoRegistro(db::Dataset& MTable) = 0;
    // Edits MTable's current CT-e through the editor (read-only without the update right).
    virtual void AlteraRegistro(db::Dataset& MTable) = 0;
    // Deletes MTable's current CT-e; with Pergunta the user confirms, else Retorno is the answer.
    virtual void ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int Retorno) = 0;

    // An editor whose every command says that the editor is not part of this build.
    static std::unique_ptr<EditorCte> Indisponivel(QWidget* dono);
};

} // namespace zorva
