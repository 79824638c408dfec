// The range properties of a progress control, as long operations drive it: Value within Min..Max.
// The editor's level bar implements it; the processing code sees only this interface, so it runs
// with any bar (a recording one in tests, a silent one in tools). It lives in the runtime layer so
// that the view (which draws the bar) and the voice engine (which drives it) need not know each
// other.
#pragma once

#include <cstdint>

namespace vb {

class ProgressBar {
public:
    virtual ~ProgressBar() = default;

    // The value last stored. Writing redraws the bar for the new value.
    virtual int32_t Value() const = 0;
    virtual void Value(int32_t value) = 0;
    // The lower end of the range; writing it does not redraw (the next Value write does).
    virtual int32_t Min() const = 0;
    virtual void Min(int32_t value) = 0;
    // The upper end of the range.
    virtual int32_t Max() const = 0;
    virtual void Max(int32_t value) = 0;
};

// A bar that only keeps its three numbers: for tools and tests that show no progress.
class SilentProgressBar final : public ProgressBar {
public:
    int32_t Value() const override { return value_; }
    void Value(int32_t value) override { value_ = value; }
    int32_t Min() const override { return min_; }
    void Min(int32_t value) override { min_ = value; }
    int32_t Max() const override { return max_; }
    void Max(int32_t value) override { max_ = value; }

private:
    int32_t value_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 0;
};

}  // namespace vb
