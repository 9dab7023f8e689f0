#pragma once
// Every handler connected to a signal runs through the guard: no exception ever unwinds into Qt.
// An Abort ends the action quietly; anything else goes to the one application-wide handler (the
// error dialog, once it is installed; a plain error message until then).
#include "Abort.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zorva::ui {

using ErrorHandler = std::function<void(std::exception_ptr)>;

// Installs the application-wide handler and returns the one it replaces. An empty handler
// puts back the default: the exception's text in an error message through the Interaction.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Abort: nothing. Anything else: the application-wide handler. Never throws.
void handleException(std::exception_ptr error) noexcept;

// The text of an exception as the user should read it (what() is UTF-8).
QString exceptionMessage(std::exception_ptr error);

template <class F>
void guarded(F&& action) noexcept
{
    try {
        std::forward<F>(action)();
    } catch (...) {
        handleException(std::current_exception());
    }
}

// A slot called with the signal's arguments, or with none when it takes none. A function
// template of its own, so that no compiler looks into the branch a slot does not take.
template <class F, class... Args>
void invokeSlot(F& slot, Args&&... args)
{
    if constexpr (std::is_invocable_v<F&, Args...>)
        slot(std::forward<Args>(args)...);
    else
        slot();
}

// QObject::connect with the slot run through the guard. The slot takes the signal's arguments
// or none.
template <class Sender, class Signal, class F>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, const QObject* context, F slot)
{
    return QObject::connect(sender, signal, context, [slot = std::move(slot)](auto&&... args) mutable {
        guarded([&] { invokeSlot(slot, std::forward<decltype(args)>(args)...); });
    });
}

} // namespace zorva::ui
