// The CF-e SAT operations for the point-of-sale program: send, resend (repair) and cancel a
// coupon through the SAT client of its point of sale. They share the coupon row, the log and the
// state setters with the NFC-e path.
#include "edoc/eDoc/U_eDoc.h"

#include "edoc/pdv/U_SAT.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

void linhaColorida(ui::TRichEdit* fita, const QString& texto, ui::TColor cor)
{
    if (fita)
        fita->AddLine(texto, cor, cor != ui::clBlack);
}

const QString kTraco = QStringLiteral("----------------------------------------");

const QString kCancelamentoIncerto =
    QStringLiteral("O SAT não confirmou o cancelamento do Cupom: ele pode ter sido cancelado no equipamento. O cupom fica "
                   "em processamento; um novo cancelamento consulta o SAT antes de enviar de novo.");

} // namespace

// The coupon goes into processing only from a state that was never sent: a coupon authorised, or
// in processing (its send's outcome unknown: the resend asks the equipment first), is never sent
// again. Read and changed in one statement, so that two stations cannot both take it. Returns
// the state it had.
QString TF_eDoc::tomarCupomParaEnvioSAT(double id_Cupom)
{
    db::Connection& c = conexaoPDV();
    const std::vector<std::pair<QString, QVariant>> id{{QStringLiteral("id"), qint64(id_Cupom)}};
    db::TransactionGuard transacao(c);
    const QString situacao =
        db::Query::scalar(c, QStringLiteral("SELECT situacao FROM ZORVA_PDV.CUPOM WHERE id_cupom = :id"), id).toString();
    if (situacao == QLatin1String("A"))
        throw std::runtime_error("Este CF-e já foi autorizado pelo SAT: não é enviado de novo.");
    if (situacao == QLatin1String("P"))
        throw std::runtime_error("Este CF-e está em processamento: use o reenvio, que consulta o SAT antes de enviar de novo.");
    int mudados = 0;
    try {
        mudados = db::Query::run(c, QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET situacao = 'P'\n"
                                                   " WHERE id_cupom = :id AND NVL(situacao, '-') NOT IN ('A', 'P')"),
                                 id);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Problemas ao setar a situação da NFCe para Em Processamento!\n") + e.what());
    }
    if (mudados != 1)
        throw std::runtime_error("O CF-e mudou de situação em outra estação: não foi enviado.");
    transacao.commit();
    return situacao;
}

TRetornoManager TF_eDoc::EnviarCFeSAT(double id_Cupom, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                                      TTipoEnvioNFCe TipoEnvio)
{
    TRetornoManager retorno;
    auto log = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, id_Cupom); };
    std::unique_ptr<TSAT> sat;
    QString situacaoAnterior;
    bool recusado = false;
    try {
        sat = std::make_unique<TSAT>(id_Cupom, FtipoConexao);
        TNFCe cfe;
        cfe.id_NFCe = id_Cupom;
        cfe.TipoEnvio = TipoEnvio;
        log(QString());
        log(kTraco);
        log(QStringLiteral("Início do Envio da CFe ao SAT"));
        log(QStringLiteral(" "));
        // A coupon the equipment cannot take (no items, paid less than its total) is not sent
        // and keeps its state.
        if (const QString falha = validarConteudoNFCe(id_Cupom); !falha.isEmpty())
            throw std::runtime_error(falha.toStdString());
        situacaoAnterior = tomarCupomParaEnvioSAT(id_Cupom);
        const int existeCST900 =
            db::Query::scalar(conexaoPDV(), QStringLiteral("SELECT COUNT(*) FROM ZORVA_PDV.CUPOM_ITEM WHERE id_cupom = :id AND icms_cst = '900'"),
                              {{QStringLiteral("id"), qint64(id_Cupom)}})
                        .toInt() > 0
                ? 1
                : 0;
        log(QStringLiteral("   Enviando arquivo..."));
        try {
            retorno = sat->enviarCFESat(existeCST900, cfe, *Q_Parametros_NFCe_DBE, mmFita);
        } catch (const TEnvioRecusadoSAT&) {
            recusado = true;
            throw;
        }
        log(QStringLiteral("   Aguardando retorno do SAT..."));
        log(QStringLiteral("   Processando retorno do SAT..."));
        const QString& s = retorno.situacao;
        if (s == QLatin1String("A"))
            linhaColorida(mmFita, QStringLiteral("   Autorizado o uso da CFe"), ui::clGreen);
        else if (FormaEmissaoSelecionada.codigo == 1 || (s != QLatin1String("R") && s != QLatin1String("C")))
            linhaColorida(mmFita, QStringLiteral("   ") + retorno.descricaoRetorno, ui::clRed);
        else
            linhaColorida(mmFita, QStringLiteral("   ") + retorno.descricaoRetorno, ui::clGreen);
        if (s == QLatin1String("A") && !sat->falhaAposEnvio().isEmpty())
            linhaColorida(mmFita, QStringLiteral("   ") + sat->falhaAposEnvio(), ui::clRed);
    } catch (const std::exception& e) {
        const QString texto = QString::fromUtf8(e.what());
        retorno.descricaoRetorno = texto;
        try {
            linhaColorida(mmFita, QStringLiteral("   ") + texto, ui::clRed);
            // Nothing reached the equipment, or it refused the CF-e: the coupon goes back to
            // where it was, so that a new send is possible. When the outcome is unknown the
            // coupon stays in processing, where the resend asks the equipment before sending
            // again, so that one sale never gets two fiscal coupons.
            if (recusado && !situacaoAnterior.isEmpty())
                gravarSituacaoNFCe(id_Cupom, situacaoAnterior.toLatin1().constData(),
                                   QStringLiteral("Problemas ao setar a situação da NFCe para Digitação"));
        } catch (const std::exception&) {
        }
    }
    log(QStringLiteral(" "));
    log(QStringLiteral("Término do Envio da CFe ao SAT"));
    log(kTraco);
    return retorno;
}

bool TF_eDoc::ReenviarCFe(double idCupom, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                          const QString& UserName, TTipoEnvioNFCe TipoEnvio)
{
    Q_UNUSED(UserName);
    Q_UNUSED(TipoEnvio);
    abrirNFCe(idCupom);
    const QString situacao = Q_NFCe->FieldByName(QStringLiteral("situacao")).AsString();
    TRetornoManager retorno;
    {
        TSAT sat(idCupom, FtipoConexao);
        try {
            retorno = sat.ConsultarCFeSAT();
        } catch (const TRegistroNaoEncontrado&) {
            retorno = TRetornoManager();
        }
    }
    for (const char* letra : {"A", "C"})
        if (retorno.situacao == QLatin1String(letra)) {
            RegistrarLogNFCe(QStringLiteral("Atualização realizada!"), mmFita, idCupom);
            RegistrarLogNFCe(retorno.descricaoRetorno, mmFita, idCupom);
            if (situacao != QLatin1String(letra))
                abrirNFCe(idCupom);
            return true;
        }
    if (situacao == QLatin1String("P"))
        setarSituacaoNFCeDigitacao(idCupom);
    return EnviarCFeSAT(idCupom, mmFita, FormaEmissaoSelecionada, TeCFE).situacao == QLatin1String("A");
}

QString TF_eDoc::acertarCancelamentoPendenteCFe(double id_Cupom, ui::TRichEdit* mmFita)
{
    TRetornoManager retorno;
    try {
        TSAT sat(id_Cupom, FtipoConexao);
        retorno = sat.ConsultarCFeSAT();
    } catch (const std::exception& e) {
        linhaColorida(mmFita, QStringLiteral("   ") + QString::fromUtf8(e.what()), ui::clRed);
        return {};
    }
    if (retorno.situacao == QLatin1String("A"))
        gravarPDV(QStringLiteral("Falha ao atualizar o cupom! "),
                  QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET cancelamento_data = NULL, cancelamento_motivo = NULL,\n"
                                 "       cancelamento_user = NULL\n"
                                 " WHERE id_cupom = :id AND situacao = 'A'"),
                  {{QStringLiteral("id"), qint64(id_Cupom)}});
    if (retorno.situacao == QLatin1String("A") || retorno.situacao == QLatin1String("C")) {
        RegistrarLogNFCe(QStringLiteral("Atualização realizada!"), mmFita, id_Cupom);
        RegistrarLogNFCe(retorno.descricaoRetorno, mmFita, id_Cupom);
    }
    return retorno.situacao;
}

void TF_eDoc::CancelarCFe(double id_Cupom, const QString& chave_Acesso, const QString& Justificativa, ui::TRichEdit* mmFita,
                          const QString& UserName, TTipoEnvioNFCe TipoEnvio)
{
    Q_UNUSED(chave_Acesso);
    Q_UNUSED(TipoEnvio);
    TSAT sat(id_Cupom, FtipoConexao);
    RegistrarLogNFCe(kTraco, mmFita, id_Cupom);
    RegistrarLogNFCe(QStringLiteral("Cancelando CFe..."), mmFita, id_Cupom);
    Q_Cancelamento_NFCe->Close();
    Q_Cancelamento_NFCe->ParamByName(QStringLiteral("id_cupom")).SetValue(qint64(id_Cupom));
    Q_Cancelamento_NFCe->Open();
    QString situacao = Q_Cancelamento_NFCe->FieldByName(QStringLiteral("situacao")).AsString();
    // A cancellation whose answer was lost left the coupon in processing with its cancellation
    // recorded: the equipment is asked before anything is sent again.
    if (situacao == QLatin1String("P") && !Q_Cancelamento_NFCe->FieldByName(QStringLiteral("cancelamento_data")).IsNull()) {
        situacao = acertarCancelamentoPendenteCFe(id_Cupom, mmFita);
        if (situacao == QLatin1String("C")) {
            RegistrarLogNFCe(kTraco, mmFita, id_Cupom);
            return;
        }
        if (situacao.isEmpty()) {
            ui::MessageDlg(kCancelamentoIncerto, ui::mtWarning, ui::mbOK);
            RegistrarLogNFCe(kTraco, mmFita, id_Cupom);
            return;
        }
    }
    if (situacao != QLatin1String("A")) {
        ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido cancelar um CFe-SAT na situação \"Autorizada\"!"),
                       ui::mtWarning, ui::mbOK);
        RegistrarLogNFCe(kTraco, mmFita, id_Cupom);
        return;
    }
    const QString chave = Q_Cancelamento_NFCe->FieldByName(QStringLiteral("chave_acesso")).AsString();
    bool abortar = false;
    bool incerto = false;
    {
        db::TransactionGuard transacao(conexaoPDV());
        try {
            verificarFechamentoCaixa(id_Cupom);
            setarSituacaoNFCeCancelada(id_Cupom, fDataServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), Justificativa,
                                       UserName);
            try {
                const TRetornoManager retorno = sat.CancelarCFESAT(chave, QStringLiteral("Cancelamento da CFe."));
                if (retorno.situacao == QLatin1String("C")) {
                    linhaColorida(mmFita, QStringLiteral("   Evento Registrado e Vinculado a CFe!"), ui::clGreen);
                    transacao.commit();
                } else {
                    linhaColorida(mmFita, QStringLiteral("   ") + retorno.descricaoRetorno, ui::clRed);
                }
            } catch (const TCancelamentoIncertoSAT&) {
                // The equipment may have cancelled it: the cancellation stays recorded, with the
                // coupon in processing until a consult settles it.
                setarSituacaoNFCeProcessamento(id_Cupom);
                transacao.commit();
                linhaColorida(mmFita, QStringLiteral("   ") + kCancelamentoIncerto, ui::clBlack);
                incerto = true;
            }
        } catch (const std::exception& e) {
            const QString texto = QString::fromUtf8(e.what());
            ui::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento do Cupom! ") + texto, ui::mtError, ui::mbOK);
            linhaColorida(mmFita, QStringLiteral("   ") + texto, ui::clRed);
            abortar = true;
        }
    }
    if (incerto)
        ui::MessageDlg(kCancelamentoIncerto, ui::mtWarning, ui::mbOK);
    RegistrarLogNFCe(kTraco, mmFita, id_Cupom);
    if (abortar)
        throw ui::Abort();
}

} // namespace zorva
