/*
 * Drives the cargo dialog of a CT-e through scripted input and checks the rows it leaves in
 * CTE_CARGA. The fixture opens the group's dataset, builds the dialog on its data source, and each
 * test scripts the modal form before NovoRegistro or AlteraRegistro shows it. Units are stored as
 * two digits along with their text, and a refused save must keep the form open in insert state.
 * The tests then compare the table, the messages shown and whether the script was used up.
 */
#include "DialogosCteFixture.h"

#include "cte/U_CteDetalheCarga.h"

namespace zorva::cte_test {

namespace {

class DialogoCarga : public DialogosCte {
protected:
    void SetUp() override
    {
        DialogosCte::SetUp();
        // The dataset is opened first because the dialog is built on grupo.fonte.
        grupo.abre();
        dialogo = std::make_unique<TF_CteDetalheCarga>(contexto, grupo.fonte);
    }

    // Types a new cargo row and saves it; a refused save leaves the dialog, which is then left
    // without saving.
    void digita(const QString& unidade, const QString& quantidade, const QString& recusa = {})
    {
        script.onModal(QStringLiteral("F_CteDetalheCarga"), [&](FormDriver& f) {
            if (!unidade.isEmpty())
                f.type(QStringLiteral("edtUnidadeMedida"), unidade);
            if (!quantidade.isEmpty())
                f.type(QStringLiteral("edtQuantidade"), quantidade);
            // Messages and questions are modal, so each answer has to be queued before the click
            // that raises it.
            if (!recusa.isEmpty())
                script.acknowledge(recusa);
            f.click(QStringLiteral("B_Grava"));
            if (recusa.isEmpty())
                return;
            // The refusal may not cancel the row. The typed data is still pending, which is why
            // leaving asks about altered data.
            EXPECT_TRUE(f.isOpen());
            EXPECT_EQ(grupo.consulta.State(), db::DatasetState::Insert);
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(grupo.consulta);
    }

    // Rows come back in key order, which is the order in which they were added.
    QStringList cargas(const char* coluna)
    {
        return gravados(QStringLiteral("ZORVA_FIS.CTE_CARGA"), QLatin1String(coluna), QStringLiteral("ID_CTE_CARGA"));
    }

    // grupo is declared before dialogo so that it is destroyed after it; the dialog was given the
    // group's data source.
    GrupoCte grupo{&TF_CteDetalheCarga::ConfiguraConsulta};
    std::unique_ptr<TF_CteDetalheCarga> dialogo;
};

TEST_F(DialogoCarga, ARowIsSavedWithTheTwoDigitUnitAndItsTextOrRefusedWithItsMessage)
{
    const QString unidade = QStringLiteral("ATENÇÃO: É necessário informar a unidade de medida!");
    const QString quantidade = QStringLiteral("ATENÇÃO: É necessário informar a quantidade!");
    struct Caso {
        const char* unidade;
        const char* quantidade;
        QString recusa;
        const char* gravada; // unit, TIPO_MEDIDA, quantity
    };
    // A one-digit unit gains a zero, so 5 is stored as 05. A unit outside the list, such as 07, is
    // accepted and its text stays empty. When both fields are wrong the unit is reported first,
    // and a unit of blanks counts as missing. Zero, empty and negative quantities are refused
    // alike.
    const Caso casos[] = {
        {"5", "12,5", {}, "05|MMBTU|12,5"},
        {"0", "1", {}, "00|M3|1"},
        {"07", "3", {}, "07||3"},
        {"", "0", unidade, nullptr},
        {"  ", "4", unidade, nullptr},
        {"1", "0", quantidade, nullptr},
        {"1", "", quantidade, nullptr},
        {"2", "-1", quantidade, nullptr},
    };
    for (const Caso& caso : casos) {
        // Clearing the table before each case leaves at most the row of this case to compare.
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_CARGA"));
        grupo.abre();
        // The script's messages add up over the whole test, so only those after this position
        // belong to the case.
        const qsizetype antes = script.messages().size();
        digita(QLatin1String(caso.unidade), QLatin1String(caso.quantidade), caso.recusa);
        const QString gravada = cargas("CODIGO_UNIDADE_MEDIDA, TIPO_MEDIDA, QUANTIDADE").join(u',');
        EXPECT_EQ(gravada, caso.gravada ? QLatin1String(caso.gravada) : QString()) << caso.unidade << "/" << caso.quantidade;
        const QStringList esperadas =
            caso.recusa.isEmpty() ? QStringList() : QStringList{caso.recusa, kDadosAlterados};
        EXPECT_EQ(mensagensDesde(antes), esperadas) << caso.unidade << "/" << caso.quantidade;
        if (!caso.recusa.isEmpty()) {
            EXPECT_EQ(tipoDaMensagem(caso.recusa), ui::mtInformation);
        }
        EXPECT_TRUE(script.scriptDone()) << caso.unidade;
    }
}

TEST_F(DialogoCarga, ANewRowTakesTheCteAndTheNextKeyOfItsSequence)
{
    // Reading NEXTVAL uses a value up, so the first row gets the one after it. If the query
    // returns 20, the rows must have keys 21 and 22.
    const qint64 proxima = db.scalar(QStringLiteral("SELECT ZORVA_FIS.sq_cte_carga.NEXTVAL FROM DUAL")).toLongLong() + 1;
    digita(QStringLiteral("1"), QStringLiteral("2"));
    digita(QStringLiteral("2"), QStringLiteral("3"));
    EXPECT_EQ(cargas("ID_CTE_CARGA"), QStringList({QString::number(proxima), QString::number(proxima + 1)}));
    EXPECT_EQ(cargas("TIPO_MEDIDA"), QStringList({"KG", "TON"}));
    EXPECT_EQ(grupo.consulta.RecordCount(), 2);
}

TEST_F(DialogoCarga, AChangedUnitOutsideTheListKeepsTheRowsUnitText)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"), {{"ID_CTE_CARGA", 7}, {"ID_CTE", 100},
                                                      {"CODIGO_UNIDADE_MEDIDA", "01"}, {"QUANTIDADE", 10},
                                                      {"TIPO_MEDIDA", "KG"}});
    grupo.abre();
    EXPECT_EQ(grupo.consulta.FieldByName(QStringLiteral("DESCRICAO_UNIDADE_MEDIDA")).AsString(), "KG");
    script.onModal(QStringLiteral("F_CteDetalheCarga"), [&](FormDriver& f) {
        // In a new row unit 7 leaves the text empty. Here the row already says KG, and finding no
        // text for 07 must not erase it.
        redigita(f, QStringLiteral("edtUnidadeMedida"), QStringLiteral("7"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(grupo.consulta);
    EXPECT_EQ(cargas("CODIGO_UNIDADE_MEDIDA, TIPO_MEDIDA"), QStringList({"07|KG"}));
}

TEST_F(DialogoCarga, LeavingTheUnitWritesItWithTwoDigitsAndShowsItsText)
{
    struct Caso {
        const char* digitada;
        const char* codigo;
        const char* descricao;
    };
    const Caso casos[] = {{"3", "03", "UNIDADE"}, {"04", "04", "LITROS"}, {"9", "09", ""}};
    // Unit 9 isn't in the list, so it still gains its zero but shows no text.
    for (const Caso& caso : casos) {
        script.onModal(QStringLiteral("F_CteDetalheCarga"), [&](FormDriver& f) {
            EXPECT_EQ(f.form().ActiveControl(), dialogo->edtUnidadeMedida);
            f.type(QStringLiteral("edtUnidadeMedida"), QLatin1String(caso.digitada));
            // The conversion happens on leaving the field, so the checks come after the focus has
            // moved and before anything is saved.
            f.focus(QStringLiteral("edtQuantidade"));
            EXPECT_EQ(dialogo->edtUnidadeMedida->text(), caso.codigo);
            EXPECT_EQ(dialogo->txtUnidadeMedida->text(), caso.descricao);
            f.close();
        });
        // Closing with typed data raises the question about altered data. Answering no drops the
        // row, so the next case begins with a new one.
        script.answer(ui::mrNo, kDadosAlterados);
        dialogo->NovoRegistro(grupo.consulta);
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoCarga, TheSearchListsTheSixUnitsAndF3ChoosesOne)
{
    script.onModal(QStringLiteral("F_CteDetalheCarga"), [&](FormDriver& f) {
        // The search opens from inside the dialog, so its steps are queued before F3 is pressed
        // there. The second F3, pressed in the search, chooses the row found.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](FormDriver& p) {
            const auto& grade = p.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
            EXPECT_EQ(grade.RowCount(), 6);
            EXPECT_EQ(grade.Columns(1).Title(), "Descrição");
            p.type(QStringLiteral("Word_Search"), QStringLiteral("MMBTU"));
            p.pressKey(Qt::Key_F3);
        });
        f.focus(QStringLiteral("edtUnidadeMedida"));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(grupo.consulta.FieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).AsString(), "05");
        EXPECT_EQ(dialogo->txtUnidadeMedida->text(), "MMBTU");
        EXPECT_EQ(f.form().ActiveControl(), dialogo->edtUnidadeMedida);
        ui::activateWindow(&f.form()); // as the desktop does once the lookup's window has gone
        // A quantity is typed because the save would otherwise be refused, and the chosen unit
        // would never reach the table.
        f.type(QStringLiteral("edtQuantidade"), QStringLiteral("1"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    EXPECT_EQ(cargas("TIPO_MEDIDA"), QStringList({"MMBTU"}));
}

} // namespace

} // namespace zorva::cte_test
