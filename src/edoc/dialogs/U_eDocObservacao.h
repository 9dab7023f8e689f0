#pragma once
// The observations editor "Observações" (TF_eDocObservacao): its memo edits the text of the
// manager screen's Q_Observacoes (the current document of the page in view) and "Grava" writes
// that text to every selected document of the page: the additional observations of inbound
// notes, the body observations of outbound notes, the general observations of CT-es or the
// complementary information of MDF-es. The dialog has no data of its own.
#include "shell/C_DetailGrid5.h"
#include "platform/ui/DBCtrls.h"

namespace zorva {

class TF_eDocObservacao : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_eDocObservacao(QWidget* owner = nullptr);

    ui::TLabel* Label1;
    ui::TDBMemo* DBMemo1;

    // Focus on the memo; read-only when the current selected NF-e is cancelled; caret at the end.
    void FormShow(QObject* Sender);
    // Writes the text; the dialog closes when the write went through (or was declined) and stays
    // open with the text when it failed.
    void B_GravaClick(QObject* Sender);
    // Dispatch by the TIPO of Q_Observacoes; false when the write failed.
    bool gravaObservacoes();
    bool gravarObservacaoSaida(db::Dataset& Q_Notas);
    bool gravarObservacaoEntrada(db::Dataset& Q_Notas);
    bool gravarObservacaoCTe(db::Dataset& Q_Notas);
    bool gravarObservacaoMDFe(db::Dataset& Q_Notas);

    // The memo's text as stored: each line followed by a line break.
    QString textoObservacao() const;

private:
    struct Destino {
        const char* sql;       // the update, parameters :observacoes and :id
        const char* campoId;   // the key in the selection
        const char* documento; // "NFe", "CTe", "MDFe" in the question
    };
    bool gravar(db::Dataset& Q_Notas, const Destino& destino);
};

extern TF_eDocObservacao* F_eDocObservacao;

} // namespace zorva
