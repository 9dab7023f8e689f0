/*
 * Runs a modal editor over a dataset with cached updates. An entry call sets MainTable, prepares
 * the record, shows the form, and on return cancels an edit still open. Saving and deleting share
 * one transaction routine, which differs only in the change made and the recovery after a failure.
 * SaveObjectsNow and SavedObjects carry the read-only mode: AlteraRegistro requests it, the first
 * activation disables the commands, and a later insert gives them back.
 */
#include "C_DetailGrid5.h"

#include "C_Consult_Form5.h"
#include "U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

// The children of a form in creation order, depth first, without going into the other forms
// it owns: their controls are theirs.
void forEachComponent(QObject& root, const std::function<void(QObject&)>& action)
{
    for (QObject* child : root.children()) {
        if (qobject_cast<ui::TForm*>(child))
            continue;
        action(*child);
        forEachComponent(*child, action);
    }
}

// The name saved with an object later selects the cast used to restore it, so salvaObjetos and
// restauraObjetos must handle the same three classes.
const QString kSpeedButton = QStringLiteral("TSpeedButton");
const QString kMenuItem = QStringLiteral("TMenuItem");
const QString kDBGrid = QStringLiteral("TDBGrid");

} // namespace

TRecordEditor::TRecordEditor(QWidget* owner, const QString& name, const Modelo& modelo)
    : ui::TForm(owner, name), ToolBarFrame(BuildToolBar(*this))
{
    SetFormFrame(*this, FormBorder::Single, true, false);
    // The form has to see keys before its controls for FormKeyPress to apply the Enter rule.
    KeyPreview = true;
    ToolBar1->setFixedHeight(37);
    buildToolBar(modelo);
    buildMenus();
    buildTranslations(modelo.traducao);
    OnActivate = ui::handler(this, &TRecordEditor::FormActivate);
    OnKeyPress = [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); };
}

void TRecordEditor::buildToolBar(const Modelo& modelo)
{
    B_Novo = AddToolButton(*ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), modelo.novo);
    // TF_DetailGrid5 finds both dividers by these names once the base is built, so the names must
    // match there. TF_DetailGrid2 passes false and has none.
    if (modelo.separadores)
        ToolBar1->addDivider(QStringLiteral("Template_Separator1"));
    B_Grava = AddToolButton(*ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"), modelo.grava);
    if (modelo.separadores)
        ToolBar1->addDivider(QStringLiteral("Template_Separator2"));
    B_Sair = AddToolButton(*ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), modelo.sair);
    B_Sair->OnClick = ui::handler(this, &TRecordEditor::B_SairClick);
}

void TRecordEditor::buildMenus()
{
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), Qt::Key_Insert);
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), Qt::CTRL | Qt::Key_S);
    N1 = PopupMenu1->addLine(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::Key_Escape);
    PopupMenu1->attachTo(this);
    Novo1->OnClick = ui::handler(this, &TRecordEditor::Novo1Click);
    Grava1->OnClick = ui::handler(this, &TRecordEditor::Grava1Click);
    Sair1->OnClick = ui::handler(this, &TRecordEditor::Sair1Click);

    // PopupMenu1 serves the whole form; this menu is left unattached here and its three items
    // without handlers.
    PopupMenu2 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), Qt::Key_Insert);
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), Qt::Key_Return);
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), Qt::CTRL | Qt::Key_Delete);
}

void TRecordEditor::buildTranslations(const QString& tableName)
{
    siLang = new ui::LanguageTable(this, tableName);
    const auto caption = [this](const char* component, const ui::LanguageTable::Texts& texts) {
        siLang->addCaption(QLatin1String(component), texts);
    };
    // Texts run in the order Portuguese, Spanish, English. A button and its menu item share one
    // entry so that they read alike.
    for (const char* component : {"B_Novo", "Novo1"})
        caption(component, {"&Novo", "&Nuevo", "&New"});
    for (const char* component : {"B_Sair", "Sair1"})
        caption(component, {"&Sair", "&Salir", "E&xit"});
    caption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    caption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    for (const char* component : {"B_Grava", "Grava1"})
        caption(component, {"&Grava", "", ""});
    caption("Modifica1", {"&Modifica", "", ""});
    siLang->Translate();
}

void TRecordEditor::leDireitos()
{
    // Assigns just the DireitosUsuario part of this object, so the rights are read afresh on each
    // entry and the rest of the form is untouched.
    static_cast<DireitosUsuario&>(*this) = LeDireitosUsuario();
}

void TRecordEditor::insereSobreRegistro(db::Dataset& MTable, const std::function<void()>& novo)
{
    MainTable = &MTable;
    leDireitos();
    // An earlier read-only call may have left commands disabled and OnShow taken away. Both come
    // back before the new record is made, and clearing the flag keeps the next activation from
    // disabling them again.
    restauraObjetos();
    SaveObjectsNow = false;
    novo();
    mostraSobreRegistro();
}

// Records the state of the commands and grids, then turns them off. Entry 0 holds the form's
// OnShow and no component; the components follow from entry 1. restauraObjetos and AlteraRegistro
// both depend on that position.
void TRecordEditor::salvaObjetos()
{
    SavedObjects.clear();
    TSavedObject formulario;
    formulario.OnShow = std::exchange(OnShow, nullptr);
    SavedObjects.push_back(std::move(formulario));
    forEachComponent(*this, [this](QObject& componente) {
        const QString classe = ui::ClassName(&componente);
        TSavedObject salvo;
        salvo.SavedObject = &componente;
        salvo.SavedClass = classe;
        // The exit button, like the exit menu item below, stays enabled so that the user can still
        // leave a read-only editor.
        if (classe == kSpeedButton && &componente != B_Sair) {
            auto& botao = static_cast<QWidget&>(componente);
            salvo.Enabled = OwnEnabled(&botao);
            botao.setEnabled(false);
        } else if (classe == kMenuItem && &componente != Sair1) {
            auto& item = static_cast<QAction&>(componente);
            salvo.Enabled = item.isEnabled();
            item.setEnabled(false);
        } else if (classe == kDBGrid) {
            auto& grade = static_cast<ui::TDBGrid&>(componente);
            salvo.ReadOnly = grade.ReadOnly();
            grade.setReadOnly(true);
        } else {
            return;
        }
        SavedObjects.push_back(std::move(salvo));
    });
}

// Undoes salvaObjetos, passing over components whose pointer is now null. The list is emptied at
// the end, so a further call changes nothing.
void TRecordEditor::restauraObjetos()
{
    for (std::size_t i = 0; i < SavedObjects.size(); ++i) {
        const TSavedObject& salvo = SavedObjects[i];
        if (i == 0)
            OnShow = salvo.OnShow;
        else if (!salvo.SavedObject)
            continue;
        else if (salvo.SavedClass == kSpeedButton)
            static_cast<QWidget*>(salvo.SavedObject.data())->setEnabled(salvo.Enabled);
        else if (salvo.SavedClass == kMenuItem)
            static_cast<QAction*>(salvo.SavedObject.data())->setEnabled(salvo.Enabled);
        else if (salvo.SavedClass == kDBGrid)
            static_cast<ui::TDBGrid*>(salvo.SavedObject.data())->setReadOnly(salvo.ReadOnly);
    }
    SavedObjects.clear();
}

// Works once per read-only call: the first activation disables the commands and drops the flag,
// and later ones, such as coming back from a dialog, return at once.
void TRecordEditor::FormActivate(QObject*)
{
    if (!SaveObjectsNow)
        return;
    raise();
    // A second read-only call before any NovoRegistro finds the commands still disabled by the
    // first: they get their own states back first, so that those are what is saved.
    restauraObjetos();
    salvaObjetos();
    SaveObjectsNow = false;
}

void TRecordEditor::mostraSobreRegistro()
{
    ShowModal();
    // A saved record has already been posted and is left alone; an insert or edit still open when
    // the window closes is dropped.
    if (db::IsEditState(MainTable->State()))
        MainTable->Cancel();
}

void TRecordEditor::AlteraRegistro(db::Dataset& MTable)
{
    MainTable = &MTable;
    leDireitos();
    // After a read-only call the handler sits in entry 0 and the form has none. It is put back
    // before ShowModal so that the show handler runs this time too.
    if (!OnShow && !SavedObjects.empty())
        OnShow = SavedObjects.front().OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    mostraSobreRegistro();
}

void TRecordEditor::Altera()
{
    MainTable->Edit();
}

void TRecordEditor::Cancela()
{
    MainTable->CancelUpdates();
}

// Makes the focused control give up the focus, runs its exit handler, then returns the focus. The
// handler is detached before the focus moves and called by hand, so it runs once and its exception
// reaches the save that asked for the check. A control that is not a TDBEdit has no handler taken;
// it just loses and regains the focus.
void TRecordEditor::ExecutaOnExit()
{
    QWidget* controle = ActiveControl();
    auto* edit = qobject_cast<ui::TDBEdit*>(controle);
    const ui::TNotifyEvent aoSair = edit ? std::exchange(edit->OnExit, nullptr) : ui::TNotifyEvent();
    const auto devolve = [&] {
        if (edit)
            edit->OnExit = aoSair;
        if (controle && ui::CanFocus(controle))
            setActiveControl(controle);
    };
    try {
        setActiveControl(nullptr);
        ui::notify(aoSair, controle);
    } catch (...) {
        // A failure while restoring is swallowed so that the first exception, the one that
        // explains the refusal, is what gets rethrown.
        try {
            devolve();
        } catch (...) {
        }
        throw;
    }
    devolve();
}

void TRecordEditor::aplicaNaTransacao(const std::function<void()>& mudanca, int operacao,
                                      const std::function<void()>& falha)
{
    // The record, whatever OnCommit writes with it and the record's pending changes go
    // together: all stored, or nothing, with the record back in edit for a retry. The cache is
    // cleared only after the commit.
    try {
        // The guard is scoped to the try block, so unwinding destroys it before falha touches the
        // dataset.
        db::TransactionGuard guarda(MainTable->GetConnection());
        mudanca();
        MainTable->ApplyUpdates();
        if (OnCommit)
            OnCommit(operacao);
        guarda.commit();
    } catch (...) {
        falha();
        throw;
    }
    MainTable->CommitUpdates();
}

void TRecordEditor::gravaNaTransacao()
{
    // OnCommit receives 0 for a save and 1 for a delete. A failed save reopens the record through
    // Altera, so the virtual edit step applies to the retry as well.
    aplicaNaTransacao([this] { MainTable->Post(); }, 0, [this] { Altera(); });
}

void TRecordEditor::excluiNaTransacao(db::Dataset& MTable)
{
    MainTable = &MTable;
    // A failed delete has no edit to return to, so the pending changes are cancelled instead.
    aplicaNaTransacao([this] { MainTable->Delete(); }, 1, [this] { Cancela(); });
}

// Button and menu item change together, since each can start the command and
// TF_DetailGrid5::ConsultaRegistro reads the menu items to learn the state of both.
void TRecordEditor::habilitaGravaENovo(bool grava, bool novo)
{
    B_Grava->setEnabled(grava);
    Grava1->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Novo1->setEnabled(novo);
}

void TRecordEditor::perguntaAoFechar(ui::TCloseAction& Action, bool saiDoCampo, const QString& pergunta,
                                     const std::function<void()>& grava)
{
    // The modal loop that asked the form to close cannot take an error: like it, a failure here
    // keeps the editor open and goes to the error handler.
    try {
        // Esc leaves without the focused field's exit check: a refused code must not keep the
        // user in the editor.
        if (saiDoCampo && db::IsEditState(MainTable->State()) && !Cancelling())
            ExecutaOnExit();
        // The question comes up for a cached dataset with changes already waiting in the cache or
        // made in the open record. The exit check above runs first because it may itself alter the
        // record.
        if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || registroAlterado()))
            return;
        // No cancels the dataset's cached updates, not just the edit in the open record. Cancel
        // keeps the editor open, as does a Yes whose save throws, through the handler below.
        switch (ui::MessageDlg(pergunta, ui::mtConfirmation, ui::mbYesNoCancel)) {
        case ui::mrYes:
            grava();
            break;
        case ui::mrNo:
            Cancela();
            break;
        default:
            Action = ui::caNone;
        }
    } catch (...) {
        Action = ui::caNone;
        ui::handleException(std::current_exception());
    }
}

bool TRecordEditor::registroAlterado() const
{
    // What the new-record handler filled in is no change of the user's: the dataset clears its
    // modified flag after that handler, so an untouched new record closes without a question.
    if (MainTable->State() == db::DatasetState::Insert && !MainTable->Modified())
        return false;
    return RegistroAlterado(MainTable);
}

void TRecordEditor::focaPrimeiroCampo()
{
    if (!CanFocusOnForm(FirstTabField))
        return;
    // Until the window is up nobody is leaving a control: the field only becomes the one the
    // window opens on.
    if (isVisible())
        setActiveControl(FirstTabField);
    else
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TRecordEditor::B_SairClick(QObject*)
{
    Close();
}

// The menu commands click the buttons instead of calling the handlers, so whatever is bound to a
// button serves its menu item and shortcut too.
void TRecordEditor::Novo1Click(QObject*)
{
    B_Novo->Click();
}

void TRecordEditor::Grava1Click(QObject*)
{
    B_Grava->Click();
}

void TRecordEditor::Sair1Click(QObject*)
{
    B_Sair->Click();
}

void TRecordEditor::FormKeyPress(QObject*, QChar& Key)
{
    applyEnterRule(Key, ui::EnterRule::NextSkipGridsAndMemos);
}

TF_DetailGrid5::TF_DetailGrid5(QWidget* owner, const QString& name)
    : TRecordEditor(owner, name,
                    {QStringLiteral("Gravar e inserir um registro"), QStringLiteral("Gravar e fechar a tela"),
                     QStringLiteral("Fechar a janela"), true, QStringLiteral("siLang_F_DetailGrid5")})
{
    Template_Separator1 = ui::FindControl<ui::TBevel>(this, QStringLiteral("Template_Separator1"));
    Template_Separator2 = ui::FindControl<ui::TBevel>(this, QStringLiteral("Template_Separator2"));
    siLang_F_DetailGrid5 = siLang;
    siLang->addString(QStringLiteral("IDS_0"),
                      {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    siLang->addString(QStringLiteral("IDS_1"), {"Dados alterados. Deseja gravar o registro?",
                                                "Desea gravar el registro?", "Do you save record?"});
    // Repeated by descendants with their own type, as this call sees the form as a TF_DetailGrid5.
    ligaEventos(this);
    FormCreate(this);
}

void TF_DetailGrid5::NovoRegistro(db::Dataset& MTable)
{
    insereSobreRegistro(MTable, [this] { Novo(); });
}

// With Pergunta true the user's answer replaces Retorno. With it false the caller's Retorno
// decides: mrYes deletes without a question and any other value does nothing.
void TF_DetailGrid5::ExcluiRegistro(db::Dataset& MTable, bool Pergunta, int Retorno)
{
    if (Pergunta)
        Retorno = ui::MessageDlg(siLang->GetText(QStringLiteral("IDS_0")), ui::mtConfirmation,
                                 ui::mbYes | ui::mbNo);
    if (Retorno != ui::mrYes)
        return;
    excluiNaTransacao(MTable);
}

void TF_DetailGrid5::ConsultaRegistro(db::Dataset& MTable)
{
    MainTable = &MTable;
    // The states are read before disabling and put back afterwards, so a command that was off
    // before the viewing stays off.
    const bool grava = Grava1->isEnabled();
    const bool novo = Novo1->isEnabled();
    habilitaGravaENovo(false, false);
    ShowModal();
    habilitaGravaENovo(grava, novo);
}

void TF_DetailGrid5::Novo()
{
    MainTable->Insert();
}

void TF_DetailGrid5::Grava()
{
    gravaNaTransacao();
}

// Each step depends on the one before: a refused field stops the save, and a failed save stops the
// insert, leaving the current record on screen.
void TF_DetailGrid5::B_NovoClick(QObject*)
{
    ExecutaOnExit();
    Grava();
    Novo();
    // No new window opens for the next record, so the show handler is called directly.
    ui::notify(OnShow, B_Novo);
}

void TF_DetailGrid5::B_GravaClick(QObject*)
{
    ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGrid5::FormCreate(QObject*)
{
    OnCommit = [](int) {};
    OnCancel = [] {};
    // The constructor calls this before a descendant has built its controls, so a descendant with
    // its own first field has to set it later.
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(QObject*)
{
    focaPrimeiroCampo();
}

void TF_DetailGrid5::FormClose(QObject*, ui::TCloseAction& Action)
{
    if (!MainTable || NO_Update)
        return;
    // The true asks for the exit check on closing, because Grava in this class saves without one.
    perguntaAoFechar(Action, true, siLang->GetText(QStringLiteral("IDS_1")), [this] { Grava(); });
}

void TF_DetailGrid5::CliqueTitulo(ui::TColumn& Column)
{
    SortByTitleClick(Column, WhereMarkerRule::WithoutOrderByMarker);
}

} // namespace zorva
