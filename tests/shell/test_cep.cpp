#include "shell/C_PesquisaGlobal2.h"
#include "shell/IQVDCep.h"
#include "shell/U_CEP.h"

#include "database/TestDatabase.h"
#include "fakes/FakeCep.h"
#include "fakes/FakeSoap.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/ui/Abort.h"

#include <gtest/gtest.h>

using namespace zorva;
using fakes::FakeCep;

namespace {

const fakes::FakeCepEntry kPaulista{"3550308", "01310100", "AVENIDA PAULISTA", "SP", "SAO PAULO", "BELA VISTA"};
const fakes::FakeCepEntry kAugusta{"3550308", "01305000", "RUA AUGUSTA", "SP", "SAO PAULO", "CONSOLACAO"};
const fakes::FakeCepEntry kXV{"4106902", "80020310", "RUA XV DE NOVEMBRO", "PR", "CURITIBA", "CENTRO"};

// Points the service settings at a fake for the life of a test.
class CepSettings {
public:
    explicit CepSettings(const QString& server)
    {
        qputenv("ZORVA_CEP_SERVER", server.toUtf8());
        qputenv("ZORVA_CEP_AUTH_HASH", "hash-da-instalacao");
        qputenv("ZORVA_CEP_INFO", "modulo-cte");
    }
    ~CepSettings()
    {
        for (const char* name : {"ZORVA_CEP_SERVER", "ZORVA_CEP_AUTH_HASH", "ZORVA_CEP_INFO"})
            qunsetenv(name);
    }
};

class CepTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistraIQVDCep(); }

    CepTest()
    {
        for (const auto& entry : {kPaulista, kAugusta, kXV})
            service.add(entry);
    }
    ~CepTest() override { dialog->Free(); }

    int cidades() { return db.count("ZORVA_FIN.CIDADE"); }
    QString logradouro(const QString& cep)
    {
        return db.scalar("select logradouro from ZORVA_FIN.cep where cep = :cep", {{"cep", cep}}).toString();
    }

    test::TestDatabase db;
    test::ScriptedInteraction script;
    FakeCep service;
    CepSettings settings{service.baseUrl()};
    TF_CEP* dialog = new TF_CEP;
};

TEST_F(CepTest, AHitFillsDadosAndCreatesTheCityAndTheCep)
{
    ASSERT_EQ(dialog->Consulta("01310-100"), 0);

    const TDadosCEP& d = dialog->Dados;
    EXPECT_EQ(d.CEP, "01310-100");
    EXPECT_EQ(d.Endereco, "AVENIDA PAULISTA");
    EXPECT_EQ(d.Bairro, "BELA VISTA");
    EXPECT_EQ(d.Municipio, "SAO PAULO");
    EXPECT_EQ(d.UF, "SP");
    EXPECT_EQ(d.CodigoMunicipio, "3550308");
    ASSERT_GT(d.IDCidade, 0);

    const qint64 id = qint64(d.IDCidade);
    EXPECT_EQ(db.count("ZORVA_FIN.CIDADE", "id_cidade = :id and codigo = :id and descricao = 'SAO PAULO' "
                                           "and uf = 'SP' and codigo_municipio_ibge = 3550308", {{"id", id}}), 1);
    EXPECT_EQ(db.count("ZORVA_FIN.CEP", "cep = '01310-100' and logradouro = 'AVENIDA PAULISTA' "
                                        "and bairro = 'BELA VISTA' and codigo_cidade = :id", {{"id", id}}), 1);
}

TEST_F(CepTest, TheRequestCarriesTheSettingsAndTheEightDigitsInOrder)
{
    dialog->Consulta("80020-310");

    const QList<fakes::FakeCepCall> calls = service.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].operation, "ConsultaCep");
    EXPECT_EQ(calls[0].soapAction, "urn:U_QVD-IQVDCep#ConsultaCep");
    EXPECT_EQ(calls[0].argNames, QStringList({"pHashAut", "cep", "pInfo"}));
    EXPECT_EQ(calls[0].args["pHashAut"], "hash-da-instalacao");
    EXPECT_EQ(calls[0].args["cep"], "80020310");
    EXPECT_EQ(calls[0].args["pInfo"], "modulo-cte");
}

TEST_F(CepTest, ACepNotWrittenWithItsHyphenIsRefusedWithoutAskingTheService)
{
    dialog->Dados.Endereco = "anterior";
    for (const char* cep : {"01310100", "01310100 ", "0131-0100", "", "01310-1000", "01310 100"}) {
        SCOPED_TRACE(cep);
        EXPECT_EQ(dialog->Consulta(cep), -1);
    }
    EXPECT_TRUE(service.calls().isEmpty());
    EXPECT_EQ(dialog->Dados.Endereco, "anterior");
}

TEST_F(CepTest, AnEmptyAnswerIsNotFoundAndWritesNothing)
{
    dialog->Dados.Endereco = "anterior";
    EXPECT_EQ(dialog->Consulta("99999-999"), -1);
    EXPECT_EQ(dialog->Dados.Endereco, "");
    EXPECT_EQ(cidades(), 0);
    EXPECT_EQ(db.count("ZORVA_FIN.CEP"), 0);
}

TEST_F(CepTest, EveryFailureOfTheServiceAnswersNineWithoutAMessage)
{
    fakes::FakeAnswer errorPage;
    errorPage.status = 502;
    errorPage.body = "<html><body>Bad gateway</body></html>";
    errorPage.contentType = "text/html";
    fakes::FakeAnswer broken = fakes::soapAnswer("<n1:ConsultaCepResponse><return>");
    fakes::FakeAnswer cut = fakes::soapAnswer("<n1:ConsultaCepResponse xmlns:n1=\"urn:U_QVD-IQVDCep\"/>");
    cut.truncated = true;
    const std::pair<const char*, fakes::FakeAnswer> answers[] = {
        {"fault", fakes::soapFault("soap:Server", "Hash de autenticação inválido")},
        {"error page", errorPage},
        {"malformed", broken},
        {"cut off", cut},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        service.answerWith(answer);
        EXPECT_EQ(dialog->Consulta("01310-100"), 9);
    }
    EXPECT_TRUE(script.prompts().empty());
    EXPECT_EQ(cidades(), 0);
}

TEST(CepUnreachable, AServiceThatCannotBeReachedAnswersNine)
{
    RegistraIQVDCep();
    test::TestDatabase db;
    CepSettings settings("http://127.0.0.1:" + QString::number(fakes::FakeServer::unusedPort()));
    TF_CEP dialog;
    EXPECT_EQ(dialog.Consulta("01310-100"), 9);
}

TEST_F(CepTest, AKnownCityIsReusedAndANewOneIsCreatedOnce)
{
    db.insert("ZORVA_FIN.CIDADE", {{"ID_CIDADE", 77}, {"CODIGO", 5}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}});

    ASSERT_EQ(dialog->Consulta("80020-310"), 0);
    EXPECT_EQ(dialog->Dados.IDCidade, 77);

    ASSERT_EQ(dialog->Consulta("01310-100"), 0);
    const double saoPaulo = dialog->Dados.IDCidade;
    ASSERT_EQ(dialog->Consulta("01305-000"), 0);
    EXPECT_EQ(dialog->Dados.IDCidade, saoPaulo);

    EXPECT_EQ(cidades(), 2);
    EXPECT_EQ(db.count("ZORVA_FIN.CEP"), 3);
}

TEST_F(CepTest, ACepAlreadyInTheTableIsNeverRewritten)
{
    db.insert("ZORVA_FIN.CEP", {{"CEP", "01310-100"}, {"LOGRADOURO", "AV PAULISTA (ANTIGO)"}, {"CODIGO_CIDADE", 1}});

    ASSERT_EQ(dialog->Consulta("01310-100"), 0);

    EXPECT_EQ(dialog->Dados.Endereco, "AVENIDA PAULISTA");
    EXPECT_EQ(logradouro("01310-100"), "AV PAULISTA (ANTIGO)");
    EXPECT_EQ(db.count("ZORVA_FIN.CEP"), 1);
}

TEST_F(CepTest, AFailingSynchronisationAnswersNineAndKeepsWhatWasCopied)
{
    FakeCep semIbge;
    semIbge.add({"", "69900000", "RUA SEM CODIGO", "AC", "RIO BRANCO", "CENTRO"});
    CepSettings other(semIbge.baseUrl());

    EXPECT_EQ(dialog->Consulta("69900-000"), 9);
    EXPECT_EQ(dialog->Dados.Endereco, "RUA SEM CODIGO");
    EXPECT_EQ(db.count("ZORVA_FIN.CEP"), 0);
}

TEST_F(CepTest, TheAddressSearchListsTheHitsInAnswerOrderAndOkLooksTheChosenRowUp)
{
    script.onModal("F_CEP", [](test::FormDriver& f) {
        f.type("edtMunic", "sao paulo");
        f.find<ui::TcxSpinEdit>("spnLimite").setValue(5);
        f.click("B_Localiza");
        auto& grid = f.find<ui::TcxGrid>("cxGrid1");
        ASSERT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.CellText(0, 0), "01310-100");
        EXPECT_EQ(grid.CellText(1, 1), "RUA AUGUSTA");
        EXPECT_EQ(grid.CellText(1, 3), "SAO PAULO");
        EXPECT_EQ(f.form().ActiveControl(), &grid);
        grid.setCurrentIndex(grid.model()->index(1, 0));
        f.click("B_OK");
    });

    EXPECT_EQ(dialog->Pesquisa(), 0);
    EXPECT_EQ(dialog->Dados.CEP, "01305-000");

    const fakes::FakeCepCall search = service.calls().at(0);
    EXPECT_EQ(search.operation, "ConsultaEndereco");
    EXPECT_EQ(search.argNames,
              QStringList({"pHashAut", "endereco", "bairro", "nome_munic", "uf", "limit", "pInfo"}));
    EXPECT_EQ(search.args["nome_munic"], "SAO PAULO");
    EXPECT_EQ(search.args["limit"], "5");
    EXPECT_EQ(service.calls().at(1).args["cep"], "01305000");
}

TEST_F(CepTest, ADoubleClickOrEnterOnARowChoosesIt)
{
    const std::pair<const char*, std::function<void(test::FormDriver&, ui::TcxGrid&)>> ways[] = {
        {"double click", [](test::FormDriver&, ui::TcxGrid& grid) { emit grid.doubleClicked(grid.model()->index(0, 0)); }},
        {"Enter", [](test::FormDriver& f, ui::TcxGrid&) { f.pressKey(Qt::Key_Return); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        script.onModal("F_CEP", [&, &way = way](test::FormDriver& f) {
            f.find<ui::TEdit>("edtUf").clear();
            f.type("edtUf", "pr");
            f.click("B_Localiza");
            way(f, f.find<ui::TcxGrid>("cxGrid1"));
        });
        EXPECT_EQ(dialog->Pesquisa(), 0);
        EXPECT_EQ(dialog->Dados.Municipio, "CURITIBA");
    }
}

TEST_F(CepTest, ASearchNotConfirmedAnswersMinusTwo)
{
    const std::pair<const char*, std::function<void(test::FormDriver&)>> ways[] = {
        {"Cancela", [](test::FormDriver& f) { f.click("B_Cancela"); }},
        {"Esc", [](test::FormDriver& f) {
             f.focus("cxGrid1");
             f.pressKey(Qt::Key_Escape);
         }},
        {"close box", [](test::FormDriver& f) { f.close(); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        script.onModal("F_CEP", [&, &way = way](test::FormDriver& f) {
            f.find<ui::TEdit>("edtEnd").setText("PAULISTA");
            f.click("B_Localiza");
            EXPECT_EQ(f.find<ui::TcxGrid>("cxGrid1").RowCount(), 1);
            way(f);
        });
        EXPECT_EQ(dialog->Pesquisa(), -2);
    }
    EXPECT_EQ(db.count("ZORVA_FIN.CEP"), 0);
}

TEST_F(CepTest, AnAddressWithoutMatchLeavesAnEmptyGrid)
{
    script.onModal("F_CEP", [](test::FormDriver& f) {
        f.type("edtEnd", "paulista");
        f.click("B_Localiza");
        ASSERT_EQ(f.find<ui::TcxGrid>("cxGrid1").RowCount(), 1);
        f.find<ui::TEdit>("edtEnd").clear();
        f.type("edtEnd", "inexistente");
        f.click("Pesquisar1");
        EXPECT_EQ(f.find<ui::TcxGrid>("cxGrid1").RowCount(), 0);
        f.click("B_Cancela");
    });
    EXPECT_EQ(dialog->Pesquisa(), -2);
}

TEST_F(CepTest, AFailingAddressSearchReachesTheErrorDialog)
{
    service.answerWith(fakes::soapFault("soap:Server", "Serviço indisponível"));
    script.onModal("F_CEP", [](test::FormDriver& f) {
        f.click("B_Localiza");
        f.click("B_Cancela");
    });
    script.acknowledge("Serviço indisponível");
    EXPECT_EQ(dialog->Pesquisa(), -2);
}

// The lookup from the configured source. The table holds a city whose code differs from its id.
class PesquisaCepTest : public CepTest {
protected:
    PesquisaCepTest()
    {
        db.insert("ZORVA_FIN.CIDADE", {{"ID_CIDADE", 77}, {"CODIGO", 5}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}});
        db.insert("ZORVA_FIN.CEP", {{"CEP", "80020-310"}, {"LOGRADOURO", "RUA XV"}, {"CODIGO_CIDADE", 77}, {"BAIRRO", "CENTRO"}});
    }
    ~PesquisaCepTest() override
    {
        if (F_PesquisaGlobal2)
            std::exchange(F_PesquisaGlobal2, nullptr)->Free();
    }
    void useService(bool on) { db.insert("ZORVA.CONFIG_ZORVA", {{"UTILIZA_WEBSERVICE_CEP", on ? "1" : "0"}}); }
};

TEST_F(PesquisaCepTest, TheTableSourceReadsTheCepAndItsCity)
{
    useService(false);
    const TEnderecoCEP e = pesquisaCEP(*dialog, "80020-310");
    EXPECT_EQ(e.cep, "80020-310");
    EXPECT_EQ(e.endereco, "RUA XV");
    EXPECT_EQ(e.bairro, "CENTRO");
    EXPECT_EQ(e.cidade, "CURITIBA");
    EXPECT_EQ(e.uf, "PR");
    EXPECT_EQ(e.id_cidade, 77);
    EXPECT_EQ(e.pais, "");
    EXPECT_TRUE(service.calls().isEmpty());
}

TEST_F(PesquisaCepTest, ACepMissingFromTheTableIsInvalidAndLeavesEverythingEmpty)
{
    script.acknowledge("CEP Inválido!!");
    const TEnderecoCEP e = pesquisaCEP(*dialog, "01310-100");
    EXPECT_EQ(e.cep, "");
    EXPECT_EQ(e.endereco, "");
    EXPECT_EQ(e.id_cidade, 0);
    EXPECT_EQ(script.prompts().back().type, ui::mtWarning);
    EXPECT_TRUE(service.calls().isEmpty());
}

TEST_F(PesquisaCepTest, AnEmptyCepIsChosenFromTheTableFirst)
{
    useService(false);
    script.onModal("F_PesquisaGlobal2", [](test::FormDriver& f) {
        auto& grid = f.find<ui::TDBGrid>("DBGrid1");
        ASSERT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(grid.CellText(0, 2), "CURITIBA");
        f.click("B_OK");
    });
    EXPECT_EQ(pesquisaCEP(*dialog, "").endereco, "RUA XV");

    script.onModal("F_PesquisaGlobal2", [](test::FormDriver& f) { f.click("B_Cancela"); });
    EXPECT_EQ(pesquisaCEP(*dialog, "").cep, "");
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(PesquisaCepTest, TheServiceSourceAnswersFromTheDialog)
{
    useService(true);
    const TEnderecoCEP e = pesquisaCEP(*dialog, "01310-100");
    EXPECT_EQ(e.cep, "01310-100");
    EXPECT_EQ(e.endereco, "AVENIDA PAULISTA");
    EXPECT_EQ(e.cidade, "SAO PAULO");
    EXPECT_EQ(e.id_cidade, dialog->Dados.IDCidade);
    EXPECT_GT(e.id_cidade, 0);

    script.onModal("F_CEP", [](test::FormDriver& f) { f.click("B_Cancela"); });
    EXPECT_EQ(pesquisaCEP(*dialog, "").cep, "");
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(PesquisaCepTest, TheServiceSourceEndsTheActionWhenItFindsNothingOrFails)
{
    useService(true);
    script.acknowledge("CEP não encontrado!");
    EXPECT_THROW(pesquisaCEP(*dialog, "99999-999"), ui::Abort);

    service.answerWith(fakes::soapFault("soap:Server", "fora do ar"));
    script.acknowledge("Falha na Comunicação!");
    EXPECT_THROW(pesquisaCEP(*dialog, "01310-100"), ui::Abort);
    for (const test::Prompt& p : script.prompts())
        EXPECT_EQ(p.type, ui::mtError);
}

} // namespace
