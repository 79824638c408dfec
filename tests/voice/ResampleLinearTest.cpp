// ResampleLinear: output length, positions, the remembered sample across frames, non-integer
// ratios on bent input, and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/runtime/VbError.h"
#include "voice/ResampleLinear.h"

namespace {

TEST(ResampleLinear, ShrinkTakesEveryOtherPosition) {
    const std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<double> y(8, -99);
    double remembered = 0.25;
    EXPECT_EQ(ResampleLinear(x, 0.5, y, remembered), 4);
    EXPECT_EQ(y[0], 2.0);  // input position 2
    EXPECT_EQ(y[1], 4.0);
    EXPECT_EQ(y[2], 6.0);
    EXPECT_EQ(y[3], 8.0);  // the last output is the last input
    EXPECT_EQ(y[4], -99);  // nothing written beyond M
    EXPECT_EQ(remembered, 8.0);
}

TEST(ResampleLinear, StretchStartsFromTheRememberedSample) {
    const std::vector<double> x = {1, 3, 5};
    std::vector<double> y(6);
    double remembered = -1.0;
    EXPECT_EQ(ResampleLinear(x, 2.0, y, remembered), 6);
    const std::vector<double> expected = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};  // positions 0.5, 1, 1.5, ...
    EXPECT_EQ(y, expected);
    EXPECT_EQ(remembered, 5.0);
    // The next frame continues from 5.
    EXPECT_EQ(ResampleLinear(std::vector<double>{7, 9, 11}, 2.0, y, remembered), 6);
    EXPECT_EQ(y[0], 6.0);
}

TEST(ResampleLinear, LengthRoundsHalfToEven) {
    std::vector<double> y(16);
    double remembered = 0;
    struct Case {
        size_t n;
        double r;
        int32_t M;
    };
    for (const Case c : {Case{5, 0.5, 2}, Case{7, 0.5, 4}, Case{3, 2.5, 8}, Case{220, 0.05, 11}}) {
        const std::vector<double> x(c.n, 1.0);
        EXPECT_EQ(ResampleLinear(x, c.r, y, remembered), c.M) << c.n << " " << c.r;
    }
}

TEST(ResampleLinear, PitchChangeRatiosGiveNSamples) {
    for (int N : {110, 220, 440, 479}) {
        for (int hop = N / 3 + 1; hop <= 2 * N; hop += 7) {
            const std::vector<double> x(hop, 0.5);
            std::vector<double> y(N + 1);
            double remembered = 0.5;
            ASSERT_EQ(ResampleLinear(x, static_cast<double>(N) / hop, y, remembered), N) << N << " " << hop;
            for (int i = 0; i < N; ++i) ASSERT_DOUBLE_EQ(y[i], 0.5);
        }
    }
}

TEST(ResampleLinear, NonIntegerRatiosOnBentInput) {
    // Hand-computed: output i lies at input position i / r; positions below 1 lie between the
    // remembered sample (position 0) and x(1), so only the first floor(r) outputs use it. On input
    // that is not a straight line any other count of such outputs changes the values.
    struct Case {
        double r;
        std::vector<double> x;
        std::vector<double> y;
    };
    const double third = 1.0 / 3;
    const Case cases[] = {
        // r = 1.5: positions 2/3, 4/3, 2, 8/3, 10/3, then the last input.
        {1.5,
         {0.5, -0.25, 0.75, 0.125},
         {0.25 + 0.25 * 2 * third, 0.5 - 0.75 * third, -0.25, -0.25 + 1.0 * 2 * third, 0.75 - 0.625 * third, 0.125}},
        // r = 2^(1/6): M = round(8 * 1.12246) = 9; positions 0.89090, 1.78180, 2.67270, 3.56359,
        // 4.45449, 5.34539, 6.23629, 7.12719.
        {std::pow(2.0, 1.0 / 6),
         {0.5, -0.25, 0.75, 0.125, -0.5, 0.375, 0.0, -0.625},
         {0.472724679535085, -0.086348077210509, 0.422696154421018, 0.397753204649152, -0.159058494188560,
          -0.197781729763219, 0.286390864881609, -0.079493590701696, -0.625}},
    };
    for (const Case& c : cases) {
        std::vector<double> y(c.y.size() + 1, -99);
        double remembered = 0.25;
        ASSERT_EQ(ResampleLinear(c.x, c.r, y, remembered), static_cast<int32_t>(c.y.size())) << c.r;
        for (size_t i = 0; i < c.y.size(); ++i) EXPECT_NEAR(y[i], c.y[i], 1e-12) << "r " << c.r << " output " << i + 1;
        EXPECT_EQ(y[c.y.size()], -99);
        EXPECT_EQ(remembered, c.x.back());
    }
}

TEST(ResampleLinear, RefusesWithoutTouchingTheOutput) {
    std::vector<double> small(3, 7.0);
    double remembered = 2.0;
    const std::vector<double> x = {1, 2, 3, 4};
    for (double r : {2.0, 0.0, -1.0}) {
        try {
            ResampleLinear(x, r, small, remembered);
            ADD_FAILURE() << r;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number, vb::InvalidProcedureCall);
        }
    }
    EXPECT_THROW(ResampleLinear(std::vector<double>{}, 1.0, small, remembered), vb::VbError);
    EXPECT_EQ(small, std::vector<double>(3, 7.0));
    EXPECT_EQ(remembered, 2.0);
}

}  // namespace
