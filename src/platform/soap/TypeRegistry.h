#pragma once
// The process-wide registry of remotable types: which XML type (namespace, name) each record class,
// enumeration and array type travels as, and back. Contract units register their types once when the
// module loads; registering a type a second time changes nothing, so every port that declares a
// shared contract may register it again.
#include "SoapContext.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace zorva::soap {

class TRemotable;

class RemotableTypeRegistry {
public:
    enum class Kind { Record, Enumeration, Array };

    struct Entry {
        std::type_index type;
        Kind kind;
        XmlTypeName xml;
        QStringList enumNames;
        std::unique_ptr<TRemotable> (*create)() = nullptr;
    };

    // A record class (or its element class) under (ns, external name, or the internal name when the
    // external one is empty).
    template<class T>
    void registerXSClass(const QString& ns, const QString& internalName, const QString& externalName = {})
    {
        static_assert(std::is_base_of_v<TRemotable, T>, "records derive from TRemotable");
        add({typeid(T), Kind::Record, {ns, xmlName(internalName, externalName)}, {}, &makeRecord<T>});
    }

    // An enumeration; names are its values' texts on the wire, in ordinal order.
    template<class E>
    void registerXSInfo(const QString& ns, const QString& internalName, const QString& externalName,
                        const QStringList& names)
    {
        static_assert(std::is_enum_v<E>, "names are given for enumerations only");
        add({typeid(E), Kind::Enumeration, {ns, xmlName(internalName, externalName)}, names, {}});
    }

    // An array type (a std::vector of items).
    template<class A>
    void registerXSInfo(const QString& ns, const QString& internalName, const QString& externalName = {})
    {
        static_assert(!std::is_enum_v<A>, "an enumeration is registered with its names");
        add({typeid(A), Kind::Array, {ns, xmlName(internalName, externalName)}, {}, {}});
    }

    const Entry* find(std::type_index type) const;
    // Where two classes share an XML type (a record and its element class), the first registered.
    const Entry* find(const QString& ns, const QString& name) const;

    // Throws SoapError when the type was never registered.
    const Entry& entry(std::type_index type) const;
    XmlTypeName xmlType(std::type_index type) const { return entry(type).xml; }
    // The XML type of a record, by its own class, else by the class its fields belong to.
    XmlTypeName xmlTypeOf(const TRemotable& record) const;

    QString enumName(std::type_index type, int ordinal) const;
    // Throws SoapError for a text that is none of the enumeration's names.
    int enumOrdinal(std::type_index type, const QString& name) const;

    // A new record of the class registered under (ns, name); null when none is.
    std::unique_ptr<TRemotable> create(const QString& ns, const QString& name) const;

    // What registerXSClass stores for a record class: a new record of class T.
    template<class T>
    static std::unique_ptr<TRemotable> makeRecord()
    {
        return std::unique_ptr<TRemotable>(new T());
    }
    // Registers an entry as it stands (the typed calls above build theirs; generated contract
    // units register whole tables of them).
    void add(Entry entry);

private:
    static QString xmlName(const QString& internalName, const QString& externalName)
    {
        return externalName.isEmpty() ? internalName : externalName;
    }

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::type_index, const Entry*> byType_;
    QHash<QPair<QString, QString>, const Entry*> byName_;
};

RemotableTypeRegistry& RemClassRegistry();

} // namespace zorva::soap
