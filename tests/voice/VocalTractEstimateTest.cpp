// The vocal-tract value measured on synthetic voices made by a known tract: a uniform tube of
// length L resonates at (2k - 1) c / 4L, and the linear-prediction analysis of a voice through
// those resonances must give a value that follows L.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AnalysisTables.h"
#include "SyntheticVoice.h"
#include "matrix/real/clsMatrix.h"
#include "voice/analysis/LpcAnalysis.h"
#include "voice/analysis/VocalTract.h"

namespace {

constexpr double kSoundSpeed = 35000;  // cm/s

// The resonances of a uniform tube of `length` cm below 5 kHz, widening with frequency.
std::vector<synthvoice::Formant> Tube(double length) {
    std::vector<synthvoice::Formant> formants;
    for (int k = 1;; ++k) {
        const double f = (2 * k - 1) * kSoundSpeed / (4 * length);
        if (f >= 5000) break;
        formants.push_back({f, 60 + 0.04 * f});
    }
    return formants;
}

// The vocal-tract value of a voice of the given tract and pitch contour, all frames voiced.
double Estimate(double length, synthvoice::Contour pitch, int32_t gender) {
    synthvoice::Voice v;
    v.Rate = kAnalysisRate;
    v.Seconds = 1.0;
    v.Pitch = std::move(pitch);
    v.Formants = Tube(length);
    auto x = analysis_test::RowOf(synthvoice::Synthesize(v));
    const auto parcor = FrameParcor(*PreEmphasis(*x, kSourceEmphasis));
    EXPECT_TRUE(parcor);
    if (!parcor) return 0;
    const auto key = analysis_test::KeyTable(std::vector<double>(static_cast<size_t>(parcor->size2), 1.0));
    return AverageVocalTract(*key, *parcor, ReferenceFormantFrequency(gender), kAnalysisRate);
}

TEST(VocalTractEstimate, FollowsTheLengthOfASyntheticTract) {
    struct Case {
        const char* voice;
        synthvoice::Contour pitch;
    };
    const std::vector<Case> voices = {
        {"steady 110 Hz", synthvoice::Steady(110)},
        {"steady 220 Hz", synthvoice::Steady(220)},
        {"vibrato 140 Hz", synthvoice::Vibrato(140, 0.05, 5)},
        {"glide 100-180 Hz", synthvoice::Glide(100, 180, 1.0)},
    };
    for (const auto& v : voices) {
        double previous = 0;
        for (double length : {14.0, 15.5, 17.0, 18.5}) {
            const double value = Estimate(length, v.pitch, 3);
            // The third resonance, 5c / 4L, gives 42500 / (5c / 4L) = 0.971 L.
            EXPECT_NEAR(value, 0.971 * length, 0.04 * length) << v.voice << ", " << length << " cm";
            EXPECT_GT(value, previous) << v.voice << ", " << length << " cm";
            previous = value;
        }
    }
}

TEST(VocalTractEstimate, TheGenderReferenceDecidesBetweenNeighbouringResonances) {
    // A 15 cm tube resonates at 1750 and 2917 Hz within the band: the 17.5 cm reference (2429 Hz)
    // and the 13 cm one (3269 Hz) both take the 2917 Hz resonance here.
    for (int32_t gender : {0, 1, 2, 3, 7}) {
        const double value = Estimate(15, synthvoice::Steady(150), gender);
        EXPECT_NEAR(value, 42500 / 2917.0, 1.2) << gender;
    }
}

}  // namespace
