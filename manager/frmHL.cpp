#include "manager/frmHL.h"

#include <string>

#include "platform/dialogs/Dialogs.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/skin/SkinPainter.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/HandOver.h"
#include "protocol/Names.h"

namespace manager {

namespace {

using protocol::kJobNameKey;
using protocol::kJobsCountKey;
using protocol::kSection;
using protocol::kSettingsApp;

// How long the opening waits for the editor's window, and then for its first status. The editor
// shows its window about six seconds after it starts; the limits leave room for a slow machine.
constexpr long kWindowWaitMs = 30000;
constexpr long kStatusWaitMs = 10000;

std::string Setting(const std::string& key, const std::string& defaultValue) {
    return vb::GetSetting(kSettingsApp, kSection, key, defaultValue);
}

std::int32_t ToCount(const std::string& text) {
    try {
        return static_cast<std::int32_t>(std::stol(text));
    } catch (...) {
        return 0;
    }
}

// Puts the pointer back and starts the job watch again, whichever way the opening ends.
class OpeningGuard {
public:
    explicit OpeningGuard(vb::Timer& watch) : watch_(watch) {}
    ~OpeningGuard() {
        if (hourglass) vb::SetScreenMousePointer(vb::vbDefault);
        watch_.SetEnabled(true);
    }
    bool hourglass = false;

private:
    vb::Timer& watch_;
};

}  // namespace

frmHL::frmHL() : vb::Form(vb::vbPixels) {
    Design();
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    ImgExit.MouseDown = [this](int b, int s, float x, float y) { ImgExit_MouseDown(b, s, x, y); };
    ImgTras.MouseDown = [this](int b, int s, float x, float y) { ImgTras_MouseDown(b, s, x, y); };
}

void frmHL::Design() {
    SetCaption(protocol::kManagerTitle);
    SetClientSize(vb::PixelsToTwips(517), vb::PixelsToTwips(517));
    SetBackColor(0x303030);
    ImgBack.Move(0, 0, 517, 517);
    ImgBack.SetStretch(true);
    ImgBack.SetPicture(vb::skin::Panel(517, 517, 0x505050));
    LblTitle.Move(16, 12, 400, 24);
    LblTitle.SetBackStyle(0);
    LblTitle.SetForeColor(vb::vbWhite);
    LblTitle.SetFont("DejaVu Sans", 12, true);
    LblTitle.SetCaption(protocol::kManagerTitle);
    ImgExit.Move(453, 10, 54, 24);
    ImgExit.SetStretch(true);
    ImgExit.SetPicture(vb::skin::Button(54, 24, "Exit"));
    ImgExit.SetToolTipText("Exit");
    FramMidle.Move(16, 60, 485, 360);
    FramMidle.SetBackColor(0x404040);
    LblWelcome.Move(300, 300, 6675, 1200);
    LblWelcome.SetBackStyle(0);
    LblWelcome.SetForeColor(vb::vbWhite);
    LblWelcome.SetCaption("Welcome to Tonewright. Open a new job to start the music editor.");
    FramJobsContainer.Move(16, 60, 485, 360);
    FramJobsContainer.SetBackColor(0x404040);
    FramJobsContainer.SetVisible(false);
    FramJobs.Move(0, 0, 7275, 5400);
    FramJobs.SetBackColor(0x404040);
    ImgTras.Move(54, 440, 107, 35);
    ImgTras.SetStretch(true);
    ImgTras.SetPicture(vb::skin::Button(107, 35, "New Job"));
    ImgTras.SetToolTipText("Open a new Tonewright job");
    ImgTras.SetMousePointer(vb::vbCustom);
}

void frmHL::Form_Load() {
    ClearManagerSettings();
    JobTable_ = JobTable();
    vb::SaveSetting(kSettingsApp, kSection, kJobsCountKey, "0");
    vb::SaveSetting(kSettingsApp, kSection, protocol::kManagerKey, std::to_string(hWnd()));
    CurrentKind = 0;
    RefreshKindButtons();
}

void frmHL::Form_Unload(int& /*Cancel*/) {
    Timer1.SetEnabled(false);
    if (EndProgram) EndProgram();
}

void frmHL::ClearManagerSettings() {
    vb::SaveSetting(kSettingsApp, kSection, " ", "0");
    vb::DeleteSection(kSettingsApp, kSection);
}

void frmHL::RefreshKindButtons() {
    JobsCountCache_ = ToCount(Setting(kJobsCountKey, "0"));
    if (JobsCountCache_ == 0) {
        Timer1.SetEnabled(false);
        ImgExit.SetEnabled(true);
        if (CurrentKind == 0) {
            FramJobsContainer.SetVisible(true);
            FramJobsContainer.ZOrder(1);
            FramMidle.ZOrder(0);
            Timer1.SetEnabled(true);  // the watch runs until a kind has been chosen
        }
        return;
    }
    ImgExit.SetEnabled(false);
    Timer1.SetEnabled(true);
    if (CurrentKind == 0) {
        FramJobsContainer.SetVisible(true);
        FramJobsContainer.ZOrder(1);
        FramMidle.ZOrder(0);
    } else {
        FramJobsContainer.SetVisible(true);
        FramJobsContainer.ZOrder(0);
        FramMidle.ZOrder(1);
    }
}

JobTable frmHL::OpenNewJob(JobTable table, std::int16_t kind, const std::string& kindWord) {
    Timer1.SetEnabled(false);
    OpeningGuard guard(Timer1);
    const std::string name = vb::InputBox("Enter the job's name", "Job Name", kindWord + " Job");
    if (name.empty()) return table;
    if (!protocol::HandOverCarries(name)) {
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE", "A job's name cannot contain \"/\" or \"\\\", you must set a different name. ", 3, "",
                    "OK", "", "", false, 0);
        return table;
    }
    // A name that a window already carries would make the search below find that window.
    if (JobNameRefused(name, table) || vb::FindWindowA(nullptr, name) != 0) {
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE", "A job with this name already exists in the system, you must set a different name. ",
                    3, "", "OK", "", "", false, 0);
        return table;
    }
    guard.hourglass = true;
    vb::SetScreenMousePointer(vb::vbHourglass);
    try {
        vb::SaveSetting(kSettingsApp, kSection, kJobNameKey, protocol::HandOverText(protocol::JobRoot(), name, kind));
        const std::string editorFile = vb::App::Path() + "/" + protocol::kEditorTitle + ".exe";
        if (vb::ShellExecuteA(hWnd(), "open", editorFile, "", vb::App::Path(), 1) <= 32) {
            ReportFailedStart("The music editor could not be started.");
            return table;
        }
        vb::DoEvents();
        vb::Sleep(5000);

        vb::HWND h = 0;
        bool closing = false;
        const bool found = protocol::WaitFor(
            [&] {
                h = vb::FindWindowA(nullptr, name);
                const std::string value = Setting(std::to_string(h), "-1");
                if (value != "-1") {
                    const auto status = ParseWindowStatus(value);
                    if (status && status->State == "Close") closing = true;
                }
                return closing || h != 0;
            },
            kWindowWaitMs);
        if (closing) return table;
        if (!found) {
            ReportFailedStart("The music editor did not open the window of the job \"" + name + "\".");
            return table;
        }
        if (!vb::SetPropA(h, name, h)) return table;  // the window went meanwhile

        std::optional<WindowStatusRecord> status;
        const bool stored = protocol::WaitFor(
            [&] {
                const std::string value = Setting(std::to_string(h), "-1");
                if (value == "-1") return false;
                status = ParseWindowStatus(value);
                return true;
            },
            kStatusWaitMs);
        if (!stored || !status) {
            vb::RemovePropA(h, name);
            ReportFailedStart("The music editor did not report the status of the job \"" + name + "\".");
            return table;
        }
        vb::SaveSetting(kSettingsApp, kSection, kJobsCountKey, std::to_string(ToCount(Setting(kJobsCountKey, "0")) + 1));
        if (!FramJobsContainer.Visible()) {
            FramJobsContainer.SetVisible(true);
            FramJobsContainer.ZOrder(0);
            FramJobs.SetVisible(false);
        }
        table.Add(name, *status);
    } catch (const vb::VbError&) {
        return table;  // a settings write failed: the table keeps what it held
    }
    return table;
}

void frmHL::ReportFailedStart(const std::string& text) {
    vb::MsgBox(text, vb::vbOKOnly | vb::vbExclamation, protocol::kManagerTitle);
}

void frmHL::Timer1_Timer() {
    JobsCountCache_ = ToCount(Setting(kJobsCountKey, "0"));
    if (JobsCountCache_ == 0) {
        Timer1.SetEnabled(false);
        ImgExit.SetEnabled(true);
        return;
    }
    const int last = JobTable_.LastColumn();
    for (int i = 0; i <= last; ++i) {
        const auto& column = JobTable_.Column(i);
        if (!column || column->Name.empty()) break;
        const std::string name = column->Name;
        const vb::HWND h = column->Status.Handle;
        if (vb::GetPropA(h, name) != 0) {
            // A missing or unreadable status is taken as a job that has gone.
            const auto status = ParseWindowStatus(Setting(std::to_string(h), "-1"));
            if (status && status->State != "Close") continue;
        }
        try {
            vb::DeleteSetting(kSettingsApp, kSection, std::to_string(h));
            vb::RemovePropA(h, name);
            JobTable_.RemoveJobColumn(i);
            vb::SaveSetting(kSettingsApp, kSection, kJobsCountKey, std::to_string(JobsCountCache_ - 1));
            --JobsCountCache_;
        } catch (const vb::VbError&) {
            return;  // the store is busy: the next tick tries again
        }
        if (!JobTable_.Column(i)) {
            FramJobsContainer.SetVisible(false);
            FramMidle.ZOrder(0);
        }
        RefreshKindButtons();
        return;
    }
    RefreshKindButtons();
}

void frmHL::ImgExit_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    if (JobsCountCache_ != 0) {
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "WARNING!",
                    "    EXITS SYSTEM NOW SHALL DELETES ALL CURRENT JOB'S FILE FROM Tonewright WINDOWS, WOULD YOU LIKE "
                    "TO CONTINUE?",
                    3, "", "Undo", "Continue", "More", true, 2);
        if (Message == 0) return;
        Message = 0;
        for (int i = 0; i <= JobTable_.LastColumn(); ++i) {
            const auto& first = JobTable_.Column(0);
            const auto& column = JobTable_.Column(i);
            if (!first || !column) break;
            vb::SendMessageA(column->Status.Handle, vb::WM_CLOSE, 0, 0);
        }
    }
    Timer1.SetEnabled(false);
    Hide();
    vb::DoEvents();
    if (EndProgram) EndProgram();
}

void frmHL::ImgTras_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    JobTable_ = OpenNewJob(JobTable_, protocol::kMusicKind, "Music");
}

}  // namespace manager
