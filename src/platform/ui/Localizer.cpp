#include "Localizer.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace zorva::ui {

Localizer& Localizer::instance()
{
    static Localizer localizer;
    return localizer;
}

bool Localizer::LoadFromFile(const QString& path, int languageIndex)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Sections in the order the file gives them: the index counts in that order.
    std::vector<std::pair<QString, QHash<QString, QString>>> sections;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.emplace_back(line.mid(1, line.size() - 2).trimmed(), QHash<QString, QString>());
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && !sections.empty())
            sections.back().second.insert(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    Clear();
    for (const auto& section : sections)
        languages_ << section.first;
    if (sections.empty())
        return true;
    const auto& chosen = sections[std::clamp<size_t>(size_t(std::max(languageIndex, 0)), 0, sections.size() - 1)];
    language_ = chosen.first;
    texts_ = chosen.second;
    active_ = true;
    return true;
}

QString Localizer::Text(const QString& identifier, const QString& builtIn) const
{
    return texts_.value(identifier, builtIn);
}

void Localizer::Clear()
{
    active_ = false;
    languages_.clear();
    language_.clear();
    texts_.clear();
}

} // namespace zorva::ui
