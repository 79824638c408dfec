// A form's timer: runs its event every Interval milliseconds while Enabled. Setting Enabled to
// true (again) starts the interval over; an Interval of 0 stops it.
#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace vb {

class Timer {
public:
    explicit Timer(int interval = 0, bool enabled = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The timer's event (the form's TimerN_Timer handler).
    std::function<void()> OnTimer;

private:
    void Apply();
    std::unique_ptr<QTimer> timer_;
    int interval_;
    bool enabled_;
};

}  // namespace vb
