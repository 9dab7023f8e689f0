#pragma once
// Separators and the short date format used to show and read numbers and dates. The system runs
// with Brazilian settings whatever the machine's locale; a few routines read the process-wide
// settings, which tests (and nothing else) may change for a while.
#include <QChar>
#include <QString>

namespace zorva::text {

struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");

    static FormatSettings brazilian() { return {}; }
};

// The process's settings, Brazilian unless changed.
FormatSettings& processFormatSettings();

// Replaces the process's settings for its lifetime and puts the old ones back.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& settings);
    ~ScopedFormatSettings();
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    FormatSettings saved_;
};

} // namespace zorva::text
