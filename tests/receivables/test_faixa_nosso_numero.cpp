// The nosso-número range check the boleto generation runs: when it warns, what it says, and
// whether the range counts as used up.
#include "receivables/U_FaixaNossoNumero.h"
#include "receivables/U_MensagemNossoNumero.h"
#include "platform/ui/QtInteraction.h"

#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

// One state of a range and what the check should do with it. The number judged is the counter plus
// one, so contador 990 goes with atual 991.
struct Caso {
    const char* name;
    QVariant tipo;          // the bank's numbering type
    double contador;        // the counter of that type (the other one holds 5)
    QVariant fim;           // the account's range end
    // With end 1000 and 10 here, counter 989 gives next number 990 and stays silent, while counter
    // 990 gives 991 and warns: the warning starts once the next number is greater than end minus
    // distance. Null means no advance warning.
    QVariant resta;         // how many numbers ahead the warning starts
    // Governs the advance warning alone; the message that the range has ended comes with 0 as
    // well.
    int aviso;              // the account asks to be warned
    // True once the next number lies past the end: with end 1000, next 1000 is still usable and
    // gives false, 1001 gives true.
    bool esgotada;
    // The message's first line, its current number; empty: no message.
    const char* primeiraLinha;
    const char* atual;
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.name;
}

// An empty type behaves like B and uses the bank's counter. C uses the account's, and X uses
// neither and starts at 0, so its next number is 1; for both of these the message names the
// account.
const Caso kCasos[] = {
    {"FarFromTheEnd", "B", 989, 1000, 10, 1, false, "", ""},
    {"WithinTheWarning", "B", 990, 1000, 10, 1, false, "A faixa de nosso-número atual está acabando!!", "991"},
    {"NextIsTheLast", "B", 999, 1000, 10, 1, false, "A faixa de nosso-número acabou!", "1000"},
    {"NextIsBeyond", "B", 1000, 1000, 10, 1, true, "A faixa de nosso-número acabou!", "1001"},
    {"WithinTheWarningNotAsked", "B", 990, 1000, 10, 0, false, "", ""},
    {"NextIsTheLastNotAsked", "B", 999, 1000, 10, 0, false, "A faixa de nosso-número acabou!", "1000"},
    {"NextIsBeyondNotAsked", "B", 1000, 1000, 10, 0, true, "A faixa de nosso-número acabou!", "1001"},
    {"NoWarningDistance", "B", 995, 1000, QVariant(), 1, false, "", ""},
    {"TypeEmptyCountsPerBank", QVariant(), 1000, 1000, 10, 1, true, "A faixa de nosso-número acabou!", "1001"},
    {"PerAccountWithinTheWarning", "C", 990, 1000, 10, 1, false,
     "A faixa de nosso-número atual da conta corrente 1234-5(COBRANCA) está acabando!!", "991"},
    {"PerAccountBeyond", "C", 1001, 1000, 10, 1, true, "A faixa de nosso-número da conta corrente 1234-5(COBRANCA) acabou!", "1002"},
    {"OtherTypeCountsFromZero", "X", 700, 1, 0, 1, false, "A faixa de nosso-número da conta corrente 1234-5(COBRANCA) acabou!", "1"},
    {"NoRangeEnd", "B", 1000, QVariant(), 10, 1, false, "", ""},
};

class FaixaNossoNumero : public ::testing::TestWithParam<Caso> {
protected:
    // The counter that the type does not select gets 5, so code reading the wrong one would see 6
    // as the next number, far from 1000, and miss the expected messages.
    void prepara(const Caso& caso)
    {
        const bool porConta = caso.tipo.toString() == QLatin1String("C");
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 237}, {"NOME", "BANCO BRADESCO S.A."},
                                                      {"TIPO_NUMERACAO_BOLETO", caso.tipo},
                                                      {"NUMERO_BOLETO", porConta ? 5.0 : caso.contador}});
        // Bank 1 has no agency or account; it exists for the test that asks about account 44 under
        // the wrong bank.
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 1}, {"NOME", "BANCO DO BRASIL S.A."}});
        db.insert(QStringLiteral("ZORVA_FIN.AGENCIA"), {{"SEQUENCIAL_AGENCIA", 7}, {"CODIGO_BANCO", 237}, {"NOME", "CENTRO"}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 44}, {"SEQUENCIAL_AGENCIA", 7}, {"NUMERO_CONTA", "1234"}, {"DIGITO", "5"},
                   {"NOME", "COBRANCA"}, {"NUMERO_BOLETO", porConta ? caso.contador : 5.0}, {"NOSSO_NUMERO_INI", 1},
                   {"NOSSO_NUMERO_FIM", caso.fim}, {"FLAG_MENSAGEM", caso.aviso}, {"QUANTIDADE_RESTA_MSG", caso.resta}});
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
};

TEST_P(FaixaNossoNumero, WarnsAndAnswersAsTheRangeStands)
{
    const Caso& caso = GetParam();
    prepara(caso);
    QString mensagem;
    if (*caso.primeiraLinha)
        script.onModal(QStringLiteral("F_MensagemNossoNumero"), [&](test::FormDriver& f) {
            auto& form = dynamic_cast<TF_MensagemNossoNumero&>(f.form());
            mensagem = form.lblMensagem->Caption();
            EXPECT_EQ(form.SeqNumeroConta.toInt(), 44);
            f.click(QStringLiteral("B_Sair"));
        });
    EXPECT_EQ(VerificaFaixaNossoNumero(237, 44), caso.esgotada);
    EXPECT_TRUE(script.scriptDone());
    if (*caso.primeiraLinha) {
        // The message's lines, each carriage return starting one.
        EXPECT_EQ(mensagem, ui::messageLines(QString::fromUtf8(caso.primeiraLinha) + QStringLiteral("\rNosso-Número: \r Atual  -> ")
                                             + QLatin1String(caso.atual) + QStringLiteral("\r Limite -> ") + caso.fim.toString()
                                             + QStringLiteral("\r\rEntre em contato com o Banco BANCO BRADESCO S.A., para obter uma nova faixa.")));
    }
    // The global form pointer must be null again after the call, whether or not a dialog was
    // shown.
    EXPECT_EQ(F_MensagemNossoNumero, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Casos, FaixaNossoNumero, ::testing::ValuesIn(kCasos), test::CaseName());

TEST_F(FaixaNossoNumero, AnAccountOfAnotherBankIsNoRange)
{
    // kCasos[3] is NextIsBeyond, which answers true with a message for bank 237, so the false and
    // the silence here come from the bank not matching. The case is passed in because GetParam is
    // not available in a TEST_F.
    prepara(kCasos[3]);
    EXPECT_FALSE(VerificaFaixaNossoNumero(1, 44));
    EXPECT_TRUE(script.prompts().empty());
}

TEST_F(FaixaNossoNumero, ADatabaseErrorIsReportedAndCountsAsARangeUsedUp)
{
    // kCasos[0] is far from the end and would answer false without a prompt, so the true below has
    // to come from the failed query.
    prepara(kCasos[0]);
    db.exec(QStringLiteral("DROP TABLE ZORVA_FIN.AGENCIA"));
    script.acknowledge();
    EXPECT_TRUE(VerificaFaixaNossoNumero(237, 44));
    ASSERT_EQ(script.prompts().size(), 1u);
    EXPECT_TRUE(script.prompts().front().text.contains(QStringLiteral("AGENCIA"))) << script.prompts().front().text.toStdString();
}

} // namespace
} // namespace zorva
