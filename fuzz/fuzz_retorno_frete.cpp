// The freight service's answers: any body read as the answer of every operation of the four ports
// that returns an envelope of its own type (each read by the generated reader of its port), with a
// success status, and once with an error status.
// Property: an answer is either read or refused with SoapError (SoapFault included), and an
// envelope that was read can be written back as a request would write it.
#include "FuzzCheck.h"
#include "Portas.h"
#include "freight_service/ServicoFrete.h"

#include "platform/soap/SoapContext.h"
#include "platform/soap/SoapError.h"
#include "platform/soap/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>

namespace {

using namespace zorva;

using Reader = std::function<std::unique_ptr<soap::TRemotable>(const QString&, const QByteArray&, int)>;

struct Operation {
    Reader read;
    QString name;
};

QByteArray emptyAnswer(const QString& operation)
{
    const QByteArray op = operation.toUtf8();
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op + "Response><" + op
           + "Result/></" + op + "Response></s:Body></s:Envelope>";
}

// One operation per distinct envelope: the others read the same type.
const std::vector<Operation>& operations()
{
    static const std::vector<Operation> all = [] {
        frete::registraServicoFrete();
        std::vector<Operation> out;
        std::set<QString> seen;
        const std::pair<Reader, QStringList> ports[] = {
            {&frete::ICargas::lerResposta, frete::ICargas::operacoes()},
            {&frete::INFe::lerResposta, frete::INFe::operacoes()},
            {&frete::ICTe::lerResposta, frete::ICTe::operacoes()},
            {&frete::IMDFe::lerResposta, frete::IMDFe::operacoes()},
        };
        for (const auto& [read, names] : ports) {
            for (const QString& name : names) {
                // The envelope type of the operation, from an answer that carries an empty one.
                const std::unique_ptr<soap::TRemotable> probe = read(name, emptyAnswer(name), 200);
                const soap::TRemotable& tipo = *probe;
                if (seen.insert(QString::fromLatin1(typeid(tipo).name())).second)
                    out.push_back({read, name});
            }
        }
        return out;
    }();
    return all;
}

void writeBack(const soap::TRemotable& envelope)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("SOAP-ENV:Envelope");
    soap::WriteContext context(soap::Style::Document, root);
    pugi::xml_node element = context.addElement(root, soap::RemClassRegistry().xmlTypeOf(envelope).ns, QStringLiteral("Resultado"));
    soap::writeRecord(context, element, envelope);
}

void readAs(const Operation& op, const QByteArray& body, int status)
{
    std::unique_ptr<soap::TRemotable> envelope;
    try {
        envelope = op.read(op.name, body, status);
    } catch (const soap::SoapError&) {
        return;
    }
    if (!envelope)
        return;
    try {
        writeBack(*envelope);
    } catch (const soap::SoapError& e) {
        fuzz::check(false, "an envelope read from an answer cannot be written back: " + e.message().toStdString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<Operation>& ops = operations();
    for (const Operation& op : ops)
        readAs(op, body, 200);
    readAs(ops.front(), body, 500);
    return 0;
}
