// The promissory note: amounts and dates written out in Portuguese (checked against ICU's
// spell-out rules), and the printed notes' text and paper.
#include "Recebimento.h"
#include "receivables/U_Recebimento_Titulo/U_RRelatorioNotaPromissoria.h"

#include "main/CaseName.h"
#include "platform/text/AmountInWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unicode/locid.h>
#include <unicode/rbnf.h>

namespace zorva::test {
namespace {

// ICU's Brazilian Portuguese cardinal number.
QString icu(qint64 numero)
{
    UErrorCode estado = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat formato(icu::URBNF_SPELLOUT, icu::Locale("pt", "BR"), estado);
    formato.setDefaultRuleSet(icu::UnicodeString("%spellout-cardinal-masculine"), estado);
    icu::UnicodeString texto;
    formato.format(int64_t(numero), texto, estado);
    EXPECT_TRUE(U_SUCCESS(estado));
    std::string utf8;
    texto.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

// The reference of an amount: the reais and the centavos as ICU writes them, "de" after an exact
// million.
QString referencia(qint64 centavos)
{
    const qint64 reais = centavos / 100;
    const qint64 resto = centavos % 100;
    QStringList partes;
    if (reais > 0)
        partes << icu(reais) + (reais >= 1000000 && reais % 1000000 == 0 ? QStringLiteral(" de") : QString())
                      + (reais == 1 ? QStringLiteral(" real") : QStringLiteral(" reais"));
    if (resto > 0)
        partes << icu(resto) + (resto == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    return partes.join(QStringLiteral(" e "));
}

struct Valor {
    const char* name;
    double valor;
    qint64 centavos;
};

void PrintTo(const Valor& v, std::ostream* os)
{
    *os << v.name;
}

const Valor kValores[] = {
    {"OneCent", 0.01, 1},          {"OneReal", 1.00, 100},         {"TwentyOne", 21, 2100},
    {"HundredAndOne", 101, 10100}, {"ThousandAndOne", 1001, 100100}, {"OneMillion", 1000000.00, 100000000},
    {"WithCents", 1234.50, 123450}, {"SevenMillionsAndSome", 7003019.99, 700301999},
};

class PorExtenso : public ::testing::TestWithParam<Valor> {};

TEST_P(PorExtenso, WritesTheAmountAsPortugueseSpellsIt)
{
    EXPECT_EQ(text::amountInWords(GetParam().valor), referencia(GetParam().centavos));
}

INSTANTIATE_TEST_SUITE_P(Casos, PorExtenso, ::testing::ValuesIn(kValores), CaseName());

TEST(PorExtensoSemMoeda, DaysAndYearsArePlainNumbers)
{
    const text::CurrencyWords nenhuma{QStringLiteral("    "), QStringLiteral("    "), QStringLiteral("    "), QStringLiteral("    ")};
    for (int numero : {1, 5, 21, 31, 2025, 2031, 2100})
        EXPECT_EQ(text::amountInWords(numero, nenhuma), icu(numero)) << numero;
}

QString rodar(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

TEST_F(Recebimento, TwoPromissoryNotesPrintOnTheirOwnPaperWithTheirWordsAndSettledTitles)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CGC = '11.222.333/0001-81' WHERE CODIGO_EMPRESA = 1"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET CGC = '44.555.666/0001-77', INSCRICAO_ESTADUAL = '123456789',"
                           " ENDERECO = 'RUA XV', NUMERO = '100', BAIRRO = 'CENTRO', CIDADE = 'CURITIBA', UF = 'PR'"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 1234.50, DATA_VENCIMENTO = :d WHERE SEQUENCIAL_TITULO_RECEBER = 101"),
            {{"d", QDateTime(QDate(2025, 3, 5), QTime())}});
    // The first note settled two titles.
    for (const auto& [recebimento, titulo, liquido] : {std::tuple{1, 102, 290.0}, {2, 103, 200.0}}) {
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"), {{"SEQUENCIAL_RECEBIMENTO", recebimento}, {"SEQUENCIAL_TITULO_RECEBER", titulo},
                                                                   {"VALOR", 300.0}, {"VALOR_LIQUIDO", liquido}});
        db.insert(QStringLiteral("ZORVA_FIN.LINK_RECEBIMENTO_NOTA"), {{"SEQUENCIAL_TITULO_RECEBER", 101}, {"ID_RECEBIMENTO_TITULO", recebimento}});
    }
    for (int titulo : {101, 104})
        db.exec(QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :t)"), {{"t", titulo}});

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("notas.pdf"));
    {
        TF_RRelatorioNotaPromissoria nota;
        nota.Q_Relatorio->Close();
        nota.Q_Relatorio->Open();
        nota.QuickRep.exportPdf(pdf);
    }
    const QString texto = rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString corrido = QString(texto).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_EQ(texto.count(QStringLiteral("NOTA PROMISSÓRIA")), 2) << texto.toStdString();
    EXPECT_TRUE(corrido.contains(QStringLiteral("Vencimento 05 de Março de 2025"))) << corrido.toStdString();
    EXPECT_TRUE(corrido.contains(QStringLiteral("R$1.234,50")));
    EXPECT_TRUE(corrido.contains(QStringLiteral("cinco dia(s) do mês de Março do ano de dois mil e vinte e cinco * *")));
    EXPECT_TRUE(corrido.contains(QStringLiteral("mil duzentos e trinta e quatro reais e cinquenta centavos * *")));
    EXPECT_TRUE(corrido.contains(QStringLiteral("CURITIBA/PR, 05/01/2026")));
    EXPECT_TRUE(corrido.contains(QStringLiteral("RG: 123456789")));
    EXPECT_TRUE(corrido.contains(QStringLiteral("RUA XV 100 - CENTRO - CURITIBA/PR")));
    const QString colunas = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(colunas.contains(QRegularExpression(QStringLiteral("A-102\\s+300,00\\s+290,00")))) << colunas.toStdString();
    EXPECT_TRUE(colunas.contains(QRegularExpression(QStringLiteral("B-103\\s+200,00\\s+200,00"))));
    // Once per note: on the first settled title, and on the empty row of the note that settled none.
    EXPECT_EQ(texto.count(QStringLiteral("Nota Promissória referente ao(s) Título(s) :")), 2);

    const QRegularExpression tamanho(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto medida = tamanho.match(rodar(QStringLiteral("pdfinfo"), {pdf}));
    ASSERT_TRUE(medida.hasMatch());
    EXPECT_NEAR(medida.captured(1).toDouble(), 210.08 / 25.4 * 72, 0.5);
    EXPECT_NEAR(medida.captured(2).toDouble(), 137.58 / 25.4 * 72, 0.5);
}

} // namespace
} // namespace zorva::test
