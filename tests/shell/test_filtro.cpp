// The criteria filter dialog over a list of the tests' own: each operator and connector, the
// values typed by the column and bound, the order tail and the query's own parameters kept, the
// refusals that leave the list as it was, and the editing of a criteria row.
#include "test_filtro_tabela.h"
#include "test_forms_telas.h"

#include "shell/C_Consult_Form5.h"
#include "shell/C_FiltroGlobal.h"
#include "shell/C_FiltroGlobal2.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;

class CriteriaFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::CriaTabelaFiltro(db);
        lista.SetDatabaseName("Data_Base");
        lista.SQL.SetLines({"SELECT * FROM (SELECT ID, NOME, DATA, VALOR FROM ZORVA.TESTE_FILTRO)",
                            kClausulaWhere, kClausulaOrderBy, "ORDER BY ID"});
        lista.Open();
    }

    // Runs the dialog over the list with these criteria rows (connector, column, operator,
    // value 1, value 2), ended with OK or Cancel, acknowledging the box it then shows; returns
    // the dialog's OK.
    bool filtra(const std::vector<QVariantList>& criterios, const char* botao = "B_OK", const QString& aviso = {})
    {
        TF_FiltroGlobal2 dialogo;
        for (const QVariantList& criterio : criterios)
            dialogo.Q_Criterio->AppendRecord(criterio);
        script.onModal("F_FiltroGlobal2", [botao](FormDriver& f) { f.click(botao); });
        if (!aviso.isEmpty())
            script.acknowledge(aviso);
        dialogo.Filtro(lista);
        return dialogo.OK;
    }

    QStringList ids() { return test::Coluna(lista, "ID"); }

    test::ScriptedInteraction script;
    test::TestDatabase db;
    db::Dataset lista;
};

TEST_F(CriteriaFilter, EachOperatorAndConnectorFiltersWithBoundValues)
{
    struct Caso {
        const char* nome;
        std::vector<QVariantList> criterios;
        QStringList ids;
    };
    const Caso casos[] = {
        {"equal text", {{"E", "NOME", "IGUAL", "pera"}}, {"1"}},
        {"value trimmed", {{"E", "NOME", "IGUAL", "  uva  "}}, {"3"}},
        {"contains", {{"E", "NOME", "CONTENDO", "e"}}, {"1", "4"}},
        {"starts with", {{"E", "NOME", "INICIADO", "u"}}, {"3"}},
        {"ends with", {{"E", "NOME", "FINALIZADO", "a"}}, {"1", "3"}},
        {"greater number", {{"E", "VALOR", "MAIOR", "15"}}, {"2", "3"}},
        {"decimal comma", {{"E", "VALOR", "IGUAL", "10,5"}}, {"1"}},
        {"date range", {{"E", "DATA", "ENTRE", "01/03/2024", "15/03/2024"}}, {"1", "2"}},
        {"date up to", {{"E", "DATA", "MENOR IGUAL", "14/03/2024"}}, {"1"}},
        {"null ignores the values", {{"E", "DATA", "NULO", "lixo", "lixo"}}, {"3"}},
        {"list", {{"E", "ID", "DENTRO", " 1, 3 ,4"}}, {"1", "3", "4"}},
        {"list of texts, blanks after the commas", {{"E", "NOME", "DENTRO", "pera, uva,  O'Neil"}}, {"1", "3", "4"}},
        {"different", {{"E", "ID", "DIFERENTE", "2"}}, {"1", "3", "4"}},
        {"or, first connector ignored", {{"OU", "NOME", "IGUAL", "pera"}, {"OU", "ID", "IGUAL", "3"}}, {"1", "3"}},
        {"and", {{"E", "NOME", "CONTENDO", "a"}, {"E", "VALOR", "MAIOR IGUAL", "20"}}, {"2", "3"}},
        {"quote in a value", {{"E", "NOME", "IGUAL", "O'Neil"}}, {"4"}},
        {"a value is never SQL", {{"E", "NOME", "IGUAL", "x' OR '1'='1"}}, {}},
    };
    for (const Caso& caso : casos) {
        EXPECT_TRUE(filtra(caso.criterios)) << caso.nome;
        EXPECT_EQ(ids(), caso.ids) << caso.nome;
        EXPECT_TRUE(script.messages().isEmpty()) << caso.nome << ": " << script.messages().join('|').toStdString();
    }
}

TEST_F(CriteriaFilter, CriteriaGoBetweenTheMarkersAsTypedParameters)
{
    ASSERT_TRUE(filtra({{"E", "DATA", "ENTRE", "01/03/2024", "15/03/2024"}, {"E", "ID", "DENTRO", "1,2"}}));
    EXPECT_EQ(lista.SQL.Lines(),
              QStringList({"SELECT * FROM (SELECT ID, NOME, DATA, VALOR FROM ZORVA.TESTE_FILTRO)", kClausulaWhere,
                           "WHERE ", "\"DATA\" BETWEEN :PCRITERIO1 AND :PCRITERIO2",
                           "AND \"ID\" IN (:PCRITERIO3, :PCRITERIO4)", kClausulaOrderBy, "ORDER BY ID"}));
    db::Params& params = lista.GetParams();
    EXPECT_EQ(params.ParamByName("PCRITERIO1").DataType(), db::FieldType::DateTime);
    EXPECT_EQ(params.ParamByName("PCRITERIO2").AsDateTime(), QDate(2024, 3, 15).startOfDay());
    EXPECT_EQ(params.ParamByName("PCRITERIO4").DataType(), db::FieldType::Integer);
    EXPECT_EQ(params.ParamByName("PCRITERIO4").AsInteger(), 2);
}

TEST_F(CriteriaFilter, ANewFilterReplacesTheOldOneAndNoRowsRemoveIt)
{
    lista.SQL.Set(3, "ORDER BY ID DESC");
    ASSERT_TRUE(filtra({{"E", "NOME", "IGUAL", "pera"}}));
    ASSERT_TRUE(filtra({{"E", "NOME", "FINALIZADO", "a"}}));
    EXPECT_EQ(ids(), QStringList({"3", "1"}));
    EXPECT_EQ(lista.SQL.Lines().filter(kClausulaWhere).size(), 1);

    ASSERT_TRUE(filtra({}));
    EXPECT_EQ(ids(), QStringList({"4", "3", "2", "1"}));
    // the WHERE marker goes too, until something writes it again
    EXPECT_EQ(lista.SQL.Lines(), QStringList({"SELECT * FROM (SELECT ID, NOME, DATA, VALOR FROM ZORVA.TESTE_FILTRO)",
                                              kClausulaOrderBy, "ORDER BY ID DESC"}));
}

TEST_F(CriteriaFilter, TheListsOwnParametersKeepTheirValues)
{
    lista.SQL.SetLines({"SELECT * FROM (SELECT ID, NOME, DATA, VALOR FROM ZORVA.TESTE_FILTRO WHERE VALOR >= :MINIMO)",
                        kClausulaWhere, kClausulaOrderBy, "ORDER BY ID"});
    lista.ParamByName("MINIMO").SetAsFloat(15);
    lista.Open();
    ASSERT_TRUE(filtra({{"E", "NOME", "CONTENDO", "a"}}));
    EXPECT_EQ(ids(), QStringList({"2", "3"}));
    EXPECT_DOUBLE_EQ(lista.ParamByName("MINIMO").AsFloat(), 15);
}

TEST_F(CriteriaFilter, RefusedCriteriaLeaveTheListAsItWas)
{
    struct Caso {
        const char* nome;
        QVariantList criterio;
        QString mensagem;
    };
    const Caso casos[] = {
        {"invalid date", {"E", "DATA", "ENTRE", "01/03/2024", "31/02/2024"},
         "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {"not a date", {"E", "DATA", "IGUAL", "ontem"}, "Data Inválida!\n\rFormato válido : DD/MM/AAAA"},
        {"not a number", {"E", "ID", "MAIOR", "abc"}, "Erro no Critério de Seleção!"},
        {"bad list item", {"E", "VALOR", "DENTRO", "1,,2"}, "Erro no Critério de Seleção!"},
    };
    ASSERT_TRUE(filtra({{"E", "NOME", "IGUAL", "uva"}}));
    const QStringList antes = lista.SQL.Lines();
    for (const Caso& caso : casos) {
        EXPECT_FALSE(filtra({caso.criterio}, "B_OK", caso.mensagem)) << caso.nome;
        EXPECT_EQ(lista.SQL.Lines(), antes) << caso.nome;
        EXPECT_TRUE(lista.Active()) << caso.nome;
        EXPECT_EQ(ids(), QStringList({"3"})) << caso.nome;
        EXPECT_EQ(script.prompts().back().type, ui::mtError) << caso.nome;
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(CriteriaFilter, CancelChangesNothing)
{
    EXPECT_FALSE(filtra({{"E", "NOME", "IGUAL", "pera"}}, "B_Cancela"));
    EXPECT_EQ(ids(), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(lista.SQL.Count(), 4);
}

TEST_F(CriteriaFilter, EditingARowFollowsTheOperator)
{
    TF_FiltroGlobal2 dialogo;
    db::MemDataset& criterio = *dialogo.Q_Criterio;
    const auto valor = [&](const char* campo) { return criterio.FieldByName(campo).AsString(); };
    script.onModal("F_FiltroGlobal2", [&](FormDriver& f) {
        f.click("nbInsert");
        EXPECT_EQ(valor("CONECTOR"), "E");
        EXPECT_EQ(valor("OPERADOR"), "IGUAL");
        EXPECT_EQ(valor("CAMPO"), "ID");

        // the second value takes typing only for a range
        f.type("DBEdit2", "9");
        EXPECT_TRUE(dialogo.DBEdit2->ReadOnly());
        f.choose("DBComboBox2", "ENTRE");
        f.type("DBEdit1", "1");
        f.type("DBEdit2", "2");
        EXPECT_FALSE(dialogo.DBEdit2->ReadOnly());
        f.focus("DBComboBox1");
        EXPECT_EQ(valor("VALOR2"), "2");

        f.choose("DBComboBox2", "IGUAL");
        EXPECT_EQ(valor("VALOR1"), "1");
        EXPECT_EQ(valor("VALOR2"), "");
        f.choose("DBComboBox2", "NULO");
        EXPECT_EQ(valor("VALOR1"), "");
        f.click("nbInsert");
        f.choose("DBComboBox1", "NOME");
        f.choose("DBComboBox2", "INICIADO");
        f.type("DBEdit1", "p");
        f.click("B_OK");
    });
    dialogo.Filtro(lista);
    EXPECT_TRUE(dialogo.OK);
    // the navigator inserts before the current row
    EXPECT_EQ(test::Coluna(criterio, "CAMPO"), QStringList({"NOME", "ID"}));
    EXPECT_TRUE(lista.SQL.Contains("AND \"ID\" IS NULL"));
    EXPECT_EQ(ids(), QStringList());
}

TEST(CriteriaCopy, CopyingEmptiesTheTargetFirst)
{
    db::MemDataset* origem = CriaTabelaCriterio(nullptr, "origem");
    db::MemDataset* destino = CriaTabelaCriterio(nullptr, "destino");
    origem->AppendRecord({"E", "NOME", "IGUAL", "pera"});
    origem->AppendRecord({"OU", "ID", "ENTRE", "1", "2"});
    CopiaCriterios(*origem, *destino);
    CopiaCriterios(*origem, *destino);
    EXPECT_EQ(test::Coluna(*destino, "CAMPO"), QStringList({"NOME", "ID"}));
    EXPECT_EQ(test::Coluna(*destino, "VALOR2"), QStringList({"", "2"}));
    delete origem;
    delete destino;
}

TEST(CommaTextOfLists, ItemsWithBlanksOrQuotesAreQuoted)
{
    struct Caso {
        QStringList itens;
        QString texto;
    };
    const Caso casos[] = {
        {{"NOME"}, "NOME"},
        {{"NOME desc", "ID"}, "\"NOME desc\",ID"},
        {{"\"NOME\""}, "\"\"\"NOME\"\"\""},
        {{"A,B"}, "\"A,B\""},
        {{}, ""},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(CommaText(caso.itens), caso.texto);
        EXPECT_EQ(FromCommaText(caso.texto), caso.itens) << caso.texto.toStdString();
    }
    // a quoted column, as a title click remembers it, reads back as the bare column
    EXPECT_EQ(FromCommaText("\"NOME\""), QStringList({"NOME"}));
    EXPECT_EQ(FromCommaText(" a , b c"), QStringList({"a", "b", "c"}));
}

} // namespace
} // namespace zorva
