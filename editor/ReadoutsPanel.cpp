// The read-outs panel: the layout of the read-outs, the gauge, the progress bar and the status line,
// the read-outs of the window's change, and the keypad entry. A sign key opens an entry on the edit
// page shown, digits (and on the octave page the divide key, on the tone page the decimal point)
// follow, and Enter commits it by pressing the page's button through its handler. Refused entries
// show "ERROR".
#include "editor/ReadoutsPanel.h"

#include <cstdlib>
#include <string>

#include "dialogs/Layout.h"
#include "editor/frmMusic.h"
#include "platform/runtime/DoEvents.h"

namespace editor {

namespace {

constexpr vb::OLE_COLOR kReadoutBack = 0x404040;
constexpr vb::OLE_COLOR kReadoutText = 0x00FF00;
// This word is also a state: RunToneKey compares the captions with it to find a refusal that Enter
// must take away first.
constexpr const char* kError = "ERROR";

const dialogs::TextLook kReadoutLook{kReadoutText, kReadoutBack, "DejaVu Sans Mono", 14, true};
const dialogs::TextLook kGaugeLook{vb::vbBlack, kReadoutBack};
// OLE colours keep red in the lowest byte, so 0x00FFFF is yellow.
const dialogs::TextLook kGaugeFillLook{vb::vbBlack, 0x00FFFF};
const dialogs::TextLook kStatusLook{kReadoutText, {}, "DejaVu Sans", 7};

bool IsSign(int key) {
    return key == vk::Plus || key == vk::Minus;
}

}  // namespace

// --- Design --------------------------------------------------------------------------------------

ReadoutsPanel::ReadoutsPanel(frmMusic& window)
    : FillBarPicH1(window),
      lblPlusT(window),
      lblTone(window),
      lblPlusS(window),
      LblSegment(window),
      LblLeftPosB(window),
      LblRightPosB(window),
      Command3(window),
      LblLeftPos(window),
      LblRightPos(window),
      window_(window) {
    // A click on this button counts as the Enter key. It measures 15 by 15 twips, one pixel at 96
    // dpi.
    Command3.Click = [this] { Command3_Click(); };
}

// The constructor places nothing. The Design calls are separate, and each needs the controls it
// lays out to exist already.
void ReadoutsPanel::DesignReadouts() {
    const dialogs::LayoutRow readouts[] = {
        {.control = lblPlusT, .place = {{5535, 2475, 300, 420}}, .text = &kReadoutLook},
        {.control = lblTone, .place = {{5835, 2475, 1170, 420}}, .text = &kReadoutLook},
        {.control = lblPlusS, .place = {{5535, 3390, 300, 420}}, .text = &kReadoutLook},
        {.control = LblSegment, .place = {{5835, 3390, 1170, 420}}, .text = &kReadoutLook},
    };
    dialogs::ApplyLayout(readouts);
    // Brings the read-outs to the front one after another in the order of the rows.
    for (const dialogs::LayoutRow& row : readouts) row.control.ZOrder(0);
    const dialogs::LayoutRow rows[] = {
        {.control = LblLeftPosB, .place = {{5535, 1830, 600, 150}}, .text = &kGaugeLook},
        {.control = LblRightPosB, .place = {{6390, 1830, 600, 150}}, .text = &kGaugeLook},
        {.control = LblLeftPos, .place = {{5545, 1860, 600, 90}}, .text = &kGaugeFillLook, .visible = false},
        {.control = LblRightPos, .place = {{6400, 1860, 600, 90}}, .text = &kGaugeFillLook, .visible = false},
        {.control = Command3, .place = {{9570, 60, 15, 15}}},
    };
    dialogs::ApplyLayout(rows);
    // The yellow fills must stand in front of their grey backs, or the gauge would never show a
    // change.
    LblLeftPos.ZOrder(0);
    LblRightPos.ZOrder(0);
}

void ReadoutsPanel::DesignProgressBar() {
    const dialogs::LayoutRow rows[] = {
        {.control = FillBarPicH1, .place = {{660, 2715, 3690, 255}}},
    };
    dialogs::ApplyLayout(rows);
    FillBarPicH1.InitDesign(nullptr);
    FillBarPicH1.BackColor(0x808080);
    FillBarPicH1.Max(116);
    FillBarPicH1.FillColor(3);
    FillBarPicH1.BorderStyle(3);
    // Hidden at first because it lies over the waveform view: it spans 2715 to 2970 from the top,
    // and the view spans 1740 to 2985 with the same left edge and width.
    FillBarPicH1.SetVisible(false);
}

// The status line belongs to the window; only its place, look and first text are set here.
void ReadoutsPanel::DesignStatusLine() {
    const dialogs::LayoutRow rows[] = {
        {.control = window_.StatusLine(), .place = {{660, 5790, 3690, 195}}, .caption = "System Ready...",
         .text = &kStatusLook},
    };
    dialogs::ApplyLayout(rows);
}

// --- Read-outs -----------------------------------------------------------------------------------

void ReadoutsPanel::ShowToneReadout() {
    const int T = window_.ToneSteps;
    if (T >= 1) {
        window_.SetFunctionBar({});
        LblRightPos.SetLeft(LblRightPosB.Left() + 10);
        // The fill grows rightwards by a sixth of the back for each tone, less the 10 twips of its
        // left margin. With a back of 600, T 3 gives 290 and T 6 gives 590, which ends flush with
        // the back.
        LblRightPos.SetWidth(T * LblRightPosB.Width() / 6 - 10);
        LblRightPos.SetVisible(true);
        LblLeftPos.SetVisible(false);
    } else if (T <= -1) {
        window_.SetFunctionBar({});
        LblLeftPos.SetWidth(std::abs(T * LblLeftPosB.Width() / 6) - 10);
        // The left fill grows leftwards from the back's right end, so its left edge follows from
        // its width and the width must be set first. With T -3 the width is 290 and the left edge
        // 600 - 290 + 5535 - 2 = 5843.
        LblLeftPos.SetLeft(LblLeftPosB.Width() - LblLeftPos.Width() + LblLeftPosB.Left() - 2);
        LblLeftPos.SetVisible(true);
        LblRightPos.SetVisible(false);
    } else {
        LblLeftPos.SetVisible(false);
        LblRightPos.SetVisible(false);
    }
    // The sign has a label of its own, so the figure is written without it. A change of zero tones
    // shows blank, not 0.
    if (T != 0) {
        lblTone.SetCaption(std::to_string(std::abs(T)));
        lblPlusT.SetCaption(T > 0 ? "+" : "-");
    } else {
        lblPlusT.SetCaption("");
        lblTone.SetCaption("");
    }
    window_.RefreshStepImages();
}

void ReadoutsPanel::ShowStepReadout() {
    frmMusic& w = window_;
    // Without a fine part its read-out is blank. If the whole tones are zero too, there is no
    // change at all, and the tone read-out and gauge are cleared with it.
    if (w.FineNum == 0) {
        LblSegment.SetCaption("");
        lblPlusS.SetCaption("");
        if (w.ToneSteps == 0) {
            ShowToneReadout();
            if (w.Bar.ImgFunctionUp(UndoButton).Enabled()) w.SetFunctionBar({PlayButton, ResetButton, ApplyButton});
        }
    } else if (w.FineDen != 0) {
        w.SetFunctionBar({});
        // The carry alters the window's own numbers, so it must come before the figure is written.
        // With 2 tones and 18/16 it leaves 3 tones and 2/16, and the tone read-out is redrawn only
        // because a tone moved.
        if (CarryWholeTones(w.ToneSteps, w.FineNum, w.FineDen)) ShowToneReadout();
        // Tested again because the carry can use up the fine part: 16/16 becomes one tone and
        // nothing more, and the fine read-out goes blank.
        if (w.FineNum != 0) {
            LblSegment.SetCaption(FineFigure(w.FineNum, w.FineDen));
            lblPlusS.SetCaption(w.FineNum < 1 ? "-" : "+");
        } else {
            LblSegment.SetCaption("");
            lblPlusS.SetCaption("");
        }
    } else {
        return;  // a fine part without a unit: the read-outs stay as they are
    }
    // Comes after the carry, since that may have changed the whole tones.
    w.EnableStepButtons();
    vb::DoEvents();
}

// Clears the display only; the window's tone and fine numbers keep their values.
void ReadoutsPanel::ClearReadouts() {
    for (vb::Label* l : {&lblTone, &LblSegment, &lblPlusS, &lblPlusT}) l->SetCaption("");
    LblLeftPos.SetVisible(false);
    LblRightPos.SetVisible(false);
}

// Changes the labels only. Unlike RefuseToneEntry it neither stops the blink nor ends the entry,
// so the caller has to do that.
void ReadoutsPanel::RefuseFineEntry() {
    LblSegment.SetCaption(kError);
    lblPlusS.SetCaption("");
}

void ReadoutsPanel::BlinkTones(bool shown, int tones) {
    // The blank phase of the blink empties the figure and leaves the sign standing.
    lblTone.SetCaption(shown ? std::to_string(std::abs(tones)) : "");
}

void ReadoutsPanel::BlinkFineCount(bool shown, int count) {
    if (!shown) {
        LblSegment.SetCaption("");
        return;
    }
    LblSegment.SetCaption(std::to_string(std::abs(count)));
    // A count of zero writes no sign, so a sign shown by the keypad entry stays when its first
    // digit is 0.
    if (count > 0) lblPlusS.SetCaption("+");
    if (count < 0) lblPlusS.SetCaption("-");
}

void ReadoutsPanel::RefuseToneEntry() {
    lblTone.SetCaption(kError);
    lblPlusT.SetCaption("");
    // The blink of the typed figure would write over the word.
    window_.Pages.Timer1.SetEnabled(false);
    // The typed figure and the entry are dropped together, so that nothing of the refused entry is
    // left for the next Enter to commit.
    window_.Pages.TypedTones.reset();
    Keypad.Reset();
}

// --- The keypad entry ----------------------------------------------------------------------------

void ReadoutsPanel::Command3_Click() {
    RunToneKey(vk::Enter);
}

void ReadoutsPanel::RunToneKey(int KeyCode) {
    frmMusic& w = window_;
    // While a run goes on, keys must not alter the change.
    if (w.Processing()) return;
    w.RefreshStepImages();
    const EditPage page = w.Pages.ShownPage();
    if (KeyCode == vk::Enter) {
        // Enter first takes away a refusal shown in a read-out.
        for (vb::Label* readout : {&LblSegment, &lblTone}) {
            // The Enter that removes the word does nothing else; a further Enter is needed to
            // commit. If both read-outs show it, each takes an Enter of its own.
            if (readout->Caption() == kError) {
                readout->SetCaption("");
                return;
            }
        }
        if (page != OctavePage && !w.Pages.Timer1.Enabled()) return;  // no typed figure is blinking
    }
    // With no entry open, only a sign, a 0 or Enter goes on. The unsigned 0 is let through because
    // the tone page accepts it as an entry for no tones.
    if (Keypad.KeySign == 0 && !IsSign(KeyCode) && KeyCode != vk::Digit0 && KeyCode != vk::Enter) return;
    // A sign starts a new entry even in the middle of another, so a mistyped figure can be
    // replaced without Enter.
    if (IsSign(KeyCode)) return OpenKeypadEntry(page, KeyCode);
    if (KeyCode == vk::Multiply || KeyCode == vk::Separator) return;
    // A point or a divide key needs a digit before it; as the first key it is ignored and the
    // entry stays open.
    if ((KeyCode == vk::Decimal || KeyCode == vk::Divide) && Keypad.KeyCount == 0) return;
    Command3.SetEnabled(true);
    if (KeyCode != vk::Enter) return TypeKeypadKey(page, KeyCode);
    // On false the entry is not cleaned up here: a refusal has already done so, and without a page
    // there was nothing to commit.
    if (CommitKeypadEntry(page)) {
        w.RefreshStepImages();
        Keypad.Reset();
        w.Pages.TypedTones.reset();
    }
}

void ReadoutsPanel::OpenKeypadEntry(EditPage page, int KeyCode) {
    frmMusic& w = window_;
    const bool plus = KeyCode == vk::Plus;
    const char* sign = plus ? "+" : "-";
    const bool finePage = page == EighthPage || page == SixteenthPage || page == PadPage;
    // At +6 a plus sign is not shown on the fine pages, since no fine part can be added there; a
    // minus still is. The entry is opened all the same, and the buttons' enabled state decides
    // whether its digits act.
    const bool atLimit = w.ToneSteps == (plus ? kToneLimit : -kToneLimit);
    if (finePage && !atLimit) {
        lblPlusS.SetCaption(sign);
    } else if (page == OctavePage || page == TonePage) {
        lblPlusT.SetCaption(sign);
        lblPlusS.SetCaption("");
    }
    Keypad.Open(KeyCode);
    w.Pages.TypedTones.reset();
    w.Pages.Timer1.SetEnabled(false);
    // Opening an entry drops the present fine part on every page, before any digit is typed. The
    // whole tones stay until a button changes them.
    w.FineNum = 0;
    if (page == OctavePage || page == TonePage) lblTone.SetCaption("");
    LblSegment.SetCaption("");
}

void ReadoutsPanel::TypeKeypadKey(EditPage page, int KeyCode) {
    frmMusic& w = window_;
    const int d = KeyDigit(KeyCode);
    const bool minus = Keypad.KeySign == vk::Minus;
    const bool plus = Keypad.KeySign == vk::Plus;
    switch (page) {
        case OctavePage:
            // Keys are only gathered here; they are judged together when Enter commits the entry.
            Keypad.Store(KeyCode);
            return;
        case TonePage:
            return TypeToneDigit(KeyCode);
        case EighthPage:
            if (d < 1 || d > 8) {
                w.FineNum = 0;
                RefuseFineEntry();
                Keypad.Reset();
                return;
            }
            // Button 0 stands for its whole row: if it is disabled, the digit does nothing. The
            // buttons count from 0, so the digit 5 presses button 4.
            if (minus && w.Pages.ImgTon8RedUp(0).Enabled()) {
                w.ImgTon8RedUp_MouseDown(d - 1, 1, 1, 1.0f, 1.0f);
            } else if (plus && w.Pages.ImgTon8Up(0).Enabled()) {
                w.ImgTon8Up_MouseDown(d - 1, 1, 1, 1.0f, 1.0f);
            }
            return;  // the entry stays open: a further digit sets the fine part anew
        case SixteenthPage:
            return TypeSixteenthDigit(KeyCode);
        case PadPage:
            // Another key ends the entry without showing a refusal. The pads carry the digits 0 to
            // 9, so here the digit itself is the index.
            if (d < 0 || d > 9) {
                Keypad.Reset();
                return;
            }
            if (minus && w.Pages.ImgTon32RedUp(0).Enabled()) {
                w.ImgTon32RedUp_MouseDown(d, 1, 1, 1.0f, 1.0f);
            } else if (plus && w.Pages.ImgTon32Up(0).Enabled()) {
                w.ImgTon32Up_MouseDown(d, 1, 1, 1.0f, 1.0f);
            }
            return;
        default:
            return;
    }
}

void ReadoutsPanel::TypeToneDigit(int KeyCode) {
    EditPagesPanel& pages = window_.Pages;
    Keypad.Store(KeyCode);
    // Later keys are stored all the same and are judged on Enter.
    if (Keypad.KeyCount != 1) return;  // only the first key of the entry acts
    const int d = KeyDigit(KeyCode);
    if (d < 0 || d > 6) {
        RefuseToneEntry();
        return;
    }
    if ((Keypad.KeySign == vk::Minus && pages.ImgTonRedUp(0).Enabled()) ||
        (Keypad.KeySign == vk::Plus && pages.ImgTonUp(0).Enabled())) {
        // The figure is kept without its sign, which stays in the keypad entry.
        pages.TypedTones = static_cast<std::int16_t>(d);
    }
    // The blink starts even when no figure was set, as for an unsigned 0: RunToneKey takes Enter
    // on this page only while this timer runs.
    pages.Timer1.SetEnabled(true);
}

void ReadoutsPanel::TypeSixteenthDigit(int KeyCode) {
    frmMusic& w = window_;
    Keypad.Store(KeyCode);
    const int d = KeyDigit(KeyCode);
    if (d < 0 || d > 9) {
        Keypad.Reset();
        return;
    }
    // The count is built on the pads, which also start the blink.
    if (Keypad.KeySign == vk::Minus && w.Pages.ImgTon16RedUp(0).Enabled()) {
        w.ImgTon32RedUp_MouseDown(d, 1, 1, 1.0f, 1.0f);
    } else if (Keypad.KeySign == vk::Plus && w.Pages.ImgTon16Up(0).Enabled()) {
        w.ImgTon32Up_MouseDown(d, 1, 1, 1.0f, 1.0f);
    }
    w.RefreshStepImages();
    // The second digit commits by itself: after plus, 1 and 3 the entry 13 is complete without
    // Enter. A single digit such as 5 waits for Enter.
    if (Keypad.KeyCount == 2 && CommitKeypadEntry(SixteenthPage)) {
        w.RefreshStepImages();
        Keypad.Reset();
    }
}

// True tells the caller to clear the entry, even where no button was enabled to press; false means
// that it was refused or that no page is shown.
bool ReadoutsPanel::CommitKeypadEntry(EditPage page) {
    frmMusic& w = window_;
    switch (page) {
        case OctavePage: {
            const std::optional<int> element = OctaveEntryElement(Keypad);
            if (!element) {
                RefuseToneEntry();
                return false;
            }
            w.ImgOctavUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
            return true;
        }
        case TonePage:
            return CommitToneEntry();
        // Each digit pressed its button as it was typed, so Enter only has to close the entry.
        case EighthPage:
            return true;
        case SixteenthPage:
            CommitSixteenthEntry();
            return true;
        case PadPage: {
            // Plays the pointer moving onto the execute button and letting it go, in that order.
            // Button 0 executes the minus count, button 1 the plus count.
            auto commit = [&w](int index) {
                w.ImgExecuteUp_MouseMove(index, 1, 1, 1.0f, 1.0f);
                w.ImgExecuteUp_MouseUp(index, 1, 1, 1.0f, 1.0f);
            };
            // The sign shown counts as well as the sign key, so a blinking count without a keypad
            // entry can be committed too. Minus is tested first and wins if the two differ.
            if (lblPlusS.Caption() == "-" || Keypad.KeySign == vk::Minus) {
                if (w.Pages.ImgExecuteUp(0).Enabled()) commit(0);
            } else if ((lblPlusS.Caption() == "+" || Keypad.KeySign == vk::Plus) &&
                       w.Pages.ImgExecuteUp(1).Enabled()) {
                commit(1);
            }
            // Moves the pointer, as it were, back onto the page's frame after the button.
            w.FraOctava_MouseMove(PadPage, 1, 1, 1.0f, 1.0f);
            return true;
        }
        default:
            return false;  // no page: nothing at all
    }
}

bool ReadoutsPanel::CommitToneEntry() {
    frmMusic& w = window_;
    const std::optional<int> element = ToneEntryElement(Keypad);
    if (!element) {
        RefuseToneEntry();
        return false;
    }
    // The typed figure is dropped before the button's handler runs; from there on the entry's
    // element counts.
    w.Pages.TypedTones.reset();
    if (Keypad.KeySign == vk::Plus) {
        w.ImgTonUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    } else if (Keypad.KeySign == vk::Minus) {
        w.ImgTonRedUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    } else if (*element == 0) {
        w.ImgTonUp_MouseDown(0, 1, 1, 1.0f, 1.0f);
    }
    // The digit counts and the blink are cleared together, so that the next entry starts afresh.
    w.Pages.PlusDigitCount = 0;
    w.Pages.MinusDigitCount = 0;
    w.Pages.Timer1.SetEnabled(false);
    return true;
}

void ReadoutsPanel::CommitSixteenthEntry() {
    frmMusic& w = window_;
    EditPagesPanel& pages = w.Pages;
    // The count that the pads built up while typing was only for show. It is dropped here, and the
    // button pressed below sets the fine part from the whole entry.
    w.FineNum = 0;
    const std::optional<int> element = SixteenthEntryElement(Keypad);
    if (!element) {
        // A refusal does not return early: the counts, the blink and the pads below must be put
        // back in this case too.
        RefuseFineEntry();
    } else if (Keypad.KeySign == vk::Minus && pages.ImgTon16RedUp(0).Enabled()) {
        w.ImgTon16RedUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    } else if (Keypad.KeySign == vk::Plus && pages.ImgTon16Up(0).Enabled()) {
        w.ImgTon16Up_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    }
    pages.PlusDigitCount = 0;
    pages.MinusDigitCount = 0;
    pages.Timer1.SetEnabled(false);
    // The count was built on the pads; give them back as a clear of the pads would.
    for (int i : pages.ImgTon32Up.Indexes()) pages.ImgTon32Up(i).SetEnabled(w.ToneSteps < kToneLimit);
    // At -6 tones the minus pads are disabled and the plus pads enabled; at +6 it is the other way
    // round. The tones are read after the button was pressed, as it may have changed them.
    for (int i : pages.ImgTon32RedUp.Indexes()) pages.ImgTon32RedUp(i).SetEnabled(w.ToneSteps > -kToneLimit);
}

}  // namespace editor
