// The editor's save with a write failing at each of its write points: the database as it was,
// one message, the edits still on screen, and a retry that stores what an undisturbed save does.
#include "FixturePagar.h"
#include "main/CaseName.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

struct Falha {
    const char* nome;
    bool novo;  // a new title; else an invoice title turned into "Outras Despesas"
    int ponto;  // the write that fails; 0 none
    friend void PrintTo(const Falha& caso, std::ostream* os) { *os << caso.nome; }
};

class FalhasGravacao : public FixturePagar, public ::testing::WithParamInterface<Falha> {
protected:
    FalhasGravacao()
    {
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NOTA_ENTRADA", 4512}});
        titulo(901, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}});
        db.insert(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA"),
                  {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"SEQUENCIAL_TITULO_PAGAR", 901}, {"VALOR", 100.0}});
        listaOculta();
    }

    // What the user does before saving; checks that it is still on screen.
    void edita(FormDriver& f, bool novo)
    {
        if (novo) {
            f.type(QStringLiteral("DBEdit1"), QStringLiteral("NF-55"));
            f.type(QStringLiteral("DBEdit2"), QString::number(kFornecedor));
            f.type(QStringLiteral("DBDateEdit2"), hoje(15).toString(QStringLiteral("dd/MM/yyyy")));
            f.type(QStringLiteral("DBDateEdit3"), hoje(15).toString(QStringLiteral("dd/MM/yyyy")));
            f.type(QStringLiteral("DBEdit7"), QStringLiteral("77,70"));
            return;
        }
        script.answer(ui::mrYes, QStringLiteral("As notas relacionadas ao título serão excluidas!"));
        f.choose(QStringLiteral("RG_Origem"), QStringLiteral("Outras Despesas"));
        f.type(QStringLiteral("DBEdit14"), QStringLiteral("12,5"));
    }
    void confereTela(FormDriver& f, bool novo)
    {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        if (novo) {
            EXPECT_EQ(editor.DBEdit1->text(), QStringLiteral("NF-55"));
            EXPECT_EQ(editor.DBEdit7->text(), QStringLiteral("77,7"));
        } else {
            EXPECT_EQ(editor.RG_Origem->Value(), QStringLiteral("D"));
            EXPECT_EQ(editor.DBEdit14->text(), QStringLiteral("12,5"));
            EXPECT_EQ(editor.DBGridNotas->RowCount(), 0);
        }
    }
    // The rows an undisturbed save stores.
    void confereGravado(bool novo)
    {
        if (novo) {
            EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                               QStringLiteral("NUMERO_TITULO = 'NF-55' AND VALOR = 77.7 AND CODIGO_FORNECEDOR = 10")),
                      1);
            EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR")), 2);
            EXPECT_EQ(db.count(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA")), 1);
            return;
        }
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                           QStringLiteral("SEQUENCIAL_TITULO_PAGAR = 901 AND ORIGEM = 'D' AND DESPESAS = 12.5"
                                          " AND SEQUENCIAL_NOTA_ENTRADA IS NULL")),
                  1);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA")), 0);
    }
};

TEST_P(FalhasGravacao, TheSaveIsWholeOrNothing)
{
    const Falha& caso = GetParam();
    const test::Snapshot antes = test::snapshot(db);
    test::FaultInjector falhas(db);
    falhas.failAt(caso.ponto);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        edita(f, caso.novo);
        if (caso.ponto > 0) {
            script.acknowledge(test::FaultInjector::message());
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(f.isOpen());
            const test::Snapshot depois = test::snapshot(db);
            EXPECT_TRUE(test::diff(antes, depois).isEmpty()) << test::diff(antes, depois).toStdString();
            confereTela(f, caso.novo);
            falhas.clear();
        }
        f.click(QStringLiteral("B_Grava"));
    });
    if (caso.novo) {
        lista->B_NovoClick(nullptr);
    } else {
        posiciona(901);
        lista->B_AlteraClick(nullptr);
    }
    EXPECT_TRUE(script.scriptDone());
    confereGravado(caso.novo);
}

const Falha kFalhas[] = {
    {"novo_sem_falha", true, 0},
    {"novo_falha_na_insercao", true, 1},
    {"origem_sem_falha", false, 0},
    {"origem_falha_no_titulo", false, 1},
    {"origem_falha_no_vinculo_da_nota", false, 2},
    {"origem_falha_nos_vencimentos", false, 3},
};

INSTANTIATE_TEST_SUITE_P(Pontos, FalhasGravacao, ::testing::ValuesIn(kFalhas), test::CaseName());

// The table above covers every write: an undisturbed save writes exactly this many rows.
TEST_F(FixturePagar, TheOriginChangeSaveWritesThreeRows)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NOTA_ENTRADA", 4512}});
    titulo(901, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}});
    db.insert(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"SEQUENCIAL_TITULO_PAGAR", 901}});
    listaOculta();
    posiciona(901);
    test::FaultInjector falhas(db);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        script.answer(ui::mrYes, QStringLiteral("As notas relacionadas ao título serão excluidas!"));
        f.choose(QStringLiteral("RG_Origem"), QStringLiteral("Outras Despesas"));
        f.click(QStringLiteral("B_Grava"));
    });
    lista->B_AlteraClick(nullptr);
    EXPECT_EQ(falhas.writes(), 3);
}

} // namespace
} // namespace zorva::pagar_test
