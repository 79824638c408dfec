#include "editor/frmMusic.h"

#include <cmath>
#include <filesystem>

#include "platform/runtime/DoEvents.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/skin/SkinPainter.h"
#include "platform/windows/WindowRegistry.h"
#include "voice/WindowStatus.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

// The editor's own settings application (its start counter).
constexpr const char* kTimingApp = "HarluneAppKx";

std::int32_t ToTwipsInt(double twips) { return static_cast<std::int32_t>(std::nearbyint(twips)); }

}  // namespace

frmMusic::frmMusic() : vb::Form(vb::vbTwips) {
    Design();
    DesignSegmentAndPitch();  // segment, pitch and playback controls (frmMusic_Segment.cpp)
    WireSegmentAndPitch();
    imgE.MouseUp = [this](int b, int s, float x, float y) { imgE_MouseUp(b, s, x, y); };
    Label2.MouseDown = [this](int i, int b, int s, float x, float y) { Label2_MouseDown(i, b, s, x, y); };
    Label3.MouseDown = [this](int b, int s, float x, float y) { Label3_MouseDown(b, s, x, y); };
    LblJobName.MouseDown = [this](int b, int s, float x, float y) { LblJobName_MouseDown(b, s, x, y); };
}

void frmMusic::Design() {
    SetBorderStyle(0);
    SetCaption("Music");
    SetClientSize(9600, 5985);
    SetBackColor(0x303030);
    ImgBack.Move(0, 0, 9600, 5985);
    ImgBack.SetStretch(true);
    ImgBack.SetPicture(vb::skin::Panel(640, 399, 0x505050));
    vb::Label& title = Label2.Add(0);
    title.Move(240, 120, 3600, 300);
    title.SetBackStyle(0);
    title.SetForeColor(vb::vbWhite);
    title.SetFont("DejaVu Sans", 10, true);
    title.SetCaption("Tonewright Music Editor");
    LblJobName.Move(3960, 120, 3600, 300);
    LblJobName.SetBackStyle(0);
    LblJobName.SetForeColor(0x00FFFF);
    LblJobName.SetFont("DejaVu Sans", 10, true);
    LblJobName.SetAlignment(2);
    Label3.Move(8520, 90, 330, 330);
    Label3.SetCaption("-");
    Label3.SetAlignment(2);
    Label3.SetBackStyle(0);
    Label3.SetForeColor(vb::vbWhite);
    Label3.SetFont("DejaVu Sans", 12, true);
    Label3.SetToolTipText("Hide");
    imgE.Move(8940, 90, 510, 330);
    imgE.SetStretch(true);
    imgE.SetPicture(vb::skin::Button(34, 22, "X"));
    imgE.SetToolTipText("Exit");
    LblDoneFile.Move(240, 6480, 5400, 300);
    LblDoneFile.SetBackStyle(0);
    LblDoneFile.SetForeColor(vb::vbWhite);
    LblDoneFileName.Move(5760, 6480, 3600, 300);
    LblDoneFileName.SetBackStyle(0);
    LblDoneFileName.SetForeColor(vb::vbWhite);
    LblLeftPos.Move(240, 3600, 300, 300);
    LblRightPos.Move(9060, 3600, 300, 300);
}

std::string frmMusic::JobFolderPath() const { return ApPath + "/MusicJob" + std::to_string(JobNum); }

void frmMusic::WriteStatus(const char* state) {
    WindowStatus.Handle = hWnd();
    WindowStatus.Left = ToTwipsInt(Left());
    WindowStatus.Top = ToTwipsInt(Top());
    WindowStatus.State = state;
    WindowStatus.Store();
}

void frmMusic::Form_Load() {
    WindowStatus.Kind = "0";
    WindowStatus.Done = 0;
    WindowStatus.Progress = 0;
    LblJobName.SetCaption(Caption());
    // The lowest job number that no running editor holds, so no other job's folder is touched.
    if (!jobClaim_) jobClaim_ = handover::JobNumberClaim::Take(ApPath);
    if (!jobClaim_) {
        LoadFailed = true;
        return;
    }
    JobNum = static_cast<std::int16_t>(jobClaim_->Number());
    WindowStatus.JobFolder = "MusicJob" + std::to_string(JobNum);
    try {
        WriteStatus("Show");
        const std::string counter = vb::GetSetting(kTimingApp, "TimeMeter", "Counter", "1");
        long count = 1;
        try {
            count = std::stol(counter);
        } catch (...) {
        }
        vb::SaveSetting(kTimingApp, "TimeMeter", "Counter", std::to_string(count + 1));
    } catch (const vb::VbError&) {
        LoadFailed = true;
        return;
    }
    vb::SetWindowRgn(hWnd(), nullptr, true);
    const std::string folder = JobFolderPath();
    DonePath = folder + "/donefiles/";
    TargetPath = folder + "/segments/";
    std::error_code ec;
    // A link or anything else standing under the job folder's name is never followed or emptied:
    // the editor cannot run the job then.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (!fs::exists(status)) {
        fs::create_directory(folder, ec);
    } else if (fs::is_directory(status)) {
        ClearJobFolder(false);
    } else {
        LoadFailed = true;
        return;
    }
    vb::DoEvents();
    const auto realFolder = [&ec](const fs::path& p) { return fs::is_directory(fs::symlink_status(p, ec)); };
    for (const char* sub : {"segments", "donefiles"}) {
        if (!realFolder(fs::path(folder) / sub)) fs::create_directory(fs::path(folder) / sub, ec);
    }
    if (!realFolder(folder) || !realFolder(fs::path(folder) / "segments") ||
        !realFolder(fs::path(folder) / "donefiles")) {
        LoadFailed = true;  // the job folder cannot be made: the editor cannot run the job
        return;
    }
    vb::DoEvents();
    LblRightPos.SetVisible(false);
    LblLeftPos.SetVisible(false);
    vb::Sleep(3000);
}

void frmMusic::ClearJobFolder(bool removeFolder) {
    const fs::path folder = JobFolderPath();
    std::error_code ec;
    // Only a real job folder is cleared: a link under its name is never followed.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
    // One pass: files of the folder, then each sub-folder with everything in it (a link is removed
    // itself, never what it leads to). What cannot be deleted stays; the clearing never lists the
    // same entry twice.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code e;
        if (entry.is_directory(e) && !entry.is_symlink(e)) {
            fs::remove_all(entry.path(), e);
        } else {
            fs::remove(entry.path(), e);
        }
    }
    if (removeFolder) fs::remove(folder, ec);
    fs::remove(folder / "PlayChanges.wav", ec);
}

void frmMusic::Form_Activate() {
    LblJobName.SetCaption(Caption());
    try {
        WriteStatus("Show");
    } catch (const vb::VbError&) {
    }
}

void frmMusic::Form_Resize() {
    try {
        WriteStatus("Show");
    } catch (const vb::VbError&) {
    }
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
    try {
        WriteStatus("Hide");
    } catch (const vb::VbError&) {
    }
    vb::SendMessageA(hWnd(), vb::WM_SHOWWINDOW, 0, 0);
}

void frmMusic::imgE_MouseUp(int, int, float, float) {
    imgE.SetVisible(true);
    if (!LblDoneFileName.Caption().empty() &&
        vb::GetSetting(handover::kSettingsApp, "DubbingKx", "Msg7", "0") == "0") {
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
    try {
        WriteStatus("Close");
    } catch (const vb::VbError&) {
    }
    vb::DoEvents();
    if (EndProgram) EndProgram();
}

}  // namespace editor
