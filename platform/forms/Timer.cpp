/*
 * Drives a QTimer from two stored settings; the constructor and both setters go through Apply,
 * which restarts or stops it.
 */
#include "Timer.h"

#include <QTimer>

namespace vb {

Timer::Timer(int interval, bool enabled) : timer_(std::make_unique<QTimer>()), interval_(interval), enabled_(enabled) {
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        if (OnTimer) OnTimer();
    });
    Apply();
}

Timer::~Timer() = default;

void Timer::SetInterval(int ms) {
    interval_ = ms;
    Apply();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Apply();
}

void Timer::Apply() {
    // A QTimer with interval 0 would fire continually, hence the check.
    if (enabled_ && interval_ > 0) {
        timer_->start(interval_);
    } else {
        timer_->stop();
    }
}

}  // namespace vb
