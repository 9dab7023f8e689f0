#pragma once
// A timer on the Interaction's clock: with the desktop's clock in the program, with the script's
// clock in tests, where time only moves when the test advances it.
#include "Control.h"

#include <QObject>

namespace zorva::ui {

class Interaction;

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr, const QString& name = {});
    ~TTimer() override;

    int Interval() const { return interval_; }
    // A new interval on a running timer is counted from now.
    void setInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    // Enabling a stopped timer starts counting from now; enabling a running one changes
    // nothing. A timer with interval 0 never fires.
    void setEnabled(bool enabled);

    // Runs at every interval while enabled, through the guard.
    TNotifyEvent OnTimer;

private:
    void stop();
    void restart();
    void fire();
    int interval_ = 1000;
    bool enabled_ = true;
    int timerId_ = 0;
    Interaction* scheduler_ = nullptr;
};

} // namespace zorva::ui
