// The music editor's main window: one music job. At its load it publishes its status
// (WindowStatus) for the job manager, takes the lowest free job number and makes or empties its job
// folder "MusicJob<n>" in the job root, through folders opened without following any link;
// activation, resizing, hiding and the exit keep the status current. Any close request from outside
// ends the editor at once without a status.
//
// The window is composed of pages, each owning its controls, its layout and its handlers: the
// segment rows (Rows), playback (Playback), the read-outs and keypad entry (Readouts), the function
// bar with the step buttons (Bar), the five edit pages (Pages) and the menu bar with the shortcut
// keys (MenuBar). The window keeps the job, the pitch change and the processing, and every handler
// name, forwarding a page's handlers to the page; menus, keys, tests and the pages themselves call
// the handlers by these names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/frmMessgBox.h"
#include "editor/EditPagesPanel.h"
#include "editor/FrmRemoveOverFilter.h"
#include "editor/FunctionBarPanel.h"
#include "editor/MenuBarPanel.h"
#include "editor/PitchState.h"
#include "editor/PlaybackPanel.h"
#include "editor/ReadoutsPanel.h"
#include "editor/SegmentRowsPanel.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/sound/DirectSound.h"
#include "protocol/JobFolder.h"
#include "view/CWavePlayback.h"
#include "view/ClsGrafPlay.h"
#include "voice/TalmorFunctions.h"

namespace editor {

// The shared dialogs, as the editor's windows call them.
using dialogs::frmMessgBox;
using dialogs::MessageBoxBuild;
using dialogs::MessageCaller;

class frmMusic : public vb::Form, public MessageCaller, public vb::sound::DirectXEvent8 {
public:
    frmMusic();
    ~frmMusic() override;

    // ---- The job ----

    // Public variables (Message, SegmentPath, DonePath, TargetPath and ExportPath come with
    // MessageCaller).
    std::int16_t JobNum = 0;
    std::string ApPath;  // the job root, without a trailing separator

    // Runs when the editor ends (the program sets it to leave its event loop).
    std::function<void()> EndProgram;
    // Set by the load when the job root, a job number, the status or the job folder could not be
    // had; LoadError says why. The editor then ends.
    bool LoadFailed = false;
    std::string LoadError;
    // The job root as the start-up opened it; the load opens ApPath itself when none is given.
    void UseJobRoot(protocol::Folder root) { jobRoot_ = std::move(root); }

    // Empties the job folder; with removeFolder also removes it. Failures are skipped.
    void ClearJobFolder(bool removeFolder);
    // The job folder ApPath & "/MusicJob" & JobNum: once made, a path through the folder as it was
    // opened ("/proc/self/fd/<n>"), which DonePath and TargetPath start with. Messages, the file
    // dialogs and the remembered folders show such a path as the folder's own (vb::ShownPaths).
    std::string JobFolderPath() const;
    // Manage's "Delete current job": after the user agrees (asked only when there is a segment),
    // drops the segment and the kept result with their files and sets the commands back.
    void ClearCurrentJob();

    // The window's own events.
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_OLEDragDrop(const std::vector<std::string>& Files) override;
    void imgE_MouseDown(int Button, int Shift, float X, float Y);
    void imgE_MouseMove(int Button, int Shift, float X, float Y);
    void imgE_MouseUp(int Button, int Shift, float X, float Y);
    void Label2_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Label3_MouseDown(int Button, int Shift, float X, float Y);
    void LblJobName_MouseDown(int Button, int Shift, float X, float Y);
    void LblJobName_MouseMove(int Button, int Shift, float X, float Y);
    void LblDoneFile_MouseMove(int Button, int Shift, float X, float Y);
    void LblDoneFileName_MouseMove(int Button, int Shift, float X, float Y);
    // Starts a drag of the borderless window.
    void DragWindow();

    // ---- The pitch change: T whole tones plus N/D of a tone ----

    std::int16_t ToneSteps = 0;  // T, -6..+6
    std::int16_t FineNum = 0;    // N, signed
    std::int16_t FineDen = 0;    // D: 0, 1, 2, 4, 8, 16, 32 or 64
    PitchHistory ChangeHistory;
    bool ResultCurrent = false;
    bool KeptResultExists = false;
    // The change as one value, for the edit pages.
    PitchChange Change() const { return {ToneSteps, FineNum, FineDen}; }
    void SetChange(const PitchChange& c) {
        ToneSteps = c.T;
        FineNum = c.N;
        FineDen = c.D;
    }
    void RefreshStepImages();
    void EnableStepButtons();
    void SetFunctionBar(const std::vector<int>& list);
    void ClearHistory();
    void PushHistory();
    void UndoHistory();
    void StepQuarterHalf(int index);
    // ResetButton: T and N back to 0, D kept.
    void ResetChange();

    // ---- Processing, keep and export ----

    // False when it stopped before doing what was asked: a run is already going, the segment's copy
    // is gone, or the transform was refused or failed (then nothing is played, kept or exported,
    // the status is not set to done and whatever was under the result's name is removed).
    bool ProcessSegment(bool doTransform, bool doPlay, bool doKeep, bool doExport);
    // True while a transform runs; commands that would start a second run refuse meanwhile.
    bool Processing() const { return processing_; }
    // Function buttons PlayButton and ApplyButton.
    void PlayChange();
    void ApplyChange();
    std::int16_t KeepNumber = 0;
    std::string KeptBaseName;
    std::string LastKeptPath;
    std::string LastImportedPath;
    // The last transform that the function bar started: the result's path and the change, and the
    // input it read (the segment's copy or the kept result) with the write times of input and result,
    // so that a replay never plays a result made from other audio.
    struct ProcessedChange {
        std::string Path;
        std::int16_t N = 0, D = 0, T = 0;
        std::string InputPath;
        std::filesystem::file_time_type InputTime{}, ResultTime{};
    };
    std::optional<ProcessedChange> LastProcessed;
    // Forgets the last processing, so that the next play of the change transforms again. Importing,
    // replacing or deleting the segment calls it.
    void ForgetLastProcessing() { LastProcessed.reset(); }
    // Drops the kept result from the window (its row, KEPT, play-result and export); the replace
    // of the segment calls it after deleting the kept file.
    void ForgetKeptResult();
    // The window's facade, made on first use.
    TalmorFunctions& Talmor();

    // ---- Controls: the window's own, then its pages, in the order they are made (which is the
    // order they stack in) ----

    vb::Image ImgBack{*this};
    vb::ControlArray<vb::Label> Label2{*this};
    vb::Label LblJobName{*this};
    vb::Label Label3{*this};
    vb::Image imgE{*this};
    vb::Label LblDoneFile{*this};
    vb::Label LblDoneFileName{*this};
    vb::CommonDialog CommonDialog1;
    // The monitor panels, the file rows and the import and export pictures.
    SegmentRowsPanel Rows{*this};
    // The play and stop pictures with the waveform view.
    PlaybackPanel Playback{*this};
    // The read-outs with their gauge, the progress bar, the focus button Command3 and the keypad
    // entry; the status line is the window's Label2(4) (StatusLine).
    ReadoutsPanel Readouts{*this};
    // The function bar and the six step buttons with their controls.
    FunctionBarPanel Bar{*this};
    // The five edit pages with their controls.
    EditPagesPanel Pages{*this};
    // The menu bar (File, Options, Help, Manage), its heads, the web-site picture, the drop-down
    // menu and the shortcut keys of the table "shortkeysmusic.arr" (MenuBar.ImgF,
    // MenuBar.Menu.lblM1, MenuBar.ShortKeysActive, ...).
    MenuBarPanel MenuBar{*this, imgE};

    // The status line: element 4 of Label2 (the array's other elements are the window's own).
    vb::Label& StatusLine();

    // ---- The segment rows' handlers (Rows) ----

    void ImageOpen_MouseDown(int Button, int Shift, float X, float Y);
    void ImageOpen_MouseUp(int Button, int Shift, float X, float Y);
    void ImgMonitor_OLEDragDrop(int Index, const std::vector<std::string>& Files);
    void ImgMonitor_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void LblOriginalFile_OLEDragDrop(const std::vector<std::string>& Files);
    void LblOriginalFileName_OLEDragDrop(const std::vector<std::string>& Files);
    void ImgExport_Click();
    void ImgExport_MouseDown(int Button, int Shift, float X, float Y);
    void ImgExport_MouseUp(int Button, int Shift, float X, float Y);
    // Imports the file named by CommonDialog1.FileName as the job's segment.
    void ImportSourceFile();
    // Drops the segment and its kept result and imports NewFile in their place.
    void ClearAndReplaceFile(const std::string& NewFile);

    // ---- Playback's handlers (Playback) ----

    void ImgPlaySource_Click();
    void ImgStopSource_Click();
    void ImgPlayDone_Click();
    void ImgStopDone_MouseDown(int Button, int Shift, float X, float Y);
    void ResetPlayButtons();
    // The end-of-play callback of the sound device (DirectXEvent8_DXCallback).
    void DXCallback(std::int32_t eventID) override;
    void Timer4_Timer();
    // The player and the view, made on first use.
    view::CWavePlayback& WavePlayer() { return Playback.WavePlayer(); }
    view::ClsGrafPlay& GrafPlay() { return Playback.GrafPlay(); }

    // ---- The read-outs and the keypad entry (Readouts) ----

    void ShowToneReadout();
    void ShowStepReadout();
    // A keypad key (96 to 111) or Enter (13) for the edit page shown.
    void RunToneKey(int KeyCode);
    void Command3_Click();

    // ---- The function bar and the step buttons (Bar) ----
    // Handlers take the arguments of the mouse events and use Index alone; menus, shortcut keys and
    // the keypad call them with Button 1, Shift 1, X 1.0 and Y 1.0.

    void ImgFunctionUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_Click(int Index);
    void Imgstopchang_Click();
    void cmdOctavP_Click();
    void cmdOctavM_Click();
    void cmdTonP_Click();
    void cmdTonM_Click();
    void cmdSegmentP_Click();
    void cmdSegmentM_Click();

    // ---- The edit pages (Pages) ----

    // Shows the edit page of function button `index` (OctavePageButton to Pad64PageButton) and sets
    // the fine unit for it.
    void SelectEditPage(int index);
    void FraOctava_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgOctavUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgOctavUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgOctavUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTonUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTonUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTonUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTonRedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTonRedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTonRedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8Up_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8Up_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8Up_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8RedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8RedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8RedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16Up_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16Up_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16Up_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16RedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16RedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16RedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32Up_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32Up_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32Up_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32RedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32RedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32RedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgExecuteUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgExecuteUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgExecuteUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgReset32Up_MouseDown(int Button, int Shift, float X, float Y);
    void ImgReset32Up_MouseUp(int Button, int Shift, float X, float Y);
    void Timer1_Timer();

    // ---- The menus and the shortcut keys (MenuBar) ----

    void ImgF_MouseDown(int Button, int Shift, float X, float Y);
    void ImgT_MouseDown(int Button, int Shift, float X, float Y);
    void ImgH_MouseDown(int Button, int Shift, float X, float Y);
    void imgM_MouseDown(int Button, int Shift, float X, float Y);
    void ImgF_MouseMove(int Button, int Shift, float X, float Y);
    void ImgT_MouseMove(int Button, int Shift, float X, float Y);
    void ImgH_MouseMove(int Button, int Shift, float X, float Y);
    void imgM_MouseMove(int Button, int Shift, float X, float Y);
    void lblM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblM3_MouseMove(int Button, int Shift, float X, float Y);
    void lblM4_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblM1_Click();
    void lblM2_Click();
    void lblM3_Click();
    void lblM4_Click();
    void lblMM1_Click();
    void lblMM2_Click();
    void LblDirect_Click(int Index);
    void lblMBack_Click();
    void ImgTalmor_Click();
    void ResetMenuColors();
    void HighlightMenuItem(vb::Label& label);
    void CloseMenus();
    void ChooseFolder(const std::string& title);
    void LoadShortKeys(const std::string& path);
    void RunShortcutAction(int entry);

    // ---- The amplitude fix ----

    // Opens the amplitude-fix dialog on the job's segment (the Options menu's "Fix amplitude"
    // runs it): the editor is disabled and the dialog repairs the segment in its load. Does
    // nothing without a segment, while a transform runs, or while an earlier dialog's repair is
    // still on its way out (its load is on the stack and the dialog must not be unloaded).
    void OpenAmplitudeFix();
    // The dialog of the last OpenAmplitudeFix, or null.
    FrmRemoveOverFilter* AmplitudeFix() const { return amplitudeFix_.get(); }

    // ---- Shared by the pages ----

    // Shows message 10 (the file cannot be used).
    void ShowFileError();
    // The name of a file of `folder` as the folder lists it, matched without regard to case; ""
    // when there is none.
    static std::string ListedName(const std::string& folder, const std::string& fileName);
    // The name of the job's copy of the segment, as the segments folder lists it, or "".
    std::string SegmentCopyName() const;
    // Sets a control's enabled state, or, while a run holds the commands, the state it gets back.
    void SetEnabledAfterRun(vb::Control& control, bool enabled);

private:
    // The window's own controls, then the pages' controls in the window's order.
    void Design();
    void DesignSegmentAndPitch();
    // Connects the window's controls whose pointer moves close the menus, and the background's
    // press, to the window's handlers.
    void WireMenuClosing();
    // Refreshes Handle, Left and Top from the window and sets State; false, changing nothing, once
    // the exit has written "Close".
    bool SetStatus(const char* state);
    // SetStatus, then saves the whole status as a later one: kept while another program holds the
    // settings store, and made once it is free.
    void WriteStatus(const char* state);
    // Ends the load as failed, for the reason given.
    void FailLoad(std::string reason);
    // The load's steps, false when the load failed: the lowest job number that no running editor
    // holds, passing over numbers whose files are not the user's alone (the user is told); the job
    // folder and its "segments" and "donefiles", made when missing, else emptied.
    bool ClaimJobNumber();
    bool MakeJobFolder();

    // Asks message 11 about `path`; true when the answer lets the command go on.
    bool AskReplace(const std::string& path);
    // Disables (and afterwards restores) every command that could start a second run or play the
    // file being written.
    void LockCommands(bool lock);
    // The steps of ProcessSegment: the transform of the segment's copy (or of the kept result) named
    // `name` into the done files, false when there is no result; the keep of that result under
    // the next kept name; the export of the kept result to a file the user chooses.
    bool TransformSegment(const std::string& name, bool doKeep);
    void KeepResult(const std::string& name);
    void ExportKeptResult();
    // Tells why an export wrote nothing, with OK alone: `text`, or that the kept result has gone
    // from the done files.
    void TellNotExported(const std::string& text);
    void TellKeptResultGone();
    // The status of a run for the manager: started (0) or done (1).
    void WriteRunStatus(int done);
    // Sets the pitch editor back after an import (no page, no change, no history).
    void ResetPitchEditor();
    // Lets the drops and the import refuse while a run is under way.
    bool Busy() const { return processing_; }
    // The result path of the play-alone rule (empty when there is no source) and the input a
    // transform would read now.
    std::string ProcessedResultPath() const;
    std::string CurrentInputPath() const;
    // Whether the last recorded result is still the file on disk; whether, besides, the change and
    // the input (path and content) are those it was made from.
    bool LastResultOnDisk() const;
    bool SameAsLastProcessed() const;
    // Transforms the input for play or apply (ProcessSegment with doTransform) and records the run.
    void TransformForFunctionBar(bool doPlay, bool doKeep);

    bool processing_ = false;
    std::vector<std::pair<vb::Control*, bool>> lockedControls_;
    std::unique_ptr<TalmorFunctions> talmor_;
    std::unique_ptr<FrmRemoveOverFilter> amplitudeFix_;
    std::optional<protocol::Folder> jobRoot_;
    std::optional<protocol::JobNumberClaim> jobClaim_;
    std::optional<protocol::Folder> jobFolder_;
};

}  // namespace editor
