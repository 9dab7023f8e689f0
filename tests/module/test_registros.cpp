// The module's load step registers a real implementation behind every seam an earlier subsystem
// opens (each screen or service reached through ServicoTela, the freight service's SOAP ports):
// a seam left to its stand-in would show "not available" in the installed module while every
// subsystem's own tests, which register what they use, stay green.
#include "cce/ServicosItemCCe.h"
#include "cte/ServicosCCe.h"
#include "cte/ServicosCteCopiar.h"
#include "cte/ServicosCteDetalhe.h"
#include "cte/ServicosEDoc.h"
#include "cte/ServicosImportacaoXml.h"
#include "cte/ServicosTitulosReceber.h"
#include "cte_import/U_CteImportarArquivoXML.h"
#include "edoc/services/ServicoAverbacao.h"
#include "edoc/services/ServicosDocumentos.h"
#include "edoc/services/ServicosIntegracao.h"
#include "main/CaseName.h"
#include "module/Registros.h"
#include "payables/ServicosBanco.h"
#include "platform/soap/InvokableRegistry.h"
#include "receivables/ServicoBoletoTitulo.h"
#include "receivables/U_Devolucao/TelaDevolucaoMercadoria.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorva {
namespace {

struct Costura {
    const char* nome;
    std::function<bool()> registrada;
};

template <class Tela>
Costura tela(const char* nome)
{
    return {nome, [] { return ServicoTela<Tela>::Registrada(); }};
}

Costura porta(const char* interface)
{
    return {interface, [i = QString::fromLatin1(interface)] { return soap::InvRegistry().isRegistered(i); }};
}

const Costura kCosturas[] = {
    tela<EditorCte>("EditorCte"),
    tela<TelaCteCopiar>("TelaCteCopiar"),
    tela<TelaEDoc>("TelaEDoc"),
    tela<TelaCartaCorrecaoCTe>("TelaCartaCorrecaoCTe"),
    tela<TelaItemCartaCorrecao>("TelaItemCartaCorrecao"),
    tela<TelaCteImportarArquivoXML>("TelaCteImportarArquivoXML"),
    tela<TelaCteImportarArquivoXMLDetalhe>("TelaCteImportarArquivoXMLDetalhe"),
    tela<ListaTitulosReceber>("ListaTitulosReceber"),
    tela<ServicoBoleto>("ServicoBoleto"),
    tela<ServicoBoletoTitulo>("ServicoBoletoTitulo"),
    tela<ServicoLogistica>("ServicoLogistica"),
    tela<ServicoAverbacao>("ServicoAverbacao"),
    tela<ServicoCieloCheckout>("ServicoCieloCheckout"),
    tela<ServicoReclassificacao>("ServicoReclassificacao"),
    tela<TelaTituloPagar>("TelaTituloPagar"),
    tela<CadastroBancos>("CadastroBancos"),
    porta("ICargas"),
    porta("INFe"),
    porta("ICTe"),
    porta("IMDFe"),
};

class CosturaDoModulo : public testing::TestWithParam<Costura> {
protected:
    static void SetUpTestSuite() { module::registraServicos(); }
};

TEST_P(CosturaDoModulo, RegistradaNaCarga)
{
    EXPECT_TRUE(GetParam().registrada()) << GetParam().nome << " is left to its stand-in";
}

INSTANTIATE_TEST_SUITE_P(Carga, CosturaDoModulo, testing::ValuesIn(kCosturas), test::CaseName());

} // namespace
} // namespace zorva
