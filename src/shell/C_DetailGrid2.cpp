/*
 * Takes one record through insert, save, delete or read-only viewing, leaving transactions and the
 * closing dialogue to TRecordEditor. Button handlers and callbacks call the virtual Novo and
 * Grava, so a descendant's versions are used.
 */
#include "C_DetailGrid2.h"

#include "platform/ui/Interaction.h"

namespace zorva {

TF_DetailGrid2::TF_DetailGrid2(QWidget* owner, const QString& name)
    : TRecordEditor(owner, name,
                    {QStringLiteral("Grava e insere um novo registro"), QStringLiteral("Grava e fecha a tela"),
                     QStringLiteral("Fechar a tela"), false, QStringLiteral("siLang_F_DetailGrid2")})
{
    siLang_F_DetailGrid2 = siLang;
    ligaEventos(this);
    FormCreate(this);
}

void TF_DetailGrid2::NovoRegistro(db::Dataset& MTable)
{
    insereSobreRegistro(MTable, [this] { Novo(); });
}

void TF_DetailGrid2::ExcluiRegistro(db::Dataset& MTable)
{
    if (ui::MessageDlg(QStringLiteral("Deseja excluir registro?"), ui::mtConfirmation, ui::mbYes | ui::mbNo)
        != ui::mrYes)
        return;
    excluiNaTransacao(MTable);
}

void TF_DetailGrid2::ConsultaRegistro(db::Dataset& MTable)
{
    MainTable = &MTable;
    habilitaGravaENovo(false, false);
    ShowModal();
    habilitaGravaENovo(true, true);
}

void TF_DetailGrid2::Novo()
{
    MainTable->Insert();
}

void TF_DetailGrid2::Grava()
{
    // The exit check comes first: if it throws, no transaction is opened.
    ExecutaOnExit();
    gravaNaTransacao();
}

void TF_DetailGrid2::B_NovoClick(QObject*)
{
    Grava();
    Novo();
    // The window is already up, so the show handler is fired by hand to set the controls for the
    // new record.
    ui::notify(OnShow, B_Novo);
}

void TF_DetailGrid2::B_GravaClick(QObject*)
{
    // A save that throws skips Close, which keeps the editor open.
    Grava();
    Close();
}

void TF_DetailGrid2::FormCreate(QObject*)
{
    OnCommit = [](int) {};
    OnCancel = [] {};
}

void TF_DetailGrid2::FormShow(QObject*)
{
    try {
        focaPrimeiroCampo();
    } catch (...) {
    }
}

void TF_DetailGrid2::FormClose(QObject*, ui::TCloseAction& Action)
{
    if (!MainTable || NO_Update)
        return;
    // The false skips the exit check in perguntaAoFechar, because Grava here runs it itself.
    perguntaAoFechar(Action, false, QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                     [this] { Grava(); });
}

} // namespace zorva
