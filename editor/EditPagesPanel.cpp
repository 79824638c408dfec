// The edit pages panel: the layout of the five pages, choosing a page, the buttons that set the
// change, the count typed on the pads with its commit and clear, the hover and pressed frames, and
// the blink of the figure being typed. The rules and the buttons' places come from EditPages.h.
#include "dialogs/Layout.h"
#include "editor/EditPages.h"
#include "editor/EditPagesPanel.h"
#include "editor/frmMusic.h"
#include "platform/runtime/DoEvents.h"
#include "platform/skin/SkinPainter.h"

namespace editor {

namespace {

constexpr vb::OLE_COLOR kHoverColour = 0x00FF00;
constexpr vb::OLE_COLOR kPressedColour = 0xFFFFFF;
// OLE_COLOR keeps red in the lowest byte and blue in the third, so this value is yellow, not cyan.
constexpr vb::OLE_COLOR kCaptionColour = 0x00FFFF;
constexpr vb::OLE_COLOR kSideColour = 0xC0C0C0;

const dialogs::TextLook kCaptionLook{kCaptionColour, {}, "DejaVu Sans", 8, true, 2};
const dialogs::TextLook kSideLook{kSideColour, {}, "DejaVu Sans", 7, true, 2};
// The tone page has little room for its side labels.
const dialogs::TextLook kToneSideLook{kSideColour, {}, "DejaVu Sans", 5, false, 2};

// Connects the mouse events of a picture array to the panel's handlers (an empty one is left).
using ArrayHandler = void (EditPagesPanel::*)(int Index, int Button, int Shift, float X, float Y);
// The handlers keep a reference to the panel, so the panel must stay at its address for as long as
// the arrays can raise events.
void WireArray(EditPagesPanel& panel, vb::ControlArray<vb::Image>& array, ArrayHandler down, ArrayHandler move,
               ArrayHandler up) {
    auto wire = [&panel](ArrayHandler h) -> std::function<void(int, int, int, float, float)> {
        // A null handler becomes an empty function. For MouseDown and MouseMove it is assigned as
        // such, while a null `up` leaves the array's MouseUp untouched.
        if (!h) return {};
        return [&panel, h](int i, int b, int s, float x, float y) { (panel.*h)(i, b, s, x, y); };
    };
    array.MouseDown = wire(down);
    array.MouseMove = wire(move);
    if (up) array.MouseUp = wire(up);
}

// Rows of a page array laid out as a grid from its column Lefts and row Tops: element = columns x
// row + column, captioned with its sign and number.
void AddGridRows(std::vector<dialogs::LayoutRow>& rows, vb::ControlArray<vb::Image>& array,
                 const std::vector<double>& lefts, const std::vector<double>& tops, double w, double h,
                 const std::string& sign, int count) {
    // With two columns, element 5 falls in column 1 of row 2 and is captioned with 6, the count
    // FineButton makes of it. The caller must give enough tops: `count` may not exceed columns x
    // rows.
    const int columns = static_cast<int>(lefts.size());
    for (int i = 0; i < count; ++i) {
        const dialogs::Place p{lefts[static_cast<std::size_t>(i % columns)],
                               tops[static_cast<std::size_t>(i / columns)], w, h};
        rows.push_back({.control = array.Add(i), .place = p, .picture = dialogs::Button(),
                        .caption = sign + std::to_string(i + 1), .hand = true});
    }
}

// Rows of a digit pad: digits 7 8 9 / 4 5 6 / 1 2 3 in three rows, and 0 on its own place.
void AddPadRows(std::vector<dialogs::LayoutRow>& rows, vb::ControlArray<vb::Image>& pad,
                const double (&lefts)[3], const double (&tops)[3], double zeroLeft, double zeroTop) {
    // The element index is the digit itself, which the press handlers hand straight to PadDigit.
    for (int d = 0; d <= 9; ++d) {
        dialogs::Place p{zeroLeft, zeroTop, 465, 465};
        // Digit 7 gives lefts[0] and tops[0], digit 2 gives lefts[1] and tops[2]. Zero has to stay
        // out of this formula, because (0 - 1) % 3 is -1 in C++ and would index before the array.
        if (d > 0) p = {lefts[(d - 1) % 3], tops[2 - (d - 1) / 3], 465, 465};
        rows.push_back({.control = pad.Add(d), .place = p, .picture = dialogs::Button(),
                        .caption = std::to_string(d), .hand = true});
    }
}

const dialogs::TextLook kPageLook{vb::vbBlack, 0x383838};

void SetAll(vb::ControlArray<vb::Image>& array, bool enabled) {
    for (int i : array.Indexes()) array(i).SetEnabled(enabled);
}

}  // namespace

// --- Design --------------------------------------------------------------------------------------

EditPagesPanel::EditPagesPanel(frmMusic& window) : FraOctava(window), window_(window) {
    // The labels can come before DesignPageArrays, which places and hides the pages, because Page
    // creates a page at its first request.
    DesignPageLabels();
    DesignPageButtons();
    DesignPageArrays();
    DesignFrames();
    Wire();
}

// Hands out the same frame for a page however often it is asked, so the design steps can put their
// controls on a page without agreeing who creates it.
vb::Frame& EditPagesPanel::Page(EditPage page) {
    return FraOctava.Exists(page) ? FraOctava(page) : FraOctava.Add(page);
}

// Each page has a thick hover frame and a thin pressed frame. They get no position here:
// HoverPageButton and PressPageButton fit them to a button when it is touched.
void EditPagesPanel::DesignFrames() {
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
}

// The pages, hidden, and the fine-step arrays that the enabling rules switch.
void EditPagesPanel::DesignPageArrays() {
    std::vector<dialogs::LayoutRow> rows;
    // All the pages share one place and start hidden, so whoever shows one must hide the others,
    // as SelectEditPage does. That method also relies on every index below kEditPages existing
    // after this loop.
    for (int i = 0; i < kEditPages; ++i) {
        rows.push_back({.control = Page(EditPage(i)), .place = {{660, 3105, 3690, 2685}}, .text = &kPageLook,
                        .visible = false});
    }
    AddGridRows(rows, ImgTon8Up, {2025, 2550}, {570, 1095, 1620, 2150}, 465, 465, "+", 8);
    AddGridRows(rows, ImgTon8RedUp, {585, 1110}, {570, 1095, 1620, 2150}, 465, 465, "-", 8);
    // Four columns by four rows hold exactly the 16 elements. The lowering grid starts one row
    // step (360) further down than the raising one.
    AddGridRows(rows, ImgTon16Up, {2040, 2430, 2820, 3210}, {825, 1185, 1545, 1905}, 315, 255, "+", 16);
    AddGridRows(rows, ImgTon16RedUp, {150, 540, 930, 1320}, {1185, 1545, 1905, 2265}, 315, 255, "-", 16);
    // One pair of pads serves both 1/32 and 1/64: the buttons carry only digits, and the unit is
    // the window's FineDen.
    AddPadRows(rows, ImgTon32Up, {2160, 2625, 3090}, {465, 930, 1395}, 2160, 1860);
    AddPadRows(rows, ImgTon32RedUp, {120, 585, 1050}, {435, 900, 1365}, 120, 1830);
    dialogs::ApplyLayout(rows);
}

// The caption of each page, and the labels of its raising and lowering sides.
void EditPagesPanel::DesignPageLabels() {
    // `index` is a slot in fraCaptions_, not a page number: the pad page has slot 0, though it is
    // page 4. SelectEditPage counts on this when it rewrites caption 0 for the chosen unit.
    auto caption = [this](int index, EditPage page) -> vb::Label& {
        auto& label = fraCaptions_[static_cast<std::size_t>(index)];
        label = std::make_unique<vb::Label>(Page(page));
        return *label;
    };
    const dialogs::Place captionPlace{60, 45, 3570, 240};
    std::vector<dialogs::LayoutRow> rows = {
        {.control = caption(0, PadPage), .place = captionPlace, .caption = "ADD or REDUCE 1/32 Tone",
         .text = &kCaptionLook},
        {.control = caption(1, OctavePage), .place = captionPlace, .caption = "ADD or REDUCE Octave",
         .text = &kCaptionLook},
        {.control = caption(2, SixteenthPage), .place = captionPlace, .caption = "ADD or REDUCE 1/16  Tone",
         .text = &kCaptionLook},
        {.control = caption(3, EighthPage), .place = captionPlace, .caption = "ADD or REDUCE 1/8 Tone",
         .text = &kCaptionLook},
        {.control = caption(4, TonePage), .place = captionPlace, .caption = "Set Tone", .text = &kCaptionLook},
    };
    // Side labels page by page: the raising side (2 x page), then the lowering side (2 x page + 1).
    auto side = [this, &rows](EditPage page, bool raising, dialogs::Place place, const char* text) {
        // The five pages fill slots 0 to 9; the 1/8 page (2), for example, has 4 for raising and 5
        // for lowering.
        auto& label = sideLabels_[static_cast<std::size_t>(2 * page + (raising ? 0 : 1))];
        label = std::make_unique<vb::Label>(Page(page));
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
void EditPagesPanel::DesignPageButtons() {
    const dialogs::Painted up = dialogs::Button(), pressed = dialogs::Button(vb::skin::Face::Pressed);
    std::vector<dialogs::LayoutRow> rows;
    for (int i = 0; i < kOctaveButtons; ++i) {
        rows.push_back({.control = ImgOctavUp.Add(i), .place = OctavePlaces()[static_cast<std::size_t>(i)],
                        .picture = up, .caption = OctaveCaption(i), .tip = i < 2 ? "Raise" : "Lower",
                        .hand = true});
    }
    for (int i = 0; i < kToneButtons; ++i) {
        const auto k = static_cast<std::size_t>(i);
        rows.push_back({.control = ImgTonUp.Add(i), .place = TonePlaces(true)[k], .picture = up,
                        .caption = "+" + ToneCaption(i), .hand = true});
        rows.push_back({.control = ImgTonRedUp.Add(i), .place = TonePlaces(false)[k], .picture = up,
                        .caption = "-" + ToneCaption(i), .hand = true});
    }
    // The pressed pictures are added ahead of the buttons that cover them at the same places. A
    // press raises the picture and the release sends it back, so both must keep identical places.
    for (int i = 0; i < 2; ++i) {
        rows.push_back({.control = ImgExecuteClick.Add(i),
                        .place = ExecutePlaces()[static_cast<std::size_t>(i)],
                        .picture = pressed,
                        .caption = "ENTER",
                        .hand = true});
    }
    for (int i = 0; i < 2; ++i) {
        // Both commit buttons start disabled because no count has been typed; the first digit on a
        // pad enables the one on its own side, 0 for lowering and 1 for raising.
        rows.push_back({.control = ImgExecuteUp.Add(i), .place = ExecutePlaces()[static_cast<std::size_t>(i)],
                        .picture = up, .caption = "ENTER",
                        .tip = i == 1 ? "Add the count" : "Reduce by the count",
                        .hand = true, .enabled = false});
    }
    rows.push_back(
        {.control = ImgReset32Click, .place = ClearPlace(), .picture = pressed, .caption = "C", .hand = true});
    rows.push_back({.control = ImgReset32Up, .place = ClearPlace(), .picture = up, .caption = "C",
                    .tip = "Clear the count", .hand = true});
    dialogs::ApplyLayout(rows);
}

// Connects the pages' events to their handlers.
void EditPagesPanel::Wire() {
    // ImgExecuteClick is left out on purpose: it only shows the pressed face, while press and
    // release are both handled by ImgExecuteUp. A new button array needs a row here, or its
    // presses reach no handler.
    const struct {
        vb::ControlArray<vb::Image>& array;
        ArrayHandler down, move, up;
    } arrays[] = {
        {ImgOctavUp, &EditPagesPanel::ImgOctavUp_MouseDown, &EditPagesPanel::ImgOctavUp_MouseMove,
         &EditPagesPanel::ImgOctavUp_MouseUp},
        {ImgTonUp, &EditPagesPanel::ImgTonUp_MouseDown, &EditPagesPanel::ImgTonUp_MouseMove,
         &EditPagesPanel::ImgTonUp_MouseUp},
        {ImgTonRedUp, &EditPagesPanel::ImgTonRedUp_MouseDown, &EditPagesPanel::ImgTonRedUp_MouseMove,
         &EditPagesPanel::ImgTonRedUp_MouseUp},
        {ImgTon8Up, &EditPagesPanel::ImgTon8Up_MouseDown, &EditPagesPanel::ImgTon8Up_MouseMove,
         &EditPagesPanel::ImgTon8Up_MouseUp},
        {ImgTon8RedUp, &EditPagesPanel::ImgTon8RedUp_MouseDown, &EditPagesPanel::ImgTon8RedUp_MouseMove,
         &EditPagesPanel::ImgTon8RedUp_MouseUp},
        {ImgTon16Up, &EditPagesPanel::ImgTon16Up_MouseDown, &EditPagesPanel::ImgTon16Up_MouseMove,
         &EditPagesPanel::ImgTon16Up_MouseUp},
        {ImgTon16RedUp, &EditPagesPanel::ImgTon16RedUp_MouseDown, &EditPagesPanel::ImgTon16RedUp_MouseMove,
         &EditPagesPanel::ImgTon16RedUp_MouseUp},
        {ImgTon32Up, &EditPagesPanel::ImgTon32Up_MouseDown, &EditPagesPanel::ImgTon32Up_MouseMove,
         &EditPagesPanel::ImgTon32Up_MouseUp},
        {ImgTon32RedUp, &EditPagesPanel::ImgTon32RedUp_MouseDown, &EditPagesPanel::ImgTon32RedUp_MouseMove,
         &EditPagesPanel::ImgTon32RedUp_MouseUp},
        {ImgExecuteUp, &EditPagesPanel::ImgExecuteUp_MouseDown, &EditPagesPanel::ImgExecuteUp_MouseMove,
         &EditPagesPanel::ImgExecuteUp_MouseUp},
    };
    for (const auto& a : arrays) WireArray(*this, a.array, a.down, a.move, a.up);
    // Movement over the bare page, outside its buttons, is what takes the frames away again.
    FraOctava.MouseMove = [this](int i, int b, int s, float x, float y) {
        FraOctava_MouseMove(i, b, s, x, y);
    };
    ImgReset32Up.MouseDown = [this](int b, int s, float x, float y) { ImgReset32Up_MouseDown(b, s, x, y); };
    ImgReset32Up.MouseUp = [this](int b, int s, float x, float y) { ImgReset32Up_MouseUp(b, s, x, y); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

// --- Frames --------------------------------------------------------------------------------------

EditPagesPanel::PageFrames EditPagesPanel::FramesOfPage(EditPage page) {
    // The last two numbers are what the pressed frame loses in width and height against its
    // button. The default branch serves the pad page but also takes any other value, so callers
    // check the page first.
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

void EditPagesPanel::HoverPageButton(EditPage page, const vb::Control& button) {
    vb::Shape& hover = FramesOfPage(page).hover;
    // Move events repeat while the pointer stays on a button, and this avoids redrawing for each.
    // It also keeps the hover frame hidden during a press: PressPageButton hides it without moving
    // it, so further movement on the same button ends here.
    if (hover.Left() == button.Left() && hover.Top() == button.Top()) return;
    hover.Move(button.Left(), button.Top(), button.Width(), button.Height());
    hover.ZOrder(0);
    if (!hover.Visible()) hover.SetVisible(true);
}

// Swaps the hover frame for the pressed one, fitted slightly inside the button: the first octave
// button, 1575 by 375, gets a frame of 1555 by 360.
void EditPagesPanel::PressPageButton(EditPage page, const vb::Control& button) {
    const PageFrames f = FramesOfPage(page);
    f.hover.SetVisible(false);
    f.pressed.Move(button.Left(), button.Top(), button.Width() - f.shrinkWidth,
                   button.Height() - f.shrinkHeight);
    f.pressed.ZOrder(0);
    f.pressed.SetVisible(true);
}

// The hover frame comes back where HoverPageButton last put it, since a release brings no new
// position with it.
void EditPagesPanel::ReleasePageButton(EditPage page) {
    const PageFrames f = FramesOfPage(page);
    f.pressed.SetVisible(false);
    f.hover.ZOrder(0);
    f.hover.SetVisible(true);
}

void EditPagesPanel::FraOctava_MouseMove(int Index, int, int, float, float) {
    // Checked before the cast, because FramesOfPage would answer an index outside the pages with
    // the pad page's frames.
    if (Index < 0 || Index >= kEditPages) return;
    const PageFrames f = FramesOfPage(EditPage(Index));
    for (vb::Shape* frame : {&f.pressed, &f.hover}) {
        frame->SetVisible(false);
        // No page button stands at Top 0, so after this the position test in HoverPageButton fails
        // and the frame appears again when the pointer returns to the same button.
        frame->SetTop(0);
    }
}

// --- Choosing a page -----------------------------------------------------------------------------

EditPage EditPagesPanel::ShownPage() const {
    // Gives the lowest visible page, which is the only one after SelectEditPage has run. Before
    // the first choice all are hidden and the result is NoPage.
    for (int i = 0; i < kEditPages; ++i) {
        if (FraOctava.Exists(i) && FraOctava(i).Visible()) return EditPage(i);
    }
    return NoPage;
}

// Switches page and starts its entry afresh: the old page's typing is dropped, the change is
// adapted to the new page, and only then are the page and readouts shown. A change of T = 2, N =
// 3, D = 8 becomes T = 2, N = 0, D = 16 when the 1/16 page is chosen.
void EditPagesPanel::SelectEditPage(int index) {
    const PageChoice choice = ChoosePage(index);
    // Both refusals come before anything is touched, so an index without a page or a busy window
    // leaves the shown page and its count as they were.
    if (choice.page == NoPage || window_.Processing()) return;
    // Stops the blink of a half-typed count. With both digit counts at 0, the next digit replaces
    // FineNum instead of being appended to it.
    Timer1.SetEnabled(false);
    PlusDigitCount = 0;
    MinusDigitCount = 0;
    for (int i = 0; i < kEditPages; ++i) FraOctava(i).SetVisible(false);
    const PitchChange c = ApplyPageChoice(choice, window_.Change());
    window_.SetChange(c);
    // The text is empty for every page but the two pad choices, which share a frame and differ
    // only in caption and unit.
    if (*choice.padCaption) lblFraCaption(0).SetCaption(choice.padCaption);
    FraOctava(choice.page).SetVisible(true);
    FraOctava(choice.page).ZOrder(0);
    // Clears frames left from an earlier visit to this page. The last four arguments are fillers
    // that the handler ignores.
    FraOctava_MouseMove(choice.page, 1, 1, 1.0f, 1.0f);
    // N has just become 0, so there is no count to commit until a digit is typed.
    ImgExecuteUp(0).SetEnabled(false);
    ImgExecuteUp(1).SetEnabled(false);
    window_.ShowStepReadout();
    window_.ShowToneReadout();
}

// --- Octave and tone pages -----------------------------------------------------------------------

void EditPagesPanel::ImgOctavUp_MouseDown(int Index, int, int, float, float) {
    // Tested before the frame is drawn, so a press refused during processing changes neither the
    // picture nor the pitch.
    if (window_.Processing()) return;
    PressPageButton(OctavePage, ImgOctavUp(Index));
    // From T = 2, N = 3, D = 8, element 0 gives T = 6, N = 0, D = 8, while element 1 gives T = 3
    // and keeps 3/8.
    const PitchChange c = OctaveButton(Index, window_.Change());
    window_.SetChange(c);
    window_.ShowToneReadout();
    window_.ShowStepReadout();
}
void EditPagesPanel::ImgOctavUp_MouseMove(int Index, int, int, float, float) {
    // Hovering is not held back by Processing, since it alters no value.
    HoverPageButton(OctavePage, ImgOctavUp(Index));
}
void EditPagesPanel::ImgOctavUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(OctavePage);
}

void EditPagesPanel::ImgTonUp_MouseDown(int Index, int, int, float, float) {
    if (window_.Processing()) return;
    PressPageButton(TonePage, ImgTonUp(Index));
    // The button sets the whole change and adds nothing to it: element 7 gives T = 3, N = 1, D = 2
    // whatever was there before.
    const PitchChange c = ToneButton(Index, true, window_.Change());
    window_.SetChange(c);
    window_.ShowToneReadout();
    window_.ShowStepReadout();
}
void EditPagesPanel::ImgTonUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(TonePage, ImgTonUp(Index));
}
void EditPagesPanel::ImgTonUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(TonePage);
}

void EditPagesPanel::ImgTonRedUp_MouseDown(int Index, int, int, float, float) {
    if (window_.Processing()) return;
    // Both sides of the page share one pair of frames, so marking a button here takes the mark off
    // the raising side.
    PressPageButton(TonePage, ImgTonRedUp(Index));
    const PitchChange c = ToneButton(Index, false, window_.Change());
    window_.SetChange(c);
    window_.ShowToneReadout();
    window_.ShowStepReadout();
}
void EditPagesPanel::ImgTonRedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(TonePage, ImgTonRedUp(Index));
}
void EditPagesPanel::ImgTonRedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(TonePage);
}

// --- 1/8 and 1/16 pages: each button sets the fine part and records it before the carry ----------

void EditPagesPanel::PressFineButton(EditPage page, vb::ControlArray<vb::Image>& array, int index,
                                     std::int16_t den, bool raising) {
    if (window_.Processing()) return;
    PressPageButton(page, array(index));
    const PitchChange c = FineButton(index, raising, den, window_.Change());
    // The change must be stored before PushHistory, which gets no argument and so can only record
    // what the window holds. With T = 1, the last 1/8 button records 1 + 8/8, not 2.
    window_.SetChange(c);
    window_.PushHistory();
    window_.ShowToneReadout();
    window_.ShowStepReadout();
}

void EditPagesPanel::ImgTon8Up_MouseDown(int Index, int, int, float, float) {
    // The unit is passed along with each press, so D is set to 8 again whatever it held; element 2
    // gives N = 3.
    PressFineButton(EighthPage, ImgTon8Up, Index, 8, true);
}
void EditPagesPanel::ImgTon8Up_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(EighthPage, ImgTon8Up(Index));
}
void EditPagesPanel::ImgTon8Up_MouseUp(int, int, int, float, float) {
    ReleasePageButton(EighthPage);
}
void EditPagesPanel::ImgTon8RedUp_MouseDown(int Index, int, int, float, float) {
    // Element 2 gives N = -3 here, and T keeps its own sign, so T = 1 with N = -3 means five
    // eighths of a tone up.
    PressFineButton(EighthPage, ImgTon8RedUp, Index, 8, false);
}
void EditPagesPanel::ImgTon8RedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(EighthPage, ImgTon8RedUp(Index));
}
void EditPagesPanel::ImgTon8RedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(EighthPage);
}
void EditPagesPanel::ImgTon16Up_MouseDown(int Index, int, int, float, float) {
    // Fractions are not reduced: element 11 gives 12/16, with D left at 16.
    PressFineButton(SixteenthPage, ImgTon16Up, Index, 16, true);
}
void EditPagesPanel::ImgTon16Up_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(SixteenthPage, ImgTon16Up(Index));
}
void EditPagesPanel::ImgTon16Up_MouseUp(int, int, int, float, float) {
    ReleasePageButton(SixteenthPage);
}
void EditPagesPanel::ImgTon16RedUp_MouseDown(int Index, int, int, float, float) {
    // The last element, 15, gives -16/16, a full tone down held in the fine part.
    PressFineButton(SixteenthPage, ImgTon16RedUp, Index, 16, false);
}
void EditPagesPanel::ImgTon16RedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(SixteenthPage, ImgTon16RedUp(Index));
}
void EditPagesPanel::ImgTon16RedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(SixteenthPage);
}

// --- Pad page ------------------------------------------------------------------------------------

void EditPagesPanel::ImgTon32Up_MouseDown(int Index, int, int, float, float) {
    if (window_.Processing()) return;
    PressPageButton(PadPage, ImgTon32Up(Index));
    // A count belongs to one pad. A digit here closes the other side's commit and restarts its
    // digit count, so the figures of the two pads do not mix.
    ImgExecuteUp(0).SetEnabled(false);
    MinusDigitCount = 0;
    if (PlusDigitCount >= 2) return;  // a count has two digits at most
    // Raised before the call because PadDigit wants the ordinal of this digit, 1 or 2, not the
    // number typed earlier.
    ++PlusDigitCount;
    // The first digit replaces whatever FineNum held: after -7 from the lowering pad, a 4 gives 4,
    // and a following 5 gives 45. The limit of the unit is not tested until ENTER.
    window_.FineNum = PadDigit(PlusDigitCount, window_.FineNum, Index, true);
    // The full pad is closed to further digits; ENTER on this side reopens it, and so does the
    // clear button while the tones are below the limit.
    if (PlusDigitCount == 2) SetAll(ImgTon32Up, false);
    ImgExecuteUp(1).SetEnabled(true);
    // The figure blinks for as long as it is uncommitted: ENTER, the clear button and a change of
    // page each stop the timer.
    Timer1.SetEnabled(true);
}
void EditPagesPanel::ImgTon32Up_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(PadPage, ImgTon32Up(Index));
}
void EditPagesPanel::ImgTon32Up_MouseUp(int, int, int, float, float) {
    ReleasePageButton(PadPage);
}

void EditPagesPanel::ImgTon32RedUp_MouseDown(int Index, int, int, float, float) {
    if (window_.Processing()) return;
    PressPageButton(PadPage, ImgTon32RedUp(Index));
    // The mirror of the raising pad: this side's digits shut the raising commit and restart its
    // count.
    ImgExecuteUp(1).SetEnabled(false);
    PlusDigitCount = 0;
    if (MinusDigitCount >= 2) return;
    ++MinusDigitCount;
    // Here 1 then 5 gives -1 and then -15, and 0 then 5 gives -5.
    window_.FineNum = PadDigit(MinusDigitCount, window_.FineNum, Index, false);
    if (MinusDigitCount == 2) SetAll(ImgTon32RedUp, false);
    ImgExecuteUp(0).SetEnabled(true);
    Timer1.SetEnabled(true);
}
void EditPagesPanel::ImgTon32RedUp_MouseMove(int Index, int, int, float, float) {
    HoverPageButton(PadPage, ImgTon32RedUp(Index));
}
void EditPagesPanel::ImgTon32RedUp_MouseUp(int, int, int, float, float) {
    ReleasePageButton(PadPage);
}

// The commit and clear buttons show their pressed pictures while held. The pressed picture is
// brought over the button rather than the button hidden: a hidden control would never receive the
// release that finishes its press.
void EditPagesPanel::ImgExecuteUp_MouseDown(int Index, int, int, float, float) {
    // Only the picture changes on the press; the count is accepted or refused on the release.
    ImgExecuteClick(Index).ZOrder(0);
}

void EditPagesPanel::ImgExecuteUp_MouseMove(int Index, int, int, float, float) {
    // The commit buttons show a press by their picture, so a white frame left on a digit is taken
    // away before the hover frame moves here.
    ShapeC32.SetVisible(false);
    HoverPageButton(PadPage, ImgExecuteUp(Index));
}

// Ends a pad entry. A count that fits its unit goes into the history, one that does not is set to
// 0 and refused, and in both cases the digit counts restart and both commit buttons close until a
// new digit is typed.
void EditPagesPanel::ImgExecuteUp_MouseUp(int Index, int, int, float, float) {
    // Done before the Processing test, so the button comes back up even when the release is
    // otherwise ignored.
    ImgExecuteClick(Index).ZOrder(1);
    if (window_.Processing()) return;
    SetAll(Index == 1 ? ImgTon32Up : ImgTon32RedUp, true);
    // In 1/32 a count of 32 or -32 passes and 33 is refused; in 1/64 the same 33 passes.
    if (!PadCountFits(window_.FineNum, window_.FineDen)) {
        window_.FineNum = 0;
        // Stopped before the refusal is shown, so that no later tick blinks the count over it.
        Timer1.SetEnabled(false);
        window_.Readouts.RefuseFineEntry();
        PlusDigitCount = 0;
        MinusDigitCount = 0;
    } else {
        PlusDigitCount = 0;
        MinusDigitCount = 0;
        // Reached only with an accepted count, so a refused entry adds no history step here.
        window_.PushHistory();
        Timer1.SetEnabled(false);
        window_.ShowStepReadout();
    }
    ImgExecuteUp(0).SetEnabled(false);
    ImgExecuteUp(1).SetEnabled(false);
    window_.RefreshStepImages();
}

void EditPagesPanel::ImgReset32Up_MouseDown(int, int, float, float) {
    ImgReset32Click.ZOrder(0);
}

void EditPagesPanel::ImgReset32Up_MouseUp(int, int, float, float) {
    // As with ENTER, the picture is restored ahead of the Processing test so that it cannot stay
    // pressed.
    ImgReset32Click.ZOrder(1);
    if (window_.Processing()) return;
    // Without this a digit typed after clearing would count as the second one and, once two had
    // been typed, would be ignored.
    PlusDigitCount = 0;
    MinusDigitCount = 0;
    ImgExecuteUp(0).SetEnabled(false);
    ImgExecuteUp(1).SetEnabled(false);
    // Clears only the fine count: the whole tones stay, and no history step is recorded.
    window_.FineNum = 0;
    Timer1.SetEnabled(false);
    window_.ShowStepReadout();
    // Reopens a pad closed by its second digit, but only where there is room left: with ToneSteps
    // at kToneLimit the raising pad is left as it is, and at -kToneLimit the lowering one.
    if (window_.ToneSteps < kToneLimit) SetAll(ImgTon32Up, true);
    if (window_.ToneSteps > -kToneLimit) SetAll(ImgTon32RedUp, true);
}

// --- Blink ---------------------------------------------------------------------------------------

void EditPagesPanel::Timer1_Timer() {
    // Odd counts show the figure and even ones hide it, so it changes at every tick.
    const bool shown = BlinkCount % 2 != 0;
    if (FraOctava(TonePage).Visible()) {
        // A tone value being typed takes precedence over the stored one; without it ToneSteps
        // blinks. On the other pages the fine count is the figure that blinks.
        window_.Readouts.BlinkTones(shown, TypedTones ? *TypedTones : window_.ToneSteps);
    } else {
        window_.Readouts.BlinkFineCount(shown, window_.FineNum);
    }
    ++BlinkCount;
}

}  // namespace editor
