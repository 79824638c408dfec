// The editor window's playback as one panel: the play and stop pictures of the segment and of the
// kept result (each stop lies on its play), the waveform view and its timer, and the player and
// view made on first use. It owns these, lays them out and handles their events; it asks the window
// for the files to play and for the state of the other commands through the window's named calls.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Timer.h"
#include "view/CWavePlayback.h"
#include "view/ClsGrafPlay.h"

namespace editor {

class frmMusic;

class PlaybackPanel {
  public:
    // Makes, lays out and wires the pictures and the view in the window; the pictures disabled.
    explicit PlaybackPanel(frmMusic& window);

    // Event handlers.
    void ImgPlaySource_Click();
    void ImgStopSource_Click();
    void ImgPlayDone_Click();
    void ImgStopDone_MouseDown(int Button, int Shift, float X, float Y);
    void Timer4_Timer();
    // Enables the play and stop pictures again (those of the kept result only when there is one).
    void ResetPlayButtons();

    // Plays a file in the view; false, after message 10, when the file cannot be played.
    bool PlayFile(const std::string& path);
    // Stops what the view plays, if anything.
    void ClosePlay();
    // The player and the view, each made on first use.
    view::CWavePlayback& WavePlayer();
    view::ClsGrafPlay& GrafPlay();

    // Controls.
    vb::Image ImgPlaySource;
    vb::Image ImgStopSource;
    vb::Image ImgPlayDone;
    vb::Image ImgStopDone;
    vb::PictureBox PicGraph;
    vb::Timer Timer4{60, false};

  private:
    void Design();
    void Wire();
    // Whether a file can be played (an 8- or 16-bit PCM WAV file).
    static bool Playable(const std::string& path);

    frmMusic& window_;
    std::unique_ptr<view::CWavePlayback> player_;
    std::unique_ptr<view::ClsGrafPlay> grafPlay_;
};

}  // namespace editor
