// The review form of an import, reached as the console reaches it: the dialog registered at load,
// the file chosen, the inconsistencies shown, a mandatory one fixed on the form, the CT-e saved.
#include "FixtureImportacao.h"

#include "cte/ServicoTela.h"
#include "cte_import/U_CteImportarArquivoXMLDetalhe.h"
#include "database/FaultInjector.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Query.h"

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
    }
    ~RevisaoImportacao() override
    {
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

    // What the rest of the review would have fixed (CFOP, tax situation, category, payment form,
    // departure date) and the postal codes the registers lack: after this the trip is the only
    // mandatory entry of the file.
    void completaOutrasObrigatorias()
    {
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "TRANSPORTE"}});
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"),
                  {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "TRIBUTADA INTEGRALMENTE"}});
        for (const char* parte : {"emitente", "remetente", "destinatario", "expedidor", "recebedor"})
            db.exec(QStringLiteral("INSERT INTO ZORVA_FIN.CEP (CEP) SELECT DISTINCT %1_cep FROM ZORVA_FIS.TEMP_CTE "
                                   "WHERE %1_cep NOT IN (SELECT CEP FROM ZORVA_FIN.CEP)")
                        .arg(QLatin1String(parte)));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE SET id_categoria_cte = 1, forma_pagamento = 0, "
                               "data_saida = data_emissao"));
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
        completaOutrasObrigatorias();
        gravaAntes = habilitado(f, "B_Grava");
        EXPECT_TRUE(habilitado(f, "B_Inconsistencias"));
        script.acknowledge(QStringLiteral("Viagem Não Encontrada, ou Não Cadastrada, Verifique!"));
        f.type(QStringLiteral("edtViagem"), QStringLiteral("701"));
        EXPECT_FALSE(f.focus(QStringLiteral("edtChaveAcesso"))) << "a trip that is not being planned is refused";
        f.find<ui::TDBEdit>(QStringLiteral("edtViagem")).clear();
        f.type(QStringLiteral("edtViagem"), QStringLiteral("700"));
        EXPECT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
        gravaDepois = habilitado(f, "B_Grava");
        if (gravaDepois)
            f.click(QStringLiteral("B_Grava"));
        if (f.isOpen())
            f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(caption, QStringLiteral("Importação de XML CTe 3.00"));
    EXPECT_FALSE(gravaAntes) << "the trip is mandatory";
    EXPECT_TRUE(gravaDepois) << script.messages().join(u'\n').toStdString();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("situacao = 'A' AND id_cte_viagem = 700")), 1);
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
        completaOutrasObrigatorias();
        f.type(QStringLiteral("edtViagem"), QStringLiteral("700"));
        ASSERT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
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
