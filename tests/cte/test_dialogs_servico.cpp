/*
 * Exercises TF_CteDetalheServico, the dialog that adds a service row to a CT-e, against a test
 * database. A test first scripts the user's actions with onModal, then calls NovoRegistro, which
 * shows the dialog and runs that script before returning. Answers to messages are queued ahead of
 * the action that raises them. Results are read from the stored rows, the recorded messages, the
 * dialog's own edits and the reopened list in grupo.
 */
#include "DialogosCteFixture.h"

#include "cte/U_CteDetalheServico.h"

namespace zorva::cte_test {

namespace {

const QString kNaoCadastrado = QStringLiteral("Atenção Serviço não cadastrado!");

// Materials 501 and 502 are transport components (501 twice), 503 is a plain material.
class DialogoServico : public DialogosCte {
protected:
    void SetUp() override
    {
        DialogosCte::SetUp();
        for (const auto& [codigo, nome] : {std::pair{501, "FRETE PESO"}, {502, "PEDAGIO"}, {503, "ADUBO"}})
            db.insert(QStringLiteral("ZORVA_MAT.MATERIAL"), {{"CODIGO_MATERIAL", codigo}, {"NOME", nome}});
        // Components 11 and 13 share material 501, so a lookup by material alone can return that
        // service twice; the list and search tests would notice.
        for (const auto& [id, material] : {std::pair{11, 501}, {12, 502}, {13, 501}})
            db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPONENTE_TRANSPORTE"),
                      {{"ID_CTE_COMPONENTE_TRANSPORTE", id}, {"CODIGO_MATERIAL", material}});
        grupo.abre();
        dialogo = std::make_unique<TF_CteDetalheServico>(contexto, grupo.fonte);
    }

    // Stored services as text, columns joined by a bar and decimals with a comma: component 12
    // with value 35.5 reads 12|35,5.
    QStringList servicos()
    {
        return gravados(QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"), QStringLiteral("ID_COMPONENTE_TRANSPORTE, VALOR"),
                        QStringLiteral("ID_CTE_SERVICO"));
    }

    GrupoCte grupo{&TF_CteDetalheServico::ConfiguraConsulta};
    // Bound to grupo.fonte and declared after grupo, so it is destroyed before the list it works
    // on.
    std::unique_ptr<TF_CteDetalheServico> dialogo;
};

TEST_F(DialogoServico, OnlyAMaterialThatIsATransportComponentIsSaved)
{
    struct Caso {
        const char* servico;
        const char* gravado; // component, value; null: refused
    };
    // The user types a material code, but the component's id is stored: 502 becomes 12. 503 is a
    // material without a component and 999 is not inserted at all; both meet the same refusal.
    const Caso casos[] = {{"502", "12|35,5"}, {"503", nullptr}, {"999", nullptr}};
    for (const Caso& caso : casos) {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE"));
        grupo.abre();
        // Messages pile up in script over the loop; this count lets the check below look at the
        // current case alone.
        const qsizetype antes = script.messages().size();
        script.onModal(QStringLiteral("F_CteDetalheServico"), [&](FormDriver& f) {
            f.type(QStringLiteral("edtTipoDespesa"), QLatin1String(caso.servico));
            f.type(QStringLiteral("edtValor"), QStringLiteral("35,5"));
            if (caso.gravado) {
                f.click(QStringLiteral("B_Grava"));
                return;
            }
            script.acknowledge(kNaoCadastrado);
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(f.isOpen());
            // The refused save leaves the dialog open with typed data, so leaving it asks about
            // the changes. Answering No discards them and lets NovoRegistro return.
            script.answer(ui::mrNo, kDadosAlterados);
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(grupo.consulta);
        EXPECT_EQ(servicos(), caso.gravado ? QStringList{QLatin1String(caso.gravado)} : QStringList()) << caso.servico;
        if (!caso.gravado) {
            EXPECT_EQ(mensagensDesde(antes), QStringList({kNaoCadastrado, kDadosAlterados})) << caso.servico;
            EXPECT_EQ(tipoDaMensagem(kNaoCadastrado), ui::mtWarning);
        }
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoServico, ASavedRowIsListedAgainWithItsServiceAndName)
{
    script.onModal(QStringLiteral("F_CteDetalheServico"), [&](FormDriver& f) {
        f.type(QStringLiteral("edtTipoDespesa"), QStringLiteral("501"));
        f.type(QStringLiteral("edtValor"), QStringLiteral("100"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(grupo.consulta);
    grupo.abre();
    // Service 501 has two components, so a count of 1 also shows that the second one does not
    // duplicate the listed row.
    ASSERT_EQ(grupo.consulta.RecordCount(), 1);
    EXPECT_EQ(grupo.consulta.FieldByName(QStringLiteral("CODIGO_MATERIAL")).AsString(), "501");
    EXPECT_EQ(grupo.consulta.FieldByName(QStringLiteral("DESCRICAO_TIPO_DESPESA")).AsString(), "FRETE PESO");
    EXPECT_EQ(grupo.consulta.FieldByName(QStringLiteral("ID_CTE")).AsInteger(), 100);
}

TEST_F(DialogoServico, LeavingTheCodeShowsTheNameOfATransportComponentOnly)
{
    const std::pair<const char*, const char*> casos[] = {{"502", "PEDAGIO"}, {"503", ""}, {"77", ""}};
    for (const auto& [codigo, nome] : casos) {
        // The init captures copy both pointers, because before C++20 a lambda cannot capture
        // structured bindings through [&].
        script.onModal(QStringLiteral("F_CteDetalheServico"), [&, codigo = codigo, nome = nome](FormDriver& f) {
            f.type(QStringLiteral("edtTipoDespesa"), QLatin1String(codigo));
            // Moving the focus away triggers the name lookup. 503 exists as ADUBO, yet its label
            // must stay empty because it has no component.
            f.focus(QStringLiteral("edtValor"));
            EXPECT_EQ(dialogo->txtTipoDespesa->text(), QLatin1String(nome)) << codigo;
            f.close();
        });
        script.answer(ui::mrNo, kDadosAlterados);
        dialogo->NovoRegistro(grupo.consulta);
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(DialogoServico, TheSearchListsEachTransportComponentOnceByCode)
{
    script.onModal(QStringLiteral("F_CteDetalheServico"), [&](FormDriver& f) {
        // Registered inside the outer handler because the search opens on top of the dialog, at
        // the F3 below.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](FormDriver& p) {
            const auto& grade = p.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
            // Three component rows give two lines: 501 once, then 502.
            EXPECT_EQ(QStringList({grade.CellText(0, 1), grade.CellText(1, 1)}), QStringList({"FRETE PESO", "PEDAGIO"}));
            EXPECT_EQ(grade.RowCount(), 2);
            p.type(QStringLiteral("Word_Search"), QStringLiteral("PEDA"));
            p.pressKey(Qt::Key_F3);
        });
        f.focus(QStringLiteral("edtTipoDespesa"));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(dialogo->edtTipoDespesa->text(), "502");
        EXPECT_EQ(dialogo->txtTipoDespesa->text(), "PEDAGIO");
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    dialogo->NovoRegistro(grupo.consulta);
    EXPECT_TRUE(script.scriptDone());
}

} // namespace

} // namespace zorva::cte_test
