// The traceability sending of a loading list through the fake vendor library: the order's XML
// byte for byte, the rows stored, the library's four arguments, and each failure's state and
// notice.
#include "SafeTraceFixture.h"

#include "database/FaultInjector.h"
#include "integrations/U_IntegracaoSafeTrace.h"
#include "main/CaseName.h"

namespace zorva::integracoes_test {
namespace {

// Runs the sending of loading list 50, which holds order 100, on the fixture's database and then
// reads the outcome back through three places: the SAFETRACE tables, the NOTIFICACAO table and the
// calls the fake library recorded. Tests change rows or the library's answer first, then call
// enviar() when success is expected or falhaDoEnvio() when the message matters, since the checks
// look at what the sending left behind. The parameterised fixtures further down derive from this
// one and repeat that sequence for broken data, missing parameters and failed writes.
class SafeTrace : public SafeTraceFixture {
protected:
    void enviar()
    {
        // Filled by the call and then dropped: the tests compare the XML stored in the tables and
        // handed to the library, not this output argument.
        QString xml;
        EnviarRomaneioSafeTrace(xml, true, 1, double(kRomaneioSafeTrace));
    }
    // Returns the message of the ErroSafeTrace that the sending throws, or an empty string when it
    // ends normally. Any other exception type passes through and fails the test, so a case that
    // uses this helper also pins the error's class.
    QString falhaDoEnvio()
    {
        try {
            enviar();
        } catch (const ErroSafeTrace& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    // Counts the whole table without a filter, so the expected 0 or 1 holds only while the
    // fixture's data start with no notices.
    int notificacoes() { return valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA.NOTIFICACAO")).toInt(); }
    QString situacao() { return valor(QStringLiteral("SELECT SITUACAO FROM ZORVA_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 50")); }
};

// Builds the expected order element without the XML declaration or the final line break, because
// the callers wrap it differently: the order's own row has it alone, the loading list's row has it
// inside "pedidos". The text must match exactly, down to the trailing space in the product name
// and the thousands comma in 1,234.500.
QString xmlDoPedido()
{
    // The entry has its own numeroPedido, 30, which is not the order's 100. The two-argument arg()
    // fills %1 with the slaughter date and %2 with the deboning date.
    const QString entrada =
        QStringLiteral("<entrada><codigoArquivo>1</codigoArquivo><numeroPedido>30</numeroPedido><dataAbate>%1</dataAbate>"
                       "<loteAbate>8</loteAbate><sequencialAbateLote>17</sequencialAbateLote><sexo>M</sexo><idBanda>1</idBanda>"
                       "<qtdeDentes>4</qtdeDentes><acabamento>MEDIANA</acabamento><pesoCarcacaQuente>130.250</pesoCarcacaQuente>"
                       "<dataDesossa>%2</dataDesossa><loteDesossa>41</loteDesossa><nomeQuarto>DIANTEIRO</nomeQuarto>"
                       "<sifFrigorifico>1234</sifFrigorifico><razaosocialFrigorifico>FRIGORÍFICO DEMO LTDA</razaosocialFrigorifico>"
                       "<cnpjFrigorifico>11222333000181</cnpjFrigorifico><ufFrigorifico>PR</ufFrigorifico>"
                       "<municipioFrigorifico>CURITIBA</municipioFrigorifico><nomePropriedade>FAZENDA BOA VISTA</nomePropriedade>"
                       "<razaoSocialPropriedade>JOSÉ PRODUTOR</razaoSocialPropriedade><cnpjPropriedade>1234567890</cnpjPropriedade>"
                       "<ufPropriedade>PR</ufPropriedade><nirfPropriedade>123</nirfPropriedade>"
                       "<municipioPropriedade>GUARAPUAVA</municipioPropriedade><latitudePropriedade>-25.39</latitudePropriedade>"
                       "<longitudePropriedade>-51.46</longitudePropriedade><CAR>PR-1</CAR><codPropriedade>28</codPropriedade>"
                       "<nfPropriedade>000123</nfPropriedade><GTA>GTA-9</GTA><sifDesossa>1234</sifDesossa></entrada>")
            .arg(emUtc(QDateTime(QDate(2026, 12, 8), QTime(5, 0))), emUtc(QDateTime(QDate(2026, 12, 9), QTime(7, 0))));
    // The box's deboning lot is a date in an "inter" element, unlike the entry's plain number 41.
    // Its emUtc call gets the format "yyyy-MM-dd", so the time of day stays out of the expected
    // text.
    const QString caixa =
        QStringLiteral("<caixa><codigoArquivo>2</codigoArquivo><numeroPedido>100</numeroPedido>"
                       "<codigoProduto>789123456789</codigoProduto><nomeProduto>PICANHA BOVINA RESFRIADA </nomeProduto>"
                       "<pesoLiquidoProduto>1,234.500</pesoLiquidoProduto><idCaixa>CX0000000000123</idCaixa>"
                       "<dataDesossa>%1</dataDesossa><loteDesossa><inter>%2</inter></loteDesossa><sifFrigorifico>1234</sifFrigorifico>"
                       "<numeroNota>555</numeroNota><palete>PL9</palete><cnpjDestino>1234567000195</cnpjDestino></caixa>")
            .arg(emUtc(QDateTime(QDate(2026, 12, 10), QTime(10, 0))), emUtc(QDateTime(QDate(2026, 12, 8), QTime(12, 0)), "yyyy-MM-dd"));
    return QStringLiteral("<pedido><tipoProteina>BOVINO</tipoProteina><numeroPedido>100</numeroPedido>"
                          "<emailRetorno>qualidade@exemplo.com.br</emailRetorno><sifFrigorifico>1234</sifFrigorifico>"
                          "<siglaWebService>SAFETRACE</siglaWebService><entradas>")
           + entrada + QStringLiteral("</entradas><caixas>") + caixa + QStringLiteral("</caixas></pedido>");
}

// Checks one successful sending from end to end. The same order element must appear in three
// places: the order's row, the loading list's row and the bytes given to the library.
TEST_F(SafeTrace, XmlLinhasEBiblioteca)
{
    enviar();
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\"?>\r\n");
    // The order's row and the library both get this form, with a line break after the declaration
    // and another after the closing tag.
    const QString pedidoXml = declaracao + xmlDoPedido() + QStringLiteral("\r\n");
    EXPECT_EQ(valor(QStringLiteral("SELECT XML_REMESSA FROM ZORVA_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = '100'")), pedidoXml);
    // The declaration appears once, before "pedidos", and is not repeated for the order inside.
    EXPECT_EQ(valor(QStringLiteral("SELECT XML_REMESSA FROM ZORVA_VEN.SAFETRACE WHERE SEQUENCIAL_ROMANEIO = 50")),
              declaracao + QStringLiteral("<pedidos>") + xmlDoPedido() + QStringLiteral("</pedidos>\r\n"));
    EXPECT_EQ(situacao(), QStringLiteral("E"));
    EXPECT_FALSE(valor(QStringLiteral("SELECT DATA_ENVIO FROM ZORVA_VEN.SAFETRACE")).isEmpty());
    // Joins two columns so that one comparison covers both: state E and manual flag 0.
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || ENVIADO_MANUAL FROM ZORVA_VEN.SAFETRACE_PEDIDO")), QStringLiteral("E0"));
    // An ASSERT, because the argumento(0, n) reads below need a recorded call with index 0.
    ASSERT_EQ(biblioteca.chamadas(), 1);
    EXPECT_EQ(biblioteca.argumento(0, 0), QByteArray("https://rastreio.exemplo/ws"));
    // The vendor's code page: "Í" and "É" as single bytes.
    EXPECT_EQ(biblioteca.argumento(0, 1), pedidoXml.toLatin1());
    // Checks the raw byte on its own, independently of the toLatin1() conversion used in the line
    // above. The literal is split because F is a hex digit: written in one piece, the escape would
    // run on past \xcd into the F of "FICO".
    EXPECT_TRUE(biblioteca.argumento(0, 1).contains("FRIGOR\xcd" "FICO"));
    EXPECT_EQ(biblioteca.argumento(0, 2), QByteArray("frigorifico"));
    EXPECT_EQ(biblioteca.argumento(0, 3), QByteArray("s3nh4"));
    EXPECT_EQ(notificacoes(), 0);
}

// Covers an answer from the library that reports an error. The exception's message gets a prefix
// and the order number around the library's text, while the notice wraps the same text with the
// loading list's number instead. The loading list stays in state P rather than E.
TEST_F(SafeTrace, FalhaDoServico)
{
    biblioteca.responde("Falha: caixa sem lote");
    const QString erro = falhaDoEnvio();
    EXPECT_EQ(erro, QStringLiteral("Falha no envio do XML. Erro: Falha: caixa sem lote Pedido: 100"));
    EXPECT_EQ(situacao(), QStringLiteral("P"));
    // Must hold before the reads below, which select from NOTIFICACAO without a filter and so
    // expect exactly one row.
    ASSERT_EQ(notificacoes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT MENSAGEM FROM ZORVA.NOTIFICACAO")),
              QStringLiteral("Falha ao enviar o XML de Integração Safe Trace para o romanenio 50.Falha: caixa sem lote"));
    // The bars keep the four columns apart in a single comparison. CHAVE has to equal the
    // ID_SAFETRACE of the stored row, so the notice leads back to the record that failed.
    EXPECT_EQ(valor(QStringLiteral("SELECT ASSUNTO || '|' || DESTINATARIO || '|' || TABELA || '|' || CHAVE FROM ZORVA.NOTIFICACAO")),
              QStringLiteral("Falha envio/estrutura Integração Safe Trace|qualidade@exemplo.com.br|ZORVA_VEN.SAFETRACE|")
                  + valor(QStringLiteral("SELECT ID_SAFETRACE FROM ZORVA_VEN.SAFETRACE")));
}

// One way for the sending to fail: a change to the data, an answer from the library, or both.
struct CasoFalha {
    const char* nome;
    const char* sql;      // what breaks the sending (empty: nothing)
    const char* resposta; // the library's answer
    // Compared as a prefix, so a case can leave the variable end of the message open, as the two
    // data generation cases do by stopping after the colon.
    const char* mensagem; // the failure's message after "Falha no envio do XML. Erro: "
};

class Falhas : public SafeTrace, public testing::WithParamInterface<CasoFalha> {};

// Whatever the cause, the caller gets one error with the common prefix and exactly one notice is
// written.
TEST_P(Falhas, PendenteENotificado)
{
    // Tests the first character, so an empty string means the data stay as the fixture loaded
    // them.
    if (*GetParam().sql)
        executa(QString::fromUtf8(GetParam().sql));
    biblioteca.responde(GetParam().resposta);
    const QString erro = falhaDoEnvio();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha no envio do XML. Erro: ") + QString::fromUtf8(GetParam().mensagem)))
        << erro.toStdString();
    // The web service password is one of the library's arguments and must not turn up in an error
    // text shown to users.
    EXPECT_FALSE(erro.contains(QStringLiteral("s3nh4")));
    // E is the state after a successful sending. Checking only that it is absent lets the cases
    // share this test whatever else a failure leaves behind.
    EXPECT_NE(situacao(), QStringLiteral("E"));
    EXPECT_EQ(notificacoes(), 1);
}

// The first case fails through an empty answer with good data; the other two break the data while
// the library would answer OK, so their failure comes from generating the XML.
INSTANTIATE_TEST_SUITE_P(
    Casos, Falhas,
    testing::Values(
        CasoFalha{"RespostaVazia", "", "", "O WebService Safe Trace não respondeu ao envio."},
        CasoFalha{"CnpjInvalido", "UPDATE ZORVA_FIN.CLIENTE SET CGC = 'sem cnpj'", "OK",
                  "Erro na geração dos dados de Integração Safe Trace: "},
        CasoFalha{"ProdutoSemCodigo", "UPDATE ZORVA_VEN.PRODUTO SET CODIGO_BARRA = NULL", "OK",
                  "Erro na geração dos dados de Integração Safe Trace: "}),
    test::CaseName());

TEST_F(SafeTrace, LinkDeUnidadeRecusado)
{
    // A box made of raw material received from a unit whose link is not one this database has.
    executa(QStringLiteral("INSERT INTO ZORVA.UNIDADE (ID_UNIDADE, CODIGO_EMPRESA, DBLINK) VALUES (1, 9, 'X; DROP TABLE')"));
    // Ties entry lot 20 to company 9, whose unit row above carries the link name. Without this row
    // the sending would have no reason to look at the link.
    executa(QStringLiteral("INSERT INTO ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, CODIGO_EMPRESA_ORIGEM, "
                           "ID_LOTE_ENTRADA) VALUES (1, 9, 20)"));
    // The sending runs inside this expression, so the count below sees the database as the refusal
    // left it. The message quotes the link name exactly as stored.
    EXPECT_TRUE(falhaDoEnvio().contains(QStringLiteral("O link de banco de dados \"X; DROP TABLE\" da unidade de origem não está disponível.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.SAFETRACE_PEDIDO")), QStringLiteral("0"));
}

// Raw material received from another unit: its slaughter data are read from that unit's database,
// attached under the unit's link name, beside the local chain.
TEST_F(SafeTrace, UnidadeAnexadaPeloLink)
{
    // The other unit's database is a separate file in the test's folder, given the same schema so
    // that the same table names exist on both sides.
    const QString arquivo = pasta.filePath(QStringLiteral("unidade.db"));
    {
        // Lives only in this block, so the handle is released before the file is attached to the
        // main connection.
        auto remoto = db::Connection::open(arquivo);
        dbside::loadSchema(*remoto);
        // Each entry is a table with the columns and values of one row. Slaughter record 23 and
        // property 28 also exist locally with other contents, so a value such as sex F instead of
        // M shows which database was read.
        const std::vector<std::pair<QString, std::vector<std::pair<QString, QVariant>>>> linhas{
            {"ZORVA_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", 23}, {"ID_LOTE_ABATE", 24}, {"CODIGO_EMPRESA", 9},
                                          {"SEQUENCIA_ABATE", 90}, {"SEXO", "F"}, {"NUMERO_DENTES", 2}}},
            {"ZORVA_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", 25}, {"ID_REGISTRO_ABATE", 23}, {"PESO1", 110}, {"PESO2", 111}}},
            {"ZORVA_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 24}, {"DATA", QDateTime(QDate(2026, 12, 1), QTime(5, 0))}, {"SEQUENCIA", 3},
                                      {"ID_ORDEM_COMPRA_GADO", 27}}},
            {"ZORVA_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", 27}, {"ID_PROPRIEDADE_RURAL", 28}}},
            {"ZORVA_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", 28}, {"ID_ENTIDADE", 29}, {"DESCRICAO", "SITIO REMOTO"},
                                             {"CNPJ_PROPRIEDADE", "22.333.444/0001-55"}}},
            {"ZORVA_VEN.ENTIDADE", {{"ID_ENTIDADE", 29}, {"NOME", "PRODUTOR REMOTO"}}},
            {"ZORVA_FIS.EMPRESA", {{"CODIGO_EMPRESA", 9}, {"RAZAO_SOCIAL", "FRIGORIFICO UNIDADE 9"}, {"CGC", "99.888.777/0001-66"},
                                   {"SIF", "9999"}}}};
        // Builds each INSERT from the column names, which also serve as bind names. The ENTIDADE
        // row becomes INSERT INTO ZORVA_VEN.ENTIDADE (ID_ENTIDADE,NOME) VALUES
        // (:ID_ENTIDADE,:NOME), and the row itself is passed as the bindings.
        for (const auto& [tabela, linha] : linhas) {
            QStringList colunas, valores;
            for (const auto& [coluna, v] : linha) {
                colunas << coluna;
                valores << QLatin1Char(':') + coluna;
            }
            db::Query::run(*remoto, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(','), valores.join(',')),
                           linha);
        }
    }
    // The name must match the DBLINK stored in UNIDADE below and has to be attached before the
    // sending, which otherwise refuses the link as in LinkDeUnidadeRecusado.
    c().attachLink(QStringLiteral("MASTER"), arquivo);
    executa(QStringLiteral("INSERT INTO ZORVA.UNIDADE (ID_UNIDADE, CODIGO_EMPRESA, DBLINK) VALUES (1, 9, 'MASTER')"));
    executa(QStringLiteral("INSERT INTO ZORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, CODIGO_EMPRESA_ORIGEM, "
                           "ID_LOTE_ENTRADA) VALUES (1, 9, 20)"));
    enviar();
    const QString xml = valor(QStringLiteral("SELECT XML_REMESSA FROM ZORVA_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = '100'"));
    // One entry from the local chain and one from the attached unit: the remote data are added to
    // the local ones and do not replace them.
    EXPECT_EQ(xml.count(QStringLiteral("<entrada>")), 2) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<sexo>M</sexo>")));
    // Side 1 takes PESO1, so 110 is written as 110.000 and PESO2's 111 is not used. The remote
    // rows give no finish, which yields the empty acabamento element.
    EXPECT_TRUE(xml.contains(QStringLiteral("<sexo>F</sexo><idBanda>1</idBanda><qtdeDentes>2</qtdeDentes><acabamento/>"
                                            "<pesoCarcacaQuente>110.000</pesoCarcacaQuente>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<razaosocialFrigorifico>FRIGORIFICO UNIDADE 9</razaosocialFrigorifico>")));
    // The punctuation of 22.333.444/0001-55 is removed, leaving 14 digits.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cnpjPropriedade>22333444000155</cnpjPropriedade>")));
}

// The box's deboning consumed lots of an earlier production, which was cut from the quarters.
TEST_F(SafeTrace, ProducaoIntermediaria)
{
    // Starts a chain that is followed backwards: weighing 41 consumed lot 50, lot 50 belongs to
    // production table 60, order 61 of that table was weighed as 62, weighing 62 consumed lot 63,
    // and lot 63 was quartered from slaughter record 23. A missing link would leave the second
    // entry out.
    insere("ZORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 50}, {"ID_PESAGEM_DESOSSA", 41}, {"ID_TABELA_PCP", 60}, {"CODIGO_SIF", "5555"}});
    insere("ZORVA_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 60}, {"ID_FAMILIA", 3}});
    insere("ZORVA_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 61}, {"ID_TABELA_PCP", 60}});
    insere("ZORVA_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 62}, {"ID_ORDEM_PRODUCAO", 61},
                                         {"DATA_MOVIMENTO", QDateTime(QDate(2026, 12, 5), QTime(6, 0))}});
    insere("ZORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 63}, {"ID_PESAGEM_DESOSSA", 62}});
    // Side 2 of the same carcass, so the new entry weighs 128.000 where the fixture's side 1 entry
    // weighs 130.250.
    insere("ZORVA_PCP.QUARTEIO", {{"ID_QUARTEIO", 64}, {"ID_LOTE_ENTRADA", 63}, {"ID_REGISTRO_ABATE", 23}, {"BANDA", 2}});
    insere("ZORVA_FIN.CEP", {{"CEP", "85010-000"}, {"CODIGO_CIDADE", 31}});
    executa(QStringLiteral("UPDATE ZORVA_PEC.PROPRIEDADE_RURAL SET CEP = '85010-000'"));
    executa(QStringLiteral("UPDATE ZORVA_PEC.ORDEM_COMPRA_GADO SET ID_ENTIDADE_PROPRIETARIO = 29"));
    enviar();
    const QString xml = valor(QStringLiteral("SELECT XML_REMESSA FROM ZORVA_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = '100'"));
    EXPECT_EQ(xml.count(QStringLiteral("<entrada>")), 2) << xml.toStdString();
    // The intermediate entry takes its order number from production table 60, not from the
    // fixture's 30.
    EXPECT_TRUE(xml.contains(QStringLiteral("<entrada><codigoArquivo>1</codigoArquivo><numeroPedido>60</numeroPedido>")));
    // Date and lot come from the earlier weighing, 62, and not from weighing 41, which produced
    // the box.
    EXPECT_TRUE(xml.contains(QStringLiteral("<pesoCarcacaQuente>128.000</pesoCarcacaQuente><dataDesossa>")
                             + emUtc(QDateTime(QDate(2026, 12, 5), QTime(6, 0))) + QStringLiteral("</dataDesossa><loteDesossa>62</loteDesossa>")))
        << xml.toStdString();
    // 5555 is set only on lot 50, the lot that the box's deboning consumed; lot 63, further back,
    // has no code.
    EXPECT_TRUE(xml.contains(QStringLiteral("<sifDesossa>5555</sifDesossa>")));
}

TEST_F(SafeTrace, BibliotecaAusente)
{
    // Names a file that was not created in the test's folder. It is set before the sending, so the
    // library cannot be found when it is needed.
    qputenv("ZORVA_SAFETRACE_BIBLIOTECA", pasta.filePath(QStringLiteral("nada.so")).toUtf8());
    EXPECT_EQ(falhaDoEnvio(),
              QStringLiteral("Falha no envio do XML. Erro: DLLSafeTrace não localizada na raiz da aplicação! Por favor verifique."));
    // State P shows that the loading list's row was already stored when the library turned out to
    // be missing.
    EXPECT_EQ(situacao(), QStringLiteral("P"));
    EXPECT_EQ(notificacoes(), 1);
}

// One change to the sending's parameters and the message it must produce.
struct CasoParametro {
    const char* nome;
    const char* sql;
    const char* mensagem; // empty: returns without a word
};

class Parametros : public SafeTrace, public testing::WithParamInterface<CasoParametro> {};

// The parameters are checked before any work: a refusal stores no loading list, writes no notice
// and does not reach the library, unlike the failures in PendenteENotificado.
TEST_P(Parametros, NadaGravado)
{
    executa(QString::fromUtf8(GetParam().sql));
    QString erro;
    try {
        enviar();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(erro, QString::fromUtf8(GetParam().mensagem));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.SAFETRACE")), QStringLiteral("0"));
    EXPECT_EQ(notificacoes(), 0);
    EXPECT_EQ(biblioteca.chamadas(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Parametros,
    testing::Values(CasoParametro{"Desligado", "UPDATE ZORVA_VEN.PARAMETROS SET INTEGRA_SAFE_TRACE = 0", ""},
                    CasoParametro{"SemUrl", "UPDATE ZORVA_VEN.PARAMETROS SET URL_SAFE_TRACE = NULL",
                                  "URL do webservice não está parametrizado!"},
                    CasoParametro{"SemUsuario", "UPDATE ZORVA_VEN.PARAMETROS SET USUARIO_SAFE_TRACE = NULL",
                                  "O Usuário do webservice não está parametrizado!"},
                    CasoParametro{"SemSenha", "UPDATE ZORVA_VEN.PARAMETROS SET SENHA_SAFE_TRACE = NULL",
                                  "A Senha do webservice não está parametrizado!"},
                    CasoParametro{"SemDestinatario", "UPDATE ZORVA_VEN.PARAMETROS SET DESTINATARIO_SAFE_TRACE = NULL",
                                  "O email do destinatário de Notificação em caso de falha de envio/estrutura não está "
                                  "parametrizado!"}),
    test::CaseName());

// A failure at each write of the sending: what the store wrote is undone as a whole, the library
// is not called with a half-stored tree, and a second run stores and sends what an undisturbed
// one does.
class FalhaAoGravar : public SafeTrace, public testing::WithParamInterface<int> {};

// Makes write number GetParam() fail, then sends again without the fault and expects the result of
// a run that was never disturbed.
TEST_P(FalhaAoGravar, RetomadaIgualANormal)
{
    // Notices are left out of the comparison because the failure itself writes one, which is meant
    // to outlast the undone work.
    const QStringList ignorar{QStringLiteral("ZORVA.NOTIFICACAO")};
    const test::Snapshot antes = test::snapshot(c(), ignorar);
    QString erro;
    {
        // The injector's scope ends before the retry, so the second sending runs without it.
        test::FaultInjector falhas(c());
        falhas.failAt(GetParam());
        erro = falhaDoEnvio();
        // A number beyond the last write never triggers the fault, and the checks below would then
        // describe a normal run.
        if (!falhas.fired())
            GTEST_SKIP() << "the sending has fewer writes";
    }
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha no envio do XML. Erro: "))) << erro.toStdString();
    // With no call made, the failure came before the sending and the tables must be as they were.
    // Once the library has been called, the stored rows rightly remain, so there is nothing to
    // compare.
    if (biblioteca.chamadas() == 0) {
        EXPECT_TRUE(test::diff(antes, test::snapshot(c(), ignorar)).isEmpty()) << test::diff(antes, test::snapshot(c(), ignorar)).toStdString();
    }
    const int chamadasAntes = biblioteca.chamadas();
    enviar();
    // Counted from the first attempt: a failure while storing gives 0 + 1 calls, a failure while
    // recording the state after sending gives 1 + 1.
    EXPECT_EQ(biblioteca.chamadas(), chamadasAntes + 1) << "the retry sends the order once";
    // Range excludes its end
    EXPECT_EQ(situacao(), QStringLiteral("E"));
    EXPECT_EQ(valor(QStringLiteral("SELECT XML_REMESSA FROM ZORVA_VEN.SAFETRACE_PEDIDO WHERE SEQUENCIAL_PEDIDO = '100'")),
              QStringLiteral("<?xml version=\"1.0\"?>\r\n") + xmlDoPedido() + QStringLiteral("\r\n"));
    // The retry must not leave a second loading list row, even when the first attempt's row
    // survived.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.SAFETRACE")), QStringLiteral("1"));
}

// The writes: the loading list's row, the order's row (one unit of work), the state after sending.
INSTANTIATE_TEST_SUITE_P(Escritas, FalhaAoGravar, testing::Range(1, 4),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });

} // namespace
} // namespace zorva::integracoes_test
