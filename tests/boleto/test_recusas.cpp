// Titles that cannot get a boleto are refused before they are numbered, with a message naming
// the title; the run goes on with the others and answers false.
#include "GeradorFixture.h"

#include "main/CaseName.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

struct Recusa {
    const char* nome;
    Values titulo; // laid over a title of bank 341
    const char* mensagem;
};

const Recusa kRecusas[] = {
    {"sem banco", {{"CODIGO_BANCO", QVariant()}}, "Título NF12/1: não está relacionado a nenhum banco!"},
    {"sem conta", {{"CODIGO_BANCO", 900}},
     "Título NF12/1: não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"},
    {"banco sem leiaute", {{"CODIGO_BANCO", 422}}, "Título NF12/1: Banco 422 não suportado pela geração local de boletos."},
    {"faixa esgotada", {{"CODIGO_BANCO", 1}}, "Título NF12/1: A faixa de nosso-número 100 a 100 acabou! Entre em contato com o banco 1."},
    {"valor acima do codigo de barras", {{"VALOR", 100000000.00}},
     "Título NF12/1: O valor do boleto excede o limite do código de barras (99.999.999,99)."},
    {"vencimento antes da base", {{"DATA_VENCIMENTO", QDateTime(QDate(1997, 10, 1), {})}},
     "Título NF12/1: Vencimento anterior à data base do fator de vencimento (07/10/1997)."},
};

class TitulosRecusados : public GeradorFixture, public ::testing::WithParamInterface<Recusa> {};

TEST_P(TitulosRecusados, NadaNumeradoNemRegistradoParaOTitulo)
{
    db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 900}, {"NOME", "SEM CONTA"}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET NUMERO_BOLETO = 100, NOSSO_NUMERO_FIM = 100 WHERE CODIGO_BANCO = 1"));
    titulo(11, 341);
    titulo(12, 341, GetParam().titulo);
    naLista({11, 12});
    ui.acknowledge(QString::fromUtf8(GetParam().mensagem));

    EXPECT_FALSE(gera());

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(logs(12), 0);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 12")).isNull());
    EXPECT_TRUE(linhaDe(12).isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NUMERO_BOLETO FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = 1")).toInt(), 100);
    // The other title of the run got its boleto.
    EXPECT_EQ(logs(11), 1);
    ASSERT_EQ(ui.opened().size(), 1);
    EXPECT_EQ(rodar(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), ui.opened().first()}).trimmed(), QStringLiteral("1"));
    QFile::remove(ui.opened().first());
}

INSTANTIATE_TEST_SUITE_P(Entradas, TitulosRecusados, ::testing::ValuesIn(kRecusas), test::CaseName());

TEST_F(GeradorFixture, PrimeiroTituloSemBancoTerminaARodada)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 701}, {"NOTA_SAIDA", 5001}});
    titulo(12, 341, {{"CODIGO_BANCO", QVariant()}});
    db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
              {{"ID_RELACIONAMENTO_TITULO_REC", 1}, {"SEQUENCIAL_TITULO_RECEBER", 12}, {"SEQUENCIAL_NOTA", 701}});
    naLista({12});
    ui.acknowledge(QStringLiteral("O título referente a nota 5001 não esta relacionado a nenhum banco!"));
    EXPECT_THROW(gera(), ui::Abort);
    EXPECT_EQ(logs(12), 0);
}

// A title whose bank's sub-layout cannot carry it (here Itaú's carteira 198, which puts the
// document number in the bar code, with a document number that is not a number) is refused before
// it takes a number from the range.
TEST_F(GeradorFixture, SubLeiauteRecusadoAntesDaNumeracao)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '198'"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '12345'"));
    titulo(12, 341);
    naLista({12});
    ui.acknowledge(QStringLiteral("Título NF12/1: O número do documento (seu número) \"NF12-1\" deve conter apenas números."));
    ui.acknowledge(QStringLiteral("Nenhum Boleto a Ser Impresso!"));

    EXPECT_FALSE(gera());

    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(logs(12), 0);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT NUMERO_TITULO_BANCO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 12")).isNull());
    EXPECT_TRUE(ui.opened().isEmpty());
}

} // namespace
} // namespace zorva::boleto_test
