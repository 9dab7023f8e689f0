// Amounts in words of the invoices printed in Spanish and in English.
#include "database/TestDatabase.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva::dbside_test {
namespace {

struct CasoExtensoEstrangeiro {
    const char* nome;
    double valor;
    const char* espanhol;
    const char* ingles;
};

class ExtensoEstrangeiro : public testing::TestWithParam<CasoExtensoEstrangeiro> {
protected:
    test::TestDatabase db;
};

TEST_P(ExtensoEstrangeiro, PorExtenso)
{
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ZORVA.EXTENSO_ESPANHOL(:v, 1) FROM DUAL"), {{"v", GetParam().valor}}).toString(),
              QString::fromUtf8(GetParam().espanhol));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ZORVA.EXTENSO_INGLES(:v, 1) FROM DUAL"), {{"v", GetParam().valor}}).toString(),
              QString::fromUtf8(GetParam().ingles));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExtensoEstrangeiro,
    testing::Values(CasoExtensoEstrangeiro{"Zero", 0, "CERO", "ZERO"},
                    CasoExtensoEstrangeiro{"Centavos", 1500.5, "MIL QUINIENTOS CON 50/100", "ONE THOUSAND FIVE HUNDRED AND 50/100"},
                    CasoExtensoEstrangeiro{"Cem", 100, "CIEN", "ONE HUNDRED"},
                    CasoExtensoEstrangeiro{"Vinte", 21, "VEINTIUNO", "TWENTY-ONE"},
                    CasoExtensoEstrangeiro{"Milhoes", 2345678.09,
                                "DOS MILLONES TRESCIENTOS CUARENTA Y CINCO MIL SEISCIENTOS SETENTA Y OCHO CON 09/100",
                                "TWO MILLION THREE HUNDRED FORTY-FIVE THOUSAND SIX HUNDRED SEVENTY-EIGHT AND 09/100"},
                    CasoExtensoEstrangeiro{"UmMilhao", 1000001, "UN MILLON UNO", "ONE MILLION ONE"}),
    test::CaseName());

TEST(ExtensoEstrangeiroNulo, Nulo)
{
    test::TestDatabase db;
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT ZORVA.EXTENSO_ESPANHOL(NULL, 1) FROM DUAL")).isNull());
}

} // namespace
} // namespace zorva::dbside_test
