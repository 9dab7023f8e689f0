/*
 * Routes one path to atende, which parses the envelope, logs the call and then chooses between a
 * fixed answer, a fault and a Retorno made from the scripted or default values. The setters and
 * the handler share the script, the trips and the log under mutex_. A script is not used up by a
 * call: it holds until it is replaced.
 */
#include "FakeMonitoramento.h"

#include "fakes/FakeSoap.h"
#include "platform/xml/Xml.h"

namespace zorva::fakes {

FakeMonitoramento::FakeMonitoramento(Protocol protocol, int port) : FakeServer(protocol, port)
{
    handle(Path, [this](const FakeRequest& request) { return atende(request); });
}

// Drops the answer set by respondeCom as well, which would otherwise still win in atende.
void FakeMonitoramento::responde(qint32 id, const QString& mensagem)
{
    std::lock_guard lock(mutex_);
    retorno_ = std::make_pair(id, mensagem);
    fixa_.reset();
}

void FakeMonitoramento::respondeCom(const FakeAnswer& resposta)
{
    std::lock_guard lock(mutex_);
    fixa_ = resposta;
}

void FakeMonitoramento::estraga(std::optional<Hostilidade> hostilidade)
{
    std::lock_guard lock(mutex_);
    estragada_ = hostilidade;
}

QMap<QString, qint32> FakeMonitoramento::viagens() const
{
    std::lock_guard lock(mutex_);
    return viagens_;
}

QList<FakeMonitoramentoChamada> FakeMonitoramento::chamadas() const
{
    std::lock_guard lock(mutex_);
    return chamadas_;
}

FakeAnswer FakeMonitoramento::atende(const FakeRequest& request)
{
    FakeMonitoramentoChamada chamada;
    chamada.soapAction = soapAction(request);
    chamada.corpo = request.body;
    QString identificador;
    // A body that is not XML must still reach the log, so the error is swallowed; the operation
    // stays empty and ends in the fault below unless a fixed answer is set.
    try {
        const xml::Document doc = xml::parse(request.body);
        const pugi::xml_node operacao = xml::child(xml::child(doc->document_element(), QStringLiteral("Body")));
        chamada.operacao = xml::localName(operacao);
        chamada.ns = xml::namespaceUri(operacao);
        identificador = xml::childText(operacao, QStringLiteral("Identificador"));
        if (identificador.isEmpty())
            identificador = xml::childText(xml::child(operacao, QStringLiteral("Viagem")), QStringLiteral("Identificador"));
    } catch (const xml::XmlError&) {
    }
    std::lock_guard lock(mutex_);
    chamadas_ << chamada;
    if (fixa_)
        return *fixa_;
    if (chamada.operacao != QLatin1String("ImportarViagem") && chamada.operacao != QLatin1String("CancelarViagem"))
        return soapFault("soap:Client", QStringLiteral("Operação não atendida: ") + chamada.operacao);
    const bool importa = chamada.operacao == QLatin1String("ImportarViagem");
    const bool conhecida = importa && !identificador.isEmpty() && viagens_.contains(identificador);
    // With nothing scripted, a first import of "A" gets 5001, the same trip again gets 5001 with
    // the "já importada" message, and "B" gets 5002. A trip already held wins over the script.
    const auto [id, mensagem] = conhecida ? std::make_pair(viagens_.value(identificador), QStringLiteral("Viagem já importada"))
                                          : retorno_.value_or(importa ? std::make_pair(proximaViagem_++,
                                                                                       QStringLiteral("Viagem importada com sucesso"))
                                                                      : std::make_pair(1, QStringLiteral("Viagem cancelada com sucesso")));
    // A refused import (id 0 or less) is not kept, so the same Identificador can still be imported
    // later.
    if (importa && id > 0 && !identificador.isEmpty())
        viagens_.insert(identificador, id);
    // The answer repeats the caller's own namespace and operation name, so its elements match the
    // request.
    const QByteArray ns = chamada.ns.toUtf8();
    const QByteArray nome = chamada.operacao.toUtf8();
    const FakeAnswer resposta = soapAnswer("<" + nome + "Response xmlns=\"" + ns + "\"><" + nome + "Result><Id>" + QByteArray::number(id)
                      + "</Id><Mensagem>" + mensagem.toHtmlEscaped().toUtf8() + "</Mensagem><Identificador>"
                      + identificador.toHtmlEscaped().toUtf8() + "</Identificador></" + nome + "Result></" + nome
                      + "Response>");
    return estragada_ ? Hostil(*estragada_, resposta) : resposta;
}

} // namespace zorva::fakes
