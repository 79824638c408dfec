// The WSOLA engine: the unit factor as a pure delay, hop rounding, the factor range, bounded
// output, pitch kept while the duration changes, and the vectorised sums being exact.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "MemoryWaveIO.h"
#include "platform/runtime/VbError.h"
#include "voice/ClsWsolaQuick.h"
#include "voice/CrossSums.h"

namespace {

std::vector<double> Noise(size_t n, unsigned seed, double amp = 0.9) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-amp, amp);
    std::vector<double> x(n);
    for (double& v : x) v = dist(gen);
    return x;
}

// Runs a whole signal through one engine, frame by frame, and returns the joined output.
std::vector<double> Stream(ClsWsolaQuick& engine, const std::vector<double>& x, int16_t N,
                           const std::vector<double>& factors) {
    std::vector<double> y;
    size_t call = 0;
    for (size_t at = 0; at + N <= x.size(); at += N, ++call) {
        const double q = factors[call % factors.size()];
        const auto out = engine.Wsola_Operation(std::span<const double>(x.data() + at, N), q);
        EXPECT_EQ(out.size(), static_cast<size_t>(ClsWsolaQuick::HopFor(N, q)));
        y.insert(y.end(), out.begin(), out.end());
    }
    return y;
}

struct EngineSizes {
    int16_t N, b;
};
const EngineSizes kSizes[] = {{220, 5}, {440, 10}, {479, 11}, {110, 2}};

TEST(ClsWsolaQuick, UnitFactorDelaysByNPlusOne) {
    for (const EngineSizes s : kSizes) {
        ClsWsolaQuick engine;
        engine.SetUp(s.N, s.b, 20);
        const std::vector<double> x = Noise(40 * s.N, 7);
        const std::vector<double> y = Stream(engine, x, s.N, {1.0});
        ASSERT_EQ(y.size(), x.size());
        for (int i = 0; i <= s.N; ++i) EXPECT_EQ(y[i], 0.0) << "lead-in " << i;
        for (size_t i = s.N + 1; i < y.size(); ++i) ASSERT_NEAR(y[i], x[i - s.N - 1], 1e-12) << s.N << " at " << i;
    }
}

TEST(ClsWsolaQuick, HopRoundsHalfToEven) {
    // Products that are exact halves: 110.5 goes to 110, 111.5 to 112.
    EXPECT_EQ(ClsWsolaQuick::HopFor(221, 0.5), 110);
    EXPECT_EQ(ClsWsolaQuick::HopFor(223, 0.5), 112);
    EXPECT_EQ(ClsWsolaQuick::HopFor(220, 0.5025), 111);  // 110.55
    EXPECT_EQ(ClsWsolaQuick::HopFor(220, 0.5), 110);
    EXPECT_EQ(ClsWsolaQuick::HopFor(220, 2.0), 440);
    EXPECT_EQ(ClsWsolaQuick::HopFor(128, 42.5 / 128), 42);
    EXPECT_EQ(ClsWsolaQuick::HopFor(128, 256.5 / 128), 256);
    // The pitch change's factors 1 / Q_P at Q_P 1.5 and 2^(1/6).
    EXPECT_EQ(ClsWsolaQuick::HopFor(220, 1 / 1.5), 147);                      // 146.67
    EXPECT_EQ(ClsWsolaQuick::HopFor(440, 1 / 1.5), 293);                      // 293.33
    EXPECT_EQ(ClsWsolaQuick::HopFor(220, 1 / std::pow(2.0, 1.0 / 6)), 196);  // 195.998
    EXPECT_EQ(ClsWsolaQuick::HopFor(479, 1 / std::pow(2.0, 1.0 / 6)), 427);  // 426.74
    EXPECT_THROW(ClsWsolaQuick::HopFor(220, 1e6), vb::VbError);
}

TEST(ClsWsolaQuick, FactorRangeIsEnforced) {
    struct Case {
        int16_t n;
        double q;
        bool ok;
    };
    const Case cases[] = {
        // N = 220: hop must satisfy 220 < 3 hop <= 1320, i.e. 74 <= hop <= 440.
        {220, 2.0, true}, {220, 2.003, false}, {220, 74.0 / 220, true}, {220, 73.0 / 220, false}, {220, 1.0, true},
        {220, 0.5, true}, {220, 3.0, false}, {220, 0.0, false}, {220, -1.0, false}, {220, NAN, false},
        // N = 128 (43 <= hop <= 256), products exactly halfway at both edges: the hop rounds to
        // even before the range is checked, so 42.5 and 257.5 fall out while 43.5 and 256.5 stay.
        {128, 42.5 / 128, false}, {128, 43.5 / 128, true}, {128, 256.5 / 128, true}, {128, 257.5 / 128, false},
        // N = 120 (a 12-kHz source), divisible by 3: 120 < 3 hop <= 720, i.e. 41 <= hop <= 240; a
        // hop of exactly N / 3 falls out.
        {120, 40.0 / 120, false}, {120, 41.0 / 120, true}, {120, 2.0, true}, {120, 241.0 / 120, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClsWsolaQuick::FactorInRange(c.n, c.q), c.ok) << c.n << " " << c.q;
        ClsWsolaQuick engine;
        engine.SetUp(c.n, 5, 20);
        const std::vector<double> frame(c.n, 0.25);
        if (c.ok) {
            EXPECT_NO_THROW(engine.Wsola_Operation(frame, c.q)) << c.n << " " << c.q;
        } else {
            try {
                engine.Wsola_Operation(frame, c.q);
                ADD_FAILURE() << "accepted " << c.n << " " << c.q;
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.Number, vb::InvalidProcedureCall);
            }
        }
    }
}

TEST(ClsWsolaQuick, LinkedEnginesRefuseWhatIsNotOneStereoStream) {
    // Each case prepares two engines (or one twice) and a call; the call is refused with error 5
    // and leaves the engines as they were: the left one then runs on exactly as a fresh one.
    const std::vector<double> frame(220, 0.25), shortFrame(219, 0.25);
    struct Case {
        const char* what;
        int16_t rightN;
        bool stepLeftAlone;
        bool sameEngine;
        const std::vector<double>* rightFrame;
        double q;
    };
    const Case cases[] = {
        {"different frame lengths", 221, false, false, &frame, 1.0},
        {"out of step", 220, true, false, &frame, 1.0},
        {"one engine twice", 220, false, true, &frame, 1.0},
        {"short frame", 220, false, false, &shortFrame, 1.0},
        {"factor out of range", 220, false, false, &frame, 2.5},
    };
    const std::vector<double> x = Noise(220 * 20, 31);
    ClsWsolaQuick fresh;
    fresh.SetUp(220, 5, 20);
    const std::vector<double> expected = Stream(fresh, x, 220, {1.4, 0.6});
    for (const Case& c : cases) {
        ClsWsolaQuick left, right;
        left.SetUp(220, 5, 20);
        right.SetUp(c.rightN, 5, 20);
        if (c.stepLeftAlone) left.Wsola_Operation(frame, 1.4);  // moves its positions on
        ClsWsolaQuick& other = c.sameEngine ? left : right;
        try {
            ClsWsolaQuick::Wsola_OperationLinked(left, other, frame, *c.rightFrame, c.q);
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number, vb::InvalidProcedureCall) << c.what;
        }
        if (!c.stepLeftAlone) {
            EXPECT_EQ(Stream(left, x, 220, {1.4, 0.6}), expected) << c.what;
        }
    }
}

TEST(ClsWsolaQuick, RefusesBadSetUpAndUseBeforeSetUp) {
    ClsWsolaQuick engine;
    const std::vector<double> frame(220, 0.0);
    EXPECT_THROW(engine.Wsola_Operation(frame, 1.0), vb::VbError);
    EXPECT_THROW(engine.SetUp(220, 0, 20), vb::VbError);
    EXPECT_THROW(engine.SetUp(8200, 5, 20), vb::VbError);  // c + 4N beyond 16 bits
    engine.SetUp(220, 5, 20);
    EXPECT_THROW(engine.Wsola_Operation(std::vector<double>(219, 0.0), 1.0), vb::VbError);
    engine.Destruct();
    EXPECT_FALSE(engine.IsSetUp());
    EXPECT_THROW(engine.Wsola_Operation(frame, 1.0), vb::VbError);
}

TEST(ClsWsolaQuick, OutputNeverExceedsInputAcrossFactors) {
    // Random factors within the range exercise every branch and both searches; the engine's own
    // bounds checks would raise if a position ran off a buffer.
    for (const EngineSizes s : kSizes) {
        std::mt19937 gen(s.N);
        const double lo = (s.N / 3 + 1.0) / s.N;
        std::uniform_real_distribution<double> q(lo, 2.0);
        std::vector<double> factors(97);
        for (double& f : factors) f = q(gen);
        factors[0] = 2.0;
        factors[1] = lo;
        ClsWsolaQuick engine;
        engine.SetUp(s.N, s.b, 20);
        const std::vector<double> x = Noise(300 * s.N, s.N + 1, 0.8);
        const std::vector<double> y = Stream(engine, x, s.N, factors);
        double peak = 0;
        for (double v : y) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, 0.8 + 1e-12) << s.N;
        EXPECT_GT(peak, 0.1);
    }
}

TEST(ClsWsolaQuick, SilenceStaysSilentAndSetUpRestarts) {
    ClsWsolaQuick engine;
    engine.SetUp(220, 5, 20);
    const std::vector<double> zeros(220 * 50, 0.0);
    for (double q : {0.5, 1.7}) {
        for (double v : Stream(engine, zeros, 220, {q})) ASSERT_EQ(v, 0.0);
    }
    // A new SetUp starts a new stream: the unit factor again gives exactly N zeros first.
    engine.SetUp(220, 5, 20);
    const std::vector<double> x = Noise(220 * 3, 3);
    const std::vector<double> y = Stream(engine, x, 220, {1.0});
    for (int i = 0; i <= 220; ++i) EXPECT_EQ(y[i], 0.0);
    EXPECT_NEAR(y[221], x[0], 1e-12);
}

TEST(ClsWsolaQuick, StretchKeepsThePitch) {
    // A 441 Hz tone at 22050 Hz stretched by 1.5 and shrunk to 0.6 keeps its frequency.
    const int32_t rate = 22050;
    const std::vector<int16_t> tone = Sine16(441.0, rate, rate * 4);
    std::vector<double> x(tone.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = tone[i] / 32768.0;
    for (double q : {1.5, 0.6, 2.0, 0.5}) {
        ClsWsolaQuick engine;
        engine.SetUp(220, 5, 20);
        const std::vector<double> y = Stream(engine, x, 220, {q});
        EXPECT_EQ(y.size(), static_cast<size_t>(ClsWsolaQuick::HopFor(220, q)) * (x.size() / 220));
        const double f = MeasuredFrequency(y, rate, 2000, y.size() - 2000);
        EXPECT_NEAR(Cents(f, 441.0), 0.0, 10.0) << "factor " << q << " measured " << f;
    }
}

TEST(CrossSums, VectorisedEqualsPlainLoopBitForBit) {
    // One channel and two searched together: every cross sum and plain sum equals the plain loop.
    const std::vector<double> ref[2] = {Noise(881, 11), Noise(881, 13)};
    const std::vector<double> x[2] = {Noise(2000, 12), Noise(2000, 14)};
    for (int32_t count : {1, 2}) {
        for (int32_t lags : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 15, 16, 17, 21, 23, 24, 25, 31, 32, 33, 45, 47, 48, 49, 97}) {
            for (int32_t n : {1, 89, 881}) {
                std::vector<double> out[2] = {std::vector<double>(lags + 3), std::vector<double>(lags + 3)};
                SearchSums sums[2];
                for (int c = 0; c < count; ++c) sums[c] = {ref[c].data(), x[c].data(), out[c].data()};
                ComputeSearchSums(sums, count, n, lags);
                for (int c = 0; c < count; ++c) {
                    for (int32_t s = 0; s < lags; ++s) {
                        double acc = 0.0;
                        for (int32_t k = 0; k < n; ++k) acc += ref[c][k] * x[c][s + k];
                        ASSERT_EQ(out[c][s], acc) << "channels " << count << " lags " << lags << " n " << n << " s " << s;
                    }
                    double sy = 0, syy = 0, sx = 0, sxx = 0;
                    for (int32_t k = 0; k < n; ++k) sy += ref[c][k];
                    for (int32_t k = 0; k < n; ++k) syy += ref[c][k] * ref[c][k];
                    for (int32_t k = 0; k < n; ++k) sx += x[c][k];
                    for (int32_t k = 0; k < n; ++k) sxx += x[c][k] * x[c][k];
                    EXPECT_EQ(sums[c].sy, sy);
                    EXPECT_EQ(sums[c].syy, syy);
                    EXPECT_EQ(sums[c].sx, sx);
                    EXPECT_EQ(sums[c].sxx, sxx);
                }
            }
        }
    }
}

TEST(CrossSums, WindowedAddEqualsPlainLoop) {
    const std::vector<double> in = Noise(881, 21), window = Noise(881, 22, 1.0);
    for (int32_t n : {1, 3, 441, 881}) {
        std::vector<double> out = Noise(881, 23), expected = out;
        AddWindowed(out.data(), in.data(), window.data(), n);
        for (int32_t k = 0; k < n; ++k) expected[k] += in[k] * window[k];
        ASSERT_EQ(out, expected) << n;
    }
}

}  // namespace
