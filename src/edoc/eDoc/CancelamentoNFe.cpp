// The cancellation of the invoice pages: the checks of the selection, the justification dialog,
// the database package and the manager's cancel request of each NF-e (one transaction: the
// package's work stays only when the manager's consult proves the cancellation), the recording of
// the cancelled state with its XML, the NFS-e branch and the paper invoices.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/dialogs/U_eDocCancelamento.h"

#include "cte/U_CteApoio.h"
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

namespace {

void recusa(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

QString numeroNota(db::Dataset& q)
{
    return QString::number(q.FieldByName(QStringLiteral("numero_documento")).AsInteger());
}

// The dialog of this cancellation, released with the command (also after an error).
using Dialogo = std::unique_ptr<TF_eDocCancelamento, void (*)(TF_eDocCancelamento*)>;

Dialogo criarDialogo(QWidget* dono)
{
    Dialogo d(new TF_eDocCancelamento(dono), [](TF_eDocCancelamento* f) {
        if (F_eDocCancelamento == f)
            F_eDocCancelamento = nullptr;
        f->Free();
    });
    F_eDocCancelamento = d.get();
    return d;
}

// A note is cancelled only from "A" (the state as read now, the dialog may have taken long): the
// warning names that state as the company knows it, "Autorizada" or "Impressa".
bool cancelavel(db::Dataset& cancelamento, const char* nomeSituacao)
{
    if (cancelamento.FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("A"))
        return true;
    ui::MessageDlg(QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"")
                       + QString::fromUtf8(nomeSituacao) + QStringLiteral("\"!"),
                   ui::mtWarning, ui::mbOK);
    return false;
}

// One note of a cancellation run with what the dialog answered for it.
struct NotaCancelada {
    double id = 0;
    QString chave;
    int recepcao = 0;
    int pedidoDestino = 0;
};

// The package and the undo of the boxes read the dialog's answers from the hand-over
// (vIdRecepcaoProduto, vSequencialPedidoDestino); while one note is cancelled they hold that note's
// own answers, and the dialog's come back afterwards.
class RespostasDaNota {
public:
    explicit RespostasDaNota(const NotaCancelada& nota) : recepcao_(vIdRecepcaoProduto), destino_(vSequencialPedidoDestino)
    {
        vIdRecepcaoProduto = nota.recepcao;
        vSequencialPedidoDestino = nota.pedidoDestino;
    }
    ~RespostasDaNota()
    {
        vIdRecepcaoProduto = recepcao_;
        vSequencialPedidoDestino = destino_;
    }
    RespostasDaNota(const RespostasDaNota&) = delete;
    RespostasDaNota& operator=(const RespostasDaNota&) = delete;

private:
    int recepcao_;
    int destino_;
};

// The notes of the selection with their answers. With several notes the dialog answered per row
// (the selection's cache); otherwise its single reception and destination belong to the one note
// whose order has boxes shipped by reader, and the other notes have none.
QList<NotaCancelada> notasDoCancelamento(db::Dataset& selecao)
{
    const bool porLinha = F_eDocCancelamento && F_eDocCancelamento->vVariosDocumentosComLeitor;
    QList<NotaCancelada> notas;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        NotaCancelada nota;
        nota.id = selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        nota.chave = selecao.FieldByName(QStringLiteral("chave_acesso")).AsString();
        if (porLinha) {
            nota.recepcao = selecao.FieldByName(QStringLiteral("id_recepcao_produto")).AsInteger();
            nota.pedidoDestino = selecao.FieldByName(QStringLiteral("sequencial_pedido_destino")).AsInteger();
        } else if (selecao.FieldByName(QStringLiteral("qtd_itens_leitor")).AsInteger() >= 1) {
            nota.recepcao = vIdRecepcaoProduto;
            nota.pedidoDestino = vSequencialPedidoDestino;
        }
        notas << nota;
    }
    return notas;
}

// The state text of the first live manifest (neither in typing nor cancelled) that carries the
// note; null when none does. Every manifest the note was ever put on counts.
QString manifestoVivo(double idNota)
{
    db::Query q(BaseDados(), QStringLiteral("SELECT substr(zorva_nfe.descricao_situacao(m.situacao_mdfe), 1, 100)\n"
                                            "  FROM ZORVA_FIS.MDFE_DOCUMENTO d\n"
                                            "  JOIN ZORVA_FIS.MDFE m ON m.id_mdfe = d.id_mdfe\n"
                                            " WHERE d.id_nota_fiscal = :id\n"
                                            "   AND NVL(m.situacao_mdfe, ' ') NOT IN ('D', 'C')\n"
                                            " ORDER BY d.id_mdfe_documento"));
    q.bind(QStringLiteral("id"), qint64(idNota));
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace

void TF_eDoc::cancelarNFeFacade()
{
    db::Dataset& selecao = *selecionarNFe();
    try {
        verificaSelecaoCancelamento(selecao);
        if (ui::MessageDlg(QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"), ui::mtConfirmation, ui::mbYesNo)
            == ui::mrYes) {
            Dialogo dialogo = criarDialogo(this);
            RichProgresso->Clear();
            vJustificativaCancelamento.clear();
            vCancelamentoNota = false;
            habilitarBotoes(false, false);
            gerenciaCancelamento(selecao);
            if (utilizaSistemaMonitoramento)
                cancelarViagemMonitoramento();
        }
        // The cancellation box tells what the NF-e is: cancelled only when the manager proved it.
        if (vCancelamentoNota && PageControl1->ActivePage() == TabSheetNFe && Q_NFe->Active() && !Q_NFe->IsEmpty())
            GroupCancelamento->setVisible(Q_NFe->FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C"));
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        atualizarListaNFe(selecao);
        exibirLog(QString(), ui::clRed);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    habilitarBotoes(true, false);
}

bool TF_eDoc::VerificaBO(double idNota)
{
    return db::Query::scalar(BaseDados(),
                             QStringLiteral("SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA ns\n"
                                            "  JOIN ZORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM b ON b.numero_pedido = ns.numero_pedido\n"
                                            " WHERE ns.id_nota_fiscal = :id"),
                             {{QStringLiteral("id"), qint64(idNota)}})
               .toInt()
           > 0;
}

void TF_eDoc::verificaSelecaoCancelamento(db::Dataset& selecao)
{
    QList<double> comOcorrencia;
    QStringList naoAutorizadas;
    int contadas = 0;
    bool scan = false;
    for (selecao.First(); !selecao.Eof(); selecao.Next()) {
        const double id = selecao.FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        if (VerificaBO(id)) {
            ui::MessageDlg(QStringLiteral("Nota fiscal [") + numeroNota(selecao).rightJustified(8, QLatin1Char('0'))
                               + QStringLiteral("] \ncontem Ocorrencia de Devolução não podendo ser cancelada!"),
                           ui::mtInformation, ui::mbOK);
            comOcorrencia << id;
            continue;
        }
        ++contadas;
        if (selecao.FieldByName(QStringLiteral("situacao")).AsString() != QLatin1String("A"))
            naoAutorizadas << numeroNota(selecao);
        if (selecao.FieldByName(QStringLiteral("forma_emissao")).AsInteger() == 3)
            scan = true;
    }
    // An NF-e with a devolution occurrence leaves the selection: the others are cancelled.
    if (!comOcorrencia.isEmpty()) {
        for (double id : comOcorrencia)
            db::Query::run(BaseDados(), QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE chave = 1 AND numero = :id"),
                           {{QStringLiteral("id"), qint64(id)}});
        selecao.Close();
        selecao.Open();
    }
    if (!naoAutorizadas.isEmpty())
        recusa(QStringLiteral("Não é permitido o cancelamento da(s) nota(s) ") + naoAutorizadas.join(QLatin1Char(','))
               + QStringLiteral(" pois somente é permitido o cancelamento de notas fiscais Autorizadas! "));
    if (contadas == 0)
        recusa(QStringLiteral("Atenção! Selecione uma nota para prosseguir! "));
    if (scan && formaEmissaoSelecionada().codigo != 3)
        recusa(QStringLiteral("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe selecionada "
                              "transmitida em Contigência SCAN "));
    if (V_ValidaSigSifApuracaoFechamentoAbate)
        recusa(QStringLiteral("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate SIGSIF. "
                              "Caso seja necessário reabra a apuração.!"));
    if (V_ExistGuiaRecolhimento)
        recusa(QStringLiteral("Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) Guia(s) "
                              "de Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia Recolhimento ICMS Antes de "
                              "prosseguir com o cancelamento."));
}

void TF_eDoc::gerenciaCancelamento(db::Dataset& selecao)
{
    selecao.First();
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName(QStringLiteral("codigo_empresa"))
        .SetValue(selecao.IsEmpty() ? QVariant() : selecao.FieldByName(QStringLiteral("codigo_empresa")).Value());
    Q_ParametrosVendas->Open();
    F_eDocCancelamento->MemoJustificativaCancelamento->clear();
    F_eDocCancelamento->ShowModal();
    if (!vCancelamentoNota)
        return;
    // Read before anything reopens the selection: its cache holds the dialog's answers per row.
    const QList<NotaCancelada> notas = notasDoCancelamento(selecao);
    const bool eletronica = Q_ParametrosVendas->FieldByName(QStringLiteral("UTILIZA_NFE")).AsInteger() != 0;
    qsizetype naoIniciadas = 0;
    try {
        atualizarStatusNFe();
        for (const NotaCancelada& nota : notas) {
            ++naoIniciadas;
            const RespostasDaNota respostas(nota);
            if (eletronica)
                cancelarNFe(nota.chave, nota.id);
            else
                cancelarNotaPapel(nota.id);
        }
    } catch (...) {
        // The notes the failure kept from their turn are not cancelled: their boxes go back too.
        for (qsizetype i = naoIniciadas; i < notas.size(); ++i) {
            const RespostasDaNota respostas(notas[i]);
            desfazerTransferenciaNaoCancelada(notas[i].id);
        }
        throw;
    }
    atualizarListaNFe(selecao);
}

void TF_eDoc::abrirCancelamento(double idNota)
{
    Q_cancelamento->Close();
    Q_cancelamento->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(qint64(idNota));
    Q_cancelamento->Open();
}

// The boxes the cancellation dialog moved for this note go back to the note's order (the one the
// dialog moved them from) when the note is not cancelled after all.
void TF_eDoc::desfazerTransferenciaNaoCancelada(double idNota)
{
    if (vSequencialPedidoDestino <= 0)
        return;
    try {
        const QVariant origem = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT numero_pedido FROM ZORVA_MAT.NOTA_SAIDA\n"
                           " WHERE sequencial_nota = (SELECT MIN(sequencial_nota) FROM ZORVA_MAT.NOTA_SAIDA WHERE id_nota_fiscal = :id)"),
            {{QStringLiteral("id"), qint64(idNota)}});
        if (origem.isNull())
            return;
        desfazerTransferenciaCancelamento(origem.toDouble(), vSequencialPedidoDestino);
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

void TF_eDoc::cancelarNFe(const QString& chave, double idNota)
{
    // Every way out that does not cancel the note moves the boxes the dialog moved for it back.
    bool confirmada = false;
    bool enviando = false; // the failures of the database and manager work get the error box
    std::optional<db::TransactionGuard> transacao;
    try {
        abrirCancelamento(idNota);
        if (!cancelavel(*Q_cancelamento, "Autorizada")) {
            desfazerTransferenciaNaoCancelada(idNota);
            return;
        }
        // An NF-e carried on a manifest that is neither in typing nor cancelled stays as it is.
        if (const QString situacaoMDFe = manifestoVivo(idNota); !situacaoMDFe.isNull()) {
            ui::MessageDlg(QStringLiteral("Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que está com "
                                          "a situação \"")
                               + situacaoMDFe + QStringLiteral("\"!"),
                           ui::mtWarning, ui::mbOK);
            desfazerTransferenciaNaoCancelada(idNota);
            return;
        }
        setarSituacaoNFeProcessamento(idNota);
        vRetornoCancelamentoNFe.clear();
        if (!vCancelamentoNota) {
            desfazerTransferenciaNaoCancelada(idNota);
            return;
        }
        const QVariant data = Q_cancelamento->FieldByName(QStringLiteral("data_cancelamento_nfe")).Value();
        const QString grupo = Q_Parametros->FieldByName(QStringLiteral("edoc_grupo")).AsString();
        const QString cnpj = Q_Parametros->FieldByName(QStringLiteral("cnpj")).AsString();
        exibirLog(QStringLiteral("Configurando Cancelamento..."));
        enviando = true;
        transacao.emplace(BaseDados());
        cancelarNotaFiscalBanco(idNota, data);
        TRetornoManager retorno;
        exibirLog(QStringLiteral("Carregando dados Cancelamento..."));
        if (!verificaPaginaNFSe()) {
            const QString resposta = IdHTTP1.executar(
                CatalogoManager::cancelaNFe(TipoDocumentoManager::NFe, chave, vJustificativaCancelamento, cnpj, grupo));
            exibirLog(QStringLiteral("Recebendo Retorno..."));
            validaException(resposta);
            retorno = validaRetornoCancelamento(resposta, chave, idNota);
        } else {
            CatalogoManager::CancelamentoNFSe c;
            c.cidade = Q_Parametros->FieldByName(QStringLiteral("cidade")).AsString();
            c.serieRps = Q_cancelamento->FieldByName(QStringLiteral("serie")).AsString();
            c.numeroRps = numeroNota(*Q_cancelamento);
            c.idIntegracao = QString::number(qint64(idNota));
            c.cnpj = cnpj;
            c.grupo = grupo;
            const QString resposta = IdHTTP1.executar(CatalogoManager::cancelaNFSe(c));
            exibirLog(QStringLiteral("Recebendo Retorno..."));
            validaException(resposta);
            // Only the manager's own state of the NFS-e proves the cancellation.
            const QString consulta = IdHTTP1.executar(CatalogoManager::consultaNFSePorIdIntegracao(c.idIntegracao));
            validaException(consulta);
            if (consulta.section(delimitador, 3, 3).trimmed().toUpper() == QLatin1String("CANCELADA")) {
                retorno.situacao = QStringLiteral("C");
                retorno.dataCancelamento = DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                vRetornoCancelamentoNFe = QStringLiteral("Cancelamento de NFSe feito com sucesso!");
            } else {
                vRetornoCancelamentoNFe = QStringLiteral("O Manager eDoc não confirmou o cancelamento da NFSe ")
                                          + c.numeroRps + QLatin1Char('.');
            }
        }
        if (retorno.situacao != QLatin1String("C")) {
            transacao.reset();
            desfazerTransferenciaNaoCancelada(idNota);
            exibirLog(QString(), ui::clGreen);
        } else {
            // The NFS-e's state is part of the unit: the package's cancellation is never kept
            // with the NFS-e still in processing.
            if (verificaPaginaNFSe())
                db::Query::run(BaseDados(), QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET situacao = 'C' WHERE id_nota_fiscal = :id"),
                               {{QStringLiteral("id"), qint64(idNota)}});
            transacao->commit();
            transacao.reset();
            confirmada = true;
            if (!verificaPaginaNFSe()) {
                setarSituacaoNFeCancelada(chave, retorno.protocoloCancelamento, retorno.dataCancelamento, idNota);
                cancelarFaturamentoSupplierPay(idNota, numeroNota(*Q_cancelamento));
            }
            exibirLog(QString(), ui::clGreen);
        }
        exibirLog(vRetornoCancelamentoNFe, ui::clGreen);
        vRetornoCancelamentoNFe.clear();
    } catch (const ui::Abort&) {
        transacao.reset();
        if (!confirmada)
            desfazerTransferenciaNaoCancelada(idNota);
        throw;
    } catch (const std::exception& e) {
        transacao.reset();
        if (!confirmada)
            desfazerTransferenciaNaoCancelada(idNota);
        if (!enviando)
            throw;
        ui::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento da NFe.\nVerifique a mensagem destacada em "
                                      "vermelho no campo \"Progresso\" !"),
                       ui::mtError, ui::mbOK);
        throw std::runtime_error(e.what());
    }
}

TRetornoManager TF_eDoc::validaRetornoCancelamento(const QString& retorno, const QString& chave, double idNota)
{
    vRetornoCancelamentoNFe = retorno.section(delimitador, 2);
    return consultarNFe(chave, idNota);
}

QString TF_eDoc::buscarXMLCancelamentoNFe(const QString& chave)
{
    try {
        // An NFS-e's answer carries its integration id where an NF-e's carries the key: its
        // cancellation comes from the NFS-e's own consult.
        const RequisicaoManager pedido = verificaPaginaNFSe() ? CatalogoManager::consultaXmlCancelamentoNFSe(chave)
                                                              : CatalogoManager::consultaXmlCancelamento(TipoDocumentoManager::NFe, chave);
        const QString resposta = IdHTTP1.executar(pedido);
        validaException(resposta);
        const QString corpo = resposta.mid(9);
        const QString fim = QStringLiteral("</procCancNFe>");
        const qsizetype p = corpo.indexOf(fim);
        return p < 0 ? corpo : corpo.left(p + fim.size());
    } catch (const std::exception&) {
        return {};
    }
}

void TF_eDoc::setarSituacaoNFeCancelada(const QString& chave, const QString& protocolo, const QString& data, double idNota)
{
    if (!Q_cancelamento->Active()
        || Q_cancelamento->FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat() != idNota)
        abrirCancelamento(idNota);
    const QString xml = buscarXMLCancelamentoNFe(chave);
    db::TransactionGuard transacao(BaseDados());
    cancelarNotaFiscalBanco(idNota, Q_cancelamento->FieldByName(QStringLiteral("data_cancelamento_nfe")).Value());
    db::Query::run(BaseDados(),
                   QStringLiteral("BEGIN zorva.pkg_rpl.enable_replication_mode;\n"
                                  "UPDATE ZORVA_NFE.NOTA_FISCAL SET xml_cancelamento = :xml,\n"
                                  "       numero_protocolo_cancelamento = :protocolo, situacao = 'C',\n"
                                  "       data_cancelamento = NVL(TO_DATE(:data, 'dd/MM/YYYY HH24:MI:ss'), data_cancelamento)\n"
                                  " WHERE id_nota_fiscal = :id;\n"
                                  "zorva.pkg_rpl.disable_replication_mode; END;"),
                   {{QStringLiteral("xml"), xml},
                    {QStringLiteral("protocolo"), protocolo},
                    {QStringLiteral("data"), data.trimmed().isEmpty() ? QVariant() : QVariant(data.trimmed())},
                    {QStringLiteral("id"), qint64(idNota)}});
    transacao.commit();
}

void TF_eDoc::cancelarNotaFiscalBanco(double idNota, const QVariant& dataCancelamento)
{
    if (vJustificativaCancelamento.trimmed().isEmpty()) {
        const QVariant guardada = Q_cancelamento->FieldByName(QStringLiteral("justificativa_cancelamento")).Value();
        vJustificativaCancelamento = guardada.isNull() || guardada.toString().isEmpty()
                                         ? QStringLiteral("Erro na Digitação da Nota Fiscal")
                                         : guardada.toString();
    }
    auto positivo = [](int v) { return v < 1 ? QVariant() : QVariant(v); };
    try {
        db::Query::run(BaseDados(),
                       QStringLiteral("BEGIN ZORVA.PKG_ZORVA.SET_USUARIO(USER);\n"
                                      "zorva_nfe.pkg_nota_fiscal.cancelar_nfe(:id_nota, :reimprime_nota, :justificativa,\n"
                                      "    :data_cancelamento, :motivo_cancelamento, :id_recepcao_fisica, :sequencia_pedido_destino);\n"
                                      "END;"),
                       {{QStringLiteral("id_nota"), qint64(idNota)},
                        {QStringLiteral("reimprime_nota"), vReimprime},
                        {QStringLiteral("justificativa"), vJustificativaCancelamento},
                        {QStringLiteral("data_cancelamento"), dataCancelamento},
                        {QStringLiteral("motivo_cancelamento"), vMotivoCancelamento},
                        {QStringLiteral("id_recepcao_fisica"), positivo(vIdRecepcaoProduto)},
                        {QStringLiteral("sequencia_pedido_destino"), positivo(vSequencialPedidoDestino)}});
    } catch (const std::exception& e) {
        throw std::runtime_error(MensagemErroPacote(QString::fromUtf8(e.what())).toStdString());
    }
}

void TF_eDoc::cancelarNotaPapel(double idNota)
{
    abrirCancelamento(idNota);
    if (!cancelavel(*Q_cancelamento, "Impressa")) {
        desfazerTransferenciaNaoCancelada(idNota);
        return;
    }
    if (!vCancelamentoNota) {
        desfazerTransferenciaNaoCancelada(idNota);
        return;
    }
    std::optional<db::TransactionGuard> transacao;
    try {
        transacao.emplace(BaseDados());
        cancelarNotaFiscalBanco(idNota, Q_cancelamento->FieldByName(QStringLiteral("data_cancelamento_nfe")).Value());
        transacao->commit();
    } catch (const std::exception& e) {
        transacao.reset();
        desfazerTransferenciaNaoCancelada(idNota);
        const QVariant pais = ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
        if (pais.isNull() || pais.toInt() != 5860)
            ui::MessageDlg(QStringLiteral("Ocorreu um erro durante o cancelamento da Nota.\nVerifique a mensagem destacada em "
                                          "vermelho no campo \"\"Progresso\"\" !"),
                           ui::mtError, ui::mbOK);
        throw std::runtime_error(e.what());
    }
}

} // namespace zorva
