// The skin painter: pictures at the sizes asked for, texture colours, icon colours, and distinct
// up, pressed and disabled faces.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/skin/SkinPainter.h"
#include "tests/support/QtTestApp.h"

using namespace vb;

namespace {

// Fractions run over the pixel indices, so 0 is the first pixel and 1 the last, and the cast cuts
// down: 0.2 across a 32-wide icon is 0.2 * 31 = 6.2, pixel 6.
QColor At(const Picture& p, double fx, double fy) {
    return p.Image()->pixelColor(static_cast<int>(fx * (p.Width() - 1)), static_cast<int>(fy * (p.Height() - 1)));
}

TEST(SkinPainter, PicturesHaveTheAskedSizes) {
    TestApp();
    struct Case {
        Picture picture;
        int w, h;
    };
    const Case cases[] = {{skin::Panel(363, 172, RGB(200, 200, 220)), 363, 172},
                          {skin::Button(73, 22, "Undo"), 73, 22},
                          {skin::Icon(101, 32), 32, 32},
                          {skin::Texture(1, 37, 50), 37, 50},
                          {skin::Texture(7, 300, 21), 300, 21}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.picture.Width(), c.w);
        EXPECT_EQ(c.picture.Height(), c.h);
    }
    // Numbers outside the known ranges give an empty picture; 11 is the first past the ten
    // textures.
    EXPECT_TRUE(skin::Icon(100, 32).Empty());
    EXPECT_TRUE(skin::Icon(105, 32).Empty());
    EXPECT_TRUE(skin::Texture(11, 10, 10).Empty());
}

TEST(SkinPainter, TexturesCarryTheirCentreColourAndDarkEdges) {
    TestApp();
    for (int index = 1; index <= 10; ++index) {
        // Textures 1 to 5 darken toward the left edge and 6 to 10 toward the top, so the size and
        // the edge sampled turn with the index.
        const bool vertical = index <= 5;
        const Picture t = vertical ? skin::Texture(index, 37, 50) : skin::Texture(index, 50, 37);
        const QColor centre = At(t, 0.5, 0.5);
        const OLE_COLOR want = skin::TextureCentre(index);
        // An OLE_COLOR keeps red in its lowest byte, then green, then blue: RGB(12, 0, 252) is
        // 0xFC000C, giving 12, 0 and 252.
        EXPECT_NEAR(centre.red(), static_cast<int>(want & 0xFF), 8) << index;
        EXPECT_NEAR(centre.green(), static_cast<int>((want >> 8) & 0xFF), 8) << index;
        EXPECT_NEAR(centre.blue(), static_cast<int>((want >> 16) & 0xFF), 8) << index;
        const QColor edge = vertical ? At(t, 0, 0.5) : At(t, 0.5, 0);
        EXPECT_LT(edge.lightness(), centre.lightness()) << index;
    }
    // The loop only compares the painter with TextureCentre, so a wrong colour shared by both
    // would pass there; these fixed values pin the table itself.
    EXPECT_EQ(skin::TextureCentre(2), RGB(199, 199, 199));
    EXPECT_EQ(skin::TextureCentre(6), RGB(12, 0, 252));
}

TEST(SkinPainter, IconsHaveTheirColours) {
    TestApp();
    const QColor error = At(skin::Icon(101, 32), 0.2, 0.5);
    EXPECT_GT(error.red(), 180);
    EXPECT_LT(error.green(), 80);
    const QColor warning = At(skin::Icon(103, 32), 0.3, 0.8);
    EXPECT_GT(warning.red(), 200);
    EXPECT_GT(warning.green(), 180);
    EXPECT_LT(warning.blue(), 60);
    const QColor balloon = At(skin::Icon(104, 32), 0.2, 0.4);
    // QColor equality includes alpha, so the balloon must be opaque as well as white.
    EXPECT_EQ(balloon, QColor(Qt::white));
}

TEST(SkinPainter, ButtonFacesDiffer) {
    TestApp();
    const Picture up = skin::Button(80, 24, "Play");
    const Picture pressed = skin::Button(80, 24, "Play", skin::Face::Pressed);
    const Picture disabled = skin::Button(80, 24, "Play", skin::Face::Disabled);
    // Dereferencing compares the pixels, not the addresses of the images.
    EXPECT_NE(*up.Image(), *pressed.Image());
    EXPECT_NE(*up.Image(), *disabled.Image());
    EXPECT_LT(At(disabled, 0.1, 0.5).alpha(), At(up, 0.1, 0.5).alpha());
    // Size and face are equal here, so only the drawn caption can make the difference.
    EXPECT_NE(*skin::Button(80, 24, "Play").Image(), *skin::Button(80, 24, "Stop").Image());
}

}  // namespace
