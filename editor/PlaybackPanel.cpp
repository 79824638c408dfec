// The playback panel: the layout of the play and stop pictures and of the waveform view, playing the
// segment and the kept result, and stopping them.
#include "editor/PlaybackPanel.h"

#include "dialogs/Layout.h"
#include "editor/WaveFacts.h"
#include "editor/frmMusic.h"
#include "platform/runtime/DoEvents.h"

namespace editor {

// The controls exist before the body runs, so Design and Wire can work on them. The player and the
// view stay null until a call asks for them.
PlaybackPanel::PlaybackPanel(frmMusic& window)
    : ImgPlaySource(window),
      ImgStopSource(window),
      ImgPlayDone(window),
      ImgStopDone(window),
      PicGraph(window),
      window_(window) {
    Design();
    Wire();
}

void PlaybackPanel::Design() {
    const dialogs::Painted face = dialogs::Button();
    // Each stop has the very rectangle of its play and starts hidden; the click handlers swap the
    // two, so one of a pair shows at a time.
    const dialogs::LayoutRow rows[] = {
        {.control = ImgPlaySource,
         .place = {{6420, 795, 600, 255}},
         .picture = face,
         .caption = "PLAY",
         .hand = true,
         .enabled = false},
        {.control = ImgStopSource,
         .place = {{6420, 795, 600, 255}},
         .picture = face,
         .caption = "STOP",
         .hand = true,
         .enabled = false,
         .visible = false},
        {.control = ImgPlayDone,
         .place = {{6420, 1335, 600, 255}},
         .picture = face,
         .caption = "PLAY",
         .hand = true,
         .enabled = false},
        {.control = ImgStopDone,
         .place = {{6420, 1335, 600, 255}},
         .picture = face,
         .caption = "STOP",
         .hand = true,
         .enabled = false,
         .visible = false},
        {.control = PicGraph, .place = {{660, 1740, 3690, 1245}}},
    };
    dialogs::ApplyLayout(rows);
    PicGraph.SetScaleMode(vb::vbPixels);
    PicGraph.SetBackColor(0);
}

void PlaybackPanel::Wire() {
    ImgPlaySource.Click = [this] { ImgPlaySource_Click(); };
    ImgStopSource.Click = [this] { ImgStopSource_Click(); };
    ImgPlayDone.Click = [this] { ImgPlayDone_Click(); };
    // This stop acts on the press, the other three pictures on the click.
    ImgStopDone.MouseDown = [this](int b, int s, float x, float y) { ImgStopDone_MouseDown(b, s, x, y); };
    Timer4.OnTimer = [this] { Timer4_Timer(); };
}

view::CWavePlayback& PlaybackPanel::WavePlayer() {
    // Later calls give back the same object, so a reference to it holds as long as the panel
    // lives.
    if (!player_) player_ = std::make_unique<view::CWavePlayback>();
    return *player_;
}

view::ClsGrafPlay& PlaybackPanel::GrafPlay() {
    if (!grafPlay_) grafPlay_ = std::make_unique<view::ClsGrafPlay>();
    return *grafPlay_;
}

bool PlaybackPanel::Playable(const std::string& path) {
    const audio::WavReadResult r = WaveFacts(path);
    // More than two channels or another sample size is refused here, before the view is touched.
    return UsableWave(r) && (r.bits == 8 || r.bits == 16) && r.Channels <= 2;
}

bool PlaybackPanel::PlayFile(const std::string& path) {
    if (!Playable(path)) {
        window_.ShowFileError();
        return false;
    }
    // SetUp hands the view its timer, player, window, picture and file, so it must come before
    // PlayWave.
    GrafPlay().SetUp(Timer4, WavePlayer(), window_, PicGraph, path, 0.05, 0);
    GrafPlay().PlayWave();
    return true;
}

void PlaybackPanel::ClosePlay() {
    // Tests the pointer rather than calling GrafPlay(), which would make a view just to stop it.
    // With no view, or one without a file name, the call does nothing.
    if (grafPlay_ && !grafPlay_->FileName().empty()) grafPlay_->ClosePlayWav();
}

void PlaybackPanel::ImgPlaySource_Click() {
    frmMusic& w = window_;
    if (w.Processing() || w.Rows.LblOriginalFileName.Caption().empty()) return;
    const std::string name = w.SegmentCopyName();
    if (name.empty()) {
        w.ShowFileError();
        return;
    }
    // The swap comes before DoEvents so that the stop picture is painted before the file is
    // opened.
    ImgPlaySource.SetVisible(false);
    ImgStopSource.SetVisible(true);
    ImgStopSource.ZOrder(0);
    vb::DoEvents();
    // The kept result's pair is blocked while the segment plays; ResetPlayButtons gives it back
    // when the segment is stopped.
    ImgPlayDone.SetEnabled(false);
    ImgStopDone.SetEnabled(false);
    // The play button's state is remembered because it may already be disabled. Both function bar
    // buttons are held off only while playback starts, then both take this one remembered state.
    const bool playChanges = w.Bar.ImgFunctionUp(PlayButton).Enabled();
    w.Bar.ImgFunctionUp(PlayButton).SetEnabled(false);
    w.Bar.Imgstopchang.SetEnabled(false);
    const bool playing = PlayFile(w.JobFolderPath() + "/segments/" + name);
    w.Bar.ImgFunctionUp(PlayButton).SetEnabled(playChanges);
    w.Bar.Imgstopchang.SetEnabled(playChanges);
    // A refused file goes through the stop handler, which brings back the play picture and enables
    // the pairs again.
    if (!playing) ImgStopSource_Click();
}

void PlaybackPanel::ImgPlayDone_Click() {
    frmMusic& w = window_;
    if (w.Processing() || w.LblDoneFileName.Caption().empty()) return;
    ImgPlayDone.SetVisible(false);
    ImgStopDone.SetVisible(true);
    ImgPlaySource.SetEnabled(false);
    ImgStopSource.SetEnabled(false);
    const bool playChanges = w.Bar.ImgFunctionUp(PlayButton).Enabled();
    w.Bar.ImgFunctionUp(PlayButton).SetEnabled(false);
    w.Bar.Imgstopchang.SetEnabled(false);
    // The path is joined without a separator, so DonePath has to end with one.
    const bool playing = PlayFile(w.DonePath + w.LblDoneFileName.Caption() + ".wav");
    w.Bar.ImgFunctionUp(PlayButton).SetEnabled(playChanges);
    w.Bar.Imgstopchang.SetEnabled(playChanges);
    vb::DoEvents();
    // The stop handler ignores its arguments, so any values will do.
    if (!playing) ImgStopDone_MouseDown(1, 1, 1.0f, 1.0f);
}

void PlaybackPanel::ImgStopSource_Click() {
    ClosePlay();
    ImgPlaySource.SetVisible(true);
    ImgStopSource.SetVisible(false);
    ResetPlayButtons();
    vb::DoEvents();
}

void PlaybackPanel::ImgStopDone_MouseDown(int, int, float, float) {
    ClosePlay();
    ImgPlayDone.SetVisible(true);
    ImgStopDone.SetVisible(false);
    ResetPlayButtons();
    vb::DoEvents();
}

// Both stop handlers end here, which undoes the blocking of the other pair by the play handlers.
void PlaybackPanel::ResetPlayButtons() {
    if (!window_.LblDoneFileName.Caption().empty()) {
        window_.SetEnabledAfterRun(ImgPlayDone, true);
        window_.SetEnabledAfterRun(ImgStopDone, true);
    }
    window_.SetEnabledAfterRun(ImgPlaySource, true);
    window_.SetEnabledAfterRun(ImgStopSource, true);
}

void PlaybackPanel::Timer4_Timer() {
    // Each tick of the timer given to SetUp has the view draw the wave's progress.
    GrafPlay().ShowWave();
}

}  // namespace editor
