// The delay by counting runs exactly the rounds asked (none for a count below 1) and shows each
// request to the recorder before it runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/runtime/BusyLoop.h"

namespace {

TEST(BusyLoop, RunsTheRoundsAskedAndShowsEachRequest) {
    std::vector<std::int64_t> asked;
    const auto previous = vb::SetSpinRecorder([&](std::int64_t rounds) { asked.push_back(rounds); });
    struct Case {
        std::int64_t rounds, run;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{69001, 69001}, Case{-5, 0}}) {
        EXPECT_EQ(vb::SpinRounds(c.rounds), c.run) << c.rounds;
        EXPECT_EQ(asked.back(), c.rounds);
    }
    EXPECT_EQ(asked.size(), 4u);
    vb::SetSpinRecorder(previous);
    vb::SpinRounds(3);
    EXPECT_EQ(asked.size(), 4u);  // the recorder is gone with its restore
}

}  // namespace
