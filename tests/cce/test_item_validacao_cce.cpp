// The public patterns and check digits the item editor refuses, and the fixed value texts of the
// items, whatever the workstation's settings.
#include "cce/U_CartaCorrecaoEletronicaDetalheCTeItem/Apoio.h"
#include "main/CaseName.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace zorva::cce_test {
namespace {

using namespace cce_item;

struct CasoPadrao {
    const char* nome;
    bool (*regra)(const QString&);
    QString valor;
    bool valido;
};

class Padrao : public testing::TestWithParam<CasoPadrao> {};

TEST_P(Padrao, Confere)
{
    EXPECT_EQ(GetParam().regra(GetParam().valor), GetParam().valido);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Padrao,
    testing::Values(CasoPadrao{"PlacaAntiga", placaValida, "ABC1234", true},
                    CasoPadrao{"PlacaMercosul", placaValida, "ABC1D23", true},
                    CasoPadrao{"PlacaComBranco", placaValida, "ABC 1234", false},
                    CasoPadrao{"PlacaMinuscula", placaValida, "abc1234", false},
                    CasoPadrao{"PlacaCurta", placaValida, "AB1234", false},
                    CasoPadrao{"RenavamOnzeDigitos", renavamValido, "00639257712", true},
                    CasoPadrao{"RenavamNoveDigitos", renavamValido, "639257712", true},
                    CasoPadrao{"RenavamDigitoErrado", renavamValido, "00639257713", false},
                    CasoPadrao{"RenavamComLetra", renavamValido, "0063925771A", false},
                    CasoPadrao{"RntrcOitoDigitos", rntrcValido, "00123456", true},
                    CasoPadrao{"RntrcNoveDigitos", rntrcValido, "123456789", false},
                    CasoPadrao{"CpfFormatado", cpfValido, "529.982.247-25", true},
                    CasoPadrao{"CpfDigitoErrado", cpfValido, "529.982.247-26", false},
                    CasoPadrao{"CpfRepetido", cpfValido, "111.111.111-11", false},
                    CasoPadrao{"CnpjFormatado", cnpjValido, "11.222.333/0001-81", true},
                    CasoPadrao{"CnpjDigitoErrado", cnpjValido, "11.222.333/0001-82", false},
                    CasoPadrao{"CnpjCurto", cnpjValido, "11222333000", false},
                    CasoPadrao{"ChaveValida", chaveAcessoValida, "42250111222333000181550010000004561000004567", true},
                    CasoPadrao{"ChaveDigitoErrado", chaveAcessoValida, "42250111222333000181550010000004561000004568", false},
                    CasoPadrao{"ChaveComLetra", chaveAcessoValida, "4225011122233300018155001000000456100000456X", false}),
    test::CaseName());

TEST(TextoDoItem, NumerosEDatasNaoDependemDoLocal)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(textoNumero(10.5), QStringLiteral("10,5"));
    EXPECT_EQ(textoNumero(7500), QStringLiteral("7500"));
    EXPECT_EQ(textoNumero(-1), QStringLiteral("-1"));
    EXPECT_EQ(textoData(QDateTime(QDate(2025, 1, 5), QTime(13, 45))), QStringLiteral("2025-01-05"));
    EXPECT_EQ(textoData(QDateTime()), QString());
    EXPECT_EQ(placaLimpa(QStringLiteral("abc-1234 ")), QStringLiteral("ABC1234"));
    QLocale::setDefault(antes);
}

} // namespace
} // namespace zorva::cce_test
