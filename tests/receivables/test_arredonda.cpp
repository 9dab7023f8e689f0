// Money rounding of the receivables: two decimals, an exact half to the even neighbour, worked on
// the value's decimal digits so that the result is the same on every platform.
#include "receivables/U_Titulo_Receber_Novo.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

struct Caso {
    const char* name;
    double valor;
    double esperado;
};

class Arredondamento : public ::testing::TestWithParam<Caso> {};

TEST_P(Arredondamento, TwoDecimalsHalfToEven)
{
    EXPECT_EQ(Arredonda(2, GetParam().valor), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Arredondamento,
                         ::testing::Values(Caso{"HalfBelowEvenGoesDown", 0.125, 0.12}, Caso{"HalfAboveOddGoesUp", 0.375, 0.38},
                                           Caso{"HalfOfAWholeCent", 2.675, 2.68}, Caso{"MoreThanHalfGoesUp", 0.1251, 0.13},
                                           Caso{"LessThanHalfGoesDown", 0.1249, 0.12}, Caso{"Negative", -0.125, -0.12},
                                           Caso{"NegativeOdd", -0.375, -0.38}, Caso{"AlreadyTwoDecimals", 1234.56, 1234.56},
                                           Caso{"Zero", 0.0, 0.0}, Caso{"CarryIntoUnits", 9.995, 10.0},
                                           Caso{"LargeAmount", 1234567.885, 1234567.88}, Caso{"BelowOneCent", 0.004, 0.0}),
                         test::CaseName());

} // namespace
} // namespace zorva
