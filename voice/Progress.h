// How long work of the engines reports its progress: after each step, the steps done of the steps
// in all, and the answer tells the work whether to go on. The pitch change's block loop, the
// clipping repair and the overlap-add stretch report through it; the facade's one adapter
// (OperationProgress) turns it into what the caller shows, so the engines know no window, bar or
// status.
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
