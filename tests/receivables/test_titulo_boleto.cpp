// The boleto tab's buttons: "Atualizar" opens the boleto dialog for the title once its account and
// species are homologated, with the value locked when the company gives abatements on the boleto;
// "Visualiza" opens the title's stored boleto.
#include "test_titulo_fixture.h"

#include "receivables/ServicoBoletoTitulo.h"

namespace zorva::receivables_test {
namespace {

struct BoletoGravado : ServicoBoletoTitulo {
    bool AbreImpressaoBoleto(double titulo, bool trava) override
    {
        chamadas << QStringLiteral("dialogo %1 %2").arg(titulo).arg(trava ? QStringLiteral("travado") : QStringLiteral("livre"));
        return true;
    }
    bool ImprimeBoletoGerado(double titulo, bool visualizar) override
    {
        chamadas << QStringLiteral("visualiza %1 %2").arg(titulo).arg(visualizar);
        return temBoleto;
    }
    static inline QStringList chamadas;
    static inline bool temBoleto = true;
};

class BotoesBoleto : public Titulos {
protected:
    void SetUp() override
    {
        Titulos::SetUp();
        BoletoGravado::chamadas.clear();
        BoletoGravado::temBoleto = true;
        ServicoTela<ServicoBoletoTitulo>::Registra([](QWidget*) { return std::make_unique<BoletoGravado>(); });
        cte(9001, {{"TOMADOR_PAPEL", 3}});
        titulo = tituloDoCte(9001, QStringLiteral("9001-1"), {{"SEQUENCIAL_CONTA_CORRENTE", 2}, {"CODIGO_ESPECIE_COBRANCA", 1}});
    }
    void TearDown() override
    {
        ServicoTela<ServicoBoletoTitulo>::Registra({});
        Titulos::TearDown();
    }

    // Clicks the button on the boleto tab; `mensagem`, when given, is the message it shows.
    void clica(const char* botao, const char* mensagem = nullptr)
    {
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            escolhe(e.PageControl1, e.tsBoleto);
            if (mensagem)
                script.acknowledge(QString::fromUtf8(mensagem));
            t.click(QLatin1String(botao));
            t.click(QStringLiteral("B_Sair"));
        });
    }

    qint64 titulo = 0;
};

struct Caso {
    const char* nome;
    bool homologado;
    int descontoNoBoleto;
    const char* esperado; // the call the dialog gets, "" for none
};

class Atualizar : public BotoesBoleto, public ::testing::WithParamInterface<Caso> {};

TEST_P(Atualizar, AbreODialogoDoTitulo)
{
    const Caso& caso = GetParam();
    if (caso.homologado)
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_HOMOLOGACAO_BOLETO", 1}, {"ID_ESPECIE_COBRANCA", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 2}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET DESCONTO_ABATIMENTO_BOLETO = :d WHERE CODIGO_EMPRESA = 1"),
            {{"d", caso.descontoNoBoleto}});

    clica("btAtualizarBoleto", caso.homologado ? nullptr : "ATENÇÃO: Não está homologada a impressão de boleto para a conta ");

    const QString esperado = QString::fromUtf8(caso.esperado).arg(titulo);
    EXPECT_EQ(BoletoGravado::chamadas.join(QLatin1Char('|')), esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, Atualizar,
                         ::testing::Values(Caso{"Homologado", true, 0, "dialogo %1 livre"},
                                           Caso{"DescontoNoBoleto", true, 1, "dialogo %1 travado"},
                                           Caso{"SemHomologacao", false, 0, ""}),
                         test::CaseName());

TEST_F(BotoesBoleto, VisualizaAbreOBoletoGuardado)
{
    clica("btVisualizaBoleto");
    EXPECT_EQ(BoletoGravado::chamadas.join(QLatin1Char('|')), QStringLiteral("visualiza %1 1").arg(titulo));
}

TEST_F(BotoesBoleto, VisualizaSemBoletoAvisa)
{
    BoletoGravado::temBoleto = false;
    clica("btVisualizaBoleto", "Não há boleto gerado para este título!");
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::receivables_test
