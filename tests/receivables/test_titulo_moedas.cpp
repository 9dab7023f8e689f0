// What the title editor's "Documento" tab shows of the amounts received in each currency and of
// the exchange-contract conversion, and the agents' commissions on the "Comissão" tab.
#include "test_titulo_fixture.h"

namespace zorva::receivables_test {
namespace {

class Moedas : public Titulos {
protected:
    void SetUp() override
    {
        Titulos::SetUp();
        db.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", 3}, {"DESCRICAO", "EURO"}, {"CIFRA", "€"}});
        cte(9001, {{"TOMADOR_PAPEL", 3}});
    }

    void banco(int id, double valor, const QVariant& indice)
    {
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
                  {{"SEQUENCIAL_RECEBIMENTO", 9100 + id}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje},
                   {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", valor}, {"VALOR_LIQUIDO", valor}, {"CODIGO_INDICE", indice}});
    }
    void cheque(double valor)
    {
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE"),
                  {{"SEQUENCIAL_RECEBIMENTO_CHEQUE", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje},
                   {"VALOR", valor}, {"VALOR_LIQUIDO", valor}});
    }
    void fatura(int id, double valor)
    {
        db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"),
                  {{"ID_RECEBIMENTO_FATURA", id}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje},
                   {"VALOR", valor}, {"VALOR_LIQUIDO", valor}});
    }
    void contrato(int fatura, double valor, double taxa)
    {
        db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_CONTRATO_CAMBIO"),
                  {{"ID_MOVIMENTO_CONTRATO_CAMBIO", fatura}, {"ID_RECEBIMENTO_FATURA", fatura}, {"VALOR", valor},
                   {"TAXA_CONVERSAO", taxa}});
    }
    void cotacao(int indice, double valor)
    {
        db.insert(QStringLiteral("ZORVA_FIN.COTACAO_INDICE"),
                  {{"CODIGO_INDICE", indice}, {"DATA", QDateTime(hoje.date().addDays(-5), QTime(0, 0))}, {"VALOR", valor}});
    }

    // "label text" of each currency column shown, as the clerk reads the panel.
    QStringList painel(TF_Titulo_Receber_Novo_Detalhe& e)
    {
        QStringList colunas;
        for (auto [cabeca, corpo] : {std::pair{e.lbMoedaNacional, e.lbRecebidoNacional}, {e.lbMoedaE1, e.lbRecebidoE1},
                                     {e.lbMoedaE2, e.lbRecebidoE2}, {e.lbMoedaDolar, e.lbRecebidoDolar}})
            if (!cabeca->isHidden() && !corpo->isHidden())
                colunas << cabeca->Caption() + u' ' + corpo->Caption();
        return colunas;
    }

    qint64 titulo = 0;
};

struct Caso {
    const char* nome;
    int indiceTitulo;
    bool contaMoedaInternacional;
    std::function<void(Moedas&)> recebe;
    QStringList esperado;
};

class Resumo : public Moedas, public ::testing::WithParamInterface<Caso> {
public:
    using Moedas::banco;
    using Moedas::cheque;
    using Moedas::contrato;
    using Moedas::cotacao;
    using Moedas::fatura;
};

TEST_P(Resumo, CadaMoedaNaSuaColuna)
{
    const Caso& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET MOEDA_ESTRANGEIRA1 = 2, MOEDA_ESTRANGEIRA2 = 3, "
                           "CONTA_MOEDA_INTERNACIONAL = :c"),
            {{"c", caso.contaMoedaInternacional ? 1 : 0}});
    titulo = tituloDoCte(9001, QStringLiteral("9001-1"), {{"CODIGO_INDICE", caso.indiceTitulo}});
    caso.recebe(*this);
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(painel(e).join(QStringLiteral(" | ")), caso.esperado.join(QStringLiteral(" | ")));
        t.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Resumo,
    ::testing::Values(
        Caso{"NadaRecebido", 1, false, [](Moedas&) {}, {QStringLiteral("R$ 0,00")}},
        Caso{"BancoChequeEFaturaEmReais", 1, false,
             [](Moedas& m) {
                 static_cast<Resumo&>(m).banco(1, 1000.5, 1);
                 static_cast<Resumo&>(m).cheque(50);
                 static_cast<Resumo&>(m).fatura(1, 30);
             },
             {QStringLiteral("R$ 1.080,50")}},
        Caso{"MoedasDasConfiguracoes", 1, false,
             [](Moedas& m) {
                 static_cast<Resumo&>(m).banco(1, 10, 1);
                 static_cast<Resumo&>(m).banco(2, 40, 2);
                 static_cast<Resumo&>(m).banco(3, 7.25, 3);
             },
             {QStringLiteral("R$ 10,00"), QStringLiteral("US$ 40,00"), QStringLiteral("€ 7,25")}},
        // With the international account, the first foreign currency received comes first.
        Caso{"PrimeirasMoedasRecebidas", 1, true,
             [](Moedas& m) {
                 static_cast<Resumo&>(m).banco(1, 7.25, 3);
                 static_cast<Resumo&>(m).banco(2, 40, 2);
             },
             {QStringLiteral("R$ 0,00"), QStringLiteral("€ 7,25"), QStringLiteral("US$ 40,00")}},
        // A title in dollars: a contract converts its part at its rate (512.345 rounds to the even
        // cent); a
        // receipt without a contract is counted in reais and, at the day's rate, in dollars.
        Caso{"FaturaComESemContrato", 2, false,
             [](Moedas& m) {
                 auto& r = static_cast<Resumo&>(m);
                 r.cotacao(2, 5);
                 r.fatura(1, 600);
                 r.contrato(1, 100, 5.12345);
                 r.fatura(2, 250);
             },
             {QStringLiteral("R$ 762,34"), QStringLiteral("US$ 50,00")}}),
    test::CaseName());

// The conversion: what contracts closed, what stays open, and that open part at the rate of the
// emission day.
TEST_F(Moedas, AConversaoValeOAbertoNaCotacaoDaEmissao)
{
    cotacao(2, 5.1);
    titulo = tituloDoCte(9001, QStringLiteral("9001-1"), {{"CODIGO_INDICE", 2}, {"VALOR", 500.0}});
    fatura(1, 0);
    contrato(1, 120.5, 5);
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.lbValorCambio->Caption(), QStringLiteral("5,10"));
        EXPECT_EQ(e.lbCotacaoHoje->Caption(), QStringLiteral("5,10"));
        EXPECT_EQ(e.lbLiquidadoConversao->Caption(), QStringLiteral("120,50"));
        EXPECT_EQ(e.lbAbertoConversao->Caption(), QStringLiteral("379,50"));
        EXPECT_EQ(e.lbValorLiquidado->Caption(), QStringLiteral("1.935,45"));
        EXPECT_FALSE(e.pnConversao->isHidden());
        t.click(QStringLiteral("B_Sair"));
    });
}

// A title paid off has no rate of today once a tab is chosen.
TEST_F(Moedas, UmTituloQuitadoZeraACotacaoDeHoje)
{
    cotacao(2, 5.1);
    titulo = tituloDoCte(9001, QStringLiteral("9001-1"), {{"CODIGO_INDICE", 2}, {"ABATIMENTO", 400.0}, {"VALOR_RECEBIDO", 100.0}});
    banco(1, 100, 1);
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.lbCotacaoHoje->Caption(), QStringLiteral("5,10"));
        escolhe(e.PageControl1, e.tsHistoricoRecebimento);
        EXPECT_EQ(e.lbCotacaoHoje->Caption(), QStringLiteral("0,00"));
        t.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Moedas, OFechamentoDevolveAsLegendas)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET MOEDA_ESTRANGEIRA1 = 2"));
    titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    banco(1, 40, 2);
    TF_Titulo_Receber_Novo_Detalhe* editor = nullptr;
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        editor = &e;
        EXPECT_EQ(e.lbMoedaNacional->Caption(), QStringLiteral("R$"));
        EXPECT_FALSE(e.lbMoedaE1->isHidden());
        EXPECT_TRUE(e.pnConversao->isHidden()) << "a title in reais has no conversion";
        t.click(QStringLiteral("B_Sair"));
        EXPECT_EQ(e.lbMoedaNacional->Caption(), QStringLiteral("Moeda Nacional"));
        EXPECT_EQ(e.lbLiquidado->Caption(), QStringLiteral("Liquidado"));
        EXPECT_TRUE(e.lbMoedaE1->isHidden());
    });
    EXPECT_NE(editor, nullptr);
}

TEST_F(Moedas, AComissaoListaOsLancamentosDoAgenteNoTitulo)
{
    titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_COMISSAO"), {{"SEQUENCIAL_ESPECIE_COMISSAO", 4}, {"NOME", "COMISSÃO VENDA"}});
    const QVariant entidade = db.scalar(QStringLiteral("SELECT MIN(ID_ENTIDADE) FROM ZORVA_VEN.ENTIDADE"));
    for (const auto& [id, tituloDoLancamento, valor] : {std::tuple{801, titulo, 12.3}, {802, qint64(-1), 99.0}})
        db.insert(QStringLiteral("ZORVA_VEN.CONTA_CORRENTE_ENTIDADE"),
                  {{"ID_CONTA_CORRENTE_ENTIDADE", id}, {"SEQUENCIAL_TITULO_RECEBER", tituloDoLancamento}, {"CODIGO_EMPRESA", 1},
                   {"ID_ENTIDADE", entidade}, {"SEQUENCIAL_ESPECIE_COMISSAO", 4}, {"VALOR_BASE", 500.0}, {"ALIQUOTA", 2.469},
                   {"VALOR", valor}, {"TIPO_COMISSAO", "R"}, {"DATA_CRIACAO", hoje}});
    const QString nome = db.scalar(QStringLiteral("SELECT NOME FROM ZORVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :e"), {{"e", entidade}}).toString();
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsComissao);
        db::Dataset& q = *e.Q_Comissao;
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByName(QStringLiteral("COMISSAO")).DisplayText(), QStringLiteral("12,30"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("DESCRICAO_ESPECIE_COMISSAO")).AsString(), QStringLiteral("COMISSÃO VENDA"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("DESCRICAO_TIPO_COMISSAO")).AsString(), QStringLiteral("Recebimento"));
        EXPECT_EQ(q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(), nome);
        EXPECT_EQ(e.grdComissao->ColumnByField(QStringLiteral("COMISSAO"))->Title(), QStringLiteral("Comissão"));
        t.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::receivables_test
