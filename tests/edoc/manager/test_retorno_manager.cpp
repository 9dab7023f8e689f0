// The consult answer of the manager: one line to a TRetornoManager (fields by position, state word
// to letter, the overrides that leave the outcome open, contingency, the XML cut), the CT-e result
// line of the log, and the check of a whole answer before any line of it is used.
#include "edoc/manager/RetornoManager.h"
#include "main/CaseName.h"

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

const QString kChaveCTe = QStringLiteral("42250111222333000181570010000001231000001234");
// An NF-e key whose emission-type digit (position 35) is 4, EPEC.
const QString kChaveNFeEpec = QStringLiteral("42250111222333000181550010000004564000004567");

QString descricao(const QString& letra)
{
    return QStringLiteral("desc ") + letra;
}

LeitorRetornoManager leitor(PaginaRetorno pagina = PaginaRetorno::CTe)
{
    return LeitorRetornoManager(QStringLiteral("|"), pagina, descricao);
}

QString linha(const QString& chave, const QString& cstat, const QString& motivo, const QString& situacao)
{
    return QStringLiteral("141250000012345|") + chave + QLatin1Char('|') + cstat + QLatin1Char('|') + motivo
           + QLatin1Char('|') + situacao + QStringLiteral("|S|a@b.com|||123|1|");
}

struct CasoSituacao {
    const char* nome;
    QString chave;
    QString cstat;
    QString motivo;
    QString palavra;
    QString letra;
};
void PrintTo(const CasoSituacao& c, std::ostream* os) { *os << c.nome; }

class SituacaoDaLinha : public testing::TestWithParam<CasoSituacao> {};

TEST_P(SituacaoDaLinha, PalavraDoServidorViraLetra)
{
    const CasoSituacao& c = GetParam();
    const TRetornoManager r = leitor().interpretarRetornoManager(linha(c.chave, c.cstat, c.motivo, c.palavra), 7);
    EXPECT_EQ(r.situacao, c.letra);
    EXPECT_EQ(r.descricaoSituacao, c.letra.isEmpty() ? QString() : descricao(c.letra));
}

INSTANTIATE_TEST_SUITE_P(
    Mapa, SituacaoDaLinha,
    testing::Values(
        CasoSituacao{"autorizada", kChaveCTe, "100", "Autorizado o uso do CT-e", "AUTORIZADA", "A"},
        CasoSituacao{"autorizadaMinuscula", kChaveCTe, "100", "Autorizado o uso do CT-e", "autorizada", "A"},
        CasoSituacao{"cancelada", kChaveCTe, "135", "Evento registrado", "CANCELADA", "C"},
        CasoSituacao{"denegada", kChaveCTe, "301", "Uso denegado", "DENEGADA", "G"},
        CasoSituacao{"encerrada", kChaveCTe, "135", "Encerramento", "ENCERRADA", "E"},
        CasoSituacao{"rejeitada", kChaveCTe, "204", "Rejeicao: CFOP invalido", "REJEITADA", "D"},
        CasoSituacao{"rejeitadaJaAutorizado", kChaveCTe, "539", "Rejeicao: CT-e ja AUTORIZADO", "REJEITADA", "P"},
        CasoSituacao{"rejeitadaDuplicidade", kChaveCTe, "204", "Rejeicao: duplicidade de CT-e", "Rejeitada", "P"},
        CasoSituacao{"autorizadaDuplicidade", kChaveCTe, "204", "Duplicidade de NF-e", "AUTORIZADA", "P"},
        CasoSituacao{"indevido", kChaveCTe, "999", "Uso Indevido", "DENEGADA", "P"},
        CasoSituacao{"existeAutorizado", kChaveCTe, "999", "Existe CT-e ja autorizado com este numero", "REJEITADA", "P"},
        CasoSituacao{"loteEmProcessamento", kChaveCTe, "105", "Lote em processamento", "ENVIADA", "P"},
        CasoSituacao{"rejeitadaEpecNFe", kChaveNFeEpec, "204", "Rejeicao", "REJEITADA", "P"},
        CasoSituacao{"rejeitadaChaveCTeEmissao4", QStringLiteral("42250111222333000181570010000001234000001234"), "204", "Rejeicao", "REJEITADA", "D"},
        CasoSituacao{"inutilizada", kChaveCTe, "102", "Inutilizacao homologada", "INUTILIZADA", "D"},
        CasoSituacao{"inutilizadaAutorizado", kChaveCTe, "102", "numero AUTORIZADO", "INUTILIZADA", "INUTILIZADA"},
        CasoSituacao{"registradaFica", kChaveCTe, "", "", "REGISTRADA", "REGISTRADA"},
        CasoSituacao{"vazia", kChaveCTe, "", "", "", ""}),
    [](const testing::TestParamInfo<CasoSituacao>& info) { return std::string(info.param.nome); });

TEST(Divisao, CamposPorPosicaoEDadosDaChave)
{
    const QString xml = QStringLiteral("<cteProc versao=\"4.00\"><CTe/></cteProc>");
    const TRetornoManager r = leitor().interpretarRetornoManager(
        QStringLiteral("141250000012345|") + kChaveCTe
            + QStringLiteral("|100|Autorizado o uso do CT-e|AUTORIZADA|S|a@b.com|01/02/2025 10:00:00|"
                             "31/01/2025 09:30:15|123|1|PC1|<![CDATA[")
            + xml + QStringLiteral("]]>"),
        42);
    EXPECT_EQ(r.id_documento, 42);
    EXPECT_EQ(r.protocolo, QStringLiteral("141250000012345"));
    EXPECT_EQ(r.chaveAcesso, kChaveCTe);
    EXPECT_EQ(r.digitoChaveAcesso, QStringLiteral("4"));
    EXPECT_EQ(r.formaEmissao, QStringLiteral("1"));
    EXPECT_EQ(r.modeloDocumento, QStringLiteral("57"));
    EXPECT_EQ(r.codigoRetorno, QStringLiteral("100"));
    EXPECT_EQ(r.descricaoRetorno, QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_EQ(r.eMailEnviado, QStringLiteral("S"));
    EXPECT_EQ(r.destinatariosEmail, QStringLiteral("a@b.com"));
    EXPECT_EQ(r.dataCancelamento, QStringLiteral("01/02/2025 10:00:00"));
    EXPECT_EQ(r.dataAutorizacao, QStringLiteral("31/01/2025 09:30:15"));
    EXPECT_EQ(r.numero_documento, QStringLiteral("123"));
    EXPECT_EQ(r.serie_documento, QStringLiteral("1"));
    EXPECT_EQ(r.protocoloCancelamento, QStringLiteral("PC1"));
    EXPECT_EQ(r.xmlDestinatario, xml);
    EXPECT_FALSE(r.EPEC);
}

TEST(Divisao, XmlSemFechamentoFicaVazioEConsultaPorChaveTerminaNaSerie)
{
    TRetornoManager r = leitor().interpretarRetornoManager(
        QStringLiteral("1|") + kChaveCTe + QStringLiteral("|100|ok|AUTORIZADA|S||||123|1|PC|<![CDATA[<cteProc>cortado"), 1);
    EXPECT_EQ(r.xmlDestinatario, QString());
    r = leitor().interpretarRetornoManager(QStringLiteral("1|") + kChaveCTe + QStringLiteral("|100|ok|AUTORIZADA|S||||123|1"), 1);
    EXPECT_EQ(r.serie_documento, QStringLiteral("1"));
    EXPECT_EQ(r.protocoloCancelamento, QString());
    EXPECT_EQ(r.xmlDestinatario, QString());
}

TEST(Divisao, PaginaMDFeLeEncerramentoENFSeDescreveComAPropriaPalavra)
{
    const QString l = QStringLiteral("1|") + kChaveCTe + QStringLiteral("|135|ok|ENCERRADA|S||||9|1|PC|02/02/2025 08:00:00|PE1");
    const TRetornoManager mdfe = leitor(PaginaRetorno::MDFe).interpretarRetornoManager(l, 1);
    EXPECT_EQ(mdfe.dataEncerramento, QStringLiteral("02/02/2025 08:00:00"));
    EXPECT_EQ(mdfe.protocoloEncerramento, QStringLiteral("PE1"));
    EXPECT_EQ(leitor(PaginaRetorno::NFSe).interpretarRetornoManager(l, 1).descricaoSituacao, QStringLiteral("E"));
}

TEST(Divisao, LinhaSemDelimitadorNaoTemCampos)
{
    const TRetornoManager r = leitor().interpretarRetornoManager(QStringLiteral("Erro qualquer do servidor"), 3);
    EXPECT_EQ(r.protocolo, QString());
    EXPECT_EQ(r.situacao, QString());
    EXPECT_EQ(r.descricaoSituacao, QString());
}

TEST(Divisao, FalhaDaDescricaoLevaOPrefixo)
{
    LeitorRetornoManager l(QStringLiteral("|"), PaginaRetorno::CTe,
                           [](const QString&) -> QString { throw std::runtime_error("ORA-00942"); });
    try {
        l.interpretarRetornoManager(linha(kChaveCTe, "100", "ok", "AUTORIZADA"), 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \nORA-00942"));
    }
}

struct CasoContingencia {
    const char* nome;
    QString modo;
    QString motivo;
    QString palavra;
    QString codigo;
    QString descricaoRetorno;
};
void PrintTo(const CasoContingencia& c, std::ostream* os) { *os << c.nome; }

class Contingencia : public testing::TestWithParam<CasoContingencia> {};

TEST_P(Contingencia, RespostaDeContingenciaFicaEmProcessamento)
{
    const CasoContingencia& c = GetParam();
    const TRetornoManager r =
        leitor().processarRetornoManager(9, kChaveCTe, false, c.modo, linha(kChaveCTe, "124", c.motivo, c.palavra));
    EXPECT_EQ(r.codigoRetorno, c.codigo);
    EXPECT_EQ(r.situacao, QStringLiteral("P"));
    EXPECT_EQ(r.descricaoSituacao, QStringLiteral("Processamento"));
    EXPECT_EQ(r.descricaoRetorno, c.descricaoRetorno);
    EXPECT_EQ(r.descricaoFormaEmissao, c.modo);
    EXPECT_EQ(r.id_documento, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Modos, Contingencia,
    testing::Values(
        CasoContingencia{"fsda", "FS-DA", "Registrada 999", "REGISTRADA", "999", "NFe emitida em Contingência FS-DA"},
        CasoContingencia{"contingencia", "CONTINGENCIA", "ok", "REGISTRADA", "999", "MDFe emitido em Contingência"},
        CasoContingencia{"dpec", "DPEC", "DPEC recebido", "ENVIADA", "124", "NFe emitida em Contingência DPEC"},
        CasoContingencia{"epecRecebido", "EPEC", "EPEC recebido", "ENVIADA", "124", "NFe emitida em Contingência EPEC"},
        CasoContingencia{"epecEnviado", "EPEC", "EPEC enviado", "ENVIADA", "124", "NFe emitida em Contingência EPEC"}),
    [](const testing::TestParamInfo<CasoContingencia>& info) { return std::string(info.param.nome); });

TEST(Processar, ModoSemReconhecimentoNaoMudaAResposta)
{
    const QString l = linha(kChaveCTe, "100", "Autorizado o uso", "AUTORIZADA");
    EXPECT_EQ(leitor().processarRetornoManager(1, kChaveCTe, false, QStringLiteral("EPEC"), l).situacao, QStringLiteral("A"));
    EXPECT_EQ(leitor().processarRetornoManager(1, kChaveCTe, false, QString(), l).codigoRetorno, QStringLiteral("100"));
}

TEST(Processar, CamposForaDaListaFicamVazios)
{
    const TRetornoManager r = leitor().processarRetornoManager(
        1, kChaveCTe, false, {}, linha(kChaveCTe, "100", "ok", "AUTORIZADA").replace(QStringLiteral("|123|1|"), QStringLiteral("|123|1|PC9")));
    EXPECT_EQ(r.numero_documento, QStringLiteral("123"));
    EXPECT_EQ(r.protocoloCancelamento, QString());
    EXPECT_EQ(r.modeloDocumento, QString());
    EXPECT_EQ(r.formaEmissao, QString());
}

TEST(Processar, Epec468GanhaAviso)
{
    const TRetornoManager r = leitor(PaginaRetorno::NFe)
                                  .processarRetornoManager(1, kChaveNFeEpec, false, {},
                                                           linha(kChaveNFeEpec, "468", "Rejeicao: EPEC pendente", "REJEITADA"));
    EXPECT_TRUE(r.EPEC);
    EXPECT_TRUE(r.descricaoRetorno.endsWith(QStringLiteral(
        "\nPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e Realize a Trasmissão da NFe Novamente.")));
}

TEST(Processar, ConsultarNovamenteLeOServidorEUsaALinhaSoParaContingencia)
{
    QString consultada;
    const TRetornoManager r = leitor().processarRetornoManager(
        5, kChaveCTe, true, QStringLiteral("FS-DA"), QStringLiteral("REGISTRADA 999"),
        [&](const QString& chave, double id) {
            consultada = chave;
            return leitor().interpretarRetornoManager(linha(chave, "100", "Autorizado", "AUTORIZADA"), id);
        });
    EXPECT_EQ(consultada, kChaveCTe);
    EXPECT_EQ(r.codigoRetorno, QStringLiteral("999"));
    EXPECT_EQ(r.protocolo, QStringLiteral("141250000012345"));
}

// A failure is told with the page's own document: the CT-e page speaks of its document.
struct CasoPrefixo {
    const char* nome;
    PaginaRetorno pagina;
    const char* texto;
};

const CasoPrefixo kPrefixos[] = {
    {"PaginaCTe", PaginaRetorno::CTe, "Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! \nfora do ar"},
    {"PaginaNFe", PaginaRetorno::NFe, "Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \nfora do ar"},
    {"PaginaMDFe", PaginaRetorno::MDFe, "Atenção! O Manager eDoc encontrou problemas com esta NFe! Verifique! \nfora do ar"},
};

class FalhaNoProcessamento : public testing::TestWithParam<CasoPrefixo> {};

TEST_P(FalhaNoProcessamento, LevaOPrefixoDaPagina)
{
    try {
        leitor(GetParam().pagina)
            .processarRetornoManager(1, kChaveCTe, true, {}, {},
                                     [](const QString&, double) -> TRetornoManager { throw std::runtime_error("fora do ar"); });
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(GetParam().texto));
    }
}

INSTANTIATE_TEST_SUITE_P(Paginas, FalhaNoProcessamento, testing::ValuesIn(kPrefixos), test::CaseName());

TEST(Xml, EventoDeCancelamento)
{
    EXPECT_EQ(extrairXmlEventoCTe(QStringLiteral("<![CDATA[<procEventoCTe><x/></procEventoCTe>]]>")),
              QStringLiteral("<procEventoCTe><x/></procEventoCTe>"));
    EXPECT_EQ(extrairXmlEventoCTe(QStringLiteral("<![CDATA[<procEventoCTe>")), QString());
    EXPECT_EQ(leitor(PaginaRetorno::NFe).extrairXmlProc(QStringLiteral("<![CDATA[<nfeProc/></nfeProc>]]>")),
              QStringLiteral("<nfeProc/></nfeProc>"));
}

struct CasoLog {
    const char* nome;
    QString situacao;
    QString forma;
    QString texto;
    ui::TColor cor;
};
void PrintTo(const CasoLog& c, std::ostream* os) { *os << c.nome; }

class LinhaDeResultado : public testing::TestWithParam<CasoLog> {};

TEST_P(LinhaDeResultado, TextoECor)
{
    TRetornoManager r;
    r.numero_documento = QStringLiteral("123");
    r.codigoRetorno = QStringLiteral(" 100 ");
    r.descricaoRetorno = QStringLiteral("Texto");
    r.situacao = GetParam().situacao;
    r.descricaoFormaEmissao = GetParam().forma;
    const LinhaLog l = exibirResultadoCTe(r);
    EXPECT_EQ(l.texto, GetParam().texto);
    EXPECT_EQ(l.cor, GetParam().cor);
}

INSTANTIATE_TEST_SUITE_P(
    Cores, LinhaDeResultado,
    testing::Values(CasoLog{"cancelado", "C", "", "CTe: 123 : Resultado: Texto", ui::clGreen},
                    CasoLog{"fsda", "P", "FS-DA", "CTe: 123 : Resultado: Texto", ui::clGreen},
                    CasoLog{"autorizado", "A", "", "CTe: 123 : Resultado: 100  Texto", ui::clGreen},
                    CasoLog{"processamento", "P", "", "CTe: 123 : Resultado: 100  Texto", ui::clRed},
                    CasoLog{"digitacao", "D", "", "CTe: 123 : Resultado: 100  Texto", ui::clRed},
                    CasoLog{"denegado", "G", "", "CTe: 123 : Resultado: 100  Texto", ui::clRed},
                    CasoLog{"outraPalavra", "ENVIADA", "", "CTe: 123 : Resultado: 100  Texto", ui::clBlack}),
    [](const testing::TestParamInfo<CasoLog>& info) { return std::string(info.param.nome); });

// A whole answer is refused, with a message the log can show, before any of its lines is used.
struct CasoResposta {
    const char* nome;
    QByteArray resposta;
    const char* trecho; // empty: the answer is accepted
};
void PrintTo(const CasoResposta& c, std::ostream* os) { *os << c.nome; }

class RespostaInteira : public testing::TestWithParam<CasoResposta> {};

TEST_P(RespostaInteira, RecusadaComMensagemClara)
{
    const RespostaConsulta r = checarRespostaConsulta(GetParam().resposta, QStringLiteral("|"), kCamposConsultaChaveCTe);
    if (QByteArray(GetParam().trecho).isEmpty()) {
        EXPECT_TRUE(r.valida()) << r.erro.toStdString();
        EXPECT_FALSE(r.linhas.isEmpty());
        return;
    }
    EXPECT_FALSE(r.valida());
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_TRUE(r.erro.contains(QString::fromUtf8(GetParam().trecho))) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.endsWith(QStringLiteral("Nenhum documento foi atualizado."))) << r.erro.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Entradas, RespostaInteira,
    testing::Values(
        CasoResposta{"valida", "1|" + kChaveCTe.toLatin1() + "|100|ok|AUTORIZADA|S||||123|1\r\n", ""},
        CasoResposta{"vazia", "", "resposta vazia"},
        CasoResposta{"excecao", "EXCEPTION|EspdManCTeHandleNotFoundException|Handle inexistente",
                     "respondeu com erro: EspdManCTeHandleNotFoundException Handle inexistente."},
        CasoResposta{"soBrancos", " \r\n ", "resposta vazia"},
        CasoResposta{"semDelimitador", "Servico indisponivel", "não contém o delimitador"},
        CasoResposta{"umCampoAMenos", "1|" + kChaveCTe.toLatin1() + "|100|ok|AUTORIZADA|S|||123|1", "tem 10 campos; eram esperados 11"},
        CasoResposta{"cortadaNoMeio", "1|" + kChaveCTe.toLatin1() + "|100|Autoriz", "tem 4 campos; eram esperados 11"},
        CasoResposta{"segundaLinhaCurta",
                     "1|" + kChaveCTe.toLatin1() + "|100|ok|AUTORIZADA|S||||123|1\r\n2|x|100", "linha 2"},
        CasoResposta{"naoUtf8", "1|" + kChaveCTe.toLatin1() + "|100|Autoriza\xE7\xE3o|AUTORIZADA|S||||123|1", "UTF-8"},
        CasoResposta{"dezMegabytes", QByteArray(10 * 1024 * 1024, '|'), "acima do limite"}),
    [](const testing::TestParamInfo<CasoResposta>& info) { return std::string(info.param.nome); });

// The keys of an MDF-e lot answer: the first field dropped unless the line holds "999" or
// "CONTINGÊNCIA" (any case); a line without a second delimiter gives none.
TEST(LoteMDFe, ChavesDasLinhas)
{
    const QString a = QStringLiteral("42250311222333000181580010000001011000000018");
    const QString b = QStringLiteral("42250311222333000181580010000001021000000023");
    const QString c = QStringLiteral("42250311222333000181580010000001031000000039");
    const QString resposta = QStringLiteral("7|") + a + QStringLiteral("|AUTORIZADA\r\n") + b
                             + QStringLiteral("|999|Emitido em contingência\n") + c + QStringLiteral("|124|CONTINGÊNCIA\r\n")
                             + QStringLiteral("sem delimitador\r\n8|semSegundo\r\n\r\n");
    EXPECT_EQ(chavesLoteMDFe(resposta, QStringLiteral("|")), (QStringList{a, b, c}));
    EXPECT_TRUE(chavesLoteMDFe(resposta, QString()).isEmpty());
}

} // namespace
} // namespace zorva::edoc_test
