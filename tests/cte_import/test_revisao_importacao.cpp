// The review form of an import, reached as the console reaches it: the dialog registered at load,
// the file chosen, the inconsistencies shown, a mandatory one fixed on the form, the CT-e saved.
#include "FixtureImportacao.h"

#include "cte/ServicoTela.h"
#include "cte_import/U_CteImportarArquivoXMLDetalhe/U_CteImportarArquivoXMLDetalhe.h"
#include "database/FaultInjector.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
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
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "TRANSPORTE"}, {"OPERACAO", "S"}});
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 1353}, {"NOME", "AQUISICAO DE TRANSPORTE"}, {"OPERACAO", "E"}});
        for (const auto& [cst, descricao, tipo] : {std::tuple{"000", "TRIBUTADA INTEGRALMENTE", 1}, {"040", "ISENTA", 2},
                                                   {"090", "OUTROS (SIMPLES NACIONAL)", 9}})
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"DESCRICAO", descricao},
                                                                        {"CODIGO_TIPO_TRIBUTACAO", tipo}, {"CODIGO_TIPO_REDUCAO", 0}});
        for (const auto& [cst, descricao, tipo] : {std::tuple{"01", "TRIBUTAVEL", 1}, {"06", "ALIQUOTA ZERO", 2}})
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                      {{"CODIGO_SITUACAO_PIS_COFINS", cst}, {"DESCRICAO", descricao}, {"OPERACAO", "S"},
                       {"CODIGO_TIPO_TRIBUTACAO", tipo}});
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
        if (!viagem.isEmpty())
            f.type(QStringLiteral("edtViagem"), viagem);
        EXPECT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
    }

    // Types over the field's text and leaves it for the access key; false when the exit refused.
    static bool digita(test::FormDriver& f, const char* campo, const QString& texto)
    {
        if (!f.focus(QLatin1String(campo)))
            return false;
        apaga(f);
        f.type(QLatin1String(campo), texto);
        return f.focus(QStringLiteral("edtChaveAcesso"));
    }

    static QString texto(test::FormDriver& f, const char* campo) { return f.find<ui::TDBEdit>(QLatin1String(campo)).text(); }
    static bool travado(test::FormDriver& f, const char* campo)
    {
        return f.find<ui::TDBEdit>(QLatin1String(campo)).ReadOnly();
    }

    QVariant gravado(const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.TEMP_CTE").arg(QLatin1String(coluna)));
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
            EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtDataSaida")).text(), QStringLiteral("16/03/2017"));
        }
        falhas.clear();
        f.click(QStringLiteral("B_Grava"));
        pontos = falhas.writes();
    });
    EXPECT_GT(pontos, 10);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("situacao = 'A' AND id_cte_viagem = 700")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA")), 3);
}

TEST_F(RevisaoImportacao, WhatTheFileSettlesIsLockedAndShownInItsFormats)
{
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        for (const char* campo : {"edtImpSituacaoTributaria", "edtImpCfop", "edtImpAliquota", "edtImpAliquotaReducao",
                                  "edtImpBaseCalculo", "edtImpValorImposto"})
            EXPECT_TRUE(travado(f, campo)) << campo;
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtImpSituacaoTributaria")).Color(), ui::clInactiveBorder);
        EXPECT_FALSE(f.find<ui::TSpeedButton>(QStringLiteral("btnPesquisaCfop")).isEnabled());
        EXPECT_TRUE(f.find<ui::TDBMemo>(QStringLiteral("mmoObservacoesGerais")).ReadOnly()) << "the file has remarks";
        EXPECT_TRUE(f.find<ui::TDBMemo>(QStringLiteral("mmoInformacoesAdicionais")).ReadOnly());
        EXPECT_EQ(texto(f, "edtImpBaseCalculo"), QStringLiteral("1.500,50"));
        EXPECT_EQ(texto(f, "edtImpValorImposto"), QStringLiteral("180,06"));
        EXPECT_EQ(texto(f, "edtNomeCfop"), QStringLiteral("TRANSPORTE"));
        EXPECT_EQ(texto(f, "edtEmitenteCnpj"), QStringLiteral("11.222.333/0001-81")) << "the register's issuer";
        EXPECT_EQ(texto(f, "edtEmitenteInscricao"), QStringLiteral("255.123.456"));
        EXPECT_EQ(texto(f, "edtEmitenteRazaoSocial"), QStringLiteral("TRANSPORTES SERRA ACIMA LTDA"));
        EXPECT_EQ(texto(f, "edtValorCarga"), QStringLiteral("85.000,00"));
        EXPECT_EQ(texto(f, "edtFimPrestacaoCidade"), QStringLiteral("SAO PAULO"));
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(RevisaoImportacao, UnderSimplesNacionalTheSituationComesFromTheRuleAndIsLocked)
{
    importa(QStringLiteral("cte_pessoa_fisica.xml"), [&](test::FormDriver& f) {
        EXPECT_EQ(texto(f, "edtImpSituacaoTributaria"), QStringLiteral("090"));
        EXPECT_EQ(texto(f, "edtDescSituacaoTributaria"), QStringLiteral("OUTROS (SIMPLES NACIONAL)"));
        f.click(QStringLiteral("B_Sair"));
    });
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
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE"), QStringLiteral("id_cte_viagem_pedido = 40 AND id_cte_viagem = 700")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO"), QStringLiteral("id_cte IS NOT NULL")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VIAGEM_PEDIDO")), 1) << "no new trip order";
}

// The taker's page shows the party whose role it plays, its documents with their punctuation.
struct CasoTomador {
    const char* nome;
    const char* arquivo;
    const char* razaoSocial;
    const char* fantasia;
    const char* documento;
    const char* inscricao;
};

class TomadorRevisao : public RevisaoImportacao, public ::testing::WithParamInterface<CasoTomador> {};

TEST_P(TomadorRevisao, ShowsThePartyOfItsRole)
{
    const CasoTomador& caso = GetParam();
    importa(QLatin1String(caso.arquivo), [&](test::FormDriver& f) {
        EXPECT_EQ(texto(f, "edtTomadorRazaoSocial"), QLatin1String(caso.razaoSocial));
        EXPECT_EQ(texto(f, "edtTomadorFantasia"), QLatin1String(caso.fantasia));
        EXPECT_EQ(texto(f, "edtTomadorCpfCnpj"), QLatin1String(caso.documento));
        EXPECT_EQ(texto(f, "edtTomadorInscricao"), QLatin1String(caso.inscricao));
        f.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Papeis, TomadorRevisao,
    ::testing::Values(CasoTomador{"remetente", "cte_pessoa_fisica.xml", "COOPERATIVA AGROINDUSTRIAL OESTE", "COOPEROESTE",
                                  "123.456.789-09", ""},
                      CasoTomador{"destinatario", "cte_rodoviario.xml", "ATACADISTA PAULISTA LTDA", "", "55.667.788/0001-86",
                                  "110.444.555.111"},
                      CasoTomador{"outro", "cte_toma4.xml", "DISTRIBUIDORA LITORAL LTDA", "DISTRILITORAL", "66.778.899/0001-86",
                                  "255.555.666"}),
    test::CaseName());

// The sender's document model decides the one document page shown.
struct CasoDocumentos {
    const char* nome;
    const char* arquivo;
    const char* pagina;
    const char* grade;
    int linhas;
    const char* primeira; // the first row's cells, as shown
    int cargas;
};

class DocumentosRevisao : public RevisaoImportacao, public ::testing::WithParamInterface<CasoDocumentos> {};

TEST_P(DocumentosRevisao, ShowOnlyThePageOfTheSendersModel)
{
    const CasoDocumentos& caso = GetParam();
    importa(QLatin1String(caso.arquivo), [&](test::FormDriver& f) {
        for (const char* pagina : {"tbsNFe", "tbsNotaFiscal", "tbsOutros"})
            EXPECT_EQ(f.find<ui::TTabSheet>(QLatin1String(pagina)).TabVisible(), QLatin1String(pagina) == QLatin1String(caso.pagina))
                << pagina;
        EXPECT_EQ(f.find<ui::TPageControl>(QStringLiteral("PgC_Documentos")).ActivePage()->objectName(), QLatin1String(caso.pagina));
        auto& grade = f.find<ui::TcxGrid>(QLatin1String(caso.grade));
        ASSERT_EQ(grade.RowCount(), caso.linhas);
        QStringList celulas;
        for (int coluna = 0; coluna < grade.ColumnCount(); ++coluna)
            celulas << grade.CellText(0, coluna);
        EXPECT_EQ(celulas.join(u'|').toStdString(), caso.primeira);
        EXPECT_EQ(f.find<ui::TcxGrid>(QStringLiteral("grdCarga")).RowCount(), caso.cargas);
        f.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Modelos, DocumentosRevisao,
    ::testing::Values(CasoDocumentos{"outros", "cte_rodoviario.xml", "tbsOutros", "grdOutros", 1,
                                     "778|14/03/2017|22/03/2017|4.200,00", 3},
                      CasoDocumentos{"nota_fiscal", "cte_toma4.xml", "tbsNotaFiscal", "grdNotaFiscal", 1,
                                     "3|4521|13/03/2017|960,00|0,00|8.000,00", 1},
                      CasoDocumentos{"nfe", "cte_assinado.xml", "tbsNFe", "grdNFe", 60,
                                     "42170322334455000186550010000000011000000001|000000001||", 3}),
    test::CaseName());

// The ICMS situation typed over the file's "20", which the register lacks when the import runs.
struct CasoIcms {
    const char* nome;
    const char* situacao;
    bool aliquotaTravada;
    bool reducaoTravada;
    const char* aliquota;
    const char* base;
    const char* valor;
};

class SituacaoIcms : public RevisaoImportacao, public ::testing::WithParamInterface<CasoIcms> {};

TEST_P(SituacaoIcms, LocksAndValuesFollowTheTaxType)
{
    const CasoIcms& caso = GetParam();
    importa(QStringLiteral("cte_toma4.xml"), [&](test::FormDriver& f) {
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", "020"}, {"DESCRICAO", "COM REDUCAO"},
                                                                    {"CODIGO_TIPO_TRIBUTACAO", 1}, {"CODIGO_TIPO_REDUCAO", 1}});
        EXPECT_FALSE(travado(f, "edtImpSituacaoTributaria")) << "the file's situation is not registered";
        ASSERT_TRUE(digita(f, "edtImpSituacaoTributaria", QLatin1String(caso.situacao)));
        EXPECT_EQ(travado(f, "edtImpAliquota"), caso.aliquotaTravada);
        EXPECT_EQ(travado(f, "edtImpAliquotaReducao"), caso.reducaoTravada);
        EXPECT_EQ(texto(f, "edtImpAliquota"), QLatin1String(caso.aliquota));
        EXPECT_EQ(texto(f, "edtImpBaseCalculo"), QLatin1String(caso.base));
        EXPECT_EQ(texto(f, "edtImpValorImposto"), QLatin1String(caso.valor));
        EXPECT_EQ(gravado("ICMS_CST").toString(), QLatin1String(caso.situacao)) << "written back on leaving";
        f.click(QStringLiteral("B_Sair"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, SituacaoIcms,
    ::testing::Values(CasoIcms{"tributada_sem_reducao", "000", false, true, "12,00", "1.000,40", "120,05"},
                      CasoIcms{"tributada_com_reducao", "020", false, false, "12,00", "1.000,40", "120,05"},
                      // isenta: rate and reduction go, base and value come back from the staged row
                      CasoIcms{"isenta", "040", true, true, "0,00", "1.000,40", "120,05"}),
    test::CaseName());

TEST_F(RevisaoImportacao, AnUnknownIcmsSituationOrAnIncomingCfopKeepsTheFocus)
{
    db.exec(QStringLiteral("DELETE ZORVA_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = 6353"));
    importa(QStringLiteral("cte_toma4.xml"), [&](test::FormDriver& f) {
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 5353}, {"NOME", "TRANSPORTE ESTADUAL"}, {"OPERACAO", "S"}});
        script.acknowledge(QStringLiteral("Situação Tributária ICMS não Cadastrado ou Não Encontrado!"));
        EXPECT_FALSE(digita(f, "edtImpSituacaoTributaria", QStringLiteral("999")));
        apaga(f);
        f.type(QStringLiteral("edtImpSituacaoTributaria"), QStringLiteral("000"));
        script.acknowledge(QStringLiteral("CFOP não Cadastrado ou Não Encontrado!"));
        EXPECT_FALSE(digita(f, "edtImpCfop", QStringLiteral("1353"))) << "an incoming operation";
        apaga(f);
        f.type(QStringLiteral("edtImpCfop"), QStringLiteral("5353"));
        EXPECT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
        EXPECT_EQ(texto(f, "edtNomeCfop"), QStringLiteral("TRANSPORTE ESTADUAL"));
        EXPECT_EQ(gravado("CFOP").toInt(), 5353);
        f.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(RevisaoImportacao, APisCofinsSituationTakesTheBaseAndTheRatesGiveTheValues)
{
    importa(QStringLiteral("cte_rodoviario.xml"), [&](test::FormDriver& f) {
        ASSERT_TRUE(digita(f, "edtCodigoSituacaoPisCofins", QStringLiteral("01")));
        EXPECT_EQ(texto(f, "edtDescSituacaoPisCofins"), QStringLiteral("TRIBUTAVEL"));
        EXPECT_EQ(texto(f, "edtBasePisCofins"), QStringLiteral("1.500,50"));
        ASSERT_TRUE(digita(f, "edtAliquotaPis", QStringLiteral("1,65")));
        ASSERT_TRUE(digita(f, "edtAliquotaCofins", QStringLiteral("7,6")));
        EXPECT_EQ(texto(f, "edtValorPis"), QStringLiteral("24,76"));
        EXPECT_EQ(texto(f, "edtValorCofins"), QStringLiteral("114,04"));
        EXPECT_DOUBLE_EQ(gravado("VALOR_COFINS").toDouble(), 114.04);
        ASSERT_TRUE(digita(f, "edtCodigoSituacaoPisCofins", QStringLiteral("06")));
        EXPECT_TRUE(travado(f, "edtAliquotaPis")) << "a rate of zero";
        EXPECT_EQ(texto(f, "edtValorPis"), QStringLiteral("0,00"));
        f.click(QStringLiteral("B_Sair"));
    });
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

} // namespace
} // namespace zorva::cte_import_test
