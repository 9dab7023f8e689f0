// The MDF-e page: the list of the manifests handed over, the lot send against the fake manager
// (one authorised and one rejected, a contingency registered by the manager), the refusals before
// any request, the answers the page reads, the service status, the resolve with its outcomes and
// the consult by key under the Cookie of a manifest issued by another CNPJ.
#include "ImpressoDoManager.h"
#include "TelaMDFeFixture.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "platform/db/Field.h"

#include <QTemporaryDir>

namespace zorva::edoc_test {
namespace {

using dbside::kDemoMDFeCompleto;
using dbside::kDemoMDFeSimples;

class PaginaMDFe : public TelaMDFeFixture {};

TEST_F(PaginaMDFe, ListaOsManifestosEntreguesEMostraSoAPaginaMDFe)
{
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.MDFE (ID_MDFE, CODIGO_EMPRESA, NUMERO_MDFE, SITUACAO_FECHAMENTO) VALUES (3, 1, 103, 'A')"));
    entregar({kDemoMDFeCompleto, kDemoMDFeSimples, 3});
    abrir([&](test::FormDriver&) {
        ui::TcxGrid& grade = *tela->cxGridDBTVMDFe;
        ASSERT_EQ(grade.RowCount(), 2) << "a manifest not finished for issue is not listed";
        EXPECT_TRUE(grade.CellChecked(0, 0));
        EXPECT_EQ(grade.Row(0).DisplayText(QStringLiteral("DESCRICAO_SITUACAO")), QStringLiteral("Digitação"));
        EXPECT_EQ(grade.Row(0).DisplayText(QStringLiteral("MODO")), QStringLiteral("Normal"));
        EXPECT_EQ(grade.Row(0).DisplayText(QStringLiteral("TOTAL_QUANTIDADE_DOC")), QStringLiteral("4"));
        EXPECT_EQ(grade.Row(0).DisplayText(QStringLiteral("TOTAL_VALOR_MERCADORIA_TRANSP")), QStringLiteral("185.430,50"));
        EXPECT_EQ(tela->LblDanfeDacte->Caption(), QStringLiteral("DAMDFE"));
        EXPECT_FALSE(tela->TabSheetCTe->TabVisible());
        EXPECT_TRUE(tela->TabSheetMDFe->TabVisible());
        EXPECT_FALSE(tela->btnInserirCondutor->isVisibleTo(tela.get()));
        EXPECT_TRUE(tela->btnEncerra->isVisibleTo(tela.get()));
        EXPECT_EQ(tela->comboModo->Items(), (QStringList{QStringLiteral("Normal"), QStringLiteral("Contingência")}));
        EXPECT_EQ(tela->lblAmbiente->Caption(), QStringLiteral("2")) << "the MDF-e status fills the environment";
    });
    EXPECT_FALSE(pedidos("status").isEmpty());
}

TEST_F(PaginaMDFe, NenhumFinalizadoAvisaENaoMostra)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_FECHAMENTO = NULL"));
    entregar({kDemoMDFeCompleto});
    interacao.acknowledge(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"));
    tela = std::make_unique<TF_eDoc>();
    tela->gerenciarMDFe();
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(manager.requests().isEmpty());
}

TEST_F(PaginaMDFe, LoteComUmAutorizadoEUmRejeitado)
{
    notasEmVigor();
    entregar({kDemoMDFeCompleto, kDemoMDFeSimples});
    manager.setOutcome(coluna(kDemoMDFeSimples, "CHAVE_ACESSO"),
                       {.situacao = QStringLiteral("REJEITADA"), .cstat = QStringLiteral("611"),
                        .motivo = QStringLiteral("Rejeicao: Existe MDF-e nao encerrado para esta placa")});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeCompleto, kDemoMDFeSimples});
        f.click(QStringLiteral("btnEnvia"));
        EXPECT_TRUE(tela->RichProgresso->Lines().contains(QStringLiteral("MDFe 101 adicionado ao lote.")));
        EXPECT_TRUE(tela->btnEnvia->isEnabled());
    });
    EXPECT_TRUE(verde.contains(QStringLiteral("MDFe: 101 : Resultado: 100  Autorizado o uso do MDF-e"))) << verde.join('\n').toStdString();
    EXPECT_TRUE(vermelho.contains(QStringLiteral("MDFe: 102 : Resultado: 611  Rejeicao: Existe MDF-e nao encerrado para esta placa")))
        << vermelho.join('\n').toStdString();

    const auto copia = manager.document(coluna(kDemoMDFeCompleto, "CHAVE_ACESSO"));
    EXPECT_EQ(coluna(kDemoMDFeCompleto, "SITUACAO_MDFE"), QStringLiteral("A"));
    EXPECT_EQ(coluna(kDemoMDFeCompleto, "NUMERO_PROTOCOLO"), copia->protocolo);
    EXPECT_FALSE(coluna(kDemoMDFeCompleto, "DATA_AUTORIZACAO").isEmpty());
    EXPECT_TRUE(coluna(kDemoMDFeCompleto, "ARQUIVO_MDFE").contains(QStringLiteral("<mdfeProc")));
    EXPECT_EQ(coluna(kDemoMDFeCompleto, "USUARIO_TRANSMISSAO"), QStringLiteral("DEMO"));
    EXPECT_EQ(coluna(kDemoMDFeCompleto, "FORMA_EMISSAO"), QStringLiteral("1"));
    // Its DAMDFE as the manager prints it, in outline: the issuer, the number, the cargo's value
    // and the key in digits and as a bar code.
    {
        const QString chave = coluna(kDemoMDFeCompleto, "CHAVE_ACESSO");
        manager.setServePdfs(true);
        QTemporaryDir pasta;
        confereImpressoDoManager(*tela, TipoDocumentoManager::MDFe, chave, pasta.filePath(QStringLiteral("damdfe.pdf")),
                                 {QStringLiteral("DAMDFE"), QStringLiteral("CNPJ: 11.222.333/0001-81"), QStringLiteral("Número 101"),
                                  QStringLiteral("Valor total da carga: 185.430,50"), copia->protocolo + QStringLiteral(" - ")});
    }
    // A rejection seen while sending leaves the manifest in processing, for the resolve.
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("P"));
    EXPECT_TRUE(coluna(kDemoMDFeSimples, "ARQUIVO_MDFE").isEmpty());

    ASSERT_EQ(manager.lots().size(), 1);
    const QString lote = manager.lots().first();
    EXPECT_TRUE(lote.startsWith(QStringLiteral("Formato=tx2\r\nincluirenviMDFe\r\nidLote=")));
    EXPECT_EQ(lote.count(QStringLiteral("incluirenviMDFe")), 2);
    EXPECT_EQ(lote.count(QStringLiteral("idLote=1\r\n")), 2) << "both manifests carry the one lot number";
    EXPECT_EQ(pedidos("consulta").size() >= 2, true);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(PaginaMDFe, ContingenciaRegistradaFicaEmProcessamento)
{
    entregar({kDemoMDFeSimples});
    manager.setOutcome(coluna(kDemoMDFeSimples, "CHAVE_ACESSO"),
                       {.situacao = QStringLiteral("REGISTRADA"), .cstat = QString(), .motivo = QString()});
    abrir([&](test::FormDriver& f) {
        tela->comboModo->setItemIndex(1);
        tela->ComboBoxMotivoContingencia->setItemIndex(0);
        marcar({kDemoMDFeSimples});
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_TRUE(verde.contains(QStringLiteral("MDFe: 102 : Resultado: MDFe emitido em Contingência"))) << verde.join('\n').toStdString();
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("P"));
    EXPECT_EQ(coluna(kDemoMDFeSimples, "FORMA_EMISSAO"), QStringLiteral("2"));
}

// The authorised state's write fails: the manifest stays in processing, the line's error is
// logged once, and the resolve stores what the undisturbed send would have.
TEST_F(PaginaMDFe, FalhaAoGravarAAutorizacaoFicaParaOResolve)
{
    entregar({kDemoMDFeSimples});
    test::FaultInjector falhas(db);
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        // Writes of the send: mode, "P", the stored TX2, the XML, then the authorisation.
        falhas.failAt(5);
        f.click(QStringLiteral("btnEnvia"));
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(linhas(ui::clRed).count(QStringLiteral("Problemas ao setar a MDFe para Autorizada")), 1) << linhas(ui::clRed).join('\n').toStdString();
        EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("P"));
        falhas.clear();
        tela->btnAtualizaStatus->setEnabled(false);
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("A"));
    EXPECT_EQ(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO"), manager.document(coluna(kDemoMDFeSimples, "CHAVE_ACESSO"))->protocolo);
    EXPECT_FALSE(coluna(kDemoMDFeSimples, "DATA_AUTORIZACAO").isEmpty());
}

// Refusals before any request: each leaves every manifest as it was and posts nothing.
struct Recusa {
    const char* nome;
    std::function<void(test::TestDatabase&, fakes::FakeManager&)> preparar;
    QList<int> marcados;
    int modo;
    QStringList avisos;
    QString logVermelho;
};

class RecusaEnvioMDFe : public TelaMDFeFixture, public testing::WithParamInterface<Recusa> {
public:
    static const std::vector<Recusa>& casos()
    {
        static const std::vector<Recusa> c{
            {"NadaMarcadoEContingenciaSemMotivo", {}, {}, 1,
             {QStringLiteral("Atenção! Selecione um MDFe para prosseguir! "),
              QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! ")},
             {}},
            {"UmEmDigitacaoEOutroEmProcessamento",
             [](test::TestDatabase& db, fakes::FakeManager&) { db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'P' WHERE ID_MDFE = 2")); },
             {kDemoMDFeCompleto, kDemoMDFeSimples}, 0,
             {QStringLiteral("Atenção! Somente é permitido enviar MDFe em Digitação!\n"
                             "Utilize o botão resolver caso tenha MDFe em Processamento.")},
             {}},
            {"ManifestoSemDocumentos",
             [](test::TestDatabase& db, fakes::FakeManager&) { db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.MDFE_DOCUMENTO WHERE ID_MDFE = 2")); },
             {kDemoMDFeCompleto, kDemoMDFeSimples}, 0, {},
             QStringLiteral("Atenção! O MDFe 102 não possui documentos vinculados! Nenhum MDFe foi enviado.")},
            {"NumeracaoAutomaticaNoManager", [](test::TestDatabase&, fakes::FakeManager& manager) { manager.setNumeroAutomatico(true); },
             {kDemoMDFeCompleto}, 0, {},
             QStringLiteral("Atenção! Operação não permitida!")},
            {"NotaDoRomaneioNaoEmitida",
             [](test::TestDatabase& db, fakes::FakeManager&) {
                 db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SEQUENCIAL_ROMANEIO = 77 WHERE ID_MDFE = 1"));
                 db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"), {{"ID_NOTA_FISCAL", 9001}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"},
                                                                       {"FORMA_EMISSAO", 1}});
                 db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", 9001}, {"ID_NOTA_FISCAL", 9001},
                                                                      {"SEQUENCIAL_ROMANEIO", 77}});
             },
             {kDemoMDFeCompleto}, 0,
             {QStringLiteral("Atenção! Não foi possível transmitir MDFe: Documento 101\n"
                             "Possui nota(s) em que a situação não está Autorizada, Cancelada ou Contingência.")},
             {}},
        };
        return c;
    }
};

TEST_P(RecusaEnvioMDFe, NadaMudaENadaEEnviado)
{
    const Recusa& r = GetParam();
    if (r.preparar)
        r.preparar(db, manager);
    entregar({kDemoMDFeCompleto, kDemoMDFeSimples});
    const QString antes1 = coluna(kDemoMDFeCompleto, "SITUACAO_MDFE");
    const QString antes2 = coluna(kDemoMDFeSimples, "SITUACAO_MDFE");
    abrir([&](test::FormDriver& f) {
        for (const QString& aviso : r.avisos)
            interacao.acknowledge(aviso);
        tela->comboModo->setItemIndex(r.modo);
        marcar(r.marcados);
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_TRUE(interacao.scriptDone());
    if (!r.logVermelho.isEmpty()) {
        EXPECT_TRUE(vermelho.join(QLatin1Char('\n')).contains(QString(r.logVermelho).replace(QLatin1Char('\r'), QLatin1Char('\n'))))
            << vermelho.join('\n').toStdString();
    }
    EXPECT_EQ(coluna(kDemoMDFeCompleto, "SITUACAO_MDFE"), antes1);
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), antes2);
    EXPECT_TRUE(pedidos("envia").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casos, RecusaEnvioMDFe, testing::ValuesIn(RecusaEnvioMDFe::casos()), test::CaseName());

TEST_F(PaginaMDFe, RespostaDeConsultaComCamposDeMenosNaoMudaEstado)
{
    entregar({kDemoMDFeSimples});
    fakes::FakeAnswer curta;
    curta.body = QByteArray("|") + coluna(kDemoMDFeSimples, "CHAVE_ACESSO").toLatin1() + "|100|Autorizado";
    manager.inject(QStringLiteral("mdfe"), QStringLiteral("consulta"), curta);
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_TRUE(vermelho.contains(QStringLiteral("A linha 1 da resposta do Manager eDoc tem 4 campos; eram esperados 14. "
                                                 "Nenhum documento foi atualizado.")))
        << vermelho.join('\n').toStdString();
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("P")) << "as the send left it";
    EXPECT_TRUE(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO").isEmpty());
}

// The service status as the page reads it: the mode word in any letter case.
struct Status {
    const char* nome;
    const char* modo;
    int entrada;
};

class StatusMDFe : public TelaMDFeFixture, public testing::WithParamInterface<Status> {};

TEST_P(StatusMDFe, ModoAmbienteESefaz)
{
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver&) {
        tela->validarStatusMDFe(QStringLiteral("AMBIENTE=Homologação|MODOATUAL=") + QLatin1String(GetParam().modo)
                                + QStringLiteral("|NORMAL=107|Servico em Operacao;|[Estatística]|Enviados=3"));
        EXPECT_EQ(tela->comboModo->ItemIndex(), GetParam().entrada);
        EXPECT_EQ(tela->GroupBoxMotivoContingencia->isVisibleTo(tela.get()), GetParam().entrada == 1);
        EXPECT_EQ(tela->lblAmbiente->Caption(), QStringLiteral("Homologação"));
        EXPECT_EQ(tela->lblSefaz->Caption(), QStringLiteral("Servico em Operacao"));
    });
}

INSTANTIATE_TEST_SUITE_P(Modos, StatusMDFe,
                         testing::Values(Status{"Normal", "Normal", 0}, Status{"NormalEmMaiusculas", "NORMAL", 0},
                                         Status{"Contingencia", "CONTINGENCIA", 1}),
                         test::CaseName());

// The mode selector of the page changes the manager's MDF-e mode by its name.
TEST_F(PaginaMDFe, TrocaDeModoPeloNomeDoModoMDFe)
{
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente mudar o Modo de Transmissão?"));
        interacao.acknowledge(QStringLiteral("Modo de Emissão alterado com sucesso para Contingência \nInforme o Motivo da Contingência."));
        f.choose(QStringLiteral("comboModo"), QStringLiteral("Contingência"));
        EXPECT_TRUE(tela->GroupBoxMotivoContingencia->isVisibleTo(tela.get()));
    });
    EXPECT_TRUE(interacao.scriptDone());
    ASSERT_FALSE(pedidos("modo").isEmpty());
    EXPECT_EQ(pedidos("modo").last().target, QByteArray("/ManagerAPIWeb/mdfe/modo?Modo=CONTINGENCIA"));
}

// The resolve of a manifest left in processing, by what the manager holds and how it answers
// the resolve request.
struct Resolve {
    const char* nome;
    const char* noManager; // state word; empty: the manager does not hold it
    const char* depoisDoResolve;
    const char* excecaoDoResolve; // the exception class the resolve request answers; empty: none
    const char* situacao;
    bool descartado; // a discard request went to the manager
};

class ResolveMDFe : public TelaMDFeFixture, public testing::WithParamInterface<Resolve> {};

TEST_P(ResolveMDFe, EstadoFinal)
{
    const Resolve& r = GetParam();
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'P', FORMA_EMISSAO = 2 WHERE ID_MDFE = 2"));
    const QString chave = coluna(kDemoMDFeSimples, "CHAVE_ACESSO");
    if (*r.noManager)
        emManager(kDemoMDFeSimples, QString::fromLatin1(r.noManager));
    if (*r.depoisDoResolve)
        manager.setResolveOutcome(chave, {.situacao = QString::fromLatin1(r.depoisDoResolve), .protocolo = QStringLiteral("958250000000009"),
                                          .dtAutorizacao = QStringLiteral("11/03/2025 14:10:00")});
    if (*r.excecaoDoResolve)
        manager.injectException(QStringLiteral("mdfe"), QStringLiteral("resolve"), QString::fromLatin1(r.excecaoDoResolve),
                                QStringLiteral("Documento não foi encontrado"));
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QString::fromLatin1(r.situacao)) << vermelho.join('\n').toStdString();
    if (QLatin1String(r.situacao) == QLatin1String("D")) {
        EXPECT_EQ(coluna(kDemoMDFeSimples, "FORMA_EMISSAO"), QStringLiteral("1")) << "back in typing, in the normal mode";
    }
    EXPECT_EQ(!pedidos("descarta").isEmpty(), r.descartado);
    if (*r.excecaoDoResolve) {
        EXPECT_TRUE(vermelho.join(QLatin1Char('\n')).contains(QStringLiteral("Documento não foi encontrado")))
            << vermelho.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ResolveMDFe,
    testing::Values(Resolve{"AutorizadoNoManager", "AUTORIZADA", "", "", "A", false},
                    Resolve{"RejeitadoVoltaADigitacaoEDescarta", "REJEITADA", "", "", "D", true},
                    Resolve{"EnviadoResolvidoAutoriza", "ENVIADA", "AUTORIZADA", "", "A", false},
                    Resolve{"DesconhecidoNoManagerFicaEmProcessamento", "", "", "", "P", false},
                    // The manager no longer holds the manifest's handle: back to typing, nothing to discard.
                    Resolve{"HandleNaoEncontradoVoltaADigitacaoSemDescartar", "ENVIADA", "", "EspdManCTeHandleNotFoundException",
                            "D", false},
                    // Any other refusal of the resolve leaves the outcome open.
                    Resolve{"OutraFalhaDoResolveFicaEmProcessamento", "ENVIADA", "", "EspdManMDFeEventoException", "P", false}),
    test::CaseName());

// An answer that brings no XML (an error answer, or a blank one) never replaces the XML stored
// before; the state the answer brings is still written.
struct XmlGuardado {
    const char* nome;
    const char* respostaXml; // the manager's answer to the XML consult; empty: its own (blank)
};

class XmlMDFe : public TelaMDFeFixture, public testing::WithParamInterface<XmlGuardado> {};

TEST_P(XmlMDFe, RespostaSemXmlNaoApagaOGuardado)
{
    const QString guardado = QStringLiteral("<mdfeProc versao=\"3.00\"><MDFe>guardado</MDFe></mdfeProc>");
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'P', ARQUIVO_MDFE = :xml WHERE ID_MDFE = 2"), {{"xml", guardado}});
    emManager(kDemoMDFeSimples, QStringLiteral("AUTORIZADA"));
    if (*GetParam().respostaXml) {
        fakes::FakeAnswer resposta;
        resposta.body = GetParam().respostaXml;
        manager.injectForField(QStringLiteral("mdfe"), QStringLiteral("consulta"), QStringLiteral("xml"), resposta);
    }
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        f.click(QStringLiteral("btnResolve"));
    });
    bool pediuXml = false;
    for (const auto& p : pedidos("consulta"))
        pediuXml = pediuXml || fakes::decodeFormValue(p.target).contains(QStringLiteral("Campos=xml"));
    EXPECT_TRUE(pediuXml) << "the answer carried no XML, so it was asked for";
    EXPECT_EQ(coluna(kDemoMDFeSimples, "ARQUIVO_MDFE"), guardado);
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("A")) << vermelho.join('\n').toStdString();
    EXPECT_EQ(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO"), QStringLiteral("958250000000001"));
}

INSTANTIATE_TEST_SUITE_P(Respostas, XmlMDFe,
                         testing::Values(XmlGuardado{"Excecao", "EXCEPTION|EspdManMDFeHandleNotFoundException|XML não disponível"},
                                         XmlGuardado{"EmBranco", ""}),
                         test::CaseName());

TEST_F(PaginaMDFe, ResolveEmContingenciaRecusaSemPedido)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'P' WHERE ID_MDFE = 2"));
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        interacao.acknowledge(QStringLiteral("Atenção! Somente é possível utilizar o Resolve no modo Normal!"));
        tela->comboModo->setItemIndex(1);
        marcar({kDemoMDFeSimples});
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_TRUE(pedidos("resolve").isEmpty());
    EXPECT_TRUE(pedidos("consulta").isEmpty());
}

// A manifest issued by another CNPJ than the company's is consulted under that CNPJ's Cookie.
TEST_F(PaginaMDFe, ConsultaPorChaveComOCnpjDoOutroEmitente)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.MDFE SET SITUACAO_MDFE = 'P', EMITENTE_CNPJ = '77.889.900/0001-66' WHERE ID_MDFE = 2"));
    manager.requireCookie(QStringLiteral("77889900000166"), QStringLiteral("DEMO"), QStringLiteral("demo"),
                          QStringLiteral("senha-de-teste"));
    emManager(kDemoMDFeSimples, QStringLiteral("AUTORIZADA"));
    entregar({kDemoMDFeSimples});
    abrir([&](test::FormDriver& f) {
        marcar({kDemoMDFeSimples});
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(coluna(kDemoMDFeSimples, "SITUACAO_MDFE"), QStringLiteral("A")) << vermelho.join('\n').toStdString();
    EXPECT_EQ(coluna(kDemoMDFeSimples, "NUMERO_PROTOCOLO"), QStringLiteral("958250000000001"));
}

} // namespace
} // namespace zorva::edoc_test
