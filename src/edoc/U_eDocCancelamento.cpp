#include "U_eDocCancelamento.h"

#include "U_eDoc.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QVBoxLayout>

namespace zorva {

TF_eDocCancelamento* F_eDocCancelamento = nullptr;

TF_eDocCancelamento::TF_eDocCancelamento(QWidget* owner) : TF_Single_Form5(owner, QStringLiteral("F_eDocCancelamento"))
{
    setCaption(QStringLiteral("Cancelamento"));
    // The tool bar's first button confirms ("&OK"); the second leaves. Esc leaves too.
    B_Sair->setCaption(QStringLiteral("&OK"));
    B_Sair->setToolTip(QStringLiteral("Confirma os dados"));
    B_Sair->OnClick = ui::handler(this, &TF_eDocCancelamento::SpeedButton3Click);
    SpeedButton3 = AddToolButton(*ToolBar1, QStringLiteral("SpeedButton3"), QStringLiteral("&Sair"));
    SpeedButton3->setToolTip(QStringLiteral("Fecha a tela"));
    SpeedButton3->OnClick = ui::handler(this, &TF_eDocCancelamento::B_SairClick);
    Sair1->OnClick = ui::handler(this, &TF_eDocCancelamento::B_SairClick);

    auto* grupo = new ui::TGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Justificativa"));
    auto* layout = new QVBoxLayout(grupo);
    MemoJustificativaCancelamento = new ui::TMemo(grupo, QStringLiteral("MemoJustificativaCancelamento"));
    layout->addWidget(MemoJustificativaCancelamento);
    FormColumn(*this).addWidget(grupo, 1);
    resize(480, 220);
    FormCreate(this);
}

void TF_eDocCancelamento::validaReimpressao(const QString&) {}

void TF_eDocCancelamento::validaJustificativa(const QString& justificativa)
{
    const qsizetype tamanho = justificativa.trimmed().size();
    if (tamanho < 15) {
        ui::MessageDlg(QStringLiteral("A justificativa deve conter mais de 15 caracteres!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    if (tamanho > 255) {
        ui::MessageDlg(QStringLiteral("A justificativa deve conter no máximo 255 caracteres!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_eDocCancelamento::SpeedButton3Click(QObject*)
{
    validaJustificativa(MemoJustificativaCancelamento->Text());
    if (F_eDoc)
        F_eDoc->dadosCancelamento(MemoJustificativaCancelamento->Text().trimmed(), vMotivoCancelamento, imprime, 0, 0, true);
    Close();
}

void TF_eDocCancelamento::B_SairClick(QObject*)
{
    if (F_eDoc)
        F_eDoc->dadosCancelamento(MemoJustificativaCancelamento->Text().trimmed(), vMotivoCancelamento, 0, 0, 0, false);
    Close();
}

} // namespace zorva
