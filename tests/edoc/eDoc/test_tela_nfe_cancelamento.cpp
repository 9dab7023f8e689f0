// The cancellation of an NF-e from the manager screen's NF-e page: a refusal by each check of the
// selection, a cancellation done, a manager whose consult still reports the NF-e authorised, and
// a failure at each write of the cancellation.
#include "TelaNFeFixture.h"

#include "database/FaultInjector.h"
#include "edoc/dialogs/U_eDocCancelamento.h"
#include "main/CaseName.h"
#include "platform/db/RoutineRegistry.h"

#include <map>

namespace zorva::edoc_test {
namespace {

constexpr qint64 kNota = 1001;
const QString kJustificativa = QStringLiteral("Mercadoria devolvida pelo cliente");

class CancelamentoNFe : public TelaNFeFixture {
protected:
    CancelamentoNFe()
    {
        situacao(kNota, "A");
        noManager(kNota);
    }

    // Opens the NF-e page, clicks "Cancela", confirms and types the justification.
    void cancelar(const std::function<void()>& antesDoClique = {})
    {
        abrirNFe(kNota, [&](test::FormDriver& f) {
            interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"));
            interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
                d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
                d.click(QStringLiteral("B_Sair"));
            });
            if (antesDoClique)
                antesDoClique();
            f.click(QStringLiteral("btnCancela"));
            verde = linhas(ui::clGreen);
            cancelamentoVisivel = tela->GroupCancelamento->isVisibleTo(tela->TabSheetNFe);
        });
    }

    void resolver()
    {
        abrirNFe(kNota, [&](test::FormDriver& f) { f.click(QStringLiteral("btnResolve")); });
    }

    QStringList verde;
    bool cancelamentoVisivel = false;
};

TEST_F(CancelamentoNFe, CanceladaComOPedidoEAConsultaDoManager)
{
    cancelar();
    const auto copia = manager.document(chaveNota(kNota));
    ASSERT_EQ(copia->situacao, QStringLiteral("CANCELADA"));
    EXPECT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(nota(kNota, "NUMERO_PROTOCOLO_CANCELAMENTO"), copia->protocoloCancelamento);
    EXPECT_EQ(nota(kNota, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_FALSE(nota(kNota, "XML_CANCELAMENTO").isEmpty());
    EXPECT_FALSE(nota(kNota, "DATA_CANCELAMENTO").isEmpty());
    EXPECT_TRUE(cancelamentoVisivel);
    const auto pedido = pedidos("/nfe/cancela");
    ASSERT_EQ(pedido.size(), 1);
    EXPECT_EQ(pedido[0].param(QStringLiteral("ChaveNota")), chaveNota(kNota));
    EXPECT_EQ(pedido[0].param(QStringLiteral("Justificativa")), kJustificativa);
    EXPECT_EQ(pedido[0].param(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
    EXPECT_FALSE(pedido[0].param(QStringLiteral("Grupo")).isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(CancelamentoNFe, ManagerQueAindaDizAutorizadaDesfazTudo)
{
    fakes::FakeAnswer semEfeito;
    semEfeito.body = "135|Evento registrado";
    manager.inject(QStringLiteral("nfe"), QStringLiteral("cancela"), semEfeito);
    cancelar();
    EXPECT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("P"));
    EXPECT_TRUE(nota(kNota, "JUSTIFICATIVA_CANCELAMENTO").isEmpty());
    EXPECT_TRUE(nota(kNota, "DATA_CANCELAMENTO").isEmpty());
    EXPECT_FALSE(cancelamentoVisivel);

    // The resolve brings it back as the manager holds it.
    resolver();
    EXPECT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("A"));
}

// An NF-e carried on a manifest: refused while the manifest is live, cancelled once it is cancelled.
struct CasoManifesto {
    const char* nome;
    const char* situacaoMDFe;
    const char* situacaoNota;
};

class ManifestoDaNota : public CancelamentoNFe, public testing::WithParamInterface<CasoManifesto> {};

TEST_P(ManifestoDaNota, SoManifestoCanceladoOuEmDigitacaoLibera)
{
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, SITUACAO_MDFE) VALUES (9500, 1, :s)"),
            {{"s", GetParam().situacaoMDFe}});
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_NOTA_FISCAL) "
                           "VALUES (9500, 9500, 3, 1001)"));
    const bool recusada = QString::fromUtf8(GetParam().situacaoNota) == QLatin1String("A");
    cancelar([&] {
        if (recusada)
            interacao.acknowledge(QStringLiteral("Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que "
                                                 "está com a situação \"Autorizada\"!"));
    });
    EXPECT_EQ(nota(kNota, "SITUACAO"), QString::fromUtf8(GetParam().situacaoNota));
    EXPECT_EQ(pedidos("/nfe/cancela").size(), recusada ? 0 : 1);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Manifestos, ManifestoDaNota,
                         testing::Values(CasoManifesto{"Autorizado", "A", "A"}, CasoManifesto{"Cancelado", "C", "C"}),
                         test::CaseName());

// An entry NF-e of a cattle settlement whose purchase order holds ICMS collection guides: the
// page knows it when it opens, and the cancellation is refused.
TEST_F(CancelamentoNFe, NotaDeAcertoComGuiaDeRecolhimento)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ORIGEM = 'FE', SEQUENCIAL_NOTA = 880 WHERE ID_NOTA_FISCAL = 1001"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_PEC.ACERTO (ID_ACERTO, CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO) VALUES (880, 1, 77)"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO_NOTA_FISCAL, ID_ACERTO, SEQUENCIAL_NOTA_ENTRADA, "
                           "TIPO_NOTA) VALUES (880, 880, 880, 'P')"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO (CODIGO_EMPRESA, INFORMAR_GUIA_RECOLHIMENTO) VALUES (1, 1)"));
    db.exec(QStringLiteral("INSERT INTO ZORVA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (ID_ORDEM_COMPRA_GUIA_REC_ICMS, ID_ORDEM_COMPRA_GADO, "
                           "NUMERO_GUIA) VALUES (1, 77, 'GR-2025-0001')"));
    abrirNFe(kNota, [&](test::FormDriver& f) {
        EXPECT_TRUE(tela->V_ExistGuiaRecolhimento);
        interacao.acknowledge(QStringLiteral("Guia(s) de Recolhimento de ICMS vinculada(s)"));
        f.click(QStringLiteral("btnCancela"));
    });
    EXPECT_FALSE(tela->V_ExistGuiaRecolhimento);
    EXPECT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("A"));
    EXPECT_TRUE(interacao.scriptDone());
}

struct CasoRecusa {
    const char* nome;
    const char* preparar; // SQL run before the screen opens; null: nothing
    QStringList avisos;
};

class RecusaCancelamento : public CancelamentoNFe, public testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusaCancelamento, NadaMuda)
{
    if (GetParam().preparar)
        db.exec(QString::fromUtf8(GetParam().preparar));
    const QString antes = nota(kNota, "SITUACAO");
    abrirNFe(kNota, [&](test::FormDriver& f) {
        if (QString::fromUtf8(GetParam().nome) == QLatin1String("MapaDeAbateFechado"))
            tela->V_ValidaSigSifApuracaoFechamentoAbate = true;
        if (QString::fromUtf8(GetParam().nome) == QLatin1String("GuiaDeRecolhimento"))
            tela->V_ExistGuiaRecolhimento = true;
        for (const QString& aviso : GetParam().avisos)
            interacao.acknowledge(aviso);
        f.click(QStringLiteral("btnCancela"));
        EXPECT_TRUE(tela->btnCancela->isEnabled());
    });
    EXPECT_EQ(nota(kNota, "SITUACAO"), antes);
    EXPECT_TRUE(pedidos("/nfe/cancela").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaCancelamento,
    testing::Values(
        CasoRecusa{"NaoAutorizada", "UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 1001",
                   {QStringLiteral("Não é permitido o cancelamento da(s) nota(s) 5001 pois somente é permitido o cancelamento "
                                   "de notas fiscais Autorizadas! ")}},
        CasoRecusa{"OcorrenciaDeDevolucao",
                   "INSERT INTO ZORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, ID_BOLETIM_OCORRENCIA_DEV, "
                   "NUMERO_PEDIDO) VALUES (1, 1, 4512)",
                   {QStringLiteral("Nota fiscal [00005001] \ncontem Ocorrencia de Devolução não podendo ser cancelada!"),
                    QStringLiteral("Atenção! Selecione uma nota para prosseguir! ")}},
        CasoRecusa{"EmitidaEmScan", "UPDATE ZORVA_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 3 WHERE ID_NOTA_FISCAL = 1001",
                   {QStringLiteral("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe selecionada "
                                   "transmitida em Contigência SCAN ")}},
        CasoRecusa{"MapaDeAbateFechado", nullptr,
                   {QStringLiteral("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate "
                                   "SIGSIF. Caso seja necessário reabra a apuração.!")}},
        CasoRecusa{"GuiaDeRecolhimento", nullptr,
                   {QStringLiteral("Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) "
                                   "Guia(s) de Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia Recolhimento ICMS "
                                   "Antes de prosseguir com o cancelamento.")}}),
    test::CaseName());

// A failure at each write: before the manager confirmed, the NF-e is left authorised or in
// processing with nothing of the cancellation stored; after it, in processing until the resolve
// records the cancellation. Either way the NF-e ends cancelled with what an undisturbed run stores.
class FalhaNoCancelamentoNFe : public CancelamentoNFe, public testing::WithParamInterface<int> {};

TEST_P(FalhaNoCancelamentoNFe, RetomadaGuardaOCancelamento)
{
    test::FaultInjector falhas(db);
    falhas.failAt(GetParam());
    cancelar([&] {
        if (GetParam() >= 2)
            interacao.acknowledge(QStringLiteral("Ocorreu um erro durante o cancelamento da NFe."));
    });
    if (!falhas.fired())
        GTEST_SKIP() << "the cancellation has fewer writes";
    falhas.clear();
    EXPECT_NE(nota(kNota, "SITUACAO"), QStringLiteral("C"));
    if (manager.document(chaveNota(kNota))->situacao != QLatin1String("CANCELADA")) {
        EXPECT_TRUE(nota(kNota, "DATA_CANCELAMENTO").isEmpty());
        if (nota(kNota, "SITUACAO") == QLatin1String("P"))
            resolver();
        ASSERT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("A"));
        cancelar();
    } else {
        resolver();
    }
    EXPECT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("C"));
    EXPECT_EQ(nota(kNota, "JUSTIFICATIVA_CANCELAMENTO"), kJustificativa);
    EXPECT_EQ(nota(kNota, "NUMERO_PROTOCOLO_CANCELAMENTO"), manager.document(chaveNota(kNota))->protocoloCancelamento);
    EXPECT_FALSE(nota(kNota, "XML_CANCELAMENTO").isEmpty());
    EXPECT_FALSE(nota(kNota, "DATA_CANCELAMENTO").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoCancelamentoNFe, testing::Range(1, 5),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });


// The NFS-e branch: the manager's cancel request by the RPS, recorded as cancelled only when the
// manager's consult of the NFS-e says so.
struct CasoNFSe {
    const char* nome;
    const char* estado; // the state word the consult answers
    const char* situacao;
};

// The NFS-e page over invoice 1001, its manager answering the cancellation and then the consult
// with the state word `estado`.
class PaginaNFSe : public CancelamentoNFe {
protected:
    void prepararNFSe(const char* estado)
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        TF_eDoc& t = *tela;
        t.Q_NFSe->SQL.SetText(QStringLiteral("SELECT n.id_nota_fiscal, n.numero_documento, n.serie, n.situacao, n.codigo_empresa, "
                                             "n.chave_acesso, 0 sequencial_titulo_receber, 1 SEL FROM ZORVA_NFE.NOTA_FISCAL n "
                                             "WHERE n.id_nota_fiscal = 1001"));
        for (ui::TTabSheet* aba : {t.TabSheetMDFe, t.TabSheetCTe, t.TabSheetNFe, t.TabSheetOrdemCompra, t.TabSheetViagem, t.TabSheetRomaneio})
            aba->setTabVisible(false);
        t.TabSheetNFSe->setTabVisible(true);
        t.PageControl1->setActivePage(t.TabSheetNFSe);
        t.Q_NFSe->Open();
        t.configurarParametrosEDoc();
        fakes::FakeAnswer aceito;
        aceito.body = "OK|Cancelamento enviado";
        manager.inject(QStringLiteral("nfse"), QStringLiteral("cancela"), aceito);
        consultaNFSe(estado);
    }

    void consultaNFSe(const char* estado)
    {
        fakes::FakeAnswer consulta;
        consulta.body = QStringLiteral("123|1001|Mensagem|%1|N||||5001|1|").arg(QString::fromUtf8(estado)).toUtf8();
        manager.injectForField(QStringLiteral("nfse"), QStringLiteral("consulta"), QStringLiteral("situacao"), consulta);
    }

    void cancelarNFSe(const std::function<void()>& antesDoClique = {})
    {
        interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
            interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"));
            interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
                d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
                d.click(QStringLiteral("B_Sair"));
            });
            if (antesDoClique)
                antesDoClique();
            f.click(QStringLiteral("btnCancela"));
            f.close();
        });
        tela->ShowModal();
    }
};

class CancelamentoNFSe : public PaginaNFSe, public testing::WithParamInterface<CasoNFSe> {};

TEST_P(CancelamentoNFSe, SoAConsultaConfirma)
{
    prepararNFSe(GetParam().estado);
    cancelarNFSe();

    const auto pedido = pedidos("/nfse/cancela");
    ASSERT_EQ(pedido.size(), 1);
    EXPECT_EQ(pedido[0].param(QStringLiteral("IDIntegracao")), QStringLiteral("1001"));
    EXPECT_EQ(pedido[0].param(QStringLiteral("NumRPS")), QStringLiteral("5001"));
    EXPECT_EQ(pedido[0].param(QStringLiteral("SerieRPS")), QStringLiteral("1"));
    EXPECT_EQ(pedido[0].param(QStringLiteral("NomeCidade")),
              db.scalar(QStringLiteral("SELECT CIDADE FROM ZORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")).toString());
    EXPECT_EQ(nota(kNota, "SITUACAO"), QString::fromUtf8(GetParam().situacao));
    // The package's work stays only with the confirmed cancellation.
    EXPECT_EQ(nota(kNota, "JUSTIFICATIVA_CANCELAMENTO").isEmpty(), QString::fromUtf8(GetParam().situacao) != QLatin1String("C"));
    EXPECT_TRUE(interacao.scriptDone());
}

// A write that fails after the manager cancelled the NFS-e undoes the whole unit (the package's
// cancellation and the NFS-e's state together); the resolve then takes the manager's word and
// stores the NFS-e's own cancellation XML.
struct CasoEscritaNFSe {
    const char* nome;
    int escrita;
    const char* mensagem; // the one message shown; empty: none
};

const CasoEscritaNFSe kEscritasNFSe[] = {
    {"EmProcessamento", 1, ""},
    {"CancelamentoDoPacote", 2, "Ocorreu um erro durante o cancelamento da NFe."},
    {"SituacaoCancelada", 3, "Ocorreu um erro durante o cancelamento da NFe."},
    {"AposAUnidade", 4, "Falha injetada pelo teste"},
};

class FalhaNoCancelamentoNFSe : public PaginaNFSe, public testing::WithParamInterface<CasoEscritaNFSe> {};

TEST_P(FalhaNoCancelamentoNFSe, NuncaMeioCanceladaEResolveGuardaOXmlDaNFSe)
{
    const CasoEscritaNFSe& caso = GetParam();
    prepararNFSe("CANCELADA");
    test::FaultInjector falhas(db);
    cancelarNFSe([&] {
        falhas.failAt(caso.escrita);
        if (*caso.mensagem)
            interacao.acknowledge(QString::fromUtf8(caso.mensagem));
    });
    EXPECT_TRUE(falhas.fired());
    falhas.clear();
    EXPECT_TRUE(interacao.scriptDone());
    // The package's cancellation is kept exactly when the NFS-e is cancelled.
    EXPECT_EQ(nota(kNota, "SITUACAO") == QLatin1String("C"), !nota(kNota, "JUSTIFICATIVA_CANCELAMENTO").isEmpty());
    if (nota(kNota, "SITUACAO") == QLatin1String("C"))
        return;

    fakes::FakeManagerDocument nfse;
    nfse.kind = QStringLiteral("nfse");
    nfse.chave = QStringLiteral("1001");
    nfse.xmlCancelamento = QStringLiteral("<CancelamentoNFSe><IdIntegracao>1001</IdIntegracao></CancelamentoNFSe>");
    manager.put(nfse);
    TRetornoManager retorno;
    tela->interpretarRetornoNFSe(QStringLiteral("123|1001|Cancelada|CANCELADA|N|||||5001|1|"), retorno);
    tela->processarRetornoNFSe(retorno);
    EXPECT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("C"));
    EXPECT_TRUE(nota(kNota, "XML_CANCELAMENTO").contains(QStringLiteral("<CancelamentoNFSe>")));
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoCancelamentoNFSe, testing::ValuesIn(kEscritasNFSe), test::CaseName());

INSTANTIATE_TEST_SUITE_P(Estados, CancelamentoNFSe,
                         testing::Values(CasoNFSe{"Cancelada", "CANCELADA", "C"}, CasoNFSe{"AindaAutorizada", "AUTORIZADA", "P"}),
                         test::CaseName());


// The loading-list page's cancellation of NF-es whose orders carry boxes shipped by reader. The
// dialog moves the boxes to the destination order before anything is cancelled; they stay there
// only with an NF-e that ends cancelled, and every other way out puts each note's boxes back on
// its own order.
constexpr qint64 kOutra = 1004; // order 4600
constexpr int kProduto = 9001;

class CaixasNoCancelamento : public CancelamentoNFe {
protected:
    CaixasNoCancelamento()
    {
        situacao(kOutra, "A");
        noManager(kOutra);
        db.insert(QStringLiteral("ZORVA_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", kProduto}, {"CODIGO_PRODUTO", "9001"}, {"DESCRICAO", "COXA"}});
        itemComCaixas(4512, 7001, 2);
        itemComCaixas(4600, 7002, 2);
        for (int destino : {20, 40}) {
            db.insert(QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", destino}, {"SITUACAO", "A"}, {"CODIGO_EMPRESA", 1},
                                                           {"SEQUENCIAL_ROMANEIO", 1}});
            itemComCaixas(destino, 7000 + destino, 0);
        }
        // The package records what it was given for each NF-e, then does its work.
        auto pacote = db.connection().routines().find(QStringLiteral("ZORVA_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE"));
        db.connection().routines().add(QStringLiteral("ZORVA_NFE.PKG_NOTA_FISCAL.CANCELAR_NFE"), db::RoutineAccess::Writes,
                                       [this, pacote](db::Connection& c, db::RoutineArgs& a) {
                                           recebido[db::argument(a, 0).toLongLong()] = {db::argument(a, 5), db::argument(a, 6)};
                                           return pacote->body(c, a);
                                       });
    }

    void itemComCaixas(int pedido, int item, int quantas)
    {
        db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"), {{"SEQUENCIAL_ITEM_PEDIDO", item}, {"NUMERO_PEDIDO", pedido},
                                                            {"SEQUENCIAL_PRODUTO", kProduto}, {"MODO_EMBARQUE", "L"}});
        for (int i = 1; i <= quantas; ++i)
            db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                      {{"ID_ITEM_PEDIDO_LOTE", item * 10 + i}, {"SEQUENCIAL_ITEM_PEDIDO", item}, {"NUMERO_CAIXA", item * 100 + i},
                       {"SEQUENCIAL_PRODUTO", kProduto}, {"QUANTIDADE", 1}});
    }
    int caixas(int pedido)
    {
        return db.count(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                        QStringLiteral("sequencial_item_pedido IN (SELECT sequencial_item_pedido FROM ZORVA_VEN.ITEM_PEDIDO "
                                       "WHERE numero_pedido = :p)"),
                        {{"p", pedido}});
    }
    void manifesto(int id, const char* situacaoMDFe, qint64 nota)
    {
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, SITUACAO_MDFE) VALUES (:id, 1, :s)"),
                {{"id", id}, {"s", situacaoMDFe}});
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE_DOCUMENTO (ID_MDFE_DOCUMENTO, ID_MDFE, MODELO_TIPO, ID_NOTA_FISCAL) "
                               "VALUES (:id, :id, 3, :nota)"),
                {{"id", id}, {"nota", nota}});
    }
    void managerNaoConfirma()
    {
        fakes::FakeAnswer semEfeito;
        semEfeito.body = "135|Evento registrado";
        manager.inject(QStringLiteral("nfe"), QStringLiteral("cancela"), semEfeito);
    }

    // On the loading-list page with these NF-es ticked: "Cancela", the dialog answered by
    // `responder` (which ends with OK), then whatever the cancellation asks (`depois`).
    void cancelarNoRomaneio(const QList<qint64>& ids, const std::function<void(test::FormDriver&)>& responder,
                            const std::function<void()>& depois = {})
    {
        abrirRomaneio(ids, [&](test::FormDriver& f) {
            interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"));
            interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
                d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
                d.click(QStringLiteral("rdbNovoFaturamento"));
                responder(d);
                if (depois)
                    depois();
                d.click(QStringLiteral("B_Sair"));
            });
            f.click(QStringLiteral("btnCancela"));
        });
    }

    // One note: its boxes to order 20 through the dialog's transfer button.
    void transferirPara20(test::FormDriver& d)
    {
        d.type(QStringLiteral("edtPedidoDestino"), QStringLiteral("20"));
        interacao.onModal(QStringLiteral("F_ExportacaoProdutosExpedidos"), [](test::FormDriver& t) { t.close(); });
        interacao.acknowledge(QStringLiteral("Transferência Concluída"));
        d.click(QStringLiteral("btnTranferenciaExpedicao"));
        ASSERT_EQ(caixas(20), 2);
        ASSERT_EQ(caixas(4512), 0);
    }

    // Several notes: each row's destination typed in its cell, then the row's transfer button.
    void transferirPorLinha(test::FormDriver& d, const std::map<qint64, int>& destinos)
    {
        auto& grade = d.find<ui::TcxGrid>(QStringLiteral("cxGrid2Level1NotasFat"));
        ASSERT_TRUE(grade.isVisibleTo(&d.form()));
        const int destino = grade.ColumnByField(QStringLiteral("SEQUENCIAL_PEDIDO_DESTINO"))->Index();
        const int botao = grade.ColumnByField(QStringLiteral("BOTAO_TRANFERENCIA_PEDIDO"))->Index();
        ASSERT_EQ(grade.RowCount(), int(destinos.size()));
        for (int linha = 0; linha < grade.RowCount(); ++linha) {
            const qint64 id = grade.Row(linha).Value(QStringLiteral("ID_NOTA_FISCAL")).toLongLong();
            ASSERT_TRUE(grade.model()->setData(grade.model()->index(linha, destino), destinos.at(id), Qt::EditRole));
            interacao.onModal(QStringLiteral("F_ExportacaoProdutosExpedidos"), [](test::FormDriver& t) { t.close(); });
            interacao.acknowledge(QStringLiteral("Transferência Concluída"));
            grade.ClickCellButton(linha, botao);
            EXPECT_TRUE(grade.CellChecked(linha, grade.ColumnByField(QStringLiteral("FINALIZADA_TRANFERENCIA_PEDIDO"))->Index()));
        }
    }

    std::map<qint64, std::pair<QVariant, QVariant>> recebido; // NF-e -> reception, destination given to the package
};

// One NF-e: each way the cancellation can end after the dialog moved the boxes to order 20.
struct CasoCaixas {
    const char* nome;
    const char* situacaoFinal;
    bool cancelada;
};

class CaixasDeUmaNota : public CaixasNoCancelamento, public testing::WithParamInterface<CasoCaixas> {};

TEST_P(CaixasDeUmaNota, FicamSoComANotaCancelada)
{
    const QString caso = QString::fromUtf8(GetParam().nome);
    if (caso == QLatin1String("ManifestoVivoDepoisDeUmCancelado")) {
        // The first manifest that carried it was cancelled; the one carrying it now is live.
        manifesto(9500, "C", kNota);
        manifesto(9501, "A", kNota);
    }
    if (caso == QLatin1String("ManagerNaoConfirma"))
        managerNaoConfirma();
    cancelarNoRomaneio({kNota}, [&](test::FormDriver& d) { transferirPara20(d); }, [&] {
        if (caso == QLatin1String("ManifestoVivoDepoisDeUmCancelado"))
            interacao.acknowledge(QStringLiteral("Atenção! A Nota Fiscal não poderá ser cancelada pois está ligada a um MDFe que "
                                                 "está com a situação \"Autorizada\"!"));
        if (caso == QLatin1String("JaNaoAutorizada")) {
            // Another session changed the NF-e while the dialog was open.
            situacao(kNota, "E");
            interacao.acknowledge(QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação "
                                                 "\"Autorizada\"!"));
        }
    });
    EXPECT_EQ(nota(kNota, "SITUACAO"), QString::fromUtf8(GetParam().situacaoFinal));
    EXPECT_EQ(caixas(4512), GetParam().cancelada ? 0 : 2);
    EXPECT_EQ(caixas(20), GetParam().cancelada ? 2 : 0);
    if (GetParam().cancelada) {
        ASSERT_TRUE(recebido.count(kNota));
        EXPECT_EQ(recebido[kNota].second.toInt(), 20);
    }
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Saidas, CaixasDeUmaNota,
                         testing::Values(CasoCaixas{"Cancelada", "C", true},
                                         CasoCaixas{"ManifestoVivoDepoisDeUmCancelado", "A", false},
                                         CasoCaixas{"JaNaoAutorizada", "E", false},
                                         CasoCaixas{"ManagerNaoConfirma", "P", false}),
                         test::CaseName());

// Several NF-es answered row by row (the company asks for a reception on every cancellation):
// each row's destination goes to the package of its own NF-e, and each note not cancelled gets
// its own boxes back from its own destination.
struct CasoVariasNotas {
    const char* nome;
    bool managerConfirma;
};

class CaixasDeVariasNotas : public CaixasNoCancelamento, public testing::WithParamInterface<CasoVariasNotas> {};

TEST_P(CaixasDeVariasNotas, CadaNotaComAsSuasRespostas)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET EXIGE_RECEPCAO_CANCELAMENTO = 1 WHERE CODIGO_EMPRESA = 1"));
    manifesto(9500, "C", kNota);
    manifesto(9501, "A", kNota);
    if (!GetParam().managerConfirma)
        managerNaoConfirma();
    cancelarNoRomaneio({kNota, kOutra}, [&](test::FormDriver& d) { transferirPorLinha(d, {{kNota, 20}, {kOutra, 40}}); }, [&] {
        interacao.acknowledge(QStringLiteral("ligada a um MDFe que está com a situação \"Autorizada\"!"));
    });
    // The NF-e on the live manifest: refused, its boxes back on its order.
    EXPECT_EQ(nota(kNota, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(caixas(4512), 2);
    EXPECT_EQ(caixas(20), 0);
    EXPECT_FALSE(recebido.count(kNota));
    // The other one went to the package with its own row's destination.
    ASSERT_TRUE(recebido.count(kOutra));
    EXPECT_TRUE(recebido[kOutra].first.isNull());
    EXPECT_EQ(recebido[kOutra].second.toInt(), 40);
    EXPECT_EQ(nota(kOutra, "SITUACAO"), GetParam().managerConfirma ? QStringLiteral("C") : QStringLiteral("P"));
    EXPECT_EQ(caixas(40), GetParam().managerConfirma ? 2 : 0);
    EXPECT_EQ(caixas(4600), GetParam().managerConfirma ? 0 : 2);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Manager, CaixasDeVariasNotas,
                         testing::Values(CasoVariasNotas{"OutraCancelada", true}, CasoVariasNotas{"NenhumaCancelada", false}),
                         test::CaseName());

} // namespace
} // namespace zorva::edoc_test
