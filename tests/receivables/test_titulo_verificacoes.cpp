// The checks a title passes before it is stored, each typed through the editor's controls: the
// refusal's message word for word, the editor still open on what was typed, nothing written.
#include "test_titulo_fixture.h"

namespace zorva::receivables_test {
namespace {

struct Caso {
    const char* name;
    // The installation as the case needs it, before the editor opens.
    std::function<void(test::TestDatabase&)> prepara;
    // What the clerk types (the fixture has typed account, due date and value before).
    std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe&, test::TestDatabase&)> digita;
    QString mensagem;
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.name;
}

db::Field& campo(TF_Titulo_Receber_Novo_Detalhe& e, const char* nome)
{
    return e.Lista().Q_Titulo_Receber->FieldByName(QLatin1String(nome));
}

const auto nada = [](test::TestDatabase&) {};

// A unified chart of accounts: the revenue account is a ledger account of company 1 with cost
// centres and the cost object 1 as the only one of its apportionment.
void planoUnificado(test::TestDatabase& db)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLANO_CONTAS_UNIFICADO = 1"));
    db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"),
              {{"CONTA", dbside::kDemoContaReceita}, {"CODIGO_EMPRESA", 1}, {"POSSUI_CENTRO_CUSTO", 1}});
    db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO"),
              {{"CONTA", dbside::kDemoContaReceita}, {"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 1}});
    db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO"),
              {{"CONTA", dbside::kDemoContaReceita}, {"CODIGO_EMPRESA", 1}, {"CODIGO_OBJETO_CUSTO", 2}});
}

// The account key as a correspondent bank's transfer leaves it: a key, the correspondent bank and
// no account number shown.
void contaDeCorrespondente(TF_Titulo_Receber_Novo_Detalhe& e)
{
    campo(e, "SEQUENCIAL_CONTA_CORRENTE").SetValue(1);
    campo(e, "NUMERO_CONTA").Clear();
    campo(e, "BANCO_CORRESPONDENTE").SetValue(1);
}

const Caso kCasos[] = {
    {"OriginOfInvoicing", nada,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase&) { campo(e, "ORIGEM").SetValue(QStringLiteral("F")); },
     QStringLiteral("Não é possível incluir títulos com a Origem Faturamento!")},
    {"AccountMissing", nada,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase&) { campo(e, "CODIGO_EMPENHO").Clear(); },
     QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !")},
    {"AccountOfAnExpenseGroup", nada,
     [](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&, test::TestDatabase&) { substitui(t, QStringLiteral("dbeConta"), QStringLiteral("4101")); },
     QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !")},
    {"LedgerAccountOfAnExpenseGroup", planoUnificado,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase&) { campo(e, "CODIGO_EMPENHO").SetValue(4101); },
     QStringLiteral("A Conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !")},
    {"CostObjectRequired",
     [](test::TestDatabase& db) { db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET OBRIGATORIO_OBJETO_CUSTO = 1")); },
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe&, test::TestDatabase&) {}, QStringLiteral("Objeto de Custo Obrigatório")},
    {"CostObjectRequiredByTheLedgerAccount",
     [](test::TestDatabase& db) {
         planoUnificado(db);
         db.exec(QStringLiteral("UPDATE ZORVA_FIN.PARAMETROS SET OBRIGATORIO_OBJETO_CUSTO = 1"));
     },
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase&) { campo(e, "CODIGO_OBJETO_CUSTO").Clear(); },
     QStringLiteral("Objeto de Custo Obrigatório")},
    {"CostObjectOutsideTheApportionment", planoUnificado,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase& db) {
         db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = 2"));
         db.exec(QStringLiteral("UPDATE ZORVA_GER.OBJETO_CUSTO SET ATIVO = 0 WHERE CODIGO_OBJETO_CUSTO = 1"));
         campo(e, "CODIGO_OBJETO_CUSTO").SetValue(1);
     },
     QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ")},
    {"LedgerAccountWithChildren", planoUnificado,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase& db) {
         db.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"),
                   {{"CONTA", 31011}, {"CODIGO_EMPRESA", 1}, {"CONTA_PAI", dbside::kDemoContaReceita}});
         campo(e, "CODIGO_OBJETO_CUSTO").SetValue(1);
     },
     QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
                    "configurá-la no cadastro de Plano de Contas! ")},
    {"AccountOfAnotherBank", nada,
     [](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&, test::TestDatabase&) {
         substitui(t, QStringLiteral("dbeBanco"), QStringLiteral("1"));
         substitui(t, QStringLiteral("dbeNumeroConta"), QStringLiteral("98765-4"));
         t.focus(QStringLiteral("dbeValor"));
     },
     QStringLiteral("Conta corrente inválida ou não pertence ao banco informado!")},
    {"AccountOfAnotherCompany",
     [](test::TestDatabase& db) {
         db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET UTILIZA_EMPRESA_LOCAL = 1"));
         db.exec(QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA = 2 WHERE SEQUENCIAL_CONTA_CORRENTE = 1"));
     },
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase&) {
         campo(e, "CODIGO_BANCO").SetValue(1);
         campo(e, "SEQUENCIAL_CONTA_CORRENTE").SetValue(1);
         campo(e, "NUMERO_CONTA").SetValue(QStringLiteral("12345-6"));
     },
     QStringLiteral("A Conta Corrente informada pertence a outra empresa. Por favor verifique!")},
    {"InactiveAccountOfACorrespondentBank",
     [](test::TestDatabase& db) { db.exec(QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET ATIVA = 'N' WHERE SEQUENCIAL_CONTA_CORRENTE = 1")); },
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase&) { contaDeCorrespondente(e); },
     QStringLiteral("Número da conta inválido! Verifique!")},
    {"AccountOfACorrespondentBankWithoutState",
     [](test::TestDatabase& db) { db.exec(QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET ATIVA = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 1")); },
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase&) { contaDeCorrespondente(e); },
     QStringLiteral("Número da conta inválido! Verifique!")},
    {"ReimbursementAboveTheAdvance", nada,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase& db) {
         db.insert(QStringLiteral("ZORVA_FIN.ADIANTAMENTO_FORNECEDOR"),
                   {{"ID_ADIANTAMENTO_FORNECEDOR", 7}, {"VALOR", 1000.0}, {"VALOR_PAGO", 0.0},
                    {"DATA_CRIACAO", QDateTime(QDate(2026, 1, 12), QTime(0, 0))}});
         db.insert(QStringLiteral("ZORVA_FIN.ADIANTAMENTO_RESARCIMENTO"),
                   {{"ID_ADIANTAMENTO_RESARCIMENTO", 1}, {"ID_ADIANTAMENTO_FORNECEDOR", 7},
                    {"SEQUENCIAL_TITULO_RECEBER", campo(e, "CHAVE").Value()}});
     },
     QStringLiteral("Este título pertence a um Adiantamento de Fornecedores do dia 12/01/2026.A somatória dos "
                    "ressarcimentos: 1234,56 com valor compensado :0,00, ultrapassa o valor do adiantamento:1000,00. "
                    "Por Favor, verifique!")},
    {"InactiveClient", nada,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe&, test::TestDatabase& db) {
         db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 201"));
     },
     QStringLiteral("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
    {"InactiveAgent", nada,
     [](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e, test::TestDatabase& db) {
         campo(e, "CODIGO_REPRESENTANTE").SetValue(1);
         campo(e, "RAZAO_SOCIAL_REPRESENTANTE").SetValue(QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA"));
         db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 100"));
     },
     QStringLiteral("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
    {"EmissionBeforeTheWindow", nada,
     [](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&, test::TestDatabase&) {
         substitui(t, QStringLiteral("dbeDataEmissao"), text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), ui::Now().addDays(-6)));
     },
     QStringLiteral("Data de Emissão não permitida!\r Informe uma data entre %1 e %2")},
};

class Verificacoes : public Titulos, public ::testing::WithParamInterface<Caso> {};

TEST_P(Verificacoes, RefusesTheTitleWithItsMessageAndWritesNothing)
{
    const Caso& caso = GetParam();
    caso.prepara(db);
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const int titulos = db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"));
    const QString esperada = caso.mensagem.contains(QStringLiteral("%1"))
        ? caso.mensagem.arg(data(hoje.addDays(-5)), data(hoje))
        : caso.mensagem;
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        digitaTitulo(t);
        caso.digita(t, e, db);
        const QString valor = e.dbeValor->text();
        const int antes = int(script.prompts().size());
        script.acknowledge(esperada);
        t.click(QStringLiteral("B_Grava"));
        ASSERT_EQ(int(script.prompts().size()), antes + 1) << "one message";
        EXPECT_EQ(script.prompts().back().text, esperada);
        EXPECT_TRUE(t.isOpen()) << "the editor stays open";
        EXPECT_EQ(e.dbeValor->text(), valor) << "with what was typed";
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->State(), db::DatasetState::Insert);
        descartaTitulo(t);
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER")), titulos);
    EXPECT_EQ(links(9001), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, Verificacoes, ::testing::ValuesIn(kCasos), test::CaseName());

// The checks that change the row rather than refuse it.
TEST_F(Titulos, TheSaveDerivesSpeciesKeyManualFlagAndTheLedgerAccountsOnlyCostObject)
{
    planoUnificado(db);
    db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = 2"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        digitaTitulo(t);
        EXPECT_EQ(campo(e, "CODIGO_OBJETO_CUSTO").AsInteger(), 1) << "the only cost object of the ledger account";
        EXPECT_TRUE(e.dbeObjetoCusto->ReadOnly());
        substitui(t, QStringLiteral("dbeEspecie"), QStringLiteral("CTE"));
        campo(e, "MANUAL").SetValue(0);
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "SEQUENCIAL_ESPECIE_TITULO").toInt(), 2);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "MANUAL").toInt(), 1) << "a title of origin D is manual";
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_OBJETO_CUSTO").toInt(), 1);
}

TEST_F(Titulos, AnActiveAccountOfACorrespondentBankPassesTheAccountCheck)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET ATIVA = 'S' WHERE SEQUENCIAL_CONTA_CORRENTE = 1"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        digitaTitulo(t);
        contaDeCorrespondente(e);
        const int antes = int(script.prompts().size());
        t.click(QStringLiteral("B_Grava"));
        EXPECT_EQ(int(script.prompts().size()), antes) << "no message";
    });
    EXPECT_EQ(links(9001), 1) << "the title is stored";
    EXPECT_TRUE(doTitulo(QStringLiteral("9001-1"), "SEQUENCIAL_CONTA_CORRENTE").isNull())
        << "without an account number shown the account is not kept";
}

TEST_F(Titulos, AForecastIsNotManualAndNotBoundByTheEmissionWindow)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        digitaTitulo(t);
        t.choose(QStringLiteral("rgOrigem"), QStringLiteral("Previsões"));
        EXPECT_EQ(campo(e, "ORIGEM").AsString(), QStringLiteral("P"));
        campo(e, "DATA_EMISSAO").SetValue(hoje.addDays(-20));
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "MANUAL").toInt(), 0);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "DATA_EMISSAO").toDateTime(), hoje.addDays(-20));
}

TEST_F(Titulos, ADueDateOnAWeekendMovesToTheNextWorkingDay)
{
    QDateTime sabado = hoje.addDays(20);
    while (sabado.date().dayOfWeek() != 6)
        sabado = sabado.addDays(1);
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
        digitaTitulo(t);
        substitui(t, QStringLiteral("dbeVencimentoOriginal"), data(sabado));
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "DATA_VENCIMENTO").toDateTime(), sabado.addDays(2));
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "DATA_VENCIMENTO_ORIGINAL").toDateTime(), sabado);
    EXPECT_EQ(links(9001), 1);
}

} // namespace
} // namespace zorva::receivables_test
