// The editor window's five edit pages as one panel: the octave and tone pages, the 1/8 and 1/16
// pages and the pad page for 1/32 and 1/64 of a tone. It owns the page frames with their buttons,
// captions, side labels, hover and pressed frames and the blink timer, lays them out and handles
// their events. It works on the window's pitch change and asks the window to show it, through the
// window's read-out and history calls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "editor/EditPages.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Timer.h"

namespace editor {

class frmMusic;

class EditPagesPanel {
public:
    // Makes and lays out the pages in the window, hidden.
    explicit EditPagesPanel(frmMusic& window);

    // Shows the edit page of function button `index` (OctavePageButton to Pad64PageButton) and sets
    // the fine unit for it.
    void SelectEditPage(int index);
    // The page shown, or NoPage.
    EditPage ShownPage() const;

    // Event handlers. They take the arguments of the mouse events and use Index alone.
    void FraOctava_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgOctavUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgOctavUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgOctavUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTonUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTonUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTonUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTonRedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTonRedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTonRedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8Up_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8Up_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8Up_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8RedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8RedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon8RedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16Up_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16Up_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16Up_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16RedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16RedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon16RedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32Up_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32Up_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32Up_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32RedUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32RedUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgTon32RedUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgExecuteUp_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgExecuteUp_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgExecuteUp_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgReset32Up_MouseDown(int Button, int Shift, float X, float Y);
    void ImgReset32Up_MouseUp(int Button, int Shift, float X, float Y);
    void Timer1_Timer();

    // The page caption labels (0 pad page, 1 octave, 2 1/16, 3 1/8, 4 tone) and the side labels of
    // the pages (2 x page for the raising side, 2 x page + 1 for the lowering side).
    vb::Label& lblFraCaption(int Index) const { return *fraCaptions_.at(static_cast<std::size_t>(Index)); }
    vb::Label& LblOctave(int Index) const { return *sideLabels_.at(static_cast<std::size_t>(Index)); }

    std::int16_t PlusDigitCount = 0;   // digits typed on the raising pad
    std::int16_t MinusDigitCount = 0;  // digits typed on the lowering pad
    std::int32_t BlinkCount = 0;       // ticks of Timer1
    // The whole tones typed on the tone page and blinking until Enter presses their button; the
    // change itself is not touched before that.
    std::optional<std::int16_t> TypedTones;

    // Controls: the pages, their buttons, the pressed pictures under the pad's commit and clear
    // buttons (a press brings them to the front), and the blink of a typed figure.
    vb::ControlArray<vb::Frame> FraOctava;
    vb::ControlArray<vb::Image> ImgTon8Up{Page(EighthPage)};
    vb::ControlArray<vb::Image> ImgTon8RedUp{Page(EighthPage)};
    vb::ControlArray<vb::Image> ImgTon16Up{Page(SixteenthPage)};
    vb::ControlArray<vb::Image> ImgTon16RedUp{Page(SixteenthPage)};
    vb::ControlArray<vb::Image> ImgTon32Up{Page(PadPage)};
    vb::ControlArray<vb::Image> ImgTon32RedUp{Page(PadPage)};
    vb::Timer Timer1{100, false};
    vb::ControlArray<vb::Image> ImgOctavUp{Page(OctavePage)};
    vb::ControlArray<vb::Image> ImgTonUp{Page(TonePage)};
    vb::ControlArray<vb::Image> ImgTonRedUp{Page(TonePage)};
    vb::ControlArray<vb::Image> ImgExecuteClick{Page(PadPage)};
    vb::ControlArray<vb::Image> ImgExecuteUp{Page(PadPage)};
    vb::Image ImgReset32Click{Page(PadPage)};
    vb::Image ImgReset32Up{Page(PadPage)};
    // Hover frames (green) and pressed frames (a thin border) of the pages; they take no mouse.
    vb::Shape ShapeOctavD{Page(OctavePage)};
    vb::Shape ShapeOctavC{Page(OctavePage)};
    vb::Shape ShapeTonD{Page(TonePage)};
    vb::Shape ShapeTonc{Page(TonePage)};
    vb::Shape ShapeD8{Page(EighthPage)};
    vb::Shape ShapeC8{Page(EighthPage)};
    vb::Shape ShapeD16{Page(SixteenthPage)};
    vb::Shape ShapeC16{Page(SixteenthPage)};
    vb::Shape ShapeD32{Page(PadPage)};
    vb::Shape ShapeC32{Page(PadPage)};

private:
    // The edit page `page`, made when missing (the page arrays are built inside their pages).
    vb::Frame& Page(EditPage page);
    void DesignPageLabels();
    void DesignPageButtons();
    void DesignPageArrays();
    void DesignFrames();
    void Wire();
    // A page's frames: its hover and pressed frame and how much smaller than the button the
    // pressed frame is drawn.
    struct PageFrames {
        vb::Shape& hover;
        vb::Shape& pressed;
        double shrinkWidth, shrinkHeight;
    };
    PageFrames FramesOfPage(EditPage page);
    void HoverPageButton(EditPage page, const vb::Control& button);
    void PressPageButton(EditPage page, const vb::Control& button);
    void ReleasePageButton(EditPage page);
    // A button of the 1/8 or 1/16 page: sets N/D, records it before the carry, refreshes.
    void PressFineButton(EditPage page, vb::ControlArray<vb::Image>& array, int index, std::int16_t den,
                         bool raising);

    frmMusic& window_;
    std::array<std::unique_ptr<vb::Label>, 5> fraCaptions_;
    std::array<std::unique_ptr<vb::Label>, 10> sideLabels_;
};

}  // namespace editor
