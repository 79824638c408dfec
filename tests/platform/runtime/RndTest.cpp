// The process's generator: values in [0, 1), repeatable from its seed, replaceable by a test source.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Rnd.h"

namespace {

std::vector<double> Draw(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(vb::Rnd());
    return v;
}

TEST(Rnd, ValuesLieInTheUnitIntervalAndRepeatFromTheSeed) {
    // An empty source selects the built-in generator at its seed, whatever ran before.
    vb::SetRndSource({});
    const std::vector<double> first = Draw(1000);
    double low = 1, high = 0;
    for (double v : first) {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A generator stuck at one value, say 0.5, would pass the range checks above but fails here.
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
    // Without this second reset the next 1000 draws would continue the sequence instead of
    // repeating it.
    vb::SetRndSource({});
    EXPECT_EQ(Draw(1000), first);
}

TEST(Rnd, AnInstalledSourceServesUntilRemovedAndItsOneStaysBelowOne) {
    auto previous = vb::SetRndSource([] { return 1.0; });
    // The source's 1.0 lies outside [0, 1) and comes out as 0.0.
    EXPECT_EQ(vb::Rnd(), 0.0);
    vb::SetRndSource([] { return 0.25; });
    EXPECT_EQ(vb::Rnd(), 0.25);
    vb::SetRndSource(std::move(previous));
    EXPECT_NE(vb::Rnd(), 0.25);
}

}  // namespace
