// The function bar panel: the layout of the bar and the step buttons, the hover and pressed frames,
// the chosen input, the bar's commands and the steps of the change by the step buttons.
#include "editor/FunctionBarPanel.h"

#include <algorithm>
#include <cstdlib>

#include "dialogs/Layout.h"
#include "editor/frmMusic.h"
#include "platform/runtime/DoEvents.h"

namespace editor {

namespace {

// The pressed frames' place below the window's visible area; the input frame there marks neither
// the source nor the kept result.
constexpr double kPressedFrameLeft = 4480;
constexpr double kInputFrameParkedTop = 6195;
const dialogs::TextLook kPressedFrameLook{vb::vbGreen, {}, nullptr, 8, false, 0, 1};

}  // namespace

// --- Design --------------------------------------------------------------------------------------

FunctionBarPanel::FunctionBarPanel(frmMusic& window)
    : cmdOctavM(window),
      cmdOctavP(window),
      cmdTonM(window),
      cmdTonP(window),
      cmdSegmentM(window),
      cmdSegmentP(window),
      ShapeC(window),
      ShapeP(window),
      ShapeAd(window),
      ImgFunctionUp(window),
      Imgstopchang(window),
      ShapeD(window),
      window_(window) {
    // DesignBar adds the elements of ImgFunctionUp, so it has to run before any code that looks a
    // bar button up by index.
    DesignStepButtons();
    DesignBar();
    Wire();
}

// The six step buttons beside the read-outs.
void FunctionBarPanel::DesignStepButtons() {
    const dialogs::Painted face = dialogs::Button();
    const dialogs::LayoutRow rows[] = {
        {.control = cmdOctavM,
         .place = {{5535, 2115, 285, 255}},
         .picture = face,
         .caption = "-",
         .tip = "Three tones down",
         .enabled = false},
        {.control = cmdOctavP,
         .place = {{6720, 2115, 285, 255}},
         .picture = face,
         .caption = "+",
         .tip = "Three tones up",
         .enabled = false},
        {.control = cmdTonM,
         .place = {{5535, 3015, 285, 255}},
         .picture = face,
         .caption = "-",
         .tip = "One tone down",
         .enabled = false},
        {.control = cmdTonP,
         .place = {{6720, 3000, 285, 255}},
         .picture = face,
         .caption = "+",
         .tip = "One tone up",
         .enabled = false},
        {.control = cmdSegmentM,
         .place = {{5535, 3975, 285, 255}},
         .picture = face,
         .caption = "-",
         .tip = "One fine step down",
         .enabled = false},
        {.control = cmdSegmentP,
         .place = {{6720, 3975, 285, 255}},
         .picture = face,
         .caption = "+",
         .tip = "One fine step up",
         .enabled = false},
    };
    dialogs::ApplyLayout(rows);
}

// The bar over its pressed frames (parked below the window), the stop picture on its play button,
// and the hover frame.
void FunctionBarPanel::DesignBar() {
    const dialogs::Painted face = dialogs::Button();
    // The buttons are made in index order.
    auto bar = [&](FunctionButton button, dialogs::Place place, const char* caption) {
        // Add makes the array element while its row is built, and a braced list is evaluated left
        // to right. So the rows below follow the index, not the screen: "-1/4" at top 4710
        // precedes "+1/4" at 4350.
        return dialogs::LayoutRow{.control = ImgFunctionUp.Add(button),
                                  .place = place,
                                  .picture = face,
                                  .caption = caption,
                                  .hand = true,
                                  .enabled = false};
    };
    const dialogs::LayoutRow rows[] = {
        {.control = ShapeC, .place = {{kPressedFrameLeft, 7980, 895, 385}}, .text = &kPressedFrameLook},
        {.control = ShapeP, .place = {{kPressedFrameLeft, 7455, 895, 385}}, .text = &kPressedFrameLook},
        {.control = ShapeAd,
         .place = {{kPressedFrameLeft, kInputFrameParkedTop, 895, 385}},
         .text = &kPressedFrameLook},
        bar(SourceButton, {4500, 1740, 855, 345}, "SOURCE"),
        bar(KeptResultButton, {4500, 2160, 855, 345}, "KEPT"),
        bar(PlayButton, {4500, 2595, 855, 555}, "PLAY"),
        bar(UndoButton, {4500, 3180, 855, 345}, "UNDO"),
        bar(ResetButton, {4500, 3570, 855, 345}, "RESET"),
        bar(ApplyButton, {4500, 3960, 855, 345}, "APPLY"),
        bar(QuarterDownButton, {4500, 4710, 615, 285}, "-1/4"),
        bar(QuarterUpButton, {4500, 4350, 615, 285}, "+1/4"),
        bar(HalfDownButton, {4500, 5430, 615, 285}, "-1/2"),
        bar(HalfUpButton, {4500, 5070, 615, 285}, "+1/2"),
        bar(OctavePageButton, {5865, 2100, 825, 270}, "OCTAVE"),
        bar(TonePageButton, {5865, 3030, 825, 270}, "TONE"),
        bar(EighthPageButton, {5805, 4350, 960, 285}, "1/8"),
        bar(SixteenthPageButton, {5760, 4710, 1065, 285}, "1/16"),
        bar(Pad32PageButton, {5715, 5070, 1155, 285}, "1/32"),
        bar(Pad64PageButton, {5640, 5430, 1305, 285}, "1/64"),
    };
    dialogs::ApplyLayout(rows);
    // The place is read back after ApplyLayout has set it, so the stop picture follows the play
    // button if that row changes.
    const vb::Image& play = ImgFunctionUp(PlayButton);
    const dialogs::LayoutRow stop[] = {
        {.control = Imgstopchang,
         .place = {{play.Left(), play.Top(), play.Width(), play.Height()}},
         .picture = face,
         .caption = "STOP",
         .enabled = false,
         .visible = false},
    };
    dialogs::ApplyLayout(stop);
    ShapeD.SetBorderColor(vb::vbGreen);
    ShapeD.SetVisible(false);
}

// The handlers capture this, so the panel must stay at the same address as long as the controls
// can raise events.
void FunctionBarPanel::Wire() {
    cmdOctavP.Click = [this] { cmdOctavP_Click(); };
    cmdOctavM.Click = [this] { cmdOctavM_Click(); };
    cmdTonP.Click = [this] { cmdTonP_Click(); };
    cmdTonM.Click = [this] { cmdTonM_Click(); };
    cmdSegmentP.Click = [this] { cmdSegmentP_Click(); };
    cmdSegmentM.Click = [this] { cmdSegmentM_Click(); };
    ImgFunctionUp.MouseDown = [this](int i, int b, int s, float x, float y) {
        ImgFunctionUp_MouseDown(i, b, s, x, y);
    };
    ImgFunctionUp.MouseMove = [this](int i, int b, int s, float x, float y) {
        ImgFunctionUp_MouseMove(i, b, s, x, y);
    };
    ImgFunctionUp.MouseUp = [this](int i, int b, int s, float x, float y) {
        ImgFunctionUp_MouseUp(i, b, s, x, y);
    };
    ImgFunctionUp.Click = [this](int i) { ImgFunctionUp_Click(i); };
    Imgstopchang.Click = [this] { window_.Imgstopchang_Click(); };
}

// --- Frames and the chosen input -----------------------------------------------------------------

void FunctionBarPanel::FrameFunctionButton(vb::Label& frame, int index) {
    // The frame stands 20 twips outside the button on each side: for the play button at 4500, 2595
    // with 855 by 555 it goes to 4480, 2575 with 895 by 595.
    const vb::Image& b = ImgFunctionUp(index);
    frame.Move(b.Left() - 20, b.Top() - 20, b.Width() + 40, b.Height() + 40);
    frame.SetVisible(true);
}

// Sets the input and its frame together; ShapeAd stays on the button until the other input is
// chosen or ResetInput parks it.
void FunctionBarPanel::ChooseInput(FunctionButton button) {
    chosenInput_ = button;
    FrameFunctionButton(ShapeAd, button);
}

// The frame is moved out of sight rather than hidden; the source becomes the input with no button
// framed.
void FunctionBarPanel::ResetInput() {
    ShapeAd.Move(kPressedFrameLeft, kInputFrameParkedTop);
    chosenInput_ = SourceButton;
}

// Picks one of three frames: ShapeAd for the two inputs, which outlasts the press, and ShapeP for
// play or ShapeC for the rest, which go again on release.
void FunctionBarPanel::ImgFunctionUp_MouseDown(int Index, int, int, float, float) {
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

void FunctionBarPanel::ImgFunctionUp_MouseMove(int Index, int, int, float, float) {
    const vb::Image& b = ImgFunctionUp(Index);
    // Only the place is compared, not the visibility: after a press has hidden the frame, moves
    // over the same button leave it hidden. A move to another button shows it again, as does the
    // click of a command.
    if (ShapeD.Left() == b.Left() && ShapeD.Top() == b.Top()) return;
    ShapeD.Move(b.Left(), b.Top(), b.Width(), b.Height());
    ShapeD.ZOrder(0);
    if (!ShapeD.Visible()) ShapeD.SetVisible(true);
}

void FunctionBarPanel::ImgFunctionUp_MouseUp(int, int, int, float, float) {
    // Both pressed frames go whichever button was released; ShapeAd stays, as it marks a choice
    // and not a press.
    ShapeC.SetVisible(false);
    ShapeP.SetVisible(false);
}

// --- The bar's commands --------------------------------------------------------------------------

void FunctionBarPanel::ImgFunctionUp_Click(int Index) {
    frmMusic& w = window_;
    if (w.Processing()) return;
    switch (Index) {
        case SourceButton:
            // Without a kept result the steps set so far stay. With one, going back to the source
            // starts again from zero, while FineDen is kept.
            if (w.KeptResultExists) {
                ImgFunctionUp(KeptResultButton).SetEnabled(true);
                w.ToneSteps = 0;
                w.FineNum = 0;
                w.ShowStepReadout();
            }
            break;
        case KeptResultButton:
            ImgFunctionUp(SourceButton).SetEnabled(true);
            w.ToneSteps = 0;
            w.FineNum = 0;
            w.ShowStepReadout();
            break;
        case PlayButton:
            w.PlayChange();
            break;
        case UndoButton:
            w.UndoHistory();
            break;
        case ResetButton:
            w.ResetChange();
            break;
        case ApplyButton:
            w.ApplyChange();
            break;
        case QuarterDownButton:
        case QuarterUpButton:
        case HalfDownButton:
        case HalfUpButton:
            w.StepQuarterHalf(Index);
            break;
        default:
            w.SelectEditPage(Index);
            break;
    }
    // Relies on the order of FunctionButton: the two inputs come before PlayButton, the commands
    // and pages from it on.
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
        // Repeats the choice of the mouse press, so that a click raised by a key marks the input
        // too.
        ChooseInput(FunctionButton(Index));
    }
}

// --- The step buttons ----------------------------------------------------------------------------

void FunctionBarPanel::cmdOctavP_Click() {
    frmMusic& w = window_;
    if (w.Processing() || w.CommonDialog1.FileName.empty()) return;
    // Three tones at a time, cut off at the limit: from kToneLimit - 1 the sum is kToneLimit + 2,
    // and min brings it to kToneLimit.
    w.ToneSteps = static_cast<std::int16_t>(std::min(w.ToneSteps + 3, kToneLimit));
    // At the limit a positive fraction would go beyond it and is dropped; a negative one points
    // back into the range and stays.
    if (w.ToneSteps == kToneLimit && w.FineNum > 0) w.FineNum = 0;
    w.ShowToneReadout();
    w.ShowStepReadout();
    w.PushHistory();
    // Takes the focus off the step button, so that a key such as Space does not press it again.
    w.Readouts.Command3.SetFocus();
    w.SetFunctionBar({});
}

void FunctionBarPanel::cmdOctavM_Click() {
    frmMusic& w = window_;
    if (w.Processing() || w.CommonDialog1.FileName.empty()) return;
    // From -(kToneLimit - 1) the step gives -kToneLimit - 2, and max holds it at -kToneLimit. A
    // press at the limit still calls PushHistory, unlike cmdTonM_Click.
    w.ToneSteps = static_cast<std::int16_t>(std::max(w.ToneSteps - 3, -kToneLimit));
    if (w.ToneSteps == -kToneLimit && w.FineNum < 0) w.FineNum = 0;
    w.ShowToneReadout();
    w.ShowStepReadout();
    w.PushHistory();
    w.Readouts.Command3.SetFocus();
}

void FunctionBarPanel::cmdTonP_Click() {
    frmMusic& w = window_;
    if (w.Processing() || w.CommonDialog1.FileName.empty()) return;
    // At the limit neither the change nor the history is touched; one step earlier the press lands
    // on kToneLimit and drops a positive fraction.
    if (w.ToneSteps + 1 <= kToneLimit) {
        ++w.ToneSteps;
        if (w.ToneSteps == kToneLimit && w.FineNum > 0) w.FineNum = 0;
        w.ShowStepReadout();
        w.ShowToneReadout();
        w.PushHistory();
    }
    w.Readouts.Command3.SetFocus();
}

void FunctionBarPanel::cmdTonM_Click() {
    frmMusic& w = window_;
    if (w.Processing() || w.CommonDialog1.FileName.empty()) return;
    // At -kToneLimit the press only moves the focus; on arriving there a negative fraction is
    // dropped and a positive one stays.
    if (w.ToneSteps - 1 >= -kToneLimit) {
        --w.ToneSteps;
        if (w.ToneSteps == -kToneLimit && w.FineNum < 0) w.FineNum = 0;
        w.ShowStepReadout();
        w.ShowToneReadout();
        w.PushHistory();
    }
    w.Readouts.Command3.SetFocus();
}

void FunctionBarPanel::cmdSegmentP_Click() {
    frmMusic& w = window_;
    // FineNum counts parts of 1/FineDen tone. With FineDen 1 a part would be a whole tone, so
    // there is no fine step to take.
    if (w.Processing() || w.CommonDialog1.FileName.empty() || w.FineDen == 1) return;
    // At the upper limit a step up is allowed just while FineNum is below 0: -1 goes to 0, and 0
    // stays.
    if (w.ToneSteps == kToneLimit && w.FineNum >= 0) return;
    // Below the limit the second half is true, so 7 of 8 goes on to 8 of 8; this method itself
    // does not carry that into ToneSteps. At the limit FineNum is negative here and the first half
    // holds.
    if (w.FineNum + 1 < w.FineDen || w.ToneSteps <= kToneLimit - 1) {
        ++w.FineNum;
        w.ShowStepReadout();
        w.PushHistory();
    }
    w.Readouts.Command3.SetFocus();
}

void FunctionBarPanel::cmdSegmentM_Click() {
    frmMusic& w = window_;
    if (w.Processing() || w.FineDen == 1) return;
    // At the lower limit a positive fraction still leaves room: 1 goes to 0, and from 0 or below
    // the press is ignored.
    if (w.ToneSteps == -kToneLimit && w.FineNum < 1) return;
    if (std::abs(w.FineNum) == w.FineDen && w.ToneSteps == -(kToneLimit - 1)) {
        w.ToneSteps = -kToneLimit;
        w.FineNum = 0;
        w.ShowToneReadout();
        w.ShowStepReadout();
        w.PushHistory();
        return;
    }
    // Zero is no stop: 1, 0 and -1 follow one another, so the fraction may be opposite in sign to
    // ToneSteps.
    --w.FineNum;
    w.ShowStepReadout();
    w.PushHistory();
    w.Readouts.Command3.SetFocus();
}

}  // namespace editor
