#pragma once
// The postal-code web service (RPC/encoded SOAP): looks up a CEP, or searches CEPs by address.
// Its contract is registered with the SOAP runtime once, when the library loads
// (RegistraIQVDCep); a port is obtained per use with GetIQVDCep.
//
// Deployment settings, read from the environment when a port is made:
//   ZORVA_CEP_SERVER     base address of the service, e.g. "https://cep.example.com"
//   ZORVA_CEP_AUTH_HASH  the authentication text every call sends (pHashAut)
//   ZORVA_CEP_INFO       the information text every call sends (pInfo)
#include "platform/soap/Port.h"

#include <QString>
#include <memory>
#include <vector>

namespace zorva {

// One postal code as the service answers it; `cep` has 8 digits and no hyphen.
class CepStruct : public soap::Record<CepStruct> {
public:
    QString cod_munic;
    QString cep;
    QString endereco;
    QString uf;
    QString nome_munic;
    QString bairro;

    static void fields(soap::Fields<CepStruct>& f);
};
using CepStructArray = std::vector<std::unique_ptr<CepStruct>>;

class IQVDCep : public soap::Port {
public:
    using Port::Port;

    CepStructArray ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo);
    CepStructArray ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                    const QString& nome_munic, const QString& uf, qint32 limit,
                                    const QString& pInfo);
};

struct ConfiguracaoServicoCep {
    QString Servidor;
    QString HashAutenticacao;
    QString Informacao;
};
ConfiguracaoServicoCep ConfiguracaoCep();

// Path of the service's SOAP endpoint under its base address.
inline constexpr const char* kCaminhoSoapCep = "/WS/ConsultaCepWS.dll/soap/IQVDCep";

// Registers the contract's types and the interface; a second call changes nothing.
void RegistraIQVDCep();

// A port on Addr, or on the configured server's SOAP endpoint when Addr is empty. Without a
// client the port makes its own, released with the port.
std::unique_ptr<IQVDCep> GetIQVDCep(const QString& Addr = {}, net::HttpClient* HTTPRIO = nullptr);

} // namespace zorva
