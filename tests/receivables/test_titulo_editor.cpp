// The title editor's own commands: the reload of the title, the instalment button, and saving
// one title to start the next.
#include "test_titulo_fixture.h"

namespace zorva::receivables_test {
namespace {

TEST_F(Titulos, TheReloadReadsTheRowAgainAndWritesNothing)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        // Someone else's change, and one that the save's checks would refuse (an inactive client).
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '000123', DESPESAS = 15 "
                               "WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                {{"t", titulo}});
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 201"));
        const test::Snapshot antes = test::snapshot(db.connection());
        e.AtualizaTituloReceber();
        EXPECT_EQ(e.dbeNumeroBanco->text(), QStringLiteral("000123"));
        EXPECT_EQ(e.dbeDespesas->text(), QStringLiteral("15,00"));
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->State(), db::DatasetState::Edit);
        EXPECT_EQ(test::diff(antes, test::snapshot(db.connection())), "");
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 43")).toInt(), 0);
        EXPECT_TRUE(script.messages().isEmpty()) << "no check runs";
        t.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Titulos, TheInstalmentButtonWantsAValueAndSplitsOnlyANewTitle)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_TRUE(e.b_parcela->isEnabled()) << "a new title may be split";
        script.acknowledge(QStringLiteral("Valor deve ser digitado !"));
        t.click(QStringLiteral("b_parcela"));
        digitaTitulo(t);
        descartaTitulo(t);
    });
    tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_FALSE(e.b_parcela->isEnabled()) << "an existing title is not split here";
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), QStringLiteral("NUMERO_TITULO LIKE '9001-%'")), 1);
}

TEST_F(Titulos, NewSavesTheTitleAndStartsTheNextOfTheSameCte)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    incluiCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        digitaTitulo(t);
        t.click(QStringLiteral("B_Novo"));
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->State(), db::DatasetState::Insert);
        EXPECT_TRUE(e.lbCNPJ->Caption().isEmpty());
        EXPECT_TRUE(e.b_parcela->isEnabled());
        descartaTitulo(t);
    });
    EXPECT_EQ(links(9001), 1);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "VALOR").toDouble(), 1234.56);
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

struct Acao {
    const char* name;
    const char* botao;
    const char* tela;
    bool recebido; // the title has a settlement
};

void PrintTo(const Acao& acao, std::ostream* os)
{
    *os << acao.name;
}

class AcoesIndisponiveis : public Titulos, public ::testing::WithParamInterface<Acao> {};

// A title that may have boletos, with one generated and the bank-withdrawal instruction: each
// button passes its own checks and reaches a screen this build does not carry.
TEST_P(AcoesIndisponiveis, TheButtonSaysItsScreenIsNotPartOfThisBuildAndWritesNothing)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 chave = tituloDoCte(9001, QStringLiteral("9001-1"), {{"ID_ESPECIE_COBRANCA", 12}});
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"),
              {{"ID_TITULO_RECEBER_BOLETO", 1}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"NOME_ARQUIVO", "b.pdf"},
               {"DATA_CRIACAO", hoje}, {"ORIGEM", "M"}, {"VALOR_BOLETO", 500.0}});
    db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"),
              {{"CODIGO_INSTRUCAO_COBRANCA", 9902}, {"DESCRICAO", "RETIRADA"}, {"CAMPO_MODIFICACAO", "X"}});
    db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"), {{"SEQUENCIAL_INSTRUCAO_RECEBER", 9902}, {"SEQUENCIAL_TITULO_RECEBER", chave},
                                                            {"CODIGO_INSTRUCAO_COBRANCA", 9902}, {"DATA", hoje}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CODIGO_INSTRUCAO_CANCELAMENTO = 9902 WHERE CODIGO_EMPRESA = 1"));
    if (GetParam().recebido)
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
                  {{"SEQUENCIAL_RECEBIMENTO", 1}, {"SEQUENCIAL_TITULO_RECEBER", chave}, {"DATA_RECEBIMENTO", hoje},
                   {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 100.0}, {"VALOR_LIQUIDO", 100.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsBoleto);
        const test::Snapshot antes = test::snapshot(db.connection());
        script.acknowledge(QStringLiteral("A tela \"%1\" não está disponível nesta versão.").arg(QString::fromUtf8(GetParam().tela)));
        t.click(QLatin1String(GetParam().botao));
        EXPECT_TRUE(t.isOpen());
        EXPECT_EQ(test::diff(antes, test::snapshot(db.connection())), "");
        t.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(Casos, AcoesIndisponiveis,
                         ::testing::Values(Acao{"ShowBoleto", "btVisualizaBoleto", "Impressão Boleto", false},
                                           Acao{"GenerateBoleto", "btAtualizarBoleto", "Impressão Boleto", false}),
                         test::CaseName());

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

// An instruction that changes the discount or the local company leaves that field to the bank.
TEST_F(Titulos, InstructionsOnTheDiscountAndTheLocalCompanyLockThoseFields)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_TRUE(e.dbeDesconto->isEnabled());
        EXPECT_TRUE(e.dbeEmpresaLocal->isEnabled());
        t.click(QStringLiteral("B_Sair"));
    });
    for (const auto& [codigo, campo] : {std::pair{1, "T"}, {2, "L"}}) {
        db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA"), {{"CODIGO_INSTRUCAO_COBRANCA", codigo}, {"CAMPO_MODIFICACAO", campo}});
        db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"),
                  {{"SEQUENCIAL_INSTRUCAO_RECEBER", 37800 + codigo}, {"ID_INSTRUCAO_TITULO", codigo}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"CODIGO_INSTRUCAO_COBRANCA", codigo}});
    }
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_FALSE(e.dbeDesconto->isEnabled());
        EXPECT_FALSE(e.dbeDataDesconto->isEnabled());
        EXPECT_FALSE(e.dbeEmpresaLocal->isEnabled());
        EXPECT_FALSE(e.btEmpresaLocal->isEnabled());
        t.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::receivables_test
