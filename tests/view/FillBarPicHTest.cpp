// The picture level bar: the fill's right edge for the bar's edge cases, the cover at zero, the
// range errors that leave the display alone, the ticks and their unloading, the label, the texture
// list, the saved properties and the progress interface the processing code drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/runtime/ProgressBar.h"
#include "platform/runtime/VbError.h"
#include "platform/skin/SkinPainter.h"
#include "tests/view/ViewTestSupport.h"
#include "view/FillBarPicH.h"

using namespace view;

namespace {

using Host = viewtest::LevelBarHost<FillBarPicH>;
using LevelBar = viewtest::LevelBarTest;

TEST_F(LevelBar, FillEdgeForTheEdgeCases) {
    struct Case {
        int borderStyle;
        int value;
        double right;
    };
    // SW 3585, Min 0, Max 116: 3585 x 58 / 116 = 1792.5 goes to the even 1792; at Max the picture
    // frame leaves SW - 71.5 = 3513.5 -> 3514, no frame reaches SW.
    for (const Case c : {Case{3, 58, 1792}, Case{3, 116, 3585}, Case{2, 116, 3514}, Case{3, 0, 0}}) {
        Host h;
        h.bar.BackColor(0x808080);
        h.bar.Max(116);
        h.bar.FillColor(3);
        h.bar.BorderStyle(c.borderStyle);
        h.bar.Min(0);
        h.bar.Value(c.value);
        EXPECT_DOUBLE_EQ(h.FillRight(), c.right) << c.borderStyle << " " << c.value;
        EXPECT_EQ(h.bar.picFill().Width(), 3585);
    }
}

// The fill follows the value over unusual ranges too, never held to Min..Max: a value below Min
// or beyond Max puts the edge outside the bar, a range with Min above Max runs the other way.
TEST_F(LevelBar, FillEdgeForUnusualRanges) {
    struct Case {
        int min, max, value;
        double right;
    };
    // SW 3585, frameless; 3585 x 1.5 = 5377.5 goes to the even 5378.
    const Case cases[] = {
        {0, 116, -58, -1792},  // below Min: left of the bar (-1792.5 to the even -1792)
        {0, 116, 174, 5378},   // beyond Max: right of the bar
        {116, 0, 29, 2689},    // Min above Max: 3585 x (29 - 116) / (0 - 116) = 2688.75
        {-10, 10, -5, 896},    // a range across zero: 3585 x 5 / 20 = 896.25
    };
    for (const Case& c : cases) {
        Host h;
        h.bar.BorderStyle(3);
        h.bar.Min(c.min);
        h.bar.Max(c.max);
        h.bar.Value(c.value);
        EXPECT_EQ(h.bar.Value(), c.value);
        EXPECT_DOUBLE_EQ(h.FillRight(), c.right) << c.min << ".." << c.max << " " << c.value;
        // The cover lies beyond the fill's edge whenever the fill is not empty.
        EXPECT_EQ(h.bar.LblLayer().Left(), h.bar.picFill().Width() + c.right + 1000) << c.value;
    }
}

TEST_F(LevelBar, ZeroPutsTheCoverOverTheBarAndEachFurtherZeroNarrowsIt) {
    Host h;
    h.bar.BorderStyle(1);
    h.bar.Max(10);
    h.bar.Value(5);
    EXPECT_GT(h.bar.LblLayer().Left(), 3585);  // out of sight beyond the right end
    const double width = h.bar.LblLayer().Width();
    h.bar.Value(0);
    EXPECT_EQ(h.bar.LblLayer().Left(), 0);
    EXPECT_EQ(h.bar.LblLayer().Width(), width - 40);
    h.bar.Value(0);
    EXPECT_EQ(h.bar.LblLayer().Width(), width - 80);
    h.bar.Move(0, 0, 3585, 405);  // same size: no resize
    h.bar.Move(0, 0, 3600, 405);  // a resize restores it (and its own redraw at 0 narrows it once)
    EXPECT_EQ(h.bar.LblLayer().Width(), h.bar.picFill().Width() + 10 - 40);
    // Without a frame the cover keeps its width.
    h.bar.BorderStyle(3);
    const double frameless = h.bar.LblLayer().Width();
    h.bar.Value(0);
    h.bar.Value(0);
    EXPECT_EQ(h.bar.LblLayer().Width(), frameless);
}

TEST_F(LevelBar, ARangeThatCannotBeShownStoresTheValueOnly) {
    Host h;
    h.bar.BorderStyle(3);
    h.bar.Max(10);
    h.bar.Value(4);
    const double left = h.bar.picFill().Left();
    for (const auto& [min, max] : {std::pair{10, 10}, std::pair{-2147483647 - 1, 2147483647}}) {
        h.bar.Min(min);
        h.bar.Max(max);
        h.announced.clear();
        h.bar.Value(7);
        EXPECT_EQ(h.bar.Value(), 7);
        EXPECT_EQ(h.announced, std::vector<std::string>{"Value"});
        EXPECT_EQ(h.bar.picFill().Left(), left);
    }
}

TEST_F(LevelBar, TheLabelShowsTheValueAndANewMaximum) {
    Host h;
    h.bar.TextYesNO(true);
    EXPECT_TRUE(h.bar.lblTick().Visible());
    h.bar.Value(3);
    EXPECT_EQ(h.bar.lblTick().Caption(), "3");
    EXPECT_EQ(h.bar.lblTick().Left(), h.bar.LblLayer().Width() - h.bar.lblTick().Width() + 20);
    h.bar.Max(20);
    EXPECT_EQ(h.bar.lblTick().Caption(), "20");
    h.bar.Value(4);
    EXPECT_EQ(h.bar.lblTick().Caption(), "4");
}

TEST_F(LevelBar, TicksMarkEveryStepBetweenMinAndMax) {
    Host h;  // a new instance: BorderStyle 1, TickAlignment 2
    h.bar.TickFrequency(3);
    EXPECT_EQ(h.bar.TickFrequency(), 0);  // ignored while there are no ticks
    EXPECT_EQ(h.bar.LineTick().Count(), 1);

    h.bar.TickAlignment(0);
    h.bar.TickFrequency(1);
    ASSERT_EQ(h.bar.LineTick().Count(), 9);
    const int I = 3585 - 6, M = 6;  // length base less twice the left line's width
    EXPECT_EQ(h.bar.TickSpacing(), 358);  // nearest(3579 / 10)
    for (int k = 0; k < 9; ++k) {
        const vb::Line& tick = h.bar.LineTick()(k);
        EXPECT_EQ(tick.X1(), (k + 1) * 358 - M) << k;
        EXPECT_EQ(tick.X2(), tick.X1());
        EXPECT_TRUE(tick.Visible());
        EXPECT_EQ(tick.Y1(), 10);
        EXPECT_EQ(tick.Y2(), 405);
    }
    h.bar.Max(5);
    h.bar.TickFrequency(1);
    EXPECT_EQ(h.bar.LineTick().UBound(), 3);  // ticks 4 to 8 unloaded

    // Max - Min equal to the step: only tick 0, at I - M; nothing is unloaded.
    h.bar.Max(2);
    h.bar.TickFrequency(2);
    EXPECT_EQ(h.bar.LineTick()(0).X1(), I - M);
    EXPECT_EQ(h.bar.LineTick().UBound(), 3);

    h.bar.TickAlignment(3);
    EXPECT_EQ(h.bar.LineTick()(2).Y1(), 405 - 80);
    EXPECT_EQ(h.bar.LineTick()(2).Y2(), 405 - 10);
    h.bar.TickAlignment(2);
    for (int i : h.bar.LineTick().Indexes()) EXPECT_FALSE(h.bar.LineTick()(i).Visible());
}

TEST_F(LevelBar, FrameStyles) {
    Host h;
    h.bar.BorderColor(0x00FF00);
    h.bar.BorderStyle(0);
    const std::vector<vb::OLE_COLOR> sunken = {0x0, 0xFFFFFF, 0x0, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.bar.LineBorder()(i).BorderColor(), sunken[static_cast<size_t>(i)]);
        EXPECT_TRUE(h.bar.LineBorder()(i).Visible());
        EXPECT_FALSE(h.bar.PicBorder()(i).Visible());
    }
    EXPECT_EQ(h.bar.picFill().Left(), h.bar.picFill().Left());
    EXPECT_EQ(h.bar.picFill().Top(), 45);  // 15 x the bottom line's width
    EXPECT_EQ(h.bar.picFill().Width(), 3585 - 6 - 20);
    EXPECT_EQ(h.bar.picFill().Height(), 405 - 78);
    h.bar.BorderStyle(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.bar.LineBorder()(i).BorderColor(), 0x00FF00u);
    h.bar.BorderStyle(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(h.bar.LineBorder()(i).Visible());
        EXPECT_TRUE(h.bar.PicBorder()(i).Visible());
    }
    EXPECT_EQ(h.bar.PicBorder()(3).Left(), 3585 - 65);
    EXPECT_EQ(h.bar.picFill().Top(), 140);
    EXPECT_EQ(h.bar.picFill().Height(), 405 - 270);
    h.bar.BorderStyle(3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(h.bar.LineBorder()(i).Visible());
        EXPECT_FALSE(h.bar.PicBorder()(i).Visible());
    }
    EXPECT_EQ(h.bar.picFill().Height(), 405);
}

TEST_F(LevelBar, TexturesOfTheList) {
    Host h;
    viewtest::ExpectTextureList(h.bar, {{37, 50}, {21, 300}, {37, 50}, {37, 50}, {37, 50},
                                        {50, 37}, {300, 21}, {50, 37}, {50, 37}, {50, 37}});
    h.bar.FillColor(2);
    EXPECT_TRUE(h.bar.picFill().Picture() == h.bar.ImageList2(8));
    EXPECT_FALSE(h.bar.Picture() == h.bar.ImageList2(8));  // the Picture property keeps its value
}

TEST_F(LevelBar, SavedPropertiesAndANewInstance) {
    {
        Host h;  // a new instance
        EXPECT_EQ(h.bar.Min(), 0);
        EXPECT_EQ(h.bar.Max(), 10);
        EXPECT_EQ(h.bar.Value(), 1);
        EXPECT_EQ(h.bar.FillColor(), 3);
        EXPECT_EQ(h.bar.BorderStyle(), 1);
        EXPECT_EQ(h.bar.BorderColor(), 0xFFu);
        EXPECT_EQ(h.bar.TickAlignment(), 2);
        EXPECT_EQ(h.bar.TickFrequency(), 0);
        EXPECT_EQ(h.bar.HeaderColor(), 0xFF0000u);
        EXPECT_TRUE(h.bar.Picture() == h.bar.ImageList2(9));
    }
    // The editor's bar stores only its extent and the red texture.
    vb::Form scratch;
    FillBarPicH source(scratch);
    vb::PropertyBag saved;
    saved.WriteProperty("Picture", vb::skin::Texture(9, 50, 37));
    Host h(3585, 255, &saved);
    EXPECT_TRUE(h.bar.picFill().Picture() == std::get<vb::Picture>(saved.ReadProperty("Picture")));
    EXPECT_EQ(h.bar.Max(), 10);
    EXPECT_EQ(h.bar.BorderStyle(), 0);
    EXPECT_EQ(h.bar.TickFrequency(), 1);  // applied while TickAlignment was still 0
    EXPECT_EQ(h.bar.TickAlignment(), 2);
    const vb::PropertyBag written = h.bar.SaveDesign();
    EXPECT_EQ(written.Count(), 2u);  // Picture and Font; everything else is at its default
    EXPECT_TRUE(written.Contains("picture"));
    EXPECT_TRUE(written.Contains("FONT"));

    vb::PropertyBag other;
    other.WriteProperty("max", std::int64_t{116});
    other.WriteProperty("BorderStyle", std::int64_t{3});
    Host o(3585, 255, &other);
    EXPECT_EQ(o.bar.Max(), 116);
    EXPECT_EQ(o.bar.BorderStyle(), 3);
}

TEST_F(LevelBar, DrivenAsAProgressBar) {
    Host h;
    h.bar.BackColor(0x808080);
    h.bar.Max(116);
    h.bar.FillColor(3);
    h.bar.BorderStyle(3);
    vb::ProgressBar& progress = h.bar;
    const int blocks = 9;
    progress.Value(0);
    progress.Min(0);
    progress.Max(blocks + 1);
    EXPECT_EQ(h.FillRight(), 0);
    for (int b = 1; b <= blocks; ++b) {
        progress.Value(progress.Value() + 1);
        EXPECT_DOUBLE_EQ(h.FillRight(), std::nearbyint(3585.0 * b / (blocks + 1))) << b;
    }
    progress.Value(progress.Max());
    EXPECT_EQ(h.FillRight(), 3585);
}

}  // namespace
