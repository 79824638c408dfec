// The textured and the vertical level bars: the riding block and the fill of the textured bar,
// its label and missing cover; the vertical bar's two directions, its ticks along the height and
// the alignment that falls back to none; the texture lists, the saved properties of both; and
// their pictures as drawn. Pictures are saved to $TONEWRIGHT_SNAPSHOT_DIR when set.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/runtime/VbError.h"
#include "platform/skin/SkinPainter.h"
#include "tests/view/ViewTestSupport.h"
#include "view/FillBarH.h"
#include "view/FillBarPicV.h"

using namespace view;

namespace {

// Drives two level bars, FillBarH and FillBarPicV, through their setters and compares the twip
// geometry of their parts with figures worked out by hand. Each test but the last puts one bar on
// a form through Host, which moves it, runs InitDesign with or without a saved bag and only then
// hooks OnPropertyChanged, so announced holds nothing from the set-up. Tests set the border and
// Max before Value, because Value is the call that lays the fill, label and cover out against
// them. The picture tests then check drawn pixels at 15 twips each.
template <class Bar>
using Host = viewtest::LevelBarHost<Bar>;
using LevelBarVariants = viewtest::LevelBarTest;

// Red is judged by thresholds because the fill is a shaded texture, whose pixels differ in
// brightness. The grey test below can be exact, since it looks for the plain back colour 0x808080,
// which also reads the same in either byte order.
bool IsRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 80 && qBlue(c) < 80; }
bool IsGrey(QRgb c) { return qRed(c) == 0x80 && qGreen(c) == 0x80 && qBlue(c) == 0x80; }

// ---- the textured bar --------------------------------------------------------------------------

TEST_F(LevelBarVariants, TexturedBarNewInstanceHasNoTicksAndNoCover) {
    // Without a saved bag the bar takes its new-instance values. These are not the values used for
    // properties absent from a bag: BorderStyle is 1 here but 0 in TexturedSavedProperties.
    // Colours keep red in the low byte, so 0xFF is a red border and 0xFF0000 a blue header.
    Host<FillBarH> h(3585, 405);
    EXPECT_EQ(h.bar.Min(), 0);
    EXPECT_EQ(h.bar.Max(), 10);
    EXPECT_EQ(h.bar.Value(), 1);
    EXPECT_EQ(h.bar.FillColor(), 3);
    EXPECT_EQ(h.bar.FillStyle(), 0);
    EXPECT_EQ(h.bar.BorderStyle(), 1);
    EXPECT_EQ(h.bar.BorderColor(), 0xFFu);
    EXPECT_EQ(h.bar.BackStyle(), 1);
    EXPECT_EQ(h.bar.TickAlignment(), 2);
    EXPECT_EQ(h.bar.TickSpacing(), 0);
    EXPECT_EQ(h.bar.HeaderColor(), 0xFF0000u);
    EXPECT_FALSE(h.bar.LblLayer().Visible());
    // The horizontal textures follow the vertical ones in the list, so the index is the fill
    // colour plus 6: colour 3 gives 9 here, and colour 4 gives 10 in the saved properties test.
    EXPECT_TRUE(h.bar.picFill().Picture() == h.bar.ImageList2(9));  // red, horizontal
    h.bar.BorderStyle(0);
    // The width is read after the border change, so that a difference can come only from the two
    // Value calls. The value is set twice so that an effect adding up with each call would show as
    // well.
    const double width = h.bar.LblLayer().Width();
    h.bar.Value(0);
    h.bar.Value(0);
    EXPECT_EQ(h.bar.LblLayer().Width(), width);  // nothing narrows a cover it does not have
}

TEST_F(LevelBarVariants, TexturedBlockRidesAtTheValue) {
    Host<FillBarH> h(3585, 405);
    h.bar.Max(100);
    h.bar.FillStyle(1);
    // In this fill style the picture keeps a fixed width and moves, instead of growing with the
    // value. The width stays fractional at 358.5, while the Left values below are whole twips.
    EXPECT_DOUBLE_EQ(h.bar.picFill().Width(), 3585 / 10.0);  // ten value steps while no tick step
    EXPECT_EQ(h.bar.picFill().Top(), 45);                    // 15 x the bottom line's width
    EXPECT_EQ(h.bar.picFill().Height(), 405 - 6);
    // Usable length SW - 1.1 x 3 = 3581.7.
    for (const auto& [value, left] : {std::pair{50, 1791}, std::pair{0, 0}, std::pair{100, 3582}, std::pair{25, 895}}) {
        // Left is the usable length times value / Max, rounded: 3581.7 x 25 / 100 = 895.425 gives
        // 895, and 3581.7 x 50 / 100 = 1790.85 gives 1791. At Max the block starts at 3582, so
        // almost all of it lies beyond the bar's right edge.
        h.bar.Value(value);
        EXPECT_EQ(h.bar.picFill().Left(), left) << value;
    }
    h.bar.TextYesNO(true);
    h.bar.Value(50);
    EXPECT_EQ(h.bar.lblTick().Left(), 1791 - 20);  // the label starts just before the block
    // The picture frame is thicker than the line frame, so the block moves down to 140 and shrinks
    // to 135. The change of border alone lays it out again; no Value call is needed before these
    // checks.
    h.bar.BorderStyle(2);
    EXPECT_EQ(h.bar.picFill().Top(), 140);
    EXPECT_EQ(h.bar.picFill().Height(), 405 - 270);
    // Error 6 is the overflow error. It is raised before the property changes, so the style set
    // earlier remains.
    EXPECT_EQ(VbErrorNumber([&] { h.bar.FillStyle(256); }), 6) << "a fill style beyond a byte";
    EXPECT_EQ(h.bar.FillStyle(), 1);
}

TEST_F(LevelBarVariants, TexturedFillEdgeAndItsLabel) {
    Host<FillBarH> h(3585, 405);
    h.bar.BorderStyle(3);
    h.bar.Max(116);
    h.bar.Value(58);  // 3585 x 58 / 116 = 1792.5 -> 1792
    // The fill is measured by its right edge, Left plus Width, which holds whether the picture is
    // moved or stretched. The exact half in 1792.5 goes to the even neighbour 1792; rounding
    // halves up would give 1793.
    EXPECT_EQ(h.bar.picFill().Left() + h.bar.picFill().Width(), 1792);
    // The picture frame takes its strip's width, without a factor: Max reaches SW - 65.
    h.bar.BorderStyle(2);
    h.bar.Value(116);
    EXPECT_EQ(h.bar.picFill().Left() + h.bar.picFill().Width(), 3585 - 65);
    // The label's right edge stays 20 twips inside the fill's edge.
    h.bar.BorderStyle(3);
    // The list is emptied so that the comparison below proves TextYesNO announces itself once and
    // nothing else. The caption is still the one from Value(116), and the label follows the fill
    // only at the next Value call.
    h.announced.clear();
    h.bar.TextYesNO(true);
    EXPECT_EQ(h.announced, std::vector<std::string>{"TextYesNO"});  // no redraw of the value
    EXPECT_EQ(h.bar.lblTick().Caption(), "116");                     // still the maximum's text
    h.bar.Value(58);
    EXPECT_EQ(h.bar.lblTick().Caption(), "58");
    EXPECT_EQ(h.bar.lblTick().Left() + h.bar.lblTick().Width(), 1792 - 20);
    h.bar.BackStyle(0);
    EXPECT_FALSE(h.bar.Widget()->autoFillBackground());
    EXPECT_EQ(h.announced.back(), "BackStyle");
}

TEST_F(LevelBarVariants, TexturedSavedProperties) {
    vb::PropertyBag saved;
    // The names are written in other letter cases than the bar uses, so these two entries are
    // found only if the lookup ignores case.
    saved.WriteProperty("fillstyle", std::int64_t{1});
    saved.WriteProperty("BACKSTYLE", std::int64_t{1});
    saved.WriteProperty("Max", std::int64_t{50});
    saved.WriteProperty("FillColor", std::int64_t{4});
    saved.WriteProperty("Picture", vb::skin::Texture(8, 50, 37));  // not a property of this bar
    Host<FillBarH> h(3000, 300, &saved);
    EXPECT_EQ(h.bar.FillStyle(), 1);
    EXPECT_EQ(h.bar.BackStyle(), 1);
    EXPECT_EQ(h.bar.Max(), 50);
    EXPECT_TRUE(h.bar.picFill().Picture() == h.bar.ImageList2(10));  // magenta
    // BorderStyle is absent from the bag and reads as 0, although a new instance starts with 1.
    EXPECT_EQ(h.bar.BorderStyle(), 0);
    const vb::PropertyBag written = h.bar.SaveDesign();
    EXPECT_FALSE(written.Contains("Picture"));
    for (const char* name : {"FillStyle", "BackStyle", "Max", "FillColor", "Font"}) {
        EXPECT_TRUE(written.Contains(name)) << name;
    }
    // The count shows that nothing beyond the five named entries is written, so properties at
    // their saved default are left out. BackStyle 1 is written although a new instance has it too,
    // so the default for saving is not the new-instance value.
    EXPECT_EQ(written.Count(), 5u);
}

// ---- the vertical bar --------------------------------------------------------------------------

TEST_F(LevelBarVariants, VerticalNewInstanceAndItsTextureList) {
    Host<FillBarPicV> h(405, 3000);
    EXPECT_FALSE(h.bar.RightToLeft());
    EXPECT_EQ(h.bar.Value(), 0);
    EXPECT_EQ(h.bar.TickAlignment(), 3);
    EXPECT_EQ(h.bar.TickFrequency(), 0);
    EXPECT_EQ(h.bar.FillColor(), 3);
    EXPECT_TRUE(h.bar.Picture() == h.bar.ImageList2(4));  // red, vertical
    h.bar.FillColor(4);
    EXPECT_TRUE(h.bar.picFill().Picture() == h.bar.ImageList2(5));  // magenta
    // This check sets colour 5, which stays as the property, so the colour checks have to come
    // before it. The second texture has another size than its neighbours, which would reveal a
    // list loaded in the wrong order.
    viewtest::ExpectTextureList(h.bar, {{37, 50}, {21, 300}, {37, 50}, {37, 50}, {37, 50}});
    h.bar.BorderStyle(0);
    const std::vector<vb::OLE_COLOR> sunken = {0x0, 0x0, 0xFFFFFF, 0xFFFFFF};  // top, left, right, bottom
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.bar.LineBorder()(i).BorderColor(), sunken[static_cast<size_t>(i)]);
}

TEST_F(LevelBarVariants, VerticalGrowsUpwardsAndIgnoresAValueAboveMax) {
    Host<FillBarPicV> h(405, 3000);
    h.bar.BorderStyle(3);
    // The fill grows from the bottom, so its top edge is the height less the fill: 3000 - 1200 =
    // 1800.
    h.bar.Value(4);  // F = 3000 x 4 / 10
    EXPECT_EQ(h.bar.picFill().Top(), 3000 - 1200);
    h.bar.TextYesNO(true);
    EXPECT_EQ(h.bar.lblTick().Caption(), "4");
    EXPECT_EQ(h.bar.lblTick().Top(), 1800);  // at the fill's top edge
    h.announced.clear();
    // A value above Max, here 11 over 10, is dropped without an error: property, announcement and
    // fill all stay as they were. The list was emptied just before so that an announcement could
    // be noticed.
    h.bar.Value(11);
    EXPECT_EQ(h.bar.Value(), 4);
    EXPECT_TRUE(h.announced.empty());
    EXPECT_EQ(h.bar.picFill().Top(), 1800);
    // With a line frame the usable height is SH - 1.1 x 3.
    h.bar.BorderStyle(1);
    h.bar.Value(10);
    // At Max the fill is (3000 - 3.3) x 10 / 10 = 2996.7, rounded to 2997, which leaves its top 3
    // twips below the bar's own.
    EXPECT_EQ(h.bar.picFill().Top(), 3000 - 2997);
}

TEST_F(LevelBarVariants, VerticalGrowsDownwardsUnderItsCoverAlsoAfterAResize) {
    Host<FillBarPicV> h(405, 3000);
    h.bar.BorderStyle(3);
    h.bar.RightToLeft(true);
    h.bar.Value(4);
    // Downwards the fill picture stays at the top and the cover slides over it, so the cover's Top
    // marks the level: 3000 x 4 / 10 = 1200.
    EXPECT_EQ(h.bar.LblLayer().Top(), 1200);
    EXPECT_EQ(h.bar.picFill().Top(), 0);
    h.bar.Value(12);  // no upper bound in this direction
    EXPECT_EQ(h.bar.Value(), 12);
    h.bar.Value(0);
    EXPECT_EQ(h.bar.LblLayer().Top(), 0);  // frameless: the cover covers the whole fill
    h.bar.BorderStyle(1);
    // The value is set again after the border change so that the cover is laid out for the new
    // frame. At zero its top is then 40 instead of 0.
    h.bar.Value(0);
    EXPECT_EQ(h.bar.LblLayer().Top(), 40);
    h.bar.Value(5);
    h.bar.Move(300, 300, 405, 2000);
    EXPECT_EQ(h.bar.LblLayer().Top(), 998);  // the resize shows the value: (2000 - 3) x 5 / 10 = 998.5 -> 998
}

TEST_F(LevelBarVariants, VerticalTicksRunAcrossAndFallBackToNone) {
    Host<FillBarPicV> h(405, 3000);
    h.bar.TickAlignment(0);
    EXPECT_EQ(h.bar.TickAlignment(), 3);  // TickFrequency is still 0
    // The frequency has to be set before the alignment. With a frequency of 0 the alignment just
    // requested was turned into 3, and raising the frequency does not bring it back, so it is
    // requested again.
    h.bar.TickFrequency(1);
    h.bar.TickAlignment(0);
    ASSERT_EQ(h.bar.TickAlignment(), 0);
    ASSERT_EQ(h.bar.LineTick().Count(), 9);
    EXPECT_EQ(h.bar.TickSpacing(), 300);  // SH / 10
    for (int k = 1; k < 9; ++k) {
        const vb::Line& tick = h.bar.LineTick()(k);
        // Tick k stands k + 1 steps from the top: k = 1 at 600 and k = 8 at 2700, which is the
        // last step before the end of the bar at 3000.
        EXPECT_EQ(tick.Y1(), (k + 1) * 300) << k;
        EXPECT_EQ(tick.Y2(), tick.Y1());
        EXPECT_EQ(tick.X1(), 10);
        EXPECT_EQ(tick.X2(), 405);
        EXPECT_TRUE(tick.Visible());
    }
    h.bar.TickAlignment(2);
    EXPECT_EQ(h.bar.LineTick()(4).X1(), 405 - 80);
    EXPECT_EQ(h.bar.LineTick()(4).X2(), 405 - 10);
    h.bar.TickAlignment(3);
    // Alignment 3 hides the lines but keeps them loaded, so the loop walks the indexes that exist
    // and checks each one's visibility.
    for (int i : h.bar.LineTick().Indexes()) EXPECT_FALSE(h.bar.LineTick()(i).Visible());
    h.bar.Value(3);  // a value lays the ticks out again; none is shown
    for (int i : h.bar.LineTick().Indexes()) EXPECT_FALSE(h.bar.LineTick()(i).Visible()) << i;
}

TEST_F(LevelBarVariants, VerticalSavedProperties) {
    vb::PropertyBag saved;
    saved.WriteProperty("righttoleft", true);
    saved.WriteProperty("TickAlignment", std::int64_t{1});
    saved.WriteProperty("TickFrequency", std::int64_t{2});
    saved.WriteProperty("MousePointer", std::int64_t{vb::vbHourglass});
    Host<FillBarPicV> h(405, 3000, &saved);
    EXPECT_TRUE(h.bar.RightToLeft());
    // The alignment is restored before the frequency, so the saved 1 meets a frequency of 0 and
    // falls back to 3. A saved pair of alignment and frequency therefore does not come back as it
    // was written.
    EXPECT_EQ(h.bar.TickAlignment(), 3);  // read while TickFrequency was still 0
    EXPECT_EQ(h.bar.TickFrequency(), 2);
    EXPECT_EQ(h.bar.Value(), 0);
    EXPECT_EQ(h.bar.MousePointer(), vb::vbDefault);  // never restored
    h.bar.MousePointer(vb::vbHourglass);
    EXPECT_EQ(h.bar.MousePointer(), vb::vbHourglass);
    EXPECT_EQ(h.announced.back(), "MousePointer");
    const vb::PropertyBag written = h.bar.SaveDesign();
    EXPECT_TRUE(written.Contains("RightToLeft"));
    EXPECT_TRUE(written.Contains("TickAlignment"));
    // The pointer now differs from its default and is still not written, so it is absent from both
    // directions of saving, although the setter works and announces itself.
    EXPECT_FALSE(written.Contains("MousePointer"));
    EXPECT_FALSE(written.Contains("Value"));  // 0 is its default here
}

// ---- pictures ----------------------------------------------------------------------------------

TEST_F(LevelBarVariants, PicturesShowTheFillWhereTheValueSays) {
    {
        Host<FillBarPicV> h(405, 3000);
        h.bar.BackColor(0x808080);
        h.bar.BorderStyle(3);
        h.bar.Value(6);
        const QImage up = h.Picture("levelbar-vertical-up");
        // The bar is 405 x 3000 twips, hence 27 x 200 pixels, and x = 13 is its middle column.
        // Value 6 of 10 fills 120 pixels from the bottom, so the edge lies at y = 80, between the
        // samples at 90 and 70. Downwards the edge is at y = 120, between 110 and 130.
        ASSERT_EQ(up.size(), QSize(27, 200));
        EXPECT_TRUE(IsRed(up.pixel(13, 190))) << "filled at the bottom";
        EXPECT_TRUE(IsRed(up.pixel(13, 90)));
        EXPECT_TRUE(IsGrey(up.pixel(13, 70))) << "empty above the fill";
        EXPECT_TRUE(IsGrey(up.pixel(13, 5)));
        h.bar.RightToLeft(true);
        h.bar.Value(6);
        const QImage down = h.Picture("levelbar-vertical-down");
        EXPECT_TRUE(IsRed(down.pixel(13, 5))) << "filled from the top";
        EXPECT_TRUE(IsRed(down.pixel(13, 110)));
        EXPECT_TRUE(IsGrey(down.pixel(13, 130))) << "covered below the fill";
        EXPECT_TRUE(IsGrey(down.pixel(13, 195)));
    }
    {
        Host<FillBarH> h(3000, 405);
        h.bar.BackColor(0x808080);
        h.bar.BorderStyle(3);
        h.bar.Value(3);
        const QImage fill = h.Picture("levelbar-textured-fill");
        // Value 3 of 10 fills 60 of the 200 pixels, so the samples at 55 and 65 lie on either side
        // of the edge. The block further down starts at pixel 100 and is 20 wide, which puts 95
        // and 125 just outside it.
        ASSERT_EQ(fill.size(), QSize(200, 27));
        EXPECT_TRUE(IsRed(fill.pixel(5, 13)));
        EXPECT_TRUE(IsRed(fill.pixel(55, 13)));
        EXPECT_TRUE(IsGrey(fill.pixel(65, 13)));
        EXPECT_TRUE(IsGrey(fill.pixel(195, 13)));
        h.bar.Max(100);
        h.bar.FillStyle(1);
        h.bar.Value(50);
        const QImage block = h.Picture("levelbar-textured-block");
        EXPECT_TRUE(IsGrey(block.pixel(95, 13)));
        EXPECT_TRUE(IsRed(block.pixel(105, 13))) << "the block starts at the value";
        EXPECT_TRUE(IsRed(block.pixel(115, 13)));
        EXPECT_TRUE(IsGrey(block.pixel(125, 13))) << "and is one tenth of the bar wide";
    }
}

// Framed bars with ticks and labels side by side, as a user would place them.
TEST_F(LevelBarVariants, PictureOfFramedBarsWithTicksAndLabels) {
    vb::Form form;
    form.SetClientSize(6600, 4200);
    form.SetBackColor(0x808080);
    // The bars are declared after the form, so they are destroyed before it.
    FillBarH line(form), block(form);
    FillBarPicV up(form), down(form), frameless(form);
    line.Move(300, 300, 4500, 450);
    block.Move(300, 1050, 4500, 450);
    up.Move(5100, 300, 450, 3600);
    down.Move(5700, 300, 450, 3600);
    frameless.Move(300, 1800, 4500, 450);  // a wide vertical bar: its fill rises over the height
    // Each bar is initialised after its Move and before its properties are set, the same order as
    // in Host. Initialising later would put the new-instance values over the ones chosen below.
    for (LevelBar* bar : std::initializer_list<LevelBar*>{&line, &block, &up, &down, &frameless}) bar->InitDesign(nullptr);
    line.BackColor(0x404040);
    line.BorderStyle(0);
    line.FillColor(2);
    line.TickAlignment(3);
    line.TickFrequency(1);
    line.TextYesNO(true);
    line.Value(6);
    block.BackColor(0x404040);
    block.BorderStyle(2);
    block.FillColor(0);
    block.Max(100);
    block.FillStyle(1);
    block.Value(70);
    up.BackColor(0x404040);
    up.FillColor(2);
    // The frequency comes first here, since the vertical bar would turn the alignment into 3 while
    // its frequency is 0.
    up.TickFrequency(1);
    up.TickAlignment(1);
    up.TextYesNO(true);
    up.Value(7);
    down.BackColor(0x404040);
    down.BorderStyle(2);
    down.FillColor(4);
    down.RightToLeft(true);
    down.TextYesNO(true);
    down.Value(3);
    frameless.BackColor(0x404040);
    frameless.BorderStyle(3);
    frameless.FillColor(0);
    frameless.Value(5);
    form.Show();
    // The picture is only saved for viewing and no pixel of it is compared. The checks below cover
    // the captions, the number of ticks and the four visible pieces of the picture frame.
    const QImage shot = form.Window()->grab().toImage();
    if (const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR")) shot.save(QString("%1/levelbar-gallery.png").arg(dir));
    EXPECT_EQ(line.lblTick().Caption(), "6");
    EXPECT_EQ(up.lblTick().Caption(), "7");
    EXPECT_EQ(down.lblTick().Caption(), "3");
    EXPECT_EQ(line.LineTick().Count(), 9);
    EXPECT_EQ(up.LineTick().Count(), 9);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(down.PicBorder()(i).Visible()) << i;
}

}  // namespace
