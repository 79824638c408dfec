// The voice imitation from end to end with its own analyses: a synthetic low voice imitated by a
// synthetic high one carries the target's pitch (median over the voiced frames of the result's
// pitch analysis) at the source's duration and never clips; a target too short for its analysis
// fails with that analysis's message and no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SyntheticVoice.h"
#include "TempSettings.h"
#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/functions/MatrixFunctions.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/analysis/PitchTracking.h"

namespace fs = std::filesystem;

namespace {

class VoiceImitationTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (settings_.Folder() / name).string(); }

    // A synthetic voice with a faint noise floor, as a microphone would give it.
    std::string Write(const std::string& name, const synthvoice::Voice& v) {
        std::vector<double> x = synthvoice::Synthesize(v);
        const std::vector<double> floor = synthvoice::Noise(v.Seconds, v.Rate, 0.003);
        for (size_t i = 0; i < x.size() && i < floor.size(); ++i) x[i] += floor[i];
        const std::string path = Path(name);
        EXPECT_TRUE(synthvoice::WriteWav(path, x, v.Rate));
        return path;
    }

    TempSettings settings_;
    RecordingMsgBox boxes_;
    PlainFacadeWindow window_;
};

// The median pitch period over the voiced frames of a signal at 22050 Hz, by the pitch analysis.
double MedianVoicedPeriod(const clsMatrix& x) {
    const auto analysis = PitchAnalysisCore(x, 22050, 4410);
    if (!analysis) return 0;
    const auto track = std::dynamic_pointer_cast<clsMatrix>(analysis->Real(1, 1).Object());
    const auto key = std::dynamic_pointer_cast<clsMatrix>(analysis->Real(2, 1).Object());
    std::vector<double> voiced;
    for (int32_t f = 1; f <= key->size1; ++f)
        if (key->Real(f, 3) != 0) voiced.push_back(track->Real(f, 1));
    if (voiced.empty()) return 0;
    std::nth_element(voiced.begin(), voiced.begin() + voiced.size() / 2, voiced.end());
    return voiced[voiced.size() / 2];
}

TEST_F(VoiceImitationTest, CarriesTheTargetsPitchAtTheSourcesDuration) {
    struct Case {
        const char* name;
        int32_t sourceRate;
        double sourceHz, targetHz;
    };
    for (const Case c : {Case{"low source, high target", 22050, 110, 220},
                         Case{"a 230 Hz source at 44100, low target", 44100, 230, 125}}) {
        boxes_.Clear();
        const std::string source = Write("source.wav", synthvoice::LowVoice(synthvoice::Steady(c.sourceHz), 2.0, c.sourceRate));
        const std::string target = Write("target.wav", synthvoice::HighVoice(synthvoice::Steady(c.targetHz), 4.0));
        const std::string out = Path("out.wav");
        TalmorFunctions t;
        t.InFileName(source);
        t.TargetFileName(target);
        t.OutFileName(out);
        ASSERT_FALSE(t.Synthesize(window_)) << c.name;
        EXPECT_EQ(boxes_.Count(), 0u) << c.name;
        EXPECT_EQ(t.ImitatePersent(), 100) << c.name;

        const audio::WavReadResult r = audio::wavread_matrix(out);
        ASSERT_EQ(r.bits, 16) << c.name;
        EXPECT_EQ(r.SampleRate, 22050) << c.name;
        const clsMatrix& y = *r.samples;
        EXPECT_NEAR(double(Length(y)), 2.0 * 22050, 220.0) << c.name;  // the source's words, frame for frame
        double peak = 0;
        for (double s : y.Cells()) peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 1.0) << c.name;
        EXPECT_GT(peak, 0.05) << c.name;

        const double expected = 22050 / c.targetHz;
        EXPECT_NEAR(MedianVoicedPeriod(y), expected, expected * 0.03 + 1) << c.name;
        EXPECT_NEAR(t.TargetDP(), expected, expected * 0.03 + 1) << c.name;
    }
}

TEST_F(VoiceImitationTest, ATargetTooShortForItsAnalysisFailsWithItsMessage) {
    const std::string source = Write("source.wav", synthvoice::LowVoice(synthvoice::Steady(120), 1.5));
    const std::string target = Write("target.wav", synthvoice::HighVoice(synthvoice::Steady(220), 1.0));
    TalmorFunctions t;
    t.InFileName(source);
    t.TargetFileName(target);
    t.OutFileName(Path("out.wav"));
    EXPECT_TRUE(t.Synthesize(window_));
    EXPECT_EQ(boxes_.Count(), 1u);
    EXPECT_FALSE(fs::exists(Path("out.wav")));
}

}  // namespace
