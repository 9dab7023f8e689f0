// The boleto-registration client against the fake service: the registration body, one boleto per
// title and never twice, the errors of the service reported per title, the consultation that logs
// the PDF, and the print lot.
#include "ArquivoEntregue.h"
#include "RegistroFixture.h"

#include "boleto/FMXUtils.h"

#include "database/FaultInjector.h"
#include "main/CaseName.h"

#include "platform/ui/ExtCtrls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zorva::boleto_test {
namespace {

using fakes::FakeBoletoOutcome;

// Only the HTTP code differs from a default outcome; the retry tests pass an empty outcome ({}) to
// lift a fault set earlier.
FakeBoletoOutcome status(int codigo)
{
    FakeBoletoOutcome r;
    r.status = codigo;
    return r;
}

// The text is the raw JSON object of the errors. The log is expected to show it without its
// opening brace, as the ListaDeSucessoVazia case below spells out.
FakeBoletoOutcome comErros(const QString& erros)
{
    FakeBoletoOutcome r;
    r.erros = erros;
    return r;
}

// The boleto is kept by the service and the client gets no answer, so client and service disagree
// until the next run consults.
FakeBoletoOutcome cortada()
{
    FakeBoletoOutcome r;
    r.cutAfterStoring = true;
    return r;
}

fakes::FakeAnswer resposta(const QByteArray& corpo, int codigo = 200)
{
    fakes::FakeAnswer r;
    r.status = codigo;
    r.body = corpo;
    return r;
}

// Order matters here: the test joins these names and compares them with the request as sent.
// TituloMensagemNN is left out because those members depend on the bank's message text, and the
// test appends them itself.
const char* const kMembros[] = {
    "TituloLocalPagamento", "CedenteContaNumero", "CedenteContaNumeroDV", "CedenteConvenioNumero", "CedenteContaCodigoBanco",
    "SacadoCPFCNPJ", "SacadoEmail", "SacadoEnderecoNumero", "SacadoEnderecoBairro", "SacadoEnderecoCep", "SacadoEnderecoCidade",
    "SacadoEnderecoComplemento", "SacadoEnderecoLogradouro", "SacadoEnderecoPais", "SacadoEnderecoUf", "SacadoNome",
    "SacadoTelefone", "SacadoCelular", "TituloDataEmissao", "TituloDataVencimento", "TituloNossoNumero", "TituloNumeroDocumento",
    "TituloValor", "TituloAceite", "TituloDocEspecie", "TituloCodDesconto", "TituloDataDesconto", "TituloValorDescontoTaxa",
    "TituloCodDesconto2", "TituloDataDesconto2", "TituloValorDescontoTaxa2", "TituloCodigoJuros", "TituloDataJuros",
    "TituloValorJuros", "TituloCodigoMulta", "TituloDataMulta", "TituloValorMultaTaxa", "TituloCodProtesto", "TituloPrazoProtesto",
    "TituloCodBaixaDevolucao", "TituloPrazoBaixa", "TituloSacadorAvalista", "TituloSacadorAvalistaEndereco",
    "TituloSacadorAvalistaCidade", "TituloSacadorAvalistaCEP", "TituloSacadorAvalistaUF", "TituloInscricaoSacadorAvalista",
    "TituloEmissaoBoleto", "TituloCategoria", "TituloPostagemBoleto", "TituloCodEmissaoBloqueto", "TituloOutrosAcrescimos",
    "TituloInformacoesAdicionais", "TituloInstrucoes", "TituloParcela", "TituloVariacaoCarteira", "TituloCodigoReferencia",
    "TituloTipoCobranca"};

// The member names of the one object of a registration request, in the order they were sent.
QString ordemDosMembros(const QByteArray& pedido)
{
    // An ordered_json keeps the members as they came. QJsonObject sorts its keys, so parsing with
    // it would hide a change of order.
    QStringList nomes;
    const auto json = nlohmann::ordered_json::parse(pedido.toStdString());
    for (const auto& [nome, valor] : json.at(0).items())
        nomes << QString::fromStdString(nome);
    return nomes.join(QLatin1Char(','));
}

TEST_F(RegistroFixture, RegistraUmBoletoComOCorpoDoMapaEGuardaOId)
{
    // The fine is a percentage: 2% of 1234.50 is 24.69, the figure that must replace <valor_multa>
    // in the second message.
    tituloRegistro(51, QStringLiteral("000123"),
                   {{"VALOR", 1234.5}, {"DATA_VENCIMENTO", QDateTime(QDate(2025, 3, 5), {})}, {"MULTA", 2.0}, {"NUMERO_TITULO", "NF51/1"}});
    // The text mixes accents, a line break, a placeholder and a last word with no full stop. The
    // two expected messages are the two sentences that end in a full stop, without accents;
    // "Obrigado" is in neither.
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET OBSERVACAO_BOLETO = :o WHERE CODIGO_BANCO = 341"),
            {{"o", "Não receber após 30 dias.\nMulta de R$ <valor_multa> após o vencimento. Obrigado"}});
    const auto linha = linhaRegistro(51);
    ui::TRichEdit log;

    IncluirBoletosPlugBoleto(*linha, nullptr, &log);

    // These two checks are ASSERTs because first() below needs a list that is not empty.
    ASSERT_EQ(pedidos("POST", fakes::FakeRegistroBoleto::PathLote), 1);
    ASSERT_EQ(servico.boletos().size(), 1);
    const fakes::FakeBoleto boleto = servico.boletos().first();
    QStringList esperados;
    for (const char* m : kMembros)
        esperados << QLatin1String(m);
    // Two sentences give two messages, numbered from 01 and placed after the fixed members.
    esperados << QStringLiteral("TituloMensagem01") << QStringLiteral("TituloMensagem02");
    EXPECT_EQ(ordemDosMembros(boleto.body), esperados.join(QLatin1Char(',')));
    // Lookups by name do not depend on order, so QJsonObject is enough from here on.
    const QJsonObject corpo = QJsonDocument::fromJson(boleto.body).array().at(0).toObject();
    // Amounts and dates travel as text in Brazilian form: a dot for thousands, a comma for
    // decimals, and day/month/year.
    EXPECT_EQ(corpo[QStringLiteral("TituloValor")].toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(corpo[QStringLiteral("TituloDataVencimento")].toString(), QStringLiteral("05/03/2025"));
    EXPECT_EQ(corpo[QStringLiteral("TituloDataEmissao")].toString(), QStringLiteral("01/12/2026"));
    EXPECT_EQ(corpo[QStringLiteral("TituloNossoNumero")].toString(), QStringLiteral("000123"));
    EXPECT_EQ(corpo[QStringLiteral("CedenteContaNumero")].toString(), QStringLiteral("04567"));
    EXPECT_EQ(corpo[QStringLiteral("SacadoCPFCNPJ")].toString(), QStringLiteral("01222333000181"));
    EXPECT_EQ(corpo[QStringLiteral("SacadoEnderecoPais")].toString(), QStringLiteral("Brasil"));
    EXPECT_EQ(corpo[QStringLiteral("SacadoEmail")].toString(), QStringLiteral("financeiro@zorva.com.br"));
    // A missing member would also read as an empty string; it is the order check above that proves
    // the member was sent, with an empty value.
    EXPECT_EQ(corpo[QStringLiteral("TituloCodDesconto")].toString(), QString());
    EXPECT_EQ(corpo[QStringLiteral("TituloMensagem01")].toString(), QStringLiteral("Nao receber apos 30 dias."));
    EXPECT_EQ(corpo[QStringLiteral("TituloMensagem02")].toString(), QStringLiteral("Multa de R$ 24,69 apos o vencimento."));
    // The id the service gave must end up on the title, since later runs use it to skip the
    // registration.
    EXPECT_EQ(idDe(51), boleto.idIntegracao);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TIPO_REMESSA FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 51")).toString(),
              QStringLiteral("PA"));
    // Blocks count from zero, so this is the last line written to the log: success is shown in
    // green.
    EXPECT_EQ(log.LineColor(log.document()->blockCount() - 1), ui::clGreen);
    EXPECT_TRUE(servico.lastRequest().header("token-sh") == "0123456789abcdef0123456789abcdef");
}

TEST_F(RegistroFixture, TituloComIdNaoERegistradoDeNovo)
{
    // The service does not know PB000777, and still no request goes out: an id on the title is
    // enough to skip it without a consultation.
    tituloRegistro(51, QStringLiteral("000123"), {{"ID_INTEGRACAO_PLUGBOLETO", "PB000777"}});
    IncluirBoletosPlugBoleto(*parametros({51}), nullptr, nullptr);
    EXPECT_TRUE(servico.requests().isEmpty());
}

// An earlier answer lost on the way: the service holds the boleto, the title has no id.
TEST_F(RegistroFixture, BoletoQueOServicoJaTemSoTrazOId)
{
    tituloRegistro(51, QStringLiteral("000123"));
    // The entry has the title's nosso número and the same account number a registration sends
    // (04567), but an id the title does not know yet.
    servico.addBoleto({QStringLiteral("PB-ANTIGO"), QStringLiteral("000123"), QStringLiteral("04567"), QStringLiteral("REGISTRADO"), {}, {}});

    IncluirBoletosPlugBoleto(*parametros({51}), nullptr, nullptr);

    EXPECT_EQ(pedidos("POST", fakes::FakeRegistroBoleto::PathLote), 0);
    EXPECT_EQ(idDe(51), QStringLiteral("PB-ANTIGO"));
}

TEST_F(RegistroFixture, TituloSemNossoNumeroNaoVai)
{
    // A lone dot counts as no nosso número. The title is turned away before any request, so the
    // service sees neither a consultation nor a post.
    tituloRegistro(51, QStringLiteral("."));
    ui::TRichEdit log;
    IncluirBoletosPlugBoleto(*parametros({51}), nullptr, &log);
    EXPECT_TRUE(servico.requests().isEmpty());
    EXPECT_TRUE(log.toPlainText().contains(QStringLiteral("está sem nosso número")));
    EXPECT_EQ(idDe(51), QString());
}

// One way a registration can fail. The name becomes part of the test's name, and noLog is a
// fragment the log must contain, not the whole line.
struct CasoErro {
    const char* nome;
    FakeBoletoOutcome resultado;
    const char* noLog;
};

class ErrosDoRegistro : public RegistroFixture, public ::testing::WithParamInterface<CasoErro> {};

// The first title fails, the second is still posted; the failure is in red and stores nothing.
TEST_P(ErrosDoRegistro, PrimeiroFalhaSegundoSegue)
{
    const CasoErro& caso = GetParam();
    tituloRegistro(51, QStringLiteral("000051"));
    tituloRegistro(52, QStringLiteral("000052"));
    // Outcomes are keyed by nosso número, so the fault hits title 51 while title 52 gets the
    // normal answer.
    servico.setOutcome(QStringLiteral("000051"), caso.resultado);
    ui::TRichEdit log;

    IncluirBoletosPlugBoleto(*parametros({51, 52}), nullptr, &log);

    // One post per title: the first failure neither stops the lot nor is tried again within the
    // same run.
    EXPECT_EQ(pedidos("POST", fakes::FakeRegistroBoleto::PathLote), 2);
    EXPECT_EQ(idDe(51), QString());
    EXPECT_FALSE(idDe(52).isEmpty());
    EXPECT_TRUE(log.toPlainText().contains(QString::fromUtf8(caso.noLog))) << log.toPlainText().toStdString();
    // Titles are handled in the order given, so the first line of the log belongs to the failed
    // one.
    EXPECT_EQ(log.LineColor(0), ui::clRed);
}

// Two kinds of failure share this table: answers that refuse the boleto, and those after which the
// service may hold it (Status500, ConexaoCortada). Both leave the title without an id, but the
// wording must differ, because only the second kind is consulted on the next try.
INSTANTIATE_TEST_SUITE_P(
    Casos, ErrosDoRegistro,
    ::testing::Values(
        CasoErro{"Status400", status(400), "Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente Convenio Número."},
        CasoErro{"Status403", status(403), "Número do Banco, Conta e/ou Dígito Verificador Inválidos. "},
        // A server error after the post: the service may hold the boleto, which is consulted next time.
        CasoErro{"Status500", status(500), "não foi possível ler a resposta do serviço de boletos; será consultado na próxima tentativa: HTTP 500"},
        // A redirect or a "not modified" is no registration.
        CasoErro{"Status302", status(302), "não foi incluído: HTTP 302"},
        CasoErro{"Status304", status(304), "não foi incluído: HTTP 304"},
        CasoErro{"ListaDeSucessoVazia", comErros(QStringLiteral("{\"CedenteContaNumero\":\"inválido\"}")),
                 "Ocorreu um erro:\"CedenteContaNumero\":\"inválido\""},
        CasoErro{"ConexaoCortada", cortada(), "sem resposta do serviço de boletos"}),
    test::CaseName());

// The answer was lost after the service stored the boleto: the next run takes its id, and never
// registers it a second time.
TEST_F(RegistroFixture, RespostaPerdidaNaoRegistraDuasVezes)
{
    tituloRegistro(51, QStringLiteral("000051"));
    servico.setOutcome(QStringLiteral("000051"), cortada());
    // With no log passed, the failure reaches the user as a message instead. It has to be scripted
    // before the call, and scriptDone() then confirms that it was shown.
    ui.acknowledge(QStringLiteral("Boleto com título nosso número 000051 sem resposta do serviço de boletos"));
    IncluirBoletosPlugBoleto(*parametros({51}), nullptr, nullptr);
    ASSERT_TRUE(ui.scriptDone());
    EXPECT_EQ(idDe(51), QString());

    // The empty outcome lifts the cut, so the second run talks to a healthy service that already
    // holds the boleto.
    servico.setOutcome(QStringLiteral("000051"), {});
    IncluirBoletosPlugBoleto(*parametros({51}), nullptr, nullptr);

    EXPECT_EQ(servico.boletos().size(), 1);
    EXPECT_EQ(idDe(51), servico.boletos().first().idIntegracao);
}

// The service stored the boleto and its answer cannot be read, or never came: the title is told so
// (never "não foi incluído"), keeps no id, and the next run takes the boleto the service holds
// instead of registering a second one.
struct CasoSemLeitura {
    const char* nome;
    // Every outcome used here takes effect after the boleto is stored; a plain refusal would break
    // the count of one boleto the test expects.
    FakeBoletoOutcome resultado;
    const char* noLog;
};

// Mind the argument order: the code comes first here, while resposta() takes the body first. The
// boleto is stored whatever code and body are answered, even a 502.
FakeBoletoOutcome depoisDeRegistrar(int codigo, const QByteArray& corpo)
{
    FakeBoletoOutcome r;
    r.answerAfterStoring = resposta(corpo, codigo);
    return r;
}

FakeBoletoOutcome estragada(fakes::Hostilidade hostilidade)
{
    FakeBoletoOutcome r;
    r.spoiledAfterStoring = hostilidade;
    return r;
}

// The two texts separate an answer that arrived but tells nothing usable from one that did not
// arrive whole. Both end with the same promise to consult next time, which the second run of the
// test then checks.
const char* const kSemLeitura = "não foi possível ler a resposta do serviço de boletos; será consultado na próxima tentativa";
const char* const kSemResposta = "sem resposta do serviço de boletos; será consultado na próxima tentativa";

class RegistroSemLeitura : public RegistroFixture, public ::testing::WithParamInterface<CasoSemLeitura> {};

TEST_P(RegistroSemLeitura, ConsultadoNaProximaSemRegistrarDeNovo)
{
    const CasoSemLeitura& caso = GetParam();
    tituloRegistro(51, QStringLiteral("000051"));
    servico.setOutcome(QStringLiteral("000051"), caso.resultado);
    {
        // Lives only for the faulty run, where some cases wait for an answer that comes late or
        // has no end; the retry happens after it is gone.
        const fakes::PrazosCurtos prazos;
        ui::TRichEdit log;
        IncluirBoletosPlugBoleto(*parametros({51}), nullptr, &log);
        const QString texto = log.toPlainText();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.noLog))) << texto.toStdString();
        // "Não foi incluído" would be false here, because the service does hold the boleto.
        EXPECT_FALSE(texto.contains(QStringLiteral("não foi incluído"))) << texto.toStdString();
    }
    EXPECT_EQ(servico.boletos().size(), 1) << "the service acted";
    EXPECT_EQ(idDe(51), QString());

    servico.setOutcome(QStringLiteral("000051"), {});
    IncluirBoletosPlugBoleto(*parametros({51}), nullptr, nullptr);
    EXPECT_EQ(servico.boletos().size(), 1) << "registered once";
    EXPECT_EQ(idDe(51), servico.boletos().first().idIntegracao);
    // Counted over both runs: the single post is the first run's, so the retry got the id by
    // consulting.
    EXPECT_EQ(pedidos("POST", fakes::FakeRegistroBoleto::PathLote), 1);
}

// Cases are told apart by whether an answer came through whole. The HTML page, the 502, the JSON
// without "_dados" and the 8 MiB body all arrive and cannot be used, so they expect kSemLeitura;
// the late, dripping, endless and cut ones expect kSemResposta.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroSemLeitura,
    ::testing::Values(CasoSemLeitura{"Ilegivel200", depoisDeRegistrar(200, "<html>ok</html>"), kSemLeitura},
                      CasoSemLeitura{"Status502", depoisDeRegistrar(502, "Bad Gateway"), kSemLeitura},
                      CasoSemLeitura{"SemDados200", depoisDeRegistrar(200, R"({"_status":"sucesso"})"), kSemLeitura},
                      CasoSemLeitura{"RespostaDepoisDoPrazo", estragada(fakes::Hostilidade::Atrasada), kSemResposta},
                      CasoSemLeitura{"RespostaGotejada", estragada(fakes::Hostilidade::Gotejada), kSemResposta},
                      CasoSemLeitura{"RespostaSemFim", estragada(fakes::Hostilidade::SemFim), kSemResposta},
                      CasoSemLeitura{"ConexaoCortadaDepoisDeAgir", estragada(fakes::Hostilidade::Cortada), kSemResposta},
                      // 8 MiB without "_dados".
                      CasoSemLeitura{"RespostaDeOitoMiB", estragada(fakes::Hostilidade::OitoMiB), kSemLeitura}),
    test::CaseName());

// The token goes out as a request header, so a plain http address has to be refused before the
// first request, consultation included. Nothing was sent, so "não foi incluído" is the right
// wording here, and the message names the setting to correct.
TEST_F(RegistroFixture, EnderecoHttpRecusadoSemEnviarOToken)
{
    tituloRegistro(51, QStringLiteral("000051"));
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLUGBOLETO_URL = :u"),
            {{"u", QStringLiteral("http://127.0.0.2:%1").arg(servico.port())}});
    ui::TRichEdit log;
    IncluirBoletosPlugBoleto(*parametros({51}), nullptr, &log);
    const QString texto = log.toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("não foi incluído"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("plugboleto_url"))) << texto.toStdString();
    EXPECT_TRUE(servico.requests().isEmpty());
}

// At each write of the registration: the title stays as it was, the user is told once, and the
// retry takes the boleto the service holds instead of registering another.
TEST(FalhasDoRegistro, CadaEscritaDoIdERetentativa)
{
    // A first run without faults counts the writes, so the loop below covers each of them even
    // when the registration gains or loses one.
    int escritas = 0;
    {
        CenarioRegistro c;
        c.tituloRegistro(51, QStringLiteral("000051"));
        test::FaultInjector contagem(c.db.connection());
        IncluirBoletosPlugBoleto(*c.parametros({51}), nullptr, nullptr);
        escritas = contagem.writes();
    }
    // With a count of zero the loop would not run and the test would pass without having tried a
    // fault.
    ASSERT_GE(escritas, 1);
    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        // A new scenario for each point: an id left by the previous round would make the client
        // skip the title and reach no write.
        CenarioRegistro c;
        c.tituloRegistro(51, QStringLiteral("000051"));
        // Taken after the title is set up and before the faulty run, so the difference shows just
        // what that run left behind.
        const test::Snapshot antes = test::snapshot(c.db.connection());
        test::FaultInjector falhas(c.db.connection());
        falhas.failAt(ponto);
        c.ui.acknowledge(QStringLiteral("não foi possível gravar sua identificação"));
        IncluirBoletosPlugBoleto(*c.parametros({51}), nullptr, nullptr);
        // Proves the run reached this write; otherwise the unchanged database below would mean
        // nothing.
        ASSERT_TRUE(falhas.fired());
        EXPECT_TRUE(test::diff(antes, test::snapshot(c.db.connection())).isEmpty());
        EXPECT_TRUE(c.ui.scriptDone()) << "told once";

        // The same database and service go on without the fault. The post had already gone through
        // before the write failed, so the retry must find that boleto.
        falhas.clear();
        IncluirBoletosPlugBoleto(*c.parametros({51}), nullptr, nullptr);
        EXPECT_EQ(c.servico.boletos().size(), 1) << "never registered twice";
        EXPECT_EQ(c.idDe(51), c.servico.boletos().first().idIntegracao);
    }
}

// Starts from a title already registered: the id on the title and the id held by the service must
// be the same, or the consultation finds nothing.
class ConsultaFixture : public RegistroFixture {
protected:
    ConsultaFixture()
    {
        tituloRegistro(51, QStringLiteral("000051"), {{"ID_INTEGRACAO_PLUGBOLETO", "PB000051"}});
        servico.addBoleto({QStringLiteral("PB000051"), QStringLiteral("000051"), QStringLiteral("04567"), QStringLiteral("REGISTRADO"), {}, {}});
    }
};

TEST_F(ConsultaFixture, ConsultaPedeAImpressaoEGuardaOPdf)
{
    ConsultarBoletoPlugBoleto(*solicitacao({51}), QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QStringLiteral("pedido do cliente"));

    ASSERT_EQ(logs(51), 1);
    // The name is built from the date and the service's id, with hyphens in the date because a
    // slash cannot be part of a file name.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOME_ARQUIVO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO")).toString(),
              QStringLiteral("pb_18-12-2026_PB000051.pdf"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BOLETO_IMPRESSO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO")).toByteArray(),
              fakes::FakeRegistroBoleto::lotPdf({QStringLiteral("PB000051")}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ORIGEM || '/' || JUSTIFICATIVA FROM ZORVA_FIN.TITULO_RECEBER_BOLETO")).toString(),
              QStringLiteral("M/pedido do cliente"));
    // The fake ui records the wait between the print request and the download, so the test can
    // check it: 5000 for one boleto here, 6000 for the lot of two further down.
    EXPECT_EQ(ui.slept(), 5000);
    // Request 0 is the consultation and request 1 asks for the printing. QJsonObject sorts its
    // keys, so the comparison holds whatever order they were sent in.
    const QJsonObject pedido = QJsonDocument::fromJson(servico.requests()[1].body).object();
    EXPECT_EQ(QJsonDocument(pedido).toJson(QJsonDocument::Compact), QByteArray(R"({"Boletos":["PB000051"],"TipoImpressao":0})"));
}

TEST_F(ConsultaFixture, FonteEDocNaoGuardaSegundoBoleto)
{
    // The title already has a stored PDF. From this source a second consultation must leave the
    // count at one instead of adding a row.
    boletoGuardado(51, QByteArrayLiteral("%PDF-1.4 antigo"));
    ConsultarBoletoPlugBoleto(*solicitacao({51}), QStringLiteral("GESTAO_VENDAS"), QStringLiteral("E-DOC"), QString());
    EXPECT_EQ(logs(51), 1);
}

TEST_F(ConsultaFixture, BoletoEmFalhaParaAntesDoDownload)
{
    // The HTTP status is 200, so the failure has to be read from "situacao" in the body. Two
    // messages are acknowledged before Abort ends the consultation, ahead of the wait and the
    // download.
    servico.setPrintAnswer(resposta(R"({"_status":"erro","_dados":{"situacao":"FALHA"}})"));
    ui.acknowledge(QStringLiteral("Atenção! Boleto em situação de Falha"));
    ui.acknowledge();
    EXPECT_THROW(ConsultarBoletoPlugBoleto(*solicitacao({51}), QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QString()),
                 ui::Abort);
    EXPECT_EQ(logs(51), 0);
    EXPECT_EQ(ui.slept(), 0);
    EXPECT_TRUE(ui.scriptDone());
}

TEST_F(ConsultaFixture, DownloadQueNaoEPdfNaoGuardaNada)
{
    // The download also answers 200, so the content itself must be checked; otherwise an error
    // page would be stored as the boleto.
    servico.setDownloadAnswer(resposta("<html>erro</html>"));
    EXPECT_THROW(ConsultarBoletoPlugBoleto(*solicitacao({51}), QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QString()),
                 std::runtime_error);
    EXPECT_EQ(logs(51), 0);
}

TEST_F(ConsultaFixture, ListaDeDadosVaziaNaoPedeNada)
{
    tituloRegistro(52, QStringLiteral("000052"), {{"ID_INTEGRACAO_PLUGBOLETO", "PB-SUMIU"}});
    // An id the service does not know is no exception: the user is told, nothing is asked to be
    // printed, and the call returns normally.
    ui.acknowledge(QStringLiteral("O boleto PB-SUMIU não foi encontrado no serviço de boletos."));
    ConsultarBoletoPlugBoleto(*solicitacao({52}), QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QString());
    EXPECT_EQ(pedidos("POST", fakes::FakeRegistroBoleto::PathImpressao), 0);
    EXPECT_EQ(logs(52), 0);
    EXPECT_TRUE(ui.scriptDone());
}

// An id holding a path reaches neither the file name nor the address raw.
TEST_F(ConsultaFixture, IdComCaminhoNaoViraArquivo)
{
    tituloRegistro(52, QStringLiteral("000052"), {{"ID_INTEGRACAO_PLUGBOLETO", "../x"}});
    servico.addBoleto({QStringLiteral("../x"), QStringLiteral("000052"), QStringLiteral("04567"), QStringLiteral("REGISTRADO"), {}, {}});

    ConsultarBoletoPlugBoleto(*solicitacao({52}), QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QString());

    // Each dot and slash of "../x" becomes a hyphen, giving "---x".
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOME_ARQUIVO FROM ZORVA_FIN.TITULO_RECEBER_BOLETO")).toString(),
              QStringLiteral("pb_18-12-2026_---x.pdf"));
    // In the address the slash is percent-encoded; the dots may stay, as without a raw slash they
    // form no path step.
    EXPECT_EQ(servico.requests().first().target, QByteArray("/api/v1/boletos?IdIntegracao=..%2Fx"));
}

// Same starting data as ConsultaFixture, but as a plain object, so that a loop can build a fresh
// database and service for each write it breaks.
class CenarioConsulta : public CenarioRegistro {
public:
    CenarioConsulta()
    {
        tituloRegistro(51, QStringLiteral("000051"), {{"ID_INTEGRACAO_PLUGBOLETO", "PB000051"}});
        servico.addBoleto({QStringLiteral("PB000051"), QStringLiteral("000051"), QStringLiteral("04567"), QStringLiteral("REGISTRADO"), {}, {}});
    }
    void consulta() { ConsultarBoletoPlugBoleto(*solicitacao({51}), QStringLiteral("FINANCEIRO"), QStringLiteral("TITULOS_RECEBER"), QString()); }
    // What the consultation stores, without the clock's columns.
    QString estado()
    {
        // The count comes first so that a duplicate row changes the text; with a single row each
        // MAX is simply that row's value.
        return db.scalar(QStringLiteral("SELECT COUNT(*) || '/' || MAX(NOME_ARQUIVO) || '/' || MAX(ORIGEM) || '/' || MAX(VALOR_BOLETO) || '/' || "
                                        "MAX(LENGTH(BOLETO_IMPRESSO)) FROM ZORVA_FIN.TITULO_RECEBER_BOLETO"))
            .toString();
    }
};

// At each write of the logged PDF: nothing stored, the user told once; the retry stores what an
// undisturbed consultation stores and registers nothing.
TEST(FalhasDaConsulta, CadaEscritaDoPdfERetentativa)
{
    QString esperado;
    int escritas = 0;
    {
        CenarioConsulta c;
        test::FaultInjector contagem(c.db.connection());
        c.consulta();
        escritas = contagem.writes();
        // The undisturbed run gives both the number of writes and the state that every retry must
        // reach.
        esperado = c.estado();
    }
    ASSERT_GE(escritas, 1);
    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        CenarioConsulta c;
        const test::Snapshot antes = test::snapshot(c.db.connection());
        test::FaultInjector falhas(c.db.connection());
        falhas.failAt(ponto);
        // The user sees the injected fault's own text, and the consultation returns instead of
        // throwing.
        c.ui.acknowledge(test::FaultInjector::message());
        c.consulta();
        ASSERT_TRUE(falhas.fired());
        EXPECT_TRUE(test::diff(antes, test::snapshot(c.db.connection())).isEmpty());
        EXPECT_TRUE(c.ui.scriptDone()) << "told once";

        falhas.clear();
        c.consulta();
        EXPECT_EQ(c.estado(), esperado);
        EXPECT_EQ(c.pedidos("POST", fakes::FakeRegistroBoleto::PathLote), 0);
    }
}

TEST_F(ConsultaFixture, LoteDeImpressaoBaixaUmPdfEAbre)
{
    tituloRegistro(52, QStringLiteral("000052"), {{"ID_INTEGRACAO_PLUGBOLETO", "PB000052"}});
    servico.addBoleto({QStringLiteral("PB000052"), QStringLiteral("000052"), QStringLiteral("04567"), QStringLiteral("REGISTRADO"), {}, {}});

    const QString arquivo = ImprimirBoletosPlugBoleto(*solicitacao({51, 52}), QStringLiteral("Open"), nullptr, QString());

    ASSERT_EQ(servico.lots().size(), 1);
    EXPECT_EQ(servico.lots().first().join(QLatin1Char(',')), QStringLiteral("PB000051,PB000052"));
    // Both ids go in one consultation, separated by a comma, and in the order of the titles.
    EXPECT_EQ(servico.requests().first().target, QByteArray("/api/v1/boletos?IdIntegracao=PB000051,PB000052"));
    EXPECT_EQ(ui.slept(), 6000);
    // Joining the opened files catches a second one: the text equals the returned path only if
    // exactly that file was opened.
    ASSERT_EQ(ui.opened().join(QLatin1Char('|')), arquivo);
    EXPECT_TRUE(entregue(arquivo).pastaPrivada) << arquivo.toStdString();
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // One PDF holds both boletos, in the order they were asked for.
    EXPECT_EQ(pdf.readAll(), fakes::FakeRegistroBoleto::lotPdf({QStringLiteral("PB000051"), QStringLiteral("PB000052")}));
    // Needs the qpdf program on the machine running the tests; it checks the structure of the file
    // as written to disk.
    EXPECT_EQ(rodar(QStringLiteral("qpdf"), {QStringLiteral("--check"), arquivo}).contains(QStringLiteral("No syntax or stream encoding errors")),
              true);
}

// Each case breaks one step. A consultation status of 200 keeps the fake's normal answer, and so
// does an empty respostaPedido for the print request.
struct CasoLote {
    const char* nome;
    int statusConsulta;
    QByteArray respostaPedido;
};

class ErrosDoLote : public ConsultaFixture, public ::testing::WithParamInterface<CasoLote> {};

TEST_P(ErrosDoLote, AvisaENaoImprime)
{
    const CasoLote& caso = GetParam();
    if (caso.statusConsulta != 200)
        servico.handle(fakes::FakeRegistroBoleto::PathConsulta, [s = caso.statusConsulta](const fakes::FakeRequest&) {
            return resposta("{}", s);
        });
    if (!caso.respostaPedido.isEmpty())
        servico.setPrintAnswer(resposta(caso.respostaPedido));
    ui.acknowledge(QStringLiteral("Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. "));

    EXPECT_THROW(ImprimirBoletosPlugBoleto(*solicitacao({51}), QStringLiteral("Print"), nullptr, QString()), ui::Abort);

    // Nothing reaches the printer, and the zero below shows the lot stopped before waiting for the
    // PDF.
    EXPECT_TRUE(ui.printed().isEmpty());
    EXPECT_EQ(ui.slept(), 0);
    EXPECT_TRUE(ui.scriptDone());
}

// The first two fail at the consultation; the third passes it and fails on the "situacao" of the
// print answer, which arrives with status 200. All three give the user the same message.
INSTANTIATE_TEST_SUITE_P(Casos, ErrosDoLote,
                         ::testing::Values(CasoLote{"Consulta404", 404, {}}, CasoLote{"Consulta500", 500, {}},
                                           CasoLote{"PedidoEmFalha", 200, R"({"_dados":{"situacao":"FALHA"}})"}),
                         test::CaseName());

struct CasoEscape {
    const char* nome;
    const char* texto;
    const char* esperado;
};

class Escapes : public ::testing::TestWithParam<CasoEscape> {};

TEST_P(Escapes, ViramOCaractereInteiro)
{
    // The case texts hold accents and an emoji as UTF-8, so both sides are converted with
    // fromUtf8.
    EXPECT_EQ(TFMXUtils::ReplaceHexToString(QString::fromUtf8(GetParam().texto)), QString::fromUtf8(GetParam().esperado));
}

// The doubled backslash is C++ quoting: the function receives a single one. D83D and DE00 are two
// halves of one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Escapes without four hex
// digits, and half a pair on its own, must come back unchanged.
INSTANTIATE_TEST_SUITE_P(Casos, Escapes,
                         ::testing::Values(CasoEscape{"EAgudo", "caf\\u00e9", "café"}, CasoEscape{"Euro", "\\u20ac 10", "€ 10"},
                                           CasoEscape{"ParSubstituto", "\\ud83d\\ude00", "😀"},
                                           CasoEscape{"EscapeIncompleto", "\\u00 e \\uZZZZ", "\\u00 e \\uZZZZ"},
                                           CasoEscape{"SubstitutoSozinho", "\\udc00", "\\udc00"}),
                         test::CaseName());

TEST(TextosPlugBoleto, RemoveAcentoEAAgudoDoMapa)
{
    // The euro sign has no unaccented letter to fall back on, so it turns into a question mark.
    EXPECT_EQ(TFMXUtils::RemoveAcento(QStringLiteral("Ação Çé €")), QStringLiteral("Acao Ce ?"));
    EXPECT_EQ(TFMXUtils::HexToString(QStringLiteral("00E9")), QStringLiteral("é"));
    // Slash, backslash and dot are each replaced by one hyphen, so the two dots give two and the
    // length stays the same.
    EXPECT_EQ(IdParaNomeArquivo(QStringLiteral("a/b\\c..d")), QStringLiteral("a-b-c--d"));
}

} // namespace
} // namespace zorva::boleto_test
