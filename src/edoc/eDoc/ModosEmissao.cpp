// Emission modes, contingency and service status: the group "Gerenciador e-Doc" with the mode
// selector and the service labels, the contingency reasons, the mode change, the status request
// with its lock timer, the probe at show time, the failure panel and the certificate banner.
#include "edoc/eDoc/U_eDoc.h"
#include "cte/U_CteApoio.h"
#include "edoc/manager/StatusManager.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

// The status button's lock: 180 seconds after a status request.
constexpr int kIntervaloStatus = 180000;

} // namespace

void TF_eDoc::CriaModosEmissao(QWidget* pai)
{
    QVBoxLayout& coluna = FormColumn(*this);
    Panel1 = new ui::TPanel(pai, QStringLiteral("Panel1"));
    QWidget* painel = Panel1;
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);

    GroupBoxEdoc = new ui::TGroupBox(painel, QStringLiteral("GroupBoxEdoc"), QStringLiteral("Gerenciador e-Doc"));
    auto* grade = new QGridLayout(GroupBoxEdoc);
    lblAmbiente = new ui::TLabel(GroupBoxEdoc, QStringLiteral("lblAmbiente"));
    comboModo = new ui::TComboBox(GroupBoxEdoc, QStringLiteral("comboModo"));
    comboModo->setItems({QStringLiteral("Normal"), QStringLiteral("FS-DA"), QStringLiteral("SCAN"), QStringLiteral("EPEC")});
    btnAtualizaStatus->setParent(GroupBoxEdoc);
    lblSefaz = new ui::TLabel(GroupBoxEdoc, QStringLiteral("lblSefaz"));
    lblScan = new ui::TLabel(GroupBoxEdoc, QStringLiteral("lblScan"));
    grade->addWidget(new ui::TLabel(GroupBoxEdoc, QStringLiteral("LBLAmbiente"), QStringLiteral("Ambiente:")), 0, 0);
    grade->addWidget(lblAmbiente, 0, 1);
    grade->addWidget(new ui::TLabel(GroupBoxEdoc, QStringLiteral("LBLModo"), QStringLiteral("Modo:")), 1, 0);
    grade->addWidget(comboModo, 1, 1);
    grade->addWidget(btnAtualizaStatus, 1, 2);
    grade->addWidget(new ui::TLabel(GroupBoxEdoc, QStringLiteral("LBLSituacao"), QStringLiteral("Situação SEFAZ:")), 2, 0);
    grade->addWidget(lblSefaz, 2, 1, 1, 2);
    grade->addWidget(new ui::TLabel(GroupBoxEdoc, QStringLiteral("LBLScan"), QStringLiteral("Situação SCAN:")), 3, 0);
    grade->addWidget(lblScan, 3, 1, 1, 2);
    GroupBoxMotivoContingencia =
        new ui::TGroupBox(GroupBoxEdoc, QStringLiteral("GroupBoxMotivoContingencia"), QStringLiteral("Motivo Contingência"));
    auto* motivo = new QVBoxLayout(GroupBoxMotivoContingencia);
    ComboBoxMotivoContingencia = new ui::TComboBox(GroupBoxMotivoContingencia, QStringLiteral("ComboBoxMotivoContingencia"));
    motivo->addWidget(ComboBoxMotivoContingencia);
    GroupBoxMotivoContingencia->setVisible(false);
    grade->addWidget(GroupBoxMotivoContingencia, 4, 0, 1, 3);
    CheckUtilizaImpressaoEdoc =
        new ui::TCheckBox(GroupBoxEdoc, QStringLiteral("CheckUtilizaImpressaoEdoc"), QStringLiteral("Utilizar Gerenciador eDoc"));
    ComboBoxImpressoras = new ui::TComboBox(GroupBoxEdoc, QStringLiteral("ComboBoxImpressoras"));
    ComboBoxImpressoras->setVisible(false);
    grade->addWidget(CheckUtilizaImpressaoEdoc, 5, 0, 1, 2);
    grade->addWidget(ComboBoxImpressoras, 6, 0, 1, 3);
    CheckUtilizaImpressaoEdoc->OnClick = ui::handler(this, &TF_eDoc::CheckUtilizaImpressaoEdocClick);
    linha->addWidget(GroupBoxEdoc);

    GroupBoxProgresso = new ui::TGroupBox(painel, QStringLiteral("GroupBoxProgresso"), QStringLiteral("Progresso"));
    auto* progresso = new QVBoxLayout(GroupBoxProgresso);
    coluna.removeWidget(RichProgresso);
    RichProgresso->setParent(GroupBoxProgresso);
    progresso->addWidget(RichProgresso);
    linha->addWidget(GroupBoxProgresso, 1);

    pnlStatusComunicacaoManager = new ui::TPanel(painel, QStringLiteral("pnlStatusComunicacaoManager"));
    auto* falha = new QVBoxLayout(pnlStatusComunicacaoManager);
    MemoMensagemFalhaComunicacao = new ui::TMemo(pnlStatusComunicacaoManager, QStringLiteral("MemoMensagemFalhaComunicacao"));
    MemoMensagemFalhaComunicacao->setReadOnly(true);
    MemoMensagemFalhaComunicacao->setStyleSheet(QStringLiteral("color: red;"));
    falha->addWidget(MemoMensagemFalhaComunicacao);
    pnlStatusComunicacaoManager->setVisible(false);
    linha->addWidget(pnlStatusComunicacaoManager, 1);
    coluna.addWidget(painel);

    TimerAtualizaStatus = new ui::TTimer(this, QStringLiteral("TimerAtualizaStatus"));
    TimerAtualizaStatus->setInterval(kIntervaloStatus);
    TimerAtualizaStatus->OnTimer = ui::handler(this, &TF_eDoc::TimerAtualizaStatusTimer);
    TimerAtualizaStatus->setEnabled(true);

    comboModo->OnCloseUp = ui::handler(this, &TF_eDoc::comboModoCloseUp);
    btnAtualizaStatus->OnClick = ui::handler(this, &TF_eDoc::btnAtualizaStatusClick);
}

// ---- Modes ----

void TF_eDoc::carregarModosCTe()
{
    comboModo->setItems({QStringLiteral("Normal"), QStringLiteral("FS-DA"), QStringLiteral("SVC-RS"), QStringLiteral("SVC-SP")});
    comboModo->setItemIndex(0);
    comboModo->setItemGreyed(1, !vPermiteContigenciaFSDA);
}

TFormaEmissao TF_eDoc::formaEmissaoCTe() const
{
    switch (comboModo->ItemIndex()) {
    case 1:
        return {5, QStringLiteral("FS-DA"), {}};
    case 2:
        return {7, QStringLiteral("SVC-RS"), {}};
    case 3:
        return {8, QStringLiteral("SVC-SP"), {}};
    default:
        return {1, QStringLiteral("Normal"), {}};
    }
}

QString TF_eDoc::motivoContingenciaSelecionado() const
{
    return ComboBoxMotivoContingencia->ItemIndex() < 0 ? QString() : ComboBoxMotivoContingencia->Text();
}

void TF_eDoc::carregarMotivosContingencia(const QString& motivos)
{
    QStringList lista;
    for (const QString& motivo : motivos.split(QLatin1Char(';')))
        if (!motivo.trimmed().isEmpty())
            lista << motivo.trimmed();
    ComboBoxMotivoContingencia->setItems(lista);
    ComboBoxMotivoContingencia->setItemIndex(-1);
}

void TF_eDoc::comboModoCloseUp(QObject*)
{
    if (!vPermiteContigenciaFSDA && comboModo->ItemIndex() == 1 && !verificaPaginaMDFe()) {
        comboModo->setItemIndex(0);
        ui::MessageDlg(QStringLiteral("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais."), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    if (ui::MessageDlg(QStringLiteral("Deseja realmente mudar o Modo de Transmissão?"), ui::mtConfirmation, ui::mbYesNo)
        == ui::mrYes)
        alterarModo();
}

void TF_eDoc::alterarModo()
{
    if (verificaPaginaCTe()) {
        alterarModoCTe(formaEmissaoCTe().descricao);
    } else if (verificaPaginaMDFe()) {
        alterarModoMDFe(formaEmissaoMDFe().descricao);
    } else {
        alterarModoNFe(formaEmissaoSelecionada().descricao);
        HabilitarControleContingenciaEPEC(true);
    }
}

void TF_eDoc::alterarModoCTe(const QString& modo)
{
    try {
        solicitarAlteracaoModo(TipoDocumentoManager::CTe, QString(modo).remove(QLatin1Char('-')).trimmed());
        if (comboModo->ItemIndex() != 1)
            atualizarStatusCTe();
        avisarModoAlterado(modo, modo.toUpper() == QLatin1String("FS-DA"));
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirFalhaAlteracaoModo(e);
    }
}

void TF_eDoc::solicitarAlteracaoModo(TipoDocumentoManager tipo, const QString& nome)
{
    RichProgresso->Clear();
    exibirLog(QStringLiteral("Solicitando alteração de modo ..."));
    const QString resposta = IdHTTP1.executar(CatalogoManager::alteraModo(tipo, nome));
    exibirLog(QStringLiteral("recuperando retorno ..."));
    validaException(resposta);
    validarModo(resposta);
}

void TF_eDoc::avisarModoAlterado(const QString& modo, bool contingencia)
{
    GroupBoxMotivoContingencia->setVisible(contingencia);
    if (contingencia)
        ui::MessageDlg(QStringLiteral("Modo de Emissão alterado com sucesso para Contingência ") + modo
                           + QStringLiteral("\nInforme o Motivo da Contingência."),
                       ui::mtInformation, ui::mbOK);
    else
        ui::MessageDlg(QStringLiteral("Modo de Emissão alterado com sucesso para ") + modo, ui::mtInformation, ui::mbOK);
}

void TF_eDoc::exibirFalhaAlteracaoModo(const std::exception& erro)
{
    ui::MessageDlg(QStringLiteral("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\n")
                       + QString::fromUtf8(erro.what()),
                   ui::mtError, ui::mbOK);
}

void TF_eDoc::validarModo(const QString& retorno)
{
    const qsizetype p = delimitador.isEmpty() ? -1 : retorno.indexOf(delimitador);
    exibirLog((p < 0 ? retorno : retorno.mid(p + delimitador.size())).trimmed());
}

// ---- Status ----

void TF_eDoc::btnAtualizaStatusClick(QObject*)
{
    atualizarStatus();
}

void TF_eDoc::atualizarStatus()
{
    const QVariant pais = ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    if (!pais.isNull() && pais.toInt() == 5860)
        return;
    try {
        if (verificaPaginaMDFe())
            consultarStatusMDFe();
        else if (verificaPaginaCTe())
            atualizarStatusCTe();
        else if (!verificaPaginaMDFe() && !verificaPaginaNFSe())
            atualizarStatusNFe();
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

void TF_eDoc::atualizarStatusCTe()
{
    if (!btnAtualizaStatus->isEnabled())
        return;
    btnAtualizaStatus->setEnabled(false);
    exibirLog(QStringLiteral("Consultando Status do Serviço..."));
    const QString resposta = IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::CTe));
    if (verificarCertificadoVencido(resposta))
        return;
    validaException(resposta);
    validarStatusCTe(resposta);
    RichProgresso->Clear();
    TimerAtualizaStatus->setEnabled(false);
    TimerAtualizaStatus->setEnabled(true);
}

void TF_eDoc::validarStatusCTe(const QString& retorno)
{
    const StatusServico s = lerStatusCTe(retorno);
    lblAmbiente->setCaption(s.ambiente);
    const int entrada = entradaModoCTe(s.modo);
    if (entrada >= 0)
        comboModo->setItemIndex(entrada);
    GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() == 1);
    lblScan->setCaption(s.scan);
    lblSefaz->setCaption(s.sefaz);
}

void TF_eDoc::TimerAtualizaStatusTimer(QObject*)
{
    btnAtualizaStatus->setEnabled(true);
    TimerAtualizaStatus->setEnabled(false);
}

void TF_eDoc::verificarModoManager()
{
    try {
        QString modo;
        if (verificaPaginaCTe()) {
            IdHTTP1.executar(CatalogoManager::modoAtual(TipoDocumentoManager::CTe));
            modo = retornaModoCTe();
        } else {
            IdHTTP1.executar(CatalogoManager::modoAtual(TipoDocumentoManager::NFe));
        }
        exibirFalhaComunicacao(false, QString());
        if (modo != QLatin1String("CONTINGENCIA"))
            atualizarStatus();
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception&) {
        FSemControle = true;
        exibirFalhaComunicacao(true, QStringLiteral("Atenção! Falha de comunicação com o Manager eDoc! Verifique se ele está ativo."));
    }
}

QString TF_eDoc::retornaModoCTe()
{
    const QString resposta = IdHTTP1.executar(CatalogoManager::configuracaoCTe());
    validaException(resposta);
    const QString maiusculo = resposta.toUpper();
    if (!maiusculo.contains(QLatin1String("MODOOPERACAO=FSDA")))
        return QStringLiteral("NORMAL");
    const qsizetype a = maiusculo.indexOf(QLatin1String("AMBIENTE="));
    lblAmbiente->setCaption(a >= 0 && resposta.mid(a + 9, 1) == QLatin1String("2") ? QStringLiteral("Homologação")
                                                                                      : QStringLiteral("Produção"));
    comboModo->setItemIndex(1);
    GroupBoxMotivoContingencia->setVisible(true);
    return QStringLiteral("CONTINGENCIA");
}

bool TF_eDoc::verificarCertificadoVencido(const QString& retorno)
{
    const qsizetype p = retorno.toUpper().indexOf(QLatin1String("CERTIFICADO VENCIDO EM"));
    if (p < 0) {
        exibirFalhaComunicacao(false, QString());
        return false;
    }
    exibirFalhaComunicacao(true, QStringLiteral("Atenção! ") + retorno.mid(p, 43));
    return true;
}

void TF_eDoc::exibirFalhaComunicacao(bool exibir, const QString& texto)
{
    QFont fonte = MemoMensagemFalhaComunicacao->font();
    if (texto.size() > 99) {
        fonte.setPointSize(8);
        fonte.setBold(false);
        MemoMensagemFalhaComunicacao->setPlainText(texto);
    } else {
        fonte.setPointSize(12);
        fonte.setBold(true);
        MemoMensagemFalhaComunicacao->setPlainText(QStringLiteral("\n\n") + texto);
    }
    MemoMensagemFalhaComunicacao->setFont(fonte);
    // The buttons follow the panel when it appears or goes; a hidden panel staying hidden leaves
    // them as they are (the status button's lock included).
    if (exibir || !pnlStatusComunicacaoManager->isHidden())
        habilitarBotoes(!exibir, exibir);
    pnlStatusComunicacaoManager->setVisible(exibir);
    GroupBoxProgresso->setVisible(!exibir);
    GroupBoxEdoc->setVisible(!exibir);
}

void TF_eDoc::VerificaVencimentoCertificado(const QString& tipo)
{
    lblInfoCertificado->setCaption(QString());
    try {
        if (!Q_Parametros->Active())
            throw std::runtime_error("Parâmetros do eDoc não encontrados.");
        auto texto = [this](const char* c) { return Q_Parametros->FieldByName(QString::fromLatin1(c)).AsString(); };
        const int dias = Q_Parametros->FieldByName(QStringLiteral("qtd_dias_notificacao")).AsInteger();
        const TipoDocumentoManager kind = tipo == QLatin1String("nfse") ? TipoDocumentoManager::NFSe
                                          : tipo == QLatin1String("mdfe") ? TipoDocumentoManager::MDFe
                                          : tipo == QLatin1String("cte")  ? TipoDocumentoManager::CTe
                                                                          : TipoDocumentoManager::NFe;
        const QString resposta = IdHTTP1.executar(
            CatalogoManager::vencimentoCertificado(kind, texto("edoc_grupo"), texto("cnpj"), texto("cidade")));
        validaException(resposta);
        if (resposta.trimmed().isEmpty()) {
            lblInfoCertificado->setCaption(QStringLiteral("Data de Validade do Certificado não encontrada!"));
            return;
        }
        lblInfoDataCertificado->setCaption(resposta.trimmed());
        const QVariant diferenca = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT TRUNC(TO_DATE(:data, 'DD/MM/YYYY')) - TRUNC(SYSDATE) FROM dual"),
            {{QStringLiteral("data"), resposta.trimmed().left(10)}});
        if (diferenca.isNull())
            throw std::runtime_error(("Data de validade inválida: " + resposta.trimmed()).toStdString());
        const double d = diferenca.toDouble();
        const QString numero = QString::number(d, 'f', d == qint64(d) ? 0 : 2);
        QString aviso;
        if (d > 0 && d < dias)
            aviso = QStringLiteral("Faltam ") + numero + QStringLiteral(" Dia(s) para vencer o Certificado Digital!");
        else if (d == 0)
            aviso = QStringLiteral("O Certificado Digital Vence Hoje!");
        else if (d < 0)
            aviso = QStringLiteral("O Certificado Digital expirou!");
        lblInfoCertificado->setCaption(aviso);
        if (!aviso.isEmpty())
            lblInfoDataCertificado->setFontColor(ui::clRed);
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Não foi possível localizar o certificado digital. Favor verifique o cadastro no "
                                      "Manager eDoc!\n")
                           + QString::fromUtf8(e.what()),
                       ui::mtError, ui::mbOK);
    }
}

} // namespace zorva
