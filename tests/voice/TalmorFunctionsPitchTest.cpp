// The facade's pitch analyses of a source and a target file: results kept in the facade, the
// analysis form of a recording, progress and pointer, and the refusals of bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "matrix/real/clsMatrix.h"
#include "tests/voice/FacadeInspector.h"
#include "tests/voice/ScratchFolder.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/WavBytes.h"
#include "tests/voice/SyntheticVoice.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"

namespace fs = std::filesystem;
using namespace synthvoice;

namespace {

using In = TalmorFunctionsInspector;

// Checks the facade's pitch analyses against synthetic voices of known pitch, so that expected
// periods and frame counts can be worked out by hand. A test writes a WAV file into a scratch
// folder, gives its name to the facade, runs the source or target analysis and reads the kept
// results through the inspector. Facade, window and message recorder live for a whole test, so a
// loop case sees what the previous one left behind, and the recorder must be cleared before
// messages are counted per case. The last test calls the resampling function directly, without the
// fixture.
class PitchAnalysisTest : public ::testing::Test {
protected:
    // A known pointer value lets the tests see that it is put back, after a refusal as well as
    // after a success.
    void SetUp() override { window_.MousePointer(1); }
    std::string Path(const std::string& name) const { return dir_.Path(name); }
    std::string VoiceFile(const std::string& name, const Voice& v, int channels = 1,
                          const std::vector<double>& second = {}) {
        // EXPECT rather than ASSERT: the ASSERT macros return without a value, which a function
        // returning a string does not allow.
        EXPECT_TRUE(WriteWav(Path(name), Synthesize(v), v.Rate, channels, second));
        return Path(name);
    }

    ScratchFolder dir_{"tonewright-pitch"};
    RecordingMsgBox box_;
    PlainFacadeWindow window_;
    TalmorFunctions t_;
};

TEST_F(PitchAnalysisTest, SourceAtAnyRateIsAnalysedOnItsFirstChannel) {
    // The row count does not depend on the rate, because frames are 220 samples at 22050 Hz: one
    // second gives 22050 / 220 = 100 whole frames.
    const struct {
        int32_t rate;
        int channels;
        size_t rows;
    } cases[] = {{22050, 1, 100}, {44100, 2, 100}, {48000, 2, 100}, {11025, 1, 100}};
    for (const auto& c : cases) {
        // One second of a 150 Hz voice; the second channel holds noise.
        const std::string path = VoiceFile("v.wav", LowVoice(Steady(150), 1.0, c.rate), c.channels,
                                           Noise(1.0, c.rate, 0.5));
        t_.InFileName(path);
        // Back to 0, so that the 12 checked below must come from this pass and not from the case
        // before.
        t_.AnalPersent(0);
        const Variant result = t_.PitchAnalysis(window_);
        EXPECT_TRUE(result.IsEmpty());
        EXPECT_EQ(In::AnalysisFailed(t_), 0) << c.rate;
        ASSERT_TRUE(In::SoundPitchStory(t_)) << c.rate;
        EXPECT_EQ(In::SoundPitchStory(t_)->size1, int32_t(c.rows)) << c.rate;
        EXPECT_EQ(In::SoundKey(t_)->size2, 3);
        // The mean period counts samples at 22050 Hz whatever the rate of the file: 22050 / 150 =
        // 147.
        EXPECT_NEAR(t_.SoundDP(), 147.0, 1.5) << c.rate;
        EXPECT_EQ(t_.AnalPersent(), 12);
        EXPECT_EQ(window_.FillBarPicH1().Value(), 12);
        EXPECT_EQ(window_.MousePointer(), 1);  // put back
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(PitchAnalysisTest, SilentSourceHasNoMeanPeriod) {
    // The voiced span from 9 s to 9 s is empty and lies beyond the half second recorded, so no
    // frame is voiced.
    t_.InFileName(VoiceFile("quiet.wav", LowVoice(Between(Steady(150), 9, 9), 0.5)));
    // A stale value, to show that a silent recording sets the mean to 0 instead of leaving it
    // alone.
    t_.SoundDP(99);
    t_.PitchAnalysis(window_);
    EXPECT_EQ(In::AnalysisFailed(t_), 0);
    EXPECT_EQ(t_.SoundDP(), 0.0);
    // Unvoiced frames still carry 220 here, so the mean of 0 above cannot be a plain average of
    // these cells.
    for (double p : In::SoundPitchStory(t_)->Cells()) EXPECT_EQ(p, 220.0);
}

TEST_F(PitchAnalysisTest, BadSourcesAreRefusedWithOneMessage) {
    const std::string garbage = Path("garbage.wav"), deep = Path("deep.wav");
    wavbytes::WriteBytes(garbage, wavbytes::Bytes(100, 7));
    // A full second of 3-byte mono samples, so length cannot be the reason for the refusal.
    wavbytes::WriteBytes(deep, wavbytes::Wav44(1, 22050, 24, wavbytes::Bytes(3 * 22050, 0)));
    // 50 ms holds five whole frames of 10 ms, one fewer than the six required.
    const std::string shortVoice = VoiceFile("short.wav", LowVoice(Steady(150), 0.05));
    const struct {
        const char* name;
        std::string file;
        std::string prompt;
    } cases[] = {
        {"empty name", "", "For Analysing need Filename or Sound as clsmatrix"},
        {"no such file", Path("none.wav"), "For Analysing need Filename or Sound as clsmatrix"},
        {"not a wave file", garbage, "Cannot analyse \"" + garbage + "\": it is not a PCM WAV file of 8, 16 or 32 bits that can be read."},
        {"24-bit", deep, "Cannot analyse \"" + deep + "\": it is not a PCM WAV file of 8, 16 or 32 bits that can be read."},
        {"shorter than 6 frames", shortVoice, "\"" + shortVoice + "\" is too short for the pitch analysis: it needs at least 60 ms of sound."},
    };
    for (const auto& c : cases) {
        box_.Clear();
        t_.InFileName(c.file);
        t_.AnalPersent(5);
        t_.PitchAnalysis(window_);
        EXPECT_EQ(In::AnalysisFailed(t_), -1) << c.name;
        EXPECT_EQ(t_.AnalPersent(), 5) << c.name;
        // No case succeeds on this facade, so there is no earlier result that could be kept.
        EXPECT_FALSE(In::SoundPitchStory(t_)) << c.name;
        EXPECT_EQ(window_.MousePointer(), 1) << c.name;
        ASSERT_EQ(box_.Count(), 1u) << c.name;
        EXPECT_EQ(box_.Shown()[0].Prompt, c.prompt) << c.name;
        EXPECT_EQ(box_.Shown()[0].Title, "Analysing");
        EXPECT_EQ(box_.Shown()[0].Buttons, vb::vbCritical | vb::vbOKOnly);
    }
}

TEST_F(PitchAnalysisTest, TargetIsAnalysedFromItsVoicedStart) {
    // 8 s, the voice from 2 s on: 500 frames from the voiced start.
    t_.TargetFileName(VoiceFile("target.wav", HighVoice(Between(Steady(245), 2.0, 9), 8.0)));
    t_.TargetPitchAnal(&window_);
    EXPECT_EQ(In::AnalysisFailed(t_), 0);
    ASSERT_TRUE(In::TargetPitchStory(t_));
    EXPECT_EQ(In::TargetPitchStory(t_)->size1, 500);
    // Row 500 holds 500 x 220 = 110000: positions count from the cut, not from the start of the
    // file.
    EXPECT_EQ(In::TargetKey(t_)->Real(500, 2), 110000.0);
    // 22050 / 245 = 90 samples.
    EXPECT_NEAR(t_.TargetDP(), 90.0, 1.0);
    EXPECT_EQ(window_.MousePointer(), 1);
    const std::shared_ptr<clsMatrix> kept = In::TargetPitchStory(t_);

    // A voiced part shorter than 300 frames fails silently and keeps the earlier results; so does
    // a target without a voice.
    for (const Voice& v : {HighVoice(Between(Steady(245), 2.0, 9), 4.5), HighVoice(Between(Steady(245), 9, 9), 4.0)}) {
        // The first voice leaves 4.5 - 2.0 = 2.5 s, about 250 frames; the second is never voiced.
        t_.TargetFileName(VoiceFile("late.wav", v));
        t_.TargetPitchAnal();
        EXPECT_EQ(In::AnalysisFailed(t_), -1);
        // Compares pointers, so the very same matrix must still be in place, not an equal one.
        EXPECT_EQ(In::TargetPitchStory(t_), kept);
    }
    EXPECT_EQ(box_.Count(), 0u);
    t_.TargetFileName("");
    t_.TargetPitchAnal();
    EXPECT_EQ(In::AnalysisFailed(t_), -1);
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{"For Analysing need Filename or Sound as clsmatrix"});
}

TEST(ResampleTo22050Test, AnalysisFormOfARecording) {
    auto make = [](int32_t rows, int32_t cols) {
        Array<double> a = rows == 1 ? Array<double>::Vector(1, cols) : Array<double>::Matrix(1, rows, 1, cols);
        // Values repeat only after 1000 cells, so the two columns of the 440 x 2 matrix below
        // differ (0 to 0.439 and 0.44 to 0.879) and a channel mix-up would show.
        for (size_t k = 0; k < a.Cells().size(); ++k) a.Cells()[k] = double(k % 1000) / 1000;
        return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
    };
    // The expected length is the length at 22050 Hz cut to whole frames of 220: 1000 samples at
    // 11025 Hz become 2000, which hold 9 frames, or 1980 samples.
    const struct {
        const char* name;
        int32_t rows, cols, fs;
        int32_t samples;
    } cases[] = {
        {"48000 Hz stereo, frames x 2", 48000, 2, 48000, 22000},
        {"22050 Hz mono", 1, 22050, 22050, 22000},
        {"11025 Hz mono doubles", 1, 1000, 11025, 1980},
        {"rate 0: only the cut", 1, 500, 0, 440},
        {"shorter than a frame", 1, 100, 22050, 0},
    };
    for (const auto& c : cases) {
        std::shared_ptr<clsMatrix> x = make(c.rows, c.cols);
        const std::shared_ptr<clsMatrix> y = ResampleTo22050(x, c.fs);
        // The caller's pointer and the returned one must be the same object, so either can be used
        // after the call.
        EXPECT_EQ(x, y) << c.name;
        EXPECT_EQ(y->Cells().size(), size_t(c.samples)) << c.name;
        if (c.samples) {
            EXPECT_EQ(y->size1, 1) << c.name;
        }
    }
    // Frames x 2: the first channel is the first column.
    const std::shared_ptr<clsMatrix> source = make(440, 2);
    std::shared_ptr<clsMatrix> stereo = source;
    // 440 rows are exactly two frames and the rate already fits, so the values must come through
    // unchanged.
    ResampleTo22050(stereo, 22050);
    EXPECT_EQ(stereo->Cells(), std::vector<double>(source->Cells().begin(), source->Cells().begin() + 440));
}

}  // namespace
