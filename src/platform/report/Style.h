#pragma once
// Measures and styles shared by every part of a report. Lengths are millimetres; screen layouts
// given in pixels at 96 dots per inch convert with pxToMm.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace zorva::report {

constexpr double kMmPerInch = 25.4;
constexpr double kDesignDpi = 96.0;

constexpr double pxToMm(double px) { return px * kMmPerInch / kDesignDpi; }
constexpr double mmToPx(double mm) { return mm * kDesignDpi / kMmPerInch; }

// The font every report uses unless told otherwise: it is installed with the system and its
// outlines are embedded in the PDF files we write.
inline const QString kDefaultFontFamily = QStringLiteral("DejaVu Sans");

struct Font {
    QString family = kDefaultFontFamily;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont toQFont() const;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { Left, Center, Right };

enum class LineStyle { Solid, Dash, Dot };

// Text measuring at a fixed reference resolution, so that a report breaks its lines and pages
// the same way whatever device it is printed on.
double textWidth(const QString& text, const Font& font);
double lineHeight(const Font& font);
double widestCharWidth(const Font& font);
// Breaks text into lines as a word-wrapping text box of the given width does: at blanks where
// possible, inside a word only when the word alone is wider than the box; line breaks in the
// text are kept.
QStringList wrapText(const QString& text, const Font& font, double widthMm);

} // namespace zorva::report
