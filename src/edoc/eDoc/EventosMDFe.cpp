// The MDF-e page's events and outputs: cancellation, closing of the trip and inclusion of a
// driver at the manager (each event inside one transaction, rolled back on any error), the e-mail
// to the parties of the manifest's documents, the XML export, the PDF preview, the print on the
// manager's printer and the observations of a manifest in typing.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/manager/StatusManager.h"
#include "edoc/dialogs/U_eDocCancelamento.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal5.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <optional>

namespace zorva {

QString vRetornoCancelamentoMDFe;

namespace {

const QString kDataHoraEvento =
    QStringLiteral("TO_CHAR(SYSDATE, 'YYYY-MM-DD') || 'T' || TO_CHAR(SYSDATE, 'HH24:MI:SS') || SESSIONTIMEZONE");

QString sqlCancelamento()
{
    return QStringLiteral("SELECT m.ID_MDFE, m.JUSTIFICATIVA_CANCELAMENTO, m.DATA_CANCELAMENTO, m.SITUACAO_MDFE, m.CHAVE_ACESSO,\n"
                          "       ZORVA.SO_NUMERO(m.EMITENTE_CNPJ) CNPJ, NVL(m.DATA_CANCELAMENTO, SYSDATE) DATA_CANCELAMENTO_MDFE,\n"
                          "       ")
           + kDataHoraEvento + QStringLiteral(" DATA_HORA_EVENTO\n  FROM ZORVA_FIS.MDFE m WHERE m.ID_MDFE = :ID_MDFE");
}

QString sqlEncerramento()
{
    return QStringLiteral("SELECT m.ID_MDFE, m.DATA_ENCERRAMENTO, m.SITUACAO_MDFE, m.CHAVE_ACESSO, ZORVA.SO_NUMERO(m.EMITENTE_CNPJ) CNPJ,\n"
                          "       ")
           + kDataHoraEvento
           + QStringLiteral(" DATA_HORA_EVENTO,\n"
                            "       TO_CHAR(NVL(m.DATA_ENCERRAMENTO, SYSDATE), 'YYYY-MM-DD') DATA_ENCERRAMENTO_MDFE, m.NUMERO_PROTOCOLO,\n"
                            "       m.EMITENTE_UF_CODIGO_IBGE, m.EMITENTE_MUNICIPIO_CODIGO\n"
                            "  FROM ZORVA_FIS.MDFE m WHERE m.ID_MDFE = :ID_MDFE");
}

const char* const kSqlDadosCondutor =
    "SELECT E.ID_ENTIDADE, ZORVA.SO_NUMERO(E.CPF_CNPJ) CPF_CNPJ, F.NOME\n"
    "  FROM ZORVA_RH.FUNCIONARIO F\n"
    "  JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
    " WHERE F.CODIGO_FUNCIONARIO = :CODIGO";

const char* const kSqlPesquisaCondutor =
    "SELECT F.CODIGO_FUNCIONARIO \"Código\", E.CPF_CNPJ \"CPF\", F.NOME \"Nome\"\n"
    "  FROM ZORVA_RH.FUNCIONARIO F, ZORVA_VEN.ENTIDADE E\n"
    " WHERE E.ID_ENTIDADE = F.ID_ENTIDADE\n"
    "   AND F.CODIGO_FUNCAO = (SELECT CODIGO_FUNCAO_MOTORISTA FROM ZORVA.CONFIG_ZORVA)\n"
    " ORDER BY F.CODIGO_FUNCIONARIO";

// The "FA" addresses of the recipients of the manifest's CT-es and NF-es, of the recipients named
// on its other documents, and of its emitter.
const char* const kSqlEmail =
    "SELECT DISTINCT ee.EMAIL\n"
    "  FROM ZORVA_VEN.ENTIDADE_EMAIL ee\n"
    " WHERE ee.TIPO_MAIL = 'FA' AND TRIM(ee.EMAIL) IS NOT NULL\n"
    "   AND ee.ID_ENTIDADE IN (\n"
    "       SELECT ct.DESTINATARIO_ID_ENTIDADE FROM ZORVA_FIS.MDFE_DOCUMENTO d\n"
    "         JOIN ZORVA_FIS.CTE ct ON ct.ID_CTE = d.ID_CTE WHERE d.ID_MDFE = :ID_MDFE\n"
    "       UNION SELECT nf.ID_ENTIDADE_DEST FROM ZORVA_FIS.MDFE_DOCUMENTO d\n"
    "         JOIN ZORVA_NFE.NOTA_FISCAL nf ON nf.ID_NOTA_FISCAL = d.ID_NOTA_FISCAL WHERE d.ID_MDFE = :ID_MDFE\n"
    "       UNION SELECT d.ID_ENTIDADE_DESTINATARIO FROM ZORVA_FIS.MDFE_DOCUMENTO d WHERE d.ID_MDFE = :ID_MDFE\n"
    "       UNION SELECT m.ID_ENTIDADE_EMITENTE FROM ZORVA_FIS.MDFE m WHERE m.ID_MDFE = :ID_MDFE)\n"
    " ORDER BY ee.EMAIL";

// An event query of the screen, made on first use and opened for the manifest.
db::Dataset& abrirPorMDFe(TF_eDoc& tela, db::Dataset*& consulta, const char* nome, const QString& sql, double id)
{
    if (!consulta)
        consulta = CriaConsultaTela(&tela, QString::fromLatin1(nome), sql);
    abrir(*consulta, QStringLiteral("ID_MDFE"), qint64(id));
    return *consulta;
}

// The numbers of the selected manifests whose state is not among the accepted ones (an empty
// state is refused too), joined by `separador`.
QStringList recusados(db::Dataset& selecao, const QStringList& aceitos, int& selecionados)
{
    QStringList numeros;
    selecionados = 0;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++selecionados;
        const QString s = selecao.FieldByName(QStringLiteral("SITUACAO_MDFE")).AsString();
        if (s.isEmpty() || !aceitos.contains(s))
            numeros << selecao.FieldByName(QStringLiteral("NUMERO_MDFE")).AsString();
    }
    return numeros;
}

bool conferirSelecao(db::Dataset& selecao, const QStringList& aceitos, const QString& antes, const QString& depois)
{
    int selecionados = 0;
    const QStringList numeros = recusados(selecao, aceitos, selecionados);
    if (!numeros.isEmpty()) {
        ui::MessageDlg(antes + numeros.join(QLatin1Char(',')) + depois, ui::mtWarning, ui::mbOK);
        return false;
    }
    if (selecionados == 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Selecione uma MDFe para prosseguir! "), ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

} // namespace

// ---- Cancellation ----

bool TF_eDoc::verificaSelecaoCancelamentoMDFe(db::Dataset& selecao)
{
    return conferirSelecao(selecao, {QStringLiteral("A"), QStringLiteral("E")},
                           QStringLiteral("Não é permitido o cancelamento da(s) MDFe(s) "),
                           QStringLiteral(" pois somente é permitido o cancelamento de MDFe Autorizadas! "));
}

void TF_eDoc::cancelarFacadeMDFe()
{
    db::Dataset& selecao = *selecionarMDFe();
    executarSobreSelecao([&] {
        if (!verificaSelecaoCancelamentoMDFe(selecao))
            return;
        if (ui::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) MDFe(s)?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            return;
        const DialogoCancelamento dialogo = prepararCancelamento();
        gerenciaCancelamentoMDFe(selecao);
    }, [&] { remarcarSelecaoMDFe(selecao); });
    habilitarBotoes(true, false);
}

void TF_eDoc::gerenciaCancelamentoMDFe(db::Dataset& selecao)
{
    if (!perguntarJustificativa(QStringLiteral("0")))
        return;
    consultarStatusMDFe();
    for (double idMdfe : idsSelecionados(selecao, QStringLiteral("ID_MDFE")))
        cancelarMDFe(idMdfe);
    remarcarSelecaoMDFe(selecao);
}

void TF_eDoc::cancelarMDFe(double idMdfe)
{
    db::Dataset& q = abrirPorMDFe(*this, Q_CancelamentoMDFe, "Q_CancelamentoMDFe", sqlCancelamento(), idMdfe);
    if (q.FieldByName(QStringLiteral("SITUACAO_MDFE")).AsString() != QLatin1String("A")) {
        ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido cancelar uma MDFe na situação \"Autorizada\"!"), ui::mtWarning,
                       ui::mbOK);
        return;
    }
    const QString chave = q.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString();
    const QString dhEvento = q.FieldByName(QStringLiteral("DATA_HORA_EVENTO")).AsString();
    // "P" goes in at once and survives a failure: the manager may have registered the event.
    setarSituacaoMDFeProcessamento(idMdfe);
    vRetornoCancelamentoMDFe.clear();
    if (!vCancelamentoNota)
        return;
    exibirLog(QStringLiteral("Configurando Cancelamento..."));
    db::TransactionGuard transacao(BaseDados());
    exibirLog(QStringLiteral("Carregando dados Cancelamento..."));
    exibirLog(QStringLiteral("Recebendo Retorno..."));
    const QString resposta = IdHTTP1.executar(CatalogoManager::cancelaMDFe(chave, vJustificativaCancelamento, dhEvento));
    validaException(resposta);
    validaRetornoCancelamentoMDFe(resposta, idMdfe);
    transacao.commit();
}

QString TF_eDoc::validaRetornoCancelamentoMDFe(const QString& retorno, double idMdfe)
{
    return gravarRetornoCancelamento(retorno, {QStringLiteral("135")},
                                     "UPDATE ZORVA_FIS.MDFE SET numero_protocolo_cancelamento = :protocolo, "
                                     "justificativa_cancelamento = :justificativa, usuario_cancelamento = TRIM(USER), "
                                     "situacao_mdfe = 'C' WHERE id_mdfe = :id",
                                     idMdfe, vRetornoCancelamentoMDFe);
}

// ---- Closing of the trip ----

void TF_eDoc::btnEncerraClick(QObject*)
{
    encerrarFacade();
}

void TF_eDoc::encerrarFacade()
{
    if (!verificaPaginaMDFe() || !isVisible())
        return;
    if (ui::MessageDlg(QStringLiteral("Deseja realmente Encerrar esta(s) MDFe(s)?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    RichProgresso->Clear();
    habilitarBotoes(false, false);
    executarSobreSelecao([this] { gerenciaEncerramentoMDFe(*selecionarMDFe()); },
                         [this] { remarcarSelecaoMDFe(*selecionarMDFe()); });
    habilitarBotoes(true, false);
}

void TF_eDoc::gerenciaEncerramentoMDFe(db::Dataset& selecao)
{
    consultarStatusMDFe();
    for (double idMdfe : idsSelecionados(selecao, QStringLiteral("ID_MDFE")))
        encerrarMDFe(idMdfe);
    remarcarSelecaoMDFe(selecao);
}

namespace {

CatalogoManager::EventoMDFe evento(db::Dataset& q, int sequencia = 1)
{
    return {q.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString(), q.FieldByName(QStringLiteral("DATA_HORA_EVENTO")).AsString(),
            q.FieldByName(QStringLiteral("NUMERO_PROTOCOLO")).AsString(), sequencia};
}

} // namespace

void TF_eDoc::encerrarMDFe(double idMdfe)
{
    db::Dataset& q = abrirPorMDFe(*this, Q_EncerramentoMDFe, "Q_EncerramentoMDFe", sqlEncerramento(), idMdfe);
    if (q.FieldByName(QStringLiteral("SITUACAO_MDFE")).AsString() != QLatin1String("A")) {
        ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido encerrar uma MDFe na situação \"Autorizada\"!"), ui::mtWarning,
                       ui::mbOK);
        return;
    }
    // The trip closes at the emitter's municipality: without it the authority refuses the event.
    const QString uf = q.FieldByName(QStringLiteral("EMITENTE_UF_CODIGO_IBGE")).AsString();
    const QString municipio = q.FieldByName(QStringLiteral("EMITENTE_MUNICIPIO_CODIGO")).AsString();
    if (uf.trimmed().isEmpty() || municipio.trimmed().isEmpty())
        throw std::runtime_error((QStringLiteral("Atenção! O MDFe com chave ") + q.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString()
                                  + QStringLiteral(" não tem a UF e o município de encerramento (os do emitente). Nada foi enviado."))
                                     .toStdString());
    std::optional<db::TransactionGuard> transacao;
    try {
        exibirLog(QStringLiteral("Configurando Encerramento..."));
        transacao.emplace(BaseDados());
        const RequisicaoManager pedido = CatalogoManager::encerraMDFe(
            evento(q), q.FieldByName(QStringLiteral("DATA_ENCERRAMENTO_MDFE")).AsString(), uf, municipio);
        const QString chave = q.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString();
        exibirLog(QStringLiteral("Carregando dados Encerramento..."));
        exibirLog(QStringLiteral("Recebendo Retorno..."));
        validaException(IdHTTP1.executar(pedido));
        exibirLog(QStringLiteral("Processando retorno..."));
        transacao->commit();
        const TRetornoManager retorno = consultarMDFe(chave, idMdfe);
        setarSituacaoMDFeEncerrado(retorno);
        exibirRetornoMDFe(retorno);
    } catch (const std::exception& e) {
        avisarErroEvento(QStringLiteral("o Encerramento da MDFe"));
        transacao.reset();
        throw std::runtime_error(e.what());
    }
}

// ---- Inclusion of a driver ----

void TF_eDoc::btnInserirCondutorClick(QObject*)
{
    selecionarMDFe();
    try {
        inserirCondutorMDFe();
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(QString(), ui::clRed);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

QVariant TF_eDoc::pesquisarCondutorMDFe()
{
    return F_PesquisaGlobal5->Open(QString::fromUtf8(kSqlPesquisaCondutor), 1, 2, 3, pgWordSearch, QString());
}

void TF_eDoc::inserirCondutorMDFe()
{
    const QVariant codigo = pesquisarCondutorMDFe();
    if (codigo.isNull())
        return;
    if (!Q_DadosCondutorMDFe)
        Q_DadosCondutorMDFe = CriaConsultaTela(this, QStringLiteral("Q_DadosCondutorMDFe"), QString::fromUtf8(kSqlDadosCondutor));
    db::Dataset& condutor = *Q_DadosCondutorMDFe;
    abrir(condutor, QStringLiteral("CODIGO"), codigo);
    exibirLog(QStringLiteral("Configurando a Inserção do Condutor..."));
    if (condutor.IsEmpty()) {
        exibirLog(QStringLiteral("Condutor ") + codigo.toString() + QStringLiteral("não localizado..."), ui::clRed);
        return;
    }
    db::Dataset& selecao = *Q_MDFeSelecionado;
    selecao.Close();
    selecao.Open();
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        if (selecao.FieldByName(QStringLiteral("SITUACAO_MDFE")).AsString() != QLatin1String("A")) {
            ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação \"Autorizada\"!"),
                           ui::mtWarning, ui::mbOK);
            RichProgresso->Clear();
            break;
        }
        const double idMdfe = selecao.FieldByName(QStringLiteral("ID_MDFE")).AsFloat();
        std::optional<db::TransactionGuard> transacao;
        try {
            exibirLog(QStringLiteral("Configurando a Inserção do Condutor..."));
            transacao.emplace(BaseDados());
            db::Dataset& q = abrirPorMDFe(*this, Q_EncerramentoMDFe, "Q_EncerramentoMDFe", sqlEncerramento(), idMdfe);
            // Each inclusion is an event of its own: the authority refuses a sequence it has seen.
            const int sequencia = db::Query::scalar(BaseDados(),
                                                    QStringLiteral("SELECT NVL(MAX(SEQUENCIA_EVENTO), 0) + 1 FROM ZORVA_FIS.MDFE_MOTORISTA "
                                                                   "WHERE ID_MDFE = :id"),
                                                    {{QStringLiteral("id"), qint64(idMdfe)}})
                                      .toInt();
            const RequisicaoManager pedido = CatalogoManager::incluiCondutorMDFe(
                evento(q, sequencia), condutor.FieldByName(QStringLiteral("NOME")).AsString(),
                condutor.FieldByName(QStringLiteral("CPF_CNPJ")).AsString());
            // The row goes in first, inside the event's transaction: a write that fails sends
            // nothing, so the retry sends the same sequence the authority has not seen yet.
            gravarCondutorMDFe(condutor, idMdfe, sequencia);
            exibirLog(QStringLiteral("Carregando dados Condutor..."));
            exibirLog(QStringLiteral("Recebendo Retorno..."));
            validaException(IdHTTP1.executar(pedido));
            transacao->commit();
        } catch (const std::exception& e) {
            avisarErroEvento(QStringLiteral("a Inserção do Condutor da MDFe"));
            transacao.reset();
            throw std::runtime_error(e.what());
        }
    }
}

void TF_eDoc::gravarCondutorMDFe(db::Dataset& condutor, double idMdfe, int sequencia)
{
    db::Connection& c = BaseDados();
    db::Query::run(c,
                   QStringLiteral("INSERT INTO ZORVA_FIS.MDFE_MOTORISTA (ID_MDFE_MOTORISTA, ID_MDFE, ID_ENTIDADE, NOME, CPF, "
                                  "SEQUENCIA_EVENTO) VALUES (ZORVA_FIS.SQ_MDFE_MOTORISTA.NEXTVAL, :id, :entidade, :nome, :cpf, "
                                  ":sequencia)"),
                   {{QStringLiteral("id"), qint64(idMdfe)},
                    {QStringLiteral("entidade"), condutor.FieldByName(QStringLiteral("ID_ENTIDADE")).Value()},
                    {QStringLiteral("nome"), condutor.FieldByName(QStringLiteral("NOME")).AsString()},
                    {QStringLiteral("cpf"), condutor.FieldByName(QStringLiteral("CPF_CNPJ")).AsString()},
                    {QStringLiteral("sequencia"), sequencia}});
}

// ---- E-mail ----

bool TF_eDoc::verificaSelecaoReenviarEmailMDFe(db::Dataset& selecao)
{
    return conferirSelecao(selecao, {QStringLiteral("A"), QStringLiteral("C")}, QStringLiteral("Para a(s) mdfe(s) "),
                           QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de MDFes "
                                          "Autorizadas ou Canceladas! "));
}

void TF_eDoc::gerenciaReenvioEmailsMDFe(db::Dataset& selecao)
{
    QList<std::tuple<QString, double, QString>> mdfes;
    for (selecao.First(); !selecao.Eof(); selecao.Next())
        mdfes << std::tuple{selecao.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString(),
                            selecao.FieldByName(QStringLiteral("ID_MDFE")).AsFloat(),
                            selecao.FieldByName(QStringLiteral("NUMERO_MDFE")).AsString()};
    for (const auto& [chave, idMdfe, numero] : mdfes)
        enviarEmailMDFe(chave, idMdfe, numero);
}

void TF_eDoc::enviarEmailMDFe(const QString& chave, double idMdfe, const QString& numero)
{
    CatalogoManager::EmailDocumento email;
    email.chave = chave;
    email.assunto = QStringLiteral("Envio de Manifesto Eletrônico de Documentos Fiscais");
    email.texto = QStringLiteral("Segue em anexo o XML e o PDF do Manifesto Eletrônico de Documentos Fiscais");
    email.anexaPDF = QStringLiteral("1");
    try {
        exibirLog(QStringLiteral("Configurando envio de email..."));
        exibirLog(QStringLiteral("Carregando parâmetros..."));
        db::Dataset& enderecos = abrirPorMDFe(*this, Q_MDFeEmail, "Q_MDFeEmail", QString::fromUtf8(kSqlEmail), idMdfe);
        QStringList destinatarios;
        for (enderecos.First(); !enderecos.Eof(); enderecos.Next())
            destinatarios << enderecos.FieldByName(QStringLiteral("EMAIL")).AsString();
        for (const QString& destinatario : destinatarios) {
            email.destinatario = destinatario;
            exibirLog(QStringLiteral("Enviando email..."));
            const QString resposta = IdHTTP1.executar(CatalogoManager::emailMDFe(email));
            exibirLog(QStringLiteral("Recuperando retorno..."));
            validaException(resposta);
            exibirLog(QString(resposta).remove(QStringLiteral("OK,")) + QStringLiteral("! MDFe: ") + numero
                          + QStringLiteral(" ! Destinatário :") + destinatario,
                      ui::clGreen);
        }
    } catch (const std::exception& e) {
        habilitarBotoes(true, false);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

// ---- XML export ----

bool TF_eDoc::verificaSelecaoExportaXMLMDFe(db::Dataset& selecao)
{
    return conferirSelecao(selecao, {QStringLiteral("A"), QStringLiteral("C")}, QStringLiteral("O(s) MDFe(s) "),
                           QStringLiteral(" selecionado(s) não podem ser exportados! Somente é permitido exportar XML de MDFes "
                                          "Autorizados ou Cancelados! "));
}

void TF_eDoc::exportarXMLMDFe(const QString& chave, const QString& pasta)
{
    try {
        exibirLog(QStringLiteral("Recuperando XML"));
        const QByteArray xml = IdHTTP1.executarBytes(CatalogoManager::xml(TipoDocumentoManager::MDFe, chave));
        validaException(QString::fromUtf8(xml));
        // The key names the file: only its digits, so no stored text can lead the file elsewhere.
        // The XML is kept as the bytes received: its declared encoding stays true.
        QSaveFile arquivo(QDir(pasta).filePath(NomeArquivoDocumento(chave, QStringLiteral(".xml"))));
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(xml) != xml.size() || !arquivo.commit())
            throw std::runtime_error(arquivo.errorString().toStdString());
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Problemas ao exportar XML!\n") + QString::fromUtf8(e.what());
        ui::MessageDlg(texto, ui::mtError, ui::mbOK);
        habilitarBotoes(true, false);
        throw std::runtime_error(texto.toStdString());
    }
}

// ---- Preview and print ----

namespace {

bool imprimivel(db::Dataset& selecao)
{
    const QString s = selecao.FieldByName(QStringLiteral("SITUACAO_MDFE")).AsString();
    return s == QLatin1String("E") || s == QLatin1String("A") || s == QLatin1String("C")
           || selecao.FieldByName(QStringLiteral("FORMA_EMISSAO")).AsInteger() != 1;
}

const QString kNaoImpressos = QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!");

} // namespace

void TF_eDoc::previewMDFe()
{
    habilitarBotoes(false, false);
    const auto liga = qScopeGuard([this] { habilitarBotoes(true, false); });
    db::Dataset& selecao = *selecionarMDFe();
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), ui::mtWarning, ui::mbOK);
        return;
    }
    QStringList naoImpressos;
    QList<PDFManager> documentos;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const QString numero = selecao.FieldByName(QStringLiteral("NUMERO_MDFE")).AsString();
        if (!imprimivel(selecao)) {
            naoImpressos << numero;
            continue;
        }
        const QString chave = selecao.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString();
        documentos << PDFManager{QStringLiteral("MDFe ") + numero, CatalogoManager::imprimeEndereco(TipoDocumentoManager::MDFe, chave),
                                 NomeArquivoDocumento(chave, QStringLiteral(".pdf")), QString()};
    }
    if (documentos.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Os Documentos ") + naoImpressos.join(QStringLiteral(", ")) + kNaoImpressos, ui::mtWarning,
                       ui::mbOK);
        return;
    }
    // A PDF that does not arrive is logged in red by the download, and nothing is shown.
    const QString mesclado = mesclarPDFsManager(
        documentos, QStringLiteral("MDFe") + ui::Now().toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".pdf"));
    if (!naoImpressos.isEmpty())
        ui::MessageDlg(QStringLiteral("Os Documentos ") + naoImpressos.join(QStringLiteral(", ")) + kNaoImpressos
                           + (mesclado.isEmpty() ? QString() : QStringLiteral("\nOS outros Documentos Selecionados foram impressos!")),
                       ui::mtWarning, ui::mbOK);
    if (!mesclado.isEmpty())
        AbreArquivoOuAvisa(mesclado);
}

void TF_eDoc::imprimirMDFe()
{
    habilitarBotoes(false, false);
    const auto liga = qScopeGuard([this] { habilitarBotoes(true, false); });
    db::Dataset& selecao = *selecionarMDFe();
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), ui::mtWarning, ui::mbOK);
        return;
    }
    QStringList naoImpressos;
    int impressos = 0;
    const QString impressora = impressoraEDoc().toString();
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        if (!imprimivel(selecao)) {
            naoImpressos << selecao.FieldByName(QStringLiteral("NUMERO_MDFE")).AsString();
            continue;
        }
        validaException(IdHTTP1.executar(CatalogoManager::imprimeImpressora(
            TipoDocumentoManager::MDFe, selecao.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString(), impressora)));
        ++impressos;
    }
    const QString recusa = QStringLiteral("Os Documentos ") + naoImpressos.join(QStringLiteral(", ")) + kNaoImpressos;
    if (impressos == 0)
        ui::MessageDlg(recusa, ui::mtWarning, ui::mbOK);
    else if (!naoImpressos.isEmpty())
        ui::MessageDlg(recusa + QStringLiteral("\nOS outros Documentos Selecionados foram impressos!"), ui::mtWarning, ui::mbOK);
    else
        ui::MessageDlg(QStringLiteral("Documentos impressos na impressora padrão!"), ui::mtInformation, ui::mbOK);
}

// ---- Observations ----

bool TF_eDoc::verificaSelecaoObservacaoMDFe(db::Dataset& selecao)
{
    int selecionados = 0;
    const QStringList numeros = recusados(selecao, {QStringLiteral("D")}, selecionados);
    if (selecionados == 0) {
        ui::MessageDlg(QStringLiteral("Selecione um mdfe para prosseguir!"), ui::mtWarning, ui::mbOK);
        return false;
    }
    if (!numeros.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Somente é permitido alterar observações de MDFe em digitaçao!"), ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

void TF_eDoc::btnObservacaoMDFeClick(QObject*)
{
    db::Dataset& selecao = *selecionarMDFe();
    if (!verificaSelecaoObservacaoMDFe(selecao))
        throw ui::Abort();
    selecao.First();
    abrirObservacoes(QVariant(), QVariant(), selecao.FieldByName(QStringLiteral("ID_MDFE")).Value());
    exibirObservacoes();
}

} // namespace zorva
