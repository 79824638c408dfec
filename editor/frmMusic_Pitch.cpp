// The editor window's pitch change: T whole tones plus N/D of a tone, the quarter and half steps,
// the reset, the five-entry undo history, and the rules that enable the step buttons, the fine-step
// arrays and the function bar (the panel Bar owns the bar and step buttons; the panel Readouts shows
// the change in the read-outs and carries whole tones out of the fine part).
#include <cmath>

#include "editor/frmMusic.h"

namespace editor {

namespace {

// Sets every element of an array when its element 0 is not already in that state.
void SetArrayEnabled(vb::ControlArray<vb::Image>& array, bool enabled) {
    if (!array.Exists(0) || array(0).Enabled() == enabled) return;
    for (int i : array.Indexes()) array(i).SetEnabled(enabled);
}

std::int16_t RoundedShort(double v) {
    return static_cast<std::int16_t>(std::nearbyint(v));
}

}  // namespace

// --- Read-outs ---------------------------------------------------------------------------------

// The read-outs and the keypad entry are the panel Readouts'; these forward to it.
void frmMusic::ShowToneReadout() {
    Readouts.ShowToneReadout();
}
void frmMusic::ShowStepReadout() {
    Readouts.ShowStepReadout();
}
void frmMusic::RunToneKey(int KeyCode) {
    Readouts.RunToneKey(KeyCode);
}

void frmMusic::RefreshStepImages() {
    const int T = ToneSteps;
    vb::ControlArray<vb::Image>* raising[] = {&Pages.ImgTon8Up, &Pages.ImgTon16Up, &Pages.ImgTon32Up};
    vb::ControlArray<vb::Image>* lowering[] = {&Pages.ImgTon8RedUp, &Pages.ImgTon16RedUp,
                                               &Pages.ImgTon32RedUp};
    if (T > -kToneLimit && T < kToneLimit) {
        for (auto* a : raising) SetArrayEnabled(*a, true);
        for (auto* a : lowering) SetArrayEnabled(*a, true);
    } else if (T == kToneLimit) {
        for (auto* a : raising) SetArrayEnabled(*a, false);
    } else if (T == -kToneLimit) {
        for (auto* a : lowering) SetArrayEnabled(*a, false);
    }
    if (T == 0 && FineNum == 0) SetFunctionBar({PlayButton, ResetButton, ApplyButton});
}

// --- Enabling rules ----------------------------------------------------------------------------

void frmMusic::EnableStepButtons() {
    ResultCurrent = false;
    if (CommonDialog1.FileName.empty()) {
        for (vb::CommandButton* b :
             {&Bar.cmdOctavM, &Bar.cmdOctavP, &Bar.cmdTonM, &Bar.cmdTonP, &Bar.cmdSegmentM, &Bar.cmdSegmentP})
            b->SetEnabled(false);
        return;
    }
    const int T = ToneSteps;
    if (T > -kToneLimit && T < kToneLimit) {
        for (vb::CommandButton* b : {&Bar.cmdOctavM, &Bar.cmdOctavP, &Bar.cmdTonM, &Bar.cmdTonP})
            b->SetEnabled(true);
    } else if (T == kToneLimit) {
        Bar.cmdOctavM.SetEnabled(true);
        Bar.cmdTonM.SetEnabled(true);
        Bar.cmdOctavP.SetEnabled(false);
        Bar.cmdTonP.SetEnabled(false);
    } else if (T == -kToneLimit) {
        Bar.cmdOctavP.SetEnabled(true);
        Bar.cmdTonP.SetEnabled(true);
        Bar.cmdOctavM.SetEnabled(false);
        Bar.cmdTonM.SetEnabled(false);
    }
    int shown = -1;
    for (int i = 0; i <= 4 && shown < 0; ++i) {
        if (Pages.FraOctava(i).Visible()) shown = i;
    }
    if (shown < 0 || ((shown == 0 || shown == 1) && FineDen == 0)) {
        Bar.cmdSegmentP.SetEnabled(false);
        Bar.cmdSegmentM.SetEnabled(false);
        return;
    }
    Bar.cmdSegmentP.SetEnabled(true);
    Bar.cmdSegmentM.SetEnabled(true);
    if (T == kToneLimit && FineNum >= 0) Bar.cmdSegmentP.SetEnabled(false);
    if (T == -kToneLimit && FineNum <= 0) Bar.cmdSegmentM.SetEnabled(false);
}

void frmMusic::SetFunctionBar(const std::vector<int>& list) {
    for (int i = PlayButton; i < kFunctionButtons; ++i) Bar.ImgFunctionUp(i).SetEnabled(true);
    for (int index : list) {
        if (Bar.ImgFunctionUp.Exists(index)) Bar.ImgFunctionUp(index).SetEnabled(false);
    }
    if (list.size() == kFunctionButtons) {
        ToneSteps = 0;
        FineNum = 0;
        FineDen = 0;
        Readouts.ClearReadouts();
    }
}

// --- History -----------------------------------------------------------------------------------

void frmMusic::ClearHistory() {
    ChangeHistory.Clear();
    Bar.ImgFunctionUp(UndoButton).SetEnabled(false);
}

void frmMusic::PushHistory() {
    ChangeHistory.Push({double(ToneSteps), double(FineNum), double(FineDen)});
    Bar.ImgFunctionUp(UndoButton).SetEnabled(true);
}

void frmMusic::UndoHistory() {
    if (Busy()) return;
    const PitchHistory::Entry previous = ChangeHistory.Previous();
    ToneSteps = RoundedShort(previous.T);
    FineNum = RoundedShort(previous.N);
    if (previous.D > 0) FineDen = RoundedShort(previous.D);
    ShowToneReadout();
    ShowStepReadout();
    ChangeHistory.ShiftBack({double(ToneSteps), double(FineNum), double(FineDen)});
    if (ChangeHistory.Previous().IsZero()) {
        Bar.ImgFunctionUp(UndoButton).SetVisible(true);
        Bar.ImgFunctionUp(UndoButton).SetEnabled(false);
    }
}

// --- Steps -------------------------------------------------------------------------------------

void frmMusic::StepQuarterHalf(int index) {
    if (Busy()) return;
    if (!QuarterHalfStep(index, ToneSteps, FineNum, FineDen)) return;
    ShowStepReadout();
    ShowToneReadout();
    PushHistory();
}

void frmMusic::ResetChange() {
    if (Busy()) return;
    ToneSteps = 0;
    FineNum = 0;
    Pages.Timer1.SetEnabled(false);
    ShowStepReadout();
    ShowToneReadout();
    PushHistory();
}

}  // namespace editor
