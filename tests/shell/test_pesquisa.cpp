// The three lookup generations over the tests' own table: the chosen row's column handed back,
// cancelling, the word search with its bound text, operators and letter case, the one-hit
// choice, the ROWID column, the title sorts, and the global instances of the load sequence.
#include "test_filtro_tabela.h"
#include "test_forms_telas.h"

#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/C_PesquisaGlobal5.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace zorva {
namespace {

using test::FormDriver;

const QString kItens = QStringLiteral("SELECT ID, NOME FROM ZORVA.TESTE_FILTRO");
const QString kItensPorPalavra =
    QStringLiteral("SELECT ID, NOME FROM ZORVA.TESTE_FILTRO WHERE UPPER(NOME) LIKE :WordSearch ORDER BY ID");

struct Geracao {
    const char* form;
    std::function<QVariant()> abre;
};

class Lookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::CriaTabelaFiltro(db);
        CriaPesquisasGlobais();
    }
    void TearDown() override { LiberaPesquisasGlobais(); }

    // The older dialog over the caller's query, searching by the typed word when asked.
    QVariant abreAntiga(bool wordSearch)
    {
        F_PesquisaGlobal->Query->SQL.SetText(kItensPorPalavra);
        F_PesquisaGlobal->ResultField = 1;
        F_PesquisaGlobal->WordSearch = wordSearch;
        return F_PesquisaGlobal->Open();
    }

    // Each generation over the items, searching by name.
    std::vector<Geracao> geracoes()
    {
        return {
            {"F_PesquisaGlobal5", [] { return F_PesquisaGlobal5->Open(kItens, 1, 2, 3, pgWordSearch, "ID"); }},
            {"F_PesquisaGlobal2", [] { return F_PesquisaGlobal2->Open(kItens, 1, 2, 1, pgWordSearch); }},
            {"F_PesquisaGlobal", [this] { return abreAntiga(true); }},
        };
    }

    test::ScriptedInteraction script;
    test::TestDatabase db;
};

QStringList ids(db::Dataset& consulta)
{
    return consulta.Active() ? test::Coluna(consulta, "ID") : QStringList();
}

TEST_F(Lookup, EachGenerationHandsBackTheChosenRowOrNull)
{
    for (const Geracao& geracao : geracoes()) {
        // the search button differs by generation; F3 clicks it in every one
        script.onModal(geracao.form, [](FormDriver& f) {
            f.type("Word_Search", "uv");
            f.pressKey(Qt::Key_F3);
            if (f.isOpen())
                f.click("B_OK");
        });
        EXPECT_EQ(geracao.abre(), QVariant(qint64(3))) << geracao.form;

        script.onModal(geracao.form, [](FormDriver& f) { f.click("B_Cancela"); });
        EXPECT_TRUE(geracao.abre().isNull()) << geracao.form;
        EXPECT_TRUE(script.scriptDone()) << geracao.form;
    }
}

TEST_F(Lookup, TheOlderDialogKeepsTheWholeChosenRow)
{
    script.onModal("F_PesquisaGlobal", [](FormDriver& f) {
        f.type("Word_Search", "per");
        f.click("B_Pesquisa");
        f.click("B_OK");
    });
    EXPECT_EQ(abreAntiga(true), QVariant(qint64(1)));
    EXPECT_EQ(F_PesquisaGlobal->GetResults(2), "pera");

    // a cancelled lookup keeps the row of the last confirmed one
    script.onModal("F_PesquisaGlobal", [](FormDriver& f) { f.pressKey(Qt::Key_Escape); });
    EXPECT_TRUE(abreAntiga(true).isNull());
    EXPECT_EQ(F_PesquisaGlobal->GetResults(2), "pera");
    EXPECT_FALSE(F_PesquisaGlobal->Query->Active());
}

TEST_F(Lookup, TheOlderDialogShowsEveryRowFirst)
{
    struct Caso {
        ui::TRadioButton* TF_PesquisaGlobal::*modo;
        const char* parametro;
    };
    const Caso casos[] = {
        {&TF_PesquisaGlobal::RadioButton1, "%%"},
        {&TF_PesquisaGlobal::RadioButton2, "%"},
        {&TF_PesquisaGlobal::RadioButton3, "%"},
    };
    for (const Caso& caso : casos) {
        (F_PesquisaGlobal->*caso.modo)->setChecked(true);
        QString parametro;
        QStringList linhas;
        script.onModal("F_PesquisaGlobal", [&](FormDriver& f) {
            parametro = F_PesquisaGlobal->Query->ParamByName("WordSearch").AsString();
            linhas = ids(*F_PesquisaGlobal->Query);
            f.click("B_Cancela");
        });
        abreAntiga(true);
        EXPECT_EQ(parametro, caso.parametro);
        EXPECT_EQ(linhas, QStringList({"1", "2", "3", "4"}));
    }

    bool painel = true;
    script.onModal("F_PesquisaGlobal", [&](FormDriver& f) {
        painel = F_PesquisaGlobal->Panel1->isVisibleTo(F_PesquisaGlobal);
        EXPECT_FALSE(F_PesquisaGlobal->Pesquisar1->isEnabled());
        f.click("B_Cancela");
    });
    F_PesquisaGlobal->Query->SQL.SetText(kItens);
    F_PesquisaGlobal->WordSearch = false;
    F_PesquisaGlobal->Open();
    EXPECT_FALSE(painel);
}

TEST_F(Lookup, OneHitChoosesTheRowInTheCurrentDialogOnly)
{
    script.onModal("F_PesquisaGlobal5", [](FormDriver& f) {
        f.type("Word_Search", "pera");
        f.pressKey(Qt::Key_Return);
        EXPECT_FALSE(f.isOpen());
    });
    EXPECT_EQ(F_PesquisaGlobal5->Open(kItens, 1, 2, 3, pgWordSearch, {}), QVariant(qint64(1)));

    // several hits: the first is current and Enter in the grid takes it
    script.onModal("F_PesquisaGlobal5", [](FormDriver& f) {
        f.type("Word_Search", "a");
        f.pressKey(Qt::Key_Return);
        EXPECT_EQ(ids(*F_PesquisaGlobal5->Query), QStringList({"2", "1", "3"}));
        EXPECT_EQ(F_PesquisaGlobal5->ActiveControl(), F_PesquisaGlobal5->DBGrid1);
        f.pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(F_PesquisaGlobal5->Open(kItens, 1, 2, 3, pgWordSearch, " NOME "), QVariant(qint64(2)));

    script.onModal("F_PesquisaGlobal2", [](FormDriver& f) {
        f.type("Word_Search", "pera");
        f.pressKey(Qt::Key_Return);
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(ids(*F_PesquisaGlobal2->Query), QStringList({"1"}));
        f.click("B_Cancela");
    });
    EXPECT_TRUE(F_PesquisaGlobal2->Open(kItens, 1, 2, 1, pgWordSearch).isNull());
}

TEST_F(Lookup, TheSearchTextIsBoundWhateverItHolds)
{
    struct Caso {
        const char* caixa;
        const char* operador;
        const char* texto;
        QStringList ids;
    };
    const Caso casos[] = {
        {"RadioMaiuscula", "Contendo", "pe", {"1"}},
        {"RadioMaiuscula", "Contendo", "o'neil", {"4"}},
        {"RadioMinuscula", "Finalizado", "NEIL", {"4"}},
        {"RadioIdentico", "Contendo", "Neil", {"4"}},
        {"RadioIdentico", "Contendo", "neil", {}},
        {"RadioIdentico", "Iniciado", "uv", {"3"}},
        {"RadioMaiuscula", "=", " uva ", {"3"}},
        {"RadioIdentico", ">", "p", {"1", "3"}},
        {"RadioMaiuscula", "Contendo", "x' OR '1'='1", {}},
    };
    for (const Caso& caso : casos) {
        QStringList achados;
        script.onModal("F_PesquisaGlobal2", [&](FormDriver& f) {
            f.click(caso.caixa);
            f.choose("ComboBox2", caso.operador);
            f.type("Word_Search", caso.texto);
            f.click("B_Pesquisa");
            achados = ids(*F_PesquisaGlobal2->Query);
            f.click("B_Cancela");
        });
        F_PesquisaGlobal2->Word_Search->clear();
        F_PesquisaGlobal2->Open(kItens, 1, 2, 1, pgWordSearch);
        EXPECT_EQ(achados, caso.ids) << caso.caixa << " " << caso.operador << " " << caso.texto;
    }
}

TEST_F(Lookup, DefaultsCountFromOneAndTheOperatorListsDiffer)
{
    QStringList escolhas;
    const auto anota = [&](TF_PesquisaPorPalavra& dialogo) {
        return [&escolhas, d = &dialogo](FormDriver& f) {
            escolhas << d->ComboBox1->Text() << d->ComboBox2->Text();
            f.click("B_Cancela");
        };
    };
    script.onModal("F_PesquisaGlobal5", anota(*F_PesquisaGlobal5));
    F_PesquisaGlobal5->Open(kItens, 1, 2, 1, pgWordSearch, {});
    script.onModal("F_PesquisaGlobal2", anota(*F_PesquisaGlobal2));
    F_PesquisaGlobal2->Open(kItens, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(escolhas, QStringList({"NOME", "Iniciado", "NOME", "Contendo"}));
}

TEST_F(Lookup, ARowidColumnIsHiddenFromTheCurrentDialogButCounted)
{
    const QString comRowid = QStringLiteral("SELECT ROWID, ID, NOME FROM ZORVA.TESTE_FILTRO");
    script.onModal("F_PesquisaGlobal5", [](FormDriver& f) {
        EXPECT_EQ(F_PesquisaGlobal5->ComboBox1->Items(), QStringList({"ID", "NOME"}));
        EXPECT_EQ(F_PesquisaGlobal5->ComboBox1->Text(), "ID");
        EXPECT_FALSE(F_PesquisaGlobal5->Query->FieldByName("ROWID").Visible());
        F_PesquisaGlobal5->Query->Locate("ID", 2);
        f.click("B_OK");
    });
    EXPECT_EQ(F_PesquisaGlobal5->Open(comRowid, 2, 2, 1, pgWordSearch, {}), QVariant(qint64(2)));

    QStringList colunas;
    script.onModal("F_PesquisaGlobal2", [&](FormDriver& f) {
        colunas = F_PesquisaGlobal2->ComboBox1->Items();
        f.click("B_Cancela");
    });
    F_PesquisaGlobal2->Open(comRowid, 2, 2, 1, pgWordSearch);
    EXPECT_EQ(colunas, QStringList({"ROWID", "ID", "NOME"}));
}

TEST_F(Lookup, AGridOnlyLookupHidesTheSearch)
{
    script.onModal("F_PesquisaGlobal5", [](FormDriver& f) {
        EXPECT_FALSE(F_PesquisaGlobal5->Panel1->isVisibleTo(F_PesquisaGlobal5));
        EXPECT_FALSE(F_PesquisaGlobal5->B_Localiza->isVisibleTo(F_PesquisaGlobal5));
        EXPECT_FALSE(F_PesquisaGlobal5->Pesquisar1->isEnabled());
        EXPECT_EQ(F_PesquisaGlobal5->ActiveControl(), F_PesquisaGlobal5->DBGrid1);
        f.pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(F_PesquisaGlobal5->Open(kItens, 1, 1, 1, pgSingle, "ID"), QVariant(qint64(1)));
}

TEST_F(Lookup, TitleClicksSortAscendingAndKeepTheSearch)
{
    QStringList linhas;
    QStringList nomes;
    script.onModal("F_PesquisaGlobal5", [&](FormDriver& f) {
        f.type("Word_Search", "a");
        f.click("B_Localiza");
        QHeaderView* titulos = F_PesquisaGlobal5->DBGrid1->horizontalHeader();
        emit titulos->sectionClicked(1);
        emit titulos->sectionClicked(1);
        linhas = F_PesquisaGlobal5->Query->SQL.Lines();
        nomes = test::Coluna(*F_PesquisaGlobal5->Query, "NOME");
        f.click("B_Cancela");
    });
    F_PesquisaGlobal5->Open(kItens, 1, 2, 3, pgWordSearch, "ID");
    EXPECT_EQ(linhas.mid(3), QStringList({"/* Clausula WHERE */", "WHERE UPPER(\"NOME\") LIKE :PESQUISA",
                                          "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
    EXPECT_EQ(nomes, QStringList({"maçã", "pera", "uva"}));
    EXPECT_EQ(script.waitCursorDepth(), 0);
}

TEST_F(Lookup, ACallersSqlThatFailsStopsBeforeTheWindowShows)
{
    EXPECT_ANY_THROW(F_PesquisaGlobal5->Open("SELECT NADA FROM ZORVA.NENHUMA", 1, 1, 1, pgSingle, {}));
    EXPECT_ANY_THROW(F_PesquisaGlobal2->Open("SELECT NADA FROM ZORVA.NENHUMA", 1, 1, 1, pgSingle));
    EXPECT_TRUE(script.prompts().empty());
}

TEST_F(Lookup, TheOlderTitleClickTogglesTheDirection)
{
    test::GradeAvulsa avulsa("SELECT ID, NOME FROM ZORVA.TESTE_FILTRO\nWHERE NOME LIKE :P\nORDER BY ID");
    db::Dataset& consulta = avulsa.consulta;
    ui::TDBGrid& grade = avulsa.grade;
    consulta.ParamByName("P").SetAsString("%a%");
    ui::TColumn& id = grade.AddColumn("ID");
    ui::TColumn& nome = grade.AddColumn("NOME");
    consulta.Open();

    struct Passo {
        ui::TColumn* coluna;
        QString ordem;
        QStringList ids;
    };
    const Passo passos[] = {
        {&nome, "order by \"NOME\" ASC /* ORDER ASC */", {"2", "1", "3"}},
        {&nome, "order by \"NOME\" DESC /* ORDER DESC */", {"3", "1", "2"}},
        {&id, "order by \"ID\" ASC /* ORDER ASC */", {"1", "2", "3"}},
    };
    for (const Passo& passo : passos) {
        AlternaOrdemGrid(grade, *passo.coluna);
        // the condition and its parameter stay; the order is rewritten
        EXPECT_EQ(consulta.SQL.Lines().last().trimmed(), "where NOME LIKE :P " + passo.ordem);
        EXPECT_EQ(consulta.SQL.Text().count("where", Qt::CaseInsensitive), 1);
        EXPECT_EQ(ids(consulta), passo.ids);
    }
    EXPECT_EQ(script.waitCursorDepth(), 0);
}

TEST_F(Lookup, TheOlderTitleClickPutsBackATextThatFails)
{
    // the words are looked for anywhere in the text, quoted texts included
    test::GradeAvulsa avulsa("SELECT ID, 'order by' AS ROTULO FROM ZORVA.TESTE_FILTRO");
    db::Dataset& consulta = avulsa.consulta;
    consulta.Open();
    const QString antes = consulta.SQL.Text();
    script.acknowledge("Erro no filtro!");
    EXPECT_THROW(AlternaOrdemGrid(avulsa.grade, avulsa.grade.Columns(0)), ui::Abort);
    EXPECT_EQ(consulta.SQL.Text(), antes);
    EXPECT_EQ(ids(consulta), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(script.waitCursorDepth(), 0);
}

TEST(LookupInstances, TheLoadCreatesThemAndTheUnloadClearsThem)
{
    CriaPesquisasGlobais();
    const std::pair<ui::TForm*, const char*> dialogos[] = {
        {F_PesquisaGlobal5, "F_PesquisaGlobal5"},
        {F_PesquisaGlobal2, "F_PesquisaGlobal2"},
        {F_PesquisaGlobal, "F_PesquisaGlobal"},
    };
    for (const auto& [dialogo, nome] : dialogos) {
        ASSERT_NE(dialogo, nullptr) << nome;
        EXPECT_EQ(dialogo->objectName(), nome);
        EXPECT_EQ(dialogo->Caption(), "Pesquisa ");
    }
    LiberaPesquisasGlobais();
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
}

} // namespace
} // namespace zorva
