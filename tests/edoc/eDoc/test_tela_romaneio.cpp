// The loading-list and purchase-order pages of the manager screen: which invoices each lists
// (redeliveries only with a finished delivery control; open settlements only with issued
// invoices), the page and panels shown for companies with and without NF-e, the key list the
// caller fills and the page empties, the two cancellation blocks while the page is open, and the
// spreadsheet export.
#include "TelaEDocFixture.h"

#include "dbside/demo/DemoNFe.h"
#include "dbside/demo/DemoRows.h"
#include "main/CaseName.h"
#include "platform/db/Field.h"

#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

namespace zorva::edoc_test {
namespace {

using dbside::insertRow;

class TelaRomaneio : public TelaEDocFixture {
protected:
    TelaRomaneio()
    {
        dbside::loadNFeDemoData(db);
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1"));
        // Loading list 1 holds invoice 1001 (demo); here also a redelivery with its delivery
        // finished on this list (1011) and one whose delivery is not (1010).
        insertRow(db, "ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 77}, {"REENTREGA", 1}});
        insertRow(db, "ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", 78}, {"REENTREGA", 1}});
        insertRow(db, "ZORVA_MAT.NOTA_SAIDA",
                  {{"SEQUENCIAL_NOTA", 50}, {"ID_NOTA_FISCAL", 1010}, {"NUMERO_PEDIDO", 77}, {"SEQUENCIAL_ROMANEIO", 1}});
        insertRow(db, "ZORVA_MAT.NOTA_SAIDA",
                  {{"SEQUENCIAL_NOTA", 51}, {"ID_NOTA_FISCAL", 1011}, {"NUMERO_PEDIDO", 78}, {"SEQUENCIAL_ROMANEIO", 1}});
        insertRow(db, "ZORVA_VEN.CONTROLE_PEDIDO_ENTREGAS",
                  {{"ID_CONTROLE_PEDIDO_ENTREGAS", 1}, {"NUMERO_PEDIDO", 78}, {"SEQUENCIAL_ROMANEIO", 1}, {"SITUACAO", "F"}});
        insertRow(db, "ZORVA_VEN.CONTROLE_PEDIDO_ENTREGAS",
                  {{"ID_CONTROLE_PEDIDO_ENTREGAS", 2}, {"NUMERO_PEDIDO", 77}, {"SEQUENCIAL_ROMANEIO", 1}, {"SITUACAO", "P"}});
    }

    void abrirRomaneio(const std::function<void(test::FormDriver&)>& usar)
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            f.close();
        });
        GravaClausulaIn(14, 1);
        tela->gerenciarRomaneio();
    }

    int chave14() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 14")).toInt(); }

    // The 50-row question of the loading list's select-all, each time it was asked.
    QList<test::Prompt> perguntas50()
    {
        QList<test::Prompt> r;
        for (const auto& p : interacao.prompts())
            if (p.text == QStringLiteral("Deseja selecionar apenas as 50 primeiras NFe´s ?"))
                r << p;
        return r;
    }

    QStringList colunaGrade(ui::TcxGrid& grade, const char* campo)
    {
        QStringList r;
        for (int i = 0; i < grade.RowCount(); ++i)
            r << grade.Row(i).DisplayText(QString::fromLatin1(campo));
        return r;
    }

};

TEST_F(TelaRomaneio, ListsTheLoadingListsInvoicesAndEmptiesTheKeyList)
{
    bool mostrou = false;
    abrirRomaneio([&](test::FormDriver&) {
        mostrou = true;
        EXPECT_EQ(abasVisiveis(), QStringList{QStringLiteral("TabSheetRomaneio")});
        // The redelivery without a finished delivery on this list is left out.
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "NUMERO_DOCUMENTO"), (QStringList{"4011", "5001"}));
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "REENTREGA"), (QStringList{"Sim", "Não"}));
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "VALOR_TOTAL"), (QStringList{"1.000,00", "1.345,00"}));
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "SEL"), (QStringList{"0", "1"}));
        EXPECT_TRUE(tela->btnExportaRomaneioExcel->isVisible());
        EXPECT_TRUE(tela->btnComprovante->isVisible());
        EXPECT_TRUE(tela->btnDesfazer->isVisible());
        // Every button of the page is on the screen, none scrolled out of the window.
        for (auto* b : tela->ToolBar1->findChildren<ui::TSpeedButton*>()) {
            if (b->isVisible()) {
                EXPECT_TRUE(tela->rect().contains(QRect(b->mapTo(tela.get(), QPoint(0, 0)), b->size())))
                    << b->objectName().toStdString();
            }
        }
        EXPECT_TRUE(tela->Panel4->isVisible());
        EXPECT_TRUE(tela->Panel1->isVisible());
        EXPECT_FALSE(tela->Pnl_Impressao->isVisible());
        EXPECT_TRUE(tela->pnlVerificaCertificado->isVisible());
        EXPECT_EQ(tela->height(), 600);
        EXPECT_EQ(chave14(), 1);
    });
    EXPECT_TRUE(mostrou);
    EXPECT_EQ(chave14(), 0);
}

// Switching between the loading-list page and the MDF-e page sets each page's buttons.
TEST_F(TelaRomaneio, ASwitchOfPagesSetsTheButtonsOfThePageShown)
{
    // The user's click on a page's tab.
    const auto clicarAba = [this](ui::TTabSheet* aba) {
        auto* barra = tela->PageControl1->findChild<QTabBar*>();
        ASSERT_TRUE(barra);
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i) == aba->Caption())
                barra->setCurrentIndex(i);
        ASSERT_EQ(tela->PageControl1->ActivePage(), aba);
    };
    abrirRomaneio([&](test::FormDriver&) {
        tela->TabSheetMDFe->setTabVisible(true);
        clicarAba(tela->TabSheetMDFe);
        EXPECT_TRUE(tela->btnEncerra->isVisible());
        EXPECT_TRUE(tela->btnExporta->isVisible());
        for (ui::TSpeedButton* b : {tela->btnComprovante, tela->btnDocumentos, tela->btnTermoCompromisso, tela->btnPreview,
                                    tela->btnInutiliza, tela->BtnCertificados, tela->btnDesfazer})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_EQ(tela->LblDanfeDacte->Caption(), QStringLiteral("DAMDFE"));

        clicarAba(tela->TabSheetRomaneio);
        for (ui::TSpeedButton* b : {tela->btnComprovante, tela->btnDocumentos, tela->btnTermoCompromisso, tela->btnPreview,
                                    tela->btnExporta, tela->btnInutiliza, tela->btnDesfazer})
            EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_FALSE(tela->btnEncerra->isVisible());
        EXPECT_FALSE(tela->BtnCertificados->isVisible());
        EXPECT_EQ(tela->LblDanfeDacte->Caption(), QStringLiteral("DAMDFE"));
    });
}

TEST_F(TelaRomaneio, ACompanyOnPaperInvoicesGetsThePrintingPanel)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 0, UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R'"));
    abrirRomaneio([&](test::FormDriver&) {
        EXPECT_FALSE(tela->Panel1->isVisible());
        EXPECT_TRUE(tela->Pnl_Impressao->isVisible());
        EXPECT_FALSE(tela->BtnCancelaFormulario->isEnabled());
        EXPECT_FALSE(tela->pnlVerificaCertificado->isVisible());
        EXPECT_EQ(tela->height(), 607 - tela->Panel1->height());
        EXPECT_TRUE(tela->utilizaSistemaMonitoramento);
        EXPECT_FALSE(tela->utilizaIntegracaoSafeTrace);
    });
}

TEST_F(TelaRomaneio, AnEmptyListShowsNothingAndStillEmptiesTheKeyList)
{
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = NULL WHERE ID_NOTA_FISCAL IN (1001, 1011)"));
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    GravaClausulaIn(14, 1);
    tela->gerenciarRomaneio(); // no modal is scripted: showing the screen would fail the test
    EXPECT_TRUE(interacao.prompts().empty());
    EXPECT_EQ(chave14(), 0);
}

TEST_F(TelaRomaneio, ExportsTheLoadingListToASpreadsheetOnlyWhenItHasRows)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("romaneio.xlsx"));
    abrirRomaneio([&](test::FormDriver& f) {
        interacao.chooseSaveFile(arquivo).acknowledge(QStringLiteral("Exportação do grid concluída."));
        f.click(QStringLiteral("btnExportaRomaneioExcel"));
        EXPECT_TRUE(QFile::exists(arquivo));
        // Without rows the button does nothing at all.
        tela->Q_Romaneio->Close();
        db.exec(QStringLiteral("DELETE FROM ZORVA_MAT.NOTA_SAIDA"));
        tela->Q_Romaneio->Open();
        const size_t antes = interacao.prompts().size();
        f.click(QStringLiteral("btnExportaRomaneioExcel"));
        EXPECT_EQ(interacao.prompts().size(), antes);
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(TelaRomaneio, ObservationsOpenTheEditorOnTheFirstTickedNote)
{
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET OBSERVACOES_CORPO = 'Entregar na doca 3' WHERE ID_NOTA_FISCAL = 1001"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 1001")); // observations only in typing
    QString texto;
    abrirRomaneio([&](test::FormDriver& f) {
        interacao.onModal(QStringLiteral("F_eDocObservacao"), [&](test::FormDriver& d) {
            texto = d.find<ui::TDBMemo>(QStringLiteral("DBMemo1")).Text();
            d.close();
        });
        f.click(QStringLiteral("btnObservacoesRomaneio"));
    });
    EXPECT_EQ(texto, QStringLiteral("Entregar na doca 3"));
    EXPECT_TRUE(interacao.scriptDone());
}

// The selection buttons on the loading-list page: invert, select all and clear all touch the rows
// the grid shows, found by their invoice id.
TEST_F(TelaRomaneio, SelectionButtonsTickTheLoadingListsRows)
{
    abrirRomaneio([&](test::FormDriver& f) {
        ASSERT_EQ(colunaGrade(*tela->cxGrid2, "SEL"), (QStringList{"0", "1"}));
        f.click(QStringLiteral("b_InverterSelecao"));
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "SEL"), (QStringList{"1", "0"}));
        f.click(QStringLiteral("b_SelecionarTodos"));
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "SEL"), (QStringList{"1", "1"}));
        f.click(QStringLiteral("b_DesmarcarTodos"));
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "SEL"), (QStringList{"0", "0"}));
    });
    // Two rows ask nothing.
    EXPECT_TRUE(perguntas50().isEmpty());
}

struct CasoCinquenta {
    const char* nome;
    int resposta;
    int marcadas;
    bool ultimaMarcada;
};

class SelecaoCinquenta : public TelaRomaneio, public testing::WithParamInterface<CasoCinquenta> {};

// With more than 50 rows, select-all asks whether to tick only the first 50 rows of the grid.
TEST_P(SelecaoCinquenta, SelectAllOnMoreThanFiftyInvoicesAsksFirst)
{
    // 49 authorised invoices more on loading list 1, after the two of the fixture.
    for (int i = 0; i < 49; ++i) {
        insertRow(db, "ZORVA_NFE.NOTA_FISCAL", {{"ID_NOTA_FISCAL", 33600 + i}, {"NUMERO_DOCUMENTO", 6000 + i},
                                                {"SERIE", "1"}, {"SITUACAO", "A"}, {"CODIGO_EMPRESA", 1}});
        insertRow(db, "ZORVA_MAT.NOTA_SAIDA",
                  {{"SEQUENCIAL_NOTA", 33600 + i}, {"ID_NOTA_FISCAL", 33600 + i}, {"SEQUENCIAL_ROMANEIO", 1}});
    }
    abrirRomaneio([&](test::FormDriver& f) {
        ASSERT_EQ(tela->cxGrid2->RowCount(), 51);
        interacao.answer(GetParam().resposta, QStringLiteral("Deseja selecionar apenas as 50 primeiras NFe´s ?"));
        f.click(QStringLiteral("b_SelecionarTodos"));
        const QStringList marcas = colunaGrade(*tela->cxGrid2, "SEL");
        EXPECT_EQ(marcas.count(QStringLiteral("1")), GetParam().marcadas);
        EXPECT_EQ(marcas.mid(0, 50).count(QStringLiteral("1")), 50);
        EXPECT_EQ(marcas.last() == QStringLiteral("1"), GetParam().ultimaMarcada);
        // Clearing asks nothing.
        f.click(QStringLiteral("b_DesmarcarTodos"));
        EXPECT_EQ(colunaGrade(*tela->cxGrid2, "SEL").count(QStringLiteral("1")), 0);
    });
    EXPECT_TRUE(interacao.scriptDone());
    const auto perguntas = perguntas50();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas.front().title, QStringLiteral("Atenção"));
    EXPECT_EQ(perguntas.front().type, ui::mtConfirmation);
}

INSTANTIATE_TEST_SUITE_P(Respostas, SelecaoCinquenta,
                         testing::Values(CasoCinquenta{"Sim", ui::mrYes, 50, false}, CasoCinquenta{"Nao", ui::mrNo, 51, true}),
                         test::CaseName());

// A click on the NF-e page's access key offers "Copiar Chave Acesso", which puts the key on the
// clipboard.
TEST_F(TelaRomaneio, TheAccessKeyPopupCopiesTheKey)
{
    tela = std::make_unique<TF_eDoc>();
    ASSERT_EQ(tela->ppChaveAcesso->Items().size(), 1);
    EXPECT_EQ(tela->CopiarChaveAcesso1->Caption(), QStringLiteral("Copiar Chave Acesso"));
    tela->Q_NFe->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(1001);
    tela->Q_NFe->Open();
    const QString chave = tela->Q_NFe->FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString();
    ASSERT_FALSE(chave.isEmpty());
    tela->CopiarChaveAcesso1->Click();
    EXPECT_EQ(interacao.clipboardText(), chave);
}


// A cattle purchase order with one settlement: the producer's invoice 1002 (typing), its
// return invoice 1010 (authorised) and the incoming invoice of a cancelled note 1011.
class TelaOrdemCompra : public TelaRomaneio {
protected:
    TelaOrdemCompra()
    {
        insertRow(db, "ZORVA_PEC.ACERTO", {{"ID_ACERTO", 1}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_COMPRA_GADO", 40},
                                           {"ENCERRADO", 0}, {"SEQ_NOTA_SAIDA_DEVOLUCAO", 50}});
        insertRow(db, "ZORVA_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 60}, {"ID_NOTA_FISCAL", 1002}, {"NOTA_ENTRADA", 5002},
                                                 {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 9}, {"CODIGO_EMPRESA", 1}});
        insertRow(db, "ZORVA_PEC.ACERTO_NOTA_FISCAL",
                  {{"ID_ACERTO_NOTA_FISCAL", 1}, {"ID_ACERTO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 60}, {"TIPO_NOTA", "F"}});
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 1002"));
    }

    void abrirOrdem(int ordem, const std::function<void(test::FormDriver&)>& usar)
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            usar(f);
            f.close();
        });
        tela->gerenciarOrdemCompra(ordem);
    }
};

TEST_F(TelaOrdemCompra, AnOpenSettlementListsOnlyIssuedInvoices)
{
    abrirOrdem(40, [&](test::FormDriver&) {
        EXPECT_EQ(abasVisiveis(), QStringList{QStringLiteral("TabSheetOrdemCompra")});
        EXPECT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "ID_NOTA_FISCAL"), QStringList{"1010"});
        EXPECT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "TIPO"), QStringList{"S"});
        EXPECT_FALSE(tela->btnExportaRomaneioExcel->isVisible());
        EXPECT_FALSE(tela->btnDesfazer->isVisible());
        EXPECT_FALSE(tela->cxGridOrdemCompra->ColumnByField(QStringLiteral("ID_NOTA_FISCAL"))->Visible());
    });
}

TEST_F(TelaOrdemCompra, AClosedSettlementListsEveryInvoiceByKindAndId)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PEC.ACERTO SET ENCERRADO = 1"));
    insertRow(db, "ZORVA_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", 61}, {"ID_NOTA_FISCAL", 1011}, {"NOTA_ENTRADA", 4011},
                                             {"SERIE", "1"}, {"CODIGO_FORNECEDOR", 9}, {"CODIGO_EMPRESA", 1}});
    insertRow(db, "ZORVA_PEC.ACERTO_NOTA_CANCELADA", {{"ID_ACERTO_NOTA_CANCELADA", 1}, {"ID_ACERTO", 1}, {"SEQUENCIAL_NOTA_ENTRADA", 61}});
    abrirOrdem(40, [&](test::FormDriver&) {
        EXPECT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "ID_NOTA_FISCAL"), (QStringList{"1002", "1011", "1010"}));
        EXPECT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "TIPO"), (QStringList{"E", "E", "S"}));
    });
}

TEST_F(TelaOrdemCompra, TheCancellationBlocksHoldOnlyWhileThePageIsOpen)
{
    // A closed SIGSIF verification of the settlement's slaughter date, and an ICMS guide the
    // company records.
    const QDateTime abate(QDate(2026, 3, 2), QTime(0, 0));
    insertRow(db, "ZORVA_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 1}, {"DATA", abate}});
    insertRow(db, "ZORVA_PEC.ACERTO_LOTE", {{"ID_ACERTO_LOTE", 1}, {"ID_ACERTO", 1}, {"ID_LOTE_ABATE", 1}});
    insertRow(db, "ZORVA_PCP.SIGSIF_APURACAO_ABATE",
              {{"ID_SIGSIF_APURACAO_ABATE", 1}, {"DATA_ABATE", abate}, {"FECHAMENTO_DATA", abate}, {"SITUACAO", "F"}});
    insertRow(db, "ZORVA_PCP.SIGSIF_APURACAO_ABATE_LOTE",
              {{"ID_SIGSIF_APURACAO_ABATE_LOTE", 1}, {"ID_SIGSIF_APURACAO_ABATE", 1}, {"ID_LOTE_ABATE", 1}});
    insertRow(db, "ZORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO", {{"CODIGO_EMPRESA", 1}, {"INFORMAR_GUIA_RECOLHIMENTO", 1}});
    insertRow(db, "ZORVA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS", {{"ID_ORDEM_COMPRA_GUIA_REC_ICMS", 1}, {"ID_ORDEM_COMPRA_GADO", 40},
                                                             {"NUMERO_GUIA", "G-1"}});
    abrirOrdem(40, [&](test::FormDriver&) {
        EXPECT_TRUE(tela->V_ValidaSigSifApuracaoFechamentoAbate);
        EXPECT_TRUE(tela->V_ExistGuiaRecolhimento);
    });
    EXPECT_FALSE(tela->V_ValidaSigSifApuracaoFechamentoAbate);
    EXPECT_FALSE(tela->V_ExistGuiaRecolhimento);

    // Reopened verification, a company that records no guides, a guide of another order.
    db.exec(QStringLiteral("UPDATE ZORVA_PCP.SIGSIF_APURACAO_ABATE SET SITUACAO = 'A'"));
    EXPECT_FALSE(tela->existeApuracaoSigSifFechada(40));
    EXPECT_FALSE(tela->existeGuiaRecolhimento(41, 1));
    db.exec(QStringLiteral("DELETE FROM ZORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO"));
    EXPECT_FALSE(tela->existeGuiaRecolhimento(40, 1));
}

// On the purchase-order page the selection buttons tick the rows the grid shows.
TEST_F(TelaOrdemCompra, SelectionButtonsTickThePurchaseOrdersRows)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PEC.ACERTO SET ENCERRADO = 1"));
    abrirOrdem(40, [&](test::FormDriver& f) {
        ASSERT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "ID_NOTA_FISCAL"), (QStringList{"1002", "1010"}));
        ASSERT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "SEL"), (QStringList{"1", "0"}));
        f.click(QStringLiteral("b_InverterSelecao"));
        EXPECT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "SEL"), (QStringList{"0", "1"}));
        f.click(QStringLiteral("b_SelecionarTodos"));
        EXPECT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "SEL"), (QStringList{"1", "1"}));
        f.click(QStringLiteral("b_DesmarcarTodos"));
        EXPECT_EQ(colunaGrade(*tela->cxGridOrdemCompra, "SEL"), (QStringList{"0", "0"}));
    });
    EXPECT_TRUE(perguntas50().isEmpty());
}

TEST_F(TelaOrdemCompra, AnOrderWithoutInvoicesIsWarnedAbout)
{
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    interacao.acknowledge(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"));
    tela->gerenciarOrdemCompra(99);
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
