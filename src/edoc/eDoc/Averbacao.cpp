// The cargo-insurance endorsement that follows the sends, resolves and cancellations of CT-es:
// each CT-e of the selection is endorsed (a cancelled one has its endorsement cancelled) through
// the integration's AverbarCTe, and the insurer's reply is stored on the CT-e's insurance rows.
// Endorsement errors never stop the command that ran before it.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "cte/ServicoTela.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

namespace {

class AverbacaoIndisponivel : public ServicoAverbacao {
public:
    void AverbarCTe(int, TXMLAverbacao& retorno, double) override { retorno.tipoRetorno = trNaoUtilizaWebService; }
};

const char* const kSqlCtePendenteAverbacaoSeguro =
    "SELECT c.id_cte\n"
    "  FROM ZORVA_FIS.CTE c, ZORVA_FIS.CTE_SEGURO s, ZORVA_FIS.SEGURADORA seg\n"
    " WHERE c.situacao = 'C'\n"
    "   AND s.id_cte_seguro = (SELECT MIN(x.id_cte_seguro) FROM ZORVA_FIS.CTE_SEGURO x\n"
    "                           WHERE x.id_cte = c.id_cte AND x.responsavel_seguro = 4\n"
    "                             AND x.situacao_averbacao = 'P' AND x.xml_retorno_averbacao IS NOT NULL)\n"
    "   AND seg.id_seguradora = s.id_seguradora\n"
    "   AND NVL(seg.bo_enviar_averbacao_pendente, 0) = 1\n"
    "   AND TRUNC(c.data_emissao) >= TRUNC(SYSDATE) - NVL(seg.numero_dia_envio, 0)\n"
    " ORDER BY c.id_cte";

// The trip orders that became this CT-e keep its endorsement number on their insurance rows of
// the CT-e's insurers.
const char* const kSqlAverbacaoViagemPedido =
    "UPDATE ZORVA_FIS.CTE_VIAGEM_PEDIDO_SEGURO SET NUMERO_AVERBACAO = :numero\n"
    " WHERE ID_CTE_PEDIDO IN (SELECT p.ID_CTE_PEDIDO FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO p WHERE p.ID_CTE = :id_cte)\n"
    "   AND ID_SEGURADORA IN (SELECT s.ID_SEGURADORA FROM ZORVA_FIS.CTE_SEGURO s WHERE s.ID_CTE = :id_cte)";

// The first insurance row of an MDF-e listing the CT-e that holds no endorsement of this number
// yet: a CT-e endorsed again (a resolve after a send) adds nothing.
const char* const kSqlSeguroMDFeSemAverbacao =
    "SELECT MIN(ms.ID_MDFE_SEGURO) FROM ZORVA_FIS.MDFE_SEGURO ms\n"
    " WHERE ms.ID_MDFE IN (SELECT d.ID_MDFE FROM ZORVA_FIS.MDFE_DOCUMENTO d WHERE d.ID_CTE = :id_cte)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_FIS.MDFE_SEGURO_AVERBACAO a, ZORVA_FIS.MDFE_SEGURO m\n"
    "                    WHERE a.ID_MDFE_SEGURO = m.ID_MDFE_SEGURO AND m.ID_MDFE = ms.ID_MDFE\n"
    "                      AND a.NUMERO_AVERBACAO = :numero)";

const char* const kSqlInsereAverbacao =
    "INSERT INTO ZORVA_FIS.MDFE_SEGURO_AVERBACAO (ID_MDFE_SEGURO_AVERBACAO, ID_MDFE_SEGURO, NUMERO_AVERBACAO)\n"
    "VALUES (zorva_fis.sq_mdfe_seguro_averbacao.NEXTVAL, :id_mdfe_seguro, :numero)";

// A cancelled endorsement leaves the MDF-es listing the CT-e: their rows of the cancellation's
// number or of the endorsement number the CT-e held until now.
const char* const kSqlExcluiAverbacao =
    "DELETE FROM ZORVA_FIS.MDFE_SEGURO_AVERBACAO\n"
    " WHERE ID_MDFE_SEGURO IN (SELECT ms.ID_MDFE_SEGURO FROM ZORVA_FIS.MDFE_SEGURO ms, ZORVA_FIS.MDFE_DOCUMENTO d\n"
    "                           WHERE d.ID_MDFE = ms.ID_MDFE AND d.ID_CTE = :id_cte)\n"
    "   AND (NUMERO_AVERBACAO = :numero\n"
    "        OR NUMERO_AVERBACAO IN (SELECT s.NUMERO_AVERBACAO FROM ZORVA_FIS.CTE_SEGURO s WHERE s.ID_CTE = :id_cte))";

} // namespace

std::unique_ptr<ServicoAverbacao> ServicoAverbacao::Indisponivel(QWidget*)
{
    return std::make_unique<AverbacaoIndisponivel>();
}

void TF_eDoc::btnAverbarSeguroClick(QObject*)
{
    if (FSemControle) {
        ui::MessageDlg(QStringLiteral("Atenção! \"Não poder ser efetuada a Averbação do Documento Fiscal\"! Processo sem Controle."),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    RichProgresso->Clear();
    exibirLog(QStringLiteral("Iniciando processo de Averbação Seguro CTe..."));
    try {
        averbarSeguroCTe(*selecionarCTe());
    } catch (const std::exception&) {
    }
}

void TF_eDoc::averbarSeguroCTe(db::Dataset& selecao)
{
    try {
        // The states the command stored decide emission or cancellation.
        selecao.Close();
        selecao.Open();
        if (!selecao.IsEmpty())
            atualizarStatusCTe();
        averbarCTes(selecao);
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    // The pending pass reuses the selection query: the user's ticks are put back after it.
    QVariantList marcados;
    for (selecao.First(); !selecao.Eof(); selecao.Next())
        marcados << selecao.FieldByName(QStringLiteral("id_cte")).Value();
    try {
        averbarCTes(*selecionarCTeAverbacaoPendente());
    } catch (const ui::Abort&) {
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    try {
        LimpaClausulaIn(1);
        for (const QVariant& id : marcados)
            GravaClausulaIn(1, id);
        selecao.Close();
        selecao.Open();
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
    restaurarSelecao(selecao);
}

db::Dataset* TF_eDoc::selecionarCTeAverbacaoPendente()
{
    LimpaClausulaIn(1);
    if (!Q_CtePendenteAverbacaoSeguro)
        Q_CtePendenteAverbacaoSeguro = CriaConsultaTela(this, QStringLiteral("Q_CtePendenteAverbacaoSeguro"),
                                                        QString::fromUtf8(kSqlCtePendenteAverbacaoSeguro));
    db::Dataset& pendentes = *Q_CtePendenteAverbacaoSeguro;
    pendentes.Close();
    pendentes.Open();
    for (pendentes.First(); !pendentes.Eof(); pendentes.Next())
        GravaClausulaIn(1, pendentes.FieldByName(QStringLiteral("ID_CTE")).Value());
    pendentes.Close();
    Q_CTeSelecionado->Close();
    Q_CTeSelecionado->Open();
    return Q_CTeSelecionado;
}

void TF_eDoc::averbarCTes(db::Dataset& ctes)
{
    const auto servico = ServicoTela<ServicoAverbacao>::Cria(this);
    const auto averbarUm = [&] {
        const double id = ctes.FieldByName(QStringLiteral("id_cte")).AsFloat();
        const bool cancelamento = ctes.FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C");
        const QString rotulo = cancelamento ? QStringLiteral("Cancelamento Averbação") : QStringLiteral("Averbado");
        TXMLAverbacao r;
        servico->AverbarCTe(cancelamento ? 1 : 0, r, id);
        const QString inicio = QStringLiteral("Averbação Seguro. CTe ");
        switch (r.tipoRetorno) {
        case trAverbado:
            exibirLog(QString(), ui::clGreen);
            gravarRetornoAverbacao(r, cancelamento, id);
            exibirLog(inicio + r.NumDoc + QLatin1Char(' ') + rotulo + QStringLiteral(" com Sucesso! Protocolo Averbação: ")
                          + r.ProtocoloAverbacao,
                      ui::clGreen);
            break;
        case trErroAverbacao: {
            exibirLog(QString(), ui::clRed);
            const bool semGravar = r.CodigoErro == QLatin1String("001");
            if (!semGravar)
                gravarRetornoAverbacao(r, cancelamento, id);
            const QString numero =
                semGravar ? r.NumDoc : QString::number(ctes.FieldByName(QStringLiteral("numero_documento")).AsInteger());
            exibirLog(inicio + numero + QStringLiteral(". Erro: ") + r.CodigoErro + QStringLiteral(" | ") + r.DescCompletaErro,
                      ui::clRed);
            break;
        }
        case trTeste:
            exibirLog(QString(), ui::clGreen);
            gravarRetornoAverbacao(r, cancelamento, id);
            exibirLog(inicio + r.NumDoc + QStringLiteral(" Averbado com Sucesso! Protocolo Averbação: ") + r.ProtocoloAverbacao,
                      ui::clGreen);
            break;
        case trNaoUtilizaWebService:
        case trNaoPossuiSeguradora:
            break;
        }
    };
    // Each CT-e is tried and gets its own line: a failure of one leaves the next ones to be tried.
    for (ctes.First(); !ctes.Eof(); ctes.Next()) {
        try {
            averbarUm();
        } catch (const ui::Abort&) {
            throw;
        } catch (const std::exception& e) {
            exibirLog(QString(), ui::clRed);
            exibirLog(QStringLiteral("Averbação Seguro. CTe ")
                          + QString::number(ctes.FieldByName(QStringLiteral("numero_documento")).AsInteger())
                          + QStringLiteral(". Erro: ") + QString::fromUtf8(e.what()),
                      ui::clRed);
        }
    }
}

void TF_eDoc::gravarRetornoAverbacao(const TXMLAverbacao& r, bool cancelamento, double id)
{
    db::Connection& c = BaseDados();
    const bool sucesso = r.tipoRetorno == trAverbado || r.tipoRetorno == trTeste;
    const QString situacao = !sucesso ? QStringLiteral("P") : cancelamento ? QStringLiteral("C") : QStringLiteral("A");
    QVariant data;
    if (!r.DataAverbacao.trimmed().isEmpty())
        data = QDateTime::fromString(r.DataAverbacao.trimmed() + QLatin1Char(' ') + r.HoraAverbacao.trimmed(),
                                     QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (data.isNull() || !data.toDateTime().isValid())
        data = DataHoraServidor();
    const std::vector<std::pair<QString, QVariant>> parametros{
        {QStringLiteral("xml"), r.XML}, {QStringLiteral("numero"), r.ProtocoloAverbacao},
        {QStringLiteral("data"), data}, {QStringLiteral("id_cte"), qint64(id)}};
    // One unit of work: the CT-e's insurance, its trip orders' and its MDF-es' endorsement rows.
    db::TransactionGuard transacao(c);
    if (situacao == QLatin1String("A")) {
        db::Query::run(c,
                       QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET ORIGEM_AVERBACAO = 'A', XML_RETORNO_AVERBACAO = :xml, "
                                      "NUMERO_AVERBACAO = :numero, USUARIO_AVERBACAO = USER, DATA_AVERBACAO = :data, "
                                      "SITUACAO_AVERBACAO = 'A' WHERE ID_CTE = :id_cte"),
                       parametros);
        const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("numero"), r.ProtocoloAverbacao},
                                                               {QStringLiteral("id_cte"), qint64(id)}};
        db::Query::run(c, QString::fromUtf8(kSqlAverbacaoViagemPedido), chave);
        const QVariant seguroMDFe = db::Query::scalar(c, QString::fromUtf8(kSqlSeguroMDFeSemAverbacao), chave);
        if (!seguroMDFe.isNull())
            db::Query::run(c, QString::fromUtf8(kSqlInsereAverbacao),
                           {{QStringLiteral("id_mdfe_seguro"), seguroMDFe}, {QStringLiteral("numero"), r.ProtocoloAverbacao}});
    } else if (situacao == QLatin1String("C")) {
        db::Query::run(c, QString::fromUtf8(kSqlExcluiAverbacao),
                       {{QStringLiteral("numero"), r.ProtocoloAverbacao}, {QStringLiteral("id_cte"), qint64(id)}});
        db::Query::run(c,
                       QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET XML_RETORNO_CANCELAMENTO = :xml, NUMERO_AVERBACAO = :numero, "
                                      "USUARIO_CANCELAMENTO = USER, DATA_CANCELAMENTO = :data, SITUACAO_AVERBACAO = 'C' "
                                      "WHERE ID_CTE = :id_cte"),
                       parametros);
    } else
        db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P' WHERE ID_CTE = :id_cte"),
                       {{QStringLiteral("id_cte"), qint64(id)}});
    transacao.commit();
}

} // namespace zorva
