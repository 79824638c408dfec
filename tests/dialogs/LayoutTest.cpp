// Layout tables: each row sets on its control what the row gives, by the control's kind, and
// leaves the rest at the control's own defaults; painted pictures take the control's size in
// pixels whatever the container's scale.
#include <gtest/gtest.h>

#include "dialogs/Layout.h"
#include "platform/forms/Form.h"
#include "tests/support/QtTestApp.h"

namespace {

class Layout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }
};

TEST_F(Layout, RowsSetWhatTheyGiveAndKeepTheRest) {
    vb::Form form(vb::vbTwips);
    vb::Image face{form}, panel{form};
    vb::CommandButton step{form};
    vb::Label readout{form}, plain{form};
    vb::Frame page{form};
    static const dialogs::TextLook look{0x00FF00, 0x404040, "DejaVu Sans Mono", 14, true, 2};
    static const dialogs::TextLook pageLook{vb::vbBlack, 0x383838};
    const dialogs::LayoutRow rows[] = {
        {.control = face, .place = {{100, 200, 900, 300}}, .picture = dialogs::Button(), .caption = "PLAY",
         .tip = "Play", .hand = true, .enabled = false},
        {.control = panel, .place = {{0, 0, 1500, 750}}, .picture = dialogs::Panel(0x303030), .visible = false,
         .dropTarget = true},
        {.control = step, .place = {{10, 20, 285, 255}}, .picture = dialogs::Button(), .caption = "+"},
        {.control = readout, .place = {{5, 6, 700, 420}}, .caption = "12", .text = &look},
        {.control = plain, .place = {{1, 2, 3, 4}}},
        {.control = page, .text = &pageLook},
    };
    dialogs::ApplyLayout(rows);

    EXPECT_EQ(face.Left(), 100);
    EXPECT_EQ(face.Height(), 300);
    EXPECT_TRUE(face.Stretch());
    EXPECT_EQ(face.Picture().Width(), 60);
    EXPECT_EQ(face.Picture().Height(), 20);
    EXPECT_EQ(face.ToolTipText(), "Play");
    EXPECT_EQ(face.MousePointer(), vb::vbCustom);
    EXPECT_FALSE(face.Enabled());
    EXPECT_TRUE(face.Visible());

    EXPECT_EQ(panel.Picture().Width(), 100);
    EXPECT_FALSE(panel.Visible());
    EXPECT_TRUE(panel.Enabled());
    EXPECT_EQ(panel.MousePointer(), vb::vbDefault);

    EXPECT_EQ(step.Style(), 1);
    for (const vb::Picture* p : {&step.Picture(), &step.DownPicture(), &step.DisabledPicture()}) {
        EXPECT_EQ(p->Width(), 19);
        EXPECT_EQ(p->Height(), 17);
    }
    EXPECT_TRUE(step.Caption().empty());  // the sign is drawn on the faces

    EXPECT_EQ(readout.Caption(), "12");
    EXPECT_EQ(readout.ForeColor(), 0x00FF00u);
    EXPECT_EQ(readout.BackStyle(), 1);
    EXPECT_EQ(readout.BackColor(), 0x404040u);
    EXPECT_EQ(readout.Alignment(), 2);

    // A row without a text look leaves the label as it was made: opaque, left-aligned.
    EXPECT_EQ(plain.BackStyle(), 1);
    EXPECT_EQ(plain.Width(), 3);

    EXPECT_EQ(page.BackColor(), 0x383838u);
}

TEST_F(Layout, PicturesInAPixelScaleContainerAreItsSize) {
    vb::Form form(vb::vbPixels);
    vb::Image strip{form};
    const dialogs::LayoutRow rows[] = {
        {.control = strip, .place = {{1, 0, 175, 171}}, .picture = dialogs::Panel(0x5A4636)},
    };
    dialogs::ApplyLayout(rows);
    EXPECT_EQ(strip.Picture().Width(), 175);
    EXPECT_EQ(strip.Picture().Height(), 171);
}

}  // namespace
