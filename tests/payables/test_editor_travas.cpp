// Which controls of the title editor are open when it comes up: by the row's state, the
// approval state, the origin and the user's rights.
#include "FixturePagar.h"
#include "main/CaseName.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

struct Trava {
    const char* nome;
    test::Values titulo;        // over the fixture's title 1; empty name: a new title
    bool novo;
    int aprovacaoPagamento;     // the setting APROVACAO_PAGAMENTO
    // Each character becomes one history row, so "VA" inserts a V and an A, and an empty string
    // inserts none.
    const char* historico;      // approval history rows of the title ("A", "V")
    int alteraTituloPagar;      // the company parameter ALTERA_TITULO_PAGAR
    int alterarDistribuicao;    // the employee's ALTERAR_DISTRIBUICAO
    // Enabled and read-only are checked apart, because a control can be enabled and still refuse
    // typing. A control missing from all four lists is not checked.
    QStringList abertos;
    QStringList fechados;
    QStringList somenteLeitura;
    QStringList editaveis;
};

// googletest finds this function through the type's namespace, so it has to stay in the same one
// as Trava.
void PrintTo(const Trava& caso, std::ostream* os)
{
    *os << caso.nome;
}

class TravasEditor : public FixturePagar, public ::testing::WithParamInterface<Trava> {};

TEST_P(TravasEditor, OpensAndLocksTheControls)
{
    const Trava& caso = GetParam();
    // The settings, the title and its history are all written before the list opens, so that the
    // list and the editor start from them.
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"APROVACAO_PAGAMENTO", caso.aprovacaoPagamento}});
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"ALTERA_TITULO_PAGAR", caso.alteraTituloPagar}});
    // Without a WHERE clause the right is set for every employee, including the one the test runs
    // as.
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET ALTERAR_DISTRIBUICAO = :a"), {{"a", caso.alterarDistribuicao}});
    // Inserted for new-title cases too, where it is simply not opened. The case's values replace
    // the fixture's defaults.
    titulo(1, 10, caso.titulo);
    for (const QChar tipo : QString::fromLatin1(caso.historico))
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_APROVACAO"),
                  {{"SEQUENCIAL_TITULO_PAGAR", 1}, {"TIPO", QString(tipo)}, {"USUARIO", "CHEFE"}, {"DATA", hoje(-1)}});
    TF_Titulo_Pagar& tela = mostraLista();
    // The search runs again with CheckBox2 ticked before posiciona(1) looks for the title.
    tela.CheckBox2->setChecked(true);
    tela.B_Pesquisa->Click();
    // The checks live inside the handler; if the editor never opened they would not run and the
    // test would pass empty. This flag makes that a failure.
    bool visto = false;
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        visto = true;
        // EXPECT instead of ASSERT, so a single run reports each control in the wrong state, by
        // name.
        for (const QString& nome : caso.abertos)
            EXPECT_TRUE(f.find<QWidget>(nome).isEnabled()) << nome.toStdString() << " should be open";
        for (const QString& nome : caso.fechados)
            EXPECT_FALSE(f.find<QWidget>(nome).isEnabled()) << nome.toStdString() << " should be locked";
        for (const QString& nome : caso.somenteLeitura)
            EXPECT_TRUE(ui::controlOf(&f.find<QWidget>(nome))->ReadOnly()) << nome.toStdString() << " should be read-only";
        for (const QString& nome : caso.editaveis)
            EXPECT_FALSE(ui::controlOf(&f.find<QWidget>(nome))->ReadOnly()) << nome.toStdString() << " should be editable";
        // A new row holds the list's defaults: leaving it asks, as for any row with values.
        if (caso.novo)
            script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.close();
    });
    if (caso.novo) {
        tela.B_Novo->Click();
    } else {
        posiciona(1);
        tela.B_Altera->Click();
    }
    EXPECT_TRUE(visto);
}

// These fields lock together: open for a new title, locked once it exists, even while approval is
// pending. Both groups must be defined above kTravas, which is built from them at start-up in the
// order of definition.
const QStringList kDocumento = {QStringLiteral("DBEdit7"), QStringLiteral("DBDateEdit2"), QStringLiteral("DBDateEdit3"),
                                QStringLiteral("DBEdit1"), QStringLiteral("DBEdit15"), QStringLiteral("DBEdit2")};
// These stay open while approval is pending and lock when the title is approved, which is why they
// are kept apart from kDocumento.
const QStringList kEncargos = {QStringLiteral("DBEdit8"), QStringLiteral("DBEdit9"), QStringLiteral("DBEdit14"),
                               QStringLiteral("DBEdit10"), QStringLiteral("b_Banco"), QStringLiteral("DBEdit13"),
                               QStringLiteral("B_Local")};

// Several rows work in pairs. The two approved titles differ only in the employee's distribution
// right, which opens b_adiciona, b_modifica and b_exclui. The two titles of origin M differ in the
// tax sequence, which makes DBEdit13 read-only. The endorsed title has the company parameter on,
// so charges such as DBEdit14 stay open while its value and number stay locked. Payroll locks the
// general remark but leaves the electronic payment remark open.
const Trava kTravas[] = {
    {"novo_titulo", {}, true, 0, "", 0, 0,
     kDocumento + kEncargos + QStringList{"RG_Origem", "DBEdit20", "b_Empresa", "b_parcela", "b_adiciona"},
     {"DBDateEdit1"}, {}, {"edmObservacao", "RG_Origem"}},
    {"alteracao_de_pendente", {}, false, 1, "", 0, 0, kEncargos + QStringList{"b_parcela", "b_adiciona"},
     kDocumento + QStringList{"DBEdit20", "RG_Origem", "DBEdit11"}, {}, {"edmObservacao", "edmObservacaoPagEletronico"}},
    {"aprovado_so_visualizado", {{"SITUACAO_APROVACAO", "A"}}, false, 1, "VA", 0, 0, {"b_parcela"},
     kDocumento + kEncargos + QStringList{"b_adiciona", "b_modifica", "b_exclui", "DBDateEdit1"},
     {"RG_Origem", "edmObservacao", "edmObservacaoPagEletronico"}, {}},
    {"aprovado_visualizado_com_distribuicao", {{"SITUACAO_APROVACAO", "A"}}, false, 1, "VA", 0, 1,
     {"b_parcela", "b_adiciona", "b_modifica", "b_exclui"}, kEncargos, {"RG_Origem"}, {}},
    {"vistado_alteravel_pela_empresa", {{"SITUACAO_APROVACAO", "V"}}, false, 1, "V", 1, 0,
     {"DBEdit14", "DBEdit10", "b_parcela", "DBEdit13", "B_Local"}, {"DBEdit7", "DBEdit15", "DBEdit1"}, {},
     {"edmObservacao", "edmObservacaoPagEletronico"}},
    {"folha_de_pagamento", {{"ORIGEM", "L"}}, false, 0, "", 0, 0, {"edmObservacaoPagEletronico"},
     kDocumento + QStringList{"RG_Origem", "DBEdit14", "DBEdit10", "b_Banco", "edmObservacao", "DBDateEdit4"}, {},
     {"edmObservacaoPagEletronico"}},
    {"contrato_sem_novo", {{"ORIGEM", "T"}, {"ID_CONTRATO", 1}}, false, 0, "", 0, 0, {"B_Grava"}, {"B_Novo"}, {}, {}},
    {"adiantamento", {{"ORIGEM", "A"}}, false, 0, "", 0, 0, {"B_Grava"}, {"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"},
     {}, {}},
    {"nota_de_entrada", {{"ORIGEM", "M"}}, false, 0, "", 0, 0, {"DBEdit13"}, {"DBEdit20", "b_Empresa", "DBEdit2", "b_Fornecedor"},
     {}, {}},
    {"tributacao_de_nota", {{"ORIGEM", "M"}, {"SEQUENCIAL_TRIBUTACAO_ENTRADA", 5}}, false, 0, "", 0, 0,
     {"b_modifica", "b_modificaModalidade", "b_excluiModalidade", "b_adicionaOcorrencia", "b_excluiOcorrencia"},
     {"b_adiciona", "b_exclui", "b_parcela", "RG_Origem", "b_Banco", "b_adicionaModalidade"},
     {"DBEdit13", "DBEdit14", "DBEdit10"}, {"edmObservacao", "edmObservacaoPagEletronico"}},
};

INSTANTIATE_TEST_SUITE_P(Abertura, TravasEditor, ::testing::ValuesIn(kTravas), test::CaseName());

// The origin choice: its options by the academic setting, and what a loose title may become.
struct Origens {
    const char* nome;
    friend void PrintTo(const Origens& caso, std::ostream* os) { *os << caso.nome; }
    // 1 adds "Acadêmico" in the sixth place, which moves the options after it down by one.
    int academico;
    QStringList opcoes;
};

class OrigensEditor : public FixturePagar, public ::testing::WithParamInterface<Origens> {};

TEST_P(OrigensEditor, ALooseTitleMayOnlyStayOtherExpenses)
{
    const Origens& caso = GetParam();
    db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"UTILIZA_ACADEMICO", caso.academico}});
    TF_Titulo_Pagar& tela = mostraLista();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        EXPECT_EQ(editor.RG_Origem->Items(), caso.opcoes);
        QStringList abertas;
        // Walks the options by position and keeps the enabled ones, so the result names what the
        // user could pick, and one option too many fails as clearly as a missing one.
        for (int i = 0; i < caso.opcoes.size(); ++i)
            if (editor.RG_Origem->Buttons(i)->isEnabled())
                abertas << caso.opcoes[i];
        // "Folha Pagamento" keeps its own state at the eighth position of the academic list.
        EXPECT_EQ(abertas, QStringList{"Outras Despesas"});
        // PosicaoOrigem counts from 0, hence the + 1. Code O is "Conversão", sixth in the short
        // list and seventh with "Acadêmico" before it; code L moves from seventh to eighth in the
        // same way. Code that used fixed positions would pick the wrong origin under one of the
        // settings.
        EXPECT_EQ(editor.PosicaoOrigem(QStringLiteral("O")) + 1, caso.academico == 1 ? 7 : 6);
        EXPECT_EQ(editor.PosicaoOrigem(QStringLiteral("L")) + 1, caso.academico == 1 ? 8 : 7);
        script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.close();
    });
    tela.B_Novo->Click();
}

// The order matters as much as the names, because the test compares the whole list and then finds
// origins by position.
const Origens kOrigens[] = {
    {"sem_academico", 0,
     {"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas", "Previsões", "Conversão", "Folha Pagamento"}},
    {"com_academico", 1,
     {"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas", "Previsões", "Acadêmico", "Conversão",
      "Folha Pagamento"}},
};

INSTANTIATE_TEST_SUITE_P(Lista, OrigensEditor, ::testing::ValuesIn(kOrigens), test::CaseName());

} // namespace
} // namespace zorva::pagar_test

namespace zorva::pagar_test {
namespace {

TEST_F(FixturePagar, TheConversionTabShowsOnlyForATitleOfAConversion)
{
    titulo(1, 10);
    titulo(2, 10, {{"ORIGEM", "O"}});
    // Title 2 is the destination of this conversion, which ties it to the tab; title 1 appears in
    // no conversion row.
    db.insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_PAGAR"),
              {{"SEQUENCIAL_CONVERSAO", 1}, {"SEQUENCIAL_TITULO_ORIGEM", 7}, {"SEQUENCIAL_TITULO_DESTINO", 2}});
    mostraLista();
    // The plain title goes first and the converted one second through the same list, so the tab
    // has to follow the row at each opening.
    for (const auto& [chave, visivel] : {std::pair{1, false}, std::pair{2, true}}) {
        posiciona(chave);
        // The pair's names are captured by copy under their own names, since C++17 does not let a
        // lambda capture structured bindings implicitly.
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&, chave = chave, visivel = visivel](test::FormDriver& f) {
            auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
            EXPECT_EQ(editor.tbs_Conversao->TabVisible(), visivel) << chave;
            // For title 1 the condition is false whatever the control's state, so this line checks
            // title 2 alone.
            EXPECT_FALSE(editor.RG_Origem->isEnabled() && chave == 2) << "a conversion keeps its origin";
            // Nothing was changed in an existing title, so closing raises no question and no
            // answer is queued.
            f.close();
        });
        lista->B_Altera->Click();
    }
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::pagar_test
