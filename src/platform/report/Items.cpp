#include "Items.h"

#include "Barcode.h"
#include "LayoutContext.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace zorva::report {

namespace {

constexpr double kEpsilon = 1e-6;

QStringList splitLines(const QString& text)
{
    QString plain = text;
    plain.remove(u'\r');
    return plain.split(u'\n');
}

Primitive box(const QRectF& rect, const QColor& fill)
{
    Primitive p;
    p.kind = Primitive::Kind::Box;
    p.rect = rect;
    p.fill = fill;
    return p;
}

Primitive stroke(Primitive::Kind kind, const ShapeItem& shape, const QRectF& rect)
{
    Primitive p;
    p.kind = kind;
    p.rect = rect;
    p.color = shape.color;
    p.penWidth = shape.penWidth;
    p.penStyle = shape.style;
    return p;
}

QString defaultDateFormat(SystemValue value)
{
    switch (value) {
    case SystemValue::Date: return QStringLiteral("dd/mm/yyyy");
    case SystemValue::Time: return QStringLiteral("hh:nn:ss");
    default: return QStringLiteral("dd/mm/yyyy hh:nn:ss");
    }
}

bool isDeferred(SystemValue value)
{
    return value == SystemValue::PageNumber || value == SystemValue::PageCount
        || value == SystemValue::CopyNumber;
}

// Natural size of a picture in millimetres: its own resolution, else that of the screen.
QSizeF naturalSize(const QImage& image)
{
    const double dpm = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : kDesignDpi / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : dpm;
    return {image.width() * 1000.0 / dpm, image.height() * 1000.0 / dpmY};
}

QRectF fitted(const QImage& image, ImageFit fit, const QRectF& box)
{
    switch (fit) {
    case ImageFit::Stretch:
        return box;
    case ImageFit::Normal:
        return {box.topLeft(), naturalSize(image)};
    case ImageFit::Proportional: {
        QSizeF size = naturalSize(image);
        size.scale(box.size(), Qt::KeepAspectRatio);
        return {box.center() - QPointF(size.width() / 2, size.height() / 2), size};
    }
    }
    return box;
}

// Memos, pictures and bar codes show a field only when one is named.
std::optional<FieldRef> optionalField(const QString& dataset, const QString& field)
{
    if (field.isEmpty())
        return std::nullopt;
    return FieldRef{dataset, field};
}

} // namespace

// ---- text ----

ItemLayout TextItem::layout(const LayoutContext& context, double h) const
{
    const QString content = this->content(context);
    return layoutLines(wordWrap ? wrapText(content, font, width) : splitLines(content), h);
}

ItemLayout TextItem::layoutLines(const QStringList& lines, double h) const
{
    const double lh = lineHeight(font);
    double w = width;
    double x = 0;
    if (autoSize) {
        w = 0;
        for (const QString& line : lines)
            w = std::max(w, textWidth(line, font));
        x = align == Align::Right ? width - w : align == Align::Center ? (width - w) / 2 : 0;
    }
    const int count = int(lines.size());
    const int shown = stretch ? count : std::min(count, std::max(1, int((h + kEpsilon) / lh)));
    ItemLayout out;
    out.height = stretch ? std::max(h, count * lh) : h;
    if (background.isValid())
        out.primitives.push_back(box(QRectF(x, 0, w, out.height), background));

    const QFont qfont = font.toQFont();
    const double widestChar = widestCharWidth(font);
    for (int i = 0; i < shown; ++i) {
        if (lines[i].isEmpty())
            continue;
        Primitive p;
        p.kind = Primitive::Kind::Text;
        p.rect = QRectF(x, i * lh, w, lh);
        p.text = lines[i];
        p.font = qfont;
        p.color = color;
        p.align = align;
        p.splittable = stretch;
        p.clip = !autoSize && lines[i].size() * widestChar > w && textWidth(lines[i], font) > w + kEpsilon;
        out.primitives.push_back(std::move(p));
    }
    return out;
}

QString FieldItem::content(const LayoutContext& context) const
{
    return context.text(FieldRef{dataset, field}, displayFormat);
}

MemoItem::MemoItem(QString name) : TextItem(std::move(name))
{
    wordWrap = true;
    stretch = true;
}

QString MemoItem::content(const LayoutContext& context) const
{
    return field.isEmpty() ? lines.join(u'\n') : context.text(FieldRef{dataset, field});
}

std::optional<FieldRef> MemoItem::boundField() const
{
    return optionalField(dataset, field);
}

ItemLayout SystemItem::layout(const LayoutContext& context, double h) const
{
    if (!isDeferred(value))
        return TextItem::layout(context, h);
    ItemLayout out = layoutLines({}, h);
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.rect = QRectF(0, 0, width, lineHeight(font));
    p.text = prefix;
    p.font = font.toQFont();
    p.color = color;
    p.align = align;
    p.deferred = true;
    p.system = value;
    out.primitives.push_back(std::move(p));
    return out;
}

QString SystemItem::content(const LayoutContext& context) const
{
    if (isDeferred(value))
        return prefix;
    return prefix + text::FormatDateTime(format.isEmpty() ? defaultDateFormat(value) : format,
                                         context.printTime);
}

// ---- pictures ----

bool ImageItem::loadFromFile(const QString& path)
{
    return picture.load(path);
}

bool ImageItem::loadFromData(const QByteArray& data)
{
    return picture.loadFromData(data);
}

std::optional<FieldRef> ImageItem::boundField() const
{
    return optionalField(dataset, field);
}

QImage ImageItem::source(const LayoutContext& context) const
{
    if (!field.isEmpty()) {
        const QByteArray blob = context.value(FieldRef{dataset, field}).toByteArray();
        if (blob != loadedBlob_) {
            loadedBlob_ = blob;
            loadedBlobImage_ = QImage::fromData(blob);
        }
        return loadedBlobImage_;
    }
    if (!picture.isNull() || fileName.isEmpty())
        return picture;
    if (fileName != loadedName_) {
        loadedName_ = fileName;
        loadedFile_ = QImage(fileName);
    }
    return loadedFile_;
}

ItemLayout ImageItem::layout(const LayoutContext& context, double h) const
{
    ItemLayout out;
    out.height = h;
    const QImage image = source(context);
    if (image.isNull())
        return out;
    Primitive p;
    p.kind = Primitive::Kind::Picture;
    p.picture = image;
    p.rect = fitted(image, fit, QRectF(0, 0, width, h));
    out.primitives.push_back(std::move(p));
    return out;
}

// ---- shapes ----

ItemLayout LineItem::layout(const LayoutContext&, double h) const
{
    Primitive p = stroke(Primitive::Kind::Line, *this, QRectF(0, 0, width, h));
    p.line = direction == LineDirection::Horizontal ? QLineF(0, h / 2, width, h / 2)
                                                    : QLineF(width / 2, 0, width / 2, h);
    return {h, {std::move(p)}};
}

ItemLayout RectItem::layout(const LayoutContext&, double h) const
{
    Primitive p = stroke(Primitive::Kind::Box, *this, QRectF(0, 0, width, h));
    p.fill = fill;
    return {h, {std::move(p)}};
}

// ---- bar codes ----

std::optional<FieldRef> BarcodeItem::boundField() const
{
    return optionalField(dataset, field);
}

ItemLayout BarcodeItem::layout(const LayoutContext& context, double h) const
{
    ItemLayout out;
    out.height = h;
    const QString data = field.isEmpty() ? text : context.text(FieldRef{dataset, field});
    if (data.isEmpty())
        return out;
    Primitive p;
    p.kind = Primitive::Kind::Bars;
    p.rect = QRectF(0, 0, width, h);
    p.fill = color;
    p.bars = std::make_shared<const std::vector<QRectF>>(encodeBarcode(symbology, data));
    out.primitives.push_back(std::move(p));
    return out;
}

} // namespace zorva::report
