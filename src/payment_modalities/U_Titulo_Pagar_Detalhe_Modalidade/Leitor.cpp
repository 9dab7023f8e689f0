// The serial bar-code reader: its port, the LEDs of the pages and the routing of a code read.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/TabelasModalidade.h"
#include "cte/U_CteApoio.h"
#include "shell/ConfiguraPortaLeitor.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

namespace zorva {

namespace {

struct LedLeitor {
    const char* edit;
    const char* led;
    const char* rotulo;
};

const LedLeitor kLeds[] = {
    {"edtCodBarBB", "ComLed3", "lblCodBarBrasil"},
    {"edtCodBarSantander", "ComLed8", "lblCodBarraSantander"},
    {"edtCodBarraSantanderCtaTriComCodigoBarra", "ComLed11", "Label269"},
    {"edtBanrisulCodBarraTT", "ComLed13", "lblBanrisulLeitorCodBarraDesativado"},
    {"ed_Codigo_Barra", "ComLed1", "lblCodBarBrd"},
    {"edtCodBarBradesco", "ComLed9", "Label235"},
    {"edtCodBarraBradescoCtaTriComCodigoBarra", "ComLed10", "Label263"},
    {"edtCodBarItau", "ComLed7", "lblCodBarraItau"},
    {"edtCodBarReal", "ComLed4", "lblCodBarraReal"},
    {"edtCodBarHSBC", "ComLed2", "lblCodBarHSBC"},
    {"edtCodBarUnb", "ComLed5", "lblCodBarraUnb"},
    {"edtSafraCodBarraTT", "ComLed14", "lblSafraLeitorCodBarraDesativado"},
    {"edtSofisaCodBarraTT", "ComLed12", "lblSofisaLeitorCodBarraDesativado"},
    {"edtCodBarCtb", "ComLed6", "lblCodBarraCtb"},
    {"EdtCodBarraSicoob", "ComLedSicoob", "LblCodBarSicoob"},
    {"EdtCodBarraSicoobCtaTriComCodigoBarra", "ComLedCtoSicoob", "LblCodBarCtoSicoob"},
};

// The code edit of a page by its table key, for utility bills ("11") and for the rest.
struct DestinoLeitor {
    const char* pagina;
    const char* contas;
    const char* outras;
};

const DestinoLeitor kDestinos[] = {
    {"1", "edtCodBarBB", "edtCodBarBB"},
    {"33", "edtCodBarraSantanderCtaTriComCodigoBarra", "edtCodBarSantander"},
    {"41", "EdtCodBarraBanrisulCtaTriComCodigoBarra", "edtBanrisulCodBarraTT"},
    {"237-CNAB240", "edtCodBarraBradescoCtaTriComCodigoBarra", "edtCodBarBradesco"},
    {"237-PAGFOR", "ed_Codigo_Barra", "ed_Codigo_Barra"},
    {"341", "edtCodBarItau", "edtCodBarItau"},
    {"356", "edtCodBarReal", "edtCodBarReal"},
    {"399", "edtCodBarHSBC", "edtCodBarHSBC"},
    {"409", "edtCodBarUnb", "edtCodBarUnb"},
    {"422", "edtSafraCodBarraTT", "edtSafraCodBarraTT"},
    {"637", "EdtCodBarraSofisaCtaTriComCodigoBarra", "edtSofisaCodBarraTT"},
    {"745", "edtCodBarCtb", "edtCodBarCtb"},
    {"756", "EdtCodBarraSicoobCtaTriComCodigoBarra", "EdtCodBarraSicoob"},
};

const QString kSqlParametros = QStringLiteral(
    "SELECT * FROM zorva_pcp.parametro_balanca WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ESTACAO = :ESTACAO");

} // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::criaLedLeitor(QWidget* aba, const QString& edit)
{
    for (const LedLeitor& l : kLeds) {
        if (edit != QLatin1String(l.edit))
            continue;
        auto* linha = new QHBoxLayout;
        auto* led = new ui::TComLed(aba, QLatin1String(l.led));
        linha->addWidget(led);
        linha->addWidget(new ui::TLabel(aba, QLatin1String(l.rotulo),
                                        QLatin1String(l.edit) == QLatin1String("ed_Codigo_Barra")
                                            ? QStringLiteral("Leitor CodBar desativado")
                                            : QStringLiteral("Leitor CodBar")));
        linha->addStretch();
        static_cast<QBoxLayout*>(aba->layout())->addLayout(linha);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraConexaoLeitor(bool conectado)
{
    for (const LedLeitor& l : kLeds) {
        controle<ui::TComLed>(QLatin1String(l.led))->setLit(conectado);
        controle<ui::TLabel>(QLatin1String(l.rotulo))
            ->setCaption(conectado ? QStringLiteral("Leitor CodBar ativado") : QStringLiteral("Leitor CodBar desativado"));
    }
}

// A reader that cannot be opened leaves the editor usable without it.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreLeitorCodBar()
{
    try {
        ComPortLeitor->Close();
        const auto parametros = AbreConsultaParametros(
            kSqlParametros, {{QStringLiteral("CODIGO_EMPRESA"), EmpresaAtual()}, {QStringLiteral("ESTACAO"), NomeEstacao()}});
        if (parametros->IsEmpty())
            return;
        const ConfiguracaoLeitor configuracao = ConfiguracaoDosParametros(ComPortLeitor->configuracao(), *parametros);
        if (configuracao.parada == QSerialPort::OneAndHalfStop) {
            ui::MessageDlg(QStringLiteral("Atenção! O leitor de CodBar está configurado com 1,5 bits de parada, que "
                                          "este sistema não usa. Verifique as suas configurações no cadastro de "
                                          "parâmetros!"),
                           ui::mtError, ui::mbOK);
            return;
        }
        ComPortLeitor->Abre(configuracao);
    } catch (const std::exception&) {
        ui::MessageDlg(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas "
                                      "configurações no cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                       ui::mtError, ui::mbOK);
    }
}

// The port closed while its set-up dialog is open, then opened again with what the dialog left;
// errors are ignored. The choices last for this editor only.
void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(QObject*)
{
    try {
        if (ComPortLeitor->Connected())
            ComPortLeitor->Close();
        ConfiguracaoLeitor configuracao = ComPortLeitor->configuracao();
        auto* dialogo = new TF_ConfiguraPortaLeitor(configuracao, this);
        if (dialogo->ShowModal() == ui::mrOk)
            configuracao = dialogo->configuracao();
        dialogo->Free();
        if (!ComPortLeitor->Connected())
            ComPortLeitor->Abre(configuracao);
    } catch (const std::exception&) {
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(const QString& Str)
{
    if (!MainTable || !MainTable->Active())
        return;
    const QString pagina = ChavePaginaAtual();
    for (const DestinoLeitor& d : kDestinos) {
        if (pagina != QLatin1String(d.pagina))
            continue;
        const bool contas = S("MODALIDADE_PAGAMENTO") == QStringLiteral("11");
        controle<QLineEdit>(QLatin1String(contas ? d.contas : d.outras))->setText(Str.trimmed());
        return;
    }
    ui::MessageDlg(QStringLiteral("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"), ui::mtError, ui::mbOK);
}

} // namespace zorva
