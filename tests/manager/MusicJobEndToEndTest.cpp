// A whole music job with real processes: the manager's window opens "Music Job", its editor (the
// editor program driven by a command file) takes a generated recording, raises it by two tones on
// the tone page with the keypad, applies the change and exports it; the exported file is a 16-bit
// WAV two tones higher, the stored status shows Kind "Music" and Done 1, and the editor's exit
// drops the job.
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/WavBytes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;  // the rate of WriteSine16
constexpr double kFrequency = 440;

struct Wave {
    int bits = 0, channels = 0, rate = 0;
    std::vector<std::int16_t> samples;
};

// Reads a PCM WAV file's format and, for 16-bit files, its samples.
Wave ReadWave(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    Wave w;
    auto at16 = [&](std::size_t p) {
        return static_cast<int>(static_cast<std::uint8_t>(bytes[p]) |
                                (static_cast<std::uint8_t>(bytes[p + 1]) << 8));
    };
    auto at32 = [&](std::size_t p) { return at16(p) | (at16(p + 2) << 16); };
    std::size_t p = 12;
    while (p + 8 <= bytes.size()) {
        const std::string id = bytes.substr(p, 4);
        const auto size = static_cast<std::size_t>(at32(p + 4));
        if (id == "fmt ") {
            w.channels = at16(p + 10);
            w.rate = at32(p + 12);
            w.bits = at16(p + 22);
        } else if (id == "data" && w.bits == 16) {
            for (std::size_t i = 0; i + 1 < size && p + 8 + i + 1 < bytes.size(); i += 2) {
                w.samples.push_back(static_cast<std::int16_t>(at16(p + 8 + i)));
            }
        }
        p += 8 + size + (size & 1);
    }
    return w;
}

// The frequency of a sine-like signal from its rising zero crossings over the middle half.
double MeasuredFrequency(const Wave& w) {
    const std::size_t n = w.samples.size();
    const std::size_t from = n / 4, to = 3 * n / 4;
    std::size_t first = 0, last = 0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (w.samples[i - 1] < 0 && w.samples[i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * static_cast<double>(w.rate) / static_cast<double>(last - first);
}

class MusicJobEndToEnd : public jobtest::ProgramTest {
  protected:
    void SetUp() override {
        jobtest::ClearJobRoot();
        vb::SetSleepScale(std::stod(jobtest::kProgramSleepScale));
        work = TestFolder() / "end-to-end";
        fs::remove_all(work);
        fs::create_directories(work);
        vb::SetShellHandler([this](const vb::ShellRequest&) {
            return jobtest::StartEditorForJob(editors, SCRIPTED_EDITOR, "Music Job", {},
                                              {{"TONEWRIGHT_TEST_SCRIPT", script.Path().string()}});
        });
        vb::SetDialogHandler([](const vb::DialogRequest&) { return vb::DialogAnswer{false, "Music Job"}; });
    }
    void TearDown() override {
        jobtest::KillAll(editors);
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetSleepScale(1);
    }

    // Hands the editor one command and waits until it is done.
    bool Run(const std::string& command) { return script.Run(command); }

    fs::path work;
    jobtest::CommandFile script{TestFolder() / "end-to-end-script"};
    std::vector<std::unique_ptr<QProcess>> editors;
};

TEST_F(MusicJobEndToEnd, RaiseByTwoTonesApplyAndExport) {
    manager::frmHL form;
    form.Show();
    form.ImgTras_MouseDown(1, 0, 1, 1);
    ASSERT_EQ(editors.size(), 1u);
    ASSERT_EQ(form.Jobs().JobCount(), 1);
    const vb::HWND h = vb::FindWindowA(nullptr, "Music Job");
    ASSERT_NE(h, 0);
    const std::string key = std::to_string(h);

    const fs::path source = work / "tune.wav";
    const fs::path exported = work / "out" / "tune two tones up.wav";
    fs::create_directories(exported.parent_path());
    wavbytes::WriteSine16(source, 1.5, kFrequency);
    ASSERT_TRUE(Run("drop " + source.string()));
    // The tone page, then plus, 2 and Enter on the keypad: two whole tones up.
    for (const char* c : {"click 11", "key 107", "key 98", "key 13", "click 5"}) ASSERT_TRUE(Run(c)) << c;
    ASSERT_TRUE(Run("export " + exported.string()));

    const auto status = ParseWindowStatus(vb::GetSetting("Talmor", "HLManagerKx", key, "-1"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Kind, "Music");
    EXPECT_EQ(status->Done, 1);
    EXPECT_EQ(status->State, "Show");

    ASSERT_TRUE(fs::exists(exported));
    const Wave w = ReadWave(exported);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, kRate);
    const double expected = kFrequency * std::pow(2.0, 2.0 / 6.0);  // 554.4 Hz
    EXPECT_NEAR(MeasuredFrequency(w), expected, expected * 0.02);
    EXPECT_NEAR(MeasuredFrequency(ReadWave(source)), kFrequency, 1.0);

    // The editor's exit ends its process; the job watch drops the job.
    ASSERT_TRUE(Run("exit"));
    ASSERT_TRUE(editors[0]->waitForFinished(jobtest::kGenerousWaitMs));
    EXPECT_EQ(editors[0]->exitCode(), 0);
    form.Timer1_Timer();
    EXPECT_EQ(form.Jobs().JobCount(), 0);
    EXPECT_EQ(vb::GetSetting("Talmor", "HLManagerKx", "JobsCount", "(none)"), "0");
    EXPECT_EQ(vb::GetSetting("Talmor", "HLManagerKx", key, "(none)"), "(none)");
}

}  // namespace
