#include "manager/frmHL.h"

#include "manager/ManagerSettings.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/Dialogs.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/Text.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/skin/SkinPainter.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/HandOver.h"
#include "protocol/Names.h"
#include "protocol/Opening.h"

namespace manager {

namespace {

using protocol::kJobNameKey;
using protocol::kJobsCountKey;
using protocol::kSection;
using protocol::kSettingsApp;

// How long the opening waits for the editor's window, and then for its first status. The editor
// shows its window about six seconds after it starts; the limits leave room for a slow machine. The
// waits let events run, so that the window keeps answering while a settings store held by another
// program keeps the status from coming.
constexpr long kWindowWaitMs = 30000;
constexpr long kStatusWaitMs = 10000;

// Puts the pointer back and starts the job watch again, whichever way the opening ends.
class OpeningGuard {
public:
    explicit OpeningGuard(vb::Timer& watch) : watch_(watch) {}
    ~OpeningGuard() {
        if (input_) vb::SetScreenMousePointer(vb::vbDefault);
        watch_.SetEnabled(true);
    }
    // From the name on, the window ignores the user until the job is open or refused: its waits
    // let events run, so that it keeps answering, but no other action starts meanwhile.
    void Busy() {
        vb::SetScreenMousePointer(vb::vbHourglass);
        input_.emplace();
    }

private:
    vb::Timer& watch_;
    std::optional<vb::IgnoreUserInput> input_;
};

}  // namespace

frmHL::frmHL() : vb::Form(vb::vbPixels) {
    Design();
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    const auto handler = [this](void (frmHL::*f)(int, int, float, float)) { return dialogs::Forward(*this, f); };
    TopPane.ImgExit.MouseDown = handler(&frmHL::ImgExit_MouseDown);
    BottomPane.ImgTras.MouseDown = handler(&frmHL::ImgTras_MouseDown);
    BottomPane.ImgHide.MouseDown = handler(&frmHL::ImgHide_MouseDown);
}

void frmHL::Form_Load() {
    StatusPane.Reset();
    Menus.Reset();
    // The jobs of an earlier manager that was killed keep running: taken over with their status
    // keys, their folders left alone.
    JobTable live = LiveJobsOfEarlierManager();
    std::vector<std::string> liveKeys;
    for (const auto& job : live.Jobs()) liveKeys.push_back(std::to_string(job.Status.Handle));
    ClearManagerSettings(liveKeys);
    const std::string root = protocol::JobRoot();
    if (!root.empty()) {
        FindFilesAndRestore(root, CDialog);
        ClearAllFilesAndDirectoriesFromProjectPath(root);
    }
    JobTable_ = std::move(live);
    SaveManagerSetting(kJobsCountKey, std::to_string(JobTable_.JobCount()));
    SaveManagerSetting(protocol::kManagerKey, std::to_string(hWnd()));
    LoadManagerShortKeys();
    ApplyBaseRegion();
    ListPane.CurrentKind = 0;
    RefreshKindButtons();
    StatusPane.Timer3.SetEnabled(true);
}

void frmHL::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // Closed from outside (the window's close button, the desktop, the end of the session): the
    // same question and the same close of every job window as the exit picture.
    if (UnloadMode == vb::vbFormCode || exiting_) return;
    if (!CloseAllJobs()) {
        Cancel = 1;
        return;
    }
    exiting_ = true;
}

void frmHL::Form_Unload(int& /*Cancel*/) {
    Timer1.SetEnabled(false);
    if (EndProgram) EndProgram();
}

bool frmHL::ClearManagerSettings(const std::vector<std::string>& keep) {
    try {
        vb::SaveSetting(kSettingsApp, kSection, " ", "0");
        if (keep.empty()) {
            vb::DeleteSection(kSettingsApp, kSection);
            return true;
        }
        for (const auto& row : vb::GetAllSettings(kSettingsApp, kSection)) {
            const std::string& key = row.first;
            const auto kept = [&](const std::string& k) { return vb::SameText(k, key); };
            if (std::none_of(keep.begin(), keep.end(), kept)) {
                vb::DeleteSetting(kSettingsApp, kSection, key);
            }
        }
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

JobTable frmHL::OpenNewJob(JobTable table, std::int16_t kind, const std::string& kindWord) {
    Timer1.SetEnabled(false);
    OpeningGuard guard(Timer1);
    // A settings store that refuses saves for good (also one that others may have written since it
    // was opened) cannot hand a job over: the click is refused with its reason, before any name.
    if (const std::string refusal = vb::SettingsRefusal(); !refusal.empty()) {
        ReportFailedStart("No job can open: it cannot be handed over to the music editor (" + refusal + ").");
        return table;
    }
    const std::string name = AskNewJobName(table, kindWord);
    if (name.empty()) return table;
    guard.Busy();
    // The window carries the mark of the opening from before the hand-over until the job is listed
    // or given up (protocol/Opening.h): an editor that takes the job shows its window only while the
    // opening goes on.
    protocol::OpeningMark opening(hWnd(), name);
    const std::optional<WindowStatusRecord> status = StartEditorFor(opening, kind);
    if (!status) return table;
    // The editor has taken the job over: the job is listed and counted, or given up with its editor
    // closed, never left running unlisted. The count may land later, while another program holds the
    // settings store; only a store that refuses it for good gives the job up.
    const std::int32_t count = ReadJobsCount() + 1;
    const vb::SaveOutcome saved = vb::SaveSettingWhenFree(kSettingsApp, kSection, kJobsCountKey, std::to_string(count));
    if (saved.kind == vb::SaveOutcome::Kind::Refused) {
        GiveUpOpening(opening, "The job \"" + name + "\" cannot open: the number of open jobs cannot be stored (" +
                                   saved.reason + ").");
        return table;
    }
    JobsCountCache_ = count;
    if (!ListPane.FramJobsContainer.Visible()) {
        ListPane.FramJobsContainer.SetVisible(true);
        ListPane.FramJobsContainer.ZOrder(0);
        ListPane.FramJobs.SetVisible(false);
    }
    table.Add(name, *status, KeepJobNumber(status->JobFolder));
    if (kind == ListPane.CurrentKind) {
        JobTable_ = table;  // the list reads the window's table
        ShowJobList();
        ListPane.VScrJob.SetValue(ListPane.VScrJob.Max());
    }
    return table;  // the mark goes: the editor's window has been taken over
}

std::string frmHL::AskNewJobName(const JobTable& table, const std::string& kindWord) {
    const std::string name = vb::InputBox("Enter the job's name", "Job Name", kindWord + " Job");
    if (name.empty()) return name;
    if (!protocol::HandOverCarries(name)) {
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE", "A job's name cannot contain \"/\" or \"\\\", you must set a different name. ", 3, "",
                    "OK", "", "", false, 0);
        return {};
    }
    // A name that a window already carries would make the search for the editor's window find that
    // window.
    if (JobNameRefused(name, table) || vb::FindWindowA(nullptr, name) != 0) {
        dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
        box.MesgBox(*this, "NOTICE", "A job with this name already exists in the system, you must set a different name. ",
                    3, "", "OK", "", "", false, 0);
        return {};
    }
    return name;
}

std::optional<WindowStatusRecord> frmHL::StartEditorFor(protocol::OpeningMark& opening, std::int16_t kind) {
    const std::string& name = opening.Name();
    try {
        vb::SaveSetting(kSettingsApp, kSection, kJobNameKey, protocol::HandOverText(protocol::JobRoot(), name, kind));
    } catch (const vb::VbError& e) {
        // Without the hand-over no editor can take the job: none is started, and the user learns why.
        ReportFailedStart("The job \"" + name + "\" cannot open: it cannot be handed over to the music editor (" +
                          e.what() + ").");
        return std::nullopt;
    }
    const std::string editorFile = vb::App::Path() + "/" + protocol::kEditorTitle + ".exe";
    if (const auto started = vb::ShellExecuteA(hWnd(), "open", editorFile, "", vb::App::Path(), 1); started <= 32) {
        // A refused program has been told about already, with the reason.
        const bool told = started == vb::SE_ERR_ACCESSDENIED;
        GiveUpOpening(opening, told ? "" : "The music editor could not be started.");
        return std::nullopt;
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
        kWindowWaitMs, 20, true);
    if (closing) {
        GiveUpOpening(opening, "");
        return std::nullopt;
    }
    if (!found) {
        GiveUpOpening(opening, "The music editor did not open the window of the job \"" + name + "\".");
        return std::nullopt;
    }
    if (!vb::SetPropA(h, name, h)) {  // the window went meanwhile
        GiveUpOpening(opening, "");
        return std::nullopt;
    }

    std::optional<WindowStatusRecord> status;
    const bool stored = protocol::WaitFor(
        [&] {
            const std::string value = Setting(std::to_string(h), "-1");
            if (value == "-1") return false;
            status = ParseWindowStatus(value);
            return true;
        },
        kStatusWaitMs, 20, true);
    if (!stored || !status) {
        GiveUpOpening(opening, "The music editor did not report the status of the job \"" + name + "\".");
        return std::nullopt;
    }
    return status;
}

void frmHL::GiveUpOpening(protocol::OpeningMark& opening, const std::string& text) {
    // A job given up on must not open later behind the user's back (a slow editor, one that waited
    // out a settings store held by another program, or one started by hand). The hand-over is
    // withdrawn; one that cannot be, while another program holds the store, stays, and the editor
    // that takes it finds the opening ended and ends by itself.
    try {
        vb::DeleteSetting(kSettingsApp, kSection, kJobNameKey);
    } catch (const vb::VbError&) {
    }
    // The opening ends before the last look for the job's window: an editor whose window is not
    // there yet finds no mark and ends by itself; one whose window is there is let go and closed.
    opening.Remove();
    if (const vb::HWND editor = vb::FindWindowA(nullptr, opening.Name()); editor != 0) {
        vb::RemovePropA(editor, opening.Name());
        vb::SendMessageA(editor, vb::WM_CLOSE, 0, 0);
    }
    if (!text.empty()) ReportFailedStart(text);
}

void frmHL::ReportFailedStart(const std::string& text) {
    vb::MsgBox(text, vb::vbOKOnly | vb::vbExclamation, protocol::kManagerTitle);
}

std::int32_t frmHL::ReadJobsCount() {
    const std::int32_t count = ToCount(Setting(kJobsCountKey, "0"));
    // A store held by another program gives no count: the one read last stands.
    if (!vb::SettingsHeld()) JobsCountCache_ = count;
    return JobsCountCache_;
}

void BringToFront(vb::HWND h) {
    vb::SetWindowPos(h, vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    vb::DoEvents();
    vb::SetWindowPos(h, vb::HWND_NOTOPMOST, 0, 0, 0, 0, 0x43);
}

void frmHL::Timer1_Timer() {
    // A box or a wait for the settings store inside the watch lets events run, this timer's ticks
    // among them: a tick that comes meanwhile is passed over.
    if (watching_) return;
    watching_ = true;
    try {
        WatchJobs();
    } catch (...) {
        watching_ = false;
        throw;
    }
    watching_ = false;
}

void frmHL::WatchJobs() {
    if (RestoreEndedJobs()) {
        RefreshKindButtons();
        return;
    }
    ReadJobsCount();
    if (JobsCountCache_ == 0) {
        WatchWithoutJobs();
        return;
    }
    const int last = JobTable_.LastColumn();
    for (int i = 0; i <= last; ++i) {
        const auto& column = JobTable_.Column(i);
        if (!column || column->Name.empty()) break;
        const std::string name = column->Name;
        const vb::HWND h = column->Status.Handle;
        // A missing or unreadable status is taken as a job that has gone; a store held by another
        // program tells nothing, and the job is looked at again at the next tick.
        const auto status = ReadJobStatus(h);
        if (!status && vb::SettingsHeld()) return;
        const bool closed = status && status->State == "Close";
        if (vb::GetPropA(h, name) != 0 && status && !closed) continue;
        // The job's number stays kept from new editors until its results have been offered.
        const GoneJob gone{column->Status.JobFolder, column->Hold};
        try {
            vb::DeleteSetting(kSettingsApp, kSection, std::to_string(h));
        } catch (const vb::VbError&) {
            return;  // the store is busy: the next tick tries again
        }
        vb::RemovePropA(h, name);
        JobTable_.RemoveJobColumn(i);
        SaveManagerSetting(kJobsCountKey, std::to_string(JobsCountCache_ - 1));
        --JobsCountCache_;
        if (!JobTable_.Column(i)) {
            ListPane.FramJobsContainer.SetVisible(false);
            ListPane.FramMidle.ZOrder(0);
        }
        // An editor that went without closing left its results: offered as soon as its process
        // has ended, before a new job can take its folder.
        if (!closed) {
            goneJobs_.push_back(gone);
            RestoreEndedJobs();
        }
        ShowJobList();
        RefreshKindButtons();
        // The last job has gone: RefreshKindButtons has stopped the watch, so no later tick will
        // find no job, and this one does what that tick would.
        if (JobsCountCache_ == 0) WatchWithoutJobs();
        return;
    }
    RefreshKindButtons();
}

void frmHL::WatchWithoutJobs() {
    // The watch goes on while a gone job's editor is still ending.
    Timer1.SetEnabled(!goneJobs_.empty());
    if (StatusPane.FramMntr1.Left() > 100) {
        SlidePanelsOut(1);
        // No row is open any more, so that no later refresh or click takes the panel for open.
        StatusPane.SelectedJob = -1;
    }
}

bool frmHL::CloseAllJobs() {
    ReadJobsCount();
    if (JobsCountCache_ == 0 && JobTable_.JobCount() == 0) return true;
    dialogs::frmMessgBox box(dialogs::MessageBoxBuild::Manager);
    box.MesgBox(*this, "WARNING!",
                "    EXITS SYSTEM NOW SHALL DELETES ALL CURRENT JOB'S FILE FROM Tonewright WINDOWS, WOULD YOU LIKE "
                "TO CONTINUE?",
                3, "", "Undo", "Continue", "More", true, 2);
    if (Message == 0) return false;
    Message = 0;
    for (const auto& job : JobTable_.Jobs()) vb::SendMessageA(job.Status.Handle, vb::WM_CLOSE, 0, 0);
    return true;
}

void frmHL::ImgExit_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    if (!CloseAllJobs()) return;
    exiting_ = true;
    Timer1.SetEnabled(false);
    Hide();
    vb::DoEvents();
    if (EndProgram) EndProgram();
}

void frmHL::ImgTras_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    StatusPane.StatusPanelOut = false;
    StatusPane.FramBrd2.ZOrder(1);
    StatusPane.FramBrd2.SetVisible(false);
    Menus.MoveFramesOutside();
    JobTable_ = OpenNewJob(JobTable_, protocol::kMusicKind, "Music");
}

}  // namespace manager
