/*
 * Runs the amplitude repair of one sound segment inside the form's load, then lets the user
 * compare source and result and keep or drop the result. Form_Load hands FileN to
 * RemoveOverFromWave and keeps the returned path in FilteredFile_, which the later handlers test
 * for empty before they play, replace or delete. The repair lets events run, so CmdCancel_Click
 * can come in the middle of Form_Load and stop it through RemoveOverStop. Both files play through
 * one shared player and view, with Timer4 driving the drawing. FileN and fr must be set before the
 * load.
 */
#include "editor/FrmRemoveOverFilter.h"

#include "dialogs/Layout.h"
#include "editor/frmMusic.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/DoEvents.h"
#include "voice/ModOverPolynom.h"

namespace editor {

namespace {

// In twips: at 96 dpi, 15 twips to the pixel, the client area is 509 by 139 pixels.
constexpr double kClientWidth = 7635;
constexpr double kClientHeight = 2085;

}  // namespace

FrmRemoveOverFilter::FrmRemoveOverFilter() : vb::Form(vb::vbTwips) {
    Design();
    CmdPlaySR.Click = [this] { CmdPlaySR_Click(); };
    CmdPlayDone.Click = [this] { CmdPlayDone_Click(); };
    CmdStop.Click = [this] { CmdStop_Click(); };
    CmdReplace.Click = [this] { CmdReplace_Click(); };
    CmdCancel.Click = [this] { CmdCancel_Click(); };
    Timer4.OnTimer = [this] { Timer4_Timer(); };
}

FrmRemoveOverFilter::~FrmRemoveOverFilter() {
    // The tick handler calls into FilterView, so the timer stops before the view is destroyed.
    Timer4.SetEnabled(false);
    FilterView.reset();
    FilterPlayer.reset();
}

void FrmRemoveOverFilter::Design() {
    SetBorderStyle(0);
    SetCaption("Fix amplitude");
    SetClientSize(kClientWidth, kClientHeight);
    const dialogs::Painted face = dialogs::Button();
    const dialogs::LayoutRow rows[] = {
        {.control = Image1,
         .place = {{0, 0, kClientWidth, kClientHeight}},
         .picture = dialogs::Panel(0x505050)},
        // The waveform view and, over it while the repair runs, the progress bar.
        {.control = PicGraph, .place = {{960, 270, 5745, 765}}},
        {.control = FillBarPicH1, .place = {{960, 270, 5745, 765}}},
        {.control = CmdPlaySR,
         .place = {{930, 1170, 1365, 525}},
         .picture = face,
         .caption = "PLAY SOURCE",
         .tip = "Play the source segment."},
        {.control = CmdPlayDone,
         .place = {{2310, 1170, 1365, 525}},
         .picture = face,
         .caption = "PLAY NEW",
         .tip = "Play the new filtered file"},
        {.control = CmdStop,
         .place = {{3690, 1170, 1005, 525}},
         .picture = face,
         .caption = "STOP",
         .tip = "Stop file"},
        {.control = CmdReplace,
         .place = {{4710, 1170, 1005, 525}},
         .picture = face,
         .caption = "USE NEW",
         .tip = "Replace the source segment with the new filtered segment"},
        {.control = CmdCancel,
         .place = {{5730, 1170, 1005, 525}},
         .picture = face,
         .caption = "CANCEL",
         .tip = "Cancel process and return to main screen"},
    };
    dialogs::ApplyLayout(rows);
    // ZOrder(1) sends the background panel behind the other controls; ZOrder(0) below brings the
    // progress bar in front of PicGraph, which has the same place.
    Image1.ZOrder(1);
    PicGraph.SetScaleMode(vb::vbPixels);
    PicGraph.SetBackColor(0);
    FillBarPicH1.InitDesign(nullptr);
    FillBarPicH1.ZOrder(0);
}

void FrmRemoveOverFilter::GiveEditorBack() {
    if (fr) fr->SetEnabled(true);
}

void FrmRemoveOverFilter::Form_Load() {
    const BusyScope busy(busy_);
    if (fr) Move(fr->Left(), fr->Top() + 1720);
    FillBarPicH1.Value(0);
    FillBarPicH1.BorderStyle(2);
    FillBarPicH1.FillColor(2);
    FillBarPicH1.BackColor(vb::RGB(128, 128, 128));
    FillBarPicH1.SetVisible(true);
    // Cancel is left out of the list, so it is the one button to be seen while the repair runs.
    for (vb::CommandButton* b : {&CmdPlayDone, &CmdPlaySR, &CmdReplace, &CmdStop}) b->SetVisible(false);
    Show(vb::vbModeless);
    SetTopMost(true);
    vb::DoEvents();

    // The repair lets events run after every second of sound, so Cancel works meanwhile.
    RemoveOverStop = 0;
    int16_t quality = 1;
    FilteredFile_ = RemoveOverFromWave(FileN, quality, &FillBarPicH1);
    if (RemoveOverStop == -1 && !FilteredFile_.empty()) {
        // Cancelled while the last block was written: its file goes as well.
        vb::files::RemoveFileQuietly(FilteredFile_);
        FilteredFile_.clear();
    }
    // A repair that was refused or could not write its result has said why; it has no quality.
    const bool failed = FilteredFile_.empty() && RemoveOverStop != -1;

    if (quality == 0 && !failed) {
        // A top-most dialog could cover the message box.
        SetTopMost(false);
        frmMessgBox box(dialogs::MessageBoxBuild::Editor);
        box.MesgBox(*this, "ATTENTION!",
                    "The quality of the new filtered file may be low due to bad quality of the segment file.", 4, "",
                    "OK", "", "", false, 10);
        // CmdReplace_Click reads a Message other than 0 as consent, so no answer from this box may
        // stay behind.
        Message = 0;
    }
    if (!FilteredFile_.empty()) {
        FillBarPicH1.SetVisible(false);
        for (vb::CommandButton* b : {&CmdPlayDone, &CmdPlaySR, &CmdReplace, &CmdStop}) b->SetVisible(true);
    } else {
        // Also reached after a cancel during the repair; CmdCancel_Click has then hidden the
        // dialog already and these steps follow its own.
        CloseDialog();
    }
}

void FrmRemoveOverFilter::CloseDialog() {
    if (FilterView && !FilterView->FileName().empty()) FilterView->ClosePlayWav();
    SetTopMost(false);
    // The editor is enabled before the dialog hides, because Windows would otherwise have to
    // activate some other window.
    GiveEditorBack();
    Hide();
}

// While the repair runs, its result has not been assigned to FilteredFile_ yet, so the removal
// below finds no file of this run; Form_Load then deletes what the repair returns.
void FrmRemoveOverFilter::CmdCancel_Click() {
    RemoveOverStop = -1;  // a running repair stops after its current block
    if (FilterView && !FilterView->FileName().empty()) FilterView->ClosePlayWav();
    // The repaired file that was not taken goes with the dialog.
    if (!FilteredFile_.empty()) {
        vb::files::RemoveFileQuietly(FilteredFile_);
        FilteredFile_.clear();
    }
    SetTopMost(false);
    if (FilterView) FilterView->Destroy();
    GiveEditorBack();
    Hide();
}

// SetUp is called anew for each play, so the one view changes between source and repaired file.
// The player must exist first, since SetUp is given a reference to it.
void FrmRemoveOverFilter::PlayFile(const std::string& path) {
    if (!FilterPlayer) FilterPlayer = std::make_unique<view::CWavePlayback>();
    if (!FilterView) FilterView = std::make_unique<view::ClsGrafPlay>();
    FilterView->SetUp(Timer4, *FilterPlayer, *this, PicGraph, path, 0.05, 0);
    FilterView->PlayWave();
}

void FrmRemoveOverFilter::CmdPlaySR_Click() { PlayFile(FileN); }

void FrmRemoveOverFilter::CmdPlayDone_Click() {
    if (!FilteredFile_.empty()) PlayFile(FilteredFile_);
}

void FrmRemoveOverFilter::CmdStop_Click() {
    if (FilterView && !FilterView->FileName().empty()) FilterView->ClosePlayWav();
}

void FrmRemoveOverFilter::CmdReplace_Click() {
    // Counts down again on each return below, so Busy() covers the question box and the replace as
    // well.
    const BusyScope busy(busy_);
    SetTopMost(false);
    frmMessgBox box(dialogs::MessageBoxBuild::Editor);
    box.MesgBox(*this, "ATTENTION!",
                "You are about to replace the source segment with the new filtered segment, this will clear the "
                "current job's files and settings, this action will not effect the file folder's origin.",
                3, "", "Undo", "Ok", "", false, 2);
    if (Message == 0) return;  // "Undo": the dialog stays open
    Message = 0;
    if (FilteredFile_.empty() || !fr) return;
    // The segment's copy goes with the replace: no play of it may go on.
    if (FilterView && !FilterView->FileName().empty()) FilterView->ClosePlayWav();
    // The editor gets the path of the repaired file; CloseDialog, unlike CmdCancel_Click, leaves
    // that file on disk.
    fr->ClearAndReplaceFile(FilteredFile_);
    CloseDialog();
}

void FrmRemoveOverFilter::Timer4_Timer() {
    if (FilterView) FilterView->ShowWave();
}

void FrmRemoveOverFilter::DXCallback(std::int32_t eventID) {
    // Other events, and events that come before the first play, are ignored.
    if (!FilterPlayer || eventID != FilterPlayer->WaveEvent()) return;
    CmdPlayDone.SetEnabled(true);
    CmdPlaySR.SetEnabled(true);
}

}  // namespace editor
