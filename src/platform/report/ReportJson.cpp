// The JSON layout of a report. One description of each object's fields serves both directions:
// `fields(io, object)` is run with a Writer to save and with a Reader to load, so the two cannot
// drift apart. Absent members keep their defaults, which keeps older layouts readable.
#include "Report.h"

#include <QBuffer>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <utility>

namespace zorva::report {

using Json = nlohmann::ordered_json;

namespace {

// Stamped on each saved layout and demanded back on load, so changing it shuts out the layouts
// already stored.
constexpr const char* kFormat = "zorva-report";
// The highest version load() accepts; raise it only together with code that still reads the
// earlier ones.
constexpr int kVersion = 1;

// Declared without a body, so that using an enum that has no table fails to compile instead of
// saving something unreadable.
template <class E>
struct EnumNames;

#define ZORVA_ENUM_NAMES(Type, ...)                                                                \
    template <>                                                                                    \
    struct EnumNames<Type> {                                                                       \
        static constexpr std::pair<Type, const char*> table[] = {__VA_ARGS__};                     \
    };

// These names are what stored layouts contain. Renaming one makes the layouts that hold the old
// name fail to load, while reordering the rows is harmless because lookups go by value or by text.
ZORVA_ENUM_NAMES(Align, {Align::Left, "left"}, {Align::Center, "center"}, {Align::Right, "right"})
ZORVA_ENUM_NAMES(LineStyle, {LineStyle::Solid, "solid"}, {LineStyle::Dash, "dash"}, {LineStyle::Dot, "dot"})
ZORVA_ENUM_NAMES(SystemValue, {SystemValue::PageNumber, "pageNumber"}, {SystemValue::PageCount, "pageCount"},
                 {SystemValue::CopyNumber, "copyNumber"}, {SystemValue::Date, "date"},
                 {SystemValue::Time, "time"}, {SystemValue::DateTime, "dateTime"})
ZORVA_ENUM_NAMES(ImageFit, {ImageFit::Stretch, "stretch"}, {ImageFit::Proportional, "proportional"},
                 {ImageFit::Normal, "normal"})
ZORVA_ENUM_NAMES(LineDirection, {LineDirection::Horizontal, "horizontal"}, {LineDirection::Vertical, "vertical"})
ZORVA_ENUM_NAMES(Symbology, {Symbology::Interleaved2of5, "interleaved2of5"}, {Symbology::Code128, "code128"})
ZORVA_ENUM_NAMES(Orientation, {Orientation::Portrait, "portrait"}, {Orientation::Landscape, "landscape"})
ZORVA_ENUM_NAMES(ItemType, {ItemType::Label, "label"}, {ItemType::Field, "field"}, {ItemType::Memo, "memo"},
                 {ItemType::System, "system"}, {ItemType::Image, "image"}, {ItemType::Line, "line"},
                 {ItemType::Rect, "rect"}, {ItemType::Barcode, "barcode"})

#undef ZORVA_ENUM_NAMES

[[noreturn]] void invalid(const QString& what)
{
    // Being noreturn, it can stand as the last statement of decodeEnum, which has no value to give
    // there.
    throw ReportError(QStringLiteral("Modelo de relatório inválido: %1").arg(what));
}

template <class E>
Json encodeEnum(E value)
{
    for (const auto& [e, name] : EnumNames<E>::table)
        if (e == value)
            return name;
    // Each enumerator needs its row in the table: one without a row is saved as null, which
    // decodeEnum refuses.
    return nullptr;
}

template <class E>
E decodeEnum(const Json& j)
{
    // A member that is not a string throws a JSON exception here, which loadTemplate turns into a
    // ReportError. The match is exact, so "Left" is not "left".
    const std::string text = j.get<std::string>();
    for (const auto& [e, name] : EnumNames<E>::table)
        if (text == name)
            return e;
    invalid(QString::fromStdString(text));
}

QString decodeString(const Json& j) { return QString::fromStdString(j.get<std::string>()); }

Json encodeColor(const QColor& c)
{
    if (!c.isValid())
        return nullptr;
    // Alpha is written only when it matters: opaque red becomes "#ff0000", and red with alpha 128
    // becomes "#80ff0000", alpha first. An unset colour travels as null and comes back unset.
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString();
}

QColor decodeColor(const Json& j)
{
    if (j.is_null())
        return {};
    const QColor c = QColor::fromString(decodeString(j));
    if (!c.isValid())
        invalid(decodeString(j));
    return c;
}

// The picture is embedded as PNG in base64, so the layout needs no file beside it and the pixels
// survive without loss. A null image is saved as null.
Json encodeImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64().toStdString();
}

QImage decodeImage(const Json& j)
{
    if (j.is_null())
        return {};
    // Bytes that are no readable picture give a null image, not an error, so the rest of the
    // layout still loads.
    return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(j.get<std::string>())));
}

// Saves the fields it is shown.
class Writer {
public:
    // Keeps a reference, so the Json must outlive the writer. It may start out null: the first key
    // written makes it an object, and the ordered type keeps the keys in the order the fields are
    // shown.
    explicit Writer(Json& json) : json_(json) {}

    template <class T>
    void operator()(const char* key, const T& value) { json_[key] = encode(value); }

private:
    static Json encode(const QString& v) { return v.toStdString(); }
    static Json encode(double v) { return v; }
    static Json encode(bool v) { return v; }
    static Json encode(int v) { return v; }
    static Json encode(const QColor& v) { return encodeColor(v); }
    static Json encode(const QImage& v) { return encodeImage(v); }
    static Json encode(const QStringList& v)
    {
        Json list = Json::array();
        for (const QString& s : v)
            list.push_back(s.toStdString());
        return list;
    }
    // Takes any enum and goes through its name table, so that numbers never reach the layout and
    // enumerators may be renumbered.
    template <class E>
        requires std::is_enum_v<E>
    static Json encode(E v) { return encodeEnum(v); }

    Json& json_;
};

// Loads the fields it is shown from the members present.
class Reader {
public:
    explicit Reader(const Json& json) : json_(json) {}

    template <class T>
    void operator()(const char* key, T& value)
    {
        // Only an absent member keeps the default. One that is present must decode: null is fine
        // for a colour or an image, but throws for a string, a number or a flag.
        if (const auto it = json_.find(key); it != json_.end())
            decode(*it, value);
    }

private:
    static void decode(const Json& j, QString& v) { v = decodeString(j); }
    static void decode(const Json& j, double& v) { v = j.get<double>(); }
    static void decode(const Json& j, bool& v) { v = j.get<bool>(); }
    static void decode(const Json& j, int& v) { v = j.get<int>(); }
    static void decode(const Json& j, QColor& v) { v = decodeColor(j); }
    static void decode(const Json& j, QImage& v) { v = decodeImage(j); }
    static void decode(const Json& j, QStringList& v)
    {
        // The saved list replaces whatever the object held instead of adding to it.
        v.clear();
        for (const Json& s : j)
            v.append(decodeString(s));
    }
    template <class E>
        requires std::is_enum_v<E>
    static void decode(const Json& j, E& v) { v = decodeEnum<E>(j); }

    const Json& json_;
};

// ---- what is saved of each object ----

template <class IO>
void fields(IO& io, Font& f)
{
    io("family", f.family);
    io("size", f.size);
    io("bold", f.bold);
    io("italic", f.italic);
    io("underline", f.underline);
}

template <class IO>
void fields(IO& io, Margins& m)
{
    io("left", m.left);
    io("top", m.top);
    io("right", m.right);
    io("bottom", m.bottom);
}

template <class IO>
void fields(IO& io, Item& item)
{
    io("name", item.name);
    io("left", item.left);
    io("top", item.top);
    io("width", item.width);
    io("height", item.height);
    io("visible", item.visible);
}

template <class IO>
void fields(IO& io, TextItem& t)
{
    io("color", t.color);
    io("background", t.background);
    io("align", t.align);
    io("wordWrap", t.wordWrap);
    io("stretch", t.stretch);
    io("autoSize", t.autoSize);
}

template <class IO>
void fields(IO& io, ShapeItem& s)
{
    io("penWidth", s.penWidth);
    io("color", s.color);
    io("style", s.style);
    io("stretchWithBand", s.stretchWithBand);
}

// Shared by the kinds that can take their content from data, so that the two keys are the same in
// all of them.
template <class IO>
void dataFields(IO& io, QString& dataset, QString& field)
{
    io("dataset", dataset);
    io("field", field);
}

// Fields proper to each kind of item, after the common ones.
template <class IO>
void kindFields(IO& io, Item& item)
{
    // The casts pick up what whole families of items share, whatever the exact kind; the switch
    // then adds what belongs to one kind. The font is not handled here but in saveItem and
    // loadItem, as it sits in an object of its own.
    if (auto* t = dynamic_cast<TextItem*>(&item))
        fields(io, *t);
    if (auto* s = dynamic_cast<ShapeItem*>(&item))
        fields(io, *s);
    // The static casts below rely on type() naming the real class of the item.
    switch (item.type()) {
    case ItemType::Label:
        io("text", static_cast<LabelItem&>(item).text);
        break;
    case ItemType::Field: {
        auto& f = static_cast<FieldItem&>(item);
        dataFields(io, f.dataset, f.field);
        io("displayFormat", f.displayFormat);
        break;
    }
    case ItemType::Memo: {
        auto& m = static_cast<MemoItem&>(item);
        io("lines", m.lines);
        dataFields(io, m.dataset, m.field);
        break;
    }
    case ItemType::System: {
        auto& s = static_cast<SystemItem&>(item);
        io("value", s.value);
        io("prefix", s.prefix);
        io("format", s.format);
        break;
    }
    case ItemType::Image: {
        auto& i = static_cast<ImageItem&>(item);
        io("fit", i.fit);
        io("fileName", i.fileName);
        dataFields(io, i.dataset, i.field);
        io("picture", i.picture);
        break;
    }
    case ItemType::Line:
        io("direction", static_cast<LineItem&>(item).direction);
        break;
    case ItemType::Rect:
        io("fill", static_cast<RectItem&>(item).fill);
        break;
    case ItemType::Barcode: {
        auto& b = static_cast<BarcodeItem&>(item);
        io("symbology", b.symbology);
        io("text", b.text);
        dataFields(io, b.dataset, b.field);
        io("barColor", b.color);
        break;
    }
    }
}

std::unique_ptr<Item> makeItem(ItemType type)
{
    // A new kind of item needs a case here, a case in kindFields and a row in the ItemType table.
    // With no default label, compilers can warn about the forgotten case.
    switch (type) {
    case ItemType::Label: return std::make_unique<LabelItem>();
    case ItemType::Field: return std::make_unique<FieldItem>();
    case ItemType::Memo: return std::make_unique<MemoItem>();
    case ItemType::System: return std::make_unique<SystemItem>();
    case ItemType::Image: return std::make_unique<ImageItem>();
    case ItemType::Line: return std::make_unique<LineItem>();
    case ItemType::Rect: return std::make_unique<RectItem>();
    case ItemType::Barcode: return std::make_unique<BarcodeItem>();
    }
    return nullptr;
}

// The type is written apart from the fields because loading needs it before there is an object to
// fill. The const_cast is there because fields() takes a mutable object, as the Reader must write
// to it.
Json saveItem(const Item& item)
{
    Json j;
    j["type"] = encodeEnum(item.type());
    Writer w(j);
    Item& fieldsOf = const_cast<Item&>(item); // the writer only reads
    fields(w, fieldsOf);
    if (auto* t = dynamic_cast<TextItem*>(&fieldsOf)) {
        Json font;
        Writer fw(font);
        fields(fw, t->font);
        j["font"] = font;
    }
    kindFields(w, fieldsOf);
    return j;
}

std::unique_ptr<Item> loadItem(const Json& j)
{
    // The type decides the class to create, so it is read first, and at() throws when it is
    // missing.
    std::unique_ptr<Item> item = makeItem(decodeEnum<ItemType>(j.at("type")));
    Reader r(j);
    fields(r, *item);
    // Reading an absent key of a const Json with [] is undefined, hence the contains() test first.
    // Without a font member the item keeps its default font.
    if (auto* t = dynamic_cast<TextItem*>(item.get()); t && j.contains("font")) {
        Reader fr(j["font"]);
        fields(fr, t->font);
    }
    kindFields(r, *item);
    return item;
}

// Items are left out because loading them means creating objects, not filling existing ones;
// saveBand and loadBand see to them.
template <class IO>
void fields(IO& io, Band& band)
{
    io("name", band.name);
    io("height", band.height);
    io("visible", band.visible);
    io("color", band.color);
    io("frame", band.frame);
    io("newPage", band.newPage);
}

Json saveBand(const Band& band)
{
    Json j;
    Writer w(j);
    fields(w, const_cast<Band&>(band));
    // Made an array at once, so that a band without items saves [] and not null.
    Json items = Json::array();
    for (const auto& item : band.items())
        items.push_back(saveItem(*item));
    j["items"] = items;
    return j;
}

void loadBand(const Json& j, Band& band)
{
    Reader r(j);
    fields(r, band);
    // Items are added to those the band already has, so the band should be new, as it is in the
    // fresh report loadTemplate fills.
    if (const auto it = j.find("items"); it != j.end())
        for (const Json& item : *it)
            band.add(loadItem(item));
}

void loadBandIn(const Json& parent, const char* key, Band& band)
{
    // A missing band is no error: it stays as constructed, which is how the unused bands left out
    // by save() come back.
    if (const auto it = parent.find(key); it != parent.end())
        loadBand(*it, band);
}

} // namespace

// Reaches the report's own bands for reading and writing its layout.
struct LayoutIO {
    using BandSlot = std::pair<const char*, Band Report::*>;
    // The one list of fixed bands, walked by save, load and adopt. A band added to Report but not
    // here would be neither saved nor loaded. The keys are part of the stored layout.
    static constexpr std::array<BandSlot, 6> kBands{{
        {"title", &Report::title_},
        {"pageHeader", &Report::pageHeader_},
        {"columnHeader", &Report::columnHeader_},
        {"detail", &Report::detail_},
        {"summary", &Report::summary_},
        {"pageFooter", &Report::pageFooter_},
    }};

    // A setting added here must also be copied in adopt(), or it would be read into the temporary
    // report and lost with it.
    template <class IO>
    static void settings(IO& io, Report& r)
    {
        io("name", r.name);
        io("title", r.title);
        io("dataset", r.dataset);
        io("printIfEmpty", r.printIfEmpty);
        io("pageHeaderOnFirstPage", r.pageHeaderOnFirstPage);
        io("pageFooterOnLastPage", r.pageFooterOnLastPage);
        io("copiesPerPage", r.copiesPerPage);
    }

    // Margins are not included: save and load handle them as a nested object.
    template <class IO>
    static void page(IO& io, PageSetup& p)
    {
        io("paperWidth", p.paperWidth);
        io("paperHeight", p.paperHeight);
        io("orientation", p.orientation);
    }

    static Json save(const Report& report);
    static void load(const Json& j, Report& report);
    static void adopt(Report& to, Report&& from);
};

Json LayoutIO::save(const Report& report)
{
    Report& r = const_cast<Report&>(report); // the writer only reads
    Json j;
    j["format"] = kFormat;
    j["version"] = kVersion;
    Writer w(j);
    settings(w, r);
    Json pageJson;
    Writer pw(pageJson);
    page(pw, r.page);
    Json margins;
    Writer mw(margins);
    fields(mw, r.page.margins);
    pageJson["margins"] = margins;
    j["page"] = pageJson;

    // Starts as an object so that a report with no used band still saves {} and not null.
    Json bands = Json::object();
    for (const auto& [key, member] : kBands)
        if ((r.*member).isUsed())
            bands[key] = saveBand(r.*member);
    j["bands"] = bands;

    // Array order matters: load() adds the groups in that order, and it sets their nesting. Unlike
    // the fixed bands, header and footer are written even when unused.
    Json groups = Json::array();
    for (const auto& group : r.groups_)
        groups.push_back({{"name", group->name.toStdString()}, {"field", group->field.toStdString()},
                          {"header", saveBand(group->header)}, {"footer", saveBand(group->footer)}});
    j["groups"] = groups;

    Json subs = Json::array();
    for (const auto& sub : r.subDetails_)
        subs.push_back({{"name", sub->name.toStdString()}, {"dataset", sub->dataset.toStdString()},
                        {"printIfEmpty", sub->printIfEmpty}, {"header", saveBand(sub->header)},
                        {"detail", saveBand(sub->detail)}, {"footer", saveBand(sub->footer)}});
    j["subDetails"] = subs;
    return j;
}

void LayoutIO::load(const Json& j, Report& r)
{
    // A missing format reads as an empty string and is refused like a wrong one. This and the
    // version are checked before any setting is read.
    if (!j.is_object() || j.value("format", std::string()) != kFormat)
        invalid(QStringLiteral("formato desconhecido"));
    if (const auto v = j.find("version"); v != j.end()) {
        // Read without narrowing: a huge, negative or fractional number is no version of ours.
        const bool inteiro = v->is_number_integer() || v->is_number_unsigned();
        // The parser stores non-negative integers as unsigned and negative ones as signed, hence
        // two comparisons. With kVersion 1, 1 passes, 2 fails the unsigned test, -1 fails the
        // signed one, and 1.5 is no integer at all. A layout without a version is accepted.
        if (!inteiro || (v->is_number_unsigned() ? v->get<std::uint64_t>() > std::uint64_t(kVersion)
                                                 : v->get<std::int64_t>() < 1 || v->get<std::int64_t>() > kVersion))
            invalid(QStringLiteral("versão %1").arg(QString::fromStdString(v->dump())));
    }
    Reader rd(j);
    settings(rd, r);
    if (const auto it = j.find("page"); it != j.end()) {
        Reader pr(*it);
        page(pr, r.page);
        if (const auto m = it->find("margins"); m != it->end()) {
            Reader mr(*m);
            fields(mr, r.page.margins);
        }
    }
    if (const auto it = j.find("bands"); it != j.end())
        for (const auto& [key, member] : kBands)
            loadBandIn(*it, key, r.*member);
    // No groups member means no groups. Within a group the name is required, since at() throws
    // without it, while an absent field becomes an empty one.
    for (const Json& g : j.value("groups", Json::array())) {
        Group& group = r.addGroup(decodeString(g.at("name")), decodeString(g.value("field", Json(""))));
        loadBandIn(g, "header", group.header);
        loadBandIn(g, "footer", group.footer);
    }
    for (const Json& s : j.value("subDetails", Json::array())) {
        // Here the dataset is required along with the name; only printIfEmpty and the three bands
        // may be absent.
        SubDetail& sub = r.addSubDetail(decodeString(s.at("name")), decodeString(s.at("dataset")));
        sub.printIfEmpty = s.value("printIfEmpty", false);
        loadBandIn(s, "header", sub.header);
        loadBandIn(s, "detail", sub.detail);
        loadBandIn(s, "footer", sub.footer);
    }
}

// Moves a loaded layout into the live report. sources_ and printTime_ are not touched, so data
// bound before loading still serves the new layout, whereas beforePrint is cleared along with the
// old bands' handlers.
void LayoutIO::adopt(Report& to, Report&& from)
{
    to.name = from.name;
    to.title = from.title;
    to.page = from.page;
    to.printIfEmpty = from.printIfEmpty;
    to.pageHeaderOnFirstPage = from.pageHeaderOnFirstPage;
    to.pageFooterOnLastPage = from.pageFooterOnLastPage;
    to.copiesPerPage = from.copiesPerPage;
    to.dataset = from.dataset;
    to.beforePrint = nullptr;
    for (const auto& slot : kBands)
        to.*slot.second = std::move(from.*slot.second);
    // The old groups and sub-details are destroyed here, so references obtained earlier from
    // addGroup or addSubDetail must not be used after a load.
    to.groups_ = std::move(from.groups_);
    to.subDetails_ = std::move(from.subDetails_);
}

QByteArray Report::saveTemplate() const
{
    return QByteArray::fromStdString(LayoutIO::save(*this).dump(2));
}

void Report::loadTemplate(const QByteArray& json)
{
    // Loading goes into a fresh report so that a failure halfway leaves this one untouched. It
    // also means that absent members take the constructor's defaults, not this report's current
    // values.
    Report loaded;
    try {
        LayoutIO::load(Json::parse(json.constData(), json.constData() + json.size()), loaded);
    } catch (const nlohmann::json::exception& e) {
        invalid(QString::fromUtf8(e.what()));
    }
    LayoutIO::adopt(*this, std::move(loaded));
}

} // namespace zorva::report
