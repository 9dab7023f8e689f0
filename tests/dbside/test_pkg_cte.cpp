// The CT-e package's captions, release, route, party data and receivable titles, called the way
// the CT-e screens call them.
#include "pkg_cte_fixture.h"

#include "platform/db/DbError.h"

namespace zorva::dbside::pkg_cte_test {
namespace {

using Captions = PkgCteTest;

TEST_F(Captions, StateAndEmissionModeOfTheList)
{
    const std::vector<std::pair<QVariant, std::string>> states = {
        {QStringLiteral("D"), "Digitação"}, {QVariant(), "Digitação"},  {QStringLiteral("P"), "Processamento"},
        {QStringLiteral("A"), "Autorizado"}, {QStringLiteral("C"), "Cancelado"}, {QStringLiteral("G"), "Denegado"},
        {QStringLiteral("X"), "<null>"},
    };
    for (const auto& [letter, caption] : states) {
        EXPECT_EQ(text(db.scalar(QStringLiteral("SELECT ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO(:s) FROM DUAL"), {{"s", letter}})),
                  caption) << text(letter);
    }
    const std::vector<std::pair<int, std::string>> modes = {{1, "Normal"}, {5, "FS-DA"}, {7, "SVC-RS"}, {2, "<null>"}};
    for (const auto& [code, caption] : modes) {
        EXPECT_EQ(text(db.scalar(QStringLiteral("SELECT ZORVA_FIS.PKG_CTE.DESCRICAO_FORMA_EMISSAO(:f) FROM DUAL"), {{"f", code}})),
                  caption) << code;
    }
}

TEST_F(Captions, StateBoxesGetCaptionAndADistinctColour)
{
    std::set<std::string> colours;
    for (const auto& [letter, caption] : std::vector<std::pair<QString, std::string>>{
             {"D", "Digitação"}, {"A", "Autorizado"}, {"C", "Cancelado"}, {"G", "Denegado"}}) {
        db::Query q(db, QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.DESCRICAO_SITUACAO_TELAS(:SITUACAO, :COR_LABEL); END;"));
        q.bind(QStringLiteral("SITUACAO"), letter);
        q.exec();
        EXPECT_EQ(text(q.boundValue(QStringLiteral("SITUACAO"))), caption);
        const std::string colour = text(q.boundValue(QStringLiteral("COR_LABEL")));
        EXPECT_EQ(colour.rfind("cl", 0), 0u) << colour;
        colours.insert(colour);
    }
    EXPECT_EQ(colours.size(), 4u) << "the console tells the rows of each box apart by colour";
}

TEST_F(Captions, EquipmentDescription)
{
    db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"), {{"CODIGO_EQUIPAMENTO", 7}, {"DESCRICAO", "CAVALO VOLVO FH 540"}, {"NUMERO_PLACA", "ABC1D23"}});
    db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"), {{"CODIGO_EQUIPAMENTO", 8}, {"DESCRICAO", "CARRETA GRANELEIRA"}});
    const std::vector<std::pair<QVariant, std::string>> cases = {
        {7, "CAVALO VOLVO FH 540 - ABC1D23"}, {8, "CARRETA GRANELEIRA"}, {9, "<null>"}, {QVariant(), "<null>"}};
    for (const auto& [code, description] : cases) {
        EXPECT_EQ(text(db.scalar(QStringLiteral("SELECT ZORVA_FRO.DESCRICAO_EQUIPAMENTO(:c) FROM DUAL"), {{"c", code}})),
                  description);
    }
}

using Release = PkgCteTest;

TEST_F(Release, ClosesAnOpenCteAndReopensAClosedOne)
{
    cte(1);
    cte(2, {{"FECHADO", 1}});
    const QString block = QStringLiteral("begin zorva_fis.pkg_cte.fechar_reabrir_cte(:p_id_cte); end;");
    db.exec(block, {{"p_id_cte", 1}});
    db.exec(block, {{"p_id_cte", 2}});
    EXPECT_EQ(column(1, QStringLiteral("FECHADO")).toInt(), 1) << "an empty flag counts as open";
    EXPECT_EQ(column(2, QStringLiteral("FECHADO")).toInt(), 0);
    db.exec(block, {{"p_id_cte", 1}});
    EXPECT_EQ(column(1, QStringLiteral("FECHADO")).toInt(), 0);
}

TEST_F(Release, UnknownCteIsAnErrorWithAWordingForTheUser)
{
    try {
        db.exec(QStringLiteral("begin zorva_fis.pkg_cte.fechar_reabrir_cte(:p_id_cte); end;"), {{"p_id_cte", 404}});
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(text(db.scalar(QStringLiteral("select zorva.pkg_erro.mensagem_erro(:m) from dual"), {{"m", e.message()}})),
                  "CT-e 404 não encontrado.");
    }
}

class Route : public PkgCteTest {
protected:
    void SetUp() override
    {
        cidade(1, QStringLiteral("CHAPECO"), QStringLiteral("SC"), 4204202);
        cidade(2, QStringLiteral("CURITIBA"), QStringLiteral("PR"), 4106902);
        cidade(3, QStringLiteral("CASCAVEL"), QStringLiteral("PR"), 4104808);
        db.insert(QStringLiteral("ZORVA_FIN.CEP"), {{"CEP", "89801-000"}, {"CODIGO_CIDADE", 1}});
        db.insert(QStringLiteral("ZORVA_FIN.CEP"), {{"CEP", "80010-000"}, {"CODIGO_CIDADE", 2}});
        db.insert(QStringLiteral("ZORVA_FIN.CEP"), {{"CEP", "85801-000"}, {"CODIGO_CIDADE", 3}});
        rota(20, 2, 1, 1); // registered from Curitiba to Chapecó
        rota(21, 1, 3, 0); // inactive
        rota(22, 3, 1, 1);
        rota(23, 1, 3, 1); // same cities as 22, in the asked direction
    }

    void rota(qint64 id, qint64 origem, qint64 destino, int ativo)
    {
        db.insert(QStringLiteral("ZORVA_FIS.ROTA_TRANSPORTADORA"),
                  {{"ID_ROTA_TRANSPORTADORA", id}, {"DESCRICAO", "ROTA"}, {"ID_CIDADE_ORIGEM", origem},
                   {"ID_CIDADE_DESTINO", destino}, {"KM", 400}, {"ATIVO", ativo}});
    }

    QVariant busca(const QVariant& origem, const QVariant& destino)
    {
        return db.scalar(QStringLiteral("SELECT ZORVA_FIS.PKG_CTE.busca_rota_transportadora(null, null, :CEP_ORIGEM, :CEP_DESTINO) ID FROM DUAL"),
                         {{"CEP_ORIGEM", origem}, {"CEP_DESTINO", destino}});
    }
};

TEST_F(Route, BetweenTheCitiesOfTwoPostalCodes)
{
    EXPECT_EQ(text(busca(QStringLiteral("89801-000"), QStringLiteral("80010-000"))), "20") << "a route serves both ways";
    EXPECT_EQ(text(busca(QStringLiteral("89801000"), QStringLiteral("80010000"))), "20") << "codes without hyphen";
    EXPECT_EQ(text(busca(QStringLiteral("89801-000"), QStringLiteral("85801-000"))), "23") << "asked direction first";
    EXPECT_EQ(text(busca(QStringLiteral("85801-000"), QStringLiteral("89801-000"))), "22");
    EXPECT_EQ(text(busca(QStringLiteral("80010-000"), QStringLiteral("85801-000"))), "<null>");
    EXPECT_EQ(text(busca(QStringLiteral("99999-999"), QStringLiteral("80010-000"))), "<null>");
    EXPECT_EQ(text(busca(QVariant(), QStringLiteral("80010-000"))), "<null>");
}

class PartyData : public PkgCteTest {
protected:
    void SetUp() override
    {
        cidade(1, QStringLiteral("CHAPECO"), QStringLiteral("SC"), 4204202);
        cidade(2, QStringLiteral("CURITIBA"), QStringLiteral("PR"), 4106902);
        db.insert(QStringLiteral("ZORVA_MAT.ESTADO"), {{"UF", "SC"}, {"CODIGO_ORGAO_SEFAZ", 42}});
        db.insert(QStringLiteral("ZORVA_MAT.ESTADO"), {{"UF", "PR"}, {"CODIGO_ORGAO_SEFAZ", 41}});
        db.insert(QStringLiteral("ZORVA_FIS.PAIS"), {{"ID_PAIS", 1}, {"DESCRICAO", "BRASIL"}, {"CODIGO_BACEN", 1058}});
        entidade(30, QStringLiteral("COOPERATIVA OESTE"), QStringLiteral("11.222.333/0001-81"),
                 {{"RG_INSCRICAO", "254.123.456"}, {"ENDERECO", "RUA DAS FLORES"}, {"NUMERO", "100"},
                  {"COMPLEMENTO", "SALA 2"}, {"BAIRRO", "CENTRO"}, {"CIDADE", "Chapeco"}, {"CEP", "89801-000"},
                  {"UF", "SC"}, {"ID_PAIS", 1}, {"FONE", "4933220000"}, {"EMAIL", "fiscal@oeste.com.br"},
                  {"FANTASIA", "OESTE"}});
        entidade(31, QStringLiteral("JOÃO PRODUTOR"), QStringLiteral("123.456.789-09"),
                 {{"RG_INSCRICAO", "1234567"}, {"ENDERECO", "LINHA SÃO PEDRO"}, {"CIDADE", "CHAPECO"}, {"UF", "SC"}});
        db.insert(QStringLiteral("ZORVA_FIN.LOCAL_ENTREGA"),
                  {{"SEQUENCIAL_LOCAL_ENTREGA", 5}, {"CODIGO_CLIENTE", 30}, {"CEP", "80010-000"}, {"ENDERECO", "AV. SETE"},
                   {"NUMERO", "7"}, {"BAIRRO", "BATEL"}, {"CODIGO_CIDADE", 2}, {"TELEFONE", "4130300000"}});
        db.insert(QStringLiteral("ZORVA_PEC.PROPRIEDADE_RURAL"),
                  {{"ID_PROPRIEDADE_RURAL", 8}, {"ID_ENTIDADE", 31}, {"NOME", "SÍTIO BOA VISTA"},
                   {"INSCRICAO_ESTADUAL", "987.654.321-0"}, {"ENDERECO", "ESTRADA GERAL KM 4"}, {"CEP", "80010-900"},
                   {"ID_CIDADE", 2}});
    }

    // Runs the procedure as the editor does (all 23 parameters bound by name) and returns them.
    std::map<std::string, std::string> busca(qint64 entidade, int tipo, const QVariant& local, const QVariant& propriedade)
    {
        QStringList markers;
        for (const QString& name : buscaDadosEntidadeParametros())
            markers << u':' + name;
        db::Query q(db, QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.BUSCADADOSENTIDADE(%1); END;").arg(markers.join(u',')));
        q.bind(QStringLiteral("p_idEntidade"), entidade);
        q.bind(QStringLiteral("p_tipo_endereco"), tipo);
        q.bind(QStringLiteral("p_id_local_entrega"), local);
        q.bind(QStringLiteral("p_id_propriedade_rural"), propriedade);
        q.bind(QStringLiteral("p_RazaoSocial"), QStringLiteral("stale"));
        q.exec();
        std::map<std::string, std::string> out;
        for (const QString& name : buscaDadosEntidadeParametros())
            out[name.toStdString()] = text(q.boundValue(name));
        return out;
    }
};

TEST_F(PartyData, CompanyWithItsOwnAddress)
{
    auto p = busca(30, 0, QVariant(), QVariant());
    EXPECT_EQ(p["p_RazaoSocial"], "COOPERATIVA OESTE");
    EXPECT_EQ(p["p_Fantasia"], "OESTE");
    EXPECT_EQ(p["p_CNPJ"], "11.222.333/0001-81");
    EXPECT_EQ(p["p_CPF"], "<null>");
    EXPECT_EQ(p["p_Inscricao"], "254123456");
    EXPECT_EQ(p["p_endereco"], "RUA DAS FLORES");
    EXPECT_EQ(p["p_complemento"], "SALA 2");
    EXPECT_EQ(p["p_cep"], "89801-000");
    EXPECT_EQ(p["p_cidade_ibge"], "4204202") << "city matched by name and state, whatever the case";
    EXPECT_EQ(p["p_uf_ibge"], "42");
    EXPECT_EQ(p["p_nome_pais"], "BRASIL");
    EXPECT_EQ(p["p_pais_ibge"], "1058");
    EXPECT_EQ(p["p_fone"], "4933220000");
    EXPECT_EQ(p["p_email"], "fiscal@oeste.com.br");
    EXPECT_EQ(p["p_tipo_endereco"], "0");
    EXPECT_EQ(p["p_id_local_entrega"], "0");
    EXPECT_EQ(p["p_id_propriedade_rural"], "0");
}

TEST_F(PartyData, PersonGivesCpfAndIdentityCard)
{
    auto p = busca(31, 0, QVariant(), QVariant());
    EXPECT_EQ(p["p_CPF"], "123.456.789-09");
    EXPECT_EQ(p["p_CNPJ"], "<null>");
    EXPECT_EQ(p["p_RG"], "1234567");
    EXPECT_EQ(p["p_Inscricao"], "<null>");
}

TEST_F(PartyData, AddressOfTheChosenPlace)
{
    struct Case {
        qint64 entidade;
        int tipo;
        QVariant local, propriedade;
        std::string endereco, cidade, uf, ibge, inscricao, fone, tipoOut, localOut, propriedadeOut;
    };
    const Case cases[] = {
        {30, 1, 5, QVariant(), "AV. SETE", "CURITIBA", "PR", "4106902", "254123456", "4130300000", "1", "5", "0"},
        {30, 1, 0, QVariant(), "RUA DAS FLORES", "Chapeco", "SC", "4204202", "254123456", "4933220000", "1", "0", "0"},
        {30, 1, 77, QVariant(), "RUA DAS FLORES", "Chapeco", "SC", "4204202", "254123456", "4933220000", "1", "0", "0"},
        {31, 2, QVariant(), 8, "ESTRADA GERAL KM 4", "CURITIBA", "PR", "4106902", "9876543210", "<null>", "2", "0", "8"},
        {31, 0, 5, 8, "LINHA SÃO PEDRO", "CHAPECO", "SC", "4204202", "<null>", "<null>", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        auto p = busca(c.entidade, c.tipo, c.local, c.propriedade);
        const std::string where = "entity " + std::to_string(c.entidade) + " type " + std::to_string(c.tipo);
        EXPECT_EQ(p["p_endereco"], c.endereco) << where;
        EXPECT_EQ(p["p_NomeCidade"], c.cidade) << where;
        EXPECT_EQ(p["p_uf"], c.uf) << where;
        EXPECT_EQ(p["p_cidade_ibge"], c.ibge) << where;
        EXPECT_EQ(p["p_Inscricao"], c.inscricao) << where;
        EXPECT_EQ(p["p_fone"], c.fone) << where;
        EXPECT_EQ(p["p_tipo_endereco"], c.tipoOut) << where;
        EXPECT_EQ(p["p_id_local_entrega"], c.localOut) << where;
        EXPECT_EQ(p["p_id_propriedade_rural"], c.propriedadeOut) << where;
    }
}

TEST_F(PartyData, UnknownEntityIsAnError)
{
    EXPECT_THROW(busca(999, 0, QVariant(), QVariant()), db::DbError);
}

class Titles : public PkgCteTest {
protected:
    void SetUp() override
    {
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 1}, {"DESCRICAO", "FRETE"}, {"GERAR_CONTAS_RECEBER", 1}, {"EMPRESA_LOCAL_RECEBER", 2}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 2}, {"DESCRICAO", "REMESSA"}, {"GERAR_CONTAS_RECEBER", 0}});
        db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), {{"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_ESPECIE", "DUP"}});
        db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), {{"SEQUENCIAL_ESPECIE_TITULO", 2}, {"CODIGO_ESPECIE", "CTE"}});
        db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), {{"SEQUENCIAL_ESPECIE_TITULO", 3}, {"CODIGO_ESPECIE", "BOL"}});
        db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 500}, {"ID_ENTIDADE", 40}});
        db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 600}, {"ID_ENTIDADE", 41}});
    }

    void freightCte(qint64 id, const test::Values& extra = {})
    {
        const test::Values row{{"ID_CATEGORIA_CTE", 1}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 1234},
                         {"DATA_EMISSAO", QDateTime(QDate(2026, 3, 10), QTime(14, 30))}, {"TOMADOR_PAPEL", 3},
                         {"REMETENTE_ID_ENTIDADE", 41}, {"DESTINATARIO_ID_ENTIDADE", 40},
                         {"VALOR_PRESTACAO_SERVICO_TOTAL", 1500.0}, {"VALOR_PRESTACAO_SERV_RECEBER", 1450.0}};
        cte(id, test::Com(row, extra));
    }

    void gerar(qint64 id) { db.exec(QStringLiteral("BEGIN zorva_fis.pkg_cte.gerar_titulos(:p_id_cte); END;"), {{"p_id_cte", id}}); }

    std::string titles(qint64 id)
    {
        db::Query q(db, QStringLiteral(
            "SELECT T.CODIGO_CLIENTE, T.CODIGO_EMPRESA_LOCAL, T.SEQUENCIAL_ESPECIE_TITULO, T.NUMERO_TITULO, "
            "       TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY HH24:MI'), TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY'), T.VALOR "
            "  FROM ZORVA_FIS.CTE_TITULO_RECEBER L JOIN ZORVA_FIN.TITULO_RECEBER T "
            "    ON T.SEQUENCIAL_TITULO_RECEBER = L.SEQUENCIAL_TITULO_RECEBER WHERE L.ID_CTE = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        QStringList rows;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.columnCount(); ++i)
                cols << q.value(i).toString();
            rows << cols.join(u'|');
        }
        return rows.join(u';').toStdString();
    }
};

TEST_F(Titles, OneTitleForThePayerThatFollowsTheCte)
{
    freightCte(1);
    gerar(1);
    EXPECT_EQ(titles(1), "500|2|2|1234|10/03/2026 00:00|09/04/2026|1450");
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET VALOR_PRESTACAO_SERV_RECEBER = 1600, TOMADOR_PAPEL = 0 WHERE ID_CTE = 1"));
    gerar(1);
    EXPECT_EQ(titles(1), "600|2|2|1234|10/03/2026 00:00|09/04/2026|1600") << "updated, not duplicated";
}

TEST_F(Titles, NoTitleWhenTheCteDoesNotGenerateOne)
{
    freightCte(1, {{"ID_CATEGORIA_CTE", 2}});
    freightCte(2, {{"SITUACAO", "C"}});
    freightCte(3, {{"VALOR_PRESTACAO_SERVICO_TOTAL", 0}, {"VALOR_PRESTACAO_SERV_RECEBER", QVariant()}});
    for (qint64 id : {1, 2, 3})
        gerar(id);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER")), 0);
}

TEST_F(Titles, ASettledTitleIsLeftAlone)
{
    freightCte(1);
    gerar(1);
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET DATA_LIQUIDACAO = SYSDATE"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET VALOR_PRESTACAO_SERV_RECEBER = 1600 WHERE ID_CTE = 1"));
    gerar(1);
    EXPECT_EQ(titles(1), "500|2|2|1234|10/03/2026 00:00|09/04/2026|1450");
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER")), 1);
}

TEST_F(Titles, PayerThatIsNoClientIsAnError)
{
    freightCte(1, {{"TOMADOR_PAPEL", 4}, {"TOMADOR_ID_ENTIDADE", 77}});
    EXPECT_THROW(gerar(1), db::DbError);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER")), 0);
}

} // namespace
} // namespace zorva::dbside::pkg_cte_test
