// The facade: fresh fields, On_Note's messages and refusals, the pitch change of real WAV files
// from end to end (header, duration, frequency), the status sequence, and the clean-up at release.
#include <gtest/gtest.h>

#include "platform/runtime/ProgramFolder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MemoryWaveIO.h"
#include "RecordingProgressBar.h"
#include "TempSettings.h"
#include "audio/WavFile.h"
#include "audio/WavHeader.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/WavBytes.h"
#include "voice/TalmorFunctions.h"
#include "protocol/WindowStatus.h"

namespace fs = std::filesystem;

namespace {

// Drives the facade through whole pitch changes: a test writes a WAV file, sets the file names and
// the period ratio, calls On_Note and then examines the written file, the progress bar, the stored
// status and the messages shown. Names and ratio must be set before the call, and a true result
// means refusal or failure. The message recorder outlives a single run, so loops clear it between
// cases. The last two tests cover the removal of generated results, first by calling the deletion
// directly and then by destroying a facade.
const std::string kNoFile = "For Analysing need Filename or Sound as clsmatrix";

// Gives each test a temporary settings folder, which also receives the wave files, and a recorder
// that collects the messages.
class TalmorFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored status text follows this global record: 4242 is also the name it is stored
        // under, and the seventh field, 1 here, is where the percentage appears.
        WindowStatus = WindowStatusRecord{4242, 10, 20, "Show", "Music", 0, 1, "MusicJob3"};
    }
    std::string Path(const std::string& name) const { return (settings_.Folder() / name).string(); }

    // Writes interleaved 16-bit samples as a WAV file through the file layer.
    std::string MakeWave(const std::string& name, int channels, int32_t rate, const std::vector<int16_t>& s) {
        // The vector counts samples over all channels: 200 values in stereo are 100 frames.
        const int32_t frames = static_cast<int32_t>(s.size()) / channels;
        Array<int16_t> block =
            channels == 2 ? Array<int16_t>::Matrix(1, 2, 1, frames) : Array<int16_t>::Vector(1, frames);
        // The stereo matrix is channels x frames and its cells run down the columns, so
        // interleaved samples fit in file order without rearranging.
        block.Cells() = s;
        const std::string path = Path(name);
        EXPECT_TRUE(audio::WriteWave16(block, rate, path));
        return path;
    }

    // A PCM file with any channel count and bit depth, 44-byte header, zero samples.
    std::string MakeRawWave(const std::string& name, int16_t channels, int32_t rate, int16_t bits, int32_t frames) {
        // Frames times bytes per frame: three 16-bit channels take 6 bytes, so 5000 frames need
        // 30000.
        const int32_t data = frames * (channels * bits / 8);
        wavbytes::Bytes bytes = wavbytes::Header44(1, channels, rate, bits, data);
        // The header already announces this many data bytes, so the file has to contain them.
        bytes.resize(bytes.size() + static_cast<size_t>(data), 0);
        const std::string path = Path(name);
        wavbytes::WriteBytes(path, bytes);
        return path;
    }

    // Returns the samples in file order: stereo comes back interleaved and has to be split by
    // channel before it is measured.
    static std::vector<int16_t> ReadSamples(const std::string& path) {
        Array<int16_t> values;
        EXPECT_TRUE(audio::ReadWaveInts(path, values));
        return values.Cells();
    }

    TempSettings settings_;
    RecordingMsgBox boxes_;
};

TEST_F(TalmorFunctionsTest, NewFacadeStartsEmpty) {
    TalmorFunctions t;
    for (double v : {t.TargetVT(), t.TargetDP(), t.TargetDPNew(), t.TargetSourceType(), t.SoundVT(), t.SoundDP(),
                     t.Q_P(), t.Q_VT(), t.Nasality(), t.Hoarse()}) {
        EXPECT_EQ(v, 0.0);
    }
    for (int32_t v : {t.TargetGender(), t.SoundGender(), t.SourceSmooth()}) EXPECT_EQ(v, 0);
    for (int16_t v : {t.SourceType(), t.AnalPersent(), t.ImitatePersent(), t.NotePersent(), t.TransformPersent()}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(t.InFileName(), "");
    EXPECT_EQ(t.OutFileName(), "");
    EXPECT_EQ(t.TargetFileName(), "");
    EXPECT_FALSE(t.StopProcess());
    // The same names store a value when given one; -3 shows that a negative source type is kept as
    // it is.
    t.Q_P(0.75);
    t.SourceType(-3);
    t.InFileName("a.wav");
    t.StopProcess(true);
    EXPECT_EQ(t.Q_P(), 0.75);
    EXPECT_EQ(t.SourceType(), -3);
    EXPECT_EQ(t.InFileName(), "a.wav");
    EXPECT_TRUE(t.StopProcess());
}

TEST_F(TalmorFunctionsTest, MissingInputIsRefusedWithTheMessage) {
    // The third input is a folder: the path exists, yet it must be refused like a missing file.
    for (const std::string& in : {std::string(), Path("absent.wav"), settings_.Folder().string()}) {
        TalmorFunctions t;
        t.InFileName(in);
        t.OutFileName(Path("out.wav"));
        RecordingProgressBar bar;
        EXPECT_TRUE(t.On_Note(bar));
        ASSERT_EQ(boxes_.Count(), 1u) << in;
        EXPECT_EQ(boxes_.Shown()[0].Prompt, kNoFile);
        EXPECT_EQ(boxes_.Shown()[0].Title, "Analysing");
        EXPECT_EQ(boxes_.Shown()[0].Buttons, vb::vbCritical | vb::vbOKOnly);
        // An accepted run replaces a ratio of 0 by 1, so the 0 still found here shows that the
        // refusal comes before that step.
        EXPECT_EQ(t.Q_P(), 0.0);  // nothing else happens
        boxes_.Clear();
        // The runs called directly return silently.
        t.WsolaClsTest(bar);
        t.WsolaClsTest_Stereo(bar);
        EXPECT_EQ(boxes_.Count(), 0u);
        EXPECT_TRUE(bar.Writes.empty());
        EXPECT_FALSE(fs::exists(Path("out.wav")));
    }
}

TEST_F(TalmorFunctionsTest, OctaveUpAndDownOfWaveFiles) {
    struct Case {
        int channels;
        int32_t rate;
        double Q_P;
        double hz;
    };
    for (const Case c : {Case{1, 22050, 0.5, 300.0}, Case{2, 44100, 2.0, 880.0}, Case{2, 48000, 0.5, 250.0}}) {
        // The extra 777 frames leave an incomplete frame at the end: at 22050 Hz, 88977 = 404 x
        // 220 + 97.
        const int32_t frames = c.rate * 4 + 777;
        std::vector<int16_t> s;
        const std::vector<int16_t> tone = Sine16(c.hz, c.rate, frames, 0.6);
        for (int16_t v : tone) {
            // The second channel is the tone inverted at half level: different samples, but the
            // same frequency to expect.
            for (int ch = 0; ch < c.channels; ++ch) s.push_back(ch == 0 ? v : static_cast<int16_t>(-v / 2));
        }
        const std::string in = MakeWave("in.wav", c.channels, c.rate, s), out = Path("out.wav");
        TalmorFunctions t;
        t.InFileName(in);
        t.OutFileName(out);
        t.Q_P(c.Q_P);
        RecordingProgressBar bar;
        EXPECT_FALSE(t.On_Note(bar));
        EXPECT_EQ(boxes_.Count(), 0u);

        const int32_t N = PitchChangeSizesFor(c.rate, frames).N;
        // Only whole frames of N samples reach the output, so the 88977 frames at 22050 Hz become
        // 404 x 220 = 88880.
        const int32_t expectedFrames = frames / N * N;
        const audio::WaveInfo info = audio::wavread(out);
        EXPECT_EQ(info.Channels, c.channels);
        EXPECT_EQ(info.SampleRate, c.rate);
        EXPECT_EQ(info.BitsPerSample, 16);
        EXPECT_EQ(info.FormatTag, 1);
        EXPECT_EQ(info.Frames, expectedFrames);
        // Positions count from 1: the header takes 58 bytes and the data begins at byte 59. The
        // RIFF size leaves out the first 8 bytes of the file, hence DataSize + 50 below.
        EXPECT_EQ(info.DataStart, 59);
        EXPECT_EQ(info.DataSize, expectedFrames * 2 * c.channels);
        EXPECT_EQ(info.RiffSize, info.DataSize + 50);
        EXPECT_EQ(info.FileLength, 58 + info.DataSize);

        const std::vector<int16_t> y = ReadSamples(out);
        for (int ch = 0; ch < c.channels; ++ch) {
            const std::vector<double> x = Channel(y, c.channels, ch);
            // Leaves out a quarter of a second at each end, so that the start and the end of the
            // run do not disturb the measurement.
            const double f = MeasuredFrequency(x, c.rate, c.rate / 4, x.size() - c.rate / 4);
            // Q_P scales the period, so the frequency is divided by it: 300 / 0.5 = 600 Hz and 880
            // / 2 = 440 Hz. Five cents at 600 Hz are about 1.7 Hz.
            EXPECT_NEAR(Cents(f, c.hz / c.Q_P), 0.0, 5.0) << c.rate << " ch " << ch << " measured " << f;
        }
        EXPECT_EQ(t.NotePersent(), 0);
    }
}

TEST_F(TalmorFunctionsTest, ZeroRatioMeansOneAndGivesTheDelayedInput) {
    const std::vector<int16_t> tone = Sine16(123.0, 11025, 20000, 0.99);
    const std::string in = MakeWave("in.wav", 1, 11025, tone), out = Path("same.wav");
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(out);
    // Set to a nonzero value so that the return to 0 after the run can be seen.
    t.NotePersent(55);
    vb::SilentProgressBar bar;
    EXPECT_FALSE(t.On_Note(bar));
    EXPECT_EQ(t.Q_P(), 1.0);
    EXPECT_EQ(t.NotePersent(), 0);
    const std::vector<int16_t> y = ReadSamples(out);
    // 20000 / 110 gives 181 whole frames, so 19910 samples are written.
    ASSERT_EQ(y.size(), 20000u / 110 * 110);
    // With ratio 1 the output is the input delayed by N + 1 = 111 samples: y[0] to y[110] are
    // silent and y[111] is tone[0]. The length stays at 19910, so the last 201 input samples do
    // not appear.
    for (size_t i = 0; i <= 110; ++i) ASSERT_EQ(y[i], 0);
    for (size_t i = 111; i < y.size(); ++i) ASSERT_EQ(y[i], tone[i - 111]) << i;
}

TEST_F(TalmorFunctionsTest, StatusAndBarFollowEveryBlock) {
    // 8000 Hz: N = 80, blocks of 11600 frames; three full blocks and a tail.
    const std::string in = MakeWave("in.wav", 1, 8000, Sine16(100.0, 8000, 3 * 11600 + 1000));
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(Path("out.wav"));
    t.Q_P(1.25);
    RecordingProgressBar bar;
    EXPECT_FALSE(t.On_Note(bar));
    // With N = 80 the 35800 frames are cut to 35760: three blocks of 11600 and a tail of 960,
    // which makes four steps. The range is set before the first step is counted.
    const std::vector<std::string> expectedBar = {"Value=0", "Min=0", "Max=4",  "Value=1",
                                                  "Value=2", "Value=3", "Value=4"};
    EXPECT_EQ(bar.Writes, expectedBar);
    std::vector<std::string> expected;
    // Each of the four blocks adds 25 percent, and 100 is stored once more at the end, so there
    // are five texts for four blocks.
    for (const char* p : {"25", "50", "75", "100", "100"}) {
        expected.push_back(std::string("4242\\10\\20\\Show\\Music\\0\\") + p + "\\MusicJob3");
    }
    EXPECT_EQ(settings_.Stored("4242"), expected);
    // The setting itself holds just the latest text, while Stored gives the whole sequence.
    EXPECT_EQ(vb::GetSetting("Talmor", "HLManagerKx", "4242"), expected.back());
}

TEST_F(TalmorFunctionsTest, SourcesAndRatiosItCannotHandleAreRefusedBeforeOutput) {
    struct Case {
        const char* what;
        std::string in;
        double Q_P;
        std::string message;
    };
    const std::string cannot = "Cannot change the pitch of this file: ";
    // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
    // the facade reads it.
    std::ofstream(Path("text.wav")) << "this is not a sound file at all, just words";
    // Several cases sit right at a limit: a rate of exactly 2205 Hz is refused, and 219 samples
    // are one short of a frame. The ratio case uses 8-bit mono sound, which is an accepted format,
    // so only the 0.45 can cause its refusal.
    const Case cases[] = {
        {"text", Path("text.wav"), 1.0, cannot + "it has no readable WAV header."},
        {"3 channels", MakeRawWave("three.wav", 3, 22050, 16, 5000), 1.0,
         cannot + "only one or two channels can be processed."},
        {"24 bits", MakeRawWave("deep.wav", 2, 44100, 24, 5000), 1.0,
         cannot + "it holds 24-bit samples; only 8- or 16-bit PCM samples can be processed."},
        {"2205 Hz", MakeRawWave("slow.wav", 1, 2205, 16, 5000), 1.0,
         cannot + "its sample rate must be above 2205 Hz."},
        {"short", MakeRawWave("short.wav", 1, 22050, 16, 219), 1.0,
         cannot + "it is shorter than one frame (220 samples)."},
        {"Q_P 0.45", MakeRawWave("fine.wav", 1, 22050, 8, 5000), 0.45,
         "Cannot change the pitch by the period ratio 0.45: the ratio must lie between 0.5 and 3."},
    };
    for (const Case& c : cases) {
        TalmorFunctions t;
        t.InFileName(c.in);
        t.OutFileName(Path("refused.wav"));
        t.Q_P(c.Q_P);
        RecordingProgressBar bar;
        EXPECT_TRUE(t.On_Note(bar)) << c.what;
        ASSERT_GE(boxes_.Count(), 1u) << c.what;
        // Looks at the last message, because the header reader may have shown one of its own
        // first.
        EXPECT_EQ(boxes_.Shown().back().Prompt, c.message) << c.what;
        EXPECT_EQ(boxes_.Shown().back().Title, "Analysing");
        EXPECT_FALSE(fs::exists(Path("refused.wav"))) << c.what;
        EXPECT_TRUE(bar.Writes.empty()) << c.what;
        boxes_.Clear();
        t.WsolaClsTest(bar);  // called directly: no message of its own (the header reader may show one)
        // Converted to a string because comparing two character pointers would compare addresses,
        // not text.
        if (std::string(c.what) != "text") {
            EXPECT_EQ(boxes_.Count(), 0u) << c.what;
        }
        EXPECT_FALSE(fs::exists(Path("refused.wav"))) << c.what;
        boxes_.Clear();
    }
    // No refused case may leave a status behind, neither through On_Note nor through the direct
    // call.
    EXPECT_TRUE(settings_.Stored("4242").empty());
}

TEST_F(TalmorFunctionsTest, FailedWriteStopsTheRunWithOneMessage) {
    // What the file layer shows for one block that cannot be written.
    EXPECT_FALSE(audio::WriteWave16(Array<int16_t>::Vector(1, 10), 8000, Path("no/such/folder/x.wav")));
    // The expected messages come from a real failure instead of being spelled out. They can match
    // the run's messages only if the text does not contain the file name, which differs.
    const std::vector<std::string> oneFailure = boxes_.Prompts();
    ASSERT_FALSE(oneFailure.empty());
    boxes_.Clear();

    // Enough for three stereo blocks of 11600 frames; a run that went on after the first failure
    // would show its messages again for the later blocks.
    const std::string in = MakeWave("in.wav", 2, 8000, std::vector<int16_t>(2 * 3 * 11600, 1000));
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(Path("no/such/folder/out.wav"));
    t.Q_P(0.8);
    RecordingProgressBar bar;
    EXPECT_TRUE(t.On_Note(bar));
    EXPECT_EQ(boxes_.Prompts(), oneFailure);  // shown for the first block only: the run stopped there
    // The failed block must not count as progress.
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_TRUE(settings_.Stored("4242").empty());
}

TEST(TalmorFunctionsCleanUp, DeletesOnlyGeneratedResults) {
    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("tonewright-cleanup-" + std::to_string(getpid()));
    fs::create_directories(folder / "sub");
    const std::vector<std::string> generated = {"PsolaTrans1.wav", "LPCTrans27.wav", "On_Note3.wav",
                                                "Synthsize100.wav"};
    // Near misses of the pattern of a known prefix, digits and .wav: no digits, a letter or
    // underscore beside the digits, a further extension, or capitals in the extension.
    const std::vector<std::string> kept = {"On_Note backup.wav", "On_Note.wav", "On_Note1.wav.bak", "On_Note1x.wav",
                                           "PsolaTrans1.WAV", "song.wav", "Synthsize_2.wav"};
    for (const auto& name : generated) std::ofstream(folder / name) << "x";
    for (const auto& name : kept) std::ofstream(folder / name) << "x";
    // The name fits the pattern, but the file lies one level down: the deletion must stay in the
    // given folder itself.
    std::ofstream(folder / "sub" / "On_Note5.wav") << "x";
    EXPECT_EQ(DeleteGeneratedResults(folder.string()), 4);
    for (const auto& name : generated) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::exists(folder / "sub" / "On_Note5.wav"));
    EXPECT_EQ(DeleteGeneratedResults((folder / "missing").string()), 0);  // no error
    fs::remove_all(folder);
}

// The release removes the results this facade wrote under generated names, and nothing else: a
// file that only looks generated, or a result the caller named so, stays.
TEST(TalmorFunctionsCleanUp, ReleaseRemovesOnlyTheResultsItWrote) {
    TempSettings settings;
    const fs::path folder = vb::ProgramFolder();
    // Makes sure this is the folder of the test program before files are created and deleted in
    // it.
    ASSERT_TRUE(fs::exists(folder / "voice_tests"));
    const fs::path lookalike = folder / "On_Note9137.wav", named = folder / "PsolaTrans9138.wav";
    std::ofstream(lookalike) << "x";
    const fs::path ours = GeneratedResultName("On_Note");  // the name the first run takes
    {
        const RecordingMsgBox boxes;
        // Destroyed at the end of this block, which is the release under test; the checks for
        // deleted files must come after it.
        TalmorFunctions t;
        t.InFileName(std::string(TEST_DATA_DIR) + "/speech-8k.wav");
        t.Q_P(0.9);
        ASSERT_FALSE(t.On_Note_old()) << ::testing::PrintToString(boxes.Prompts());
        // The result stays available while the facade lives.
        EXPECT_TRUE(fs::exists(ours));
        // The caller now chooses the name, so the second result is not the facade's to delete
        // although it looks generated.
        t.OutFileName(named.string());
        ASSERT_FALSE(t.On_Note_old()) << ::testing::PrintToString(boxes.Prompts());
    }
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(lookalike));
    EXPECT_TRUE(fs::exists(named));
    // Both survivors lie in the real program folder, which no fixture empties, so the test removes
    // them itself.
    fs::remove(lookalike);
    fs::remove(named);
}

}  // namespace
