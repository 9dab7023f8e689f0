// The boleto pack: per bank, a title filled as the generator fills it gives the bar code and
// typeable line the bank publishes, and the rendered PDF carries a bar code that a reader
// decodes to the same 44 digits and prints the typeable line as text.
#include "BoletoPdf.h"

#include "main/CaseName.h"
#include "shell/CodigosBoleto.h"
#include "shell/U_Rotinas.h"

#include <QDir>
#include <gtest/gtest.h>

namespace zorva {
namespace {

// An empty string marks a value the case does not supply. An empty linha means that there is no
// published line to compare with, and the free field is checked through kCamposLivres instead.
struct Banco {
    const char* nome;
    const char* banco;
    const char* agencia;
    const char* conta;
    const char* carteira;
    const char* codigoCedente;
    const char* convenio;
    const char* nossoNumero;
    QDate vencimento;
    double valor;
    const char* nossoNumeroImpresso;
    const char* linha; // published where the bank's example is public
};

// The end of each published line can be checked by hand. In the first case 49000000295295 is the
// due-date factor 4900, the days from 7 October 1997 to 8 March 2011, followed by the value in
// cents, 0000295295 for 2952.95. Banks "1" and "33" are given without leading zeros, yet their
// lines start with 001 and 033, so the padding is covered too.
const Banco kBancos[] = {
    {"001 convenio 7", "1", "9999", "99999", "18", "", "7777777", "87654", QDate(2011, 3, 8), 2952.95,
     "77777770000087654", "00190.00009 07777.777009 00087.654182 6 49000000295295"},
    {"033", "33", "1333", "", "102", "0707077", "", "1234567", QDate(2012, 7, 22), 2952.95, "000001234567-9",
     "03399.07073 07700.000123 34567.901029 5 54020000295295"},
    {"237", "237", "0278", "0039232", "06", "", "", "2125525", QDate(2011, 2, 5), 8280.00, "06/00002125525-6",
     "23790.27804 60000.212559 25003.923205 4 48690000828000"},
    {"341", "341", "0293", "01328", "109", "", "", "157", QDate(2009, 10, 19), 29.80, "109/00000157-1",
     "34191.09008 00015.710296 30132.800001 9 43950000002980"},
    // Free fields composed by hand from the banks' layouts.
    {"104 SIGCB", "104", "1565", "", "1", "123456", "", "42", QDate(2025, 3, 10), 150.00, "14000000000000042-1", ""},
    {"756", "756", "3069", "", "1", "1234567", "", "21", QDate(2025, 3, 10), 99.90, "0000021-9", ""},
};

// Each entry is the 25-digit free field. For 756 it reads 1, agency 3069, 01, cedente 1234567,
// nosso número 0000021 with its digit 9, then 001. For 104 it starts with cedente 123456 and ends
// with 000000042 and a check digit.
const char* kCamposLivres[][2] = {
    {"104", "1234560000100040000000420"},
    {"756", "1306901123456700000219001"},
};

gb::TgbTitulo titulo(const Banco& caso)
{
    gb::TgbTitulo t = test::tituloExemplo();
    t.Cedente.ContaBancaria.Banco.Codigo = QString::fromLatin1(caso.banco);
    t.Cedente.ContaBancaria.CodigoAgencia = QString::fromLatin1(caso.agencia);
    t.Cedente.ContaBancaria.NumeroConta = QString::fromLatin1(caso.conta);
    t.Cedente.CodigoCedente = QString::fromLatin1(caso.codigoCedente);
    t.Cedente.CodigoConvenio = QString::fromLatin1(caso.convenio);
    t.Carteira = QString::fromLatin1(caso.carteira);
    t.NossoNumero = QString::fromLatin1(caso.nossoNumero);
    t.DataVencimento = caso.vencimento;
    t.DataDocumento = caso.vencimento.addDays(-10);
    t.ValorDocumento = caso.valor;
    t.NumeroDocumento = QStringLiteral("NF 1234/1");
    // The PDF test expects exactly this one instruction back, so the example title must bring none
    // of its own.
    t.Instrucoes << QStringLiteral("NÃO RECEBER APÓS 30 DIAS DO VENCIMENTO.");
    return t;
}

class BancosDoBoleto : public ::testing::TestWithParam<Banco> {};

TEST_P(BancosDoBoleto, CodigosDoBancoENossoNumero)
{
    const Banco& caso = GetParam();
    const gb::TgbTitulo t = titulo(caso);
    const gb::TgbCodigoBarra codigos = t.CodigoBarra();

    EXPECT_EQ(t.NossoNumeroComDigito(), QString::fromLatin1(caso.nossoNumeroImpresso));
    EXPECT_TRUE(ValidaCodigoBarrasBoleto(codigos.Codigo));
    // Converting the line back must give the same 44 digits. This ties the two codes together even
    // for the banks without a published line.
    EXPECT_EQ(CodigoBarrasDaLinhaDigitavel(codigos.LinhaDigitavel), codigos.Codigo);
    if (*caso.linha) {
        EXPECT_EQ(codigos.LinhaDigitavel, QString::fromLatin1(caso.linha));
    }
    // A bank that is not in the table matches no entry and gets no free-field check; its published
    // line already covers those digits.
    for (const auto& campo : kCamposLivres) {
        if (t.CodigoBanco() == QLatin1String(campo[0])) {
            EXPECT_EQ(t.CampoLivre(), QString::fromLatin1(campo[1]));
        }
    }
}

TEST_P(BancosDoBoleto, PdfTrazCodigoDeBarrasLegivelELinhaDigitavel)
{
    const Banco& caso = GetParam();
    const gb::TgbTitulo t = titulo(caso);
    QTemporaryDir pasta;
    QStringList instrucoes;
    // GerarPDF fills instrucoes for the caller, besides returning the path of the file.
    const QString pdf = t.GerarPDF(pasta.path(), instrucoes);

    EXPECT_EQ(instrucoes, QStringList{QStringLiteral("NÃO RECEBER APÓS 30 DIAS DO VENCIMENTO.")});
    const test::LeituraPdf lido = test::lePdf(pdf, pasta);
    const QString& texto = lido.texto;
    EXPECT_EQ(lido.codigoBarras, t.CodigoBarra().Codigo);
    EXPECT_TRUE(texto.contains(t.CodigoBarra().LinhaDigitavel)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(t.NossoNumeroComDigito()));
}

INSTANTIATE_TEST_SUITE_P(Bancos, BancosDoBoleto, ::testing::ValuesIn(kBancos), test::CaseName());

TEST(GBBoleto, BancoSemLeiauteERecusadoAntesDeQualquerCalculo)
{
    gb::TgbTitulo t = titulo(kBancos[0]);
    // Only the bank code differs from a case that passes, so the refusal can come from nothing
    // else.
    t.Cedente.ContaBancaria.Banco.Codigo = QStringLiteral("422");
    try {
        t.CodigoBarra();
        // Reached only when CodigoBarra does not throw.
        FAIL() << "accepted";
    } catch (const gb::ErroBancoNaoSuportado& erro) {
        EXPECT_EQ(erro.mensagem(), QStringLiteral("Banco 422 não suportado pela geração local de boletos."));
    }
    QTemporaryDir pasta;
    QStringList instrucoes;
    EXPECT_THROW(t.GerarPDF(pasta.path(), instrucoes), gb::ErroBancoNaoSuportado);
    // The refusal must come before anything is written, so the folder stays empty.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

TEST(GBBoleto, NossoNumeroQueNaoCabeNoLeiauteERecusado)
{
    gb::TgbTitulo t = titulo(kBancos[3]);
    // Nine digits, while this bank's number has eight, as in 109/00000157-1. It must be refused
    // rather than cut short.
    t.NossoNumero = QStringLiteral("123456789");
    EXPECT_THROW(t.CodigoBarra(), gb::ErroBoleto);
}

TEST(GBBoleto, ValorAcimaDoCodigoDeBarrasERecusado)
{
    gb::TgbTitulo t = titulo(kBancos[3]);
    // The bar code has ten digits for the value in cents. This amount is 10000000000 cents, eleven
    // digits; the largest that fits is 99999999.99. The expected type is ErroCodigoBoleto, not the
    // gb::ErroBoleto of the test above.
    t.ValorDocumento = 100000000.00;
    EXPECT_THROW(t.CodigoBarra(), ErroCodigoBoleto);
}

} // namespace
} // namespace zorva
