// Occurrences of a payable title: recorded through "Detalhes Ocorrências" with the complement
// its kind asks for, and deleted under the user's right, the kind's permission and the creation
// order of the kinds that update the title.
#include "FixturePagar.h"
#include "main/CaseName.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

enum Tipo { kSemComplemento = 1, kNumeroTitulo, kData, kSemValor, kGerado, kLivre, kRestrito, kTextoVazio, kAtualiza };

class Ocorrencias : public FixturePagar {
protected:
    Ocorrencias()
    {
        const auto tipo = [&](int id, const char* descricao, int complemento, const char* tipoComplemento,
                              const char* campo, int atualiza) {
            db.insert(QStringLiteral("ZORVA_FIN.OCORRENCIA_PAGAR"),
                      {{"ID_OCORRENCIA_PAGAR", id}, {"DESCRICAO", descricao}, {"COMPLEMENTO", complemento},
                       {"TIPO_COMPLEMENTO", tipoComplemento}, {"CAMPO_MODIFICACAO", campo}, {"ATUALIZA_TITULO", atualiza}});
        };
        tipo(kSemComplemento, "PROTESTO", 0, "", "", 0);
        tipo(kNumeroTitulo, "TROCA DE NUMERO", 1, "C", "U", 0);
        tipo(kData, "PRORROGACAO", 1, "D", "", 0);
        tipo(kSemValor, "BAIXA MANUAL", 1, "V", "", 0);
        tipo(kGerado, "AVISO", 1, "C", "G", 0);
        tipo(kLivre, "ANOTACAO", 1, "X", "", 0);
        tipo(kRestrito, "CANCELAMENTO", 0, "", "", 0);
        tipo(kTextoVazio, "REFERENCIA", 1, "C", "", 0);
        tipo(kAtualiza, "ABATIMENTO", 1, "N", "A", 1);
        db.insert(QStringLiteral("ZORVA_FIN.OCORRENCIA_PAGAR_USUARIO"), {{"ID_OCORRENCIA_PAGAR", kRestrito}, {"USUARIO", "CHEFE"}});
        titulo(1, 10);
    }

    // The editor on title 1, on its occurrences tab.
    void naAba(const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        editaNaAba(1, &TF_Titulo_Pagar_Detalhe::TabSheet5, age);
    }
    void ocorrencia(int id, int tipo, int diasAtras, const test::Values& extra = {})
    {
        db.insert(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"),
                  test::Com({{"ID_HISTORICO_OCORRENCIA", id}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"ID_OCORRENCIA_PAGAR", tipo},
                             {"COMPLEMENTO", "10"}, {"DATA_CRIACAO", hoje(-diasAtras)}, {"USUARIO", "DEMO"}},
                            extra));
    }
    QStringList restantes()
    {
        QStringList ids;
        for (int id = 1; id <= 9; ++id)
            if (db.count(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"), QStringLiteral("ID_HISTORICO_OCORRENCIA = :id"), {{"id", id}}))
                ids << QString::number(id);
        return ids;
    }
};

struct Complemento {
    const char* nome;
    int tipo;
    QString proposto;  // what the complement edit shows after the kind's code is left
    bool aberto;       // the complement edit is open
    QString digitado;  // typed over it; empty: left as proposed
    QString gravado;
    friend void PrintTo(const Complemento& caso, std::ostream* os) { *os << caso.nome; }
};

class ComplementoOcorrencia : public Ocorrencias, public ::testing::WithParamInterface<Complemento> {};

TEST_P(ComplementoOcorrencia, TheKindDecidesTheComplement)
{
    const Complemento& caso = GetParam();
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"), [&](FormDriver& d) {
            auto& dialogo = d.form();
            d.type(QStringLiteral("DBEdit1"), QString::number(caso.tipo));
            d.focus(QStringLiteral("DBMemo1"));
            auto& complemento = d.find<ui::TMaskEdit>(QStringLiteral("edtComplemento"));
            EXPECT_EQ(complemento.text(), caso.proposto);
            EXPECT_EQ(complemento.isEnabled(), caso.aberto);
            if (!caso.digitado.isEmpty()) {
                complemento.selectAll();
                complemento.del();
                d.type(QStringLiteral("edtComplemento"), caso.digitado);
            }
            d.type(QStringLiteral("DBMemo1"), QStringLiteral("conforme combinado"));
            (void)dialogo;
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_adicionaOcorrencia"));
        EXPECT_EQ(static_cast<TF_Titulo_Pagar_Detalhe&>(f.form()).DBGridOcorrencia->RowCount(), 1);
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"),
                       QStringLiteral("SEQUENCIAL_TITULO_PAGAR = 1 AND ID_OCORRENCIA_PAGAR = :tipo AND COMPLEMENTO = :c"
                                      " AND USUARIO = 'DEMO' AND DATA = TRUNC(SYSDATE) AND OBSERVACAO = 'conforme combinado'"),
                       {{"tipo", caso.tipo}, {"c", caso.gravado}}),
              1);
}

const Complemento kComplementos[] = {
    {"sem_complemento", kSemComplemento, {}, false, {}, QStringLiteral(".")},
    {"numero_do_titulo_proposto", kNumeroTitulo, QStringLiteral("NF-1"), true, {}, QStringLiteral("NF-1")},
    {"numero_do_titulo_alterado", kNumeroTitulo, QStringLiteral("NF-1"), true, QStringLiteral("NF-77"), QStringLiteral("NF-77")},
    {"data_sem_barras", kData, QStringLiteral("//"), true, QStringLiteral("05032024"), QStringLiteral("05032024")},
    {"marcado_sem_valor", kSemValor, {}, false, {}, QStringLiteral(".")},
    {"gerado", kGerado, QStringLiteral("."), false, {}, QStringLiteral(".")},
    {"livre", kLivre, {}, true, QStringLiteral("ABC"), QStringLiteral("ABC")},
};

INSTANTIATE_TEST_SUITE_P(Tipos, ComplementoOcorrencia, ::testing::ValuesIn(kComplementos), test::CaseName());

TEST_F(Ocorrencias, AKindTheUserMayNotUseIsRefused)
{
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit1"), QString::number(kRestrito));
            script.acknowledge(QStringLiteral("Operação não permitida! Usuário: \"DEMO\", não tem permissão na oocorrencia "
                                              "a pagar: \"CANCELAMENTO\".  Por favor, verifique!"));
            d.focus(QStringLiteral("DBMemo1"));
            script.acknowledge(QStringLiteral("Operação não permitida! Usuário: \"DEMO\""));
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(d.isOpen());
            script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            d.close();
        });
        f.click(QStringLiteral("b_adicionaOcorrencia"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA")), 0);
}

TEST_F(Ocorrencias, AComplementLeftEmptyIsRefused)
{
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit1"), QString::number(kTextoVazio));
            d.focus(QStringLiteral("DBMemo1"));
            script.acknowledge(QStringLiteral("Por Favor informe o Complemento!"));
            d.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(d.isOpen());
            d.type(QStringLiteral("edtComplemento"), QStringLiteral("PEDIDO 9"));
            d.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("b_adicionaOcorrencia"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"), QStringLiteral("COMPLEMENTO = 'PEDIDO 9'")), 1);
}

struct ExclusaoOcorrencia {
    const char* nome;
    int linha;            // the grid row deleted (oldest first)
    int permiteExcluir;
    QString mensagem;     // empty: deleted after the question
    QStringList restantes;
    bool depoisDaPergunta = false; // the row's own delete rules answer after "Deseja excluir registro?"
    friend void PrintTo(const ExclusaoOcorrencia& caso, std::ostream* os) { *os << caso.nome; }
};

class ExclusoesOcorrencia : public Ocorrencias, public ::testing::WithParamInterface<ExclusaoOcorrencia> {
protected:
    ExclusoesOcorrencia()
    {
        ocorrencia(1, kAtualiza, 5);
        ocorrencia(2, kSemComplemento, 4, {{"COMPLEMENTO", "."}});
        ocorrencia(3, kAtualiza, 3);
        ocorrencia(4, kSemComplemento, 2, {{"SEQUENCIAL_NOTA_ENTRADA", 5}, {"ORIGEM", "A"}, {"OBSERVACAO", "(CVF) vencimento fixo"}, {"COMPLEMENTO", "."}});
        ocorrencia(5, kSemComplemento, 1, {{"COMPLEMENTO", "."}});
        ocorrencia(6, kAtualiza, 0);
        db.insert(QStringLiteral("ZORVA_FIN.OCORRENCIA_LOGISTICA"), {{"ID_OCORRENCIA_LOGISTICA", 88}, {"ID_HISTORICO_OCORRENCIA", 5}});
    }
};

TEST_P(ExclusoesOcorrencia, DeletesInTheOrderTheRulesAllow)
{
    const ExclusaoOcorrencia& caso = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = :p"), {{"p", caso.permiteExcluir}});
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        editor.Q_Ocorrencia->SetRecNo(caso.linha);
        if (caso.mensagem.isEmpty() || caso.depoisDaPergunta)
            script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        if (!caso.mensagem.isEmpty())
            script.acknowledge(caso.mensagem);
        f.click(QStringLiteral("b_excluiOcorrencia"));
    });
    EXPECT_EQ(restantes(), caso.restantes);
}

const QString kOrdem = QStringLiteral(
    "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser excluídas de "
    "acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída.");

const ExclusaoOcorrencia kExclusoesOcorrencia[] = {
    {"a_ultima_que_atualiza", 6, 1, {}, {"1", "2", "3", "4", "5"}},
    {"uma_anterior_que_atualiza", 3, 1, kOrdem, {"1", "2", "3", "4", "5", "6"}, true},
    {"a_primeira_que_atualiza", 1, 1, kOrdem, {"1", "2", "3", "4", "5", "6"}, true},
    {"uma_que_nao_atualiza", 2, 1, {}, {"1", "3", "4", "5", "6"}},
    {"sem_permissao_de_excluir", 6, 0, QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !"),
     {"1", "2", "3", "4", "5", "6"}},
    {"de_logistica", 5, 1,
     QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (88). Por favor, efetue a "
                    "exclusão pela tela de Ocorrência de Logística."),
     {"1", "2", "3", "4", "5", "6"}},
    {"gerada_pelo_vencimento_fixo", 4, 1,
     QStringLiteral("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias "
                    "Fixo. Por favor verifique."),
     {"1", "2", "3", "4", "5", "6"}, true},
};

INSTANTIATE_TEST_SUITE_P(Regras, ExclusoesOcorrencia, ::testing::ValuesIn(kExclusoesOcorrencia), test::CaseName());

TEST_F(Ocorrencias, AfterTheLatestUpdatingOccurrenceGoesTheNextOneMayGo)
{
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 1"));
    ocorrencia(1, kAtualiza, 3);
    ocorrencia(2, kAtualiza, 2);
    ocorrencia(3, kAtualiza, 1);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        for (int linha : {3, 2, 1}) {
            editor.Q_Ocorrencia->SetRecNo(linha);
            script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
            f.click(QStringLiteral("b_excluiOcorrencia"));
        }
    });
    EXPECT_EQ(restantes(), QStringList());
}

TEST_F(Ocorrencias, AFailedOccurrenceSaveKeepsTheDialogAndARetryStoresIt)
{
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"), [&](FormDriver& d) {
            d.type(QStringLiteral("DBEdit1"), QString::number(kLivre));
            d.type(QStringLiteral("edtComplemento"), QStringLiteral("XYZ"));
            gravaComFalha(d, 1, [&] {
                EXPECT_EQ(d.find<ui::TMaskEdit>(QStringLiteral("edtComplemento")).text(), QStringLiteral("XYZ"));
            });
        });
        f.click(QStringLiteral("b_adicionaOcorrencia"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.HISTORICO_OCORRENCIA"), QStringLiteral("COMPLEMENTO = 'XYZ'")), 1);
}

TEST_F(Ocorrencias, AFailedDeleteKeepsTheOccurrence)
{
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 1"));
    ocorrencia(1, kAtualiza, 1);
    naAba([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        test::FaultInjector falhas(db);
        // The title is saved before the delete: its update is the first write, the delete the second.
        falhas.failAt(2);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        script.acknowledge(test::FaultInjector::message());
        f.click(QStringLiteral("b_excluiOcorrencia"));
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(editor.DBGridOcorrencia->RowCount(), 1);
        falhas.clear();
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        f.click(QStringLiteral("b_excluiOcorrencia"));
    });
    EXPECT_EQ(restantes(), QStringList());
}

} // namespace
} // namespace zorva::pagar_test
