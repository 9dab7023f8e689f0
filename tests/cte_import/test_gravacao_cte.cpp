// Staging an import: the parties it registers, the staged rows it writes, and that one import is
// one unit of work, alone among imports made at the same time.
#include "FixtureImportacao.h"

#include "database/FaultInjector.h"
#include "dbside/Database.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "main/TestLocations.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace zorva::cte_import_test {
namespace {

using cte_import::ImportacaoCTe;

// Calls the staging directly, without dialog or review, so the staged rows remain for the tests to
// read. importa() binds a file's content and stages it in the fixture's database. The tests then
// look at the parties through entidade() and at the staged header through the id kept in the
// returned import. Each test starts from a database holding only what registros() put there.
class GravacaoCTe : public ::testing::Test {
protected:
    GravacaoCTe() { registros(db); }

    // Returns the import because its vIdTempCTe is the only key to the rows it staged. A refused
    // file leaves through the exception of ImportaXMLCTe, with no object returned.
    std::unique_ptr<ImportacaoCTe> importa(const QByteArray& conteudo, double empresa = 1)
    {
        auto importacao = vincula(conteudo);
        cte_import::ImportaXMLCTe(*importacao, db, empresa);
        return importacao;
    }

    // Reads one party as column name to text, or an empty map when there is none. The document is
    // compared exactly as stored, so bare digits do not find a punctuated row.
    QMap<QString, QString> entidade(const QString& documento)
    {
        db::Query q(db, QStringLiteral("SELECT * FROM ZORVA_VEN.ENTIDADE WHERE cpf_cnpj = :d"));
        q.bind(QStringLiteral("d"), documento);
        q.exec();
        QMap<QString, QString> linha;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                linha.insert(q.columnName(i), texto(q.value(i)));
        return linha;
    }

    test::TestDatabase db;
};

// Checks the issuer in both tables. The id the database gave the entity is not known beforehand,
// so it is read from the row and expected again as its code and as the transport company's id.
TEST_F(GravacaoCTe, RegistersTheMissingIssuerAsEntityAndTransportCompany)
{
    importa(arquivo(QStringLiteral("cte_rodoviario.xml")));
    const auto emitente = entidade(QStringLiteral("11222333000181"));
    ASSERT_FALSE(emitente.isEmpty());
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QMap<QString, QString> esperado = {
        {"CODIGO_ENTIDADE", emitente.value("ID_ENTIDADE")},
        {"NOME", "TRANSPORTES SERRA ACIMA LTDA"}, {"FANTASIA", "SERRA ACIMA"},
        {"ENDERECO", "RUA DOS CAMINHONEIROS"}, {"NUMERO", "1500"}, {"COMPLEMENTO", "GALPAO 2"},
        {"BAIRRO", "DISTRITO INDUSTRIAL"}, {"CIDADE", "CHAPECO"}, {"CEP", "89809-000"}, {"UF", "SC"},
        {"FONE", "49933001234"}, {"EMAIL", ""}, {"TIPO_ENTIDADE", "J"}, {"RG_INSCRICAO", "255123456"},
        {"APROVACAO", "S"}, {"DATA_CADASTRO", hoje}, {"USUARIO", "DEMO"}, {"ID_PAIS", "1"},
        {"GRAVAR_SENHA_AUTENTICACAO_MAIL", "0"}, {"DOCUMENTO_TEMPORARIO", "0"}, {"SIMPLES_NACIONAL", "0"},
        {"INSCRICAO_MUNICIPAL", ""}, {"NAO_CONTRIBUINTE_ICMS", "0"}, {"IMPORTADO", "1"}, {"PARTE_RELACIONADA", "0"},
        {"ATIVA", "1"}};
    // Compares only the columns listed above; a column not named there is not checked.
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(emitente.value(it.key()), it.value()) << it.key().toStdString();
    db::Query t(db, QStringLiteral("SELECT id_entidade, cgc, inscricao_estadual, razao_social, endereco, cep, numero,\n"
                                   "       uf, telefone, gerar_conhecimento_transporte, placa_veiculo\n"
                                   "  FROM ZORVA_VEN.TRANSPORTADORA"));
    t.exec();
    ASSERT_TRUE(t.next());
    QStringList transportadora;
    for (int i = 0; i < t.columnCount(); ++i)
        transportadora << texto(t.value(i));
    // The company carries the entity's id, so both rows stand for the same party. Joining the
    // values shows a difference in the whole row at once.
    EXPECT_EQ(transportadora.join(u'|'),
              emitente.value("ID_ENTIDADE") +
                  "|11222333000181|255123456|TRANSPORTES SERRA ACIMA LTDA|RUA DOS CAMINHONEIROS|89809-000|1500|SC|"
                  "49933001234|1|AAA 0000");
    EXPECT_FALSE(t.next()) << "only the issuer is a transport company";
}

// The two parties are registered with punctuation while the file gives digits: 22.334.455/0001-86
// has to match 22334455000186. The staged header then carries the ids 500 and 501.
TEST_F(GravacaoCTe, FindsAPartyByTheDigitsOfItsPunctuatedDocument)
{
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
              {{"ID_ENTIDADE", 500}, {"NOME", "COOPEROESTE"}, {"CPF_CNPJ", "22.334.455/0001-86"}});
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
              {{"ID_ENTIDADE", 501}, {"NOME", "TRANSPORTES SERRA ACIMA"}, {"CPF_CNPJ", "11.222.333/0001-81"}});
    const auto importacao = importa(arquivo(QStringLiteral("cte_rodoviario.xml")));
    // A party not recognised would have been registered again under its bare digits.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.ENTIDADE"), QStringLiteral("cpf_cnpj = '22334455000186'")), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.TRANSPORTADORA")), 0) << "a registered issuer gets no transport company";
    const auto linha = linhaTempCte(db, importacao->vIdTempCTe);
    EXPECT_EQ(linha.value("REMETENTE_ID_ENTIDADE"), "500");
    EXPECT_EQ(linha.value("EMITENTE_ID_ENTIDADE"), "501");
    // The new ones: dispatcher, receiver, addressee.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.ENTIDADE")), 5);
}

// Which parties a file registers, with the person type and country each gets.
struct CasoParte {
    // de and para are the replacement made in the file before it is imported. Where both are
    // <xFant> the text stays as it was, since replacing needs something to look for.
    const char* nome;
    const char* arquivo;
    const char* de;
    const char* para;
    const char* documento; // the party looked at
    const char* esperado;  // TIPO_ENTIDADE|ID_PAIS|NOME|EMAIL, or empty when not registered
};

// Takes the parameter through WithParamInterface, as GravacaoCTe is already a Test.
class PartesCTe : public GravacaoCTe, public ::testing::WithParamInterface<CasoParte> {};

// An absent party gives an empty text, which is what the cases expect for a party that must not be
// registered.
TEST_P(PartesCTe, AreRegisteredWithTheirTypeAndCountry)
{
    const CasoParte& caso = GetParam();
    importa(variante(QString::fromLatin1(caso.arquivo), QString::fromUtf8(caso.de), QString::fromUtf8(caso.para)));
    const auto linha = entidade(QString::fromLatin1(caso.documento));
    const QString obtido = linha.isEmpty() ? QString()
                                           : QStringList({linha.value("TIPO_ENTIDADE"), linha.value("ID_PAIS"),
                                                          linha.value("NOME"), linha.value("EMAIL")})
                                                 .join(u'|');
    EXPECT_EQ(obtido.toStdString(), caso.esperado);
}


// Country code 639 leads to ID_PAIS 2, and an address without a country gets 1, the same as code
// 1058. The long name is cut inside its eighth word: 7 x 13 + 8 = 99 characters, or 100 with the
// blank the element starts with; the double blanks inside stay. A payer without a name is not
// registered at all.
INSTANTIATE_TEST_SUITE_P(
    Partes, PartesCTe,
    ::testing::Values(
        CasoParte{"remetente_pessoa_fisica", "cte_pessoa_fisica.xml", "<xFant>", "<xFant>", "12345678909",
                  "F|1|COOPERATIVA AGROINDUSTRIAL OESTE|fiscal@cooperoeste.example"},
        CasoParte{"destinatario_pessoa_fisica", "cte_pessoa_fisica.xml", "<xFant>", "<xFant>", "98765432100",
                  "F|1|ATACADISTA PAULISTA LTDA|"},
        CasoParte{"pais_pelo_codigo", "cte_toma4.xml", "<cPais>1058</cPais><xPais>BRASIL</xPais></enderDest>",
                  "<cPais>639</cPais><xPais>ARGENTINA</xPais></enderDest>", "55667788000186",
                  "J|2|ATACADISTA PAULISTA LTDA|"},
        CasoParte{"sem_pais", "cte_toma4.xml", "<cPais>1058</cPais><xPais>BRASIL</xPais></enderDest>", "</enderDest>",
                  "55667788000186", "J|1|ATACADISTA PAULISTA LTDA|"},
        CasoParte{"tomador_proprio", "cte_toma4.xml", "<xFant>", "<xFant>", "66778899000186",
                  "J|1|DISTRIBUIDORA LITORAL LTDA|financeiro@distrilitoral.example"},
        CasoParte{"nome_longo", "cte_toma4.xml", "<xNome>DISTRIBUIDORA LITORAL LTDA</xNome>",
                  "<xNome> transportes  transportes  transportes  transportes  transportes  transportes  transportes  "
                  "transportes  transportes  transportes </xNome>",
                  "66778899000186",
                  "J|1|TRANSPORTES  TRANSPORTES  TRANSPORTES  TRANSPORTES  TRANSPORTES  TRANSPORTES  TRANSPORTES  "
                  "TRANSPOR|financeiro@distrilitoral.example"},
        CasoParte{"nome_com_acentos", "cte_toma4.xml", "<xNome>DISTRIBUIDORA LITORAL LTDA</xNome>",
                  "<xNome>  Distribuidora São João Ltda </xNome>", "66778899000186",
                  "J|1|DISTRIBUIDORA SÃO JOÃO LTDA|financeiro@distrilitoral.example"},
        CasoParte{"tomador_sem_nome", "cte_toma4.xml", "<xNome>DISTRIBUIDORA LITORAL LTDA</xNome>", "", "66778899000186",
                  ""},
        CasoParte{"sem_expedidor", "cte_toma4.xml", "<xFant>", "<xFant>", "33445566000186", ""}),
    test::CaseName());

// The staged rows of three files, column by column, against the golden files in golden/.
QString linhasGravadas(db::Connection& c, qint64 idTempCte)
{
    // Builds the text compared with the golden file: first the header, one column=value per line
    // in the map's key order, then one line for each cargo row and each document row with the
    // columns in table order.
    QStringList linhas;
    const auto cabecalho = linhaTempCte(c, idTempCte);
    for (auto it = cabecalho.begin(); it != cabecalho.end(); ++it)
        linhas << it.key() + u'=' + it.value();
    for (const char* tabela : {"TEMP_CTE_CARGA", "TEMP_CTE_DOCUMENTO"}) {
        // Without an order the database may return the rows in any sequence, and the comparison by
        // line needs a fixed one.
        db::Query q(c, QStringLiteral("SELECT * FROM ZORVA_FIS.%1 WHERE id_temp_cte = :id ORDER BY 1")
                           .arg(QLatin1String(tabela)));
        q.bind(QStringLiteral("id"), idTempCte);
        q.exec();
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.columnCount(); ++i)
                valores << q.columnName(i) + u'=' + texto(q.value(i));
            linhas << QLatin1String(tabela) + u' ' + valores.join(u' ');
        }
    }
    return linhas.join(u'\n') + u'\n';
}

class StagingGolden : public GravacaoCTe, public ::testing::WithParamInterface<const char*> {};

// Any change to a staged column shows up as a differing line. The rows are written out with their
// generated ids as well, which repeat because each case starts from a new database.
TEST_P(StagingGolden, WritesTheRowsOfTheGoldenFile)
{
    const QString nome = QString::fromLatin1(GetParam());
    const auto importacao = importa(arquivo(nome + QStringLiteral(".xml")));
    const QString obtido = linhasGravadas(db, importacao->vIdTempCTe);
    QFile golden(zorva::test::location("CTE_IMPORT_GOLDEN_DIR") + '/' + nome + QStringLiteral(".txt"));
    // A golden file is written only when it is missing and the variable is set, so an existing one
    // is never overwritten; to renew it, delete it first. The case then counts as skipped, because
    // comparing the output with itself would prove nothing.
    if (!golden.exists() && qEnvironmentVariableIsSet("ZORVA_WRITE_GOLDEN")) {
        QDir().mkpath(zorva::test::location("CTE_IMPORT_GOLDEN_DIR"));
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(obtido.toUtf8());
        GTEST_SKIP() << "golden file written";
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    const QStringList esperadas = QString::fromUtf8(golden.readAll()).split(u'\n');
    const QStringList obtidas = obtido.split(u'\n');
    // Runs to the end of the longer text. value() gives an empty string past the end, so missing
    // and surplus lines are reported instead of read out of range.
    for (qsizetype i = 0; i < std::max(esperadas.size(), obtidas.size()); ++i)
        EXPECT_EQ(obtidas.value(i).toStdString(), esperadas.value(i).toStdString()) << "line " << i + 1;
}

// The file names serve as test names, which may hold only letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Arquivos, StagingGolden,
                         ::testing::Values("cte_rodoviario", "cte_toma4", "cte_pessoa_fisica"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The staged header is as wide as the cut of each text: what the layout allows is stored whole.
TEST_F(GravacaoCTe, EachTextColumnIsAsWideAsItsCut)
{
    // No import is needed: the query is run for its column descriptions, and these exist for an
    // empty result too.
    db::Query q(db, QStringLiteral("SELECT * FROM ZORVA_FIS.TEMP_CTE"));
    q.exec();
    for (const auto& coluna : cte_import::ColunasTempCTe()) {
        const int i = q.columnIndex(QLatin1String(coluna.coluna));
        ASSERT_GE(i, 0) << coluna.coluna;
        // A width of zero marks a column without a cut, and there is nothing to compare for it.
        if (coluna.largura > 0) {
            EXPECT_EQ(q.columnSize(i), coluna.largura) << coluna.coluna;
        }
    }
}

// Three kinds of bad value: an amount that is no number, a required element that is missing, and
// the hour 25. The cases share one database, so each takes its own snapshot first.
TEST_F(GravacaoCTe, BadValuesOfTheHeaderEndTheImportWithNothingOfItLeft)
{
    for (const auto& [de, para, elemento] :
         std::vector<std::tuple<QString, QString, QString>>{
             {"<vTPrest>1500.50</vTPrest>", "<vTPrest>abc</vTPrest>", "cteProc/CTe/infCte/vPrest/vTPrest"},
             {"<nCT>1234</nCT>", "", "cteProc/CTe/infCte/ide/nCT"},
             {"<dhRecbto>2017-03-15T10:21:05-03:00</dhRecbto>", "<dhRecbto>2017-03-15T25:21:05</dhRecbto>",
              "cteProc/protCTe/infProt/dhRecbto"}}) {
        const auto antes = test::snapshot(db);
        auto importacao = vincula(variante(QStringLiteral("cte_rodoviario.xml"), de, para));
        // An import that goes through is reported by ADD_FAILURE. The catch takes only the
        // import's own error type; any other exception escapes and fails the test. The message has
        // to name the element's full path, even when the element is absent.
        try {
            cte_import::ImportaXMLCTe(*importacao, db, 1);
            ADD_FAILURE() << "imported with " << para.toStdString();
        } catch (const cte_import::ErroImportacaoCTe& e) {
            EXPECT_TRUE(e.mensagem().contains(elemento)) << e.mensagem().toStdString();
        }
        // The error comes after the import has begun, so this also covers parties registered
        // before the bad value was met.
        const auto depois = test::snapshot(db);
        EXPECT_TRUE(test::diff(antes, depois).isEmpty()) << test::diff(antes, depois).toStdString();
    }
}

// Every write of an import, failing in turn: nothing of the import stays, and importing again
// stores what an undisturbed import stores.
TEST(FalhasImportacaoCTe, AnyWriteFailingLeavesNothingAndARetryStoresTheSame)
{
    const QByteArray conteudo = arquivo(QStringLiteral("cte_rodoviario.xml"));
    test::Snapshot semFalha;
    // Set by the undisturbed run in the block below, which counts the writes and keeps the
    // resulting snapshot. Its database is gone before the failing runs start.
    int pontos = 0;
    {
        test::TestDatabase db;
        registros(db);
        test::FaultInjector falhas(db);
        auto importacao = vincula(conteudo);
        cte_import::ImportaXMLCTe(*importacao, db, 1);
        // Read from an injector that was never told to fail, so it only counts.
        pontos = falhas.writes();
        semFalha = test::snapshot(db);
    }
    // Five parties and the issuer's transport company; the header, three cargo rows, three
    // document rows.
    ASSERT_EQ(pontos, 13);
    // Writes are counted from 1. Each failing point gets a new database, so one round cannot hide
    // or cause a difference in the next.
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE("write " + std::to_string(ponto));
        test::TestDatabase db;
        registros(db);
        // Taken after registros(), so its rows are not mistaken for leftovers of the import.
        const auto antes = test::snapshot(db);
        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        auto importacao = vincula(conteudo);
        EXPECT_ANY_THROW(cte_import::ImportaXMLCTe(*importacao, db, 1));
        // Shows that the chosen write was really reached, and that the exception did not come from
        // somewhere before it.
        EXPECT_TRUE(falhas.fired());
        const QString sobra = test::diff(antes, test::snapshot(db));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
        // Without this the injector would still be armed during the retry.
        falhas.clear();
        // The retry binds the content afresh and does not reuse the object of the failed run.
        auto novamente = vincula(conteudo);
        cte_import::ImportaXMLCTe(*novamente, db, 1);
        // A retry in the same database has to end exactly where the undisturbed import ended.
        const QString diferenca = test::diff(semFalha, test::snapshot(db));
        EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
    }
}

// Two workstations importing files that name the same new party at the same moment: the party is
// registered once, and each import keeps its own staged rows.
TEST(ImportacoesSimultaneas, RegisterANewPartyOnceAndKeepTheirOwnRows)
{
    // The database lies in a file here, as two sessions have to work on the same one.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto primeira = dbside::createDatabase(pasta.filePath(QStringLiteral("zorva.db")));
    // Each thread gets its own session, as two workstations would.
    const auto segunda = primeira->openSession();
    const QByteArray conteudo = arquivo(QStringLiteral("cte_pessoa_fisica.xml"));
    const int vezes = 5;
    // Exceptions are caught and kept as text, because one leaving the function of a std::thread
    // ends the whole process. The ids gathered up to that point remain.
    auto importa = [&](db::Connection& c, std::vector<qint64>& ids, QString& erro) {
        try {
            for (int i = 0; i < vezes; ++i) {
                auto importacao = vincula(conteudo);
                cte_import::ImportaXMLCTe(*importacao, c, 1);
                ids.push_back(importacao->vIdTempCTe);
            }
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    };
    // One list and one error text per thread, so the threads share no variable they write to.
    std::vector<qint64> daPrimeira;
    std::vector<qint64> daSegunda;
    QString erroPrimeira;
    QString erroSegunda;
    std::thread outra([&] { importa(*segunda, daSegunda, erroSegunda); });
    // The main thread is the second workstation, running while the other thread works.
    importa(*primeira, daPrimeira, erroPrimeira);
    // Only after the join may the other thread's ids and error text be read.
    outra.join();
    EXPECT_TRUE(erroPrimeira.isEmpty()) << erroPrimeira.toStdString();
    EXPECT_TRUE(erroSegunda.isEmpty()) << erroSegunda.toStdString();
    // Ten imports name this party, and whichever comes first registers it; the others have to find
    // that row even when it was committed a moment ago.
    EXPECT_EQ(db::Query::scalar(*primeira, QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ENTIDADE "
                                                          "WHERE cpf_cnpj = '98765432100'"))
                  .toInt(),
              1);
    std::vector<qint64> todos = daPrimeira;
    todos.insert(todos.end(), daSegunda.begin(), daSegunda.end());
    // 2 x 5 = 10 ids, so no import was lost on either side.
    ASSERT_EQ(todos.size(), size_t(2 * vezes));
    for (const qint64 id : todos) {
        // The file has one document, so a second row under the same id would belong to another
        // import.
        EXPECT_EQ(db::Query::scalar(*primeira, QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.TEMP_CTE_DOCUMENTO "
                                                              "WHERE id_temp_cte = :id"),
                                    {{QStringLiteral("id"), id}})
                      .toInt(),
                  1)
            << id;
        EXPECT_EQ(linhaTempCte(*primeira, id).value("NUMERO_DOCUMENTO"), "1234");
    }
    // unique() only finds neighbours that are equal, hence the sort. If it returns the end, all
    // ten ids differ.
    std::sort(todos.begin(), todos.end());
    EXPECT_EQ(std::unique(todos.begin(), todos.end()), todos.end());
}

} // namespace
} // namespace zorva::cte_import_test
