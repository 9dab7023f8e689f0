#include "Language.h"

#include "Control.h"

namespace zorva::ui {

LanguageDispatcher& LanguageDispatcher::instance()
{
    static LanguageDispatcher dispatcher;
    return dispatcher;
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    active_ = (language >= lgPortuguese && language <= lgEnglish) ? language : int(lgPortuguese);
    emit languageChanged(active_);
}

int ActiveLanguage()
{
    return LanguageDispatcher::instance().ActiveLanguage();
}

LanguageTable::LanguageTable(QObject* form, const QString& name) : QObject(form)
{
    setObjectName(name);
    connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, this,
            [this] { Translate(); });
}

void LanguageTable::addCaption(const QString& component, const Texts& texts)
{
    captions_.insert(component, texts);
}

void LanguageTable::addHint(const QString& component, const Texts& texts)
{
    hints_.insert(component, texts);
}

void LanguageTable::addString(const QString& key, const Texts& texts)
{
    strings_.insert(key, texts);
}

QString LanguageTable::pick(const Texts& texts, int language)
{
    const QString& chosen = texts[std::size_t(language - 1)];
    return chosen.isEmpty() ? texts[0] : chosen;
}

QString LanguageTable::GetText(const QString& key) const
{
    auto it = strings_.constFind(key);
    return it == strings_.cend() ? QString() : pick(*it, ActiveLanguage());
}

void LanguageTable::Translate()
{
    QObject* form = parent();
    if (!form)
        return;
    const int language = ActiveLanguage();
    for (auto it = captions_.cbegin(); it != captions_.cend(); ++it)
        if (QObject* target = FindComponent(form, it.key()))
            setCaption(target, pick(*it, language));
    for (auto it = hints_.cbegin(); it != hints_.cend(); ++it)
        if (QObject* target = FindComponent(form, it.key()))
            setHint(target, pick(*it, language));
}

} // namespace zorva::ui
