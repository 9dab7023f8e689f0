#pragma once
// What a laid-out page is made of: simple drawing steps in millimetres from the page's top left
// corner, painted the same way on the screen, in a PDF file and on a printer.
#include "Style.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace zorva::report {

// Values only known when the page is painted: the page count needs every page laid out, and
// the copy number differs between the copies on one sheet.
enum class SystemValue { PageNumber, PageCount, CopyNumber, Date, Time, DateTime };

struct Primitive {
    enum class Kind { Text, Box, Line, Picture, Bars };

    Kind kind = Kind::Box;
    QRectF rect;
    // A line of a growing memo: it may move to the next page when its band is split.
    bool splittable = false;

    // Text: one line, aligned in rect; `text` is put before a deferred system value.
    QString text;
    QFont font;
    Align align = Align::Left;
    bool clip = false;
    bool deferred = false;
    SystemValue system = SystemValue::PageNumber;

    // Box, Line, Bars: pen (none when penWidth is 0) and fill (none when invalid).
    QColor color = Qt::black;
    QColor fill;
    double penWidth = 0;
    LineStyle penStyle = LineStyle::Solid;
    QLineF line;

    QImage picture;
    // Bars as fractions of rect, so that moving rect moves them.
    std::shared_ptr<const std::vector<QRectF>> bars;

    void translate(double dx, double dy)
    {
        rect.translate(dx, dy);
        line.translate(dx, dy);
    }
};

using DisplayList = std::vector<Primitive>;

} // namespace zorva::report
