// The NF-e reading of the manager's service-status answer and the selector entry of its mode.
#include "edoc/manager/StatusManager.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

struct CasoStatus {
    const char* nome;
    const char* resposta;
    const char* ambiente;
    const char* modo;
    int entrada;
    const char* scan;
    const char* sefaz;
};

class LeituraStatusNFe : public testing::TestWithParam<CasoStatus> {};

TEST_P(LeituraStatusNFe, CortaOsValores)
{
    const CasoStatus& c = GetParam();
    const StatusServico s = lerStatusNFe(QString::fromUtf8(c.resposta));
    EXPECT_EQ(s.ambiente, QString::fromUtf8(c.ambiente));
    EXPECT_EQ(s.modo, QString::fromUtf8(c.modo));
    EXPECT_EQ(entradaModoNFe(s.modo), c.entrada);
    EXPECT_EQ(s.scan, QString::fromUtf8(c.scan));
    EXPECT_EQ(s.sefaz, QString::fromUtf8(c.sefaz));
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, LeituraStatusNFe,
    testing::Values(
        CasoStatus{"Barras", "AMBIENTE=2|MODOATUAL=Normal|SCAN=107|Servico em Operacao|NORMAL=107|Servico em Operacao|[Estatística]|x=1",
                   "2", "Normal", 0, "Servico em Operacao", "Servico em Operacao"},
        CasoStatus{"QuebrasDeLinha", "AMBIENTE=1;\r\nMODOATUAL=EPEC;\r\nSCAN=108 Paralisado;\r\nNORMAL=107 Em operacao\r\n[Estatística]",
                   "1", "EPEC", 3, "Paralisado", "Em operacao"},
        CasoStatus{"VirtualEmMaiusculas", "AMBIENTE=2|MODOATUAL=SVCAN|SCAN=107|NORMAL=107|", "2", "SVCAN", 2, "", ""},
        CasoStatus{"FS", "MODOATUAL=FS|SCAN=", "", "FS", 1, "", ""},
        CasoStatus{"Desconhecido", "MODOATUAL=SVCSP|SCAN=", "", "SVCSP", -1, "", ""},
        CasoStatus{"Vazia", "", "", "", -1, "", ""}),
    test::CaseName());

} // namespace
} // namespace zorva
