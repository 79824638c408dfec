// Every row of the table of unusual and damaged inputs through the facade's pitch change, on real
// files: its result, the exact messages (one per problem, never repeated), the result's frames,
// the same result as plain PCM where a row names it, an input that stays as it was and no output
// left behind by a refusal or a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "RecordingProgressBar.h"
#include "TempSettings.h"
#include "audio/WavHeader.h"
#include "tests/support/BadWavInputs.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/TalmorFunctions.h"
#include "protocol/WindowStatus.h"

namespace fs = std::filesystem;

namespace {

wavbytes::Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return wavbytes::Bytes(std::istreambuf_iterator<char>(f), {});
}

// A bar that cuts the source short once the first block has been written.
class CuttingBar : public RecordingProgressBar {
  public:
    explicit CuttingBar(fs::path source) : source_(std::move(source)) {}
    using RecordingProgressBar::Value;
    void Value(int32_t v) override {
        RecordingProgressBar::Value(v);
        if (v == 1) fs::resize_file(source_, 44 + 2 * 40000);  // inside the second block
    }

  private:
    fs::path source_;
};

// Where the row asks the run to write, made as the row says.
fs::path OutputFor(const badwav::Case& c, const fs::path& in) {
    const fs::path dir = in.parent_path();
    switch (c.output) {
        case badwav::Output::Separate:
            return dir / "out.wav";
        case badwav::Output::SamePath:
            return in;
        case badwav::Output::OtherSpelling:
            fs::create_directories(dir / "sub");
            return dir / "." / "sub" / ".." / in.filename();
        case badwav::Output::SymbolicLink:
            fs::create_symlink(in, dir / "link.wav");
            return dir / "link.wav";
        case badwav::Output::HardLink:
            fs::create_hard_link(in, dir / "hard.wav");
            return dir / "hard.wav";
    }
    return {};
}

TEST(PitchChangeBadInput, EveryRowOfTheTable) {
    TempSettings settings;
    WindowStatus = WindowStatusRecord{4343, 0, 0, "Show", "Music", 0, 1, "MusicJob1"};
    std::map<std::string, wavbytes::Bytes> results;
    int row = 0;
    for (const badwav::Case& c : badwav::Cases()) {
        SCOPED_TRACE(c.name);
        const fs::path dir = settings.Folder() / ("row" + std::to_string(++row));
        fs::create_directories(dir);
        const fs::path in = dir / "in.wav";
        wavbytes::WriteBytes(in, c.file);
        const fs::path out = OutputFor(c, in);

        RecordingMsgBox boxes;
        CuttingBar bar(c.cutWhileRead ? in : fs::path());
        RecordingProgressBar plainBar;
        TalmorFunctions facade;
        facade.InFileName(in.string());
        facade.OutFileName(out.string());
        facade.Q_P(0.8);
        const bool failed = facade.On_Note(c.cutWhileRead ? static_cast<vb::ProgressBar&>(bar) : plainBar);

        EXPECT_EQ(failed, c.outcome != badwav::Outcome::Done);
        EXPECT_EQ(boxes.Prompts(), c.messages);
        for (const vb::MsgBoxRequest& shown : boxes.Shown()) {
            if (shown.Prompt != audio::kIncorrectChunkSize) {
                EXPECT_EQ(shown.Title, "Analysing");
            }
        }
        if (!c.cutWhileRead) {
            EXPECT_EQ(ReadAll(in), c.file);  // the input is never touched
        }
        if (c.output != badwav::Output::Separate) continue;
        if (c.outcome != badwav::Outcome::Done) {
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        const audio::WaveInfo result = audio::wavread(out.string());
        EXPECT_EQ(result.Frames, c.resultFrames);
        EXPECT_EQ(result.BitsPerSample, 16);
        results[c.name] = ReadAll(out);
        if (!c.sameResultAs.empty()) {
            ASSERT_TRUE(results.count(c.sameResultAs));
            EXPECT_TRUE(results[c.name] == results[c.sameResultAs]) << "differs from " << c.sameResultAs;
        }
        fs::remove(out);
    }
}

}  // namespace
