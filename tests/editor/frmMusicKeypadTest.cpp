// The editor window's keypad entry, headless: sequences of keypad keys on each edit page, with the
// change, the history and the read-outs they leave, the refused entries that show "ERROR", and
// long entries that stay within the key buffer.
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/UserInput.h"

using namespace edtest;

namespace {

using Entry = editor::PitchHistory::Entry;

constexpr int Enter = 13, Plus = 107, Minus = 109, Dot = 110, Slash = 111, Times = 106;
constexpr int K(int digit) {
    return 96 + digit;
}

class Keypad : public EditorWindow {
  protected:
    void SetUp() override {
        EditorWindow::SetUp();
        ImportSong(0.2);
        ASSERT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");
    }
    void Keys(std::initializer_list<int> keys) {
        for (int k : keys) form->RunToneKey(k);
    }
};

TEST_F(Keypad, OctavePage) {
    form->SelectEditPage(10);
    form->FineDen = 8;
    form->FineNum = 3;
    Keys({Plus, K(1), Enter});
    ExpectChange(6, 0, 8);
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "6");
    EXPECT_EQ(form->Readouts.Keypad.KeySign, 0);

    Keys({Minus, K(1), Slash, K(2), Enter});
    ExpectChange(-3, 0, 8);
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "-");

    Keys({Plus, K(2), Enter});
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "ERROR");
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "");
    EXPECT_EQ(form->ToneSteps, -3);
    Keys({Enter});  // the next Enter only clears the word
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "");
    EXPECT_EQ(form->ToneSteps, -3);

    Keys({Plus, K(1), K(2), Enter});
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "ERROR");
    Keys({Enter});

    // A long entry stays within the buffer; keys after the third are not read.
    form->RunToneKey(Plus);
    for (int i = 0; i < 500; ++i) form->RunToneKey(K(1));
    EXPECT_EQ(form->Readouts.Keypad.KeyCount, 3);
    form->RunToneKey(Enter);
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "ERROR");  // 1, 1, 1 names no button
    Keys({Enter, Plus, K(1), Slash, K(2), K(9), K(9), Enter});
    ExpectChange(3, 0, 8);
}

TEST_F(Keypad, TonePage) {
    form->SelectEditPage(11);
    Keys({Minus, K(4), Dot, K(5), Enter});
    ExpectChange(-4, -1, 2);
    EXPECT_FALSE(form->Pages.Timer1.Enabled());
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "4");

    Keys({Plus, K(7)});
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "ERROR");
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "");
    EXPECT_EQ(form->Readouts.Keypad.KeySign, 0);
    Keys({Enter});
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "");

    // Six and a half tones names no button: refused, nothing changes.
    Keys({Plus, K(6), Dot, K(5), Enter});
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "ERROR");
    EXPECT_FALSE(form->Pages.Timer1.Enabled());
    ExpectChange(-4, 0, 2);  // the sign key dropped the fine part
    Keys({Enter});

    // The typed figure blinks; the change waits for Enter.
    Keys({Plus, K(3)});
    EXPECT_TRUE(form->Pages.Timer1.Enabled());
    EXPECT_EQ(form->ToneSteps, -4);
    form->Pages.BlinkCount = 1;
    form->Timer1_Timer();
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "3");
    Keys({Enter});
    ExpectChange(3, 0, 0);
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "+");

    // 0 and Enter with no sign: no change at all.
    Keys({K(0), Enter});
    ExpectChange(0, 0, 0);
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "");
}

TEST_F(Keypad, EighthPage) {
    form->SelectEditPage(12);
    Keys({Plus, K(3)});
    ExpectChange(0, 3, 8);
    EXPECT_EQ(Newest(), (Entry{0, 3, 8}));
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 3/8 ");
    Keys({K(5)});
    ExpectChange(0, 5, 8);
    Keys({K(9)});
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "ERROR");
    EXPECT_EQ(form->FineNum, 0);
    EXPECT_EQ(form->Readouts.Keypad.KeySign, 0);
    Keys({Enter});
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");

    Keys({Minus, K(8)});  // eight eighths carry a whole tone down
    ExpectChange(-1, 0, 8);
    EXPECT_EQ(Newest(), (Entry{0, -8, 8}));
}

TEST_F(Keypad, SixteenthPage) {
    form->SelectEditPage(13);
    Keys({Minus, K(1), K(2)});
    ExpectChange(0, -12, 16);
    EXPECT_EQ(Newest(), (Entry{0, -12, 16}));
    EXPECT_FALSE(form->Pages.Timer1.Enabled());
    EXPECT_EQ(form->Readouts.Keypad.KeySign, 0);

    Keys({Plus, K(1), K(7)});
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "ERROR");
    EXPECT_EQ(form->FineNum, 0);
    Keys({Enter});

    Keys({Plus, K(5), Enter});
    ExpectChange(0, 5, 16);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 5/16");

    Keys({Minus, K(0), K(5)});
    ExpectChange(0, -5, 16);

    // At six tones up, a count down built on the pads leaves the lowering pad usable.
    form->ToneSteps = 6;
    form->FineNum = 0;
    form->ShowToneReadout();
    Keys({Minus, K(1), K(2)});
    ExpectChange(6, -12, 16);  // six tones less twelve sixteenths
    form->SelectEditPage(14);
    EXPECT_TRUE(form->Pages.ImgTon32RedUp(0).Enabled());
    form->SelectEditPage(13);

    Keys({Plus, K(1), Dot});  // a key that is no digit ends the entry silently
    EXPECT_EQ(form->Readouts.Keypad.KeySign, 0);
    EXPECT_NE(form->Readouts.LblSegment.Caption(), "ERROR");
}

TEST_F(Keypad, PadPage) {
    form->SelectEditPage(14);
    Keys({Plus, K(2), K(0), Enter});
    ExpectChange(0, 20, 32);
    EXPECT_EQ(Newest(), (Entry{0, 20, 32}));
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "20/32");

    Keys({Plus, K(4), K(0), Enter});
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "ERROR");
    EXPECT_EQ(form->FineNum, 0);
    Keys({Enter});

    Keys({Plus, K(1), K(2), K(3), Enter});  // the third digit finds the pad disabled
    ExpectChange(0, 12, 32);

    form->SelectEditPage(15);
    Keys({Minus, K(6), K(4), Enter});
    ExpectChange(-1, 0, 64);
}

TEST_F(Keypad, SignsAndKeysBeforeASign) {
    form->SelectEditPage(12);
    Keys({K(3), Times, Dot, Slash});
    ExpectChange(0, 0, 8);
    EXPECT_EQ(form->Readouts.Keypad.KeySign, 0);

    form->FineNum = 5;
    form->Readouts.LblSegment.SetCaption(" 5/8 ");
    Keys({Minus});
    EXPECT_EQ(form->FineNum, 0);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "-");

    // At six whole tones up, plus shows no sign and digits find the raising buttons disabled.
    form->ToneSteps = 6;
    form->FineNum = 0;
    form->ShowToneReadout();
    form->Readouts.lblPlusS.SetCaption("");
    Keys({Plus});
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "");
    const Entry before = Newest();
    Keys({K(3)});
    ExpectChange(6, 0, 8);
    EXPECT_EQ(Newest(), before);
}

TEST_F(Keypad, EnterWithNoPageOnlyClearsAnError) {
    ASSERT_EQ(form->Pages.ShownPage(), -1);
    const Entry before = Newest();
    Keys({Enter});
    EXPECT_EQ(Newest(), before);
    form->Readouts.LblSegment.SetCaption("ERROR");
    Keys({Enter});
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");
    // The hidden focus button presses Enter.
    form->Readouts.lblTone.SetCaption("ERROR");
    form->Show();
    ASSERT_TRUE(userinput::Click(form->Readouts.Command3));
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "");
}

}  // namespace
