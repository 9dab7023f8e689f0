#include "U_eDoc_Impressao_Comprovantes.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QVBoxLayout>

namespace zorva {

TF_eDoc_Impressao_Comprovantes* F_eDoc_Impressao_Comprovantes = nullptr;

TF_eDoc_Impressao_Comprovantes::TF_eDoc_Impressao_Comprovantes(QWidget* owner)
    : TF_Print_Form5(owner, QStringLiteral("F_eDoc_Impressao_Comprovantes"))
{
    setCaption(QStringLiteral("Impressão Comprovantes"));
    auto* painel = new QWidget(this);
    auto* coluna = new QVBoxLayout(painel);
    cbxComprovanteEntrega =
        new ui::TCheckBox(painel, QStringLiteral("cbxComprovanteEntrega"), QStringLiteral("Comprovante de Entrega"));
    cbxRelacaoCanhotos = new ui::TCheckBox(painel, QStringLiteral("cbxRelacaoCanhotos"), QStringLiteral("Relação de Canhotos"));
    cbxComprovanteEntrega->setChecked(true);
    cbxRelacaoCanhotos->setChecked(true);
    coluna->addWidget(cbxComprovanteEntrega);
    coluna->addWidget(cbxRelacaoCanhotos);
    FormColumn(*this).addWidget(painel, 1);
    OnShow = ui::handler(this, &TF_eDoc_Impressao_Comprovantes::FormShow);
    B_Visualiza->OnClick = ui::handler(this, &TF_eDoc_Impressao_Comprovantes::B_VisualizaClick);
    B_Imprime->OnClick = ui::handler(this, &TF_eDoc_Impressao_Comprovantes::B_ImprimeClick);
    B_Sair->OnClick = ui::handler(this, &TF_eDoc_Impressao_Comprovantes::B_SairClick);
    resize(320, 180);
}

void TF_eDoc_Impressao_Comprovantes::FormShow(QObject* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    setModalResult(ui::mrNone);
    vVisualiza = false;
}

void TF_eDoc_Impressao_Comprovantes::escolhe(bool visualiza)
{
    if (!cbxComprovanteEntrega->isChecked() && !cbxRelacaoCanhotos->isChecked()) {
        ui::MessageDlg(QStringLiteral("Não foi selecionado uma opção para impressão!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    vVisualiza = visualiza;
    setModalResult(ui::mrOk);
}

void TF_eDoc_Impressao_Comprovantes::B_VisualizaClick(QObject*)
{
    escolhe(true);
}

void TF_eDoc_Impressao_Comprovantes::B_ImprimeClick(QObject*)
{
    escolhe(false);
}

void TF_eDoc_Impressao_Comprovantes::B_SairClick(QObject*)
{
    setModalResult(ui::mrCancel);
}

} // namespace zorva
