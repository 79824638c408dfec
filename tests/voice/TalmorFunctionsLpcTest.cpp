// The facade's linear-prediction analyses of a source and a target voice: what they keep, the
// progress and the pointer, the vocal-tract value on voices of known tracts and on recorded male
// and female speech, the key table reused until the reset, analysis files that give the same
// results, and every failure returned with one message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AnalysisTables.h"
#include "FacadeInspector.h"
#include "RecordingProgressBar.h"
#include "ScratchFolder.h"
#include "SyntheticVoice.h"
#include "audio/ArrayFile.h"
#include "matrix/real/clsMatrix.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"

using namespace synthvoice;

namespace {

using In = TalmorFunctionsInspector;

constexpr int kHourglass = 11;
const std::string kNoInput = "For Analysing need Filename or Sound as clsmatrix";

// A window whose bar records its values and whose pointer records every change.
class RecordingWindow : public FacadeWindow {
public:
    vb::ProgressBar& FillBarPicH1() override { return bar; }
    int MousePointer() const override { return pointer_; }
    void MousePointer(int pointer) override {
        pointer_ = pointer;
        pointers.push_back(pointer);
    }
    void Reset(int pointer) {
        pointer_ = pointer;
        pointers.clear();
        bar.Writes.clear();
    }

    RecordingProgressBar bar;
    std::vector<int> pointers;

private:
    int pointer_ = 0;
};

std::vector<std::string> Values(std::initializer_list<int> values) {
    std::vector<std::string> v;
    for (int x : values) v.push_back("Value=" + std::to_string(x));
    return v;
}

// The resonances of a uniform tube of `length` cm below 5 kHz.
std::vector<Formant> Tube(double length) {
    std::vector<Formant> formants;
    for (int k = 1; (2 * k - 1) * 35000 / (4 * length) < 5000; ++k)
        formants.push_back({(2 * k - 1) * 35000 / (4 * length), 60 + 0.04 * (2 * k - 1) * 35000 / (4 * length)});
    return formants;
}

class LpcAnalysisFacadeTest : public ::testing::Test {
protected:
    void SetUp() override { window_.Reset(1); }
    std::string Path(const std::string& name) const { return dir_.Path(name); }
    std::string Folder(const std::string& name) const { return dir_.Folder(name); }
    std::string VoiceFile(const std::string& name, const Voice& v, int channels = 1,
                          const std::vector<double>& second = {}) {
        EXPECT_TRUE(WriteWav(Path(name), Synthesize(v), v.Rate, channels, second));
        return Path(name);
    }
    std::string SamplesFile(const std::string& name, const std::vector<double>& x, int32_t rate = 22050) {
        EXPECT_TRUE(WriteWav(Path(name), x, rate));
        return Path(name);
    }
    static std::string Data(const std::string& name) { return std::string(TEST_DATA_DIR) + "/" + name; }

    ScratchFolder dir_{"tonewright-lpc"};
    RecordingMsgBox box_;
    RecordingWindow window_;
    TalmorFunctions t_;
};

TEST_F(LpcAnalysisFacadeTest, AnalysesTheSourceWithItsProgressAndPointer) {
    t_.InFileName(VoiceFile("v.wav", LowVoice(Vibrato(120, 0.04, 5), 1.5)));
    EXPECT_FALSE(t_.LPCAnalysis(window_));
    EXPECT_EQ(box_.Count(), 0u);
    EXPECT_EQ(In::AnalysisFailed(t_), 0);
    // The pitch analysis ran first (12), then the linear prediction.
    EXPECT_EQ(window_.bar.Writes, Values({12, 13, 73, 80, 95}));
    EXPECT_EQ(t_.AnalPersent(), 95);
    ASSERT_FALSE(window_.pointers.empty());
    EXPECT_EQ(window_.pointers.front(), kHourglass);
    EXPECT_EQ(window_.MousePointer(), 1);

    const int32_t frames = In::SoundKey(t_)->size1;
    EXPECT_EQ(frames, 150);
    ASSERT_TRUE(In::SoundParcor(t_));
    EXPECT_EQ(In::SoundParcor(t_)->size1, 24);
    EXPECT_EQ(In::SoundParcor(t_)->size2, frames);
    ASSERT_TRUE(In::SoundSource(t_));
    EXPECT_EQ(In::SoundSource(t_)->size1, 1);
    EXPECT_EQ(In::SoundSource(t_)->size2, frames * 220);
    EXPECT_GT(t_.SoundVT(), 12);
    EXPECT_LT(t_.SoundVT(), 22);
}

TEST_F(LpcAnalysisFacadeTest, ALongerTractGivesALargerValue) {
    double previous = 0;
    for (double length : {14.0, 16.0, 18.0}) {
        Voice v = LowVoice(Steady(130), 1.0);
        v.Formants = Tube(length);
        TalmorFunctions t;
        t.SoundGender(3);
        t.InFileName(VoiceFile("tube.wav", v));
        ASSERT_FALSE(t.LPCAnalysis(window_)) << length;
        EXPECT_NEAR(t.SoundVT(), 0.971 * length, 0.04 * length) << length;
        EXPECT_GT(t.SoundVT(), previous) << length;
        previous = t.SoundVT();
    }
}

// Recorded speech at 8 kHz, the same prompt by a woman and a man: with the gender code of each
// speaker and with one code for both, the man's value is the larger, and both are plausible.
TEST_F(LpcAnalysisFacadeTest, RecordedMaleAndFemaleSpeechArePlausibleAndOrdered) {
    auto valueOf = [&](const std::string& file, int32_t gender) {
        TalmorFunctions t;
        t.SoundGender(gender);
        t.InFileName(Data(file));
        EXPECT_FALSE(t.LPCAnalysis(window_)) << file;
        return t.SoundVT();
    };
    const double male = valueOf("speech-male-8k.wav", 0);
    const double female = valueOf("speech-8k.wav", 1);
    EXPECT_GT(male, 15);
    EXPECT_LT(male, 19);
    EXPECT_GT(female, 12.5);
    EXPECT_LT(female, 16.5);
    EXPECT_GT(male, female + 1.5);
    for (int32_t common : {0, 1, 3}) EXPECT_GT(valueOf("speech-male-8k.wav", common), valueOf("speech-8k.wav", common)) << common;
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(LpcAnalysisFacadeTest, AStereoSourceIsAnalysedOnItsFirstChannel) {
    const Voice v = LowVoice(Steady(140), 1.0, 44100);
    t_.InFileName(VoiceFile("mono.wav", v));
    ASSERT_FALSE(t_.LPCAnalysis(window_));
    TalmorFunctions stereo;
    stereo.InFileName(VoiceFile("stereo.wav", v, 2, Noise(1.0, 44100, 0.4)));
    ASSERT_FALSE(stereo.LPCAnalysis(window_));
    EXPECT_EQ(stereo.SoundVT(), t_.SoundVT());
    EXPECT_EQ(In::SoundParcor(stereo)->Cells(), In::SoundParcor(t_)->Cells());
}

// The key table of the first analysis stays until the reset; a second file is analysed with it.
TEST_F(LpcAnalysisFacadeTest, TheKeyTableIsReusedUntilTheReset) {
    t_.InFileName(VoiceFile("first.wav", LowVoice(Steady(120), 1.0)));
    ASSERT_FALSE(t_.LPCAnalysis(window_));
    const auto key = In::SoundKey(t_);
    t_.InFileName(VoiceFile("second.wav", HighVoice(Steady(220), 1.5)));
    window_.Reset(1);
    ASSERT_FALSE(t_.LPCAnalysis(window_));
    EXPECT_EQ(window_.bar.Writes, Values({13, 73, 80, 95}));  // no pitch analysis
    EXPECT_EQ(In::SoundKey(t_), key);
    EXPECT_EQ(In::SoundParcor(t_)->size2, 150);
    t_.RefreshObj();
    t_.InFileName(Path("second.wav"));
    ASSERT_FALSE(t_.LPCAnalysis(window_));
    EXPECT_EQ(In::SoundKey(t_)->size1, 150);
}

TEST_F(LpcAnalysisFacadeTest, AnalysisFilesReadBackGiveTheSameResults) {
    const std::string file = VoiceFile("v.wav", HighVoice(Glide(180, 240, 1.2), 1.2));
    t_.InFileName(file);
    ASSERT_FALSE(t_.LPCAnalysis(window_));
    const std::string folder = Folder("analysis");
    t_.WriteSurceData(folder);

    TalmorFunctions restored;
    restored.ReadSurceData(folder);
    EXPECT_EQ(In::SoundKey(restored)->Cells(), In::SoundKey(t_)->Cells());
    EXPECT_EQ(In::SoundPitchStory(restored)->Cells(), In::SoundPitchStory(t_)->Cells());
    EXPECT_EQ(In::SoundParcor(restored)->Cells(), In::SoundParcor(t_)->Cells());
    EXPECT_EQ(In::SoundSource(restored)->Cells(), In::SoundSource(t_)->Cells());
    // With the restored key table (and the mean period, which the files do not keep) the analysis
    // runs without a new pitch analysis and gives the same value.
    restored.SoundDP(t_.SoundDP());
    restored.InFileName(file);
    window_.Reset(0);
    ASSERT_FALSE(restored.LPCAnalysis(window_));
    EXPECT_EQ(window_.bar.Writes, Values({13, 73, 80, 95}));
    EXPECT_EQ(restored.SoundVT(), t_.SoundVT());
}

TEST_F(LpcAnalysisFacadeTest, SourceFailuresReturnTrueWithOneMessage) {
    std::ofstream(Path("text.wav")) << "not a wave file";
    const std::string silence = SamplesFile("silence.wav", std::vector<double>(22050, 0.0));
    const std::string noise = SamplesFile("noise.wav", Noise(1.0, 22050, 0.3));
    const std::string tiny = SamplesFile("tiny.wav", std::vector<double>(100, 0.1));
    struct Case {
        std::string file;
        std::string message;  // empty: any message
        int16_t progress;     // 12 after a pitch analysis that found nothing voiced
    };
    const std::vector<Case> cases = {
        {"", kNoInput, 7},
        {Path("missing.wav"), kNoInput, 7},
        {Path("text.wav"), "", 7},
        {silence, "", 12},
        {noise, "", 12},
        {tiny, "", 7},
    };
    for (const auto& c : cases) {
        TalmorFunctions t;
        t.InFileName(c.file);
        t.AnalPersent(7);
        box_.Clear();
        window_.Reset(1);
        EXPECT_TRUE(t.LPCAnalysis(window_)) << c.file;
        ASSERT_EQ(box_.Count(), 1u) << c.file;
        if (!c.message.empty()) {
            EXPECT_EQ(box_.Shown()[0].Prompt, c.message);
        }
        EXPECT_EQ(box_.Shown()[0].Title, "Analysing");
        EXPECT_EQ(In::AnalysisFailed(t), -1) << c.file;
        EXPECT_EQ(t.AnalPersent(), c.progress) << c.file;
        EXPECT_EQ(window_.MousePointer(), 1) << c.file;
        EXPECT_FALSE(In::SoundParcor(t) && In::SoundParcor(t)->size1 > 0) << c.file;
    }
}

// A key table without a voiced run longer than 3 frames: the coefficients and the residual are
// new, the vocal-tract value is 0, and the run fails at 80.
TEST_F(LpcAnalysisFacadeTest, NoVoicedRunLongerThanThreeFramesFailsAfterTheResidual) {
    const std::string folder = Folder("short-runs");
    std::string key = folder + "/key.arr";
    std::vector<double> voicing(100, 0.0);
    for (size_t f = 10; f < 100; f += 5) voicing[f] = voicing[f + 1] = voicing[f + 2] = 1;
    audio::SaveArr(key, Variant(analysis_test::KeyTable(voicing)), "double");
    t_.ReadSurceData(folder);
    t_.SoundDP(150);
    t_.InFileName(VoiceFile("v.wav", LowVoice(Steady(150), 1.0)));
    EXPECT_TRUE(t_.LPCAnalysis(window_));
    EXPECT_EQ(box_.Count(), 1u);
    EXPECT_EQ(window_.bar.Writes, Values({13, 73, 80}));
    EXPECT_EQ(t_.AnalPersent(), 80);
    EXPECT_EQ(t_.SoundVT(), 0);
    EXPECT_EQ(In::SoundParcor(t_)->size2, 100);
    EXPECT_EQ(In::SoundSource(t_)->size2, 22000);
    EXPECT_EQ(window_.MousePointer(), 1);
}

// A target of silence and then voice is cut at its voiced start; 300 frames from there pass and
// 299 do not.
TEST_F(LpcAnalysisFacadeTest, AnalysesTheVoicedPartOfTheTarget) {
    Voice v = HighVoice(Between(Vibrato(210, 0.03, 5), 1.0, 5.0), 5.0);
    t_.TargetFileName(VoiceFile("target.wav", v));
    t_.TargetGender(1);
    window_.Reset(1);
    EXPECT_FALSE(t_.TargetLPCAnal(window_));
    EXPECT_EQ(box_.Count(), 0u);
    EXPECT_EQ(window_.bar.Writes, Values({13, 30, 73, 80, 95}));
    EXPECT_EQ(t_.AnalPersent(), 95);
    EXPECT_EQ(window_.MousePointer(), 1);
    EXPECT_EQ(In::AnalysisFailed(t_), 0);
    const int32_t frames = In::TargetKey(t_)->size1;
    EXPECT_GE(frames, 300);
    EXPECT_LE(frames, 400);
    ASSERT_TRUE(In::TargetSource(t_));
    EXPECT_GE(In::TargetSource(t_)->size2, frames * 220);
    EXPECT_LE(In::TargetSource(t_)->size2, frames * 220 + 1);
    EXPECT_GT(t_.TargetVT(), 12);
    EXPECT_LT(t_.TargetVT(), 18);
    EXPECT_FALSE(In::SoundParcor(t_) && In::SoundParcor(t_)->size1 > 0);  // the coefficients are not kept
}

TEST_F(LpcAnalysisFacadeTest, ATargetNeedsThreeHundredFramesFromItsVoicedStart) {
    // A voice from the first sample is cut at sample 2 x 220 (the first frame examined): 301 frames
    // keep 299 frames and a sample from there, 302 frames keep 300 and a sample.
    for (const auto& [samples, fails] : {std::pair{301 * 220, true}, std::pair{302 * 220, false}}) {
        Voice v = HighVoice(Steady(200), samples / 22050.0);
        TalmorFunctions t;
        t.TargetFileName(VoiceFile("target.wav", v));
        box_.Clear();
        window_.Reset(1);
        EXPECT_EQ(t.TargetLPCAnal(window_), fails) << samples;
        EXPECT_EQ(box_.Count(), fails ? 1u : 0u) << samples;
        if (fails) {
            EXPECT_EQ(window_.MousePointer(), 0) << samples;  // the default pointer
        }
    }
}

TEST_F(LpcAnalysisFacadeTest, TargetFailuresReturnTrueWithOneMessage) {
    std::ofstream(Path("text.wav")) << "not a wave file";
    const std::string shortVoice = VoiceFile("short.wav", HighVoice(Steady(200), 2.0));
    for (const std::string& file : {std::string(), Path("missing.wav"), Path("text.wav"), shortVoice}) {
        TalmorFunctions t;
        t.TargetFileName(file);
        t.TargetVT(3);
        box_.Clear();
        window_.Reset(1);
        EXPECT_TRUE(t.TargetLPCAnal(window_)) << file;
        EXPECT_EQ(box_.Count(), 1u) << file;
        EXPECT_EQ(window_.MousePointer(), 0) << file;
        EXPECT_EQ(In::AnalysisFailed(t), -1) << file;
        EXPECT_EQ(t.TargetVT(), 3) << file;
    }
}

// A target whose key table marks no voiced run longer than 3 frames gives no vocal-tract value:
// the analysis fails instead of leaving 0 for the voice imitation to divide by.
TEST_F(LpcAnalysisFacadeTest, ATargetWithoutAVocalTractValueFails) {
    const std::string folder = Folder("unvoiced");
    std::string key = folder + "/key.arr";
    audio::SaveArr(key, Variant(analysis_test::KeyTable(std::vector<double>(500, 0.0))), "double");
    t_.ReadTargetData(folder);
    t_.TargetFileName(VoiceFile("target.wav", HighVoice(Steady(200), 4.0)));
    EXPECT_TRUE(t_.TargetLPCAnal(window_));
    EXPECT_EQ(box_.Count(), 1u);
    EXPECT_EQ(t_.TargetVT(), 0);
    EXPECT_EQ(In::AnalysisFailed(t_), -1);
    EXPECT_EQ(window_.MousePointer(), 0);
}

}  // namespace
