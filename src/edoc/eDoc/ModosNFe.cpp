// The NF-e's emission modes on the manager screen: the selector's list with the company's virtual
// authoriser, the mode read by entry text, the mode change at the manager, the NF-e service
// status, the mode written onto an NF-e and the result line of an NF-e answer.
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/manager/StatusManager.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

void TF_eDoc::carregarModosNFe()
{
    db::Dataset* lista = retornarQueryAtiva();
    if (lista && lista->Active() && !lista->IsEmpty()) {
        Q_Parametros->Close();
        Q_Parametros->ParamByName(QStringLiteral("codigo_empresa"))
            .SetAsFloat(lista->FieldByName(QStringLiteral("codigo_empresa")).AsFloat());
        Q_Parametros->Open();
    }
    const QString svc = Q_Parametros->Active() && !Q_Parametros->IsEmpty()
                            ? Q_Parametros->FieldByName(QStringLiteral("svc")).AsString()
                            : QStringLiteral("SVC-RS");
    const int atual = comboModo->ItemIndex();
    comboModo->setItems({QStringLiteral("Normal"), QStringLiteral("FS-DA"), svc, QStringLiteral("EPEC")});
    comboModo->setItemIndex(atual < 0 ? 0 : atual);
    comboModo->setItemGreyed(1, !vPermiteContigenciaFSDA);
}

TFormaEmissao TF_eDoc::formaEmissaoSelecionada() const
{
    const QString texto = comboModo->Text();
    if (comboModo->ItemIndex() == 1)
        return {5, QStringLiteral("FS-DA"), {}};
    if (texto == QLatin1String("SVC-AN"))
        return {6, QStringLiteral("SVC-AN"), {}};
    if (texto == QLatin1String("SVC-RS"))
        return {7, QStringLiteral("SVC-RS"), {}};
    if (texto == QLatin1String("EPEC"))
        return {4, QStringLiteral("EPEC"), {}};
    return {1, QStringLiteral("Normal"), {}};
}

void TF_eDoc::alterarModoNFe(const QString& modo)
{
    try {
        QString nome = modo;
        if (modo == QLatin1String("FS-DA") || modo == QLatin1String("SVC-AN") || modo == QLatin1String("SVC-RS"))
            nome.remove(QLatin1Char('-'));
        solicitarAlteracaoModo(TipoDocumentoManager::NFe, nome);
        avisarModoAlterado(modo, modo.toUpper() != QLatin1String("NORMAL"));
    } catch (const ui::Abort&) {
        throw;
    } catch (const std::exception& e) {
        exibirFalhaAlteracaoModo(e);
        try {
            atualizarStatusNFe();
        } catch (const std::exception& s) {
            exibirLog(QString::fromUtf8(s.what()), ui::clRed);
        }
    }
}

void TF_eDoc::atualizarStatusNFe()
{
    const QVariant pais = ValorConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    if (!pais.isNull() && pais.toInt() == 5860)
        return;
    const QString modo = formaEmissaoSelecionada().descricao;
    if (!btnAtualizaStatus->isEnabled() || modo == QLatin1String("FS-DA") || modo == QLatin1String("EPEC"))
        return;
    btnAtualizaStatus->setEnabled(false);
    exibirLog(QStringLiteral("Consultando Status do Serviço..."));
    const QString resposta = IdHTTP1.executar(CatalogoManager::status(TipoDocumentoManager::NFe));
    if (verificarCertificadoVencido(resposta))
        return;
    carregarModosNFe();
    if (validarStatus(resposta).toUpper() != QLatin1String("EPEC")) {
        validaException(resposta);
        TimerAtualizaStatus->setEnabled(false);
        TimerAtualizaStatus->setEnabled(true);
    } else {
        TimerAtualizaStatus->setEnabled(false);
    }
    RichProgresso->Clear();
}

QString TF_eDoc::validarStatus(const QString& retorno)
{
    const StatusServico s = lerStatusNFe(retorno);
    lblAmbiente->setCaption(s.ambiente);
    if (const int entrada = entradaModoNFe(s.modo); entrada >= 0)
        comboModo->setItemIndex(entrada);
    GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() != 0);
    lblScan->setCaption(s.scan);
    lblSefaz->setCaption(s.sefaz);
    return s.modo;
}

void TF_eDoc::gravarFormaEmissaoNFe(int idNota, int formaEmissao)
{
    try {
        db::Query::runCommitting(BaseDados(),
                                 QStringLiteral("BEGIN zorva_nfe.pkg_nota_fiscal.setarformaemissao(:p_id_nota, "
                                                ":p_forma_emissao, :p_justificativa); COMMIT; END;"),
                                 {{QStringLiteral("p_id_nota"), idNota},
                                  {QStringLiteral("p_forma_emissao"), formaEmissao},
                                  {QStringLiteral("p_justificativa"), motivoContingenciaSelecionado()}});
    } catch (const std::exception& e) {
        throw std::runtime_error("Problemas ao setar a forma de Emissão para Contingência! " + std::string(e.what()));
    }
}

void TF_eDoc::exibirRetornoDocumento(const TRetornoManager& r, const QString& prefixo)
{
    const QString inicio = prefixo + QStringLiteral(": ") + r.numero_documento + QStringLiteral(" : ");
    static const QStringList contingencias{QStringLiteral("FS-DA"), QStringLiteral("DPEC"), QStringLiteral("SCAN"),
                                           QStringLiteral("EPEC")};
    const QString& s = r.situacao;
    if ((s == QLatin1String("P") && contingencias.contains(r.descricaoFormaEmissao)) || s == QLatin1String("C")
        || s == QLatin1String("A")) {
        exibirLog(inicio + r.descricaoRetorno, ui::clGreen);
        return;
    }
    const QString texto = inicio + QStringLiteral("Código ") + r.codigoRetorno.trimmed() + QStringLiteral("  ")
                          + r.descricaoRetorno;
    exibirLog(texto, s == QLatin1String("P") || s == QLatin1String("D") || s == QLatin1String("G") ? ui::clRed : ui::clBlack);
}

} // namespace zorva
