// How controls look: frame captions on the border line, graphical command buttons with their up,
// pressed and disabled pictures, custom mouse pointers from a picture, disabled images that paint
// unchanged, and disabled labels whose text is grey.
#include <gtest/gtest.h>

#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/runtime/DoEvents.h"
#include "tests/support/QtTestApp.h"

using namespace vb;

namespace {

// Drives real controls on real forms and judges them by what their Qt widgets end up showing. The
// painting tests show a form, set a control's properties, grab the widget into an image and look
// for exact colours in it, so the colours are chosen to be told apart. The pointer test reads the
// widget's cursor instead and needs no visible form. The suite setup runs once before the first
// test, because Qt widgets need a running application.
class ControlLooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestFolder();
        TestApp();
        InstallQtDoEvents();
    }
};

// The colours passed in are opaque, so the premultiplied format stores them unaltered and a later
// exact comparison can find them.
Picture Solid(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return Picture(image);
}

// grab() renders the widget itself, so the image's origin is the control's top left corner, not
// the form's. The pixel positions in the tests rely on one image pixel per widget pixel.
QImage Shot(const Control& c) { return c.Widget()->grab().toImage(); }

// The match is exact, so a smoothed letter edge that is only close to the colour does not count.
// QRect's bottom() and right() are the last row and column inside it, hence the <= in both loops.
// The area must lie inside the image.
bool Has(const QImage& image, const QRect& area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) return true;
        }
    }
    return false;
}

// Only neighbouring channels are compared, each with a tolerance of 15, so black and white pass
// too. Pure blue (0, 0, 255) fails, as green and blue differ by 255.
bool IsGrey(QColor c) { return std::abs(c.red() - c.green()) < 16 && std::abs(c.green() - c.blue()) < 16; }

TEST_F(ControlLooks, FrameCaptionSitsOnTheTopBorderLine) {
    const QColor back(255, 255, 255), fore(255, 0, 0), border(0, 0, 0);
    struct Case {
        int borderStyle;
        std::string caption;
        bool captionShown;
        bool borderShown;
    };
    const Case cases[] = {
        {1, "Set Tone", true, true},
        {1, "", false, true},
        {0, "Set Tone", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.borderStyle) + " '" + c.caption + "'");
        Form form;
        form.SetClientSize(6000, 3000);
        form.Show();
        Frame frame(form);
        frame.Move(150, 150, 3690, 1500);  // 246 x 100 pixels
        frame.SetBackColor(RGB(255, 255, 255));
        frame.SetForeColor(RGB(255, 0, 0));
        frame.SetFont("DejaVu Sans", 12, true);
        frame.SetBorderStyle(c.borderStyle);
        frame.SetCaption(c.caption);
        EXPECT_EQ(frame.Caption(), c.caption);
        const QImage shot = Shot(frame);
        const QFontMetrics fm(frame.Widget()->font());
        // With a caption, the top border runs through the middle of the text's height; without one
        // it moves up to row 0.
        const int line = c.caption.empty() ? 0 : fm.height() / 2;
        const QRect text(6, 0, fm.horizontalAdvance(QString::fromStdString(c.caption)) + 4, fm.height());

        EXPECT_EQ(Has(shot, shot.rect(), fore), c.captionShown);
        if (c.captionShown) {
            EXPECT_TRUE(Has(shot, text, fore));
            // Column 7 of the border's row lies in the gap left for the caption, just before the
            // letters, so it must show the background.
            EXPECT_EQ(shot.pixelColor(text.left() + 1, line), back);  // the caption interrupts the line
            EXPECT_EQ(shot.pixelColor(shot.width() - 4, 0), back);    // nothing above the line
        }
        // Red letters smoothed into white keep a red channel of 255, so black can come only from
        // the border.
        EXPECT_EQ(Has(shot, shot.rect(), border), c.borderShown);
        if (c.borderShown) {
            EXPECT_EQ(shot.pixelColor(shot.width() - 4, line), border);
            EXPECT_EQ(shot.pixelColor(0, shot.height() / 2), border);
            EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 1), border);
        }
        form.Unload();
    }
}

TEST_F(ControlLooks, GraphicalButtonShowsThePictureOfItsState) {
    const QColor up(0, 0, 255), down(0, 255, 0), disabled(255, 0, 255);
    enum class State { Up, Held, Disabled };
    struct Case {
        int style;
        bool withDown, withDisabled;
        State state;
        QColor centre;  // invalid: no picture at all; grey: the faded Picture
    };
    // An invalid centre means two things, told apart by style: with style 1 the Picture is
    // expected faded, with style 0 no picture may appear. The third row has no down picture, so a
    // held button goes on showing its up picture.
    const Case cases[] = {
        {1, true, true, State::Up, up},        {1, true, true, State::Held, down},
        {1, false, true, State::Held, up},     {1, true, true, State::Disabled, disabled},
        {1, true, false, State::Disabled, {}}, {0, true, true, State::Up, {}},
        {0, true, true, State::Held, {}},      {0, true, true, State::Disabled, {}},
    };
    const Picture upPicture = Solid(10, 10, up), downPicture = Solid(10, 10, down),
                  disabledPicture = Solid(10, 10, disabled);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.withDown) +
                     std::to_string(c.withDisabled) + " state " + std::to_string(static_cast<int>(c.state)));
        Form form;
        form.SetClientSize(3000, 3000);
        form.Show();
        CommandButton button(form);
        button.Move(150, 150, 450, 450);  // 30 x 30 pixels
        int clicks = 0;
        button.Click = [&] { ++clicks; };
        button.SetStyle(c.style);
        button.SetPicture(upPicture);
        if (c.withDown) button.SetDownPicture(downPicture);
        if (c.withDisabled) button.SetDisabledPicture(disabledPicture);
        if (c.state == State::Disabled) button.SetEnabled(false);
        // The press is sent without its release, so the button is still down when the picture and
        // the image are read below.
        if (c.state == State::Held) QTest::mousePress(button.Widget(), Qt::LeftButton, {}, QPoint(15, 15));

        // A disabled button without a disabled picture still reports the up picture here; the
        // fading shows only in the painted pixels.
        const Picture expected = c.style == 0                ? Picture{}
                                 : c.state == State::Held    ? (c.withDown ? downPicture : upPicture)
                                 : c.state == State::Disabled ? (c.withDisabled ? disabledPicture : upPicture)
                                                              : upPicture;
        EXPECT_TRUE(button.ShownPicture() == expected);
        const QImage shot = Shot(button);
        // A 10 pixel picture centred in 30 pixels covers 10 to 19, so (15, 15) stays on it even if
        // it shifts by a pixel or two.
        const QColor centre = shot.pixelColor(15, 15);
        if (c.centre.isValid()) {
            EXPECT_EQ(centre, c.centre);
        } else if (c.style == 1) {
            EXPECT_TRUE(IsGrey(centre)) << centre.name().toStdString();  // the faded Picture
            EXPECT_FALSE(Has(shot, shot.rect(), up));
        } else {
            for (const QColor& colour : {up, down, disabled}) EXPECT_FALSE(Has(shot, shot.rect(), colour));
        }

        if (c.state == State::Held) {
            // Releasing inside the button completes the click, which must count once in either
            // style and bring back the up picture.
            QTest::mouseRelease(button.Widget(), Qt::LeftButton, {}, QPoint(15, 15));
            EXPECT_EQ(clicks, 1);
            EXPECT_TRUE(button.ShownPicture() == (c.style == 1 ? upPicture : Picture{}));
        }
        form.Unload();
    }
}

TEST_F(ControlLooks, GraphicalButtonCaptionGoesBelowThePicture) {
    Form form;
    form.SetClientSize(3000, 3000);
    form.Show();
    CommandButton button(form);
    button.Move(150, 150, 900, 900);  // 60 x 60 pixels
    button.SetStyle(1);
    button.SetPicture(Solid(10, 10, QColor(0, 0, 255)));
    button.SetCaption("Go");
    const QImage shot = Shot(button);
    // Centred alone, the picture would cover rows 25 to 34 and reach into this lower half.
    EXPECT_FALSE(Has(shot, QRect(0, 30, 60, 30), QColor(0, 0, 255)));  // the caption line pushes it up
    EXPECT_TRUE(Has(shot, QRect(0, 0, 60, 30), QColor(0, 0, 255)));
    EXPECT_EQ(static_cast<QPushButton*>(button.Widget())->text(), "Go");
    form.Unload();
}

TEST_F(ControlLooks, CustomPointerShowsTheMouseIcon) {
    Form form;
    form.SetClientSize(3000, 3000);
    ControlArray<Image> images(form);
    Image& first = images.Add(0);
    const QWidget& w = *first.Widget();
    // Qt sets this attribute when a widget gets a cursor of its own and clears it when the cursor
    // is unset; without it the parent's cursor applies.
    EXPECT_FALSE(w.testAttribute(Qt::WA_SetCursor));  // vbDefault: the container's pointer

    first.SetMousePointer(vbCustom);  // no icon yet: the pointing hand stands in
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);

    const Picture icon = Solid(32, 24, QColor(255, 0, 0));
    first.SetMouseIcon(icon);
    EXPECT_TRUE(first.MouseIcon() == icon);
    EXPECT_EQ(w.cursor().shape(), Qt::BitmapCursor);
    // The hot spot is the middle of the picture: 32 / 2 = 16 and 24 / 2 = 12.
    EXPECT_EQ(w.cursor().hotSpot(), QPoint(16, 12));
    EXPECT_EQ(w.cursor().pixmap().size(), QSize(32, 24));

    first.SetMousePointer(vbArrow);  // the icon waits for vbCustom
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    first.SetMousePointer(vbCustom);
    EXPECT_EQ(w.cursor().shape(), Qt::BitmapCursor);

    // A loaded element copies pointer and icon; an icon set before the pointer shows once it is custom.
    Image& second = images.Load(1);
    EXPECT_TRUE(second.MouseIcon() == icon);
    EXPECT_EQ(second.Widget()->cursor().shape(), Qt::BitmapCursor);
    Label label(form);
    label.SetMouseIcon(icon);
    EXPECT_FALSE(label.Widget()->testAttribute(Qt::WA_SetCursor));
    label.SetMousePointer(vbCustom);
    EXPECT_EQ(label.Widget()->cursor().hotSpot(), QPoint(16, 12));
    // Going back to the default must unset the cursor; setting an arrow would hide the container's
    // pointer.
    label.SetMousePointer(vbDefault);
    EXPECT_FALSE(label.Widget()->testAttribute(Qt::WA_SetCursor));

    form.SetMousePointer(vbCustom);
    EXPECT_EQ(form.Window()->cursor().shape(), Qt::PointingHandCursor);
}

// The forms swap pictures in code to show a button's state, so a disabled image keeps its picture.
TEST_F(ControlLooks, DisabledImagePaintsUnchanged) {
    Form form;
    form.SetClientSize(3000, 3000);
    form.Show();
    Image image(form);
    image.Move(150, 150, 600, 300);
    image.SetStretch(true);
    // The control is 600 x 300 twips, or 40 x 20 pixels, so stretching leaves this picture at its
    // own size.
    image.SetPicture(Solid(40, 20, QColor(12, 0, 252)));
    const QImage enabled = Shot(image);
    image.SetEnabled(false);
    const QImage disabled = Shot(image);
    EXPECT_EQ(disabled.pixelColor(20, 10), QColor(12, 0, 252));
    // Comparing the whole images also catches a change away from the sampled pixel.
    EXPECT_TRUE(enabled == disabled);
    form.Unload();
}

// A disabled label (a menu row that has no command) writes its text grey whatever its ForeColor.
TEST_F(ControlLooks, DisabledLabelWritesItsTextGrey) {
    const QColor black(0, 0, 0), red(255, 0, 0), grey(0x80, 0x80, 0x80);
    struct Case {
        OLE_COLOR fore;
        bool enabled;
        QColor seen;
    };
    const Case cases[] = {{vbBlack, true, black}, {RGB(255, 0, 0), true, red}, {vbBlack, false, grey}, {RGB(255, 0, 0), false, grey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fore) + (c.enabled ? " enabled" : " disabled"));
        Form form;
        form.SetClientSize(6000, 3000);
        form.Show();
        Label label(form);
        label.Move(150, 150, 3600, 450);
        label.SetBackColor(RGB(0, 0, 255));  // no edge of the letters blends to black, red or grey on blue
        // The search needs letter pixels in the full text colour; bold strokes are wide enough to
        // have some.
        label.SetFont("DejaVu Sans", 12, true);
        label.SetForeColor(c.fore);
        label.SetCaption(" Download updates");
        label.SetEnabled(c.enabled);
        const QImage shot = Shot(label);
        for (const QColor& colour : {black, red, grey}) {
            // One check works both ways: the expected colour must appear and the other two must
            // not. A disabled red label, for example, must show grey and no red at all.
            EXPECT_EQ(Has(shot, shot.rect(), colour), colour == c.seen) << colour.name().toStdString();
        }
        form.Unload();
    }
}

}  // namespace
