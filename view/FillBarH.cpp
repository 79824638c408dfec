// The textured level bar: the fill or the riding block, without a cover, and its saved design
// data.
#include "view/FillBarH.h"

#include <QWidget>

namespace view {

using levelbar::Place;
using levelbar::Round;

// Shows a value by moving one picture instead of uncovering it, so the constructor turns
// LevelBar's cover off and hides the control that draws it. SetFillValue turns the value into a
// distance along the bar and sets only the picture's left edge, while ShapeFill sets the top and
// size of the riding block; FillStyle_ picks the behaviour in both. Saved data goes through the
// public setters in ApplySaved, so it meets the same range check as a caller's value.
FillBarH::FillBarH(vb::Container& parent)
    : LevelBar(parent, Look{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 6, 7, {0x0, 0xFFFFFF, 0x0, 0xFFFFFF}}) {
    hasCover_ = false;
    LblLayer_.SetVisible(false);
}

void FillBarH::BackStyle(int32_t style) {
    BackStyle_ = style;
    PropertyChanged("BackStyle");
    Widget()->setAutoFillBackground(style != 0);
}

void FillBarH::FillStyle(int32_t style) {
    // The test comes before the cast because a byte would wrap: 256 would be stored as 0.
    if (style < 0 || style > 255) vb::Raise(vb::Overflow);
    FillStyle_ = static_cast<std::uint8_t>(style);
    PropertyChanged("FillStyle");
    UserControl_Resize();
}

void FillBarH::TextYesNO(bool show) {
    lblTick_.SetVisible(show);
    TextYesNO_ = show;
    PropertyChanged("TextYesNO");
    lblTick_.ZOrder(0);
}

void FillBarH::SetFillValue(int32_t v) {
    const double sw = SW();
    double length = sw;
    if (BorderStyle_ == 0 || BorderStyle_ == 1) {
        length = sw - 1.1 * LineBorder_(0).BorderWidth();
    } else if (BorderStyle_ == 2) {
        length = sw - PicBorder_(0).Width();
    }
    // The extent is worked out before Value_ is stored, so an error raised there leaves the old
    // value in place.
    const int32_t fill = FillExtent(v, length);

    Value_ = v;
    PropertyChanged("Value");
    // A sliding texture is shifted left by the unfilled part: with sw 3000 and fill 1200 its left
    // is -1800, so a picture 3000 wide ends at 1200. A block starts at 1200.
    picFill_.SetLeft(FillStyle_ == 0 ? fill - sw : fill);
    if (TextYesNO_) {
        lblTick_.SetCaption(std::to_string(Value_));
        lblTick_.SetLeft(FillStyle_ == 0 ? fill - lblTick_.Width() - 20 : fill - 20);
    }
}

// The riding block: ten value steps wide until ticks give the step, as high as the fill.
void FillBarH::ShapeFill() {
    if (FillStyle_ == 0) return;
    // Without tick spacing, a bar 3000 wide with a range of 100 gets a block 300 wide. Left is
    // passed back unchanged because SetFillValue decides it.
    const double width =
        TickSpacing_ != 0 ? TickSpacing_ : SW() * 10 / static_cast<double>(Range(Max_, Min_));
    if (BorderStyle_ == 2) {
        Place(picFill_, picFill_.Left(), 140, width, SH() - 2 * PicBorder_(1).Height());
    } else {
        const int b1 = LineBorder_(1).BorderWidth();
        Place(picFill_, picFill_.Left(), 15 * b1, width, SH() - 2 * b1);
    }
}

void FillBarH::UserControl_InitProperties() {
    Min(0);
    Max(10);
    Value(1);
    FillColor(3);
    FillStyle(0);
    BorderStyle(1);
    BorderColor(0xFF);
    BackStyle(1);
    BackColor(AmbientBackColor());
    TextYesNO_ = false;
    TickAlignment(2);
    TickColor(0xFFFFFF);
    TickFrequency(1);
    HeaderColor_ = 0xFF0000;
}

void FillBarH::UserControl_ReadProperties(const vb::PropertyBag& PropBag) {
    ReadProperties(PropBag, {"FillColor", "BorderColor", "BackColor", "Max", "Min", "Value", "BackStyle", "TextYesNO",
                             "TickFrequency", "FillStyle", "TickColor", "HeaderColor", "TickAlignment", "BorderStyle",
                             "Font"});
}

void FillBarH::UserControl_WriteProperties(vb::PropertyBag& PropBag) {
    WriteProperties(PropBag, {"FillStyle", "FillColor", "BorderColor", "BorderStyle", "BackColor", "Max", "Min", "Value",
                              "BackStyle", "TextYesNO", "TickFrequency", "TickColor", "TickAlignment", "HeaderColor",
                              "Font"});
}

vb::PropertyValue FillBarH::SavedValue(std::string_view name) const {
    if (name == "BackStyle") return std::int64_t{BackStyle_};
    if (name == "FillStyle") return std::int64_t{FillStyle_};
    return LevelBar::SavedValue(name);
}

void FillBarH::ApplySaved(std::string_view name, const vb::PropertyValue& value) {
    // There is no return here: LevelBar is handed these two names as well, unlike in SavedValue.
    if (name == "BackStyle") BackStyle(static_cast<int32_t>(Number(value)));
    if (name == "FillStyle") FillStyle(static_cast<int32_t>(Number(value)));
    LevelBar::ApplySaved(name, value);
}

}  // namespace view
