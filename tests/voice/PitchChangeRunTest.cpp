// The block loop of the pitch change on an in-memory source: sizes per rate, the unit ratio as a
// delay, octaves up and down, stereo channels, progress and status sequences, the tail, and
// the refusals and write failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MemoryWaveIO.h"
#include "RecordingProgressBar.h"
#include "TempSettings.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/VbError.h"
#include "tests/support/ProcessState.h"
#include "voice/PitchChangeRun.h"
#include "voice/TalmorFunctions.h"
#include "protocol/WindowStatus.h"

namespace {

// Feeds generated samples held in memory through RunPitchChange and compares what comes out: the
// samples, the counts of reads, writes and removals, the progress reports and the stored status
// rows. A MemoryWaveIO stands at both ends of a run, as source and as sink, while a NoteProgress
// around a bar, or a RecordingSink in its place, takes the reports. The fixture refills the global
// WindowStatus and holds temporary settings, because runs through NoteProgress change the one and
// store rows in the other. The sizes test and the RecordingSink tests need neither and stand
// outside the fixture.
class PitchChangeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fifth field starts as "0" while the rows expected later read "Music" there, so those
        // rows also show that a run fills it in. The first field, 1312, is the key under which the
        // tests look the rows up.
        WindowStatus = WindowStatusRecord{1312, 3840, 2160, "Show", "0", 0, 1, "MusicJob0"};
    }
    TempSettings settings_;
};

TEST(PitchChangeSizes, PerRate) {
    struct Case {
        int32_t rate;
        int16_t N, b;
    };
    // The expected values fit rate * 220 / 22050 and rate * 5 / 22050, rounded to the nearest
    // whole number. 48000 gives 478.9, so N is 479, and 10.9, so b is 11. 11025 gives exactly 2.5
    // for b and expects 2, so a half goes to the even neighbour.
    for (const Case c : {Case{22050, 220, 5}, Case{44100, 440, 10}, Case{48000, 479, 11}, Case{11025, 110, 2},
                         Case{8000, 80, 2}, Case{32000, 319, 7}}) {
        const PitchChangeSizes s = PitchChangeSizesFor(c.rate, 1000000);
        EXPECT_EQ(s.N, c.N) << c.rate;
        EXPECT_EQ(s.b, c.b) << c.rate;
        EXPECT_EQ(s.L, 145 * c.N) << c.rate;
        // Only full blocks count in B, by whole division: at 22050 Hz a block is 145 * 220 = 31900
        // frames and 1000000 / 31900 gives 31. What remains is the tail.
        EXPECT_EQ(s.B, 1000000 / (145 * c.N)) << c.rate;
    }
    EXPECT_EQ(PitchChangeSizesFor(22050, 31900).L, 31900);
}

// 40000 frames make one block of 31900 and a tail of 8100, so the comparison runs across the seam
// between them: engine state lost between blocks would show as a break at that point.
TEST_F(PitchChangeRunTest, UnitRatioDelaysTheInputByNPlusOne) {
    const std::vector<int16_t> tone = Sine16(300.0, 22050, 40000, 0.9);
    MemoryWaveIO io(1, 22050, tone);
    vb::SilentProgressBar bar;
    NoteProgress progress(bar);
    ASSERT_EQ(RunPitchChange(io, "in", "out", 1.0, progress), PitchChangeResult::Done);
    // The tail keeps whole frames of N samples only: 40000 / 220 is 181, so 39820 samples come out
    // and the last 180 are dropped.
    ASSERT_EQ(io.Output.size(), 40000u / 220 * 220);
    // Indexes 0 to 220 are 221 samples, which is N + 1. From there on the input must come back bit
    // for bit, with no rounding allowed.
    for (int i = 0; i <= 220; ++i) ASSERT_EQ(io.Output[i], 0);
    for (size_t i = 221; i < io.Output.size(); ++i) ASSERT_EQ(io.Output[i], tone[i - 221]) << i;
}

TEST_F(PitchChangeRunTest, OctavesMoveTheFrequencyAndKeepTheDuration) {
    struct Case {
        int32_t rate;
        double Q_P;
        double hz;
    };
    // Q_P scales the period, so the expected frequency is hz / Q_P: 300 Hz at 0.5 becomes 600 Hz,
    // and 600 Hz at 2.0 becomes 300 Hz.
    for (const Case c : {Case{22050, 0.5, 300.0}, Case{22050, 2.0, 600.0}, Case{44100, 0.5, 440.0},
                         Case{44100, 2.0, 440.0}, Case{48000, 0.89, 500.0}, Case{44100, 1.5, 700.0}}) {
        // The odd 123 frames keep the length from being a multiple of N. At 22050 Hz, 66273 frames
        // give 301 whole frames of 220, or 66220 samples.
        const int32_t frames = c.rate * 3 + 123;
        MemoryWaveIO io(1, c.rate, Sine16(c.hz, c.rate, frames));
        vb::SilentProgressBar bar;
        NoteProgress progress(bar);
        ASSERT_EQ(RunPitchChange(io, "in", "out", c.Q_P, progress), PitchChangeResult::Done);
        const int32_t N = PitchChangeSizesFor(c.rate, frames).N;
        ASSERT_EQ(io.Output.size(), static_cast<size_t>(frames / N * N));
        const std::vector<double> y = Channel(io.Output, 1, 0);
        // A quarter of a second is left out at each end, so that the silence at the start does not
        // disturb the measurement. The tolerance of 5 cents is about 1.7 Hz at 600 Hz.
        const double f = MeasuredFrequency(y, c.rate, c.rate / 4, y.size() - c.rate / 4);
        EXPECT_NEAR(Cents(f, c.hz / c.Q_P), 0.0, 5.0) << c.rate << " Q_P " << c.Q_P << " measured " << f;
        EXPECT_EQ(io.WrittenRate, c.rate);
    }
}

TEST_F(PitchChangeRunTest, StereoChannelsKeepTheirOwnSamplesAndShareTheAlignment) {
    // The two channels take one alignment decision per frame but keep their own samples: a
    // silent channel leaves the other exactly as it would be alone and stays silent, and two equal
    // channels both come out exactly as the mono result.
    const int32_t rate = 22050, frames = 70000;
    const std::vector<int16_t> left = Sine16(330.0, rate, frames), right = Sine16(517.0, rate, frames, 0.3);
    std::vector<int16_t> stereo, silentRight, equal;
    for (int32_t i = 0; i < frames; ++i) {
        // Samples are interleaved, left before right within each frame, the order in which Channel
        // later takes them apart.
        stereo.insert(stereo.end(), {left[i], right[i]});
        silentRight.insert(silentRight.end(), {left[i], 0});
        equal.insert(equal.end(), {left[i], left[i]});
    }
    for (double Q_P : {0.5, 1.3, 2.0}) {
        MemoryWaveIO both(2, rate, stereo), leftOnly(2, rate, silentRight), same(2, rate, equal), monoL(1, rate, left);
        vb::SilentProgressBar bar;
        // The bar is shared but the NoteProgress is new for each run, since each run reports from
        // zero again.
        for (MemoryWaveIO* io : {&both, &leftOnly, &same, &monoL}) {
            NoteProgress progress(bar);
            ASSERT_EQ(RunPitchChange(*io, "in", "out", Q_P, progress), PitchChangeResult::Done);
        }
        EXPECT_EQ(both.WrittenChannels, 2);
        // Only the size is compared for two different tones: the right channel has a say in the
        // shared alignment, so the left one need not equal its mono result here.
        EXPECT_EQ(both.Output.size(), 2 * monoL.Output.size());
        EXPECT_EQ(Channel(leftOnly.Output, 2, 0), Channel(monoL.Output, 1, 0));
        for (double v : Channel(leftOnly.Output, 2, 1)) ASSERT_EQ(v, 0.0);
        EXPECT_EQ(Channel(same.Output, 2, 0), Channel(monoL.Output, 1, 0));
        EXPECT_EQ(Channel(same.Output, 2, 1), Channel(monoL.Output, 1, 0));
    }
}

TEST_F(PitchChangeRunTest, ProgressAndStatusPerBlock) {
    struct Case {
        int16_t B;
        int32_t extra;  // frames after the full blocks
        std::vector<std::string> progress;
    };
    // Percentages are k / (B + 1), with halves going to the even number: with 7 blocks, 1/8 is
    // 12.5 and stored as 12, while 3/8 is 37.5 and stored as 38. The step after the last block is
    // counted even when there is no tail to write.
    const Case cases[] = {
        {3, 1000, {"25", "50", "75", "100"}},
        {7, 5, {"12", "25", "38", "50", "62", "75", "88", "100"}},
        {2, 0, {"33", "67", "100"}},  // an exact multiple of the block: no tail is written
        {0, 5000, {"100"}},           // shorter than one block: the tail creates the file
    };
    for (const Case& c : cases) {
        // This hides nothing of the fixture's own settings_; without it the rows of earlier cases
        // would pile up under the same key and the comparison of whole lists would fail.
        TempSettings settings;  // a fresh log per case
        const int32_t L = 145 * 80;
        const int32_t frames = c.B * L + c.extra;
        MemoryWaveIO io(1, 8000, Sine16(200.0, 8000, frames));
        RecordingProgressBar bar;
        int events = 0;
        {
            // The counting handler lives only within these braces, so just the events of the run
            // itself are counted.
            const testsupport::Replaced<vb::DoEventsHandler> counting(vb::SetDoEventsHandler,
                                                                      [&events] { ++events; });
            NoteProgress progress(bar);
            ASSERT_EQ(RunPitchChange(io, "in", "out", 0.89, progress), PitchChangeResult::Done);
        }

        std::vector<std::string> expectedBar = {"Value=0", "Min=0", "Max=" + std::to_string(c.B + 1)};
        for (int k = 1; k <= c.B; ++k) expectedBar.push_back("Value=" + std::to_string(k));
        expectedBar.push_back("Value=" + std::to_string(c.B + 1));
        EXPECT_EQ(bar.Writes, expectedBar) << "B = " << c.B;
        // One DoEvents goes with each report, from 0 to B + 1 blocks done, which makes B + 2. The
        // stored rows are one fewer, because the report of 0 stores none.
        EXPECT_EQ(events, c.B + 2);

        std::vector<std::string> expectedStatus;
        for (const std::string& p : c.progress) expectedStatus.push_back("1312\\3840\\2160\\Show\\Music\\0\\" + p + "\\MusicJob0");
        EXPECT_EQ(settings.Stored("1312"), expectedStatus) << "B = " << c.B;

        EXPECT_EQ(io.Creates, 1);
        // A tail shorter than one frame of 80 samples is not written: 5 extra frames add no write,
        // while 1000 add one of 960 samples.
        EXPECT_EQ(io.Writes, c.B + (c.extra >= 80 ? 1 : 0));
        EXPECT_EQ(io.Output.size(), static_cast<size_t>(frames / 80 * 80));
        // The tail is read even when it turns out to be empty, so 2 exact blocks still take 3
        // reads.
        EXPECT_EQ(io.Reads, c.B + 1);
    }
}

TEST_F(PitchChangeRunTest, RefusesWhatItCannotHandleBeforeAnyOutput) {
    struct Case {
        const char* what;
        int16_t channels;
        int32_t rate;
        int16_t bits;
        int32_t frames;
        double Q_P;
        bool valid;
        const char* message;
    };
    // Each row breaks one condition, and the message shows which check answers. A rate of 0 gets
    // the header message although Valid is true, so that check comes before the one for low rates.
    // The lower limit 2205 is itself refused, and so is the ratio 3, while 0.5 is accepted further
    // down.
    const Case cases[] = {
        {"no header", 1, 22050, 16, 5000, 1.0, false,
         "Cannot change the pitch of this file: it has no readable WAV header."},
        {"rate 2205", 1, 2205, 16, 5000, 1.0, true,
         "Cannot change the pitch of this file: its sample rate must be above 2205 Hz."},
        {"rate 0", 1, 0, 16, 5000, 1.0, true,
         "Cannot change the pitch of this file: it has no readable WAV header."},
        {"huge rate", 1, 900000, 16, 50000, 1.0, true,
         "Cannot change the pitch of this file: its sample rate is too high."},
        {"3 channels", 3, 22050, 16, 5000, 1.0, true,
         "Cannot change the pitch of this file: only one or two channels can be processed."},
        {"24 bits", 2, 22050, 24, 5000, 1.0, true,
         "Cannot change the pitch of this file: it holds 24-bit samples; only 8- or 16-bit PCM samples can "
         "be processed."},
        {"short", 1, 22050, 16, 219, 1.0, true,
         "Cannot change the pitch of this file: it is shorter than one frame (220 samples)."},
        {"Q_P 0.4", 1, 22050, 16, 5000, 0.4, true,
         "Cannot change the pitch by the period ratio 0.4: the ratio must lie between 0.5 and 3."},
        {"Q_P 3", 1, 22050, 16, 5000, 3.0, true,
         "Cannot change the pitch by the period ratio 3: the ratio must lie between 0.5 and 3."},
        {"Q_P -1", 1, 22050, 16, 5000, -1.0, true,
         "Cannot change the pitch by the period ratio -1: the ratio must lie between 0.5 and 3."},
        // At 12000 Hz the frame is 120 samples: Q_P 3 gives a hop of exactly a third of it.
        {"Q_P 3 at 12000", 1, 12000, 16, 5000, 3.0, true,
         "Cannot change the pitch by the period ratio 3: the ratio must lie between 0.5 and 3."},
    };
    for (const Case& c : cases) {
        MemoryWaveIO io(c.channels, c.rate, std::vector<int16_t>(static_cast<size_t>(c.frames) * c.channels), c.bits);
        io.Info.Valid = c.valid;
        RecordingProgressBar bar;
        std::string why;
        NoteProgress progress(bar);
        EXPECT_EQ(RunPitchChange(io, "in", "out", c.Q_P, progress, &why), PitchChangeResult::Refused) << c.what;
        EXPECT_EQ(why, c.message) << c.what;
        EXPECT_EQ(io.Reads + io.Writes, 0) << c.what;
        // Not even the opening Value=0 reaches the bar, so a refusal comes before the first
        // report.
        EXPECT_TRUE(bar.Writes.empty()) << c.what;
    }
    EXPECT_TRUE(settings_.Stored("1312").empty());
    // The ends of the range are accepted: one frame of input, Q_P 0.5 and just under 3.
    // At 12000 Hz (frames of 120) Q_P 2.95 gives a hop of 41, the least the engine takes.
    struct Accepted {
        int32_t rate, frame;
        double Q_P;
    };
    // The hop must be more than a third of the frame. 220 / 2.99 rounds to 74, and 3 * 74 = 222
    // exceeds 220; likewise 3 * 41 = 123 exceeds 120. With a single frame there is no full block,
    // so the tail path does all the work.
    for (const Accepted a : {Accepted{22050, 220, 0.5}, Accepted{22050, 220, 2.99}, Accepted{12000, 120, 2.95},
                             Accepted{12000, 120, 0.5}}) {
        MemoryWaveIO io(1, a.rate, std::vector<int16_t>(static_cast<size_t>(a.frame)));
        vb::SilentProgressBar bar;
        NoteProgress progress(bar);
        EXPECT_EQ(RunPitchChange(io, "in", "out", a.Q_P, progress), PitchChangeResult::Done) << a.rate << " " << a.Q_P;
        EXPECT_EQ(io.Output.size(), static_cast<size_t>(a.frame));
    }
}

TEST_F(PitchChangeRunTest, StopsAtTheFirstFailedWrite) {
    // The source has 3 full blocks and a tail of 500 frames, so write 4 is the tail; 1 and 2 fail
    // on the first block and on a later one.
    for (int failAt : {1, 2, 4}) {
        TempSettings settings;
        const int32_t L = 145 * 80;
        MemoryWaveIO io(2, 8000, std::vector<int16_t>(static_cast<size_t>(3 * L + 500) * 2, 100));
        io.FailAtWrite = failAt;
        RecordingProgressBar bar;
        NoteProgress progress(bar);
        EXPECT_EQ(RunPitchChange(io, "in", "out", 0.7, progress), PitchChangeResult::WriteFailed) << failAt;
        EXPECT_EQ(io.Writes, failAt);
        // Each block is read just before it is written, so equal counts show that nothing more is
        // read once a write has failed.
        EXPECT_EQ(io.Reads, failAt);
        EXPECT_EQ(bar.Value(), failAt - 1);  // the failed block does not step the bar
        const std::vector<std::string> stored = settings.Stored("1312");
        EXPECT_EQ(stored.size(), static_cast<size_t>(failAt - 1));
        // The backslashes on both sides match 100 as a whole field. Even when only the tail fails,
        // the rows end at 75 and never claim a finished run.
        for (const std::string& s : stored) EXPECT_EQ(s.find("\\100\\"), std::string::npos);
    }
}

// A sink that records every report and answers Stop at the report of `stopAt` blocks done.
class RecordingSink : public ProgressSink {
public:
    // Counts of blocks done start at 0, so the default of -1 matches no report and the sink lets
    // the run go on to its end.
    explicit RecordingSink(int64_t stopAt = -1) : stopAt_(stopAt) {}
    ProgressAnswer Progress(int64_t done, int64_t total) override {
        // The report is recorded before the answer is chosen, so the one that brings the Stop is
        // in the list as well.
        Reports.push_back(std::to_string(done) + "/" + std::to_string(total));
        return done == stopAt_ ? ProgressAnswer::Stop : ProgressAnswer::Continue;
    }
    std::vector<std::string> Reports;

private:
    int64_t stopAt_;
};

TEST(PitchChangeProgress, BlocksDoneOfBlocksInAll) {
    const int32_t L = 145 * 80;
    struct Case {
        const char* what;
        int32_t frames;
        int failAt;
        PitchChangeResult result;
        std::vector<std::string> reports;
    };
    // A failAt of 0 means no failure, since writes are numbered from 1. The total is the full
    // blocks plus one, tail or not: 2 exact blocks report up to 3/3. A failed write gets no report
    // of its own, so the list ends at the last block that was written.
    const Case cases[] = {
        {"3 blocks and a tail", 3 * L + 500, 0, PitchChangeResult::Done, {"0/4", "1/4", "2/4", "3/4", "4/4"}},
        {"2 blocks, no tail", 2 * L, 0, PitchChangeResult::Done, {"0/3", "1/3", "2/3", "3/3"}},
        {"a tail only", 500, 0, PitchChangeResult::Done, {"0/1", "1/1"}},
        {"the second block unwritten", 3 * L + 500, 2, PitchChangeResult::WriteFailed, {"0/4", "1/4"}},
        {"the tail unwritten", L + 500, 2, PitchChangeResult::WriteFailed, {"0/2", "1/2"}},
    };
    for (const Case& c : cases) {
        MemoryWaveIO io(1, 8000, std::vector<int16_t>(static_cast<size_t>(c.frames), 7));
        io.FailAtWrite = c.failAt;
        RecordingSink sink;
        EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, sink), c.result) << c.what;
        EXPECT_EQ(sink.Reports, c.reports) << c.what;
    }
}

TEST(PitchChangeProgress, StopEndsTheRunAndLeavesNoOutput) {
    const int32_t L = 145 * 80;
    for (int64_t stopAt : {0, 1, 2}) {
        MemoryWaveIO io(2, 8000, std::vector<int16_t>(static_cast<size_t>(3 * L + 500) * 2, 7));
        RecordingSink sink(stopAt);
        // The starting text shows that a stopped run clears the message instead of leaving the
        // caller's old one.
        std::string message = "unchanged";
        EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, sink, &message), PitchChangeResult::Stopped) << stopAt;
        EXPECT_EQ(message, "") << stopAt;
        EXPECT_EQ(sink.Reports.size(), static_cast<size_t>(stopAt + 1)) << stopAt;
        EXPECT_EQ(io.Reads, stopAt) << stopAt;  // nothing is read after the answer
        // A Stop at report 0 comes before the first write, so there is no output to remove; later
        // ones find blocks already written and remove them once.
        EXPECT_EQ(io.Removals, stopAt == 0 ? 0 : 1) << stopAt;
        EXPECT_TRUE(io.Output.empty()) << stopAt;
    }
    // A Stop after the last block changes nothing.
    MemoryWaveIO io(1, 8000, std::vector<int16_t>(static_cast<size_t>(L + 500), 7));
    // One block and a tail make a total of 2, so this Stop answers the closing report 2/2, when
    // the output is complete: 12100 frames give 151 * 80 = 12080 samples, which are kept.
    RecordingSink sink(2);
    EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, sink), PitchChangeResult::Done);
    EXPECT_EQ(io.Output.size(), static_cast<size_t>((L + 500) / 80 * 80));
    EXPECT_EQ(io.Removals, 0);
}

}  // namespace
