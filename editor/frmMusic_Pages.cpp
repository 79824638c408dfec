// The editor window's edit pages: the octave and tone pages, the 1/8 and 1/16 pages and the pad
// page for 1/32 and 1/64 of a tone; choosing a page, the buttons that set the change, the count
// typed on the pads with its commit and clear, the hover and pressed frames, and the blink of the
// figure being typed. The rules come from EditPages.h; positions are its tables.
#include <cstdlib>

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

int Px(double twips) {
    return std::max(1, vb::TwipsToPixels(twips));
}

vb::Picture Face(const Place& p, const std::string& caption, vb::skin::Face face = vb::skin::Face::Up) {
    return vb::skin::Button(Px(p.Width), Px(p.Height), caption, face);
}

void PlaceButton(vb::Image& image, const Place& p, const std::string& caption,
                 vb::skin::Face face = vb::skin::Face::Up) {
    image.Move(p.Left, p.Top, p.Width, p.Height);
    image.SetStretch(true);
    image.SetPicture(Face(p, caption, face));
    image.SetMousePointer(vb::vbCustom);
}

// Page captions: index of lblFraCaption, its page and its text.
struct CaptionPlace {
    int index;
    EditPage page;
    const char* text;
};
constexpr CaptionPlace kCaptions[] = {
    {0, PadPage, "ADD or REDUCE 1/32 Tone"},
    {1, OctavePage, "ADD or REDUCE Octave"},
    {2, SixteenthPage, "ADD or REDUCE 1/16  Tone"},
    {3, EighthPage, "ADD or REDUCE 1/8 Tone"},
    {4, TonePage, "Set Tone"},
};

// Side labels per page, in page order: the raising side, then the lowering side.
struct SidePlace {
    Place raising, lowering;
    const char* raisingText;
    const char* loweringText;
};
constexpr SidePlace kSides[kEditPages] = {
    {{1860, 600, 1500, 240}, {120, 1680, 1500, 240}, "ADD +", "REDUCE -"},
    {{30, 1080, 450, 380}, {3150, 2285, 540, 380}, "ADD +", "REDUCE -"},
    {{2025, 330, 990, 220}, {585, 330, 990, 220}, " A D D", " R E D U C E"},
    {{2040, 560, 1485, 220}, {150, 920, 1485, 220}, " A D D", " R E D U C E"},
    {{2160, 2380, 1395, 220}, {120, 2380, 1395, 220}, " A D D", " R E D U C E"},
};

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
    for (const CaptionPlace& c : kCaptions) {
        auto label = std::make_unique<vb::Label>(Page(FraOctava, c.page));
        label->Move(60, 45, 3570, 240);
        label->SetBackStyle(0);
        label->SetForeColor(kCaptionColour);
        label->SetFont("DejaVu Sans", 8, true);
        label->SetAlignment(2);
        label->SetCaption(c.text);
        fraCaptions_[static_cast<std::size_t>(c.index)] = std::move(label);
    }
    for (int i = 0; i < kEditPages; ++i) {
        const EditPage page = EditPage(i);
        const SidePlace& s = kSides[page];
        const std::pair<Place, const char*> sides[2] = {{s.raising, s.raisingText},
                                                        {s.lowering, s.loweringText}};
        for (int side = 0; side < 2; ++side) {
            auto label = std::make_unique<vb::Label>(Page(FraOctava, page));
            const Place& p = sides[side].first;
            label->Move(p.Left, p.Top, p.Width, p.Height);
            label->SetBackStyle(0);
            label->SetForeColor(kSideColour);
            label->SetFont("DejaVu Sans", page == TonePage ? 5 : 7, page != TonePage);  // the tone page has little room
            label->SetAlignment(2);
            label->SetCaption(sides[side].second);
            sideLabels_[static_cast<std::size_t>(2 * page + side)] = std::move(label);
        }
    }

    // Octave and tone pages.
    for (int i = 0; i < kOctaveButtons; ++i) {
        vb::Image& b = ImgOctavUp.Add(i);
        PlaceButton(b, OctavePlaces()[static_cast<std::size_t>(i)], OctaveCaption(i));
        b.SetToolTipText(i < 2 ? "Raise" : "Lower");
    }
    for (int i = 0; i < kToneButtons; ++i) {
        PlaceButton(ImgTonUp.Add(i), TonePlaces(true)[static_cast<std::size_t>(i)], "+" + ToneCaption(i));
        PlaceButton(ImgTonRedUp.Add(i), TonePlaces(false)[static_cast<std::size_t>(i)], "-" + ToneCaption(i));
    }

    // The pad page's commit and clear buttons over their pressed pictures.
    for (int i = 0; i < 2; ++i) {
        const Place& p = ExecutePlaces()[static_cast<std::size_t>(i)];
        PlaceButton(ImgExecuteClick.Add(i), p, "ENTER", vb::skin::Face::Pressed);
    }
    for (int i = 0; i < 2; ++i) {
        vb::Image& b = ImgExecuteUp.Add(i);
        PlaceButton(b, ExecutePlaces()[static_cast<std::size_t>(i)], "ENTER");
        b.SetToolTipText(i == 1 ? "Add the count" : "Reduce by the count");
        b.SetEnabled(false);
    }
    PlaceButton(ImgReset32Click, ClearPlace(), "C", vb::skin::Face::Pressed);
    PlaceButton(ImgReset32Up, ClearPlace(), "C");
    ImgReset32Up.SetToolTipText("Clear the count");

    // Frames.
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

    // Events.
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
    return true;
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
