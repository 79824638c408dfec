// The linear-prediction steps: pre-emphasis, the reference frequency of a gender code, the shape
// of the frame coefficients and the residual, and that the residual is the signal's own
// prediction error (a voice rebuilt from it by the all-pole filter is the voice again).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AnalysisTables.h"
#include "SyntheticVoice.h"
#include "matrix/real/clsMatrix.h"
#include "voice/analysis/LpcAnalysis.h"
#include "voice/analysis/VocalTract.h"

namespace {

using analysis_test::RowOf;

TEST(PreEmphasis, SubtractsTheScaledPreviousSample) {
    struct Case {
        double a;
        std::vector<double> expected;
    };
    for (const Case& c : {Case{0.95, {0, 1.05, 2.1}}, Case{1.0, {0, 1, 2}}, Case{0, {0, 2, 4}}}) {
        const auto y = PreEmphasis(*RowOf({1, 2, 4}), c.a);
        ASSERT_EQ(y->size1, 1);
        ASSERT_EQ(y->size2, 3);
        for (int32_t i = 1; i <= 3; ++i) EXPECT_NEAR(y->Real(1, i), c.expected[static_cast<size_t>(i - 1)], 1e-15);
        EXPECT_EQ(y->Name, "");
    }
}

TEST(PreEmphasis, AMatrixGivesAColumnFromItsFirstColumn) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(3, 2);
    m->Cells() = {1, 2, 4, 10, 20, 40};  // column-major: first column 1 2 4
    const auto y = PreEmphasis(*m, 0.95);
    ASSERT_EQ(y->size1, 3);
    ASSERT_EQ(y->size2, 1);
    EXPECT_NEAR(y->Real(2, 1), 1.05, 1e-15);
    EXPECT_NEAR(y->Real(3, 1), 2.1, 1e-15);
    EXPECT_EQ(m->Cells()[1], 2);  // x is not changed
}

TEST(ReferenceFormantFrequency, ByGenderCode) {
    struct Case {
        int32_t code;
        double length;
    };
    for (const Case& c : {Case{0, 17.5}, Case{1, 15}, Case{2, 13}, Case{3, 16.2}, Case{7, 16.2}, Case{-1, 16.2}})
        EXPECT_DOUBLE_EQ(ReferenceFormantFrequency(c.code), 42500 / c.length) << c.code;
}

TEST(LinearPrediction, OneColumnPerFrameAndOneResidualValuePerSample) {
    synthvoice::Voice v;
    v.Seconds = 0.5;
    const auto x = RowOf(synthvoice::Synthesize(v));
    const int32_t n = x->size2 - x->size2 % kAnalysisFrame;
    const auto cut = x->OutMatrix(1, 1, 1, n);
    for (int32_t length : {n, n - 100}) {
        const auto signal = cut->OutMatrix(1, 1, 1, length);
        const auto parcor = FrameParcor(*PreEmphasis(*signal, kSourceEmphasis));
        ASSERT_TRUE(parcor);
        EXPECT_EQ(parcor->size1, kPredictorOrder);
        EXPECT_EQ(parcor->size2, (length + kAnalysisFrame - 1) / kAnalysisFrame);
        const auto residual = PredictionResidual(*signal, *parcor);
        ASSERT_TRUE(residual);
        EXPECT_EQ(residual->size1, 1);
        EXPECT_EQ(residual->size2, length);
    }
}

// Filtering the residual back through each frame's all-pole filter gives the voice again, and the
// residual of a resonant voice is much weaker than the voice.
TEST(LinearPrediction, TheResidualIsThePredictionErrorOfTheVoice) {
    synthvoice::Voice v;
    v.Seconds = 0.5;
    v.Pitch = synthvoice::Vibrato(130, 0.04, 5);
    const std::vector<double> samples = synthvoice::Synthesize(v);
    const auto x = RowOf(samples);
    const auto parcor = FrameParcor(*PreEmphasis(*x, kSourceEmphasis));
    ASSERT_TRUE(parcor);
    const auto residual = PredictionResidual(*x, *parcor);
    ASSERT_TRUE(residual);
    const auto& e = residual->Cells();
    std::vector<double> y(samples.size(), 0.0);
    const auto wholeFrames = static_cast<int32_t>(samples.size() / kAnalysisFrame);
    double energyX = 0, energyE = 0, worst = 0;
    for (size_t t = 0; t < samples.size(); ++t) {
        std::vector<double> k(kPredictorOrder);
        // The samples after the last whole frame go with that frame.
        const int32_t frame = std::min(static_cast<int32_t>(t / kAnalysisFrame) + 1, wholeFrames);
        for (int32_t i = 1; i <= kPredictorOrder; ++i) k[static_cast<size_t>(i - 1)] = parcor->Real(i, frame);
        std::vector<double> a;
        ParcorToLpc(k, a);
        double s = e[t];
        for (size_t j = 1; j <= a.size() && j <= t; ++j) s += a[j - 1] * y[t - j];
        y[t] = s;
        worst = std::max(worst, std::fabs(y[t] - samples[t]));
        energyX += samples[t] * samples[t];
        energyE += e[t] * e[t];
    }
    EXPECT_LT(worst, 1e-9);
    EXPECT_LT(energyE, energyX / 20);
}

}  // namespace
