// The editor window's edit pages: the octave and tone pages, the 1/8 and 1/16 pages and the pad
// page for 1/32 and 1/64 of a tone; choosing a page, the buttons that set the change, the count
// typed on the pads with its commit and clear, the hover and pressed frames, and the blink of the
// figure being typed. The rules come from EditPages.h; positions are its tables.
#include <cstdlib>

#include "dialogs/Layout.h"
#include "editor/EditPages.h"
#include "editor/frmMusic.h"
#include "platform/runtime/DoEvents.h"
#include "platform/skin/SkinPainter.h"

namespace editor {

namespace {

constexpr vb::OLE_COLOR kHoverColour = 0x00FF00;
constexpr vb::OLE_COLOR kPressedColour = 0xFFFFFF;
constexpr vb::OLE_COLOR kCaptionColour = 0x00FFFF;
constexpr vb::OLE_COLOR kSideColour = 0xC0C0C0;

const dialogs::TextLook kCaptionLook{kCaptionColour, {}, "DejaVu Sans", 8, true, 2};
const dialogs::TextLook kSideLook{kSideColour, {}, "DejaVu Sans", 7, true, 2};
const dialogs::TextLook kToneSideLook{kSideColour, {}, "DejaVu Sans", 5, false, 2};  // the tone page has little room

// Connects the mouse events of a picture array to the window's handlers (an empty one is left).
using ArrayHandler = void (frmMusic::*)(int Index, int Button, int Shift, float X, float Y);
void WireArray(frmMusic& form, vb::ControlArray<vb::Image>& array, ArrayHandler down, ArrayHandler move,
               ArrayHandler up) {
    auto wire = [&form](ArrayHandler h) -> std::function<void(int, int, int, float, float)> {
        if (!h) return {};
        return [&form, h](int i, int b, int s, float x, float y) { (form.*h)(i, b, s, x, y); };
    };
    array.MouseDown = wire(down);
    array.MouseMove = wire(move);
    if (up) array.MouseUp = wire(up);
}

void SetAll(vb::ControlArray<vb::Image>& array, bool enabled) {
    for (int i : array.Indexes()) array(i).SetEnabled(enabled);
}

}  // namespace

// --- Design --------------------------------------------------------------------------------------

bool frmMusic::DesignEditPages() {
    DesignPageLabels();
    DesignPageButtons();
    for (vb::Shape* hover : {&ShapeOctavD, &ShapeTonD, &ShapeD8, &ShapeD16, &ShapeD32}) {
        hover->SetBorderColor(kHoverColour);
        hover->SetBorderWidth(2);
        hover->SetVisible(false);
    }
    for (vb::Shape* pressed : {&ShapeOctavC, &ShapeTonc, &ShapeC8, &ShapeC16, &ShapeC32}) {
        pressed->SetBorderColor(kPressedColour);
        pressed->SetBorderWidth(1);
        pressed->SetVisible(false);
    }
    WireEditPages();
    return true;
}

// The caption of each page, and the labels of its raising and lowering sides.
void frmMusic::DesignPageLabels() {
    auto caption = [this](int index, EditPage page) -> vb::Label& {
        auto& label = fraCaptions_[static_cast<std::size_t>(index)];
        label = std::make_unique<vb::Label>(Page(FraOctava, page));
        return *label;
    };
    const dialogs::Place captionPlace{60, 45, 3570, 240};
    std::vector<dialogs::LayoutRow> rows = {
        {.control = caption(0, PadPage), .place = captionPlace, .caption = "ADD or REDUCE 1/32 Tone", .text = &kCaptionLook},
        {.control = caption(1, OctavePage), .place = captionPlace, .caption = "ADD or REDUCE Octave", .text = &kCaptionLook},
        {.control = caption(2, SixteenthPage), .place = captionPlace, .caption = "ADD or REDUCE 1/16  Tone",
         .text = &kCaptionLook},
        {.control = caption(3, EighthPage), .place = captionPlace, .caption = "ADD or REDUCE 1/8 Tone", .text = &kCaptionLook},
        {.control = caption(4, TonePage), .place = captionPlace, .caption = "Set Tone", .text = &kCaptionLook},
    };
    // Side labels page by page: the raising side (2 x page), then the lowering side (2 x page + 1).
    auto side = [this, &rows](EditPage page, bool raising, dialogs::Place place, const char* text) {
        auto& label = sideLabels_[static_cast<std::size_t>(2 * page + (raising ? 0 : 1))];
        label = std::make_unique<vb::Label>(Page(FraOctava, page));
        rows.push_back({.control = *label, .place = place, .caption = text,
                        .text = page == TonePage ? &kToneSideLook : &kSideLook});
    };
    side(OctavePage, true, {1860, 600, 1500, 240}, "ADD +");
    side(OctavePage, false, {120, 1680, 1500, 240}, "REDUCE -");
    side(TonePage, true, {30, 1080, 450, 380}, "ADD +");
    side(TonePage, false, {3150, 2285, 540, 380}, "REDUCE -");
    side(EighthPage, true, {2025, 330, 990, 220}, " A D D");
    side(EighthPage, false, {585, 330, 990, 220}, " R E D U C E");
    side(SixteenthPage, true, {2040, 560, 1485, 220}, " A D D");
    side(SixteenthPage, false, {150, 920, 1485, 220}, " R E D U C E");
    side(PadPage, true, {2160, 2380, 1395, 220}, " A D D");
    side(PadPage, false, {120, 2380, 1395, 220}, " R E D U C E");
    dialogs::ApplyLayout(rows);
}

// The octave and tone pages' buttons, and the pad page's commit and clear buttons over their
// pressed pictures.
void frmMusic::DesignPageButtons() {
    const dialogs::Painted up = dialogs::Button(), pressed = dialogs::Button(vb::skin::Face::Pressed);
    std::vector<dialogs::LayoutRow> rows;
    for (int i = 0; i < kOctaveButtons; ++i) {
        rows.push_back({.control = ImgOctavUp.Add(i), .place = OctavePlaces()[static_cast<std::size_t>(i)],
                        .picture = up, .caption = OctaveCaption(i), .tip = i < 2 ? "Raise" : "Lower", .hand = true});
    }
    for (int i = 0; i < kToneButtons; ++i) {
        const auto k = static_cast<std::size_t>(i);
        rows.push_back({.control = ImgTonUp.Add(i), .place = TonePlaces(true)[k], .picture = up,
                        .caption = "+" + ToneCaption(i), .hand = true});
        rows.push_back({.control = ImgTonRedUp.Add(i), .place = TonePlaces(false)[k], .picture = up,
                        .caption = "-" + ToneCaption(i), .hand = true});
    }
    for (int i = 0; i < 2; ++i) {
        rows.push_back({.control = ImgExecuteClick.Add(i), .place = ExecutePlaces()[static_cast<std::size_t>(i)],
                        .picture = pressed, .caption = "ENTER", .hand = true});
    }
    for (int i = 0; i < 2; ++i) {
        rows.push_back({.control = ImgExecuteUp.Add(i), .place = ExecutePlaces()[static_cast<std::size_t>(i)],
                        .picture = up, .caption = "ENTER", .tip = i == 1 ? "Add the count" : "Reduce by the count",
                        .hand = true, .enabled = false});
    }
    rows.push_back({.control = ImgReset32Click, .place = ClearPlace(), .picture = pressed, .caption = "C", .hand = true});
    rows.push_back({.control = ImgReset32Up, .place = ClearPlace(), .picture = up, .caption = "C",
                    .tip = "Clear the count", .hand = true});
    dialogs::ApplyLayout(rows);
}

// Connects the pages' events to the window's handlers.
void frmMusic::WireEditPages() {
    const struct {
        vb::ControlArray<vb::Image>& array;
        ArrayHandler down, move, up;
    } arrays[] = {
        {ImgOctavUp, &frmMusic::ImgOctavUp_MouseDown, &frmMusic::ImgOctavUp_MouseMove,
         &frmMusic::ImgOctavUp_MouseUp},
        {ImgTonUp, &frmMusic::ImgTonUp_MouseDown, &frmMusic::ImgTonUp_MouseMove, &frmMusic::ImgTonUp_MouseUp},
        {ImgTonRedUp, &frmMusic::ImgTonRedUp_MouseDown, &frmMusic::ImgTonRedUp_MouseMove,
         &frmMusic::ImgTonRedUp_MouseUp},
        {ImgTon8Up, &frmMusic::ImgTon8Up_MouseDown, &frmMusic::ImgTon8Up_MouseMove,
         &frmMusic::ImgTon8Up_MouseUp},
        {ImgTon8RedUp, &frmMusic::ImgTon8RedUp_MouseDown, &frmMusic::ImgTon8RedUp_MouseMove,
         &frmMusic::ImgTon8RedUp_MouseUp},
        {ImgTon16Up, &frmMusic::ImgTon16Up_MouseDown, &frmMusic::ImgTon16Up_MouseMove,
         &frmMusic::ImgTon16Up_MouseUp},
        {ImgTon16RedUp, &frmMusic::ImgTon16RedUp_MouseDown, &frmMusic::ImgTon16RedUp_MouseMove,
         &frmMusic::ImgTon16RedUp_MouseUp},
        {ImgTon32Up, &frmMusic::ImgTon32Up_MouseDown, &frmMusic::ImgTon32Up_MouseMove,
         &frmMusic::ImgTon32Up_MouseUp},
        {ImgTon32RedUp, &frmMusic::ImgTon32RedUp_MouseDown, &frmMusic::ImgTon32RedUp_MouseMove,
         &frmMusic::ImgTon32RedUp_MouseUp},
        {ImgExecuteUp, &frmMusic::ImgExecuteUp_MouseDown, &frmMusic::ImgExecuteUp_MouseMove,
         &frmMusic::ImgExecuteUp_MouseUp},
        {ImgFunctionUp, &frmMusic::ImgFunctionUp_MouseDown, &frmMusic::ImgFunctionUp_MouseMove, nullptr},
    };
    for (const auto& a : arrays) WireArray(*this, a.array, a.down, a.move, a.up);
    FraOctava.MouseMove = [this](int i, int b, int s, float x, float y) {
        FraOctava_MouseMove(i, b, s, x, y);
    };
    ImgReset32Up.MouseDown = [this](int b, int s, float x, float y) { ImgReset32Up_MouseDown(b, s, x, y); };
    ImgReset32Up.MouseUp = [this](int b, int s, float x, float y) { ImgReset32Up_MouseUp(b, s, x, y); };
    ImgFunctionUp.Click = [this](int i) { ImgFunctionUp_Click(i); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    Command3.Click = [this] { RunToneKey(vk::Enter); };
}

// --- Frames --------------------------------------------------------------------------------------

frmMusic::PageFrames frmMusic::FramesOfPage(EditPage page) {
    switch (page) {
        case OctavePage:
            return {ShapeOctavD, ShapeOctavC, 20, 15};
        case TonePage:
            return {ShapeTonD, ShapeTonc, 20, 20};
        case EighthPage:
            return {ShapeD8, ShapeC8, 20, 20};
        case SixteenthPage:
            return {ShapeD16, ShapeC16, 20, 20};
        default:
            return {ShapeD32, ShapeC32, 20, 20};
    }
}

void frmMusic::HoverPageButton(EditPage page, const vb::Control& button) {
    vb::Shape& hover = FramesOfPage(page).hover;
    if (hover.Left() == button.Left() && hover.Top() == button.Top()) return;
    hover.Move(button.Left(), button.Top(), button.Width(), button.Height());
    hover.ZOrder(0);
    if (!hover.Visible()) hover.SetVisible(true);
}

void frmMusic::PressPageButton(EditPage page, const vb::Control& button) {
    const PageFrames f = FramesOfPage(page);
    f.hover.SetVisible(false);
    f.pressed.Move(button.Left(), button.Top(), button.Width() - f.shrinkWidth,
                   button.Height() - f.shrinkHeight);
    f.pressed.ZOrder(0);
    f.pressed.SetVisible(true);
}

void frmMusic::ReleasePageButton(EditPage page) {
    const PageFrames f = FramesOfPage(page);
    f.pressed.SetVisible(false);
    f.hover.ZOrder(0);
    f.hover.SetVisible(true);
}

void frmMusic::FraOctava_MouseMove(int Index, int, int, float, float) {
    if (Index < 0 || Index >= kEditPages) return;
    const PageFrames f = FramesOfPage(EditPage(Index));
    for (vb::Shape* frame : {&f.pressed, &f.hover}) {
        frame->SetVisible(false);
        frame->SetTop(0);
    }
}

// --- Choosing a page -----------------------------------------------------------------------------

EditPage frmMusic::ShownPage() const {
    for (int i = 0; i < kEditPages; ++i) {
        if (FraOctava.Exists(i) && FraOctava(i).Visible()) return EditPage(i);
    }
    return NoPage;
}

void frmMusic::SelectEditPage(int index) {
    const PageChoice choice = ChoosePage(index);
    if (choice.page == NoPage || Busy()) return;
    Timer1.SetEnabled(false);
    PlusDigitCount = 0;
    MinusDigitCount = 0;
    for (int i = 0; i < kEditPages; ++i) FraOctava(i).SetVisible(false);
    const PitchChange c = ApplyPageChoice(choice, {ToneSteps, FineNum, FineDen});
    ToneSteps = c.T;
    FineNum = c.N;
    FineDen = c.D;
    if (*choice.padCaption) lblFraCaption(0).SetCaption(choice.padCaption);
    FraOctava(choice.page).SetVisible(true);
    FraOctava(choice.page).ZOrder(0);
    FraOctava_MouseMove(choice.page, 1, 1, 1.0f, 1.0f);
    ImgExecuteUp(0).SetEnabled(false);
    ImgExecuteUp(1).SetEnabled(false);
    ShowStepReadout();
    ShowToneReadout();
}

// --- Octave and tone pages -----------------------------------------------------------------------

void frmMusic::ImgOctavUp_MouseDown(int Index, int, int, float, float) {
    if (Busy()) return;
    PressPageButton(OctavePage, ImgOctavUp(Index));
    const PitchChange c = OctaveButton(Index, {ToneSteps, FineNum, FineDen});
    ToneSteps = c.T;
    FineNum = c.N;
    ShowToneReadout();
    ShowStepReadout();
}
void frmMusic::ImgOctavUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(OctavePage, ImgOctavUp(Index));
}
void frmMusic::ImgOctavUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(OctavePage);
}

void frmMusic::ImgTonUp_MouseDown(int Index, int, int, float, float) {
    if (Busy()) return;
    PressPageButton(TonePage, ImgTonUp(Index));
    const PitchChange c = ToneButton(Index, true, {ToneSteps, FineNum, FineDen});
    ToneSteps = c.T;
    FineNum = c.N;
    FineDen = c.D;
    ShowToneReadout();
    ShowStepReadout();
}
void frmMusic::ImgTonUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(TonePage, ImgTonUp(Index));
}
void frmMusic::ImgTonUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(TonePage);
}

void frmMusic::ImgTonRedUp_MouseDown(int Index, int, int, float, float) {
    if (Busy()) return;
    PressPageButton(TonePage, ImgTonRedUp(Index));
    const PitchChange c = ToneButton(Index, false, {ToneSteps, FineNum, FineDen});
    ToneSteps = c.T;
    FineNum = c.N;
    FineDen = c.D;
    ShowToneReadout();
    ShowStepReadout();
}
void frmMusic::ImgTonRedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(TonePage, ImgTonRedUp(Index));
}
void frmMusic::ImgTonRedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(TonePage);
}

// --- 1/8 and 1/16 pages: each button sets the fine part and records it before the carry ----------

void frmMusic::PressFineButton(EditPage page, vb::ControlArray<vb::Image>& array, int index, std::int16_t den,
                               bool raising) {
    if (Busy()) return;
    PressPageButton(page, array(index));
    const PitchChange c = FineButton(index, raising, den, {ToneSteps, FineNum, FineDen});
    FineDen = c.D;
    FineNum = c.N;
    PushHistory();
    ShowToneReadout();
    ShowStepReadout();
}

void frmMusic::ImgTon8Up_MouseDown(int Index, int, int, float, float) {
    PressFineButton(EighthPage, ImgTon8Up, Index, 8, true);
}
void frmMusic::ImgTon8Up_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(EighthPage, ImgTon8Up(Index));
}
void frmMusic::ImgTon8Up_MouseUp(int, int, int, float, float) {
    ReleasePageButton(EighthPage);
}
void frmMusic::ImgTon8RedUp_MouseDown(int Index, int, int, float, float) {
    PressFineButton(EighthPage, ImgTon8RedUp, Index, 8, false);
}
void frmMusic::ImgTon8RedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(EighthPage, ImgTon8RedUp(Index));
}
void frmMusic::ImgTon8RedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(EighthPage);
}
void frmMusic::ImgTon16Up_MouseDown(int Index, int, int, float, float) {
    PressFineButton(SixteenthPage, ImgTon16Up, Index, 16, true);
}
void frmMusic::ImgTon16Up_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(SixteenthPage, ImgTon16Up(Index));
}
void frmMusic::ImgTon16Up_MouseUp(int, int, int, float, float) {
    ReleasePageButton(SixteenthPage);
}
void frmMusic::ImgTon16RedUp_MouseDown(int Index, int, int, float, float) {
    PressFineButton(SixteenthPage, ImgTon16RedUp, Index, 16, false);
}
void frmMusic::ImgTon16RedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(SixteenthPage, ImgTon16RedUp(Index));
}
void frmMusic::ImgTon16RedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(SixteenthPage);
}

// --- Pad page ------------------------------------------------------------------------------------

void frmMusic::ImgTon32Up_MouseDown(int Index, int, int, float, float) {
    if (Busy()) return;
    PressPageButton(PadPage, ImgTon32Up(Index));
    ImgExecuteUp(0).SetEnabled(false);
    MinusDigitCount = 0;
    if (PlusDigitCount >= 2) return;  // a count has two digits at most
    ++PlusDigitCount;
    FineNum = PadDigit(PlusDigitCount, FineNum, Index, true);
    if (PlusDigitCount == 2) SetAll(ImgTon32Up, false);
    ImgExecuteUp(1).SetEnabled(true);
    Timer1.SetEnabled(true);
}
void frmMusic::ImgTon32Up_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(PadPage, ImgTon32Up(Index));
}
void frmMusic::ImgTon32Up_MouseUp(int, int, int, float, float) {
    ReleasePageButton(PadPage);
}

void frmMusic::ImgTon32RedUp_MouseDown(int Index, int, int, float, float) {
    if (Busy()) return;
    PressPageButton(PadPage, ImgTon32RedUp(Index));
    ImgExecuteUp(1).SetEnabled(false);
    PlusDigitCount = 0;
    if (MinusDigitCount >= 2) return;
    ++MinusDigitCount;
    FineNum = PadDigit(MinusDigitCount, FineNum, Index, false);
    if (MinusDigitCount == 2) SetAll(ImgTon32RedUp, false);
    ImgExecuteUp(0).SetEnabled(true);
    Timer1.SetEnabled(true);
}
void frmMusic::ImgTon32RedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(PadPage, ImgTon32RedUp(Index));
}
void frmMusic::ImgTon32RedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(PadPage);
}

// The commit and clear buttons show their pressed pictures while held. The pressed picture is
// brought over the button rather than the button hidden: a hidden control would never receive the
// release that finishes its press.
void frmMusic::ImgExecuteUp_MouseDown(int Index, int, int, float, float) {
    ImgExecuteClick(Index).ZOrder(0);
}

void frmMusic::ImgExecuteUp_MouseMove(int Index, int, int, float, float) {
    ShapeC32.SetVisible(false);
    HoverPageButton(PadPage, ImgExecuteUp(Index));
}

void frmMusic::ImgExecuteUp_MouseUp(int Index, int, int, float, float) {
    ImgExecuteClick(Index).ZOrder(1);
    if (Busy()) return;
    SetAll(Index == 1 ? ImgTon32Up : ImgTon32RedUp, true);
    if (!PadCountFits(FineNum, FineDen)) {
        FineNum = 0;
        Timer1.SetEnabled(false);
        LblSegment.SetCaption("ERROR");
        lblPlusS.SetCaption("");
        PlusDigitCount = 0;
        MinusDigitCount = 0;
    } else {
        PlusDigitCount = 0;
        MinusDigitCount = 0;
        PushHistory();
        Timer1.SetEnabled(false);
        ShowStepReadout();
    }
    ImgExecuteUp(0).SetEnabled(false);
    ImgExecuteUp(1).SetEnabled(false);
    RefreshStepImages();
}

void frmMusic::ImgReset32Up_MouseDown(int, int, float, float) {
    ImgReset32Click.ZOrder(0);
}

void frmMusic::ImgReset32Up_MouseUp(int, int, float, float) {
    ImgReset32Click.ZOrder(1);
    if (Busy()) return;
    PlusDigitCount = 0;
    MinusDigitCount = 0;
    ImgExecuteUp(0).SetEnabled(false);
    ImgExecuteUp(1).SetEnabled(false);
    FineNum = 0;
    Timer1.SetEnabled(false);
    ShowStepReadout();
    if (ToneSteps < kToneLimit) SetAll(ImgTon32Up, true);
    if (ToneSteps > -kToneLimit) SetAll(ImgTon32RedUp, true);
}

// --- Blink ---------------------------------------------------------------------------------------

void frmMusic::Timer1_Timer() {
    const bool shown = BlinkCount % 2 != 0;
    if (FraOctava(TonePage).Visible()) {
        const int tones = typedTones_ ? *typedTones_ : ToneSteps;
        lblTone.SetCaption(shown ? std::to_string(std::abs(tones)) : "");
    } else if (!shown) {
        LblSegment.SetCaption("");
    } else {
        LblSegment.SetCaption(std::to_string(std::abs(FineNum)));
        if (FineNum > 0) lblPlusS.SetCaption("+");
        if (FineNum < 0) lblPlusS.SetCaption("-");
    }
    ++BlinkCount;
}

}  // namespace editor
