// The editor window's function bar commands that run the change: play and apply it. Playing the
// change again without a change plays the earlier result without a new transform, but only while
// that result and the input it was made from are still the ones on disk. The bar itself (its
// buttons, frames and chosen input) is the panel Bar; its handlers here forward to it.
#include <filesystem>

#include "editor/frmMusic.h"
#include "platform/runtime/DoEvents.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

std::optional<fs::file_time_type> WriteTime(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const fs::file_time_type t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

}  // namespace

// --- The bar's handlers, forwarding to the panel ------------------------------------------------

void frmMusic::ImgFunctionUp_MouseDown(int i, int b, int s, float x, float y) {
    Bar.ImgFunctionUp_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgFunctionUp_MouseMove(int i, int b, int s, float x, float y) {
    Bar.ImgFunctionUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgFunctionUp_MouseUp(int i, int b, int s, float x, float y) {
    Bar.ImgFunctionUp_MouseUp(i, b, s, x, y);
}
void frmMusic::ImgFunctionUp_Click(int Index) {
    Bar.ImgFunctionUp_Click(Index);
}
void frmMusic::cmdOctavP_Click() {
    Bar.cmdOctavP_Click();
}
void frmMusic::cmdOctavM_Click() {
    Bar.cmdOctavM_Click();
}
void frmMusic::cmdTonP_Click() {
    Bar.cmdTonP_Click();
}
void frmMusic::cmdTonM_Click() {
    Bar.cmdTonM_Click();
}
void frmMusic::cmdSegmentP_Click() {
    Bar.cmdSegmentP_Click();
}
void frmMusic::cmdSegmentM_Click() {
    Bar.cmdSegmentM_Click();
}

// --- The play-alone rule -------------------------------------------------------------------------

std::string frmMusic::ProcessedResultPath() const {
    const std::string name = SegmentCopyName();
    return name.empty() ? std::string() : DonePath + name;
}

std::string frmMusic::CurrentInputPath() const {
    if (Bar.ChosenInput() == KeptResultButton) return LastKeptPath;
    const std::string name = SegmentCopyName();
    return name.empty() ? std::string() : TargetPath + name;
}

bool frmMusic::LastResultOnDisk() const {
    if (!LastProcessed) return false;
    const ProcessedChange& p = *LastProcessed;
    return !p.Path.empty() && p.Path == ProcessedResultPath() && WriteTime(p.Path) == p.ResultTime;
}

bool frmMusic::SameAsLastProcessed() const {
    if (!LastResultOnDisk()) return false;
    const ProcessedChange& p = *LastProcessed;
    if (p.T != ToneSteps || p.N != FineNum || p.D != FineDen) return false;
    return p.InputPath == CurrentInputPath() && WriteTime(p.InputPath) == p.InputTime;
}

void frmMusic::TransformForFunctionBar(bool doPlay, bool doKeep) {
    // The earlier result goes first, so that a refused or failed run never leaves it to be taken
    // for the result of this change. The input is noted as the run reads it (a keep may replace it
    // afterwards).
    LastProcessed.reset();
    const std::string path = ProcessedResultPath();
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
    const std::string input = CurrentInputPath();
    const std::optional<fs::file_time_type> inputTime = WriteTime(input);
    if (!ProcessSegment(true, doPlay, doKeep, false)) return;  // no result of this change
    const std::optional<fs::file_time_type> result = WriteTime(path);
    if (!result || !inputTime) return;  // no transform wrote the result
    LastProcessed = ProcessedChange{path, FineNum, FineDen, ToneSteps, input, *inputTime, *result};
}

// --- Play and apply the change -------------------------------------------------------------------

void frmMusic::PlayChange() {
    Bar.ShapeD.SetVisible(false);
    Bar.Imgstopchang.ZOrder(0);
    Bar.Imgstopchang.SetVisible(true);
    for (vb::Image* p :
         {&Playback.ImgPlayDone, &Playback.ImgStopDone, &Playback.ImgPlaySource, &Playback.ImgStopSource})
        p->SetEnabled(false);
    if (!GrafPlay().FileName().empty()) GrafPlay().ClosePlayWav();
    Bar.ImgFunctionUp(ApplyButton).SetEnabled(false);
    if (SameAsLastProcessed()) {
        Bar.Imgstopchang.SetEnabled(true);
        vb::DoEvents();
        ProcessSegment(false, true, false, false);  // the result made before is played again
    } else {
        TransformForFunctionBar(true, false);
    }
    // Nothing plays (no result, or the run refused): the stop picture gives way to the play button.
    if (GrafPlay().FileName().empty() && Bar.Imgstopchang.Visible()) Imgstopchang_Click();
    Bar.ImgFunctionUp(ApplyButton).SetEnabled(true);
    // The result is current only when it was made from this change and this input.
    ResultCurrent = SameAsLastProcessed();
    vb::DoEvents();
}

void frmMusic::ApplyChange() {
    if (!GrafPlay().FileName().empty()) GrafPlay().ClosePlayWav();
    Bar.ImgFunctionUp(PlayButton).SetEnabled(false);
    // Keep only: the result of this change is made (a keep may since have replaced the kept input).
    if (ResultCurrent && LastResultOnDisk()) {
        ProcessSegment(false, false, true, false);  // keep the result already made
    } else {
        if (!GrafPlay().FileName().empty()) GrafPlay().ClosePlayWav();
        TransformForFunctionBar(false, true);
        ResultCurrent = LastProcessed.has_value();
    }
    Bar.ImgFunctionUp(PlayButton).SetEnabled(true);
}

}  // namespace editor
