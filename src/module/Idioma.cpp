#include "module/Idioma.h"

#include "platform/ui/Language.h"

#include <QLocale>
#include <QMetaObject>
#include <optional>

namespace zorva::module {
namespace {

std::optional<QLocale> localeAnterior;
QMetaObject::Connection conexao;

QLocale localeDoIdioma(int idioma)
{
    switch (idioma) {
    case ui::lgSpanish: return QLocale(QLocale::Spanish, QLocale::Paraguay);
    case ui::lgEnglish: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

} // namespace

void seguirIdiomaNoLocale()
{
    if (!localeAnterior)
        localeAnterior = QLocale();
    QObject::disconnect(conexao);
    conexao = QObject::connect(&ui::LanguageDispatcher::instance(), &ui::LanguageDispatcher::languageChanged,
                               [](int idioma) { QLocale::setDefault(localeDoIdioma(idioma)); });
    QLocale::setDefault(localeDoIdioma(ui::ActiveLanguage()));
}

void restaurarLocale()
{
    QObject::disconnect(conexao);
    if (localeAnterior)
        QLocale::setDefault(*localeAnterior);
    localeAnterior.reset();
}

} // namespace zorva::module
