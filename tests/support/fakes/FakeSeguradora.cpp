/*
 * Answers one SOAP operation that takes a CT-e's XML as a string and returns another XML text,
 * written to the scripted outcome. atende reads the call with leChamada, logs it and, unless a
 * fixed answer is set, takes the CT-e's number from the argument and has textoResposta write the
 * reply. The script, the log and the protocol counter are shared under mutex_, which textoResposta
 * locks itself.
 */
#include "FakeSeguradora.h"

#include "fakes/FakeSoap.h"
#include "platform/xml/Xml.h"

#include <QRegularExpression>

namespace zorva::fakes {

namespace {

// Both values go into one arg call, so a "%1" inside the value is not taken for a placeholder.
QString elemento(const char* nome, const QString& valor)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), valor.toHtmlEscaped());
}

QString documento(const QString& numero)
{
    return elemento("NUMDOC", numero) + elemento("SERIEDOC", QStringLiteral("1")) + elemento("FILIALDOC", QStringLiteral("1"))
           + elemento("CNPJEMISSOR", QStringLiteral("11222333000181"));
}

// The formats are day first and 24 hours: 5 March at 2:07:09 pm has a date starting 05/03 and the
// time 14:07:09.
QString protocolo(const QDateTime& quando, const QString& numero)
{
    return QStringLiteral("<PROTOCOLO>") + elemento("DATA", quando.toString(QStringLiteral("dd/MM/yyyy")))
           + elemento("HORA", quando.toString(QStringLiteral("HH:mm:ss"))) + elemento("PROTOCOLONUMERO", numero)
           + QStringLiteral("</PROTOCOLO>");
}

// Names are kept in a list besides the map, so a test can check the order in which the arguments
// were sent. A body that does not parse still gives a call with its headers and bytes, but no
// operation.
FakeSeguradoraChamada leChamada(const FakeRequest& request)
{
    FakeSeguradoraChamada c;
    c.soapAction = soapAction(request);
    c.contentType = request.header("Content-Type");
    c.corpo = request.body;
    try {
        const xml::Document doc = xml::parse(request.body);
        const pugi::xml_node operacao = xml::child(xml::child(doc->document_element(), QStringLiteral("Body")));
        c.operacao = xml::localName(operacao);
        for (const pugi::xml_node& arg : xml::children(operacao)) {
            c.nomesArgs << xml::localName(arg);
            c.args.insert(xml::localName(arg), xml::text(arg));
        }
    } catch (const xml::XmlError&) {
    }
    return c;
}

} // namespace

FakeSeguradora::FakeSeguradora(Protocol protocol, int port) : FakeServer(protocol, port)
{
    handle(Path, [this](const FakeRequest& request) { return atende(request); });
}

// The code and description only show in an Erro answer. Any fixed answer is dropped, while a set
// date and a spoiling stay in force.
void FakeSeguradora::responde(Resposta resposta, const QString& codigo, const QString& descricao)
{
    std::lock_guard lock(mutex_);
    resposta_ = resposta;
    codigo_ = codigo;
    descricao_ = descricao;
    fixa_.reset();
}

void FakeSeguradora::respondeCom(const FakeAnswer& resposta)
{
    std::lock_guard lock(mutex_);
    fixa_ = resposta;
}

void FakeSeguradora::setDataHora(const QDateTime& quando)
{
    std::lock_guard lock(mutex_);
    quando_ = quando;
}

QList<FakeSeguradoraChamada> FakeSeguradora::chamadas() const
{
    std::lock_guard lock(mutex_);
    return chamadas_;
}

QString FakeSeguradora::textoResposta(const QString& numeroCte)
{
    std::lock_guard lock(mutex_);
    const QDateTime quando = quando_.value_or(QDateTime::currentDateTime());
    // Seven fixed digits and a nine-digit counter: the first is 0654321000000001. The counter
    // moves on each call, also for outcomes that print no protocol.
    const QString numeroProtocolo = QStringLiteral("0654321%1").arg(++protocolos_, 9, 10, QLatin1Char('0'));
    const QString corpo = documento(numeroCte);
    switch (resposta_) {
    case Resposta::Averbado:
        return QStringLiteral("<Resposta><AVERBADO>") + corpo + protocolo(quando, numeroProtocolo)
               + QStringLiteral("</AVERBADO></Resposta>");
    case Resposta::AverbadoSemProtocolo:
        return QStringLiteral("<Resposta><AVERBADO>") + corpo + QStringLiteral("</AVERBADO></Resposta>");
    case Resposta::Teste:
        return QStringLiteral("<Resposta><TESTE>") + corpo + protocolo(quando, numeroProtocolo)
               + QStringLiteral("</TESTE></Resposta>");
    case Resposta::Erro:
        // The sent, expected and limit values are constants, not read from the CT-e; only the code
        // and description follow the script.
        return QStringLiteral("<Resposta><ERRO>") + corpo + QStringLiteral("<ERRODETALHE>") + elemento("CODIGO", codigo_)
               + elemento("VALORENVIADO", QStringLiteral("1500.00")) + elemento("VALORESPERADO", QStringLiteral("1000.00"))
               + elemento("LIMITE", QStringLiteral("1000.00")) + elemento("DESCCOMPLETA", descricao_)
               + QStringLiteral("</ERRODETALHE></ERRO></Resposta>");
    case Resposta::Erro001:
        // Here the protocol sits inside ERRODETALHE, not beside the document's fields as in the
        // accepted answers, and the scripted code is ignored.
        return QStringLiteral("<Resposta><ERRO>") + corpo + QStringLiteral("<ERRODETALHE>")
               + elemento("CODIGO", QStringLiteral("001")) + elemento("DESCCOMPLETA", QStringLiteral("Documento já averbado"))
               + protocolo(quando, numeroProtocolo) + QStringLiteral("</ERRODETALHE></ERRO></Resposta>");
    }
    return {};
}

void FakeSeguradora::estraga(std::optional<Hostilidade> hostilidade)
{
    std::lock_guard lock(mutex_);
    estragada_ = hostilidade;
}

FakeAnswer FakeSeguradora::atende(const FakeRequest& request)
{
    const FakeSeguradoraChamada chamada = leChamada(request);
    {
        // The block ends the lock before textoResposta takes it again.
        std::lock_guard lock(mutex_);
        chamadas_ << chamada;
        if (fixa_)
            return *fixa_;
    }
    if (chamada.operacao != QLatin1String("averbaCTe20"))
        return soapFault("SOAP-ENV:Client", QStringLiteral("Operação não atendida: ") + chamada.operacao);
    // The CT-e's number: its nCT, or in an event the number inside its key.
    static const QRegularExpression numeroCte(QStringLiteral("<nCT>(\\d+)</nCT>"));
    // A key has 44 digits: 25 before the number, 9 for it and 10 after. The conversion below drops
    // the leading zeros, so 000001234 becomes "1234", the form nCT has.
    static const QRegularExpression chaveCte(QStringLiteral("<chCTe>\\d{25}(\\d{9})\\d{10}</chCTe>"));
    const QString xml = chamada.args.value(QStringLiteral("xmlCTe"));
    QString numero = numeroCte.match(xml).captured(1);
    if (numero.isEmpty())
        if (const QString daChave = chaveCte.match(xml).captured(1); !daChave.isEmpty())
            numero = QString::number(daChave.toLongLong());
    const QString texto = textoResposta(numero);
    // The whole reply is escaped to travel as a plain string, so the client has to parse the
    // return text as XML a second time.
    const FakeAnswer resposta = soapAnswer("<ns1:averbaCTe20Response xmlns:ns1=\"urn:ATMWebSvr\""
                      " soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<return xsi:type=\"xsd:string\">" + texto.toHtmlEscaped().toUtf8() + "</return>"
                      "</ns1:averbaCTe20Response>");
    // Spoiling comes last: by now the call is logged and its protocol number counted.
    std::lock_guard lock(mutex_);
    return estragada_ ? Hostil(*estragada_, resposta) : resposta;
}

} // namespace zorva::fakes
