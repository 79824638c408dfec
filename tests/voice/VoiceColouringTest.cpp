// The colourings of the linear-prediction transformation: normally distributed noise from the
// process's generator (its draw order, the pairs drawn again, deviation 0), the vocal tract of
// voiced frames stretched through the area function, and the jitter of pitch periods.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numeric>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "platform/runtime/Rnd.h"
#include "tests/voice/AnalysisTables.h"
#include "tests/voice/SyntheticVoice.h"
#include "voice/transform/LpcTransform.h"

namespace {

using Vec = std::vector<double>;
using analysis_test::RowOf;

// Installs a scripted generator for one test and restores the previous one.
class ScriptedRnd {
public:
    // The script must hold at least as many draws as the test consumes, because front() and
    // pop_front() need a value to take.
    explicit ScriptedRnd(std::deque<double> values) : values_(std::move(values)) {
        // The lambda keeps `this`, so the generator works only while this object stays alive and
        // in place.
        previous_ = vb::SetRndSource([this] {
            const double v = values_.front();
            values_.pop_front();
            return v;
        });
    }
    // Runs before the members are destroyed, so the installed generator is gone before the queue
    // it reads from.
    ~ScriptedRnd() { vb::SetRndSource(std::move(previous_)); }
    // Draws not yet consumed; this shows whether a pair was drawn again.
    size_t Left() const { return values_.size(); }

private:
    std::deque<double> values_;
    vb::RndSource previous_;
};

// Cells are given column by column: in a matrix of 2 rows, cells 4 and 5 are the third column.
// There must be no more cells than rows * cols.
std::shared_ptr<clsMatrix> Column(int rows, int cols, const Vec& cells) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(rows, cols);
    std::copy(cells.begin(), cells.end(), m->Cells().begin());
    return m;
}

// --- GaussianNoise ----------------------------------------------------------------------------

TEST(GaussianNoise, PolarMethodFromPairsOfDraws) {
    struct Case {
        const char* what;
        std::deque<double> draws;
        double mean, deviation, value;
        size_t left;
    };
    // A draw d maps to 2d - 1, so 0.75 and 0.5 give u = 0.5, v = 0 and s = u² + v² = 0.25. The
    // value is u * sqrt(-2 ln s / s), about 1.665.
    const double polar = 0.5 * std::sqrt(-2 * std::log(0.25) / 0.25);
    // Draws of 0.95 twice give s = 0.81 + 0.81 = 1.62, outside the circle. Draws 0 and 0.5 give u
    // = -1, v = 0 and s = 1, whose logarithm is 0, so the result is the mean.
    const Case cases[] = {
        {"u from the first draw, v from the second", {0.75, 0.5}, 0, 1, polar, 0},
        {"the value comes from u only", {0.5, 0.75}, 3, 2, 3, 0},
        {"mean and deviation", {0.75, 0.5}, 1, 0.1, polar * 0.1 + 1, 0},
        {"a pair outside the unit circle is drawn again", {0.95, 0.95, 0.75, 0.5, 0.1}, 0, 1, polar, 1},
        {"a pair at the centre has no logarithm and is drawn again", {0.5, 0.5, 0.75, 0.5}, 0, 1, polar, 0},
        {"s = 1 is taken", {0.0, 0.5}, 2, 1, 2, 0},
    };
    for (const Case& c : cases) {
        ScriptedRnd rnd(c.draws);
        const Vec v = GaussianNoise(c.mean, c.deviation, 1)->Cells();
        ASSERT_EQ(v.size(), 1u) << c.what;
        EXPECT_NEAR(v[0], c.value, 1e-15) << c.what;
        EXPECT_EQ(rnd.Left(), c.left) << c.what;
    }
}

TEST(GaussianNoise, DeviationZeroGivesCopiesOfTheMean) {
    const auto v = GaussianNoise(1.5, 0, 500);
    EXPECT_EQ(v->size1, 1);
    EXPECT_EQ(v->Cells(), Vec(500, 1.5));
}

TEST(GaussianNoise, HasTheAskedMeanAndDeviation) {
    // These draws are not scripted, so the limits are statistical: the standard error of the mean
    // is 0.05 / sqrt(40000) = 0.00025, an eighth of the tolerance.
    const Vec v = GaussianNoise(1.0, 0.05, 40000)->Cells();
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    double var = 0;
    for (double x : v) var += (x - mean) * (x - mean);
    EXPECT_NEAR(mean, 1.0, 0.002);
    EXPECT_NEAR(std::sqrt(var / double(v.size())), 0.05, 0.002);
}

TEST(GaussianNoise, NoCountGivesAnEmptyRow) {
    EXPECT_EQ(GaussianNoise(0, 1, 0)->size2, 0);
    EXPECT_EQ(GaussianNoise(0, 1, -3)->size2, 0);
}

// --- StretchVoicedTract -----------------------------------------------------------------------

TEST(StretchVoicedTract, StretchesTheAreaFunctionOfVoicedFrames) {
    struct Case {
        const char* what;
        Vec column;
        double ratio;
        Vec want;
    };
    // Starting from area 1, a coefficient k multiplies the area by (1 - k) / (1 + k): 0.2 gives
    // 0.8 / 1.2 = 2/3, then -0.5 gives 2/3 * 3 = 2. Going back, k = (1 - q) / (1 + q), with q the
    // next area over the current one.
    const Case cases[] = {
        // A = [1, 2/3] resampled by 2: [1, 5/6, ...]; k = (1 - 5/6) / (1 + 5/6) = 1/11.
        {"one coefficient", {0.2}, 2, {1.0 / 11}},
        // A = [1, 2/3, 2] by 2: [1, 5/6, 2/3, ...]: k = 1/11, then q = 0.8, k = 1/9.
        {"two coefficients", {0.2, -0.5}, 2, {1.0 / 11, 1.0 / 9}},
        // A closed tract (k = 1) gives area 0, whose next coefficient is 0.
        {"an area not above 1e-9", {1, 0.3}, 1, {1, 0}},
        {"ratio 1 returns the column", {0.3, -0.2, 0.7}, 1, {0.3, -0.2, 0.7}},
    };
    for (const Case& c : cases) {
        const int p = int(c.column.size());
        const auto parcor = Column(p, 1, c.column);
        const auto key = Column(1, 3, {0, 0, 1});
        const Vec got = StretchVoicedTract(*parcor, *key, c.ratio)->Cells();
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-12) << c.what << " " << i;
    }
}

TEST(StretchVoicedTract, CopiesEveryFrameThatIsNotExactlyVoiced) {
    // Four frames of two coefficients; only the frame of class exactly 1 changes.
    const auto parcor = Column(2, 4, {0.2, -0.5, 0.2, -0.5, 0.2, -0.5, 0.2, -0.5});
    // The last four cells form the third column, the classes 0, 2, 1 and 0.5 of the four frames,
    // so only the third frame is stretched.
    const auto key = Column(4, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0.5});
    const auto got = StretchVoicedTract(*parcor, *key, 2);
    EXPECT_EQ(got->size1, 2);
    EXPECT_EQ(got->size2, 4);
    const Vec c = got->Cells();
    EXPECT_EQ((Vec{c[0], c[1], c[2], c[3], c[6], c[7]}), (Vec{0.2, -0.5, 0.2, -0.5, 0.2, -0.5}));
    EXPECT_NEAR(c[4], 1.0 / 11, 1e-12);
    EXPECT_NEAR(c[5], 1.0 / 9, 1e-12);
    // The stretched frame's source cell keeps its value: the result is a separate matrix.
    EXPECT_EQ(parcor->Cells()[4], 0.2);
}

TEST(StretchVoicedTract, RefusesRatiosBelowOneAndShortKeys) {
    const auto parcor = Column(2, 2, {0.2, -0.5, 0.2, -0.5});
    // Each call breaks one rule only: here the key covers both frames and the ratio is too low;
    // below, the ratio is valid but the key has one row for two frames.
    EXPECT_ANY_THROW(StretchVoicedTract(*parcor, *Column(2, 3, {1, 1, 1, 1, 1, 1}), 0.9));
    EXPECT_ANY_THROW(StretchVoicedTract(*parcor, *Column(1, 3, {1, 1, 1}), 1.2));
}

// --- AddHoarseNoise --------------------------------------------------------------------------

std::shared_ptr<clsMatrix> VoiceRow(double seconds) {
    Vec x = synthvoice::Synthesize(synthvoice::LowVoice(synthvoice::Steady(125), seconds, 22050));
    // Cuts to whole frames of 220 samples: 22050 samples become 22000, exactly 100 frames.
    x.resize(x.size() - x.size() % 220);
    return RowOf(x);
}

// The distances between the deepest sample of each period (at most 40 samples either way of the
// expected place), which the jitter spreads.
Vec PeriodLengths(const Vec& y, double period) {
    // The period must exceed 40 samples, or the unsigned `at - 40` would wrap around.
    Vec troughs;
    size_t at = size_t(period);
    while (at + size_t(period) + 40 < y.size()) {
        size_t best = at - 40;
        for (size_t i = at - 40; i <= at + 40; ++i)
            if (y[i] < y[best]) best = i;
        troughs.push_back(double(best));
        // Searching on from the trough found, not from a fixed grid, keeps jitter from adding up
        // until the window misses a period.
        at = best + size_t(period);
    }
    Vec d;
    for (size_t i = 1; i < troughs.size(); ++i) d.push_back(troughs[i] - troughs[i - 1]);
    return d;
}

// Population deviation; needs at least one value, since it divides by the count.
double Spread(const Vec& v) {
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    double var = 0;
    for (double d : v) var += (d - mean) * (d - mean);
    return std::sqrt(var / double(v.size()));
}

TEST(AddHoarseNoise, JittersThePeriodsAndReplacesTheCallersSignal) {
    const double period = 22050.0 / 125;
    auto calm = VoiceRow(2.0);
    // Copied first, because the call replaces the matrix that `calm` points to.
    const Vec source = calm->Cells();
    const auto calmResult = AddHoarseNoise(calm, 0.0, 220);
    EXPECT_EQ(calm.get(), calmResult.get());
    // Without jitter the periods are laid end to end as they were: about the same length.
    EXPECT_NEAR(double(calm->size2), double(source.size()), 2 * period);

    auto rough = VoiceRow(2.0);
    AddHoarseNoise(rough, 0.05, 220);
    const double before = Spread(PeriodLengths(source, period));
    const double after = Spread(PeriodLengths(rough->Cells(), period));
    // A steady period of 176.4 samples puts troughs 176 or 177 samples apart, so rounding alone
    // spreads them by about half a sample.
    EXPECT_LT(before, 1.0);
    // A deviation of 5 % of a 176-sample period: several samples.
    EXPECT_GT(after, 4.0);
    EXPECT_LT(after, 20.0);
}

TEST(AddHoarseNoise, DrawsItsFactorsFromTheProcessGenerator) {
    int draws = 0;
    const vb::RndSource previous = vb::SetRndSource([&draws] {
        ++draws;
        // The counter rises before the test, so the first draw of each pair is 0.75.
        return draws % 2 ? 0.75 : 0.5;  // pairs u = 0.5, v = 0: every factor 1 + 1.665 amount
    });
    auto x = VoiceRow(1.0);
    AddHoarseNoise(x, 0.0, 220);
    // Restored before `draws` goes out of scope, as the lambda holds a reference to it.
    vb::SetRndSource(previous);
    // One pair per analysis frame.
    EXPECT_EQ(draws, 2 * 100);
}

TEST(AddHoarseNoise, ASignalTooShortForTheAnalysisComesBackUnchanged) {
    auto x = RowOf(Vec(5 * 220, 0.25));
    // A second owner of the same matrix, so equal addresses below prove that the caller's pointer
    // was not replaced.
    const auto before = x;
    const auto y = AddHoarseNoise(x, 0.1, 220);
    EXPECT_EQ(x.get(), before.get());
    EXPECT_EQ(y.get(), before.get());
    EXPECT_EQ(x->Cells(), Vec(5 * 220, 0.25));
}

}  // namespace
