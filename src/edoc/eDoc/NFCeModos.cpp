// The manager's NFC-e and NF-e emission modes and service status, and the mode written onto the
// company's points of sale with its log.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

QString TF_eDoc::ConsultaFormaEmissaoNFCE()
{
    return IdHTTP1.executar(CatalogoManager::configuracao(TipoDocumentoManager::NFCe));
}

QString TF_eDoc::ConsultaFormaEmissaoNFE()
{
    return IdHTTP1.executar(CatalogoManager::configuracao(TipoDocumentoManager::NFe));
}

void TF_eDoc::SetarModoManagerNFCe(const QString& modo)
{
    QString valor;
    if (modo == QLatin1String("1"))
        valor = QStringLiteral("1");
    else if (modo == QLatin1String("5"))
        valor = QStringLiteral("FSDA");
    else if (modo == QLatin1String("9"))
        valor = QStringLiteral("10");
    try {
        IdHTTP1.executar(CatalogoManager::alteraModo(TipoDocumentoManager::NFCe, valor));
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Problemas ao alterar Modo!\n") + QString::fromUtf8(e.what()), ui::mtError, ui::mbOK);
    }
}

void TF_eDoc::AlterarModoNFeParametros(const QString& modo)
{
    if (modo.isEmpty())
        return;
    try {
        IdHTTP1.executar(CatalogoManager::alteraModo(TipoDocumentoManager::NFe,
                                                     modo == QLatin1String("FS-DA") ? QStringLiteral("FSDA") : modo));
        ui::MessageDlg(modo.toUpper() != QLatin1String("NORMAL")
                           ? QStringLiteral("Modo de Emissão alterado com sucesso para Contingência ") + modo + QLatin1Char('\n')
                           : QStringLiteral("Modo de Emissão alterado com sucesso para ") + modo,
                       ui::mtInformation, ui::mbOK);
    } catch (const std::exception& e) {
        ui::MessageDlg(QStringLiteral("Problemas ao alterar Modo!\n") + QString::fromUtf8(e.what()), ui::mtError, ui::mbOK);
    }
}

void TF_eDoc::AtualizarTipoEmissaoPDVs(const QString& TipoEmissao, TTipoConexao TipoConexao, double Codigo_Empresa,
                                       const QString& Motivo_Contingencia, const QDateTime& Data_Contingencia)
{
    db::Connection& c = TipoConexao == tcDBE ? conexaoPDV() : BaseDados();
    const bool comData = Data_Contingencia.isValid() && Data_Contingencia > QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    db::TransactionGuard transacao(c);
    db::Query::run(c,
                   QStringLiteral("UPDATE ZORVA_PDV.PDV SET tipo_emissao = :tipo,\n"
                                  "       contingencia_data = CASE WHEN :com_data = 1 THEN ZORVA_PDV.FORMAT_DATE_PDV(:data) END,\n"
                                  "       contingencia_motivo = :motivo\n"
                                  " WHERE codigo_empresa = :empresa AND ativo = 1"),
                   {{QStringLiteral("tipo"), TipoEmissao},
                    {QStringLiteral("com_data"), comData ? 1 : 0},
                    {QStringLiteral("data"), comData ? Data_Contingencia.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString()},
                    {QStringLiteral("motivo"), Motivo_Contingencia},
                    {QStringLiteral("empresa"), qint64(Codigo_Empresa)}});
    transacao.commit();
}

void TF_eDoc::InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario, double CodigoEmpresa,
                                    const QString& Motivo, const QString& Usuario, const QString& ContingenciaForma,
                                    TTipoConexao TipoConexao)
{
    db::Connection& c = TipoConexao == tcDBE ? conexaoPDV() : BaseDados();
    const QString prefixado = (QStringLiteral("Tipo Emissão Alterado pelo PDV:  ") + QString::number(SequencialPDV, 'g', 15)
                               + QStringLiteral(" Motivo: ") + Motivo)
                                  .left(256);
    db::TransactionGuard transacao(c);
    db::Query::run(c,
                   QStringLiteral("INSERT INTO ZORVA_PDV.PDV_LOG_TIPO_EMISSAO\n"
                                  "       (id_pdv_log_tipo_emissao, sequencial_pdv, data, motivo, tipo_emissao, usuario, id_usuario,\n"
                                  "        contingencia_forma)\n"
                                  "SELECT ZORVA_PDV.SQ_PDV_LOG_TIPO_EMISSAO.NEXTVAL, p.sequencial_pdv, NVL(p.contingencia_data, SYSDATE),\n"
                                  "       CASE WHEN p.sequencial_pdv = :sequencial THEN :motivo ELSE :prefixado END,\n"
                                  "       :tipo, :usuario, :id_usuario, :forma\n"
                                  "  FROM ZORVA_PDV.PDV p\n"
                                  " WHERE p.codigo_empresa = :empresa AND p.ativo = 1 AND p.modo_integracao = 'ONLINE'"),
                   {{QStringLiteral("sequencial"), SequencialPDV},
                    {QStringLiteral("motivo"), Motivo},
                    {QStringLiteral("prefixado"), prefixado},
                    {QStringLiteral("tipo"), QString::number(TipoEmissao, 'g', 15)},
                    {QStringLiteral("usuario"), Usuario},
                    {QStringLiteral("id_usuario"), IdUsuario},
                    {QStringLiteral("forma"), ContingenciaForma},
                    {QStringLiteral("empresa"), qint64(CodigoEmpresa)}});
    transacao.commit();
}

TStatusNFCe TF_eDoc::ValidarStatusNFCe(const QString& retorno)
{
    return lerStatusNFCe(retorno, false);
}

TStatusNFCe TF_eDoc::ValidarStatusNFeParametros(const QString& retorno)
{
    return lerStatusNFCe(retorno, true);
}

TStatusNFCe TF_eDoc::ConsultarStatusNFCe(ui::TRichEdit* mmFita)
{
    RegistrarLogNFCe(QStringLiteral("Consultando Status do Serviço..."), mmFita, 0);
    try {
        const QString resposta = IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::NFCe));
        const TStatusNFCe status = ValidarStatusNFCe(resposta);
        RegistrarLogNFCe(QStringLiteral("   ") + resposta, mmFita, 0);
        return status;
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

TStatusNFCe TF_eDoc::ConsultarStatusNFe(ui::TRichEdit* mmFita)
{
    const QString resposta = IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::NFe));
    TStatusNFCe status;
    if (verificarCertificadoVencido(resposta))
        return status;
    validaException(resposta);
    status = ValidarStatusNFeParametros(resposta);
    RegistrarLogNFCe(QStringLiteral("   ") + resposta, mmFita, 0);
    return status;
}

QString TF_eDoc::ConsultarStatusNFeParametros()
{
    const QString resposta = IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::NFe));
    if (verificarCertificadoVencido(resposta))
        return {};
    validaException(resposta);
    return resposta;
}

} // namespace zorva
