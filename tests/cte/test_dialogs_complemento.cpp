/*
 * Runs the dialog for a CT-e complement, and the grid of components inside it, against the test
 * database. A test first queues form actions with script.onModal and then calls NovoRegistro or
 * AlteraRegistro, which opens the dialog and plays those actions on it. The fixture and the dialog
 * work on the same list through grupo, so rows inserted straight into the tables show up after
 * grupo.abre() is called again. Results are read back from the tables, sometimes while the dialog
 * is still open, to tell what is written at once from what waits for a save.
 */
#include "DialogosCteFixture.h"

#include "cte/U_CteDetalheComplemento.h"

namespace zorva::cte_test {

namespace {

const char kChave[] = "41240511222333000181570010000012341000012345";

class DialogoComplemento : public DialogosCte {
protected:
    void SetUp() override
    {
        DialogosCte::SetUp();
        // These codes come back in the component checks: choosing ESTADIA must store 4 and
        // choosing PEDAGIO must store 3.
        for (const auto& [codigo, descricao] : {std::pair{3, "PEDAGIO"}, {4, "ESTADIA"}})
            db.insert(QStringLiteral("ZORVA_FRO.TIPO_DESPESA"), {{"SEQUENCIAL_TIPO_DESPESA", codigo}, {"DESCRICAO", descricao}});
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"),
                  {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "TRIBUTADA INTEGRALMENTE"}});
        dialogo = std::make_unique<TF_CteDetalheComplemento>(contexto, grupo.fonte);
        grupo.abre();
    }

    // Reads the components through a dataset of its own, so it sees what has reached the table and
    // not what the grid still holds. Each row becomes one string in key order: type 4 with value
    // 80 gives "4|80".
    QStringList componentes()
    {
        QStringList linhas;
        db::Dataset gravadas;
        gravadas.SetDatabaseName(QStringLiteral("Data_Base"));
        gravadas.SQL.SetText(QStringLiteral("SELECT SEQUENCIAL_TIPO_DESPESA || '|' || VALOR FROM ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE "
                                            "ORDER BY ID_CTE_COMPLEMENTO_COMPONENTE"));
        for (gravadas.Open(); !gravadas.Eof(); gravadas.Next())
            linhas << gravadas.Fields(0).AsString();
        return linhas;
    }

    db::Dataset& lista() { return *dialogo->Q_ComplementoComponente; }

    // Declared before dialogo, so it is destroyed after it: the dialog is built on grupo.fonte and
    // must not outlive it.
    GrupoCte grupo{&TF_CteDetalheComplemento::ConfiguraConsulta};
    std::unique_ptr<TF_CteDetalheComplemento> dialogo;
};

TEST_F(DialogoComplemento, ANewComplementIsSavedOutsideTheSimplesWithTheDescriptionOfItsSituation)
{
    script.onModal(QStringLiteral("F_CteDetalheComplemento"), [&](FormDriver& f) {
        EXPECT_FALSE(dialogo->ckbSimplesNacional->Checked());
        f.type(QStringLiteral("edtChaveAcessoComplemento"), QLatin1String(kChave));
        f.type(QStringLiteral("edtCstIcms"), QStringLiteral("000"));
        f.type(QStringLiteral("edtBaseCalculo"), QStringLiteral("1000"));
        // The description was not typed; it belongs to the code 000 that SetUp inserted.
        EXPECT_EQ(dialogo->txtSituacaoTributaria->text(), "TRIBUTADA INTEGRALMENTE");
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    // The last column shows that a box left unmarked is stored as 0 and not as null.
    EXPECT_EQ(gravados(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO"),
                       QStringLiteral("CHAVE_ACESSO_COMPLEMENTO, CST_ICMS, BASE_CALCULO_ICMS, SIMPLES_NACIONAL_ICMS"),
                       QStringLiteral("ID_CTE_COMPLEMENTO")),
              QStringList({QLatin1String(kChave) + "|000|1000|0"}));
}

TEST_F(DialogoComplemento, UnderTheSimplesTheIcmsFieldsAreNotTyped)
{
    script.onModal(QStringLiteral("F_CteDetalheComplemento"), [&](FormDriver& f) {
        // Checks one state for the five fields and the search button together. The field name goes
        // into the failure message, as the loop would otherwise hide which one is wrong.
        const auto estado = [&](bool editavel) {
            for (ui::TDBEdit* campo : {dialogo->edtCstIcms, dialogo->edtBaseCalculo, dialogo->edtAliquota,
                                       dialogo->edtAliquotaReducao, dialogo->edtValorImposto}) {
                EXPECT_EQ(campo->ReadOnly(), !editavel) << campo->objectName().toStdString();
                EXPECT_EQ(campo->Color(), editavel ? ui::clWhite : ui::clMenu) << campo->objectName().toStdString();
            }
            EXPECT_EQ(dialogo->btnPesquisaSituacaoTributaria->isEnabled(), editavel);
        };
        estado(true);
        f.click(QStringLiteral("ckbSimplesNacional"));
        estado(false);
        f.click(QStringLiteral("ckbSimplesNacional"));
        estado(true);
        // The box is back where it started, yet leaving still asks about changed data. The answer
        // has to be queued before the click that raises the question.
        script.answer(ui::mrNo, kDadosAlterados);
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoComplemento, EachComponentIsWrittenAtOnceAfterTheComplementItBelongsTo)
{
    script.onModal(QStringLiteral("F_CteDetalheComplemento"), [&](FormDriver& f) {
        EXPECT_FALSE(dialogo->btnAlterarComponente->isEnabled());
        EXPECT_FALSE(dialogo->btnExcluirComponente->isEnabled());
        f.type(QStringLiteral("edtChaveAcessoComplemento"), QLatin1String(kChave));
        // Queues the choice for the lookup that the next click opens, so it must come first.
        escolheNaPesquisa(QStringLiteral("ESTADIA"));
        f.click(QStringLiteral("btnInserirComponente"));
        // B_Grava was not clicked: inserting a component saves the complement first, because the
        // component row carries its key.
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO")), 1);
        // The component itself is not stored yet. The lookup gave its type, and the row waits in
        // the grid for a value.
        EXPECT_EQ(lista().State(), db::DatasetState::Insert);
        EXPECT_EQ(lista().FieldByName(QStringLiteral("DESCRICAO_TIPO_DESPESA")).AsString(), "ESTADIA");
        EXPECT_EQ(f.form().ActiveControl(), dialogo->grdComponentes);
        lista().FieldByName(QStringLiteral("VALOR")).SetAsFloat(80);
        lista().Post();
        // Read while the dialog is still open, which proves that the post alone writes the
        // component.
        EXPECT_EQ(componentes(), QStringList({"4|80"}));
        EXPECT_TRUE(dialogo->btnAlterarComponente->isEnabled());
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    EXPECT_EQ(componentes(), QStringList({"4|80"}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE"), QStringLiteral("ID_CTE_COMPLEMENTO = :id"),
                       {{"id", grupo.consulta.FieldByName(QStringLiteral("ID_CTE_COMPLEMENTO")).Value()}}),
              1);
}

TEST_F(DialogoComplemento, AComponentChangesItsExpenseTypeAndIsDeletedAfterTheQuestion)
{
    // These rows go in after SetUp has opened the list, hence the second grupo.abre() below.
    db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO"), {{"ID_CTE_COMPLEMENTO", 60}, {"ID_CTE", 100}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE"),
              {{"ID_CTE_COMPLEMENTO_COMPONENTE", 61}, {"ID_CTE_COMPLEMENTO", 60}, {"SEQUENCIAL_TIPO_DESPESA", 4},
               {"VALOR", 80}});
    grupo.abre();
    script.onModal(QStringLiteral("F_CteDetalheComplemento"), [&](FormDriver& f) {
        EXPECT_EQ(dialogo->grdComponentes->RowCount(), 1);
        escolheNaPesquisa(QStringLiteral("PEDAGIO"));
        f.click(QStringLiteral("btnAlterarComponente"));
        // The new type reaches the table with this post; the value 80 stays as it was, so "4|80"
        // becomes "3|80".
        lista().Post();
        EXPECT_EQ(componentes(), QStringList({"3|80"}));
        // The first deletion is answered with No and must leave the row; the second, answered with
        // Yes, empties the grid and disables the button.
        script.answer(ui::mrNo, QStringLiteral("Deseja excluir o registro?"));
        f.click(QStringLiteral("btnExcluirComponente"));
        EXPECT_EQ(componentes(), QStringList({"3|80"}));
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir o registro?"));
        f.click(QStringLiteral("btnExcluirComponente"));
        EXPECT_TRUE(componentes().isEmpty());
        EXPECT_FALSE(dialogo->btnExcluirComponente->isEnabled());
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->AlteraRegistro(grupo.consulta);
    EXPECT_TRUE(script.scriptDone());
}

} // namespace

} // namespace zorva::cte_test
