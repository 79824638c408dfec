// Shared set-up of the editor window's import, pitch and processing tests: a loaded frmMusic in a
// temporary job root, WAV fixtures written byte by byte, and scripted answers for the window's
// message box (frmMessgBox) and for the common dialogs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/dialogs/frmMessgBox.h"
#include "editor/frmMusic.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/JobPrograms.h"
#include "voice/WindowStatus.h"

namespace edtest {

namespace fs = std::filesystem;

// One message box as the window showed it.
struct ShownBox {
    std::string Header, Text;
    std::vector<std::string> Buttons;
    bool TickBox = false;
};

// Writes a RIFF WAVE file with one format chunk and `dataBytes` of samples (a sine for 16-bit
// PCM, a ramp otherwise).
inline void WriteWav(const fs::path& path, std::int16_t tag, std::int16_t channels, std::int32_t rate,
                     std::int16_t bits, std::int32_t dataBytes, double frequency = 440) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::int16_t blockAlign = static_cast<std::int16_t>(channels * ((bits + 7) / 8));
    f.write("RIFF", 4);
    u32(static_cast<std::uint32_t>(36 + dataBytes));
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(static_cast<std::uint16_t>(tag));
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * blockAlign));
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(static_cast<std::uint16_t>(bits));
    f.write("data", 4);
    u32(static_cast<std::uint32_t>(dataBytes));
    if (bits == 16 && tag == 1) {
        for (std::int32_t i = 0; i < dataBytes / 2; ++i) {
            const std::int32_t frame = i / channels;
            const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * frequency * frame / rate));
            u16(static_cast<std::uint16_t>(v));
        }
        if (dataBytes % 2) f.put(0);
    } else {
        for (std::int32_t i = 0; i < dataBytes; ++i) f.put(static_cast<char>(128 + (i % 64) - 32));
    }
}

// A 16-bit mono sine at 22050 Hz.
inline void WriteSine16(const fs::path& path, double seconds, double frequency = 440) {
    WriteWav(path, 1, 1, 22050, 16, static_cast<std::int32_t>(seconds * 22050) * 2, frequency);
}

inline std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class EditorWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        jobtest::JobRootFolder();
        TestApp();
    }

    void SetUp() override {
        vb::SetSleepScale(0.001);
        root = jobtest::JobRootFolder().string();
        fs::remove_all(jobtest::JobRootFolder());
        fs::create_directories(jobtest::JobRootFolder());
        sources = jobtest::JobRootFolder().parent_path() / "sources";
        fs::remove_all(sources);
        fs::create_directories(sources);
        vb::DeleteSection("Talmor", "HLManagerKx");
        vb::DeleteSection("Talmor", "DubbingKx");
        WindowStatus = WindowStatusRecord{};
        vb::SetModalFormHook([this](vb::Form& form) {
            auto& box = static_cast<editor::frmMessgBox&>(form);
            ShownBox shown{box.LabelHeader.Caption(), box.Label1.Caption(), {}, box.Check1.Visible()};
            for (int i = 0; i <= 2; ++i) {
                if (box.Button(i).Visible()) shown.Buttons.push_back(box.Button(i).Caption());
            }
            boxes.push_back(shown);
            int answer = 0;
            if (!boxAnswers.empty()) {
                answer = boxAnswers.front();
                boxAnswers.pop_front();
            }
            box.Button_Click(answer);
        });
        vb::SetDialogHandler([this](const vb::DialogRequest& r) {
            dialogs.push_back(r);
            vb::DialogAnswer a;
            if (dialogAnswers.empty()) {
                a.Cancelled = true;
            } else {
                a = dialogAnswers.front();
                dialogAnswers.pop_front();
            }
            return a;
        });
        form = std::make_unique<editor::frmMusic>();
        form->ApPath = root;
        form->EndProgram = [] {};
        form->Load();
        ASSERT_FALSE(form->LoadFailed);
        job = fs::path(form->JobFolderPath());
    }

    void TearDown() override {
        form.reset();
        vb::SetModalFormHook({});
        vb::SetDialogHandler({});
        vb::SetSleepScale(1);
    }

    // Imports a file as a drop onto the window's background.
    void Import(const fs::path& file) { form->Form_OLEDragDrop({file.string()}); }

    // Answers the next dialog with a path, or with Cancel.
    void AnswerDialog(const std::string& text) { dialogAnswers.push_back({false, text}); }
    void CancelDialog() { dialogAnswers.push_back({true, {}}); }

    std::vector<std::string> FilesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string StoredStatus() const {
        return vb::GetSetting("Talmor", "HLManagerKx", std::to_string(form->hWnd()), "-1");
    }

    static constexpr const char* kMessage10 =
        "    Operation has failed due to a file general data error, wrong format or corrupt file.";

    std::string root;
    fs::path sources;
    fs::path job;
    std::unique_ptr<editor::frmMusic> form;
    std::vector<ShownBox> boxes;
    std::deque<int> boxAnswers;
    std::vector<vb::DialogRequest> dialogs;
    std::deque<vb::DialogAnswer> dialogAnswers;
};

}  // namespace edtest
