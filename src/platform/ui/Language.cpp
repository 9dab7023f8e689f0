#include "Language.h"

#include "Control.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace zorva::ui {
namespace {

// Qt's own texts (file, print and colour dialogs, context menus) in the active language.
std::unique_ptr<QTranslator>& qtTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString qtTranslationName(int language)
{
    switch (language) {
    case lgSpanish: return QStringLiteral("qtbase_es");
    case lgEnglish: return QStringLiteral("qtbase_en");
    default: return QStringLiteral("qtbase_pt_BR");
    }
}

void installQtTranslation(int language)
{
    releaseQtTranslation();
    if (!QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(qtTranslationName(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    qtTranslator() = std::move(translator);
}

} // namespace

void releaseQtTranslation()
{
    if (!qtTranslator())
        return;
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(qtTranslator().get());
    qtTranslator().reset();
}

LanguageDispatcher& LanguageDispatcher::instance()
{
    static LanguageDispatcher dispatcher;
    return dispatcher;
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    active_ = (language >= lgPortuguese && language <= lgEnglish) ? language : int(lgPortuguese);
    installQtTranslation(active_);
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
