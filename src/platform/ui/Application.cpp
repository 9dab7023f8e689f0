/*
 * Creates a QApplication only when the process has none and keeps it in ownApplication(), so that
 * release destroys that one alone.
 */
#include "Application.h"

#include "Form.h"
#include "Language.h"

#include <QApplication>
#include <memory>

namespace zorva::ui {
namespace {

// QApplication keeps references to argc and argv for its whole life.
int appArgc = 1;
char appName[] = "zorva";
char* appArgv[] = {appName, nullptr};

std::unique_ptr<QApplication>& ownApplication()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

} // namespace

bool ensureApplication()
{
    if (QCoreApplication::instance())
        return false;
    ownApplication() = std::make_unique<QApplication>(appArgc, appArgv);
    return true;
}

bool ownsApplication()
{
    return ownApplication() && QCoreApplication::instance() == ownApplication().get();
}

void releaseApplication()
{
    // The tracking and translation go first, while the application they may be attached to still
    // exists; the reset does nothing on an empty pointer.
    releaseFormTracking();
    releaseQtTranslation();
    ownApplication().reset();
}

} // namespace zorva::ui
