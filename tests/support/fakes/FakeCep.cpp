#include "FakeCep.h"

#include "fakes/FakeSoap.h"
#include "platform/xml/Xml.h"

namespace zorva::fakes {

namespace {

FakeCepCall parseCall(const FakeRequest& request)
{
    FakeCepCall call;
    call.soapAction = soapAction(request);
    const xml::Document doc = xml::parse(request.body);
    const pugi::xml_node operation = xml::child(xml::child(doc->document_element(), QStringLiteral("Body")));
    call.operation = xml::localName(operation);
    for (const pugi::xml_node& argument : xml::children(operation)) {
        call.argNames << xml::localName(argument);
        call.args.insert(xml::localName(argument), xml::text(argument));
    }
    return call;
}

bool matches(const QString& value, const QString& criterion)
{
    return criterion.isEmpty() || value.contains(criterion, Qt::CaseInsensitive);
}

QByteArray field(const char* name, const QString& value)
{
    return QByteArray("<") + name + " xsi:type=\"xsd:string\">" + value.toHtmlEscaped().toUtf8() + "</" + name + ">";
}

QByteArray item(const FakeCepEntry& e)
{
    return "<item xsi:type=\"n2:CepStruct\">" + field("cod_munic", e.cod_munic) + field("cep", e.cep)
           + field("endereco", e.endereco) + field("uf", e.uf) + field("nome_munic", e.nome_munic)
           + field("bairro", e.bairro) + "</item>";
}

FakeAnswer arrayAnswer(const QString& operation, const QList<FakeCepEntry>& found)
{
    QByteArray items;
    for (const FakeCepEntry& e : found)
        items += item(e);
    return soapAnswer("<n1:" + operation.toUtf8() + "Response xmlns:n1=\"urn:U_QVD-IQVDCep\""
                      " xmlns:n2=\"urn:ActionWebService\""
                      " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\""
                      " soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<return xsi:type=\"soapenc:Array\" soapenc:arrayType=\"n2:CepStruct["
                      + QByteArray::number(found.size()) + "]\">" + items + "</return></n1:"
                      + operation.toUtf8() + "Response>");
}

} // namespace

FakeCep::FakeCep()
{
    handle(Path, [this](const FakeRequest& request) { return answer(request); });
}

void FakeCep::add(const FakeCepEntry& entry)
{
    std::lock_guard lock(mutex_);
    entries_ << entry;
}

void FakeCep::answerWith(const FakeAnswer& answer)
{
    std::lock_guard lock(mutex_);
    scripted_ = answer;
}

QList<FakeCepCall> FakeCep::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

FakeAnswer FakeCep::answer(const FakeRequest& request)
{
    FakeCepCall call;
    try {
        call = parseCall(request);
    } catch (const xml::XmlError&) {
        return soapFault("soap:Client", QStringLiteral("Malformed request"));
    }
    std::lock_guard lock(mutex_);
    calls_ << call;
    if (scripted_)
        return *scripted_;
    if (call.operation != QLatin1String("ConsultaCep") && call.operation != QLatin1String("ConsultaEndereco"))
        return soapFault("soap:Client", QStringLiteral("No such method: ") + call.operation);
    return arrayAnswer(call.operation, lookUp(call));
}

QList<FakeCepEntry> FakeCep::lookUp(const FakeCepCall& call) const
{
    QList<FakeCepEntry> found;
    const QMap<QString, QString>& a = call.args;
    const int limit = a.value(QStringLiteral("limit")).toInt();
    for (const FakeCepEntry& e : entries_) {
        const bool hit = call.operation == QLatin1String("ConsultaCep")
            ? e.cep == a.value(QStringLiteral("cep"))
            : matches(e.endereco, a.value(QStringLiteral("endereco"))) && matches(e.bairro, a.value(QStringLiteral("bairro")))
              && matches(e.nome_munic, a.value(QStringLiteral("nome_munic"))) && matches(e.uf, a.value(QStringLiteral("uf")));
        if (hit && (limit <= 0 || found.size() < limit))
            found << e;
    }
    return found;
}

} // namespace zorva::fakes
