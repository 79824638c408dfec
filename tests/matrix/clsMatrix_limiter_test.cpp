// The peak limiter Hanning_Normaliz: the dips of the worked examples, bit-for-bit agreement with
// the straightforward form that rescans the whole sound and evaluates the cosine in every pass,
// and the guards for dips under 4 samples, non-finite samples and peaks that cannot be lowered.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/matrix/clsMatrix_signal_helpers.h"
#include "tests/support/RecordingMsgBox.h"

using sigtest::Row;
using sigtest::RowsOf;

namespace {

// The limiter as written: find the peak over the whole sound, dip around it, repeat.
std::vector<double> Straightforward(std::vector<double> x, double Twind, int Fs) {
    const int N = int(x.size());
    auto peak = [&](int& p) {
        double m = 0;
        p = 0;
        for (int i = 1; i <= N; ++i)
            if (std::fabs(x[i - 1]) > m) {
                m = std::fabs(x[i - 1]);
                p = i;
            }
        return m;
    };
    int p;
    double m = peak(p);
    while (m > 1) {
        const double L = std::nearbyint(Fs * Twind / 1000);
        if (!(L >= 4) || !std::isfinite(m)) break;
        const double w = 6.28318530717959 / (L - 1);
        const double d = 1 - 0.9 / m;
        const double c = std::nearbyint(p - L / 2);
        const int start = c < 2 ? 1 : int(c);
        const int end = p + L / 2 < N ? int(std::nearbyint(p + L / 2)) : N;
        for (int i = start; i <= end; ++i)
            x[i - 1] = x[i - 1] * (1 - d * (0.5 - 0.5 * std::cos((i - c) * w)));
        const double before = m;
        m = peak(p);
        if (!(m < before)) break;
    }
    return x;
}

std::vector<double> Limit(const std::vector<double>& x, double Twind, int Fs) {
    auto s = Row(x);
    return RowsOf(*s->Hanning_Normaliz(*s, Twind, Fs));
}

std::vector<double> Spike(int n, int at, double v) {
    std::vector<double> x(n, 0.0);
    x[at - 1] = v;
    return x;
}

}  // namespace

TEST(clsMatrixLimiter, SoundWithinRangeComesBackUnchanged) {
    for (const auto& x : {std::vector<double>{0.5, -1, 1, 0.25}, std::vector<double>{0, 0, 0}}) {
        auto s = Row(x);
        auto r = s->Hanning_Normaliz(*s, 500, 22050);
        ASSERT_TRUE(r);
        EXPECT_NE(r, s);
        EXPECT_EQ(RowsOf(*r), x);
        EXPECT_EQ(r->Name, "");
    }
}

TEST(clsMatrixLimiter, OnePassAtTheCentreOfTheDip) {
    // L = 5, c = 48: samples 48..52 get the gains 1, 0.725, 0.45, 0.725, 1.
    std::vector<double> x(100, 0.0);
    for (int i = 47; i <= 53; ++i) x[i - 1] = 0.5;
    x[49] = 2;
    const auto y = Limit(x, 5, 1000);
    const double gains[] = {1, 1, 0.725, 0.45, 0.725, 1, 1};
    for (int i = 47; i <= 53; ++i) EXPECT_NEAR(y[i - 1], x[i - 1] * gains[i - 47], 1e-15) << i;
    EXPECT_NEAR(y[49], 0.9, 1e-15);
}

TEST(clsMatrixLimiter, WorkedExamples) {
    struct Case {
        int at;
        double value, want;
    } cases[] = {
        {51, 2, 0.9688},  // gain 0.725 in the first pass, four passes
        {1, 3, 0.9656},   // c = -2: the dip is cut at the start, five passes
        {50, -2, -0.9},   // a negative peak keeps its sign
        {100, 4, 0.0},    // cut at the end; checked against the reference below
    };
    for (const auto& c : cases) {
        const auto x = Spike(100, c.at, c.value);
        const auto y = Limit(x, 5, 1000);
        EXPECT_EQ(y, Straightforward(x, 5, 1000)) << c.at;
        if (c.want != 0) {
            EXPECT_NEAR(y[c.at - 1], c.want, 1e-4) << c.at;
        }
        EXPECT_LE(std::fabs(y[c.at - 1]), 1.0);
    }
}

// Loud noise over several seconds: many passes, peaks all over; bit for bit with the
// straightforward form.
TEST(clsMatrixLimiter, MatchesTheStraightforwardFormBitForBit) {
    std::mt19937 gen(5);
    std::normal_distribution<double> g(0, 0.45);
    for (int Fs : {8000, 11025}) {
        std::vector<double> x(3 * Fs);
        for (auto& v : x) v = 1.5 * g(gen);
        x[0] = 2.5;  // peaks at both ends
        x.back() = -2.2;
        x[777] = x[778] = 1.8;  // equal neighbours: the first wins
        for (double Twind : {50.0, 500.0}) {
            const auto y = Limit(x, Twind, Fs);
            EXPECT_EQ(y, Straightforward(x, Twind, Fs)) << Fs << " " << Twind;
            for (double v : y) EXPECT_LE(std::fabs(v), 1.0);
        }
    }
}

// Mend: a dip under 4 samples (L = 1 would divide by zero, L = 2 or 3 can leave the peak at a
// gain-1 end) ends the limiter; the sound comes back as it stands.
TEST(clsMatrixLimiter, DipShorterThanFourSamplesEnds) {
    const auto x = Spike(20, 10, 2);
    for (double Twind : {1.0, 2.0, 3.0, 0.0}) EXPECT_EQ(Limit(x, Twind, 1000), x) << Twind;
    EXPECT_NE(Limit(x, 4.0, 1000), x);
}

// Mend: an infinite sample cannot be lowered; NaN samples are never a peak. Both end.
TEST(clsMatrixLimiter, NonFiniteSamplesEnd) {
    auto x = Spike(50, 20, std::numeric_limits<double>::infinity());
    x[30] = 3;
    const auto y = Limit(x, 5, 1000);
    EXPECT_TRUE(std::isinf(y[19]));
    auto z = Spike(50, 20, std::numeric_limits<double>::quiet_NaN());
    z[30] = 3;
    const auto w = Limit(z, 5, 1000);
    EXPECT_TRUE(std::isnan(w[19]));
    EXPECT_LE(std::fabs(w[30]), 1.0);
}

TEST(clsMatrixLimiter, ReceiverIsUnchanged) {
    auto s = Row(Spike(30, 15, 2));
    s->Hanning_Normaliz(*s, 5, 1000);
    EXPECT_EQ(RowsOf(*s), Spike(30, 15, 2));
}
