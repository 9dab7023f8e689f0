#pragma once
// Oracle's conversions between numbers, dates and text, with the session settings of the ERP:
// Brazilian Portuguese (decimal comma, thousands point, currency "R$", month and day names in
// Portuguese, dates "DD/MM/YYYY"). Errors are DbError with Oracle's error number and text.
#include <QDateTime>
#include <QString>

namespace zorva::db::oracle {

// TO_CHAR(date, model): YYYY YYY YY Y RRRR RR MM MON MONTH DD DDD D DAY DY HH HH12 HH24 MI SS
// SSSSS AM PM Q WW W J FM, "quoted text" and punctuation. Names follow the case of the model
// ("MONTH", "Month", "month").
QString formatDate(const QDateTime& value, const QString& model);
// TO_DATE(text, model). Elements missing from the text keep Oracle's defaults: the current year
// and month (of `now`), day 1, midnight.
QDateTime parseDate(const QString& text, const QString& model, const QDateTime& now);
// Implicit conversion of text to a date: "DD/MM/YYYY[ HH24:MI[:SS]]" or "YYYY-MM-DD[ HH24:MI:SS]".
QDateTime parseDefaultDate(const QString& text, const QDateTime& now);

// TO_CHAR(number, model): 9 0 D G , . L $ S MI FM. Too many digits give "#" characters.
QString formatNumber(double value, const QString& model);
// TO_CHAR(number) and every implicit conversion of a number to text: no trailing zeros, the
// decimal comma, no leading zero before it (",5").
QString numberToText(double value);
// TO_NUMBER(text, model): the model's D and G tell the separators.
double parseNumber(const QString& text, const QString& model);
// TO_NUMBER(text): a decimal point or a decimal comma, optional sign and exponent.
double parseNumber(const QString& text);
// Whether text would convert with parseNumber(text).
bool looksNumeric(const QString& text);

// Decimal rounding as Oracle's NUMBER does it (half away from zero on the decimal digits the
// value shows, so 2.675 rounds to 2.68); `places` may be negative.
double roundNumber(double value, int places);
double truncateNumber(double value, int places);

// TRUNC/ROUND of a date to the unit of a format ("DD", "MM", "YYYY", "HH24", "MI", "Q", "D"...).
QDateTime truncateDate(const QDateTime& value, const QString& unit);
QDateTime roundDate(const QDateTime& value, const QString& unit);

// ADD_MONTHS: the last day of a month stays the last day of the target month.
QDateTime addMonths(const QDateTime& value, int months);
QDateTime lastDay(const QDateTime& value);

} // namespace zorva::db::oracle
