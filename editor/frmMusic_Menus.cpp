// The editor window's menu handlers, forwarding to the panel MenuBar that owns the bar, the menus
// and the keys; the wiring of the window's own controls whose pointer moves close the menus; and
// Manage's "Delete current job" on the window's job.
#include "editor/frmMusic.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/VbError.h"

namespace editor {

// Hands the menu bar's pointer moves and clicks on to MenuBar with their arguments unchanged, so
// the window itself adds nothing to how the menus behave. WireMenuClosing ties controls outside
// the bar to the same panel, so that a pointer leaving an open menu for one of them closes it.
// ClearCurrentJob is the exception with work of its own: it asks first, then deletes the job's
// files while the labels still name them, and last puts the pages, bar and playback pictures into
// the state without a job.
void frmMusic::WireMenuClosing() {
    using dialogs::Forward;
    imgE.MouseDown = Forward(*this, &frmMusic::imgE_MouseDown);
    imgE.MouseMove = Forward(*this, &frmMusic::imgE_MouseMove);
    // The array's event carries the element index first; the handler ignores it, so the monitor
    // panels all act alike.
    Rows.ImgMonitor.MouseMove = [this](int i, int b, int s, float x, float y) {
        ImgMonitor_MouseMove(i, b, s, x, y);
    };
    // The background picture covers the window: its events are the window's.
    ImgBack.MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    ImgBack.MouseMove = Forward(*this, &frmMusic::Form_MouseMove);
    LblJobName.MouseMove = Forward(*this, &frmMusic::LblJobName_MouseMove);
    LblDoneFile.MouseMove = Forward(*this, &frmMusic::LblDoneFile_MouseMove);
    LblDoneFileName.MouseMove = Forward(*this, &frmMusic::LblDoneFileName_MouseMove);
    // Calls the panel directly, as no method of the window stands behind this picture's pointer
    // moves.
    Playback.ImgPlaySource.MouseMove = [this](int, int, float, float) { MenuBar.CloseOpenMenus(); };
}

// --- The menus' handlers, forwarding to the panel ------------------------------------------------

void frmMusic::ImgF_MouseDown(int b, int s, float x, float y) {
    MenuBar.ImgF_MouseDown(b, s, x, y);
}
void frmMusic::ImgT_MouseDown(int b, int s, float x, float y) {
    MenuBar.ImgT_MouseDown(b, s, x, y);
}
void frmMusic::ImgH_MouseDown(int b, int s, float x, float y) {
    MenuBar.ImgH_MouseDown(b, s, x, y);
}
void frmMusic::imgM_MouseDown(int b, int s, float x, float y) {
    MenuBar.imgM_MouseDown(b, s, x, y);
}
void frmMusic::ImgF_MouseMove(int b, int s, float x, float y) {
    MenuBar.ImgF_MouseMove(b, s, x, y);
}
void frmMusic::ImgT_MouseMove(int b, int s, float x, float y) {
    MenuBar.ImgT_MouseMove(b, s, x, y);
}
void frmMusic::ImgH_MouseMove(int b, int s, float x, float y) {
    MenuBar.ImgH_MouseMove(b, s, x, y);
}
void frmMusic::imgM_MouseMove(int b, int s, float x, float y) {
    MenuBar.imgM_MouseMove(b, s, x, y);
}
void frmMusic::imgE_MouseDown(int b, int s, float x, float y) {
    MenuBar.imgE_MouseDown(b, s, x, y);
}
void frmMusic::imgE_MouseMove(int b, int s, float x, float y) {
    MenuBar.imgE_MouseMove(b, s, x, y);
}
void frmMusic::lblM1_MouseMove(int b, int s, float x, float y) {
    MenuBar.lblM1_MouseMove(b, s, x, y);
}
void frmMusic::lblM2_MouseMove(int b, int s, float x, float y) {
    MenuBar.lblM2_MouseMove(b, s, x, y);
}
void frmMusic::lblM3_MouseMove(int b, int s, float x, float y) {
    MenuBar.lblM3_MouseMove(b, s, x, y);
}
void frmMusic::lblM4_MouseMove(int b, int s, float x, float y) {
    MenuBar.lblM4_MouseMove(b, s, x, y);
}
void frmMusic::lblMM1_MouseMove(int b, int s, float x, float y) {
    MenuBar.lblMM1_MouseMove(b, s, x, y);
}
void frmMusic::lblMM2_MouseMove(int b, int s, float x, float y) {
    MenuBar.lblMM2_MouseMove(b, s, x, y);
}
void frmMusic::lblM1_Click() {
    MenuBar.lblM1_Click();
}
void frmMusic::lblM2_Click() {
    MenuBar.lblM2_Click();
}
void frmMusic::lblM3_Click() {
    MenuBar.lblM3_Click();
}
void frmMusic::lblM4_Click() {
    MenuBar.lblM4_Click();
}
void frmMusic::lblMM1_Click() {
    MenuBar.lblMM1_Click();
}
void frmMusic::lblMM2_Click() {
    MenuBar.lblMM2_Click();
}
void frmMusic::LblDirect_Click(int Index) {
    MenuBar.LblDirect_Click(Index);
}
// LockCommands calls this as well, to close an open menu before it saves and disables the heads
// for a run.
void frmMusic::lblMBack_Click() {
    MenuBar.lblMBack_Click();
}
void frmMusic::ImgTalmor_Click() {
    MenuBar.ImgTalmor_Click();
}
void frmMusic::ResetMenuColors() {
    MenuBar.ResetMenuColors();
}
void frmMusic::HighlightMenuItem(vb::Label& label) {
    MenuBar.HighlightMenuItem(label);
}
void frmMusic::CloseMenus() {
    MenuBar.CloseMenus();
}
void frmMusic::ChooseFolder(const std::string& title) {
    MenuBar.ChooseFolder(title);
}

// The pointer on the background, the job's name or the monitor panels closes the menus and hides
// the function bar's hover frame; on the kept result's row it closes the menus.
void frmMusic::Form_MouseMove(int, int, float, float) {
    MenuBar.PointerOnBackground();
}
void frmMusic::LblJobName_MouseMove(int, int, float, float) {
    MenuBar.PointerOnBackground();
}
void frmMusic::ImgMonitor_MouseMove(int, int, int, float, float) {
    MenuBar.PointerOnBackground();
}
void frmMusic::LblDoneFile_MouseMove(int, int, float, float) {
    MenuBar.CloseOpenMenus();
}
void frmMusic::LblDoneFileName_MouseMove(int, int, float, float) {
    MenuBar.CloseOpenMenus();
}

// --- Delete current job --------------------------------------------------------------------------

void frmMusic::ClearCurrentJob() {
    // A shown segment name is the sign that there is a job to lose; with an empty caption the
    // clear goes ahead without a question.
    if (!Rows.LblOriginalFileName.Caption().empty()) {
        frmMessgBox box(MessageBoxBuild::Editor);
        box.MesgBox(*this, "WARNING!",
                    "You are about to terminate, clear the current job's files and settings.", 3, "", "Undo",
                    "Ok", "More", false, 2);
        // The answer is read from the window's Message. Nothing has been changed up to here, so 0
        // leaves the job whole.
        if (Message == 0) return;
        // Zeroed once read, so that a later question does not find this answer still standing.
        Message = 0;
    }
    for (int i = 0; i <= 4; ++i) Pages.FraOctava(i).SetVisible(false);
    SegmentPath.clear();
    ExportPath.clear();
    ResultCurrent = false;
    // With this false, ExportKeptResult returns at once instead of offering a kept file that is
    // deleted below.
    KeptResultExists = false;
    ForgetLastProcessing();
    // Each file only when the folder lists it; an absent one is skipped.
    const auto remove = [](const std::string& folder, const std::string& label) {
        // An empty caption would otherwise turn into the bare name ".wav".
        if (label.empty()) return;
        // KeepResult shows names without their last four characters, so the extension is put back:
        // the caption "song" looks for "song.wav". The deletion then uses the name as ListedName
        // returns it.
        const std::string listed = ListedName(folder, label + ".wav");
        if (listed.empty()) return;
        // A file that cannot be deleted stays on disk, and the rest of the clear still runs.
        try {
            vb::files::Kill(folder + listed);
        } catch (const vb::VbError&) {
        }
    };
    // Both removals take their file names from the captions, so they must come before the loop
    // that blanks them.
    remove(TargetPath, Rows.LblOriginalFileName.Caption());
    remove(DonePath, LblDoneFileName.Caption());
    for (vb::Label* l : {&LblDoneFileName, &LblDoneFile, &Rows.LblOriginalFile, &Rows.LblOriginalFileName})
        l->SetCaption("");
    // Must be empty before EnableStepButtons runs: that method takes an empty name as "no file",
    // disables all six step buttons and returns. With a name left here, the octave and tone
    // buttons could stay enabled.
    CommonDialog1.FileName.clear();
    // Lists 0 to 15 for disabling. SetFunctionBar skips an index that has no button, and a list
    // exactly kFunctionButtons long also makes it zero the pitch change and clear the read-outs.
    std::vector<int> all(16);
    for (int i = 0; i < 16; ++i) all[static_cast<std::size_t>(i)] = i;
    SetFunctionBar(all);
    EnableStepButtons();
    // KeepResult enables this picture again once a new result has been copied.
    Playback.ImgPlayDone.SetEnabled(false);
    Playback.ImgPlaySource.SetEnabled(false);
}

}  // namespace editor
