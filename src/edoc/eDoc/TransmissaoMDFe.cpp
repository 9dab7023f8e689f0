// The MDF-e page: the list of the manifests handed over under key 16, the selection, the lot send
// with each manifest's answer, the state setters, the service status, the consult by key, the
// resolve and the discard at the manager.
//
// Each state setter is one unit of work committed on its own: the states of a lot are stored one
// by one, and a state written before a request survives a later failure.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/manager/SituacaoDocumento.h"
#include "edoc/manager/StatusManager.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Rotinas.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zorva {

namespace {

// Both queries share this select list, so it ends before FROM and each one appends its own tail.
// SEL is a constant 1, so every row of a freshly opened list starts ticked. NVL keeps one empty
// counter from making the whole sum null: counts of 2, null, 5 and null give 7.
const char* const kColunasMDFe =
    "SELECT 1 SEL, 'MDF' ESPECIE, m.*,\n"
    "       substr(zorva_fis.pkg_mdfe.descricao_situacao(m.situacao_mdfe), 1, 100) DESCRICAO_SITUACAO,\n"
    "       substr(zorva_fis.pkg_mdfe.descricao_forma_emissao(m.forma_emissao), 1, 100) MODO,\n"
    "       substr(zorva_fis.pkg_mdfe.descricao_tipo_emitente(m.tipo_emitente), 1, 100) DESCRICAO_TIPO_EMITENTE,\n"
    "       NVL(m.total_quantidade_cte, 0) + NVL(m.total_quantidade_ct, 0) + NVL(m.total_quantidade_nfe, 0)\n"
    "           + NVL(m.total_quantidade_nf, 0) TOTAL_QUANTIDADE_DOC";

// The ids under key 16 must be in place before gerenciarMDFe opens this query; with none there the
// list comes up empty. A manifest whose situacao_fechamento is not 'F' is left out even when its
// id was handed over.
QString sqlMDFe()
{
    return QString::fromUtf8(kColunasMDFe)
           + QStringLiteral("\n  FROM ZORVA_FIS.MDFE m\n"
                            " WHERE m.id_mdfe IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 16)\n"
                            "   AND m.situacao_fechamento = 'F'\n"
                            " ORDER BY m.numero_mdfe");
}

// Reads the ids that selecionarMDFe writes under key 1. The appended text starts with a comma
// because it continues the shared select list. DATA_HORA_EVENTO joins date and time around a
// literal T, as in 2024-03-05T14:07:09; without an authorization date Oracle leaves just the T.
QString sqlMDFeSelecionado()
{
    return QString::fromUtf8(kColunasMDFe)
           + QStringLiteral(",\n       TO_CHAR(m.data_autorizacao, 'YYYY-MM-DD') || 'T' || TO_CHAR(m.data_autorizacao, 'HH24:MI:SS') "
                            "DATA_HORA_EVENTO\n"
                            "  FROM ZORVA_FIS.MDFE m\n"
                            " WHERE m.id_mdfe IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
                            " ORDER BY m.numero_mdfe");
}

// Ids travel through the form as double but are bound as 64-bit integers. The cast drops any
// fraction, and a double holds whole numbers exactly up to 2^53.
QVariant id(double valor)
{
    return qint64(valor);
}

// The replication mode around a setter's update, as the tables that replicate need it.
void comReplicacao(db::Connection& c, const std::function<void()>& atualizar)
{
    executar(c, "BEGIN zorva.pkg_rpl.enable_replication_mode; END;", {});
    atualizar();
    executar(c, "BEGIN zorva.pkg_rpl.disable_replication_mode; END;", {});
}

} // namespace

// ---- The page ----

void TF_eDoc::CriaPaginaMDFe()
{
    Q_MDFe->SQL.SetText(sqlMDFe());
    // SEL is a constant of the query and no column of MDFE, so a tick posted by marcarMDFes has no
    // place in the table. Cached updates keep it inside the dataset.
    Q_MDFe->SetCachedUpdates(true);
    // The fields are looked up after each open, so the format is applied again when
    // remarcarSelecaoMDFe closes and reopens the list. FindField is used with a test so that a
    // query without the column still opens.
    Q_MDFe->AfterOpen = [](db::Dataset& q) {
        if (db::Field* f = q.FindField(QStringLiteral("TOTAL_VALOR_MERCADORIA_TRANSP")))
            f->SetDisplayFormat(QStringLiteral("#,0.00"));
    };
    DS_MDFe = new db::DataSource(this);
    DS_MDFe->SetDataSet(Q_MDFe);
    auto* layout = new QVBoxLayout(TabSheetMDFe);
    cxGridDBTVMDFe = new ui::TcxGrid(TabSheetMDFe, QStringLiteral("cxGridDBTVMDFe"));
    cxGridDBTVMDFe->setDataSource(DS_MDFe);
    // The checked value must stay "1": selecionarMDFe compares the text of this column with it.
    cxGridDBTVMDFe->AddColumn(QStringLiteral("SEL"), QStringLiteral(" "), 24).setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    const std::tuple<const char*, const char*, int> colunas[] = {
        {"ESPECIE", "Esp", 40}, {"SERIE", "Série", 45}, {"NUMERO_MDFE", "Número", 80},
        {"DESCRICAO_SITUACAO", "Situação", 110}, {"MODO", "Modo", 90}, {"DATA_EMISSAO", "Emissão", 120},
        {"DESCRICAO_TIPO_EMITENTE", "Tipo Emitente", 180}, {"EMITENTE_RAZAO_SOCIAL", "Emitente", 200},
        {"UF_CARREGAMENTO_INICIAL", "UF Ini", 45}, {"UF_DESCARREGAMENTO_FINAL", "UF Fim", 45},
        {"TOTAL_QUANTIDADE_DOC", "Documentos", 80}, {"TOTAL_VALOR_MERCADORIA_TRANSP", "Valor Carga", 100},
        {"NUMERO_PROTOCOLO", "Protocolo", 120}, {"ID_MDFE", "ID", 60}, {"CHAVE_ACESSO", "Chave Acesso", 300}};
    // These columns are read-only, which leaves SEL as the one column the user can edit in the
    // grid.
    for (const auto& [campo, titulo, largura] : colunas)
        cxGridDBTVMDFe->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura).setReadOnly(true);
    // Hidden but not removable: selecionarMDFe reads the id of each ticked row from this grid
    // column.
    cxGridDBTVMDFe->ColumnByField(QStringLiteral("ID_MDFE"))->setVisible(false);
    cxGridDBTVMDFe->setMultiSelect(true);
    layout->addWidget(cxGridDBTVMDFe);

    auto* botoes = new QHBoxLayout();
    btnObservacaoMDFe = new ui::TSpeedButton(TabSheetMDFe, QStringLiteral("btnObservacaoMDFe"), QStringLiteral("Observação"));
    btnInserirCondutor = new ui::TSpeedButton(TabSheetMDFe, QStringLiteral("btnInserirCondutor"), QStringLiteral("Inserir Condutor"));
    botoes->addWidget(btnObservacaoMDFe);
    botoes->addWidget(btnInserirCondutor);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    btnObservacaoMDFe->OnClick = ui::handler(this, &TF_eDoc::btnObservacaoMDFeClick);
    btnInserirCondutor->OnClick = ui::handler(this, &TF_eDoc::btnInserirCondutorClick);
    btnEncerra->OnClick = ui::handler(this, &TF_eDoc::btnEncerraClick);

    // The query is created here with its text alone. selecionarMDFe opens it once the ids are
    // stored under key 1.
    Q_MDFeSelecionado = CriaConsultaTela(this, QStringLiteral("Q_MDFeSelecionado"), sqlMDFeSelecionado());
}

// Needs the page built by CriaPaginaMDFe. It adapts the shared form to manifests, loads the list,
// sets the issuer's parameters and then shows the form modally. With an empty list it warns and
// returns without showing the form.
void TF_eDoc::gerenciarMDFe()
{
    PageControl1->setActivePage(TabSheetMDFe);
    for (ui::TTabSheet* aba : {TabSheetNFe, TabSheetCTe, TabSheetNFSe, TabSheetOrdemCompra, TabSheetRomaneio, TabSheetViagem})
        aba->setTabVisible(false);
    TabSheetMDFe->setTabVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Panel4, btnEncerra, btnPreview, btnExporta})
        w->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{btnInserirCondutor, btnComprovante, btnInutiliza, btnDocumentos,
                                                      btnTermoCompromisso, BtnCertificados, btnAverbarSeguroManual})
        w->setVisible(false);
    LblDanfeDacte->setCaption(QStringLiteral("DAMDFE"));

    // Closing first makes Open run the query again, so the ids now under key 16 are read and not
    // those of an earlier display.
    Q_MDFe->Close();
    Q_MDFe->Open();
    if (Q_MDFe->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), ui::mtWarning, ui::mbOK);
        return;
    }
    Q_MDFe->First();
    // The issuer of the first row, reduced to its digits, decides the parameters while the list is
    // shown. consultarMDFe sets them again for the issuer of the manifest it asks about.
    configurarParametrosEDoc(SomenteNumeros(Q_MDFe->FieldByName(QStringLiteral("EMITENTE_CNPJ")).AsString()));
    VerificaVencimentoCertificado(QStringLiteral("mdfe"));
    // Without an open parameter query the contingency reasons are simply not loaded; the page
    // still opens.
    if (Q_Parametros->Active())
        carregarMotivosContingencia(Q_Parametros->FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString());
    configurarModosMDFe();
    ShowModal();
}

// The order of the items is a contract: formaEmissaoMDFe and validarStatusMDFe take index 0 as
// normal and index 1 as contingency.
void TF_eDoc::configurarModosMDFe()
{
    comboModo->setItems({QStringLiteral("Normal"), QStringLiteral("Contingência")});
    comboModo->setItemIndex(0);
}

// The code goes to the forma_emissao column, and the description is what exibirRetornoMDFe
// compares with "CONTINGENCIA". An index other than 1, including -1 for no choice, counts as
// normal.
TFormaEmissao TF_eDoc::formaEmissaoMDFe() const
{
    if (comboModo->ItemIndex() == 1)
        return {2, QStringLiteral("CONTINGENCIA"), {}};
    return {1, QStringLiteral("NORMAL"), {}};
}

// Asks the manager to change the mode and announces the change after both checks of the answer
// have passed. A failure is shown in a dialog and not passed on, while an Abort is rethrown to the
// caller.
void TF_eDoc::alterarModoMDFe(const QString& modo)
{
    try {
        RichProgresso->Clear();
        exibirLog(QStringLiteral("Solicitando alteração de modo ..."));
        const QString resposta = IdHTTP1.executar(CatalogoManager::alteraModo(TipoDocumentoManager::MDFe, modo));
        exibirLog(QStringLiteral("recuperando retorno ..."));
        validaException(resposta);
        validarModo(resposta);
        // The comparison ignores case, so "Normal" and "NORMAL" both hide the reason box. Any
        // other text shows it and asks for the reason.
        const bool normal = modo.toUpper() == QLatin1String("NORMAL");
        GroupBoxMotivoContingencia->setVisible(!normal);
        ui::MessageDlg(normal ? QStringLiteral("Modo de Emissão alterado com sucesso para Normal")
                              : QStringLiteral("Modo de Emissão alterado com sucesso para Contingência \nInforme o Motivo da Contingência."),
                       ui::mtInformation, ui::mbOK);
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Problemas ao alterar Modo! Verifique a mensagem em vermelho no campo Progresso!\n")
                           + QString::fromUtf8(e.what()),
                       ui::mtError, ui::mbOK);
        // After a failed change the combo may not match the manager. The status consult reads the
        // manager's mode and validarStatusMDFe sets the combo from it, unless btnAtualizaStatus is
        // disabled. A second failure is logged so that it does not leave the handler.
        try {
            consultarStatusMDFe();
        } catch (const std::exception& s) {
            exibirLog(QString::fromUtf8(s.what()), ui::clRed);
        }
    }
}

// ---- Selection ----

db::Dataset* TF_eDoc::selecionarMDFe()
{
    // Key 1 is emptied first, otherwise ids of an earlier selection would be joined with the new
    // ones. The grid rows are walked instead of the dataset, which leaves the cursor of Q_MDFe
    // where it was.
    LimpaClausulaIn(1);
    for (int i = 0; i < cxGridDBTVMDFe->RowCount(); ++i) {
        const ui::GridRow linha = cxGridDBTVMDFe->Row(i);
        if (linha.DisplayText(QStringLiteral("SEL")) == QLatin1String("1"))
            GravaClausulaIn(1, linha.Value(QStringLiteral("ID_MDFE")).toDouble());
    }
    // The ids must be written before Open, since the query reads them from key 1. The result is
    // the form's own dataset: the caller does not own it, and the next selection reloads it.
    Q_MDFeSelecionado->Close();
    Q_MDFeSelecionado->Open();
    return Q_MDFeSelecionado;
}

// A negative argument inverts each row; any other value is written as it comes. With -1 a row at 1
// becomes 0 and a row at 0 becomes 1; with 1 both end at 1.
void TF_eDoc::marcarMDFes(int marcar)
{
    Q_MDFe->DisableControls();
    // The guard switches the controls back on even when an edit throws, so the grid is not left
    // frozen.
    const auto reabilita = qScopeGuard([this] { Q_MDFe->EnableControls(); });
    for (Q_MDFe->First(); !Q_MDFe->Eof(); Q_MDFe->Next()) {
        db::Field& sel = Q_MDFe->FieldByName(QStringLiteral("SEL"));
        Q_MDFe->Edit();
        sel.SetAsInteger(marcar < 0 ? (sel.AsInteger() == 1 ? 0 : 1) : marcar);
        Q_MDFe->Post();
    }
}

// Reopens the list so that it shows the states just stored. The caller's ids are collected before
// that, as the loop needs them after the list has been reloaded.
void TF_eDoc::remarcarSelecaoMDFe(db::Dataset& documentos)
{
    try {
        QVariantList ids;
        for (documentos.First(); !documentos.Eof(); documentos.Next())
            ids << documentos.FieldByName(QStringLiteral("ID_MDFE")).Value();
        db::Dataset& lista = *Q_MDFe;
        lista.Close();
        lista.Open();
        for (const QVariant& idMdfe : ids) {
            // A manifest may have left the list since it was selected, for instance when it no
            // longer meets the filter on situacao_fechamento. It is skipped.
            if (!lista.Locate(QStringLiteral("ID_MDFE"), idMdfe))
                continue;
            lista.Edit();
            lista.FieldByName(QStringLiteral("SEL")).SetAsInteger(1);
            lista.Post();
        }
    } catch (const std::exception& e) {
        // The error is logged and not thrown because the send and the resolve call this method
        // from inside their catch blocks, where a new exception would escape them and hide the
        // first error.
        exibirLog(QString::fromUtf8(e.what()));
    }
}

// ---- Send ----

bool TF_eDoc::validarOperacaoMDFe(const QString& operacao)
{
    // The checks do not stop at the first failure, so the user gets a warning for each rule that
    // is broken and a single false at the end.
    bool valido = true;
    auto aviso = [&](const QString& texto) {
        ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
        valido = false;
    };
    const bool envio = operacao == QLatin1String("E");
    if (Q_MDFeSelecionado->IsEmpty())
        aviso(QStringLiteral("Atenção! Selecione um MDFe para prosseguir! "));
    // This counts over the ids under key 1, not over a dataset, so the selection must still be
    // stored there. Sending expects 'D' and resolving expects 'P'; a null state passes in both.
    // For a send with states 'D', null and 'P' the count is 1 and the operation is refused.
    const QVariant fora = db::Query::scalar(
        BaseDados(),
        QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.MDFE WHERE id_mdfe IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
                       "   AND situacao_mdfe IS NOT NULL AND situacao_mdfe <> :situacao"),
        {{QStringLiteral("situacao"), envio ? QStringLiteral("D") : QStringLiteral("P")}});
    if (fora.toInt() > 0)
        aviso(envio ? QStringLiteral("Atenção! Somente é permitido enviar MDFe em Digitação!\n"
                                     "Utilize o botão resolver caso tenha MDFe em Processamento.")
                    : QStringLiteral("Atenção! Somente é permitido resolver MDFe em Processamento!\n"
                                     "Utilize o botão enviar caso tenha MDFe em Digitação."));
    // The reason is required for a send in contingency alone, and one made of blanks counts as
    // missing.
    if (envio && formaEmissaoMDFe().codigo == 2 && motivoContingenciaSelecionado().trimmed().isEmpty())
        aviso(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
    return valido;
}

// Expects the dataset that selecionarMDFe returned, because validarOperacaoMDFe checks
// Q_MDFeSelecionado and key 1. The steps are the invoice check, the validation, the status
// refresh, the lot and the reload of the list.
void TF_eDoc::enviarMDFe(db::Dataset& selecao)
{
    // The invoices of the manifest's loading list must be issued (or in contingency) first.
    if (!selecao.IsEmpty()) {
        selecao.First();
        // NVL makes an invoice without a state count as pending, which a plain NOT IN would miss.
        // States 'A', 'D' with form 2 and null give a count of 1. A manifest without a romaneio
        // matches no invoice and passes.
        const QVariant pendente = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT COUNT(*) FROM ZORVA_NFE.NOTA_FISCAL nf\n"
                           "  JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.id_nota_fiscal = nf.id_nota_fiscal\n"
                           " WHERE ns.sequencial_romaneio = :romaneio\n"
                           "   AND NVL(nf.situacao, ' ') NOT IN ('A', 'T', 'C')\n"
                           "   AND NOT (NVL(nf.situacao, ' ') = 'D' AND NVL(nf.forma_emissao, 0) = 2)"),
            {{QStringLiteral("romaneio"), selecao.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).Value()}});
        if (pendente.toInt() > 0) {
            ui::MessageDlg(QStringLiteral("Atenção! Não foi possível transmitir MDFe: Documento ")
                               + selecao.FieldByName(QStringLiteral("NUMERO_MDFE")).AsString()
                               + QStringLiteral("\nPossui nota(s) em que a situação não está Autorizada, Cancelada ou Contingência."),
                           ui::mtWarning, ui::mbOK);
            return;
        }
    }
    try {
        if (!validarOperacaoMDFe(QStringLiteral("E")))
            return;
        // The refresh also sets comboModo to the manager's mode, so it has to come before
        // enviarLoteMDFe, which takes the emission form from that combo.
        if (!selecao.IsEmpty())
            consultarStatusMDFe();
        RichProgresso->Clear();
        enviarLoteMDFe(selecao);
        exibirLog(QString());
        remarcarSelecaoMDFe(selecao);
    } catch (const ui::Abort&) {
        // The list is reloaded after an abort or an error too, since states may already have been
        // stored by then. An abort adds no message of its own.
        remarcarSelecaoMDFe(selecao);
    } catch (const std::exception& e) {
        remarcarSelecaoMDFe(selecao);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

// Works in stages: refuse what cannot go, store the states and build the text, send a single
// request, consult each returned key, then apply the answers. The value returned belongs to the
// last manifest handled; it stays at its defaults when no answer matched the selection.
TRetornoManager TF_eDoc::enviarLoteMDFe(db::Dataset& selecao)
{
    TRetornoManager retorno;
    // Checked before the lot number is taken and before any row is changed, so a refusal here
    // leaves nothing to undo.
    if (consultarNumeracaoAutomatica(QStringLiteral("MDFE")) == QLatin1String("1"))
        throw std::runtime_error("Atenção! Operação não permitida!\r    O ducumento MDF-e está com numeração\r"
                                 "      automática ativa no ManagerEdoc.");
    // A manifest without documents is refused before any row changes: its layout would be
    // rejected by the authority and the lot would leave it in processing.
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const QVariant documentos = db::Query::scalar(
            BaseDados(), QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.MDFE_DOCUMENTO WHERE id_mdfe = :id"),
            {{QStringLiteral("id"), selecao.FieldByName(QStringLiteral("ID_MDFE")).Value()}});
        if (documentos.toInt() == 0)
            throw std::runtime_error((QStringLiteral("Atenção! O MDFe ") + selecao.FieldByName(QStringLiteral("NUMERO_MDFE")).AsString()
                                      + QStringLiteral(" não possui documentos vinculados! Nenhum MDFe foi enviado."))
                                         .toStdString());
    }
    exibirLog(QStringLiteral("Montando lote de envio MDFe..."));
    // The format line has to lead the text; the block of each manifest is appended after it.
    QStringList lote{QStringLiteral("Formato=tx2")};
    // Taken once, so all manifests of this send carry the same lot number.
    const double numeroLote = proximoNumeroLoteMDFe();
    // One object serves the whole loop. A field that is not set again in a round keeps the value
    // of the manifest before it.
    TMDFe mdfe;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        mdfe.id_mdfe = selecao.FieldByName(QStringLiteral("ID_MDFE")).AsInteger();
        gravarFormaEmissaoMDFe(mdfe);
        // The row is at 'P' before its text is built. If gerarTX2MDFe throws, this manifest and
        // those before it stay at 'P', and validarOperacaoMDFe then accepts them for the resolve
        // but not for another send.
        setarSituacaoMDFeProcessamento(mdfe.id_mdfe);
        gerarTX2MDFe(mdfe, numeroLote);
        lote << mdfe.MDFe;
        exibirLog(QStringLiteral("MDFe ") + selecao.FieldByName(QStringLiteral("NUMERO_MDFE")).AsString()
                  + QStringLiteral(" adicionado ao lote."));
    }
    exibirLog(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"));
    const QString resposta = IdHTTP1.executar(CatalogoManager::envia(TipoDocumentoManager::MDFe, urlEncodeTX2(textoTX2(lote))));
    validaException(resposta);

    QStringList consultas;
    // All consults finish before the first answer is applied, so a consult that throws leaves the
    // rows as the loop above stored them, at 'P'.
    for (const QString& chave : chavesLoteMDFe(resposta, delimitador))
        consultas << consultarLinhas(CatalogoManager::consultaMDFe(chave), kCamposConsultaChaveMDFe);

    const TFormaEmissao forma = formaEmissaoMDFe();
    for (const QString& linha : consultas) {
        // Sections count from zero, so this takes the second field of the line: fields a, b, c
        // give b. A line without a key, or with one that is not in the selection, is passed over.
        const QString chave = linha.section(delimitador, 1, 1);
        if (chave.isEmpty() || !selecao.Locate(QStringLiteral("CHAVE_ACESSO"), chave))
            continue;
        // Locate has moved the cursor to the matching manifest, so the id read here belongs to the
        // key of this line.
        const double idMdfe = selecao.FieldByName(QStringLiteral("ID_MDFE")).AsFloat();
        // Each answer has its own try, so a manifest that fails is logged in red and the next ones
        // are still processed.
        try {
            retorno = processarRetornoManager(idMdfe, chave, false, forma.descricao, linha);
            processarRetornoMDFe(retorno, false);
            exibirRetornoMDFe(retorno);
        } catch (const std::exception& e) {
            // After a failed answer the emission form is written again. An error in that write is
            // dropped on purpose, so the log shows the one that led here.
            try {
                TMDFe outro;
                outro.id_mdfe = int(idMdfe);
                gravarFormaEmissaoMDFe(outro);
            } catch (const std::exception&) {
            }
            exibirLog(QString::fromUtf8(e.what()), ui::clRed);
        }
    }
    return retorno;
}

// Writes the form chosen on the page to the row and its description to the object. Both
// contingency columns are emptied in either mode, so a date or reason from an earlier transmission
// does not remain.
void TF_eDoc::gravarFormaEmissaoMDFe(TMDFe& mdfe)
{
    const TFormaEmissao forma = formaEmissaoMDFe();
    mdfe.descricaoFormaEmissao = forma.descricao;
    try {
        // The message is left empty because the catch below puts its own text in front of the
        // error.
        gravarSituacao(QString(), [&](db::Connection& c) {
            executar(c,
                     "UPDATE ZORVA_FIS.MDFE SET forma_emissao = :forma, contingencia_data = NULL, "
                     "contingencia_justificativa = NULL WHERE id_mdfe = :id",
                     {{QStringLiteral("forma"), int(forma.codigo)}, {QStringLiteral("id"), mdfe.id_mdfe}});
        });
    } catch (const std::exception& e) {
        throw std::runtime_error("Problemas ao setar a forma de Emissão do MDFe! " + std::string(e.what()));
    }
}

void TF_eDoc::processarRetornoMDFe(const TRetornoManager& retorno, bool resolvendo)
{
    // The XML is stored before the state is looked at, so it is kept for states that have no
    // branch below as well.
    gravarXMLMDFe(retorno);
    const QString& s = retorno.situacao;
    if (s == QLatin1String("E")) {
        setarSituacaoMDFeEncerrado(retorno);
    } else if (s == QLatin1String("A")) {
        setarSituacaoMDFeAutorizado(retorno);
    } else if (s == QLatin1String("G")) {
        setarSituacaoMDFeDenegado(retorno.id_documento);
    } else if (s == QLatin1String("C")) {
        setarSituacaoMDFeCancelado(retorno.chaveAcesso, retorno.id_documento);
    } else if (s == QLatin1String("P")) {
        setarSituacaoMDFeProcessamento(retorno.id_documento);
    } else if (s == QLatin1String("D") && resolvendo) {
        // The row goes back to typing before the manager drops its copy. If the discard throws,
        // the row is already stored as 'D'.
        setarSituacaoMDFeDigitacao(retorno.id_documento);
        descartarMDFe(retorno.chaveAcesso);
    }
}

void TF_eDoc::gravarXMLMDFe(const TRetornoManager& retorno)
{
    // The XML that came with the answer is preferred, and the manager is asked for it when that is
    // empty. A failed request is treated as no XML, so it does not keep the state from being
    // stored.
    QString xml = retorno.xmlDestinatario;
    if (xml.isEmpty()) {
        try {
            xml = IdHTTP1.executar(CatalogoManager::consultaXmlMDFe(retorno.chaveAcesso));
        } catch (const std::exception&) {
            xml.clear();
        }
    }
    // An error answer is no XML: what was stored before stays.
    if (contemExcecao(xml) || xml.trimmed().isEmpty())
        return;
    gravarSituacao(QStringLiteral("Problemas ao setar o XML no MDFe!"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_FIS.MDFE SET arquivo_mdfe = :xml WHERE id_mdfe = :id",
                 {{QStringLiteral("xml"), xml}, {QStringLiteral("id"), id(retorno.id_documento)}});
    });
}

void TF_eDoc::exibirRetornoMDFe(const TRetornoManager& r)
{
    const QString inicio = QStringLiteral("MDFe: ") + r.numero_documento + QStringLiteral(" : Resultado: ");
    // In contingency 'P' is an expected result, so it is shown in green like a cancellation and
    // without the return code. In normal mode the same 'P' falls through and appears in red.
    if ((r.situacao == QLatin1String("P") && r.descricaoFormaEmissao == QLatin1String("CONTINGENCIA"))
        || r.situacao == QLatin1String("C")) {
        exibirLog(inicio + r.descricaoRetorno, ui::clGreen);
        return;
    }
    ui::TColor cor = ui::clGreen;
    if (r.situacao == QLatin1String("P") || r.situacao == QLatin1String("D") || r.situacao == QLatin1String("G"))
        cor = ui::clRed;
    else if (r.situacao == QLatin1String("E"))
        cor = ui::clBlack;
    exibirLog(inicio + r.codigoRetorno.trimmed() + QStringLiteral("  ") + r.descricaoRetorno, cor);
}

// ---- State setters ----

void TF_eDoc::setarSituacaoMDFeProcessamento(double idMdfe)
{
    // The current state is not tested here; validarOperacaoMDFe does that for the send and the
    // resolve. USER is the account of the database session, recorded as the one who transmitted.
    gravarSituacao(QStringLiteral("Problemas ao setar a MDFe em processamento"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_FIS.MDFE SET situacao_mdfe = 'P', usuario_transmissao = TRIM(USER) WHERE id_mdfe = :id",
                 {{QStringLiteral("id"), id(idMdfe)}});
    });
}

void TF_eDoc::setarSituacaoMDFeAutorizado(const TRetornoManager& retorno)
{
    // The guard keeps a call with any other state from writing an authorization date and protocol
    // that the answer does not hold.
    if (retorno.situacao != QLatin1String("A"))
        return;
    gravarSituacao(QStringLiteral("Problemas ao setar a MDFe para Autorizada"), [&](db::Connection& c) {
        executar(c,
                 "UPDATE ZORVA_FIS.MDFE SET situacao_mdfe = 'A', data_autorizacao = :data, numero_protocolo = :protocolo "
                 "WHERE id_mdfe = :id",
                 {{QStringLiteral("data"), dataManager(retorno.dataAutorizacao)},
                  {QStringLiteral("protocolo"), retorno.protocolo},
                  {QStringLiteral("id"), id(retorno.id_documento)}});
    });
}

void TF_eDoc::setarSituacaoMDFeCancelado(const QString& chave, double idMdfe)
{
    // Both requests run before the unit of work starts, so no transaction waits on the network. A
    // missing XML comes back empty and does not stop the cancellation, but an error thrown by the
    // consult ends the method with nothing written.
    const QString xml = buscarXMLCancelamentoMDFe(chave);
    // The caller passes just the key and the id, so the cancellation date has to come from a new
    // consult.
    const TRetornoManager consulta = consultarMDFe(chave, idMdfe);
    gravarSituacao(QStringLiteral("Problemas ao setar a MDFe Cancelado"), [&](db::Connection& c) {
        comReplicacao(c, [&] {
            executar(c,
                     "UPDATE ZORVA_FIS.MDFE SET situacao_mdfe = 'C', usuario_cancelamento = TRIM(USER), "
                     "xml_cancelamento = :xml, data_cancelamento = :data WHERE id_mdfe = :id",
                     {{QStringLiteral("xml"), xml},
                      {QStringLiteral("data"), dataManager(consulta.dataCancelamento)},
                      {QStringLiteral("id"), id(idMdfe)}});
        });
    });
}

void TF_eDoc::setarSituacaoMDFeDenegado(double idMdfe)
{
    gravarSituacao(QStringLiteral("Problemas ao setar a MDFe para Denegada"), [&](db::Connection& c) {
        comReplicacao(c, [&] {
            executar(c, "UPDATE ZORVA_FIS.MDFE SET situacao_mdfe = 'G' WHERE id_mdfe = :id", {{QStringLiteral("id"), id(idMdfe)}});
        });
    });
}

void TF_eDoc::setarSituacaoMDFeDigitacao(double idMdfe)
{
    // The form returns to 1, the code formaEmissaoMDFe gives for normal, and with 'D' the manifest
    // passes the state check of a new send.
    gravarSituacao(QStringLiteral("Problemas ao setar a MDFe em digitação"), [&](db::Connection& c) {
        executar(c, "UPDATE ZORVA_FIS.MDFE SET situacao_mdfe = 'D', forma_emissao = 1 WHERE id_mdfe = :id",
                 {{QStringLiteral("id"), id(idMdfe)}});
    });
}

void TF_eDoc::setarSituacaoMDFeEncerrado(const TRetornoManager& retorno)
{
    if (retorno.situacao != QLatin1String("E"))
        return;
    // The closing has its own date and protocol columns, so those of the authorization remain as
    // they were.
    gravarSituacao(QStringLiteral("Problemas ao setar a MDFe para Enerrada"), [&](db::Connection& c) {
        executar(c,
                 "UPDATE ZORVA_FIS.MDFE SET situacao_mdfe = 'E', data_encerramento = :data, "
                 "numero_protocolo_encerramento = :protocolo, usuario_encerramento = TRIM(USER) WHERE id_mdfe = :id",
                 {{QStringLiteral("data"), dataManager(retorno.dataEncerramento)},
                  {QStringLiteral("protocolo"), retorno.protocoloEncerramento},
                  {QStringLiteral("id"), id(retorno.id_documento)}});
    });
}

// ---- Service status ----

void TF_eDoc::consultarStatusMDFe()
{
    // A disabled button means no new consult: the call returns at once, and the labels and the
    // mode stay as last read. Callers therefore cannot count on a fresh status.
    if (!btnAtualizaStatus->isEnabled())
        return;
    btnAtualizaStatus->setEnabled(false);
    exibirLog(QStringLiteral("Consultando Status do Serviço..."));
    const QString resposta = IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::MDFe));
    if (verificarCertificadoVencido(resposta))
        return;
    validaException(resposta);
    validarStatusMDFe(resposta);
    // Clears the progress text on success, including lines the caller logged earlier, so messages
    // meant to stay must be logged after this call.
    RichProgresso->Clear();
    // Switching the timer off and on starts its count again, so a full interval runs from this
    // answer.
    TimerAtualizaStatus->setEnabled(false);
    TimerAtualizaStatus->setEnabled(true);
}

void TF_eDoc::validarStatusMDFe(const QString& retorno)
{
    const StatusServico s = lerStatusMDFe(retorno);
    lblAmbiente->setCaption(s.ambiente);
    // "Normal" in any case selects index 0; any other text, an empty one included, selects
    // contingency. Since formaEmissaoMDFe reads this combo, a status answer can change the form
    // used by the next send.
    comboModo->setItemIndex(s.modo.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0 ? 0 : 1);
    GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() == 1);
    lblSefaz->setCaption(s.sefaz);
}

// ---- Consult, discard, resolve ----

TRetornoManager TF_eDoc::consultarMDFe(const QString& chave, double idMdfe)
{
    // The issuer is read per manifest because the list may hold other issuers than the first row,
    // whose parameters gerenciarMDFe set. An empty result is passed on as an invalid QVariant
    // instead of an empty text.
    const QVariant emitente = db::Query::scalar(
        BaseDados(), QStringLiteral("SELECT ZORVA.SO_NUMERO(emitente_cnpj) FROM ZORVA_FIS.MDFE WHERE id_mdfe = :id"),
        {{QStringLiteral("id"), id(idMdfe)}});
    configurarParametrosEDoc(emitente.toString().isEmpty() ? QVariant() : emitente);
    return consultarPorChave(CatalogoManager::consultaMDFePorChave(chave), kCamposConsultaChaveMDFe, idMdfe);
}

QString TF_eDoc::buscarXMLCancelamentoMDFe(const QString& chave)
{
    // Any failure, whether in the request, the check or the extraction, gives an empty text, so
    // the cancellation can be stored without the XML.
    try {
        const QString resposta = IdHTTP1.executar(CatalogoManager::consultaXmlCancelamento(TipoDocumentoManager::MDFe, chave));
        validaException(resposta);
        return extrairXmlCancelamentoMDFe(resposta);
    } catch (const std::exception&) {
        return {};
    }
}

void TF_eDoc::descartarMDFe(const QString& chave)
{
    try {
        validaException(IdHTTP1.executar(CatalogoManager::descarta(TipoDocumentoManager::MDFe, chave)));
    } catch (const std::exception& e) {
        // The error is passed on with a prefix. During a resolve it is caught and logged by
        // resolverMDFeManager.
        throw std::runtime_error((QStringLiteral("Problemas ao descartar MDFe do Manager e-Doc!") + QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

void TF_eDoc::resolverMDFe(db::Dataset& selecao)
{
    try {
        RichProgresso->Clear();
        // Tested before the selection is validated, so in contingency the user sees this one
        // warning and no request is made.
        if (formaEmissaoMDFe().codigo != 1) {
            ui::MessageDlg(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"), ui::mtWarning, ui::mbOK);
            return;
        }
        if (!validarOperacaoMDFe(QStringLiteral("R")))
            return;
        if (!selecao.IsEmpty())
            consultarStatusMDFe();
        // Ids and keys are copied first, so the loop below does not depend on the cursor of the
        // selection while states are written and the manager is consulted.
        QList<QPair<double, QString>> mdfes;
        for (selecao.First(); !selecao.Eof(); selecao.Next())
            mdfes << qMakePair(selecao.FieldByName(QStringLiteral("ID_MDFE")).AsFloat(),
                               selecao.FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString());
        // resolverMDFeManager logs its own errors and returns, so one manifest that fails does not
        // stop the others.
        for (const auto& [idMdfe, chave] : mdfes) {
            resolverMDFeManager(idMdfe, chave);
            exibirLog(QString());
        }
        remarcarSelecaoMDFe(selecao);
    } catch (const ui::Abort&) {
        remarcarSelecaoMDFe(selecao);
    } catch (const std::exception& e) {
        remarcarSelecaoMDFe(selecao);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

// Consults the manifest first and asks for a resolve if the answer is still open; otherwise the
// consulted state is applied directly. After an error it returns what was last obtained: the
// defaults if the consult failed, the consult's answer if the resolve did.
TRetornoManager TF_eDoc::resolverMDFeManager(double idMdfe, const QString& chave)
{
    TRetornoManager retorno;
    try {
        exibirLog(QStringLiteral("Consultando MDFe ..."));
        retorno = consultarMDFe(chave, idMdfe);
        // The empty entry matches an answer without a state, so a manifest of unknown outcome is
        // resolved too. A settled state such as 'A' or 'C' is not in the list and skips the
        // request.
        static const QStringList abertas{QStringLiteral("P"), QString(), QStringLiteral("REGISTRADA"), QStringLiteral("ENVIADA"),
                                         QStringLiteral("REJEITADA")};
        if (abertas.contains(retorno.situacao)) {
            exibirLog(QStringLiteral("Setando parâmetros ..."));
            exibirLog(QStringLiteral("Resolvendo MDFe..."));
            QString resposta;
            try {
                resposta = IdHTTP1.executar(CatalogoManager::resolve(TipoDocumentoManager::MDFe, chave));
                validaException(resposta);
            } catch (const std::exception& e) {
                // Only a manager that proves it holds no such manifest returns it to typing; a
                // transport error or another error answer leaves the outcome open ("P").
                if (QString::fromUtf8(e.what()).contains(QLatin1String("EspdManCTeHandleNotFoundException")))
                    setarSituacaoMDFeDigitacao(idMdfe);
                // Rethrowing leads to the outer catch, which logs the error, so no answer is
                // applied and nothing is discarded at the manager.
                throw;
            }
            retorno = processarRetornoManager(idMdfe, chave, true, QString(), resposta);
        } else if (retorno.descricaoRetorno.isEmpty()) {
            // Gives the log line a text when a settled answer came without one, for instance a 'D'
            // with an empty description.
            retorno.descricaoRetorno = QStringLiteral("MDFe Resolvido, faça as correções e transmita novamente");
        }
        exibirLog(QStringLiteral("Processando retorno..."));
        // Passing true opens the 'D' branch, which returns the row to typing and discards the
        // manifest at the manager.
        processarRetornoMDFe(retorno, true);
        exibirRetornoMDFe(retorno);
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    return retorno;
}

} // namespace zorva
