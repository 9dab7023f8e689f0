#pragma once
// The process-wide registry of invokable interfaces (port types): for each, the namespace of its
// operations, the message encoding, the SOAPAction pattern, the envelope style, and what is known of
// its operations (wire name, result element, parameter namespaces and flags).
//
// Every registration is made once when the module loads; whatever was registered first stays, so a
// port module initialised a second time changes nothing.
#include "SoapContext.h"

#include <QList>
#include <QString>
#include <mutex>
#include <optional>
#include <map>

namespace zorva::soap {

// Members default to empty ({}) so that contracts can name only what they set.
struct ParamOptions {
    QString externalName{};
    // Namespace of the parameter's content (a record's fields, an array's items).
    QString ns{};
    QString itemName{};
    int flags = 0;
};

struct MethodOptions {
    QString externalName{};
    QString returnName{};
    int returnFlags = 0;
};

struct ParamInfo {
    QString name;
    ParamOptions options;
};

struct MethodInfo {
    QString name;
    MethodOptions options;
    QList<ParamInfo> params;

    const ParamInfo* param(const QString& name) const;
};

struct InterfaceInfo {
    QString name;
    QString ns;
    QString encoding;
    QString soapActionPattern;
    Style style = Style::Rpc;
    QList<MethodInfo> methods;

    const MethodInfo* method(const QString& operation) const;
    // The name the operation travels under.
    QString wireName(const QString& operation) const;
    // The pattern with "%operationName%" replaced by the operation's wire name.
    QString soapAction(const QString& operation) const;
    // The registered result element, else "return" (RPC) or the operation's name + "Result" (document).
    QString returnName(const QString& operation) const;
    ParamOptions paramOptions(const QString& operation, const QString& param) const;
};

class InvokableRegistry {
public:
    // Returns false (and changes nothing) when the interface is already registered.
    bool registerInterface(const QString& name, const QString& ns, const QString& encoding = QStringLiteral("utf-8"));
    // The methods below throw SoapError for an interface that was never registered.
    void registerDefaultSOAPAction(const QString& name, const QString& pattern);
    void registerInvokeOptions(const QString& name, Style style);
    void registerMethodInfo(const QString& name, const QString& operation, const MethodOptions& options);
    void registerParamInfo(const QString& name, const QString& operation, const QString& param,
                           const ParamOptions& options);

    bool isRegistered(const QString& name) const;
    // A copy of what is registered; throws SoapError for an unknown interface.
    InterfaceInfo interfaceInfo(const QString& name) const;

private:
    struct Entry {
        InterfaceInfo info;
        bool actionSet = false;
        bool styleSet = false;
        QList<QString> methodsSet;
    };
    Entry& entry(const QString& name);
    MethodInfo& method(Entry& entry, const QString& operation);

    mutable std::mutex mutex_;
    std::map<QString, Entry> interfaces_;
};

InvokableRegistry& InvRegistry();

} // namespace zorva::soap
