// The NF-e's EPEC contingency control on the manager screen: the alert with the number of NF-es
// of the company still pending in EPEC, the timer that recounts them every few minutes, and the
// alert's button that opens the list of those NF-es.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/dialogs/Inutilizacao.h"
#include "edoc/dialogs/U_eDocContingenciaEPEC.h"
#include "cte/U_CteApoio.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

const char* const kSqlPendentesEPEC =
    "SELECT COUNT(*) FROM ZORVA_NFE.NOTA_FISCAL\n"
    " WHERE codigo_empresa = :codigo_empresa AND SUBSTR(chave_acesso, 21, 2) = '55'\n"
    "   AND situacao = 'P' AND forma_emissao = 4";

} // namespace

void TF_eDoc::CriaControleEPEC()
{
    QVBoxLayout& coluna = FormColumn(*this);
    pnlAlerta = new ui::TPanel(this, QStringLiteral("pnlAlerta"));
    auto* linha = new QHBoxLayout(pnlAlerta);
    lblTextoDocumentosPendentes = new ui::TLabel(pnlAlerta, QStringLiteral("lblTextoDocumentosPendentes"));
    lblTextoDocumentosPendentes->setFontColor(ui::clRed);
    QFont negrito = lblTextoDocumentosPendentes->font();
    negrito.setBold(true);
    lblTextoDocumentosPendentes->setFont(negrito);
    btnContingencia = new ui::TSpeedButton(pnlAlerta, QStringLiteral("btnContingencia"), QStringLiteral("..."));
    btnContingencia->setToolTip(QStringLiteral("Visualizar e Transmitir Documentos EPEC não Autorizados"));
    btnContingencia->OnClick = ui::handler(this, &TF_eDoc::btnContingenciaClick);
    linha->addWidget(lblTextoDocumentosPendentes, 1);
    linha->addWidget(btnContingencia);
    pnlAlerta->setVisible(false);
    pnlAlerta->setEnabled(false);
    coluna.insertWidget(coluna.indexOf(PageControl1), pnlAlerta);

    TimerStandBy = new ui::TTimer(this, QStringLiteral("TimerStandBy"));
    TimerStandBy->setEnabled(false);
    TimerStandBy->setInterval(60000);
    TimerStandBy->OnTimer = ui::handler(this, &TF_eDoc::TimerStandByTimer);
}

namespace {

// The manager settings of the active page's company, read once.
db::Dataset& parametrosAbertos(TF_eDoc& tela)
{
    db::Dataset& parametros = *tela.Q_Parametros;
    if (parametros.Active())
        return parametros;
    db::Dataset* lista = tela.retornarQueryAtiva();
    parametros.ParamByName(QStringLiteral("codigo_empresa"))
        .SetValue(lista && lista->Active() && !lista->IsEmpty() ? lista->FieldByName(QStringLiteral("codigo_empresa")).Value()
                                                               : QVariant());
    parametros.Open();
    return parametros;
}

bool controleEPECAtivo(db::Dataset& parametros)
{
    return parametros.FieldByName(QStringLiteral("ativa_controle_epec")).AsInteger() == 1;
}

} // namespace

void TF_eDoc::HabilitarControleContingenciaEPEC(bool Habilitar)
{
    db::Dataset& parametros = parametrosAbertos(*this);
    if (!controleEPECAtivo(parametros)) {
        TimerStandBy->setEnabled(false);
        return;
    }
    const int minutos = int(parametros.FieldByName(QStringLiteral("controle_epec_intervalo")).AsInteger());
    if (minutos == 0) {
        TimerStandBy->setEnabled(false);
        ui::MessageDlg(QStringLiteral("Intervalo para o Controle de Contingência EPEC não configurado nos Parametros da NFe. "
                                      "Por favor Verique!"),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    TimerStandBy->setInterval(minutos * 60000);
    TimerStandBy->setEnabled(Habilitar);
}

void TF_eDoc::TrataIndicadoresContingencia(const TFormaEmissao& Forma_Emissao)
{
    db::Dataset& parametros = parametrosAbertos(*this);
    if (Forma_Emissao.codigo != 1 || !controleEPECAtivo(parametros))
        return;
    const qint64 pendentes =
        db::Query::scalar(BaseDados(), QString::fromLatin1(kSqlPendentesEPEC),
                          {{QStringLiteral("codigo_empresa"), parametros.FieldByName(QStringLiteral("codigo_empresa")).Value()}})
            .toLongLong();
    lblTextoDocumentosPendentes->setCaption(
        QStringLiteral("Documentos em Contingência não Autorizados: %s (Transmitir)").replace(QStringLiteral("%s"), QString::number(pendentes)));
    pnlAlerta->setVisible(pendentes > 0);
    pnlAlerta->setEnabled(pendentes > 0);
}

void TF_eDoc::TimerStandByTimer(QObject*)
{
    TrataIndicadoresContingencia(formaEmissaoSelecionada());
}

void TF_eDoc::btnContingenciaClick(QObject*)
{
    if (formaEmissaoSelecionada().descricao.toUpper() != QLatin1String("NORMAL")) {
        ui::MessageDlg(QStringLiteral("A forma de emissão deve estar no Modo Normal para realizar as transmissões. Por Favor Verifique"),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    mostrarDialogo(F_eDocContingenciaEPEC, std::make_unique<TF_eDocContingenciaEPEC>(this));
}

} // namespace zorva
