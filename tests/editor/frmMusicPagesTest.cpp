// The editor window's edit pages and function bar, headless: choosing a page and its unit, the
// octave, tone, 1/8 and 1/16 buttons, the pads with commit, "ERROR" and clear, the hover and pressed
// frames, the blink, the input choice, and play and apply with the play-alone rule.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/runtime/DoEvents.h"
#include "tests/editor/EditorWindowFixture.h"

using namespace edtest;

namespace {

using Entry = editor::PitchHistory::Entry;

// Most tests here call the form's event handlers directly, so a control's disabled state does not
// block the call and the handler itself must refuse. A pitch change is the triple T, N, D, meaning
// T whole tones plus N/D of a tone; T and N carry their own signs, so -3 with 3/8 is -2 5/8 tones.
class Pages : public SongWindow {
  protected:

    // Writes the three fields and nothing else: read-outs, enabled states and history stay as they
    // were until a handler refreshes them. Tests that look at those go through a button
    // afterwards.
    void Set(int T, int N, int D) {
        form->ToneSteps = static_cast<std::int16_t>(T);
        form->FineNum = static_cast<std::int16_t>(N);
        form->FineDen = static_cast<std::int16_t>(D);
    }
    // Types digit d on the raising pad. The figure stays uncommitted until Commit(1).
    void Raise32(int d) { form->ImgTon32Up_MouseDown(d, 1, 1, 1.0f, 1.0f); }
    // Types digit d on the lowering pad, which builds a negative count that Commit(0) takes over.
    void Lower32(int d) { form->ImgTon32RedUp_MouseDown(d, 1, 1, 1.0f, 1.0f); }
    // Index 1 commits the raising pad, index 0 the lowering one. Press and release are both sent,
    // as a real click would do.
    void Commit(int index) {
        form->ImgExecuteUp_MouseDown(index, 1, 1, 1.0f, 1.0f);
        form->ImgExecuteUp_MouseUp(index, 1, 1, 1.0f, 1.0f);
    }
    // Stops at the first member whose state differs, so a false result with enabled = false means
    // at least one button is still on. An array without members passes either way. Going through
    // Indexes() avoids assuming that the indices are contiguous.
    bool AllEnabled(vb::ControlArray<vb::Image>& a, bool enabled) const {
        for (int i : a.Indexes()) {
            if (a(i).Enabled() != enabled) return false;
        }
        return true;
    }
};

// Choosing a page drops the fine part and installs the page's unit, but that is not a change the
// user can undo: the newest history entry must survive the click.
TEST_F(Pages, ChoosingAPageSetsItsUnitAndRecordsNothing) {
    struct Case {
        int index;
        int page;
        int T, N, D;
    };
    // Function buttons 12 to 15 keep the whole tones (T stays 2) and only replace the unit.
    // Buttons 10 and 11, the octave and tone pages, also clear T. Buttons 14 and 15 share page 4
    // and differ in D alone, 32 against 64.
    const Case cases[] = {
        {12, 2, 2, 0, 8},  {13, 3, 2, 0, 16}, {14, 4, 2, 0, 32},
        {15, 4, 2, 0, 64}, {10, 0, 0, 0, 2},  {11, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the previous click has already cleared the fine part
        // and perhaps the tones.
        Set(2, 1, 2);  // two and a half tones up
        form->PushHistory();
        // Taken after the push, so the entry holds 2 1/2 tones, and an extra entry made by the
        // click would differ from it in N.
        const Entry before = Newest();
        form->ImgFunctionUp_Click(c.index);
        ExpectChange(c.T, c.N, c.D);
        EXPECT_EQ(form->Pages.ShownPage(), c.page) << c.index;
        // Checks the four other pages too, since two visible pages would overlap and ShownPage()
        // could still report the right one.
        for (int p = 0; p <= 4; ++p) EXPECT_EQ(form->Pages.FraOctava(p).Visible(), p == c.page) << c.index;
        EXPECT_EQ(Newest(), before) << c.index;
        // No digit has been typed yet, so neither pad has anything to commit and nothing blinks.
        EXPECT_FALSE(form->Pages.ImgExecuteUp(0).Enabled());
        EXPECT_FALSE(form->Pages.ImgExecuteUp(1).Enabled());
        EXPECT_FALSE(form->Pages.Timer1.Enabled());
        EXPECT_TRUE(form->Bar.ShapeD.Visible());
    }
    // The 1/32 and 1/64 pads are one page, so its caption has to be rewritten on each choice; both
    // directions of the sharing rest on the index passed here.
    form->SelectEditPage(14);
    EXPECT_EQ(form->Pages.lblFraCaption(0).Caption(), "ADD or REDUCE 1/32 Tone");
    form->SelectEditPage(15);
    EXPECT_EQ(form->Pages.lblFraCaption(0).Caption(), "ADD or REDUCE 1/64 Tone");
    EXPECT_EQ(form->Pages.lblFraCaption(2).Caption(), "ADD or REDUCE 1/16  Tone");
    EXPECT_EQ(form->Pages.lblFraCaption(4).Caption(), "Set Tone");
}

TEST_F(Pages, ToneAndOctaveButtons) {
    form->SelectEditPage(11);
    // The index counts half tones: 7 is 7 / 2 = 3 whole tones with 1/2 left over.
    form->ImgTonUp_MouseDown(7, 1, 1, 1.0f, 1.0f);
    ExpectChange(3, 1, 2);
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "3");
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "+");
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 1/2 ");
    // A tone button sets the change instead of adding to it: after +3 1/2, the lowering 7 gives -3
    // 1/2, not 0. Both parts take the minus sign.
    form->ImgTonRedUp_MouseDown(7, 1, 1, 1.0f, 1.0f);
    ExpectChange(-3, -1, 2);
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "-");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "-");
    // Index 0 is zero half tones, which also resets the unit to 0 and empties the fine read-out.
    form->ImgTonRedUp_MouseDown(0, 1, 1, 1.0f, 1.0f);
    ExpectChange(0, 0, 0);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");
    EXPECT_FALSE(form->Bar.ImgFunctionUp(2).Enabled());  // no change: nothing to play

    form->SelectEditPage(10);
    Set(1, 3, 8);
    // Octave button 0 goes to the upper limit of six tones. The 3/8 has to be dropped, as 6 3/8
    // would lie outside the octave, while the unit 8 stays.
    form->ImgOctavUp_MouseDown(0, 1, 1, 1.0f, 1.0f);
    ExpectChange(6, 0, 8);
    EXPECT_FALSE(form->Bar.cmdTonP.Enabled());
    Set(1, 3, 8);
    // Button 1 sets T to 3 and leaves the fine part alone. It replaces the old tone: 1 3/8 becomes
    // 3 3/8, not 4 3/8.
    form->ImgOctavUp_MouseDown(1, 1, 1, 1.0f, 1.0f);
    ExpectChange(3, 3, 8);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 3/8 ");
    // Button 3 sets T to -3 and does not turn the sign of the fine part, so the sum is -3 + 3/8 =
    // -2 5/8 tones.
    form->ImgOctavUp_MouseDown(3, 1, 1, 1.0f, 1.0f);
    ExpectChange(-3, 3, 8);  // T -3 with 3/8 up
    EXPECT_TRUE(form->Bar.ImgFunctionUp(2).Enabled());
}

// These buttons push the raw figure into the history first and normalise afterwards, so the newest
// entry and the shown change can differ. The step commands of the function bar do it the other way
// round.
TEST_F(Pages, EighthsAndSixteenthsRecordBeforeTheCarry) {
    form->SelectEditPage(12);
    form->cmdTonP_Click();  // T = 1
    // The index is one less than the numerator: 7 means 8/8. That fills a tone, so 1 + 8/8 becomes
    // T = 2 with N = 0, while the history keeps 1 and 8/8.
    form->ImgTon8Up_MouseDown(7, 1, 1, 1.0f, 1.0f);
    EXPECT_EQ(Newest(), (Entry{1, 8, 8}));
    ExpectChange(2, 0, 8);
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "2");
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");

    Set(-2, 0, 8);
    // Index 2 is 3/8 upward on top of two tones down. The signs are shown separately because the
    // parts are not merged into -1 5/8.
    form->ImgTon8Up_MouseDown(2, 1, 1, 1.0f, 1.0f);
    ExpectChange(-2, 3, 8);
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "-");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "+");

    form->SelectEditPage(13);
    // Index 12 lowers by 13/16. That is less than a tone, so nothing is carried and the history
    // entry equals the shown change.
    form->ImgTon16RedUp_MouseDown(12, 1, 1, 1.0f, 1.0f);
    ExpectChange(-2, -13, 16);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "13/16");
    EXPECT_EQ(Newest(), (Entry{-2, -13, 16}));

    // At six whole tones the raising arrays are off, the lowering ones on.
    form->SelectEditPage(12);
    // Starts one tone below the limit and lets the tone command do the last step, because Set
    // alone would not refresh the enabled states.
    Set(5, 0, 8);
    form->cmdTonP_Click();
    EXPECT_EQ(form->ToneSteps, 6);
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon8Up, false));
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon16Up, false));
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon32Up, false));
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon8RedUp, true));
}

// The pad builds a number digit by digit, and commit decides: up to a full tone is accepted and
// carried, more than a tone is an error that leaves the history alone.
TEST_F(Pages, PadCountsCommitCarryAndError) {
    form->SelectEditPage(14);
    form->cmdTonP_Click();  // T = 1
    // The first digit enables the commit button of its own side only and starts the blink.
    Raise32(3);
    EXPECT_EQ(form->FineNum, 3);
    EXPECT_TRUE(form->Pages.ImgExecuteUp(1).Enabled());
    EXPECT_FALSE(form->Pages.ImgExecuteUp(0).Enabled());
    EXPECT_TRUE(form->Pages.Timer1.Enabled());
    // The second digit shifts the first: 3 * 10 + 2 = 32.
    Raise32(2);
    EXPECT_EQ(form->FineNum, 32);
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon32Up, false));  // two digits at most
    // A third digit reaches the handler although the buttons are off, and must be ignored there;
    // otherwise the count would become 325.
    Raise32(5);
    EXPECT_EQ(form->FineNum, 32);
    // 32/32 is exactly one tone, the largest figure accepted. It is recorded as typed and then
    // carried, 1 + 1 = 2. Commit also ends the blink and opens the pad for a new figure.
    Commit(1);
    EXPECT_EQ(Newest(), (Entry{1, 32, 32}));
    ExpectChange(2, 0, 32);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");
    EXPECT_FALSE(form->Pages.Timer1.Enabled());
    EXPECT_FALSE(form->Pages.ImgExecuteUp(0).Enabled());
    EXPECT_FALSE(form->Pages.ImgExecuteUp(1).Enabled());
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon32Up, true));

    const Entry recorded = Newest();
    // Two presses of 3 give 33/32, just over a tone. Commit shows the error text without a sign,
    // sets the count back to 0 and reopens the pad.
    Raise32(3);
    Raise32(3);
    Commit(1);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "ERROR");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "");
    EXPECT_EQ(form->FineNum, 0);
    EXPECT_EQ(Newest(), recorded);
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon32Up, true));
    EXPECT_FALSE(form->Pages.ImgExecuteUp(1).Enabled());

    // T is still 2 after the error, and the new page keeps it, so -64/64 below takes it down to 1.
    form->SelectEditPage(15);
    Lower32(6);
    Lower32(4);
    EXPECT_EQ(form->FineNum, -64);
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon32RedUp, false));
    Commit(0);
    ExpectChange(1, 0, 64);

    // A leading zero is accepted as the first digit and adds nothing: 0 * 10 + 5 = 5, negative on
    // this pad. The read-out pads the single digit with a space.
    Lower32(0);
    Lower32(5);
    EXPECT_EQ(form->FineNum, -5);
    Commit(0);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 5/64");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "-");
}

// The two pads share one count, so typing on one side discards what was typed on the other.
TEST_F(Pages, PadSideSwitchAndClear) {
    form->SelectEditPage(14);
    Raise32(7);
    // The result is -4, neither 7 - 4 nor -74. The raising side's digit counter returns to 0 and
    // its commit button goes off, so the old 7 cannot be committed.
    Lower32(4);
    EXPECT_EQ(form->FineNum, -4);  // a new count on the lowering pad
    EXPECT_FALSE(form->Pages.ImgExecuteUp(1).Enabled());
    EXPECT_TRUE(form->Pages.ImgExecuteUp(0).Enabled());
    EXPECT_EQ(form->Pages.PlusDigitCount, 0);
    EXPECT_EQ(form->Pages.MinusDigitCount, 1);

    const Entry before = Newest();
    // Clear abandons the typed figure: no history entry, no blink, and both pads accept digits
    // again.
    form->ImgReset32Up_MouseDown(1, 1, 1.0f, 1.0f);
    form->ImgReset32Up_MouseUp(1, 1, 1.0f, 1.0f);
    EXPECT_EQ(form->FineNum, 0);
    EXPECT_EQ(Newest(), before);
    EXPECT_FALSE(form->Pages.ImgExecuteUp(0).Enabled());
    EXPECT_FALSE(form->Pages.ImgExecuteUp(1).Enabled());
    EXPECT_FALSE(form->Pages.Timer1.Enabled());
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon32Up, true));
    EXPECT_TRUE(AllEnabled(form->Pages.ImgTon32RedUp, true));
}

TEST_F(Pages, BlinkShowsTheTypedFigure) {
    form->SelectEditPage(14);
    Raise32(1);
    Raise32(2);
    // The parity of BlinkCount selects the phase, so it is set by hand to give a known start. At 0
    // (even) the figure is blank, at 1 (odd) it is shown, and each tick adds one.
    form->Pages.BlinkCount = 0;
    form->Timer1_Timer();
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");
    form->Timer1_Timer();
    // While being typed the figure appears without its unit, 12 and not 12/32.
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "12");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "+");
    EXPECT_EQ(form->Pages.BlinkCount, 2);

    // On the tone page it is the whole-tone label that blinks. Index 8 is eight half tones, so 4
    // is shown.
    form->SelectEditPage(11);
    form->ImgTonUp_MouseDown(8, 1, 1, 1.0f, 1.0f);
    form->Pages.BlinkCount = 1;
    form->Timer1_Timer();  // odd: shown
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "4");
    form->Timer1_Timer();
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "");
}

// Follows one pointer visit through the handlers: the hover frame appears, gives way to the
// pressed frame, comes back on release and goes when the pointer moves onto the page itself.
TEST_F(Pages, HoverAndPressedFrames) {
    form->SelectEditPage(11);
    vb::Image& b = form->Pages.ImgTonUp(4);
    form->ImgTonUp_MouseMove(4, 0, 0, 1.0f, 1.0f);
    EXPECT_TRUE(form->Pages.ShapeTonD.Visible());
    EXPECT_EQ(form->Pages.ShapeTonD.Left(), b.Left());
    EXPECT_EQ(form->Pages.ShapeTonD.Top(), b.Top());
    EXPECT_EQ(form->Pages.ShapeTonD.Width(), b.Width());
    form->ImgTonUp_MouseDown(4, 1, 0, 1.0f, 1.0f);
    EXPECT_FALSE(form->Pages.ShapeTonD.Visible());
    EXPECT_TRUE(form->Pages.ShapeTonc.Visible());
    // This pressed frame is drawn 20 smaller than the button in both directions, unlike the
    // function bar's frames, which are larger than theirs.
    EXPECT_EQ(form->Pages.ShapeTonc.Width(), b.Width() - 20);
    EXPECT_EQ(form->Pages.ShapeTonc.Height(), b.Height() - 20);
    form->ImgTonUp_MouseUp(4, 1, 0, 1.0f, 1.0f);
    EXPECT_FALSE(form->Pages.ShapeTonc.Visible());
    EXPECT_TRUE(form->Pages.ShapeTonD.Visible());
    // Index 1 is the tone page's own background; a move there means that the pointer has left the
    // buttons.
    form->FraOctava_MouseMove(1, 0, 0, 1.0f, 1.0f);
    EXPECT_FALSE(form->Pages.ShapeTonD.Visible());
    EXPECT_EQ(form->Pages.ShapeTonD.Top(), 0);

    form->SelectEditPage(10);
    form->ImgOctavUp_MouseDown(0, 1, 0, 1.0f, 1.0f);
    // The octave page's pressed frame uses 15 instead of 20 for its height.
    EXPECT_EQ(form->Pages.ShapeOctavC.Height(), form->Pages.ImgOctavUp(0).Height() - 15);

    // The function bar: hover ShapeD, pressed frames 20 twips around the button.
    form->ImgFunctionUp_MouseMove(4, 0, 0, 1.0f, 1.0f);
    EXPECT_TRUE(form->Bar.ShapeD.Visible());
    EXPECT_EQ(form->Bar.ShapeD.Top(), form->Bar.ImgFunctionUp(4).Top());
    struct Case {
        int index;
        vb::Label* frame;
    };
    // Three of the function buttons, each with a pressed frame of its own. The size follows from
    // the margin on both sides: a button 300 wide at 100 gets a frame 340 wide at 80.
    const Case cases[] = {{0, &form->Bar.ShapeAd}, {2, &form->Bar.ShapeP}, {7, &form->Bar.ShapeC}};
    for (const Case& c : cases) {
        form->ImgFunctionUp_MouseDown(c.index, 1, 0, 1.0f, 1.0f);
        const vb::Image& f = form->Bar.ImgFunctionUp(c.index);
        EXPECT_TRUE(c.frame->Visible());
        EXPECT_EQ(c.frame->Left(), f.Left() - 20);
        EXPECT_EQ(c.frame->Top(), f.Top() - 20);
        EXPECT_EQ(c.frame->Width(), f.Width() + 40);
        EXPECT_EQ(c.frame->Height(), f.Height() + 40);
        EXPECT_FALSE(form->Bar.ShapeD.Visible());
    }
}

// The mouse through the window, as a user's pointer reaches the buttons: a press and release on
// a page button, on the pad's commit and clear buttons (whose pressed pictures come to the front
// while held), and a click on a function button.
TEST_F(Pages, PressesThroughTheWindow) {
    // The native window handle exists only once the form has been shown, and the presses below are
    // sent to that handle.
    form->Show();
    QCoreApplication::processEvents();
    QWindow* window = form->Bar.ImgFunctionUp(12).Widget()->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // The point is translated from the control to the window and the event goes to the window, so
    // Qt itself finds the widget under the pointer. A button hidden behind another picture would
    // therefore miss its press, which direct handler calls cannot reveal.
    auto press = [&](const vb::Control& c) {
        const QPoint at = c.Widget()->mapTo(c.Widget()->window(), QPoint(5, 5));
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    press(form->Bar.ImgFunctionUp(14));
    // Asserted because the pad buttons pressed next lie on this page.
    ASSERT_EQ(form->Pages.ShownPage(), 4);
    press(form->Pages.ImgTon32Up(2));
    EXPECT_FALSE(form->Pages.ShapeC32.Visible());  // released
    EXPECT_TRUE(form->Pages.ShapeD32.Visible());
    press(form->Pages.ImgTon32Up(5));
    EXPECT_EQ(form->FineNum, 25);
    press(form->Pages.ImgExecuteUp(1));
    EXPECT_EQ(Newest(), (Entry{0, 25, 32}));
    EXPECT_FALSE(form->Pages.ImgExecuteUp(1).Enabled());
    // After a commit the next digit starts afresh: -7, not a continuation of 25.
    press(form->Pages.ImgTon32RedUp(7));
    EXPECT_EQ(form->FineNum, -7);
    press(form->Pages.ImgReset32Up);
    EXPECT_EQ(form->FineNum, 0);
    EXPECT_FALSE(form->Pages.ImgExecuteUp(0).Enabled());
    // Changing to the tone page first brings its buttons into reach; index 5 is then five half
    // tones down, -2 and -1/2.
    press(form->Bar.ImgFunctionUp(11));
    press(form->Pages.ImgTonRedUp(5));
    ExpectChange(-2, -1, 2);
}

// Choosing the segment itself as input when nothing has been kept must not restart the change, and
// the button for the kept result stays off.
TEST_F(Pages, InputChoiceWithoutAKeptResultOnlyMovesTheFrame) {
    Set(2, 0, 1);
    form->ShowToneReadout();
    form->ImgFunctionUp_Click(0);
    ExpectChange(2, 0, 1);
    EXPECT_FALSE(form->Bar.ImgFunctionUp(1).Enabled());
    EXPECT_EQ(form->Bar.ShapeAd.Top(), form->Bar.ImgFunctionUp(0).Top() - 20);
    EXPECT_TRUE(form->Bar.ShapeAd.Visible());
}

// --- Play and apply --------------------------------------------------------------------------------

class PlayApply : public Pages {
  protected:
    // Counts runs, not event pumps: a run pumps events repeatedly, so the counter rises only when
    // Processing() turns true after having been seen false.
    void SetUp() override {
        Pages::SetUp();
        vb::SetDoEventsHandler([this] {
            if (form->Processing() && !inRun_) ++transforms;
            inRun_ = form->Processing();
        });
    }
    // Sends the handlers in the order of a real click. The press matters as well as the click,
    // since choosing an input already takes effect on the press.
    void Click(int index) {
        form->ImgFunctionUp_MouseDown(index, 1, 0, 1.0f, 1.0f);
        form->ImgFunctionUp_MouseUp(index, 1, 0, 1.0f, 1.0f);
        form->ImgFunctionUp_Click(index);
    }
    // Adds to the present change, so the sum is two tones only when starting from zero.
    void TwoTonesUp() {
        form->cmdTonP_Click();
        form->cmdTonP_Click();
    }
    // A later run writes to this same path, so its existence alone does not tell which change it
    // holds.
    fs::path Result() const { return job / "donefiles" / "song.wav"; }
    fs::path Kept() const { return job / "donefiles" / "[M#1]song.wav"; }

    int transforms = 0;

  private:
    // Whether the last event pump fell inside a run. It returns to false only through a pump
    // outside one.
    bool inRun_ = false;
};

// Button 2 plays and button 5 applies. Both compare the present change and input with
// LastProcessed and transform again only when they differ.
TEST_F(PlayApply, PlayTwiceWithoutAChangePlaysTheEarlierResult) {
    TwoTonesUp();
    Click(2);
    EXPECT_EQ(transforms, 1);
    ASSERT_TRUE(fs::exists(Result()));
    EXPECT_TRUE(form->ResultCurrent);
    // Asserted because the optional is dereferenced in the next lines.
    ASSERT_TRUE(form->LastProcessed);
    EXPECT_EQ(form->LastProcessed->T, 2);
    EXPECT_EQ(form->LastProcessed->D, 1);
    EXPECT_EQ(form->LastProcessed->Path, Result().string());
    EXPECT_EQ(form->GrafPlay().FileName(), Result().string());
    EXPECT_TRUE(form->Bar.Imgstopchang.Visible());
    EXPECT_TRUE(form->Bar.ImgFunctionUp(5).Enabled());

    // Nothing has changed since the first play, so the counter must stay at 1 while the same file
    // is loaded again.
    Click(2);
    EXPECT_EQ(transforms, 1);
    EXPECT_EQ(form->GrafPlay().FileName(), Result().string());
    EXPECT_TRUE(form->ResultCurrent);

    // Apply right after play keeps that result without a transform.
    Click(5);
    EXPECT_EQ(transforms, 1);
    EXPECT_TRUE(fs::exists(Kept()));
    EXPECT_EQ(ReadAll(Kept()), ReadAll(Result()));
    EXPECT_TRUE(form->KeptResultExists);
    EXPECT_TRUE(form->Bar.ImgFunctionUp(1).Enabled());
    EXPECT_TRUE(form->Bar.ImgFunctionUp(2).Enabled());

    // Apply after any change transforms again.
    form->cmdTonP_Click();
    Click(5);
    EXPECT_EQ(transforms, 2);
    EXPECT_EQ(form->LastProcessed->T, 3);
}

TEST_F(PlayApply, AChangeOrAnotherInputTransformsAgain) {
    TwoTonesUp();
    Click(2);
    // The comparison is by value, not by an edited flag: T goes 2, 3, 2, and the result for 2
    // still counts as current.
    form->cmdTonP_Click();
    form->cmdTonM_Click();  // back to the same change: the result still fits
    Click(2);
    EXPECT_EQ(transforms, 1);

    Click(5);  // keep
    ASSERT_TRUE(form->KeptResultExists);
    Click(1);  // work on the kept result: a new change
    EXPECT_EQ(form->Bar.ShapeAd.Top(), form->Bar.ImgFunctionUp(1).Top() - 20);
    ExpectChange(0, 0, 1);
    EXPECT_TRUE(form->Bar.ImgFunctionUp(0).Enabled());
    TwoTonesUp();
    // T is 2 again, as in the last run, but the input is now the kept file. Comparing the change
    // alone would replay the wrong sound.
    Click(2);  // same change, other input
    EXPECT_EQ(transforms, 2);
    EXPECT_EQ(form->LastProcessed->InputPath, Kept().string());
    Click(2);
    EXPECT_EQ(transforms, 2);

    // With the record dropped, the next play has to transform although change and input are the
    // same.
    form->ForgetLastProcessing();
    Click(2);
    EXPECT_EQ(transforms, 3);
}

// Path and change are equal before and after the import, so neither can show that the sound is
// new. The record of the last run must not survive the replacement.
TEST_F(PlayApply, ANewSegmentOfTheSameNameIsNeverReplayedOver) {
    TwoTonesUp();
    Click(2);
    EXPECT_EQ(transforms, 1);
    // Another recording under the same name replaces the job's copy.
    WriteSine16(sources / "song.wav", 0.3, 660);
    boxAnswers.push_back(1);  // Continue: replace
    Import(sources / "song.wav");
    TwoTonesUp();
    Click(2);
    EXPECT_EQ(transforms, 2);
}

TEST_F(PlayApply, ARefusedRunLeavesNoResultToReplay) {
    TwoTonesUp();
    Click(2);
    fs::remove(job / "segments" / "song.wav");  // the job's copy has gone
    // The extra tone makes the earlier result unfit, which forces a real run; that run then finds
    // its input missing.
    form->cmdTonP_Click();
    Click(2);
    // The record of the earlier successful run goes too, so a later play cannot take the old file
    // for the refused change.
    EXPECT_FALSE(form->LastProcessed.has_value());
    EXPECT_FALSE(form->ResultCurrent);
    EXPECT_FALSE(form->Bar.Imgstopchang.Visible());  // the play button is usable again
    EXPECT_FALSE(boxes.empty());
}

}  // namespace
