// The editor window's processing: ProcessSegment transforms the segment through the processing
// facade (with the status for the manager and the progress bar), plays the result in the waveform
// view, keeps it under "[M#1]" and the segment's name, and exports the kept result to a file the
// user chooses. Also the end-of-play callback that returns the play and stop pictures (the panel
// Playback's) to idle. While a transform runs, every command that could start a second run or play
// the file being written is disabled and refuses.
#include <filesystem>

#include "editor/SegmentLabels.h"
#include "editor/WaveFacts.h"
#include "editor/frmMusic.h"
#include "platform/files/FileRuntime.h"
#include "platform/files/SafeWrite.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/VbError.h"
#include "protocol/LastFolders.h"
#include "protocol/WindowStatus.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

std::string WithoutExtension(const std::string& name) {
    return name.size() > 4 ? name.substr(0, name.size() - 4) : "";
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

TalmorFunctions& frmMusic::Talmor() {
    if (!talmor_) talmor_ = std::make_unique<TalmorFunctions>();
    return *talmor_;
}

void frmMusic::LockCommands(bool lock) {
    if (lock) {
        lockedControls_.clear();
        std::vector<vb::Control*> controls = {&Rows.ImageOpen,
                                              &Rows.ImgExport,
                                              &Playback.ImgPlaySource,
                                              &Playback.ImgStopSource,
                                              &Playback.ImgPlayDone,
                                              &Playback.ImgStopDone,
                                              &Bar.Imgstopchang,
                                              &Bar.cmdOctavM,
                                              &Bar.cmdOctavP,
                                              &Bar.cmdTonM,
                                              &Bar.cmdTonP,
                                              &Bar.cmdSegmentM,
                                              &Bar.cmdSegmentP};
        // The menus refuse too: an open one closes, and the heads take no pointer meanwhile.
        for (vb::Image* head : MenuBar.Heads()) controls.push_back(head);
        lblMBack_Click();
        for (int i : Bar.ImgFunctionUp.Indexes()) controls.push_back(&Bar.ImgFunctionUp(i));
        for (vb::Control* c : controls) {
            lockedControls_.emplace_back(c, c->Enabled());
            c->SetEnabled(false);
        }
        processing_ = true;
        return;
    }
    processing_ = false;
    for (auto& [c, enabled] : lockedControls_) c->SetEnabled(enabled);
    lockedControls_.clear();
}

void frmMusic::SetEnabledAfterRun(vb::Control& control, bool enabled) {
    for (auto& [c, saved] : lockedControls_) {
        if (c == &control) {
            saved = enabled;
            return;
        }
    }
    control.SetEnabled(enabled);
}

// A run-time error inside the steps ends them with the window's one message about the file; it
// never ends the program (the facade catches its own, and removes what its run wrote).
bool frmMusic::ProcessSegment(bool doTransform, bool doPlay, bool doKeep, bool doExport) try {
    if (Busy()) return false;
    const std::string name = SegmentCopyName();
    if (name.empty() && (doTransform || doPlay || doKeep)) {
        ShowFileError();  // the job's copy of the segment has gone
        return false;
    }
    if (doTransform && !TransformSegment(name, doKeep)) return false;
    if (doPlay) {
        Bar.Imgstopchang.SetEnabled(true);
        if (!Playback.PlayFile(DonePath + name)) Imgstopchang_Click();
    }
    if (doKeep) KeepResult(name);
    if (doExport) ExportKeptResult();
    return true;
} catch (const std::exception&) {
    ShowFileError();
    return false;
}

void frmMusic::WriteRunStatus(int done) {
    WindowStatus.Kind = "Music";
    WindowStatus.Done = done;
    WindowStatus.Progress = 1;
    WriteStatus("Show");
}

bool frmMusic::TransformSegment(const std::string& name, bool doKeep) {
    // Every command that could start a second run, or play the file being written, waits until
    // the run is over, however it ends.
    struct RunLock {
        frmMusic& f;
        explicit RunLock(frmMusic& form) : f(form) { f.LockCommands(true); }
        ~RunLock() {
            f.Readouts.FillBarPicH1.SetVisible(false);
            f.LockCommands(false);
        }
    } lock(*this);
    WriteRunStatus(0);
    std::string input;
    if (Bar.ChosenInput() == KeptResultButton) {
        input = LastKeptPath;
    } else {
        input = TargetPath + name;
        if (doKeep && name != KeptBaseName) {
            KeptBaseName = name;
            KeepNumber = 1;
        }
    }
    TalmorFunctions& facade = Talmor();
    facade.InFileName(input);
    facade.OutFileName(DonePath + name);
    if (FineDen == 0) {
        FineDen = 1;
        FineNum = 0;
    }
    facade.Q_P(PitchPeriodFactor(ToneSteps, FineNum, FineDen));
    Readouts.FillBarPicH1.SetVisible(true);
    vb::DoEvents();
    const bool failed = facade.On_Note(Readouts.FillBarPicH1);
    Readouts.FillBarPicH1.SetVisible(false);
    if (failed) {
        // Refused, or a block could not be written (the facade has said why): there is no result
        // of this change, so nothing under its name may be played, kept or taken for it. The
        // status stays not done; the lock gives the commands back.
        const std::string result = DonePath + name;
        std::error_code ec;
        if (!SameFile(input, result) && !fs::is_directory(fs::symlink_status(result, ec)))
            fs::remove(result, ec);
        return false;
    }
    WriteRunStatus(1);
    return true;
}

void frmMusic::KeepResult(const std::string& name) {
    const std::string result = DonePath + name;
    const audio::WavReadResult r = WaveFacts(result);
    if (!UsableWave(r)) {
        ShowFileError();  // no result to keep
        return;
    }
    if (KeepNumber == 0) KeepNumber = 1;
    Bar.ImgFunctionUp(KeptResultButton).SetEnabled(true);
    // The kept name follows the segment whose result is kept (a keep without a transform after a
    // new import included).
    if (KeptBaseName != name) {
        KeptBaseName = name;
        KeepNumber = 1;
    }
    LastKeptPath = DonePath + KeptName(KeepNumber, KeptBaseName);
    const double seconds = WaveSeconds(r.DataSize, r.SampleRate, r.BlockAlign);
    Rows.LblOriginalFileName.SetCaption(WithoutExtension(name));
    if (FineDen == 0) {
        FineDen = 1;
        FineNum = 0;
    }
    const double tones = ToneSteps + static_cast<double>(FineNum) / FineDen;
    try {
        vb::files::FileCopy(result, LastKeptPath);
        LblDoneFile.SetCaption(DoneRow(seconds, r.bits, tones, r.Channels));
        LblDoneFileName.SetCaption(WithoutExtension(KeptName(KeepNumber, KeptBaseName)));
        KeptResultExists = true;
        Playback.ImgPlayDone.SetEnabled(true);
        Rows.ImgExport.SetEnabled(true);
    } catch (const vb::VbError&) {
        ShowFileError();
    }
}

void frmMusic::ExportKeptResult() {
    // Offered only once a result was kept; a kept file that has gone since is told, not passed over.
    if (!KeptResultExists || LastKeptPath.empty()) return;
    if (!vb::files::FileExists(LastKeptPath)) {
        TellKeptResultGone();
        return;
    }
    CommonDialog1.FileName = ExportPath + KeptName(KeepNumber, KeptBaseName);
    CommonDialog1.DialogTitle = "Music File Export";
    try {
        CommonDialog1.Filter = "wav files (*.wav)|*.wav";
        CommonDialog1.CancelError = true;
        CommonDialog1.ShowSave();
    } catch (const vb::VbError&) {
        return;  // Cancel copies nothing
    }
    const std::string target = CommonDialog1.FileName;
    if (target.empty() || SameFile(target, LastKeptPath)) return;
    // A name that cannot be written (a link, a folder) is told with its reason before anything is
    // asked, and nothing is written.
    if (std::string why = vb::files::TargetRefusal(target, LastKeptPath); !why.empty()) {
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(target, ec))) why += " A link is never written through.";
        TellNotExported(why + " Nothing was exported; choose another name.");
        return;
    }
    if (vb::files::FileExists(target) && !AskReplace(target)) return;
    try {
        // The copy leaves the private job folder: it gets the user's usual permissions.
        vb::files::FileCopy(LastKeptPath, target, vb::files::Permissions::Usual);
        protocol::RememberExportFolder(target);
    } catch (const vb::VbError&) {
        // The kept result may have gone while the user chose the name.
        if (vb::files::FileExists(LastKeptPath)) {
            ShowFileError();
        } else {
            TellKeptResultGone();
        }
    }
}

void frmMusic::TellKeptResultGone() {
    TellNotExported("The kept result " + fs::path(LastKeptPath).filename().string() +
                    " is no longer there. Nothing was exported.");
}

void frmMusic::TellNotExported(const std::string& text) {
    frmMessgBox box(MessageBoxBuild::Editor);
    box.MesgBox(*this, "WARNING!", text, 4, "", "OK");
    Message = 0;
}

// The export picture's handlers, forwarding to the panel that owns it.
void frmMusic::ImgExport_Click() {
    Rows.ImgExport_Click();
}
void frmMusic::ImgExport_MouseDown(int b, int s, float x, float y) {
    Rows.ImgExport_MouseDown(b, s, x, y);
}
void frmMusic::ImgExport_MouseUp(int b, int s, float x, float y) {
    Rows.ImgExport_MouseUp(b, s, x, y);
}

// The playback handlers, forwarding to the panel that owns the pictures and the view.
void frmMusic::ImgPlaySource_Click() {
    Playback.ImgPlaySource_Click();
}
void frmMusic::ImgPlayDone_Click() {
    Playback.ImgPlayDone_Click();
}
void frmMusic::ImgStopSource_Click() {
    Playback.ImgStopSource_Click();
}
void frmMusic::ImgStopDone_MouseDown(int b, int s, float x, float y) {
    Playback.ImgStopDone_MouseDown(b, s, x, y);
}
void frmMusic::ResetPlayButtons() {
    Playback.ResetPlayButtons();
}
void frmMusic::Timer4_Timer() {
    Playback.Timer4_Timer();
}

void frmMusic::Imgstopchang_Click() {
    Playback.ClosePlay();
    Bar.ShapeP.SetVisible(false);
    SetEnabledAfterRun(Bar.Imgstopchang, false);
    Bar.Imgstopchang.SetVisible(false);
    ResetPlayButtons();
}

void frmMusic::DXCallback(std::int32_t eventID) {
    if (eventID != WavePlayer().WaveEvent()) return;
    ImgStopSource_Click();
    ImgStopDone_MouseDown(1, 1, 1.0f, 1.0f);
    Imgstopchang_Click();
}

}  // namespace editor
