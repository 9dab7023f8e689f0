#pragma once
// Bar codes drawn from their bars: each bar a rectangle given as fractions of the symbol's
// width and height, so that it scales to any box without losing sharpness.
#include "Items.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace zorva::report {

// Throws ReportError when the symbology cannot encode the data (letters in Interleaved 2 of 5).
std::vector<QRectF> encodeBarcode(Symbology symbology, const QString& data);

} // namespace zorva::report
