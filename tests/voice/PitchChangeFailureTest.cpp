// A pitch change that stops leaves nothing behind: a write failing after the first block (or at the
// tail) removes the output, on memory and on real files; and a settings store that cannot be
// written does not stop a run, whose progress is advisory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MemoryWaveIO.h"
#include "RecordingProgressBar.h"
#include "TempSettings.h"
#include "audio/WavFile.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/PitchChangeRun.h"
#include "voice/TalmorFunctions.h"
#include "voice/WaveFileBlockIO.h"
#include "protocol/WindowStatus.h"

namespace fs = std::filesystem;

namespace {

// The WAV file layer, with the n-th block write failing as a full disk would.
class FailingFileIO : public WaveBlockIO {
public:
    explicit FailingFileIO(int failAt) : failAt_(failAt) {}
    WaveSourceInfo ReadHeader(const std::string& name) override { return files_.ReadHeader(name); }
    void ReadRange(const std::string& name, Array<double>& samples, int32_t first, int32_t last) override {
        files_.ReadRange(name, samples, first, last);
    }
    bool WriteBlock(const Array<int16_t>& block, int32_t rate, const std::string& name,
                    bool create) override {
        if (++writes_ == failAt_) {
            OutputBeforeFailure = fs::exists(name);
            return false;
        }
        return files_.WriteBlock(block, rate, name, create);
    }
    void RemoveOutput(const std::string& name) override { files_.RemoveOutput(name); }
    bool OutputBeforeFailure = false;

private:
    WaveFileIO files_;
    int failAt_;
    int writes_ = 0;
};

class PitchChangeFailure : public ::testing::Test {
protected:
    void SetUp() override {
        WindowStatus = WindowStatusRecord{2718, 10, 20, "Show", "Music", 0, 1, "MusicJob1"};
    }
    std::string Path(const std::string& name) const { return (settings_.Folder() / name).string(); }

    // A mono 16-bit sine at 22050 Hz of `frames` frames (a block is 31900 frames).
    std::string MakeSource(const std::string& name, int32_t frames) {
        Array<int16_t> block = Array<int16_t>::Vector(1, frames);
        block.Cells() = Sine16(440.0, 22050, frames);
        const std::string path = Path(name);
        EXPECT_TRUE(audio::WriteWave16(block, 22050, path));
        return path;
    }

    TempSettings settings_;
    RecordingMsgBox boxes_;
};

TEST_F(PitchChangeFailure, AFailedWriteRemovesTheOutputInMemory) {
    // 2 full blocks and a tail: writes 1..3; the first leaves nothing to remove but is removed too.
    for (int failAt : {1, 2, 3}) {
        MemoryWaveIO io(1, 22050, Sine16(440.0, 22050, 2 * 31900 + 5000));
        io.FailAtWrite = failAt;
        RecordingProgressBar bar;
        NoteProgress progress(bar);
        EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, progress), PitchChangeResult::WriteFailed) << failAt;
        EXPECT_EQ(io.Removals, 1) << failAt;
        EXPECT_TRUE(io.Output.empty()) << failAt;
    }
    MemoryWaveIO io(1, 22050, Sine16(440.0, 22050, 2 * 31900 + 5000));
    RecordingProgressBar bar;
    NoteProgress progress(bar);
    EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, progress), PitchChangeResult::Done);
    EXPECT_EQ(io.Removals, 0);
}

TEST_F(PitchChangeFailure, ARunTimeErrorEndsTheRunAsItsFailureWithOneMessage) {
    // 2 full blocks and a tail: reads 1..3. The first read fails before anything is written.
    for (int throwAt : {1, 2, 3}) {
        MemoryWaveIO io(1, 22050, Sine16(440.0, 22050, 2 * 31900 + 5000));
        io.ThrowAtRead = throwAt;
        RecordingProgressBar bar;
        std::string message;
        NoteProgress progress(bar);
        EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, progress, &message), PitchChangeResult::Failed) << throwAt;
        EXPECT_EQ(message, "The pitch change has stopped: Input past end of file.") << throwAt;
        EXPECT_EQ(io.Removals, throwAt == 1 ? 0 : 1) << throwAt;
        EXPECT_TRUE(io.Output.empty()) << throwAt;
    }
    EXPECT_EQ(boxes_.Count(), 0u);  // the caller shows the message
}

TEST_F(PitchChangeFailure, ASourceHoldingLessThanItDeclaresIsProcessedAndSaysSo) {
    MemoryWaveIO io(1, 22050, Sine16(440.0, 22050, 31900 + 500));
    io.Info.DeclaredFrames = 100000;
    RecordingProgressBar bar;
    std::string message;
    NoteProgress progress(bar);
    EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, progress, &message), PitchChangeResult::Done);
    EXPECT_EQ(message,
              "The file ends before its declared length: only the 32400 of 100000 sample frames that it holds "
              "were processed.");
    EXPECT_EQ(io.Output.size(), 32340u);
}

TEST_F(PitchChangeFailure, ASourceOfMoreBlocksThanTheCountHoldsIsRefused) {
    MemoryWaveIO io(1, 22050, Sine16(440.0, 22050, 1000), 8);
    RecordingProgressBar bar;
    std::string message;
    io.Info.Frames = 32767 * 31900 + 31899;  // the largest count of blocks
    EXPECT_EQ(PitchChangeRefusal(io.Info, 0.8), "");
    io.Info.Frames = 32768 * 31900;
    NoteProgress progress(bar);
    EXPECT_EQ(RunPitchChange(io, "in", "out", 0.8, progress, &message), PitchChangeResult::Refused);
    EXPECT_EQ(message, "Cannot change the pitch of this file: it is too long.");
    EXPECT_EQ(io.Reads + io.Writes, 0);
}

TEST_F(PitchChangeFailure, AFailedWriteRemovesThePartialFile) {
    const std::string in = MakeSource("in.wav", 2 * 31900 + 5000);
    for (int failAt : {2, 3}) {
        const std::string out = Path("out" + std::to_string(failAt) + ".wav");
        FailingFileIO io(failAt);
        RecordingProgressBar bar;
        NoteProgress progress(bar);
        EXPECT_EQ(RunPitchChange(io, in, out, 1.25, progress), PitchChangeResult::WriteFailed) << failAt;
        EXPECT_FALSE(io.OutputBeforeFailure) << failAt;  // the earlier blocks go to a new file of its own
        EXPECT_FALSE(fs::exists(out)) << failAt;
    }
    EXPECT_TRUE(fs::exists(in));
}

class UnwritableSettings : public PitchChangeFailure {
protected:
    void SetUp() override {
        PitchChangeFailure::SetUp();
        // A database under a plain file can be neither made nor opened, whoever runs the test.
        std::ofstream(Path("plain")) << "x";
        settings_.PointElsewhere(Path("plain") + "/settings.db");
    }
};

TEST_F(UnwritableSettings, TheRunStillCompletes) {
    EXPECT_THROW(WindowStatus.Store(), vb::VbError);  // the store does fail, and tells nobody
    EXPECT_EQ(boxes_.Count(), 0u);

    MemoryWaveIO io(2, 22050, Sine16(300.0, 22050, 2 * (2 * 31900 + 700)));
    RecordingProgressBar bar;
    NoteProgress progress(bar);
    EXPECT_EQ(RunPitchChange(io, "in", "out", 0.9, progress), PitchChangeResult::Done);
    EXPECT_EQ(io.Output.size(), static_cast<size_t>((2 * 31900 + 700) / 220 * 220 * 2));
    EXPECT_EQ(WindowStatus.Progress, 100);

    const std::string in = MakeSource("facade-in.wav", 31900 + 4400);
    TalmorFunctions facade;
    facade.InFileName(in);
    facade.OutFileName(Path("facade-out.wav"));
    facade.Q_P(0.75);
    RecordingProgressBar facadeBar;
    EXPECT_FALSE(facade.On_Note(facadeBar));
    Array<int16_t> written;
    ASSERT_TRUE(audio::ReadWaveInts(Path("facade-out.wav"), written));
    EXPECT_EQ(written.size(), static_cast<size_t>((31900 + 4400) / 220 * 220));
    EXPECT_EQ(boxes_.Count(), 0u);
}

}  // namespace
