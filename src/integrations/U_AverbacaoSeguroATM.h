#pragma once
// The cargo insurer's endorsement web service (RPC style, SOAP encoding, ISO-8859-1): its port
// ATMWebSvrPortType, registered with the SOAP runtime at load, and the getter that builds a port.
//
// Deployment setting, read from the environment when a port is made:
//   ZORVA_AVERBACAO_URL  the endorsement service's address, one for every insurer, ending in
//                        "/index.soap"
#include "platform/soap/Port.h"

#include <QMap>
#include <QString>
#include <memory>

namespace zorva {

class ATMWebSvrPortType : public soap::Port {
public:
    using Port::Port;

    QString averbaCTe(const QString& usuario, const QString& senha, const QString& codatm, const QString& xmlCTe);
    QString averbaCTe20(const QString& usuario, const QString& senha, const QString& codatm, const QString& xmlCTe);
    QString averbaNFe(const QString& usuario, const QString& senha, const QString& codatm, const QString& xmlNFe);
    QString averbaNFe20(const QString& usuario, const QString& senha, const QString& codatm, const QString& xmlNFe);
    // The manual endorsement: the 46 fields of the form, by name, in the service's order
    // (kCamposAverbaATM); a field not given goes empty.
    QString averbaATM(const QString& usuario, const QString& senha, const QString& codatm,
                      const QMap<QString, QString>& campos);
    QString listaErros(const QString& usuario, const QString& senha, const QString& codatm);
    QString AddBackMail(const QString& usuario, const QString& senha, const QString& codatm, const QString& aplicacao,
                        const QString& assunto, const QString& remetentes, const QString& destinatarios,
                        const QString& corpo, const QString& chave, const QString& chaveresp);
};

// The fields of averbaATM after the three credentials, in the service's order.
extern const char* const kCamposAverbaATM[46];

inline const QString kNamespaceATMWebSvr = QStringLiteral("urn:ATMWebSvr");

// The configured endorsement address (ZORVA_AVERBACAO_URL).
QString EnderecoAverbacao();

// Registers the port type; a second call changes nothing.
void RegistraATMWebSvr();

// Without usarWSDL the port posts to endereco, or to the configured address when it is empty. With
// usarWSDL, endereco (or the configured address + "?wsdl/averbaCTeRequest") is the WSDL location
// of the service "ATMWebSvr", port "ATMWebSvrPort", which publishes the same address. Without a
// client the port makes its own, released with the port.
std::unique_ptr<ATMWebSvrPortType> ObterServicoAverbacao(bool usarWSDL = false, const QString& endereco = {},
                                                         net::HttpClient* clienteHTTP = nullptr);

} // namespace zorva
