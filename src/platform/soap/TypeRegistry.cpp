/*
 * Keeps one table of entries with two indexes over it, by C++ type and by XML name, so that
 * writing can go from a class to its XML type and reading can go back. add() fills both indexes
 * under the mutex. The lookups take the same mutex only inside find(), and the other methods build
 * on find() and use the entry after the lock is released. That works because entries are neither
 * changed nor removed once added.
 */
#include "TypeRegistry.h"

#include "Remotable.h"
#include "SoapError.h"

namespace zorva::soap {

void RemotableTypeRegistry::add(Entry entry)
{
    std::lock_guard lock(mutex_);
    if (byType_.count(entry.type))
        return;
    // Each entry has its own allocation, so the pointers in both indexes stay valid when the
    // vector grows.
    entries_.push_back(std::make_unique<Entry>(std::move(entry)));
    const Entry* added = entries_.back().get();
    byType_.emplace(added->type, added);
    const auto key = qMakePair(added->xml.ns, added->xml.name);
    if (!byName_.contains(key))
        byName_.insert(key, added);
}

const RemotableTypeRegistry::Entry* RemotableTypeRegistry::find(std::type_index type) const
{
    std::lock_guard lock(mutex_);
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const RemotableTypeRegistry::Entry* RemotableTypeRegistry::find(const QString& ns, const QString& name) const
{
    std::lock_guard lock(mutex_);
    return byName_.value(qMakePair(ns, name), nullptr);
}

const RemotableTypeRegistry::Entry& RemotableTypeRegistry::entry(std::type_index type) const
{
    if (const Entry* e = find(type))
        return *e;
    throw SoapError(QStringLiteral("Type %1 is not registered for SOAP").arg(QString::fromLatin1(type.name())));
}

XmlTypeName RemotableTypeRegistry::xmlTypeOf(const TRemotable& record) const
{
    if (const Entry* e = find(typeid(record)))
        return e->xml;
    return xmlType(record.remotableInfo().type());
}

QString RemotableTypeRegistry::enumName(std::type_index type, int ordinal) const
{
    const Entry& e = entry(type);
    if (ordinal < 0 || ordinal >= e.enumNames.size())
        throw SoapError(QStringLiteral("%1 is not a value of enumeration %2").arg(ordinal).arg(e.xml.name));
    return e.enumNames[ordinal];
}

int RemotableTypeRegistry::enumOrdinal(std::type_index type, const QString& name) const
{
    const Entry& e = entry(type);
    // Surrounding blanks are ignored but case counts.
    const qsizetype ordinal = e.enumNames.indexOf(name.trimmed());
    if (ordinal < 0)
        throw SoapError(QStringLiteral("'%1' is not a value of enumeration %2").arg(name, e.xml.name));
    return int(ordinal);
}

std::unique_ptr<TRemotable> RemotableTypeRegistry::create(const QString& ns, const QString& name) const
{
    const Entry* e = find(ns, name);
    // Enumerations and arrays are registered without a create function, so their names give null
    // here just as unknown names do.
    return e && e->create ? e->create() : nullptr;
}

RemotableTypeRegistry& RemClassRegistry()
{
    static RemotableTypeRegistry registry;
    return registry;
}

} // namespace zorva::soap
