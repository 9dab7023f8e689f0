// Amounts in words, as the service invoice's print data writes them through ZORVA.EXTENSO.
#include "database/TestDatabase.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva::dbside_test {
namespace {

struct Caso {
    const char* nome;
    double valor;
    const char* extenso;
};

class Extenso : public testing::TestWithParam<Caso> {
protected:
    test::TestDatabase db;
};

TEST_P(Extenso, WritesTheAmountInWords)
{
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ZORVA.EXTENSO(:v) FROM DUAL"), {{"v", GetParam().valor}}).toString(),
              QString::fromUtf8(GetParam().extenso));
}

INSTANTIATE_TEST_SUITE_P(
    Valores, Extenso,
    testing::Values(Caso{"umReal", 1, "um real"}, Caso{"centavos", 0.5, "cinquenta centavos"},
                    Caso{"cem", 100, "cem reais"}, Caso{"centoEUm", 101, "cento e um reais"},
                    Caso{"milTrezentos", 1345.5, "mil trezentos e quarenta e cinco reais e cinquenta centavos"},
                    Caso{"doisMilEDuzentos", 2200, "dois mil e duzentos reais"},
                    Caso{"milEQuinze", 1015, "mil e quinze reais"},
                    Caso{"umMilhao", 1000000, "um milhão de reais"},
                    Caso{"milhoes", 2345678.01, "dois milhões trezentos e quarenta e cinco mil seiscentos e setenta e oito reais e um centavo"},
                    Caso{"zero", 0, "zero reais"}),
    test::CaseName());

TEST(ExtensoNulo, NullGivesNull)
{
    test::TestDatabase db;
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT ZORVA.EXTENSO(NULL) FROM DUAL")).isNull());
}

} // namespace
} // namespace zorva::dbside_test
