// The playing-waveform view: plays a WAV file through the window's player and, on every tick of
// the window's timer, draws the window of samples that starts at the play cursor into a picture
// box (one trace for mono; for stereo two traces divided by a line). It keeps the play position in
// seconds, bytes and 1-based frames, seeks by time, and closes itself when the sound has run out.
//
// The timer, player, form and picture box belong to the calling window and must outlive the
// view's use of them; the window wires its timer's event to ShowWave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "matrix/core/Array.h"
#include "platform/forms/Twips.h"
#include "platform/windows/WindowRegistry.h"

namespace vb {
class Form;
class PictureBox;
class Timer;
}  // namespace vb

namespace view {

class CWavePlayback;

class ClsGrafPlay {
public:
    ClsGrafPlay() = default;
    ~ClsGrafPlay();  // closes the file, without the wait of Destroy
    ClsGrafPlay(const ClsGrafPlay&) = delete;
    ClsGrafPlay& operator=(const ClsGrafPlay&) = delete;

    vb::OLE_COLOR BackCollor() const { return BackCollor_; }
    void BackCollor(vb::OLE_COLOR c) { BackCollor_ = c; }
    vb::OLE_COLOR TrackLeftCollor() const { return TrackLeftCollor_; }
    void TrackLeftCollor(vb::OLE_COLOR c) { TrackLeftCollor_ = c; }
    vb::OLE_COLOR TrackRightCollor() const { return TrackRightCollor_; }
    void TrackRightCollor(vb::OLE_COLOR c) { TrackRightCollor_ = c; }
    vb::OLE_COLOR LineSeparatorCollor() const { return LineSeparatorCollor_; }
    void LineSeparatorCollor(vb::OLE_COLOR c) { LineSeparatorCollor_ = c; }
    // The file shown; empty while no file is open.
    const std::string& FileName() const { return FileName_; }
    void FileName(const std::string& name) { FileName_ = name; }
    // Play position in seconds; setting it sets Position and NumberPerSample.
    double TimePosition() const { return TimePosition_; }
    void TimePosition(double t);
    // Play position in bytes of sample data; setting it sets TimePosition and NumberPerSample.
    int32_t Position() const { return Position_; }
    void Position(int32_t p);
    // Play position as a 1-based frame number.
    int32_t NumberPerSample() const { return NumberPerSample_; }
    // Length of the file in seconds.
    double MediaTimeLength() const { return MediaTimeLength_; }
    // Where PlayWave starts, in seconds (setting it sets StartPlayPosition in bytes).
    void StartPlayTimePosition(double t);
    int32_t StartPlayPosition() const { return StartPlayPosition_; }

    // A line across the middle of the picture in LineSeparatorCollor.
    void PlotSeparatorLine();
    // Takes the window's timer, player, form and picture, opens the file and reads its header,
    // prepares the window of `delay_sec` seconds and the player. A file that is missing or cannot
    // be played is reported in a message box and leaves the view idle (FileName empty).
    void SetUp(vb::Timer& TimerNew, CWavePlayback& CplayNew, vb::Form& FormNew, vb::PictureBox& ObjPicture,
               const std::string& NofNew, double delay_sec, double Starttime1 = 0);
    // Plays from the start position and starts the timer; nothing while idle.
    void PlayWave();
    // Moves the play cursor to `Timepos` seconds.
    void CreatNewPosition(double Timepos);
    // The timer tick: draws the window at the cursor, or closes the view when the sound ran out.
    void ShowWave();
    // Stops playback and the timer, closes the file and clears the picture.
    void ClosePlayWav();
    // Draws the window that starts at frame LeftPerSample.
    void ShowWindowWave(int32_t LeftPerSample);
    // Sizes the sample and point arrays for a full window.
    void PrepareTwoArrAndReturnNewSize();
    // Sizes the point arrays for the shortened last window.
    void PrepareTwoArrAndReturnNewSizeTail();
    // Draws the traces of the window read last.
    void PlotWave();
    // Closes the file, empties FileName, drops the arrays and waits 100 ms.
    void Destroy();

private:
    void EraseOldWave();
    void CloseFile();
    void DropArrays();
    void ComputeNewSize();
    void SizePointArrays();
    bool Idle() const { return fid == 0; }

    vb::OLE_COLOR BackCollor_ = 0;
    vb::OLE_COLOR TrackLeftCollor_ = vb::RGB(0, 255, 0);
    vb::OLE_COLOR TrackRightCollor_ = vb::RGB(255, 0, 0);
    vb::OLE_COLOR LineSeparatorCollor_ = vb::RGB(128, 255, 255);
    std::string FileName_;
    double TimePosition_ = 0;
    int32_t Position_ = 0;
    int32_t NumberPerSample_ = 0;
    double MediaTimeLength_ = 0;
    double StartPlayTimePosition_ = 0;
    int32_t StartPlayPosition_ = 0;
    int32_t StartPlayNumberPerSample_ = 0;

    vb::Timer* Ctimer = nullptr;
    CWavePlayback* CPlay = nullptr;
    vb::Form* ObjForm = nullptr;
    vb::PictureBox* Obj = nullptr;
    std::string Nof;
    int16_t fid = 0;  // 0: no file open
    int32_t Fs = 0;
    int16_t Bits = 0;
    int16_t Channels = 0;
    int32_t FullSize = 0;
    int32_t NumberByteStartData = 0;
    double Delay = 0;
    int32_t BaseSize = 0;
    int32_t SizeofReadVector = 0;
    int32_t Desim = 1;
    int32_t NewSize = 0;
    double UserScaleTop = 1.0;
    double UserScaleButton = -1.0;
    int32_t OldPosition = 0;
    bool FlagBegin = false;
    bool FlagTail = false;
    bool FlagEnablePlay = false;
    Array<int16_t> SamplesInt;
    Array<uint8_t> SamplesByte;
    std::vector<vb::POINTAPI> PointsTop;
    std::vector<vb::POINTAPI> PointsBottom;
};

}  // namespace view
