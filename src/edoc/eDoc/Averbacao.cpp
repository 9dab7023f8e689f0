// The cargo-insurance endorsement that follows the sends, resolves and cancellations of CT-es:
// each CT-e of the selection is endorsed (a cancelled one has its endorsement cancelled) through
// the integration's AverbarCTe, and the insurer's reply is stored on the CT-e's insurance rows.
// Endorsement errors never stop the command that ran before it.
#include "edoc/U_eDoc.h"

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
        restaurarSelecao(selecao);
    } catch (const ui::Abort&) {
        restaurarSelecao(selecao);
    } catch (const std::exception& e) {
        restaurarSelecao(selecao);
        exibirLog(QString::fromUtf8(e.what()), ui::clRed);
    }
}

void TF_eDoc::averbarCTes(db::Dataset& ctes)
{
    const auto servico = ServicoTela<ServicoAverbacao>::Cria(this);
    for (ctes.First(); !ctes.Eof(); ctes.Next()) {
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
    db::TransactionGuard transacao(c);
    if (situacao == QLatin1String("A"))
        db::Query::run(c,
                       QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET ORIGEM_AVERBACAO = 'A', XML_RETORNO_AVERBACAO = :xml, "
                                      "NUMERO_AVERBACAO = :numero, USUARIO_AVERBACAO = USER, DATA_AVERBACAO = :data, "
                                      "SITUACAO_AVERBACAO = 'A' WHERE ID_CTE = :id_cte"),
                       parametros);
    else if (situacao == QLatin1String("C"))
        db::Query::run(c,
                       QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET XML_RETORNO_CANCELAMENTO = :xml, NUMERO_AVERBACAO = :numero, "
                                      "USUARIO_CANCELAMENTO = USER, DATA_CANCELAMENTO = :data, SITUACAO_AVERBACAO = 'C' "
                                      "WHERE ID_CTE = :id_cte"),
                       parametros);
    else
        db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIS.CTE_SEGURO SET SITUACAO_AVERBACAO = 'P' WHERE ID_CTE = :id_cte"),
                       {{QStringLiteral("id_cte"), qint64(id)}});
    transacao.commit();
}

} // namespace zorva
