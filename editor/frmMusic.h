// The music editor's main window: one music job. At its load it publishes its status
// (WindowStatus) for the job manager, takes the lowest free job number and makes or empties its job
// folder "MusicJob<n>" in the job root, through folders opened without following any link;
// activation, resizing, hiding and the exit keep the status current. Any close request from outside
// ends the editor at once without a status.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dialogs/frmMessgBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "protocol/JobFolder.h"
// ---- Segment import, pitch change, processing and playback: includes (begin) ----
#include <memory>
#include <vector>

#include "editor/PitchState.h"
#include "editor/PlaybackPanel.h"
#include "editor/ReadoutsPanel.h"
#include "editor/SegmentRowsPanel.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Timer.h"
#include "platform/sound/DirectSound.h"
#include "view/CWavePlayback.h"
#include "view/ClsGrafPlay.h"
#include "voice/TalmorFunctions.h"
// ---- Segment import, pitch change, processing and playback: includes (end) ----
// ---- Edit pages, function bar and keypad entry: includes (begin) ----
#include <array>
#include <filesystem>

#include "editor/EditPages.h"
#include "editor/EditPagesPanel.h"
#include "editor/FunctionBarPanel.h"
// ---- Edit pages, function bar and keypad entry: includes (end) ----
// ---- Menus, shortcut keys, viewer and about box: includes (begin) ----
#include "editor/MenuBarPanel.h"
// ---- Menus, shortcut keys, viewer and about box: includes (end) ----
// ---- Amplitude fix: includes (begin) ----
#include "editor/FrmRemoveOverFilter.h"
// ---- Amplitude fix: includes (end) ----

namespace editor {

// The shared dialogs, as the editor's windows call them.
using dialogs::frmMessgBox;
using dialogs::MessageBoxBuild;
using dialogs::MessageCaller;

class frmMusic : public vb::Form, public MessageCaller, public vb::sound::DirectXEvent8 {
public:
    frmMusic();
    ~frmMusic() override;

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
    // The job folder: ApPath & "/MusicJob" & JobNum.
    std::string JobFolderPath() const;

    // Event handlers.
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void imgE_MouseUp(int Button, int Shift, float X, float Y);
    void Label2_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Label3_MouseDown(int Button, int Shift, float X, float Y);
    void LblJobName_MouseDown(int Button, int Shift, float X, float Y);

    // Controls.
    vb::Image ImgBack{*this};
    vb::ControlArray<vb::Label> Label2{*this};
    vb::Label LblJobName{*this};
    vb::Label Label3{*this};
    vb::Image imgE{*this};
    vb::Label LblDoneFile{*this};
    vb::Label LblDoneFileName{*this};

    // ---- Segment import, pitch change, processing and playback (begin) ----
    // The handlers and procedures below are also called by the window's menus, shortcut keys and
    // edit pages, and by tests.

    // Segment import.
    void ImageOpen_MouseDown(int Button, int Shift, float X, float Y);
    void ImageOpen_MouseUp(int Button, int Shift, float X, float Y);
    void ImgMonitor_OLEDragDrop(int Index, const std::vector<std::string>& Files);
    void Form_OLEDragDrop(const std::vector<std::string>& Files) override;
    void LblOriginalFile_OLEDragDrop(const std::vector<std::string>& Files);
    void LblOriginalFileName_OLEDragDrop(const std::vector<std::string>& Files);
    // Imports the file named by CommonDialog1.FileName as the job's segment.
    void ImportSourceFile();
    // Drops the segment and its kept result and imports NewFile in their place.
    void ClearAndReplaceFile(const std::string& NewFile);

    // Pitch change: T whole tones plus N/D of a tone.
    std::int16_t ToneSteps = 0;  // T, -6..+6
    std::int16_t FineNum = 0;    // N, signed
    std::int16_t FineDen = 0;    // D: 0, 1, 2, 4, 8, 16, 32 or 64
    PitchHistory ChangeHistory;
    bool ResultCurrent = false;
    bool KeptResultExists = false;
    void ShowToneReadout();
    void ShowStepReadout();
    void RefreshStepImages();
    void EnableStepButtons();
    void SetFunctionBar(const std::vector<int>& list);
    void ClearHistory();
    void PushHistory();
    void UndoHistory();
    void StepQuarterHalf(int index);
    // ResetButton: T and N back to 0, D kept.
    void ResetChange();
    void cmdOctavP_Click();
    void cmdOctavM_Click();
    void cmdTonP_Click();
    void cmdTonM_Click();
    void cmdSegmentP_Click();
    void cmdSegmentM_Click();
    void ImgFunctionUp_MouseUp(int Index, int Button, int Shift, float X, float Y);

    // Processing, playback, keep and export. False when it stopped before doing what was asked: a
    // run is already going, the segment's copy is gone, or the transform was refused or failed
    // (then nothing is played, kept or exported, the status is not set to done and whatever was
    // under the result's name is removed).
    bool ProcessSegment(bool doTransform, bool doPlay, bool doKeep, bool doExport);
    void ImgExport_Click();
    void ImgExport_MouseDown(int Button, int Shift, float X, float Y);
    void ImgExport_MouseUp(int Button, int Shift, float X, float Y);
    void ImgPlaySource_Click();
    void ImgStopSource_Click();
    void ImgPlayDone_Click();
    void ImgStopDone_MouseDown(int Button, int Shift, float X, float Y);
    void Imgstopchang_Click();
    void ResetPlayButtons();
    // The end-of-play callback of the sound device (DirectXEvent8_DXCallback).
    void DXCallback(std::int32_t eventID) override;
    void Timer4_Timer();
    // True while a transform runs; commands that would start a second run refuse meanwhile.
    bool Processing() const { return processing_; }
    std::int16_t KeepNumber = 0;
    std::string KeptBaseName;
    std::string LastKeptPath;
    std::string LastImportedPath;
    // The window's facade, player and view, each made on first use (the player and the view are
    // the panel Playback's).
    TalmorFunctions& Talmor();
    view::CWavePlayback& WavePlayer() { return Playback.WavePlayer(); }
    view::ClsGrafPlay& GrafPlay() { return Playback.GrafPlay(); }

    // Controls.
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

    // Shows message 10 (the file cannot be used).
    void ShowFileError();
    // The name of a file of `folder` as the folder lists it, matched without regard to case; ""
    // when there is none.
    static std::string ListedName(const std::string& folder, const std::string& fileName);
    // Starts a drag of the borderless window.
    void DragWindow();
    // The name of the job's copy of the segment, as the segments folder lists it, or "".
    std::string SegmentCopyName() const;
    // Sets a control's enabled state, or, while a run holds the commands, the state it gets back.
    void SetEnabledAfterRun(vb::Control& control, bool enabled);
    // The status line: element 4 of Label2 (the array's other elements are the window's own).
    vb::Label& StatusLine();

  private:
    // Places and paints the controls of this section and connects their events.
    void DesignSegmentAndPitch();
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
    // The status of a run for the manager: started (0) or done (1).
    void WriteRunStatus(int done);
    // Sets the pitch editor back after an import (no page, no change, no history).
    void ResetPitchEditor();
    // Lets the drops and the import refuse while a run is under way.
    bool Busy() const { return processing_; }

    bool processing_ = false;
    std::vector<std::pair<vb::Control*, bool>> lockedControls_;
    std::unique_ptr<TalmorFunctions> talmor_;

  public:
    // ---- Segment import, pitch change, processing and playback (end) ----

    // ---- Edit pages, function bar and keypad entry (begin) ----
    // The handlers of the five edit pages (the panel Pages owns the pages), the function bar's
    // commands (play and apply the change included) and the keypad entry. Handlers take the
    // arguments of the mouse events and use Index alone; menus, shortcut keys and the keypad call
    // them with Button 1, Shift 1, X 1.0 and Y 1.0.

    // The edit pages' handlers, as the menus, keys, keypad and tests call them; they forward to
    // the panel.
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

    // The function bar's handlers (the panel Bar owns the bar), forwarding to the panel.
    void ImgFunctionUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_Click(int Index);

    // A keypad key (96 to 111) or Enter (13) for the edit page shown (the panel Readouts holds the
    // entry).
    void RunToneKey(int KeyCode);

    // Forgets the last processing, so that the next play of the change transforms again. Importing,
    // replacing or deleting the segment calls it.
    void ForgetLastProcessing() { LastProcessed.reset(); }
    // The kept result belongs to the segment it was made of: the window of another segment shows
    // none and cannot take it as input (the file stays in the job's done files).
    void ForgetKeptResult();

    // The change as one value, for the edit pages.
    PitchChange Change() const { return {ToneSteps, FineNum, FineDen}; }
    void SetChange(const PitchChange& c) {
        ToneSteps = c.T;
        FineNum = c.N;
        FineDen = c.D;
    }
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

    // Function buttons PlayButton and ApplyButton.
    void PlayChange();
    void ApplyChange();

  private:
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

  public:
    // ---- Edit pages, function bar and keypad entry (end) ----

    // ---- Menus, shortcut keys, viewer and about box (begin) ----
    // The window's own menu bar (File, Options, Help, Manage) with its drop-down and submenu
    // frames, the shortcut keys of the table "shortkeysmusic.arr", the menu closing of the
    // pointer's moves, and the maker's web-site picture. The panel MenuBar owns them; the handlers
    // below forward to it.

    void ImgF_MouseDown(int Button, int Shift, float X, float Y);
    void ImgT_MouseDown(int Button, int Shift, float X, float Y);
    void ImgH_MouseDown(int Button, int Shift, float X, float Y);
    void imgM_MouseDown(int Button, int Shift, float X, float Y);
    void ImgF_MouseMove(int Button, int Shift, float X, float Y);
    void ImgT_MouseMove(int Button, int Shift, float X, float Y);
    void ImgH_MouseMove(int Button, int Shift, float X, float Y);
    void imgM_MouseMove(int Button, int Shift, float X, float Y);
    void imgE_MouseDown(int Button, int Shift, float X, float Y);
    void imgE_MouseMove(int Button, int Shift, float X, float Y);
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
    void ImgMonitor_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTalmor_Click();
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void LblJobName_MouseMove(int Button, int Shift, float X, float Y);
    void LblDoneFile_MouseMove(int Button, int Shift, float X, float Y);
    void LblDoneFileName_MouseMove(int Button, int Shift, float X, float Y);
    void ResetMenuColors();
    void HighlightMenuItem(vb::Label& label);
    void CloseMenus();
    void ChooseFolder(const std::string& title);

    // Shortcut keys.
    void LoadShortKeys(const std::string& path);
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void RunShortcutAction(int entry);
    void Command3_Click();

    // Manage's "Delete current job": after the user agrees (asked only when there is a segment),
    // drops the segment and the kept result with their files and sets the commands back.
    void ClearCurrentJob();

    // Controls: the bar, its heads, the web-site picture and the drop-down menu (MenuBar.ImgF,
    // MenuBar.Menu.lblM1, MenuBar.ShortKeysActive, ...).
    MenuBarPanel MenuBar{*this, imgE};

private:
    // Connects the window's controls whose pointer moves close the menus, and the background's
    // press, to the window's handlers.
    void WireMenuClosing();

public:
    // ---- Menus, shortcut keys, viewer and about box (end) ----
    // ---- Amplitude fix (begin) ----
    // Opens the amplitude-fix dialog on the job's segment (the Options menu's "Fix amplitude"
    // runs it): the editor is disabled and the dialog repairs the segment in its load. Does
    // nothing without a segment, while a transform runs, or while an earlier dialog's repair is
    // still on its way out (its load is on the stack and the dialog must not be unloaded).
    void OpenAmplitudeFix();
    // The dialog of the last OpenAmplitudeFix, or null.
    FrmRemoveOverFilter* AmplitudeFix() const { return amplitudeFix_.get(); }

private:
    std::unique_ptr<FrmRemoveOverFilter> amplitudeFix_;

public:
    // ---- Amplitude fix (end) ----

private:
    void Design();
    // Refreshes Handle, Left and Top from the window, sets State and saves the whole status.
    void WriteStatus(const char* state);
    // Ends the load as failed, for the reason given.
    void FailLoad(std::string reason);

    std::optional<protocol::Folder> jobRoot_;
    std::optional<protocol::JobNumberClaim> jobClaim_;
    std::optional<protocol::Folder> jobFolder_;
};

}  // namespace editor
