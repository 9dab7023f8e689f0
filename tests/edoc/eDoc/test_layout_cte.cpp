// The CT-e's TX2 layout: golden files for a CT-e of each layout version and for the groups
// (complement, several vehicles, observation fields, NF-e documents, insurance, drivers), compared
// byte for byte; the tag names checked against the item numbers of the layout; the e-mail line;
// the pre-check; the access key; the stored text.
//
// To rewrite the golden files after a deliberate change: ZORVA_UPDATE_GOLDEN=1 test_edoc.
#include "edoc/eDoc/U_eDoc.h"
#include "main/CaseName.h"

#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "main/TestLocations.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

using test::Values;

// The key's fields repeat what cte() stores: state 42, 2501 for the month of DATA_EMISSAO, issuer
// 11222333000181, model 57, series 001, number 000000123, emission mode 1, code 00000123 and check
// digit 1. Changing one of those columns in cte() means building a new key here, because the
// golden texts are also checked for agreement between key and tags.
const QString kChave = QStringLiteral("42250111222333000181570010000001231000001231");

// Each test gets a new object from GoogleTest, so it starts with its own database, scripted
// interaction and form, and no row or progress line carries over. SetUp inserts the rows shared by
// the tests; a test then adds its CT-e and child rows with the helpers, calls gerar() or the
// pre-check, and compares the text, the stored column or the progress lines.
class LayoutCTe : public testing::Test {
protected:
    void SetUp() override
    {
        // The layout reads what the CT-e row holds; the database's own recalculation of taxes and
        // totals on every write is not what is under test here.
        db.replaceRoutine(QStringLiteral("ZORVA_FIS.PKG_CTE.ATUALIZAR_CTE"), [](auto&, auto&) { return QVariant(); });
        // Documents are stored with punctuation here and in cte(), while the tags carry digits
        // only, so the texts also show that the layout strips it. The company name differs from
        // EMITENTE_RAZAO_SOCIAL in cte(), which makes it visible in a golden file which of the two
        // a tag was filled from.
        db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"),
                  {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "ACME"}, {"CGC", "11.222.333/0001-81"}, {"UF", "SC"}});
        // The consistency test checks every CNPJ that reaches a golden file, so the technical
        // contact's number needs right check digits. For 998887770001 the weights 2 to 9 from the
        // right give 342, remainder 1, so the digit is 0; the second round also sums to 342 and
        // gives 0.
        db.insert(QStringLiteral("ZORVA_NFE.PARAMETROS"),
                  {{"CODIGO_EMPRESA", 1}, {"VERSAO_CTE_MODAL", "4.00"}, {"EDOC_HOST", "127.0.0.1"}, {"EDOC_PORTA", "1"},
                   {"EDOC_GRUPO", "G"}, {"EDOC_USUARIO", "U"}, {"EDOC_SENHA", "S"}, {"EDOC_DELIMITADOR", "|"},
                   {"CNPJ_RESP_TECNICO", "99888777000100"}, {"NOME_RESP_TECNICO", "Suporte Zorva"},
                   {"EMAIL_RESP_TECNICO", "suporte@zorva.com.br"}, {"FONE_RESP_TECNICO", "4733334444"}});
        // Cities 1 and 2 are the start and end of the service in cte(), which refers to them by
        // id. Their IBGE codes are the same ones cte() writes directly into the issuer, sender,
        // taker and recipient columns, so the two sources must change together.
        db.insert(QStringLiteral("ZORVA_FIN.CIDADE"),
                  {{"ID_CIDADE", 1}, {"DESCRICAO", "BLUMENAU"}, {"UF", "SC"}, {"CODIGO_MUNICIPIO_IBGE", 4202404}});
        db.insert(QStringLiteral("ZORVA_FIN.CIDADE"),
                  {{"ID_CIDADE", 2}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}, {"CODIGO_MUNICIPIO_IBGE", 4106902}});
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "PRESTACAO DE SERVICO DE TRANSPORTE"}});
        db.insert(QStringLiteral("ZORVA_MAT.MATERIAL"), {{"CODIGO_MATERIAL", 1}, {"NOME", "FRETE PESO TRANSPORTADO"}});
        db.insert(QStringLiteral("ZORVA_MAT.MATERIAL"), {{"CODIGO_MATERIAL", 2}, {"NOME", "PEDAGIO"}});
        // A service component reaches its name in two steps: CTE_SERVICO_COMPONENTE points to this
        // row by ID_COMPONENTE_TRANSPORTE, and this row points to the material that holds the
        // name. Both links use the ids 1 and 2.
        db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE"), {{"ID_CTE_COMPONENTE_TRANSPORTE", 1}, {"CODIGO_MATERIAL", 1}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE"), {{"ID_CTE_COMPONENTE_TRANSPORTE", 2}, {"CODIGO_MATERIAL", 2}});
        // Used by the complement test alone, where the components of a complement refer to an
        // expense type and not to a transport component.
        db.insert(QStringLiteral("ZORVA_FRO.TIPO_DESPESA"), {{"SEQUENCIAL_TIPO_DESPESA", 1}, {"DESCRICAO", "DIFERENCA DE FRETE"}});
        // Entity 50 is the taker named by TOMADOR_ID_ENTIDADE and entity 51 the sender. The e-mail
        // addresses are attached to these ids, and the warning about a missing address prints the
        // id and name of entity 50.
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 50}, {"NOME", "INDUSTRIA TOMADORA SA"}});
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 51}, {"NOME", "REMETENTE LTDA"}});
        // The form is not shown, so the test sets by hand the state it works from: the CT-e tab
        // active and company 1 in the parameters query, which is the company of the PARAMETROS row
        // above.
        tela.PageControl1->setActivePage(tela.TabSheetCTe);
        tela.Q_Parametros->ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(1);
    }

    // A CT-e of the layout version, normal, CST 00, the taker a fourth party.
    Values cte(int id, const char* versao, const Values& extra = {})
    {
        // Columns in extra replace the ones listed here, so a test states only what differs. The
        // amounts agree with each other (12% of 1500.50 is 180.06) and nothing recalculates them,
        // since SetUp replaces that routine: a test that changes the tax situation or the rate
        // keeps the other values as written. Every row gets the same access key whatever its id.
        return test::Com(
            {{"ID_CTE", id}, {"CODIGO_EMPRESA", 1}, {"VERSAO_MODAL", versao}, {"CHAVE_ACESSO", kChave},
             {"EMITENTE_UF_CODIGO_IBGE", 42}, {"CFOP", 6353}, {"FORMA_PAGAMENTO", 0}, {"MODELO_DOCUMENTO_FISCAL", 57},
             {"SERIE", 1}, {"NUMERO_DOCUMENTO", 123},
             {"DATA_EMISSAO", QDateTime(QDate(2025, 1, 31), QTime(9, 30, 15))}, {"TIPO_IMPRESSAO", 1},
             {"FORMA_EMISSAO", 1}, {"CHAVE_ACESSO_DV", 1}, {"TIPO_AMBIENTE", 2}, {"TIPO_CTE", 0}, {"TIPO_SERVICO", 0},
             {"PROCESSO_EMISSAO_CTE", 0}, {"PROCESSO_EMISSAO_CTE_VERSAO", "ZORVA 1.0"},
             {"EMITENTE_CIDADE_CODIGO_IBGE", 4202404}, {"EMITENTE_CIDADE", "BLUMENAU"}, {"EMITENTE_UF", "SC"},
             {"MODAL", "01"}, {"ID_CIDADE_INICIO_PRESTACAO", 1}, {"ID_CIDADE_FIM_PRESTACAO", 2},
             {"TOMADOR_PAPEL", 4}, {"TOMADOR_ID_ENTIDADE", 50}, {"TOMADOR_CNPJ", "33.444.555/0001-81"},
             {"TOMADOR_INSCRICAO_ESTADUAL", "ISENTO"}, {"TOMADOR_RAZAO_SOCIAL", "INDUSTRIA TOMADORA SA"},
             {"TOMADOR_LOGRADOURO", "RUA DAS FLORES"}, {"TOMADOR_NUMERO", "10"}, {"TOMADOR_BAIRRO", "CENTRO"},
             {"TOMADOR_CIDADE_CODIGO_IBGE", 4106902}, {"TOMADOR_CIDADE", "CURITIBA"}, {"TOMADOR_CEP", "80000-000"},
             {"TOMADOR_UF", "PR"}, {"TOMADOR_PAIS_CODIGO_IBGE", 1058}, {"TOMADOR_PAIS", "BRASIL"},
             {"OBSERVACOES_GERAIS", "Entrega no turno da manha.\r\n   Ligar antes."},
             {"EMITENTE_CNPJ", "11.222.333/0001-81"}, {"EMITENTE_INSCRICAO_ESTADUAL", "254.123.456"},
             {"EMITENTE_RAZAO_SOCIAL", "TRANSPORTES ACME LTDA"}, {"EMITENTE_NOME_FANTASIA", "ACME"},
             {"EMITENTE_LOGRADOURO", "RUA XV"}, {"EMITENTE_NUMERO", "100"}, {"EMITENTE_BAIRRO", "CENTRO"},
             {"EMITENTE_CEP", "89010-000"}, {"EMITENTE_FONE", "(47) 3333-0000"},
             {"REMETENTE_ID_ENTIDADE", 51}, {"REMETENTE_CNPJ", "44.555.666/0001-81"},
             {"REMETENTE_INSCRICAO_ESTADUAL", "255.000.111"}, {"REMETENTE_RAZAO_SOCIAL", "REMETENTE LTDA"},
             {"REMETENTE_LOGRADOURO", "AV BRASIL"}, {"REMETENTE_NUMERO", "5"}, {"REMETENTE_BAIRRO", "GARCIA"},
             {"REMETENTE_CIDADE_CODIGO_IBGE", 4202404}, {"REMETENTE_CIDADE", "BLUMENAU"}, {"REMETENTE_CEP", "89020-000"},
             {"REMETENTE_UF", "SC"}, {"REMETENTE_PAIS_CODIGO_IBGE", 1058}, {"REMETENTE_PAIS", "BRASIL"},
             {"DESTINATARIO_CPF", "123.456.789-09"}, {"DESTINATARIO_RAZAO_SOCIAL", "JOAO DA SILVA"},
             {"DESTINATARIO_LOGRADOURO", "RUA A"}, {"DESTINATARIO_NUMERO", "1"}, {"DESTINATARIO_BAIRRO", "BATEL"},
             {"DESTINATARIO_CIDADE_COD_IBGE", 4106902}, {"DESTINATARIO_CIDADE", "CURITIBA"},
             {"DESTINATARIO_CEP", "80420-000"}, {"DESTINATARIO_UF", "PR"}, {"DESTINATARIO_PAIS_CODIGO_IBGE", 1058},
             {"DESTINATARIO_PAIS", "BRASIL"},
             {"VALOR_PRESTACAO_SERVICO_TOTAL", 1500.5}, {"VALOR_PRESTACAO_SERV_RECEBER", 1500.5}, {"ICMS_CST", "00"},
             {"ICMS_BASE_CALCULO", 1500.5}, {"ICMS_ALIQUOTA", 12}, {"ICMS_VALOR", 180.06}, {"ICMS_SIMPLES_NACIONAL", 0},
             {"VALOR_TOTAL_CARGA", 45000}, {"PRODUTO_PREDOMINANTE", "MOVEIS"}, {"MRODO_RNTRC", "12345678"}},
            extra);
    }

    // The id serves as both row id and equipment code. The defaults describe a vehicle with
    // TIPO_PROPRIEDADE_VEICULO P and no owner data, and a capacity of 30000, five digits, which
    // stays under the six-character limit of the pre-check; extra replaces them for third-party or
    // faulty vehicles.
    void veiculo(int idCte, int id, const char* placa, const Values& extra = {})
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"),
                  test::Com({{"ID_CTE_VEICULO", id}, {"ID_CTE", idCte}, {"CODIGO_EQUIPAMENTO", id}, {"PLACA_VEICULO", placa},
                             {"UF", "SC"}, {"RENAVAM", "1234567"}, {"TARA_KG", 8000}, {"CAPACIDADE_KG", 30000},
                             {"CAPACIDADE_M3", 90}, {"TIPO_PROPRIEDADE_VEICULO", "P"}, {"TIPO_RODADO", 3}},
                            extra));
    }

    // All drivers share one CPF, told apart by name. Its check digits must be right because it can
    // reach a golden file: 111222333 with weights 2 to 10 sums to 90, remainder 2, digit 9; with
    // that 9 appended the sum is 126, remainder 5, digit 6.
    void motorista(int idCte, int id, const char* nome)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"),
                  {{"ID_CTE_MOTORISTA", id}, {"ID_CTE", idCte}, {"CPF", "111.222.333-96"}, {"NOME", nome}});
    }

    // Only the ids are fixed, because the columns that matter depend on the document model: an
    // NF-e brings its access key and perhaps a PIN, a model 01 note its series, number and tax
    // values, and model 99 a number, a date and a value.
    void documento(int idCte, int id, const Values& valores)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), test::Com({{"ID_CTE_DOCUMENTO", id}, {"ID_CTE", idCte}}, valores));
    }

    // FA is the billing type, the one the e-mail line at the end of the text is built from. The
    // address belongs to an entity and not to a CT-e, so it must be given to whoever is the taker
    // in the test.
    void email(int id, int entidade, const char* endereco)
    {
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE_EMAIL"),
                  {{"ID_ENTIDADE_EMAIL", id}, {"ID_ENTIDADE", entidade}, {"TIPO_MAIL", "FA"}, {"EMAIL", endereco}});
    }

    // Only the id goes in; gerarTX2CTe reads the rest from the database and must hand back the
    // stored key in the same object. The key is checked with EXPECT because GoogleTest's ASSERT
    // macros can be used only in functions returning void. Each call starts from a new TCTe, so a
    // test may generate the same CT-e again after changing its row.
    QString gerar(int id)
    {
        TCTe c;
        c.id_cte = id;
        tela.gerarTX2CTe(c);
        EXPECT_EQ(c.chave_acesso, kChave);
        return textoTX2(c.CTe);
    }

    // An ASSERT failing in here leaves only this function, and the calling test goes on to its own
    // expectations. In update mode the file is written and nothing is compared, so the difference
    // between old and new text has to be read in version control.
    void confereGolden(const QString& nome, const QString& texto)
    {
        const QString caminho = zorva::test::location("EDOC_GOLDEN_DIR") + '/' + nome;
        QFile arquivo(caminho);
        if (qEnvironmentVariableIsSet("ZORVA_UPDATE_GOLDEN")) {
            // Opening for writing alone empties the old file first. Neither open uses text mode,
            // so Qt does not translate line ends and the CR LF pairs of the layout are kept and
            // compared as they are.
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(texto.toUtf8());
            return;
        }
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << caminho.toStdString();
        EXPECT_EQ(texto.toUtf8(), arquivo.readAll()) << nome.toStdString();
    }

    // Members are built in this order and destroyed in reverse, so the form is created after the
    // database and the scripted interaction and goes away before them. Keep the form last.
    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    TF_eDoc tela;
};

TEST_F(LayoutCTe, Versao400ComDocumentosVeiculosEMotorista)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(1, "4.00"));
    // The four documents cover the kinds the layout tells apart: an NF-e without a PIN, one with a
    // PIN, a model 01 note and another document whose number is not numeric. Both NF-e keys carry
    // the sender's CNPJ 44555666000181 as issuer.
    documento(1, 1, {{"MODELO_DOCUMENTO", "55"}, {"NFE_CHAVE_ACESSO", "42250144555666000181550010000000011000000014"}});
    documento(1, 2, {{"MODELO_DOCUMENTO", "55"}, {"NFE_CHAVE_ACESSO", "42250144555666000181550010000000021000000020"},
                     {"NFE_PIN", "123456789"}});
    documento(1, 3, {{"MODELO_DOCUMENTO", "01"}, {"SERIE", "1"}, {"NUMERO", "777"},
                     {"DATA_EMISSAO", QDateTime(QDate(2025, 1, 30), QTime(0, 0))}, {"BASE_CALCULO_ICMS", 100},
                     {"VALOR_ICMS", 12}, {"BASE_CALCULO_ICMS_ST", 0}, {"VALOR_ICMS_ST", 0}, {"VALOR_TOTAL_PRODUTOS", 100},
                     {"VALOR_TOTAL", 100}, {"CODIGO_NATUREZA_OPERACAO", 5102}});
    documento(1, 4, {{"MODELO_DOCUMENTO", "99"}, {"NUMERO", "ABC-1"}, {"VALOR_TOTAL", 10.5},
                     {"DATA_EMISSAO", QDateTime(QDate(2025, 1, 29), QTime(0, 0))}});
    // The components must add up to VALOR_PRESTACAO_SERVICO_TOTAL: 1400.50 + 100.00 = 1500.50. The
    // consistency test compares the sum of the VCOMP_232 lines with VTPREST_228 in the golden file
    // this text becomes.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"), {{"ID_CTE_SERVICO", 1}, {"ID_CTE", 1}, {"ID_COMPONENTE_TRANSPORTE", 1}, {"VALOR", 1400.5}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"), {{"ID_CTE_SERVICO", 2}, {"ID_CTE", 1}, {"ID_COMPONENTE_TRANSPORTE", 2}, {"VALOR", 100}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"), {{"ID_CTE_CARGA", 1}, {"ID_CTE", 1}, {"CODIGO_UNIDADE_MEDIDA", "01"}, {"QUANTIDADE", 12500.125}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"), {{"ID_CTE_CARGA", 2}, {"ID_CTE", 1}, {"CODIGO_UNIDADE_MEDIDA", "03"}, {"QUANTIDADE", 40}});
    veiculo(1, 1, "ABC1D23");
    veiculo(1, 2, "XYZ9K87");
    motorista(1, 1, "PEDRO MOTORISTA");
    email(1, 50, "financeiro@tomadora.com.br");
    email(2, 50, "contas@tomadora.com.br");

    const QString texto = gerar(1);

    confereGolden(QStringLiteral("cte_400.tx2"), texto);
    // The golden comparison already covers these lines, but it proves nothing while the files are
    // being rewritten. The separate checks still hold then: three observation groups for two
    // vehicles and one driver, and the e-mail line below.
    EXPECT_EQ(texto.count(QStringLiteral("incluirObsCont")), 3);
    // The address with id 2 comes before the one with id 1, so the order is not that of insertion.
    // The addresses are joined by a comma with no space.
    EXPECT_TRUE(texto.contains(QStringLiteral("emaildestinatario=contas@tomadora.com.br,financeiro@tomadora.com.br\r\n")));
    // Generating has a side effect: the same text is saved in the CT-e's row. The check after it
    // shows that a complete CT-e is generated without asking the user anything.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ARQUIVO_TX2 FROM ZORVA_FIS.CTE WHERE ID_CTE = 1")).toString(), texto);
    EXPECT_TRUE(interacao.prompts().empty());
}

// The taker's role: roles 0 to 3 go in toma_36, role 4 (another taker) in toma_38, never both.
struct CasoTomador {
    // linha is a whole line expected in the text, value included, while ausente is only a tag
    // name, which must not start any line whatever its value.
    const char* nome;
    int papel;
    const char* linha;
    const char* ausente;
};

class TomadorCTe : public LayoutCTe, public testing::WithParamInterface<CasoTomador> {};

TEST_P(TomadorCTe, PapelNaTagDoLeiaute)
{
    const CasoTomador& c = GetParam();
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(2, "4.00", {{"TOMADOR_PAPEL", c.papel}}));
    // Splitting into lines makes contains() compare whole lines, so toma_36=1 could not be
    // satisfied by a longer value. For role 4 the list must hold toma_38=4, and the anchored
    // pattern ^toma_36= must match nothing.
    const QStringList linhas = gerar(2).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(linhas.contains(QString::fromLatin1(c.linha))) << linhas.filter(QStringLiteral("toma_")).join(' ').toStdString();
    EXPECT_TRUE(linhas.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(c.ausente) + QStringLiteral("="))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Papeis, TomadorCTe,
                         testing::Values(CasoTomador{"Remetente", 0, "toma_36=0", "toma_38"},
                                         CasoTomador{"Expedidor", 1, "toma_36=1", "toma_38"},
                                         CasoTomador{"Recebedor", 2, "toma_36=2", "toma_38"},
                                         CasoTomador{"Destinatario", 3, "toma_36=3", "toma_38"},
                                         CasoTomador{"Outros", 4, "toma_38=4", "toma_36"}),
                         test::CaseName());

TEST_F(LayoutCTe, Versao300ComCincoVeiculosEscreveQuatro)
{
    // Role 0 makes the sender the taker, so this test registers the e-mail for entity 51 although
    // TOMADOR_ID_ENTIDADE still holds 50. Tax situation 20 adds the base reduction to the text.
    db.insert(QStringLiteral("ZORVA_FIS.CTE"),
              cte(2, "3.00", {{"ICMS_CST", "20"}, {"ICMS_ALIQUOTA_REDUCAO", 20}, {"TOMADOR_PAPEL", 0}}));
    // Makes plates AAA1B00 to AAA5B00 with ids 11 to 15. The Latin-1 buffer is a temporary that
    // lives until the call ends, so veiculo() must use the pointer during the call and not keep
    // it.
    for (int i = 1; i <= 5; ++i)
        veiculo(2, 10 + i, QStringLiteral("AAA%1B00").arg(i).toLatin1().constData());
    motorista(2, 2, "ANA CONDUTORA");
    email(3, 51, "remetente@remetente.com.br");

    const QString texto = gerar(2);

    confereGolden(QStringLiteral("cte_300.tx2"), texto);
    // Five vehicles go in and four plates come out. The second check tells which one is dropped:
    // the last, AAA5B00, and not one of the first four.
    EXPECT_EQ(texto.count(QStringLiteral("xCampo_89=PLACA")), 4);
    EXPECT_FALSE(texto.contains(QStringLiteral("AAA5B00")));
}

TEST_F(LayoutCTe, VersaoAntigaComVeiculoDeTerceiroSeguroPedagioEMotoristas)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE"),
              cte(3, "2.00", {{"ICMS_CST", "90"}, {"ICMS_ALIQUOTA_REDUCAO", 10}, {"RETIRADA_DIFERENTE", 1},
                              {"RETIRADA_CNPJ", "55.666.777/0001-81"}, {"RETIRADA_RAZAO_SOCIAL", "DEPOSITO SUL"},
                              {"RETIRADA_CIDADE", "BLUMENAU"}, {"RETIRADA_UF", "SC"}, {"REGISTRO_CIOT", "123456789012"},
                              {"MRODO_LOTACAO", 1}, {"MRODO_DATA_PREVISAO_ENTREGA", QDateTime(QDate(2025, 2, 3), QTime(0, 0))}}));
    // A vehicle of type T takes its owner's data from this row, unlike the next one, which has
    // none, so the golden file shows both forms side by side. The owner's state registration is
    // given in lower case on purpose to fix how the text writes it.
    veiculo(3, 21, "TER1A11", {{"TIPO_PROPRIEDADE_VEICULO", "T"}, {"TIPO_PROPRIETARIO", "J"},
                               {"CNPJ_CPF_PROPRIETARIO", "66.777.888/0001-81"}, {"RNTRC_PROPRIETARIO", "7654321"},
                               {"RAZAO_SOCIAL_PROPRIETARIO", "AGREGADO TRANSPORTES"}, {"INSCRICAO_PROPRIETARIO", "isento"},
                               {"UF_PROPRIETARIO", "PR"}, {"TIPO_RODADO", 0}});
    veiculo(3, 22, "PRO2B22");
    motorista(3, 3, "CARLOS PRIMEIRO");
    motorista(3, 4, "DIEGO SEGUNDO");
    db.insert(QStringLiteral("ZORVA_FIS.CTE_SEGURO"), {{"ID_CTE_SEGURO", 1}, {"ID_CTE", 3}, {"RESPONSAVEL_SEGURO", 4},
                                                       {"NOME_SEGURADORA", "SEGURADORA BOA"}, {"NUMERO_APOLICE", "AP-1"},
                                                       {"NUMERO_AVERBACAO", "AV-9"}, {"VALOR_CARGA", 45000}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VALE_PEDAGIO"), {{"ID_CTE_VALE_PEDAGIO", 1}, {"ID_CTE", 3},
                                                             {"CNPJ_FORNECEDOR", "12.345.678/0002-76"},
                                                             {"NUMERO_COMPROVANTE", "VP-55"}, {"CNPJ_PAGAMENTO", "12.340.000/0001-10"}});

    const QString texto = gerar(3);

    confereGolden(QStringLiteral("cte_200.tx2"), texto);
    // In this version each vehicle and each driver has a group of its own, so two of each give two
    // opening keywords. The count is case-sensitive and looks only at the opening keyword, not at
    // the closing one.
    EXPECT_EQ(texto.count(QStringLiteral("incluirveic")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("incluirmoto")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("incluirseg")), 1);
}

TEST_F(LayoutCTe, ComplementoSemCargaNemComponentes)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE"),
              cte(4, "4.00", {{"TIPO_CTE", 1}, {"CHAVE_ACESSO_COMPLEMENTO", "42250111222333000181570010000000991000000998"}}));
    // The component, the cargo and the vehicle are inserted although a complement must not write
    // them. Without these rows the checks for missing groups at the end would pass for lack of
    // data and prove nothing about TIPO_CTE 1.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"), {{"ID_CTE_SERVICO", 3}, {"ID_CTE", 4}, {"ID_COMPONENTE_TRANSPORTE", 1}, {"VALOR", 50}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"), {{"ID_CTE_CARGA", 3}, {"ID_CTE", 4}, {"CODIGO_UNIDADE_MEDIDA", "01"}, {"QUANTIDADE", 1}});
    veiculo(4, 31, "CMP3C33");
    db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO"),
              {{"ID_CTE_COMPLEMENTO", 1}, {"ID_CTE", 4}, {"CHAVE_ACESSO_COMPLEMENTO", "42250111222333000181570010000000991000000998"}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO"),
              {{"ID_CTE_COMPLEMENTO", 2}, {"ID_CTE", 4}, {"CHAVE_ACESSO_COMPLEMENTO", "42250111222333000181570010000000981000000982"}});
    // Each complemented CT-e gets one component, 30 and 20, which together make the 50 of the
    // service component above. The text must hold two complement groups with one component group
    // in each.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE"),
              {{"ID_CTE_COMPLEMENTO_COMPONENTE", 1}, {"ID_CTE_COMPLEMENTO", 1}, {"SEQUENCIAL_TIPO_DESPESA", 1}, {"VALOR", 30}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE"),
              {{"ID_CTE_COMPLEMENTO_COMPONENTE", 2}, {"ID_CTE_COMPLEMENTO", 2}, {"SEQUENCIAL_TIPO_DESPESA", 1}, {"VALOR", 20}});

    const QString texto = gerar(4);

    confereGolden(QStringLiteral("cte_complemento.tx2"), texto);
    EXPECT_EQ(texto.count(QStringLiteral("incluirinfCTeComp")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("incluircompComp")), 2);
    // The \r in the first entry ends the line, so only the complete keyword incluirComp is refused
    // and not a longer one that begins with it. The other entries are plain beginnings or names
    // and may match anywhere in the text.
    for (const char* ausente : {"incluirComp\r", "incluirinfQ", "incluirveic", "incluirObsCont"})
        EXPECT_FALSE(texto.contains(QLatin1String(ausente))) << ausente;
}

TEST_F(LayoutCTe, DocumentosAnterioresPeloPapelDoEmissorOuPelaChave)
{
    // The two keys differ in number and check digit. They are inserted in reverse, anterior2 under
    // id 1, while the expected text lists anterior1 first, so the order in the text cannot come
    // from the row ids.
    const QString anterior1 = QStringLiteral("41250177888999000100570010000000011000000010");
    const QString anterior2 = QStringLiteral("41250177888999000100570010000000021000000026");
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(10, "4.00", {{"EMISSOR_DOC_ANTERIOR_PAPEL", 0}}));
    db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCANTERIOR"), {{"ID_CTE_DOCANTERIOR", 1}, {"ID_CTE", 10}, {"CHAVE_ACESSO", anterior2}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCANTERIOR"), {{"ID_CTE_DOCANTERIOR", 2}, {"ID_CTE", 10}, {"CHAVE_ACESSO", anterior1}});

    QString texto = gerar(10);
    // One continuous block is compared, which fixes the position right after salvarCTe, the order
    // of the tags and the nesting: both key groups sit inside a single issuer group. Role 0 takes
    // the issuer from the sender's columns, with 255.000.111 written as 255000111.
    const QString esperado = QStringLiteral(
        "salvarCTe\r\nincluiremiDocAnt\r\nCNPJ_284=44555666000181\r\nIE_286=255000111\r\nUF_287=SC\r\n"
        "xNome_288=REMETENTE LTDA\r\nincluiridDocAntEle\r\nchCTe_1410=%1\r\nsalvaridDocAntEle\r\n"
        "incluiridDocAntEle\r\nchCTe_1410=%2\r\nsalvaridDocAntEle\r\nsalvaremiDocAnt\r\n")
                                 .arg(anterior1, anterior2);
    EXPECT_TRUE(texto.contains(esperado)) << texto.toStdString();

    // Without a role the issuer is the entity whose CNPJ the key carries.
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 60}, {"NOME", "TRANSPORTADORA ANTERIOR"},
                                                     {"CPF_CNPJ", "77.888.999/0001-00"}, {"RG_INSCRICAO", "9012"}, {"UF", "PR"}});
    // With the role cleared only the key tells the issuer: after the state and the month, its
    // digits 7 to 20 are 77888999000100, the CNPJ of entity 60 without punctuation. The same CT-e
    // is generated again, so the sender's data must give way to this entity's.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET EMISSOR_DOC_ANTERIOR_PAPEL = NULL WHERE ID_CTE = 10"));
    texto = gerar(10);
    EXPECT_TRUE(texto.contains(QStringLiteral("incluiremiDocAnt\r\nCNPJ_284=77888999000100\r\nIE_286=9012\r\nUF_287=PR\r\n"
                                              "xNome_288=TRANSPORTADORA ANTERIOR\r\nincluiridDocAntEle\r\n")))
        << texto.toStdString();
    // Both keys lead to the same entity, which would otherwise open the issuer group twice, once
    // for each previous document.
    EXPECT_EQ(texto.count(QStringLiteral("CNPJ_284=")), 1) << "identical issuer rows are merged";

    // A multimodal service lists the keys in its own group and has no previous-document issuer.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET TIPO_SERVICO = 4 WHERE ID_CTE = 10"));
    texto = gerar(10);
    EXPECT_FALSE(texto.contains(QStringLiteral("incluiremiDocAnt")));
    EXPECT_TRUE(texto.contains(QStringLiteral("incluirinfCTeMultimodal\r\nChCTeMultimodal_1415=%1\r\nsalvarinfCTeMultimodal\r\n"
                                              "incluirinfCTeMultimodal\r\nChCTeMultimodal_1415=%2\r\n").arg(anterior1, anterior2)));
}

// Every tag line of the golden files carries the item number of its tag in the CT-e taxpayer
// manual's layout (the number after the last "_"), and names the tag the manual gives that item.
TEST(GoldenTX2, SufixosSaoOsNumerosDeItemDoLeiaute)
{
    // Maps an item number to the tag names allowed for it, compared with case. A few items list
    // two names because two tags, or two spellings of one, carry that number in the golden files.
    // An item that is not listed fails the test, so a tag new to a golden file needs its entry
    // here; tags that appear only in tests without a golden file, such as item 1410, are not
    // listed.
    const QMap<int, QStringList> itens{
        {2, {"versao"}}, {3, {"id"}}, {5, {"cUF"}}, {6, {"cCT"}}, {7, {"CFOP"}}, {8, {"natOp"}}, {9, {"forpag"}},
        {10, {"mod"}}, {11, {"serie"}}, {12, {"nCT"}}, {13, {"dhEmi"}}, {14, {"tpImp"}}, {15, {"tpEmis"}},
        {16, {"cDV"}}, {17, {"tpAmb"}}, {18, {"tpCTE"}}, {19, {"procEmi"}}, {20, {"verProc"}}, {25, {"modal"}},
        {26, {"tpServ"}}, {27, {"cMunIni"}}, {28, {"xMunIni"}}, {29, {"UFini"}}, {30, {"cMunFim"}}, {31, {"xMunFim"}},
        {32, {"UFFim"}}, {33, {"retira"}}, {36, {"toma"}}, {38, {"toma"}}, {39, {"cnpj"}}, {40, {"cpf"}}, {41, {"IE"}},
        {42, {"xNome"}}, {43, {"xFant"}}, {44, {"fone"}}, {46, {"xlgr"}}, {47, {"nro"}}, {48, {"xcpl"}},
        {49, {"xBairro"}}, {50, {"cMun"}}, {51, {"xMun"}}, {52, {"cep"}}, {53, {"uf"}}, {54, {"cPais"}}, {55, {"xPais"}},
        {87, {"xObs"}}, {89, {"xCampo"}}, {90, {"xTexto"}}, {95, {"cnpj"}}, {96, {"ie"}}, {97, {"xNome"}}, {98, {"xFant"}},
        {100, {"xLgr"}}, {101, {"nro"}}, {102, {"xCpl"}}, {103, {"xBairro"}}, {104, {"cMun"}}, {105, {"xMun"}},
        {106, {"cep"}}, {107, {"uf"}}, {110, {"fone"}}, {112, {"cnpj"}}, {113, {"cpf"}}, {114, {"ie"}}, {115, {"xNome"}},
        {116, {"xFant"}}, {117, {"fone"}}, {119, {"xLgr"}}, {120, {"nro"}}, {121, {"xCpl"}}, {122, {"xBairro"}},
        {123, {"cMun"}}, {124, {"xMun"}}, {125, {"cep"}}, {126, {"uf"}}, {127, {"cPais"}}, {128, {"xPais"}},
        {132, {"serie"}}, {133, {"nDoc"}}, {134, {"dEmi"}}, {135, {"vBC"}}, {136, {"vICMS"}}, {137, {"vBCST"}},
        {138, {"vST"}}, {139, {"vProd"}}, {140, {"vNF"}}, {141, {"nCFOP"}}, {156, {"chave"}}, {157, {"pin"}},
        {159, {"tpDoc"}}, {160, {"descOutros"}}, {161, {"nDoc"}}, {162, {"dEmi"}}, {163, {"vDocFisc"}},
        {199, {"cnpj"}}, {200, {"cpf"}}, {201, {"ie"}}, {202, {"xNome"}}, {203, {"fone"}}, {206, {"xLgr"}},
        {207, {"nro"}}, {208, {"xCpl"}}, {209, {"xBairro"}}, {210, {"cMun"}}, {211, {"xMun"}}, {212, {"cep"}},
        {213, {"uf"}}, {214, {"cPais"}}, {215, {"xPais"}}, {217, {"cnpj"}}, {219, {"xNome"}}, {220, {"xLgr"}},
        {221, {"nro"}}, {223, {"xBairro"}}, {224, {"cMun"}}, {225, {"xMun"}}, {226, {"uf"}}, {228, {"vTPrest"}},
        {229, {"vRec"}}, {231, {"xNome"}}, {232, {"vComp"}}, {267, {"infAdFisco"}}, {271, {"proPred"}},
        {274, {"cUnid"}}, {275, {"tpMed"}}, {276, {"qCarga"}}, {299, {"respSeg"}}, {300, {"xSeg"}}, {301, {"nApol"}},
        {302, {"nAver"}}, {305, {"rntrc"}}, {306, {"dPrev"}}, {307, {"lota"}}, {332, {"cInt"}}, {333, {"renavam"}},
        {334, {"placa"}}, {335, {"tara"}}, {336, {"capKG"}}, {337, {"capM3"}}, {338, {"tpProp"}}, {339, {"tpVeic"}},
        {340, {"tpRod"}}, {341, {"tpCar"}}, {342, {"uf"}}, {344, {"CPF"}}, {345, {"CNPJ"}}, {346, {"RNTRC"}},
        {347, {"xNome"}}, {348, {"IE"}}, {349, {"UF"}}, {350, {"tpProp"}}, {354, {"xNome"}}, {355, {"cpf", "CPF"}},
        {467, {"chave"}}, {471, {"CNPJ", "xNome"}}, {472, {"xContato", "vComp"}}, {473, {"email"}}, {474, {"fone"}},
        {601, {"Email"}}, {604, {"email"}}, {605, {"mod"}}, {608, {"email"}}, {609, {"cst"}}, {610, {"vBC"}},
        {611, {"pICMS"}}, {612, {"vICMS"}}, {613, {"cst"}}, {614, {"pRedBC"}}, {615, {"vBC"}}, {616, {"pICMS"}},
        {617, {"vICMS"}}, {618, {"cst"}}, {624, {"cst"}}, {625, {"pRedBC"}}, {626, {"vBC"}}, {627, {"pICMS"}},
        {628, {"vICMS"}}, {636, {"versaoModal"}}, {637, {"nfat"}}, {638, {"vOrig"}}, {640, {"vLiq"}},
        {671, {"vCarga"}}, {672, {"cMunEnv"}}, {673, {"xMunEnv"}}, {674, {"UFEnv"}}, {675, {"vCarga"}},
        {1001, {"CIOT"}}, {1002, {"CNPJForn"}}, {1003, {"nCompra"}}, {1004, {"CNPJPg"}}, {1406, {"indIEToma"}},
        {1414, {"chCTE"}}, {1573, {"CRT"}}};
    // Splits a line into name and item: toma_36=0 gives toma and 36. The name may not contain an
    // underscore, so the digits between it and the equals sign are the item number.
    static const QRegularExpression linhaTag(QStringLiteral("^([A-Za-z][A-Za-z0-9]*)_(\\d+)=.*$"));
    const QStringList arquivos = QDir(zorva::test::location("EDOC_GOLDEN_DIR")).entryList({QStringLiteral("*.tx2")});
    // The files are those of the four golden comparisons above: cte_400, cte_300, cte_200 and
    // cte_complemento. entryList does not enter subdirectories, so files kept there do not count.
    // The fixed number keeps the loop from passing over an empty folder and must be raised when
    // another golden file is added to this one.
    ASSERT_EQ(arquivos.size(), 4);
    for (const QString& nome : arquivos) {
        QFile f(zorva::test::location("EDOC_GOLDEN_DIR") + '/' + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& linha : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // Group keywords and the e-mail line carry no item number and would fail the pattern
            // below.
            if (linha.startsWith(QLatin1String("incluir")) || linha.startsWith(QLatin1String("salvar"))
                || linha.startsWith(QLatin1String("emaildestinatario=")))
                continue;
            const auto m = linhaTag.match(linha);
            ASSERT_TRUE(m.hasMatch()) << nome.toStdString() << ": " << linha.toStdString();
            const int item = m.captured(2).toInt();
            ASSERT_TRUE(itens.contains(item)) << nome.toStdString() << ": " << linha.toStdString();
            EXPECT_TRUE(itens.value(item).contains(m.captured(1))) << nome.toStdString() << ": " << linha.toStdString();
        }
    }
}

TEST_F(LayoutCTe, ChaveNaoGeradaImpedeOTexto)
{
    // The empty QVariant replaces the key from cte() with a null. The test calls gerarTX2CTe
    // directly, since gerar() expects the key kChave to come back.
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(5, "4.00", {{"CHAVE_ACESSO", QVariant()}}));
    TCTe c;
    c.id_cte = 5;
    try {
        tela.gerarTX2CTe(c);
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test, so the check of the stored column does not run in that case.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));
    }
    // The refusal must come before anything is saved: the row still has no text.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT ARQUIVO_TX2 FROM ZORVA_FIS.CTE WHERE ID_CTE = 5")).isNull());
}

TEST_F(LayoutCTe, TomadorSemEmailDeFaturamento)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(6, "4.00"));
    // Two cases give the same empty e-mail line but differ in the warning. With no billing address
    // registered the progress box stays empty; with one registered that holds only a space, the
    // three lines below appear, the first in red.
    EXPECT_TRUE(gerar(6).endsWith(QStringLiteral("emaildestinatario=\r\n")));
    EXPECT_TRUE(tela.RichProgresso->Lines().isEmpty());

    email(9, 50, " ");
    EXPECT_TRUE(gerar(6).endsWith(QStringLiteral("emaildestinatario=\r\n")));
    EXPECT_EQ(tela.RichProgresso->Lines(),
              (QStringList{QStringLiteral("Email não enviado ao Tomador"),
                           QStringLiteral("Informe o email do tipo Faturamento no cadastro de Entidade - Aba \"Email\""),
                           QStringLiteral("Tomador: 50 - INDUSTRIA TOMADORA SA")}));
    EXPECT_EQ(tela.RichProgresso->LineColor(0), ui::clRed);
}

TEST_F(LayoutCTe, HashCSRTDoCodigoDoAmbiente)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET ENVIA_HASH_RESP_TECNICO = 1, ID_CSRT_RESP_TECNICO = '01'"));
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(7, "4.00"));
    // The code comes from the environment, while the switch and the id 01 come from the parameters
    // row. The variable is set just before generating and removed right after, so that later tests
    // in the same process do not find it.
    qputenv("ZORVA_CSRT_CODIGO", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    const QString texto = gerar(7);
    qunsetenv("ZORVA_CSRT_CODIGO");
    EXPECT_TRUE(texto.contains(QStringLiteral("idCSRT_475=01\r\n")));
    // The expected value comes from the form's own hash function, so this checks that the code and
    // this CT-e's key are what gets hashed and that the result lands in the right tag; it does not
    // check the hash itself. The last expectation makes sure the code is not written in clear.
    EXPECT_TRUE(texto.contains(QStringLiteral("hashCSRT_476=")
                               + TF_eDoc::calcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), kChave)
                               + QStringLiteral("\r\n")));
    EXPECT_FALSE(texto.contains(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO")));
}

// cte and veiculos hold only what differs from the fixture's defaults. linhas is the complete
// expected content of the progress box, blank lines included, so an extra message fails the case
// as much as a missing one.
struct CasoPreCheck {
    const char* nome;
    Values cte;
    std::vector<std::pair<const char*, Values>> veiculos;
    QStringList linhas;
    bool valido;
};
// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// CasoPreCheck. Without it a failure would print the raw bytes of the structure.
void PrintTo(const CasoPreCheck& c, std::ostream* os) { *os << c.nome; }

class PreCheck : public LayoutCTe, public testing::WithParamInterface<CasoPreCheck> {};

TEST_P(PreCheck, MensagensEmVermelhoEResultado)
{
    const CasoPreCheck& c = GetParam();
    // Version 2.00 is used because version 4.00 does not look at the vehicle's capacity, as the
    // last test shows.
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(8, "2.00", c.cte));
    int id = 80;
    for (const auto& [placa, extra] : c.veiculos)
        veiculo(8, id++, placa, extra);

    // The first argument is the number quoted in the messages, the second the id of the row to
    // check; they differ here (123 and 8), so swapping them would show.
    EXPECT_EQ(tela.validarTagsCTe(QStringLiteral("123"), 8), c.valido);
    EXPECT_EQ(tela.RichProgresso->Lines(), c.linhas);
}

const QString kErro = QStringLiteral("ERRO TAG CTe 123.");

// Two results are easy to misread. A CT-e without a vehicle gets a message but is still valid, and
// a reduction of 0 counts as not filled in. In veiculoRuim the capacity 1234567 has seven digits
// against a limit of six and PX is refused as a state, while the second vehicle's lower-case owner
// state fn adds no message. Errors come after one blank line, and any of them makes the result
// false.
INSTANTIATE_TEST_SUITE_P(
    Casos, PreCheck,
    testing::Values(
        CasoPreCheck{"semVeiculoSoNota", {}, {}, {QStringLiteral("ERRO CTE: 123. É necessário informar um veículo.")}, true},
        CasoPreCheck{"cst00Completo", {}, {{"ABC1D23", {}}}, {}, true},
        CasoPreCheck{"cst00SemBase", {{"ICMS_BASE_CALCULO", QVariant()}}, {{"ABC1D23", {}}},
                     {QString(), kErro + QStringLiteral("O campo Base de Cálculo ICMS deverá ser preenchido.")}, false},
        CasoPreCheck{"cst20ReducaoZero", {{"ICMS_CST", "20"}, {"ICMS_ALIQUOTA_REDUCAO", 0}}, {{"ABC1D23", {}}},
                     {QString(), kErro + QStringLiteral("O campo Alíquota Redução ICMS deverá ser preenchido.")}, false},
        CasoPreCheck{"cst60SemValores", {{"ICMS_CST", "60"}, {"ICMS_VALOR", QVariant()}, {"ICMS_ALIQUOTA", QVariant()}},
                     {{"ABC1D23", {}}},
                     {QString(), kErro + QStringLiteral("O campo Valor Imposto ICMS deverá ser preenchido."),
                      kErro + QStringLiteral("O campo Alíquota ICMS deverá ser preenchido.")},
                     false},
        CasoPreCheck{"veiculoRuim",
                     {},
                     {{"ABC1D23", {{"CAPACIDADE_KG", 1234567}, {"UF", "PX"}}},
                      {"TER1A11", {{"TIPO_PROPRIEDADE_VEICULO", "T"}, {"UF_PROPRIETARIO", "fn"}}}},
                     {QString(), kErro + QStringLiteral("O campo Capacidade (KG) do Veículo ABC1D23 ultrapassou 6 caracteres."),
                      kErro + QStringLiteral("O campo UF Placa do Veículo ABC1D23 está incorreto.")},
                     false}),
    [](const testing::TestParamInfo<CasoPreCheck>& info) { return std::string(info.param.nome); });

// The vehicle has the same capacity and state that veiculoRuim refuses under version 2.00. Under
// 4.00 both pass, so the pre-check's vehicle rules depend on VERSAO_MODAL.
TEST_F(LayoutCTe, PreCheckDaVersao400NaoOlhaCapacidade)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), cte(9, "4.00"));
    veiculo(9, 90, "ABC1D23", {{"CAPACIDADE_KG", 1234567}, {"UF", "PX"}});
    EXPECT_TRUE(tela.validarTagsCTe(QStringLiteral("9"), 9));
}

} // namespace
} // namespace zorva::edoc_test
