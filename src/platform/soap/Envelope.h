#pragma once
// The two halves of a call: the request envelope written from an operation and its parameters, and
// the answer envelope read back into the operation's result, or into the service's fault.
#include "InvokableRegistry.h"
#include "Remotable.h"

#include <QByteArray>
#include <initializer_list>

namespace zorva::soap {

// One named argument of a call. It refers to the caller's value, which must outlive the call
// (a braced list of arguments in the call expression does).
class Param {
public:
    template<class T>
    Param(const QString& name, const T& value) : name_(name), value_(&value), write_(&writeAs<T>)
    {
    }

    const QString& name() const { return name_; }
    void write(WriteContext& context, pugi::xml_node operation, const QString& ns, const QString& name,
               const ElementOptions& options) const
    {
        write_(context, operation, ns, name, value_, options);
    }

private:
    using Writer = void (*)(WriteContext&, pugi::xml_node, const QString&, const QString&, const void*,
                            const ElementOptions&);

    template<class T>
    static void writeAs(WriteContext& context, pugi::xml_node operation, const QString& ns, const QString& name,
                        const void* value, const ElementOptions& options)
    {
        writeElement(context, operation, ns, name, *static_cast<const T*>(value), options);
    }

    QString name_;
    const void* value_;
    Writer write_;
};

class RequestEnvelope {
public:
    RequestEnvelope(const InterfaceInfo& iface, const QString& operation, std::initializer_list<Param> params);

    // The envelope in the interface's message encoding, with its XML declaration. Characters that
    // an 8-bit encoding cannot hold are written as character references.
    QByteArray bytes() const;
    QByteArray contentType() const;
    QString soapAction() const { return soapAction_; }

private:
    QString encoding_;
    QString soapAction_;
    pugi::xml_document document_;
};

class AnswerEnvelope {
public:
    // Throws SoapFault for a fault, SoapError for a body that is not a SOAP answer (an error page,
    // malformed XML, a DOCTYPE) or an error status without a fault.
    AnswerEnvelope(const QByteArray& body, int httpStatus, const InterfaceInfo& iface, const QString& operation);

    // The operation's result element; null when the answer carries none.
    pugi::xml_node result() const { return result_; }

    // The result as R; the default of R when there is none.
    template<class R>
    R read()
    {
        R value{};
        if (result_)
            readElement(context_, result_, value);
        return value;
    }

private:
    xml::Document document_;
    ReadContext context_;
    pugi::xml_node result_;
};

} // namespace zorva::soap
