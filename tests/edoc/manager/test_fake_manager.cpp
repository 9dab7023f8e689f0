// The CT-e road against the fake manager: a lot posted as TX2 and consulted at once, its lines
// split into states; scripted outcomes, exception answers, unknown keys, and the query keys the
// module writes in either letter case.
#include "edoc/manager/DocumentoTX2.h"
#include "edoc/manager/ManagerEDoc.h"
#include "edoc/manager/RetornoManager.h"
#include "fakes/FakeManager.h"

#include <gtest/gtest.h>

namespace zorva::edoc_test {
namespace {

using fakes::FakeManager;

const QString kChave1 = QStringLiteral("42250111222333000181570010000001231000001234");
const QString kChave2 = QStringLiteral("42250111222333000181570010000001241000001240");

class RoadCTe : public testing::Test {
protected:
    void SetUp() override
    {
        ParametrosManager p;
        p.host = QStringLiteral("127.0.0.1");
        p.porta = QString::number(manager.port());
        p.grupo = QStringLiteral("G");
        p.usuario = QStringLiteral("U");
        p.senha = QStringLiteral("S");
        p.delimitador = QStringLiteral("|");
        p.cnpj = QStringLiteral("11222333000181");
        cliente.configurar(p);
        manager.requireCookie(p.cnpj, p.grupo, p.usuario, p.senha);
    }

    static QStringList documento(const QString& chave, const char* numero)
    {
        return {QStringLiteral("incluirCTe"), QStringLiteral("id_3=CTe") + chave,
                QStringLiteral("nCT_12=") + QLatin1String(numero), QStringLiteral("serie_11=1"),
                QStringLiteral("xObs_87=Frágil & úmido = 100%"), QStringLiteral("salvarCTe"),
                QStringLiteral("emaildestinatario=a@b.com")};
    }

    QList<TRetornoManager> enviarEConsultar(const QString& lote, const QList<QStringList>& documentos)
    {
        const QStringList cabecalho{QStringLiteral("incluirenviCTe"), QStringLiteral("idLote=") + lote,
                                    QStringLiteral("versao=3.00"), QStringLiteral("salvarenviCTe")};
        const QString envio = cliente.executar(
            CatalogoManager::envia(TipoDocumentoManager::CTe, urlEncodeTX2(textoRequisicaoCTe(cabecalho, documentos))));
        EXPECT_FALSE(contemExcecao(envio)) << envio.toStdString();
        const RespostaConsulta resposta = checarRespostaConsulta(
            cliente.executarBytes(CatalogoManager::consultaLoteCTe(lote)), cliente.delimitador(), kCamposConsultaLoteCTe);
        EXPECT_TRUE(resposta.valida()) << resposta.erro.toStdString();
        const LeitorRetornoManager leitor(cliente.delimitador(), PaginaRetorno::CTe, [](const QString& s) { return s; });
        QList<TRetornoManager> retornos;
        for (const QString& linha : resposta.linhas)
            retornos << leitor.processarRetornoManager(1, {}, false, {}, linha);
        return retornos;
    }

    FakeManager manager;
    ManagerEDoc cliente;
};

TEST_F(RoadCTe, LoteEnviadoEConsultadoVoltaAutorizadoComXml)
{
    const QList<TRetornoManager> r = enviarEConsultar(QStringLiteral("77"), {documento(kChave1, "123"), documento(kChave2, "124")});

    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].chaveAcesso, kChave1);
    EXPECT_EQ(r[0].situacao, QStringLiteral("A"));
    EXPECT_EQ(r[0].codigoRetorno, QStringLiteral("100"));
    EXPECT_EQ(r[0].numero_documento, QStringLiteral("123"));
    EXPECT_FALSE(r[0].protocolo.isEmpty());
    EXPECT_TRUE(r[0].xmlDestinatario.startsWith(QStringLiteral("<cteProc")));
    EXPECT_TRUE(r[0].xmlDestinatario.endsWith(QStringLiteral("</cteProc>")));
    EXPECT_EQ(r[1].numero_documento, QStringLiteral("124"));
    // The server read the text as it was built, accents and reserved characters included.
    EXPECT_TRUE(manager.document(kChave1)->tx2.contains(QStringLiteral("xObs_87=Frágil & úmido = 100%")));
    EXPECT_EQ(manager.document(kChave1)->email, QStringLiteral("a@b.com"));
}

TEST_F(RoadCTe, DesfechoRoteiradoPorChave)
{
    fakes::FakeManagerDocument rejeitado;
    rejeitado.situacao = QStringLiteral("REJEITADA");
    rejeitado.cstat = QStringLiteral("204");
    rejeitado.motivo = QStringLiteral("Rejeicao: Duplicidade de CT-e");
    manager.setOutcome(kChave2, rejeitado);

    const QList<TRetornoManager> r = enviarEConsultar(QStringLiteral("78"), {documento(kChave1, "123"), documento(kChave2, "124")});

    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].situacao, QStringLiteral("A"));
    EXPECT_EQ(r[1].situacao, QStringLiteral("P"));
    EXPECT_EQ(r[1].protocolo, QString());
    EXPECT_EQ(r[1].xmlDestinatario, QString());
}

TEST_F(RoadCTe, ExcecaoInjetadaEChaveDesconhecida)
{
    manager.injectException(QStringLiteral("cte"), QStringLiteral("envia"), QStringLiteral("EspdManLoteException"),
                            QStringLiteral("Lote inválido"));
    const QString envio = cliente.executar(CatalogoManager::envia(TipoDocumentoManager::CTe, "x"));
    EXPECT_EQ(textoExcecao(envio, cliente.delimitador()), QStringLiteral("EspdManLoteException Lote inválido"));

    const QString descarte = cliente.executar(CatalogoManager::descarta(TipoDocumentoManager::CTe, kChave1));
    EXPECT_TRUE(contemExcecao(descarte));
    EXPECT_TRUE(descarte.contains(QStringLiteral("não foi encontrad")));
}

TEST_F(RoadCTe, ChavesDaConsultaEmQualquerCaixa)
{
    enviarEConsultar(QStringLiteral("79"), {documento(kChave1, "123")});
    EXPECT_TRUE(cliente.executar(CatalogoManager::xml(TipoDocumentoManager::CTe, kChave1)).startsWith(QStringLiteral("<cteProc")));
    EXPECT_TRUE(cliente.executar(CatalogoManager::xmlCTe(QStringLiteral("G"), QStringLiteral("11222333000181"), kChave1))
                    .startsWith(QStringLiteral("<cteProc")));
}

TEST_F(RoadCTe, CancelamentoMudaOEstadoEOEvento)
{
    enviarEConsultar(QStringLiteral("80"), {documento(kChave1, "123")});
    const QString resposta = cliente.executar(CatalogoManager::cancelaCTe(kChave1, QStringLiteral("Erro no valor do frete"),
                                                                          QStringLiteral("-03:00"), QStringLiteral("11222333000181"),
                                                                          QStringLiteral("G")));
    // Protocol, code, message.
    EXPECT_EQ(resposta.section(QLatin1Char('|'), 1, 1), QStringLiteral("135"));
    EXPECT_TRUE(resposta.section(QLatin1Char('|'), 0, 0).startsWith(QLatin1Char('9')));
    const QString xml = cliente.executar(CatalogoManager::consultaXmlCancelamentoCTe(kChave1));
    EXPECT_TRUE(extrairXmlEventoCTe(xml).endsWith(QStringLiteral("</procEventoCTe>")));
    const QString linha = cliente.executar(CatalogoManager::consultaCTePorChave(kChave1));
    const TRetornoManager r = LeitorRetornoManager(QStringLiteral("|"), PaginaRetorno::CTe, {}).interpretarRetornoManager(linha, 1);
    EXPECT_EQ(r.situacao, QStringLiteral("C"));
    EXPECT_FALSE(r.dataCancelamento.isEmpty());
}

TEST_F(RoadCTe, CookieErradoRecebeExcecao)
{
    ParametrosManager outro;
    outro.host = QStringLiteral("127.0.0.1");
    outro.porta = QString::number(manager.port());
    outro.delimitador = QStringLiteral("|");
    outro.cnpj = QStringLiteral("11222333000181");
    outro.senha = QStringLiteral("errada");
    ManagerEDoc intruso;
    intruso.configurar(outro);
    EXPECT_TRUE(contemExcecao(intruso.executar(CatalogoManager::status(TipoDocumentoManager::CTe))));
}

TEST_F(RoadCTe, StatusLegivelPulandoQuatroOuTrezeCaracteres)
{
    const QString status = cliente.executar(CatalogoManager::status(TipoDocumentoManager::CTe));
    for (int salto : {4, 13}) {
        const QString resto = status.mid(status.indexOf(QStringLiteral("NORMAL=")) + 7 + salto);
        const QString sefaz = resto.left(resto.indexOf(QStringLiteral("[Estatística]"))).replace(QLatin1Char('|'), QLatin1Char(' ')).trimmed();
        EXPECT_EQ(sefaz, QStringLiteral("Servico em Operacao")) << salto;
    }
}

} // namespace
} // namespace zorva::edoc_test
