// The rules a modality row is saved under: each case starts from a new row of title 10
// (1,000.00) on Banco do Brasil with the values it names, saves it as the editor does and checks the message the
// user got (none when the row was stored) and the values the rules left in the row.
#include "FixtureModalidade.h"
#include "main/CaseName.h"

#include "platform/ui/Abort.h"

namespace zorva::modalidade_test {
namespace {

struct CasoGravacao {
    const char* nome;
    test::Values linha;              // laid over the new row
    test::Values gravadas = {};      // modality rows stored before the new one
    int validarCnpjCpf = 0;
    QString leiaute = {};
    QString mensagem = {};           // the refusal; empty: the row is stored
    test::Values depois = {};        // the row's values after the save (or the refusal)
};

const QString kValorMaior = QStringLiteral("O valor a pagar não pode ser maior que o valor do título!");
const QString kChaveCpf = QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\nFavor verificar.");
const QString kObrigatorios45 = QStringLiteral("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são "
                                               "obrigatórios para a modalidade 45.\nFavor Verificar!");
const QString kMesmoBanco = QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco");
const QString kBancosDiferentes =
    QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes");
const QString kUnibanco =
    QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.");

const QString kCnab240 = QStringLiteral("CNAB 240");

const test::Values kPix237 = {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"},
                              {"CHAVE_PIX", "52998224725"}, {"TIPO_CONTA", "2"}, {"FINALIDADE_DOC", "01"}};
const test::Values kBoletoCnab = {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "11"},
                                  {"CODIGO_BARRA_BOLETO", "83620000000667800481001809756573200000000001"},
                                  {"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2026, 12, 28), QTime())},
                                  {"DATA_PAGAMENTO_BOLETO", QDateTime(QDate(2026, 12, 28), QTime())}};
const test::Values kTerceiroBradesco = {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "31"},
                                        {"CODIGO_BANCO_FORNECEDOR", 237}, {"CODIGO_AGENCIA_FORNECEDOR", "1234"}};
const test::Values kSeiscentos = {{"VALOR", 600.0}};

const CasoGravacao kCasos[] = {
    {"RestoDoTituloGrava", {{"VALOR", 400.0}}, kSeiscentos, 0, {}, {}, {{"VALOR", 400.0}}},
    {"UmCentavoAlemDoTitulo", {{"VALOR", 400.01}}, kSeiscentos, 0, {}, kValorMaior},
    // The sum is compared in cents, rounded: 1.000,004 is 1.000,00 and 1.000,006 is 1.000,01 (a
    // truncation would take both as 1.000,00).
    {"MilesimoQueArredondaParaBaixo", {{"VALOR", 1000.004}}, {}, 0, {}, {}},
    {"MilesimoQueArredondaParaCima", {{"VALOR", 1000.006}}, {}, 0, {}, kValorMaior},
    {"MilesimoParaCimaSomandoOutraLinha", {{"VALOR", 400.006}}, kSeiscentos, 0, {}, kValorMaior},
    {"UmCentavoAquemDoTitulo", {{"VALOR", 399.99}}, kSeiscentos, 0, {}, {}, {{"VALOR", 399.99}}},
    {"TituloInteiroSemOutrasLinhas", {{"VALOR", 1000.0}}, {}, 0, {}, {}},
    {"PixCpfOnzeDigitosContaNormalizada", kPix237, {}, 0, kCnab240, {}, {{"TIPO_CONTA", "02"}}},
    {"PixCpfDozeDigitos", test::Com(kPix237, {{"CHAVE_PIX", "529982247251"}}), {}, 0, kCnab240, kChaveCpf,
     {{"TIPO_CONTA", "2"}}},
    {"PixEmailSemArroba", test::Com(kPix237, {{"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "financeiro.pecas.com.br"}}), {}, 0, kCnab240,
     QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\nFavor verificar.")},
    {"PixTipoSemChave", test::Com(kPix237, {{"CHAVE_PIX", QVariant()}}), {}, 0, kCnab240,
     QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix.")},
    {"PixSemTipoDeServico", test::Com(kPix237, {{"FINALIDADE_DOC", QVariant()}}), {}, 0, kCnab240, kObrigatorios45,
     {{"TIPO_CONTA", "02"}}},
    {"PixQrCodeSemTexto", {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "01"}},
     {}, 0, kCnab240,
     QStringLiteral("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47."
                    "\nFavor Verificar!"),
     {{"TIPO_CONTA", "01"}}},
    {"ItauPixSemTipoDeServico",
     {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "abc"}}, {},
     0, {},
     QStringLiteral("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45."
                    "\nFavor Verificar!")},
    {"HsbcDocNoMesmoBanco",
     {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 399}}, {}, 0, {},
     kBancosDiferentes},
    {"HsbcDocParaOutroBanco",
     {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341}}, {}, 0, {}, {}},
    {"HsbcCreditoEmOutroBanco",
     {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", 341}}, {}, 0, {},
     kMesmoBanco},
    {"UnibancoOctEmOutroBanco",
     {{"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 341}}, {}, 0, {},
     kUnibanco},
    {"UnibancoOctNoUnibanco",
     {{"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 409}}, {}, 0, {}, {}},
    {"SantanderCreditoPerdeCodigoBarras",
     {{"CODIGO_BANCO_MODALIDADE", 33}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BARRA_BOLETO", "1234"}}, {}, 0, {}, {},
     {{"CODIGO_BARRA_BOLETO", QVariant()}}},
    {"SantanderBoletoGuardaCodigoBarras",
     {{"CODIGO_BANCO_MODALIDADE", 33}, {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BARRA_BOLETO", "1234"}}, {}, 0, {}, {},
     {{"CODIGO_BARRA_BOLETO", "1234"}}},
    {"Cnab240ContaSemDataPagamento", test::Com(kBoletoCnab, {{"DATA_PAGAMENTO_BOLETO", QVariant()}}), {}, 0, kCnab240,
     QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.")},
    {"Cnab240ContaSemCodigoBarras", test::Com(kBoletoCnab, {{"CODIGO_BARRA_BOLETO", QVariant()}}), {}, 0,
     QStringLiteral("CNAB 240"),
     QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.")},
    {"Cnab240ContaCompleta", kBoletoCnab, {}, 0, QStringLiteral("CNAB 240"), {}, {{"CODIGO_BANCO", 237}}},
    {"PagforNaoOfereceContas", test::Com(kBoletoCnab, {{"DATA_PAGAMENTO_BOLETO", QVariant()}}), {}, 0,
     QStringLiteral("PAGFOR"), QStringLiteral("Atenção! A modalidade de pagamento 11 não é oferecida pelo banco 237. "
                                              "Verifique a Forma de Lançamento!")},
    {"CitibankNaoOfereceCreditoPadrao", {{"CODIGO_BANCO_MODALIDADE", 745}}, {}, 0, {},
     QStringLiteral("Atenção! A modalidade de pagamento 01 não é oferecida pelo banco 745. Verifique a Forma de "
                    "Lançamento!")},
    {"SafraSemCodigosConfigurados", {{"CODIGO_BANCO_MODALIDADE", 422}, {"MODALIDADE_PAGAMENTO", "CC"}}, {}, 0, {},
     QStringLiteral("Atenção! A modalidade de pagamento CC não é oferecida pelo banco 422. Verifique a Forma de "
                    "Lançamento!")},
    {"SicoobCodigoConfigurado", {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "03"}}, {}, 0, {}, {}},
    {"SicoobCodigoNaoConfigurado", {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "05"}}, {}, 0, {},
     QStringLiteral("Atenção! A modalidade de pagamento 05 não é oferecida pelo banco 756. Verifique a Forma de "
                    "Lançamento!")},
    {"Cnab240VencimentoPassado",
     test::Com(kBoletoCnab, {{"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2024, 3, 4), QTime())}}), {}, 0, kCnab240,
     QStringLiteral("Atenção! A data de vencimento informada já passou. Por favor verifique.")},
    {"Cnab240PagamentoPassado",
     test::Com(kBoletoCnab, {{"DATA_PAGAMENTO_BOLETO", QDateTime(QDate(2024, 3, 4), QTime())}}), {}, 0, kCnab240,
     QStringLiteral("Atenção! A data de pagamento informada já passou. Por favor verifique.")},
    {"Cnab240PagamentoHoje",
     test::Com(kBoletoCnab, {{"DATA_PAGAMENTO_BOLETO", QDateTime(QDate(2024, 3, 5), QTime())}}), {}, 0, kCnab240, {}},
    {"Cnab240PagamentoAmanha",
     test::Com(kBoletoCnab, {{"DATA_PAGAMENTO_BOLETO", QDateTime(QDate(2024, 3, 6), QTime())}}), {}, 0, kCnab240, {}},
    {"Cnab240VencimentoHoje",
     test::Com(kBoletoCnab, {{"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2024, 3, 5), QTime())}}), {}, 0, kCnab240, {}},
    {"Cnab240VencimentoHojeAoFimDoDia",
     test::Com(kBoletoCnab, {{"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2024, 3, 5), QTime(23, 59))}}), {}, 0, kCnab240, {}},
    {"Cnab240VencimentoAmanha",
     test::Com(kBoletoCnab, {{"DATA_VENCIMENTO_BOLETO", QDateTime(QDate(2024, 3, 6), QTime())}}), {}, 0, kCnab240, {}},
    {"SicoobLimpaCodigoPagamento",
     {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "17"}, {"NUMERO_REFERENCIA_TRIBUTO", "99"},
      {"ID_PARAMETRO_PAGAMENTO_INSS", 3}},
     {}, 0, {}, {}, {{"NUMERO_REFERENCIA_TRIBUTO", QVariant()}, {"ID_PARAMETRO_PAGAMENTO_INSS", QVariant()}, {"CODIGO_BANCO", 756}}},
    {"SicoobDarfGuardaReferencia",
     {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "16"}, {"NUMERO_REFERENCIA_TRIBUTO", "99"}}, {}, 0, {},
     {}, {{"NUMERO_REFERENCIA_TRIBUTO", "99"}}},
    {"FavorecidoSemCpfComValidacao", {{"RAZAO_SOCIAL_FAVORECIDO", "JOÃO DA SILVA"}, {"TIPO_PESSOA_FAVORECIDO", "F"}}, {}, 1,
     {}, QStringLiteral("CPF do Favorecido inválido !")},
    {"FavorecidoSemCpfSemValidacao", {{"RAZAO_SOCIAL_FAVORECIDO", "JOÃO DA SILVA"}, {"TIPO_PESSOA_FAVORECIDO", "F"}}, {},
     0, {}, {}},
    {"CpfValidoComValidacao",
     {{"RAZAO_SOCIAL_FAVORECIDO", "JOÃO DA SILVA"}, {"TIPO_PESSOA_FAVORECIDO", "F"}, {"CNPJ_CPF_FAVORECIDO", "52998224725"}},
     {}, 1, {}, {}},
    {"CnpjDigitoErrado",
     {{"RAZAO_SOCIAL_FAVORECIDO", "PEÇAS LTDA"}, {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_CPF_FAVORECIDO", "11222333000182"}},
     {}, 1, {}, QStringLiteral("CNPJ do Favorecido inválido !")},
    {"CnpjSemFavorecidoNoBancoDoBrasilTributo",
     {{"MODALIDADE_PAGAMENTO", "16"}, {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CNPJ_CPF_FAVORECIDO", "11222333000182"}}, {}, 1,
     {}, {}},
    {"BoletoIgualAoValorAberto", {{"VALOR_DOCUMENTO", 1000.0}}, {}, 0, {}, {}},
    // The boleto's value is compared in cents: 1.000,004 is the title's 1.000,00, 1.000,006 is not.
    {"BoletoMilesimoQueArredondaParaBaixo", {{"VALOR_DOCUMENTO", 1000.004}}, {}, 0, {}, {}},
    {"BoletoMilesimoQueArredondaParaCima", {{"VALOR_DOCUMENTO", 1000.006}}, {}, 0, {},
     QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                    "Verifique!")},
    {"BoletoUmCentavoAlemDoTitulo", {{"VALOR_DOCUMENTO", 1000.01}}, {}, 0, {},
     QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                    "Verifique!")},
    {"BoletoDiferenteDoTitulo", {{"VALOR_DOCUMENTO", 999.99}}, {}, 0, {},
     QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                    "Verifique!")},
    {"BoletoDiferenteNoSantander", {{"VALOR_DOCUMENTO", 999.99}, {"CODIGO_BANCO_FORNECEDOR", 33}}, {}, 0, {}, {}},
    {"BradescoContaComPonto", test::Com(kTerceiroBradesco, {{"CONTA_CORRENTE_FORNECEDOR", "123.4567"}}), {}, 0, {},
     QStringLiteral("Atenção! A Conta Corrente informada(123.4567) possui caracteres especiais. Verifique o cadastro "
                    "de Entidades!")},
    {"BradescoDigitosCalculados", test::Com(kTerceiroBradesco, {{"CONTA_CORRENTE_FORNECEDOR", "1234567"}}), {}, 0, {}, {},
     {{"DIGITO_AGENCIA_FORNECEDOR", "3"}, {"DIGITO_CONTA_FORNECEDOR", "4"}}},
    {"BradescoDigitoRestoUm", test::Com(kTerceiroBradesco, {{"CONTA_CORRENTE_FORNECEDOR", "1000005"}}), {}, 0, {}, {},
     {{"DIGITO_CONTA_FORNECEDOR", "P"}}},
    {"BradescoDigitoRestoZero", test::Com(kTerceiroBradesco, {{"CONTA_CORRENTE_FORNECEDOR", "1000013"}}), {}, 0, {}, {},
     {{"DIGITO_CONTA_FORNECEDOR", "0"}}},
    {"SemBancoPagador", {{"CODIGO_BANCO_MODALIDADE", QVariant()}}, {}, 0, {},
     QStringLiteral("É necessário informar o Banco! ")},
};

class GravacaoModalidade : public Modalidades, public ::testing::WithParamInterface<CasoGravacao> {};

TEST_P(GravacaoModalidade, GravaOuRecusaComAMensagem)
{
    const CasoGravacao& caso = GetParam();
    if (!caso.gravadas.empty())
        insereModalidade(901, caso.gravadas);
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET VALIDAR_CNPJ_CPF = :V"), {{"V", caso.validarCnpjCpf}});
    leiaute = caso.leiaute;
    abre();
    novaLinha();
    define("CODIGO_BANCO_MODALIDADE", 1);
    for (const auto& [coluna, valor] : caso.linha)
        define(coluna.toUtf8().constData(), valor);
    if (!caso.mensagem.isEmpty())
        script.acknowledge(caso.mensagem);

    const QString mensagem = grava();

    EXPECT_EQ(mensagem, caso.mensagem);
    for (const auto& [coluna, esperado] : caso.depois)
        EXPECT_EQ(valor(coluna.toUtf8().constData()).toString(), esperado.toString()) << coluna.toStdString();
    const int linhas = db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"));
    if (caso.mensagem.isEmpty()) {
        EXPECT_EQ(modalidades->State(), db::DatasetState::Browse);
        EXPECT_EQ(linhas, caso.gravadas.empty() ? 1 : 2);
    } else {
        EXPECT_EQ(modalidades->State(), db::DatasetState::Insert) << "a refused row stays in edit";
        EXPECT_EQ(linhas, caso.gravadas.empty() ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Regras, GravacaoModalidade, ::testing::ValuesIn(kCasos), test::CaseName());

TEST_F(Modalidades, NovaLinhaPropoeOQueFaltaDoTitulo)
{
    insereModalidade(901, {{"VALOR", 600.0}});
    abre();
    novaLinha();
    EXPECT_EQ(valor("VALOR").toDouble(), 400.0);
    EXPECT_EQ(valor("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("01"));
    EXPECT_EQ(valor("DESCRICAO_MODALIDADE").toString(), QStringLiteral("Crédito Conta Corrente"));
    EXPECT_EQ(valor("SEQUENCIAL_TITULO_PAGAR").toLongLong(), kTitulo);
    EXPECT_EQ(valor("CODIGO_INDICE").toLongLong(), 1);
    EXPECT_EQ(valor("TIPO_CONTA").toString(), QStringLiteral("1"));
}

TEST_F(Modalidades, ContaPoupancaDoFornecedorVemNaNovaLinha)
{
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.FORNECEDOR SET TIPO_CONTA = '2'"));
    abre();
    novaLinha();
    EXPECT_EQ(valor("TIPO_CONTA").toString(), QStringLiteral("2"));
}

TEST_F(Modalidades, EditarParaAlemDoTituloTiraOValorAntigo)
{
    insereModalidade(901, {{"VALOR", 600.0}});
    insereModalidade(902, {{"VALOR", 400.0}});
    abre();
    modalidades->Edit();
    define("VALOR", 700.0);
    script.acknowledge(kValorMaior);
    EXPECT_EQ(grava(), kValorMaior);
    define("VALOR", 600.0);
    EXPECT_EQ(grava(), QString());
}

TEST_F(Modalidades, CodigoDeModalidadeNaoNumericoFalhaAGravacao)
{
    abre();
    novaLinha();
    define("CODIGO_BANCO_MODALIDADE", 1);
    define("MODALIDADE_PAGAMENTO", "XX");
    EXPECT_ANY_THROW(grava());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE")), 0);
}

TEST_F(Modalidades, ContaDoFavorecidoVemDoFornecedorOuDaContaAtivaDaEntidade)
{
    insereModalidade(901, {{"VALOR", 100.0}});
    insereModalidade(902, {{"VALOR", 100.0}, {"CODIGO_BANCO_FORNECEDOR", 1}, {"CONTA_CORRENTE_FORNECEDOR", "999"}});
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.FORNECEDOR SET CONTA_CORRENTE_FORNECEDOR = NULL"));
    abre();
    EXPECT_EQ(valor("CODIGO_BANCO_FORNECEDOR").toLongLong(), 237);
    EXPECT_EQ(valor("CODIGO_AGENCIA_FORNECEDOR").toString(), QStringLiteral("1234"));
    EXPECT_EQ(valor("CONTA_CORRENTE_FORNECEDOR").toString(), QStringLiteral("44556")) << "the entity's active account";
    EXPECT_EQ(valor("BANCO_CREDITO").toString(), QStringLiteral("BANCO BRADESCO S.A."));
    EXPECT_EQ(valor("TIPO_CHAVE").toString(), QStringLiteral("02"));
    EXPECT_EQ(valor("VALOR_TOTAL_LANCADO").toDouble(), 200.0);
    modalidades->Next();
    EXPECT_EQ(valor("CODIGO_BANCO_FORNECEDOR").toLongLong(), 1);
    EXPECT_EQ(valor("CONTA_CORRENTE_FORNECEDOR").toString(), QStringLiteral("999"));
}

} // namespace
} // namespace zorva::modalidade_test
