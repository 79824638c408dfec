// The vertical picture level bar. Its frame elements run top, left, right, bottom; the frame
// strips are vertical and 60 twips high (top, bottom) or 135 twips wide (sides); the texture list
// holds the five vertical pictures.
//
// Growing upwards the picture slides up from below the bar while the cover fills the empty part
// above it and the label rides at the fill's top edge. Growing downwards the picture stays and
// the cover slides down over its lower part, the label just above the cover. A resize places the
// cover over the picture first and then shows the value, so that the bar shows its value after
// every resize.
#include "view/FillBarPicV.h"

#include <QWidget>
#include <algorithm>

namespace view {

using levelbar::CheckedHeight;
using levelbar::CheckedWidth;
using levelbar::Place;
using levelbar::Round;
using levelbar::Step;

namespace {
// Lays out and updates a bar that fills vertically, with RightToLeft_ choosing the direction and
// BorderStyle_ the frame. UserControl_Resize places frame, picture and cover, then calls Value,
// which moves the picture or the cover, and TickFrequency and TickAlignment, which rebuild the
// tick lines. Calls run one way, from Resize to Value to TickFrequency and from TickAlignment to
// TickFrequency; a call back up would recurse without end. Calculations inside Step assign their
// result last, so one that raises leaves the earlier value standing.
constexpr double kStripHeight = 60;  // top and bottom frame strips
constexpr double kStripWidth = 135;  // side frame strips
}  // namespace

FillBarPicV::FillBarPicV(vb::Container& parent)
    : LevelBar(parent, Look{{1, 2, 3, 4, 5}, 1, 2, {0x0, 0x0, 0xFFFFFF, 0xFFFFFF}}) {
    for (int i : {0, 3}) PicBorder_(i).SetHeight(kStripHeight);
    for (int i : {1, 2}) PicBorder_(i).SetWidth(kStripWidth);
}

void FillBarPicV::Value(int32_t v) {
    // Growing upwards, a value above Max is ignored outright: Value_, the picture and the ticks
    // stay as they are.
    if (!RightToLeft_ && v > Max_) return;
    const double sh = SH();
    const double factor = RightToLeft_ ? 1.0 : 1.1;
    double length = sh;
    if (BorderStyle_ == 0 || BorderStyle_ == 1) {
        length = sh - factor * LineBorder_(0).BorderWidth();
    } else if (BorderStyle_ == 2) {
        // With 60-twip strips and a height of 2000, the fill has 1934 to use going up and 1940
        // going down.
        length = sh - factor * PicBorder_(0).Height();
    }
    int32_t fill = 0;
    Step([&] { fill = FillExtent(v, length); });
    Value_ = v;
    PropertyChanged("Value");
    if (!RightToLeft_) {
        picFill_.SetTop(sh - fill);
        // The cover ends where the picture begins: height 2000, fill 500 and a cover top of 100
        // give 1400. The floor of 0 prevents a negative height when the fill reaches past the
        // cover's top.
        Step([&] { CheckedHeight(LblLayer_, std::max(0.0, sh - fill - LblLayer_.Top())); });
        if (TextYesNO_) {
            lblTick_.SetCaption(std::to_string(Value_));
            // The inner max keeps the upper bound from dropping below 0 for a label taller than
            // the bar, which std::clamp does not allow.
            lblTick_.SetTop(std::clamp(sh - fill, 0.0, std::max(0.0, sh - lblTick_.Height())));
        }
    } else {
        // Each call puts its control in front of the earlier ones, so the cover ends up above the
        // picture, and the top and bottom frame parts above the cover.
        for (vb::Control* c : {static_cast<vb::Control*>(&picFill_), static_cast<vb::Control*>(&LblLayer_),
                               static_cast<vb::Control*>(&LineBorder_(0)), static_cast<vb::Control*>(&LineBorder_(3)),
                               static_cast<vb::Control*>(&PicBorder_(0)), static_cast<vb::Control*>(&PicBorder_(3))}) {
            c->ZOrder(0);
        }
        LblLayer_.SetTop(fill == 0 && BorderStyle_ != 3 ? 40 : fill);
        if (TextYesNO_) {
            lblTick_.SetCaption(std::to_string(Value_));
            lblTick_.SetTop(LblLayer_.Top() - lblTick_.Height());
            lblTick_.ZOrder(0);
        }
    }
    // Ticks are rebuilt last so that they lie in front of the parts raised above.
    TickFrequency(TickFrequency_);
}

void FillBarPicV::RightToLeft(bool downwards) {
    RightToLeft_ = downwards;
    PropertyChanged("RightToLeft");
    // Upwards, Value moves the picture and resizes the cover; downwards it moves only the cover.
    // The layout must first reset both, or leftovers of the old direction would remain. Value is
    // called again below because Resize does nothing until built_ is set.
    UserControl_Resize();
    Value(Value_);
}

void FillBarPicV::MousePointer(int32_t pointer) {
    SetMousePointer(pointer);
    PropertyChanged("MousePointer");
}

void FillBarPicV::TextYesNO(bool show) {
    lblTick_.SetVisible(show);
    // The flag has to be set before the calls below, as Value updates the label's caption and
    // position only while it is true.
    TextYesNO_ = show;
    PropertyChanged("TextYesNO");
    UserControl_Resize();
    Value(Value_);
}

void FillBarPicV::PlaceLabelForFont() { lblTick_.SetWidth(picFill_.Width()); }

void FillBarPicV::TickAlignment(int32_t alignment) {
    // A frequency of 0 allows no ticks, so the alignment becomes 3 (hidden) whatever was asked
    // for, and no change is announced.
    if (TickFrequency_ == 0) {
        TickAlignment_ = 3;
        LineTick_(0).SetVisible(false);
        return;
    }
    TickAlignment_ = alignment;
    PropertyChanged("TickAlignment");
    TickFrequency(TickFrequency_);
    const double sw = SW();
    const double w = BorderStyle_ == 2 ? PicBorder_(1).Width() : 0;
    double x1 = 0, x2 = 0;
    switch (alignment) {
        case 0: x1 = w + 10, x2 = sw - w; break;
        case 1: x1 = w + 10, x2 = w + 80; break;
        // Short ticks at the right: a width of 1000 with 135-twip side strips gives 785 to 855.
        case 2: x1 = sw - w - 80, x2 = sw - w - 10; break;
        case 3:
            for (int i : LineTick_.Indexes()) LineTick_(i).SetVisible(false);
            return;
        default: return;
    }
    for (int i : LineTick_.Indexes()) {
        vb::Line& tick = LineTick_(i);
        tick.SetPoints(x1, tick.Y1(), x2, tick.Y2());
    }
}

void FillBarPicV::TickFrequency(int16_t frequency) {
    const bool shown = TickAlignment_ != 3;
    LineTick_(0).SetVisible(shown);
    TickFrequency_ = frequency;
    const double sh = SH();
    double base = 0;
    if (BorderStyle_ == 0 || BorderStyle_ == 1 || BorderStyle_ == 3) {
        base = sh;
    } else if (BorderStyle_ == 2) {
        base = sh - 2 * PicBorder_(0).Height();
    }
    const int32_t I = Round(base);
    int32_t n = 0;
    Step([&] {
        if (frequency == 0) vb::Raise(vb::DivisionByZero);
        // n is the number of ticks inside the bar: a range of 10 at frequency 2 gives 4. A height
        // of 2000 without strips then gives a spacing of 400 and ticks at 400, 800, 1200 and 1600.
        n = Round(static_cast<double>(Range(Max_, Min_)) / frequency - 1);
    });
    Step([&] {
        // A range much smaller than the frequency rounds n to -1, for example 1 / 4 - 1 = -0.75;
        // TickSpacing_ then keeps its earlier value.
        if (n + 1 == 0) vb::Raise(vb::DivisionByZero);
        TickSpacing_ = Round(static_cast<double>(I) / (n + 1));
    });
    const int32_t M = Round(sh - I);
    vb::Line& first = LineTick_(0);
    if (shown) {
        first.SetPoints(first.X1(), M + TickSpacing_, first.X2(), M + TickSpacing_);
        first.ZOrder(0);
    }
    for (int k = LineTick_.UBound(); k >= 1; --k) LineTick_.Unload(k);
    for (int32_t k = 1; k < n; ++k) {
        vb::Line& tick = LineTick_.Load(k);
        const double y = M + double(k + 1) * TickSpacing_;
        tick.SetPoints(first.X1(), y, first.X2(), y);
        // With no ticks wanted the new lines stay hidden too.
        tick.SetVisible(shown);
        tick.ZOrder(0);
    }
    PropertyChanged("TickFrequency");
}

void FillBarPicV::UserControl_Resize() {
    if (!built_) return;
    const double sw = SW();
    const double sh = SH();
    switch (BorderStyle_) {
        case 0:
        case 1: {
            LineBorder_(0).SetPoints(10, 5, sw - 10, 5);
            LineBorder_(1).SetPoints(5, 10, 5, sh - 10);
            LineBorder_(2).SetPoints(sw - 20, 10, sw - 20, sh - 20);
            LineBorder_(3).SetPoints(10, sh - 20, sw - 10, sh - 20);
            TickFrequency(TickFrequency_);
            const int b1 = LineBorder_(1).BorderWidth();
            const int b2 = LineBorder_(2).BorderWidth();
            const int b3 = LineBorder_(3).BorderWidth();
            Step([&] { Place(picFill_, b1 + 40, LineBorder_(0).Y1() - 10, sw - 2 * b2 - 80, sh - 2 * b3); });
            break;
        }
        case 2:
            Step([&] { Place(PicBorder_(0), 0, 0, sw, PicBorder_(0).Height()); });
            Step([&] { Place(PicBorder_(1), 0, 0, PicBorder_(1).Width(), sh); });
            Step([&] {
                Place(picFill_, PicBorder_(1).Width(), PicBorder_(0).Height() - 10, sw - 2 * PicBorder_(2).Width(),
                      sh - PicBorder_(3).Height());
            });
            Step([&] { Place(PicBorder_(2), sw - PicBorder_(2).Width(), 0, PicBorder_(2).Width(), sh); });
            Step([&] { Place(PicBorder_(3), 0, sh - PicBorder_(3).Height(), sw, PicBorder_(3).Height()); });
            // The picture reaches under the bottom strip (with 60-twip strips it runs from 50 to
            // sh - 10), so that strip has to lie in front of it.
            for (int i : {2, 3, 0}) PicBorder_(i).ZOrder(0);
            break;
        case 3: Step([&] { Place(picFill_, 0, 0, sw, sh); }); break;
        default: break;
    }
    Step([&] {
        if (LblLayer_.Width() != picFill_.Width()) CheckedWidth(LblLayer_, picFill_.Width() + 10);
    });
    Step([&] {
        // An earlier Value may have shortened or moved the cover. Its height and top are restored
        // before Value runs, because Value computes the new height from the cover's Top.
        if (LblLayer_.Height() != picFill_.Height()) CheckedHeight(LblLayer_, picFill_.Height());
    });
    LblLayer_.SetLeft(picFill_.Left() - 10);
    LblLayer_.SetTop(picFill_.Top());
    LblLayer_.ZOrder(0);
    picFill_.ZOrder(1);
    Value(Value_);
    TickFrequency(TickFrequency_);
    Step([&] { CheckedWidth(lblTick_, picFill_.Width()); });
    lblTick_.SetLeft(sw / 2 - lblTick_.Width() / 2);
    // This comes last because it sets the ticks' horizontal extent from the current width and
    // frame, on the lines it has just rebuilt.
    TickAlignment(TickAlignment_);
}

void FillBarPicV::UserControl_InitProperties() {
    // The direction and the range are set before the value, since Value reads both to decide
    // whether and how to show it.
    RightToLeft(false);
    Min(0);
    Max(10);
    FillColor(3);
    BorderStyle(1);
    BorderColor(0xFF);
    BackColor(AmbientBackColor());
    Value(0);
    TextYesNO_ = false;
    TickAlignment(3);
    TickColor(0xFFFFFF);
    TickFrequency(0);
    Picture(picFill_.Picture());
    HeaderColor_ = 0xFF0000;
}

void FillBarPicV::UserControl_ReadProperties(const vb::PropertyBag& PropBag) {
    ReadProperties(PropBag, {"RightToLeft", "FillColor", "BorderColor", "BorderStyle", "BackColor", "Max", "Min", "Value",
                             "TextYesNO", "TickAlignment", "TickFrequency", "TickColor", "Picture", "HeaderColor",
                             "Font"});
}

void FillBarPicV::UserControl_WriteProperties(vb::PropertyBag& PropBag) {
    WriteProperties(PropBag, {"RightToLeft", "Picture", "FillColor", "BorderColor", "BorderStyle", "BackColor", "Max",
                              "Min", "Value", "TextYesNO", "TickFrequency", "TickColor", "TickAlignment", "HeaderColor",
                              "Font"});
}

vb::PropertyValue FillBarPicV::DefaultOf(std::string_view name) const {
    // These defaults are separate from the starting values above: a new bar starts with
    // TickAlignment 3, not 0.
    if (name == "Value" || name == "TickAlignment") return std::int64_t{0};
    if (name == "RightToLeft") return false;
    return LevelBar::DefaultOf(name);
}

vb::PropertyValue FillBarPicV::SavedValue(std::string_view name) const {
    if (name == "RightToLeft") return RightToLeft_;
    return LevelBar::SavedValue(name);
}

void FillBarPicV::ApplySaved(std::string_view name, const vb::PropertyValue& value) {
    // The setter redoes the layout for the new direction, and LevelBar is still handed the name
    // afterwards.
    if (name == "RightToLeft") RightToLeft(Number(value) != 0);
    LevelBar::ApplySaved(name, value);
}

}  // namespace view
