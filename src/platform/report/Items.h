#pragma once
// The printable items of a band. Positions and sizes are millimetres from the band's top left
// corner. Items are plain objects: a band's before-print handler changes their fields (text,
// visible, size, picture) and the change shows from that band on.
#include "DisplayList.h"
#include "Style.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace zorva::report {

class LayoutContext;

enum class ItemType { Label, Field, Memo, System, Image, Line, Rect, Barcode };

// An item laid out for one printing of its band: its height and its drawing steps, placed
// from the item's own top left corner.
struct ItemLayout {
    double height = 0;
    DisplayList primitives;
};

// Dataset name (empty: the band's own data) and field name of an item that shows data.
struct FieldRef {
    QString dataset;
    QString field;
};

class Item {
public:
    explicit Item(QString name = {}) : name(std::move(name)) {}
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    virtual ItemType type() const = 0;

    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;

    void setGeometry(double l, double t, double w, double h) { left = l; top = t; width = w; height = h; }
    double right() const { return left + width; }
    double bottom() const { return top + height; }

    // Lays the item out for the current row at the given height (its own, or its band's for
    // an item that follows the band's height).
    virtual ItemLayout layout(const LayoutContext& context, double height) const = 0;
    // A growing item may come out taller than designed; its band grows with it and may be split
    // across pages.
    virtual bool grows() const { return false; }
    virtual bool followsBandHeight() const { return false; }
    virtual std::optional<FieldRef> boundField() const { return std::nullopt; }
};

// Text in a box: one line clipped to the box, or word-wrapped lines. A stretching text grows
// downwards to hold all its lines; an auto-sized one takes the width of its text, keeping its
// left, centre or right edge as its alignment says.
class TextItem : public Item {
public:
    using Item::Item;

    Font font;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    Align align = Align::Left;
    bool wordWrap = false;
    bool stretch = false;
    bool autoSize = false;

    ItemLayout layout(const LayoutContext& context, double height) const override;
    bool grows() const override { return stretch; }

    // The text printed for the current row.
    virtual QString content(const LayoutContext& context) const = 0;

protected:
    ItemLayout layoutLines(const QStringList& lines, double height) const;
};

class LabelItem : public TextItem {
public:
    using TextItem::TextItem;
    ItemType type() const override { return ItemType::Label; }
    QString content(const LayoutContext&) const override { return text; }

    QString text;
};

// A field of the current row, shown through displayFormat when one is given, else as the data
// source shows it.
class FieldItem : public TextItem {
public:
    using TextItem::TextItem;
    ItemType type() const override { return ItemType::Field; }
    QString content(const LayoutContext& context) const override;
    std::optional<FieldRef> boundField() const override { return FieldRef{dataset, field}; }

    QString dataset;
    QString field;
    QString displayFormat;
};

// Several lines of text, given in code or read from a field; it wraps and grows by default.
class MemoItem : public TextItem {
public:
    explicit MemoItem(QString name = {});
    ItemType type() const override { return ItemType::Memo; }
    QString content(const LayoutContext& context) const override;
    std::optional<FieldRef> boundField() const override;

    QStringList lines;
    QString dataset;
    QString field; // empty: lines are printed
};

// Page number, page count, copy number on the sheet, and the date and time the report was
// generated (dates through format, "dd/mm/yyyy hh:nn:ss" and the like by default), after prefix.
class SystemItem : public TextItem {
public:
    using TextItem::TextItem;
    ItemType type() const override { return ItemType::System; }
    ItemLayout layout(const LayoutContext& context, double height) const override;
    QString content(const LayoutContext& context) const override;

    SystemValue value = SystemValue::PageNumber;
    QString prefix;
    QString format;
};

enum class ImageFit { Stretch, Proportional, Normal };

// A picture: set in code (picture), read from a file when printed (fileName), or read from a
// blob field of the current row. A picture that cannot be read prints nothing.
class ImageItem : public Item {
public:
    using Item::Item;
    ItemType type() const override { return ItemType::Image; }
    ItemLayout layout(const LayoutContext& context, double height) const override;
    std::optional<FieldRef> boundField() const override;

    QImage picture;
    QString fileName;
    QString dataset;
    QString field;
    ImageFit fit = ImageFit::Stretch;

    bool loadFromFile(const QString& path);
    bool loadFromData(const QByteArray& data);

private:
    QImage source(const LayoutContext& context) const;

    mutable QString loadedName_;
    mutable QImage loadedFile_;
    mutable QByteArray loadedBlob_;
    mutable QImage loadedBlobImage_;
};

// Shapes stroke with penWidth millimetres; one that follows its band's height keeps its
// distance to the band's bottom when the band grows.
class ShapeItem : public Item {
public:
    using Item::Item;
    bool followsBandHeight() const override { return stretchWithBand; }

    double penWidth = 0.25;
    QColor color = Qt::black;
    LineStyle style = LineStyle::Solid;
    bool stretchWithBand = false;
};

enum class LineDirection { Horizontal, Vertical };

// A line across the middle of its box.
class LineItem : public ShapeItem {
public:
    using ShapeItem::ShapeItem;
    ItemType type() const override { return ItemType::Line; }
    ItemLayout layout(const LayoutContext& context, double height) const override;

    LineDirection direction = LineDirection::Horizontal;
};

class RectItem : public ShapeItem {
public:
    using ShapeItem::ShapeItem;
    ItemType type() const override { return ItemType::Rect; }
    ItemLayout layout(const LayoutContext& context, double height) const override;

    QColor fill; // invalid: not filled
};

enum class Symbology { Interleaved2of5, Code128 };

// A bar code of text (or of a field) stretched over its box. Empty data prints nothing; data
// the symbology cannot encode raises ReportError.
class BarcodeItem : public Item {
public:
    using Item::Item;
    ItemType type() const override { return ItemType::Barcode; }
    ItemLayout layout(const LayoutContext& context, double height) const override;
    std::optional<FieldRef> boundField() const override;

    Symbology symbology = Symbology::Code128;
    QString text;
    QString dataset;
    QString field;
    QColor color = Qt::black;
};

} // namespace zorva::report
