// A progress bar for tests that records every write of Value, Min and Max in order.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/ProgressBar.h"

class RecordingProgressBar : public vb::ProgressBar {
public:
    std::vector<std::string> Writes;  // "Value=3", "Min=0", "Max=4", ...

    int32_t Value() const override { return value_; }
    void Value(int32_t v) override { value_ = v, Writes.push_back("Value=" + std::to_string(v)); }
    int32_t Min() const override { return min_; }
    void Min(int32_t v) override { min_ = v, Writes.push_back("Min=" + std::to_string(v)); }
    int32_t Max() const override { return max_; }
    void Max(int32_t v) override { max_ = v, Writes.push_back("Max=" + std::to_string(v)); }

private:
    int32_t value_ = 0, min_ = 0, max_ = 0;
};
