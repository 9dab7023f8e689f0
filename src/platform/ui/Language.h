#pragma once
// Languages of the screens: Portuguese (1), Spanish (2) and English (3). One dispatcher holds
// the active language, set from the session; each form that is translated carries a table of
// its captions, hints and message texts, and an entry left empty in a language falls back to
// the Portuguese one.
#include <QHash>
#include <QObject>
#include <QString>
#include <array>

namespace zorva::ui {

enum Language { lgPortuguese = 1, lgSpanish = 2, lgEnglish = 3 };

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    static LanguageDispatcher& instance();

    int ActiveLanguage() const { return active_; }
    // A number outside 1..3 selects Portuguese. Every table re-translates its form, and Qt's own
    // dialogs speak the language too.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    int active_ = lgPortuguese;
};

// The active language, as a shortcut.
int ActiveLanguage();

// Takes Qt's translation of its own texts out of the application; the library calls it before
// it is unloaded from a host whose application lives on.
void releaseQtTranslation();

// The translation table of one form (objectName "siLang_" + the form's name). Entries are keyed
// by component name for captions and hints, and by any key ("IDS_0") for message texts.
class LanguageTable : public QObject {
    Q_OBJECT
public:
    using Texts = std::array<QString, 3>; // Portuguese, Spanish, English

    // The table belongs to `form` and translates the components found under it by name.
    LanguageTable(QObject* form, const QString& name);

    void addCaption(const QString& component, const Texts& texts);
    void addHint(const QString& component, const Texts& texts);
    void addString(const QString& key, const Texts& texts);

    // The message text in the active language, Portuguese when that entry is empty, and an empty
    // text for an unknown key.
    QString GetText(const QString& key) const;
    // Puts the captions and hints of the active language on the form's components.
    void Translate();

private:
    static QString pick(const Texts& texts, int language);
    QHash<QString, Texts> captions_;
    QHash<QString, Texts> hints_;
    QHash<QString, Texts> strings_;
};

} // namespace zorva::ui
