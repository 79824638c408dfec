// The playing-waveform view. A tick reads one window of frames from the file kept open since
// SetUp, erases the previous traces by drawing them again in the back colour, and draws the new
// ones with one Polyline per trace. The sample and point arrays are sized when a play starts and
// when the last, shortened window of the file comes and goes, never per tick.
#include "ClsGrafPlay.h"

#include <algorithm>
#include <cmath>

#include "audio/WavFile.h"
#include "audio/WavHeader.h"
#include "audio/WavMatrix.h"
#include "platform/files/FileRuntime.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "platform/shell/Shell.h"
#include "view/CWavePlayback.h"

namespace view {

namespace {

// Draws the stretch of a WAV file that is being played, following the play cursor of the player
// given to SetUp. SetUp checks the file, takes over its format and opens it for the player and for
// the view's own reads; PlayWave then starts the sound and the timer. ShowWave turns the cursor
// into a frame number and has ShowWindowWave draw only when that frame has passed the window on
// show. ClosePlayWav stops the sound, closes the file and drops the arrays, and SetUp is what
// opens the file again.
int32_t Nearest(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// Shown when a file cannot be played; the view then stays idle.
void CannotPlay(const std::string& file) {
    vb::MsgBox("The file \"" + file + "\" cannot be played: it is missing, cannot be read or is not a PCM WAV file.",
               vb::vbExclamation, "Playback");
}

}  // namespace

ClsGrafPlay::~ClsGrafPlay() { CloseFile(); }

// Frame numbers count from 1. At 44100 Hz in 16-bit stereo, 0.5 s gives byte 44100 * 0.5 * 16 * 2
// / 8 = 88200 and frame 22051. The format fields must be set before the call.
void ClsGrafPlay::TimePosition(double t) {
    TimePosition_ = t;
    Position_ = Nearest(Fs * t * Bits * Channels / 8.0);
    NumberPerSample_ = Nearest(Fs * t + 1);
}

void ClsGrafPlay::Position(int32_t p) {
    Position_ = p;
    // A 16-bit stereo frame has 4 bytes, so byte 400 lies in frame 400 / 4 + 1 = 101. For 4-bit
    // mono, 0.5 rounds to the even 0.
    const int32_t frameBytes = Nearest(Channels * Bits / 8.0);
    // A frame narrower than a byte counts as no format, rather than dividing by zero.
    if (Fs != 0 && Bits != 0 && Channels != 0 && frameBytes != 0) {
        TimePosition_ = p / (Bits * static_cast<double>(Fs) * Channels / 8.0);
        NumberPerSample_ = p / frameBytes + 1;
    } else {
        TimePosition_ = 0;
        NumberPerSample_ = 1;
    }
}

// The start is kept apart from the moving position, so ticks do not change where PlayWave begins.
void ClsGrafPlay::StartPlayTimePosition(double t) {
    StartPlayTimePosition_ = t;
    StartPlayPosition_ = Nearest(Fs * t * Bits * Channels / 8.0);
    StartPlayNumberPerSample_ = Nearest(Fs * t + 1);
}

void ClsGrafPlay::PlotSeparatorLine() {
    if (!Obj) return;
    const double middle = Obj->ScaleHeight() / 2;
    Obj->DrawLine(0, middle, Obj->ScaleWidth(), middle, LineSeparatorCollor_);
}

void ClsGrafPlay::SetUp(vb::Timer& TimerNew, CWavePlayback& CplayNew, vb::Form& FormNew, vb::PictureBox& ObjPicture,
                        const std::string& NofNew, double delay_sec, double Starttime1) {
    Obj = &ObjPicture;
    ObjForm = &FormNew;
    CPlay = &CplayNew;
    Ctimer = &TimerNew;
    // A second SetUp would otherwise lose the number of the file still open, since fid is
    // overwritten below.
    CloseFile();
    Nof = NofNew;
    FileName_ = NofNew;
    Delay = delay_sec;
    FlagBegin = false;
    OldPosition = 0;

    // A file that is missing, unreadable or without a usable format (no channels, rate 0) is
    // refused here: the view stays idle and nothing below divides by its rate.
    auto refuse = [this] {
        CannotPlay(Nof);
        CloseFile();
        DropArrays();
        FileName_.clear();
        Fs = 0;
        Bits = 0;
        Channels = 0;
        FullSize = 0;
        MediaTimeLength_ = 0;
    };
    const audio::WavReadResult probe = audio::wavread_matrix(Nof, "size");
    if (probe.bits == -1 || probe.SampleRate <= 0 || probe.Channels < 1) return refuse();
    const audio::WaveInfo info = audio::wavread(Nof);
    if (!info.Valid() || info.SampleRate <= 0) return refuse();

    Channels = info.Channels;
    Fs = info.SampleRate;
    Bits = info.BitsPerSample;
    FullSize = info.Frames;
    NumberByteStartData = info.DataStart;
    MediaTimeLength_ = static_cast<double>(FullSize) / Fs;
    Obj->SetBackColor(BackCollor_);
    // The window length in frames: 44100 Hz with a delay of 0.5 s gives 22050. BaseSize keeps this
    // full length, while SizeofReadVector shrinks for short files and at the end of a file.
    BaseSize = SizeofReadVector = Nearest(Fs * Delay);
    StartPlayTimePosition(Starttime1);
    // Pixels must be set before the arrays are sized, because ComputeNewSize derives the number of
    // points from the picture's width.
    Obj->SetScaleMode(vb::vbPixels);
    PrepareTwoArrAndReturnNewSize();
    UserScaleButton = Channels == 2 ? -3.2 : -1.0;
    try {
        // The device has to exist before the file is set: wavefile raises an error without it.
        CPlay->WaveInitialize(*ObjForm);
        CPlay->wavefile(Nof);
    } catch (const vb::VbError&) {
        return refuse();
    }
    // The failure value -1 is never stored in fid, where 0 stands for no open file, so CloseFile
    // does not try to close it.
    const int16_t number = audio::open_wav(Nof);
    if (number == -1) return refuse();
    fid = number;
}

void ClsGrafPlay::PlayWave() {
    if (Idle() || !CPlay) return;
    Obj->SetBackColor(BackCollor_);
    try {
        // Playing comes before positioning because WavePlay makes the buffer at the first play,
        // and moving the cursor without a buffer raises an error.
        CPlay->WavePlay(false);
        CPlay->WavePosition(StartPlayPosition_);
    } catch (const vb::VbError&) {
        CannotPlay(Nof);
        ClosePlayWav();
        return;
    }
    FlagBegin = false;
    OldPosition = 0;
    FlagEnablePlay = false;
    SizeofReadVector = BaseSize;
    PrepareTwoArrAndReturnNewSize();
    Ctimer->SetEnabled(true);
}

void ClsGrafPlay::CreatNewPosition(double Timepos) {
    TimePosition(Timepos);
    // The player raises an error if no buffer exists, and it reaches the caller after the view's
    // own position has changed.
    if (CPlay) CPlay->WavePosition(Position_);
    // Clearing both marks keeps a jump to the start from being taken for the end of the sound, and
    // lets the next tick draw even after a jump backwards.
    FlagBegin = false;
    OldPosition = 0;
}

void ClsGrafPlay::ShowWave() {
    if (Idle() || !CPlay) return;
    // The player also answers 0 when the shared buffer is gone, so that ends the play in the same
    // way.
    const int32_t p = CPlay->WavePosition();
    Position(p);
    if (p < 1 && FlagBegin) {
        // The sound has run out (the cursor went back to the start after an earlier tick).
        ClosePlayWav();
        return;
    }
    FlagBegin = true;
    const int32_t f = NumberPerSample_;
    if (f <= OldPosition || FlagEnablePlay) return;
    Ctimer->SetEnabled(false);
    FlagEnablePlay = true;
    ShowWindowWave(f);
    // This must follow the drawing, which may shorten SizeofReadVector. A window of 22050 frames
    // drawn from frame 1 gives 22051, so ticks draw nothing until the cursor reaches frame 22052.
    OldPosition = SizeofReadVector + f;
    FlagEnablePlay = false;
    Ctimer->SetEnabled(true);
}

void ClsGrafPlay::ClosePlayWav() {
    OldPosition = 0;
    if (Ctimer) Ctimer->SetEnabled(false);
    if (CPlay) CPlay->WaveStop();
    Destroy();
    if (Obj) Obj->SetBackColor(BackCollor_);
    FlagBegin = false;
}

void ClsGrafPlay::ShowWindowWave(int32_t LeftPerSample) {
    if (Idle() || !Obj) return;
    // Erasing needs the old points, so it comes before any resizing, which resets them to zero.
    EraseOldWave();
    if (FlagTail) {
        SizeofReadVector = BaseSize;
        PrepareTwoArrAndReturnNewSize();
    }
    // The line is drawn for each window because erasing paints the back colour over it wherever a
    // trace crossed it.
    if (Channels == 2) PlotSeparatorLine();
    FlagTail = false;
    int32_t n = 0;
    if (Bits == 16) {
        n = audio::ReadWaveWindowInts(fid, SamplesInt, NumberByteStartData, LeftPerSample);
    } else if (Bits == 8) {
        n = audio::ReadWaveWindowBytes(fid, SamplesByte, NumberByteStartData, LeftPerSample);
    }
    if (n == SizeofReadVector) {
        PlotWave();
        return;
    }
    // The end of the file cut the window: draw what was read over the left part of the picture.
    SizeofReadVector = n;
    if (n >= 1) {
        // Only the point arrays are sized here; making the sample arrays anew would discard the
        // frames just read.
        PrepareTwoArrAndReturnNewSizeTail();
        if (NewSize >= 2) {
            FlagTail = true;
            PlotWave();
            return;
        }
    }
    Obj->SetBackColor(BackCollor_);
    // The arrays now hold less than a full window: the next window sizes them again.
    FlagTail = true;
}

void ClsGrafPlay::ComputeNewSize() {
    const double width = Obj ? Obj->ScaleWidth() : 0;
    // This aims at about two points per pixel: 22050 frames on 500 pixels give a step of 22 and
    // 22049 / 22 + 1 = 1003 points. The step comes from BaseSize, so a shortened window keeps the
    // spacing of a full one.
    Desim = width > 0 ? std::max<int32_t>(1, static_cast<int32_t>(std::floor(BaseSize / (2 * width)))) : 1;
    NewSize = (SizeofReadVector - 1) / Desim + 1;
}

void ClsGrafPlay::SizePointArrays() {
    PointsTop.assign(static_cast<size_t>(NewSize), vb::POINTAPI{});
    if (Channels == 2) PointsBottom.assign(static_cast<size_t>(NewSize), vb::POINTAPI{});
}

void ClsGrafPlay::PrepareTwoArrAndReturnNewSize() {
    // A file shorter than the window is read whole, so ShowWindowWave can still count it as a full
    // window.
    SizeofReadVector = std::min(SizeofReadVector, FullSize);
    ComputeNewSize();
    if (NewSize < 2 || (Bits != 16 && Bits != 8) || Channels < 1 || Channels > 2) return;
    const int32_t last = SizeofReadVector - 1;
    if (Bits == 16) {
        SamplesInt = Channels == 2 ? Array<int16_t>::Matrix(0, 1, 0, last) : Array<int16_t>::Vector(0, last);
    } else {
        SamplesByte = Channels == 2 ? Array<uint8_t>::Matrix(0, 1, 0, last) : Array<uint8_t>::Vector(0, last);
    }
    SizePointArrays();
}

void ClsGrafPlay::PrepareTwoArrAndReturnNewSizeTail() {
    ComputeNewSize();
    if (NewSize >= 2) SizePointArrays();
}

void ClsGrafPlay::PlotWave() {
    if (!Obj || NewSize < 2 || PointsTop.size() < static_cast<size_t>(NewSize) || BaseSize < 2) return;
    const bool stereo = Channels == 2;
    if (stereo && PointsBottom.size() < static_cast<size_t>(NewSize)) return;
    const std::vector<int16_t>* ints = Bits == 16 ? &SamplesInt.Cells() : nullptr;
    const std::vector<uint8_t>* bytes = Bits == 8 ? &SamplesByte.Cells() : nullptr;
    if (!ints && !bytes) return;
    const size_t frames = ints ? ints->size() : bytes->size();
    // PlotWave indexes the cells without further checks, so they must cover every frame of the
    // window, with two values per frame in stereo.
    if (frames < static_cast<size_t>(SizeofReadVector) * (stereo ? 2 : 1)) return;

    const double width = Obj->ScaleWidth();
    // K is the number of pixels for full amplitude. With a top scale of 1, a mono picture 200
    // pixels high gives 200 / (1 + 1) = 100.
    const int32_t K = Nearest(Obj->ScaleHeight() / (UserScaleTop - UserScaleButton));
    const double scale = ints ? K / 32768.0 : K / 128.0;
    const double centreTop = K * UserScaleTop;
    const double centreBottom = ints ? -K * UserScaleButton : K * (3 * UserScaleTop - UserScaleButton) / 2;
    // Sample c (0 or 1) of frame j as a signed value.
    auto sample = [&](int32_t j, int c) -> double {
        const size_t k = stereo ? static_cast<size_t>(j) * 2 + c : static_cast<size_t>(j);
        // 8-bit samples are unsigned with silence at 128, so subtracting it centres them on zero.
        return ints ? (*ints)[k] : (*bytes)[k] - 128.0;
    };
    for (int32_t i = 0; i < NewSize; ++i) {
        // The last point takes the window's last frame, which the step may miss: with step 22 and
        // 22050 frames it is 22049 instead of 22044.
        const int32_t j = i < NewSize - 1 ? i * Desim : SizeofReadVector - 1;
        // Dividing by the full window's length makes a shortened one end part of the way across:
        // 11025 of 22050 frames on 500 pixels stop at x = 250.
        const int32_t x = Nearest(width * j / (BaseSize - 1));
        if (stereo) {
            PointsTop[static_cast<size_t>(i)] = {x, Nearest(centreTop - sample(j, 1) * scale)};
            PointsBottom[static_cast<size_t>(i)] = {x, Nearest(centreBottom - sample(j, 0) * scale)};
        } else {
            PointsTop[static_cast<size_t>(i)] = {x, Nearest(centreTop - sample(j, 0) * scale)};
        }
    }
    Obj->SetForeColor(TrackLeftCollor_);
    Obj->Polyline(PointsTop.data(), NewSize);
    if (stereo) {
        Obj->SetForeColor(TrackRightCollor_);
        Obj->Polyline(PointsBottom.data(), NewSize);
    }
}

void ClsGrafPlay::Destroy() {
    CloseFile();
    FileName_.clear();
    DropArrays();
    // The calling thread is blocked for a tenth of a second, so every ClosePlayWav takes at least
    // about that long.
    vb::Sleep(100);
}

void ClsGrafPlay::EraseOldWave() {
    if (!Obj) return;
    // This relies on the point arrays still holding exactly what was last drawn; just after sizing
    // they are all zero.
    Obj->SetForeColor(BackCollor_);
    Obj->Polyline(PointsTop.data(), static_cast<int>(PointsTop.size()));
    if (Channels == 2) Obj->Polyline(PointsBottom.data(), static_cast<int>(PointsBottom.size()));
}

void ClsGrafPlay::CloseFile() {
    if (fid == 0) return;
    try {
        vb::files::Close(fid);
    } catch (const vb::VbError&) {
    }
    // The number is cleared even when closing failed, so the destructor does not try it a second
    // time.
    fid = 0;
}

void ClsGrafPlay::DropArrays() {
    SamplesInt = {};
    SamplesByte = {};
    PointsTop.clear();
    PointsBottom.clear();
}

}  // namespace view
