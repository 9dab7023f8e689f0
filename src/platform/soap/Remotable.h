#pragma once
// Remotable types: the records that SOAP contracts exchange, and how each value travels.
//
// A record is a class derived from Record<Self> whose fields are plain members, listed once, in wire
// order, by a static fields() function:
//
//     class Item : public soap::Record<Item> {
//     public:
//         quint8 Sequencia = 0;                                   // always written
//         soap::Optional<QString> Codigo;                          // written only once assigned
//         std::unique_ptr<soap::TXSDecimal> Quantidade;            // an owned value object, or none
//         std::unique_ptr<soap::TXSDateTime> ValidoAte;
//         soap::Optional<std::vector<std::unique_ptr<Lote>>> Lotes;
//
//         static void fields(soap::Fields<Item>& f)
//         {
//             f("Sequencia", &Item::Sequencia)("Codigo", &Item::Codigo)("Quantidade", &Item::Quantidade)
//              ("ValidoAte", &Item::ValidoAte, {.flags = soap::Occurs::Nillable})("Lotes", &Item::Lotes);
//         }
//     };
//
// Value types: QString (string), bool (boolean), the integer types (byte, unsignedByte, short, int,
// long, ...), double, TXSDecimal (decimal), TXSDateTime (dateTime), QByteArray (base64Binary),
// QVariant (anyType), registered enumerations, records, std::vector of any of these (arrays), and
// std::unique_ptr / std::optional of any of these for "an object or none". Ownership is the C++ one:
// a record owns what its members hold, and releasing the root of a tree releases the whole tree once.
//
// Records and enumerations travel under the XML type they are registered with (TypeRegistry.h); a
// record's fields are qualified with that type's namespace in document style.
#include "SoapContext.h"
#include "SoapError.h"
#include "TypeRegistry.h"
#include "XSTypes.h"

#include "platform/xml/Xml.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace zorva::soap {

// Occurrence flags of a field or parameter, as the contracts state them.
namespace Occurs {
constexpr int Optional = 1; // may be left out (Optional<T> members carry it by themselves)
constexpr int Nillable = 4; // may be written as xsi:nil when it holds no object
// Must hold a value whenever the record is written: an empty one fails the request, naming the
// element, before anything is sent. Our own flag; it never travels.
constexpr int Required = 8;
} // namespace Occurs

enum class FieldKind { Text, Boolean, Integer, Double, Decimal, DateTime, Base64, Variant, Enumeration, Record, Array };

struct ElementOptions {
    int flags = 0;
    // Element name of an array's items; by default the item type's XML name ("Entrega", "string").
    QString itemName{};
    // Namespace of an array's items in document style; by default the item type's namespace, or the
    // array element's own for items of an XML Schema type.
    QString itemNamespace{};
};

class TRemotable;

// One field of a record class, with what the writer, the reader and generic walkers need of it.
class FieldInfo {
public:
    virtual ~FieldInfo() = default;

    const QString& name() const { return name_; }
    FieldKind kind() const { return kind_; }
    const ElementOptions& options() const { return options_; }
    bool isOptional() const { return options_.flags & Occurs::Optional; }
    bool isNillable() const { return options_.flags & Occurs::Nillable; }

    // The set flag of an optional field; always true for the others.
    virtual bool stored(const TRemotable& record) const = 0;
    virtual void write(WriteContext& context, pugi::xml_node parent, const QString& ns,
                       const TRemotable& record) const = 0;
    virtual void read(ReadContext& context, pugi::xml_node element, TRemotable& record) const = 0;
    // The value of a simple field (an enumeration by its name, an array of simple values as a list);
    // invalid when the field holds no object, and for records.
    virtual QVariant value(const TRemotable& record) const = 0;
    // The records held by a record field or record array, in order (empty items left out).
    virtual std::vector<const TRemotable*> records(const TRemotable& record) const = 0;

protected:
    FieldInfo(const QString& name, FieldKind kind, const ElementOptions& options)
        : name_(name), kind_(kind), options_(options)
    {
    }

private:
    QString name_;
    FieldKind kind_;
    ElementOptions options_;
};

class RecordInfo {
public:
    explicit RecordInfo(std::type_index type) : type_(type) {}

    std::type_index type() const { return type_; }
    const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }
    const FieldInfo* field(const QString& name) const { return byName_.value(name); }
    void add(std::unique_ptr<FieldInfo> field);

private:
    std::type_index type_;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    QHash<QString, const FieldInfo*> byName_;
};

class TRemotable {
public:
    virtual ~TRemotable() = default;
    virtual const RecordInfo& remotableInfo() const = 0;
};

// A record's content: its stored fields, in order, qualified with the record's own namespace.
void writeRecord(WriteContext& context, pugi::xml_node element, const TRemotable& record);
// Assigns every field the element carries; unknown elements are passed over, missing ones keep
// their defaults and stay unset.
void readRecord(ReadContext& context, pugi::xml_node element, TRemotable& record);

// An optional field: its value and its set flag. Assigning sets the flag, even to the default or to
// no object; nothing clears it.
template<class T>
class Optional {
public:
    Optional() = default;

    template<class U, class = std::enable_if_t<std::is_assignable_v<T&, U&&>>>
    Optional& operator=(U&& value)
    {
        value_ = std::forward<U>(value);
        specified_ = true;
        return *this;
    }

    const T& value() const { return value_; }
    // The value for changing in place (appending to a list); the field counts as set from then on.
    T& edit()
    {
        specified_ = true;
        return value_;
    }
    bool specified() const { return specified_; }

private:
    T value_{};
    bool specified_ = false;
};

namespace detail {

QString booleanText(bool value);
bool parseBoolean(const pugi::xml_node& element, const QString& text);
QString integerTypeName(size_t size, bool isSigned);
qint64 parseSigned(const pugi::xml_node& element, const QString& text, qint64 min, qint64 max);
quint64 parseUnsigned(const pugi::xml_node& element, const QString& text, quint64 max);
QString doubleText(double value);
double parseDouble(const pugi::xml_node& element, const QString& text);
TXSDecimal parseDecimal(const pugi::xml_node& element, const QString& text);
TXSDateTime parseDateTime(const pugi::xml_node& element, const QString& text);
QByteArray parseBase64(const pugi::xml_node& element, const QString& text);
void writeVariant(WriteContext& context, pugi::xml_node element, const QVariant& value);
QVariant readVariant(ReadContext& context, pugi::xml_node element);

template<class T>
struct SimpleCodec {
    static bool isNull(const T&) { return false; }
    static void collect(const T&, std::vector<const TRemotable*>&) {}
    static QVariant variant(const T& value) { return QVariant::fromValue(value); }
};

} // namespace detail

// How a value of type T is written into, and read from, an element created for it.
template<class T, class Enable = void>
struct Codec;

template<>
struct Codec<QString> : detail::SimpleCodec<QString> {
    static constexpr FieldKind kind = FieldKind::Text;
    static XmlTypeName xmlType() { return XmlTypeName::xsd(QStringLiteral("string")); }
    static void write(WriteContext& c, pugi::xml_node e, const QString& v, const ElementOptions&) { c.setText(e, v); }
    static void read(ReadContext& c, pugi::xml_node e, QString& v) { v = c.text(e); }
};

template<>
struct Codec<bool> : detail::SimpleCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Boolean;
    static XmlTypeName xmlType() { return XmlTypeName::xsd(QStringLiteral("boolean")); }
    static void write(WriteContext& c, pugi::xml_node e, bool v, const ElementOptions&) { c.setText(e, detail::booleanText(v)); }
    static void read(ReadContext& c, pugi::xml_node e, bool& v) { v = detail::parseBoolean(e, c.text(e)); }
};

template<class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : detail::SimpleCodec<T> {
    static constexpr FieldKind kind = FieldKind::Integer;
    static XmlTypeName xmlType() { return XmlTypeName::xsd(detail::integerTypeName(sizeof(T), std::is_signed_v<T>)); }
    static void write(WriteContext& c, pugi::xml_node e, T v, const ElementOptions&) { c.setText(e, QString::number(v)); }
    static void read(ReadContext& c, pugi::xml_node e, T& v)
    {
        if constexpr (std::is_signed_v<T>)
            v = T(detail::parseSigned(e, c.text(e), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            v = T(detail::parseUnsigned(e, c.text(e), std::numeric_limits<T>::max()));
    }
};

template<>
struct Codec<double> : detail::SimpleCodec<double> {
    static constexpr FieldKind kind = FieldKind::Double;
    static XmlTypeName xmlType() { return XmlTypeName::xsd(QStringLiteral("double")); }
    static void write(WriteContext& c, pugi::xml_node e, double v, const ElementOptions&) { c.setText(e, detail::doubleText(v)); }
    static void read(ReadContext& c, pugi::xml_node e, double& v) { v = detail::parseDouble(e, c.text(e)); }
};

template<>
struct Codec<TXSDecimal> : detail::SimpleCodec<TXSDecimal> {
    static constexpr FieldKind kind = FieldKind::Decimal;
    static XmlTypeName xmlType() { return XmlTypeName::xsd(QStringLiteral("decimal")); }
    static void write(WriteContext& c, pugi::xml_node e, const TXSDecimal& v, const ElementOptions&) { c.setText(e, v.xsValue()); }
    static void read(ReadContext& c, pugi::xml_node e, TXSDecimal& v) { v = detail::parseDecimal(e, c.text(e)); }
};

template<>
struct Codec<TXSDateTime> : detail::SimpleCodec<TXSDateTime> {
    static constexpr FieldKind kind = FieldKind::DateTime;
    static XmlTypeName xmlType() { return XmlTypeName::xsd(QStringLiteral("dateTime")); }
    static void write(WriteContext& c, pugi::xml_node e, const TXSDateTime& v, const ElementOptions&) { c.setText(e, v.xsValue()); }
    static void read(ReadContext& c, pugi::xml_node e, TXSDateTime& v) { v = detail::parseDateTime(e, c.text(e)); }
};

template<>
struct Codec<QByteArray> : detail::SimpleCodec<QByteArray> {
    static constexpr FieldKind kind = FieldKind::Base64;
    static XmlTypeName xmlType() { return XmlTypeName::xsd(QStringLiteral("base64Binary")); }
    static void write(WriteContext& c, pugi::xml_node e, const QByteArray& v, const ElementOptions&)
    {
        c.setText(e, QString::fromLatin1(v.toBase64()));
    }
    static void read(ReadContext& c, pugi::xml_node e, QByteArray& v) { v = detail::parseBase64(e, c.text(e)); }
};

// anyType: the value says its own type with xsi:type in both styles; an answer's decimal and
// dateTime values come back as TXSDecimal and TXSDateTime, untyped ones as text.
template<>
struct Codec<QVariant> : detail::SimpleCodec<QVariant> {
    static constexpr FieldKind kind = FieldKind::Variant;
    static bool isNull(const QVariant& v) { return !v.isValid(); }
    static XmlTypeName xmlType() { return XmlTypeName::xsd(QStringLiteral("anyType")); }
    static QVariant variant(const QVariant& v) { return v; }
    static void write(WriteContext& c, pugi::xml_node e, const QVariant& v, const ElementOptions&) { detail::writeVariant(c, e, v); }
    static void read(ReadContext& c, pugi::xml_node e, QVariant& v) { v = detail::readVariant(c, e); }
};

template<class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enumeration;
    static bool isNull(const E&) { return false; }
    static void collect(const E&, std::vector<const TRemotable*>&) {}
    static QVariant variant(const E& v) { return RemClassRegistry().enumName(typeid(E), int(v)); }
    static XmlTypeName xmlType() { return RemClassRegistry().xmlType(typeid(E)); }
    static void write(WriteContext& c, pugi::xml_node e, const E& v, const ElementOptions&)
    {
        c.setText(e, RemClassRegistry().enumName(typeid(E), int(v)));
    }
    static void read(ReadContext& c, pugi::xml_node e, E& v) { v = E(RemClassRegistry().enumOrdinal(typeid(E), c.text(e))); }
};

template<class T>
struct Codec<T, std::enable_if_t<std::is_base_of_v<TRemotable, T>>> {
    static constexpr FieldKind kind = FieldKind::Record;
    static bool isNull(const T&) { return false; }
    static void collect(const T& v, std::vector<const TRemotable*>& out) { out.push_back(&v); }
    static QVariant variant(const T&) { return {}; }
    static XmlTypeName xmlType() { return RemClassRegistry().xmlType(typeid(T)); }
    static void write(WriteContext& c, pugi::xml_node e, const T& v, const ElementOptions&) { writeRecord(c, e, v); }
    static void read(ReadContext& c, pugi::xml_node e, T& v) { readRecord(c, e, v); }
};

namespace detail {

template<class T>
void emplace(std::unique_ptr<T>& holder)
{
    holder = std::make_unique<T>();
}

template<class T>
void emplace(std::optional<T>& holder)
{
    holder.emplace();
}

// An owned object or none; none is written as nil where that is allowed, else left out.
template<class Holder, class T>
struct HolderCodec {
    static constexpr FieldKind kind = Codec<T>::kind;
    static bool isNull(const Holder& v) { return !v || Codec<T>::isNull(*v); }
    static void collect(const Holder& v, std::vector<const TRemotable*>& out)
    {
        if (v)
            Codec<T>::collect(*v, out);
    }
    static QVariant variant(const Holder& v) { return v ? Codec<T>::variant(*v) : QVariant(); }
    static XmlTypeName xmlType() { return Codec<T>::xmlType(); }
    static void write(WriteContext& c, pugi::xml_node e, const Holder& v, const ElementOptions& o) { Codec<T>::write(c, e, *v, o); }
    static void read(ReadContext& c, pugi::xml_node e, Holder& v)
    {
        emplace(v);
        Codec<T>::read(c, e, *v);
    }
};

} // namespace detail

template<class T>
struct Codec<std::unique_ptr<T>> : detail::HolderCodec<std::unique_ptr<T>, T> {};

template<class T>
struct Codec<std::optional<T>> : detail::HolderCodec<std::optional<T>, T> {};

// A borrowed object, for parameters only (answers are read into owning types).
template<class T>
struct Codec<T*> {
    using Value = std::remove_cv_t<T>;
    static constexpr FieldKind kind = Codec<Value>::kind;
    static bool isNull(T* v) { return !v || Codec<Value>::isNull(*v); }
    static XmlTypeName xmlType() { return Codec<Value>::xmlType(); }
    static void write(WriteContext& c, pugi::xml_node e, T* v, const ElementOptions& o) { Codec<Value>::write(c, e, *v, o); }
};

template<class T>
void writeElement(WriteContext& context, pugi::xml_node parent, const QString& ns, const QString& name,
                  const T& value, const ElementOptions& options);
template<class T>
void readElement(ReadContext& context, pugi::xml_node element, T& value);

// An array: one element holding an element per item. Empty items are written as nil.
template<class X>
struct Codec<std::vector<X>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static bool isNull(const std::vector<X>&) { return false; }
    static void collect(const std::vector<X>& v, std::vector<const TRemotable*>& out)
    {
        for (const X& x : v)
            Codec<X>::collect(x, out);
    }
    static QVariant variant(const std::vector<X>& v)
    {
        if constexpr (Codec<X>::kind == FieldKind::Record) {
            return {};
        } else {
            QVariantList list;
            for (const X& x : v)
                list.append(Codec<X>::variant(x));
            return list;
        }
    }
    static XmlTypeName xmlType() { return {ns::Encoding, QStringLiteral("Array")}; }
    static void write(WriteContext& c, pugi::xml_node e, const std::vector<X>& v, const ElementOptions& o)
    {
        const XmlTypeName item = Codec<X>::xmlType();
        if (c.encoded())
            c.declareArray(e, item, v.size());
        const QString name = c.encoded() ? QStringLiteral("item") : (o.itemName.isEmpty() ? item.name : o.itemName);
        const QString itemNs = !o.itemNamespace.isEmpty() ? o.itemNamespace
                                                          : (item.ns == ns::Xsd ? xml::namespaceUri(e) : item.ns);
        for (const X& x : v)
            writeElement(c, e, itemNs, name, x, {.flags = Occurs::Nillable});
    }
    static void read(ReadContext& c, pugi::xml_node e, std::vector<X>& v)
    {
        v.clear();
        for (const pugi::xml_node& child : xml::children(e)) {
            X x{};
            readElement(c, child, x);
            v.push_back(std::move(x));
        }
    }
};

// Writes name = value under parent: nothing, or a nil element, when the value holds no object.
template<class T>
void writeElement(WriteContext& context, pugi::xml_node parent, const QString& ns, const QString& name,
                  const T& value, const ElementOptions& options)
{
    if (Codec<T>::isNull(value)) {
        if (options.flags & Occurs::Required)
            throw SoapError(QStringLiteral("Element %1 is required and holds no value").arg(name));
        if (options.flags & Occurs::Nillable)
            context.setNil(context.addElement(parent, ns, name));
        return;
    }
    pugi::xml_node element = context.addElement(parent, ns, name);
    if (context.encoded())
        context.setXsiType(element, Codec<T>::xmlType());
    Codec<T>::write(context, element, value, options);
}

// Reads an element (following its href, if any) into value; nil gives the default, or no object.
template<class T>
void readElement(ReadContext& context, pugi::xml_node element, T& value)
{
    element = context.resolve(element);
    if (!context.isNil(element))
        Codec<T>::read(context, element, value);
    else if constexpr (std::is_move_assignable_v<T>)
        value = T{};
}

namespace detail {

template<class M>
struct MemberTraits {
    using Value = M;
    static const M& get(const M& m) { return m; }
    static M& set(M& m) { return m; }
    static bool specified(const M&) { return true; }
    static constexpr int flags = 0;
};

template<class V>
struct MemberTraits<Optional<V>> {
    using Value = V;
    static const V& get(const Optional<V>& m) { return m.value(); }
    static V& set(Optional<V>& m) { return m.edit(); }
    static bool specified(const Optional<V>& m) { return m.specified(); }
    static constexpr int flags = Occurs::Optional;
};

// One field of a record class, reached through a pointer to the member taken as a member of
// TRemotable (every record derives from it once, without virtual bases, so the pointer keeps
// naming its own member): one instantiation serves every record class that has a field of type M.
template<class M>
class MemberField : public FieldInfo {
    using Traits = MemberTraits<M>;
    using Value = typename Traits::Value;

public:
    MemberField(const QString& name, M TRemotable::*member, ElementOptions options)
        : FieldInfo(name, Codec<Value>::kind, withFlags(options)), member_(member)
    {
    }

    bool stored(const TRemotable& record) const override { return Traits::specified(record.*member_); }
    void write(WriteContext& c, pugi::xml_node parent, const QString& ns, const TRemotable& record) const override
    {
        writeElement(c, parent, ns, name(), Traits::get(record.*member_), options());
    }
    void read(ReadContext& c, pugi::xml_node element, TRemotable& record) const override
    {
        // A number, boolean or enumeration always holds a value: a nil one leaves the field as it
        // was (unset), never set to 0 or to the enumeration's first value.
        if constexpr (std::is_arithmetic_v<Value> || std::is_enum_v<Value>) {
            if (c.isNil(c.resolve(element)))
                return;
        }
        readElement(c, element, Traits::set(record.*member_));
    }
    QVariant value(const TRemotable& record) const override { return Codec<Value>::variant(Traits::get(record.*member_)); }
    std::vector<const TRemotable*> records(const TRemotable& record) const override
    {
        std::vector<const TRemotable*> found;
        Codec<Value>::collect(Traits::get(record.*member_), found);
        return found;
    }

private:
    static ElementOptions withFlags(ElementOptions options)
    {
        options.flags |= Traits::flags;
        return options;
    }

    M TRemotable::*member_;
};

} // namespace detail

// Lists the fields of record class T, in wire order.
template<class T>
class Fields {
public:
    explicit Fields(RecordInfo& info) : info_(info) {}

    template<class M>
    Fields& operator()(const QString& name, M T::*member, const ElementOptions& options = {})
    {
        info_.add(std::make_unique<detail::MemberField<M>>(name, static_cast<M TRemotable::*>(member), options));
        return *this;
    }

private:
    RecordInfo& info_;
};

// Base of every record class: builds the class's field list once, from T::fields().
template<class T>
class Record : public TRemotable {
public:
    static const RecordInfo& info()
    {
        static const RecordInfo built = [] {
            RecordInfo i(typeid(T));
            Fields<T> fields(i);
            T::fields(fields);
            return i;
        }();
        return built;
    }
    const RecordInfo& remotableInfo() const override { return info(); }
};

} // namespace zorva::soap
