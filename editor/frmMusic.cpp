#include "editor/frmMusic.h"

#include <cmath>

#include "dialogs/Layout.h"
#include "platform/files/UniqueFd.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/Names.h"
#include "protocol/WindowStatus.h"
#include "voice/TalmorFunctions.h"

namespace editor {

namespace {

// The editor's own settings application (its start counter).
constexpr const char* kTimingApp = "HarluneAppKx";

std::int32_t ToTwipsInt(double twips) { return static_cast<std::int32_t>(std::nearbyint(twips)); }

}  // namespace

frmMusic::frmMusic() : vb::Form(vb::vbTwips) {
    Design();
    DesignSegmentAndPitch();  // segment, pitch and playback controls (frmMusic_Segment.cpp)
    WireMenuClosing();
    KeyPreview = true;  // the window's keys go to the shortcut keys first
    imgE.MouseUp = [this](int b, int s, float x, float y) { imgE_MouseUp(b, s, x, y); };
    Label2.MouseDown = [this](int i, int b, int s, float x, float y) { Label2_MouseDown(i, b, s, x, y); };
    Label3.MouseDown = [this](int b, int s, float x, float y) { Label3_MouseDown(b, s, x, y); };
    LblJobName.MouseDown = [this](int b, int s, float x, float y) { LblJobName_MouseDown(b, s, x, y); };
}

// The main-window bar goes with the window (only when it is still this window's).
frmMusic::~frmMusic() {
    if (&MainWindowBar() == &Readouts.FillBarPicH1) SetMainWindowBar(nullptr);
}

void frmMusic::Design() {
    SetBorderStyle(0);
    SetCaption("Music");
    SetClientSize(9600, 5985);
    SetBackColor(0x303030);
    static const dialogs::TextLook title{vb::vbWhite, {}, "DejaVu Sans", 8, true, 2};
    static const dialogs::TextLook jobName{0x00FFFF, {}, "DejaVu Sans", 10, true, 2};
    static const dialogs::TextLook hide{vb::vbWhite, {}, "DejaVu Sans", 12, true, 2};
    static const dialogs::TextLook doneFile{vb::vbWhite};
    const dialogs::LayoutRow rows[] = {
        {.control = ImgBack, .place = {{0, 0, 9600, 5985}}, .picture = dialogs::Panel(0x505050)},
        // The title rows lie below the menu bar, which takes the top edge.
        {.control = Label2.Add(0), .place = {{7140, 1650, 2280, 300}}, .caption = "Tonewright Music Editor",
         .text = &title},
        {.control = LblJobName, .place = {{7140, 1950, 2280, 300}}, .text = &jobName},
        {.control = Label3, .place = {{8520, 90, 330, 330}}, .caption = "-", .text = &hide, .tip = "Hide"},
        // On the menu bar, beside the menu heads.
        {.control = imgE, .place = {{4380, 60, 885, 315}}, .picture = dialogs::Button(), .caption = "Exit",
         .tip = "Exit"},
        {.control = LblDoneFile, .place = {{240, 6480, 5400, 300}}, .text = &doneFile},
        {.control = LblDoneFileName, .place = {{5760, 6480, 3600, 300}}, .text = &doneFile},
    };
    dialogs::ApplyLayout(rows);
    // A job's name of several words wraps at the title's width and the label grows downwards into
    // the empty column below, so that the whole name shows.
    LblJobName.SetWordWrap(true);
    LblJobName.SetAutoSize(true);
}

std::string frmMusic::JobFolderPath() const {
    // Once opened, the job folder is reached through its descriptor: the system resolves the path
    // through the folder as opened, so a folder moved or swapped for a link under its name
    // afterwards redirects nothing.
    if (jobFolder_) return vb::files::DescriptorPath(jobFolder_->Descriptor());
    return ApPath + "/" + protocol::JobFolderName(JobNum);
}

bool frmMusic::SetStatus(const char* state) {
    if (WindowStatus.Closed()) return false;
    WindowStatus.Handle = hWnd();
    WindowStatus.Left = ToTwipsInt(Left());
    WindowStatus.Top = ToTwipsInt(Top());
    WindowStatus.State = state;
    return true;
}

void frmMusic::WriteStatus(const char* state) {
    if (SetStatus(state)) WindowStatus.StoreWhenFree();
}

void frmMusic::FailLoad(std::string reason) {
    LoadFailed = true;
    LoadError = std::move(reason);
}

void frmMusic::Form_Load() {
    SetMainWindowBar(&Readouts.FillBarPicH1);  // the bar that the earlier pitch change drives
    WindowStatus.Kind = "0";
    WindowStatus.Done = 0;
    WindowStatus.Progress = 0;
    LblJobName.SetCaption(Caption());
    // Everything below works in the job root as opened here, never through a link.
    if (!jobRoot_) jobRoot_ = protocol::Folder::Open(ApPath);
    if (!jobRoot_) return FailLoad("The folder of the job folders, \"" + ApPath + "\", cannot be opened.");
    if (!ClaimJobNumber()) return;
    JobNum = static_cast<std::int16_t>(jobClaim_->Number());
    WindowStatus.JobFolder = protocol::JobFolderName(JobNum);
    // The first status is needed now: the manager waits for it. One that cannot be stored is never
    // stored later, so a job that did not open leaves nothing behind.
    SetStatus("Show");
    try {
        WindowStatus.Store();
    } catch (const vb::VbError& e) {
        return FailLoad(std::string("The job's status cannot be stored in the settings (") + e.what() + ").");
    }
    const std::string counter = vb::GetSetting(kTimingApp, "TimeMeter", "Counter", "1");
    long count = 1;
    try {
        count = std::stol(counter);
    } catch (...) {
    }
    vb::SaveSettingWhenFree(kTimingApp, "TimeMeter", "Counter", std::to_string(count + 1));
    vb::SetWindowRgn(hWnd(), nullptr, true);
    // The table is shipped beside the programs, in the program folder (the job root may be
    // elsewhere when the program folder cannot be written).
    LoadShortKeys(vb::ProgramFolder());
    if (!MakeJobFolder()) return;
    Readouts.LblRightPos.SetVisible(false);
    Readouts.LblLeftPos.SetVisible(false);
    vb::Sleep(3000);
}

bool frmMusic::ClaimJobNumber() {
    // The lowest job number that no running editor holds, so no other job's folder is touched;
    // numbers whose files are not the user's own are passed over, and the user is told.
    std::string notUsed;
    if (!jobClaim_) jobClaim_ = protocol::JobNumberClaim::Take(*jobRoot_, &notUsed);
    if (!jobClaim_ && !notUsed.empty()) {
        FailLoad("No job number from 0 to " + std::to_string(protocol::kLastJobNumber) +
                 " can be used: each is in use by a running editor or has files that are not yours alone "
                 "(the first: " + notUsed + ").");
        return false;
    }
    if (!jobClaim_) {
        FailLoad("Every job number from 0 to " + std::to_string(protocol::kLastJobNumber) +
                 " is in use by a running editor. Close a job and open this one again.");
        return false;
    }
    if (!notUsed.empty()) protocol::TellNotUsed(notUsed, protocol::kEditorTitle);
    return true;
}

bool frmMusic::MakeJobFolder() {
    const std::string folder = ApPath + "/" + protocol::JobFolderName(JobNum);  // as the user knows it
    // Made when missing, else emptied; a link or a file under its name is refused, never followed.
    // Whatever keeps it from being made or used is told with the reason.
    std::string why;
    jobFolder_ = jobRoot_->Sub(protocol::JobFolderName(JobNum), true, &why);
    if (!jobFolder_) {
        FailLoad("The job folder \"" + folder + "\" " + why + ".");
        return false;
    }
    DonePath = JobFolderPath() + "/donefiles/";
    TargetPath = JobFolderPath() + "/segments/";
    ClearJobFolder(false);
    vb::DoEvents();
    for (const char* sub : {"segments", "donefiles"}) {
        if (!jobFolder_->Sub(sub, true, &why)) {
            FailLoad("The job folder \"" + folder +
                     "\" cannot be made: " + protocol::NotUsedText(*jobFolder_, sub, why) + ".");
            return false;
        }
    }
    vb::DoEvents();
    return true;
}

void frmMusic::ClearJobFolder(bool removeFolder) {
    // Only the job folder this window made or opened is cleared, through its own descriptor: a
    // link standing under its name later cannot redirect the clearing.
    if (!jobFolder_) return;
    jobFolder_->Empty();
    if (removeFolder) {
        jobFolder_.reset();
        jobRoot_->Remove(protocol::JobFolderName(JobNum));
    }
}

void frmMusic::Form_Activate() {
    LblJobName.SetCaption(Caption());
    WriteStatus("Show");
    // The function bar's pictures and its hover frame stay above what lies around them.
    for (int i = 3; i <= 15; ++i) Bar.ImgFunctionUp(i).ZOrder(0);
    Bar.ShapeD.ZOrder(0);
}

void frmMusic::Form_Resize() {
    WriteStatus("Show");
}

void frmMusic::Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {
    if (EndProgram) EndProgram();
}

void frmMusic::DragWindow() {
    vb::ReleaseCapture();
    vb::SendMessageA(hWnd(), vb::WM_NCLBUTTONDOWN, vb::HTCAPTION, 0);
}

void frmMusic::Form_MouseDown(int, int, float, float) { DragWindow(); }
void frmMusic::Label2_MouseDown(int, int, int, float, float) { DragWindow(); }
void frmMusic::LblJobName_MouseDown(int, int, float, float) { DragWindow(); }

void frmMusic::Label3_MouseDown(int, int, float, float) {
    WriteStatus("Hide");
    vb::SendMessageA(hWnd(), vb::WM_SHOWWINDOW, 0, 0);
}

void frmMusic::imgE_MouseUp(int, int, float, float) {
    imgE.SetVisible(true);
    if (!LblDoneFileName.Caption().empty() &&
        vb::GetSetting(protocol::kSettingsApp, protocol::kMessagesSection, "Msg7", "0") == "0") {
        frmMessgBox box(MessageBoxBuild::Editor);
        box.MesgBox(*this, "WARNING!",
                    "EXIT SYSTEM NOW WILL DELETE ALL CURRENT JOB'S FILES FROM Tonewright, WOULD YOU LIKE TO CONTINUE?", 3,
                    "", "Undo", "Continue", "More", true, 7);
        if (Message == 0) return;
        Message = 0;
    }
    WindowStatus.Kind = "0";
    WindowStatus.Done = 0;
    WindowStatus.Progress = 0;
    WriteStatus("Close");
    vb::DoEvents();
    Playback.ClosePlay();
    if (EndProgram) EndProgram();
}

}  // namespace editor
