#include "InvokableRegistry.h"

#include "SoapError.h"

namespace zorva::soap {

const ParamInfo* MethodInfo::param(const QString& name) const
{
    for (const ParamInfo& p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

const MethodInfo* InterfaceInfo::method(const QString& operation) const
{
    for (const MethodInfo& m : methods)
        if (m.name == operation)
            return &m;
    return nullptr;
}

QString InterfaceInfo::wireName(const QString& operation) const
{
    const MethodInfo* m = method(operation);
    return m && !m->options.externalName.isEmpty() ? m->options.externalName : operation;
}

QString InterfaceInfo::soapAction(const QString& operation) const
{
    QString action = soapActionPattern;
    return action.replace(QLatin1String("%operationName%"), wireName(operation));
}

QString InterfaceInfo::returnName(const QString& operation) const
{
    const MethodInfo* m = method(operation);
    if (m && !m->options.returnName.isEmpty())
        return m->options.returnName;
    return style == Style::Document ? wireName(operation) + QStringLiteral("Result") : QStringLiteral("return");
}

ParamOptions InterfaceInfo::paramOptions(const QString& operation, const QString& param) const
{
    const MethodInfo* m = method(operation);
    const ParamInfo* p = m ? m->param(param) : nullptr;
    return p ? p->options : ParamOptions{};
}

bool InvokableRegistry::registerInterface(const QString& name, const QString& ns, const QString& encoding)
{
    std::lock_guard lock(mutex_);
    if (interfaces_.count(name))
        return false;
    Entry& e = interfaces_[name];
    e.info.name = name;
    e.info.ns = ns;
    e.info.encoding = encoding;
    return true;
}

namespace {

template<class Map>
auto& registered(Map& interfaces, const QString& name)
{
    const auto it = interfaces.find(name);
    if (it == interfaces.end())
        throw SoapError(QStringLiteral("Interface %1 is not registered for SOAP").arg(name));
    return it->second;
}

} // namespace

InvokableRegistry::Entry& InvokableRegistry::entry(const QString& name)
{
    return registered(interfaces_, name);
}

MethodInfo& InvokableRegistry::method(Entry& e, const QString& operation)
{
    for (MethodInfo& m : e.info.methods)
        if (m.name == operation)
            return m;
    e.info.methods.append({operation, {}, {}});
    return e.info.methods.last();
}

void InvokableRegistry::registerDefaultSOAPAction(const QString& name, const QString& pattern)
{
    std::lock_guard lock(mutex_);
    Entry& e = entry(name);
    if (!e.actionSet)
        e.info.soapActionPattern = pattern;
    e.actionSet = true;
}

void InvokableRegistry::registerInvokeOptions(const QString& name, Style style)
{
    std::lock_guard lock(mutex_);
    Entry& e = entry(name);
    if (!e.styleSet)
        e.info.style = style;
    e.styleSet = true;
}

void InvokableRegistry::registerMethodInfo(const QString& name, const QString& operation, const MethodOptions& options)
{
    std::lock_guard lock(mutex_);
    Entry& e = entry(name);
    if (e.methodsSet.contains(operation))
        return;
    method(e, operation).options = options;
    e.methodsSet.append(operation);
}

void InvokableRegistry::registerParamInfo(const QString& name, const QString& operation, const QString& param,
                                          const ParamOptions& options)
{
    std::lock_guard lock(mutex_);
    MethodInfo& m = method(entry(name), operation);
    if (!m.param(param))
        m.params.append({param, options});
}

bool InvokableRegistry::isRegistered(const QString& name) const
{
    std::lock_guard lock(mutex_);
    return interfaces_.count(name) > 0;
}

InterfaceInfo InvokableRegistry::interfaceInfo(const QString& name) const
{
    std::lock_guard lock(mutex_);
    return registered(interfaces_, name).info;
}

InvokableRegistry& InvRegistry()
{
    static InvokableRegistry registry;
    return registry;
}

} // namespace zorva::soap
