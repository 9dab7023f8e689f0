// The cancellation of an NF-e from the manager screen's NF-e page: a refusal by each check of the
// selection, a cancellation done, a manager whose consult still reports the NF-e authorised, and
// a failure at each write of the cancellation.
#include "TelaNFeFixture.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"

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

class CancelamentoNFSe : public CancelamentoNFe, public testing::WithParamInterface<CasoNFSe> {};

TEST_P(CancelamentoNFSe, SoAConsultaConfirma)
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
    fakes::FakeAnswer consulta;
    consulta.body = QStringLiteral("123|1001|Mensagem|%1|N||||5001|1|").arg(QString::fromUtf8(GetParam().estado)).toUtf8();
    manager.inject(QStringLiteral("nfse"), QStringLiteral("consulta"), consulta);
    interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar esta(s) NFe(s)?"));
        interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
            d.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("btnCancela"));
        f.close();
    });
    t.ShowModal();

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

INSTANTIATE_TEST_SUITE_P(Estados, CancelamentoNFSe,
                         testing::Values(CasoNFSe{"Cancelada", "CANCELADA", "C"}, CasoNFSe{"AindaAutorizada", "AUTORIZADA", "P"}),
                         test::CaseName());

} // namespace
} // namespace zorva::edoc_test
