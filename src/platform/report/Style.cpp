#include "Style.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>

namespace zorva::report {

namespace {

// Text is measured on an image of this resolution: fine enough that unhinted metrics scale
// linearly to any printer or screen.
constexpr double kMeasureDpi = 1200;
constexpr double kMmPerMeasurePx = kMmPerInch / kMeasureDpi;

class Metrics {
public:
    Metrics() : device_(1, 1, QImage::Format_RGB32)
    {
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        device_.setDotsPerMeterX(dotsPerMeter);
        device_.setDotsPerMeterY(dotsPerMeter);
    }

    const QFontMetricsF& of(const Font& font)
    {
        const QString key = QStringLiteral("%1|%2|%3%4%5")
                                .arg(font.family).arg(font.size).arg(font.bold).arg(font.italic)
                                .arg(font.underline);
        auto it = cache_.find(key);
        if (it == cache_.end())
            it = cache_.insert(key, std::make_shared<QFontMetricsF>(font.toQFont(), &device_));
        return **it;
    }

private:
    QImage device_;
    QHash<QString, std::shared_ptr<QFontMetricsF>> cache_;
};

Metrics& metrics()
{
    static Metrics instance;
    return instance;
}

// Greedy filling of one paragraph; a word wider than the box is cut where it must be.
void wrapParagraph(const QString& paragraph, const QFontMetricsF& fm, double widthPx, QStringList& out)
{
    QString line;
    bool started = false;
    const auto fits = [&](const QString& s) { return fm.horizontalAdvance(s) <= widthPx; };
    for (const QString& word : paragraph.split(u' ')) {
        const QString candidate = started ? line + u' ' + word : word;
        if (fits(candidate)) {
            line = candidate;
            started = true;
            continue;
        }
        if (started)
            out.append(line);
        line.clear();
        for (const QChar c : word) {
            if (!line.isEmpty() && !fits(line + c)) {
                out.append(line);
                line.clear();
            }
            line += c;
        }
        started = !line.isEmpty();
    }
    out.append(line);
}

} // namespace

QFont Font::toQFont() const
{
    QFont font(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Hinting would make widths depend on the device's resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double textWidth(const QString& text, const Font& font)
{
    return metrics().of(font).horizontalAdvance(text) * kMmPerMeasurePx;
}

double lineHeight(const Font& font)
{
    return metrics().of(font).lineSpacing() * kMmPerMeasurePx;
}

double widestCharWidth(const Font& font)
{
    return metrics().of(font).maxWidth() * kMmPerMeasurePx;
}

QStringList wrapText(const QString& text, const Font& font, double widthMm)
{
    QStringList lines;
    const QFontMetricsF& fm = metrics().of(font);
    QString plain = text;
    plain.remove(u'\r');
    for (const QString& paragraph : plain.split(u'\n'))
        wrapParagraph(paragraph, fm, widthMm / kMmPerMeasurePx, lines);
    return lines;
}

} // namespace zorva::report
