#include "Guard.h"

#include "Interaction.h"

#include <QtGlobal>

namespace zorva::ui {
namespace {

void showPlainError(std::exception_ptr error)
{
    Interaction::instance().messageDlg(exceptionMessage(error), mtError, mbOK);
}

ErrorHandler& currentHandler()
{
    static ErrorHandler handler;
    return handler;
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

void handleException(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
        return;
    } catch (...) {
    }
    try {
        if (currentHandler())
            currentHandler()(error);
        else
            showPlainError(error);
    } catch (...) {
        // The error display failed itself: nothing is left to show it with.
        qWarning("zorva::ui: the error handler failed while reporting: %s",
                 qPrintable(exceptionMessage(error)));
    }
}

QString exceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

} // namespace zorva::ui
