// The earlier whole-file pitch change: pitch and duration on a synthetic voice, the source's sample
// width, the fixed progress values on the main window's bar, in NotePersent and in the status
// record, the cut of two channels to the shorter one, the generated result name, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MeasuredPeriod.h"
#include "RecordingProgressBar.h"
#include "SynthesisFixtures.h"
#include "SyntheticVoice.h"
#include "TempSettings.h"
#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "protocol/WindowStatus.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/WavBytes.h"
#include "voice/TalmorFunctions.h"
#include "voice/synthesis/SynthesisVectors.h"
#include "voice/transform/SolaStretch.h"

namespace fs = std::filesystem;

namespace {

// A bar that keeps its value within 0..100, as a bar of that range shows it.
class ClampingBar : public RecordingProgressBar {
public:
    // Only the reading is capped: a bar set to 115 reads back as 100. This override hides the
    // other overloads of Value in the base, so the using-declaration below is needed to keep the
    // setter callable.
    int32_t Value() const override { return std::min(RecordingProgressBar::Value(), 100); }
    using RecordingProgressBar::Value;
};

class OnNoteOldTest : public ::testing::Test {
protected:
    // 5151 is the window number under which StoredProgress later looks up the records. The bar
    // that was installed before is kept so that TearDown can put it back.
    void SetUp() override {
        WindowStatus = WindowStatusRecord{5151, 0, 0, "Show", "0", 0, 0, "MusicJob1"};
        previousBar_ = SetMainWindowBar(&bar_);
    }
    // The bar is reached through a global setting, and bar_ ends with the fixture, so leaving it
    // installed would hand later tests a dangling pointer. This also covers a test that installed
    // a bar of its own.
    void TearDown() override { SetMainWindowBar(previousBar_); }

    std::string Path(const std::string& name) const { return (settings_.Folder() / name).string(); }

    // The first channel is always a steady voice at 150 Hz, so its period is rate / 150, or 147
    // samples at 22050. A failed write is recorded by EXPECT and the path is still returned.
    std::string VoiceFile(const std::string& name, double seconds, int32_t rate, int channels = 1,
                          const std::vector<double>& second = {}) {
        const std::vector<double> x = synthvoice::Synthesize(synthvoice::LowVoice(synthvoice::Steady(150), seconds, rate));
        const std::string path = Path(name);
        EXPECT_TRUE(synthvoice::WriteWav(path, x, rate, channels, second));
        return path;
    }

    // The Progress fields stored for the editor's window, in order.
    std::vector<int32_t> StoredProgress() const {
        std::vector<int32_t> p;
        // A text that doesn't parse fails the test but is left out of the result, so a list
        // compared afterwards can also come out short.
        for (const std::string& text : settings_.Stored("5151")) {
            const auto record = ParseWindowStatus(text);
            EXPECT_TRUE(record.has_value()) << text;
            if (record) {
                EXPECT_EQ(record->Kind, "Music");
                p.push_back(record->Progress);
            }
        }
        return p;
    }

    std::vector<int32_t> BarValues(const RecordingProgressBar& bar) const {
        std::vector<int32_t> v;
        for (const std::string& w : bar.Writes)
            if (w.rfind("Value=", 0) == 0) v.push_back(static_cast<int32_t>(std::strtol(w.c_str() + 6, nullptr, 10)));
        return v;
    }

    TempSettings settings_;
    RecordingMsgBox boxes_;
    RecordingProgressBar bar_;
    vb::ProgressBar* previousBar_ = nullptr;
};

TEST_F(OnNoteOldTest, MovesThePitchByTheFactorAndKeepsTheDuration) {
    struct Case {
        const char* name;
        int32_t rate;
        double Q_P;
    };
    // The factor multiplies the period, so a value below 1 raises the pitch: 0.8 turns 147 samples
    // into 117.6 (150 Hz to 187.5 Hz), while 1.25 gives 183.75 samples (120 Hz).
    for (const Case c : {Case{"up a major third at 22050", 22050, 0.8}, Case{"down at 22050", 22050, 1.25},
                         Case{"up at 44100", 44100, 0.8}}) {
        const std::string in = VoiceFile("in.wav", 1.5, c.rate), out = Path("out.wav");
        TalmorFunctions t;
        t.InFileName(in);
        t.OutFileName(out);
        t.Q_P(c.Q_P);
        // On_Note_old returns true on failure, so false is the good result throughout these tests.
        ASSERT_FALSE(t.On_Note_old()) << c.name;
        EXPECT_EQ(boxes_.Count(), 0u) << c.name;
        const audio::WavReadResult r = audio::wavread_matrix(out);
        ASSERT_EQ(r.bits, 16) << c.name;
        EXPECT_EQ(r.SampleRate, c.rate) << c.name;
        const std::vector<double> y(r.samples->Cells().begin(), r.samples->Cells().end());
        // 220 samples at 22050, scaled to the rate: 440 at 44100. The length may differ from the
        // source's by two such stretches, for example 33075 samples give or take 440.
        const int32_t N = static_cast<int32_t>(std::nearbyint(c.rate * 220.0 / 22050));
        EXPECT_NEAR(double(y.size()), 1.5 * c.rate, 2.0 * N) << c.name;
        const double period = c.rate / 150.0 * c.Q_P;
        // Measuring starts a third of the way in, away from the edges, over 50 ms. For an expected
        // 117.6 the lags run from 82 to 152: half and double the period are excluded, but the
        // unchanged 147 is inside, so a voice that was not moved is measured as such and fails the
        // 2% limit.
        const double measured = MeasuredPeriod(y, y.size() / 3, size_t(c.rate * 0.05), int(period * 0.7),
                                               int(period * 1.3));
        EXPECT_NEAR(measured, period, period * 0.02) << c.name;
    }
}

TEST_F(OnNoteOldTest, ARatioOfZeroIsOneAndWrittenBack) {
    const std::string in = VoiceFile("in.wav", 0.5, 22050);
    // Q_P is deliberately not set here; the run has to replace the unset ratio, and the getter
    // shows the replacement.
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(Path("out.wav"));
    ASSERT_FALSE(t.On_Note_old());
    EXPECT_EQ(t.Q_P(), 1.0);
}

TEST_F(OnNoteOldTest, WritesAtTheSourcesSampleWidth) {
    for (int16_t bits : {int16_t{8}, int16_t{16}, int16_t{32}}) {
        // A 200 Hz tone in a PCM file of the given width, written byte by byte.
        const int32_t rate = 11025, frames = 11025;
        const int bytes = bits / 8;
        wavbytes::Bytes data = wavbytes::Header44(1, 1, rate, bits, frames * bytes);
        for (int32_t i = 0; i < frames; ++i) {
            const double s = 0.4 * std::sin(2 * 3.141592653589793 * 200 * i / rate);
            // 8-bit PCM is unsigned with silence at 128, so a peak of 0.4 becomes 179; the wider
            // formats are signed and centred on 0, where the same peak is 13107 in 16 bits.
            const int64_t code = bits == 8 ? std::lround(s * 128 + 128) : std::llround(s * (bits == 16 ? 32767 : 2147483647.0));
            // WAV data is little-endian, so the lowest byte goes first; the cast keeps just the
            // low eight bits of each shifted value, which also gives the right bytes for negative
            // codes.
            for (int k = 0; k < bytes; ++k) data.push_back(static_cast<uint8_t>(code >> (8 * k)));
        }
        const std::string in = Path("w" + std::to_string(bits) + ".wav"), out = Path("o.wav");
        wavbytes::WriteBytes(in, data);
        TalmorFunctions t;
        t.InFileName(in);
        t.OutFileName(out);
        t.Q_P(0.9);
        ASSERT_FALSE(t.On_Note_old()) << bits;
        EXPECT_EQ(audio::wavread_matrix(out).BitsPerSample, bits);
    }
}

TEST_F(OnNoteOldTest, OneChannelProgress) {
    const std::string in = VoiceFile("in.wav", 1.0, 22050);
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(Path("out.wav"));
    t.Q_P(0.9);
    ASSERT_FALSE(t.On_Note_old());
    EXPECT_EQ(t.NotePersent(), 117);
    EXPECT_EQ(StoredProgress(), (std::vector<int32_t>{25, 75, 97, 100}));
    // Inside the stretch the bar shows NotePersent + 2, rising, at most 102; then 115, which
    // stays since it is not below 105.
    const std::vector<int32_t> values = BarValues(bar_);
    // The checks below read the last value and the one before it, so a shorter list must stop the
    // test here.
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.back(), 115);
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        EXPECT_LE(values[i], 102) << i;
        if (i > 0) {
            EXPECT_GT(values[i], values[i - 1]) << i;
        }
    }
    // The value just before the final 115 shows that the stretch carried the bar nearly to its end
    // rather than jumping there.
    EXPECT_GE(values[values.size() - 2], 90);
}

TEST_F(OnNoteOldTest, TwoChannelProgressAndTheShorterChannelsLength) {
    const std::vector<double> other =
        synthvoice::Synthesize(synthvoice::HighVoice(synthvoice::Steady(230), 1.0, 22050));
    const std::string in = VoiceFile("in.wav", 1.0, 22050, 2, other);
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(Path("out.wav"));
    t.Q_P(0.85);
    ASSERT_FALSE(t.On_Note_old());
    EXPECT_EQ(t.NotePersent(), 117);
    // The stored progress isn't monotonic with two channels: it falls from 75 back to 41, so the
    // exact order is compared.
    EXPECT_EQ(StoredProgress(), (std::vector<int32_t>{25, 75, 41, 96, 98, 100}));
    const std::vector<int32_t> values = BarValues(bar_);
    // 57 is the mark between the channels: the values before it belong to the first, those after
    // it to the second, and the last two are checked separately.
    const auto at57 = std::find(values.begin(), values.end(), 57);
    ASSERT_NE(at57, values.end());
    for (auto it = values.begin(); it != at57; ++it) EXPECT_LE(*it, 52);         // channel 1: half scale
    for (auto it = at57 + 1; it != values.end() - 2; ++it) EXPECT_GT(*it, 57);   // channel 2 above 55
    EXPECT_EQ(values[values.size() - 2], 112);
    EXPECT_EQ(values.back(), 116);

    // Each channel as the operation processes it alone; the file has the shorter length, and each
    // of its channels is its own source channel's result (the two voices differ in pitch).
    const audio::WavReadResult source = audio::wavread_matrix(in);
    // Starts at the largest value so that the first channel's length always replaces it.
    size_t shorter = SIZE_MAX;
    std::vector<std::vector<double>> alone;
    for (int c = 0; c < 2; ++c) {
        // The samples lie channel after channel, size1 frames each, so channel c begins at c *
        // size1. CopiedRow turns that stretch into a row, which is why the result's length is read
        // from size2 below.
        const auto from = source.samples->Cells().begin() + c * source.samples->size1;
        const auto row = CopiedRow(std::vector<double>(from, from + source.samples->size1));
        const auto y = SolaStretch(*row, 1 / 0.85, 220, 147, 5)->Compression_ExpansionPrec(0.85);
        shorter = std::min(shorter, static_cast<size_t>(y->size2));
        alone.emplace_back(y->Cells().begin(), y->Cells().end());
    }
    const audio::WavReadResult r = audio::wavread_matrix(Path("out.wav"));
    ASSERT_EQ(r.Channels, 2);
    // The loop below indexes the file's cells by this length, so a mismatch has to end the test
    // first.
    ASSERT_EQ(static_cast<size_t>(r.samples->size1), shorter);
    for (size_t c = 0; c < 2; ++c) {
        const auto from = r.samples->Cells().begin() + static_cast<std::ptrdiff_t>(c * shorter);
        for (size_t k = 0; k < shorter; ++k) {
            // One 16-bit step is allowed, because the file holds rounded samples while the
            // separate results are unrounded Doubles.
            ASSERT_NEAR(from[static_cast<std::ptrdiff_t>(k)], alone[c][k], 1.0 / 32768) << "channel " << c + 1 << ", sample " << k;
        }
    }
}

TEST_F(OnNoteOldTest, TheBarEndsAt119OnlyWhenItShowedLessThan105) {
    ClampingBar clamped;
    // The returned pointer is bar_, which is already the fixture's own; previousBar_ stays
    // untouched, so TearDown still restores the bar from before the test.
    SetMainWindowBar(&clamped);
    const std::string in = VoiceFile("in.wav", 0.5, 22050);
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(Path("out.wav"));
    t.Q_P(0.9);
    ASSERT_FALSE(t.On_Note_old());
    // The 115 reads back as 100 through the capped bar, which is below 105, so one more write of
    // 119 follows. The plain bar reads 115 and gets none.
    EXPECT_EQ(BarValues(clamped).back(), 119);
}

TEST_F(OnNoteOldTest, AnEmptyOutputNameTakesTheNextFreeNumberAndIsNotStored) {
    const std::string in = VoiceFile("in.wav", 0.3, 22050);
    synthfix::ExpectThirdGeneratedName("On_Note", [&] {
        auto t = std::make_unique<TalmorFunctions>();
        t->InFileName(in);
        t->Q_P(0.9);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
        // lambda must return the object.
        EXPECT_FALSE(t->On_Note_old());
        EXPECT_EQ(t->OutFileName(), "");
        return t;
    });
}

TEST_F(OnNoteOldTest, RefusesWithOneMessageAndNoFile) {
    const std::string voice = VoiceFile("voice.wav", 0.3, 22050);
    const std::string garbage = Path("garbage.wav");
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before any case reads it.
    std::ofstream(garbage) << "not a wave file at all, just text";
    const std::string threeChannels = Path("three.wav");
    {
        // The header announces 4000 frames of three 16-bit channels, 24000 bytes, and the resize
        // adds exactly that many zeros, so the channel count is the only thing to refuse.
        wavbytes::Bytes data = wavbytes::Header44(1, 3, 22050, 16, 3 * 2 * 4000);
        data.resize(data.size() + 3 * 2 * 4000, 0);
        wavbytes::WriteBytes(threeChannels, data);
    }
    const std::string tiny = Path("tiny.wav");
    // 200 samples are fewer than the 221 of one frame at this rate.
    ASSERT_TRUE(synthvoice::WriteWav(tiny, std::vector<double>(200, 0.1), 22050));
    const std::string slow = Path("slow.wav");
    // 4000 samples are plenty, so that the rate of 2000 Hz is what gets refused and not the
    // length.
    ASSERT_TRUE(synthvoice::WriteWav(slow, std::vector<double>(4000, 0.1), 2000));

    struct Case {
        const char* name;
        std::string in;
        double Q_P;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no file name", "", 1.0, "For Analysing need Filename or Sound as clsmatrix"},
        {"a missing file", Path("missing.wav"), 1.0, "For Analysing need Filename or Sound as clsmatrix"},
        {"not a wave file", garbage, 1.0,
         "Cannot change the pitch of this file: it is not a PCM WAV file that can be read."},
        {"three channels", threeChannels, 1.0,
         "Cannot change the pitch of this file: only one or two channels can be processed."},
        {"shorter than a frame", tiny, 1.0,
         "Cannot change the pitch of this file: it is shorter than one frame (221 samples)."},
        {"a rate too low", slow, 1.0, "Cannot change the pitch of this file: its sample rate must be above 2205 Hz."},
        {"a negative ratio", voice, -1.0,
         "Cannot change the pitch by the period ratio -1: the ratio must lie between 0.125 and 8."},
        {"a ratio too large", voice, 9.0,
         "Cannot change the pitch by the period ratio 9: the ratio must lie between 0.125 and 8."},
    };
    for (const auto& c : cases) {
        // The message box recorder is shared by all cases; without clearing it the count of one
        // would hold only for the first.
        boxes_.Clear();
        const std::string out = Path("refused.wav");
        TalmorFunctions t;
        t.InFileName(c.in);
        t.OutFileName(out);
        t.Q_P(c.Q_P);
        EXPECT_TRUE(t.On_Note_old()) << c.name;
        // Shown()[0] is read next, so an empty list must stop the test here.
        ASSERT_EQ(boxes_.Count(), 1u) << c.name;
        EXPECT_EQ(boxes_.Shown()[0].Prompt, c.message) << c.name;
        EXPECT_EQ(boxes_.Shown()[0].Title, "Analysing") << c.name;
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
}

TEST_F(OnNoteOldTest, AFailedWriteIsReportedAndLeavesNoFile) {
    const std::string in = VoiceFile("in.wav", 0.3, 22050);
    // The folder is never created, so the output can't be opened, while the input and the ratio
    // are valid; the failure therefore comes from writing and not from a refusal.
    const std::string out = Path("no-such-folder/out.wav");
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(out);
    t.Q_P(0.9);
    EXPECT_TRUE(t.On_Note_old());
    EXPECT_EQ(boxes_.Count(), 1u);
    EXPECT_FALSE(fs::exists(out));
    // 117 is what NotePersent holds after a successful run, so a failed one must not reach it.
    EXPECT_NE(t.NotePersent(), 117);
}

}  // namespace
