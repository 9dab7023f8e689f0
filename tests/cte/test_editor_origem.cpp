// The origin CT-e of a complement, a substitute and an annulment: the key typed in the purpose's
// key field loads the authorised CT-e of that key into the CT-e being edited, which is saved
// with the origin's header and child rows; a key without an authorised CT-e changes nothing.
#include "test_editor_fixture.h"

#include "database/FaultInjector.h"

namespace zorva::cte_test {
namespace {

const QString kChaveOrigem = QStringLiteral("42261211222333000181570010000091001000091000");

// Supplies the stored origin CT-e that the tests load from, and a count of the child rows a CT-e
// has in a given table.
class Origem : public Editor {
protected:
    // CT-e 9100, authorised under kChaveOrigem: on the same route as the fixture's CT-es, paid
    // by another party (202), CFOP 6353, a service value of 750, and one row of each copied group.
    void origemAutorizada(const QString& situacao = QStringLiteral("A"))
    {
        // The status is a parameter so that the refusal test can store the very same CT-e under
        // the same key, differing only in not being authorised.
        cte(9100, {{"SITUACAO", situacao}, {"FECHADO", 1}, {"CHAVE_ACESSO", kChaveOrigem}, {"CFOP", 6353},
                   {"PRODUTO_PREDOMINANTE", "SOJA EM GRAOS"}, {"VALOR_TOTAL_CARGA", 90000.0}, {"TOMADOR_PAPEL", 4}});
        // The payer is written into an existing row, so this has to follow the insert of CT-e
        // 9100.
        dbside::pkg_cte::atualizarParte(db, 9100, dbside::pkg_cte::Parte::Tomador, 202);
        // The value of 750 differs from the 300 given to the CT-es under edit, so a sum shows
        // which side's components were kept.
        componente(9100, 750);
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARGA"), {{"ID_CTE_CARGA", 91001}, {"ID_CTE", 9100},
                                                         {"CODIGO_UNIDADE_MEDIDA", "01"}, {"QUANTIDADE", 27000},
                                                         {"TIPO_MEDIDA", "KG"}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"), {{"ID_CTE_MOTORISTA", 91001}, {"ID_CTE", 9100},
                                                             {"CODIGO_MOTORISTA", 501}, {"NOME", "JOSÉ DA SILVA"},
                                                             {"CPF", "987.654.321-00"}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
                  {{"ID_CTE_DOCUMENTO", 91001}, {"ID_CTE", 9100}, {"MODELO_DOCUMENTO", 55},
                   {"NFE_CHAVE_ACESSO", QStringLiteral("42261222334455000186550010000012341000012345")}});
    }

    int linhas(const char* tabela, qint64 id)
    {
        return db.count(QLatin1String(tabela), QStringLiteral("ID_CTE = :id"), {{"id", id}});
    }
};

// The key field of each purpose, and what the purpose takes of the origin.
struct CasoFinalidade {
    const char* nome;
    int tipo;
    const char* pagina;
    const char* campoChave;
    // True when the origin's service components replace those of the CT-e being edited; false when
    // the CT-e keeps its own.
    bool levaValores;
};

TEST_F(Origem, EachPurposeLoadsTheAuthorisedOriginTypedInItsKeyField)
{
    origemAutorizada();
    const CasoFinalidade casos[] = {
        {"complement", 1, "tbsCteComplementoValores", "DBEdit100", false},
        {"substitute", 3, "tbsCteSubstituicao", "dbeChaveAcessoSubstituido", true},
        {"annulment", 2, "tbsCteAnulacaoValores", "dbeChaveAcessoAnulado", true},
    };
    qint64 id = 9001;
    for (const CasoFinalidade& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The product differs from the origin's SOJA EM GRAOS, so finding that text later proves
        // that the header was overwritten.
        cte(id, {{"TIPO_CTE", caso.tipo}, {"PRODUTO_PREDOMINANTE", "MILHO"}});
        componente(id, 300);
        console->v_origem = QStringLiteral("S");
        // Read after the component of 300 is stored and before the editor opens, as the reference
        // for the complement, whose total must come through the load unchanged.
        const double valorProprio = gravado(id, "VALOR_PRESTACAO_SERVICO_TOTAL").toDouble();
        altera(id, [&](FormDriver& f, TF_CteDetalhe& e) {
            auto& pagina = f.find<ui::TTabSheet>(QLatin1String(caso.pagina));
            escolhe(e.pcPrincipal, e.tbsDados);
            // The substitution page sits one level deeper than the other two, inside the page
            // control of the normal CT-e. The outer pages are selected first, so that the key
            // field is on the page in front when it is typed into.
            if (caso.tipo == 3) {
                escolhe(e.pcDados, e.tbsCteNormal);
                escolhe(e.pcCteNormal, &pagina);
            } else {
                escolhe(e.pcDados, &pagina);
            }
            f.type(QLatin1String(caso.campoChave), kChaveOrigem);
            // Tab takes the focus out of the key field, and that is what starts the load.
            f.pressKey(Qt::Key_Tab);
            EXPECT_EQ(valor("CHAVE_ACESSO_REFERENCIADO").toString(), kChaveOrigem);
            EXPECT_EQ(valor("TOMADOR_PAPEL").toInt(), 4);
            EXPECT_EQ(valor("TOMADOR_ID_ENTIDADE").toLongLong(), 202);
            EXPECT_EQ(valor("TOMADOR_CODIGO_ENTIDADE").toLongLong(), 202);
            EXPECT_EQ(valor("PRODUTO_PREDOMINANTE").toString(), QStringLiteral("SOJA EM GRAOS"));
            EXPECT_EQ(e.grdCarga->RowCount(), 1);
            EXPECT_EQ(e.grdMotorista->RowCount(), 1);
            // The edit is thrown away on purpose. Whatever the checks after it find in the
            // database was written by the load and not by a save of the editor.
            descarta(f);
        });
        // Stored by the load itself.
        EXPECT_EQ(gravado(id, "TOMADOR_ID_ENTIDADE").toLongLong(), 202);
        EXPECT_EQ(gravado(id, "CFOP").toLongLong(), 6353);
        EXPECT_EQ(gravado(id, "TIPO_CTE").toInt(), caso.tipo) << "the purpose is the CT-e's own";
        EXPECT_EQ(linhas("ZORVA_FIS.CTE_CARGA", id), 1);
        EXPECT_EQ(linhas("ZORVA_FIS.CTE_MOTORISTA", id), 1);
        EXPECT_EQ(linhas("ZORVA_FIS.CTE_DOCUMENTO", id), 1);
        // The sum tells replacing from adding: a substitute or annulment must end with 750, while
        // adding the origin's row to its own would give 1050. A complement stays at 300.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(VALOR) FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE WHERE ID_CTE = :id"),
                            {{"id", id}})
                      .toDouble(),
                  caso.levaValores ? 750.0 : 300.0);
        if (!caso.levaValores) {
            EXPECT_EQ(gravado(id, "VALOR_PRESTACAO_SERVICO_TOTAL").toDouble(), valorProprio)
                << "a complement keeps its own value";
        }
        // The rows must be copied and not moved to the new CT-e. The later cases depend on this
        // too, as they load from the same origin.
        EXPECT_EQ(linhas("ZORVA_FIS.CTE_CARGA", 9100), 1) << "the origin keeps its rows";
        // Each purpose works on its own CT-e, 9001 to 9003, so rows loaded in one case cannot
        // satisfy the counts of the next.
        ++id;
    }
}

TEST_F(Origem, AKeyWithoutAnAuthorisedCteIsRefusedAndChangesNothing)
{
    // None of these is status A, the one the origin has when it loads. Everything else about the
    // origin stays the same, so the status alone must cause the refusal.
    for (const char* situacao : {"D", "P", "C", "G"}) {
        SCOPED_TRACE(situacao);
        // Each turn stores the same ids again, which would collide with the rows of the turn
        // before. The child rows are deleted ahead of the CT-es they belong to.
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_SERVICO_COMPONENTE"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_CARGA"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_MOTORISTA"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_DOCUMENTO"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE WHERE ID_CTE IN (9001, 9100)"));
        origemAutorizada(QLatin1String(situacao));
        cte(9001, {{"TIPO_CTE", 1}});
        // Taken once both CT-es are stored and before the editor opens, so the comparison at the
        // end covers everything from opening the editor to discarding it.
        const test::Snapshot antes = test::snapshot(db.connection());
        altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.tbsDados);
            escolhe(e.pcDados, e.tbsCteComplementoValores);
            script.acknowledge(QStringLiteral("ATENÇÃO. Chave de Acesso não encontrada ou o CTe não esta autorizado"));
            f.type(QStringLiteral("DBEdit100"), kChaveOrigem);
            f.pressKey(Qt::Key_Tab);
            EXPECT_TRUE(valor("TOMADOR_ID_ENTIDADE").isNull());
            descarta(f);
        });
        // Confirms that the queued message was really shown. Without this check, an editor that
        // ignored the key silently would pass as well.
        EXPECT_TRUE(script.scriptDone());
        EXPECT_EQ(test::diff(antes, test::snapshot(db.connection())), "");
    }
}

TEST_F(Origem, AChangedKeyAsksFirstAndTheSameKeyDoesNothing)
{
    origemAutorizada();
    // Has the same length as a real key but matches no stored CT-e.
    const QString outraChave = QStringLiteral("1").repeated(44);
    cte(9001, {{"TIPO_CTE", 1}, {"CHAVE_ACESSO_COMPLEMENTO", outraChave}});
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        // The prompts are counted before the field is entered. Entering and leaving it with the
        // stored key unchanged must not add one.
        const std::size_t mostradas = script.prompts().size();
        escolhe(e.pcPrincipal, e.tbsDados);
        escolhe(e.pcDados, e.tbsCteComplementoValores);
        f.focus(QStringLiteral("DBEdit100"));
        f.pressKey(Qt::Key_Tab);
        EXPECT_EQ(script.prompts().size(), mostradas) << "the same key asks nothing";

        // No has to come before Yes: once Yes has loaded payer 202, the check that the payer is
        // still null could no longer hold.
        for (const int resposta : {ui::mrNo, ui::mrYes}) {
            // The old key is put back before the field is entered, and the new one is written
            // while the focus is inside. Without this the second turn would enter with the
            // origin's key already there, see no change and ask nothing.
            define("CHAVE_ACESSO_COMPLEMENTO", outraChave);
            f.focus(QStringLiteral("DBEdit100"));
            define("CHAVE_ACESSO_COMPLEMENTO", kChaveOrigem);
            script.answer(resposta, QStringLiteral("A Chave de Acesso foi alterada. Deseja atualizar os dados do CTE?"));
            f.pressKey(Qt::Key_Tab);
            EXPECT_TRUE(script.scriptDone());
            EXPECT_EQ(valor("CHAVE_ACESSO_COMPLEMENTO").toString(), kChaveOrigem) << "the key typed stays";
            if (resposta == ui::mrNo)
                EXPECT_TRUE(valor("TOMADOR_ID_ENTIDADE").isNull()) << "No loads nothing";
            else
                EXPECT_EQ(valor("TOMADOR_ID_ENTIDADE").toLongLong(), 202) << "Yes loads";
        }
        descarta(f);
    });
}

// The referenced key on the page "Geral" loads only for a complement or a substitute.
TEST_F(Origem, TheReferencedKeyOfANormalCteLoadsNothing)
{
    origemAutorizada();
    // No purpose is given, so this is a normal CT-e.
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsDados);
        escolhe(e.pcDados, e.tbsGeral);
        f.type(QStringLiteral("dbeChaveAcessoReferenciada"), kChaveOrigem);
        f.pressKey(Qt::Key_Tab);
        EXPECT_TRUE(valor("TOMADOR_ID_ENTIDADE").isNull());
        EXPECT_EQ(e.grdCarga->RowCount(), 0);
        descarta(f);
    });
    // The grid above shows only what the editor holds. The stored rows are counted too, because a
    // load writes them itself, even when the edit is discarded.
    EXPECT_EQ(linhas("ZORVA_FIS.CTE_CARGA", 9001), 0);
}

TEST_F(Origem, ASubstituteOpenedForItsOriginalLoadsItOnShow)
{
    origemAutorizada();
    // Keeps the id of the CT-e created inside the modal editor for the checks after it closes. In
    // this test the name hides the fixture's novo().
    qint64 novo = 0;
    // The handler is registered before the console opens the editor, as it runs while that modal
    // window is up. It types no key, so the payer and product it finds were loaded when the editor
    // opened.
    script.onModal(QStringLiteral("F_CteDetalhe"), [&](FormDriver& f) {
        novo = valor("ID_CTE").toLongLong();
        EXPECT_EQ(valor("TIPO_CTE").toInt(), 3);
        EXPECT_EQ(valor("TOMADOR_ID_ENTIDADE").toLongLong(), 202);
        EXPECT_EQ(valor("PRODUTO_PREDOMINANTE").toString(), QStringLiteral("SOJA EM GRAOS"));
        // The load has altered the record, so leaving asks whether to save. The answer is queued
        // before the click that raises the question, and Yes stores the new CT-e.
        script.answer(ui::mrYes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.click(QStringLiteral("B_Sair"));
    });
    console->setarSubstituto(0, dbside::kDemoEmitente, 1, 9100, kChaveOrigem);
    EXPECT_TRUE(script.scriptDone());
    // Stops here if the handler never ran: with id 0 the checks below would say nothing about the
    // substitute.
    ASSERT_GT(novo, 0);
    EXPECT_EQ(gravado(novo, "ID_CTE_SUBSTITUIDO").toLongLong(), 9100);
    EXPECT_EQ(linhas("ZORVA_FIS.CTE_CARGA", novo), 1);
    EXPECT_EQ(linhas("ZORVA_FIS.CTE_MOTORISTA", novo), 1);
}

} // namespace
} // namespace zorva::cte_test
