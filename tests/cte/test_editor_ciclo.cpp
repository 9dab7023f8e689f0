// The editor's life on the console's list: a new CT-e from the console's issuer to its first save,
// the lock of released and imported CT-es, the save that every child row waits for, and the
// delete.
#include "test_editor_fixture.h"

#include "cte/U_CteDetalheCarga.h"
#include "shell/U_CEP.h"

namespace zorva::cte_test {
namespace {

TEST_F(Editor, ANewCteTakesTheConsolesIssuerAndIsSavedWithItsNumberAndObservations)
{
    const qint64 numero = proximoNumero(1, "CTe");
    qint64 id = 0;
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        id = valor("ID_CTE").toLongLong();
        EXPECT_EQ(valor("EMITENTE_CODIGO_ENTIDADE").toInt(), 100);
        EXPECT_EQ(valor("EMITENTE_RAZAO_SOCIAL").toString(), QStringLiteral("TRANSPORTADORA DEMONSTRAÇÃO LTDA"));
        EXPECT_EQ(valor("EMITENTE_UF").toString(), QStringLiteral("SC"));
        EXPECT_TRUE(valor("NUMERO_DOCUMENTO").isNull()) << "no number before the category is known";
        EXPECT_FALSE(e.edtCodigoCategoria->ReadOnly());
        EXPECT_TRUE(e.btnPesquisaCategoria->isEnabled());
        EXPECT_EQ(e.b_Fechar->Caption(), QStringLiteral("Liberar Emissão"));
        EXPECT_TRUE(e.b_Fechar->isVisible());
        EXPECT_EQ(e.pcPrincipal->ActivePage(), e.tbsDados);

        f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
        f.type(QStringLiteral("dbeLocalEmissaoCidade"), QStringLiteral("1"));
        EXPECT_EQ(valor("DESC_CATEGORIA_CTE").toString(), QStringLiteral("FRETE RODOVIÁRIO"));
        EXPECT_EQ(valor("SERIE").toInt(), 1);
        EXPECT_EQ(valor("ESPECIE").toString(), QStringLiteral("CTe"));
        EXPECT_EQ(valor("NUMERO_DOCUMENTO").toLongLong(), numero);
        f.type(QStringLiteral("dbeLocalInicioPrestacaoCidade"), QStringLiteral("1"));
        f.type(QStringLiteral("dbeLocalFinalPrestacaoCidFINade"), QStringLiteral("4"));
        f.focus(QStringLiteral("edtDataSaida"));
        EXPECT_EQ(valor("CIDADE_LOCAL_EMISSAO_DESC").toString(), QStringLiteral("CHAPECO"));
        EXPECT_EQ(valor("CIDADE_FINAL_PRESTACAO_UF").toString(), QStringLiteral("PR"));
        EXPECT_EQ(valor("ID_CIDADE_LOCAL_EMISSAO").toInt(), 1);
        EXPECT_EQ(valor("ID_CIDADE_INICIO_PRESTACAO").toInt(), 1);
        e.pcPrincipal->setActivePage(e.tbsObservacao);
        f.type(QStringLiteral("dbmObservacoesGerais"), QStringLiteral("CARGA FRAGIL"));
        f.click(QStringLiteral("B_Grava"));
    });
    ASSERT_NE(id, 0);
    EXPECT_EQ(gravado(id, "NUMERO_DOCUMENTO").toLongLong(), numero);
    EXPECT_EQ(gravado(id, "SERIE").toInt(), 1);
    EXPECT_EQ(gravado(id, "ESPECIE").toString(), QStringLiteral("CTe"));
    EXPECT_EQ(gravado(id, "EMITENTE_ID_ENTIDADE").toInt(), 100);
    EXPECT_EQ(gravado(id, "ID_CIDADE_FIM_PRESTACAO").toInt(), 4);
    EXPECT_EQ(gravado(id, "OBSERVACOES_GERAIS").toString().trimmed(), QStringLiteral("CARGA FRAGIL"));
}

TEST_F(Editor, AReleasedCteOpensLockedAndReturningItToTypingUnlocksAllButTheTaggedControls)
{
    cte(9001, {{"FECHADO", 1}});
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        EXPECT_EQ(e.b_Fechar->Caption(), QStringLiteral("Retornar Digitação"));
        EXPECT_TRUE(e.b_Fechar->isEnabled());
        for (QWidget* controle : std::initializer_list<QWidget*> {e.edtRota, e.btnRota, e.edtDataSaida,
                 e.btnInserirCarga, e.btnInserirServicos, e.rdgPapelTomador, e.dbeTipoServico})
            EXPECT_FALSE(controle->isEnabled()) << controle->objectName().toStdString();
        EXPECT_EQ(e.edtRota->Color(), ui::clMenu);
        EXPECT_TRUE(e.grdCarga->isEnabled()) << "the rows can still be looked at";

        f.click(QStringLiteral("b_Fechar"));
        EXPECT_EQ(e.b_Fechar->Caption(), QStringLiteral("Liberar Emissão"));
        for (QWidget* controle :
            std::initializer_list<QWidget*> {e.edtRota, e.btnRota, e.edtDataSaida, e.btnInserirCarga})
            EXPECT_TRUE(controle->isEnabled()) << controle->objectName().toStdString();
        EXPECT_EQ(e.edtRota->Color(), ui::clWhite);
        EXPECT_FALSE(e.dbeTipoServico->isEnabled()) << "Tag 1 keeps its lock";
        EXPECT_FALSE(e.edtDistanciaRota->isEnabled()) << "Tag 1 keeps its lock";
        EXPECT_EQ(console->MainTable->State(), db::DatasetState::Edit);
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(gravado(9001, "FECHADO").toInt(), 0);
}

TEST_F(Editor, AnImportedCteHasNoReleaseButtonAndEveryFieldLocked)
{
    cte(9001, {{"ORIGEM", "I"}});
    altera(9001, [](FormDriver& f, TF_CteDetalhe& e) {
        EXPECT_FALSE(e.b_Fechar->isVisible());
        EXPECT_FALSE(e.edtRota->isEnabled());
        EXPECT_FALSE(e.btnInserirNfe->isEnabled());
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Editor, AnExistingCteKeepsItsHeaderLocked)
{
    cte(9001);
    altera(9001, [](FormDriver& f, TF_CteDetalhe& e) {
        for (ui::TControl* campo :
            std::initializer_list<ui::TControl*> {e.edtEmitente, e.edtCodigoCategoria, e.edtDataEmissao})
            EXPECT_TRUE(campo->ReadOnly()) << campo->widget()->objectName().toStdString();
        EXPECT_EQ(e.edtCodigoCategoria->Color(), ui::clMenu);
        EXPECT_FALSE(e.btnPesquisaEntidade->isEnabled());
        EXPECT_FALSE(e.btnPesquisaCategoria->isEnabled());
        EXPECT_EQ(e.btnPesquisaCategoria->Tag, 1);
        EXPECT_TRUE(e.edtDataSaida->isEnabled());
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Editor, AddingACargoRowSavesTheNewCteFirst)
{
    qint64 id = 0;
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        id = valor("ID_CTE").toLongLong();
        f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
        f.focus(QStringLiteral("dbeLocalEmissaoCidade"));
        e.pcDados->setActivePage(e.tbsCteNormal);
        script.onModal(QStringLiteral("F_CteDetalheCarga"), [&](FormDriver& carga) {
            EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("ID_CTE = :id"), {{"id", id}}), 1)
                << "the CT-e exists before its first child row";
            carga.type(QStringLiteral("edtUnidadeMedida"), QStringLiteral("1"));
            carga.type(QStringLiteral("edtQuantidade"), QStringLiteral("12500"));
            carga.click(QStringLiteral("B_Grava"));
        });
        f.click(QStringLiteral("btnInserirCarga"));
        EXPECT_EQ(console->MainTable->State(), db::DatasetState::Edit);
        EXPECT_EQ(e.grdCarga->RowCount(), 1);
        // The CT-e that the row stored is the user's only once he says so.
        script.answer(ui::mrYes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA"), QStringLiteral("ID_CTE = :id AND TIPO_MEDIDA = 'KG'"),
                       {{"id", id}}),
              1);
}

TEST_F(Editor, TheRowDialogsAreMadeOnceAndFreedWithTheEditor)
{
    cte(9001);
    TF_CteDetalheCarga* carga = nullptr;
    altera(9001, [&](FormDriver& f, TF_CteDetalhe&) {
        carga = F_CteDetalheCarga;
        f.click(QStringLiteral("B_Sair"));
    });
    ASSERT_NE(carga, nullptr);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe&) {
        EXPECT_EQ(F_CteDetalheCarga, carga);
        EXPECT_NE(F_CEP, nullptr);
        f.click(QStringLiteral("B_Sair"));
    });
    console.reset();
    EXPECT_EQ(F_CteDetalheCarga, nullptr);
    EXPECT_EQ(F_CEP, nullptr);
}

TEST_F(Editor, TheConsolesDeleteRemovesTheCte)
{
    cte(9001);
    console->B_Localiza->Click();
    ASSERT_TRUE(console->MainTable->Locate(QStringLiteral("ID_CTE"), 9001));
    script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
    console->B_Exclui->Click();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("ID_CTE = 9001")), 0);
}

} // namespace
} // namespace zorva::cte_test
