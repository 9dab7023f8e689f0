// The command buttons: send, resolve and cancel with their refusals while the manager is out of
// reach, the cancellation dispatcher and the cancellation of CT-es (its checks, the dialog, the
// database part and the manager's answer, inside one transaction per CT-e).
#include "edoc/eDoc/U_eDoc.h"
#include "cte/U_CteApoio.h"
#include "edoc/manager/StatusManager.h"
#include "edoc/dialogs/U_eDocCancelamento.h"

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <memory>
#include <optional>

namespace zorva {

QString vJustificativaCancelamento;
QString vMotivoCancelamento;
int vReimprime = 0;
int vIdRecepcaoProduto = 0;
int vSequencialPedidoDestino = 0;
bool vCancelamentoNota = false;
QString vTipoReimpressao;
QString vRetornoCancelamentoCTe;

namespace {

const char* const kSqlCancelamentoCTe =
    "SELECT c.id_cte, c.justificativa_cancelamento, c.data_cancelamento, c.situacao, c.chave_acesso,\n"
    "       zorva.so_numero(c.emitente_cnpj) cpf_cnpj,\n"
    "       NVL(c.data_cancelamento, SYSDATE) data_cancelamento_cte, u.fuso_horario fuso\n"
    "  FROM ZORVA_FIS.CTE c\n"
    "  LEFT JOIN ZORVA_MAT.ESTADO u ON u.uf = c.emitente_uf\n"
    " WHERE c.id_cte = :id_cte";

// "Atenção! "<texto>"! Processo sem Controle.", then a silent abort.
void recusaSemControle(const char* texto)
{
    ui::MessageDlg(QStringLiteral("Atenção! \"") + QString::fromUtf8(texto) + QStringLiteral("\"! Processo sem Controle."),
                   ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

} // namespace

void TF_eDoc::ligaComandos()
{
    btnEnvia->OnClick = ui::handler(this, &TF_eDoc::btnEnviaClick);
    btnResolve->OnClick = ui::handler(this, &TF_eDoc::btnResolveClick);
    btnCancela->OnClick = ui::handler(this, &TF_eDoc::btnCancelaClick);
    Q_CancelamentoCTe = CriaConsultaTela(this, QStringLiteral("Q_CancelamentoCTe"), QString::fromUtf8(kSqlCancelamentoCTe));
}

namespace {

// The command buttons are off while a command runs and on again afterwards, also after an error.
// Afterwards the list shows the states the command stored, with the selection ticked again.
void comBotoesDesligados(TF_eDoc& tela, const std::function<void()>& comando)
{
    tela.habilitarBotoes(false, false);
    try {
        comando();
    } catch (...) {
        tela.habilitarBotoes(true, false);
        throw;
    }
    if (tela.verificaPaginaCTe() && tela.Q_CTeSelecionado->Active())
        tela.restaurarSelecao(*tela.Q_CTeSelecionado);
    tela.habilitarBotoes(true, false);
}

} // namespace

void TF_eDoc::btnEnviaClick(QObject*)
{
    if (FSemControle)
        recusaSemControle("Não poder ser efetuado o Envio do Documento Fiscal");
    comBotoesDesligados(*this, [this] {
        enviarFacade();
        if (TabSheetRomaneio->TabVisible())
            enviarEmailsRomaneio();
    });
}

void TF_eDoc::btnReenviaClick(QObject*)
{
    reenviarEmailFacade();
    if (TabSheetRomaneio->TabVisible())
        comBotoesDesligados(*this, [this] { enviarEmailsRomaneio(); });
}

void TF_eDoc::btnResolveClick(QObject*)
{
    if (FSemControle)
        recusaSemControle("Não poder ser efetuado o Evento de Resolver");
    comBotoesDesligados(*this, [this] { resolverFacade(); });
}

void TF_eDoc::btnCancelaClick(QObject*)
{
    if (FSemControle)
        recusaSemControle("Não poder ser efetuado o Cancelamento do Documento Fiscal");
    cancelarFacade();
}

void TF_eDoc::dadosCancelamento(const QString& justificativa, const QString& motivo, int reimprime,
                                int id_recepcao_produto, int sequencial_pedido_destino, bool cancelamento_nota)
{
    vJustificativaCancelamento = justificativa;
    vMotivoCancelamento = motivo;
    vReimprime = reimprime;
    vIdRecepcaoProduto = id_recepcao_produto;
    vSequencialPedidoDestino = sequencial_pedido_destino;
    vCancelamentoNota = cancelamento_nota;
}

void TF_eDoc::cancelarFacade()
{
    if (verificaPaginaMDFe()) {
        cancelarFacadeMDFe();
        return;
    }
    if (!verificaPaginaCTe()) {
        cancelarNFeFacade();
        return;
    }
    db::Dataset& selecao = *selecionarCTe();
    executarSobreSelecao([&] {
        if (!verificaSelecaoCancelamentoCTe(selecao))
            return;
        if (ui::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) CTe(s)?"), ui::mtConfirmation, ui::mbYesNo)
            != ui::mrYes)
            return;
        DialogoCancelamento dialogo = prepararCancelamento();
        // The endorsement follows, also after a failed cancellation; the failure is reported after it.
        std::exception_ptr falha;
        try {
            gerenciaCancelamentoCTe(selecao);
        } catch (...) {
            falha = std::current_exception();
        }
        dialogo.reset();
        averbarSeguroCTe(selecao);
        if (falha)
            std::rethrow_exception(falha);
    }, [&] { restaurarSelecao(selecao); });
    habilitarBotoes(true, false);
}

void TF_eDoc::executarSobreSelecao(const std::function<void()>& comando, const std::function<void()>& remarcar)
{
    try {
        comando();
    } catch (const ui::Abort&) {
        remarcar();
    } catch (const std::exception& e) {
        remarcar();
        exibirLog(QString(), ui::clRed);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

TF_eDoc::DialogoCancelamento TF_eDoc::prepararCancelamento()
{
    DialogoCancelamento dialogo(new TF_eDocCancelamento(this), [](TF_eDocCancelamento* d) {
        if (F_eDocCancelamento == d)
            F_eDocCancelamento = nullptr;
        d->Free();
    });
    F_eDocCancelamento = dialogo.get();
    RichProgresso->Clear();
    vJustificativaCancelamento.clear();
    vCancelamentoNota = false;
    habilitarBotoes(false, false);
    return dialogo;
}

bool TF_eDoc::perguntarJustificativa(const QString& tipoReimpressao)
{
    F_eDocCancelamento->MemoJustificativaCancelamento->clear();
    F_eDocCancelamento->validaReimpressao(tipoReimpressao);
    F_eDocCancelamento->ShowModal();
    return vCancelamentoNota;
}

QList<double> TF_eDoc::idsSelecionados(db::Dataset& selecao, const QString& campo)
{
    QList<double> ids;
    for (selecao.First(); !selecao.Eof(); selecao.Next())
        ids << selecao.FieldByName(campo).AsFloat();
    return ids;
}

QString TF_eDoc::gravarRetornoCancelamento(const QString& retorno, const QStringList& aceitos, const char* sqlGravacao, double id,
                                           QString& mensagem)
{
    const RetornoCancelamento r = lerRetornoCancelamentoCTe(retorno, delimitador);
    mensagem = r.mensagem;
    if (!aceitos.contains(r.codigo))
        throw std::runtime_error((r.mensagem.isEmpty() ? retorno : r.mensagem).toStdString());
    db::Query::run(BaseDados(), QString::fromUtf8(sqlGravacao),
                   {{QStringLiteral("protocolo"), r.protocolo},
                    {QStringLiteral("justificativa"), vJustificativaCancelamento},
                    {QStringLiteral("id"), qint64(id)}});
    exibirLog(QString(), ui::clGreen);
    exibirLog(r.mensagem, ui::clGreen);
    return r.codigo;
}

void TF_eDoc::avisarErroEvento(const QString& evento)
{
    ui::MessageDlg(QStringLiteral("Ocorreu um erro durante ") + evento
                       + QStringLiteral(".\nVerifique a mensagem destacada em vermelho no campo \"Progresso\" !"),
                   ui::mtError, ui::mbOK);
}

bool TF_eDoc::verificaSelecaoCancelamentoCTe(db::Dataset& selecao)
{
    vTipoReimpressao = QStringLiteral("0");
    QStringList naoAutorizadas;
    int selecionadas = 0;
    int scan = 0;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        ++selecionadas;
        if (selecao.FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A"))
            naoAutorizadas << QString::number(selecao.FieldByName(QStringLiteral("numero_documento")).AsInteger());
        if (selecao.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 3)
            ++scan;
    }
    if (!naoAutorizadas.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Não é permitido o cancelamento da(s) CTe(s) ") + naoAutorizadas.join(QLatin1Char(','))
                           + QStringLiteral(" pois somente é permitido o cancelamento de CTe Autorizadas! "),
                       ui::mtWarning, ui::mbOK);
        return false;
    }
    if (selecionadas == 0) {
        ui::MessageDlg(QStringLiteral("Atenção! Selecione uma CTe para prosseguir! "), ui::mtWarning, ui::mbOK);
        return false;
    }
    // A CT-e issued in SCAN is cancelled in SCAN: the CT-e's own mode decides. No CT-e mode
    // selector entry gives code 3, so the selection is refused until the manager offers it.
    if (scan > 0 && formaEmissaoCTe().codigo != 3) {
        ui::MessageDlg(QStringLiteral("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe CTe "
                                      "selecionada transmitida em Contigência SCAN "),
                       ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

void TF_eDoc::gerenciaCancelamentoCTe(db::Dataset& selecao)
{
    if (!perguntarJustificativa(vTipoReimpressao))
        return;
    atualizarStatusCTe();
    for (double idCte : idsSelecionados(selecao, QStringLiteral("id_cte")))
        cancelarCTe(idCte);
    restaurarSelecao(selecao);
}

void TF_eDoc::cancelarCTe(double idCte)
{
    Q_CancelamentoCTe->Close();
    Q_CancelamentoCTe->ParamByName(QStringLiteral("id_cte")).SetAsInteger(qint64(idCte));
    Q_CancelamentoCTe->Open();
    if (Q_CancelamentoCTe->FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A")) {
        ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!"),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    if (cteVinculadoMDFe(idCte, 0))
        return;
    if (existeTituloRecebido(idCte)) {
        ui::MessageDlg(QStringLiteral("Atenção! O CTe não poderá ser cancelado pois existe titulo receber baixado. Por favor "
                                      "cancele a baixa do Titulo se quiser continuar o Cancelamento!\""),
                       ui::mtWarning, ui::mbOK);
        return;
    }
    const QString chave = Q_CancelamentoCTe->FieldByName(QStringLiteral("chave_acesso")).AsString();
    const QString cnpj = Q_CancelamentoCTe->FieldByName(QStringLiteral("cpf_cnpj")).AsString();
    const QString fuso = Q_CancelamentoCTe->FieldByName(QStringLiteral("fuso")).AsString();
    const QVariant data = Q_CancelamentoCTe->FieldByName(QStringLiteral("data_cancelamento_cte")).Value();

    // While the cancellation runs the CT-e is "P": a failure after the manager was asked leaves it
    // there for the resolve. Before the manager is asked, or when it refuses, nothing changed at the
    // authority and the CT-e is put back as it was.
    const QVariant transmissor = db::Query::scalar(
        BaseDados(), QStringLiteral("SELECT usuario_transmissao FROM ZORVA_FIS.CTE WHERE id_cte = :id_cte"),
        {{QStringLiteral("id_cte"), qint64(idCte)}});
    auto restaurarAutorizada = [&] {
        db::TransactionGuard volta(BaseDados());
        db::Query::run(BaseDados(),
                       QStringLiteral("UPDATE ZORVA_FIS.CTE SET situacao = 'A', usuario_transmissao = :usuario "
                                      "WHERE id_cte = :id_cte"),
                       {{QStringLiteral("usuario"), transmissor}, {QStringLiteral("id_cte"), qint64(idCte)}});
        volta.commit();
    };
    setarSituacaoCTeProcessamento(idCte);
    vRetornoCancelamentoCTe.clear();
    exibirLog(QStringLiteral("Configurando Cancelamento..."));
    std::optional<db::TransactionGuard> transacao;
    try {
        transacao.emplace(BaseDados());
        cancelarCTeBanco(idCte, data);
        if (documentoEmitidoForaSistema(idCte) != 0) {
            transacao->commit();
            return;
        }
    } catch (const std::exception&) {
        transacao.reset();
        restaurarAutorizada();
        throw;
    }
    bool recusado = false;
    try {
        exibirLog(QStringLiteral("Carregando dados Cancelamento..."));
        exibirLog(QStringLiteral("Recebendo Retorno..."));
        const QString resposta = IdHTTP1.executar(CatalogoManager::cancelaCTe(
            chave, vJustificativaCancelamento, fuso, cnpj, Q_Parametros->FieldByName(QStringLiteral("edoc_grupo")).AsString()));
        validaException(resposta);
        const RetornoCancelamento lido = lerRetornoCancelamentoCTe(resposta, delimitador);
        recusado = !lido.codigo.isEmpty() && lido.codigo != QLatin1String("101") && lido.codigo != QLatin1String("135");
        validaRetornoCancelamentoCTe(resposta, idCte);
        // What the manager confirmed (the "C", its protocol, the justification and the user) is
        // stored first: the follow-up requests cannot take it back.
        transacao->commit();
    } catch (const std::exception& e) {
        avisarErroEvento(QStringLiteral("o cancelamento da CTe"));
        transacao.reset();
        if (recusado)
            restaurarAutorizada();
        throw std::runtime_error(e.what());
    }
    // The event's XML and date: a failure here is its own red line and changes nothing stored.
    try {
        setarSituacaoCTeCancelado(chave, QStringLiteral("N"), idCte);
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

// A CT-e carried by a live manifest (neither in typing nor cancelled) cannot be cancelled: the
// warning names the manifest's state. Every manifest the CT-e was ever put on counts.
bool TF_eDoc::cteVinculadoMDFe(double idCte, double idNota)
{
    db::Query q(BaseDados(), QStringLiteral("SELECT substr(zorva_fis.pkg_mdfe.descricao_situacao(m.situacao_mdfe), 1, 100)\n"
                                            "  FROM ZORVA_FIS.MDFE_DOCUMENTO d\n"
                                            "  JOIN ZORVA_FIS.MDFE m ON m.id_mdfe = d.id_mdfe\n"
                                            " WHERE d.id_cte = :id_cte AND NVL(d.id_nota_fiscal, 0) = :id_nota\n"
                                            "   AND NVL(m.situacao_mdfe, ' ') NOT IN ('D', 'C')\n"
                                            " ORDER BY d.id_mdfe_documento"));
    q.bind(QStringLiteral("id_cte"), qint64(idCte));
    q.bind(QStringLiteral("id_nota"), qint64(idNota));
    q.exec();
    if (!q.next())
        return false;
    ui::MessageDlg(QStringLiteral("Atenção! O CTe não poderá ser cancelado pois está ligado a um MDFe que está com a situação \"")
                       + q.value(0).toString() + QStringLiteral("\"!"),
                   ui::mtWarning, ui::mbOK);
    return true;
}

void TF_eDoc::cancelarCTeBanco(double idCte, const QVariant& dataCancelamento)
{
    if (vJustificativaCancelamento.trimmed().isEmpty()) {
        const QVariant guardada = Q_CancelamentoCTe->FieldByName(QStringLiteral("justificativa_cancelamento")).Value();
        vJustificativaCancelamento = guardada.isNull() || guardada.toString().isEmpty()
                                         ? QStringLiteral("Erro na Digitação da Nota Fiscal")
                                         : guardada.toString();
    }
    db::Connection& c = BaseDados();
    db::Query::run(c, QStringLiteral("BEGIN ZORVA.PKG_ZORVA.SET_USUARIO(USER); "
                                     "zorva_fis.pkg_cte.cancelar_cte(:id_cte, :data_cancelamento, 'C'); END;"),
                   {{QStringLiteral("id_cte"), qint64(idCte)}, {QStringLiteral("data_cancelamento"), dataCancelamento}});
}

QString TF_eDoc::validaRetornoCancelamentoCTe(const QString& retorno, double idCte)
{
    return gravarRetornoCancelamento(retorno, {QStringLiteral("101"), QStringLiteral("135")},
                                     "UPDATE ZORVA_FIS.CTE SET numero_protocolo_cancelamento = :protocolo, "
                                     "justificativa_cancelamento = :justificativa, usuario_cancelamento = TRIM(USER), "
                                     "situacao = 'C' WHERE id_cte = :id",
                                     idCte, vRetornoCancelamentoCTe);
}

bool TF_eDoc::existeTituloRecebido(double idCte)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CTE_TITULO_RECEBER t WHERE t.id_cte = :id_cte AND "
                                            "zorva_fin.pkg_titulo_receber.valor_recebido_todos(t.sequencial_titulo_receber) > 0"),
                             {{QStringLiteral("id_cte"), qint64(idCte)}})
               .toInt()
           > 0;
}

double TF_eDoc::documentoEmitidoForaSistema(double idCte)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT NVL(cat.documento_emitido_fora_sistema, 0) FROM ZORVA_FIS.CTE c "
                                            "LEFT JOIN ZORVA_FIS.CATEGORIA_CTE cat ON cat.id_categoria_cte = c.id_categoria_cte "
                                            "WHERE c.id_cte = :id_cte"),
                             {{QStringLiteral("id_cte"), qint64(idCte)}})
        .toDouble();
}

} // namespace zorva
