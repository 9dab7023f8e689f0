// The boleto codes: published boletos of several banks read both ways (typeable line to bar code
// and back), the due factor across its restart, the general check digit where the remainder
// falls on the special cases, and the readers' answers to what users and banks get wrong.
#include "shell/CodigosBoleto.h"

#include "main/CaseName.h"
#include "shell/U_Rotinas.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

// One boleto in its two printed forms. In the first row, 0019 and the general digit 6 open the bar
// code, 4900 and 0000295295 follow from the end of the line, and the free field is 00000,
// 0777777700 and 0008765418, taken from the three line fields without their check digits 9, 9 and
// 2.
struct BoletoPublicado {
    const char* nome;
    const char* linha;
    const char* codigoBarras;
};

// Lines and bar codes as printed on boletos issued by the banks (and by widely used issuers).
const BoletoPublicado kPublicados[] = {
    {"Banco do Brasil convenio 7", "00190.00009 07777.777009 00087.654182 6 49000000295295",
     "00196490000002952950000007777777000008765418"},
    {"Bradesco carteira 06", "23790.27804 60000.212559 25003.923205 4 48690000828000",
     "23794486900008280000278060000212552500392320"},
    {"Caixa", "10498.01952 25086.156582 70000.004146 1 53880000295295",
     "10491538800002952958019525086156587000000414"},
    {"Itau carteira 109", "34191.09008 00015.710296 30132.800001 9 43950000002980",
     "34199439500000029801090000015710293013280000"},
    {"Santander", "03399.07073 07700.000123 34567.901029 5 54020000295295",
     "03395540200002952959070707700000123456790102"},
    {"Real", "35690.53154 70585.390001 00000.001230 8 48690000035500",
     "35698486900000355000531570585390000000000123"},
};

class BoletosPublicados : public ::testing::TestWithParam<BoletoPublicado> {};

TEST_P(BoletosPublicados, LinhaECodigoDeBarrasSeCorrespondem)
{
    const BoletoPublicado& caso = GetParam();
    // The bar code reader accepts the printed punctuation, but the opposite conversion returns
    // bare digits, so the expected line is stripped before comparing. FormataLinhaDigitavel must
    // then restore the dots and spaces exactly.
    const QString linha = SomenteNumeros(QString::fromLatin1(caso.linha));
    const QString codigo = QString::fromLatin1(caso.codigoBarras);

    EXPECT_EQ(CodigoBarrasDaLinhaDigitavel(QString::fromLatin1(caso.linha)), codigo);
    EXPECT_EQ(LinhaDigitavelDoCodigoBarras(codigo), linha);
    EXPECT_EQ(FormataLinhaDigitavel(linha), QString::fromLatin1(caso.linha));
    EXPECT_TRUE(ValidaCodigoBarrasBoleto(codigo));
    EXPECT_TRUE(ValidaLinhaDigitavel(linha));

    const DadosCodigoBarras dados = LeCodigoBarrasBoleto(codigo);
    // The value is read as whole centavos and assembled from reais, so 295295 becomes 2952.95. The
    // general check digit is not among the arguments: getting the same code back shows that the
    // assembly computes it.
    EXPECT_EQ(MontaCodigoBarrasBoleto(dados.banco, dados.moeda, dados.fator, double(dados.centavos) / 100,
                                      dados.campoLivre),
              codigo);
}

INSTANTIATE_TEST_SUITE_P(Bancos, BoletosPublicados, ::testing::ValuesIn(kPublicados), test::CaseName());

TEST(CodigosBoleto, OBancoDoBrasilPublicadoTrazSeuValorEVencimento)
{
    const DadosCodigoBarras dados = LeCodigoBarrasBoleto(QStringLiteral("00196490000002952950000007777777000008765418"));
    EXPECT_EQ(dados.banco, QStringLiteral("001"));
    EXPECT_EQ(dados.moeda, QStringLiteral("9"));
    EXPECT_EQ(dados.centavos, 295295);
    EXPECT_EQ(dados.campoLivre, QStringLiteral("0000007777777000008765418"));
    // A factor alone does not fix a date once the count has restarted: 4900 also falls on 28
    // October 2035, 9000 days later. The reading date of 1 March 2011 selects the earlier one.
    EXPECT_EQ(VencimentoDoFator(dados.fator, QDate(2011, 3, 1)), QDate(2011, 3, 8));
}

struct Fator {
    const char* nome;
    QDate vencimento;
    int fator;
};

// The factor counts days from 7 October 1997 up to 9999 and then restarts at 1000, not at 0. Each
// later cycle therefore has 9000 values: 1000 on 3 July 2000 reaches 9999 on 21 February 2025,
// 8999 days later, and the next day is 1000 again.
const Fator kFatores[] = {
    {"primeiro dia apos a base", QDate(1997, 10, 8), 1},
    {"fator 1000 do primeiro ciclo", QDate(2000, 7, 3), 1000},
    {"boleto de 2011", QDate(2011, 3, 8), 4900},
    {"ultimo dia do primeiro ciclo", QDate(2025, 2, 21), 9999},
    {"recomeco em 1000", QDate(2025, 2, 22), 1000},
    {"dia seguinte ao recomeco", QDate(2025, 2, 23), 1001},
    {"fim do segundo ciclo", QDate(2049, 10, 13), 9999},
};

class FatoresVencimento : public ::testing::TestWithParam<Fator> {};

TEST_P(FatoresVencimento, FatorEDataDeVoltaPertoDoVencimento)
{
    const Fator& caso = GetParam();
    EXPECT_EQ(FatorVencimento(caso.vencimento), caso.fator);
    // Reading 30 days early also crosses the restart: factor 1000 read on 23 January 2025 must
    // give 22 February 2025, although the first cycle is still running on the reading date.
    EXPECT_EQ(VencimentoDoFator(caso.fator, caso.vencimento.addDays(-30)), caso.vencimento);
}

INSTANTIATE_TEST_SUITE_P(Datas, FatoresVencimento, ::testing::ValuesIn(kFatores), test::CaseName());

TEST(CodigosBoleto, OFator1000LidoDependeDaDataDeLeitura)
{
    EXPECT_EQ(VencimentoDoFator(1000, QDate(2001, 1, 1)), QDate(2000, 7, 3));
    EXPECT_EQ(VencimentoDoFator(1000, QDate(2025, 3, 10)), QDate(2025, 2, 22));
    // Factor 0 stands for no due date, so the reader answers with an invalid QDate instead of the
    // base day.
    EXPECT_FALSE(VencimentoDoFator(0, QDate(2025, 3, 10)).isValid());
}

TEST(CodigosBoleto, VencimentoAntesDaBaseERecusado)
{
    EXPECT_THROW(FatorVencimento(QDate(1997, 10, 6)), ErroCodigoBoleto);
    // The base day itself would get factor 0, which the reader takes as no date, so the first
    // accepted day is 8 October 1997.
    EXPECT_THROW(FatorVencimento(QDate(1997, 10, 7)), ErroCodigoBoleto);
    EXPECT_THROW(FatorVencimento(QDate()), ErroCodigoBoleto);
}

struct DigitoGeral {
    const char* nome;
    const char* campoLivre;
    const char* codigoBarras;
};

// Bank 001, factor 4900, 1,000.00: the free field's last digits move the modulus-11 remainder onto
// the cases that do not give 11 - r.
const DigitoGeral kDigitosGerais[] = {
    {"resto 0 da 1", "0000007777777000008765008", "00191490000001000000000007777777000008765008"},
    {"resto 1 da 1", "0000007777777000008765003", "00191490000001000000000007777777000008765003"},
    {"resto 10 da 1", "0000007777777000008765002", "00191490000001000000000007777777000008765002"},
    {"resto 2 da 9", "0000007777777000008765009", "00199490000001000000000007777777000008765009"},
    {"resto 6 da 5", "0000007777777000008765000", "00195490000001000000000007777777000008765000"},
};

class DigitosGerais : public ::testing::TestWithParam<DigitoGeral> {};

// In the last row the weighted sum, with weights 2 to 9 from the right, is 633; the remainder is 6
// and the digit 11 - 6 = 5. The final digit of the free field weighs 2, so an 8 there adds 16 and
// makes 649, remainder 0. Remainders 0 and 1 would give 11 and 10, which do not fit in one
// position, and both become 1.
TEST_P(DigitosGerais, MontagemPoeODigitoQueOsLeitoresEsperam)
{
    const DigitoGeral& caso = GetParam();
    const QString codigo = MontaCodigoBarrasBoleto(QStringLiteral("001"), QStringLiteral("9"), 4900, 1000.00,
                                                   QString::fromLatin1(caso.campoLivre));
    EXPECT_EQ(codigo, QString::fromLatin1(caso.codigoBarras));
    EXPECT_TRUE(ValidaCodigoBarrasBoleto(codigo));
    EXPECT_EQ(CodigoBarrasDaLinhaDigitavel(LinhaDigitavelDoCodigoBarras(codigo)), codigo);
}

INSTANTIATE_TEST_SUITE_P(Restos, DigitosGerais, ::testing::ValuesIn(kDigitosGerais), test::CaseName());

struct ValorCaso {
    const char* nome;
    double valor;
    const char* digitos; // empty when refused
};

// The value fills ten digits of centavos, so 99999999.99 is the last that fits and one centavo
// more would need an eleventh. 1234.565 has no exact double, yet it must still round up to 123457
// centavos.
const ValorCaso kValores[] = {
    {"zero", 0.0, "0000000000"},
    {"centavos", 0.5, "0000000050"},
    {"arredonda meio centavo para cima", 1234.565, "0000123457"},
    {"maior valor", 99999999.99, "9999999999"},
    {"um centavo a mais que o maior", 100000000.00, ""},
    {"negativo", -1.0, ""},
};

class ValoresCodigo : public ::testing::TestWithParam<ValorCaso> {};

TEST_P(ValoresCodigo, DezDigitosOuRecusa)
{
    const ValorCaso& caso = GetParam();
    if (QString::fromLatin1(caso.digitos).isEmpty())
        EXPECT_THROW(ValorCodigoBarras(caso.valor), ErroCodigoBoleto);
    else
        EXPECT_EQ(ValorCodigoBarras(caso.valor), QString::fromLatin1(caso.digitos));
}

INSTANTIATE_TEST_SUITE_P(Valores, ValoresCodigo, ::testing::ValuesIn(kValores), test::CaseName());

struct Recusa {
    const char* nome;
    const char* texto;
    bool linha; // a typeable line, else a bar code
    const char* mensagem;
};

// Each text departs from a good one in a single place, so only one message can be right. The
// letter replaces a digit and keeps the length at 47, which stops the length check from answering
// first; the wrong general digit leaves the three field digits correct.
const Recusa kRecusas[] = {
    {"linha curta", "00190.00009 07777.777009 00087.654182 6 4900000029529", true,
     "A linha digitável deve ter 47 dígitos."},
    {"linha com letra", "00190.00009 07777.777009 00087.65418X 6 49000000295295", true,
     "A linha digitável contém caracteres inválidos."},
    {"digito do campo 1", "00190.00008 07777.777009 00087.654182 6 49000000295295", true,
     "Dígito verificador do campo 1 da linha digitável inválido."},
    {"digito do campo 3", "00190.00009 07777.777009 00087.654183 6 49000000295295", true,
     "Dígito verificador do campo 3 da linha digitável inválido."},
    {"digito geral da linha", "00190.00009 07777.777009 00087.654182 7 49000000295295", true,
     "Dígito verificador geral da linha digitável inválido."},
    {"codigo com digito geral errado", "00197490000002952950000007777777000008765418", false,
     "Dígito verificador do código de barras inválido."},
    {"codigo com 45 digitos", "001964900000029529500000077777770000087654180", false,
     "O código de barras deve ter 44 dígitos."},
};

class LeiturasRecusadas : public ::testing::TestWithParam<Recusa> {};

TEST_P(LeiturasRecusadas, MensagemDizOQueEstaErrado)
{
    const Recusa& caso = GetParam();
    try {
        if (caso.linha)
            CodigoBarrasDaLinhaDigitavel(QString::fromUtf8(caso.texto));
        else
            LinhaDigitavelDoCodigoBarras(QString::fromUtf8(caso.texto));
        // Reached only when neither reader throws; a refusal jumps straight to the handler, where
        // the exact message is compared.
        FAIL() << "accepted";
    } catch (const ErroCodigoBoleto& erro) {
        EXPECT_EQ(erro.mensagem(), QString::fromUtf8(caso.mensagem));
    }
}

INSTANTIATE_TEST_SUITE_P(Textos, LeiturasRecusadas, ::testing::ValuesIn(kRecusas), test::CaseName());

TEST(CodigosBoleto, MontagemRecusaPartesQueNaoCabem)
{
    // A valid free field of 25 digits, so each call below has one part of the wrong width: a bank
    // of one digit, a factor of five and a free field of 24. None is padded or cut to fit.
    const QString livre = QStringLiteral("0000007777777000008765418");
    EXPECT_THROW(MontaCodigoBarrasBoleto(QStringLiteral("1"), QStringLiteral("9"), 4900, 1, livre), ErroCodigoBoleto);
    EXPECT_THROW(MontaCodigoBarrasBoleto(QStringLiteral("001"), QStringLiteral("9"), 10000, 1, livre), ErroCodigoBoleto);
    EXPECT_THROW(MontaCodigoBarrasBoleto(QStringLiteral("001"), QStringLiteral("9"), 4900, 1, livre.left(24)),
                 ErroCodigoBoleto);
}

} // namespace
} // namespace zorva
