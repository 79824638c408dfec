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

#include "dialogs/frmMessgBox.h"
#include "editor/frmMusic.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/runtime/DoEvents.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/sound/DirectSound.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/WavBytes.h"
#include "protocol/JobFolder.h"
#include "protocol/WindowStatus.h"

namespace edtest {

namespace fs = std::filesystem;

// One message box as the window showed it.
struct ShownBox {
    std::string Header, Text;
    std::vector<std::string> Buttons;
    bool TickBox = false;
};

using wavbytes::WriteSine16;
using wavbytes::WriteWav;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The start of a window's stored status: "hWnd\\Left\\Top\\".
inline std::string StatusHead(const editor::frmMusic& f) {
    return std::to_string(f.hWnd()) + "\\" + std::to_string(static_cast<int>(f.Left())) + "\\" +
           std::to_string(static_cast<int>(f.Top())) + "\\";
}

// An empty job root, no stored statuses and short waits for each test.
class EditorJobRoot : public jobtest::ProgramTest {
  protected:
    void SetUp() override {
        vb::SetSleepScale(0.001);
        root = jobtest::JobRootFolder().string();
        fs::remove_all(jobtest::JobRootFolder());
        fs::create_directories(jobtest::JobRootFolder());
        vb::DeleteSection("Talmor", "HLManagerKx");
        vb::DeleteSection("Talmor", "DubbingKx");
        WindowStatus = WindowStatusRecord{};
    }

    void TearDown() override {
        vb::SetModalFormHook({});
        vb::SetSleepScale(1);
        vb::sound::SetSilentOutputNotice({});  // the start-up sets it
    }

    std::string root;
};

class EditorWindow : public EditorJobRoot {
  protected:
    void SetUp() override {
        EditorJobRoot::SetUp();
        sources = jobtest::JobRootFolder().parent_path() / "sources";
        fs::remove_all(sources);
        fs::create_directories(sources);
        vb::SetModalFormHook([this](vb::Form& form) {
            auto& box = static_cast<dialogs::frmMessgBox&>(form);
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
        shownJob = fs::path(root) / protocol::JobFolderName(form->JobNum);
    }

    void TearDown() override {
        form.reset();
        vb::SetDialogHandler({});
        EditorJobRoot::TearDown();
    }

    // Imports a file as a drop onto the window's background.
    void Import(const fs::path& file) { form->Form_OLEDragDrop({file.string()}); }

    // Writes a mono sine of `seconds` as "song.wav" and imports it.
    void ImportSong(double seconds) {
        WriteSine16(sources / "song.wav", seconds);
        Import(sources / "song.wav");
    }

    void ExpectChange(int T, int N, int D) const {
        EXPECT_EQ(form->ToneSteps, T);
        EXPECT_EQ(form->FineNum, N);
        EXPECT_EQ(form->FineDen, D);
    }
    // The newest entry of the change history.
    editor::PitchHistory::Entry Newest() const { return form->ChangeHistory.At(5); }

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

    fs::path sources;
    fs::path job;       // as the window reaches it: through the folder it holds open
    fs::path shownJob;  // as the user knows it
    std::unique_ptr<editor::frmMusic> form;
    std::vector<ShownBox> boxes;
    std::deque<int> boxAnswers;
    std::vector<vb::DialogRequest> dialogs;
    std::deque<vb::DialogAnswer> dialogAnswers;
};

// A window with a 0.3-s song imported; the runtime's own event handling is put back at the end.
class SongWindow : public EditorWindow {
  protected:
    void SetUp() override {
        EditorWindow::SetUp();
        ImportSong(0.3);
        ASSERT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");
    }
    void TearDown() override {
        vb::SetDoEventsHandler({});
        EditorWindow::TearDown();
    }
};

}  // namespace edtest
