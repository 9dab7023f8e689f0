// The NF-e send and resolve of the manager screen against the fake manager: a lot of two NF-es
// (one authorised, one rejected), an EPEC answer sent again alone, a lot whose consult times out
// and the resolve that brings the outcome, the refusals of the selection checks, and the
// invoicing-date control of the loading-list page.
#include "TelaNFeFixture.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"
#include "platform/ui/Colors.h"

namespace zorva::edoc_test {
namespace {

constexpr qint64 kVenda = 1001;
constexpr qint64 kExportacao = 1004;

class EnvioNFe : public TelaNFeFixture {
protected:
    EnvioNFe()
    {
        situacao(kVenda, "D");
        situacao(kExportacao, "D");
    }
};

TEST_F(EnvioNFe, LoteComUmaAutorizadaEOutraRejeitada)
{
    manager.setOutcome(chaveNota(kExportacao), {.situacao = QStringLiteral("REJEITADA"), .cstat = QStringLiteral("539"),
                                                 .motivo = QStringLiteral("Rejeicao: CFOP de operacao interestadual invalido")});
    QStringList vermelho, verde;
    abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnEnvia"));
        vermelho = linhas(ui::clRed);
        verde = linhas(ui::clGreen);
        EXPECT_TRUE(tela->btnEnvia->isEnabled());
    });

    ASSERT_EQ(manager.lots().size(), 1);
    const QString lote = manager.lots().first();
    EXPECT_TRUE(lote.startsWith(QStringLiteral("NumLote=")));
    EXPECT_TRUE(lote.contains(QStringLiteral("\r\nFormato=tx2\r\n")));
    EXPECT_TRUE(lote.contains(QStringLiteral("NFe") + chaveNota(kVenda)));
    EXPECT_TRUE(lote.contains(QStringLiteral("NFe") + chaveNota(kExportacao)));

    const auto autorizada = manager.document(chaveNota(kVenda));
    ASSERT_TRUE(autorizada);
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "NUMERO_PROTOCOLO"), autorizada->protocolo);
    EXPECT_FALSE(nota(kVenda, "DATA_AUTORIZACAO").isEmpty());
    EXPECT_TRUE(nota(kVenda, "ARQUIVO_NFE").startsWith(QStringLiteral("<nfeProc")));
    EXPECT_EQ(nota(kVenda, "USUARIO_TRANSMISSAO"), QStringLiteral("DEMO"));

    // The rejected one is back in typing, in normal mode, and no longer held by the manager.
    EXPECT_EQ(nota(kExportacao, "SITUACAO"), QStringLiteral("D"));
    EXPECT_EQ(nota(kExportacao, "FORMA_EMISSAO"), QStringLiteral("1"));
    EXPECT_FALSE(manager.document(chaveNota(kExportacao)));
    EXPECT_EQ(pedidos("/nfe/descarta").size(), 1);
    EXPECT_TRUE(verde.contains(QStringLiteral("NFe: 5001 : Autorizado o uso da NF-e")));
    EXPECT_TRUE(vermelho.contains(QStringLiteral("NFe: 5004 : Código 539  Rejeicao: CFOP de operacao interestadual invalido")))
        << vermelho.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(EnvioNFe, RespostaEPECReenviadaSozinha)
{
    // An NF-e issued in EPEC (emission type 4 in its key).
    const QString chave = QStringLiteral("42250311222333000181550010000050014000010010");
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET CHAVE_ACESSO = :c WHERE ID_NOTA_FISCAL = :id"), {{"c", chave}, {"id", kVenda}});
    manager.setOutcomeSequence(chave, {{.situacao = QStringLiteral("ENVIADA"), .cstat = QStringLiteral("124"),
                                        .motivo = QStringLiteral("EPEC recebido pelo Sistema de Contingencia Eletronica")},
                                       {.situacao = QStringLiteral("AUTORIZADA"), .cstat = QStringLiteral("100"),
                                        .motivo = QStringLiteral("Autorizado o uso da NF-e")}});
    abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver& f) {
        marcarRomaneio({kVenda});
        tela->comboModo->setItemIndex(3);
        tela->ComboBoxMotivoContingencia->setItems({QStringLiteral("Falha na SEFAZ de origem")});
        tela->ComboBoxMotivoContingencia->setItemIndex(0);
        f.click(QStringLiteral("btnEnvia"));
    });

    const QStringList lotes = manager.lots();
    ASSERT_EQ(lotes.size(), 2);
    EXPECT_FALSE(lotes[0].contains(QStringLiteral("ignorarmodo=true")));
    EXPECT_TRUE(lotes[1].endsWith(QStringLiteral("ignorarmodo=true\r\n")));
    EXPECT_TRUE(lotes[1].contains(QStringLiteral("NFe") + chave));
    EXPECT_FALSE(lotes[1].contains(QStringLiteral("NFe") + chaveNota(kExportacao)));
    EXPECT_EQ(pedidos("/nfe/descarta").size(), 1);
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "FORMA_EMISSAO"), QStringLiteral("4"));
    EXPECT_EQ(nota(kVenda, "JUSTIFICATIVA_CONTINGENCIA"), QStringLiteral("Falha na SEFAZ de origem"));
    EXPECT_EQ(nota(kExportacao, "SITUACAO"), QStringLiteral("D"));
}

TEST_F(EnvioNFe, ConsultaSemRespostaDeixaEmProcessamentoEResolveTraz)
{
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) {
        tela->IdHTTP1.cliente().setReadTimeout(300);
        fakes::FakeAnswer lento;
        lento.body = "nada";
        lento.delayMs = 3000;
        manager.inject(QStringLiteral("nfe"), QStringLiteral("consulta"), lento);
        f.click(QStringLiteral("btnEnvia"));
        // The manager received the NF-e, but no answer proved its outcome.
        EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("P"));
        EXPECT_FALSE(linhas(ui::clRed).isEmpty());

        tela->btnAtualizaStatus->setEnabled(true);
        f.click(QStringLiteral("btnResolve"));
    });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "NUMERO_PROTOCOLO"), manager.document(chaveNota(kVenda))->protocolo);
    EXPECT_EQ(pedidos("/nfe/resolve").size(), 0); // the consult by key already held the outcome
}

// The resolve asks the manager to resolve an NF-e it holds in an open state.
TEST_F(EnvioNFe, ResolveDeNotaEmAbertoPedeResolucao)
{
    situacao(kVenda, "P");
    noManager(kVenda, QStringLiteral("ENVIADA"));
    manager.setResolveOutcome(chaveNota(kVenda), {.situacao = QStringLiteral("AUTORIZADA"), .protocolo = QStringLiteral("142250000000099")});
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) { f.click(QStringLiteral("btnResolve")); });
    EXPECT_EQ(pedidos("/nfe/resolve").size(), 1);
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "NUMERO_PROTOCOLO"), QStringLiteral("142250000000099"));
}

// A resolve the manager refuses: the NF-e returns to typing, discarded in the manager unless the
// manager does not hold it or the certificate expired.
struct CasoResolveRecusado {
    const char* nome;
    const char* classe;
    const char* mensagem;
    bool descarta;
};

class ResolveRecusado : public EnvioNFe, public testing::WithParamInterface<CasoResolveRecusado> {};

TEST_P(ResolveRecusado, VoltaParaDigitacao)
{
    situacao(kVenda, "P");
    noManager(kVenda, QStringLiteral("ENVIADA"));
    manager.injectException(QStringLiteral("nfe"), QStringLiteral("resolve"), QString::fromUtf8(GetParam().classe),
                            QString::fromUtf8(GetParam().mensagem));
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) { f.click(QStringLiteral("btnResolve")); });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("D"));
    EXPECT_EQ(pedidos("/nfe/descarta").size(), GetParam().descarta ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ResolveRecusado,
                         testing::Values(CasoResolveRecusado{"Rejeicao", "EspdManNFeException", "Falha no schema", true},
                                         CasoResolveRecusado{"NaoEncontrada", "EspdManNFeHandleNotFoundException", "Nao encontrada", false},
                                         CasoResolveRecusado{"Certificado", "EspdManException", "Certificado vencido em 01/01/2025", false}),
                         test::CaseName());

// An NF-e in processing that never reached the manager (as the demo's are): the manager's own
// not-found answer returns it to typing, with nothing to discard, so that it can be sent.
TEST_F(EnvioNFe, ResolveDeNotaQueOManagerNaoRecebeuVoltaParaDigitacao)
{
    situacao(kVenda, "P");
    ASSERT_FALSE(manager.document(chaveNota(kVenda)));
    QStringList log;
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnResolve"));
        log = tela->RichProgresso->Lines();
    });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("D"));
    EXPECT_EQ(pedidos("/nfe/descarta").size(), 0);
    // What it means for the NF-e, not the server's exception.
    EXPECT_TRUE(log.contains(QStringLiteral("NFe Resolvida!!"))) << log.join(u'\n').toStdString();
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("Exception"))) << log.join(u'\n').toStdString();
}

TEST_F(EnvioNFe, ResolveSemChaveVoltaParaDigitacaoSemPedido)
{
    situacao(kVenda, "P");
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET CHAVE_ACESSO = NULL WHERE ID_NOTA_FISCAL = :id"), {{"id", kVenda}});
    QStringList log;
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnResolve"));
        log = tela->RichProgresso->Lines();
    });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("D"));
    EXPECT_TRUE(log.contains(QStringLiteral("NFe Resolvida!!")));
    EXPECT_EQ(pedidos("/nfe/resolve").size(), 0);
}

struct CasoRecusaEnvio {
    const char* nome;
    const char* situacao;
    int quantas;
    bool contingenciaSemMotivo;
    const char* aviso;
};

class RecusaEnvio : public EnvioNFe, public testing::WithParamInterface<CasoRecusaEnvio> {};

TEST_P(RecusaEnvio, NadaEnviado)
{
    const CasoRecusaEnvio& c = GetParam();
    QList<qint64> ids;
    for (int i = 0; i < c.quantas; ++i) {
        const qint64 id = 5000 + i;
        db.exec(QStringLiteral("INSERT INTO ZORVA_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, SITUACAO, NUMERO_DOCUMENTO, "
                               "FORMA_EMISSAO, SERIE, ESPECIE) VALUES (:id, 1, :s, :n, 1, '1', 'NFE')"),
                {{"id", id}, {"s", c.situacao}, {"n", 7000 + i}});
        ids << id;
    }
    abrirRomaneio(ids, [&](test::FormDriver& f) {
        interacao.acknowledge(QString::fromUtf8(c.aviso));
        if (c.contingenciaSemMotivo)
            tela->comboModo->setItemIndex(3);
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_TRUE(manager.lots().isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaEnvio,
    testing::Values(CasoRecusaEnvio{"CinquentaEUma", "D", 51, false, "Atenção! Envio não permitido, selecione no máximo 50 NFe´s"},
                    CasoRecusaEnvio{"EmProcessamento", "P", 1, false,
                                    "Atenção! Somente é permitido enviar NFe em Digitação!\nUtilize o botão resolver caso tenha NFe em Processamento."},
                    CasoRecusaEnvio{"ContingenciaSemMotivo", "D", 1, true, "Atenção! Informe o motivo da Contingência para prosseguir! "}),
    test::CaseName());

struct CasoDataFaturamento {
    const char* nome;
    const char* situacao; // of the invoicing date; null: no row
    int diasSaida;        // the NF-e's exit date after the invoicing date
    const char* erro;     // null: the send goes on
};

class DataFaturamento : public EnvioNFe, public testing::WithParamInterface<CasoDataFaturamento> {};

TEST_P(DataFaturamento, ControlaOEnvio)
{
    const CasoDataFaturamento& c = GetParam();
    const QDate dia(2025, 3, 10);
    if (c.situacao)
        db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CONTROLE_DATA_FATURAMENTO (DATA_FATURAMENTO, CODIGO_EMPRESA, SITUACAO) "
                               "VALUES (:d, 1, :s)"),
                {{"d", QDateTime(dia, QTime(0, 0))}, {"s", c.situacao}});
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET DATA_SAIDA_ENTRADA = :d WHERE ID_NOTA_FISCAL = :id"),
            {{"d", QDateTime(dia.addDays(c.diasSaida), QTime(14, 15))}, {"id", kVenda}});
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) {
        if (c.erro)
            interacao.acknowledge(QString::fromUtf8(c.erro));
        tela->vParametroDataFaturamento = 1;
        tela->vDataFaturamento = QStringLiteral("10/03/2025");
        tela->vCodigoEmpresa = 1;
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_EQ(manager.lots().size(), c.erro ? 0 : 1);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DataFaturamento,
    testing::Values(CasoDataFaturamento{"AbertaMesmoDia", "A", 0, nullptr},
                    CasoDataFaturamento{"SemData", nullptr, 0, "Operação não permitida! A Data de Faturamento escolhida não foi aberta! "},
                    CasoDataFaturamento{"Fechada", "F", 0, "Operação não permitida! A Data de Faturamento escolhida está Fechada! "},
                    CasoDataFaturamento{"SaidaAntes", "A", -1, "(Data Saída Nota: 09/03/2025 Data de Faturamento: 10/03/2025)"},
                    CasoDataFaturamento{"SaidaDepois", "A", 1, "A Data Movimento 11/03/2025 maior que a Data do Faturamento 10/03/2025"}),
    test::CaseName());


// A failure at each write of a send: the states stored before it stay; an NF-e left in
// processing is brought back by the resolve (authorised when the manager holds it, in typing when
// it never got there), and one in typing is sent again; either way it ends authorised.
class FalhaNoEnvioNFe : public EnvioNFe, public testing::WithParamInterface<int> {};

TEST_P(FalhaNoEnvioNFe, ResolveOuNovoEnvioAutoriza)
{
    test::FaultInjector falhas(db);
    falhas.failAt(GetParam());
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) { f.click(QStringLiteral("btnEnvia")); });
    if (!falhas.fired())
        GTEST_SKIP() << "the send has fewer writes";
    falhas.clear();
    for (int vez = 0; vez < 3 && nota(kVenda, "SITUACAO") != QLatin1String("A"); ++vez) {
        const bool processando = nota(kVenda, "SITUACAO") == QLatin1String("P");
        abrirRomaneio({kVenda}, [&](test::FormDriver& f) {
            f.click(processando ? QStringLiteral("btnResolve") : QStringLiteral("btnEnvia"));
        });
    }
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "NUMERO_PROTOCOLO"), manager.document(chaveNota(kVenda))->protocolo);
    EXPECT_TRUE(nota(kVenda, "ARQUIVO_NFE").startsWith(QStringLiteral("<nfeProc")));
}

INSTANTIATE_TEST_SUITE_P(Escritas, FalhaNoEnvioNFe, testing::Range(1, 5),
                         [](const testing::TestParamInfo<int>& i) { return "Escrita" + std::to_string(i.param); });


// The lot's answer lines are read at the company's own delimiter.
TEST_F(EnvioNFe, RespostaLidaPeloDelimitadorDaEmpresa)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_DELIMITADOR = '#'"));
    manager.setDelimiter(QStringLiteral("#"));
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) { f.click(QStringLiteral("btnEnvia")); });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "NUMERO_PROTOCOLO"), manager.document(chaveNota(kVenda))->protocolo);
}


// A resolve without any answer proves nothing: the NF-e stays in processing, held by the manager.
TEST_F(EnvioNFe, ResolveSemRespostaMantemProcessamento)
{
    situacao(kVenda, "P");
    noManager(kVenda, QStringLiteral("ENVIADA"));
    fakes::FakeAnswer cortada;
    cortada.body = "Documento resolvido: AUTORIZADA";
    cortada.truncated = true;
    manager.inject(QStringLiteral("nfe"), QStringLiteral("resolve"), cortada);
    QStringList vermelho;
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnResolve"));
        vermelho = linhas(ui::clRed);
    });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("P"));
    EXPECT_TRUE(manager.document(chaveNota(kVenda)));
    EXPECT_TRUE(pedidos("/nfe/descarta").isEmpty());
    EXPECT_FALSE(vermelho.isEmpty());
}

// An error answer where the authorised XML was asked for leaves the XML stored before.
TEST_F(EnvioNFe, XmlComExcecaoNaoSobrescreve)
{
    situacao(kVenda, "P");
    noManager(kVenda);
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ARQUIVO_NFE = '<nfeProc>antes</nfeProc>' WHERE ID_NOTA_FISCAL = :id"),
            {{"id", kVenda}});
    manager.injectException(QStringLiteral("nfe"), QStringLiteral("xml"), QStringLiteral("EspdManNFeException"),
                            QStringLiteral("XML indisponivel"));
    abrirRomaneio({kVenda}, [&](test::FormDriver& f) { f.click(QStringLiteral("btnResolve")); });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "ARQUIVO_NFE"), QStringLiteral("<nfeProc>antes</nfeProc>"));
}


// Each NF-e of a lot ends in the state its own answer line proves: a line of a key outside the
// lot changes nothing, an NF-e without a line stays in processing.
TEST_F(EnvioNFe, CadaNotaPelaSuaLinha)
{
    const QString xml = QStringLiteral("<![CDATA[<nfeProc versao=\"4.00\"><NFe/></nfeProc>]]>");
    fakes::FakeAnswer resposta;
    resposta.body = (QStringLiteral("142250000000555|") + chaveNota(kVenda)
                     + QStringLiteral("|100|Autorizado o uso da NF-e|AUTORIZADA|N|||10/03/2025 10:20:30|5001|1||") + xml
                     + QStringLiteral("\r\n142250000000556|42250399999999000199550010000099991000099990|100|Autorizado o uso da NF-e|"
                                      "AUTORIZADA|N|||10/03/2025 10:20:30|9999|1||"))
                        .toUtf8();
    manager.inject(QStringLiteral("nfe"), QStringLiteral("consulta"), resposta);
    abrirRomaneio({kVenda, kExportacao}, [&](test::FormDriver& f) { f.click(QStringLiteral("btnEnvia")); });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(nota(kVenda, "NUMERO_PROTOCOLO"), QStringLiteral("142250000000555"));
    EXPECT_EQ(nota(kVenda, "ARQUIVO_NFE"), QStringLiteral("<nfeProc versao=\"4.00\"><NFe/></nfeProc>"));
    EXPECT_EQ(nota(kExportacao, "SITUACAO"), QStringLiteral("P"));
}

} // namespace
} // namespace zorva::edoc_test
