#include "U_AverbacaoSeguro.h"

#include "BaseDadosIntegracoes.h"
#include "U_AverbacaoSeguroATM.h"

#include "cte/ServicoTela.h"
#include "platform/db/Query.h"
#include "platform/xml/Xml.h"

#include <stdexcept>

namespace zorva {

namespace {

const char* const kSqlDadosAverbacao =
    "SELECT C.ARQUIVO_CTE, C.XML_CANCELAMENTO, S.UTILIZA_WEB_SERVICE, S.CODIGO_ATM, S.USUARIO_WEB_SERVICE,\n"
    "       S.SENHA_WEB_SERVICE\n"
    "  FROM ZORVA_FIS.CTE C, ZORVA_FIS.CTE_SEGURO CS, ZORVA_FIS.SEGURADORA S\n"
    " WHERE CS.ID_CTE = C.ID_CTE\n"
    "   AND S.ID_SEGURADORA = CS.ID_SEGURADORA\n"
    "   AND C.TIPO_CTE = 0\n"
    "   AND CS.RESPONSAVEL_SEGURO = 4\n"
    "   AND NVL(CS.SITUACAO_AVERBACAO, 'P') <> 'C'\n"
    "   AND C.ID_CTE = :id_cte\n"
    " ORDER BY CS.ID_CTE_SEGURO";

QString texto(const db::Query& q, const char* coluna)
{
    const QVariant v = q.value(QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString();
}

[[noreturn]] void respostaSemElemento(const char* elemento)
{
    throw ErroRespostaAverbacao(QStringLiteral("Resposta da averbação sem o elemento %1.")
                                 .arg(QLatin1String(elemento))
                                 .toStdString());
}

void lerDocumento(const pugi::xml_node& origem, TXMLAverbacao& r)
{
    r.NumDoc = xml::childText(origem, QStringLiteral("NUMDOC"));
    r.SerieDoc = xml::childText(origem, QStringLiteral("SERIEDOC"));
    r.FilialDoc = xml::childText(origem, QStringLiteral("FILIALDOC"));
    r.CNPJEmissor = xml::childText(origem, QStringLiteral("CNPJEMISSOR"));
}

void lerProtocolo(const pugi::xml_node& protocolo, TXMLAverbacao& r)
{
    r.DataAverbacao = xml::childText(protocolo, QStringLiteral("DATA"));
    r.HoraAverbacao = xml::childText(protocolo, QStringLiteral("HORA"));
    r.ProtocoloAverbacao = xml::childText(protocolo, QStringLiteral("PROTOCOLONUMERO"));
}

void lerAceite(const pugi::xml_node& raiz, const char* elemento, TTipoRetorno tipo, TXMLAverbacao& r)
{
    const pugi::xml_node aceite = xml::child(raiz, QString::fromLatin1(elemento));
    if (!aceite)
        respostaSemElemento(elemento);
    lerDocumento(aceite, r);
    lerProtocolo(xml::child(aceite, QStringLiteral("PROTOCOLO")), r);
    r.tipoRetorno = tipo;
}

void lerErro(const pugi::xml_node& raiz, TXMLAverbacao& r)
{
    const pugi::xml_node erro = xml::child(raiz, QStringLiteral("ERRO"));
    if (!erro)
        respostaSemElemento("ERRO");
    lerDocumento(erro, r);
    const pugi::xml_node detalhe = xml::child(erro, QStringLiteral("ERRODETALHE"));
    r.CodigoErro = xml::childText(detalhe, QStringLiteral("CODIGO"));
    r.ValorEnviado = xml::childText(detalhe, QStringLiteral("VALORENVIADO"));
    r.ValorEsperado = xml::childText(detalhe, QStringLiteral("VALORESPERADO"));
    r.Limite = xml::childText(detalhe, QStringLiteral("LIMITE"));
    r.DescCompletaErro = xml::childText(detalhe, QStringLiteral("DESCCOMPLETA"));
    r.tipoRetorno = trErroAverbacao;
    // 001: the document was endorsed before; the answer carries that endorsement's protocol.
    if (r.CodigoErro == QLatin1String("001")) {
        lerProtocolo(xml::child(detalhe, QStringLiteral("PROTOCOLO")), r);
        r.tipoRetorno = trAverbado;
    }
}

class AverbacaoSeguro : public ServicoAverbacao {
public:
    void AverbarCTe(int modo, TXMLAverbacao& retorno, double idCte) override
    {
        retorno = zorva::AverbarCTe(quint8(modo), idCte);
    }
};

} // namespace

TEnvioAverbacao LerDadosAverbacao(double idCte)
{
    TEnvioAverbacao envio;
    db::Query q(BaseDadosIntegracoes(), QString::fromLatin1(kSqlDadosAverbacao));
    q.bind(QStringLiteral("id_cte"), idCte);
    q.exec();
    if (!q.next())
        return envio;
    envio.utilizaWebService = q.value(QStringLiteral("UTILIZA_WEB_SERVICE")).toInt() == 1;
    envio.usuario = texto(q, "USUARIO_WEB_SERVICE");
    envio.senha = texto(q, "SENHA_WEB_SERVICE");
    envio.codAtm = texto(q, "CODIGO_ATM");
    envio.xmlCte = texto(q, "ARQUIVO_CTE");
    envio.xmlCteCancel = texto(q, "XML_CANCELAMENTO");
    envio.retorno = envio.utilizaWebService ? 1 : 0;
    return envio;
}

TXMLAverbacao LerRetornoAverbacao(const QString& resposta)
{
    TXMLAverbacao r;
    r.tipoRetorno = trAverbado;
    const QString maiusculas = resposta.toUpper();
    r.XML = resposta;
    xml::Document documento;
    try {
        documento = xml::parse(resposta);
    } catch (const xml::XmlError& e) {
        throw ErroRespostaAverbacao(QStringLiteral("Resposta da averbação ilegível: ").append(e.message()).toStdString());
    }
    const pugi::xml_node raiz = documento->document_element();
    if (maiusculas.contains(QLatin1String("<AVERBADO>")))
        lerAceite(raiz, "AVERBADO", trAverbado, r);
    else if (maiusculas.contains(QLatin1String("<TESTE>")))
        lerAceite(raiz, "TESTE", trTeste, r);
    else
        lerErro(raiz, r);
    if (r.tipoRetorno == trAverbado && r.ProtocoloAverbacao.trimmed().isEmpty()) {
        r.tipoRetorno = trErroAverbacao;
        r.DescCompletaErro = QStringLiteral("A seguradora respondeu averbado sem o número do protocolo.");
    }
    return r;
}

TXMLAverbacao AverbarCTe(quint8 modo, double idCte)
{
    TXMLAverbacao r;
    r.tipoRetorno = trAverbado;
    const TEnvioAverbacao envio = LerDadosAverbacao(idCte);
    if (!envio.utilizaWebService) {
        r.tipoRetorno = envio.retorno == -1 ? trNaoPossuiSeguradora : trNaoUtilizaWebService;
        return r;
    }
    QString resposta;
    try {
        const auto porta = ObterServicoAverbacao(false, QString(), nullptr);
        porta->httpClient().setSendsCredentials(QStringLiteral("endereço do serviço de averbação (ZORVA_AVERBACAO_URL)"));
        resposta = porta->averbaCTe20(envio.usuario, envio.senha, envio.codAtm,
                                      modo == 1 ? envio.xmlCteCancel : envio.xmlCte);
    } catch (const std::exception& e) {
        const QString motivo = SemSegredo(QString::fromUtf8(e.what()), envio.senha);
        // The insurer may have endorsed: the CT-e's rows stay as they were, to be endorsed again.
        if (RespostaPerdida(e))
            throw std::runtime_error((QStringLiteral("Sem resposta da seguradora: não se sabe se ela averbou; o CT-e fica como "
                                                     "estava e pode ser averbado de novo. ")
                                      + motivo)
                                         .toStdString());
        throw std::runtime_error(motivo.toStdString());
    }
    // The answer is stored with the CT-e: an echoed password does not go with it.
    return LerRetornoAverbacao(SemSegredo(resposta, envio.senha));
}

void RegistraAverbacaoSeguro()
{
    RegistraATMWebSvr();
    ServicoTela<ServicoAverbacao>::Registra([](QWidget*) { return std::make_unique<AverbacaoSeguro>(); });
}

} // namespace zorva
