// Approval of a manual title: the button that sends the title for approval or takes it back to
// editing, and the coloured panel of its approval state. Sending stores the title's report as
// its approval attachment, in the same unit of work as the new state.
#include "U_Titulo_Receber_Novo_Detalhe.h"

#include "receivables/U_Titulo_Receber_Novo.h"

#include "cte/U_CteApoio.h"
#include "shell/C_Global_Form5.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

namespace zorva {

namespace {

// The caption is also the button's state: B_EnviarAprovacaoClick compares it with kEnviar to
// decide between sending and taking back. Set the caption from these two constants only, or the
// click runs in the wrong direction.
const QString kEnviar = QStringLiteral("Enviar Aprovação");
const QString kRetornar = QStringLiteral("Retornar Edição");

ui::TColor rgb(int r, int g, int b)
{
    // Red goes in the lowest byte and blue in the third, so rgb(0, 158, 15) is 158 * 256 + 15 *
    // 65536 = 1023488. The parts are not masked; a value above 255 would spill into the next
    // colour.
    return ui::TColor(r | (g << 8) | (b << 16));
}

// Does not return: after the message it throws Abort, so callers put no return after it and may
// rely on the refused condition being false further down.
[[noreturn]] void recusa(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
    throw ui::Abort();
}

} // namespace

// Needs ToolBar1 and rgOrigem to exist already. The button and the panel start hidden, and
// ConfiguraAprovacao decides when they show.
void TF_Titulo_Receber_Novo_Detalhe::buildAprovacao()
{
    B_EnviarAprovacao = AddToolButton(*ToolBar1, QStringLiteral("B_EnviarAprovacao"), kEnviar,
                                      QStringLiteral("Enviar Título para Aprovação"));
    B_EnviarAprovacao->OnClick = ui::handler(this, &TF_Titulo_Receber_Novo_Detalhe::B_EnviarAprovacaoClick);
    pnlSituacaoAprovacao = new ui::TPanel(ToolBar1, QStringLiteral("pnlSituacaoAprovacao"));
    auto* linha = new QHBoxLayout(pnlSituacaoAprovacao);
    lbAprovacao = new ui::TLabel(pnlSituacaoAprovacao, QStringLiteral("lbAprovacao"), QStringLiteral("Aprovação"));
    lbSituacaoAprovacao = new ui::TLabel(pnlSituacaoAprovacao, QStringLiteral("lbSituacaoAprovacao"));
    linha->addWidget(lbAprovacao);
    linha->addWidget(lbSituacaoAprovacao);
    ToolBar1->add(pnlSituacaoAprovacao);
    B_EnviarAprovacao->setVisible(false);
    pnlSituacaoAprovacao->setVisible(false);
    // The origin choice decides whether the title takes part in approval.
    const ui::TNotifyEvent origem = rgOrigem->OnClick;
    // The handler already set on rgOrigem is copied into the new one and runs first, so its work
    // is done when the approval controls are worked out. Assigning without that copy would drop
    // it.
    rgOrigem->OnClick = [this, origem](QObject* sender) {
        ui::notify(origem, sender);
        ui::guarded([this] { ConfiguraAprovacao(); });
    };
}

void TF_Titulo_Receber_Novo_Detalhe::ConfiguraAprovacao()
{
    // The short-circuit order matters: the parameter is read only with both queries open and a
    // parameter row present. With no row, approval counts as not required.
    const bool exige = lista_.Q_Titulo_Receber->Active() && Q_Parametro->Active() && !Q_Parametro->IsEmpty()
                       && Q_Parametro->FieldByName(QStringLiteral("OBRIG_APROV_RECEBER_MANUAIS")).AsInteger() == 1;
    // The origin comes from the radio group and not from the row, so a choice just made counts at
    // once.
    const bool aprova = exige && campo("MANUAL").AsInteger() == 1 && rgOrigem->Value() == QLatin1String("D");
    B_EnviarAprovacao->setVisible(aprova);
    pnlSituacaoAprovacao->setVisible(aprova);
    if (!aprova)
        return;
    ColoreSituacaoAprovacao();
    const QString situacao = campo("SITUACAO_APROVACAO").AsString();
    // An empty state counts as "P". Each other state, including "N", gets the return caption; the
    // click itself then refuses "N".
    const bool pendente = situacao.isEmpty() || situacao == QLatin1String("P");
    B_EnviarAprovacao->setCaption(pendente ? kEnviar : kRetornar);
    B_EnviarAprovacao->setToolTip(pendente ? QStringLiteral("Enviar Título para Aprovação")
                                           : QStringLiteral("Retornar Enviar Título Edição"));
}

void TF_Titulo_Receber_Novo_Detalhe::ColoreSituacaoAprovacao()
{
    QString situacao = campo("SITUACAO_APROVACAO").AsString();
    if (situacao.isEmpty())
        situacao = QStringLiteral("P");
    // Set back on each call, because a title in state "R" shown earlier leaves "Reprovação" on the
    // label.
    lbAprovacao->setCaption(QStringLiteral("Aprovação"));
    lbSituacaoAprovacao->setCaption(campo("DESCRICAO_SITUACAO_APROVACAO").AsString());
    // Blue with white letters is the default, which "P" and a state not tested below keep.
    ui::TColor fundo = rgb(43, 120, 228);
    ui::TColor letra = ui::clWhite;
    if (situacao == QLatin1String("N")) {
        fundo = ui::clYellow;
        letra = ui::clBlack;
    } else if (situacao == QLatin1String("A")) {
        fundo = rgb(0, 158, 15);
    } else if (situacao == QLatin1String("R")) {
        fundo = ui::clRed;
        lbAprovacao->setCaption(QStringLiteral("Reprovação"));
    }
    pnlSituacaoAprovacao->setColor(fundo);
    lbAprovacao->setFontColor(letra);
    lbSituacaoAprovacao->setFontColor(letra);
}

void TF_Titulo_Receber_Novo_Detalhe::B_EnviarAprovacaoClick(QObject*)
{
    db::Dataset& titulo = *lista_.Q_Titulo_Receber;
    // Unsaved edits are stored first, since the report and the UPDATE work from the title's key
    // and not from the editor's fields. Grava may leave the row in Browse, so it is put back in
    // edit mode.
    if (db::IsEditState(titulo.State()) && registroAlterado() && !TituloDevolucao()) {
        Grava();
        if (titulo.State() == db::DatasetState::Browse)
            titulo.Edit();
    }
    // The question is asked about the title as the editor shows it; the change is made only on
    // the row as stored, in that same state. A title another station settled, sent or decided
    // meanwhile is shown again as stored, and its own checks and question follow.
    bool envia = false;
    for (;;) {
        if (!campo("DATA_BAIXA").IsNull())
            recusa(QStringLiteral("Operação não permitida! O Título já foi baixado."));
        const QString situacao = campo("SITUACAO_APROVACAO").AsString();
        if (situacao == QLatin1String("N"))
            recusa(QStringLiteral("Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo processo de "
                                  "Aprovação para Reabrir e realizar novas alterações!."));
        envia = B_EnviarAprovacao->Caption() == kEnviar;
        const QString pergunta = situacao == QLatin1String("A")
                                     ? QStringLiteral("Título a Receber já Aprovado! Deseja Deseja remover a aprovação?")
                                     : QStringLiteral("Deseja ") + (envia ? QStringLiteral("Enviar para Aprovação") : QStringLiteral("Retornar para Edição"))
                                           + QStringLiteral(" o Título à Receber?");
        if (ui::MessageDlg(pergunta, ui::mtConfirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
            return;
        const QVariant chave = campo("CHAVE").Value();
        // Mirrors the NVL in the UPDATE: a title shown with an empty state is expected as "P",
        // which matches a stored NULL as well as a stored "P".
        const QString esperada = situacao.isEmpty() ? QStringLiteral("P") : situacao;
        bool mudou = false;
        try {
            // The new state and the report stored with it are one unit of work, a savepoint when
            // the editor has a transaction open.
            db::TransactionGuard aprovacao(BaseDados());
            const int alterados = db::Query::run(
                BaseDados(),
                QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = :situacao, DATA_APROVACAO = NULL,"
                               " USUARIO_APROVACAO = NULL WHERE SEQUENCIAL_TITULO_RECEBER = :chave AND DATA_BAIXA IS NULL"
                               " AND NVL(SITUACAO_APROVACAO, 'P') = :esperada"),
                {{QStringLiteral("situacao"), envia ? QStringLiteral("N") : QStringLiteral("P")},
                 {QStringLiteral("chave"), chave},
                 {QStringLiteral("esperada"), esperada}});
            // No row updated has two meanings, told apart by the count. If the editor showed "P"
            // and the row now holds "N", the UPDATE hits 0 rows and the count is 1, so mudou is
            // true and the loop reloads and asks again. A count of 0 means the title is gone,
            // which is an error.
            mudou = alterados == 0
                    && db::Query::scalar(BaseDados(),
                                         QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :chave"),
                                         {{QStringLiteral("chave"), chave}})
                               .toInt()
                           > 0;
            if (!mudou) {
                if (alterados == 0)
                    throw db::DbError(QStringLiteral("Título a receber %1 não encontrado.").arg(chave.toString()));
                // Runs before the commit, so a report that fails also undoes the new state. Taking
                // a title back to editing stores no report.
                if (envia)
                    lista_.GeraRelatorio(1, QDateTime(DataHoraServidor().date(), QTime(0, 0)), chave);
                aprovacao.commit();
            }
        } catch (const ui::Abort&) {
            // An Abort goes on unchanged; the handler below would turn it into a failure message.
            throw;
        } catch (...) {
            // The guard has left its scope by now, so the message box does not hold this unit of
            // work open while it waits for the user.
            recusa(QStringLiteral("Falha ao enviar o Título à Receber para Aprovação. Erro: ")
                   + ui::exceptionMessage(std::current_exception()));
        }
        if (!mudou)
            break;
        // ConfiguraAprovacao has to follow the reload: the next pass reads the direction from the
        // caption it sets.
        RecarregaTituloReceber();
        ConfiguraAprovacao();
        HabilitaEdicaoTitulo(campo("SITUACAO_APROVACAO").AsString() == QLatin1String("P"));
    }
    RecarregaTituloReceber();
    ConfiguraAprovacao();
    HabilitaEdicaoTitulo(!envia);
}

} // namespace zorva
