#include "edoc/printing/U_eDocValidaNumeroNota.h"

#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QVBoxLayout>
#include <QHBoxLayout>

namespace zorva {

TF_eDocValidaNumeroNota* F_eDocValidaNumeroNota = nullptr;

TF_eDocValidaNumeroNota::TF_eDocValidaNumeroNota(QWidget* owner)
    : TFilter5(owner, QStringLiteral("F_eDocValidaNumeroNota"))
{
    setCaption(QStringLiteral("Formulário de Confirmação"));
    GroupBox1 = new ui::TGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Informe o Número da Nota"));
    auto* linha = new QHBoxLayout(GroupBox1);
    Label1 = new ui::TLabel(GroupBox1, QStringLiteral("Label1"), QStringLiteral("Número"));
    Edit1 = new ui::TEdit(GroupBox1, QStringLiteral("Edit1"));
    linha->addWidget(Label1);
    linha->addWidget(Edit1, 1);
    FormColumn(*this).addWidget(GroupBox1);
    SpeedButton2->OnClick = ui::handler(this, &TF_eDocValidaNumeroNota::SpeedButton2Click);
    Edit1->setFocus();
}

void TF_eDocValidaNumeroNota::SpeedButton2Click(QObject* Sender)
{
    if (Edit1->text().isEmpty()) {
        ui::MessageDlg(QStringLiteral("É necessário informar o número da Nota!"), ui::mtError, ui::mbOK);
        Edit1->setFocus();
        throw ui::Abort();
    }
    if (text::StrToFloat(Edit1->text()) != v_numero_nota) {
        ui::MessageDlg(QStringLiteral("O Número de Documento informado (") + Edit1->text()
                           + QStringLiteral(") não corresponde com a Sequencia correta de Numeração das Notas (")
                           + text::FloatToStr(v_numero_nota) + QStringLiteral("). Por favor, verifique!"),
                       ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    TFilter5::SpeedButton2Click(Sender);
}

} // namespace zorva
