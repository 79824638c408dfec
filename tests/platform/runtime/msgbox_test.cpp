/*
 * Pins down which button a message box takes by default, how scoped recorders answer and count
 * boxes, and what a raised runtime error carries.
 */
#include <gtest/gtest.h>

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "tests/support/RecordingMsgBox.h"

TEST(MsgBox, DefaultButtonOfEachSet) {
    // Without a default flag the first button is expected; vbDefaultButton3 on Yes/No/Cancel gives
    // vbCancel, and the vbQuestion flag leaves the choice alone.
    struct Case {
        int buttons;
        vb::MsgBoxResult expected;
    } cases[] = {
        {vb::vbOKOnly, vb::vbOK},
        {vb::vbOKCancel, vb::vbOK},
        {vb::vbOKCancel | vb::vbDefaultButton2, vb::vbCancel},
        {vb::vbYesNo | vb::vbQuestion, vb::vbYes},
        {vb::vbYesNoCancel | vb::vbDefaultButton3, vb::vbCancel},
        {vb::vbRetryCancel, vb::vbRetry},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::DefaultButton(c.buttons), c.expected) << c.buttons;
}

TEST(MsgBox, RecordingHandlerAnswersFromScriptAndRestoresPrevious) {
    {
        RecordingMsgBox box;
        box.Answer(vb::vbCancel);
        EXPECT_EQ(vb::MsgBox("first", vb::vbOKCancel, "T"), vb::vbCancel);
        // The single scripted answer went to the first box, so this one gets its default button.
        EXPECT_EQ(vb::MsgBox("second", vb::vbYesNo), vb::vbYes);
        ASSERT_EQ(box.Count(), 2u);
        EXPECT_EQ(box.Shown()[0].Title, "T");
        EXPECT_EQ(box.Prompts()[1], "second");
        {
            RecordingMsgBox inner;
            vb::MsgBox("inner");
            EXPECT_EQ(inner.Count(), 1u);
        }
        // The inner recorder is gone, so box records again: its count goes from 2 to 3, without
        // the inner prompt.
        vb::MsgBox("third");
        EXPECT_EQ(box.Count(), 3u);
    }
}

TEST(VbError, CarriesNumberAndDescription) {
    try {
        vb::Raise(vb::SubscriptOutOfRange);
        // Reached only if Raise returns; without it the test would pass with nothing thrown.
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number, 9);
        EXPECT_STREQ(e.what(), "Subscript out of range");
    }
}
