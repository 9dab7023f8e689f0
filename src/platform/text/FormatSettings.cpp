/*
 * Keeps one settings object for the whole process, built on first use, which the scoped class
 * saves, overwrites and later restores.
 */
#include "FormatSettings.h"

namespace zorva::text {

FormatSettings& processFormatSettings()
{
    static FormatSettings settings;
    return settings;
}

ScopedFormatSettings::ScopedFormatSettings(const FormatSettings& settings)
    : saved_(processFormatSettings())
{
    processFormatSettings() = settings;
}

ScopedFormatSettings::~ScopedFormatSettings()
{
    processFormatSettings() = saved_;
}

} // namespace zorva::text
