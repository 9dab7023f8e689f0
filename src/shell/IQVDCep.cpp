/*
 * Describes the postal-code service to the SOAP runtime and makes the ports that call it.
 * RegistraIQVDCep gives the runtime the record, its array and the interface, while GetIQVDCep
 * builds a port on a given or configured address. The two query methods pass their arguments by
 * name to the port's generic call.
 */
#include "IQVDCep.h"

namespace zorva {

namespace {

const QString kInterface = QStringLiteral("IQVDCep");
const QString kNamespace = QStringLiteral("urn:U_QVD-IQVDCep");
const QString kTypesNamespace = QStringLiteral("urn:ActionWebService");

} // namespace

void CepStruct::fields(soap::Fields<CepStruct>& f)
{
    f("cod_munic", &CepStruct::cod_munic)("cep", &CepStruct::cep)("endereco", &CepStruct::endereco)
     ("uf", &CepStruct::uf)("nome_munic", &CepStruct::nome_munic)("bairro", &CepStruct::bairro);
}

CepStructArray IQVDCep::ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo)
{
    return call<CepStructArray>("ConsultaCep", {{"pHashAut", pHashAut}, {"cep", cep}, {"pInfo", pInfo}});
}

CepStructArray IQVDCep::ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                         const QString& nome_munic, const QString& uf, qint32 limit,
                                         const QString& pInfo)
{
    return call<CepStructArray>("ConsultaEndereco",
                                {{"pHashAut", pHashAut}, {"endereco", endereco}, {"bairro", bairro},
                                 {"nome_munic", nome_munic}, {"uf", uf}, {"limit", limit}, {"pInfo", pInfo}});
}

ConfiguracaoServicoCep ConfiguracaoCep()
{
    // The environment is read on each call and nothing is cached; an unset variable gives an empty
    // text. GetIQVDCep uses the server alone, so callers must pass the other two texts to the
    // query methods themselves.
    return {qEnvironmentVariable("ZORVA_CEP_SERVER"), qEnvironmentVariable("ZORVA_CEP_AUTH_HASH"),
            qEnvironmentVariable("ZORVA_CEP_INFO")};
}

void RegistraIQVDCep()
{
    soap::RemotableTypeRegistry& types = soap::RemClassRegistry();
    types.registerXSClass<CepStruct>(kTypesNamespace, "CepStruct");
    types.registerXSInfo<CepStructArray>(kTypesNamespace, "CepStructArray");

    soap::InvokableRegistry& interfaces = soap::InvRegistry();
    if (interfaces.registerInterface(kInterface, kNamespace, QStringLiteral("utf-8")))
        interfaces.registerDefaultSOAPAction(kInterface, kNamespace + "#%operationName%");
}

std::unique_ptr<IQVDCep> GetIQVDCep(const QString& Addr, net::HttpClient* HTTPRIO)
{
    QString address = Addr;
    if (address.isEmpty()) {
        QString servidor = ConfiguracaoCep().Servidor;
        // The endpoint path starts with a slash, so all those ending the server text are removed
        // first: "host//" becomes "host" and the joined address has a single one. An address
        // passed in Addr is used exactly as given.
        while (servidor.endsWith(u'/'))
            servidor.chop(1);
        address = servidor + QLatin1String(kCaminhoSoapCep);
    }
    return std::make_unique<IQVDCep>(kInterface, address, HTTPRIO);
}

} // namespace zorva
