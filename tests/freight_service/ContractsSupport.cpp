/*
 * Registers the contracts for the test process and takes single records to XML and back with no
 * service call around them. Tests call registerOnce first, because writeRecord and readRecord both
 * ask the type registry for the record's XML namespace.
 */
#include "ContractsSupport.h"

#include "platform/soap/SoapContext.h"
#include "platform/soap/TypeRegistry.h"
#include "platform/xml/Xml.h"

namespace zorva::frete::test {

void registerOnce()
{
    // The initialiser of a local static runs once, even with several threads arriving together;
    // later calls pass straight through.
    static const bool done = [] {
        NamespacesFrete::definir(QStringLiteral("urn:zorva:teste:frete:contratos/"), QStringLiteral("urn:zorva:teste:frete:servico/"),
                                 QStringLiteral("urn:zorva:teste:frete:arrays"), QStringLiteral("urn:zorva:teste:frete:mensagem"));
        registraServicoFrete();
        return true;
    }();
    (void)done;
}

QString contractNs(const QString& dottedName)
{
    return NamespacesFrete::contrato(dottedName);
}

Written writeRecord(const soap::TRemotable& record)
{
    // A pugi node is only a handle into its document, so the document is returned along with the
    // element.
    Written w{std::make_unique<pugi::xml_document>(), {}};
    pugi::xml_node envelope = w.document->append_child("SOAP-ENV:Envelope");
    soap::WriteContext context(soap::Style::Document, envelope);
    w.element = context.addElement(envelope, soap::RemClassRegistry().xmlTypeOf(record).ns, QStringLiteral("Registro"));
    soap::writeRecord(context, w.element, record);
    return w;
}

void readRecord(const QByteArray& children, soap::TRemotable& record)
{
    const QByteArray ns = soap::RemClassRegistry().xmlTypeOf(record).ns.toUtf8();
    // The children are pasted in unescaped and must already be well-formed XML.
    const xml::Document doc = xml::parse("<a:Registro xmlns:a=\"" + ns + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                         + children + "</a:Registro>");
    soap::ReadContext context(doc->document_element());
    soap::readRecord(context, doc->document_element(), record);
}

} // namespace zorva::frete::test
