// A delay by counting: an empty loop of a given number of rounds that the compiler must keep.
// Code that waits by counting instead of sleeping runs it; a test hook sees each request, so that
// tests check the count asked instead of timing the loop.
#pragma once

#include <cstdint>
#include <functional>

namespace vb {

// Runs `rounds` empty rounds (none for rounds <= 0) and returns the number of rounds run.
std::int64_t SpinRounds(std::int64_t rounds);

// Test hook: called with the rounds asked before they run. Returns the previous hook.
using SpinRecorder = std::function<void(std::int64_t rounds)>;
SpinRecorder SetSpinRecorder(SpinRecorder recorder);

}  // namespace vb
