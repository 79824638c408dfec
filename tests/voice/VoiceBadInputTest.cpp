// Every row of the table of unusual and damaged inputs through the voice operations, on real
// files: the pitch and linear-prediction analyses of the source, the analysis of the target, both
// transformations and the imitation. Each row gives a result without a message, or one message
// (ending in the reason the row names, where it names one) and no file left behind; the input is
// never touched; rows that name another row as their equal give the same transformation. Sources
// longer than the operations take, or larger than the memory the process can get, are refused by
// every operation before it writes anything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FacadeInspector.h"
#include "SyntheticVoice.h"
#include "TempSettings.h"
#include "audio/WavHeader.h"
#include "tests/support/BadWavInputs.h"
#include "platform/runtime/MsgBox.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/VoiceSource.h"

namespace fs = std::filesystem;

namespace {

wavbytes::Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return wavbytes::Bytes(std::istreambuf_iterator<char>(f), {});
}

enum class Operation { PitchAnalysis, LpcAnalysis, TargetAnalysis, Psola, LpcTransform, Imitation };

struct OperationRow {
    Operation operation;
    const char* name;
    bool writes;
};

const OperationRow kOperations[] = {
    {Operation::PitchAnalysis, "pitch analysis", false},
    {Operation::LpcAnalysis, "linear-prediction analysis", false},
    {Operation::TargetAnalysis, "target analysis", false},
    {Operation::Psola, "pitch-synchronous transformation", true},
    {Operation::LpcTransform, "linear-prediction transformation", true},
    {Operation::Imitation, "voice imitation", true},
};

// Runs one operation on `in` (the source, or the target for the target analysis) with a fresh
// facade; true when it was done.
bool RunOperation(Operation op, const std::string& in, const std::string& out, const std::string& target) {
    PlainFacadeWindow window;
    TalmorFunctions t;
    t.InFileName(in);
    t.OutFileName(out);
    t.Q_P(0.8);
    t.Q_VT(1);
    switch (op) {
        case Operation::PitchAnalysis:
            t.PitchAnalysis(window);
            return TalmorFunctionsInspector::AnalysisFailed(t) == 0;
        case Operation::LpcAnalysis:
            return !t.LPCAnalysis(window);
        case Operation::TargetAnalysis:
            t.InFileName({});
            t.TargetFileName(in);
            return !t.TargetLPCAnal(window);
        case Operation::Psola:
            return t.PsolaTransform(window) == 0;
        case Operation::LpcTransform:
            return !t.LPCTransform(window);
        case Operation::Imitation:
            t.Q_P(0);
            t.Q_VT(0);
            t.TargetFileName(target);
            return !t.Synthesize(window);
    }
    return false;
}

TEST(VoiceBadInput, EveryRowOfTheTableThroughEveryVoiceOperation) {
    TempSettings settings;
    const fs::path target = settings.Folder() / "target.wav";
    ASSERT_TRUE(synthvoice::WriteWav(target.string(),
                                     synthvoice::Synthesize(synthvoice::HighVoice(synthvoice::Steady(220), 4.0)),
                                     22050));
    std::map<std::string, wavbytes::Bytes> transformed;
    int row = 0;
    for (const badwav::Case& c : badwav::Cases()) {
        if (c.cutWhileRead || c.output != badwav::Output::Separate) continue;
        SCOPED_TRACE(c.name);
        const fs::path dir = settings.Folder() / ("row" + std::to_string(++row));
        fs::create_directories(dir);
        const fs::path in = dir / "in.wav";
        const fs::path out = dir / "out.wav";
        wavbytes::WriteBytes(in, c.file);
        for (const OperationRow& op : kOperations) {
            SCOPED_TRACE(op.name);
            RecordingMsgBox boxes;
            const bool done = RunOperation(op.operation, in.string(), out.string(), target.string());
            const std::vector<std::string> shown = boxes.Prompts();
            if (!c.voiceProblem.empty()) {
                EXPECT_FALSE(done);
            }
            if (done) {
                EXPECT_TRUE(shown.empty());
                if (op.writes) {
                    EXPECT_GT(vb::Silently([&] { return audio::wavread(out.string()); }).Frames, 0);
                    if (op.operation == Operation::Psola) transformed[c.name] = ReadAll(out);
                }
            } else {
                ASSERT_EQ(shown.size(), 1u);
                if (!c.voiceProblem.empty()) {
                    EXPECT_TRUE(shown[0].ends_with(": " + c.voiceProblem)) << shown[0];
                }
                EXPECT_FALSE(fs::exists(out));
            }
            fs::remove(out);
        }
        EXPECT_EQ(ReadAll(in), c.file);
        if (!c.sameResultAs.empty() && transformed.count(c.sameResultAs)) {
            EXPECT_TRUE(transformed[c.name] == transformed[c.sameResultAs]) << "differs from " << c.sameResultAs;
        }
    }
}

// A 16-bit mono source that declares `frames` frames at `rate`; its samples are a hole made by
// ftruncate, so that even an hour and more takes no disk.
void WriteSparseSource(const fs::path& p, int32_t rate, int64_t frames) {
    wavbytes::WriteBytes(p, wavbytes::Header44(1, 1, rate, 16, static_cast<int32_t>(frames * 2)));
    const int fd = ::open(p.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, 44 + frames * 2), 0);
    ::close(fd);
}

TEST(VoiceBadInput, SourceOfMoreThanHundredMinutesRefusedByEveryOperationBeforeAnyOutput) {
    TempSettings settings;
    const fs::path target = settings.Folder() / "target.wav";
    ASSERT_TRUE(synthvoice::WriteWav(target.string(),
                                     synthvoice::Synthesize(synthvoice::HighVoice(synthvoice::Steady(220), 4.0)),
                                     22050));
    const fs::path in = settings.Folder() / "long.wav";
    WriteSparseSource(in, 4000, (100 * 60 + 1) * 4000);
    const fs::path out = settings.Folder() / "out.wav";
    for (const OperationRow& op : kOperations) {
        SCOPED_TRACE(op.name);
        RecordingMsgBox boxes;
        EXPECT_FALSE(RunOperation(op.operation, in.string(), out.string(), target.string()));
        const std::vector<std::string> shown = boxes.Prompts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].ends_with(": it lasts 100 minutes; at most 100 minutes can be processed.")) << shown[0];
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(VoiceBadInput, HundredMinutesExactlyAreTakenAndOneFrameMoreIsNot) {
    TempSettings settings;
    const fs::path in = settings.Folder() / "long.wav";
    for (const int64_t frames : {int64_t{100} * 60 * 4000, int64_t{100} * 60 * 4000 + 1}) {
        SCOPED_TRACE(frames);
        WriteSparseSource(in, 4000, frames);
        VoiceSourceHeader header;
        const std::string refusal = VoiceSourceRefusal(in.string(), VoiceMemoryUse{}, header);
        if (frames == 100 * 60 * 4000) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(header.Frames, frames);
        } else {
            EXPECT_EQ(refusal, "it lasts 100 minutes; at most 100 minutes can be processed.");
        }
    }
}

// The size of this process's address space in bytes, from /proc.
int64_t AddressSpaceSize() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:")) return std::strtoll(line.c_str() + 7, nullptr, 10) * 1024;
    }
    return 0;
}

// Runs `op` in a child process whose address space may grow by `room` bytes at most; the boxes it
// showed, one a line, and whether it exited by itself with the operation refused.
struct LimitedRun {
    std::string boxes;
    bool refused = false;
};
LimitedRun RunWithinAddressSpace(Operation op, const fs::path& in, const fs::path& out, const fs::path& target,
                                 int64_t room) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const auto limit = static_cast<rlim_t>(AddressSpaceSize() + room);
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(3);
        bool done = true;
        std::string shown;
        {
            RecordingMsgBox boxes;
            done = RunOperation(op, in.string(), out.string(), target.string());
            for (const std::string& prompt : boxes.Prompts()) shown += prompt + "\n";
        }
        if (::write(pipeEnds[1], shown.data(), shown.size()) != static_cast<ssize_t>(shown.size())) ::_exit(4);
        ::_exit(done ? 2 : 0);
    }
    ::close(pipeEnds[1]);
    LimitedRun run;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.boxes.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

TEST(VoiceBadInput, SourceBeyondTheMemoryTheProcessCanGetRefusedByEveryOperation) {
    TempSettings settings;
    const fs::path target = settings.Folder() / "target.wav";
    ASSERT_TRUE(synthvoice::WriteWav(target.string(),
                                     synthvoice::Synthesize(synthvoice::HighVoice(synthvoice::Steady(220), 4.0)),
                                     22050));
    // Twenty minutes at 44.1 kHz: the analyses alone need far more than the 256 MB left.
    const fs::path in = settings.Folder() / "large.wav";
    WriteSparseSource(in, 44100, int64_t{20} * 60 * 44100);
    const fs::path out = settings.Folder() / "out.wav";
    for (const OperationRow& op : kOperations) {
        SCOPED_TRACE(op.name);
        const LimitedRun run = RunWithinAddressSpace(op.operation, in, out, target, int64_t{256} << 20);
        EXPECT_TRUE(run.refused);
        EXPECT_EQ(std::count(run.boxes.begin(), run.boxes.end(), '\n'), 1) << run.boxes;
        EXPECT_NE(run.boxes.find(": it would need about "), std::string::npos) << run.boxes;
        EXPECT_NE(run.boxes.find(" of memory, and only "), std::string::npos) << run.boxes;
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
