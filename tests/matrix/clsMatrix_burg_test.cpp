// Burg analysis and the lattice filters of the real matrix: known coefficients, the frame
// geometry with the values written back, Parcor_Burg against Parcor_Burg1 and against the
// recursion written out with copied error vectors, the step-up recursion, the residual and the
// synthesis against their sample-by-sample forms with a sliding state, the round trip, and the
// guards (shift of at least 1, a coefficient of -1, short states and frames).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "matrix/functions/MatrixFunctions.h"
#include "tests/matrix/clsMatrix_signal_helpers.h"
#include "tests/support/RecordingMsgBox.h"

using sigtest::Col;
using sigtest::Mat;
using sigtest::Row;
using sigtest::RowsOf;

namespace {

// Burg on one frame with both error vectors copied before each update.
std::vector<double> BurgReference(const std::vector<double>& x, int P) {
    const int W = int(x.size());
    std::vector<double> f = x, b = x, k(P);
    for (int m = 1; m <= P; ++m) {
        double num = 0, sf = 0, sb = 0;
        for (int j = P + 1; j <= W; ++j) {
            num += f[j - 1] * b[j - 2];
            sf += f[j - 1] * f[j - 1];
            sb += b[j - 2] * b[j - 2];
        }
        const double den = sf + sb;
        k[m - 1] = den <= 1e-10 ? 0 : 2 * num / den;
        const std::vector<double> f0 = f, b0 = b;
        for (int j = m + 1; j <= W; ++j) {
            f[j - 1] = f0[j - 1] - k[m - 1] * b0[j - 2];
            b[j - 1] = b0[j - 2] - k[m - 1] * f0[j - 1];
        }
    }
    return k;
}

// The frames of the analysis, step by step, and their coefficients column by column.
std::vector<double> FramesReference(const std::vector<double>& sound, int P, int W, int S, int& F) {
    const int N = int(sound.size());
    if (W == 0 || W > N) W = N;
    if (S == 0) S = W / 3;
    std::vector<double> buf = sound;
    F = 1;
    if (W < N) {
        if (S > W) S = W;
        const int h = (W - S) / 2;
        if ((W - S) % 2) S -= 1;
        F = int(std::ceil(double(N) / S));
        buf.assign((F - 1) * S + W, 0.0);
        for (int i = 0; i < N; ++i) buf[h + i] = sound[i];
    }
    std::vector<double> out;
    for (int f = 0; f < F; ++f) {
        const std::vector<double> frame(buf.begin() + f * S, buf.begin() + f * S + W);
        const auto k = BurgReference(frame, P);
        out.insert(out.end(), k.begin(), k.end());
    }
    return out;
}

std::vector<double> StepUpReference(const std::vector<double>& k) {
    std::vector<double> a{k[0]};
    for (size_t i = 2; i <= k.size(); ++i) {
        std::vector<double> n(i);
        for (size_t j = 1; j < i; ++j) n[j - 1] = a[j - 1] - k[i - 1] * a[i - j - 1];
        n[i - 1] = k[i - 1];
        a = n;
    }
    return a;
}

// An autoregressive test sound.
std::vector<double> ArSound(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> e(0, 0.1);
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = e(gen) + (i > 0 ? 1.3 * x[i - 1] : 0) - (i > 1 ? 0.6 * x[i - 2] : 0) +
               (i > 2 ? 0.1 * x[i - 3] : 0);
    return x;
}

std::vector<double> Column(const clsMatrix& m, int f) {
    std::vector<double> c;
    for (int i = 1; i <= m.size1; ++i) c.push_back(m.Real(i, f));
    return c;
}

}  // namespace

TEST(clsMatrixBurg, KnownCoefficientsOfOneFrame) {
    std::vector<double> ramp{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (auto x : {Row(ramp), Col(ramp)}) {
        auto k1 = x->Parcor_Burg(1);
        ASSERT_TRUE(k1);
        EXPECT_EQ(k1->size1, 1);
        EXPECT_EQ(k1->size2, 1);
        EXPECT_DOUBLE_EQ(k1->Real(1, 1), 660.0 / 669);
        auto k2 = x->Parcor_Burg1(2);
        EXPECT_EQ(k2->size1, 2);
        EXPECT_EQ(k2->size2, 1);
        EXPECT_DOUBLE_EQ(k2->Real(1, 1), 656.0 / 664);  // the sums start at sample 3
    }
    // An order at or above the window: empty sums, every coefficient 0.
    auto k = Row(ramp)->Parcor_Burg(12);
    EXPECT_EQ(RowsOf(*k), std::vector<double>(12, 0.0));
}

TEST(clsMatrixBurg, ShortSoundIsRefused) {
    for (auto x : {Row({1, 2, 3, 4, 5, 6, 7, 8, 9}), Col({1, 2, 3})}) {
        RecordingMsgBox box;
        EXPECT_FALSE(x->Parcor_Burg(2));
        EXPECT_FALSE(x->Parcor_Burg1(2));
        EXPECT_EQ(box.Prompts(), (std::vector<std::string>(2, "Vector of sound is veri small")));
    }
}

TEST(clsMatrixBurg, FrameGeometryIsWrittenBack) {
    struct Case {
        int32_t window, shift;  // given (0: missing)
        int32_t windowUsed, shiftUsed, frames;
    } cases[] = {
        {30, 0, 30, 10, 10},  // h = 10, buffer of 120
        {30, 9, 30, 8, 13},   // h = 10, shift made even with the window, buffer of 126
        {0, 0, 100, 33, 1},   // the whole sound
        {200, 5, 100, 5, 1},  // a window beyond the sound is the sound
        {30, 40, 30, 30, 4},  // a shift beyond the window is the window
        // A window of 1, 2 or 4 samples, or a shift of 1 with an even window, keeps a step of 1.
        {1, 0, 1, 1, 100},
        {2, 0, 2, 1, 100},
        {4, 0, 4, 1, 100},
        {10, 1, 10, 1, 100},
    };
    const auto sound = ArSound(100, 1);
    for (const auto& c : cases) {
        int32_t W = c.window, S = c.shift;
        auto k = Row(sound)->Parcor_Burg1(3, &W, &S);
        ASSERT_TRUE(k);
        EXPECT_EQ(W, c.windowUsed);
        EXPECT_EQ(S, c.shiftUsed);
        EXPECT_EQ(k->size1, 3);
        EXPECT_EQ(k->size2, c.frames);
    }
    // Missing arguments are 0.
    EXPECT_EQ(Row(sound)->Parcor_Burg(3)->size2, 1);
}

// Parcor_Burg and Parcor_Burg1 agree bit for bit with the recursion on copied error vectors over
// the frames built step by step.
TEST(clsMatrixBurg, MatchesTheReferenceBitForBit) {
    const auto sound = ArSound(700, 2);
    struct Case {
        int P, W, S;
    } cases[] = {{24, 660, 220}, {1, 30, 0}, {5, 31, 9}, {3, 0, 0}, {8, 100, 33}};
    for (const auto& c : cases) {
        int F = 0;
        const auto want = FramesReference(sound, c.P, c.W, c.S, F);
        for (int which = 0; which < 2; ++which) {
            int32_t W = c.W, S = c.S;
            auto k = which ? Row(sound)->Parcor_Burg1(c.P, &W, &S) : Col(sound)->Parcor_Burg(c.P, &W, &S);
            ASSERT_TRUE(k);
            EXPECT_EQ(k->size2, F);
            EXPECT_EQ(k->GetRealAll().Cells(), want) << c.P << " " << c.W << " " << c.S;
        }
    }
}

TEST(clsMatrixBurg, StepUpRecursion) {
    struct Case {
        std::shared_ptr<clsMatrix> k;
        std::vector<double> a;
    } cases[] = {
        {Row({0.5}), {0.5}},
        {Row({0.5, 0.2}), {0.4, 0.2}},
        {Row({0.5, 0.2, 0.1}), {0.38, 0.16, 0.1}},
        {Col({0.5, 0.2}), {0.4, 0.2}},
    };
    for (const auto& c : cases) {
        auto a = c.k->Pred_Lat();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->size1, 1);
        ASSERT_EQ(a->size2, int32_t(c.a.size()));
        for (size_t i = 0; i < c.a.size(); ++i) EXPECT_NEAR(a->Real(1, int32_t(i + 1)), c.a[i], 1e-15);
    }
    std::vector<double> k{0.9, -0.5, 0.3, -0.2, 0.1, 0.05};
    EXPECT_EQ(Row(k)->Pred_Lat()->GetRealAll().Cells(), StepUpReference(k));
}

// The residual against the filter with a sliding state for the first samples, as a sound runs
// through it frame by frame.
TEST(clsMatrixBurg, ResidualMatchesTheSlidingStateFilter) {
    const int Nint = 50, p = 4;
    const auto x = ArSound(173, 3);  // three frames, the last running to sample 173
    const auto init = ArSound(p, 4);
    int32_t W = 150, S = 50;
    auto parcor = Row(x)->Parcor_Burg1(p, &W, &S);
    auto r = Row(x)->Parcor_Resid(*parcor, *Row(init), Nint);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size2, 173);
    std::vector<double> s = init;
    for (int n = 1; n <= 173; ++n) {
        const int f = std::min((n - 1) / Nint + 1, 3);
        const auto a = StepUpReference(Column(*parcor, f));
        double pred = 0;
        if (n <= p) {
            for (int j = 1; j <= p; ++j) pred += a[j - 1] * s[p - j];
            s.erase(s.begin());
            s.push_back(x[n - 1]);
        } else {
            for (int j = 1; j <= p; ++j) pred += a[j - 1] * x[n - j - 1];
        }
        EXPECT_EQ(r->Real(1, n), x[n - 1] - pred) << n;
    }
}

TEST(clsMatrixBurg, ResidualEdgeCases) {
    const auto x = ArSound(75, 5);  // 1.5 frames of 50
    auto zero = std::make_shared<clsMatrix>();
    zero->Initial_matrix(3, 2);
    auto r = Row(x)->Parcor_Resid(*zero, *Row({0, 0, 0}), 50);
    ASSERT_TRUE(r);
    for (int n = 1; n <= 75; ++n) EXPECT_EQ(r->Real(1, n), n <= 50 ? x[n - 1] : 0.0) << n;
    // No whole frame: every sample stays 0.
    auto none = Row(x)->Parcor_Resid(*zero, *Row({0, 0, 0}), 80);
    EXPECT_EQ(RowsOf(*none), std::vector<double>(75, 0.0));
    // A column sound gives a row.
    EXPECT_EQ(Col(x)->Parcor_Resid(*zero, *Row({0, 0, 0}), 50)->size1, 1);
}

// Mend: a state, frame or coefficient matrix too short for the sound is refused.
TEST(clsMatrixBurg, ShortStatesAndFramesAreRefused) {
    RecordingMsgBox box;
    const auto x = ArSound(100, 6);
    auto parcor = std::make_shared<clsMatrix>();
    parcor->Initial_matrix(4, 2);
    EXPECT_FALSE(Row(x)->Parcor_Resid(*parcor, *Row({0, 0, 0}), 50));     // VectInit of 3 < p
    EXPECT_FALSE(Row(x)->Parcor_Resid(*parcor, *Row({0, 0, 0, 0}), 3));   // Nint < p
    EXPECT_FALSE(Row(x)->Parcor_Resid(*parcor, *Row({0, 0, 0, 0}), 20));  // 5 frames, 2 columns
    EXPECT_TRUE(Row(x)->Parcor_Resid(*parcor, *Row({0, 0, 0, 0}), 50));
    auto p2 = parcor;  // Nint 30 expects 5 rows: the 4 x 2 matrix is transposed to 2 x 4, M = 3
    EXPECT_FALSE(Row(x)->Parcor_Direct(p2, *Row({0, 0}), 1, 30));  // state of 2 < M
    auto p3 = parcor;
    EXPECT_FALSE(Row(x)->Parcor_Direct(p3, *Row({0, 0, 0}), 1, 2));  // Nint < M
    auto p4 = parcor;
    EXPECT_FALSE(Row(x)->Parcor_Direct(p4, *Row({0, 0, 0}), 0, 30));  // Q_T not above 0
    auto p5 = parcor;
    EXPECT_FALSE(Row(x)->Parcor_Direct(p5, *Row({0, 0, 0}), 1, 10));  // 10 frames, 4 columns
    auto p6 = parcor;
    EXPECT_TRUE(Row(x)->Parcor_Direct(p6, *Row({0, 0, 0}), 1, 30));
    EXPECT_EQ(box.Count(), 0u);
}

TEST(clsMatrixBurg, DirectTransposesAParcorOfAnotherHeight) {
    auto parcor = std::make_shared<clsMatrix>();
    parcor->Initial_matrix(10, 24);
    auto held = parcor;
    auto y = Row(ArSound(2200, 7))->Parcor_Direct(parcor, *Row(std::vector<double>(30, 0.0)), 1, 220);
    ASSERT_TRUE(y);
    EXPECT_NE(parcor, held);
    EXPECT_EQ(parcor->size1, 24);
    EXPECT_EQ(parcor->size2, 10);
    EXPECT_EQ(held->size1, 10);  // the caller's old matrix is not changed
}

// The synthesis against the per-sample form with a sliding state, through the area function
// resampled by Compression_Expansion and the step-up recursion, for a changed tract length.
TEST(clsMatrixBurg, SynthesisMatchesTheSlidingStateFilter) {
    const int Nint = 40, L = 130;  // p must be Nint / 10 + 2 = 6
    const auto e = ArSound(L, 8);
    const auto init = ArSound(12, 9);
    int32_t W = 120, S = 40;
    auto parcor = Row(ArSound(L, 10))->Parcor_Burg(6, &W, &S);
    for (double Q : {1.0, 1.3, 0.75}) {
        auto pc = parcor;
        auto y = Row(e)->Parcor_Direct(pc, *Row(init), Q, Nint);
        ASSERT_TRUE(y);
        ASSERT_EQ(y->size2, L);
        const int p = 6;
        const int M = int(std::nearbyint(p * Q + 1));
        std::vector<double> s = init, out = e;
        const int P0 = int(s.size());
        for (int n = 1; n <= L; ++n) {
            const int f = std::min((n - 1) / Nint + 1, 3);
            // area function, resampled, back to reflection coefficients, step-up
            std::vector<double> A{1};
            const auto k = Column(*parcor, f);
            for (int i = 0; i < p; ++i) A.push_back((1 - k[i]) * A[i] / (1 + k[i]));
            auto B = Row(A)->Compression_Expansion(Q);
            std::vector<double> kk(M, 0.0);
            for (int i = 1; i <= Length(*B) - 1; ++i)
                if (B->Real(1, i) > 0) {
                    const double q = B->Real(1, i + 1) / B->Real(1, i);
                    kk[i - 1] = (1 - q) / (1 + q);
                }
            const auto a = StepUpReference(kk);
            double v = out[n - 1];
            if (n <= M) {
                for (int j = 1; j <= M; ++j) v = v + a[j - 1] * s[P0 - j];
                s.erase(s.begin() + (P0 - M));
                s.push_back(v);
            } else {
                for (int j = 1; j <= M; ++j) v = v + a[j - 1] * out[n - j - 1];
            }
            out[n - 1] = v;
        }
        EXPECT_EQ(y->GetRealAll().Cells(), out) << Q;
    }
}

// With Q_T = 1 the synthesis undoes the residual for the same coefficients and matching states.
TEST(clsMatrixBurg, ResidualThenSynthesisGivesTheSoundBack) {
    const int Nint = 220, p = 24;
    const auto all = ArSound(25 + 3 * Nint + 50, 11);
    const std::vector<double> past(all.begin(), all.begin() + 25), sound(all.begin() + 25, all.end());
    int32_t W = 660, S = 220;
    auto parcor = Row(sound)->Parcor_Burg1(p, &W, &S);
    ASSERT_EQ(parcor->size1, 24);
    auto r = Row(sound)->Parcor_Resid(*parcor, *Row(std::vector<double>(past.begin() + 1, past.end())), Nint);
    auto y = r->Parcor_Direct(parcor, *Row(past), 1, Nint);
    ASSERT_TRUE(y);
    for (size_t n = 0; n < sound.size(); ++n) EXPECT_NEAR(y->Real(1, int32_t(n + 1)), sound[n], 1e-9) << n;
}

TEST(clsMatrixBurg, DirectKeepsTheExcitationOutsideTheFrames) {
    auto parcor = std::make_shared<clsMatrix>();
    parcor->Initial_matrix(6, 1);
    for (int i = 1; i <= 6; ++i) parcor->Real(i, 1, 0.3);
    const auto e = ArSound(60, 12);  // one frame of 40, samples 41..60 untouched
    auto y = Row(e)->Parcor_Direct(parcor, *Row(std::vector<double>(8, 0.0)), 1, 40);
    ASSERT_TRUE(y);
    for (int n = 41; n <= 60; ++n) EXPECT_EQ(y->Real(1, n), e[n - 1]);
    EXPECT_NE(y->Real(1, 2), e[1]);
}

// Mend: a coefficient of -1 (an alternating sound gives one) counts as a section without area
// instead of dividing by zero.
TEST(clsMatrixBurg, CoefficientOfMinusOneGivesAFiniteSynthesis) {
    std::vector<double> alt(40);
    for (int i = 0; i < 40; ++i) alt[i] = i % 2 ? -1 : 1;
    auto k = Row(alt)->Parcor_Burg(6);
    EXPECT_DOUBLE_EQ(k->Real(1, 1), -1);
    auto y = Row(ArSound(40, 13))->Parcor_Direct(k, *Row(std::vector<double>(8, 0.0)), 1, 40);
    ASSERT_TRUE(y);
    const Array<double> cells = y->GetRealAll();
    for (double v : cells.Cells()) EXPECT_TRUE(std::isfinite(v));
}

TEST(clsMatrixBurg, LengthIsTheLongerSide) {
    auto empty = std::make_shared<clsMatrix>();
    EXPECT_EQ(Length(*Row({1, 2, 3, 4, 5})), 5);
    EXPECT_EQ(Length(*Col({1, 2, 3, 4, 5})), 5);
    EXPECT_EQ(Length(*Mat({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}})), 4);
    EXPECT_EQ(Length(*empty), 0);
}
