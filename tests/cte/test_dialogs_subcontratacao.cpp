// The subcontracting-expense dialog of the document editor and the rules of the editor's expense
// list: the defaults a new entry takes from the CT-e and its category, the carrier chosen by code
// or lookup, the carrier's relationship type, the refusal of inactive carriers, and the release
// rule of a subcontracting CT-e without expenses.
#include "test_dialogs_transporte_fixture.h"

#include "cte/U_CteDetalheSubContratacao.h"
#include "shell/U_FuncoesBD.h"

namespace zorva::cte_test {
namespace {

constexpr qint64 kCategoriaSemEspecie = 3;
const QString kInativa =
    QStringLiteral("Atenção! Essa Entidade encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");

// Adds to the base CT-e the commission kind, expense type, carriers and relationships that the
// dialog's defaults and checks depend on. The entities differ in two flags: 300 and 303 are active
// carriers, 301 is an inactive carrier, 302 is active but no carrier. Tests script the dialog, run
// it through NovoRegistro and read the open list or the stored row.
class SubContratacao : public LinhasTransporte {
protected:
    void SetUp() override
    {
        LinhasTransporte::SetUp();
        db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_COMISSAO"),
                  {{"SEQUENCIAL_ESPECIE_COMISSAO", 10}, {"NOME", "FRETE TERCEIROS"}});
        db.insert(QStringLiteral("ZORVA_FRO.TIPO_DESPESA"), {{"SEQUENCIAL_TIPO_DESPESA", 20}, {"DESCRICAO", "FRETE SUBCONTRATADO"}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CATEGORIA_CTE SET SEQUENCIAL_ESPECIE_COMISSAO = 10, "
                               "SEQUENCIAL_TIPO_DESPESA = 20 WHERE ID_CATEGORIA_CTE = :c"),
                {{"c", kCategoriaSubContratacao}});
        // Has an expense type but no commission kind, to show what happens to the type when the
        // kind is missing.
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"),
                  {{"ID_CATEGORIA_CTE", kCategoriaSemEspecie}, {"DESCRICAO", "SUB SEM ESPECIE"},
                   {"GERAR_CONTA_CORRENTE_ENTIDADE", 1}, {"SEQUENCIAL_TIPO_DESPESA", 20}});
        entidade(300, 3000, "TRANSPORTADORA PARCEIRA", true, true);
        entidade(301, 3001, "TRANSPORTES INATIVOS", false, true);
        entidade(302, 3002, "CLIENTE QUALQUER", true, false);
        entidade(303, 3003, "CARRETEIRO AUTONOMO", true, true);
        // Entity 300 is related to all four types and the save must store 9. That rules out taking
        // the lowest id (1), the highest (12) or the mixed-case description of type 4.
        const std::pair<int, const char*> tipos[] = {{1, "CLIENTE"}, {4, "Transportadora"}, {9, "TRANSPORTADORA"},
                                                     {12, "FORNECEDOR"}};
        for (const auto& [id, descricao] : tipos) {
            db.insert(QStringLiteral("ZORVA_VEN.TIPO_ENTIDADE"), {{"ID_TIPO_ENTIDADE", id}, {"DESCRICAO", descricao}});
            db.insert(QStringLiteral("ZORVA_VEN.RELACIONAMENTO_ENTIDADE"), {{"ID_ENTIDADE", 300}, {"ID_TIPO_ENTIDADE", id}});
        }
        db.insert(QStringLiteral("ZORVA_VEN.RELACIONAMENTO_ENTIDADE"), {{"ID_ENTIDADE", 303}, {"ID_TIPO_ENTIDADE", 1}});
        categoriaDoCte(kCategoriaSubContratacao);
        // Configuring comes before lista.abre(), which sets the ID_CTE parameter of the statement
        // and opens it.
        TF_CteDetalheSubContratacao::ConfiguraConsulta(lista.query, lista.atualizacao);
        lista.fonte.SetDataSet(&lista.query);
        dialogo = std::make_unique<TF_CteDetalheSubContratacao>(contexto(), lista.fonte);
        lista.abre();
    }

    void TearDown() override
    {
        // The dialog was given the raw console pointer by contexto(), so it goes before the base
        // class destroys the console.
        dialogo.reset();
        LinhasTransporte::TearDown();
    }

    // The two flags are independent: ativa sets a column, while transportadora decides whether a
    // TRANSPORTADORA row exists, which is what the lookup lists. The CNPJ ends in codigo % 100
    // without padding, so 3003 gives 00.000.000/0001-3.
    void entidade(qint64 id, qint64 codigo, const char* nome, bool ativa, bool transportadora)
    {
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
                  {{"ID_ENTIDADE", id}, {"CODIGO_ENTIDADE", codigo}, {"NOME", nome},
                   {"CPF_CNPJ", QStringLiteral("00.000.000/0001-%1").arg(codigo % 100)}, {"FANTASIA", nome},
                   {"ATIVA", ativa ? 1 : 0}});
        if (transportadora)
            db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"), {{"SEQUENCIAL_TRANSPORTADORA", id}, {"ID_ENTIDADE", id}});
    }

    // Reads entry 1, the first one a test saves. The argument goes into the SELECT text as it is,
    // so a caller can pass an expression over several columns instead of one name.
    QVariant gravado(const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_VEN.CONTA_CORRENTE_ENTIDADE WHERE ID_CONTA_CORRENTE_ENTIDADE = 1")
                             .arg(QLatin1String(coluna)));
    }

    // The carrier's code typed and left, a value, and the entry saved.
    void lancaDespesa(const char* codigo)
    {
        // No message is scripted here, so the code must belong to an active carrier.
        script.onModal(QStringLiteral("F_CteDetalheSubContratacao"), [codigo](FormDriver& f) {
            f.type(QStringLiteral("dbeEntidade"), QLatin1String(codigo));
            f.type(QStringLiteral("dbeValor"), QStringLiteral("800"));
            f.click(QStringLiteral("B_Grava"));
        });
        dialogo->NovoRegistro(lista.query);
    }

    Lista lista;
    std::unique_ptr<TF_CteDetalheSubContratacao> dialogo;
};

TEST_F(SubContratacao, ANewEntryCarriesTheCteAndCategoryDataAndTheChosenCarrier)
{
    script.onModal(QStringLiteral("F_CteDetalheSubContratacao"), [&](FormDriver& f) {
        // The entry takes the CT-e's issue date, which the base fixture sets to today plus 10
        // hours, not the moment of typing.
        EXPECT_EQ(dialogo->dbeData->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 10:00:00"));
        EXPECT_EQ(dialogo->dbeDocumento->text(), QStringLiteral("4321"));
        EXPECT_EQ(dialogo->dbeEspecieComissao->text(), QStringLiteral("FRETE TERCEIROS"));
        EXPECT_EQ(dialogo->dbeTipoDespesa->text(), QStringLiteral("FRETE SUBCONTRATADO"));
        for (ui::TDBEdit* somenteLeitura :
             {dialogo->dbeData, dialogo->dbeDocumento, dialogo->dbeEspecieComissao, dialogo->dbeTipoDespesa})
            EXPECT_TRUE(somenteLeitura->ReadOnly()) << somenteLeitura->objectName().toStdString();
        f.type(QStringLiteral("dbeEntidade"), QStringLiteral("3000"));
        f.type(QStringLiteral("dbeValor"), QStringLiteral("1500,50"));
        // Typing in dbeValor took the focus off the code, and that exit filled in the name.
        EXPECT_EQ(dialogo->dbtNomeEntidade->text(), QStringLiteral("TRANSPORTADORA PARCEIRA"));
        f.type(QStringLiteral("dbmObservacao"), QStringLiteral("FRETE ATE CURITIBA"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista.query);

    const QStringList colunas = {"ID_CTE", "CODIGO_EMPRESA", "DOCUMENTO", "ID_ENTIDADE", "ID_TIPO_ENTIDADE",
                                 "SEQUENCIAL_ESPECIE_COMISSAO", "SEQUENCIAL_TIPO_DESPESA", "VALOR", "VALOR_BASE",
                                 "ALIQUOTA", "TIPO", "ORIGEM", "OBSERVACAO"};
    // One SQL expression joins the columns with bars, so a single comparison covers them. After
    // document 4321 come entity 300, type 9, kind 10 and expense type 20; the typed 1500,50 is
    // stored as 1500.5. The temporary byte array behind constData() lives until the full
    // expression ends, so the pointer is valid during the call.
    EXPECT_EQ(gravado(colunas.join(QStringLiteral(" || '|' || ")).toLatin1().constData()),
              QStringLiteral("100|1|4321|300|9|10|20|1500.5|0|0|FV|G|FRETE ATE CURITIBA"));
    EXPECT_EQ(gravado("DATA").toDateTime(), hoje.addSecs(10 * 3600));
    EXPECT_EQ(gravado("USUARIO"), UsuarioBanco());
    // The time depends on the clock, so the date part alone is compared.
    EXPECT_EQ(gravado("DATA_CRIACAO").toDateTime().date(), hoje.date());
    EXPECT_EQ(gravado("SEQUENCIAL_TITULO_PAGAR"), QVariant());
    lista.abre();
    EXPECT_EQ(lista.query.RecordCount(), 1);
    EXPECT_EQ(lista.valor("NOME_ENTIDADE"), QStringLiteral("TRANSPORTADORA PARCEIRA"));
}

TEST_F(SubContratacao, TheLookupListsOnlyCarriers)
{
    script.onModal(QStringLiteral("F_CteDetalheSubContratacao"), [&](FormDriver& f) {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& pesquisa) {
            EXPECT_EQ(titulosPesquisa(pesquisa), QStringList({"Código", "Razão Social", "CNPJ", "Fantasia"}));
            QStringList linhas = linhasPesquisa(pesquisa);
            // Sorted here, so the test does not fix the order of the lookup. 302 is absent for
            // want of a TRANSPORTADORA row, while inactive 301 is listed: that state is checked on
            // choosing, not in the search.
            linhas.sort();
            EXPECT_EQ(linhas, QStringList({"3000|TRANSPORTADORA PARCEIRA|00.000.000/0001-0|TRANSPORTADORA PARCEIRA",
                                           "3001|TRANSPORTES INATIVOS|00.000.000/0001-1|TRANSPORTES INATIVOS",
                                           "3003|CARRETEIRO AUTONOMO|00.000.000/0001-3|CARRETEIRO AUTONOMO"}));
            escolhe(pesquisa, 3003);
        });
        f.focus(QStringLiteral("dbeEntidade"));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(dialogo->dbtNomeEntidade->text(), QStringLiteral("CARRETEIRO AUTONOMO"));
        // the scripted lookup leaves no window active behind it, as the desktop would
        ui::activateWindow(&f.form());
        f.type(QStringLiteral("dbeValor"), QStringLiteral("300"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista.query);
    // a carrier without a carrier relationship
    EXPECT_EQ(gravado("ID_ENTIDADE").toInt(), 303);
    // 303 is related to type 1 alone and 7 is not a type this fixture inserts, so the expected
    // value is a fallback, not one of the relationships.
    EXPECT_EQ(gravado("ID_TIPO_ENTIDADE").toInt(), 7);
}

TEST_F(SubContratacao, AnEntityThatIsNotACarrierOnlyClearsTheCarrierAndTheSaveRefusesIt)
{
    script.onModal(QStringLiteral("F_CteDetalheSubContratacao"), [&](FormDriver& f) {
        // A valid carrier goes in first, so the later checks show values being cleared, not fields
        // that were empty from the start.
        f.type(QStringLiteral("dbeEntidade"), QStringLiteral("3000"));
        f.focus(QStringLiteral("dbeValor"));
        EXPECT_EQ(lista.valor("ID_ENTIDADE").toInt(), 300);
        substitui(f, QStringLiteral("dbeEntidade"), QStringLiteral("3002"));
        // leaving the code only warns: the save goes on and fails on the missing carrier
        script.acknowledge(QStringLiteral("ATENÇÃO: Entidade não cadastrada!"));
        // The same click raises this second message: with ID_ENTIDADE now null, the save is
        // refused with the text used for inactive carriers.
        script.acknowledge(kInativa);
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        for (const char* campo : {"ID_ENTIDADE", "CODIGO_ENTIDADE", "NOME_ENTIDADE"})
            EXPECT_EQ(lista.valor(campo), QVariant()) << campo;
        EXPECT_EQ(f.form().ActiveControl(), dialogo->dbeEntidade);
        script.answer(ui::mrNo, QStringLiteral("Deseja gravar"));
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->NovoRegistro(lista.query);
    // The two messages sit at positions 1 and 2 of the recorded prompts; another prompt before
    // them would shift both.
    EXPECT_EQ(script.prompts()[1].type, ui::mtInformation);
    EXPECT_EQ(script.prompts()[2].type, ui::mtError);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.CONTA_CORRENTE_ENTIDADE")), 0);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(SubContratacao, AnInactiveCarrierIsRefusedWhenChosenAndWhenSaved)
{
    script.onModal(QStringLiteral("F_CteDetalheSubContratacao"), [&](FormDriver& f) {
        f.type(QStringLiteral("dbeEntidade"), QStringLiteral("3001"));
        script.acknowledge(kInativa);
        f.focus(QStringLiteral("dbeValor"));
        // Here the focus returns to the code, yet the carrier's data stays in the row, unlike an
        // entity that is no carrier, whose fields are cleared.
        EXPECT_EQ(f.form().ActiveControl(), dialogo->dbeEntidade);
        EXPECT_EQ(lista.valor("NOME_ENTIDADE"), QStringLiteral("TRANSPORTES INATIVOS"));
        script.acknowledge(kInativa);
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        // Empties the code so that leaving it for B_Sair finds no inactive carrier to refuse
        // again.
        substitui(f, QStringLiteral("dbeEntidade"), {});
        script.answer(ui::mrNo, QStringLiteral("Deseja gravar"));
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->NovoRegistro(lista.query);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.CONTA_CORRENTE_ENTIDADE")), 0);

    // a carrier inactivated after it was chosen
    lista.query.Insert();
    // Writes the id straight into the dataset, past the code field and its check, so the refusal
    // has to come from Post.
    lista.query.FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(301);
    script.acknowledge(kInativa);
    EXPECT_THROW(lista.query.Post(), ui::Abort);
    EXPECT_EQ(ultimaMensagem().type, ui::mtError);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(SubContratacao, ACategoryWithoutCommissionKindGivesEntriesTheListDoesNotShow)
{
    categoriaDoCte(kCategoriaSemEspecie);
    lancaDespesa("3000");
    EXPECT_EQ(gravado("SEQUENCIAL_ESPECIE_COMISSAO"), QVariant());
    // Category 3 does have expense type 20, yet null is expected: without a commission kind the
    // type is not carried over either.
    EXPECT_EQ(gravado("SEQUENCIAL_TIPO_DESPESA"), QVariant());
    lista.abre();
    EXPECT_TRUE(lista.query.IsEmpty());
}

TEST_F(SubContratacao, ReleasingASubcontractedCteNeedsAnExpense)
{
    const QString semDespesas = QStringLiteral("Atenção! A Categoria é de Sub-Contratação e não foram informadas "
                                               "Despesas com Sub-Contratação! Por favor, verifique.");
    // Counts how often the rule asks for the expense page: once for the refusal, and still once
    // after the two calls that pass.
    int paginaMostrada = 0;
    const auto mostraPagina = [&] { ++paginaMostrada; };

    script.acknowledge(semDespesas);
    EXPECT_THROW(validaDespesasSubContratacao(cte, lista.query, mostraPagina), ui::Abort);
    EXPECT_EQ(ultimaMensagem().type, ui::mtWarning);
    EXPECT_EQ(paginaMostrada, 1);

    // The list is still empty, so the category alone lifts the requirement. categoriaDoCte also
    // reopens cte, the row handed to the rule.
    categoriaDoCte(kCategoriaFrota);
    EXPECT_NO_THROW(validaDespesasSubContratacao(cte, lista.query, mostraPagina));

    categoriaDoCte(kCategoriaSubContratacao);
    // NovoRegistro works on lista.query itself, so the rule finds the new entry without reopening
    // the list.
    lancaDespesa("3000");
    EXPECT_NO_THROW(validaDespesasSubContratacao(cte, lista.query, mostraPagina));
    EXPECT_EQ(paginaMostrada, 1);
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::cte_test
