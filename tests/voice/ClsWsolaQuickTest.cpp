// The WSOLA engine: the unit factor as a pure delay, hop rounding, the factor range, bounded
// output, pitch kept while the duration changes, and the vectorised cross sums being exact.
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
    EXPECT_THROW(ClsWsolaQuick::HopFor(220, 1e6), vb::VbError);
}

TEST(ClsWsolaQuick, FactorRangeIsEnforced) {
    struct Case {
        double q;
        bool ok;
    };
    // N = 220: hop must satisfy 220 < 3 hop <= 1320, i.e. 74 <= hop <= 440.
    const Case cases[] = {{2.0, true},   {2.003, false}, {74.0 / 220, true}, {73.0 / 220, false},
                          {1.0, true},   {0.5, true},    {3.0, false},       {0.0, false},
                          {-1.0, false}, {NAN, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClsWsolaQuick::FactorInRange(220, c.q), c.ok) << c.q;
        ClsWsolaQuick engine;
        engine.SetUp(220, 5, 20);
        const std::vector<double> frame(220, 0.25);
        if (c.ok) {
            EXPECT_NO_THROW(engine.Wsola_Operation(frame, c.q)) << c.q;
        } else {
            try {
                engine.Wsola_Operation(frame, c.q);
                ADD_FAILURE() << "accepted " << c.q;
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.Number, vb::InvalidProcedureCall);
            }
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
    const std::vector<double> ref = Noise(881, 11), x = Noise(2000, 12);
    for (int32_t lags : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 15, 16, 17, 21, 23, 31, 32, 33, 47}) {
        for (int32_t n : {1, 89, 881}) {
            std::vector<double> out(lags);
            CrossSums(ref.data(), x.data(), n, lags, out.data());
            for (int32_t s = 0; s < lags; ++s) {
                double acc = 0.0;
                for (int32_t k = 0; k < n; ++k) acc += ref[k] * x[s + k];
                ASSERT_EQ(out[s], acc) << "lags " << lags << " n " << n << " s " << s;
            }
        }
    }
}

}  // namespace
