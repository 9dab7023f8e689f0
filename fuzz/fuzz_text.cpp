// Number and date formatting and reading, and edit masks, on any mask and text. The input is a
// mask, a line break and a text (all of it is the mask when there is no line break). The mask is
// used as a number mask, a date mask, a short date format and an edit mask; the text is read as
// a number, an integer, a date and a date-time, and edited through the mask.
// Properties: reading either succeeds or fails with ConvertError; an edit mask's edited text has
// exactly its positions; nothing crashes.
#include "FuzzCheck.h"

#include "platform/text/EditMask.h"
#include "platform/text/Format.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace zorva::text;

void format(const QString& mask, double value)
{
    FormatFloat(mask, value);
    FormatCurr(mask, value);
    FloatToStr(value);
}

void read(const QString& text, const FormatSettings& settings)
{
    double number = 0;
    if (TryStrToFloat(text, number, settings))
        FloatToStr(number, settings);
    int integer = 0;
    TryStrToInt(text, integer);
    QDate date;
    TryStrToDate(text, date, settings);
    QDateTime dateTime;
    TryStrToDateTime(text, dateTime, settings);
    try {
        StrToDateTime(text, settings);
    } catch (const ConvertError&) {
    }
}

void edit(const QString& mask, const QString& text)
{
    const EditMask edit(mask);
    const QString shown = edit.apply(text);
    zorva::fuzz::check(shown.size() == edit.length(), "edited text of another length than the mask");
    edit.stripLiterals(shown);
    edit.text(shown);
    edit.isComplete(shown);
    edit.isBlank(shown);
    edit.isComplete(text);
    edit.text(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineBreak = input.indexOf(u'\n');
    const QString mask = lineBreak < 0 ? input : input.left(lineBreak);
    const QString text = lineBreak < 0 ? QString() : input.mid(lineBreak + 1);

    for (const double value : {0.0, -1234.5678, 0.5, 1e-7, 123456789012345678.0, 1e300,
                               HUGE_VAL, std::nan("")})
        format(mask, value);
    double number = 0;
    if (TryStrToFloat(text, number))
        format(mask, number);

    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 999));
    FormatDateTime(mask, moment);
    FormatDateTime(mask, QDate(1, 1, 1));
    FormatDateTime(mask, QDateTime());
    QDateTime typed;
    if (TryStrToDateTime(text, typed))
        FormatDateTime(mask, typed);

    read(text, FormatSettings::brazilian());
    FormatSettings settings;
    settings.shortDateFormat = mask;
    read(text, settings);

    edit(mask, text);
    return 0;
}
