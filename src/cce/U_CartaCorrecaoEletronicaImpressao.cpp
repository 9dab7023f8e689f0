#include "U_CartaCorrecaoEletronicaImpressao.h"

#include "TextoCCe.h"
#include "U_CartaCorrecaoEletronicaCTe.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <QDir>
#include <QVBoxLayout>

namespace zorva {

TF_CartaCorrecaoEletronicaImpressao::TF_CartaCorrecaoEletronicaImpressao(TF_CartaCorrecaoEletronicaCTe* cartas)
    : TF_Single_Form5(cartas, QStringLiteral("F_CartaCorrecaoEletronicaImpressao")), cartas_(cartas)
{
    setCaption(QStringLiteral("Carta de Correção Eletrônica - Impressão"));
    resize(380, 170);
    B_Print = AddToolButton(*ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir CCe"));
    B_Print->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaImpressao::B_PrintClick);
    OnShow = ui::handler(this, &TF_CartaCorrecaoEletronicaImpressao::FormShow);

    GroupBoxEdoc = new ui::TGroupBox(this, QStringLiteral("GroupBoxEdoc"), QStringLiteral("Gerenciador e-Doc"));
    auto* coluna = new QVBoxLayout(GroupBoxEdoc);
    coluna->addWidget(new ui::TLabel(GroupBoxEdoc, QStringLiteral("lblImpressao"), QStringLiteral("Impressão")));
    CheckUtilizaImpressaoEdoc =
        new ui::TCheckBox(GroupBoxEdoc, QStringLiteral("CheckUtilizaImpressaoEdoc"), QStringLiteral("Utilizar Gerenciador eDoc"));
    CheckUtilizaImpressaoEdoc->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaImpressao::CheckUtilizaImpressaoEdocClick);
    coluna->addWidget(CheckUtilizaImpressaoEdoc);
    ComboBoxImpressoras = new ui::TComboBox(GroupBoxEdoc, QStringLiteral("ComboBoxImpressoras"));
    coluna->addWidget(ComboBoxImpressoras);
    FormColumn(*this).addWidget(GroupBoxEdoc);
    FormColumn(*this).addStretch(1);
    FormCreate(this);
    v_cte = 0;
}

void TF_CartaCorrecaoEletronicaImpressao::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    db::Dataset& preferencias = *cartas_->Q_UsuarioPreferencias;
    const bool usa = preferencias.Active() && !preferencias.IsEmpty()
                     && preferencias.FieldByName(QStringLiteral("UTILIZA_IMPRESSAO_EDOC")).AsInteger() != 0;
    CheckUtilizaImpressaoEdoc->setChecked(usa);
    CheckUtilizaImpressaoEdocClick(CheckUtilizaImpressaoEdoc);
}

void TF_CartaCorrecaoEletronicaImpressao::CheckUtilizaImpressaoEdocClick(QObject*)
{
    if (!CheckUtilizaImpressaoEdoc->isChecked()) {
        ComboBoxImpressoras->clear();
        ComboBoxImpressoras->setVisible(false);
        return;
    }
    ComboBoxImpressoras->setVisible(true);
    const db::Dataset& nfe = *cartas_->q_parametros_nfe;
    const db::Dataset& preferencias = *cartas_->Q_UsuarioPreferencias;
    carregarImpressoras(nfe.Active() && !nfe.IsEmpty() ? nfe.FieldByName(QStringLiteral("IMPRESSORAS_EDOC")).AsString() : QString(),
                        preferencias.Active() && !preferencias.IsEmpty()
                            ? preferencias.FieldByName(QStringLiteral("IMPRESSORA")).AsString()
                            : QString());
}

void TF_CartaCorrecaoEletronicaImpressao::carregarImpressoras(const QString& texto, const QString& preferida)
{
    const QStringList impressoras = impressorasEDoc(texto);
    ComboBoxImpressoras->setItems(impressoras);
    const int posicao = posicaoImpressora(impressoras, preferida);
    ComboBoxImpressoras->setItemIndex(posicao >= 0 ? posicao : (impressoras.isEmpty() ? -1 : 0));
}

QString TF_CartaCorrecaoEletronicaImpressao::impressoraSelecionada() const
{
    if (CheckUtilizaImpressaoEdoc->isChecked() && ComboBoxImpressoras->ItemIndex() > 0)
        return ComboBoxImpressoras->Text();
    return {};
}

void TF_CartaCorrecaoEletronicaImpressao::B_PrintClick(QObject*)
{
    db::Dataset& lista = *cartas_->MainTable;
    const QString chave = lista.Active() && !lista.IsEmpty() ? lista.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString()
                                                             : cartas_->chaveAcesso;
    cartas_->setarParametrosCookie();
    if (CheckUtilizaImpressaoEdoc->isChecked())
        cartas_->IdHTTP1.executar(CatalogoManager::imprimeImpressoraCCe(chave, impressoraSelecionada()));
    else {
        const QString arquivo = cartas_->baixarPDF(chave);
        if (!ui::Interaction::instance().shellPrint(arquivo))
            ui::MessageDlg(QStringLiteral("Não foi possível imprimir o arquivo:\n") + QDir::toNativeSeparators(arquivo),
                           ui::mtWarning, ui::mbOK);
    }
    ui::Interaction::instance().messageDlg(QStringLiteral("Documento impresso na impressora padrão!"), ui::mtInformation, ui::mbOK);
}

} // namespace zorva
