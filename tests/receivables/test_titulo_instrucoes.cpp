// The title editor's "Instruções" tab: an instruction added through its dialog with the dialog's
// rules of code and complement, only the observation of a saved one changing, the refusals, the
// last-in-first-out delete of title-updating instructions, and the observation viewer.
#include "test_titulo_fixture.h"

#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/U_Titulo_Receber_Novo_Observacao_Instrucao.h"

namespace zorva::receivables_test {
namespace {

// Shared fixture for the instruction tests. SetUp prepares an employee row and one title,
// instrucao seeds rows before the title is opened, naAba drives the tab, and gravadas reads the
// table back once the editor is closed, so the final checks see what was stored and not what the
// screen holds.
class AbaInstrucoes : public Titulos {
protected:
    void SetUp() override
    {
        Titulos::SetUp();
        // USER is the database session's user. The inserted row is named DEMO, so the update that
        // follows finds it only when the session runs as DEMO, the name the tests also expect in
        // the grid and in the refusal message.
        if (db.count(QStringLiteral("ZORVA_RH.FUNCIONARIO"), QStringLiteral("USERNAME = USER")) == 0)
            db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"), {{"CODIGO_FUNCIONARIO", 37901}, {"NOME", "USUÁRIO DEMO"}, {"USERNAME", "DEMO"}});
        // Deleting is allowed by default; ExclusaoRecusada sets this flag again for each case,
        // after SetUp and before the title opens.
        db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_INSTRUCOES = 1 WHERE USERNAME = USER"));
        cte(9001, {{"TOMADOR_PAPEL", 3}});
        titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    }

    // An instruction given `dias` days ago.
    void instrucao(int codigo, int dias, const Values& extra = {})
    {
        // The key is drawn first so that the row can be written with an explicit value; gravadas
        // uses it to order rows created on the same date.
        const QVariant chave = db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_INSTRUCAO_TITULO.NEXTVAL FROM DUAL"));
        // Columns in extra take the place of the defaults, as when COMPLEMENTO "CARTORIO 1"
        // replaces ".". Both dates move together: with dias = 5 the instruction is dated and
        // created five days before hoje, which is how a test decides which of two rows is older.
        db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_TITULO"),
                  test::Com({{"SEQUENCIAL_INSTRUCAO_RECEBER", chave}, {"SEQUENCIAL_TITULO_RECEBER", titulo},
                             {"CODIGO_INSTRUCAO_COBRANCA", codigo}, {"DATA", hoje.addDays(-dias)},
                             {"DATA_CRIACAO", hoje.addDays(-dias)}, {"COMPLEMENTO", "."}, {"USUARIO_CRIACAO", "DEMO"}},
                            extra));
    }

    // Returns one "code|complement|observation" string per row, oldest first. Oracle joins a null
    // as empty text, so a 37004 row with the default complement and no observation reads
    // "37004|.|".
    QStringList gravadas()
    {
        db::Query q(db, QStringLiteral("SELECT CODIGO_INSTRUCAO_COBRANCA || '|' || COMPLEMENTO || '|' || OBSERVACAO"
                                       "  FROM ZORVA_FIN.INSTRUCAO_TITULO WHERE SEQUENCIAL_TITULO_RECEBER = :t"
                                       " ORDER BY DATA_CRIACAO, SEQUENCIAL_INSTRUCAO_RECEBER"));
        q.bind(QStringLiteral("t"), titulo);
        q.exec();
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString();
        return linhas;
    }

    // Opens the title, goes to "Instruções" and runs `acao` there.
    void naAba(const std::function<void(FormDriver&, TF_Titulo_Receber_Novo_Detalhe&)>& acao)
    {
        // The B_Sair click comes after acao returns, so an early return or a failed ASSERT inside
        // acao still closes the editor.
        alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
            escolhe(e.PageControl1, e.tsInstrucoes);
            acao(t, e);
            t.click(QStringLiteral("B_Sair"));
        });
    }

    qint64 titulo = 0;
};

TEST_F(AbaInstrucoes, AnInstructionIsAddedThroughItsDialogAndTheTitleIsReadAgain)
{
    naAba([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        // The handler has to be registered before btAdicionaInstrucao is clicked, because it is
        // what operates the dialog while that click is still running.
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Instrucao"), [&](FormDriver& d) {
            auto& dialogo = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Instrucao&>(d.form());
            // The title is being edited: the date is the instruction's creation, not to be chosen.
            EXPECT_FALSE(dialogo.DBDateEdit1->isEnabled());
            EXPECT_TRUE(dialogo.DBEdit1->isEnabled());
            d.type(QStringLiteral("DBEdit1"), QStringLiteral("37004"));
            // Moving the focus out of DBEdit1 is what makes the dialog look the code up; the
            // description and the state of the complement are checked only after that.
            d.focus(QStringLiteral("DBMemo1"));
            EXPECT_EQ(dialogo.DBText3->text(), QStringLiteral("PROTESTAR"));
            EXPECT_TRUE(dialogo.DBEdit2->isEnabled());
            // A complement is required for this instruction.
            script.acknowledge(QStringLiteral("É necessário preencher o complemento para esta instrução! Por Favor verifique! ."));
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(d.isOpen());
            d.type(QStringLiteral("DBEdit2"), QStringLiteral("CARTORIO 1"));
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("Cliente nao respondeu."));
            d.click(QStringLiteral("B_Grava"));
        });
        t.click(QStringLiteral("btAdicionaInstrucao"));
        ASSERT_EQ(e.Q_Instrucao->RecordCount(), 1);
        EXPECT_EQ(e.grdInstrucao->CellText(0, 2), QStringLiteral("DEMO"));
        EXPECT_EQ(e.grdInstrucao->CellText(0, 4), QStringLiteral("PROTESTAR"));
        EXPECT_TRUE(e.btExcluiInstrucao->isEnabled());
    });
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("37004|CARTORIO 1|Cliente nao respondeu.")});
}

// One code typed into the dialog and its expected outcome. An empty mensagem means the code is
// accepted, and only then are complemento and complementoAberto compared.
struct CodigoDialogo {
    const char* name;
    const char* codigo;
    // Adds a permission row for 37004 that names only OUTRO. With that row DEMO is refused, while
    // the add test above uses the same code without it and succeeds.
    bool semPermissao;
    const char* mensagem;
    // Without a message: the complement the row holds and whether its edit stays open.
    const char* complemento;
    bool complementoAberto;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const CodigoDialogo& caso, std::ostream* os)
{
    *os << caso.name;
}

class CodigoDoDialogo : public AbaInstrucoes, public ::testing::WithParamInterface<CodigoDialogo> {};

TEST_P(CodigoDoDialogo, LeavingTheCodeSetsTheComplementOrRefuses)
{
    const CodigoDialogo& caso = GetParam();
    if (caso.semPermissao)
        db.insert(QStringLiteral("ZORVA_FIN.INSTRUCAO_COBRANCA_USUARIO"), {{"CODIGO_INSTRUCAO_COBRANCA", 37004}, {"USUARIO", "OUTRO"}});
    naAba([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Instrucao"), [&](FormDriver& d) {
            auto& dialogo = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Instrucao&>(d.form());
            d.type(QStringLiteral("DBEdit1"), QString::fromLatin1(caso.codigo));
            if (*caso.mensagem)
                script.acknowledge(QString::fromUtf8(caso.mensagem));
            d.focus(QStringLiteral("DBMemo1"));
            if (!*caso.mensagem) {
                // Reads the dataset field, not the edit's text, so it checks the value that the
                // row being edited really holds.
                EXPECT_EQ(dialogo.MainTable->FieldByName(QStringLiteral("COMPLEMENTO")).AsString(), QString::fromUtf8(caso.complemento));
                // Open means both enabled and not read-only; either one alone is enough to count
                // as closed.
                EXPECT_EQ(dialogo.DBEdit2->isEnabled() && !dialogo.DBEdit2->ReadOnly(), caso.complementoAberto);
            }
            // Answering no to the changed-data question leaves the dialog without saving, which is
            // why the table must be empty afterwards for accepted codes as well as refused ones.
            script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
            d.click(QStringLiteral("B_Sair"));
        });
        t.click(QStringLiteral("btAdicionaInstrucao"));
    });
    if (*caso.mensagem) {
        EXPECT_TRUE(script.messages().contains(QString::fromUtf8(caso.mensagem)));
    }
    EXPECT_TRUE(gravadas().isEmpty());
}

// For example, 37003 has no message, so the row must hold "." with the edit closed, whereas 99 has
// one and the test expects the refusal and skips the complement checks.
const CodigoDialogo kCodigosDialogo[] = {
    {"Unknown", "99", false, "A instrução de cobrança informada não é válida.", "", false},
    {"WithoutPermission", "37004", true,
     "Operação não permitida! Usuário: \"DEMO\", não tem permissão na instrução de cobrança: \"PROTESTAR\".  Por favor, verifique", "",
     false},
    {"NoComplementStoresADot", "37003", false, "", ".", false},
    {"KindVStoresADotReadOnly", "37001", false, "", "", true},
    {"DateComplementOpen", "37002", false, "", "", true},
};

INSTANTIATE_TEST_SUITE_P(AbaInstrucoes, CodigoDoDialogo, ::testing::ValuesIn(kCodigosDialogo), test::CaseName());

TEST_F(AbaInstrucoes, ASavedInstructionChangesOnlyItsObservation)
{
    instrucao(37004, 3, {{"COMPLEMENTO", "CARTORIO 1"}, {"OBSERVACAO", "Primeira"}});
    naAba([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Instrucao"), [&](FormDriver& d) {
            auto& dialogo = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe_Instrucao&>(d.form());
            for (QWidget* w : std::initializer_list<QWidget*>{dialogo.DBDateEdit1, dialogo.DBEdit1, dialogo.DBEdit2, dialogo.b_instrucao})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            d.focus(QStringLiteral("DBMemo1"));
            // Selects the existing "Primeira" so that typing replaces it; without this the old
            // text could remain beside "Segunda".
            d.pressKey(Qt::Key_A, Qt::ControlModifier);
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("Segunda"));
            d.click(QStringLiteral("B_Grava"));
        });
        t.click(QStringLiteral("btModificaInstrucao"));
    });
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("37004|CARTORIO 1|Segunda")});
}

// Two title-updating instructions (37001, 37002) are deleted newest first; one already sent to
// the bank cannot be deleted at all.
TEST_F(AbaInstrucoes, TitleUpdatingInstructionsAreDeletedLastInFirstOut)
{
    // 37001 is created five days ago and 37002 two days ago, so 37002 is the newest and must go
    // first.
    instrucao(37001, 5, {{"COMPLEMENTO", "50"}});
    instrucao(37002, 2);
    naAba([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        e.Q_Instrucao->First();
        // The confirmation comes before the order check, so the refused attempt needs a yes and
        // then an acknowledgement.
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        script.acknowledge(QStringLiteral(
            "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser excluídas de "
            "acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída."));
        t.click(QStringLiteral("btExcluiInstrucao"));
        EXPECT_EQ(e.Q_Instrucao->RecordCount(), 2);
        e.Q_Instrucao->Last();
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        t.click(QStringLiteral("btExcluiInstrucao"));
        // With 37002 gone, 37001 is now the newest left, and the delete refused earlier goes
        // through.
        e.Q_Instrucao->First();
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        t.click(QStringLiteral("btExcluiInstrucao"));
    });
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_TRUE(script.scriptDone());
}

// A deletion that must fail. instrucao holds the extra columns of the seeded row; when botao is
// false the button itself is disabled and mensagem is not used.
struct Exclusao {
    const char* name;
    const Values instrucao;
    int permiteExcluir;
    bool botao;
    const char* mensagem;
};

void PrintTo(const Exclusao& caso, std::ostream* os)
{
    *os << caso.name;
}

class ExclusaoRecusada : public AbaInstrucoes, public ::testing::WithParamInterface<Exclusao> {};

TEST_P(ExclusaoRecusada, KeepsTheInstruction)
{
    const Exclusao& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_INSTRUCOES = :p WHERE USERNAME = USER"),
            {{"p", caso.permiteExcluir}});
    instrucao(37004, 1, caso.instrucao);
    naAba([&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(e.btExcluiInstrucao->isEnabled(), caso.botao);
        // Leaves only the lambda: the editor is still closed by naAba and the row count is still
        // checked.
        if (!caso.botao)
            return;
        // The financial-return refusal, the one starting with "Esta instrução", appears after the
        // confirmation, so a yes is queued first. The missing user permission is reported without
        // asking.
        if (QString::fromUtf8(caso.mensagem).startsWith(QStringLiteral("Esta instrução")))
            script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        script.acknowledge(QString::fromUtf8(caso.mensagem));
        t.click(QStringLiteral("btExcluiInstrucao"));
    });
    EXPECT_EQ(gravadas().size(), 1);
    EXPECT_TRUE(script.scriptDone());
}

const Exclusao kExclusoes[] = {
    {"SentToTheBank", {{"NUMERO_REMESSA", 12}}, 1, false, ""},
    {"AnsweredByTheBank", {{"SEQUENCIAL_RETORNO", 7}}, 1, false, ""},
    {"UserMayNotDelete", {}, 0, true, "Usuário não possui permissão para excluir a Instrução !"},
    {"MadeByAFinancialReturn", {{"ID_BOLETIM_OCORRENCIA_DEV", 3}}, 1, true,
     "Esta instrução foi gerada através da uma devolução financeira, utilize este programa (Devolução Financeira) para efetuar a "
     "manutenção da instrução."},
};

INSTANTIATE_TEST_SUITE_P(AbaInstrucoes, ExclusaoRecusada, ::testing::ValuesIn(kExclusoes), test::CaseName());

TEST_F(AbaInstrucoes, ADoubleClickShowsTheWholeObservation)
{
    // 600 characters exceed the 250 the grid cell shows, so the viewer and the cell must give
    // different text.
    const QString longa = QString(600, QLatin1Char('x'));
    instrucao(37004, 1, {{"OBSERVACAO", longa}});
    naAba([&](FormDriver&, TF_Titulo_Receber_Novo_Detalhe& e) {
        script.onModal(QStringLiteral("F_Titulo_Receber_Novo_Observacao_Instrucao"), [&](FormDriver& v) {
            auto& visor = dynamic_cast<TF_Titulo_Receber_Novo_Observacao_Instrucao&>(v.form());
            EXPECT_EQ(visor.Caption(), QStringLiteral("Observação Instrução"));
            EXPECT_EQ(visor.Memo1->Text(), longa);
            EXPECT_TRUE(visor.Memo1->ReadOnly());
            EXPECT_EQ(visor.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            v.click(QStringLiteral("B_Sair"));
        });
        // Calls the grid's double-click handler directly. The viewer is closed inside its own
        // handler, so the cell is checked after it has gone.
        ui::notify(e.grdInstrucao->OnDblClick, e.grdInstrucao);
        EXPECT_EQ(e.grdInstrucao->CellText(0, 6), longa.left(250));
    });
}

} // namespace
} // namespace zorva::receivables_test
