// The CT-e send and resolve: the ticked CT-es into key 1, the checks, the lot and its consult,
// each answer applied to its own CT-e row, the state setters and the clean-up after a failure.
//
// Each state setter is one unit of work committed on its own: the states of a lot are stored one
// by one, and a state written before a request survives a later failure.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/manager/SituacaoDocumento.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

namespace {

QVariant id(double valor)
{
    return qint64(valor);
}

// A CT-e operation on the selection: after any failure the selection is ticked again, and the
// error (an abort says nothing) is written in red.
void comRestauracao(TF_eDoc& tela, db::Dataset& selecao, const std::function<void()>& operacao)
{
    try {
        operacao();
    } catch (const ui::Abort&) {
        tela.restaurarSelecao(selecao);
    } catch (const std::exception& e) {
        tela.restaurarSelecao(selecao);
        tela.exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

} // namespace

// ---- Selection ----

db::Dataset* TF_eDoc::selecionarCTe()
{
    LimpaClausulaIn(1);
    if (TabSheetCTe->TabVisible())
        selecionarCTeAvulso();
    else
        selecionarCTeViagem();
    Q_CTeSelecionado->Close();
    Q_CTeSelecionado->Open();
    return Q_CTeSelecionado;
}

namespace {

// The CT-es ticked in a grid, under key 1.
void gravarMarcados(ui::TcxGrid& grade)
{
    for (int i = 0; i < grade.RowCount(); ++i) {
        const ui::GridRow linha = grade.Row(i);
        if (linha.DisplayText(QStringLiteral("SEL")) == QLatin1String("1"))
            GravaClausulaIn(1, linha.Value(QStringLiteral("ID_CTE")).toDouble());
    }
}

} // namespace

void TF_eDoc::selecionarCTeAvulso()
{
    gravarMarcados(*cxGridDBTCTeAvulso);
}

void TF_eDoc::selecionarCTeViagem()
{
    if (cxGridDBTViagem)
        gravarMarcados(*cxGridDBTViagem);
}

void TF_eDoc::restaurarSelecao(db::Dataset& selecao)
{
    try {
        db::Dataset* lista = retornarQueryAtiva();
        if (!lista)
            return;
        QVariantList ids;
        for (selecao.First(); !selecao.Eof(); selecao.Next())
            ids << selecao.FieldByName(QStringLiteral("id_cte")).Value();
        lista->Close();
        lista->Open();
        marcarCTes(*lista, ids, [](int) { return 1; });
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()));
    }
}

// ---- Facades ----

void TF_eDoc::enviarFacade()
{
    if (verificaPaginaMDFe())
        enviarMDFe(*selecionarMDFe());
    else if (verificaPaginaCTe())
        enviarCTe(*selecionarCTe());
    else if (verificaPaginaNFSe())
        enviarNFSe(*selecionarNFSe());
    else
        enviarNFeFacade(*selecionarNFe());
}

void TF_eDoc::resolverFacade()
{
    if (verificaPaginaMDFe())
        resolverMDFe(*selecionarMDFe());
    else if (verificaPaginaCTe())
        resolverListaCTe(*selecionarCTe());
    else if (verificaPaginaNFSe())
        resolverNFSe(*selecionarNFSe());
    else
        resolverNFeFacade();
}

// ---- Send ----

// A CT-e without a state is in typing, as the console lists it.
bool TF_eDoc::validaEnvioCTe(const QString& operacao)
{
    bool valido = true;
    auto aviso = [&](const QString& texto) {
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
        valido = false;
    };
    if (Q_CTeSelecionado->IsEmpty())
        aviso(QStringLiteral("Atenção! Selecione um CTe para prosseguir! "));
    const bool envio = operacao == QLatin1String("E");
    // The resolve also takes a cancelled CT-e whose cancellation event was never stored: it
    // fetches that event again.
    const QVariant fora = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE WHERE id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN "
                       "WHERE chave = 1) AND ((NVL(situacao, 'D') <> :situacao AND NOT (:resolve = 1 AND situacao = 'C' "
                       "AND xml_cancelamento IS NULL)) OR NVL(fechado, 0) = 0)"),
        {{QStringLiteral("situacao"), envio ? QStringLiteral("D") : QStringLiteral("P")},
         {QStringLiteral("resolve"), envio ? 0 : 1}});
    if (fora.toInt() > 0)
        aviso(envio ? QStringLiteral("Atenção! Somente é permitido enviar CTe fechado e em Digitação!\n"
                                     "Utilize o botão resolver caso tenha CTe em Processamento.")
                    : QStringLiteral("Atenção! Somente é permitido resolver CTe em Processamento!\n"
                                     "Utilize o botão enviar caso tenha CTe em Digitação."));
    if (envio && formaEmissaoCTe().codigo == 5 && motivoContingenciaSelecionado().trimmed().isEmpty())
        aviso(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
    return valido;
}

void TF_eDoc::enviarCTe(db::Dataset& selecao)
{
    comRestauracao(*this, selecao, [&] {
        if (!validaEnvioCTe(QStringLiteral("E")))
            return;
        if (!selecao.IsEmpty())
            atualizarStatusCTe();
        RichProgresso->Clear();
        transmitirLoteCTe(selecao);
        exibirLog(QString());
        averbarSeguroCTe(selecao);
    });
}

TRetornoManager TF_eDoc::transmitirLoteCTe(db::Dataset& selecao)
{
    TRetornoManager retorno;
    if (consultarNumeracaoAutomatica(QStringLiteral("CTE")) == QLatin1String("1"))
        throw std::runtime_error("Atenção! Operação não permitida!\n    O ducumento CT-e está com numeração\n"
                                 "      automática ativa no ManagerEdoc.");
    exibirLog(QStringLiteral("Montando lote de envio CTe..."));
    QStringList cabecalho;
    const QString versao = Q_Parametros->FieldByName(QStringLiteral("versao_cte_modal")).AsString();
    const qint64 lote = gerarCabecalhoLoteCTe(cabecalho, versao);
    // A layout without the lot envelope (no header) sends no lot number: its CT-es are consulted
    // by key.
    const bool semEnvelope = cabecalho.isEmpty();

    QList<QStringList> documentos;
    QList<TCTe> enviados;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const int idCte = selecao.FieldByName(QStringLiteral("id_cte")).AsInteger();
        const QString numero = QString::number(selecao.FieldByName(QStringLiteral("numero_documento")).AsInteger());
        if (!validarTagsCTe(numero, idCte))
            continue;
        TCTe cte;
        cte.id_cte = idCte;
        // Only a CT-e whose text was built goes into the lot and into processing; one that cannot
        // be built keeps its state, gets its red line, and the rest of the lot goes.
        try {
            atualizarFormaEmissaoCTe(cte);
            gerarTX2CTe(cte);
        } catch (const ui::Abort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(QStringLiteral("CTe ") + numero + QStringLiteral(": ") + QString::fromUtf8(e.what()), ui::clRed);
            continue;
        }
        setarSituacaoCTeProcessamento(idCte);
        documentos << cte.CTe;
        enviados << cte;
        exibirLog(QStringLiteral("CTe ") + numero + QStringLiteral(" adicionado ao lote."));
    }
    if (documentos.isEmpty())
        return retorno;
    exibirLog(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"));
    const QString requisicao = textoRequisicaoCTe(cabecalho, documentos);
    validaException(IdHTTP1.executar(CatalogoManager::envia(TipoDocumentoManager::CTe, urlEncodeTX2(requisicao))));

    const QString descricaoModo = formaEmissaoCTe().descricao;
    auto aplicar = [&](double idCte, const std::function<TRetornoManager()>& ler) {
        try {
            retorno = ler();
            tratarRetornoCTe(retorno, true);
            const LinhaLog linha = exibirResultadoCTe(retorno);
            exibirLog(linha.texto, linha.cor);
        } catch (const std::exception& e) {
            try {
                TCTe cte;
                cte.id_cte = int(idCte);
                atualizarFormaEmissaoCTe(cte);
            } catch (const std::exception&) {
            }
            exibirLog(QString::fromUtf8(e.what()), ui::clRed);
        }
    };

    selecao.Close();
    selecao.Open();
    if (semEnvelope) {
        for (const TCTe& cte : enviados)
            aplicar(cte.id_cte, [&] {
                return processarRetornoManager(cte.id_cte, cte.chave_acesso, true, descricaoModo, QString());
            });
        return retorno;
    }
    const QByteArray resposta = IdHTTP1.executarBytes(CatalogoManager::consultaLoteCTe(QString::number(lote)));
    const RespostaConsulta lida = checarRespostaConsulta(resposta, delimitador, kCamposConsultaLoteCTe);
    if (!lida.valida())
        throw ErroManager(lida.erro);
    for (const QString& linha : lida.linhas) {
        const QString chave = linha.section(delimitador, 1, 1);
        if (chave.isEmpty() || !selecao.Locate(QStringLiteral("chave_acesso"), chave))
            continue;
        const double idCte = selecao.FieldByName(QStringLiteral("id_cte")).AsFloat();
        aplicar(idCte, [&] { return processarRetornoManager(idCte, chave, false, descricaoModo, linha); });
    }
    return retorno;
}

void TF_eDoc::tratarRetornoCTe(const TRetornoManager& retorno, bool descartarRejeitado)
{
    gravarXmlCTe(retorno);
    const QString& s = retorno.situacao;
    if (s == QLatin1String("A")) {
        setarSituacaoCTeAutorizado(retorno);
    } else if (s == QLatin1String("G")) {
        setarSituacaoCTeDenegado(retorno.id_documento);
    } else if (s == QLatin1String("C")) {
        setarSituacaoCTeCancelado(retorno.chaveAcesso, QStringLiteral("R"), retorno.id_documento);
    } else if (s == QLatin1String("P")) {
        setarSituacaoCTeProcessamento(retorno.id_documento);
    } else if (s == QLatin1String("D") && descartarRejeitado) {
        descartarCTe(retorno.chaveAcesso);
        setarSituacaoCTeDigitacao(retorno.id_documento);
    }
}

// ---- State setters ----

void TF_eDoc::setarSituacaoCTeProcessamento(double idCte)
{
    gravarSituacao(QStringLiteral("Problemas ao setar a CTe em processamento"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_FIS.CTE SET situacao = 'P', usuario_transmissao = TRIM(USER) WHERE id_cte = :id_cte",
                 {{QStringLiteral("id_cte"), id(idCte)}});
    });
}

void TF_eDoc::setarSituacaoCTeAutorizado(const TRetornoManager& retorno)
{
    if (retorno.situacao != QLatin1String("A"))
        return;
    gravarSituacao(QStringLiteral("Problemas ao setar a CTe para Autorizada"), [&](db::Connection& c) {
        executar(c,
                 "UPDATE ZORVA_FIS.CTE SET situacao = 'A', data_autorizacao = :data_autorizacao, "
                 "numero_protocolo = :numero_protocolo WHERE id_cte = :id_cte",
                 {{QStringLiteral("data_autorizacao"), dataManager(retorno.dataAutorizacao)},
                  {QStringLiteral("numero_protocolo"), retorno.protocolo},
                  {QStringLiteral("id_cte"), id(retorno.id_documento)}});
    });
}

void TF_eDoc::setarSituacaoCTeDigitacao(double idCte)
{
    gravarSituacao(QStringLiteral("Problemas ao setar a CTe em digitação"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_FIS.CTE SET situacao = 'D', forma_emissao = 1 WHERE id_cte = :id_cte",
                 {{QStringLiteral("id_cte"), id(idCte)}});
    });
}

void TF_eDoc::setarSituacaoCTeDenegado(double idCte)
{
    gravarSituacao(QString(), [&](db::Connection& c) {
        executar(c, "BEGIN zorva.pkg_rpl.enable_replication_mode; END;", {});
        executar(c, "UPDATE ZORVA_FIS.CTE SET situacao = 'G' WHERE id_cte = :id_cte", {{QStringLiteral("id_cte"), id(idCte)}});
        executar(c, "BEGIN zorva_fis.pkg_cte.cancelar_cte(:id_cte, SYSDATE, 'G'); END;",
                 {{QStringLiteral("id_cte"), id(idCte)}});
        executar(c, "BEGIN zorva.pkg_rpl.disable_replication_mode; END;", {});
    });
}

void TF_eDoc::setarSituacaoCTeCancelado(const QString& chave, const QString& modo, double idCte)
{
    const TRetornoManager consulta = consultarCTePorChave(chave, idCte);
    const QString xml = buscarXmlCancelamentoCTe(chave);
    gravarSituacao(QStringLiteral("Problemas ao setar a CTe Cancelado"), [&](db::Connection& c) {
        executar(c, "BEGIN zorva.pkg_rpl.enable_replication_mode; END;", {});
        executar(c,
                 "UPDATE ZORVA_FIS.CTE SET situacao = 'C', xml_cancelamento = :xml, "
                 "data_cancelamento = :data_cancelamento WHERE id_cte = :id_cte",
                 {{QStringLiteral("xml"), xml},
                  {QStringLiteral("data_cancelamento"), dataManager(consulta.dataCancelamento)},
                  {QStringLiteral("id_cte"), id(idCte)}});
        if (modo == QLatin1String("R"))
            executar(c, "BEGIN zorva_fis.pkg_cte.cancelar_cte(:id_cte, SYSDATE, 'C'); END;",
                     {{QStringLiteral("id_cte"), id(idCte)}});
        executar(c, "BEGIN zorva.pkg_rpl.disable_replication_mode; END;", {});
    });
}

void TF_eDoc::atualizarFormaEmissaoCTe(TCTe& cte)
{
    const TFormaEmissao forma = formaEmissaoCTe();
    cte.descricaoFormaEmissao = forma.descricao;
    const bool fsda = forma.codigo == 5;
    try {
        gravarSituacao(QString(), [&](db::Connection& c) {
            executar(c,
                     "UPDATE ZORVA_FIS.CTE SET forma_emissao = :forma_emissao, contingencia_data = :data, "
                     "contingencia_justificativa = :justificativa WHERE id_cte = :id_cte",
                     {{QStringLiteral("forma_emissao"), int(forma.codigo)},
                      {QStringLiteral("data"), fsda ? QVariant(DataHoraServidor()) : QVariant()},
                      {QStringLiteral("justificativa"), fsda ? QVariant(motivoContingenciaSelecionado()) : QVariant()},
                      {QStringLiteral("id_cte"), cte.id_cte}});
        });
    } catch (const std::exception& e) {
        throw std::runtime_error("Problemas ao setar a forma de Emissão do CTe! " + std::string(e.what()));
    }
}

void TF_eDoc::gravarXmlCTe(const TRetornoManager& retorno)
{
    QString xml = retorno.xmlDestinatario;
    if (xml.isEmpty()) {
        try {
            xml = IdHTTP1.executar(CatalogoManager::xml(TipoDocumentoManager::CTe, retorno.chaveAcesso));
        } catch (const std::exception&) {
            xml.clear();
        }
    }
    // An error answer is no XML: the XML stored before stays.
    if (contemExcecao(xml) || xml.trimmed().isEmpty())
        return;
    gravarSituacao(QStringLiteral("Problemas ao setar o XML no CTe!"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_FIS.CTE SET arquivo_cte = :xml WHERE id_cte = :id_cte",
                 {{QStringLiteral("xml"), xml}, {QStringLiteral("id_cte"), id(retorno.id_documento)}});
    });
}

void TF_eDoc::descartarCTe(const QString& chave)
{
    QString resposta;
    try {
        resposta = IdHTTP1.executar(CatalogoManager::descarta(TipoDocumentoManager::CTe, chave));
        validaException(resposta);
    } catch (const std::exception& e) {
        const QString texto = QString::fromUtf8(e.what());
        if (resposta.contains(QStringLiteral("não foi encontrad")) || texto.contains(QStringLiteral("não foi encontrad")))
            return;
        throw std::runtime_error((QStringLiteral("Problemas ao descartar CTe do Manager e-Doc!") + texto).toStdString());
    }
}

QString TF_eDoc::buscarXmlCancelamentoCTe(const QString& chave)
{
    try {
        const QString resposta = IdHTTP1.executar(CatalogoManager::consultaXmlCancelamentoCTe(chave));
        validaException(resposta);
        return extrairXmlEventoCTe(resposta);
    } catch (const std::exception&) {
        return {};
    }
}

// ---- Resolve ----

bool TF_eDoc::canceladoSemXml(double idCte)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE WHERE id_cte = :id_cte AND situacao = 'C' "
                                            "AND xml_cancelamento IS NULL"),
                             {{QStringLiteral("id_cte"), id(idCte)}})
               .toInt()
           > 0;
}

// A cancellation the manager confirmed whose event could not be read then: only the event is
// fetched and stored; the cancellation itself is not run again.
void TF_eDoc::completarXmlCancelamentoCTe(double idCte, const QString& chave)
{
    exibirLog(QStringLiteral("Consultando XML do cancelamento do CTe ..."));
    const QString xml = buscarXmlCancelamentoCTe(chave);
    const QString numero =
        db::Query::scalar(BaseDados(), QStringLiteral("SELECT numero_documento FROM ZORVA_FIS.CTE WHERE id_cte = :id_cte"),
                          {{QStringLiteral("id_cte"), id(idCte)}})
            .toString();
    if (xml.isEmpty()) {
        exibirLog(QStringLiteral("CTe: ") + numero + QStringLiteral(" : XML do cancelamento não disponível no Manager."),
                  ui::clRed);
        return;
    }
    gravarSituacao(QStringLiteral("Problemas ao gravar o XML do cancelamento do CTe"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_FIS.CTE SET xml_cancelamento = :xml WHERE id_cte = :id_cte AND xml_cancelamento IS NULL",
                 {{QStringLiteral("xml"), xml}, {QStringLiteral("id_cte"), id(idCte)}});
    });
    exibirLog(QStringLiteral("CTe: ") + numero + QStringLiteral(" : XML do cancelamento gravado."), ui::clGreen);
}

void TF_eDoc::resolverListaCTe(db::Dataset& selecao)
{
    comRestauracao(*this, selecao, [&] {
        RichProgresso->Clear();
        if (formaEmissaoCTe().codigo != 1) {
            ui::MessageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"), ui::mtWarning,
                           ui::mbOK);
            return;
        }
        if (!validaEnvioCTe(QStringLiteral("R")))
            return;
        if (!selecao.IsEmpty())
            atualizarStatusCTe();
        QList<QPair<double, QString>> ctes;
        for (selecao.First(); !selecao.Eof(); selecao.Next())
            ctes << qMakePair(selecao.FieldByName(QStringLiteral("id_cte")).AsFloat(),
                              selecao.FieldByName(QStringLiteral("chave_acesso")).AsString());
        for (const auto& [idCte, chave] : ctes) {
            if (canceladoSemXml(idCte))
                completarXmlCancelamentoCTe(idCte, chave);
            else
                resolverCTe(idCte, chave);
            exibirLog(QString());
        }
        averbarSeguroCTe(selecao);
    });
}

TRetornoManager TF_eDoc::resolverCTe(double idCte, const QString& chave)
{
    TRetornoManager retorno;
    try {
        exibirLog(QStringLiteral("Consultando CTe ..."));
        try {
            retorno = consultarCTePorChave(chave, idCte);
        } catch (const std::exception& e) {
            // A CT-e the manager never received (a send that failed before its lot left): the
            // consult finds no line, and the resolve's not-found answer returns it to typing.
            const QString texto = QString::fromUtf8(e.what());
            if (texto.contains(QLatin1String("EspdManCTeHandleNotFoundException"))) {
                setarSituacaoCTeDigitacao(idCte);
                throw;
            }
            if (!texto.contains(QLatin1String("devolveu uma resposta vazia")))
                throw;
            retorno = TRetornoManager();
            retorno.id_documento = idCte;
        }
        static const QStringList abertas{QStringLiteral("P"), QString(), QStringLiteral("REGISTRADA"),
                                         QStringLiteral("ENVIADA"), QStringLiteral("REJEITADA")};
        if (abertas.contains(retorno.situacao)) {
            QString resposta;
            try {
                exibirLog(QStringLiteral("Setando parâmetros ..."));
                exibirLog(QStringLiteral("Resolvendo CTe..."));
                resposta = IdHTTP1.executar(CatalogoManager::resolve(TipoDocumentoManager::CTe, chave));
                if (verificaServicoParalisado(resposta))
                    throw ui::Abort();
                validaException(resposta);
            } catch (const std::exception& e) {
                // Only a server that proves it holds no such CT-e returns it to typing; a paused
                // service, a transport error or an error answer leave the outcome open ("P").
                if (QString::fromUtf8(e.what()).contains(QLatin1String("EspdManCTeHandleNotFoundException")))
                    setarSituacaoCTeDigitacao(idCte);
                throw;
            }
            retorno = processarRetornoManager(idCte, chave, true, QString(), resposta);
        } else if (retorno.descricaoSituacao.isEmpty()) {
            retorno.descricaoSituacao = QStringLiteral("CTe Resolvido, faça as correções e transmita novamente");
        }
        exibirLog(QStringLiteral("Processando retorno..."));
        tratarRetornoCTe(retorno, true);
        const LinhaLog linha = exibirResultadoCTe(retorno);
        exibirLog(linha.texto, linha.cor);
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    return retorno;
}

bool TF_eDoc::verificaServicoParalisado(const QString& retorno)
{
    const bool paralisado = retorno.toUpper().contains(QLatin1String("PARALISADO"));
    if (paralisado && retorno.contains(QLatin1String("108"))) {
        exibirLog(QStringLiteral("SEFAZ: Serviço paralizado Momentaneamente"), ui::clRed);
        return true;
    }
    if (paralisado && retorno.contains(QLatin1String("109"))) {
        exibirLog(QStringLiteral("SEFAZ: Serviço paralizado sem Previsão"), ui::clRed);
        return true;
    }
    return false;
}

} // namespace zorva
