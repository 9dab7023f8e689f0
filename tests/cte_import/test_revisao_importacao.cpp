// The review form of an import, reached as the console reaches it: the dialog registered at load,
// the file chosen, the inconsistencies shown, a mandatory one fixed on the form, the CT-e saved.
#include "FixtureRevisao.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"

namespace zorva::cte_import_test {
namespace {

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
        if (gravaDepois) {
            script.acknowledge(kConfirmacaoImportacao);
            f.click(QStringLiteral("B_Grava"));
        }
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

// A save that fails at one of its writes (the write-back of the edits, the values the form
// computed, the CT-e, its cargo, documents, trip order and the staging clean-up): the database as
// before the click, one message, the edits still on the form, and the click again stores what an
// undisturbed save stores. The save's own tests fail it at every write.
TEST_F(RevisaoImportacao, AFailedSaveKeepsTheEditsAndARetrySaves)
{
    int pontos = 0;
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        completaRevisao(f);
        const auto antes = test::snapshot(db);
        test::FaultInjector falhas(db);
        for (const int ponto : {1, 2, 3, 4, 7, 8, 9, 10}) {
            SCOPED_TRACE("write " + std::to_string(ponto));
            falhas.failAt(ponto);
            const auto mensagens = script.messages().size();
            script.acknowledge(test::FaultInjector::message());
            f.click(QStringLiteral("B_Grava"));
            EXPECT_TRUE(falhas.fired());
            EXPECT_TRUE(f.isOpen());
            EXPECT_EQ(script.messages().size(), mensagens + 1) << "one message";
            const QString sobra = test::diff(antes, test::snapshot(db));
            EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
            EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtViagem")).text(), QStringLiteral("700"));
            EXPECT_EQ(f.find<ui::TcxDBDateEdit>(QStringLiteral("edtDataSaida")).Date(), QDate(2017, 3, 16));
        }
        falhas.clear();
        script.acknowledge(kConfirmacaoImportacao);
        f.click(QStringLiteral("B_Grava"));
        pontos = falhas.writes();
    });
    EXPECT_GT(pontos, 10);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("situacao = 'A' AND id_cte_viagem = 700")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA")), 3);
}

// The order typed on the form brings its trip and trip order; an order without balance is refused;
// one without a trip order lets the user pick the trip.
struct CasoPedido {
    const char* nome;
    const char* pedido;
    const char* mensagem;
    const char* viagem;
    const char* pedidoViagem;
    bool viagemLivre;
};

class PedidoRevisao : public RevisaoImportacao, public ::testing::WithParamInterface<CasoPedido> {
protected:
    PedidoRevisao()
    {
        for (const auto& [id, situacao, valor] : {std::tuple{5, "P", 3000.0}, {6, "P", 0.0}, {7, "A", 100.0}, {8, "F", 500.0}})
            db.insert(QStringLiteral("ZORVA_FIS.CTE_PEDIDO"),
                      {{"ID_CTE_PEDIDO", id}, {"SITUACAO", situacao}, {"VALOR_PEDIDO", valor}, {"ID_REMETENTE", 0}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"),
                  {{"ID_CTE_PEDIDO", 5}, {"ID_CTE_VIAGEM", kViagem}, {"ID_CTE_VIAGEM_PEDIDO", 40}});
    }
};

TEST_P(PedidoRevisao, BringsTheTripOfTheOrder)
{
    const CasoPedido& caso = GetParam();
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        ASSERT_TRUE(digita(f, "edtViagem", QStringLiteral("700")));
        if (caso.mensagem)
            script.acknowledge(QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(digita(f, "edtPedido", QLatin1String(caso.pedido)), caso.mensagem == nullptr);
        EXPECT_EQ(texto(f, "edtViagem"), QLatin1String(caso.viagem));
        EXPECT_EQ(gravado("ID_CTE_VIAGEM_PEDIDO").toString(), QLatin1String(caso.pedidoViagem));
        EXPECT_EQ(!travado(f, "edtViagem"), caso.viagemLivre);
        EXPECT_EQ(f.find<ui::TSpeedButton>(QStringLiteral("B_Viagem")).isEnabled(), caso.viagemLivre);
        f.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Pedidos, PedidoRevisao,
    ::testing::Values(CasoPedido{"com_viagem", "5", nullptr, "700", "40", false},
                      CasoPedido{"sem_saldo", "6", "Pedido Não Localizado, ou não Cadastrado, Verifique!", "", "", true},
                      CasoPedido{"finalizado", "8", "Pedido Não Localizado, ou não Cadastrado, Verifique!", "", "", true},
                      CasoPedido{"sem_pedido_da_viagem", "7", nullptr, "", "0", true}),
    test::CaseName());

TEST_F(RevisaoImportacao, TheCteSavedForAnOrderJoinsItsTripOrder)
{
    db.insert(QStringLiteral("ZORVA_FIS.CTE_PEDIDO"), {{"ID_CTE_PEDIDO", 5}, {"SITUACAO", "P"}, {"VALOR_PEDIDO", 3000.0}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"),
              {{"ID_CTE_PEDIDO", 5}, {"ID_CTE_VIAGEM", kViagem}, {"ID_CTE_VIAGEM_PEDIDO", 40}});
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        completaRevisao(f, QString());
        ASSERT_TRUE(digita(f, "edtPedido", QStringLiteral("5")));
        script.acknowledge(kConfirmacaoImportacao);
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("id_cte_viagem_pedido = 40 AND id_cte_viagem = 700")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), QStringLiteral("id_cte IS NOT NULL")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO")), 1) << "no new trip order";
}

// The import into a trip order runs unshown: the order receives the file's rows, the file is kept
// on its previous document; an order of 0 is refused in the warning box and nothing is kept.
TEST_F(RevisaoImportacao, AnImportIntoATripOrderWritesItsRowsOrSaysWhyNot)
{
    struct Caso {
        const char* nome;
        double pedido;
        const char* mensagem;
        int cargas;
    };
    for (const Caso& caso : {Caso{"sem_pedido", 0, "Pedido da viagem não informado para a importação parcial.", 0},
                             Caso{"pedido_31", 31, nullptr, 3}}) {
        SCOPED_TRACE(caso.nome);
        auto dialogo = std::make_unique<TF_CteImportarArquivoXML>();
        dialogo->v_codigo_empresa = 1;
        dialogo->v_FormaEmissaoCTe = 2;
        dialogo->v_codigoPedidoViagemCTE = caso.pedido;
        script.onModal(QStringLiteral("F_CteImportarArquivoXML"), [](test::FormDriver& f) {
            f.click(QStringLiteral("B_Arquivo"));
            f.click(QStringLiteral("B_Importar"));
            if (f.isOpen())
                f.click(QStringLiteral("B_Sair"));
        });
        script.chooseOpenFile(caminhoArquivo(QStringLiteral("cte_rodoviario.xml")));
        if (caso.mensagem)
            script.acknowledge(QString::fromUtf8(caso.mensagem));
        dialogo->ShowModal();
        EXPECT_TRUE(script.scriptDone());
        if (caso.mensagem) {
            EXPECT_EQ(script.prompts().back().title, QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(script.prompts().back().type, ui::mtError);
        }
        EXPECT_EQ(dialogo->v_Finalizado, caso.mensagem == nullptr);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO_CARGA")), caso.cargas);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.VIAGEM_PEDIDO_DOCANTERIOR"), QStringLiteral("arquivo_cte IS NOT NULL")),
                  caso.mensagem ? 0 : 1);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE")), 0);
    }
}

TEST_F(RevisaoImportacao, ThePaymentListWritesBackWhenItClosesUp)
{
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        const QVariant antes = gravado("FORMA_PAGAMENTO");
        f.choose(QStringLiteral("dbeFormaPagamento"), QStringLiteral("Outros"));
        EXPECT_EQ(gravado("FORMA_PAGAMENTO").toInt(), 2) << "before the field is left; it held " << antes.toString().toStdString();
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(RevisaoImportacao, TheCategoryOfADocumentModel)
{
    db.insert(QStringLiteral("ZORVA_FIS.MODELO_DOCUMENTO_EFD"), {{"ID_MODELO_DOCUMENTO_EFD", 57}, {"CODIGO", "57"}});
    db.insert(QStringLiteral("ZORVA_FIS.MODELO_DOCUMENTO_EFD"), {{"ID_MODELO_DOCUMENTO_EFD", 67}, {"CODIGO", "67"}});
    db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 9}, {"DESCRICAO", "CT-E"}, {"ID_MODELO_DOCUMENTO_EFD", 57}});
    db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 4}, {"DESCRICAO", "CT-E OS"}, {"ID_MODELO_DOCUMENTO_EFD", 57}});
    TF_CteImportarArquivoXMLDetalhe revisao(nullptr);
    EXPECT_EQ(revisao.Busca_Categoria_Cte(QStringLiteral("57")), 4.0) << "the first category of the model";
    EXPECT_EQ(revisao.Busca_Categoria_Cte(QStringLiteral("67")), 0.0) << "a model no category carries";
    EXPECT_EQ(revisao.Busca_Categoria_Cte(QStringLiteral("99")), 0.0) << "an unknown model";
}

} // namespace
} // namespace zorva::cte_import_test

namespace zorva::cte_import_test {
namespace {

// "Tipo de Serviço" and "Finalidade Emissão" show the code with what it means, as the CT-e's own
// lists name them; a code no list has shows alone.
struct CasoDescricao {
    const char* nome;
    const char* tpServ;
    const char* tpCTe;
    const char* tipoServico;
    const char* finalidade;
};

class DescricoesRevisao : public RevisaoImportacao, public ::testing::WithParamInterface<CasoDescricao> {};

TEST_P(DescricoesRevisao, ShowTheCodeWithItsDescription)
{
    const CasoDescricao& caso = GetParam();
    QString texto = QString::fromUtf8(arquivo(QStringLiteral("cte_rodoviario.xml")));
    texto.replace(QStringLiteral("<tpServ>0</tpServ>"), QStringLiteral("<tpServ>%1</tpServ>").arg(QLatin1String(caso.tpServ)));
    texto.replace(QStringLiteral("<tpCTe>0</tpCTe>"), QStringLiteral("<tpCTe>%1</tpCTe>").arg(QLatin1String(caso.tpCTe)));
    bool vista = false;
    importaConteudo(texto.toUtf8(), [&](test::FormDriver& f) {
        vista = true;
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtTipoServico")).text().toStdString(), caso.tipoServico);
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtTipoCte")).text().toStdString(), caso.finalidade);
        f.click(QStringLiteral("B_Sair"));
    });
    EXPECT_TRUE(vista);
}

INSTANTIATE_TEST_SUITE_P(
    Codigos, DescricoesRevisao,
    ::testing::Values(CasoDescricao{"normal", "0", "0", "0 - Normal", "0 - CT-e Normal"},
                      CasoDescricao{"subcontratacao_complemento", "1", "1", "1 - Subcontratação", "1 - CT-e de Complemento de Valores"},
                      CasoDescricao{"redespacho_anulacao", "2", "2", "2 - Redespacho", "2 - CT-e de Anulação de Valores"},
                      CasoDescricao{"intermediario_substituto", "3", "3", "3 - Redespacho Intermediário", "3 - CT-e Substituto"},
                      CasoDescricao{"multimodal", "4", "0", "4 - Vinculado a Multimodal", "0 - CT-e Normal"},
                      CasoDescricao{"codigos_desconhecidos", "7", "9", "7", "9"}),
    test::CaseName());

} // namespace
} // namespace zorva::cte_import_test
