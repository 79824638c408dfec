// How long work of the engines reports its progress: after each step, the steps done of the steps
// in all, and the answer tells the work whether to go on. The pitch change's block loop reports
// through it (and the clipping repair, the analyses and the transformations are to report through
// it too); the caller adapts it to what it shows, so the engines know no window, bar or status.
#pragma once

#include <cstdint>

enum class ProgressAnswer { Continue, Stop };

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Called with done = 0 before the first step, then after every step; done = total after the
    // last. Stop ends the work after the step reported (a Stop after the last step changes nothing).
    virtual ProgressAnswer Progress(int64_t done, int64_t total) = 0;
};
