// Target-voice selection: where a target recording is cut, what is skipped, and its helpers
// (zero crossings, least-squares fit, second-degree trend).
#include "voice/analysis/TargetSelection.h"

#include <gtest/gtest.h>

#include "matrix/real/clsMatrix.h"
#include "tests/voice/SyntheticVoice.h"

using namespace synthvoice;

namespace {

std::shared_ptr<clsMatrix> RowOf(std::vector<double> v) {
    Array<double> a = Array<double>::Vector(1, int32_t(v.size()));
    a.Cells() = std::move(v);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}
std::shared_ptr<clsMatrix> ColumnOf(std::vector<double> v) {
    Array<double> a = Array<double>::Matrix(1, int32_t(v.size()), 1, 1);
    a.Cells() = std::move(v);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}

TEST(TargetSelectionTest, ZeroCrossings) {
    const struct {
        std::vector<double> x;
        int32_t count;
    } cases[] = {
        {{0, 0, 1, 0, -1, 2}, 2}, {{0, 0, 3}, 0}, {{}, 0}, {{0, 0}, 0}, {{1, -1, 1, -1}, 3}, {{-2, 0, 0, -1, 5}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZeroCrossCount(*RowOf(c.x)), c.count);
        if (c.x.size() > 1) {
            EXPECT_EQ(ZeroCrossCount(*ColumnOf(c.x)), c.count);
        }
    }
}

TEST(TargetSelectionTest, LeastSquaresAndTrend) {
    // y = 2 - 3m + 0.5m^2 at m = 1..8: the fit finds the coefficients and the trend is y itself.
    std::vector<double> y;
    for (int m = 1; m <= 8; ++m) y.push_back(2 - 3.0 * m + 0.5 * m * m);
    const std::vector<double> c = LeastSquaresFit(*RowOf(y), 2)->Cells();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c[0], 2, 1e-9);
    EXPECT_NEAR(c[1], -3, 1e-9);
    EXPECT_NEAR(c[2], 0.5, 1e-9);
    const std::shared_ptr<clsMatrix> row = FitFrameTrend(*RowOf(y)), column = FitFrameTrend(*ColumnOf(y));
    EXPECT_EQ(row->size1, 1);
    EXPECT_EQ(column->size2, 1);
    for (size_t m = 0; m < y.size(); ++m) {
        EXPECT_NEAR(row->Cells()[m], y[m], 1e-9);
        EXPECT_NEAR(column->Cells()[m], y[m], 1e-9);
    }
    // Given abscissas: a straight line through (10, 1), (20, 3), (30, 5).
    const std::vector<double> line = LeastSquaresFit(*RowOf({1, 3, 5}), 1, ColumnOf({10, 20, 30}).get())->Cells();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[0], -1, 1e-9);
    EXPECT_NEAR(line[1], 0.2, 1e-9);
}

// Silence of `lead` seconds, then a voice to `seconds`.
std::vector<double> VoiceAfter(double lead, double seconds, double noise = 0) {
    Voice v = HighVoice(Between(Steady(220), lead, seconds + 1), seconds);
    v.NoiseWhereSilent = noise;
    return Synthesize(v);
}

TEST(TargetSelectionTest, CutAtTheFirstVoicedFrame) {
    const struct {
        const char* name;
        std::vector<double> x;
        int32_t lo, hi;  // the frames i whose sample i x N may start the cut
    } cases[] = {
        // Voice from 1 s (sample 22050, in frame 101): the first neighbourhood loud enough lies there.
        {"silence then voice", VoiceAfter(1.0, 8.0), 100, 102},
        {"breath then voice", VoiceAfter(1.0, 8.0, 0.2), 100, 102},
        {"voice from the start is cut at frame 2", VoiceAfter(0, 8.0), 2, 2},
        {"short voice keeps its end", VoiceAfter(1.0, 2.0), 100, 102},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<clsMatrix> cut = ClassifyTargetFrames(*RowOf(c.x), 220);
        ASSERT_EQ(cut->size1, 1) << c.name;
        const auto L = int32_t(c.x.size());
        int32_t at = 0;
        for (int32_t i = c.lo; i <= c.hi && !at; ++i) {
            const int32_t last = std::min(L, 220 * (i + 500));
            const auto from = c.x.begin() + (i * 220 - 1);
            if (cut->Cells().size() == size_t(last - i * 220 + 1) &&
                std::equal(cut->Cells().begin(), cut->Cells().end(), from))
                at = i;
        }
        EXPECT_NE(at, 0) << c.name << ": samples i x N .. min(L, N (i + 500)) for i in " << c.lo << ".." << c.hi;
    }
}

TEST(TargetSelectionTest, NoQualifyingFrameGivesAShortResult) {
    // Noise is loud but neither periodic nor low in zero crossings; silence is too quiet.
    EXPECT_EQ(ClassifyTargetFrames(*RowOf(Noise(3.0, 22050, 0.5)), 220)->Cells().size(), 660u);
    EXPECT_EQ(ClassifyTargetFrames(*RowOf(std::vector<double>(22050 * 2, 0.0)), 220)->Cells().size(), 660u);
    // Fewer than 4 frames: nothing examined.
    EXPECT_TRUE(ClassifyTargetFrames(*RowOf(VoiceAfter(0, 0.035)), 220)->Cells().empty());
    // A quiet voice below -30 dB is skipped.
    std::vector<double> quiet = VoiceAfter(0, 2.0);
    for (double& s : quiet) s *= 0.02;
    EXPECT_EQ(ClassifyTargetFrames(*RowOf(quiet), 220)->Cells().size(), 660u);
}

}  // namespace
