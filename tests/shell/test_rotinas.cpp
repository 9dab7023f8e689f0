#include "shell/U_Rotinas.h"

#include "platform/text/ConvertError.h"
#include "platform/text/FormatSettings.h"

#include <gtest/gtest.h>

using namespace zorva;

namespace {

TEST(Rotinas, DigitFiltersAndPadding)
{
    EXPECT_EQ(SomenteNumeros("1a2-3.4 5/6"), "123456");
    EXPECT_EQ(SomenteNumeros("abc"), "");
    EXPECT_EQ(NumeroQuinzeDigitos("1a2-3.4 5/6"), "000000000123456");
    EXPECT_EQ(NumeroQuinzeDigitos("00012"), "000000000000012");
    EXPECT_EQ(NumeroQuinzeDigitos("sem digitos"), "sem digitos");
    EXPECT_EQ(NumeroQuinzeDigitos(""), "");

    const std::tuple<const char*, int, const char*, const char*> padding[] = {
        {"123", 7, "0000123", "    123"},
        {"12345678", 7, "12345678", "12345678"},
        {"1234567", 7, "1234567", "1234567"},
        // the blanks count for the width but are trimmed away: shorter than the width
        {" 12 ", 7, "00012", "   12"},
        {"", 3, "000", "   "},
        {"12", 0, "12", "12"},
    };
    for (const auto& [text, width, zeros, blanks] : padding) {
        EXPECT_EQ(CompletaZerosEsquerda(text, width), zeros) << text << " " << width;
        EXPECT_EQ(CompletaEspacosEsquerda(text, width), blanks) << text << " " << width;
    }
}

TEST(Rotinas, TrimOnlyTheBlank)
{
    const QString text = "  \ta b\t  ";
    EXPECT_EQ(TrimEspacos(text), "\ta b\t");
    EXPECT_EQ(TrimEspacosEsquerda(text), "\ta b\t  ");
    EXPECT_EQ(TrimEspacosDireita(text), "  \ta b\t");
    EXPECT_EQ(TrimEspacos("   "), "");
}

TEST(Rotinas, RepeatRemoveReplace)
{
    EXPECT_EQ(ReplicaCaractere(u'-', 3), "---");
    EXPECT_EQ(ReplicaCaractere(u'-', 0), "");
    EXPECT_EQ(ReplicaCaractere(u'-', -2), "");
    EXPECT_EQ(RepeteTexto("ab", 3), "ababab");
    EXPECT_EQ(RepeteTexto("ab", -1), "");

    const std::tuple<int, int, const char*> removals[] = {
        {2, 3, "aef"}, {5, 10, "abcd"}, {7, 1, "abcdef"}, {0, 2, "abcdef"},
        {1, 0, "abcdef"}, {6, 1, "abcde"},
    };
    for (const auto& [index, count, expected] : removals)
        EXPECT_EQ(RemoveTrecho("abcdef", index, count), expected) << index << " " << count;

    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(SubstituiTexto("Abc abc", "abc", "x"), "Abc x");
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("a.b.c", ".", ""), "abc");
}

TEST(Rotinas, LinesAndPieces)
{
    EXPECT_EQ(JuntaLinhas("  linha 1 \r\n\tlinha 2\n\nlinha 3  \r"), "linha 1 linha 2  linha 3");
    EXPECT_EQ(JuntaLinhas(""), "");

    EXPECT_EQ(SeparaTexto("a;b\r\n;c", ";"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(SeparaTexto("a;;b;", ";"), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(SeparaTexto("sem delimitador", ";"), QStringList{"sem delimitador"});
    EXPECT_TRUE(SeparaTexto("", ";").isEmpty());
    EXPECT_TRUE(SeparaTexto("\r\n", ";").isEmpty());

    EXPECT_EQ(LimpaLeituraCheque(QString::fromUtf8("<00112233<:0012>?ç!Ç 9")), "001122330012 9");
}

TEST(Rotinas, MonthsAndVariants)
{
    EXPECT_EQ(NomeMes(1), "Janeiro");
    EXPECT_EQ(NomeMes(3), QString::fromUtf8("Março"));
    EXPECT_EQ(NomeMes(12), "Dezembro");
    EXPECT_EQ(NomeMes(0), "");
    EXPECT_EQ(NomeMes(13), "");

    EXPECT_EQ(IIfVariant(true, 1, "x"), QVariant(1));
    EXPECT_EQ(IIfVariant(false, 1, "x"), QVariant("x"));
    EXPECT_EQ(NvlVariant(QVariant(), 5), QVariant(5));
    EXPECT_EQ(NvlVariant(QVariant(QMetaType::fromType<double>()), 5), QVariant(5));
    EXPECT_EQ(NvlVariant(0, 5), QVariant(0));
    EXPECT_EQ(NvlVariant("", 5), QVariant(""));
}

TEST(Rotinas, ArredondaCasasRoundsHalvesToEven)
{
    const std::tuple<int, double, double> cases[] = {
        {0, 3.5, 4},      {0, 2.5, 2},     {0, -2.5, -2},     {0, 2.6, 3},
        // 1.005 and 2.675 are stored just below the half
        {2, 1.005, 1.00}, {2, 2.675, 2.67}, {2, 1.125, 1.12}, {2, 1.135, 1.14},
        {2, 1234.5678, 1234.57}, {4, 0.12345678, 0.1235}, {255, 1.5, 1.5},
    };
    for (const auto& [decimals, value, expected] : cases)
        EXPECT_DOUBLE_EQ(ArredondaCasas(quint8(decimals), value), expected) << decimals << " " << value;
}

TEST(Rotinas, TextoParaNumeroNeedsACommaDecimalSeparator)
{
    const std::pair<const char*, double> cases[] = {
        {"1.234,56", 1234.56}, {"-1.000", -1000}, {"12", 12}, {" 3,5 ", 3.5},
        {"abc", -1},           {"", -1},          {"1,2,3", -1}, {"1.234.567,8", 1234567.8},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(TextoParaNumero(text, -1), expected) << text;

    text::FormatSettings point;
    point.decimalSeparator = u'.';
    point.thousandSeparator = u',';
    const text::ScopedFormatSettings scoped(point);
    EXPECT_DOUBLE_EQ(TextoParaNumero("1.234,56", -1), -1);
    EXPECT_DOUBLE_EQ(TextoParaNumero("12", -1), -1);
}

TEST(Rotinas, DecompoeDataHora)
{
    EXPECT_EQ(DecompoeDataHora(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45))),
              (DataHoraDecomposta{2024, 3, 5, 14, 7, 9, 45}));
    EXPECT_EQ(DecompoeDataHora(QDateTime()), DataHoraDecomposta{});
}

TEST(CheckDigits, DigitoModulo)
{
    const std::tuple<const char*, int, int> cases[] = {
        {"261533", 10, 4},
        {"26.15-33", 10, 4},
        {" 2 6 1 5 3 3 ", 10, 4},
        {"0", 10, 0},
        {"", 10, 0},
        {"9", 10, 1},          // 18 counts as 1 + 8
        {"261533", 11, 9},
        {"2.6.1.5.3.3", 11, 9},
        {"0", 11, 0},          // remainder 0
        {"6", 11, 0},          // remainder 1
        {"5", 11, 1},          // remainder 10
        {"111111111", 11, 9},  // the ninth weight wraps back to 2
        {"261533", 12, 0},
        {"261533", 9, 0},
    };
    for (const auto& [digits, modulus, expected] : cases)
        EXPECT_EQ(DigitoModulo(digits, modulus), expected) << digits << " mod " << modulus;
}

TEST(CheckDigits, DigitoVerificadorConta)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "4"}, {"123", "6"}, {"0", "0"}, {"6", "0"}, {"5", "1"},
        {"12345678", "4"},  // positions past the seventh are not read
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(DigitoVerificadorConta(number), expected) << number;
    EXPECT_THROW(DigitoVerificadorConta("12a4"), text::ConvertError);
    EXPECT_THROW(DigitoVerificadorConta("12-34"), text::ConvertError);
}

TEST(CheckDigits, ValidaCodigoBarrasBoleto)
{
    const std::pair<const char*, bool> cases[] = {
        {"23795123450000010000123456789012345678901234", true},
        {"23796123450000010000123456789012345678901234", false},
        {"23795123450000010000123456789012345678901235", false},
        // remainders 0, 1 and 10 all give the digit 1
        {"08311240234483478245040008838737167868433532", true},
        {"01541048684431802433253659368778006394369919", true},
        {"22001119252000201019538161333100147121345564", true},
        {"22000119252000201019538161333100147121345564", false},
        // remainders 9 and 2, the ends of the range where the digit is 11 minus the remainder
        {"23792123450000010000123456789012345678901003", true},
        {"23791123450000010000123456789012345678901003", false},
        {"23799123450000010000123456789012345678901005", true},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(ValidaCodigoBarrasBoleto(code), expected) << code;
    EXPECT_THROW(ValidaCodigoBarrasBoleto("2379512345000001000012345678901234567890123X"),
                 text::ConvertError);
    EXPECT_THROW(ValidaCodigoBarrasBoleto("2379 123450000010000123456789012345678901234"),
                 text::ConvertError);
    EXPECT_FALSE(ValidaCodigoBarrasBoleto("2379"));  // position 5 beyond the text reads 0
}

TEST(CheckDigits, ValidaLinhaDigitavel)
{
    const QString valid = "00190000090901234567500000001230812340000012345";
    EXPECT_TRUE(ValidaLinhaDigitavel(valid));
    for (const int position : {10, 21, 32, 1, 15, 31}) {
        QString wrong = valid;
        wrong[position - 1] = QChar(u'0' + (wrong[position - 1].digitValue() + 1) % 10);
        EXPECT_FALSE(ValidaLinhaDigitavel(wrong)) << position;
    }
    QString tail = valid;
    tail.replace(32, 15, QString(15, u'7'));
    EXPECT_TRUE(ValidaLinhaDigitavel(tail));  // positions 33 to 47 are not examined

    QString letter = valid;
    letter[4] = u'x';
    EXPECT_THROW(ValidaLinhaDigitavel(letter), text::ConvertError);
    // the checks stop at the first wrong field: a letter after it is never read
    QString stops = valid;
    stops[9] = u'8';
    stops[14] = u'x';
    EXPECT_FALSE(ValidaLinhaDigitavel(stops));
}

TEST(CheckDigits, CnpjCheck)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"  .   .   /    -  ", true},
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11 222 333 0001 81", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-71", false},
        {"83.629.783/0600-08", true},   // first digit 0 from a remainder of 10
        {"86.342.149/0430-60", true},   // second digit 0 from a remainder of 10
        {"86.342.149/0430-61", false},
        {"1122233300018", false},
        {"112223330001811", false},
        {"11.222.333/0001-8A", false},
        {"a", false},
        {"11_222_333_0001_81", false},
        {"11,222,333/0001-81", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TCheckCGC::IsValid(text), expected) << text;
}

TEST(CheckDigits, CheckCgcFollowsItsText)
{
    TCheckCGC check;
    EXPECT_TRUE(check.Valid());
    check.setCGC("11.222.333/0001-82");
    EXPECT_FALSE(check.Valid());
    check.setValid(true);
    EXPECT_FALSE(check.Valid());
    check.setCGC("11.222.333/0001-81");
    EXPECT_EQ(check.CGC(), "11.222.333/0001-81");
    EXPECT_TRUE(check.Valid());
    check.setValid(false);
    EXPECT_TRUE(check.Valid());
}

TEST(CheckDigits, CheckCgcOnLeavingTheBox)
{
    TCheckCGC check;
    int beeps = 0;
    std::vector<TCheckCGC*> senders;
    check.Beep = [&] { ++beeps; };

    EXPECT_FALSE(check.CheckExit("11.222.333/0001-82"));
    EXPECT_EQ(beeps, 1);

    check.OnError = [&](TCheckCGC* sender) { senders.push_back(sender); };
    EXPECT_FALSE(check.CheckExit("1122233300018"));
    EXPECT_EQ(senders, std::vector<TCheckCGC*>{&check});
    EXPECT_EQ(beeps, 1);

    EXPECT_TRUE(check.CheckExit("11.222.333/0001-81"));
    EXPECT_TRUE(check.CheckExit(""));
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(check.CGC(), "");  // leaving the box checks its text, it does not store it
}

TEST(DigestAndEncoding, Sha1)
{
    const std::pair<QString, const char*> cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {QString::fromUtf8("ç"), "132ccf0bbeffce4af8e88c1c38cb67d38432976f"},  // one byte, 0xE7
    };
    for (const auto& [text, expected] : cases) {
        DigestSHA1 digest{};
        CalculaSHA1(text, digest);
        EXPECT_EQ(HexDigest(digest), expected) << text.toStdString();
    }
    DigestSHA1 bytes{};
    bytes[0] = 0xAB;
    bytes[19] = 0x0F;
    EXPECT_EQ(HexDigest(bytes), "ab" + QString(36, u'0') + "0f");
}

TEST(DigestAndEncoding, SixBitEncoder)
{
    const std::pair<QString, const char*> cases[] = {
        {"abc", "OM9Z"},
        {"ab", "OM8"},
        {"a", "OG"},
        {"", ""},
        {"abcabc", "OM9ZOM9Z"},
        {QString(QChar(0xFF)) + QChar(0xFF) + QChar(0xFF), "////"},
        {QString(3, QChar(0)), "0000"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CodificaSeisBits(text), expected) << text.toStdString();
}

} // namespace
