// The NFS-e page: service invoices sent as RPS to the manager, which hands them to the city; the
// lot send with its answers per RPS, the consults by handle, integration id and RPS number, the
// resolve in two attempts, the discard, the status and the e-mails.
//
// The city the manager is told (resolve, discard, e-mail) is the company's own, and the city form
// of the RPS is chosen comparing city names without regard to case.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "edoc/manager/DocumentoTX2.h"
#include "edoc/manager/RetornoNFSe.h"
#include "edoc/dialogs/U_eDocSetaChaveNFSe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zorva {

namespace {

const char* const kSqlNFSe =
    "SELECT CASE WHEN NVL(nf.situacao, 'D') IN ('P','D') THEN 1 ELSE 0 END SEL,\n"
    "       NVL(m.codigo, mc.codigo) MODELO_DOCUMENTO_FISCAL, nf.especie, nf.serie, nf.numero_documento,\n"
    "       substr(zorva_nfe.descricao_situacao(nf.situacao), 1, 100) DESCRICAO_SITUACAO,\n"
    "       substr(zorva_fis.pkg_cte.descricao_forma_emissao(nf.forma_emissao), 1, 100) MODO,\n"
    "       nf.id_entidade_dest, nf.nome_dest, nf.data_emissao, nf.data_saida_entrada, nf.valor_total,\n"
    "       ns.usuario_criacao, nf.id_nota_fiscal, nf.chave_acesso, nf.situacao, nf.codigo_empresa,\n"
    "       nf.tipo_documento, nf.forma_emissao, ns.sequencial_nota SEQUENCIAL_NOTA_SAIDA,\n"
    "       (SELECT MIN(rt.sequencial_titulo_receber) FROM ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER rt\n"
    "         WHERE rt.sequencial_nota = ns.sequencial_nota) SEQUENCIAL_TITULO_RECEBER,\n"
    "       '' LINHA_DIGITAVEL\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
    "  LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
    "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD m ON m.id_modelo_documento_efd = nf.id_modelo_documento_efd\n"
    "  LEFT JOIN ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.sequencial_categoria_pedido = nf.categoria\n"
    "  LEFT JOIN ZORVA_FIS.MODELO_DOCUMENTO_EFD mc ON mc.id_modelo_documento_efd = cp.id_modelo_documento_efd\n"
    " WHERE nf.tipo_documento = 1\n"
    "   AND nf.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = :id_nota_fiscal)\n"
    " ORDER BY nf.especie, nf.serie, nf.numero_documento";

} // namespace

void TF_eDoc::CriaPaginaNFSe()
{
    Q_NFSe->SQL.SetText(QString::fromUtf8(kSqlNFSe));
    Q_NFSe->SetCachedUpdates(true);
    Q_NFSe->AfterOpen = [](db::Dataset& q) {
        if (db::Field* f = q.FindField(QStringLiteral("VALOR_TOTAL")))
            f->SetDisplayFormat(QStringLiteral("#,0.00"));
    };
    DS_NFSe = new db::DataSource(this);
    DS_NFSe->SetDataSet(Q_NFSe);
    auto* layout = new QVBoxLayout(TabSheetNFSe);
    cxGridNFSeDBTb = new ui::TcxGrid(TabSheetNFSe, QStringLiteral("cxGridNFSeDBTb"));
    cxGridNFSeDBTb->setDataSource(DS_NFSe);
    cxGridNFSeDBTb->AddColumn(QStringLiteral("SEL"), QStringLiteral(" "), 24)
        .setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    const std::tuple<const char*, const char*, int> colunas[] = {
        {"MODELO_DOCUMENTO_FISCAL", "Mod", 40}, {"ESPECIE", "Esp", 40}, {"SERIE", "Série", 45},
        {"NUMERO_DOCUMENTO", "Documento", 80}, {"DESCRICAO_SITUACAO", "Situação", 110}, {"MODO", "Modo", 80},
        {"ID_ENTIDADE_DEST", "Destinatário", 80}, {"NOME_DEST", "Razão Social", 200}, {"DATA_EMISSAO", "Emissão", 80},
        {"VALOR_TOTAL", "Valor Total", 90}, {"USUARIO_CRIACAO", "Usuário Criação", 100},
        {"ID_NOTA_FISCAL", "ID", 60}, {"CHAVE_ACESSO", "Chave Acesso", 300}};
    for (const auto& [campo, titulo, largura] : colunas)
        cxGridNFSeDBTb->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura).setReadOnly(true);
    cxGridNFSeDBTb->setMultiSelect(true);
    layout->addWidget(cxGridNFSeDBTb);
    CriaConsultasRpsNFSe();
}

void TF_eDoc::gerenciarNFSe(int chave)
{
    PageControl1->setActivePage(TabSheetNFSe);
    for (ui::TTabSheet* aba : {TabSheetMDFe, TabSheetCTe, TabSheetOrdemCompra, TabSheetRomaneio, TabSheetViagem, TabSheetNFe})
        aba->setTabVisible(false);
    TabSheetNFSe->setTabVisible(true);
    btnExportaRomaneioExcel->setVisible(false);
    btnComprovante->setVisible(false);

    Q_NFSe->Close();
    Q_NFSe->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(chave);
    Q_NFSe->Open();
    Panel4->setVisible(true);
    if (Q_NFSe->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), ui::mtWarning, ui::mbOK);
        return;
    }
    configurarParametrosEDoc(QVariant());
    VerificaVencimentoCertificado(QStringLiteral("nfse"));
    if (Q_Parametros->Active())
        carregarMotivosContingencia(Q_Parametros->FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString());
    const QVariant utilizaNFe = db::Query::scalar(
        BaseDados(), QStringLiteral("SELECT NVL(UTILIZA_NFE, 0) FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), Q_NFSe->FieldByName(QStringLiteral("codigo_empresa")).Value()}});
    const bool nfe = utilizaNFe.toInt() == 1;
    Panel1->setVisible(nfe);
    Pnl_Impressao->setVisible(!nfe);
    if (nfe) {
        resize(width(), 600);
    } else {
        resize(width(), 607 - Panel1->height());
        BtnCancelaFormulario->setEnabled(false);
    }
    configurarModosNFSe();
    ShowModal();
}

void TF_eDoc::configurarModosNFSe()
{
    comboModo->setItems({QStringLiteral("Normal")});
    comboModo->setItemIndex(0);
}

db::Dataset* TF_eDoc::selecionarNFSe()
{
    LimpaClausulaIn(1);
    for (int i = 0; i < cxGridNFSeDBTb->RowCount(); ++i)
        if (cxGridNFSeDBTb->Row(i).Value(QStringLiteral("SEL")).toString() == QLatin1String("1"))
            GravaClausulaIn(1, cxGridNFSeDBTb->Row(i).Value(QStringLiteral("ID_NOTA_FISCAL")));
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

QString TF_eDoc::cidadeEmpresaNFSe() const
{
    return Q_Parametros->Active() ? Q_Parametros->FieldByName(QStringLiteral("cidade")).AsString().trimmed() : QString();
}

bool TF_eDoc::formaCidadeNFSe() const
{
    return cidadeEmpresaNFSe().compare(QLatin1String("BIRIGUI"), Qt::CaseInsensitive) == 0;
}

QString TF_eDoc::cnpjEmpresaNFSe() const
{
    return Q_Parametros->Active() ? Q_Parametros->FieldByName(QStringLiteral("cnpj")).AsString() : QString();
}

// ---- Send ----

void TF_eDoc::enviarNFSe(db::Dataset& selecao)
{
    try {
        if (!validarSelecaoNFe(QStringLiteral("E")))
            return;
        if (!selecao.IsEmpty())
            atualizarStatusNFSe();
        RichProgresso->Clear();
        enviarLoteNFSe(selecao);
        exibirLog(QString());
        gerarBoletosNFe(selecao);
        atualizarListaNFe(selecao);
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

void TF_eDoc::enviarLoteNFSe(db::Dataset& selecao)
{
    exibirLog(QStringLiteral("Montando lote de envio NFSe..."));
    QStringList lote{QStringLiteral("formato=tx2")};
    if (!formaCidadeNFSe())
        lote << QStringLiteral("padrao=TecnoNFSe");
    lote << QStringLiteral("nomecidade=") + cidadeEmpresaNFSe();
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const int id = int(selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
        setarSituacaoNFeProcessamento(id);
        atualizarNumeracaoNFe(selecao);
        TNFe nfe;
        nfe.id_nota = id;
        gerarNFSe(nfe);
        lote << nfe.NFe;
        exibirLog(QStringLiteral("NFSe ") + selecao.FieldByName(QStringLiteral("numero_documento")).AsString()
                  + QStringLiteral(" adicionada ao lote."));
    }
    exibirLog(QStringLiteral("Enviando Lote...aguardando retorno..."));
    const QString resposta = IdHTTP1.executar(CatalogoManager::envia(TipoDocumentoManager::NFSe, urlEncodeTX2(textoTX2(lote))));

    for (QString linha : linhasRespostaLoteNFSe(resposta)) {
        try {
            if (rpsJaExisteNFSe(linha)) {
                linha = consultarNFSeExistente(linha);
            } else {
                const QString handle = handleLoteNFSe(linha, delimitador);
                if (handle.isEmpty())
                    break;
                validaException(linha);
                selecao.Last();
                informarChaveNFSe(selecao.FieldByName(QStringLiteral("numero_documento")).AsString());
                IdHTTP1.executar(CatalogoManager::resolveNFSe(cidadeEmpresaNFSe(), handle));
                linha = consultarNFSePorHandle(handle);
            }
            validaException(linha);
            TRetornoManager retorno;
            interpretarRetornoNFSe(linha, retorno);
            processarRetornoNFSe(retorno);
            exibirRetornoDocumento(retorno, QStringLiteral("NFS-e"));
        } catch (const ui::Abort&) {
            atualizarListaNFe(selecao);
        } catch (const std::exception& e) {
            exibirLog(QString::fromUtf8(e.what()), ui::clRed);
            atualizarListaNFe(selecao);
        }
    }
}

// The key of an NFS-e the city did not return, typed by the user for the RPS in hand.
void TF_eDoc::informarChaveNFSe(const QString& numero)
{
    auto* dialogo = new TF_eDocSetaChaveNFSe(this);
    F_eDocSetaChaveNFSe = dialogo;
    const auto libera = qScopeGuard([dialogo] {
        if (F_eDocSetaChaveNFSe == dialogo)
            F_eDocSetaChaveNFSe = nullptr;
        dialogo->deleteLater();
    });
    dialogo->edNFSe->setText(numero);
    dialogo->ShowModal();
}

// ---- Answers ----

void TF_eDoc::interpretarRetornoNFSe(const QString& linha, TRetornoManager& retorno)
{
    retorno = ::zorva::interpretarRetornoNFSe(leitorRetorno(), linha, delimitador);
}

void TF_eDoc::processarRetornoNFSe(const TRetornoManager& retorno)
{
    const double id = retorno.id_documento;
    if (retorno.situacao == QLatin1String("A")) {
        setarSituacaoNFeAutorizada(retorno);
    } else if (retorno.situacao == QLatin1String("G")) {
        setarSituacaoNFeDenegada(int(id));
    } else if (retorno.situacao == QLatin1String("C")) {
        setarSituacaoNFeCancelada(retorno.chaveAcesso, retorno.protocoloCancelamento, retorno.dataCancelamento, int(id));
    } else if (retorno.situacao == QLatin1String("P")) {
        setarSituacaoNFeProcessamento(int(id));
    } else if (retorno.situacao == QLatin1String("D")) {
        descartarNFSe(id);
        setarSituacaoNFeDigitacao(int(id));
    }
}

void TF_eDoc::atualizarStatusNFSe()
{
    if (!btnAtualizaStatus->isEnabled())
        return;
    btnAtualizaStatus->setEnabled(false);
    verificarCertificadoVencido(QString());
    lblAmbiente->setCaption(QStringLiteral("Produção"));
    comboModo->setItemIndex(0);
    comboModo->setEnabled(false);
    GroupBoxMotivoContingencia->setVisible(false);
    lblSefaz->setCaption(QStringLiteral("-"));
    lblScan->setCaption(QStringLiteral("-"));
    TimerAtualizaStatus->setEnabled(false);
}

// ---- Consults, handle and discard ----

QString TF_eDoc::consultarNFSePorHandle(const QString& handle)
{
    return IdHTTP1.executar(CatalogoManager::consultaNFSePorHandle(handle));
}

QString TF_eDoc::consultarNFSePorIntegracao(const QString& id)
{
    return IdHTTP1.executar(CatalogoManager::consultaNFSePorIdIntegracao(id));
}

QString TF_eDoc::consultarNFSePorRps(const QString& cnpj, const QString& rps, const QString& serie)
{
    return IdHTTP1.executar(CatalogoManager::consultaNFSePorRps(cnpj, rps, serie));
}

QString TF_eDoc::consultarNFSeExistente(const QString& linha)
{
    const auto [rps, serie] = rpsExistenteNFSe(linha);
    // Without the RPS number the consult would ask for any RPS of the company.
    if (rps.trimmed().isEmpty())
        throw std::runtime_error(QStringLiteral("O Manager e-Doc informou que o RPS já existe, mas não informou o número do RPS: %1")
                                     .arg(linha.trimmed())
                                     .toStdString());
    const QString resposta = consultarNFSePorRps(cnpjEmpresaNFSe(), rps, serie);
    if (!encontrouNFSe(resposta))
        throw std::runtime_error(QStringLiteral("O Manager e-Doc informou que o RPS %1 série %2 já existe, mas a NFSe não foi "
                                                "encontrada na consulta. Verifique no Manager e-Doc!")
                                     .arg(rps, serie)
                                     .toStdString());
    return resposta;
}

bool TF_eDoc::encontrouNFSe(const QString& resposta)
{
    return ::zorva::encontrouNFSe(resposta);
}

QString TF_eDoc::buscarHandleNFSe(double id)
{
    const QString idTexto = QString::number(qint64(id));
    const QString cnpj = cnpjEmpresaNFSe();
    const QString resposta = IdHTTP1.executar(CatalogoManager::consultaHandleNFSe(cnpj, idTexto));
    if (resposta.toUpper().contains(QLatin1String("NENHUM")))
        throw std::runtime_error(
            (QStringLiteral("NFSe não encontrada no Manager e-Doc! CNPJ ") + cnpj + QStringLiteral("Código Integração: ") + idTexto)
                .toStdString());
    return resposta.trimmed();
}

void TF_eDoc::descartarNFSe(double id)
{
    try {
        const QString handle = buscarHandleNFSe(id);
        validaException(IdHTTP1.executar(CatalogoManager::descartaNFSe(cidadeEmpresaNFSe(), handle)));
    } catch (const std::exception& e) {
        throw std::runtime_error((QStringLiteral("Problemas ao descartar NFse do Manager e-Doc!") + QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

// ---- Resolve ----

void TF_eDoc::resolverNFSe(db::Dataset& selecao)
{
    try {
        if (!validarSelecaoNFe(QStringLiteral("R")))
            return;
        if (!selecao.IsEmpty())
            atualizarStatusNFSe();
        RichProgresso->Clear();
        resolverNFSeManager(selecao);
        exibirLog(QString());
        atualizarListaNFe(selecao);
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

void TF_eDoc::resolverNFSeManager(db::Dataset& selecao)
{
    exibirLog(QStringLiteral("Resolvendo..."));
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        try {
            const QString numero = selecao.FieldByName(QStringLiteral("numero_documento")).AsString();
            const int id = int(selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
            exibirLog(QStringLiteral("NFSe ") + numero);
            exibirLog(QStringLiteral("Consultando primeira tentativa..."));
            QString resposta = consultarNFSePorIntegracao(QString::number(id));
            validaException(resposta);
            if (!encontrouNFSe(resposta)) {
                exibirLog(QStringLiteral("  NFSe não localizada..."));
                exibirLog(QStringLiteral("Consultando segunda tentativa......"));
                resposta = consultarNFSePorRps(cnpjEmpresaNFSe(), numero, selecao.FieldByName(QStringLiteral("serie")).AsString());
                validaException(resposta);
            }
            if (encontrouNFSe(resposta)) {
                exibirLog(QStringLiteral("Resolvendo NFSe..."));
                TRetornoManager retorno;
                interpretarRetornoNFSe(resposta, retorno);
                processarRetornoNFSe(retorno);
                exibirRetornoDocumento(retorno, QStringLiteral("NFS-e"));
            } else {
                setarSituacaoNFeDigitacao(id);
                exibirLog(QStringLiteral("  NFSe não localizada, envie-a novamente..."));
            }
        } catch (const ui::Abort&) {
            atualizarListaNFe(selecao);
        } catch (const std::exception& e) {
            exibirLog(QString::fromUtf8(e.what()), ui::clRed);
            atualizarListaNFe(selecao);
        }
    }
}

// ---- E-mail ----

bool TF_eDoc::verificaSelecaoReenviarEmailNFSe(db::Dataset& selecao)
{
    QStringList numeros;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const QString s = selecao.FieldByName(QStringLiteral("situacao")).AsString();
        if (s != QLatin1String("A") && s != QLatin1String("C"))
            numeros << selecao.FieldByName(QStringLiteral("numero_documento")).AsString();
    }
    if (!numeros.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Para a(s) NFSe(s) ") + numeros.join(QLatin1Char(','))
                           + QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de NFSes Autorizadas ou Canceladas! "),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Atenção! Selecione uma NFS-e para prosseguir! "), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    return true;
}

void TF_eDoc::gerenciaReenvioemailsNFSe(db::Dataset& selecao)
{
    verificaSelecaoReenviarEmailNFSe(selecao);
    if (ui::MessageDlg(QStringLiteral("Deseja reenviar o email da NFS-e?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    gerenciaEnvioemailsNFSe(selecao);
}

void TF_eDoc::gerenciaEnvioemailsNFSe(db::Dataset& notas)
{
    RichProgresso->Clear();
    habilitarBotoes(false);
    const auto libera = qScopeGuard([this] { habilitarBotoes(true); });
    for (notas.First(); !notas.Eof(); notas.Next())
        enviarEmailNFSe(notas.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat(),
                        notas.FieldByName(QStringLiteral("nome_dest")).AsString(),
                        notas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                        notas.FieldByName(QStringLiteral("id_entidade_dest")).AsFloat());
}

void TF_eDoc::enviarEmailNFSe(double id, const QString& nome, const QString& numero, double entidade)
{
    CatalogoManager::EmailNFSe email;
    email.assunto = QStringLiteral("Envio de Nota de Serviço Eletronica - ") + numero;
    email.texto = QStringLiteral("Segue em anexo o XML e o PDF da Nota de Servico Eletronica, numero documento: ") + numero;
    exibirLog(QStringLiteral("Configurando envio de email..."));
    exibirLog(QStringLiteral("Carregando parâmetros..."));
    db::Query enderecos(BaseDados(), QStringLiteral("SELECT EMAIL FROM ZORVA_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :id "
                                                    "AND TIPO_MAIL = 'FA' GROUP BY ID_ENTIDADE, EMAIL, TIPO_MAIL ORDER BY EMAIL"));
    enderecos.bind(QStringLiteral("id"), entidade);
    enderecos.exec();
    bool algum = false;
    try {
        while (enderecos.next()) {
            algum = true;
            email.tomador = enderecos.value(0).toString();
            email.handle = buscarHandleNFSe(id);
            email.cnpj = cnpjEmpresaNFSe();
            email.cidade = cidadeEmpresaNFSe();
            exibirLog(QStringLiteral("Enviando email..."));
            const QString resposta = IdHTTP1.executar(CatalogoManager::emailNFSe(email));
            exibirLog(QStringLiteral("Recuperando retorno..."));
            validaException(resposta);
            exibirLog(QString(resposta).remove(QStringLiteral("OK,")) + QStringLiteral("! Nota: ") + numero
                          + QStringLiteral(" ! Destinatário :") + nome,
                      ui::clGreen);
        }
        if (!algum)
            exibirLog(QStringLiteral("Não existe email cadastrado para destinatário: ") + nome + QStringLiteral(", nota :") + numero,
                      ui::clRed);
    } catch (const std::exception& e) {
        habilitarBotoes(true);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

} // namespace zorva
