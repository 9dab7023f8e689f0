// The address of each party: the address type and what it shows and clears, the delivery places
// of the party's entity (a new one typed by CEP for a client) and its rural properties.
#include "test_editor_fixture.h"

#include "cte/U_CteApoio.h"
#include "shell/IQVDCep.h"
#include "fakes/FakeCep.h"
#include "fakes/FakeSoap.h"

namespace zorva::cte_test {
namespace {

class Enderecos : public Editor {
protected:
    qint64 localEntrega201()
    {
        return db.scalar(QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA FROM ZORVA_FIN.LOCAL_ENTREGA "
                                        "WHERE CODIGO_CLIENTE = 201"))
            .toLongLong();
    }
    void cliente(qint64 entidade)
    {
        db.insert(QStringLiteral("ZORVA_VEN.RELACIONAMENTO_ENTIDADE"),
                  {{"ID_ENTIDADE", entidade}, {"ID_TIPO_ENTIDADE", 1}});
    }
    static bool mostra(const QWidget* controle) { return !controle->isHidden(); }
};

TEST_F(Enderecos, EachAddressTypeShowsItsPanelAndAChosenPlaceBringsItsAddress)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsDestinatario);
        EXPECT_FALSE(mostra(e.pnlLocalEntregaDEST));

        f.choose(QStringLiteral("rdgDestinatarioEndTipo"), QStringLiteral("Local Entrega"));
        EXPECT_EQ(valor("DESTINATARIO_TIPO_ENDERECO").toInt(), 1);
        EXPECT_TRUE(mostra(e.pnlLocalEntregaDEST));
        EXPECT_FALSE(mostra(e.pnlDestinatarioLocalPropriedade));
        EXPECT_EQ(e.DBLookupComboBox2->itemText(0), QStringLiteral("NOVO LOCAL ..."));
        f.choose(QStringLiteral("DBLookupComboBox2"), QStringLiteral("CASCAVEL"));
        EXPECT_EQ(valor("DESTINATARIO_ID_LOCAL_ENTREGA").toLongLong(), localEntrega201());
        EXPECT_EQ(valor("DESTINATARIO_LOGRADOURO").toString(), QStringLiteral("RUA PARANÁ"));
        EXPECT_EQ(valor("DESTINATARIO_CIDADE").toString(), QStringLiteral("CASCAVEL"));

        f.choose(QStringLiteral("rdgDestinatarioEndTipo"), QStringLiteral("Propriedade Rural"));
        EXPECT_EQ(valor("DESTINATARIO_TIPO_ENDERECO").toInt(), 2);
        EXPECT_TRUE(valor("DESTINATARIO_ID_LOCAL_ENTREGA").isNull());
        EXPECT_FALSE(mostra(e.pnlLocalEntregaDEST));
        EXPECT_TRUE(mostra(e.pnlDestinatarioLocalPropriedade));
        EXPECT_EQ(e.lblDestinatarioLocalPropriedade->Caption(), QStringLiteral("Propriedade"));
        EXPECT_EQ(e.edtDestinatarioLocalPropriedade->DataField(), QStringLiteral("DESTINATARIO_ID_PROPRIEDADE"));

        f.choose(QStringLiteral("rdgDestinatarioEndTipo"), QStringLiteral("Principal"));
        EXPECT_EQ(valor("DESTINATARIO_TIPO_ENDERECO").toInt(), 0);
        EXPECT_TRUE(valor("DESTINATARIO_ID_LOCAL_ENTREGA").isNull());
        EXPECT_TRUE(valor("DESTINATARIO_ID_PROPRIEDADE").isNull());
        EXPECT_FALSE(mostra(e.pnlLocalEntregaDEST));
        EXPECT_FALSE(mostra(e.pnlDestinatarioLocalPropriedade));
        EXPECT_EQ(valor("DESTINATARIO_LOGRADOURO").toString(), QStringLiteral("RUA XV DE NOVEMBRO"));
        EXPECT_EQ(valor("DESTINATARIO_CIDADE").toString(), QStringLiteral("CURITIBA"));
        descarta(f);
    });
}

TEST_F(Enderecos, ARuralPropertyTypedByCodeBringsItsAddress)
{
    cte(9001);
    dbside::pkg_cte::atualizarParte(db, 9001, dbside::pkg_cte::Parte::Recebedor, 203);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsRecebedor);
        f.choose(QStringLiteral("rdgRecebedorEndTipo"), QStringLiteral("Propriedade Rural"));
        EXPECT_TRUE(f.focus(QStringLiteral("edtRecebedorLocalPropriedade")));
        define("RECEBEDOR_ID_PROPRIEDADE", 1);
        EXPECT_TRUE(f.focus(QStringLiteral("edtRecebedorEntidade")));
        EXPECT_EQ(valor("RECEBEDOR_ENDERECO").toString(), QStringLiteral("ESTRADA GERAL KM 12"));
        EXPECT_EQ(valor("RECEBEDOR_CIDADE").toString(), QStringLiteral("CASCAVEL"));
        EXPECT_EQ(valor("RECEBEDOR_ID_PROPRIEDADE").toLongLong(), 1);
        descarta(f);
    });
}

TEST_F(Enderecos, APlaceSearchWithoutTheEntityAsksForTheParty)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        const std::pair<void (TF_CteDetalhe::*)(QObject*), const char*> casos[] = {
            {&TF_CteDetalhe::SpeedButton2Click, "ATENÇÃO: Informe um Expedidor para poder escolher o endereço!"},
            {&TF_CteDetalhe::SpeedButton1Click, "ATENÇÃO: Informe um Recebedor para poder escolher o endereço!"},
            {&TF_CteDetalhe::btnPesquisaTomadorLocalPropriedadeClick,
             "ATENÇÃO: Informe um Tomador para poder escolher o endereço!"}};
        for (const auto& [pesquisa, mensagem] : casos) {
            script.acknowledge(QString::fromUtf8(mensagem));
            (e.*pesquisa)(nullptr);
            EXPECT_EQ(script.prompts().back().text, QString::fromUtf8(mensagem));
            EXPECT_EQ(script.prompts().back().type, ui::mtInformation);
        }
        f.click(QStringLiteral("B_Sair"));
    });
}

// Only a client's party may get a new delivery place: its CEP and number open for typing and the
// CEP brings the address from the CEP table.
TEST_F(Enderecos, ANewDeliveryPlaceOfAClientIsTypedByCep)
{
    struct Caso {
        bool cliente;
        qint64 id;
    };
    for (const Caso& caso : {Caso{true, 9001}, Caso{false, 9002}}) {
        SCOPED_TRACE(caso.cliente ? "client" : "not a client");
        cte(caso.id);
        db.exec(QStringLiteral("DELETE FROM ZORVA_VEN.RELACIONAMENTO_ENTIDADE"));
        if (caso.cliente)
            cliente(201);
        altera(caso.id, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.tbsDestinatario);
            f.choose(QStringLiteral("rdgDestinatarioEndTipo"), QStringLiteral("Local Entrega"));
            f.choose(QStringLiteral("DBLookupComboBox2"), QStringLiteral("NOVO LOCAL ..."));
            EXPECT_EQ(valor("DESTINATARIO_ID_LOCAL_ENTREGA").toLongLong(), 0);
            EXPECT_FALSE(valor("DESTINATARIO_ID_LOCAL_ENTREGA").isNull());
            EXPECT_EQ(e.edtDestinatarioCep->ReadOnly(), !caso.cliente);
            EXPECT_EQ(e.edtDestinatarioNumero->ReadOnly(), !caso.cliente);
            EXPECT_EQ(mostra(e.btnCepDest), caso.cliente);
            EXPECT_EQ(CorFonte(e.edtDestinatarioCep), caso.cliente ? ui::clBlack : ui::clNavy);
            if (!caso.cliente) {
                EXPECT_EQ(valor("DESTINATARIO_LOGRADOURO").toString(), QStringLiteral("RUA XV DE NOVEMBRO"));
                descarta(f);
                return;
            }
            for (const char* coluna : {"DESTINATARIO_CEP", "DESTINATARIO_LOGRADOURO", "DESTINATARIO_NUMERO",
                                       "DESTINATARIO_CIDADE", "DESTINATARIO_UF", "DESTINATARIO_BAIRRO",
                                       "DESTINATARIO_PAIS"})
                EXPECT_TRUE(valor(coluna).toString().isEmpty()) << coluna;

            EXPECT_TRUE(f.focus(QStringLiteral("edtDestinatarioCep")));
            define("DESTINATARIO_CEP", QStringLiteral("80010-000"));
            EXPECT_TRUE(f.focus(QStringLiteral("edtDestinatarioNumero")));
            EXPECT_EQ(valor("DESTINATARIO_CIDADE").toString(), QStringLiteral("CURITIBA"));
            EXPECT_EQ(valor("DESTINATARIO_UF").toString(), QStringLiteral("PR"));
            EXPECT_EQ(valor("DESTINATARIO_LOGRADOURO").toString(), QStringLiteral("CENTRO"));
            EXPECT_EQ(valor("DESTINATARIO_CEP").toString(), QStringLiteral("80010-000"));

            EXPECT_TRUE(f.focus(QStringLiteral("edtDestinatarioCep")));
            define("DESTINATARIO_CEP", QStringLiteral("12345-678"));
            script.acknowledge(QStringLiteral("CEP Inválido!!"));
            EXPECT_TRUE(f.focus(QStringLiteral("edtDestinatarioNumero")));
            for (const char* coluna : {"DESTINATARIO_CEP", "DESTINATARIO_LOGRADOURO", "DESTINATARIO_CIDADE",
                                       "DESTINATARIO_UF", "DESTINATARIO_BAIRRO"})
                EXPECT_TRUE(valor(coluna).toString().isEmpty()) << coluna;
            descarta(f);
        });
    }
}

// A new place typed for the receiver moves the route's end; one typed for the addressee does not.
TEST_F(Enderecos, OnlyTheReceiversAndShippersNewPlaceRecomputesTheRoute)
{
    struct Caso {
        const char* parte;
        ui::TTabSheet* TF_CteDetalhe::*aba;
        const char* tipo;
        const char* lista;
        const char* cep;
        const char* numero;
        const char* coluna;
        QVariant rota;
    };
    const Caso casos[] = {
        {"receiver", &TF_CteDetalhe::tbsRecebedor, "rdgRecebedorEndTipo", "DBLookupComboBox4", "edtRecebedorCEP",
         "edtRecebedorNumero", "RECEBEDOR_CEP", 1},
        {"addressee", &TF_CteDetalhe::tbsDestinatario, "rdgDestinatarioEndTipo", "DBLookupComboBox2",
         "edtDestinatarioCep", "edtDestinatarioNumero", "DESTINATARIO_CEP", QVariant()},
    };
    cliente(201);
    qint64 id = 9001;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.parte);
        cte(id, {{"ID_ROTA_TRANSPORTADORA", QVariant()}});
        dbside::pkg_cte::atualizarParte(db, id, dbside::pkg_cte::Parte::Recebedor, 201);
        altera(id++, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.*caso.aba);
            f.choose(QLatin1String(caso.tipo), QStringLiteral("Local Entrega"));
            f.choose(QLatin1String(caso.lista), QStringLiteral("NOVO LOCAL ..."));
            EXPECT_TRUE(f.focus(QLatin1String(caso.cep)));
            define(caso.coluna, QStringLiteral("80010-000"));
            EXPECT_TRUE(f.focus(QLatin1String(caso.numero)));
            EXPECT_EQ(valor("ID_ROTA_TRANSPORTADORA"), caso.rota);
            descarta(f);
        });
    }
}

// The pick-up address of the addressee's second page, with the editor's postal-code dialog asking
// the fake service.
class Retirada : public Enderecos {
protected:
    void SetUp() override
    {
        Enderecos::SetUp();
        RegistraIQVDCep();
        servico.add({"4106902", "80020310", "RUA XV DE NOVEMBRO", "PR", "CURITIBA", "CENTRO"});
        qputenv("ZORVA_CEP_SERVER", servico.baseUrl().toUtf8());
        qputenv("ZORVA_CEP_AUTH_HASH", "hash-da-instalacao");
        qputenv("ZORVA_CEP_INFO", "modulo-cte");
    }
    void TearDown() override
    {
        for (const char* nome : {"ZORVA_CEP_SERVER", "ZORVA_CEP_AUTH_HASH", "ZORVA_CEP_INFO"})
            qunsetenv(nome);
        Enderecos::TearDown();
    }
    // The CT-e with a pick-up address, its page showing.
    void comRetirada(const std::function<void(FormDriver&, TF_CteDetalhe&)>& passos)
    {
        cte(9001, {{"RETIRADA_DIFERENTE", 1}, {"RETIRADA_CNPJ", "44.556.677/0001-86"},
                   {"RETIRADA_RAZAO_SOCIAL", "GALPÃO NORTE"}, {"RETIRADA_ENDERECO", "RUA UM"}, {"RETIRADA_NUMERO", "7"},
                   {"RETIRADA_BAIRRO", "CENTRO"}, {"RETIRADA_CIDADE", "JOINVILLE"}, {"RETIRADA_UF", "SC"},
                   {"RETIRADA_CEP", "89201-000"}, {"RETIRADA_CIDADE_COD_IBGE", "4209102"}});
        altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.tbsDestinatario);
            escolhe(e.pcDestinatario, e.tbsLocalEntregaDestinatario);
            passos(f, e);
            descarta(f);
        });
    }
    QString retirada() const
    {
        QStringList valores;
        for (const char* coluna : {"RETIRADA_CNPJ", "RETIRADA_RAZAO_SOCIAL", "RETIRADA_ENDERECO", "RETIRADA_NUMERO",
                                   "RETIRADA_BAIRRO", "RETIRADA_CIDADE", "RETIRADA_UF", "RETIRADA_CEP",
                                   "RETIRADA_CIDADE_COD_IBGE"})
            valores << valor(coluna).toString();
        return valores.join(u'|');
    }
    fakes::FakeCep servico;
};

TEST_F(Retirada, TheTickOpensThePickupAddressAndClearingItEmptiesAllButTheCityCode)
{
    comRetirada([&](FormDriver& f, TF_CteDetalhe& e) {
        EXPECT_FALSE(e.EdtRetiradaCEP->ReadOnly());
        EXPECT_EQ(e.edtRetiradaRazaoSocial->Color(), ui::clWindow);
        EXPECT_FALSE(e.edtRetiradaCidade->isEnabled());
        EXPECT_TRUE(e.edtRetiradaUF->ReadOnly());
        EXPECT_TRUE(e.sbPesquisaCEP->isEnabled());

        f.click(QStringLiteral("chkRetiradaDiferente"));
        EXPECT_EQ(valor("RETIRADA_DIFERENTE").toInt(), 0);
        EXPECT_EQ(retirada(), QStringLiteral("||||||||4209102"));
        EXPECT_TRUE(e.EdtRetiradaCEP->ReadOnly());
        EXPECT_EQ(e.edtRetiradaRazaoSocial->Color(), ui::clMenu);
        EXPECT_FALSE(e.sbPesquisaCEP->isEnabled());
    });
}

TEST_F(Retirada, LeavingThePickupCepFillsTheAddressOrKeepsTheFocusWithTheError)
{
    struct Caso {
        const char* cep;
        std::optional<fakes::FakeAnswer> resposta;
        QString erro;
        const char* esperado;
    };
    const Caso casos[] = {
        {"80020-310", {}, {}, "44.556.677/0001-86|GALPÃO NORTE|RUA XV DE NOVEMBRO|7|CENTRO|CURITIBA|PR|80020-310|4106902"},
        {"-", {}, {}, "44.556.677/0001-86|GALPÃO NORTE|RUA UM|7|CENTRO|JOINVILLE|SC|-|4209102"},
        {"99999-999", {}, QStringLiteral("CEP não encontrado!"),
         "44.556.677/0001-86|GALPÃO NORTE|RUA UM|7|CENTRO|JOINVILLE|SC|99999-999|4209102"},
        {"80020-310", fakes::soapFault("soap:Server", "fora do ar"), QStringLiteral("Falha na Comunicação!"),
         "44.556.677/0001-86|GALPÃO NORTE|RUA UM|7|CENTRO|JOINVILLE|SC|80020-310|4209102"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cep);
        if (caso.resposta)
            servico.answerWith(*caso.resposta);
        const qsizetype chamadas = servico.calls().size();
        comRetirada([&](FormDriver& f, TF_CteDetalhe& e) {
            EXPECT_TRUE(f.focus(QStringLiteral("EdtRetiradaCEP")));
            define("RETIRADA_CEP", QLatin1String(caso.cep));
            if (!caso.erro.isEmpty())
                script.acknowledge(caso.erro);
            EXPECT_EQ(f.focus(QStringLiteral("edtRetiradaRazaoSocial")), caso.erro.isEmpty());
            EXPECT_EQ(retirada(), QString::fromUtf8(caso.esperado));
            if (QLatin1String(caso.cep) == QLatin1String("-")) {
                EXPECT_EQ(servico.calls().size(), chamadas);
            }
            if (!caso.erro.isEmpty()) {
                EXPECT_EQ(script.prompts().back().type, ui::mtError);
                EXPECT_EQ(e.ActiveControl(), e.EdtRetiradaCEP);
                // Leaving the editor checks the CEP again: an empty one lets it go.
                define("RETIRADA_CEP", QVariant());
            }
        });
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE WHERE ID_CTE = 9001"));
    }
}

} // namespace
} // namespace zorva::cte_test
