// The review form of an import, reached as the console reaches it: the dialog registered at load,
// the file chosen, the inconsistencies shown, a mandatory one fixed on the form, the CT-e saved.
#include "FixtureImportacao.h"

#include "cte/ServicoTela.h"
#include "cte_import/U_CteImportarArquivoXMLDetalhe.h"
#include "database/FaultInjector.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Query.h"
#include "shell/C_PesquisaGlobal.h"

#include <gtest/gtest.h>

namespace zorva::cte_import_test {
namespace {

constexpr qint64 kViagem = 700;

class RevisaoImportacao : public ::testing::Test {
protected:
    RevisaoImportacao()
    {
        registros(db);
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", kViagem}, {"SITUACAO", "P"}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", 701}, {"SITUACAO", "F"}});
        registraImportacaoCTe();
        completaRegistros();
        CriaPesquisasGlobais();
    }
    ~RevisaoImportacao() override
    {
        LiberaPesquisasGlobais();
        ServicoTela<TelaCteImportarArquivoXML>::Registra({});
        ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra({});
    }

    // Opens the dialog as the console does, picks the file through the open dialog and imports
    // it; `revisa` drives the review form.
    void importa(const QString& nome, std::function<void(test::FormDriver&)> revisa)
    {
        const auto dialogo = ServicoTela<TelaCteImportarArquivoXML>::Cria(nullptr);
        dialogo->v_codigo_empresa = 1;
        script.onModal(QStringLiteral("F_CteImportarArquivoXML"), [](test::FormDriver& f) {
            f.click(QStringLiteral("B_Arquivo"));
            f.click(QStringLiteral("B_Importar"));
            if (f.isOpen())
                f.click(QStringLiteral("B_Sair"));
        });
        script.chooseOpenFile(caminhoArquivo(nome));
        script.onModal(QStringLiteral("F_CteImportarArquivoXMLDetalhe"), std::move(revisa));
        dialogo->ShowModal();
    }

    // The registers the file's CFOP, tax situation and postal codes are found in, and a category.
    void completaRegistros()
    {
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "TRANSPORTE"}});
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"),
                  {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "TRIBUTADA INTEGRALMENTE"}});
        for (const char* cep : {"89809-000", "89801-970", "89802-000", "89240-000", "01301-100"})
            db.insert(QStringLiteral("ZORVA_FIN.CEP"), {{"CEP", cep}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 1}, {"DESCRICAO", "CARGA GERAL"}});
    }

    // Fills what the file leaves open: the category picked through F3, payment form, departure
    // date and the trip.
    void completaRevisao(test::FormDriver& f, const QString& viagem = QStringLiteral("700"))
    {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](test::FormDriver& pesquisa) {
            pesquisa.type(QStringLiteral("Word_Search"), QStringLiteral("CARGA"));
            pesquisa.pressKey(Qt::Key_F3);
            if (pesquisa.isOpen())
                pesquisa.click(QStringLiteral("B_OK"));
        });
        ASSERT_TRUE(f.focus(QStringLiteral("edtCodigoCategoria")));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtDescCategoria")).text(), QStringLiteral("CARGA GERAL"));
        f.choose(QStringLiteral("dbeFormaPagamento"), QStringLiteral("Pago"));
        EXPECT_TRUE(f.focus(QStringLiteral("edtDataSaida")));
        f.type(QStringLiteral("edtDataSaida"), QStringLiteral("16/03/2017"));
        f.type(QStringLiteral("edtViagem"), viagem);
        EXPECT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
    }

    // Empties the focused field as the user does.
    static void apaga(test::FormDriver& f)
    {
        f.pressKey(Qt::Key_A, Qt::ControlModifier);
        f.pressKey(Qt::Key_Backspace);
    }

    static bool habilitado(test::FormDriver& f, const char* botao)
    {
        return f.find<ui::TSpeedButton>(QLatin1String(botao)).isEnabled();
    }

    test::TestDatabase db;
    test::ScriptedInteraction script;
};

TEST_F(RevisaoImportacao, TheLoadStepReplacesTheStandInsOfTheDialogAndTheReview)
{
    EXPECT_NE(dynamic_cast<TF_CteImportarArquivoXML*>(ServicoTela<TelaCteImportarArquivoXML>::Cria(nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<TF_CteImportarArquivoXMLDetalhe*>(ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Cria(nullptr).get()),
              nullptr);
}

TEST_F(RevisaoImportacao, AMissingTripLocksTheSaveUntilTheUserGivesOneThenTheCteIsSaved)
{
    QString caption;
    bool gravaAntes = true;
    bool gravaDepois = false;
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        caption = f.form().windowTitle();
        gravaAntes = habilitado(f, "B_Grava");
        EXPECT_TRUE(habilitado(f, "B_Incosistencias"));
        script.acknowledge(QStringLiteral("Categoria não Cadastrada ou Não Encontrada!"));
        f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("9"));
        EXPECT_FALSE(f.focus(QStringLiteral("edtChaveAcesso"))) << "an unknown category is refused";
        apaga(f);
        script.acknowledge(QStringLiteral("Viagem Não Encontrada, ou Não Cadastrada, Verifique!"));
        f.type(QStringLiteral("edtViagem"), QStringLiteral("701"));
        EXPECT_FALSE(f.focus(QStringLiteral("edtChaveAcesso"))) << "a trip that is not being planned is refused";
        apaga(f);
        completaRevisao(f);
        gravaDepois = habilitado(f, "B_Grava");
        if (gravaDepois)
            f.click(QStringLiteral("B_Grava"));
        if (f.isOpen())
            f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(caption, QStringLiteral("Importação de XML CTe 3.00"));
    EXPECT_FALSE(gravaAntes) << "the trip is mandatory";
    EXPECT_TRUE(gravaDepois) << script.messages().join(u'\n').toStdString();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"),
                       QStringLiteral("situacao = 'A' AND id_cte_viagem = 700 AND id_categoria_cte = 1 AND forma_pagamento = 0 "
                                      "AND TRUNC(data_saida) = TO_DATE('16/03/2017', 'DD/MM/YYYY')")),
              1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA")), 3);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), QStringLiteral("id_cte_viagem = 700")), 1);
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT arquivo_cte FROM ZORVA_FIS.CTE")).isNull()) << "the file is kept on the CT-e";
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.TEMP_CTE")), 0);
}

// A save that fails at any of its writes: the database as before the click, one message, the
// trip still on the form, and the click again stores what an undisturbed save stores.
TEST_F(RevisaoImportacao, AFailedSaveKeepsTheEditsAndARetrySaves)
{
    int pontos = 0;
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        completaRevisao(f);
        const auto antes = test::snapshot(db);
        test::FaultInjector falhas(db);
        falhas.failAt(3);
        script.acknowledge(test::FaultInjector::message());
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        const QString sobra = test::diff(antes, test::snapshot(db));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtViagem")).text(), QStringLiteral("700"));
        falhas.clear();
        f.click(QStringLiteral("B_Grava"));
        pontos = falhas.writes();
    });
    EXPECT_GT(pontos, 3);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("situacao = 'A' AND id_cte_viagem = 700")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA")), 3);
}

} // namespace
} // namespace zorva::cte_import_test
