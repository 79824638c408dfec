// The voice imitation on analyses restored from array files: its refusals, the stop points, the
// analyses it runs only when they are missing, how it shapes the source's analysis, the lengths of
// the excitation and the coefficients, the silent start, the peak limiter, the file it writes and
// the generated name.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SynthesisFixtures.h"
#include "SyntheticVoice.h"
#include "TempSettings.h"
#include "audio/ArrayFile.h"
#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"

namespace fs = std::filesystem;

namespace {

// Drives the voice imitation with analyses that Prepare writes as array files and the facade reads
// back, so the synthesis can be tested without running an analysis first. After Prepare a test
// changes a setting or two, calls Synthesize, then looks at the result, the recorded messages, the
// output file and the source analysis that Stored fetches from the facade. Synthesize returns true
// for a refusal, a failure and a stop alike, and false for success; the message count tells a stop
// from the others. Settings a test wants to differ must come after Prepare, which sets the file
// names and the source's period and tract itself.
const std::string kNoInput = "For Analysing need Filename or Sound as clsmatrix";

using synthfix::MatrixOf;

// Returns nothing because ASSERT_GT needs a void function; a failed save ends this helper and
// marks the test failed, but the caller carries on.
void Save(const fs::path& file, const std::shared_ptr<clsMatrix>& m) {
    std::string name = file.string();
    ASSERT_GT(audio::SaveArr(name, Variant(m), "double"), 0) << name;
}

// Gives null when the file yields no object or an object of another type.
std::shared_ptr<clsMatrix> Load(const fs::path& file) {
    std::string name = file.string();
    const Variant v = audio::LoadArr(name);
    return v.IsObject() ? std::dynamic_pointer_cast<clsMatrix>(v.Object()) : nullptr;
}

// A source recording and analyses for it written as array files: frames of 220 samples, the
// middle ones voiced, a steady pitch, one reflection coefficient per frame.
struct Analyses {
    // Sets the length of the WAV, the key table and the pitch row. The two counts below do not
    // follow it, so a test can make them disagree; more than 10 frames are needed for any to be
    // voiced.
    int32_t frames = 100;
    int32_t residualFrames = 100;  // frames of the source residual
    int32_t parcorFrames = 100;
};

class SynthesizeTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (settings_.Folder() / name).string(); }

    // Writes the source WAV and both analysis folders; the facade reads them.
    void Prepare(TalmorFunctions& t, const Analyses& a = {}) {
        // 100 frames give 22000 samples, slightly under a second at 22050 Hz.
        const int32_t n = a.frames * 220;
        const std::vector<double> voice = synthvoice::Synthesize(synthvoice::LowVoice(synthvoice::Steady(150), n / 22050.0));
        ASSERT_TRUE(synthvoice::WriteWav(Path("source.wav"), voice, 22050));
        const fs::path src = settings_.Folder() / "src", tgt = settings_.Folder() / "tgt";
        fs::create_directories(src);
        fs::create_directories(tgt);
        // Three columns one after another: first sample, last sample, class. Frame 0 is 1..220 and
        // frame 1 is 221..440, 1-based and without gaps; with 100 frames, rows 6 to 95 are voiced.
        std::vector<double> key(static_cast<size_t>(a.frames) * 3);
        for (int32_t f = 0; f < a.frames; ++f) {
            key[f] = f * 220 + 1;
            key[a.frames + f] = (f + 1) * 220;
            key[2 * a.frames + f] = f >= 5 && f < a.frames - 5 ? 1 : 0;
        }
        Save(src / "key.arr", MatrixOf(a.frames, 3, key));
        // 147 samples is the period of the 150 Hz source at 22050 Hz. The row shape matters:
        // ShapesTheSourceAnalysis expects the run to turn it into a column.
        Save(src / "PitchStory.arr", MatrixOf(1, a.frames, std::vector<double>(a.frames, 147.0)));  // a row
        // Cells are column-major with 24 coefficients to a frame, so index f * 24 is the first
        // coefficient of frame f and the other 23 stay 0.
        std::vector<double> parcor(static_cast<size_t>(24) * a.parcorFrames, 0.0);
        for (int32_t f = 0; f < a.parcorFrames; ++f) parcor[static_cast<size_t>(f) * 24] = 0.6;
        Save(src / "Parcor.arr", MatrixOf(24, a.parcorFrames, parcor));
        std::vector<double> residual(static_cast<size_t>(a.residualFrames) * 220);
        // The index wraps so that a residual longer than the voice is still filled: 110 frames
        // need 24200 samples, and the last 2200 repeat the start.
        for (size_t i = 0; i < residual.size(); ++i) residual[i] = voice[i % voice.size()];
        Save(src / "Source.arr", MatrixOf(static_cast<int32_t>(residual.size()), 1, residual));  // a column

        const std::vector<double> target =
            synthvoice::Synthesize(synthvoice::HighVoice(synthvoice::Steady(220), 1.0));
        // Column-major again: starts 1, 221, 441, then ends 220, 440, 660, then three voiced
        // classes.
        Save(tgt / "key.arr", MatrixOf(3, 3, {1, 221, 441, 220, 440, 660, 1, 1, 1}));
        Save(tgt / "Source.arr", MatrixOf(static_cast<int32_t>(target.size()), 1, target));
        // The target's tract 15 and period 100 come from this row, so Prepare calls no setter for
        // them; the source's period and tract are set by hand below.
        Save(tgt / "TargetParams.arr", MatrixOf(1, 3, {0, 15.0, 100.0}));
        // The folders are read only once their files are complete.
        t.ReadSurceData(src.string());
        t.ReadTargetData(tgt.string());
        t.SoundDP(147);
        t.SoundVT(17.0);
        t.InFileName(Path("source.wav"));
        t.OutFileName(Path("out.wav"));
    }

    // The source's analysis as the facade holds it after a run.
    std::shared_ptr<clsMatrix> Stored(TalmorFunctions& t, const char* name) {
        // Repeated calls reuse the folder and write the analysis again, so each call sees the
        // facade's present state.
        const fs::path folder = settings_.Folder() / "after";
        fs::create_directories(folder);
        t.WriteSurceData(folder.string());
        return Load(folder / name);
    }

    std::vector<double> Output(const std::string& path) {
        const audio::WavReadResult r = audio::wavread_matrix(path);
        // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form;
        // without samples the result is empty and the caller's size check fails.
        EXPECT_EQ(r.bits, 16);
        EXPECT_EQ(r.SampleRate, 22050);
        if (!r.samples) return {};
        return {r.samples->Cells().begin(), r.samples->Cells().end()};
    }

    TempSettings settings_;
    // Shared by all facades of one test, so a test that counts the messages of several runs clears
    // it in between.
    RecordingMsgBox boxes_;
    PlainFacadeWindow window_;
};

TEST_F(SynthesizeTest, RefusesAMissingSourceWithTheMessage) {
    // An empty name and a name without a file must end alike, each on a fresh facade.
    for (const std::string& name : {std::string(), Path("missing.wav")}) {
        boxes_.Clear();
        TalmorFunctions t;
        t.InFileName(name);
        EXPECT_TRUE(t.Synthesize(window_));
        ASSERT_EQ(boxes_.Count(), 1u);
        EXPECT_EQ(boxes_.Shown()[0].Prompt, kNoInput);
        EXPECT_EQ(boxes_.Shown()[0].Title, "Analysing");
        EXPECT_EQ(t.ImitatePersent(), 0);
    }
}

TEST_F(SynthesizeTest, AFailedAnalysisFailsAndTheNextCallIsRefused) {
    // A source of silence: its analysis fails with its own message; the imitation adds none.
    ASSERT_TRUE(synthvoice::WriteWav(Path("silence.wav"), std::vector<double>(22050, 0.0), 22050));
    TalmorFunctions t;
    t.InFileName(Path("silence.wav"));
    t.OutFileName(Path("out.wav"));
    EXPECT_TRUE(t.Synthesize(window_));
    EXPECT_EQ(boxes_.Count(), 1u);
    EXPECT_FALSE(fs::exists(Path("out.wav")));
    // Cleared so that entry 0 below belongs to the second call. Neither the name nor the file was
    // changed in between, so the refusal comes from what the failed run left in the facade.
    boxes_.Clear();
    EXPECT_TRUE(t.Synthesize(window_));
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Prompt, kNoInput);
}

TEST_F(SynthesizeTest, AFailedTargetAnalysisIsSeen) {
    // The source's analysis is there; the target's is not, and no target file is named.
    TalmorFunctions prepared;
    // This facade only serves to put the src folder and the WAV in place; it never runs.
    Prepare(prepared);
    TalmorFunctions t;
    t.ReadSurceData((settings_.Folder() / "src").string());
    t.SoundDP(147);
    t.SoundVT(17);
    // Set by hand because no target folder is read. With both known, the one message cannot come
    // from an unknown period or tract.
    t.TargetDP(100);
    t.TargetVT(15);
    t.InFileName(Path("source.wav"));
    t.OutFileName(Path("out.wav"));
    EXPECT_TRUE(t.Synthesize(window_));
    EXPECT_EQ(boxes_.Count(), 1u);  // the target analysis's own message
    EXPECT_FALSE(fs::exists(Path("out.wav")));
}

TEST_F(SynthesizeTest, WithBothAnalysesPresentWritesTheImitation) {
    TalmorFunctions t;
    Prepare(t);
    ASSERT_FALSE(t.Synthesize(window_));
    EXPECT_EQ(boxes_.Count(), 0u);  // no analysis ran
    EXPECT_EQ(t.ImitatePersent(), 100);
    const std::vector<double> y = Output(Path("out.wav"));
    // 100 frames of 220 samples.
    ASSERT_EQ(y.size(), 22000u);
    for (size_t i = 0; i < 440; ++i) EXPECT_EQ(y[i], 0.0) << i;  // the first two frames are silent
    double peak = 0;
    for (double s : y) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1);
    EXPECT_LE(peak, 1.0);
    // The voiced middle carries sound.
    double energy = 0;
    // These samples lie in frames 22 to 68 counted from 0, well inside the voiced 5 to 94. The
    // bound asks for a mean square above 0.0001 over the 10000 samples.
    for (size_t i = 5000; i < 15000; ++i) energy += y[i] * y[i];
    EXPECT_GT(energy, 1.0);
}

TEST_F(SynthesizeTest, ShapesTheSourceAnalysis) {
    TalmorFunctions t;
    Prepare(t);
    ASSERT_FALSE(t.Synthesize(window_));
    const auto story = Stored(t, "PitchStory.arr");
    ASSERT_TRUE(story);
    EXPECT_EQ(story->size2, 1);  // a column
    EXPECT_EQ(story->size1, 100);
    const auto key = Stored(t, "key.arr");
    ASSERT_TRUE(key);
    for (int32_t row : {1, 2, 99, 100}) EXPECT_EQ(key->Real(row, 3), 0.0) << row;
    for (int32_t row : {3, 4, 97, 98}) EXPECT_EQ(key->Real(row, 3), row >= 6 && row <= 95 ? 1.0 : 0.0) << row;
    EXPECT_EQ(Stored(t, "Source.arr")->size1, 1);  // the residual became a row
    EXPECT_EQ(t.TargetDPNew(), 100.0);            // 0 became TargetDP
}

TEST_F(SynthesizeTest, TheExcitationAndTheCoefficientsCoverTheSameFrames) {
    struct Case {
        const char* name;
        int32_t residualFrames;
        size_t samples;
        int32_t parcorColumns;
    };
    // The shorter side decides: 90 residual frames leave 90 x 220 = 19800 samples and 90
    // coefficient columns, while 110 are held to the 100 frames of the coefficients, 22000
    // samples.
    for (const Case c : {Case{"a shorter excitation cuts the coefficients", 90, 19800, 90},
                         Case{"a longer excitation is cut", 110, 22000, 100}}) {
        TalmorFunctions t;
        Analyses a;
        a.residualFrames = c.residualFrames;
        Prepare(t, a);
        ASSERT_FALSE(t.Synthesize(window_)) << c.name;
        EXPECT_EQ(Output(Path("out.wav")).size(), c.samples) << c.name;
        EXPECT_EQ(Stored(t, "Parcor.arr")->size2, c.parcorColumns) << c.name;
    }
}

TEST_F(SynthesizeTest, AnAimedPeriodScalesThePeriodRatio) {
    // TargetDPNew twice TargetDP halves the ratio: the output differs from the plain one.
    std::vector<double> plain, aimed;
    // 0 stands for no aimed period and is replaced by the target's own 100; 200 is kept and is
    // twice that.
    for (double dpNew : {0.0, 200.0}) {
        TalmorFunctions t;
        Prepare(t);
        t.TargetDPNew(dpNew);
        ASSERT_FALSE(t.Synthesize(window_));
        (dpNew == 0 ? plain : aimed) = Output(Path("out.wav"));
        EXPECT_EQ(t.TargetDPNew(), dpNew == 0 ? 100.0 : dpNew);
    }
    // With equal lengths required first, the inequality below can only come from the sample
    // values.
    ASSERT_EQ(plain.size(), aimed.size());
    EXPECT_NE(plain, aimed);
}

TEST_F(SynthesizeTest, AStopReturnsTrueWithNoMessageAndNoFile) {
    TalmorFunctions t;
    Prepare(t);
    // The flag is up before the run starts, so the progress stays at 0.
    t.StopProcess(true);
    EXPECT_TRUE(t.Synthesize(window_));
    EXPECT_EQ(boxes_.Count(), 0u);
    EXPECT_FALSE(fs::exists(Path("out.wav")));
    EXPECT_EQ(t.ImitatePersent(), 0);
    EXPECT_TRUE(t.StopProcess());  // never reset by the imitation
    // After the caller clears it the same facade runs.
    t.StopProcess(false);
    EXPECT_FALSE(t.Synthesize(window_));
}

TEST_F(SynthesizeTest, FrameSynthesisWithoutTargetMarksFailsWithAMessage) {
    TalmorFunctions t;
    Prepare(t);
    // Prepare gives the target a key table, a residual and its parameters, but no pitch marks,
    // which this source type needs.
    t.SourceType(1);
    EXPECT_TRUE(t.Synthesize(window_));
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].Prompt,
              "The voice imitation cannot run: its frame synthesis needs the pitch marks of the target's residual, "
              "and there are none.");
    EXPECT_FALSE(fs::exists(Path("out.wav")));
    EXPECT_EQ(t.SourceSmooth(), 0);
}

TEST_F(SynthesizeTest, UnknownPeriodsOrTractValuesFailWithAMessage) {
    struct Case {
        const char* name;
        double soundDP, soundVT, targetVT;
    };
    // Each case zeroes one value and leaves the other two as Prepare has them, so each is shown to
    // be required by itself.
    for (const Case c : {Case{"no source period", 0, 17, 15}, Case{"no source tract", 147, 0, 15},
                         Case{"no target tract", 147, 17, 0}}) {
        boxes_.Clear();
        TalmorFunctions t;
        Prepare(t);
        t.SoundDP(c.soundDP);
        t.SoundVT(c.soundVT);
        t.TargetVT(c.targetVT);
        EXPECT_TRUE(t.Synthesize(window_)) << c.name;
        EXPECT_EQ(boxes_.Count(), 1u) << c.name;
        EXPECT_FALSE(fs::exists(Path("out.wav"))) << c.name;
    }
}

TEST_F(SynthesizeTest, AFailedWriteIsReportedAndLeavesNoFile) {
    TalmorFunctions t;
    Prepare(t);
    t.OutFileName(Path("no-such-folder/out.wav"));
    EXPECT_TRUE(t.Synthesize(window_));
    EXPECT_EQ(boxes_.Count(), 1u);
    // Progress reaches 97 before the write and 100 only after it succeeds, as the successful run
    // above shows.
    EXPECT_EQ(t.ImitatePersent(), 97);
    EXPECT_FALSE(fs::exists(Path("no-such-folder/out.wav")));
}

TEST_F(SynthesizeTest, AnEmptyOutputNameTakesTheNextFreeNumberAndIsNotStored) {
    // The helper may call this lambda up to five times, so each call prepares a new facade. It is
    // returned alive because its release would delete the file before the helper has read it.
    synthfix::ExpectThirdGeneratedName("Synthsize", [&] {
        auto t = std::make_unique<TalmorFunctions>();
        Prepare(*t);
        // Must follow Prepare, which names out.wav.
        t->OutFileName("");
        EXPECT_FALSE(t->Synthesize(window_));
        EXPECT_EQ(t->OutFileName(), "");
        return t;
    });
}

}  // namespace
