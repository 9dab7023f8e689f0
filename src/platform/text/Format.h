#pragma once
// Number and date formatting with the classic desktop masks, e.g. FormatFloat("#,##0.00", 1234.5)
// gives "1.234,50" and FormatDateTime("dd/mm/yyyy hh:nn", dt) gives "05/03/2024 14:07".
// Results never depend on the machine's locale: they follow FormatSettings (Brazilian unless
// given otherwise).
//
// Number masks: up to three sections separated by ";" (positive and zero; negative; zero). An
// empty or missing negative/zero section falls back to the first one, and then a "-" is put in
// front of a negative value. "0" is a digit that is always shown, "#" a digit shown when
// significant, the first "." the decimal separator, any "," asks for thousands separators,
// "E+"/"E-" followed by "0"s the scientific form; text in "..." or '...' is copied as it is and
// any other character is copied too. Values are rounded half away from zero on their 15-digit
// decimal form (1.005 with "0.00" gives "1,01"). An empty mask gives FloatToStr.
//
// Date masks: d dd ddd dddd, m mm mmm mmmm (minutes right after h/hh), yy yyyy, h hh, n nn,
// s ss, z zzz, am/pm and a/p (12-hour clock), "/" and ":" the settings' separators, text in
// "..." or '...' copied. Month and day names are Portuguese.
#include "ConvertError.h"
#include "FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zorva::text {

QString FormatFloat(const QString& mask, double value);
QString FormatFloat(const QString& mask, double value, const FormatSettings& settings);

// As FormatFloat, the value first rounded to the four decimals a currency amount holds.
QString FormatCurr(const QString& mask, double value);
QString FormatCurr(const QString& mask, double value, const FormatSettings& settings);

// Shortest form with up to 15 significant digits; scientific ("1,5E20", "1E-6") from 1E15 up and
// below 0,00001.
QString FloatToStr(double value);
QString FloatToStr(double value, const FormatSettings& settings);

QString FormatDateTime(const QString& mask, const QDateTime& value);
QString FormatDateTime(const QString& mask, const QDateTime& value, const FormatSettings& settings);
QString FormatDateTime(const QString& mask, const QDate& value);

// Text to number: blanks around are ignored, the settings' decimal separator only (no thousands
// separators), optional sign and exponent. StrToFloat throws ConvertError.
double StrToFloat(const QString& text);
double StrToFloat(const QString& text, const FormatSettings& settings);
double StrToFloatDef(const QString& text, double fallback);
bool TryStrToFloat(const QString& text, double& value);
bool TryStrToFloat(const QString& text, double& value, const FormatSettings& settings);

// Text to 32-bit integer: leading blanks allowed, optional sign, decimal or "$"/"0x" hexadecimal;
// anything after the digits (trailing blanks too) is an error. StrToInt throws ConvertError.
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int fallback);
bool TryStrToInt(const QString& text, int& value);

// Text to date in the order of the short date format (day, month, year for "dd/mm/yyyy"). A
// missing year is the current one; a two-digit year falls within the 50 years before and the
// 49 after the current year. StrToDateTime also reads an optional time "hh:nn[:ss[,zzz]]" with
// an optional AM/PM, or a time alone (on 30/12/1899, the day zero of the classic date-time).
// Both throw ConvertError.
// A date typed as its digits alone, as a date edit takes it: eight digits (ddmmyyyy) or six
// (ddmmyy), day, month and year in the order of the short date format, given the date
// separators; any other text as it stands.
QString DateFromDigits(const QString& text, const FormatSettings& settings);
QString DateFromDigits(const QString& text);
QDate StrToDate(const QString& text);
QDate StrToDate(const QString& text, const FormatSettings& settings);
bool TryStrToDate(const QString& text, QDate& value, const FormatSettings& settings = processFormatSettings());
QDateTime StrToDateTime(const QString& text);
QDateTime StrToDateTime(const QString& text, const FormatSettings& settings);
bool TryStrToDateTime(const QString& text, QDateTime& value,
                      const FormatSettings& settings = processFormatSettings());

// The day zero of the classic date-time, the date of a time-only value.
QDate zeroDate();

} // namespace zorva::text
