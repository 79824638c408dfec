/*
 * Counts in a loop whose empty assembly statement takes the counter as input, after handing the
 * request to a recorder in a function-local static.
 */
#include "BusyLoop.h"

#include <utility>

namespace vb {

namespace {

SpinRecorder& Recorder() {
    static SpinRecorder recorder;
    return recorder;
}

}  // namespace

std::int64_t SpinRounds(std::int64_t rounds) {
    // A request of -3 reaches the recorder as -3, though no round runs.
    if (Recorder()) Recorder()(rounds);
    std::int64_t i = 0;
    for (; i < rounds; ++i) {
        asm volatile("" : : "r"(i) : "memory");  // keeps the loop from being removed
    }
    return i;
}

SpinRecorder SetSpinRecorder(SpinRecorder recorder) {
    SpinRecorder previous = std::move(Recorder());
    Recorder() = std::move(recorder);
    return previous;
}

}  // namespace vb
