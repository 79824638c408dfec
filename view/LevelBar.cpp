// The level bars' shared parts: the setters that are the same in every bar, and the horizontal
// bars' fill, layout and tick routines. The fill picture slides sideways so that its edge marks
// the value; the picture bar's opaque cover in the back colour hides the bar while it is empty;
// the frame pieces stay above the sliding picture. Steps that the platform refuses (a negative
// width, a division by a zero range) end the step's routine and are otherwise ignored, as each
// setter states.
#include "view/LevelBar.h"

#include <QPalette>
#include <QWidget>
#include <cmath>
#include <sstream>

#include "platform/forms/Widgets.h"
#include "platform/skin/SkinPainter.h"

namespace view {

namespace levelbar {

// In the default rounding mode ties go to the even neighbour: 886.5 becomes 886 and 887.5 becomes
// 888.
int32_t Round(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

namespace {
void CheckSize(double width, double height) {
    if (width < 0 || height < 0) vb::Raise(vb::InvalidPropertyValue);
}
}  // namespace

// The size check comes before the move, so a refused size leaves the control where it was.
void Place(vb::Control& c, double left, double top, double width, double height) {
    CheckSize(width, height);
    c.Move(left, top, width, height);
}
void CheckedWidth(vb::Control& c, double width) {
    CheckSize(width, 0);
    c.SetWidth(width);
}
void CheckedHeight(vb::Control& c, double height) {
    CheckSize(0, height);
    c.SetHeight(height);
}

}  // namespace levelbar

using levelbar::CheckedHeight;
using levelbar::CheckedWidth;
using levelbar::Place;
using levelbar::Round;
using vb::OLE_COLOR;

namespace {

constexpr int kImageListError = 35600;  // "Index out of bounds" of the image list

// Pixel sizes of the ten pictures: vertical 37 x 50, horizontal 50 x 37, strips 21 x 300 and
// 300 x 21.
constexpr std::array<std::array<int, 2>, 10> kImageSizes = {{
    {37, 50}, {21, 300}, {37, 50}, {37, 50}, {37, 50},
    {50, 37}, {300, 21}, {50, 37}, {50, 37}, {50, 37},
}};

}  // namespace

// The default font gives "MS Sans Serif,8.25,0"; FontFromText splits the text at the same commas.
std::string FontText(const StdFont& f) {
    std::ostringstream out;
    out << f.Name << ',' << f.Size << ',' << (f.Bold ? 1 : 0);
    return out.str();
}

// All three fields must be present and the size must start with a number; otherwise the whole
// fallback comes back, not a half-read font. A bold field other than "1" reads as not bold.
StdFont FontFromText(const std::string& text, const StdFont& fallback) {
    std::istringstream in(text);
    StdFont f;
    std::string size, bold;
    if (!std::getline(in, f.Name, ',') || !std::getline(in, size, ',') || !std::getline(in, bold)) return fallback;
    try {
        f.Size = std::stod(size);
    } catch (...) {
        return fallback;
    }
    f.Bold = bold == "1";
    return f;
}

LevelBar::LevelBar(vb::Container& parent, const Look& look)
    : vb::UserControl(parent),
      picFill_(*this),
      LblLayer_(*this),
      lblTick_(*this),
      LineBorder_(*this),
      PicBorder_(*this),
      LineTick_(*this),
      look_(look) {
    // Texture numbers count from 1, so number 6 takes size entry 5, which is 50 x 37. ImageList2
    // later counts along the order of this list, not by texture number.
    for (int n : look_.images) {
        const auto& size = kImageSizes[static_cast<size_t>(n - 1)];
        images_.push_back(vb::skin::Texture(n, size[0], size[1]));
    }
    picFill_.SetStretch(true);
    LblLayer_.SetBackStyle(1);
    LblLayer_.SetCaption("");
    lblTick_.SetBackStyle(0);
    lblTick_.SetAlignment(2);
    lblTick_.SetVisible(false);
    lblTick_.SetFont(Font_.Name, Font_.Size, Font_.Bold);
    const auto& strip = kImageSizes[static_cast<size_t>(look_.stripImage - 1)];
    const vb::Picture stripPicture = vb::skin::Texture(look_.stripImage, strip[0], strip[1]);
    // The layout formulas read the thickness of elements 0 and 1 only, so a change to the first
    // two widths also moves and resizes the fill.
    constexpr std::array<int, 4> widths = {3, 3, 3, 2};
    for (int i = 0; i < 4; ++i) {
        LineBorder_.Add(i).SetBorderWidth(widths[static_cast<size_t>(i)]);
        vb::Image& piece = PicBorder_.Add(i);
        piece.SetStretch(true);
        piece.SetPicture(stripPicture);
        piece.SetVisible(false);
    }
    vb::Line& tick = LineTick_.Add(0);
    tick.SetBorderColor(vb::vbWhite);
    tick.SetVisible(false);
    // Set last: until then UserControl_Resize returns at once, so no layout runs on half-built
    // elements.
    built_ = true;
}

const vb::Picture& LevelBar::ImageList2(int index) const {
    if (index < 1 || index > static_cast<int>(images_.size())) vb::Raise(kImageListError, "Index out of bounds");
    return images_[static_cast<size_t>(index - 1)];
}

// The subtraction runs in 64 bits, so Max 2147483647 with Min -1 gives 2147483648 and raises the
// overflow error instead of wrapping.
int32_t LevelBar::Range(int32_t max, int32_t min) {
    const int64_t r = int64_t{max} - min;
    if (r < INT32_MIN || r > INT32_MAX) vb::Raise(vb::Overflow);
    return static_cast<int32_t>(r);
}

// With Min 0, Max 10, v 3 and a length of 2955 the result is 886.5, rounded to 886. Nothing clamps
// v: when Max is above Min, a v below Min gives a negative extent and a v above Max one longer
// than the length.
int32_t LevelBar::FillExtent(int32_t v, double length) const {
    const int32_t range = Range(Max_, Min_);
    if (range == 0) vb::Raise(vb::DivisionByZero);
    const int64_t offset = int64_t{v} - Min_;
    if (offset < INT32_MIN || offset > INT32_MAX) vb::Raise(vb::Overflow);
    return Round(length * static_cast<double>(offset) / range);
}

// ---- properties ------------------------------------------------------------------------------

void LevelBar::Value(int32_t v) {
    // SetFillValue stores and announces the value itself once the extent is known, so a successful
    // call announces twice; when the extent cannot be computed, only the lines after the catch do
    // it.
    try {
        SetFillValue(v);
    } catch (const vb::VbError&) {
        // The display keeps what it showed; the value is stored all the same.
    }
    Value_ = v;
    PropertyChanged("Value");
}

void LevelBar::Min(int32_t v) {
    Min_ = v;
    PropertyChanged("Min");
}

void LevelBar::Max(int32_t v) {
    Max_ = v;
    // SetFillValue replaces this caption with the value the next time it completes with the text
    // switched on.
    lblTick_.SetCaption(std::to_string(Max_));
    PropertyChanged("Max");
}

void LevelBar::BackColor(OLE_COLOR c) {
    QWidget* surface = Widget();
    QPalette pal = surface->palette();
    // Qt fills the surface from the palette's Window role once auto-fill is on. The cover label
    // takes the same colour below, so it looks like empty background.
    pal.setColor(QPalette::Window, vb::ToQColor(c));
    surface->setPalette(pal);
    surface->setAutoFillBackground(true);
    BackColor_ = c;
    LblLayer_.SetBackColor(c);
    PropertyChanged("BackColor");
}

// The style is stored first because the layout at the end reads it. A number outside 0 to 3 leaves
// visibility and colours as they were, and LayoutBar then places neither frame nor fill.
void LevelBar::BorderStyle(int32_t style) {
    BorderStyle_ = style;
    PropertyChanged("BorderStyle");
    auto show = [this](bool pictures, bool lines) {
        for (int i = 0; i < 4; ++i) {
            PicBorder_(i).SetVisible(pictures);
            LineBorder_(i).SetVisible(lines);
        }
    };
    switch (style) {
        case 0:
            show(false, true);
            for (int i = 0; i < 4; ++i) LineBorder_(i).SetBorderColor(look_.sunken[static_cast<size_t>(i)]);
            break;
        case 1:
            show(false, true);
            for (int i = 0; i < 4; ++i) LineBorder_(i).SetBorderColor(BorderColor_);
            break;
        case 2: show(true, false); break;
        case 3: show(false, false); break;
        default: break;
    }
    UserControl_Resize();
}

void LevelBar::BorderColor(OLE_COLOR c) {
    BorderColor_ = c;
    PropertyChanged("BorderColor");
    for (int i = 0; i < 4; ++i) LineBorder_(i).SetBorderColor(c);
}

void LevelBar::Font(const StdFont& font) {
    // AutoSize is on only while the font changes; it is off again before PlaceLabelForFont sets
    // the label's height by hand.
    lblTick_.SetAutoSize(true);
    Font_ = font;
    lblTick_.SetFont(font.Name, font.Size, font.Bold);
    PropertyChanged("Font");
    lblTick_.SetAutoSize(false);
    PlaceLabelForFont();
}

void LevelBar::PlaceLabelForFont() {
    lblTick_.SetHeight(picFill_.Height());
    lblTick_.SetTop(picFill_.Top());
}

void LevelBar::TextYesNO(bool show) {
    lblTick_.SetVisible(show);
    TextYesNO_ = show;
    PropertyChanged("TextYesNO");
    lblTick_.ZOrder(0);
    // LayoutBar ends with Value, but a failing step stops it earlier; the separate call after it
    // still tries to refresh the caption and the label's place.
    UserControl_Resize();
    Value(Value_);
}

void LevelBar::TickAlignment(int32_t alignment) {
    TickAlignment_ = alignment;
    PropertyChanged("TickAlignment");
    AlignTicks();
}

void LevelBar::TickColor(OLE_COLOR c) {
    for (int i : LineTick_.Indexes()) LineTick_(i).SetBorderColor(c);
    lblTick_.SetForeColor(c);
    TickColor_ = c;
    PropertyChanged("TickColor");
}

void LevelBar::TickFrequency(int16_t frequency) {
    // The order of restoring matters here: once a TickAlignment of 2 has been applied, a frequency
    // that follows it is dropped. LayoutBar also calls this setter with the stored frequency, just
    // to redraw the ticks.
    if (TickAlignment_ == 2) return;
    TickFrequency_ = frequency;
    try {
        DrawTicks();
    } catch (const vb::VbError&) {
    }
    PropertyChanged("TickFrequency");
}

void LevelBar::HeaderColor(OLE_COLOR c) {
    lblTick_.SetBackColor(c);
    HeaderColor_ = c;
    PropertyChanged("HeaderColor");
}

// The colour is an offset from the look's first fill image: with firstFillImage 1, a colour of 2
// shows list image 3. The sum is formed in 64 bits so that a large colour cannot overflow the
// addition.
void LevelBar::FillColor(int32_t colour) {
    FillColor_ = colour;
    PropertyChanged("FillColor");
    // Raises for an image the list does not hold.
    picFill_.SetPicture(ImageList2(static_cast<int>(int64_t{colour} + look_.firstFillImage)));
}

void LevelBar::Picture(const vb::Picture& picture) {
    picFill_.SetStretch(false);
    picFill_.SetPicture(picture);
    Picture_ = picture;
    PropertyChanged("Picture");
    picFill_.SetStretch(true);
    // LayoutBar sets the width again, but if it stops before it reaches the fill, the picture
    // still has the full surface width.
    picFill_.SetWidth(SW());
    UserControl_Resize();
    Value(Value_);
}

// ---- saved design data -----------------------------------------------------------------------

int64_t LevelBar::Number(const vb::PropertyValue& value) {
    // True becomes -1, the Visual Basic value, so callers must test for non-zero and not for 1.
    // Doubles are cut towards zero: 2.9 gives 2.
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) return static_cast<int64_t>(*d);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? -1 : 0;
    return 0;
}

// Reading and writing share these defaults: a value left out on saving comes back as the default
// given here. They differ from the members' initial values (Max_ starts at 0, its default is 10),
// so changing one alters what existing saved data means.
vb::PropertyValue LevelBar::DefaultOf(std::string_view name) const {
    if (name == "Value" || name == "TickFrequency") return std::int64_t{1};
    if (name == "Max") return std::int64_t{10};
    if (name == "TickAlignment") return std::int64_t{2};
    if (name == "TickColor") return std::int64_t{0xFFFFFF};
    if (name == "HeaderColor") return std::int64_t{0xFF0000};
    if (name == "TextYesNO") return false;
    if (name == "Picture" || name == "Font") return {};  // always written
    return std::int64_t{0};
}

// Whole numbers are widened to int64, the type DefaultOf returns, so that a value and its default
// hold the same variant alternative when they are compared.
vb::PropertyValue LevelBar::SavedValue(std::string_view name) const {
    if (name == "Value") return std::int64_t{Value_};
    if (name == "Min") return std::int64_t{Min_};
    if (name == "Max") return std::int64_t{Max_};
    if (name == "BackColor") return std::int64_t{BackColor_};
    if (name == "BorderStyle") return std::int64_t{BorderStyle_};
    if (name == "BorderColor") return std::int64_t{BorderColor_};
    if (name == "TickAlignment") return std::int64_t{TickAlignment_};
    if (name == "TickColor") return std::int64_t{TickColor_};
    if (name == "TickFrequency") return std::int64_t{TickFrequency_};
    if (name == "HeaderColor") return std::int64_t{HeaderColor_};
    if (name == "FillColor") return std::int64_t{FillColor_};
    if (name == "TextYesNO") return TextYesNO_;
    if (name == "Picture") return Picture_;
    if (name == "Font") return FontText(Font_);
    return {};
}

// Restoring goes through the setters, so each property also updates the child elements and is
// announced. The names exclude one another, so at most one branch runs, and an unknown name does
// nothing.
void LevelBar::ApplySaved(std::string_view name, const vb::PropertyValue& value) {
    const int64_t n = Number(value);
    if (name == "Value") Value(static_cast<int32_t>(n));
    if (name == "Min") Min(static_cast<int32_t>(n));
    if (name == "Max") Max(static_cast<int32_t>(n));
    if (name == "BackColor") BackColor(static_cast<OLE_COLOR>(n));
    if (name == "BorderStyle") BorderStyle(static_cast<int32_t>(n));
    if (name == "BorderColor") BorderColor(static_cast<OLE_COLOR>(n));
    if (name == "TickAlignment") TickAlignment(static_cast<int32_t>(n));
    if (name == "TickColor") TickColor(static_cast<OLE_COLOR>(n));
    if (name == "TickFrequency") TickFrequency(static_cast<int16_t>(n));
    if (name == "HeaderColor") HeaderColor(static_cast<OLE_COLOR>(n));
    if (name == "FillColor") FillColor(static_cast<int32_t>(n));
    if (name == "TextYesNO") TextYesNO(n != 0);
    if (name == "Picture") {
        const auto* picture = std::get_if<vb::Picture>(&value);
        // Data that is not a picture puts back the one on display; the font below likewise keeps
        // Font_.
        Picture(picture ? *picture : picFill_.Picture());
    }
    if (name == "Font") {
        const auto* text = std::get_if<std::string>(&value);
        Font(text ? FontFromText(*text, Font_) : Font_);
    }
}

// DefaultOf is empty for the picture and the font, so their fallbacks come from the live state
// inside the loop: a FillColor listed before Picture has already changed what Picture falls back
// to. Min and Max do not redraw the fill, so a later setter has to do that if they follow Value.
void LevelBar::ReadProperties(const vb::PropertyBag& PropBag, std::initializer_list<std::string_view> order) {
    for (std::string_view name : order) {
        vb::PropertyValue fallback = DefaultOf(name);
        if (name == "Picture") fallback = picFill_.Picture();
        if (name == "Font") fallback = FontText(Font_);
        ApplySaved(name, PropBag.ReadProperty(std::string(name), fallback));
    }
}

void LevelBar::WriteProperties(vb::PropertyBag& PropBag, std::initializer_list<std::string_view> order) const {
    for (std::string_view name : order) PropBag.WriteProperty(std::string(name), SavedValue(name), DefaultOf(name));
}

// ---- horizontal layout -----------------------------------------------------------------------

void LevelBar::SetFillValue(int32_t v) {
    const double sw = SW();
    double length = sw;
    if (BorderStyle_ == 0 || BorderStyle_ == 1) {
        length = sw - 1.1 * LineBorder_(0).BorderWidth();
    } else if (BorderStyle_ == 2) {
        length = sw - 1.1 * PicBorder_(0).Width();
    }
    // Computed before anything is changed, so an empty or overflowing range leaves the display and
    // Value_ untouched.
    const int32_t fill = FillExtent(v, length);

    Value_ = v;
    PropertyChanged("Value");
    // The picture is shifted, not resized. With a surface 3000 wide and a fill of 1200 its left is
    // -1800, so a picture of full width ends at 1200.
    picFill_.SetLeft(fill - sw);
    // At zero the cover lies over the bar from the left edge; for a positive fill it is parked
    // beyond the right edge, out of sight.
    LblLayer_.SetLeft(fill == 0 ? 0 : picFill_.Width() + fill + 1000);
    // Elements 0 and 3 are the left and right sides, which the picture passes under as it slides.
    LineBorder_(0).ZOrder(0);
    LineBorder_(3).ZOrder(0);
    PicBorder_(0).ZOrder(0);
    PicBorder_(3).ZOrder(0);
    if (fill == 0 && BorderStyle_ != 3) CheckedWidth(LblLayer_, LblLayer_.Width() - 40);
    if (TextYesNO_) {
        lblTick_.SetCaption(std::to_string(Value_));
        lblTick_.SetLeft(LblLayer_.Width() - lblTick_.Width() + 20);
    }
}

void LevelBar::LayoutBar() {
    // The steps build on each other: frame, fill, ticks, cover, label, value. A raise in between
    // skips the rest, and UserControl_Resize catches it.
    const double sw = SW();
    const double sh = SH();
    switch (BorderStyle_) {
        case 0:
        case 1: {
            // Element 0 is the left side, 1 the bottom, 2 the top and 3 the right; the picture
            // strips use the same numbers.
            LineBorder_(0).SetPoints(10, 10, 10, sh - 20);
            LineBorder_(1).SetPoints(10, sh - 20, sw - 20, sh - 20);
            LineBorder_(2).SetPoints(10, 10, sw - 20, 10);
            LineBorder_(3).SetPoints(sw - 20, 10, sw - 20, sh - 20);
            const int b0 = LineBorder_(0).BorderWidth();
            const int b1 = LineBorder_(1).BorderWidth();
            Place(picFill_, b1 + 40, int16_t(15 * b1), sw - 2 * b0 - 20, sh - int16_t(26 * b1));
            break;
        }
        case 2:
            Place(PicBorder_(0), 0, 0, 65, sh);
            Place(PicBorder_(1), 0, sh - 135, sw, 135);
            Place(PicBorder_(2), 0, 0, sw, 135);
            Place(PicBorder_(3), sw - 65, 0, 65, sh);
            // The top and bottom strips are 135 high: a surface 600 high leaves a fill of 330, and
            // one below 270 raises.
            Place(picFill_, 0, 140, sw, sh - 2 * PicBorder_(1).Height());
            // The strip raised last lies on top, so the bottom strip covers the corners of both
            // sides, and the left one covers the top strip.
            for (int i : {2, 3, 0, 1}) PicBorder_(i).ZOrder(0);
            break;
        case 3: Place(picFill_, 0, 0, sw, sh); break;
        default: break;
    }
    ShapeFill();
    picFill_.ZOrder(1);
    // This has to run before the label is sized, because DrawTicks sets TickSpacing_. The setter
    // swallows tick errors, so the layout goes on without them.
    TickFrequency(TickFrequency_);
    if (hasCover_) {
        if (LblLayer_.Width() != picFill_.Width()) CheckedWidth(LblLayer_, picFill_.Width() + 10);
        if (LblLayer_.Height() != picFill_.Height()) CheckedHeight(LblLayer_, picFill_.Height());
        // The cover is 10 wider and starts 10 further left, so both end at the same right edge: a
        // fill from 43 to 3017 gets a cover from 33 to 3017.
        LblLayer_.SetLeft(picFill_.Left() - 10);
        LblLayer_.SetTop(picFill_.Top());
        picFill_.ZOrder(1);
    }
    CheckedHeight(lblTick_, picFill_.Height());
    CheckedWidth(lblTick_, TickSpacing_ != 0 ? TickSpacing_ : 0.1 * picFill_.Width());
    lblTick_.SetTop(picFill_.Top());
    // Must come last: Place has put the fill back at its full position, and SetFillValue slides it
    // to the value again and aligns the label by the widths set above.
    Value(Value_);
}

void LevelBar::DrawTicks() {
    const double sw = SW();
    double base = 0;
    if (BorderStyle_ == 0 || BorderStyle_ == 1 || BorderStyle_ == 3) {
        base = sw - 2 * LineBorder_(0).BorderWidth();
    } else if (BorderStyle_ == 2) {
        base = sw - 0.3 * PicBorder_(0).Width();
    }
    const int32_t I = Round(base);
    const int32_t M = Round(sw - I);
    // Leaves before the division; the existing ticks and the old spacing stay.
    if (TickFrequency_ == 0) return;
    const int32_t n = Round(static_cast<double>(Range(Max_, Min_)) / TickFrequency_ - 1);
    // Max equal to Min gives n = -1. Raising here keeps the previous spacing and tick lines.
    if (n + 1 == 0) vb::Raise(vb::DivisionByZero);
    TickSpacing_ = Round(static_cast<double>(I) / (n + 1));

    // Only the horizontal position is set; AlignTicks supplies the heights and hides the lines
    // again if needed.
    auto place = [this](vb::Line& tick, double x) {
        tick.SetPoints(x, tick.Y1(), x, tick.Y2());
        tick.SetVisible(true);
        tick.ZOrder(0);
    };
    if (TickAlignment_ != 2) place(LineTick_(0), static_cast<double>(TickSpacing_) - M);
    for (int32_t k = 1; k < n; ++k) {
        if (!LineTick_.Exists(k)) LineTick_.Load(k);
        place(LineTick_(k), double(k + 1) * TickSpacing_ - M);
    }
    // The elements beyond the new count go; element 0 cannot, which ends the unloading.
    const int upper = LineTick_.UBound();
    for (int32_t k = n; k <= upper; ++k) LineTick_.Unload(k);
}

void LevelBar::AlignTicks() {
    // The mirror of DrawTicks: x stays and only the heights change. In a picture frame 600 high,
    // alignment 0 runs from 145 to 465, 1 from 145 to 215 and 3 from 385 to 455. An unknown
    // alignment shows the ticks at their old heights.
    for (int i : LineTick_.Indexes()) LineTick_(i).SetVisible(true);
    const double sh = SH();
    const bool pictures = BorderStyle_ == 2;
    const double T = PicBorder_(2).Height();
    const double B = PicBorder_(1).Height();
    double y1 = 0, y2 = 0;
    switch (TickAlignment_) {
        case 0:
            y1 = pictures ? T + 10 : 10;
            y2 = pictures ? sh - T : sh;
            break;
        case 1:
            y1 = pictures ? T + 10 : 10;
            y2 = pictures ? T + 80 : 80;
            break;
        case 2:
            for (int i : LineTick_.Indexes()) LineTick_(i).SetVisible(false);
            return;
        case 3:
            y1 = pictures ? sh - B - 80 : sh - 80;
            y2 = pictures ? sh - B - 10 : sh - 10;
            break;
        default: return;
    }
    for (int i : LineTick_.Indexes()) {
        vb::Line& tick = LineTick_(i);
        tick.SetPoints(tick.X1(), y1, tick.X2(), y2);
    }
}

void LevelBar::UserControl_Resize() {
    if (!built_) return;
    try {
        LayoutBar();
    } catch (const vb::VbError&) {
    }
    // Outside the try, so it runs even when the layout stopped early: DrawTicks may have loaded or
    // shown lines that still need their heights.
    TickAlignment(TickAlignment_);
}

}  // namespace view
