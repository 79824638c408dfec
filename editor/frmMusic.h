// The music editor's main window: one music job. At its load it publishes its status
// (WindowStatus) for the job manager, takes the lowest free job number and makes or empties its job
// folder "MusicJob<n>" in the job root; activation, resizing, hiding and the exit keep the status
// current. Any close request from outside ends the editor at once without a status.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editor/dialogs/frmMessgBox.h"
#include "manager/HandOver.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
// ---- Segment import, pitch change, processing and playback: includes (begin) ----
#include <memory>
#include <vector>

#include "editor/PitchState.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Timer.h"
#include "platform/sound/DirectSound.h"
#include "view/CWavePlayback.h"
#include "view/ClsGrafPlay.h"
#include "view/FillBarPicH.h"
#include "voice/TalmorFunctions.h"
// ---- Segment import, pitch change, processing and playback: includes (end) ----

namespace editor {

class frmMusic : public vb::Form, public MessageCaller, public vb::sound::DirectXEvent8 {
public:
    frmMusic();

    // Public variables (Message, SegmentPath, DonePath, TargetPath and ExportPath come with
    // MessageCaller).
    std::int16_t JobNum = 0;
    std::string ApPath;  // the job root, without a trailing separator

    // Runs when the editor ends (the program sets it to leave its event loop).
    std::function<void()> EndProgram;
    // Set by the load when the job number or the job folder could not be had; the editor ends.
    bool LoadFailed = false;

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
    vb::Label LblLeftPos{*this};
    vb::Label LblRightPos{*this};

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
    // Function button 4: T and N back to 0, D kept.
    void ResetChange();
    void cmdOctavP_Click();
    void cmdOctavM_Click();
    void cmdTonP_Click();
    void cmdTonM_Click();
    void cmdSegmentP_Click();
    void cmdSegmentM_Click();
    void ImgFunctionUp_MouseUp(int Index, int Button, int Shift, float X, float Y);

    // Processing, playback, keep and export.
    void ProcessSegment(bool doTransform, bool doPlay, bool doKeep, bool doExport);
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
    // The window's facade, player and view, each made on first use.
    TalmorFunctions& Talmor();
    view::CWavePlayback& WavePlayer();
    view::ClsGrafPlay& GrafPlay();

    // Controls.
    vb::CommonDialog CommonDialog1;
    vb::ControlArray<vb::Image> ImgMonitor{*this};
    vb::Label LblSourceHeader{*this};
    vb::Label LblDoneHeader{*this};
    vb::Label LblOriginalFileName{*this};
    vb::Label LblOriginalFile{*this};
    vb::Image ImageOpen{*this};
    vb::Image ImgExport{*this};
    vb::ControlArray<vb::Line> Line1{*this};
    vb::Image ImgPlaySource{*this};
    vb::Image ImgStopSource{*this};
    vb::Image ImgPlayDone{*this};
    vb::Image ImgStopDone{*this};
    vb::PictureBox PicGraph{*this};
    view::FillBarPicH FillBarPicH1{*this};
    vb::Label lblPlusT{*this};
    vb::Label lblTone{*this};
    vb::Label lblPlusS{*this};
    vb::Label LblSegment{*this};
    vb::Label LblLeftPosB{*this};
    vb::Label LblRightPosB{*this};
    vb::CommandButton cmdOctavM{*this};
    vb::CommandButton cmdOctavP{*this};
    vb::CommandButton cmdTonM{*this};
    vb::CommandButton cmdTonP{*this};
    vb::CommandButton cmdSegmentM{*this};
    vb::CommandButton cmdSegmentP{*this};
    vb::CommandButton Command3{*this};
    // The pressed frames of the function bar lie under its buttons; the hover frame takes no mouse.
    vb::Label ShapeC{*this};
    vb::Label ShapeP{*this};
    vb::Label ShapeAd{*this};
    vb::ControlArray<vb::Image> ImgFunctionUp{*this};
    vb::Image Imgstopchang{*this};
    vb::Shape ShapeD{*this};
    vb::ControlArray<vb::Frame> FraOctava{*this};
    vb::ControlArray<vb::Image> ImgTon8Up{Page(FraOctava, 2)};
    vb::ControlArray<vb::Image> ImgTon8RedUp{Page(FraOctava, 2)};
    vb::ControlArray<vb::Image> ImgTon16Up{Page(FraOctava, 3)};
    vb::ControlArray<vb::Image> ImgTon16RedUp{Page(FraOctava, 3)};
    vb::ControlArray<vb::Image> ImgTon32Up{Page(FraOctava, 4)};
    vb::ControlArray<vb::Image> ImgTon32RedUp{Page(FraOctava, 4)};
    vb::Timer Timer1{100, false};
    vb::Timer Timer4{60, false};

private:
    // The edit page `index`, made when missing (the page arrays are built inside their pages).
    static vb::Frame& Page(vb::ControlArray<vb::Frame>& pages, int index);
    // Places and paints the controls of this section and connects their events.
    void DesignSegmentAndPitch();
    void WireSegmentAndPitch();
    // Shows message 10 (the file cannot be used).
    void ShowFileError();
    // Asks message 11 about `path`; true when the answer lets the command go on.
    bool AskReplace(const std::string& path);
    // The name of a file of `folder` as the folder lists it, matched without regard to case; ""
    // when there is none.
    static std::string ListedName(const std::string& folder, const std::string& fileName);
    // The name of the job's copy of the segment, as the segments folder lists it, or "".
    std::string SegmentCopyName() const;
    // Whether a file can be played (an 8- or 16-bit PCM WAV file).
    static bool Playable(const std::string& path);
    // Disables (and afterwards restores) every command that could start a second run or play the
    // file being written.
    void LockCommands(bool lock);
    // Plays a file in the view; false, after message 10, when the file cannot be played.
    bool PlayFile(const std::string& path);
    // Sets the pitch editor back after an import (no page, no change, no history).
    void ResetPitchEditor();
    // Lets the drops and the import refuse while a run is under way.
    bool Busy() const { return processing_; }

    bool processing_ = false;
    std::vector<std::pair<vb::Control*, bool>> lockedControls_;
    std::unique_ptr<TalmorFunctions> talmor_;
    std::unique_ptr<view::CWavePlayback> player_;
    std::unique_ptr<view::ClsGrafPlay> grafPlay_;

public:
    // ---- Segment import, pitch change, processing and playback (end) ----

private:
    void Design();
    // Refreshes Handle, Left and Top from the window, sets State and saves the whole status.
    void WriteStatus(const char* state);
    // Starts a drag of the borderless window.
    void DragWindow();

    std::optional<handover::JobNumberClaim> jobClaim_;
};

}  // namespace editor
