#pragma once
// A double as the classic formatting routines see it: its first 15 significant decimal digits,
// rounded further on that decimal form (half away from zero), never on the binary value.
#include <QString>

namespace zorva::text {

struct Decimal {
    static constexpr int kPrecision = 15;

    bool negative = false;
    QString digits;   // significant digits without leading or trailing zeros; empty for zero
    int point = 0;    // how many of the digits stand before the decimal point (may be <0 or >size)

    static Decimal of(double value);

    bool isZero() const { return digits.isEmpty(); }
    // Keeps `significant` digits, rounding the rest half away from zero.
    void roundTo(int significant);
    void roundToDecimals(int decimals) { roundTo(point + decimals); }
    // Digits before the point, without leading zeros (empty below 1).
    QString integerDigits() const;
    // Digits after the point, without trailing zeros.
    QString fractionDigits() const;
    double toDouble() const;
};

} // namespace zorva::text
