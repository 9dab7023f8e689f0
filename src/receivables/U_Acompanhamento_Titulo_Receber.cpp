#include "U_Acompanhamento_Titulo_Receber.h"

#include "cte/DialogosCte.h"
#include "platform/ui/Guard.h"

namespace zorva {

TF_Acompanhamento_Titulo_Receber::TF_Acompanhamento_Titulo_Receber(QWidget* owner, db::DataSource& DS_Comentario)
    : TF_DetailGrid5(owner, QStringLiteral("F_Acompanhamento_Titulo_Receber"))
{
    setCaption(QStringLiteral("Acompanhamento de Cobrança"));
    FichaCampos linhas = FichaCampos::DoFormulario(*this);
    QWidget* painel = linhas.painel();
    DBRichEdit1 = ControleDados<ui::TDBMemo>(painel, QStringLiteral("DBRichEdit1"), &DS_Comentario, QStringLiteral("COMENTARIO"));
    linhas.linha(QStringLiteral("Comentários"), {DBRichEdit1});
    cbProxAcompanhamento = new ui::TCheckBox(painel, QStringLiteral("cbProxAcompanhamento"),
                                             QStringLiteral("Próximo Acompanhamento em"));
    DBEDATA_PROX_OCORRENCIA = CampoDados(painel, QStringLiteral("DBEDATA_PROX_OCORRENCIA"), &DS_Comentario,
                                         QStringLiteral("DATA_PROX_OCORRENCIA"));
    linhas.linha(QString(), {cbProxAcompanhamento, DBEDATA_PROX_OCORRENCIA});
    cbProxAcompanhamento->OnClick = ui::handler(this, &TF_Acompanhamento_Titulo_Receber::cbProxAcompanhamentoClick);
    OnShow = ui::handler(this, &TF_Acompanhamento_Titulo_Receber::FormShow);
    FirstTabField = DBRichEdit1;
}

void TF_Acompanhamento_Titulo_Receber::FormShow(QObject*)
{
    TF_DetailGrid5::FormShow(this);
    const db::Field* data = DBEDATA_PROX_OCORRENCIA->Field();
    const bool temData = data && !data->IsNull();
    cbProxAcompanhamento->setChecked(temData);
    habilitaData(temData);
}

void TF_Acompanhamento_Titulo_Receber::cbProxAcompanhamentoClick(QObject*)
{
    habilitaData(cbProxAcompanhamento->isChecked());
}

void TF_Acompanhamento_Titulo_Receber::habilitaData(bool habilita)
{
    DBEDATA_PROX_OCORRENCIA->setEnabled(habilita);
    DBEDATA_PROX_OCORRENCIA->setColor(habilita ? ui::clWindow : ui::clBtnFace);
}

} // namespace zorva
