#include "U_AverbacaoSeguroATM.h"

#include "platform/soap/InvokableRegistry.h"

#include <QMap>
#include <QStringList>

namespace zorva {

namespace {

const QString kInterface = QStringLiteral("ATMWebSvrPortType");

} // namespace

const char* const kCamposAverbaATM[46] = {
    "Serie",
    "Numero",
    "UFOrigem",
    "UFDestino",
    "Urbano",
    "TipoMercadoria",
    "ValorMercadoria",
    "Placa",
    "CodigoLiberacao",
    "CPFMotorista",
    "CNPJEmissor",
    "OCD",
    "IC",
    "RI",
    "TranspProprio",
    "DataEmissao",
    "TipoDocto",
    "TipoTransporte",
    "TipoMovimento",
    "TaxaRCFDC",
    "PercursoComplementar",
    "PercursoComplementarTransporte",
    "PercursoComplementarUFOrigem",
    "PercursoComplementarUFDestino",
    "RGMotorista",
    "Ramo",
    "Filial",
    "Rastreado",
    "Escolta",
    "Observacoes",
    "ValorContainner",
    "ValorAcessorios",
    "MeiosProprios",
    "DataEmbarque",
    "ValorFrete",
    "ValorDespesas",
    "ValorImpostos",
    "ValorLucrosEsperados",
    "ValorAvarias",
    "CodigoDaMercadoria",
    "HoraEmbarque",
    "CEPOrigem",
    "CEPDestino",
    "CNPJDDR",
    "MercadoriaNova",
    "TipoDeViagem"};

QString ATMWebSvrPortType::averbaCTe(const QString& usuario, const QString& senha, const QString& codatm,
                                     const QString& xmlCTe)
{
    return call<QString>("averbaCTe", {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm}, {"xmlCTe", xmlCTe}});
}

QString ATMWebSvrPortType::averbaCTe20(const QString& usuario, const QString& senha, const QString& codatm,
                                       const QString& xmlCTe)
{
    return call<QString>("averbaCTe20", {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm}, {"xmlCTe", xmlCTe}});
}

QString ATMWebSvrPortType::averbaNFe(const QString& usuario, const QString& senha, const QString& codatm,
                                     const QString& xmlNFe)
{
    return call<QString>("averbaNFe", {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm}, {"xmlNFe", xmlNFe}});
}

QString ATMWebSvrPortType::averbaNFe20(const QString& usuario, const QString& senha, const QString& codatm,
                                       const QString& xmlNFe)
{
    return call<QString>("averbaNFe20", {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm}, {"xmlNFe", xmlNFe}});
}

QString ATMWebSvrPortType::averbaATM(const QString& usuario, const QString& senha, const QString& codatm,
                                     const QMap<QString, QString>& campos)
{
    QStringList v;
    for (const char* nome : kCamposAverbaATM)
        v << campos.value(QString::fromLatin1(nome));
    return call<QString>("averbaATM",
        {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm},
         {kCamposAverbaATM[0], v[0]},
         {kCamposAverbaATM[1], v[1]},
         {kCamposAverbaATM[2], v[2]},
         {kCamposAverbaATM[3], v[3]},
         {kCamposAverbaATM[4], v[4]},
         {kCamposAverbaATM[5], v[5]},
         {kCamposAverbaATM[6], v[6]},
         {kCamposAverbaATM[7], v[7]},
         {kCamposAverbaATM[8], v[8]},
         {kCamposAverbaATM[9], v[9]},
         {kCamposAverbaATM[10], v[10]},
         {kCamposAverbaATM[11], v[11]},
         {kCamposAverbaATM[12], v[12]},
         {kCamposAverbaATM[13], v[13]},
         {kCamposAverbaATM[14], v[14]},
         {kCamposAverbaATM[15], v[15]},
         {kCamposAverbaATM[16], v[16]},
         {kCamposAverbaATM[17], v[17]},
         {kCamposAverbaATM[18], v[18]},
         {kCamposAverbaATM[19], v[19]},
         {kCamposAverbaATM[20], v[20]},
         {kCamposAverbaATM[21], v[21]},
         {kCamposAverbaATM[22], v[22]},
         {kCamposAverbaATM[23], v[23]},
         {kCamposAverbaATM[24], v[24]},
         {kCamposAverbaATM[25], v[25]},
         {kCamposAverbaATM[26], v[26]},
         {kCamposAverbaATM[27], v[27]},
         {kCamposAverbaATM[28], v[28]},
         {kCamposAverbaATM[29], v[29]},
         {kCamposAverbaATM[30], v[30]},
         {kCamposAverbaATM[31], v[31]},
         {kCamposAverbaATM[32], v[32]},
         {kCamposAverbaATM[33], v[33]},
         {kCamposAverbaATM[34], v[34]},
         {kCamposAverbaATM[35], v[35]},
         {kCamposAverbaATM[36], v[36]},
         {kCamposAverbaATM[37], v[37]},
         {kCamposAverbaATM[38], v[38]},
         {kCamposAverbaATM[39], v[39]},
         {kCamposAverbaATM[40], v[40]},
         {kCamposAverbaATM[41], v[41]},
         {kCamposAverbaATM[42], v[42]},
         {kCamposAverbaATM[43], v[43]},
         {kCamposAverbaATM[44], v[44]},
         {kCamposAverbaATM[45], v[45]}});
}

QString ATMWebSvrPortType::listaErros(const QString& usuario, const QString& senha, const QString& codatm)
{
    return call<QString>("listaErros", {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm}});
}

QString ATMWebSvrPortType::AddBackMail(const QString& usuario, const QString& senha, const QString& codatm,
                                       const QString& aplicacao, const QString& assunto, const QString& remetentes,
                                       const QString& destinatarios, const QString& corpo, const QString& chave,
                                       const QString& chaveresp)
{
    return call<QString>("AddBackMail",
                         {{"usuario", usuario}, {"senha", senha}, {"codatm", codatm}, {"aplicacao", aplicacao},
                          {"assunto", assunto}, {"remetentes", remetentes}, {"destinatarios", destinatarios},
                          {"corpo", corpo}, {"chave", chave}, {"chaveresp", chaveresp}});
}

QString EnderecoAverbacao()
{
    return qEnvironmentVariable("ZORVA_AVERBACAO_URL");
}

void RegistraATMWebSvr()
{
    soap::InvokableRegistry& interfaces = soap::InvRegistry();
    if (interfaces.registerInterface(kInterface, kNamespaceATMWebSvr, QStringLiteral("ISO-8859-1")))
        interfaces.registerDefaultSOAPAction(kInterface, kNamespaceATMWebSvr + QStringLiteral("#%operationName%"));
}

std::unique_ptr<ATMWebSvrPortType> ObterServicoAverbacao(bool usarWSDL, const QString& endereco,
                                                         net::HttpClient* clienteHTTP)
{
    QString destino = endereco.isEmpty() ? EnderecoAverbacao() : endereco;
    // The service's WSDL publishes the endpoint at the WSDL's own address without its query.
    if (usarWSDL) {
        const qsizetype consulta = destino.indexOf(u'?');
        if (consulta >= 0)
            destino.truncate(consulta);
    }
    return std::make_unique<ATMWebSvrPortType>(kInterface, destino, clienteHTTP);
}

} // namespace zorva
