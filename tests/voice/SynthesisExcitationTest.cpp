// The imitation's excitation from stretched target residual: the moving mean that measures
// envelopes, the stretching of target pieces onto frames, the runs of equal voicing, and the
// envelope step (voiced samples take the source's envelope, unvoiced a quarter of it, a silent
// excitation stays silent).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "platform/runtime/Rnd.h"
#include "SynthesisFixtures.h"
#include "voice/synthesis/Excitation.h"
#include "voice/synthesis/SynthesisVectors.h"

namespace {

using synthfix::Column;
using synthfix::Key;
using synthfix::Row;
using synthfix::Values;

// The slow slope on top of the sine sets apart points that the sine alone would nearly repeat, so
// a frame cut from the wrong place in the target misses the expected values.
std::vector<double> Ramp(int32_t n, double scale = 0.001) {
    std::vector<double> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = std::sin(i * 0.37) * 0.5 + scale * i;
    return v;
}

// Replaces the process's generator for a test, restoring it afterwards.
class SeededRnd {
public:
    // SetRndSource hands back the source it replaces, and that is kept for the destructor. The
    // engine lives inside the lambda, which must be mutable because each draw advances it.
    explicit SeededRnd(uint32_t seed)
        : previous_(vb::SetRndSource([gen = std::mt19937(seed)]() mutable {
              return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
          })) {}
    // Nested instances have to end in reverse order, or an outer source stays installed. The tests
    // name their instance so that it lasts to the end of the test body.
    ~SeededRnd() { vb::SetRndSource(previous_); }

private:
    vb::RndSource previous_;
};

// The range is half-open, [from, to), and must not be empty: from == to would divide 0 by 0.
double MeanAbs(const std::vector<double>& v, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += std::fabs(v[i]);
    return s / double(to - from);
}

struct MovingMeanCase {
    const char* name;
    std::vector<double> x;
    int32_t W;
    std::vector<double> expected;
};

// The expected rows fit 2W - 1 samples around each position with the centre counted twice, divided
// by 2W. For the spike with W = 3, position 3 gives (6 + 6) / 6 = 2 and its neighbours 6 / 6 = 1.
// For the line with W = 2, the second value is (1 + 2 * 2 + 3) / 4 = 2. Positions without a full
// window repeat the nearest formed value.
TEST(MovingMean, CentreOnceNeighboursHalfEndsRepeated) {
    const std::vector<MovingMeanCase> cases = {
        {"a row of 2W comes back unchanged", {1, -2, 3, 4}, 2, {1, -2, 3, 4}},
        {"a constant row stays constant", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 2, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"a line is followed, its ends held", {1, 2, 3, 4, 5, 6, 7}, 2, {2, 2, 3, 4, 5, 6, 6}},
        {"half width 1 forms only the first value", {3, 1, 4, 1, 5}, 1, {3, 0, 0, 0, 0}},
        {"half width 3 over a spike", {0, 0, 0, 6, 0, 0, 0, 0}, 3, {1, 1, 1, 2, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto y = MovingMean(*Row(c.x), c.W);
        ASSERT_EQ(y->size1, 1) << c.name;
        const std::vector<double> got = Values(*y);
        // A wrong length has to stop the test here, because the loop indexes both vectors by
        // got.size().
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.name << " at " << i;
    }
}

TEST(MovingMean, KeepsTheShapeOfAColumn) {
    const auto y = MovingMean(*Column({1, 2, 3, 4, 5, 6, 7}), 2);
    EXPECT_EQ(y->size1, 7);
    EXPECT_EQ(y->size2, 1);
    // Real counts from 1, so this is the fourth value: (3 + 2 * 4 + 5) / 4 = 4.
    EXPECT_NEAR(y->Real(4, 1), 4.0, 1e-12);
}

// Frames count from 1 and both ends are inclusive. The case 3..4 shows the cap: the run of ones
// reaches frame 5, but last = 4 ends it earlier.
TEST(RunEnd, EqualClassesContinueAChangeEndsTheRun) {
    const auto key = Key(10, {0, 0, 1, 1, 1, 0, 1});
    struct Case {
        int32_t start, last, end;
    };
    for (const Case c : {Case{1, 7, 2}, Case{3, 7, 5}, Case{6, 7, 6}, Case{7, 7, 7}, Case{3, 4, 4}}) {
        EXPECT_EQ(RunEnd(*key, c.start, c.last), c.end) << c.start << ".." << c.last;
    }
    EXPECT_EQ(KeyFrameLength(*key), 10);
}

// A piece that does not fit before the target's end is not split. From position 45 a frame of 10
// would need samples up to 54 of 50, so reading restarts at 0 and two frames leave pos at 20.
TEST(SynthStretch, RateOneCutsFramesAndWrapsAtTheTargetsEnd) {
    const std::vector<double> target = Ramp(50);
    struct Case {
        const char* name;
        int32_t pos;
        int32_t frames;
        std::vector<int32_t> firstSample;  // 0-based index into target of each frame's first sample
        int32_t posAfter;
    };
    const std::vector<Case> cases = {
        {"from the start", 0, 3, {0, 10, 20}, 30},
        {"from a carried position", 25, 2, {25, 35}, 45},
        {"past the end starts again", 45, 2, {0, 10}, 20},
    };
    for (const auto& c : cases) {
        int32_t pos = c.pos;
        // Rates of 80 over the reference 80 give a ratio of 1, so each frame uses 10 target
        // samples. pos goes in as the next sample to read and comes back advanced.
        const auto y = SynthStretch(*Row(target), *Column(std::vector<double>(c.frames, 80.0)), 80.0, 10, pos);
        ASSERT_EQ(y->size2, 10 * c.frames) << c.name;
        for (int32_t f = 0; f < c.frames; ++f)
            for (int32_t i = 0; i < 10; ++i)
                EXPECT_NEAR(y->Cells()[f * 10 + i], target[c.firstSample[f] + i], 1e-12) << c.name;
        EXPECT_EQ(pos, c.posAfter) << c.name;
    }
}

TEST(SynthStretch, AHigherRateStretchesAShorterPieceOntoTheFrame) {
    // q = 2: round(10 / 2) = 5 samples spread over 10 by linear interpolation.
    const std::vector<double> target = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    int32_t pos = 0;
    const auto y = SynthStretch(*Row(target), *Row({160.0}), 80.0, 10, pos);
    // Output i reads the piece at i / 2. The last one would fall at 4.5, beyond the piece's
    // samples 0 to 4, so it holds 4 although the target goes on with 5.
    const std::vector<double> expected = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4};
    ASSERT_EQ(Values(*y).size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(y->Cells()[i], expected[i], 1e-12) << i;
    // The position moves by the 5 samples used, not by the frame length of 10.
    EXPECT_EQ(pos, 5);
}

TEST(SynthStretch, ARateThatIsNoNumberCountsAsOne) {
    const std::vector<double> target = Ramp(30);
    int32_t pos = 0;
    // Ratios of 0 and -0.05 cannot give a piece length through round(10 / q). Counted as 1, they
    // cut two plain frames, samples 0 to 19.
    const auto y = SynthStretch(*Row(target), *Row({0.0, -4.0}), 80.0, 10, pos);
    ASSERT_EQ(y->size2, 20);
    for (int32_t i = 0; i < 20; ++i) EXPECT_NEAR(y->Cells()[i], target[i], 1e-12);
}

// Source and target both carry signal here, so the zeros come from the key having just one frame.
TEST(SynthExcitation, ASinglePeriodRowGivesSilence) {
    int32_t pos = 0;
    const auto y = SynthExcitation(*Key(10, {1}), *Row(Ramp(10)), *Row(Ramp(40)), *Column({80}), 80.0, pos, 0);
    EXPECT_EQ(Values(*y), std::vector<double>(10, 0.0));
}

TEST(SynthExcitation, VoicedTargetEqualToTheSourceAtRateOneGivesTheSource) {
    // All frames voiced, every rate 1, target = source: the stretched pieces are the source, and
    // its envelope over itself is 1.
    const std::vector<double> source = Ramp(80);
    int32_t pos = 0;
    // The same samples go in as a row for the source and as a column for the target, so the result
    // must not depend on the target's orientation.
    const auto y = SynthExcitation(*Key(10, std::vector<double>(8, 1.0)), *Row(source), *Column(source),
                                   *Column(std::vector<double>(8, 80.0)), 80.0, pos, 0);
    ASSERT_EQ(y->size2, 80);
    for (int32_t i = 0; i < 80; ++i) EXPECT_NEAR(y->Cells()[i], source[i], 1e-9) << i;
}

TEST(SynthExcitation, ASilentExcitationStaysSilent) {
    int32_t pos = 0;
    const auto y = SynthExcitation(*Key(10, std::vector<double>(6, 1.0)), *Row(Ramp(60)),
                                   *Row(std::vector<double>(100, 0.0)), *Column(std::vector<double>(6, 80.0)), 80.0,
                                   pos, 0);
    // The comparison is exact and also catches a division by the zero envelope, since a NaN equals
    // nothing.
    EXPECT_EQ(Values(*y), std::vector<double>(60, 0.0));
}

TEST(SynthExcitation, UnvoicedRunsCarryAQuarterOfTheSourcesEnvelope) {
    const SeededRnd seeded(11);
    const int32_t F = 50, frames = 80;
    std::vector<double> source(F * frames);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-0.4, 0.4);
    for (double& s : source) s = u(gen);
    int32_t pos = 0;
    const auto y = SynthExcitation(*Key(F, std::vector<double>(frames, 0.0)), *Row(source), *Row(Ramp(500)),
                                   *Column(std::vector<double>(frames, 80.0)), 80.0, pos, 0);
    const std::vector<double> e = Values(*y);
    ASSERT_EQ(e.size(), source.size());
    // The 500 samples at each end are left out to keep edge effects away from the mean. Source
    // samples within +-0.4 average about 0.2 in size, so the result should be near 0.05, within 10
    // percent.
    EXPECT_NEAR(MeanAbs(e, 500, 3500), 0.25 * MeanAbs(source, 500, 3500), 0.1 * 0.25 * MeanAbs(source, 500, 3500));
}

TEST(SynthExcitation, AVoicedRunAfterAnUnvoicedOneReadsTheTargetFromItsStart) {
    // Frames 1-2 unvoiced, 3-4 voiced: the voiced run starts at frame 3 and reads the target from
    // its first sample; before the envelope step its material is the target itself.
    const SeededRnd seeded(5);
    const std::vector<double> source(40, 0.3);
    std::vector<double> target(40);
    for (int32_t i = 0; i < 40; ++i) target[i] = i % 2 ? 0.2 : -0.2;
    int32_t pos = 17;
    const auto y = SynthExcitation(*Key(10, {0, 0, 1, 1}), *Row(source), *Row(target),
                                   *Column({80, 80, 80, 80}), 80.0, pos, 0);
    // Two voiced frames read from sample 0 end at 20; going on from the carried 17 would have
    // ended at 37.
    EXPECT_EQ(pos, 20);
    // A constant source envelope over an alternating +-0.2: voiced samples become +-0.3.
    for (int32_t i = 25; i < 35; ++i) EXPECT_NEAR(std::fabs(y->Cells()[i]), 0.3, 1e-9) << i;
    // The sizes checked above are the same for any starting point, so the sign settles it. Sample
    // 25 lies 5 into the voiced run and must match target[5] = 0.2; a start at 17 would put
    // target[22] = -0.2 there.
    EXPECT_GT(y->Cells()[25] * target[5], 0.0);
}

}  // namespace
