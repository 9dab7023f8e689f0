// The trip-monitoring service's answer to ImportarViagem and CancelarViagem. Whatever the bytes,
// reading the envelope gives a Retorno or fails with the SOAP runtime's own error, and the
// answer's trace is well-formed XML that carries the same Id.
#include "FuzzCheck.h"
#include "integrations/U_IntegracaoMonitoramento.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/xml/Xml.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace zorva;
    static const bool registrado = [] {
        RegistraSiviraFullWebService();
        return true;
    }();
    (void)registrado;
    const QByteArray corpo(reinterpret_cast<const char*>(data), qsizetype(size));
    const soap::InterfaceInfo contrato = soap::InvRegistry().interfaceInfo(QStringLiteral("SiviraFullWebServiceSoap"));
    for (const TServico servico : {ImportarViagem, CancelarViagem}) {
        const QString operacao = servico == ImportarViagem ? QStringLiteral("ImportarViagem") : QStringLiteral("CancelarViagem");
        try {
            soap::AnswerEnvelope resposta(corpo, 200, contrato, operacao);
            const Retorno2 retorno = resposta.read<Retorno2>();
            const QString rastro = GerarXMLViagem(retorno, QString(), QString(), servico, true, QStringLiteral("urn:teste"));
            const xml::Document lido = xml::parse(rastro);
            const pugi::xml_node externo = xml::child(xml::child(lido->document_element(), QStringLiteral("Body")));
            const pugi::xml_node interno = xml::child(externo, operacao + QStringLiteral("Response"));
            fuzz::check(xml::childText(interno, QStringLiteral("Id")) == QString::number(retorno.Id),
                        "the trace does not carry the answer's Id");
        } catch (const soap::SoapError&) {
        }
    }
    return 0;
}
