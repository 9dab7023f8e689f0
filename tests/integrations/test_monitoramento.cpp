// A loading list sent to the fake trip-monitoring service as a trip and withdrawn again: the
// request (members left out, nil and listed), the traces, the loading list's state, and what each
// failure leaves behind.
#include "MonitoramentoFixture.h"

#include "fakes/FakeSoap.h"
#include "integrations/U_IntegracaoMonitoramento.h"
#include "main/CaseName.h"
#include "platform/xml/Xml.h"

namespace zorva::integracoes_test {
namespace {

struct Envio {
    QString xmlEnvio, xmlRetorno, mensagem;
    qint32 id = 0;
};

class Monitoramento : public MonitoramentoFixture {
protected:
    Envio enviar()
    {
        Envio e;
        EnviarViagemMonitoramento(e.xmlEnvio, e.xmlRetorno, e.id, e.mensagem, true, double(kRomaneio), 1);
        return e;
    }
    // The Viagem element of the last request.
    xml::Document pedido()
    {
        return xml::parse(servico.chamadas().last().corpo);
    }
};

pugi::xml_node viagemDe(const xml::Document& doc)
{
    return xml::child(xml::child(xml::child(doc->document_element(), QStringLiteral("Body"))), QStringLiteral("Viagem"));
}

TEST_F(Monitoramento, ViagemAceita)
{
    const Envio e = enviar();
    EXPECT_EQ(e.id, 5001);
    EXPECT_EQ(e.mensagem, QStringLiteral("5001 - Viagem importada com sucesso"));
    ASSERT_EQ(servico.chamadas().size(), 1);
    const fakes::FakeMonitoramentoChamada c = servico.chamadas().first();
    EXPECT_EQ(c.operacao, QStringLiteral("ImportarViagem"));
    EXPECT_EQ(c.soapAction, NamespaceMonitoramento() + QStringLiteral("/ImportarViagem"));
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("A"));
    EXPECT_EQ(romaneio("PROTOCOLO_ENVIO_MONI"), QStringLiteral("5001"));
    EXPECT_EQ(romaneio("USUARIO_ENVIO_MONITORAMENTO"), QStringLiteral("DEMO"));
    EXPECT_FALSE(romaneio("DATA_ENVIO_MONITORAMENTO").isEmpty());
    EXPECT_EQ(romaneio("XML_ENVIO_MONITORAMENTO"), e.xmlEnvio);
    EXPECT_EQ(romaneio("XML_RETORNO_MONITORAMENTO"), e.xmlRetorno);
}

TEST_F(Monitoramento, PedidoComOpcionaisNulosEListas)
{
    enviar();
    const xml::Document doc = pedido();
    const pugi::xml_node operacao = xml::child(xml::child(doc->document_element(), QStringLiteral("Body")));
    EXPECT_EQ(xml::childText(operacao, "Login"), QStringLiteral("transp"));
    EXPECT_EQ(xml::childText(operacao, "Senha"), QStringLiteral("v14g3m"));
    const pugi::xml_node v = viagemDe(doc);
    ASSERT_TRUE(v);
    EXPECT_EQ(xml::childText(v, "Identificador"), QStringLiteral("500"));
    EXPECT_EQ(xml::childText(v, "CNPJUnidade"), QStringLiteral("11222333000181"));
    EXPECT_EQ(xml::childText(v, "CodigoOrigem"), QStringLiteral("4106902"));
    EXPECT_EQ(xml::childText(v, "Destino"), QStringLiteral("LITORAL"));
    EXPECT_EQ(xml::childText(v, "Motorista"), QStringLiteral("JOAO MOTORISTA"));
    EXPECT_EQ(xml::childText(v, "FoneMotorista"), QStringLiteral("41999990000"));
    EXPECT_EQ(xml::childText(v, "TemperaturaMinima"), QStringLiteral("-18"));
    EXPECT_EQ(xml::childText(v, "Peso"), QStringLiteral("12345.5"));
    EXPECT_EQ(xml::childText(v, "Valor"), QStringLiteral("75.6"));
    // The latest delivery date of the trip, in UTC.
    EXPECT_EQ(xml::childText(v, "EstimativaInicio"),
              QDateTime(QDate(2026, 12, 20), QTime(8, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "Z");
    // Optional members never assigned are left out; nil ones say so.
    EXPECT_FALSE(xml::child(v, "NumeroOrdemCarregamento"));
    EXPECT_TRUE(xml::child(v, "InicioCarregamento"));
    EXPECT_EQ(xml::attribute(xml::child(v, "InicioCarregamento"), "nil").value(), std::string("true"));
    const std::vector<pugi::xml_node> entregas = xml::children(xml::child(v, "Entregas"), "Entrega");
    ASSERT_EQ(entregas.size(), 2u);
    // Ordered by loading order: the delivery place first.
    EXPECT_EQ(xml::childText(entregas[0], "Codigo"), QStringLiteral("9010"));
    EXPECT_EQ(xml::childText(entregas[0], "Endereco"), QStringLiteral("AV B 200"));
    EXPECT_EQ(xml::childText(entregas[1], "Codigo"), QStringLiteral("11111111000111"));
    EXPECT_EQ(xml::childText(entregas[1], "Valor"), QStringLiteral("20.1"));
    EXPECT_FALSE(xml::child(entregas[1], "TipoCliente"));
    EXPECT_EQ(xml::attribute(xml::child(entregas[1], "TempoEntrega"), "nil").value(), std::string("true"));
    const std::vector<pugi::xml_node> notas = xml::children(xml::child(entregas[1], "NotasFiscais"), "NotaFiscal");
    ASSERT_EQ(notas.size(), 2u);
    EXPECT_EQ(xml::childText(notas[0], "Numero"), QStringLiteral("1234"));
    EXPECT_EQ(xml::childText(notas[0], "Observacoes"), QStringLiteral("FRAGIL MANTER REFRIGERADO"));
    EXPECT_EQ(xml::childText(notas[0], "NomeVendedor"), QStringLiteral("REPRESENTANTE SUL"));
    EXPECT_EQ(xml::childText(notas[0], "CodigoGerente"), QStringLiteral(" "));
    EXPECT_FALSE(xml::child(notas[0], "IdVendedor"));
    EXPECT_EQ(xml::attribute(xml::child(notas[0], "NumeroPedido"), "nil").value(), std::string("true"));
    const std::vector<pugi::xml_node> itens = xml::children(xml::child(notas[0], "Itens"), "Item");
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(xml::childText(itens[0], "Sequencia"), QStringLiteral("1"));
    EXPECT_EQ(xml::childText(itens[0], "Unidade"), QStringLiteral("KG"));
    EXPECT_EQ(xml::childText(itens[0], "PesoTotalBruto"), QStringLiteral("25.5")) << "first tare + lot weight";
    // An invoice without items has an empty list.
    EXPECT_TRUE(xml::children(xml::child(notas[1], "Itens"), "Item").empty());
}

TEST_F(Monitoramento, RastroSemSenha)
{
    const Envio e = enviar();
    EXPECT_FALSE(e.xmlEnvio.contains(QStringLiteral("v14g3m")));
    const xml::Document rastro = xml::parse(e.xmlEnvio);
    const pugi::xml_node operacao = xml::child(xml::child(rastro->document_element(), QStringLiteral("Body")));
    EXPECT_EQ(xml::localName(operacao), QStringLiteral("ImportarViagem"));
    EXPECT_EQ(xml::namespaceUri(operacao), url);
    EXPECT_EQ(xml::childText(operacao, "Login"), QStringLiteral("transp"));
    EXPECT_TRUE(xml::child(operacao, "Senha"));
    EXPECT_EQ(xml::childText(operacao, "Senha"), QString());
    const pugi::xml_node viagem = xml::child(operacao, "Viagem");
    EXPECT_EQ(xml::childText(viagem, "EstimativaInicio"), QStringLiteral("2026-12-20 08:00:00")) << "local time, as stored";
    EXPECT_EQ(xml::childText(viagem, "PossuiOrdemEspecial"), QStringLiteral("False"));
    EXPECT_EQ(xml::children(xml::child(viagem, "Entregas"), "Entrega").size(), 2u);
    // The answer's trace names the response twice, one inside the other.
    const xml::Document resposta = xml::parse(e.xmlRetorno);
    const pugi::xml_node op = xml::child(xml::child(resposta->document_element(), QStringLiteral("Body")));
    EXPECT_EQ(xml::localName(op), QStringLiteral("ImportarViagemResponse"));
    EXPECT_EQ(xml::childText(xml::child(op, "ImportarViagemResponse"), "Id"), QStringLiteral("5001"));
}

TEST_F(Monitoramento, RecusaFicaPendente)
{
    servico.responde(0, QStringLiteral("Placa não cadastrada"));
    const Envio e = enviar();
    EXPECT_EQ(e.id, 0);
    EXPECT_EQ(e.mensagem, QStringLiteral("0 - Placa não cadastrada"));
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("P"));
    EXPECT_EQ(romaneio("PROTOCOLO_ENVIO_MONI"), QString());
    EXPECT_EQ(romaneio("XML_ENVIO_MONITORAMENTO"), e.xmlEnvio);
}

struct CasoParametro {
    const char* nome;
    const char* sql;
    const char* mensagem;
};

class ParametroAusente : public Monitoramento, public testing::WithParamInterface<CasoParametro> {};

TEST_P(ParametroAusente, NadaEEnviado)
{
    db.exec(QString::fromUtf8(GetParam().sql));
    const Envio e = enviar();
    EXPECT_EQ(e.mensagem, QString::fromUtf8(GetParam().mensagem));
    EXPECT_EQ(e.id, -1);
    QString mensagem, retorno;
    qint32 id = 0;
    CancelarViagemMonitoramento(5001, QStringLiteral("500"), QString(), mensagem, true, id, retorno, 1);
    EXPECT_EQ(mensagem, QString::fromUtf8(GetParam().mensagem));
    EXPECT_TRUE(servico.chamadas().isEmpty());
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("P"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ParametroAusente,
    testing::Values(
        CasoParametro{"Desligado", "UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 0", ""},
        CasoParametro{"SemLinha", "DELETE FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1", ""},
        CasoParametro{"OutroLayout", "UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'X'", ""},
        CasoParametro{"SemUrl", "UPDATE ZORVA_VEN.PARAMETROS SET WEB_SERVICE_URL = NULL, WEB_SERVICE_USUARIO = NULL",
                      "URL do webservice não está parametrizado!"},
        CasoParametro{"SemUsuario", "UPDATE ZORVA_VEN.PARAMETROS SET WEB_SERVICE_USUARIO = NULL, WEB_SERVICE_SENHA = NULL",
                      "O Usuário do webservice não está parametrizado!"},
        CasoParametro{"SemSenha", "UPDATE ZORVA_VEN.PARAMETROS SET WEB_SERVICE_SENHA = NULL",
                      "A Senha do webservice não está parametrizado!"}),
    test::CaseName());

struct CasoFalha {
    const char* nome;
    fakes::FakeAnswer resposta;
    const char* trecho;
    // An answer that cannot be read: the service may hold the trip, the request is kept.
    bool desconhecido;
};

fakes::FakeAnswer bruta(int status, const QByteArray& corpo)
{
    fakes::FakeAnswer a;
    a.status = status;
    a.body = corpo;
    return a;
}

class FalhaDoServico : public Monitoramento, public testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaDoServico, MensagemENadaGravado)
{
    servico.respondeCom(GetParam().resposta);
    const Envio e = enviar();
    EXPECT_TRUE(e.mensagem.startsWith(QStringLiteral("Falha no envio do XML. Erro: "))) << e.mensagem.toStdString();
    EXPECT_TRUE(e.mensagem.contains(QString::fromUtf8(GetParam().trecho))) << e.mensagem.toStdString();
    EXPECT_FALSE(e.mensagem.contains(QStringLiteral("v14g3m")));
    EXPECT_EQ(e.id, -1);
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("P"));
    EXPECT_EQ(romaneio("XML_ENVIO_MONITORAMENTO").isEmpty(), !GetParam().desconhecido);
    EXPECT_EQ(e.mensagem.contains(QStringLiteral("\nA resposta não chegou")), GetParam().desconhecido) << e.mensagem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaDoServico,
    testing::Values(CasoFalha{"Falha", fakes::soapFault("soap:Server", QStringLiteral("Login inválido")), "Login inválido", false},
                    CasoFalha{"FalhaQueEcoaASenha", fakes::soapFault("soap:Server", QStringLiteral("senha v14g3m errada")),
                              "senha **** errada", false},
                    CasoFalha{"Http500", bruta(500, "Internal Server Error"), "500", true},
                    CasoFalha{"NaoEXml", bruta(200, "nada disso"), "not XML", true},
                    CasoFalha{"ComDtd", bruta(200, "<!DOCTYPE x [<!ENTITY a \"b\">]><x>&a;</x>"), "", true}),
    test::CaseName());

TEST_F(Monitoramento, NotaComMaisDe255ItensERecusada)
{
    for (int i = 2; i <= 256; ++i)
        db.insert("ZORVA_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", i}, {"SEQUENCIAL_NOTA", 8001}, {"SEQUENCIAL_PRODUTO", 301},
                                                   {"QUANTIDADE", 1}, {"VALOR_UNITARIO", 1}, {"PESO", 1}});
    const Envio e = enviar();
    EXPECT_TRUE(e.mensagem.contains(QStringLiteral("A nota fiscal 1234 tem mais de 255 itens"))) << e.mensagem.toStdString();
    EXPECT_TRUE(servico.chamadas().isEmpty());
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("P"));
}

TEST_F(Monitoramento, CancelamentoAceitoERecusado)
{
    enviar();
    QString mensagem, retorno;
    qint32 id = 0;
    servico.responde(0, QStringLiteral("Viagem já iniciada"));
    CancelarViagemMonitoramento(5001, QStringLiteral("500"), QString(), mensagem, true, id, retorno, 1);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(mensagem, QStringLiteral("0 - Viagem já iniciada"));
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("A")) << "the trip is still at the service";

    servico.responde(1, QStringLiteral("Viagem cancelada"));
    CancelarViagemMonitoramento(5001, QStringLiteral("500"), QString(), mensagem, true, id, retorno, 1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("C"));
    EXPECT_EQ(romaneio("USUARIO_CANCELAMENTO_MONI"), QStringLiteral("DEMO"));
    const xml::Document doc = pedido();
    const pugi::xml_node op = xml::child(xml::child(doc->document_element(), QStringLiteral("Body")));
    EXPECT_EQ(xml::localName(op), QStringLiteral("CancelarViagem"));
    QStringList nomes;
    for (const pugi::xml_node& filho : xml::children(op))
        nomes << xml::localName(filho);
    EXPECT_EQ(nomes, (QStringList{"Login", "Senha", "IdViagem", "Identificador", "Cnpj", "Anomalia"}));
    EXPECT_EQ(xml::childText(op, "IdViagem"), QStringLiteral("5001"));
    EXPECT_EQ(xml::childText(op, "Anomalia"), QStringLiteral("ANOM9"));
    EXPECT_TRUE(retorno.contains(QStringLiteral("CancelarViagemResponse")));
}

TEST_F(Monitoramento, RomaneioSemNotas)
{
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET SITUACAO = 'C'"));
    enviar();
    const xml::Document doc = pedido();
    const pugi::xml_node v = viagemDe(doc);
    EXPECT_EQ(xml::childText(v, "Valor"), QStringLiteral("0"));
    EXPECT_TRUE(xml::children(xml::child(v, "Entregas"), "Entrega").empty());
    EXPECT_EQ(xml::childText(v, "EstimativaInicio"), QStringLiteral("1899-12-30T00:00:00.000"));
}

// The service created the trip and its answer was lost: the list stays pending with the request
// kept and no answer, the message says the trip will be recognised, and the next sending (with the
// same Identificador) gets the trip the service already has instead of a second one.
class ViagemSemResposta : public Monitoramento, public testing::WithParamInterface<fakes::CasoHostil> {};

TEST_P(ViagemSemResposta, ReenvioReconheceAViagem)
{
    {
        const fakes::PrazosCurtos prazos;
        servico.estraga(GetParam().hostilidade);
        const Envio e = enviar();
        EXPECT_TRUE(e.mensagem.startsWith(QStringLiteral("Falha no envio do XML. Erro: "))) << e.mensagem.toStdString();
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("\nA resposta não chegou e a viagem pode ter sido criada no serviço")))
            << e.mensagem.toStdString();
        EXPECT_TRUE(e.mensagem.contains(QStringLiteral("Identificador (500)"))) << e.mensagem.toStdString();
        EXPECT_EQ(e.id, -1);
    }
    EXPECT_EQ(servico.viagens().size(), 1) << "the service acted";
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("P"));
    EXPECT_EQ(romaneio("PROTOCOLO_ENVIO_MONI"), QString());
    EXPECT_TRUE(romaneio("XML_ENVIO_MONITORAMENTO").contains(QStringLiteral("<Identificador>500</Identificador>")));
    EXPECT_EQ(romaneio("XML_RETORNO_MONITORAMENTO"), QString());

    servico.estraga(std::nullopt);
    const Envio reenvio = enviar();
    const qint32 criada = servico.viagens().value(QStringLiteral("500"));
    EXPECT_EQ(reenvio.id, criada) << reenvio.mensagem.toStdString();
    EXPECT_EQ(servico.viagens().size(), 1) << "no second trip at the service";
    EXPECT_EQ(romaneio("STATUS_MONITORAMENTO"), QStringLiteral("A"));
    EXPECT_EQ(romaneio("PROTOCOLO_ENVIO_MONI"), QString::number(criada));
}

INSTANTIATE_TEST_SUITE_P(Casos, ViagemSemResposta, testing::ValuesIn(fakes::kCasosHostis), test::CaseName());

TEST_F(Monitoramento, EnderecoHttpRecusadoSemEnviar)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET WEB_SERVICE_URL = :url"),
            {{"url", QStringLiteral("http://127.0.0.2:%1%2").arg(servico.port()).arg(QLatin1String(fakes::FakeMonitoramento::Path))}});
    const Envio e = enviar();
    EXPECT_TRUE(e.mensagem.contains(QStringLiteral("não usa https"))) << e.mensagem.toStdString();
    EXPECT_TRUE(e.mensagem.contains(QStringLiteral("WEB_SERVICE_URL"))) << e.mensagem.toStdString();
    EXPECT_FALSE(e.mensagem.contains(QStringLiteral("A resposta não chegou")));
    EXPECT_TRUE(servico.chamadas().isEmpty());
    EXPECT_EQ(romaneio("XML_ENVIO_MONITORAMENTO"), QString());
}

} // namespace
} // namespace zorva::integracoes_test
