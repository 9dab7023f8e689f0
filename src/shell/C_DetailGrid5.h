#pragma once
// The record editor: a modal form that edits the current record of its caller's query. The
// editor never owns the data: the caller (a browse screen or a parent editor) hands over its
// query, usually under cached updates; the editor puts the record into insert or edit state,
// shows itself over it, and on save posts the record, applies the cached changes and runs the
// descendant's commit hook inside the shared connection's transaction. A failed save rolls back
// and leaves the record in edit state for the user to correct.
//
// Editors are long-lived: the owning screen creates one and calls the protocol on it again and
// again. A user without the update right gets a read-only edit: every command but exit is
// disabled and the data grids are read-only until the next NovoRegistro gives them back.
//
//     F_Editor->NovoRegistro(*MainTable);       // insert through the editor
//     F_Editor->AlteraRegistro(*MainTable);     // edit the current record
//     F_Editor->ExcluiRegistro(*MainTable, true, 0);
//
// A descendant builds its controls below the tool bar (FormColumn(*this).addWidget(...)), focuses
// the control the editor should open on, then runs its own FormCreate, which calls the inherited
// one first; it assigns OnCommit to write dependent rows inside the save transaction and binds
// OnShow to its own FormShow, which calls the inherited one first.
#include "C_EntryGrid5.h"
#include "C_Global_Form5.h"
#include "platform/db/Dataset.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Language.h"
#include "platform/ui/Menus.h"

#include <QPointer>
#include <vector>

namespace zorva {

// One control whose state a read-only call saved.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;      // its exact class name when saved
    bool Enabled = false;    // speed buttons and menu items
    bool ReadOnly = false;   // data grids
    ui::TNotifyEvent OnShow; // element 0 only: the form's show handler while it is detached
    ui::TNotifyEvent OnEnter;
    ui::TNotifyEvent OnExit;
    ui::TKeyEvent OnKeyDown;
};
// Element 0 holds the detached show handler, the others the saved controls, as many as the form
// has.
using TSavedObjects = std::vector<TSavedObject>;

// Commit hook: runs inside the save transaction after the cached changes were applied, with 0
// after a save and 1 after a delete. Throwing rolls the whole save back.
using TCommitProc = std::function<void(int)>;
using TCancelProc = std::function<void()>;

// What both generations of record editors share: the tool bar and menus, the hand-over of the
// caller's query, the read-only call, the save and delete transactions and the closing question.
// The user's restrictions are read at each insert or edit call. The editor does not check
// NO_Insert and NO_Delete itself: callers enable their commands from them.
class TRecordEditor : public ui::TForm, public ToolBarFrame, public DireitosUsuario {
    Q_OBJECT
public:
    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Grava;
    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Grava1;
    ui::TMenuItem* N1;
    ui::TMenuItem* Sair1;
    // For the descendants' child grids: bind the items to their add, modify and delete commands.
    ui::TPopupMenu* PopupMenu2;
    ui::TMenuItem* Adiciona1;
    ui::TMenuItem* Modifica1;
    ui::TMenuItem* Exclui1;
    ui::LanguageTable* siLang;

    // The caller's query being edited.
    db::Dataset* MainTable = nullptr;
    int ButtonResult = ui::mrNone;
    // The control that gets the focus when the editor is shown.
    QWidget* FirstTabField = nullptr;
    TCommitProc OnCommit;
    TCancelProc OnCancel;

    // Edits the current record of MTable; read-only when the user may not update.
    void AlteraRegistro(db::Dataset& MTable);
    // MainTable into edit state.
    void Altera();
    // Discards every cached change of MainTable.
    void Cancela();
    // Makes the focused edit deliver its text and run its exit check now, once, before a save;
    // what the check throws reaches the caller. The focus comes back to the edit.
    void ExecutaOnExit();

    void B_SairClick(QObject* Sender);
    void Novo1Click(QObject* Sender);
    void Grava1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    // Saves and disables the commands of a read-only call, once, when the editor comes up.
    void FormActivate(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);

protected:
    // What tells the generations apart in the frame.
    struct Modelo {
        QString novo; // hints of the three buttons
        QString grava;
        QString sair;
        bool separadores;
        QString traducao; // name of the translation table
    };
    TRecordEditor(QWidget* owner, const QString& name, const Modelo& modelo);

    // Binds the generation's own handlers to the new and save buttons and to the form's events.
    template <class Editor>
    void ligaEventos(Editor* editor)
    {
        B_Novo->OnClick = ui::handler(editor, &Editor::B_NovoClick);
        B_Grava->OnClick = ui::handler(editor, &Editor::B_GravaClick);
        OnShow = ui::handler(editor, &Editor::FormShow);
        OnClose = [editor](QObject* sender, ui::TCloseAction& action) { editor->FormClose(sender, action); };
    }

    // Takes MTable, reads the rights, gives back what a read-only call saved, runs `novo` (the
    // generation's own insert) and shows the editor over the new record.
    void insereSobreRegistro(db::Dataset& MTable, const std::function<void()>& novo);
    // Post, apply, OnCommit(0) and commit; on failure rollback and the record back in edit.
    void gravaNaTransacao();
    // Deletes MTable's current record: delete, apply, OnCommit(1) and commit; on failure rollback
    // and every cached change discarded.
    void excluiNaTransacao(db::Dataset& MTable);
    // The closing question over unsaved changes: Cancel keeps the editor open, Yes saves (a
    // failed save keeps it open too, the error reported), No discards them. With saiDoCampo the
    // focused edit of a record being edited delivers its text first.
    void perguntaAoFechar(ui::TCloseAction& Action, bool saiDoCampo, const QString& pergunta,
                          const std::function<void()>& grava);
    // MainTable's current record holds changes of the user's (a new record only once a field
    // changed after the new-record handler).
    bool registroAlterado() const;
    // The save and new commands, buttons and menu items alike.
    void habilitaGravaENovo(bool grava, bool novo);
    // Focuses FirstTabField when it can take the focus.
    void focaPrimeiroCampo();

    bool SaveObjectsNow = false;

private:
    void buildToolBar(const Modelo& modelo);
    void buildMenus();
    void buildTranslations(const QString& tableName);
    void leDireitos();
    void salvaObjetos();
    // Gives back what a read-only call saved and forgets it.
    void restauraObjetos();
    // Shows the editor over MainTable; a record still being edited afterwards is cancelled.
    void mostraSobreRegistro();
    // The change, then apply, OnCommit(operacao) and commit inside the connection's
    // transaction; on any failure rollback, `falha`, and the error goes on.
    void aplicaNaTransacao(const std::function<void()>& mudanca, int operacao,
                           const std::function<void()>& falha);

    TSavedObjects SavedObjects;
};

class TF_DetailGrid5 : public TRecordEditor {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr, const QString& name = QStringLiteral("F_DetailGrid5"));

    ui::TBevel* Template_Separator1;
    ui::TBevel* Template_Separator2;
    ui::LanguageTable* siLang_F_DetailGrid5;

    // Inserts a new record into MTable through the editor.
    void NovoRegistro(db::Dataset& MTable);
    // Deletes MTable's current record without showing the editor. With Pergunta the user is
    // asked; otherwise Retorno is the answer (mrYes deletes).
    void ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int Retorno);
    // Shows the current record with the save and new commands disabled.
    void ConsultaRegistro(db::Dataset& MTable);

    // MainTable into insert state.
    void Novo();
    void Grava();

    // Saves, then inserts the next record at once and prepares the screen for it.
    void B_NovoClick(QObject* Sender);
    void B_GravaClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, ui::TCloseAction& Action);
    // Bind to the title clicks of the descendant's grids: every click sorts ascending.
    void CliqueTitulo(ui::TColumn& Column);
};

} // namespace zorva
