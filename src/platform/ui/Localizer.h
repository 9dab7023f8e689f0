#pragma once
// The translations of the controls' built-in texts, read from an INI file whose sections are
// languages ([English], [Portuguese (Brazil)], ...) holding lines "identifier=text". One
// section is active; a text it does not hold keeps the control's own.
#include <QHash>
#include <QString>
#include <QStringList>

namespace zorva::ui {

class Localizer {
public:
    static Localizer& instance();

    // Reads the file and makes the section at `languageIndex` (counted from 0, clamped into the
    // file's sections) the active one. False, and nothing changed, when the file cannot be read.
    bool LoadFromFile(const QString& path, int languageIndex);
    bool Active() const { return active_; }
    const QStringList& Languages() const { return languages_; }
    const QString& Language() const { return language_; }

    // The active translation of a built-in text, or `builtIn` when there is none.
    QString Text(const QString& identifier, const QString& builtIn) const;

    // Back to the built-in texts.
    void Clear();

private:
    bool active_ = false;
    QStringList languages_;
    QString language_;
    QHash<QString, QString> texts_;
};

} // namespace zorva::ui
