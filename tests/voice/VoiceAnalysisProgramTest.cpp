// The voice_analysis program on files written here: its closing line reports the mean period the
// analysis holds (220 samples when no frame is voiced) with the variation flag, and its frame
// lines agree with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/voice/ScratchFolder.h"
#include "tests/voice/SyntheticVoice.h"

namespace {

#ifdef VOICE_ANALYSIS_PROGRAM

// The program's standard output for one file and its exit status.
struct ProgramRun {
    std::string out;
    int status = -1;
};

ProgramRun Analyse(const std::string& wav) {
    ProgramRun r;
    const std::string command = std::string("'") + VOICE_ANALYSIS_PROGRAM + "' '" + wav + "' 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
    r.status = ::pclose(p);
    return r;
}

TEST(VoiceAnalysisProgram, ReportsTheMeanPeriodTheAnalysisHolds) {
    ScratchFolder folder("voice-analysis-program");
    const int32_t rate = 22050;
    const struct {
        const char* what;
        std::vector<double> samples;
        int flag;              // the variation flag expected; -1 for 0 or 1
        double mean, within;   // the mean period expected, in samples at 22050 Hz
        bool voicedFrames;     // whether any frame line says voiced
    } cases[] = {
        {"silence", std::vector<double>(rate, 0.0), 2, 220, 0, false},
        {"faint noise", synthvoice::Noise(1.0, rate, 0.001), 2, 220, 0, false},
        {"a steady low voice at 120 Hz", synthvoice::Synthesize(synthvoice::LowVoice(synthvoice::Steady(120), 1.0, rate)),
         -1, 22050.0 / 120, 22050.0 / 120 * 0.05, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string wav = folder.Path("in.wav");
        ASSERT_TRUE(synthvoice::WriteWav(wav, c.samples, rate));
        const ProgramRun r = Analyse(wav);
        ASSERT_EQ(r.status, 0) << r.out;

        std::istringstream lines(r.out);
        std::string line, last;
        bool anyVoiced = false;
        while (std::getline(lines, line)) {
            if (line.rfind("mean_period=", 0) == 0) {
                last = line;
                continue;
            }
            double start = 0, hz = 0;
            int voiced = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "%lf %d %lf", &start, &voiced, &hz), 3) << line;
            anyVoiced = anyVoiced || voiced == 1;
        }
        double mean = -1;
        int flag = -1;
        ASSERT_EQ(std::sscanf(last.c_str(), "mean_period=%lf flag=%d", &mean, &flag), 2) << r.out;
        EXPECT_NEAR(mean, c.mean, c.within) << last;
        if (c.flag >= 0)
            EXPECT_EQ(flag, c.flag) << last;
        else
            EXPECT_TRUE(flag == 0 || flag == 1) << last;
        EXPECT_EQ(anyVoiced, c.voicedFrames);
    }
}

#else

TEST(VoiceAnalysisProgram, ReportsTheMeanPeriodTheAnalysisHolds) {
    GTEST_SKIP() << "built without the voice_analysis program";
}

#endif

}  // namespace
