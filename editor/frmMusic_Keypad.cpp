// The editor window's keypad entry: a sign key opens an entry on the edit page shown, digits (and
// on the octave page the divide key, on the tone page the decimal point) follow, and Enter commits
// it by pressing the page's button through its handler, so a typed entry has the same effect,
// history and read-outs as the same entry made with the mouse. Refused entries show "ERROR".
#include <string>

#include "editor/frmMusic.h"

namespace editor {

namespace {

constexpr const char* kError = "ERROR";

bool IsSign(int key) {
    return key == vk::Plus || key == vk::Minus;
}

}  // namespace

void frmMusic::RefuseToneEntry() {
    lblTone.SetCaption(kError);
    lblPlusT.SetCaption("");
    // The blink of the typed figure would write over the word.
    Pages.Timer1.SetEnabled(false);
    Pages.TypedTones.reset();
    Keypad.Reset();
}

void frmMusic::RunToneKey(int KeyCode) {
    if (Busy()) return;
    RefreshStepImages();
    const EditPage page = Pages.ShownPage();
    if (KeyCode == vk::Enter) {
        // Enter first takes away a refusal shown in a read-out.
        for (vb::Label* readout : {&LblSegment, &lblTone}) {
            if (readout->Caption() == kError) {
                readout->SetCaption("");
                return;
            }
        }
        if (page != OctavePage && !Pages.Timer1.Enabled()) return;  // no typed figure is blinking
    }
    if (Keypad.KeySign == 0 && !IsSign(KeyCode) && KeyCode != vk::Digit0 && KeyCode != vk::Enter) return;
    if (IsSign(KeyCode)) return OpenKeypadEntry(page, KeyCode);
    if (KeyCode == vk::Multiply || KeyCode == vk::Separator) return;
    if ((KeyCode == vk::Decimal || KeyCode == vk::Divide) && Keypad.KeyCount == 0) return;
    Command3.SetEnabled(true);
    if (KeyCode != vk::Enter) return TypeKeypadKey(page, KeyCode);
    if (CommitKeypadEntry(page)) {
        RefreshStepImages();
        Keypad.Reset();
        Pages.TypedTones.reset();
    }
}

void frmMusic::OpenKeypadEntry(EditPage page, int KeyCode) {
    const bool plus = KeyCode == vk::Plus;
    const char* sign = plus ? "+" : "-";
    const bool finePage = page == EighthPage || page == SixteenthPage || page == PadPage;
    const bool atLimit = ToneSteps == (plus ? kToneLimit : -kToneLimit);
    if (finePage && !atLimit) {
        lblPlusS.SetCaption(sign);
    } else if (page == OctavePage || page == TonePage) {
        lblPlusT.SetCaption(sign);
        lblPlusS.SetCaption("");
    }
    Keypad.Open(KeyCode);
    Pages.TypedTones.reset();
    Pages.Timer1.SetEnabled(false);
    FineNum = 0;
    if (page == OctavePage || page == TonePage) lblTone.SetCaption("");
    LblSegment.SetCaption("");
}

void frmMusic::TypeKeypadKey(EditPage page, int KeyCode) {
    const int d = KeyDigit(KeyCode);
    const bool minus = Keypad.KeySign == vk::Minus;
    const bool plus = Keypad.KeySign == vk::Plus;
    switch (page) {
        case OctavePage:
            Keypad.Store(KeyCode);
            return;
        case TonePage:
            return TypeToneDigit(KeyCode);
        case EighthPage:
            if (d < 1 || d > 8) {
                FineNum = 0;
                LblSegment.SetCaption(kError);
                lblPlusS.SetCaption("");
                Keypad.Reset();
                return;
            }
            if (minus && Pages.ImgTon8RedUp(0).Enabled()) {
                ImgTon8RedUp_MouseDown(d - 1, 1, 1, 1.0f, 1.0f);
            } else if (plus && Pages.ImgTon8Up(0).Enabled()) {
                ImgTon8Up_MouseDown(d - 1, 1, 1, 1.0f, 1.0f);
            }
            return;  // the entry stays open: a further digit sets the fine part anew
        case SixteenthPage:
            return TypeSixteenthDigit(KeyCode);
        case PadPage:
            if (d < 0 || d > 9) {
                Keypad.Reset();
                return;
            }
            if (minus && Pages.ImgTon32RedUp(0).Enabled()) {
                ImgTon32RedUp_MouseDown(d, 1, 1, 1.0f, 1.0f);
            } else if (plus && Pages.ImgTon32Up(0).Enabled()) {
                ImgTon32Up_MouseDown(d, 1, 1, 1.0f, 1.0f);
            }
            return;
        default:
            return;
    }
}

void frmMusic::TypeToneDigit(int KeyCode) {
    Keypad.Store(KeyCode);
    if (Keypad.KeyCount != 1) return;  // only the first key of the entry acts
    const int d = KeyDigit(KeyCode);
    if (d < 0 || d > 6) {
        RefuseToneEntry();
        return;
    }
    if ((Keypad.KeySign == vk::Minus && Pages.ImgTonRedUp(0).Enabled()) ||
        (Keypad.KeySign == vk::Plus && Pages.ImgTonUp(0).Enabled())) {
        Pages.TypedTones = static_cast<std::int16_t>(d);
    }
    Pages.Timer1.SetEnabled(true);
}

void frmMusic::TypeSixteenthDigit(int KeyCode) {
    Keypad.Store(KeyCode);
    const int d = KeyDigit(KeyCode);
    if (d < 0 || d > 9) {
        Keypad.Reset();
        return;
    }
    // The count is built on the pads, which also start the blink.
    if (Keypad.KeySign == vk::Minus && Pages.ImgTon16RedUp(0).Enabled()) {
        ImgTon32RedUp_MouseDown(d, 1, 1, 1.0f, 1.0f);
    } else if (Keypad.KeySign == vk::Plus && Pages.ImgTon16Up(0).Enabled()) {
        ImgTon32Up_MouseDown(d, 1, 1, 1.0f, 1.0f);
    }
    RefreshStepImages();
    if (Keypad.KeyCount == 2 && CommitKeypadEntry(SixteenthPage)) {
        RefreshStepImages();
        Keypad.Reset();
    }
}

bool frmMusic::CommitKeypadEntry(EditPage page) {
    switch (page) {
        case OctavePage: {
            const std::optional<int> element = OctaveEntryElement(Keypad);
            if (!element) {
                RefuseToneEntry();
                return false;
            }
            ImgOctavUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
            return true;
        }
        case TonePage:
            return CommitToneEntry();
        case EighthPage:
            return true;
        case SixteenthPage:
            CommitSixteenthEntry();
            return true;
        case PadPage: {
            auto commit = [this](int index) {
                ImgExecuteUp_MouseMove(index, 1, 1, 1.0f, 1.0f);
                ImgExecuteUp_MouseUp(index, 1, 1, 1.0f, 1.0f);
            };
            if (lblPlusS.Caption() == "-" || Keypad.KeySign == vk::Minus) {
                if (Pages.ImgExecuteUp(0).Enabled()) commit(0);
            } else if ((lblPlusS.Caption() == "+" || Keypad.KeySign == vk::Plus) && Pages.ImgExecuteUp(1).Enabled()) {
                commit(1);
            }
            FraOctava_MouseMove(PadPage, 1, 1, 1.0f, 1.0f);
            return true;
        }
        default:
            return false;  // no page: nothing at all
    }
}

bool frmMusic::CommitToneEntry() {
    const std::optional<int> element = ToneEntryElement(Keypad);
    if (!element) {
        RefuseToneEntry();
        return false;
    }
    Pages.TypedTones.reset();
    if (Keypad.KeySign == vk::Plus) {
        ImgTonUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    } else if (Keypad.KeySign == vk::Minus) {
        ImgTonRedUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    } else if (*element == 0) {
        ImgTonUp_MouseDown(0, 1, 1, 1.0f, 1.0f);
    }
    Pages.PlusDigitCount = 0;
    Pages.MinusDigitCount = 0;
    Pages.Timer1.SetEnabled(false);
    return true;
}

void frmMusic::CommitSixteenthEntry() {
    FineNum = 0;
    const std::optional<int> element = SixteenthEntryElement(Keypad);
    if (!element) {
        LblSegment.SetCaption(kError);
        lblPlusS.SetCaption("");
    } else if (Keypad.KeySign == vk::Minus && Pages.ImgTon16RedUp(0).Enabled()) {
        ImgTon16RedUp_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    } else if (Keypad.KeySign == vk::Plus && Pages.ImgTon16Up(0).Enabled()) {
        ImgTon16Up_MouseDown(*element, 1, 1, 1.0f, 1.0f);
    }
    Pages.PlusDigitCount = 0;
    Pages.MinusDigitCount = 0;
    Pages.Timer1.SetEnabled(false);
    // The count was built on the pads; give them back as a clear of the pads would.
    for (int i : Pages.ImgTon32Up.Indexes()) Pages.ImgTon32Up(i).SetEnabled(ToneSteps < kToneLimit);
    for (int i : Pages.ImgTon32RedUp.Indexes()) Pages.ImgTon32RedUp(i).SetEnabled(ToneSteps > -kToneLimit);
}

}  // namespace editor
