// What the load step registers with the SOAP runtime for the contracts the module declares: the
// endorsement port, the trip-monitoring port and the four contracts nothing calls.
#include "integrations/Integracoes.h"

#include "main/CaseName.h"
#include "platform/soap/InvokableRegistry.h"

#include <gtest/gtest.h>

namespace zorva::integracoes_test {
namespace {

struct CasoContrato {
    const char* nome;
    const char* namespaceEsperado; // empty: not checked (a setting)
    const char* operacao;
    const char* acao;              // the SOAPAction of that operation; "*": the namespace + "/" + operation
    soap::Style estilo;
    const char* codificacao;
};

class Contrato : public testing::TestWithParam<CasoContrato> {
protected:
    void SetUp() override { RegistraIntegracoes(); }
};

TEST_P(Contrato, Registrado)
{
    const CasoContrato& c = GetParam();
    const soap::InterfaceInfo info = soap::InvRegistry().interfaceInfo(QString::fromLatin1(c.nome));
    if (*c.namespaceEsperado)
        EXPECT_EQ(info.ns, QString::fromLatin1(c.namespaceEsperado));
    const QString acao = QString::fromLatin1(c.acao) == QLatin1String("*")
                             ? info.ns + QLatin1Char('/') + QString::fromLatin1(c.operacao)
                             : QString::fromLatin1(c.acao);
    EXPECT_EQ(info.soapAction(QString::fromLatin1(c.operacao)), acao);
    EXPECT_EQ(info.style, c.estilo);
    EXPECT_EQ(info.encoding, QString::fromLatin1(c.codificacao));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Contrato,
    testing::Values(
        CasoContrato{"ATMWebSvrPortType", "urn:ATMWebSvr", "averbaCTe20", "urn:ATMWebSvr#averbaCTe20", soap::Style::Rpc, "ISO-8859-1"},
        CasoContrato{"SiviraFullWebServiceSoap", "", "ImportarViagem", "*", soap::Style::Document, "utf-8"},
        CasoContrato{"SiviraFullWebServiceHttpGet", "", "CancelarViagem", "", soap::Style::Document, "utf-8"},
        CasoContrato{"SiviraFullWebServiceHttpPost", "", "Autenticar", "", soap::Style::Document, "utf-8"},
        CasoContrato{"VisiLog_Rotas_PRO_WSSoap", "http://tempuri.org/", "getRotas", "http://tempuri.org/getRotas",
                     soap::Style::Document, "utf-8"},
        CasoContrato{"InvoiceCareServicesSoap", "http://tempuri.org/", "ObterDadosNFe", "http://tempuri.org/ObterDadosNFe",
                     soap::Style::Document, "utf-8"},
        CasoContrato{"IQVD", "urn:U_QVD-IQVD", "XmlArmazenado", "urn:U_QVD-IQVD#XmlArmazenado", soap::Style::Rpc, "utf-8"},
        CasoContrato{"WSTransacional", "", "execute", "", soap::Style::Document, ""}),
    test::CaseName());

TEST(ContratoCartaoFrete, RetornoChamadoReturn)
{
    RegistraIntegracoes();
    const soap::InterfaceInfo info = soap::InvRegistry().interfaceInfo(QStringLiteral("WSTransacional"));
    EXPECT_EQ(info.returnName(QStringLiteral("execute")), QStringLiteral("return"));
}

} // namespace
} // namespace zorva::integracoes_test
