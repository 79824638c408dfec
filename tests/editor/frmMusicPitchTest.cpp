// The editor window's pitch change, headless: normalisation and carry with the read-outs, the gauge,
// the step commands at the octave's limits, the quarter and half steps, the undo history, and the
// function bar's zero-change rule.
#include <gtest/gtest.h>

#include "tests/editor/EditorWindowFixture.h"

using namespace edtest;

namespace {

// Works on the step commands, read-outs and history with a short song already imported, so each
// test starts at no change with D = 1.
class Pitch : public EditorWindow {
  protected:
    void SetUp() override {
        EditorWindow::SetUp();
        ImportSong(0.1);
    }
    // Shows an edit page as the function bar does, with the page's unit.
    void ShowPage(int page, std::int16_t D) {
        // A page of -1 matches no index and hides all five pages.
        for (int i = 0; i <= 4; ++i) form->Pages.FraOctava(i).SetVisible(i == page);
        form->FineDen = D;
        form->FineNum = 0;
    }
    // Refreshes the read-outs after writing the fields, so labels, gauge and enabled buttons can
    // be checked at once. Nothing is recorded in the history.
    void Set(int T, int N, int D) {
        form->ToneSteps = static_cast<std::int16_t>(T);
        form->FineNum = static_cast<std::int16_t>(N);
        form->FineDen = static_cast<std::int16_t>(D);
        form->ShowStepReadout();
        form->ShowToneReadout();
    }
};

// 7/8 + 1/8 = 8/8 is a whole tone, so T rises to 1 and N returns to 0. The unit stays 8 for the
// next step.
TEST_F(Pitch, FineStepThatFillsAToneCarriesIt) {
    ShowPage(2, 8);
    Set(0, 7, 8);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 7/8 ");
    form->cmdSegmentP_Click();
    ExpectChange(1, 0, 8);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "");
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "1");
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "+");
    EXPECT_EQ(form->ChangeHistory.At(5), (editor::PitchHistory::Entry{1, 0, 8}));  // pushed after the carry
}

// Step 8 lowers by half a tone, 4/8 here: -7/8 - 4/8 = -11/8, which splits into -1 and -3/8, both
// parts keeping the minus.
TEST_F(Pitch, HalfStepDownFromMinusSevenEighths) {
    ShowPage(2, 8);
    Set(0, -7, 8);
    form->StepQuarterHalf(8);
    ExpectChange(-1, -3, 8);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 3/8 ");
    EXPECT_EQ(form->Readouts.lblPlusS.Caption(), "-");
    EXPECT_EQ(form->Readouts.lblPlusT.Caption(), "-");
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "1");
}

// The figure fills five characters: a one-digit numerator gets a space before it and a one-digit
// unit a space after it. The sign has a label of its own, so -3/32 shows 3/32 beside a minus.
TEST_F(Pitch, FineFiguresAndSigns) {
    struct Case {
        int N, D;
        const char* figure;
        const char* sign;
    };
    const Case cases[] = {
        {13, 16, "13/16", "+"}, {5, 16, " 5/16", "+"}, {5, 8, " 5/8 ", "+"}, {-3, 32, " 3/32", "-"}};
    ShowPage(3, 16);
    for (const Case& c : cases) {
        Set(0, c.N, c.D);
        EXPECT_EQ(form->Readouts.LblSegment.Caption(), c.figure);
        EXPECT_EQ(form->Readouts.lblPlusS.Caption(), c.sign);
    }
}

// Two bars share the work, one for each direction, and none is shown at zero. The widths follow
// 100 per tone less 10: 290 for three tones, 190 for two.
TEST_F(Pitch, GaugeGrowsFromTheCentre) {
    Set(3, 0, 1);
    EXPECT_TRUE(form->Readouts.LblRightPos.Visible());
    EXPECT_FALSE(form->Readouts.LblLeftPos.Visible());
    EXPECT_EQ(form->Readouts.LblRightPos.Left(), 6400);
    EXPECT_EQ(form->Readouts.LblRightPos.Width(), 290);
    Set(-2, 0, 1);
    EXPECT_TRUE(form->Readouts.LblLeftPos.Visible());
    EXPECT_FALSE(form->Readouts.LblRightPos.Visible());
    EXPECT_EQ(form->Readouts.LblLeftPos.Width(), 190);
    // The left bar must move as it grows so that its right end stays put: 5943 + 190 = 6133, which
    // is 600 + 5535 - 2.
    EXPECT_EQ(form->Readouts.LblLeftPos.Left(), 600 - 190 + 5535 - 2);
    Set(0, 0, 1);
    EXPECT_FALSE(form->Readouts.LblLeftPos.Visible());
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "");
}

// At six tones either way the commands leading further out are disabled and those leading back
// stay on, otherwise the user could not return.
TEST_F(Pitch, LimitsOfTheOctaveDisableTheStepsThatWouldPassThem) {
    ShowPage(2, 8);
    Set(6, 0, 8);
    EXPECT_FALSE(form->Bar.cmdSegmentP.Enabled());
    EXPECT_FALSE(form->Bar.cmdTonP.Enabled());
    EXPECT_FALSE(form->Bar.cmdOctavP.Enabled());
    EXPECT_TRUE(form->Bar.cmdSegmentM.Enabled());
    EXPECT_TRUE(form->Bar.cmdTonM.Enabled());
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(form->Pages.ImgTon8Up(i).Enabled());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(form->Pages.ImgTon32RedUp(i).Enabled());
    // Called directly, past the disabled button, so the handler's own limit check is what is
    // tested.
    form->cmdTonP_Click();  // refused, nothing recorded
    ExpectChange(6, 0, 8);

    Set(0, 0, 8);  // within the octave every fine array is on again
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(form->Pages.ImgTon8Up(i).Enabled());
    Set(-6, 0, 8);
    EXPECT_FALSE(form->Bar.cmdSegmentM.Enabled());
    EXPECT_FALSE(form->Bar.cmdOctavM.Enabled());
    EXPECT_TRUE(form->Bar.cmdSegmentP.Enabled());
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(form->Pages.ImgTon16RedUp(i).Enabled());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(form->Pages.ImgTon8Up(i).Enabled());

    Set(4, 3, 8);
    // The octave command moves three tones. 4 + 3 = 7 is cut to 6, and the 3/8 goes because it
    // would pass the limit.
    form->cmdOctavP_Click();  // stops at +6 and drops the fine part upward
    ExpectChange(6, 0, 8);
    Set(-1, -3, 8);
    // -1 - 3 = -4 stays inside, so the fine part is kept. The next press would reach -7 and is cut
    // to -6 with no fine part.
    form->cmdOctavM_Click();
    ExpectChange(-4, -3, 8);
    form->cmdOctavM_Click();
    ExpectChange(-6, 0, 8);
}

TEST_F(Pitch, FineStepsWaitForAUnit) {
    // After an import D is 1: neither fine step runs.
    form->Pages.FraOctava(2).SetVisible(true);
    // A page is visible, so the unit of 1 is the sole reason for refusing. The disabled undo
    // button shows that nothing was recorded either.
    form->cmdSegmentP_Click();
    form->cmdSegmentM_Click();
    ExpectChange(0, 0, 1);
    EXPECT_FALSE(form->Bar.ImgFunctionUp(3).Enabled());
    // No page shown: the fine buttons are off.
    form->Pages.FraOctava(2).SetVisible(false);
    // Now the other way round: the unit 8 is usable but no page is shown. ShowPage does not
    // refresh the buttons, hence the explicit call after it.
    ShowPage(-1, 8);
    form->EnableStepButtons();
    EXPECT_FALSE(form->Bar.cmdSegmentP.Enabled());
    EXPECT_FALSE(form->Bar.cmdSegmentM.Enabled());
}

// Step 7 is a quarter up and step 9 a half up. The unit is kept if it can express the step and
// replaced by 4 if it cannot.
TEST_F(Pitch, QuarterStepsPickTheirUnit) {
    Set(0, 0, 0);
    form->StepQuarterHalf(7);
    ExpectChange(0, 1, 4);
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), " 1/4 ");
    // Halves cannot hold a quarter, so 1/2 becomes 2/4 before the step: 2/4 + 1/4 = 3/4.
    Set(0, 1, 2);
    form->StepQuarterHalf(7);
    ExpectChange(0, 3, 4);
    // Sixteenths can hold a half, 8/16: 12 + 8 = 20 sixteenths, one tone and 4/16. The rest is not
    // reduced to 1/4.
    Set(0, 12, 16);
    form->StepQuarterHalf(9);
    ExpectChange(1, 4, 16);
    // A step past +6 changes and records nothing.
    Set(6, 0, 4);
    const auto before = form->ChangeHistory.At(5);
    form->StepQuarterHalf(7);
    ExpectChange(6, 0, 4);
    EXPECT_EQ(form->ChangeHistory.At(5), before);
}

// Undo steps to the entry before the newest one. With several pushes it ends at the oldest pushed
// change, here one tone, and not at zero.
TEST_F(Pitch, UndoWalksBackAndStopsAtTheFirstPushedChange) {
    EXPECT_FALSE(form->Bar.ImgFunctionUp(3).Enabled());  // nothing to undo after an import
    form->cmdTonP_Click();
    form->cmdTonP_Click();
    form->cmdTonP_Click();
    ExpectChange(3, 0, 1);
    EXPECT_TRUE(form->Bar.ImgFunctionUp(3).Enabled());
    form->UndoHistory();
    ExpectChange(2, 0, 1);
    EXPECT_TRUE(form->Bar.ImgFunctionUp(3).Enabled());
    form->UndoHistory();
    ExpectChange(1, 0, 1);
    EXPECT_FALSE(form->Bar.ImgFunctionUp(3).Enabled());
    // The button goes grey at the end of the history but is not hidden.
    EXPECT_TRUE(form->Bar.ImgFunctionUp(3).Visible());

    // After a single push one undo returns to no change and keeps D.
    form->ClearHistory();
    ShowPage(2, 8);
    Set(0, 0, 8);
    form->cmdSegmentP_Click();
    ExpectChange(0, 1, 8);
    form->UndoHistory();
    ExpectChange(0, 0, 8);
    EXPECT_FALSE(form->Bar.ImgFunctionUp(3).Enabled());
}

TEST_F(Pitch, NeverMoreThanFourUndos) {
    for (int k = 0; k < 6; ++k) form->cmdTonP_Click();
    int undos = 0;
    // The bound of 10 ends the loop should the button stay enabled, so a failure is reported
    // instead of hanging.
    while (form->Bar.ImgFunctionUp(3).Enabled() && undos < 10) {
        form->UndoHistory();
        ++undos;
    }
    EXPECT_EQ(undos, 4);
    // Six steps up and four back leave 6 - 4 = 2; the earliest change, one tone, is out of reach.
    ExpectChange(2, 0, 1);
}

// Play, reset and apply (2, 4 and 5) need a change to work on, while undo depends on the history
// alone.
TEST_F(Pitch, ZeroChangeDisablesPlayResetAndApply) {
    form->cmdTonP_Click();
    for (int i = 2; i <= 15; ++i) EXPECT_TRUE(form->Bar.ImgFunctionUp(i).Enabled()) << i;
    form->ResetChange();
    ExpectChange(0, 0, 1);
    for (int i : {2, 4, 5}) EXPECT_FALSE(form->Bar.ImgFunctionUp(i).Enabled()) << i;
    EXPECT_TRUE(form->Bar.ImgFunctionUp(3).Enabled());  // the reset itself can be undone
    form->UndoHistory();
    ExpectChange(1, 0, 1);
}

TEST_F(Pitch, SixteenIndicesClearTheChange) {
    Set(2, 3, 8);
    // Passing all sixteen indices is more than disabling buttons: it also wipes the change,
    // including the unit, and empties the read-outs.
    form->SetFunctionBar({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    ExpectChange(0, 0, 0);
    for (int i = 2; i <= 15; ++i) EXPECT_FALSE(form->Bar.ImgFunctionUp(i).Enabled()) << i;
    EXPECT_EQ(form->Readouts.lblTone.Caption(), "");
    EXPECT_EQ(form->Readouts.LblSegment.Caption(), "");
    EXPECT_FALSE(form->Readouts.LblRightPos.Visible());
}

TEST_F(Pitch, StepButtonsNeedASegment) {
    // The file name in the dialog object is what tells the commands that a segment is loaded;
    // emptying it is enough to make them refuse.
    form->CommonDialog1.FileName.clear();
    form->cmdTonP_Click();
    form->cmdOctavP_Click();
    ExpectChange(0, 0, 1);
    form->EnableStepButtons();
    EXPECT_FALSE(form->Bar.cmdTonP.Enabled());
    EXPECT_FALSE(form->Bar.cmdOctavM.Enabled());
}

}  // namespace
