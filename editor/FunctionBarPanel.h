// The editor window's function bar as one panel: the sixteen picture buttons that choose the input
// (the source segment or the last kept result), play and apply the change, undo and reset it, step
// it by a quarter or half tone and open the edit pages, with their hover and pressed frames and the
// stop picture on the play button; and the six step buttons beside the read-outs (an octave, a tone
// or a fine step up or down). It owns these controls, lays them out and handles their events; it
// works on the window's pitch change through the window's read-out, history and command calls.
#pragma once

#include "editor/EditPages.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"

namespace editor {

class frmMusic;

class FunctionBarPanel {
  public:
    // Makes, lays out and wires the bar and the step buttons in the window, all disabled.
    explicit FunctionBarPanel(frmMusic& window);

    // Event handlers. The bar's take the arguments of the mouse events and use Index alone.
    void ImgFunctionUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgFunctionUp_Click(int Index);
    void cmdOctavP_Click();
    void cmdOctavM_Click();
    void cmdTonP_Click();
    void cmdTonM_Click();
    void cmdSegmentP_Click();
    void cmdSegmentM_Click();

    // The input the bar works on: SourceButton (the segment) or KeptResultButton (the last kept
    // result).
    FunctionButton ChosenInput() const { return chosenInput_; }
    // A new segment is the input: neither button is framed as chosen, as at start.
    void ResetInput();

    // Controls: the step buttons, the pressed frames (they lie under the bar's buttons, parked below
    // the window while not shown), the bar, the stop picture on its play button and the hover frame
    // (it takes no mouse).
    vb::CommandButton cmdOctavM;
    vb::CommandButton cmdOctavP;
    vb::CommandButton cmdTonM;
    vb::CommandButton cmdTonP;
    vb::CommandButton cmdSegmentM;
    vb::CommandButton cmdSegmentP;
    vb::Label ShapeC;
    vb::Label ShapeP;
    vb::Label ShapeAd;
    vb::ControlArray<vb::Image> ImgFunctionUp;
    vb::Image Imgstopchang;
    vb::Shape ShapeD;

  private:
    void DesignStepButtons();
    void DesignBar();
    void Wire();
    // The frame `frame` placed around function button `index` and shown.
    void FrameFunctionButton(vb::Label& frame, int index);
    // Frames the input button chosen (SourceButton or KeptResultButton) and notes it as the input.
    void ChooseInput(FunctionButton button);

    frmMusic& window_;
    FunctionButton chosenInput_ = SourceButton;
};

}  // namespace editor
