// Follow-up of a coupon at the manager: resolve, resend, consult, cancel, print and preview,
// e-mail, XML, discard, number voiding, the contingency reasons and the liveness check.
#include "edoc/eDoc/U_eDoc.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QRegularExpression>

namespace zorva {

namespace {

const QString kTraco = QStringLiteral("----------------------------------------");

TipoDocumentoManager documento(TTipoEnvioNFCe tipo)
{
    return tipo == teNFCE ? TipoDocumentoManager::NFCe : TipoDocumentoManager::NFe;
}

QString palavra(TTipoEnvioNFCe tipo)
{
    return tipo == teNFCE ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

void linhaColorida(ui::TRichEdit* fita, const QString& texto, ui::TColor cor)
{
    if (fita)
        fita->AddLine(texto, cor, cor != ui::clBlack);
}

QString mensagem(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A file of the temporary folder named after a document's key: only a key of 44 digits names a
// file (the key comes from an answer).
QString arquivoDaChave(const TF_eDoc& tela, const QString& chave, const char* extensao)
{
    static const QRegularExpression chave44(QStringLiteral("^\\d{44}$"));
    if (!chave44.match(chave).hasMatch())
        throw std::runtime_error(("Chave de acesso inválida para o nome do arquivo: " + chave).toStdString());
    return tela.GetNomeDiretorioTemp() + chave + QLatin1String(extensao);
}

// The PDF whose address the manager answered, saved under the key.
QString baixarPDF(TF_eDoc& tela, const QString& endereco, const QString& chave)
{
    const QString arquivo = arquivoDaChave(tela, chave, ".pdf");
    const QString url = endereco.trimmed();
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw std::runtime_error(("Endereço do PDF inválido: " + url).toStdString());
    const net::HttpResponse r = tela.IdHTTP1.cliente().download(url, arquivo);
    if (!r.isSuccess())
        throw std::runtime_error(QStringLiteral("Não foi possível baixar o PDF (HTTP %1).").arg(r.status).toStdString());
    return arquivo;
}

} // namespace

// ---- Resolve and resend ----

QString TF_eDoc::ResolverNFCe(double id_cupom, const QString& chave_Acesso, ui::TRichEdit* mmFita, TTipoEnvioNFCe TipoEnvio)
{
    QString resultado;
    auto painel = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, 0); };
    painel(kTraco);
    painel(QStringLiteral("Consultando a ") + palavra(TipoEnvio) + QStringLiteral("..."));
    try {
        TRetornoManager r = consultarNFCePorChave(chave_Acesso, id_cupom, TipoEnvio);
        const QStringList resolviveis{QStringLiteral("P"), QStringLiteral("REGISTRADA"), QStringLiteral("ENVIADA"),
                                      QStringLiteral("RECEBIDA")};
        if (!resolviveis.contains(r.situacao)) {
            painel(QStringLiteral("Somente os Cupons com a situação em: Processamento, Registrado, Enviado ou Recebido "
                                  "podem ser resolvidos!"));
        } else {
            painel(QStringLiteral("Resolvendo..."));
            ui::Interaction::instance().processEvents();
            const QString resposta = IdHTTP1.executar(CatalogoManager::resolve(documento(TipoEnvio), chave_Acesso));
            ui::Interaction::instance().processEvents();
            resultado = ReplaceCaracteres(resposta);
            validaException(resposta);
            r = consultarNFCePorChave(chave_Acesso, id_cupom, TipoEnvio);
            tratarRetornoNFCe(r, mmFita, TipoEnvio);
            RegistrarLogNFCe(r.descricaoRetorno, mmFita, id_cupom);
        }
    } catch (const std::exception& e) {
        const QString texto = mensagem(e);
        try {
            RegistrarLogNFCe(QStringLiteral("   ") + texto, mmFita, id_cupom);
            exceptionStandBy = texto.contains(QLatin1String("EspdManNFCeStandByException"), Qt::CaseInsensitive);
            if (!texto.contains(QLatin1String("EspdManNFCeHandleNotFoundException"))
                && !texto.contains(QLatin1String("O ManagerEdoc está em modo de contingência"))
                && !texto.contains(QLatin1String("EspdManNFCeStandByException")))
                DescartarNFCe(id_cupom, chave_Acesso, mmFita, TipoEnvio);
            setarSituacaoNFCeDigitacao(id_cupom);
        } catch (const std::exception&) {
            painel(kTraco);
            throw;
        }
    }
    painel(kTraco);
    return resultado;
}

void TF_eDoc::TratarRejeicaoManagerNFCe(const QString& retorno, double idCupom)
{
    if (!retorno.contains(QLatin1String("DATA-HORA DE EMISSAO ATRASADA"), Qt::CaseInsensitive)
        && !retorno.contains(QLatin1String("EspdManNFCeStandByException"), Qt::CaseInsensitive))
        return;
    gravarPDV({}, QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET resolver_contingencia_offline = 0\n"
                                 " WHERE id_cupom = :id AND resolver_contingencia_offline = 1"),
              {{QStringLiteral("id"), qint64(idCupom)}});
}

bool TF_eDoc::ReenviarNFCe(double idCupom, ui::TRichEdit* mmFita, const TFormaEmissao& FormaEmissaoSelecionada,
                           const QString& UserName, TTipoEnvioNFCe TipoEnvio, int docPendente)
{
    abrirNFCe(idCupom);
    const QString situacao = Q_NFCe->FieldByName(QStringLiteral("situacao")).AsString();
    const QString chave = Q_NFCe->FieldByName(QStringLiteral("chave_acesso")).AsString();
    const QString ignorado = Q_NFCe->FieldByName(QStringLiteral("situacao_cupom_ignorado")).AsString();
    if (chave.isEmpty())
        return false;
    auto log = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, idCupom); };
    TRetornoManager r = consultarNFCePorChave(chave, idCupom, TipoEnvio);
    const QString& s = r.situacao;
    if (s == QLatin1String("A")) {
        if (situacao != QLatin1String("A")) {
            log(QStringLiteral("O Cupom está AUTORIZADO na SEFAZ e no sistema não. Será feita a atualização da situação no sistema."));
            setarSituacaoNFCeAutorizada(r);
            log(QStringLiteral("Atualização realizada!"));
            log(r.descricaoRetorno);
        }
        return true;
    }
    if (s == QLatin1String("C")) {
        if (situacao != QLatin1String("C")) {
            log(QStringLiteral("O Cupom está CANCELADO na SEFAZ e no sistema não. Será feita a atualização da situação no sistema."));
            const QDateTime cancelamento = QDateTime::fromString(r.dataCancelamento.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            setarSituacaoNFCeCancelada(idCupom,
                                       cancelamento.isValid() ? cancelamento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                              : r.dataCancelamento,
                                       QStringLiteral("Cancelamento da NFCe"), UserName);
            log(QStringLiteral("Atualização realizada!"));
            log(r.descricaoRetorno);
        }
        return false;
    }
    if (s == QLatin1String("RECEBIDA") || s == QLatin1String("ENVIADA") || s == QLatin1String("REGISTRADA")
        || s == QLatin1String("P")) {
        const QString resolvido = ResolverNFCe(idCupom, chave, mmFita, TipoEnvio);
        if (docPendente == 1)
            TratarRejeicaoManagerNFCe(resolvido, idCupom);
        r = consultarNFCePorChave(chave, idCupom, TipoEnvio);
        tratarRetornoNFCe(r, mmFita, TipoEnvio);
        return r.situacao == QLatin1String("A");
    }
    if (!s.isEmpty()) {
        r = consultarNFCePorChave(chave, idCupom, TipoEnvio);
        log(r.descricaoRetorno);
        return !r.descricaoRetorno.contains(QLatin1String("EXCEPTION"), Qt::CaseInsensitive);
    }
    if (situacao == QLatin1String("P"))
        setarSituacaoNFCeDigitacao(idCupom);
    if (ignorado != QLatin1String("N") || situacao != QLatin1String("I"))
        return EnviarNFCe(idCupom, mmFita, FormaEmissaoSelecionada, TipoEnvio);
    setarSituacaoNFCeNaoTransmitida(idCupom);
    log(QStringLiteral("Documento Não encontrado. Cupom foi ANULADA"));
    return false;
}

// ---- Consult ----

TRetornoManager TF_eDoc::ConsultarNFCe(double id_Cupom, const QString& chave_Acesso, ui::TRichEdit* mmFita,
                                       TTipoEnvioNFCe TipoEnvio)
{
    auto painel = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, 0); };
    painel(kTraco);
    painel(QStringLiteral("Consultando ") + palavra(TipoEnvio) + QStringLiteral("..."));
    painel(QStringLiteral("   Aguardando retorno da SEFAZ..."));
    const TRetornoManager r = consultarNFCePorChave(chave_Acesso, id_Cupom, TipoEnvio);
    painel(QStringLiteral("   ") + r.descricaoRetorno);
    painel(QStringLiteral("Término da Consulta."));
    painel(kTraco);
    return r;
}

// ---- Cancel ----

void TF_eDoc::verificarFechamentoCaixa(double idCupom)
{
    const int fechamentos = db::Query::scalar(conexaoPDV(),
                                              QStringLiteral("SELECT COUNT(*) FROM ZORVA_PDV.FECHAMENTO f\n"
                                                             "  JOIN ZORVA_PDV.CUPOM c ON c.sequencial_pdv = f.sequencial_pdv\n"
                                                             " WHERE c.id_cupom = :id AND f.data_fechamento >= c.criacao_data"),
                                              {{QStringLiteral("id"), qint64(idCupom)}})
                                .toInt();
    if (fechamentos > 0)
        throw std::runtime_error("Fechamento de caixa já realizado.");
}

void TF_eDoc::setarSituacaoNFCeCancelada(double idCupom, const QString& data, const QString& motivo, const QString& usuario)
{
    db::Connection& c = conexaoPDV();
    db::TransactionGuard transacao(c);
    const std::vector<std::pair<QString, QVariant>> id{{QStringLiteral("id"), qint64(idCupom)}};
    db::Query::run(c,
                   QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET situacao = 'C',\n"
                                  "       cancelamento_data = TO_DATE(:data, 'DD/MM/YYYY HH24:MI:ss'),\n"
                                  "       cancelamento_motivo = :motivo, cancelamento_user = :usuario, situacao_ws_offline = 'P'\n"
                                  " WHERE id_cupom = :id"),
                   {{QStringLiteral("data"), data},
                    {QStringLiteral("motivo"), motivo},
                    {QStringLiteral("usuario"), usuario},
                    {QStringLiteral("id"), qint64(idCupom)}});
    db::Query::run(c,
                   QStringLiteral("UPDATE ZORVA_PDV.CUPOM_RECEBIMENTO SET recebimento_enviado = 0\n"
                                  " WHERE id_cupom = :id AND EXISTS (SELECT 1 FROM ZORVA_PDV.FORMA_PAGAMENTO\n"
                                  "                                   WHERE ativo = 1 AND codigo_forma_pgto_sefaz = '05')"),
                   id);
    transacao.commit();
}

void TF_eDoc::CancelarNFCe(double id_Cupom, const QString& chave_Acesso, const QString& Justificativa, ui::TRichEdit* mmFita,
                           const QString& UserName, TTipoEnvioNFCe TipoEnvio)
{
    Q_UNUSED(chave_Acesso);
    auto log = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, id_Cupom); };
    log(kTraco);
    log(QStringLiteral("Cancelando ") + palavra(TipoEnvio) + QStringLiteral("..."));
    Q_Cancelamento_NFCe->Close();
    Q_Cancelamento_NFCe->ParamByName(QStringLiteral("id_cupom")).SetValue(qint64(id_Cupom));
    Q_Cancelamento_NFCe->Open();
    if (Q_Cancelamento_NFCe->FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A")) {
        ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal de consumidor eletrônica na "
                                      "situação \"Autorizada\"!"),
                       ui::mtWarning, ui::mbOK);
        log(kTraco);
        return;
    }
    const QString chave = Q_Cancelamento_NFCe->FieldByName(QStringLiteral("chave_acesso")).AsString();
    bool abortar = false;
    {
        db::TransactionGuard transacao(conexaoPDV());
        try {
            verificarFechamentoCaixa(id_Cupom);
            setarSituacaoNFCeCancelada(id_Cupom, fDataServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), Justificativa,
                                       UserName);
            const QString resposta = IdHTTP1.executar(CatalogoManager::cancelaNFe(
                documento(TipoEnvio), chave, Justificativa, Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("cnpj")).AsString(),
                Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("edoc_grupo")).AsString()));
            validaException(resposta);
            TRetornoManager r;
            r.id_documento = id_Cupom;
            const qsizetype p1 = resposta.indexOf(delimitador);
            r.protocoloCancelamento = p1 < 0 ? resposta : resposta.left(p1);
            const QString resto = p1 < 0 ? QString() : resposta.mid(p1 + delimitador.size());
            const qsizetype p2 = resto.indexOf(delimitador);
            r.codigoRetorno = p2 < 0 ? resto : resto.left(p2);
            r.descricaoRetorno = p2 < 0 ? QString() : resto.mid(p2 + delimitador.size());
            const QString descricao = r.descricaoRetorno;
            if (TipoEnvio == teNFCE || TipoEnvio == TeNFE)
                r = consultarNFCePorChave(chave, id_Cupom, TipoEnvio);
            if (r.situacao != QLatin1String("C")) {
                linhaColorida(mmFita, QStringLiteral("   ") + descricao, ui::clRed);
            } else {
                try {
                    gravarPDV({}, QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET cancelamento_protocolo = :protocolo WHERE id_cupom = :id"),
                              {{QStringLiteral("protocolo"), r.protocoloCancelamento}, {QStringLiteral("id"), qint64(id_Cupom)}});
                } catch (const std::exception& e) {
                    throw std::runtime_error((QStringLiteral("Ocorreu o seguinte erro ao atualizar no banco de dados o XML de "
                                                             "cancelamento: ") + mensagem(e)).toStdString());
                }
                linhaColorida(mmFita, QStringLiteral("   Evento Registrado e Vinculado a ") + palavra(TipoEnvio) + QLatin1Char('!'),
                              ui::clGreen);
                transacao.commit();
            }
        } catch (const std::exception& e) {
            const QString texto = mensagem(e);
            ui::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento do Cupom! ") + texto, ui::mtError, ui::mbOK);
            linhaColorida(mmFita, QStringLiteral("   ") + texto, ui::clRed);
            abortar = true;
        }
    }
    log(kTraco);
    if (abortar)
        throw ui::Abort();
}

// ---- Printing ----

QString TF_eDoc::ImprimirNFe_NFCeManagerEdoc(const QString& ID_CUPOM, const QString& chave_acesso, TTipoEnvioNFCe TipoEnvio,
                                             const QString& TipoImpressao)
{
    Q_UNUSED(ID_CUPOM);
    if (chave_acesso.trimmed().isEmpty())
        return {};
    try {
        ui::Interaction& interacao = ui::Interaction::instance();
        if (TipoEnvio != teNFCE) {
            const QString endereco = IdHTTP1.executar(CatalogoManager::imprimePDF(TipoDocumentoManager::NFe, chave_acesso));
            interacao.shellOpen(baixarPDF(*this, endereco, chave_acesso));
            return {};
        }
        const QString forma = Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("forma_impressao")).AsString();
        const bool segundaVia = TipoImpressao == QLatin1String("R");
        if (forma == QLatin1String("E"))
            return segundaVia ? IdHTTP1.executar(CatalogoManager::imprimeSegundaViaNFCe(
                                    chave_acesso, Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("nfce_impressora")).AsString()))
                              : QString();
        if (forma == QLatin1String("P"))
            return segundaVia ? IdHTTP1.executar(CatalogoManager::printmanager(
                                    TipoDocumentoManager::NFCe, chave_acesso,
                                    Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("cnpj")).AsString(),
                                    Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("edoc_grupo")).AsString()))
                              : QString();
        if (forma == QLatin1String("L")) {
            const QString endereco = IdHTTP1.executar(CatalogoManager::imprimePDFNFCe(chave_acesso, segundaVia));
            interacao.shellPrint(baixarPDF(*this, endereco, chave_acesso));
        }
        return {};
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

void TF_eDoc::ImprimirNFCe(const QString& chave_acesso, ui::TRichEdit* mmFita)
{
    Q_UNUSED(mmFita);
    ImprimirNFe_NFCeManagerEdoc(QString(), chave_acesso, teNFCE, QStringLiteral("R"));
}

void TF_eDoc::PreviewNFCe(const QString& chave_acesso, ui::TRichEdit* mmFita)
{
    RegistrarLogNFCe(kTraco, mmFita, 0);
    RegistrarLogNFCe(QStringLiteral("  Gerando PDF..."), mmFita, 0);
    ImprimirNFe_NFCeManagerEdoc(QString(), chave_acesso, TeNFE, QStringLiteral("I"));
    ui::Interaction::instance().shellOpen(arquivoDaChave(*this, chave_acesso, ".pdf"));
    RegistrarLogNFCe(kTraco, mmFita, 0);
}

// ---- E-mail, XML, discard ----

void TF_eDoc::EnviarEmailNFCe(double idCupom, const QString& Emails, const QString& Chave_Acesso, ui::TRichEdit* mmFita,
                              TTipoEnvioNFCe TipoEnvio)
{
    if (Emails.isEmpty())
        return;
    auto log = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, idCupom); };
    log(kTraco);
    log(QStringLiteral("Enviando e-mail..."));
    QString resposta;
    auto fim = [&] {
        log(QStringLiteral("   ") + resposta);
        log(QStringLiteral("   E-mail enviado para: ") + Emails);
        log(kTraco);
    };
    try {
        resposta = IdHTTP1.executar(CatalogoManager::emailCupom(documento(TipoEnvio), Emails, Chave_Acesso));
        validaException(resposta);
    } catch (...) {
        fim();
        throw;
    }
    fim();
}

void TF_eDoc::RecuperarXMLNFCe(const QString& chave_acesso, ui::TRichEdit* mmFita, double id_Cupom, TTipoEnvioNFCe TipoEnvio)
{
    if (chave_acesso.trimmed().isEmpty())
        return;
    auto log = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, id_Cupom); };
    log(kTraco);
    log(QStringLiteral("Recuperando o xml..."));
    const QString resposta = IdHTTP1.executar(CatalogoManager::consultaXmlAutorizado(documento(TipoEnvio), chave_acesso));
    validaException(resposta);
    const QString xml = limparXMLRetorno(resposta);
    if (!xml.trimmed().isEmpty()) {
        const QString arquivo = arquivoDaChave(*this, chave_acesso, ".xml");
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml.toUtf8()) < 0)
            throw std::runtime_error(("Não foi possível gravar o arquivo " + arquivo).toStdString());
        f.close();
        log(QStringLiteral("   Arquivo xml gerado em: ") + arquivo);
        if (ui::MessageDlg(QStringLiteral("Deseja visualizar o arquivo XML referente ao cupom nº ")
                               + QString::number(qint64(id_Cupom)) + QLatin1Char('?'),
                           ui::mtConfirmation, ui::mbYesNo)
            == ui::mrYes)
            ui::Interaction::instance().shellOpen(arquivo);
    } else {
        log(QStringLiteral("  Não foi possível recuperar o xml."));
    }
    log(kTraco);
}

void TF_eDoc::DescartarNFCe(double id_cupom, const QString& chave_Acesso, ui::TRichEdit* mmFita, TTipoEnvioNFCe TipoEnvio)
{
    auto log = [&](const QString& texto) { RegistrarLogNFCe(texto, mmFita, id_cupom); };
    log(kTraco);
    log(QStringLiteral("   Descartando ") + palavra(TipoEnvio) + QStringLiteral("..."));
    QString resposta;
    try {
        resposta = IdHTTP1.executar(CatalogoManager::descarta(documento(TipoEnvio), chave_Acesso));
        validaException(resposta);
    } catch (const std::exception& e) {
        throw std::runtime_error((QStringLiteral("Problemas ao descartar no Manager e-Doc! ") + mensagem(e)).toStdString());
    }
    log(QStringLiteral("   ") + resposta);
    log(kTraco);
}

// ---- Voiding, reasons, liveness ----

TRetornoManager TF_eDoc::InutilizarNFCe(const QString& Serie, const QString& NotaIni, const QString& NotaFin, const QString& motivo,
                                        bool MostrarExcecao, TTipoEnvioNFCe TipoEnvio)
{
    CatalogoManager::Inutilizacao i;
    i.grupo = Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("edoc_grupo")).AsString();
    i.cnpj = Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("cnpj")).AsString();
    i.ano = ServerDate().toString(QStringLiteral("yy"));
    i.serie = Serie;
    i.inicial = NotaIni;
    i.final_ = NotaFin;
    i.justificativa = motivo;
    const QString resposta = IdHTTP1.executar(CatalogoManager::inutiliza(documento(TipoEnvio), i));
    TRetornoManager r;
    r.retorno_completo = resposta;
    QString resto = resposta;
    auto campo = [&] {
        const qsizetype p = resto.indexOf(delimitador);
        const QString valor = p < 0 ? resto : resto.left(p);
        resto = p < 0 ? QString() : resto.mid(p + delimitador.size());
        return valor;
    };
    r.protocolo = campo();
    r.codigoRetorno = campo();
    r.descricaoRetorno = resto;
    // A range the authority confirms (102) is a success, not an error to show.
    if (MostrarExcecao
        && (resposta.contains(QLatin1String("EXCEPTION")) || resposta.toUpper().contains(QLatin1String("REJEICAO"))))
        throw std::runtime_error(resto.toStdString());
    return r;
}

void TF_eDoc::CarregarMotivosContingenciaNFCe(ui::TComboBox* Combo)
{
    if (!Q_Parametros_NFCe_DBE->Active())
        Q_Parametros_NFCe_DBE->Open();
    const QString motivos = Q_Parametros_NFCe_DBE->FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString();
    for (const QString& motivo : motivos.split(QLatin1Char(';')))
        if (!motivo.trimmed().isEmpty())
            Combo->addItem(motivo.trimmed());
    Combo->setCurrentIndex(-1);
}

bool TF_eDoc::verificarManagerAtivoNFCe()
{
    return !contemExcecao(IdHTTP1.executar(CatalogoManager::modoAtual(TipoDocumentoManager::NFCe)));
}

} // namespace zorva
