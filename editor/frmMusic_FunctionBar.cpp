// The editor window's function bar: sixteen picture buttons that choose the input (the source
// segment or the last kept result), play and apply the change, undo and reset it, step it by a
// quarter or half tone and open the edit pages; with their hover and pressed frames. Playing the
// change again without a change plays the earlier result without a new transform, but only while
// that result and the input it was made from are still the ones on disk.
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

// --- Frames --------------------------------------------------------------------------------------

void frmMusic::FrameFunctionButton(vb::Label& frame, int index) {
    const vb::Image& b = ImgFunctionUp(index);
    frame.Move(b.Left() - 20, b.Top() - 20, b.Width() + 40, b.Height() + 40);
    frame.SetVisible(true);
}

void frmMusic::ChooseInput(FunctionButton button) {
    chosenInput_ = button;
    FrameFunctionButton(ShapeAd, button);
}

void frmMusic::ImgFunctionUp_MouseDown(int Index, int, int, float, float) {
    if (Index == SourceButton || Index == KeptResultButton) {
        ChooseInput(FunctionButton(Index));
    } else if (Index == PlayButton) {
        FrameFunctionButton(ShapeP, Index);
        vb::DoEvents();  // the frame is drawn before the long work of the click
    } else {
        FrameFunctionButton(ShapeC, Index);
    }
    ShapeD.SetVisible(false);
}

void frmMusic::ImgFunctionUp_MouseMove(int Index, int, int, float, float) {
    const vb::Image& b = ImgFunctionUp(Index);
    if (ShapeD.Left() == b.Left() && ShapeD.Top() == b.Top()) return;
    ShapeD.Move(b.Left(), b.Top(), b.Width(), b.Height());
    ShapeD.ZOrder(0);
    if (!ShapeD.Visible()) ShapeD.SetVisible(true);
}

// --- Commands ------------------------------------------------------------------------------------

void frmMusic::ImgFunctionUp_Click(int Index) {
    if (Busy()) return;
    switch (Index) {
        case SourceButton:
            if (KeptResultExists) {
                ImgFunctionUp(KeptResultButton).SetEnabled(true);
                ToneSteps = 0;
                FineNum = 0;
                ShowStepReadout();
            }
            break;
        case KeptResultButton:
            ImgFunctionUp(SourceButton).SetEnabled(true);
            ToneSteps = 0;
            FineNum = 0;
            ShowStepReadout();
            break;
        case PlayButton:
            PlayChange();
            break;
        case UndoButton:
            UndoHistory();
            break;
        case ResetButton:
            ResetChange();
            break;
        case ApplyButton:
            ApplyChange();
            break;
        case QuarterDownButton:
        case QuarterUpButton:
        case HalfDownButton:
        case HalfUpButton:
            StepQuarterHalf(Index);
            break;
        default:
            SelectEditPage(Index);
            break;
    }
    if (Index >= PlayButton) {
        // A command run by a key before the pointer ever crossed the bar frames its own button.
        bool onBar = false;
        for (int i : ImgFunctionUp.Indexes()) {
            onBar =
                onBar || (ShapeD.Left() == ImgFunctionUp(i).Left() && ShapeD.Top() == ImgFunctionUp(i).Top());
        }
        if (!onBar && ImgFunctionUp.Exists(Index)) ImgFunctionUp_MouseMove(Index, 0, 0, 1.0f, 1.0f);
        ShapeD.SetVisible(true);
        ShapeC.SetVisible(false);
    } else if (Index >= SourceButton) {
        ChooseInput(FunctionButton(Index));
    }
}

// --- The play-alone rule -------------------------------------------------------------------------

std::string frmMusic::ProcessedResultPath() const {
    const std::string name = SegmentCopyName();
    return name.empty() ? std::string() : DonePath + name;
}

std::string frmMusic::CurrentInputPath() const {
    if (chosenInput_ == KeptResultButton) return LastKeptPath;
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
    ShapeD.SetVisible(false);
    Imgstopchang.ZOrder(0);
    Imgstopchang.SetVisible(true);
    for (vb::Image* p : {&ImgPlayDone, &ImgStopDone, &ImgPlaySource, &ImgStopSource}) p->SetEnabled(false);
    if (!GrafPlay().FileName().empty()) GrafPlay().ClosePlayWav();
    ImgFunctionUp(ApplyButton).SetEnabled(false);
    if (SameAsLastProcessed()) {
        Imgstopchang.SetEnabled(true);
        vb::DoEvents();
        ProcessSegment(false, true, false, false);  // the result made before is played again
    } else {
        TransformForFunctionBar(true, false);
    }
    // Nothing plays (no result, or the run refused): the stop picture gives way to the play button.
    if (GrafPlay().FileName().empty() && Imgstopchang.Visible()) Imgstopchang_Click();
    ImgFunctionUp(ApplyButton).SetEnabled(true);
    // The result is current only when it was made from this change and this input.
    ResultCurrent = SameAsLastProcessed();
    vb::DoEvents();
}

void frmMusic::ApplyChange() {
    if (!GrafPlay().FileName().empty()) GrafPlay().ClosePlayWav();
    ImgFunctionUp(PlayButton).SetEnabled(false);
    // Keep only: the result of this change is made (a keep may since have replaced the kept input).
    if (ResultCurrent && LastResultOnDisk()) {
        ProcessSegment(false, false, true, false);  // keep the result already made
    } else {
        if (!GrafPlay().FileName().empty()) GrafPlay().ClosePlayWav();
        TransformForFunctionBar(false, true);
        ResultCurrent = LastProcessed.has_value();
    }
    ImgFunctionUp(PlayButton).SetEnabled(true);
}

}  // namespace editor
