// The editor's header: the origin change that drops the title's invoices, the contract of a
// contract title and the favoured party with its bank account.
#include "FixturePagar.h"
#include "main/CaseName.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");
const QString kNotasExcluidas = QStringLiteral("As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?");

class OrigemComNotas : public FixturePagar {
protected:
    OrigemComNotas()
    {
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"),
                  {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NOTA_ENTRADA", 4512}, {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 110}});
        titulo(1, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}});
        db.insert(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA"),
                  {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"VALOR", 100.0}});
        // The list of another screen, never shown: the origin stays open in edit.
        listaOculta();
        posiciona(1);
    }
    void altera(const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"),
                       [&](FormDriver& f) { age(f, static_cast<TF_Titulo_Pagar_Detalhe&>(f.form())); });
        lista->B_AlteraClick(nullptr);
        EXPECT_TRUE(script.scriptDone());
    }
    int vinculos()
    {
        return db.count(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA"))
               + db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("SEQUENCIAL_NOTA_ENTRADA = 77"));
    }
};

TEST_F(OrigemComNotas, ACancelledOriginChangeKeepsTheInvoiceLinks)
{
    altera([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_EQ(editor.DBGridNotas->RowCount(), 1);
        script.answer(ui::mrYes, kNotasExcluidas);
        f.choose(QStringLiteral("RG_Origem"), QStringLiteral("Outras Despesas"));
        EXPECT_EQ(editor.DBGridNotas->RowCount(), 0) << "the invoices leave the screen at once";
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    EXPECT_EQ(vinculos(), 2);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("ORIGEM = 'M'")), 1);
}

TEST_F(OrigemComNotas, TheOriginChangeDropsTheInvoiceLinksWithTheSave)
{
    altera([&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.answer(ui::mrYes, kNotasExcluidas);
        f.choose(QStringLiteral("RG_Origem"), QStringLiteral("Outras Despesas"));
        EXPECT_EQ(vinculos(), 2) << "nothing is written before the save";
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(vinculos(), 0);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("ORIGEM = 'D'")), 1);
}

TEST_F(OrigemComNotas, NoToTheQuestionGoesBackToThePreviousOrigin)
{
    altera([&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        script.answer(ui::mrNo, kNotasExcluidas);
        f.choose(QStringLiteral("RG_Origem"), QStringLiteral("Previsões"));
        EXPECT_EQ(editor.RG_Origem->Value(), QStringLiteral("M"));
        EXPECT_EQ(editor.DBGridNotas->RowCount(), 1);
        f.close();
    });
    EXPECT_EQ(vinculos(), 2);
}

struct Contrato {
    const char* nome;
    QString contrato; // typed; empty leaves it blank
    QString mensagem; // empty: saved
    friend void PrintTo(const Contrato& caso, std::ostream* os) { *os << caso.nome; }
};

class ContratoTitulo : public FixturePagar, public ::testing::WithParamInterface<Contrato> {
protected:
    ContratoTitulo()
    {
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_CONTRATO"), {{"ID_TIPO_CONTRATO", 1}, {"TIPO", "FO"}});
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_CONTRATO"), {{"ID_TIPO_CONTRATO", 2}, {"TIPO", "VE"}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTRATO"), {{"ID_CONTRATO", 31}, {"ID_TIPO_CONTRATO", 1}, {"CODIGO_FORNECEDOR", kFornecedor}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTRATO"), {{"ID_CONTRATO", 32}, {"ID_TIPO_CONTRATO", 1}, {"CODIGO_FORNECEDOR", kOutroFornecedor}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTRATO"), {{"ID_CONTRATO", 33}, {"ID_TIPO_CONTRATO", 1}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTRATO"), {{"ID_CONTRATO", 34}, {"ID_TIPO_CONTRATO", 2}, {"CODIGO_FORNECEDOR", kFornecedor}});
    }
};

TEST_P(ContratoTitulo, AContractTitleNeedsAContractOfItsSupplier)
{
    const Contrato& caso = GetParam();
    listaOculta();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        f.type(QStringLiteral("DBEdit1"), QStringLiteral("CT-1"));
        f.type(QStringLiteral("DBEdit2"), QString::number(kFornecedor));
        f.type(QStringLiteral("DBDateEdit2"), hoje(30).toString(QStringLiteral("dd/MM/yyyy")));
        f.type(QStringLiteral("DBDateEdit3"), hoje(30).toString(QStringLiteral("dd/MM/yyyy")));
        f.type(QStringLiteral("DBEdit7"), QStringLiteral("500"));
        EXPECT_FALSE(editor.DBEdit18->isVisible());
        f.choose(QStringLiteral("RG_Origem"), QStringLiteral("Contratos"));
        EXPECT_TRUE(editor.DBEdit18->isVisible());
        if (!caso.contrato.isEmpty())
            f.type(QStringLiteral("DBEdit18"), caso.contrato);
        if (caso.mensagem.isEmpty()) {
            f.click(QStringLiteral("B_Grava"));
            return;
        }
        script.acknowledge(caso.mensagem);
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    lista->B_NovoClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("ORIGEM = 'T'")),
              caso.mensagem.isEmpty() ? 1 : 0);
}

const Contrato kContratos[] = {
    {"do_fornecedor", QStringLiteral("31"), {}},
    {"sem_fornecedor_proprio", QStringLiteral("33"), {}},
    {"de_outro_fornecedor", QStringLiteral("32"), QStringLiteral("Este contrato não pertence a este fornecedor !")},
    {"de_tipo_sem_titulos", QStringLiteral("34"), QStringLiteral("Este contrato não pertence a este fornecedor !")},
    {"inexistente", QStringLiteral("99"), QStringLiteral("Este contrato não pertence a este fornecedor !")},
    {"sem_contrato", {}, QStringLiteral("É necessário informar o contrato !")},
};

INSTANTIATE_TEST_SUITE_P(Contratos, ContratoTitulo, ::testing::ValuesIn(kContratos), test::CaseName());

class FavorecidoTitulo : public FixturePagar {
protected:
    void altera(const test::Values& titulo_, const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        titulo(1, 10, titulo_);
        mostraLista();
        posiciona(1);
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
            auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
            editor.PageControl1->setActivePage(editor.tbFavorecido);
            age(f, editor);
        });
        lista->B_Altera->Click();
        EXPECT_TRUE(script.scriptDone());
    }
};

TEST_F(FavorecidoTitulo, AFavouredPartyOfTheSuppliersAccountsFillsItsBankData)
{
    altera({}, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        f.type(QStringLiteral("edtFavorecido"), QString::number(kFavorecido));
        f.focus(QStringLiteral("DBEdit13"));
        EXPECT_EQ(editor.DBText_RazaoFavorecido->Caption(), QStringLiteral("FAVORECIDO GAMA"));
        EXPECT_EQ(editor.DBText_BancoFav->Caption(), QStringLiteral("341-ITAU"));
        EXPECT_EQ(editor.DBText_AgenciaFav->Caption(), QStringLiteral("1234-5"));
        EXPECT_EQ(editor.DBText_ContaFav->Caption(), QStringLiteral("98765-0"));
        EXPECT_EQ(editor.lblCNPJ->text(), QStringLiteral("CNPJ"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                       QStringLiteral("CODIGO_FAVORECIDO = 13 AND ID_CONTA_CORRENTE_ENTIDADE = 500")),
              1);
}

TEST_F(FavorecidoTitulo, APartyThatIsNoFavouredOfTheSupplierIsRefusedAndCleared)
{
    altera({}, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe& editor) {
        f.type(QStringLiteral("edtFavorecido"), QString::number(kOutroFornecedor));
        script.acknowledge(QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"));
        EXPECT_FALSE(f.focus(QStringLiteral("DBEdit13")));
        EXPECT_EQ(editor.DBText_RazaoFavorecido->Caption(), QString());
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("CODIGO_FAVORECIDO IS NULL")), 1);
}

struct FavorecidoAprovado {
    const char* nome;
    QVariant antes;
    QString digitado;
    bool recusado;
    friend void PrintTo(const FavorecidoAprovado& caso, std::ostream* os) { *os << caso.nome; }
};

class FavorecidoDeAprovado : public FavorecidoTitulo, public ::testing::WithParamInterface<FavorecidoAprovado> {};

TEST_P(FavorecidoDeAprovado, TheFavouredPartyOfAnApprovedTitleStaysAsItWas)
{
    const FavorecidoAprovado& caso = GetParam();
    db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"ALTERA_TITULO_PAGAR", 1}});
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_APROVACAO"),
              {{"SEQUENCIAL_TITULO_PAGAR", 1}, {"TIPO", "A"}, {"USUARIO", "CHEFE"}, {"DATA", hoje(-1)}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE_ENTIDADE"),
              {{"ID_CONTA_CORRENTE_ENTIDADE", 501}, {"ID_ENTIDADE", kFornecedor + 100},
               {"ID_ENTIDADE_FAVORECIDO", kOutroFornecedor + 100}, {"CODIGO_BANCO", 341}, {"ATIVA", 1}});
    altera({{"SITUACAO_APROVACAO", "A"}, {"CODIGO_FAVORECIDO", caso.antes}}, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        auto& favorecido = f.find<ui::TDBEdit>(QStringLiteral("edtFavorecido"));
        f.focus(QStringLiteral("edtFavorecido"));
        favorecido.selectAll();
        favorecido.del();
        if (!caso.digitado.isEmpty())
            f.type(QStringLiteral("edtFavorecido"), caso.digitado);
        f.focus(QStringLiteral("DBEdit13"));
        if (!caso.recusado) {
            f.click(QStringLiteral("B_Grava"));
            return;
        }
        script.acknowledge(QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso "
                                          "necessário desfaça o processo de aprovação!"));
        f.click(QStringLiteral("B_Grava"));
        script.answer(ui::mrNo, kDadosAlterados);
        f.close();
    });
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CODIGO_FAVORECIDO FROM ZORVA_FIN.TITULO_PAGAR")).toLongLong(),
              caso.recusado ? caso.antes.toLongLong() : caso.digitado.toLongLong());
}

const FavorecidoAprovado kFavorecidosAprovados[] = {
    {"troca", kFavorecido, QString::number(kOutroFornecedor), true},
    {"inclusao", QVariant(), QString::number(kFavorecido), true},
    {"remocao", kFavorecido, QString(), true},
    {"mantido", kFavorecido, QString::number(kFavorecido), false},
    {"continua_sem", QVariant(), QString(), false},
};

INSTANTIATE_TEST_SUITE_P(Aprovado, FavorecidoDeAprovado, ::testing::ValuesIn(kFavorecidosAprovados), test::CaseName());

} // namespace
} // namespace zorva::pagar_test
