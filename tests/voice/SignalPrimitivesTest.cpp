// The signal primitives of the pitch analysis: filters, decimation, window, centre clipping and
// the normalized autocorrelation (direct and by transform), on rows and columns.
#include "voice/analysis/SignalPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "matrix/real/clsMatrix.h"

namespace {

// Vectors live in shared objects, as the library's members hand them out.
const clsMatrix& Keep(std::shared_ptr<clsMatrix> m) {
    static std::vector<std::shared_ptr<clsMatrix>> kept;
    kept.push_back(m);
    return *m;
}
const clsMatrix& Row(std::vector<double> v) {
    Array<double> a = Array<double>::Vector(1, int32_t(v.size()));
    a.Cells() = std::move(v);
    return Keep(std::make_shared<clsMatrix>()->SetRealAll(std::move(a)));
}
const clsMatrix& Column(std::vector<double> v) {
    Array<double> a = Array<double>::Matrix(1, int32_t(v.size()), 1, 1);
    a.Cells() = std::move(v);
    return Keep(std::make_shared<clsMatrix>()->SetRealAll(std::move(a)));
}
std::vector<double> Tone(size_t n, double period, double amplitude = 0.5) {
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = amplitude * std::sin(2 * std::numbers::pi * double(i) / period);
    return x;
}

TEST(SignalPrimitivesTest, DecimateKeepsEveryKthAndOneMorePlace) {
    const struct {
        int n, k;
        std::vector<double> expected;
    } cases[] = {
        {10, 5, {1, 6, 0}},
        {11, 5, {1, 6, 11}},
        {4, 1, {1, 2, 3, 4, 0}},
        {3, 5, {1}},
    };
    for (const auto& c : cases) {
        std::vector<double> x(size_t(c.n));
        for (int i = 0; i < c.n; ++i) x[size_t(i)] = i + 1;
        EXPECT_EQ(DecimateBy(Row(x), c.k)->Cells(), c.expected) << c.n << "/" << c.k;
    }
}

TEST(SignalPrimitivesTest, ShapesFollowTheInput) {
    const std::vector<double> x = {1, 2, 3, 4, 5};
    const clsMatrix &row = Row(x), &column = Column(x);
    for (const auto& out : {HanningWindow(column), CenterClip(column, 0.1), ThreePoleLowpass(column, 900, 22050),
                            PoleZeroFilter(column, 0.99, 0.97, 0, 0), DecimateBy(column, 2)}) {
        EXPECT_EQ(out->size2, 1);
        EXPECT_GT(out->size1, 1);
    }
    for (const auto& out : {HanningWindow(row), CenterClip(row, 0.1), DecimateBy(row, 2)}) EXPECT_EQ(out->size1, 1);
    int32_t W = 2;
    double eps = 0;
    EXPECT_EQ(NormalizedAutocorr(column, 1, 2, W, eps)->size2, 1);
    EXPECT_EQ(NormalizedAutocorr(row, 1, 2, W, eps)->size1, 1);
    EXPECT_EQ(row.Cells(), x);  // inputs unchanged
}

TEST(SignalPrimitivesTest, WindowAndCentreClip) {
    EXPECT_EQ(HanningWindow(Row({3, 7, 5}))->Cells(), (std::vector<double>{0, 7, 0}));
    const std::vector<double> clipped = CenterClip(Row({1, -0.02, 0.5}), 0.05)->Cells();
    ASSERT_EQ(clipped.size(), 3u);
    EXPECT_DOUBLE_EQ(clipped[0], 0.95);
    EXPECT_EQ(clipped[1], 0.0);
    EXPECT_DOUBLE_EQ(clipped[2], 0.45);
    // Exactly at the clipping level gives 0.
    EXPECT_EQ(CenterClip(Row({1, 0.5, -0.5}), 0.5)->Cells(), (std::vector<double>{0.5, 0, 0}));
}

TEST(SignalPrimitivesTest, FiltersAtZeroFrequency) {
    const std::vector<double> ones(4000, 1.0);
    const std::vector<double> pz = PoleZeroFilter(Row(ones), 0.99, 0.97, 0, 0)->Cells();
    EXPECT_NEAR(pz.back(), 0.01 / 0.03, 1e-9);
    EXPECT_DOUBLE_EQ(pz[0], 1.0);
    EXPECT_DOUBLE_EQ(pz[1], 0.97 + 1 - 0.99);
    // The states before the first sample enter the first output.
    EXPECT_DOUBLE_EQ(PoleZeroFilter(Row({1}), 0.5, 0.25, 2, 4)->Cells()[0], 0.25 * 2 + 1 - 0.5 * 4);
    for (double fc : {900.0, 1000.0})
        EXPECT_NEAR(ThreePoleLowpass(Row(ones), fc, 22050)->Cells().back(), 1.0, 1e-9) << fc;
    // A tone far above the corner is strongly damped.
    const std::vector<double> high = ThreePoleLowpass(Row(Tone(4000, 4.0)), 900, 22050)->Cells();
    double peak = 0;
    for (size_t i = 2000; i < high.size(); ++i) peak = std::max(peak, std::abs(high[i]));
    EXPECT_LT(peak, 0.02);
}

TEST(SignalPrimitivesTest, AutocorrelationOfToneAndSilence) {
    int32_t W = 165;
    double eps = -0.00001;
    const std::vector<double> r = NormalizedAutocorr(Row(Tone(660, 100)), 30, 400, W, eps)->Cells();
    EXPECT_EQ(eps, 0.00001);  // made positive in the caller's variable
    ASSERT_EQ(r.size(), 400u);
    EXPECT_GT(r[99], 0.999);
    EXPECT_LT(r[49], -0.99);
    for (int lag = 1; lag < 30; ++lag) EXPECT_EQ(r[size_t(lag - 1)], 0.0) << lag;
    W = 165;
    const std::vector<double> silent = NormalizedAutocorr(Row(std::vector<double>(660, 0.0)), 30, 400, W, eps)->Cells();
    EXPECT_EQ(silent, std::vector<double>(400, 0.0));
}

TEST(SignalPrimitivesTest, AutocorrelationBoundsReachTheCaller) {
    const clsMatrix& x = Row(Tone(20, 5));
    const struct {
        int32_t lo, hi, W;
        int32_t W_after;
        size_t places;
    } cases[] = {
        {1, 40, 5, 5, 15},    // hi >= L: maxL = L - 1 = 19, then W + maxL > L: maxL = L - W = 15
        {1, 1, 5, 5, 2},      // hi below 2 becomes 2
        {3, 10, 0, 1, 10},    // W below 1 becomes 1
        {3, 10, 30, 18, 2},   // W above L - 2 becomes L - 2; maxL = L - W = 2
        {12, 10, 4, 4, 10},   // lo >= maxL: minL = maxL - 1
    };
    for (const auto& c : cases) {
        int32_t W = c.W;
        double eps = 0;
        const std::vector<double> r = NormalizedAutocorr(x, c.lo, c.hi, W, eps)->Cells();
        EXPECT_EQ(W, c.W_after) << c.lo << " " << c.hi << " " << c.W;
        EXPECT_EQ(r.size(), c.places) << c.lo << " " << c.hi << " " << c.W;
    }
}

TEST(SignalPrimitivesTest, TransformGivesTheDirectProducts) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> x(3000);
    for (double& v : x) v = u(gen);
    // 400 lags x 200 samples lies above the direct limit; 100 x 200 below it, compared by hand.
    int32_t W = 200;
    double eps = 1e-9;
    const std::vector<double> r = NormalizedAutocorr(Row(x), 20, 420, W, eps)->Cells();
    ASSERT_EQ(r.size(), 420u);
    for (int lag : {20, 21, 100, 333, 420}) {
        double c = 0, e0 = 0, e = 0;
        for (int j = 0; j < W; ++j) {
            c += x[size_t(j)] * x[size_t(j + lag)];
            e0 += x[size_t(j)] * x[size_t(j)];
            e += x[size_t(j + lag)] * x[size_t(j + lag)];
        }
        EXPECT_NEAR(r[size_t(lag - 1)], c / std::sqrt(e0 * e + eps), 1e-9) << lag;
    }
    EXPECT_EQ(r[18], 0.0);
}

TEST(SignalPrimitivesTest, MeanRemovalBeforeTheAutocorrelation) {
    // A tone on a constant offset: without the mean removal the offset dominates every lag.
    std::vector<double> x = Tone(300, 40, 0.1);
    for (double& v : x) v += 1.0;
    int32_t W = 80;  // two whole periods: their mean is the offset
    double eps = 0;
    const std::vector<double> kept = AutocorrNoDc(Row(x), 10, 60, W, eps, 0)->Cells();
    const std::vector<double> removed = AutocorrNoDc(Row(x), 10, 60, W, eps, 1)->Cells();
    EXPECT_GT(kept[19], 0.98);  // half a period: still near 1 with the offset
    EXPECT_LT(removed[19], -0.99);
    EXPECT_GT(removed[39], 0.99);
}

}  // namespace
