// What the load step registers with the SOAP runtime for the contracts the module declares: the
// endorsement port, the trip-monitoring port and the four contracts nothing calls.
#include "integrations/Integracoes.h"
#include "integrations/U_IntegracaoMonitoramento.h"

#include "main/CaseName.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/TypeRegistry.h"
#include "platform/ui/ExtCtrls.h"

#include <gtest/gtest.h>

namespace zorva::integracoes_test {
namespace {

struct CasoContrato {
    const char* nome;
    const char* namespaceEsperado; // empty: not checked (a setting)
    const char* operacao;
    const char* acao;              // the SOAPAction of that operation; "*": the namespace + "/" + operation
    soap::Style estilo;
    // Empty where the contract is expected to have no encoding registered, as with WSTransacional;
    // it is compared even then.
    const char* codificacao;
};

class Contrato : public testing::TestWithParam<CasoContrato> {
protected:
    // Runs before each case, and again in the tests below, so registering more than once in a
    // process must be harmless.
    void SetUp() override { RegistraIntegracoes(); }
};

// Looks the contract up by name and checks what a call would need: namespace, action, style and
// encoding.
TEST_P(Contrato, Registrado)
{
    const CasoContrato& c = GetParam();
    const soap::InterfaceInfo info = soap::InvRegistry().interfaceInfo(QString::fromLatin1(c.nome));
    if (*c.namespaceEsperado) {
        EXPECT_EQ(info.ns, QString::fromLatin1(c.namespaceEsperado));
    }
    // With "*" the action is built from the registered namespace, so the check holds whatever the
    // setting says: a namespace N must give N/ImportarViagem.
    const QString acao = QString::fromLatin1(c.acao) == QLatin1String("*")
                             ? info.ns + QLatin1Char('/') + QString::fromLatin1(c.operacao)
                             : QString::fromLatin1(c.acao);
    EXPECT_EQ(info.soapAction(QString::fromLatin1(c.operacao)), acao);
    EXPECT_EQ(info.style, c.estilo);
    EXPECT_EQ(info.encoding, QString::fromLatin1(c.codificacao));
}

// The Rpc contracts join namespace and operation with "#", and the Document ones that have an
// action use "/". The HttpGet and HttpPost ports and WSTransacional expect an empty action.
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
    // "return" is a reserved word in C++ and cannot be an identifier, so the name used in the
    // message has to be registered apart from the code.
    EXPECT_EQ(info.returnName(QStringLiteral("execute")), QStringLiteral("return"));
}

// The trip service's types travel under the names it publishes: the answer classes of the port
// under their element names, the others under their own.
TEST(ContratoMonitoramento, TiposPelosNomesPublicados)
{
    RegistraIntegracoes();
    const soap::RemotableTypeRegistry& tipos = soap::RemClassRegistry();
    // The first three classes end in 2 in the code but must be found under the name without it.
    // The last entry shows that a vector of owned pointers is registered as an array type of its
    // own.
    const struct {
        const char* nome;
        std::type_index tipo;
    } casos[] = {{"Retorno", typeid(ravex::Retorno2)},
                 {"StatusVeiculo", typeid(ravex::StatusVeiculo2)},
                 {"sgrCancelaProgramacaoResult", typeid(ravex::sgrCancelaProgramacaoResult2)},
                 {"Anomalia", typeid(ravex::Anomalia)},
                 {"ArrayOfEntrega", typeid(std::vector<std::unique_ptr<ravex::Entrega>>)}};
    for (const auto& c : casos) {
        // The lookup takes the namespace as well as the name, so a type registered under another
        // namespace would not be found.
        const auto* entrada = tipos.find(NamespaceMonitoramento(), QString::fromLatin1(c.nome));
        // Stops the test when the name is unknown, since the next line reads through the pointer.
        ASSERT_NE(entrada, nullptr) << c.nome;
        EXPECT_EQ(entrada->type, c.tipo) << c.nome;
    }
    // Names as the service spells them.
    EXPECT_NE(ravex::CoordenadaRoteiro::info().field(QStringLiteral("Orderm")), nullptr);
    EXPECT_NE(ravex::ItemDevolucao::info().field(QStringLiteral("CubagemDevolida")), nullptr);
}

// Writes one coloured and one black line and checks that each keeps its own colour, and that only
// the coloured one is bold.
TEST(LogDoMonitoramento, LinhaNaCorEmNegritoSalvoPreto)
{
    ui::TRichEdit log(nullptr, QStringLiteral("RichProgresso"));
    LogMonitoramento(log, QStringLiteral("Envio do XML Concluído!"), ui::clGreen);
    LogMonitoramento(log, QStringLiteral("Iniciando..."), ui::clBlack);
    // Must hold before the lines are read by index; it also shows that each call adds exactly one
    // line.
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_EQ(log.Lines()[0], QStringLiteral("Envio do XML Concluído!"));
    EXPECT_EQ(log.LineColor(0), ui::clGreen);
    EXPECT_EQ(log.LineColor(1), ui::clBlack);
    EXPECT_TRUE(log.LineBold(0));
    EXPECT_FALSE(log.LineBold(1));
}

} // namespace
} // namespace zorva::integracoes_test
