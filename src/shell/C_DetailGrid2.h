#pragma once
// The record editor of the older generation: the same protocol as TF_DetailGrid5, with its
// questions in fixed Portuguese, a delete that always asks, a save that first makes the focused
// edit deliver its text, and Novo and Grava open to descendants (an editor may save its own
// way).
#include "C_DetailGrid5.h"

namespace zorva {

class TF_DetailGrid2 : public TRecordEditor {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_DetailGrid2"));

    ui::LanguageTable* siLang_F_DetailGrid2;

    void NovoRegistro(db::Dataset& MTable);
    // Asks "Deseja excluir registro?" and deletes MTable's current record on Yes.
    void ExcluiRegistro(db::Dataset& MTable);
    // Shows the current record with the save and new commands disabled; they are all enabled
    // afterwards.
    void ConsultaRegistro(db::Dataset& MTable);

    virtual void Novo();
    virtual void Grava();

    void B_NovoClick(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
};

} // namespace zorva
