// The requests of the manager catalogue as the server receives them: path, query, headers, Cookie
// and body byte for byte, for every operation the CT-e road uses; the mends on what user or stored
// text can do to a request; time-outs, HTTP errors, TLS.
#include "edoc/manager/DocumentoTX2.h"
#include "edoc/manager/ManagerEDoc.h"
#include "RespostaFake.h"
#include "fakes/FakeManager.h"

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

using fakes::FakeManager;

const QString kChave = QStringLiteral("42250111222333000181570010000001231000001234");

ParametrosManager parametros(const fakes::FakeServer& server)
{
    ParametrosManager p;
    p.host = QStringLiteral("127.0.0.1");
    p.porta = QString::number(server.port());
    p.grupo = QStringLiteral("MATRIZ");
    p.usuario = QStringLiteral("transmissor");
    p.senha = QStringLiteral("s3nh@");
    p.delimitador = QStringLiteral("|");
    p.cnpj = QStringLiteral("11222333000181");
    return p;
}

struct CasoRequisicao {
    const char* nome;
    std::function<RequisicaoManager()> requisicao;
    QByteArray metodo;
    QByteArray alvo;
    QByteArray corpo;
};

void PrintTo(const CasoRequisicao& c, std::ostream* os) { *os << c.nome; }

class RequisicaoDoCatalogo : public testing::TestWithParam<CasoRequisicao> {};

TEST_P(RequisicaoDoCatalogo, ChegaAoServidorExatamenteComoDefinida)
{
    FakeManager manager;
    ManagerEDoc cliente;
    cliente.configurar(parametros(manager));
    const CasoRequisicao& caso = GetParam();

    cliente.executar(caso.requisicao());

    const fakes::FakeRequest r = manager.lastRequest();
    EXPECT_EQ(r.method, caso.metodo);
    EXPECT_EQ(r.target, caso.alvo);
    EXPECT_EQ(r.body, caso.corpo);
    EXPECT_EQ(r.header("Cookie"),
              "ManagerAPIWeb=cnpj=11222333000181&grupo=MATRIZ&usuario=transmissor&senha=s3nh@;");
    EXPECT_EQ(r.header("Content-Encoding"), "UFT-8");
    EXPECT_EQ(r.header("Content-Language"), "pt-br");
    EXPECT_EQ(r.header("Accept"), "*/*");
    EXPECT_EQ(r.header("Content-Type"),
              caso.metodo == "POST" ? QByteArray("application/x-www-form-urlencoded") : QByteArray("text/html"));
}

INSTANTIATE_TEST_SUITE_P(
    CaminhoDoCTe, RequisicaoDoCatalogo,
    testing::Values(
        CasoRequisicao{"envia", [] { return CatalogoManager::envia(TipoDocumentoManager::CTe, urlEncodeTX2(QStringLiteral("Formato=tx2\r\nincluirCTe\r\nxObs_87=a b&ç\r\n"))); },
                       "POST", "/ManagerAPIWeb/cte/envia",
                       "arquivo=Formato%3Dtx2%0D%0AincluirCTe%0D%0AxObs_87%3Da+b%26%C3%A7%0D%0A"},
        CasoRequisicao{"consultaLote", [] { return CatalogoManager::consultaLoteCTe(QStringLiteral("57")); }, "GET",
                       "/ManagerAPIWeb/cte/consulta?Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,emailtomador,"
                       "dtCancelamento,dtAutorizacao,nct,serie,nprotcanc,xmlcteautorizado&Visao=TspdCTe&Filtro=lote=57",
                       ""},
        CasoRequisicao{"consultaPorChave", [] { return CatalogoManager::consultaCTePorChave(kChave); }, "GET",
                       "/ManagerAPIWeb/cte/consulta?limite=1&Campos=nprotenvio,chave,cstat,motivo,situacao,envemail,"
                       "emailtomador,dtCancelamento,dtAutorizacao,numero,serie&Filtro=chave=" + kChave.toLatin1(),
                       ""},
        CasoRequisicao{"consultaXmlCancelamento", [] { return CatalogoManager::consultaXmlCancelamentoCTe(kChave); },
                       "GET",
                       "/ManagerAPIWeb/cte/consulta?limite=1&Campos=xmlctecancelamento&Visao=TspdCTe&Filtro=chave="
                           + kChave.toLatin1(),
                       ""},
        CasoRequisicao{"consultaXmlCancelamentoNFSe", [] { return CatalogoManager::consultaXmlCancelamentoNFSe(QStringLiteral("1001")); },
                       "GET",
                       "/ManagerAPIWeb/nfse/consulta?limite=1&Campos=xmlcancdestinatario&Visao=TspdNFSe&Filtro=idintegracao=1001",
                       ""},
        CasoRequisicao{"numeracaoAutomatica", [] { return CatalogoManager::configuracao(TipoDocumentoManager::CTe); },
                       "GET", "/ManagerAPIWeb/cte/modo?GetConfig=1", ""},
        CasoRequisicao{"status", [] { return CatalogoManager::status(TipoDocumentoManager::CTe); }, "GET",
                       "/ManagerAPIWeb/cte/status", ""},
        CasoRequisicao{"resolve", [] { return CatalogoManager::resolve(TipoDocumentoManager::CTe, kChave); }, "POST",
                       "/ManagerAPIWeb/cte/resolve", "chaveNota=" + kChave.toLatin1()},
        CasoRequisicao{"descarta", [] { return CatalogoManager::descarta(TipoDocumentoManager::CTe, kChave); }, "POST",
                       "/ManagerAPIWeb/cte/descarta", "chaveNota=" + kChave.toLatin1()},
        CasoRequisicao{"cancela", [] {
                           return CatalogoManager::cancelaCTe(kChave, QStringLiteral("Erro de digitação"),
                                                              QStringLiteral("-03:00"), QStringLiteral("11222333000181"),
                                                              QStringLiteral("MATRIZ"));
                       },
                       "POST", "/ManagerAPIWeb/cte/cancela",
                       "ChaveNota=" + kChave.toLatin1()
                           + "&Justificativa=Erro+de+digita%C3%A7%C3%A3o&fuso=-03%3A00&CNPJ=11222333000181&Grupo=MATRIZ"},
        CasoRequisicao{"xml", [] { return CatalogoManager::xml(TipoDocumentoManager::CTe, kChave); }, "GET",
                       "/ManagerAPIWeb/cte/xml?ChaveNota=" + kChave.toLatin1(), ""},
        CasoRequisicao{"xmlDoGrupo", [] { return CatalogoManager::xmlCTe(QStringLiteral("MATRIZ"), QStringLiteral("11222333000181"), kChave); },
                       "GET", "/ManagerAPIWeb/cte/xml?Grupo=MATRIZ&CNPJ=11222333000181&chavenota=" + kChave.toLatin1(), ""},
        CasoRequisicao{"imprime", [] { return CatalogoManager::imprimeCTe(kChave); }, "GET",
                       "/ManagerAPIWeb/cte/imprime?ChaveNota=" + kChave.toLatin1()
                           + "&Url=2&Impressora=&ModoImpressao=impressora&quantidade=1",
                       ""},
        CasoRequisicao{"email", [] {
                           CatalogoManager::EmailDocumento e;
                           e.destinatario = QStringLiteral("a@b.com.br,c@d.com");
                           e.chave = kChave;
                           e.assunto = QStringLiteral("NOTA FISCAL ELETRÔNICA : 123");
                           e.texto = QStringLiteral("Segue o XML & o PDF");
                           e.anexaPDF = QStringLiteral("1");
                           return CatalogoManager::email(TipoDocumentoManager::NFe, e);
                       },
                       "POST", "/ManagerAPIWeb/nfe/email",
                       // The field list with its empty copies, encoded whole as one line.
                       urlEncodeTX2(QStringLiteral("EmailDestinatario=a@b.com.br,c@d.com\r\nChaveNota=") + kChave
                                    + QStringLiteral("\r\nEmailCCo=\r\nEmailCC=\r\nAssunto=NOTA FISCAL ELETRÔNICA : 123\r\n"
                                                     "Texto=Segue o XML & o PDF\r\nAnexaPDF=1\r\n"))},
        CasoRequisicao{"emailCupom", [] {
                           return CatalogoManager::emailCupom(TipoDocumentoManager::NFCe, QStringLiteral("a@b.com.br;c@d.com"), kChave);
                       },
                       "POST", "/ManagerAPIWeb/nfce/email",
                       urlEncodeTX2(QStringLiteral("EmailDestinatario=a@b.com.br;c@d.com\r\nChaveNota=") + kChave + QStringLiteral("\r\n"))}),
    [](const testing::TestParamInfo<CasoRequisicao>& info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    OutrosDocumentos, RequisicaoDoCatalogo,
    testing::Values(
        CasoRequisicao{"nfceOrdenada", [] { return CatalogoManager::consultaNFeXmlPorChave(TipoDocumentoManager::NFCe, kChave, true); },
                       "GET",
                       "/ManagerAPIWeb/nfce/consulta?&Campos=nprotenvio,chave,cstat,xmotivo,situacao,envemail,email,"
                       "dtCancelamento,dtAutorizacao,nnf,serie,nprotcanc,xmldestinatario&Visao=TspdNFCe&Filtro=chave="
                           + kChave.toLatin1() + "&Ordem=handle%20desc",
                       ""},
        CasoRequisicao{"nfseRps", [] { return CatalogoManager::consultaNFSePorRps(QStringLiteral("11222333000181"), QStringLiteral("15"), QStringLiteral("A1")); },
                       "GET",
                       "/ManagerAPIWeb/nfse/consulta?Campos=nprotocolo,idintegracao,motivo,situacao,envemail,email,"
                       "dtCancelamento,dtAutorizacao,nrps,serie,nprotcanc&Visao=TspdNFSe&Filtro=cnpj=11222333000181+and+nrps=15+and+serie=A1",
                       ""},
        CasoRequisicao{"inutilizaNFe", [] {
                           CatalogoManager::Inutilizacao i{QStringLiteral("G"), QStringLiteral("11222333000181"), QStringLiteral("25"),
                                                           QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12"),
                                                           QStringLiteral("Falha & salto")};
                           return CatalogoManager::inutiliza(TipoDocumentoManager::NFe, i);
                       },
                       "POST", "/ManagerAPIWeb/nfe/inutiliza",
                       "Grupo=G&CNPJ=11222333000181&Ano=25&Serie=1&NFIni=10&NFFin=12&Justificativa=Falha+%26+salto"},
        CasoRequisicao{"encerraMDFe", [] {
                           return CatalogoManager::encerraMDFe({kChave, QStringLiteral("2025-01-31T10:00:00-03:00"), QStringLiteral("9")},
                                                               QStringLiteral("2025-01-31"), QStringLiteral("42"), QStringLiteral("4202404"));
                       },
                       "POST", "/ManagerAPIWeb/mdfe/encerra",
                       "ChaveNota=" + kChave.toLatin1()
                           + "&DHEvento=2025-01-31T10%3A00%3A00-03%3A00&NumProtocolo=9&SequenciaEvento=1"
                             "&DataEncerramento=2025-01-31&CodUfEncerramento=42&CodMunicipioEncerramento=4202404"},
        CasoRequisicao{"printmanager", [] {
                           return CatalogoManager::printmanager(TipoDocumentoManager::NFCe, kChave, QStringLiteral("11222333000181"), QStringLiteral("G"));
                       },
                       "POST", "/ManagerAPIWeb/printmanager",
                       "chave=" + kChave.toLatin1() + "&Visao=TspdNFCe&sincronizadopm=0&cnpj=11222333000181&grupo=G"}),
    [](const testing::TestParamInfo<CasoRequisicao>& info) { return std::string(info.param.nome); });

// Text typed by a user or stored in a setting can no longer add or corrupt fields.
TEST(ValoresCodificados, CaracteresReservadosNaoCriamCampos)
{
    FakeManager manager;
    ManagerEDoc cliente;
    ParametrosManager p = parametros(manager);
    p.grupo = QStringLiteral("A&grupo=B");
    p.senha = QStringLiteral("x;y=%+z");
    cliente.configurar(p);

    cliente.executar(CatalogoManager::cancelaCTe(kChave, QStringLiteral("preço 10% & fuso=+1; fim"),
                                                 QStringLiteral("-03:00"), p.cnpj, p.grupo));

    // The fake's server library decodes header values, so the Cookie's bytes are checked at the source.
    EXPECT_EQ(ManagerEDoc::linhaCookie(p),
              "ManagerAPIWeb=cnpj=11222333000181&grupo=A%26grupo%3DB&usuario=transmissor&senha=x%3By%3D%25+z;");
    const fakes::FakeRequest r = manager.lastRequest();
    EXPECT_EQ(r.body, "ChaveNota=" + kChave.toLatin1()
                          + "&Justificativa=pre%C3%A7o+10%25+%26+fuso%3D%2B1%3B+fim&fuso=-03%3A00"
                            "&CNPJ=11222333000181&Grupo=A%26grupo%3DB");
}

// A server compares the Cookie's values as they stand: ordinary passwords go as typed; only what a
// cookie value cannot hold, or what would split its fields, is encoded.
TEST(Cookie, ValoresCodificados)
{
    struct Caso {
        const char* senha;
        const char* enviada;
    };
    const Caso casos[] = {
        {"s3nh@", "s3nh@"},
        {"p@ss!", "p@ss!"},
        {"a+b*c(d)~e", "a+b*c(d)~e"},
        {"<x>[y]{z}?/:", "<x>[y]{z}?/:"},
        {"dois espaços", "dois%20espa%C3%A7os"},
        {"a;b,c\"d\\e", "a%3Bb%2Cc%22d%5Ce"},
        {"100%&k=v", "100%25%26k%3Dv"},
        {"tab\there", "tab%09here"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.senha);
        ParametrosManager p;
        p.cnpj = QStringLiteral("11222333000181");
        p.grupo = QStringLiteral("MATRIZ");
        p.usuario = QStringLiteral("transmissor");
        p.senha = QString::fromUtf8(caso.senha);
        EXPECT_EQ(ManagerEDoc::linhaCookie(p),
                  "ManagerAPIWeb=cnpj=11222333000181&grupo=MATRIZ&usuario=transmissor&senha=" + QByteArray(caso.enviada) + ";");
    }
}

TEST(ServerURL, HostComEsquemaEPorta)
{
    ManagerEDoc cliente;
    ParametrosManager p;
    p.porta = QStringLiteral("8080");
    p.host = QStringLiteral("manager.local");
    cliente.configurar(p);
    EXPECT_EQ(cliente.ServerURL(), QStringLiteral("http://manager.local:8080"));
    p.host = QStringLiteral("https://manager.local/");
    cliente.configurar(p);
    EXPECT_EQ(cliente.ServerURL(), QStringLiteral("https://manager.local:8080"));
    p.host = QStringLiteral("ftp://manager.local");
    EXPECT_THROW(cliente.configurar(p), ErroManager);
}

TEST(Https, CertificadoConferidoEmTLS)
{
    FakeManager manager(fakes::FakeServer::Protocol::Https);
    ManagerEDoc cliente;
    ParametrosManager p = parametros(manager);
    p.host = QStringLiteral("https://127.0.0.1");
    cliente.configurar(p);

    EXPECT_THROW(cliente.executar(CatalogoManager::status(TipoDocumentoManager::CTe)), ErroManager)
        << "a certificate nobody trusts is refused";
    cliente.setCaFile(manager.caFile());
    EXPECT_NO_THROW(cliente.executar(CatalogoManager::status(TipoDocumentoManager::CTe)));
}

// What can go wrong on the wire: each gives an ErroManager whose text names the path and never the
// Cookie or the password.
struct CasoFalha {
    const char* nome;
    std::function<void(FakeManager&)> preparar;
    const char* trecho;
};
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class FalhaDeTransporte : public testing::TestWithParam<CasoFalha> {};

TEST_P(FalhaDeTransporte, ViraErroSemSegredos)
{
    FakeManager manager;
    GetParam().preparar(manager);
    ManagerEDoc cliente;
    cliente.configurar(parametros(manager));
    cliente.cliente().setReadTimeout(300);
    try {
        cliente.executar(CatalogoManager::consultaCTePorChave(kChave));
        FAIL() << "no error";
    } catch (const ErroManager& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("/ManagerAPIWeb/cte/consulta"))) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(QLatin1String(GetParam().trecho))) << e.texto().toStdString();
        EXPECT_FALSE(e.texto().contains(QStringLiteral("s3nh"))) << e.texto().toStdString();
        EXPECT_FALSE(e.texto().contains(QStringLiteral("ManagerAPIWeb="))) << e.texto().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transporte, FalhaDeTransporte,
    testing::Values(
        CasoFalha{"erroHttp", [](FakeManager& m) { m.inject("cte", "consulta", respostaFake("erro interno", 500)); }, "500"},
        CasoFalha{"semResposta", [](FakeManager& m) { m.inject("cte", "consulta", respostaFake("", 200, 3000)); }, "Manager eDoc"},
        CasoFalha{"conexaoCortada", [](FakeManager& m) { m.inject("cte", "consulta", respostaFake(QByteArray(4000, 'x'), 200, 0, true)); }, "Manager eDoc"}),
    [](const testing::TestParamInfo<CasoFalha>& info) { return std::string(info.param.nome); });

TEST(Exception, ClasseEMensagemSeparadas)
{
    EXPECT_EQ(textoExcecao(QStringLiteral("EXCEPTION|EspdManCTeHandleNotFoundException|Handle não encontrado"),
                           QStringLiteral("|")),
              QStringLiteral("EspdManCTeHandleNotFoundException Handle não encontrado"));
    EXPECT_EQ(textoExcecao(QStringLiteral("exception sem delimitador"), QStringLiteral("|")),
              QStringLiteral(" exception sem delimitador"));
    EXPECT_TRUE(contemExcecao(QStringLiteral("erro: Exception")));
    EXPECT_FALSE(contemExcecao(QStringLiteral("Autorizado")));
}

TEST(Configuracao, ValorPorNomeSemDiferencaDeCaixa)
{
    const QString resposta = QStringLiteral("MODOOPERACAO=NORMAL\r\nnumeroautomatico=1\r\nAMBIENTE=2");
    EXPECT_EQ(valorConfiguracaoManager(resposta, QStringLiteral("NumeroAutomatico")), QStringLiteral("1"));
    EXPECT_EQ(valorConfiguracaoManager(resposta, QStringLiteral("Outro")), QString());
}

} // namespace
} // namespace zorva::edoc_test
