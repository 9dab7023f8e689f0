// The title object filled from one row of the title query: bank handed to the pack, payment
// place, beneficiary code widths, carteira, species and instruction lines by invoicing method,
// value option 2, the bank's observation with its placeholders and the eight message lines.
#include "GeradorFixture.h"

#include "main/CaseName.h"

#include <functional>

namespace zorva::boleto_test {
namespace {

using Confere = std::function<void(const TF_eDocImpressaoBoleto&)>;

struct Preenchimento {
    const char* nome;
    int banco;
    std::vector<const char*> ajustes; // SQL run on the fixture before the title is read
    int opcaoValor;
    Confere confere;
};

QStringList instrucoes(const TF_eDocImpressaoBoleto& g)
{
    return g.Titulo().Instrucoes;
}

const Preenchimento kCasos[] = {
    {"banco 107 vai como 237", 107, {"UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '09'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().Cedente.ContaBancaria.Banco.Codigo, QStringLiteral("237"));
         EXPECT_EQ(g.Titulo().Carteira, QStringLiteral("09"));
     }},
    {"banco 741 vai como 237 carteira 19", 741, {"UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA_IMPRESSAO = '05'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().Cedente.ContaBancaria.Banco.Codigo, QStringLiteral("237"));
         EXPECT_EQ(g.Titulo().Carteira, QStringLiteral("19"));
     }},
    {"341 sem local de pagamento", 341, {}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().LocalPagamento, QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ"));
         EXPECT_EQ(g.LocalPagamentoLog(), QStringLiteral("APÓS O VENCIMENTO PAGUE SOMENTE NO ITAÚ"));
     }},
    {"outro banco sem local paga na cidade do pagador", 1, {"UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '17'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().LocalPagamento, QStringLiteral("LONDRINA")); }},
    {"local de pagamento do banco", 341, {"UPDATE ZORVA_FIN.BANCO SET LOCAL_PAGAMENTO = 'PAGÁVEL EM QUALQUER BANCO' WHERE CODIGO_BANCO = 341"}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().LocalPagamento, QStringLiteral("PAGÁVEL EM QUALQUER BANCO")); }},
    {"33 com codigo de 7 digitos", 33,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '1234567' WHERE CODIGO_BANCO = 33",
      "UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '101'"},
     0, [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().Cedente.CodigoCedente, QStringLiteral("1234567")); }},
    {"33 com codigo de 8 digitos", 33,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '12345678' WHERE CODIGO_BANCO = 33",
      "UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '101'"},
     0, [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().Cedente.CodigoCedente, QStringLiteral("012345678")); }},
    {"outros bancos com 9 digitos", 341, {}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().Cedente.CodigoCedente, QStringLiteral("000123456")); }},
    {"metodo B ate 300 protesta em 20 dias", 341,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_B'", "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 300.00"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(instrucoes(g).mid(0, 4), (QStringList{QStringLiteral("  "), QStringLiteral("PROTESTAR APOS 20 DIAS CORRIDOS DO VENCIMENTO"),
                                                        QStringLiteral("  "), QStringLiteral("C.N.P.J./CEDENTE - 11.222.333/0001-81")}));
         EXPECT_EQ(instrucoes(g).last(), QStringLiteral("(31/) (NF: 0)"));
     }},
    {"metodo B acima de 300 protesta em 5 dias", 341,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_B'", "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 300.01"}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(instrucoes(g).value(1), QStringLiteral("PROTESTAR APOS 05 DIAS CORRIDOS DO VENCIMENTO")); }},
    {"metodo E sem observacao", 341, {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_E'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().EspecieDocumento, gb::edFatura);
         EXPECT_EQ(instrucoes(g), (QStringList{QStringLiteral("Apos o vencimento cobrar 2%"), QStringLiteral("***Ordem de pagamento nao quita o boleto***"),
                                              QStringLiteral("Sujeito a protesto apos 03 dias do vencimento")}));
         EXPECT_EQ(g.Titulo().ValorAbatimento, 0.0);
     }},
    {"metodo E no banco 1 so muda a especie", 1,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_E'", "UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '17'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().EspecieDocumento, gb::edFatura);
         EXPECT_TRUE(instrucoes(g).isEmpty());
     }},
    {"metodo H no banco 107", 107,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_FATURAMENTO = 'METODO_H'", "UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '09'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(instrucoes(g), (QStringList{QStringLiteral("Após o vencimento cobrar R$3.000,50 diários, referentes a mora."),
                                              QStringLiteral("Crédito empenhado ao banco BBM o pagamento somente pode ser feito por este boleto.")}));
     }},
    {"opcao de valor 2", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET DESCONTO = 10, DATA_DESCONTO = TO_DATE('05/01/2027', 'DD/MM/YYYY'), MORA_DIARIA = 1.5"}, 2,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().ValorDesconto, 0.0);
         EXPECT_EQ(g.Titulo().ValorMoraJuros, 0.0);
         EXPECT_FALSE(g.Titulo().DataDesconto.isValid());
         EXPECT_EQ(g.Titulo().DataVencimento, QDate(2026, 12, 18));
         EXPECT_EQ(instrucoes(g),
                   (QStringList{QStringLiteral("ESTE BOLETO DESTINA-SE A PAGAMENTO EXCLUSIVO ATÉ A DATA EXPRESSA NO CAMPO VENCIMENTO."),
                                QStringLiteral("VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.")}));
     }},
    // By hand: due 01/12/2026, base date 18/12/2026, 17 days late: fine 1000 x 2 / 100 = 20,00,
    // interest 1,5 x 17 = 25,50; with the 10,00 of expenses, 1000 + 10 + 20 + 25,50 = 1055,50.
    {"opcao de valor 2 cobra a multa e os juros do atraso", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 1000, DESPESAS = 10, MULTA = 2, MORA_DIARIA = 1.5,"
      " DATA_VENCIMENTO = TO_DATE('01/12/2026', 'DD/MM/YYYY')"}, 2,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().ValorDocumento.centavos(), 105550);
         EXPECT_EQ(g.Titulo().ValorMoraJuros, 0.0);
     }},
    // The same title at its face value: 1000,00.
    {"opcao de valor 0 do titulo atrasado fica no valor de face", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 1000, DESPESAS = 10, MULTA = 2, MORA_DIARIA = 1.5,"
      " DATA_VENCIMENTO = TO_DATE('01/12/2026', 'DD/MM/YYYY')"}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().ValorDocumento.centavos(), 100000); }},
    // Not yet due at the base date (15/01/2027): no fine, no interest; 1500,25 + 10,00 of expenses.
    {"opcao de valor 2 antes do vencimento soma so as despesas", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET DESPESAS = 10, MULTA = 2, MORA_DIARIA = 1.5"}, 2,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().ValorDocumento.centavos(), 151025); }},
    {"desconto calculado no decimal", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET DESCONTO = 10, DATA_DESCONTO = TO_DATE('05/01/2027', 'DD/MM/YYYY')"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().ValorDesconto, 150.03);
         EXPECT_EQ(g.Titulo().DataDesconto, QDate(2027, 1, 5));
     }},
    // By hand: 20,10 x 5 / 100 = 1,005, half a cent, up to 1,01 (the double of the product is
    // 1,00499999999999989..., below the half).
    {"desconto no meio centavo arredonda para cima", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 20.10, DESCONTO = 5, DATA_DESCONTO = TO_DATE('05/01/2027', 'DD/MM/YYYY')"}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().ValorDesconto.centavos(), 101); }},
    // By hand: 12,29 x 5 / 100 = 0,6145, below the half cent, 0,61.
    {"desconto abaixo do meio centavo arredonda para baixo", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 12.29, DESCONTO = 5, DATA_DESCONTO = TO_DATE('05/01/2027', 'DD/MM/YYYY')"}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().ValorDesconto.centavos(), 61); }},
    // By hand, daily interest as a percentage of the value: 1 / 100 x 0,50 = 0,005, up to 0,01 and
    // printed; 0,4 / 100 x 1,00 = 0,004, no cent and no line.
    {"mora percentual no meio centavo", 341,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_MORA = 'METODO_C'", "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 0.50, MORA_DIARIA = 1"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().ValorMoraJuros.centavos(), 1);
         EXPECT_TRUE(g.Titulo().InstrucoesImpressas().contains(QStringLiteral("Após o vencimento cobrar juros de R$ 0,01 ao dia.")));
     }},
    {"mora percentual abaixo do meio centavo", 341,
     {"UPDATE ZORVA.CONFIG_ZORVA SET CALCULO_MORA = 'METODO_C'", "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 1.00, MORA_DIARIA = 0.4"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_TRUE(g.Titulo().ValorMoraJuros.isZero());
         EXPECT_TRUE(g.Titulo().InstrucoesImpressas().isEmpty()) << g.Titulo().InstrucoesImpressas().join(u'|').toStdString();
     }},
    {"observacao com desconto vira uma linha de mensagem", 341,
     {"UPDATE ZORVA_FIN.TITULO_RECEBER SET DESCONTO = 10, DATA_DESCONTO = TO_DATE('05/01/2027', 'DD/MM/YYYY')",
      "UPDATE ZORVA_FIN.BANCO SET OBSERVACAO_BOLETO = 'Desconto de R$ <valor desconto> até <data desconto>. Depois do ponto' WHERE CODIGO_BANCO = 341"},
     0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(instrucoes(g), (QStringList{QStringLiteral("  "), QStringLiteral("Desconto de R$ 150,03 até 05/01/2027. Depois do ponto")}));
         EXPECT_EQ(g.LinhasMensagem()[0], QStringLiteral("Desconto de R$ 150,03 até 05/01/2027."));
         for (size_t i = 1; i < 8; ++i)
             EXPECT_TRUE(g.LinhasMensagem()[i].isEmpty()) << i;
     }},
    {"pessoa fisica guarda o documento", 341,
     {"UPDATE ZORVA_VEN.ENTIDADE SET TIPO_ENTIDADE = 'F', CPF_CNPJ = '123.456.789-09'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) {
         EXPECT_EQ(g.Titulo().Sacado.TipoInscricao, gb::tiPessoaFisica);
         EXPECT_EQ(g.Titulo().Sacado.NumeroCPFCGC, QStringLiteral("12345678909"));
     }},
    {"pessoa juridica com 15 digitos", 341, {}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().Sacado.NumeroCPFCGC, QStringLiteral("001222333000181")); }},
    {"avalista sem digitos", 341,
     {"UPDATE ZORVA_FIN.CONTA_CORRENTE SET IMPRIME_SACADOR_AVALISTA = 1, SACADOR_AVALISTA = 'AVALISTA', SACADOR_AVALISTA_CNPJ = 'ISENTO'"}, 0,
     [](const TF_eDocImpressaoBoleto& g) { EXPECT_EQ(g.Titulo().SacadoAvalista.NumeroCPFCGC, QStringLiteral("000000000000000")); }},
};

class DadosTitulo : public GeradorFixture, public ::testing::WithParamInterface<Preenchimento> {};

TEST_P(DadosTitulo, PreenchimentoDoTitulo)
{
    const Preenchimento& caso = GetParam();
    if (caso.banco == 107 || caso.banco == 741)
        banco(caso.banco);
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"CALCULO_FATURAMENTO", QVariant()}});
    titulo(11, caso.banco);
    for (const char* sql : caso.ajustes)
        db.exec(QString::fromUtf8(sql));
    naLista({11});
    TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto());
    gerador->AbreTitulos(QStringLiteral("M"), caso.opcaoValor, QDate(2026, 12, 18));
    gerador->NumeroBoletoTitulo = QStringLiteral("123");
    try {
        gerador->PreencheTitulo(caso.opcaoValor);
    } catch (const gb::ErroBoleto&) {
        // A beneficiary code wider than the bank's layout: the filling stands, the codes do not.
    }
    caso.confere(*F_eDocImpressaoBoleto);
}

INSTANTIATE_TEST_SUITE_P(Regras, DadosTitulo, ::testing::ValuesIn(kCasos), test::CaseName());

} // namespace
} // namespace zorva::boleto_test
