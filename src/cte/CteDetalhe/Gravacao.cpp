// Saving and leaving a new CT-e. A row group saves a new CT-e before its first child row (the
// child needs the stored CT-e), so a new CT-e can be in the database before the user saved it.
// Leaving such a CT-e asks the closing question even without pending changes: Yes saves and
// keeps it, No removes it with every row the editor stored for it, Cancel keeps the editor open.
#include "U_CteDetalhe.h"

#include "cte/U_Cte.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"


namespace zorva {

void TF_CteDetalhe::ligaGravacao()
{
    TRecordEditor::ligaEventos(this);
    OnShow = ui::handler(this, &TF_CteDetalhe::FormShow);
}

void TF_CteDetalhe::NovoRegistro(db::Dataset& MTable)
{
    ligaConsole(MTable);
    novoGravadoAntes_ = false;
    TF_DetailGrid5::NovoRegistro(MTable);
}

// The save rules complete the row (a delivery place registered, a number, the environment...);
// a save that fails is undone in the database, and so are its completions in the row: the row
// is back as the user left it, and the retry completes it again.
void TF_CteDetalhe::gravaDesfazendoNaFalha(const std::function<void()>& grava)
{
    db::Dataset& cte = Cte();
    QVariantList antes;
    for (int i = 0; i < cte.FieldCount(); ++i)
        antes << cte.Fields(i).Value();
    try {
        grava();
    } catch (...) {
        if (db::IsEditState(cte.State()))
            for (int i = 0; i < cte.FieldCount(); ++i) {
                db::Field& campo = cte.Fields(i);
                if (campo.Kind() == db::FieldKind::Data && campo.Value() != antes.at(i))
                    campo.SetValue(antes.at(i));
            }
        throw;
    }
}

namespace {

bool camposAlterados(const db::Dataset& dados)
{
    if (!db::IsEditState(dados.State()))
        return false;
    for (int i = 0; i < dados.FieldCount(); ++i) {
        const db::Field& campo = dados.Fields(i);
        if (campo.Kind() == db::FieldKind::Data && campo.Value() != campo.OldValue())
            return true;
    }
    return false;
}

} // namespace

bool TF_CteDetalhe::temAlteracoes() const
{
    const db::Dataset& observacoes = *Console().Q_Observacoes;
    return camposAlterados(Cte()) || observacoes.UpdatesPending() || camposAlterados(observacoes);
}

bool TF_CteDetalhe::recusaGravacaoForaDigitacao()
{
    if (cteEmDigitacao())
        return false;
    if (!temAlteracoes())
        return true;
    ui::MessageDlg(QStringLiteral("Atenção! Operação não permitida, o CTe não está em digitação!"), ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

void TF_CteDetalhe::gravaCte()
{
    if (recusaGravacaoForaDigitacao())
        return;
    const bool novo = Cte().State() == db::DatasetState::Insert;
    gravaDesfazendoNaFalha([this] { Grava(); });
    // Written and committed with the CT-e: no longer pending for the next save.
    Console().Q_Observacoes->CommitUpdates();
    if (novo)
        novoGravadoAntes_ = true;
}

// The user's own save: the CT-e is his from now on, whatever stored it first.
void TF_CteDetalhe::B_GravaClick(QObject* Sender)
{
    if (recusaGravacaoForaDigitacao()) {
        Close();
        return;
    }
    gravaDesfazendoNaFalha([this, Sender] { TF_DetailGrid5::B_GravaClick(Sender); });
    novoGravadoAntes_ = false;
}

void TF_CteDetalhe::B_NovoClick(QObject*)
{
    ExecutaOnExit();
    gravaCte();
    novoGravadoAntes_ = false;
    Novo();
    ui::notify(OnShow, B_Novo);
}

void TF_CteDetalhe::FormClose(QObject* Sender, ui::TCloseAction& Action)
{
    if (!novoGravadoAntes_ || NO_Update) {
        TF_DetailGrid5::FormClose(Sender, Action);
        return;
    }
    // The modal loop that asked the form to close cannot take an error: a failure keeps the
    // editor open and goes to the error handler.
    try {
        if (db::IsEditState(Cte().State()))
            ExecutaOnExit();
        switch (ui::MessageDlg(siLang->GetText(QStringLiteral("IDS_1")), ui::mtConfirmation, ui::mbYesNoCancel)) {
        case ui::mrYes:
            gravaCte();
            break;
        case ui::mrNo:
            descartaCteNovo();
            break;
        default:
            Action = ui::caNone;
            return;
        }
        novoGravadoAntes_ = false;
    } catch (...) {
        Action = ui::caNone;
        ui::handleException(std::current_exception());
    }
}

// The edits are dropped; the console's delete rule removes the CT-e's rows with it, in the
// delete's transaction.
void TF_CteDetalhe::descartaCteNovo()
{
    Cancela();
    excluiNaTransacao(Cte());
}

} // namespace zorva
