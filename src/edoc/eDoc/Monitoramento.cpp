// Follow-up steps of the loading lists whose invoices this screen issues: the trip sent to the
// trip-monitoring service (and cancelled there when its invoices are cancelled), the production
// data sent to the traceability service, and the commitment term printed from its document model.
#include "edoc/services/ServicosDocumentos.h"
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

namespace {

// One row per loading list of the invoices of key 1, a transhipped list counted as its master;
// the notes of a master are its own and those of its transhipped lists.
#define EDOC_NOTAS_DA_LISTA                                                                                     \
    "(n.sequencial_romaneio = r.sequencial_romaneio OR n.sequencial_romaneio IN (SELECT y.sequencial_romaneio " \
    "FROM ZORVA_VEN.ROMANEIO y WHERE y.sequencial_romaneio_mestre = r.sequencial_romaneio))"
const char* const kSqlRomaneioMonitoramento =
    "SELECT r.sequencial_romaneio, NVL(t.utiliza_sistema_monitoramento, 0) utiliza_sistema_monitoramento,\n"
    "       (SELECT COUNT(*) FROM ZORVA_VEN.ROMANEIO x WHERE x.sequencial_romaneio_mestre = r.sequencial_romaneio)\n"
    "           possui_romaneio_transbordo,\n"
    "       (SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA n WHERE " EDOC_NOTAS_DA_LISTA "\n"
    "           AND NVL(n.situacao, 'G') = 'G') possui_nota_pendentes,\n"
    "       (SELECT COUNT(*) FROM ZORVA_MAT.NOTA_SAIDA n WHERE " EDOC_NOTAS_DA_LISTA "\n"
    "           AND n.situacao = 'I') possui_nota_aprovadas,\n"
    "       NVL(r.status_monitoramento, 'P') status_monitoramento, r.protocolo_envio_moni\n"
    "  FROM ZORVA_VEN.ROMANEIO r\n"
    "  LEFT JOIN ZORVA_VEN.TRANSPORTADORA t ON t.sequencial_transportadora = r.sequencial_transportadora\n"
    " WHERE r.sequencial_romaneio IN (\n"
    "       SELECT CASE WHEN NVL(x.transbordo_carga, 0) = 1 THEN x.sequencial_romaneio_mestre ELSE x.sequencial_romaneio END\n"
    "         FROM ZORVA_VEN.ROMANEIO x\n"
    "        WHERE x.sequencial_romaneio IN (SELECT n.sequencial_romaneio FROM ZORVA_MAT.NOTA_SAIDA n\n"
    "               WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)))\n"
    " ORDER BY r.sequencial_romaneio";
#undef EDOC_NOTAS_DA_LISTA

const char* const kSqlRomaneioSafeTrace =
    "SELECT DISTINCT n.sequencial_romaneio FROM ZORVA_MAT.NOTA_SAIDA n, ZORVA_FIN.CLIENTE c\n"
    " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1) AND n.situacao = 'I'\n"
    "   AND c.codigo_cliente = n.codigo_cliente AND NVL(c.ativo_safe_trace, 0) = 1\n"
    " ORDER BY 1";

// The company of the active page's current row; the session's company while that page has no list.
double empresaAtiva(TF_eDoc& tela)
{
    db::Dataset* ativa = tela.retornarQueryAtiva();
    return ativa && ativa->Active() && !ativa->IsEmpty() ? ativa->FieldByName(QStringLiteral("codigo_empresa")).AsFloat()
                                                        : double(EmpresaAtual());
}

db::Dataset& consulta(TF_eDoc& tela, db::Dataset*& q, const char* nome, const char* sql)
{
    if (!q)
        q = CriaConsultaTela(&tela, QString::fromLatin1(nome), QString::fromUtf8(sql));
    q->Close();
    return *q;
}

} // namespace

void TF_eDoc::BtnMonitoramentoClick(QObject*)
{
    if (BtnMonitoramento->isEnabled()
        && ui::MessageDlg(QStringLiteral("Confirma o envio do XML Viagem para Monitoramento?"), ui::mtConfirmation, ui::mbYesNo)
               == ui::mrYes)
        enviarViagemMonitoramento();
}

void TF_eDoc::enviarViagemMonitoramento()
{
    db::Dataset& q = consulta(*this, Q_RomaneioEnvioXMLMonitoramento, "Q_RomaneioEnvioXMLMonitoramento", kSqlRomaneioMonitoramento);
    q.Open();
    const auto servico = ServicoTela<ServicoLogistica>::Cria(this);
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(QStringLiteral("UTILIZA_SISTEMA_MONITORAMENTO")).AsInteger() != 1
            || q.FieldByName(QStringLiteral("POSSUI_NOTA_PENDENTES")).AsInteger() != 0
            || q.FieldByName(QStringLiteral("STATUS_MONITORAMENTO")).AsString() != QLatin1String("P"))
            continue;
        const QString romaneio = q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsString();
        try {
            exibirLog(QStringLiteral(" "));
            exibirLog(QStringLiteral("Iniciando o envio do XML da Viagem... Romaneio: ") + romaneio);
            int status = 0;
            QString mensagem;
            servico->EnviarViagemMonitoramento(romaneio.toDouble(), empresaAtiva(*this), status, mensagem);
            if (status < 1)
                exibirLog(QStringLiteral("Erro: ") + mensagem, ui::clRed);
            else {
                exibirLog(QStringLiteral("Envio do XML Concluído!"), ui::clGreen);
                exibirLog(mensagem, ui::clGreen);
            }
        } catch (const std::exception& e) {
            exibirLog(QStringLiteral("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: ") + romaneio
                          + QStringLiteral(". Erro: ") + QString::fromUtf8(e.what()),
                      ui::clRed);
        }
    }
}

void TF_eDoc::cancelarViagemMonitoramento()
{
    db::Dataset& q = consulta(*this, Q_RomaneioEnvioXMLMonitoramento, "Q_RomaneioEnvioXMLMonitoramento", kSqlRomaneioMonitoramento);
    q.Open();
    const auto servico = ServicoTela<ServicoLogistica>::Cria(this);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString situacao = q.FieldByName(QStringLiteral("STATUS_MONITORAMENTO")).AsString();
        if (q.FieldByName(QStringLiteral("UTILIZA_SISTEMA_MONITORAMENTO")).AsInteger() != 1
            || q.FieldByName(QStringLiteral("POSSUI_NOTA_PENDENTES")).AsInteger() != 0
            || (situacao != QLatin1String("A") && situacao != QLatin1String("M"))
            || q.FieldByName(QStringLiteral("POSSUI_NOTA_APROVADAS")).AsInteger() != 0)
            continue;
        const QString romaneio = q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsString();
        try {
            exibirLog(QString());
            exibirLog(QStringLiteral("Iniciando o cancelamento da Integração da Viagem..."));
            QString mensagem;
            int status = 0;
            servico->CancelarViagemMonitoramento(q.FieldByName(QStringLiteral("PROTOCOLO_ENVIO_MONI")).AsString(),
                                                 romaneio.toDouble(), empresaAtiva(*this), mensagem, status);
            if (status < 1)
                exibirLog(QStringLiteral("Erro: ") + mensagem, ui::clRed);
            else {
                exibirLog(QStringLiteral("Integração Viagem Cancelada! ") + mensagem, ui::clGreen);
                exibirLog(mensagem, ui::clGreen);
            }
        } catch (const std::exception& e) {
            exibirLog(QStringLiteral("Falha ao enviar o XML da Viagem Monitoramento do Romaneio: ") + romaneio
                          + QStringLiteral(". Erro: ") + QString::fromUtf8(e.what()),
                      ui::clRed);
        }
    }
}

void TF_eDoc::enviarRomaneioSafeTrace()
{
    db::Dataset& q = consulta(*this, Q_RomaneioXMLSafeTrace, "Q_RomaneioXMLSafeTrace", kSqlRomaneioSafeTrace);
    q.Open();
    const auto servico = ServicoTela<ServicoLogistica>::Cria(this);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString romaneio = q.FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsString();
        try {
            exibirLog(QStringLiteral(" "));
            exibirLog(QStringLiteral("Iniciando o envio do XML da Safe Trace... Romaneio: ") + romaneio);
            servico->EnviarRomaneioSafeTrace(romaneio.toDouble(), empresaAtiva(*this));
            exibirLog(QStringLiteral("Envio do XML Concluído!"), ui::clGreen);
        } catch (const std::exception&) {
        }
    }
}

void TF_eDoc::btnTermoCompromissoClick(QObject*)
{
    db::Dataset& parametros = *Q_ParametrosVendas;
    if (!parametros.Active()) {
        parametros.ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(empresaAtiva(*this));
        parametros.Open();
    }
    const QVariant modelo = parametros.IsEmpty() ? QVariant() : parametros.FieldByName(QStringLiteral("ID_DOCUMENTO_TERMO_COMPROMISSO")).Value();
    if (modelo.isNull()) {
        ui::MessageDlg(QStringLiteral("É necessário parametrizar o documento referente ao Termo de Compromisso nos Parâmetros "
                                      "Comerciais aba Faturamento. Verifique!"),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    // The loading lists of the ticked rows' invoices, one per line.
    LimpaClausulaIn(1);
    selecionarNotasRomaneio();
    const std::unique_ptr<db::Dataset> romaneios(CriaConsultaTela(
        nullptr, QStringLiteral("Q_RomaneiosTermo"),
        QStringLiteral("SELECT DISTINCT n.sequencial_romaneio FROM ZORVA_MAT.NOTA_SAIDA n WHERE n.id_nota_fiscal IN "
                       "(SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1) ORDER BY n.sequencial_romaneio")));
    romaneios->Open();
    QStringList lista;
    for (romaneios->First(); !romaneios->Eof(); romaneios->Next())
        lista << romaneios->FieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).AsString();
    if (lista.isEmpty())
        return;
    ServicoTela<ServicoModelosDocumento>::Cria(this)->ImprimeDocumentoSemTela(
        modelo.toDouble(), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), lista.join(QStringLiteral("\r\n"))}});
}

} // namespace zorva
