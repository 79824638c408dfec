// Every row of the table of unusual and damaged inputs through the voice operations, on real
// files: the pitch and linear-prediction analyses of the source, the analysis of the target, both
// transformations and the imitation. Each row gives a result without a message, or one message
// (ending in the reason the row names, where it names one) and no file left behind; the input is
// never touched; rows that name another row as their equal give the same transformation.
#include <gtest/gtest.h>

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

}  // namespace
