// The print, preview, e-mail, XML export and voiding buttons: each chooses by the page in view,
// and the CT-e road of each (the manager prints the DACTE on its printer, answers the address of
// its PDF, e-mails it with its XML and gives its XML). CT-es not yet authorised are previewed in
// the local conference reports (eDoc/DacteConferencia.cpp).
#include "edoc/dialogs/Inutilizacao.h"
#include "edoc/services/ServicosDocumentos.h"
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/office/OfficeError.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Preview.h"
#include "shell/U_Rotinas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zorva {

namespace {

const char* const kSqlEmail =
    "SELECT e.id_entidade, e.email, e.tipo_mail\n"
    "  FROM ZORVA_VEN.ENTIDADE_EMAIL e\n"
    " WHERE e.id_entidade = :id_entidade\n"
    "   AND e.tipo_mail = 'FA'\n"
    " GROUP BY e.id_entidade, e.email, e.tipo_mail\n"
    " ORDER BY e.email";

// The entity and name that receive a CT-e's e-mail, by the payer's role.
#define EDOC_PAPEL_TOMADOR(sufixo, outro)                                                                   \
    "SELECT CASE c.tomador_papel WHEN 0 THEN c.remetente_" sufixo " WHEN 1 THEN c.expedidor_" sufixo        \
    "       WHEN 2 THEN c.recebedor_" sufixo " WHEN 3 THEN c.destinatario_" sufixo " WHEN 4 THEN c.tomador_" sufixo \
    "       ELSE " outro " END FROM ZORVA_FIS.CTE c WHERE c.id_cte = :id_cte"
const char* const kSqlEntidadeEmail = EDOC_PAPEL_TOMADOR("id_entidade", "0");
const char* const kSqlNomeEmail = EDOC_PAPEL_TOMADOR("razao_social", "''");
#undef EDOC_PAPEL_TOMADOR

QString texto(const db::Dataset& q, const char* campo)
{
    return q.FieldByName(QString::fromLatin1(campo)).AsString();
}

QString numeroDocumento(const db::Dataset& q)
{
    return QString::number(q.FieldByName(QStringLiteral("numero_documento")).AsInteger());
}

bool autorizadaOuCancelada(const db::Dataset& q)
{
    const QString situacao = texto(q, "situacao");
    return situacao == QLatin1String("A") || situacao == QLatin1String("C");
}

int formaEmissao(const db::Dataset& q)
{
    return q.FieldByName(QStringLiteral("forma_emissao")).AsInteger();
}

QString agora()
{
    return ui::Interaction::instance().now().toString(QStringLiteral("ddMMyyyyHHmmss"));
}

} // namespace

void TF_eDoc::ligaImpressao()
{
    btnImprime->OnClick = ui::handler(this, &TF_eDoc::imprimeFacade);
    btnPreview->OnClick = ui::handler(this, &TF_eDoc::previewFacade);
    btnReenvia->OnClick = ui::handler(this, &TF_eDoc::btnReenviaClick);
    btnExporta->OnClick = ui::handler(this, &TF_eDoc::exportarXmlFacade);
    btnInutiliza->OnClick = ui::handler(this, &TF_eDoc::inutilizarFacade);
    btnDocumentos->OnClick = ui::handler(this, &TF_eDoc::btnDocumentosClick);
    BtnCertificados->OnClick = ui::handler(this, &TF_eDoc::BtnCertificadosClick);
    BtnMonitoramento->OnClick = ui::handler(this, &TF_eDoc::BtnMonitoramentoClick);
    btnTermoCompromisso->OnClick = ui::handler(this, &TF_eDoc::btnTermoCompromissoClick);
    Q_email = CriaConsultaTela(this, QStringLiteral("Q_email"), QString::fromUtf8(kSqlEmail));
    imprimirRelatorioDireto = [](report::Report& relatorio) { relatorio.print(report::PrinterOptions{}); };
    criarDacteConferencia();
    criarCartaFrete();
    // The files of documents go with the screen.
    const auto fechar = OnClose;
    OnClose = [this, fechar](QObject* sender, ui::TCloseAction& acao) {
        if (fechar)
            fechar(sender, acao);
        removerArquivosTemporarios();
    };
}

void TF_eDoc::removerArquivosTemporarios()
{
    for (const QString& arquivo : std::as_const(arquivosTemporarios))
        QFile::remove(arquivo);
    arquivosTemporarios.clear();
    pastaTemporaria_.reset();
}

QString TF_eDoc::impressoraSelecionada() const
{
    if (CheckUtilizaImpressaoEdoc->isChecked() && ComboBoxImpressoras->ItemIndex() > 0)
        return ComboBoxImpressoras->Text();
    return {};
}

namespace {

// The CT-e road serves the CT-e page and the trip page.
bool paginaCTe(const TF_eDoc& tela)
{
    return tela.verificaPaginaCTe() || tela.PageControl1->ActivePage() == tela.TabSheetViagem;
}

// Buttons off while a dispatcher's branch works, on again afterwards, also after an error.
void comBotoes(TF_eDoc& tela, const std::function<void()>& ramo)
{
    tela.habilitarBotoes(false, false);
    try {
        ramo();
    } catch (...) {
        tela.habilitarBotoes(true, false);
        throw;
    }
    tela.habilitarBotoes(true, false);
}

void avisoSemSelecao()
{
    ui::MessageDlg(QStringLiteral("Nenhum Documento Selecionado para ser Impresso!"), ui::mtWarning, ui::mbOK);
}

} // namespace

// ---- Print ----

void TF_eDoc::imprimeFacade()
{
    if (paginaCTe(*this))
        comBotoes(*this, [this] { imprimirCTe(); });
    else if (verificaPaginaMDFe())
        comBotoes(*this, [this] { imprimirMDFe(); });
    else
        comBotoes(*this, [this] {
            // The invoice pages end quietly on any error.
            try {
                imprimirNFe();
            } catch (const std::exception&) {
            }
        });
}

void TF_eDoc::imprimirCTe()
{
    db::Dataset& selecao = *selecionarCTe();
    if (selecao.IsEmpty()) {
        avisoSemSelecao();
        return;
    }
    QStringList naoImpressos;
    int impressos = 0;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        // Issued in a contingency mode it prints before its authorisation.
        if (!autorizadaOuCancelada(selecao) && formaEmissao(selecao) == 1) {
            naoImpressos << numeroDocumento(selecao);
            continue;
        }
        validaException(IdHTTP1.executar(CatalogoManager::imprimeCTe(texto(selecao, "chave_acesso"))));
        ++impressos;
    }
    const QString naoAutorizados = QStringLiteral("Os Documentos ") + naoImpressos.join(QStringLiteral(", "))
                                   + QStringLiteral(" não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!");
    if (!naoImpressos.isEmpty() && impressos == 0)
        ui::MessageDlg(naoAutorizados, ui::mtWarning, ui::mbOK);
    else if (!naoImpressos.isEmpty())
        ui::MessageDlg(naoAutorizados + QLatin1Char('\n') + QStringLiteral("OS outros Documentos Selecionados foram impressos!"),
                       ui::mtWarning, ui::mbOK);
    else
        ui::MessageDlg(QStringLiteral("Documentos impressos na impressora padrão!"), ui::mtInformation, ui::mbOK);
}

// ---- Preview ----

void TF_eDoc::previewFacade()
{
    try {
        if (paginaCTe(*this))
            previewCTe();
        else if (verificaPaginaMDFe())
            previewMDFe();
        else if (verificaPaginaNFSe())
            visualizarNFSe();
        else
            visualizarNFe();
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

QString TF_eDoc::baixarPDFManager(const RequisicaoManager& requisicao, const QString& nomeArquivo)
{
    const QString endereco = IdHTTP1.executar(requisicao).trimmed();
    validaException(endereco);
    const QString arquivo = GetNomeDiretorioTemp() + nomeArquivo;
    arquivosTemporarios << arquivo;
    baixarArquivoManager(endereco, arquivo);
    QFile baixado(arquivo);
    if (!baixado.open(QIODevice::ReadOnly) || !baixado.read(5).startsWith("%PDF-")) {
        baixado.close();
        QFile::remove(arquivo);
        throw std::runtime_error(QStringLiteral("O arquivo recebido de %1 não é um PDF.").arg(endereco).toStdString());
    }
    return arquivo;
}

QString TF_eDoc::mesclarPDFsManager(const QList<PDFManager>& documentos, const QString& nomeMesclado)
{
    QStringList arquivos;
    for (const PDFManager& documento : documentos) {
        if (!documento.aviso.isEmpty())
            exibirLog(documento.aviso);
        try {
            arquivos << baixarPDFManager(documento.requisicao, documento.nomeArquivo);
        } catch (const ui::Abort&) {
            throw;
        } catch (const std::exception& e) {
            // A document that did not arrive leaves the set incomplete: nothing is shown.
            exibirLog(documento.rotulo + QStringLiteral(": ") + QString::fromUtf8(e.what()), ui::clRed);
            return {};
        }
        ui::Interaction::instance().processEvents();
    }
    if (arquivos.isEmpty())
        return {};
    try {
        const QString mesclado = MesclaPDFs(arquivos, nomeMesclado, GetNomeDiretorioTemp());
        arquivosTemporarios << mesclado;
        return mesclado;
    } catch (const office::OfficeError& e) {
        // The merge names the file it could not read: the message names its document.
        QString texto = QString::fromUtf8(e.what());
        for (qsizetype i = 0; i < arquivos.size(); ++i)
            if (texto.contains(QFileInfo(arquivos[i]).fileName())) {
                texto = documentos[i].rotulo + QStringLiteral(": ") + texto;
                break;
            }
        exibirLog(texto, ui::clRed);
        return {};
    }
}

void TF_eDoc::previewCTe()
{
    LimpaClausulaIn(5);
    LimpaClausulaIn(25);
    habilitarBotoes(false, false);
    vContadorDacte = 0;
    try {
        db::Dataset& selecao = *selecionarCTe();
        if (selecao.IsEmpty()) {
            avisoSemSelecao();
            throw ui::Abort();
        }
        QList<PDFManager> documentos;
        for (selecao.First(); !selecao.Eof(); selecao.Next()) {
            const double id = selecao.FieldByName(QStringLiteral("id_cte")).AsFloat();
            // Not yet issued (FS-DA is printed by the manager): the local conference print.
            if (!autorizadaOuCancelada(selecao) && formaEmissao(selecao) != 5) {
                GravaClausulaIn(selecao.FieldByName(QStringLiteral("documento_manual")).AsInteger() != 0 ? 25 : 5, id);
                continue;
            }
            const QString chave = texto(selecao, "chave_acesso");
            documentos << PDFManager{QStringLiteral("CTe ") + numeroDocumento(selecao),
                                     CatalogoManager::imprimeUrl(TipoDocumentoManager::CTe, chave),
                                     NomeArquivoDocumento(chave, QStringLiteral(".pdf")),
                                     QString()};
        }
        if (const QString mesclado = mesclarPDFsManager(documentos, QStringLiteral("Dactes") + agora() + QStringLiteral(".pdf"));
            !mesclado.isEmpty())
            AbreArquivoOuAvisa(mesclado);
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    habilitarBotoes(true, false);
    vContadorDacte = 0;

    abrirDacteConferencia(0);
    if (!Q_DacteConferencia->IsEmpty()) {
        habilitarBotoes(false, false);
        try {
            MostraRelatorio(*DacteConferencia, this);
        } catch (...) {
            habilitarBotoes(true, false);
            throw;
        }
        habilitarBotoes(true, false);
    }
    abrirDacteConferencia(1);
    if (!Q_DacteConferencia->IsEmpty()) {
        habilitarBotoes(false, false);
        try {
            MostraRelatorio(*ppRCT, this);
        } catch (...) {
            habilitarBotoes(true, false);
            throw;
        }
    }
    habilitarBotoes(true, false);
}

// ---- E-mail ----

void TF_eDoc::reenviarEmailFacade()
{
    auto perguntar = [](const char* pergunta) {
        return ui::MessageDlg(QString::fromUtf8(pergunta), ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
    };
    try {
        if (verificaPaginaMDFe()) {
            db::Dataset& selecao = *selecionarMDFe();
            if (verificaSelecaoReenviarEmailMDFe(selecao) && perguntar("Deseja reenviar o email da MDFe?")) {
                RichProgresso->Clear();
                habilitarBotoes(false, false);
                gerenciaReenvioEmailsMDFe(selecao);
            }
        } else if (paginaCTe(*this)) {
            db::Dataset& selecao = *selecionarCTe();
            if (verificaSelecaoReenviarEmailCTe(selecao) && perguntar("Deseja reenviar o email da CTe?")) {
                RichProgresso->Clear();
                habilitarBotoes(false, false);
                gerenciaReenvioEmailsCte(selecao);
            }
        } else if (verificaPaginaNFSe()) {
            gerenciaReenvioemailsNFSe(*selecionarNFSe());
        } else {
            db::Dataset& selecao = *selecionarNFe();
            if (verificaSelecaoReenviarEmail(selecao) && perguntar("Deseja reenviar o email da nota Fiscal eletrônica?")) {
                RichProgresso->Clear();
                habilitarBotoes(false, false);
                gerenciaReenvioemails(selecao);
            }
            if (Q_Parametros->Active() && Q_Parametros->FieldByName(QStringLiteral("enviar_email_boleto")).AsInteger() == 1
                && perguntar("Deseja reenviar o email dos boletos das nota Fiscal eletrônica?")) {
                RichProgresso->Clear();
                habilitarBotoes(false, false);
                gerarBoletosLocais(*selecionarNFe(), opReenviar);
            }
        }
    } catch (...) {
        habilitarBotoes(true, false);
        throw;
    }
    habilitarBotoes(true, false);
}

namespace {

// The documents of the selection, from its current row, that are neither authorised nor
// cancelled (an empty state counts as other); false with the warning when there are any or
// when nothing is selected.
bool verificaAutorizadasOuCanceladas(db::Dataset& selecao, const QString& inicio, const QString& fim)
{
    QStringList outras;
    int total = 0;
    for (; !selecao.Eof(); selecao.Next()) {
        ++total;
        const QString situacao = selecao.FieldByName(QStringLiteral("situacao")).AsString();
        if (!situacao.startsWith(QLatin1Char('A')) && !situacao.startsWith(QLatin1Char('C')))
            outras << numeroDocumento(selecao);
    }
    if (!outras.isEmpty()) {
        ui::MessageDlg(inicio + outras.join(QLatin1Char(',')) + fim, ui::mtWarning, ui::mbOK);
        return false;
    }
    if (total == 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Selecione uma CTe para prosseguir! "), ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

} // namespace

bool TF_eDoc::verificaSelecaoReenviarEmailCTe(db::Dataset& selecao)
{
    return verificaAutorizadasOuCanceladas(
        selecao, QStringLiteral("Para a(s) cte(s) "),
        QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de CTes "
                       "Autorizadas ou Canceladas! "));
}

void TF_eDoc::gerenciaReenvioEmailsCte(db::Dataset& selecao)
{
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const QVariant id = qint64(selecao.FieldByName(QStringLiteral("id_cte")).AsFloat());
        const double entidade =
            db::Query::scalar(BaseDados(), QString::fromUtf8(kSqlEntidadeEmail), {{QStringLiteral("id_cte"), id}}).toDouble();
        const QString nome =
            db::Query::scalar(BaseDados(), QString::fromUtf8(kSqlNomeEmail), {{QStringLiteral("id_cte"), id}}).toString();
        reenviarEmailCTe(texto(selecao, "chave_acesso"), nome, numeroDocumento(selecao), entidade);
    }
}

void TF_eDoc::reenviarEmailCTe(const QString& chave, const QString& nome, const QString& numero, double idEntidade)
{
    CatalogoManager::EmailDocumento email;
    email.chave = chave;
    email.assunto = QStringLiteral("Envio de Conhecimento Transporte Eletrônico CT-e: ") + numero;
    email.texto = QStringLiteral("Segue em anexo o XML e o PDF do Conhecimento Transporte Eletrônico");
    email.anexaPDF = QStringLiteral("1");
    try {
        exibirLog(QStringLiteral("Configurando envio de email..."));
        exibirLog(QStringLiteral("Carregando parâmetros..."));
        Q_email->Close();
        Q_email->ParamByName(QStringLiteral("id_entidade")).SetAsFloat(idEntidade);
        Q_email->Open();
        if (Q_email->IsEmpty()) {
            exibirLog(QStringLiteral("Não existe email cadastrado para destinatário: ") + nome + QStringLiteral(", cte :") + numero,
                      ui::clRed);
            return;
        }
        for (Q_email->First(); !Q_email->Eof(); Q_email->Next()) {
            email.destinatario = Q_email->FieldByName(QStringLiteral("email")).AsString();
            exibirLog(QStringLiteral("Enviando email..."));
            QString retorno = IdHTTP1.executar(CatalogoManager::emailCTe(email));
            exibirLog(QStringLiteral("Recuperando retorno..."));
            validaException(retorno);
            // Only an answer that begins with "OK," says that the e-mail went out.
            if (!retorno.trimmed().startsWith(QStringLiteral("OK,")))
                throw std::runtime_error(
                    (QStringLiteral("Falha no envio do email da CTe ") + numero + QStringLiteral(": ") + retorno).toStdString());
            exibirLog(retorno.remove(QStringLiteral("OK,")) + QStringLiteral("! CTe: ") + numero + QStringLiteral(" ! Destinatário :")
                          + nome,
                      ui::clGreen);
        }
    } catch (const std::exception& e) {
        habilitarBotoes(true, false);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

// ---- XML export ----

void TF_eDoc::exportarXmlFacade()
{
    try {
        db::Dataset* selecao = nullptr;
        bool valida = false;
        if (verificaPaginaMDFe()) {
            selecao = selecionarMDFe();
            valida = verificaSelecaoExportaXMLMDFe(*selecao);
        } else if (paginaCTe(*this)) {
            selecao = selecionarCTe();
            valida = verificaSelecaoExportaXMLCTe(*selecao);
        } else {
            selecao = selecionarNFe();
            valida = verificaSelecaoExportaXml(*selecao);
        }
        if (!valida)
            throw ui::Abort();
        if (ui::MessageDlg(QStringLiteral("Deseja realmente Exportar o XML?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            throw ui::Abort();
        habilitarBotoes(false, false);
        const QString pasta = ui::Interaction::instance().selectFolder(QString());
        if (pasta.isEmpty())
            throw ui::Abort();
        RichProgresso->Clear();
        gerenciaExportacao(*selecao, pasta);
        exibirLog(QString(), ui::clGreen);
        exibirLog(QStringLiteral("Xml gerado com Sucesso no caminho: ") + pasta, ui::clGreen);
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QStringLiteral(" "), ui::clRed);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    habilitarBotoes(true, false);
}

bool TF_eDoc::verificaSelecaoExportaXMLCTe(db::Dataset& selecao)
{
    return verificaAutorizadasOuCanceladas(selecao, QStringLiteral("A(s) CTe(s) "),
                                           QStringLiteral(" selecionada(s) não podem ser exportadas! Somente é permitido "
                                                          "exportar XML de CTes Autorizadas ou Canceladas! "));
}

void TF_eDoc::gerenciaExportacao(db::Dataset& selecao, const QString& pasta)
{
    const bool mdfe = verificaPaginaMDFe();
    const bool cte = paginaCTe(*this);
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const QString chave = texto(selecao, "chave_acesso");
        if (mdfe)
            exportarXMLMDFe(chave, pasta);
        else if (cte)
            exportarXmlCTe(chave, pasta);
        else
            exportarXMLNFe(chave, pasta, selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
    }
}

void TF_eDoc::exportarXmlCTe(const QString& chave, const QString& pasta)
{
    exibirLog(QStringLiteral("Recuperando XML"));
    try {
        if (!Q_Parametros->Active())
            Q_Parametros->Open();
        const QByteArray xml = IdHTTP1.executarBytes(CatalogoManager::xmlCTe(
            Q_Parametros->FieldByName(QStringLiteral("edoc_grupo")).AsString(),
            Q_Parametros->FieldByName(QStringLiteral("cnpj")).AsString(), chave));
        validaException(QString::fromUtf8(xml));
        // The XML is stored as the manager gave it: its bytes and its own encoding.
        const QString arquivo = QDir(pasta).filePath(NomeArquivoDocumento(chave, QStringLiteral(".xml")));
        QSaveFile saida(arquivo);
        if (!saida.open(QIODevice::WriteOnly) || saida.write(xml) != xml.size() || !saida.commit())
            throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                         .arg(QDir::toNativeSeparators(arquivo), saida.errorString())
                                         .toStdString());
    } catch (const std::exception& e) {
        const QString mensagem = QStringLiteral("Problemas ao exportar XML!\n") + QString::fromUtf8(e.what());
        ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
        habilitarBotoes(true, false);
        throw std::runtime_error(mensagem.toStdString());
    }
}

// ---- Voiding ----

void TF_eDoc::inutilizarFacade()
{
    RichProgresso->Clear();
    if (verificaPaginaMDFe())
        ui::MessageDlg(QStringLiteral("Falta Desenvolver!"), ui::mtWarning, ui::mbOK);
    else if (paginaCTe(*this))
        abrirInutilizacaoCTe(this);
    else
        abrirInutilizacaoEDoc(this, verificaPaginaNFSe() ? 1 : 0);
}

} // namespace zorva
