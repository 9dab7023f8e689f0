// The NF-e send and resolve: the checks of the selection, the lot of TX2 texts and its consult,
// each answer applied to its own NF-e row, the EPEC re-send, the discard, the state setters and
// the invoicing-date control of the loading-list page.
//
// Each state setter commits on its own: the states of a lot are stored one by one. An NF-e whose
// outcome is not proven by an answer of its own stays in processing ("P") for the resolve.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/manager/SituacaoDocumento.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QMap>

namespace zorva {

namespace {

// Fields the lot consult asks for (the last one the recipient's XML).
constexpr int kCamposConsultaLoteNFe = 13;

QVariant id(double valor)
{
    return qint64(valor);
}

QString texto(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// ---- Checks ----

bool TF_eDoc::validarSelecaoNFe(const QString& operacao)
{
    bool valido = true;
    auto aviso = [&](const QString& t) {
        ui::MessageDlg(t, ui::mtWarning, ui::mbOK);
        valido = false;
    };
    db::Dataset& selecao = *Q_NFeSelecionada;
    const bool envio = operacao == QLatin1String("E");
    int quantas = 0;
    bool fora = false;
    const QString exigida = envio ? QStringLiteral("D") : QStringLiteral("P");
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++quantas;
        if (selecao.FieldByName(QStringLiteral("situacao")).AsString() != exigida)
            fora = true;
    }
    if (quantas == 0)
        aviso(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "));
    if (envio && quantas >= 51) {
        aviso(QStringLiteral("Atenção! Envio não permitido, selecione no máximo 50 NFe´s"));
    } else if (fora) {
        aviso(envio ? QStringLiteral("Atenção! Somente é permitido enviar NFe em Digitação!\n"
                                     "Utilize o botão resolver caso tenha NFe em Processamento.")
                    : QStringLiteral("Atenção! Somente é permitido resolver NFe em Processamento!\n"
                                     "Utilize o botão enviar caso tenha NFe em Digitação."));
    }
    if (envio && formaEmissaoSelecionada().codigo != 1 && motivoContingenciaSelecionado().trimmed().isEmpty())
        aviso(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
    return valido;
}

// ---- Send ----

void TF_eDoc::enviarNFeFacade(db::Dataset& selecao)
{
    try {
        if (!validarSelecaoNFe(QStringLiteral("E")))
            return;
        if (!selecao.IsEmpty())
            atualizarStatusNFe();
        RichProgresso->Clear();
        const bool romaneio = paginaRomaneioVisivel();
        if (romaneio) {
            if (vParametroDataFaturamento == 1)
                validarDataFaturamentoRomaneio();
            validarPreAutorizacoesSupplierPay();
            verificarPagamentosCartao();
        }
        enviarLoteNFe(selecao);
        if (romaneio) {
            enviarFaturamentoSupplierPay();
            solicitarBoletosSupplierPay();
            capturarTransacoesCartao();
        }
        exibirLog(QString());
        selecao.Close();
        selecao.Open();
        gerarBoletosNFe(selecao);
        atualizarListaNFe(selecao);
        if (utilizaSistemaMonitoramento)
            enviarViagemMonitoramento();
        if (utilizaIntegracaoSafeTrace)
            enviarRomaneioSafeTrace();
    } catch (const ui::Abort&) {
        atualizarListaNFe(selecao);
        throw;
    } catch (const std::exception& e) {
        atualizarListaNFe(selecao);
        exibirLog(QString(), ui::clRed);
        exibirLog(texto(e), ui::clRed);
    }
}

TRetornoManager TF_eDoc::enviarLoteNFe(db::Dataset& selecao)
{
    TRetornoManager retorno;
    try {
        if (consultarNumeracaoAutomatica(QStringLiteral("NFE")) == QLatin1String("1"))
            throw std::runtime_error("Atenção! Operação não permitida!\n    O ducumento NF-e está com numeração\n"
                                     "      automática ativa no ManagerEdoc.");
        if (paginaOrdemCompraVisivel()) {
            bool saida = false, entrada = false;
            for (selecao.First(); !selecao.Eof(); selecao.Next())
                (selecao.FieldByName(QStringLiteral("tipo_documento")).AsInteger() == 1 ? saida : entrada) = true;
            if (saida && entrada) {
                ui::MessageDlg(QStringLiteral("Por favor, selecione e envie primeiro a Nota de Entrada e depois a Nota de "
                                              "Devolução!"),
                               ui::mtError, ui::mbOK);
                return retorno;
            }
        }
        exibirLog(QStringLiteral("Montando lote de envio NFe..."));
        const qint64 lote = ProximoValorSequencia(QStringLiteral("zorva_nfe.sq_numero_lote"));
        QString requisicao = textoTX2({QStringLiteral("NumLote=") + QString::number(lote), QStringLiteral("Formato=tx2")});
        QString descricaoModo = formaEmissaoSelecionada().descricao;
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            TNFe nfe;
            nfe.id_nota = int(selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
            if (selecao.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1) {
                setarFormaEmissaoNFe(nfe);
                descricaoModo = nfe.descricaoFormaEmissao;
            }
            setarSituacaoNFeProcessamento(nfe.id_nota);
            validarRegraTransportadora(nfe.id_nota);
            atualizarNumeracaoNFe(selecao);
            gerarTX2NFe(nfe);
            requisicao += textoTX2(nfe.NFe);
            exibirLog(QStringLiteral("NFe ") + selecao.FieldByName(QStringLiteral("numero_documento")).AsString()
                      + QStringLiteral(" adicionado ao lote."));
        }
        exibirLog(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"));
        validaException(IdHTTP1.executar(CatalogoManager::envia(TipoDocumentoManager::NFe, urlEncodeTX2(requisicao))));

        exibirLog(QStringLiteral("Processando retorno..."));
        // The keys were given when the NF-es went to processing: each answer line is matched by
        // its own key, read at the delimiter of the company's settings.
        QMap<QString, double> porChave;
        for (selecao.First(); !selecao.Eof(); selecao.Next())
            porChave.insert(selecao.FieldByName(QStringLiteral("chave_acesso")).AsString(),
                            selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
        const QByteArray resposta = IdHTTP1.executarBytes(CatalogoManager::consultaLoteNFe(QString::number(lote)));
        const RespostaConsulta lida = checarRespostaConsulta(resposta, delimitador, kCamposConsultaLoteNFe);
        if (!lida.valida())
            throw ErroManager(lida.erro);
        for (const QString& linha : lida.linhas) {
            const QString chave = linha.section(delimitador, 1, 1);
            if (chave.isEmpty() || !porChave.contains(chave))
                continue;
            try {
                retorno = processarRetornoManager(porChave.value(chave), chave, false, descricaoModo, linha);
                retorno.chaveAcesso = chave;
                processarRetornoNFe(retorno, true);
                exibirRetornoDocumento(retorno, QStringLiteral("NFe"));
            } catch (const ui::Abort&) {
                throw;
            } catch (const std::exception& e) {
                exibirLog(texto(e), ui::clRed);
            }
        }
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
    return retorno;
}

TRetornoManager TF_eDoc::reenviarNFe(const QString& idNota, const QString& chave)
{
    exibirLog(QStringLiteral("Envio NFe..."));
    const qint64 lote = ProximoValorSequencia(QStringLiteral("zorva_nfe.sq_numero_lote"));
    TNFe nfe;
    nfe.id_nota = idNota.toInt();
    setarSituacaoNFeProcessamento(nfe.id_nota);
    gerarTX2NFe(nfe);
    const QString requisicao = textoTX2({QStringLiteral("NumLote=") + QString::number(lote), QStringLiteral("Formato=tx2")})
                               + textoTX2(nfe.NFe) + textoTX2({QStringLiteral("ignorarmodo=true")});
    exibirLog(QStringLiteral("Enviando NFe...aguardando retorno da SEFAZ"));
    validaException(IdHTTP1.executar(CatalogoManager::envia(TipoDocumentoManager::NFe, urlEncodeTX2(requisicao))));
    exibirLog(QStringLiteral("Processando retorno..."));
    const RespostaConsulta lida = checarRespostaConsulta(
        IdHTTP1.executarBytes(CatalogoManager::consultaLoteNFe(QString::number(lote))), delimitador, kCamposConsultaLoteNFe);
    if (!lida.valida())
        throw ErroManager(lida.erro);
    // Only the line of this NF-e's key proves its outcome; without one it stays in processing.
    for (const QString& linha : lida.linhas) {
        if (linha.section(delimitador, 1, 1) != chave)
            continue;
        TRetornoManager retorno =
            processarRetornoManager(nfe.id_nota, chave, false, formaEmissaoSelecionada().descricao, linha);
        retorno.chaveAcesso = chave;
        processarRetornoNFe(retorno, false);
        exibirRetornoDocumento(retorno, QStringLiteral("NFe"));
        return retorno;
    }
    throw ErroManager(QStringLiteral("O Manager eDoc não devolveu o retorno da NFe ") + chave
                      + QStringLiteral("; ela continua em Processamento."));
}

void TF_eDoc::processarRetornoNFe(const TRetornoManager& retorno, bool lote)
{
    const QString& s = retorno.situacao;
    const double idNota = retorno.id_documento;
    if (s == QLatin1String("A")) {
        // An authorised NF-e is never stored without its XML: both go in one unit.
        setarSituacaoNFeAutorizada(retorno, gravarXMLNFeAutorizada(retorno));
    } else if (s == QLatin1String("G")) {
        setarSituacaoNFeDenegada(idNota);
    } else if (s == QLatin1String("C")) {
        setarSituacaoNFeCancelada(retorno.chaveAcesso, retorno.protocoloCancelamento, retorno.dataCancelamento, idNota);
    } else if (s == QLatin1String("P")) {
        setarSituacaoNFeProcessamento(idNota);
        validarRegraTransportadora(idNota);
        if (retorno.EPEC && lote) {
            descartarNFe(retorno.chaveAcesso);
            reenviarNFe(QString::number(qint64(idNota)), retorno.chaveAcesso);
        }
    } else if (s == QLatin1String("D")) {
        descartarNFe(retorno.chaveAcesso);
        setarSituacaoNFeDigitacao(idNota);
        gravarFormaEmissaoNFe(int(idNota), 1);
    }
}

// ---- State setters ----

void TF_eDoc::setarFormaEmissaoNFe(TNFe& nfe)
{
    const TFormaEmissao forma = formaEmissaoSelecionada();
    gravarFormaEmissaoNFe(nfe.id_nota, forma.codigo);
    nfe.descricaoFormaEmissao = forma.descricao;
}

void TF_eDoc::setarSituacaoNFeProcessamento(double idNota)
{
    gravarSituacao(QStringLiteral("Problemas ao setar a NFe em processamento"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_NFE.NOTA_FISCAL SET situacao = 'P', usuario_transmissao = TRIM(USER) "
                    "WHERE id_nota_fiscal = :id_nota", {{QStringLiteral("id_nota"), id(idNota)}});
    });
}

void TF_eDoc::setarSituacaoNFeAutorizada(const TRetornoManager& retorno, const QString& xml)
{
    if (retorno.situacao != QLatin1String("A"))
        return;
    gravarSituacao(QStringLiteral("Problemas ao setar a NFe para Autorizada"), [&](db::Connection& c) {
        executar(c,
                 "UPDATE ZORVA_NFE.NOTA_FISCAL SET situacao = 'A', data_autorizacao = :data_autorizacao, "
                 "numero_protocolo = :numero_protocolo, arquivo_nfe = NVL(:xml, arquivo_nfe) WHERE id_nota_fiscal = :id_nota",
                 {{QStringLiteral("data_autorizacao"), dataManager(retorno.dataAutorizacao)},
                  {QStringLiteral("numero_protocolo"), retorno.protocolo},
                  {QStringLiteral("xml"), xml.isEmpty() ? QVariant() : QVariant(xml)},
                  {QStringLiteral("id_nota"), id(retorno.id_documento)}});
    });
}

void TF_eDoc::setarSituacaoNFeDigitacao(double idNota)
{
    gravarSituacao(QStringLiteral("Problemas ao setar a NFe em digitação"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_NFE.NOTA_FISCAL SET situacao = 'D' WHERE id_nota_fiscal = :id_nota",
                 {{QStringLiteral("id_nota"), id(idNota)}});
    });
}

void TF_eDoc::setarSituacaoNFeDenegada(double idNota)
{
    gravarSituacao(QStringLiteral("Problemas ao setar a situação da NFe para Denegada!"), [&](db::Connection& c) {
        executar(c, "BEGIN zorva_nfe.pkg_nota_fiscal.denegar_nfe_facade(:id_nota); END;",
                 {{QStringLiteral("id_nota"), id(idNota)}});
    });
}

QString TF_eDoc::gravarXMLNFeAutorizada(const TRetornoManager& retorno)
{
    QString xml = retorno.xmlDestinatario;
    if (xml.isEmpty()) {
        try {
            xml = IdHTTP1.executar(CatalogoManager::xml(TipoDocumentoManager::NFe, retorno.chaveAcesso));
        } catch (const std::exception& e) {
            throw std::runtime_error((QStringLiteral(" Falha ao obter o XML da NFe!\n") + texto(e)).toStdString());
        }
    }
    // An error answer is no XML: the XML stored before stays.
    if (validaExceptionSemRetornarExcecao(xml) || xml.trimmed().isEmpty())
        return {};
    return xml;
}

void TF_eDoc::validarRegraTransportadora(double idNota)
{
    try {
        db::Query::run(BaseDados(), QStringLiteral("BEGIN zorva_nfe.pkg_nota_fiscal.validaregratransportadora(:id_nota); END;"),
                       {{QStringLiteral("id_nota"), id(idNota)}});
    } catch (const std::exception& e) {
        throw std::runtime_error((QStringLiteral("Problemas na Validação\n") + MensagemErroPacote(texto(e))).toStdString());
    }
}

void TF_eDoc::descartarNFe(const QString& chave)
{
    try {
        validaException(IdHTTP1.executar(CatalogoManager::descarta(TipoDocumentoManager::NFe, chave)));
    } catch (const std::exception& e) {
        throw std::runtime_error((QStringLiteral("Problemas ao descartar NFe do Manager e-Doc!") + texto(e)).toStdString());
    }
}

// ---- Resolve ----

void TF_eDoc::resolverNFeFacade(db::Dataset& Q_Notas)
{
    try {
        RichProgresso->Clear();
        const int modo = formaEmissaoSelecionada().codigo;
        if (modo != 1 && modo != 3) {
            ui::MessageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"), ui::mtWarning,
                           ui::mbOK);
            return;
        }
        if (!validarSelecaoNFe(QStringLiteral("R")))
            return;
        if (!Q_Notas.IsEmpty())
            atualizarStatusNFe();
        QList<QPair<double, QString>> notas;
        for (Q_Notas.First(); !Q_Notas.Eof(); Q_Notas.Next())
            notas << qMakePair(Q_Notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat(),
                               Q_Notas.FieldByName(QStringLiteral("chave_acesso")).AsString());
        for (const auto& nota : notas) {
            if (!nota.second.isEmpty()) {
                resolverNFe(nota.first, nota.second);
            } else {
                exibirLog(QStringLiteral("Resolvendo NFe..."));
                setarSituacaoNFeDigitacao(nota.first);
                exibirLog(QStringLiteral("NFe Resolvida!!"));
            }
        }
        exibirLog(QString());
        atualizarListaNFe(Q_Notas);
        enviarFaturamentoSupplierPay();
        solicitarBoletosSupplierPay();
        capturarTransacoesCartao();
        for (const auto& nota : notas)
            cancelarFaturamentoSupplierPay(nota.first);
    } catch (const ui::Abort&) {
        atualizarListaNFe(Q_Notas);
        throw;
    } catch (const std::exception& e) {
        atualizarListaNFe(Q_Notas);
        exibirLog(texto(e), ui::clRed);
    }
}

void TF_eDoc::resolverNFeFacade()
{
    resolverNFeFacade(*selecionarNFe());
}

TRetornoManager TF_eDoc::consultarNFe(const QString& chave, double idNota)
{
    return consultarPorChave(CatalogoManager::consultaNFePorChave(chave), kCamposConsultaChaveNFe, idNota);
}

TRetornoManager TF_eDoc::resolverNFe(double idNota, const QString& chave)
{
    TRetornoManager retorno;
    try {
        exibirLog(QStringLiteral("Consultando NFe ..."));
        // A manager that holds no such NF-e answers nothing: its state is then unknown and the
        // resolve below asks it.
        const QByteArray consulta = IdHTTP1.executarBytes(CatalogoManager::consultaNFePorChave(chave));
        if (QString::fromUtf8(consulta).trimmed().isEmpty()) {
            retorno.id_documento = idNota;
        } else {
            const RespostaConsulta lida = checarRespostaConsulta(consulta, delimitador, kCamposConsultaChaveNFe);
            if (!lida.valida())
                throw ErroManager(lida.erro);
            retorno = interpretarRetornoManager(lida.linhas.first(), idNota);
        }
        static const QStringList abertas{QStringLiteral("P"), QString(), QStringLiteral("REGISTRADA"),
                                         QStringLiteral("ENVIADA"), QStringLiteral("RECEBIDA")};
        if (abertas.contains(retorno.situacao)) {
            exibirLog(QStringLiteral("Setando parâmetros ..."));
            exibirLog(QStringLiteral("Resolvendo NFe..."));
            // No answer at all proves nothing: the NF-e stays in processing.
            const QString resposta = IdHTTP1.executar(CatalogoManager::resolve(TipoDocumentoManager::NFe, chave));
            if (validaExceptionSemRetornarExcecao(resposta)) {
                const QString erro = textoExcecao(resposta, delimitador);
                // The manager holds no such NF-e (it never received it): back in typing, it can
                // be sent again; the user is told that, not the server's exception.
                if (erro.contains(QLatin1String("EspdManNFeHandleNotFoundException"))) {
                    setarSituacaoNFeDigitacao(idNota);
                    exibirLog(QStringLiteral("NFe Resolvida!!"));
                    return retorno;
                }
                if (!erro.contains(QLatin1String("EspdManNFeHandleNotFoundException"))
                    && !erro.toUpper().contains(QLatin1String("CERTIFICADO VENCIDO"))) {
                    descartarNFe(chave);
                    gravarFormaEmissaoNFe(int(idNota), 1);
                }
                setarSituacaoNFeDigitacao(idNota);
                throw ErroManager(erro);
            }
            retorno = processarRetornoManager(idNota, chave, true, formaEmissaoSelecionada().descricao, resposta);
        }
        retorno.chaveAcesso = chave;
        exibirLog(QStringLiteral("Processando retorno..."));
        processarRetornoNFe(retorno, true);
        exibirRetornoDocumento(retorno, QStringLiteral("NFe"));
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(texto(e), ui::clRed);
    }
    return retorno;
}

// ---- Invoicing date of the loading-list page ----

void TF_eDoc::validarDataFaturamentoRomaneio()
{
    db::Dataset& lista = *Q_Romaneio;
    for (lista.First(); !lista.Eof(); lista.Next())
        if (lista.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 1)
            validarControleDataFaturamento(vDataFaturamento, lista.FieldByName(QStringLiteral("DATA_SAIDA_ENTRADA")).AsDateTime(),
                                           vCodigoEmpresa);
}

void TF_eDoc::validarControleDataFaturamento(const QString& dataFaturamento, const QDateTime& dataSaida, int empresa)
{
    const QDate faturamento = QDate::fromString(dataFaturamento.trimmed(), QStringLiteral("dd/MM/yyyy"));
    auto recusa = [](const QString& t) {
        ui::MessageDlg(t, ui::mtError, ui::mbOK);
        throw ui::Abort();
    };
    db::Query q(BaseDados(), QStringLiteral("SELECT situacao FROM ZORVA_FIS.CONTROLE_DATA_FATURAMENTO "
                                            "WHERE TRUNC(data_faturamento) = :data AND codigo_empresa = :empresa"));
    q.bind(QStringLiteral("data"), QDateTime(faturamento, QTime(0, 0)));
    q.bind(QStringLiteral("empresa"), empresa);
    q.exec();
    const QString situacao = q.next() ? q.value(0).toString().trimmed() : QString();
    if (situacao.isEmpty() || situacao == QLatin1String("P"))
        recusa(QStringLiteral("Operação não permitida! A Data de Faturamento escolhida não foi aberta! "));
    if (situacao == QLatin1String("F"))
        recusa(QStringLiteral("Operação não permitida! A Data de Faturamento escolhida está Fechada! "));
    const QDate saida = dataSaida.date();
    const QString textoSaida = saida.toString(QStringLiteral("dd/MM/yyyy"));
    if (saida < faturamento)
        recusa(QStringLiteral("Operação não permitida! A nota selecionada não pertence a mesma data de faturamento escolhida "
                              "na tela principal! (Data Saída Nota: ")
               + textoSaida + QStringLiteral(" Data de Faturamento: ") + dataFaturamento + QLatin1Char(')'));
    if (saida > faturamento)
        recusa(QStringLiteral("A Data Movimento ") + textoSaida + QStringLiteral(" maior que a Data do Faturamento ")
               + dataFaturamento);
}

} // namespace zorva
