// The whole-signal overlap-add time stretch and its two lag searches: hand-made cases of the
// searches (their one-mean score, ties, silence), the stretch's closed-form results (factor 1,
// inputs too short for a segment), and a plain transcription of the whole algorithm (1-based
// arrays, one loop per sum, a buffer large enough for anything) that the stretch must match bit
// for bit over random signals and factors, short inputs with small factors included.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "tests/voice/AnalysisTables.h"
#include "voice/transform/SolaStretch.h"

namespace {

using Vec = std::vector<double>;
using analysis_test::RowOf;

Vec Values(const clsMatrix& m) { return m.Cells(); }

Vec Noise(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    Vec v(n);
    for (double& s : v) s = u(gen);
    return v;
}

// Harmonics of a 200-sample period with a slow envelope: speech-like enough for the searches.
Vec Voice(size_t n, double period = 200) {
    Vec v(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = 2 * M_PI * double(i) / period;
        v[i] = (0.5 * std::sin(t) + 0.3 * std::sin(2 * t + 0.4) + 0.15 * std::sin(5 * t + 1)) *
               (0.6 + 0.4 * std::sin(double(i) / 3000));
    }
    return v;
}

// --- The plain transcription ----------------------------------------------------------------

// The search as written: the first window's sums in full, then running updates lag by lag.
int PlainSearch(const Vec& x, const Vec& y, int firstLag, int lastLag) {
    const size_t n = y.size();
    double Sa = 0, Sb = 0, Saa = 0, Sbb = 0, Sab = 0;
    const size_t a0 = size_t(firstLag - 1);
    for (size_t i = 0; i < n; ++i) Sa += x[a0 + i];
    for (size_t i = 0; i < n; ++i) Sb += y[i];
    for (size_t i = 0; i < n; ++i) Saa += x[a0 + i] * x[a0 + i];
    for (size_t i = 0; i < n; ++i) Sbb += y[i] * y[i];
    for (size_t i = 0; i < n; ++i) Sab += x[a0 + i] * y[i];
    double ma = Sa / double(n);
    const double mb = Sb / double(n);
    auto score = [&] {
        const double V = (Sbb - mb * mb) * (Saa - ma * ma);
        return V <= 1e-16 ? 0 : (Sab - ma * mb) / std::sqrt(V);
    };
    double best = score();
    int result = firstLag;
    for (int k = firstLag; k <= lastLag - 1; ++k) {
        // x(k) leaves, x(k + n) enters (1-based).
        const double out = x[size_t(k - 1)], in = x[size_t(k - 1) + n];
        Saa = Saa - out * out + in * in;
        ma += (in - out) / double(n);
        Sab = 0;
        for (size_t i = 0; i < n; ++i) Sab += x[size_t(k) + i] * y[i];
        const double s = score();
        if (s > best) best = s, result = k + 1;
    }
    return result;
}

Vec PlainDecimate(const Vec& x, int k) {
    Vec d(x.size() / size_t(k) + 1, 0.0);
    for (size_t m = 0; m < d.size(); ++m)
        if (m * size_t(k) < x.size()) d[m] = x[m * size_t(k)];
    return d;
}

int PlainOverlapLag(const Vec& region, const Vec& ref, int step) {
    const Vec A = PlainDecimate(region, step), B = PlainDecimate(ref, step);
    const int c = PlainSearch(A, B, 1, int(A.size() - B.size()) + 1);
    const int base = step * (c - 1);
    const int lo = std::max(base - step, 1);
    const int hi = std::min(base + step, int(region.size() - ref.size()));
    return PlainSearch(region, ref, lo, std::max(hi + 1, lo));
}

Vec PlainWindow(int N) {
    Vec w(size_t(2 * N + 2), 0.0);
    for (int n = 1; n <= 2 * N + 1; ++n) w[size_t(n)] = (0.5 - 0.5 * std::cos(6.28318530717959 * (n - 1) / (2 * N))) * 1.0;
    return w;
}

Vec PlainStretch(const Vec& x0, double factor, int N, int S, int step) {
    const int Len = int(x0.size());
    Vec x(x0.size() + 1);
    std::copy(x0.begin(), x0.end(), x.begin() + 1);
    const Vec w = PlainWindow(N);
    Vec y(size_t(4 * Len * factor + 8 * N + 8), 0.0);
    const double inv = 1 / factor;
    for (int i = 1; i <= N + 1; ++i) y[size_t(i)] = x[size_t(i)] * w[size_t(N + i)];
    auto add = [&](int from, int at) {
        for (int k = 1; k <= 2 * N + 1; ++k) y[size_t(at - 1 + k)] += x[size_t(from - 1 + k)] * w[size_t(k)];
    };
    auto slice = [&](int a, int b) { return Vec(x.begin() + a, x.begin() + b + 1); };
    int pos = 1, outEnd = N + 1;
    double drift = 0;
    for (;;) {
        if (pos <= N + S || drift <= S) {
            if (drift >= -S) {
                drift += (1 - inv) * N;
                if (pos + 2 * N + 1 > Len) break;
                add(pos, outEnd - N);
                pos += N;
                outEnd += N;
            } else {
                if (pos + 3 * N + S > Len) break;
                const int L = PlainOverlapLag(slice(pos + N - S, pos + 3 * N + S), slice(pos, pos + 2 * N), step);
                drift += N - S + L - 1;
                pos += N - S + L - 1;
            }
        } else {
            if (pos + 2 * N > Len) break;
            const int L = PlainOverlapLag(slice(pos - N - S, pos + N + S), slice(pos, pos + 2 * N), step);
            const int p = pos - N - S + L - 1;
            add(p, outEnd - N);
            drift += L - S - 1 - N * inv;
            outEnd += N;
            drift += (1 - inv) * N;
            if (p + 3 * N > Len) break;
            add(p + N, outEnd - N);
            pos = p + 2 * N;
            outEnd += N;
        }
    }
    return Vec(y.begin() + 1, y.begin() + outEnd + 1);
}

// --- The searches -----------------------------------------------------------------------------

struct LagCase {
    const char* what;
    Vec x, y;
    int lag;
};

TEST(BestLagByCorrelation, HandMadeCases) {
    const LagCase cases[] = {
        {"the reference itself inside the signal", {3, -1, 0.5, 2, -2, 1, 0, 4}, {0.5, 2, -2}, 3},
        // [10 11] and [0 1] both correlate perfectly with [0 1]; one squared mean off the sums of
        // squares (not n of them) scores the window with the large mean lower.
        {"the one-mean score prefers the window without an offset", {10, 11, 0, 1}, {0, 1}, 3},
        {"silence scores 0 everywhere: the first lag", {0, 0, 0, 0, 0}, {0, 0}, 1},
        {"a silent reference: the first lag", {1, -2, 3, 0.5}, {0, 0}, 1},
        {"equal scores keep the earlier lag", {0, 1, 0, 1, 0, 1}, {0, 1}, 1},
        {"a reference as long as the signal", {1, 2, 3}, {3, 1, 2}, 1},
    };
    for (const LagCase& c : cases) {
        EXPECT_EQ(BestLagByCorrelation(*RowOf(c.x), *RowOf(c.y)), c.lag) << c.what;
        EXPECT_EQ(PlainSearch(c.x, c.y, 1, int(c.x.size() - c.y.size()) + 1), c.lag) << c.what;
    }
}

TEST(BestLagByCorrelation, AgreesWithThePlainSearchOnRandomSignals) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const Vec x = Noise(60 + seed * 7, seed), y = Noise(5 + seed, seed + 100);
        EXPECT_EQ(BestLagByCorrelation(*RowOf(x), *RowOf(y)), PlainSearch(x, y, 1, int(x.size() - y.size()) + 1))
            << "seed " << seed;
    }
}

TEST(BestOverlapLag, FindsACutOutPieceAtFullRate) {
    // Noise smoothed over 12 samples keeps its likeness on every fifth sample.
    const Vec raw = Noise(747, 7);
    Vec region(735, 0.0);
    for (size_t i = 0; i < region.size(); ++i)
        for (size_t k = 0; k < 12; ++k) region[i] += raw[i + k];
    for (int offset : {0, 1, 3, 147, 200, 293, 294}) {
        const Vec ref(region.begin() + offset, region.begin() + offset + 441);
        EXPECT_EQ(BestOverlapLag(*RowOf(region), *RowOf(ref), 5), offset + 1) << offset;
        EXPECT_EQ(BestOverlapLag(*RowOf(region), *RowOf(ref), 1), offset + 1) << offset;
    }
}

TEST(BestOverlapLag, SilenceKeepsTheFirstFineWindow) {
    // Coarse lag 1 gives base 0, lo = max(-step, 1) = 1: the first window is kept.
    EXPECT_EQ(BestOverlapLag(*RowOf(Vec(735, 0.0)), *RowOf(Vec(441, 0.0)), 5), 1);
}

TEST(BestOverlapLag, AgreesWithThePlainSearchOnVoicedAndRandomRegions) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const Vec v = seed % 2 ? Noise(800, seed) : Voice(800, 90 + seed);
        const Vec region(v.begin() + 20, v.begin() + 20 + 735);
        const Vec ref(v.begin() + seed * 9, v.begin() + seed * 9 + 441);
        for (int step : {1, 2, 5, 10})
            EXPECT_EQ(BestOverlapLag(*RowOf(region), *RowOf(ref), step), PlainOverlapLag(region, ref, step))
                << "seed " << seed << " step " << step;
    }
}

// --- The stretch ------------------------------------------------------------------------------

TEST(SolaStretch, FactorOneGivesTheInputBackAndFadesTheLastHalfWindow) {
    const int N = 220;
    const Vec x = Noise(5000, 3);
    const Vec y = Values(*SolaStretch(*RowOf(x), 1.0, N, 147, 5));
    const int outEnd = int(y.size());
    EXPECT_EQ((outEnd - (N + 1)) % N, 0);
    EXPECT_LE(outEnd, 5000 - 1);
    EXPECT_GT(outEnd, 5000 - 1 - 2 * N);
    for (int i = 1; i <= outEnd - N; ++i) ASSERT_NEAR(y[size_t(i - 1)], x[size_t(i - 1)], 1e-12) << i;
    const Vec w = PlainWindow(N);
    for (int i = outEnd - N + 1; i <= outEnd; ++i)
        ASSERT_NEAR(y[size_t(i - 1)], x[size_t(i - 1)] * w[size_t(i - outEnd + 2 * N + 1)], 1e-12) << i;
}

TEST(SolaStretch, ShortInputsGiveTheFadedFirstHalf) {
    const int N = 20;
    const Vec w = PlainWindow(N);
    struct Case {
        int Len, outLen;
    };
    // From N+1 to 2N+1 samples no segment fits: the first half x(i) * w(N+i), i = 1..N+1. Below
    // N+1 samples the same fade over the samples there are; nothing for an empty input.
    for (const Case c : {Case{2 * N + 1, N + 1}, Case{N + 1, N + 1}, Case{30, N + 1}, Case{7, 7}, Case{0, 0}}) {
        const Vec x = Noise(size_t(c.Len), 11);
        const Vec y = Values(*SolaStretch(*RowOf(x), 0.7, N, 13, 2));
        ASSERT_EQ(int(y.size()), c.outLen) << c.Len;
        for (int i = 1; i <= c.outLen; ++i) EXPECT_DOUBLE_EQ(y[size_t(i - 1)], x[size_t(i - 1)] * w[size_t(N + i)]);
    }
}

TEST(SolaStretch, MatchesThePlainTranscriptionBitForBit) {
    struct Case {
        size_t Len;
        double factor;
        int N, S, step;
    };
    const Case cases[] = {
        {20000, 0.8, 220, 147, 5},   {20000, 1.25, 220, 147, 5}, {20000, 0.6, 220, 147, 5},
        {20000, 1.6, 220, 147, 5},   {20000, 1 / 1.3, 440, 293, 10}, {12000, 2.0, 80, 53, 2},
        {9000, 0.5, 110, 73, 2},     {20000, 1.0, 220, 147, 5},
        // Short inputs with small factors, where round(1.5 * Len * factor) cannot hold the segments.
        {445, 0.6, 220, 147, 5},     {442, 0.3, 220, 147, 5}, {700, 0.2, 220, 147, 5}, {1200, 0.25, 220, 147, 5},
    };
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u}) {
            const Vec x = seed == 1 ? Voice(c.Len, 173) : Noise(c.Len, unsigned(c.Len));
            const Vec got = Values(*SolaStretch(*RowOf(x), c.factor, c.N, c.S, c.step));
            const Vec want = PlainStretch(x, c.factor, c.N, c.S, c.step);
            ASSERT_EQ(got.size(), want.size()) << c.Len << " " << c.factor;
            for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << c.Len << " " << c.factor << " at " << i;
        }
    }
}

TEST(SolaStretch, LengthFollowsTheFactorAndThePitchStays) {
    const Vec x = Voice(44100, 200);
    for (double factor : {0.6, 0.8, 1.25, 1.6}) {
        const Vec y = Values(*SolaStretch(*RowOf(x), factor, 220, 147, 5));
        EXPECT_NEAR(double(y.size()) / (factor * 44100.0), 1.0, 0.02) << factor;
        // The period stays 200 samples: the best match of a piece one period later is near 1.
        const size_t mid = y.size() / 2;
        const Vec a(y.begin() + long(mid), y.begin() + long(mid) + 400);
        double best = -1;
        int bestLag = 0;
        for (int lag = 150; lag <= 250; ++lag) {
            const Vec b(y.begin() + long(mid) + lag, y.begin() + long(mid) + lag + 400);
            double ab = 0, aa = 0, bb = 0;
            for (size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
            if (ab / std::sqrt(aa * bb) > best) best = ab / std::sqrt(aa * bb), bestLag = lag;
        }
        EXPECT_NEAR(bestLag, 200, 2) << factor;
        EXPECT_GT(best, 0.95) << factor;
    }
}

TEST(SolaStretch, ReportsThePositionAfterEveryPassAndSearchesOnlyWhenTheDriftLeavesItsRange) {
    const Vec x = Voice(20000, 150);
    struct Positions final : ProgressSink {
        std::vector<int> p;
        ProgressAnswer Progress(int64_t done, int64_t) override {
            p.push_back(static_cast<int>(done));
            return ProgressAnswer::Continue;
        }
    };
    auto positions = [&](double factor) {
        Positions sink;
        SolaStretch(*RowOf(x), factor, 220, 147, 5, &sink);
        return sink.p;
    };
    // Factor 1: plain steps only, pos = 1 + k N.
    const std::vector<int> plain = positions(1.0);
    ASSERT_FALSE(plain.empty());
    for (size_t k = 0; k < plain.size(); ++k) ASSERT_EQ(plain[k], 1 + 220 * int(k + 1));
    // First move that is not a plain step, and where it started.
    auto firstJump = [](const std::vector<int>& p) {
        for (size_t i = 1; i < p.size(); ++i)
            if (p[i] - p[i - 1] != 220) return p[i - 1];
        return -1;
    };
    // Shortening by 0.7: the drift falls by (1/0.7 - 1) * 220 = 94.3 per step and leaves -147
    // after two steps, so the first skip ahead starts at 441.
    EXPECT_EQ(firstJump(positions(0.7)), 441);
    // Lengthening by 1.4: the drift rises by 62.9 per step and passes 147 after three steps, but
    // the repeat back waits until pos > N + S; it starts at 661.
    EXPECT_EQ(firstJump(positions(1.4)), 661);
}

TEST(SolaStretchWhole, EndsWhereTheFactorPutsIt) {
    for (size_t Len : {size_t(300), size_t(2000), size_t(33000)}) {
        for (double factor : {0.6, 0.8, 1.0, 1.25, 1.6}) {
            const Vec x = Voice(Len, 150);
            const Vec whole = Values(*SolaStretchWhole(*RowOf(x), factor, 220, 147, 5));
            ASSERT_EQ(double(whole.size()), std::nearbyint(factor * double(Len))) << Len << " " << factor;
            // Up to where the plain stretch has both window halves in place the two agree: the
            // silence behind x only lets the loop run on.
            const Vec plain = Values(*SolaStretch(*RowOf(x), factor, 220, 147, 5));
            for (size_t i = 0; i + 220 < plain.size() && i < whole.size(); ++i)
                ASSERT_EQ(whole[i], plain[i]) << Len << " " << factor << " at " << i;
        }
    }
}

TEST(SolaStretchWhole, FactorOneGivesTheWholeInputBack) {
    const Vec x = Noise(5000, 9);
    const Vec y = Values(*SolaStretchWhole(*RowOf(x), 1.0, 220, 147, 5));
    ASSERT_EQ(y.size(), x.size());
    for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y[i], x[i], 1e-12) << i;
}

TEST(SolaStretch, RefusesParametersOutsideItsRange) {
    const auto x = RowOf(Noise(2000, 5));
    struct Case {
        double factor;
        int N, S, step;
    };
    for (const Case c : {Case{0, 220, 147, 5}, Case{-1, 220, 147, 5}, Case{1, 0, 0, 5}, Case{1, 220, 220, 5},
                         Case{1, 220, -1, 5}, Case{1, 220, 147, 0}, Case{NAN, 220, 147, 5}})
        EXPECT_ANY_THROW(SolaStretch(*x, c.factor, c.N, c.S, c.step)) << c.factor << " " << c.N << " " << c.S;
}

}  // namespace
