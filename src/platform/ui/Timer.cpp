#include "Timer.h"

#include "Guard.h"
#include "Interaction.h"

namespace zorva::ui {

TTimer::TTimer(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
    restart();
}

TTimer::~TTimer()
{
    stop();
}

void TTimer::setInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    restart();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    restart();
}

void TTimer::stop()
{
    // The tick was scheduled on the Interaction of that moment, which may since have been
    // replaced or destroyed.
    if (timerId_ && Interaction::isAlive(scheduler_))
        scheduler_->stopTimer(timerId_);
    timerId_ = 0;
}

void TTimer::restart()
{
    stop();
    if (!enabled_ || interval_ <= 0)
        return;
    scheduler_ = &Interaction::instance();
    timerId_ = scheduler_->startTimer(interval_, [this] { fire(); });
}

void TTimer::fire()
{
    // The next tick counts from this one; a handler that stops or restarts the timer replaces it.
    timerId_ = 0;
    restart();
    guarded([this] { notify(OnTimer, this); });
}

} // namespace zorva::ui
