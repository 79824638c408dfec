// The picture level bar. The fill picture slides sideways so that its right edge marks the value;
// an opaque cover in the back colour hides the bar while it is empty; the frame pieces stay above
// the sliding picture. Steps that the platform refuses (a negative width, a division by a zero
// range) end the step's routine and are otherwise ignored, as each setter states.
#include "FillBarPicH.h"

#include <QPalette>
#include <QWidget>
#include <cmath>
#include <sstream>

#include "platform/forms/Widgets.h"
#include "platform/runtime/VbError.h"
#include "platform/skin/SkinPainter.h"

namespace view {

namespace {

using vb::OLE_COLOR;

constexpr int kImageListError = 35600;  // "Index out of bounds" of the image list

int32_t Round(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// The platform refuses negative sizes.
void CheckSize(double width, double height) {
    if (width < 0 || height < 0) vb::Raise(vb::InvalidPropertyValue);
}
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

// Max - Min as a 32-bit number; error 6 when it does not fit.
int32_t Range(int32_t max, int32_t min) {
    const int64_t r = int64_t{max} - min;
    if (r < INT32_MIN || r > INT32_MAX) vb::Raise(vb::Overflow);
    return static_cast<int32_t>(r);
}

// Pixel sizes of the ten list pictures: vertical 37 x 50, horizontal 50 x 37, strips 21 x 300
// and 300 x 21.
constexpr std::array<std::array<int, 2>, 10> kImageSizes = {{
    {37, 50}, {21, 300}, {37, 50}, {37, 50}, {37, 50},
    {50, 37}, {300, 21}, {50, 37}, {50, 37}, {50, 37},
}};

std::string FontText(const StdFont& f) {
    std::ostringstream out;
    out << f.Name << ',' << f.Size << ',' << (f.Bold ? 1 : 0);
    return out.str();
}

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

}  // namespace

FillBarPicH::FillBarPicH(vb::Container& parent)
    : vb::UserControl(parent),
      picFill_(*this),
      LblLayer_(*this),
      lblTick_(*this),
      LineBorder_(*this),
      PicBorder_(*this),
      LineTick_(*this) {
    for (int i = 0; i < 10; ++i) {
        images_[static_cast<size_t>(i)] =
            vb::skin::Texture(i + 1, kImageSizes[static_cast<size_t>(i)][0], kImageSizes[static_cast<size_t>(i)][1]);
    }
    picFill_.SetStretch(true);
    LblLayer_.SetBackStyle(1);
    LblLayer_.SetCaption("");
    lblTick_.SetBackStyle(0);
    lblTick_.SetAlignment(2);
    lblTick_.SetVisible(false);
    lblTick_.SetFont(Font_.Name, Font_.Size, Font_.Bold);
    constexpr std::array<int, 4> widths = {3, 3, 3, 2};  // left, bottom, top, right
    for (int i = 0; i < 4; ++i) {
        LineBorder_.Add(i).SetBorderWidth(widths[static_cast<size_t>(i)]);
        vb::Image& strip = PicBorder_.Add(i);
        strip.SetStretch(true);
        strip.SetPicture(images_[6]);
        strip.SetVisible(false);
    }
    vb::Line& tick = LineTick_.Add(0);
    tick.SetBorderColor(vb::vbWhite);
    tick.SetVisible(false);
    built_ = true;
}

const vb::Picture& FillBarPicH::ImageList2(int index) const {
    if (index < 1 || index > 10) vb::Raise(kImageListError, "Index out of bounds");
    return images_[static_cast<size_t>(index - 1)];
}

// ---- properties ------------------------------------------------------------------------------

void FillBarPicH::Value(int32_t v) {
    try {
        SetFillValue(v);
    } catch (const vb::VbError&) {
        // The display keeps what it showed; the value is stored all the same.
    }
    Value_ = v;
    PropertyChanged("Value");
}

void FillBarPicH::Min(int32_t v) {
    Min_ = v;
    PropertyChanged("Min");
}

void FillBarPicH::Max(int32_t v) {
    Max_ = v;
    lblTick_.SetCaption(std::to_string(Max_));
    PropertyChanged("Max");
}

void FillBarPicH::BackColor(OLE_COLOR c) {
    QWidget* surface = Widget();
    QPalette pal = surface->palette();
    pal.setColor(QPalette::Window, vb::ToQColor(c));
    surface->setPalette(pal);
    surface->setAutoFillBackground(true);
    BackColor_ = c;
    LblLayer_.SetBackColor(c);
    PropertyChanged("BackColor");
}

void FillBarPicH::BorderStyle(int32_t style) {
    BorderStyle_ = style;
    PropertyChanged("BorderStyle");
    auto show = [this](bool pictures, bool lines) {
        for (int i = 0; i < 4; ++i) {
            PicBorder_(i).SetVisible(pictures);
            LineBorder_(i).SetVisible(lines);
        }
    };
    switch (style) {
        case 0: {
            show(false, true);
            constexpr std::array<OLE_COLOR, 4> sunken = {0x0, 0xFFFFFF, 0x0, 0xFFFFFF};
            for (int i = 0; i < 4; ++i) LineBorder_(i).SetBorderColor(sunken[static_cast<size_t>(i)]);
            break;
        }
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

void FillBarPicH::BorderColor(OLE_COLOR c) {
    BorderColor_ = c;
    PropertyChanged("BorderColor");
    for (int i = 0; i < 4; ++i) LineBorder_(i).SetBorderColor(c);
}

void FillBarPicH::Font(const StdFont& font) {
    lblTick_.SetAutoSize(true);
    Font_ = font;
    lblTick_.SetFont(font.Name, font.Size, font.Bold);
    PropertyChanged("Font");
    lblTick_.SetAutoSize(false);
    lblTick_.SetHeight(picFill_.Height());
    lblTick_.SetTop(picFill_.Top());
}

void FillBarPicH::TextYesNO(bool show) {
    lblTick_.SetVisible(show);
    TextYesNO_ = show;
    PropertyChanged("TextYesNO");
    lblTick_.ZOrder(0);
    UserControl_Resize();
    Value(Value_);
}

void FillBarPicH::TickAlignment(int32_t alignment) {
    TickAlignment_ = alignment;
    PropertyChanged("TickAlignment");
    AlignTicks();
}

void FillBarPicH::TickColor(OLE_COLOR c) {
    for (int i : LineTick_.Indexes()) LineTick_(i).SetBorderColor(c);
    lblTick_.SetForeColor(c);
    TickColor_ = c;
    PropertyChanged("TickColor");
}

void FillBarPicH::TickFrequency(int16_t frequency) {
    if (TickAlignment_ == 2) return;
    TickFrequency_ = frequency;
    try {
        DrawTicks();
    } catch (const vb::VbError&) {
    }
    PropertyChanged("TickFrequency");
}

void FillBarPicH::HeaderColor(OLE_COLOR c) {
    lblTick_.SetBackColor(c);
    HeaderColor_ = c;
    PropertyChanged("HeaderColor");
}

void FillBarPicH::FillColor(int32_t colour) {
    FillColor_ = colour;
    PropertyChanged("FillColor");
    picFill_.SetPicture(ImageList2(colour + 6));  // raises for an image the list does not hold
}

void FillBarPicH::Picture(const vb::Picture& picture) {
    picFill_.SetStretch(false);
    picFill_.SetPicture(picture);
    Picture_ = picture;
    PropertyChanged("Picture");
    picFill_.SetStretch(true);
    picFill_.SetWidth(SW());
    UserControl_Resize();
    Value(Value_);
}

// ---- layout ----------------------------------------------------------------------------------

void FillBarPicH::SetFillValue(int32_t v) {
    const double sw = SW();
    double length = sw;
    if (BorderStyle_ == 0 || BorderStyle_ == 1) {
        length = sw - 1.1 * LineBorder_(0).BorderWidth();
    } else if (BorderStyle_ == 2) {
        length = sw - 1.1 * PicBorder_(0).Width();
    }
    const int32_t range = Range(Max_, Min_);
    if (range == 0) vb::Raise(vb::DivisionByZero);
    const int64_t offset = int64_t{v} - Min_;
    if (offset < INT32_MIN || offset > INT32_MAX) vb::Raise(vb::Overflow);
    const int32_t fill = Round(length * static_cast<double>(offset) / range);

    Value_ = v;
    PropertyChanged("Value");
    picFill_.SetLeft(fill - sw);
    LblLayer_.SetLeft(fill == 0 ? 0 : picFill_.Width() + fill + 1000);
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

void FillBarPicH::LayoutBar() {
    const double sw = SW();
    const double sh = SH();
    switch (BorderStyle_) {
        case 0:
        case 1: {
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
            Place(picFill_, 0, 140, sw, sh - 2 * PicBorder_(1).Height());
            for (int i : {2, 3, 0, 1}) PicBorder_(i).ZOrder(0);
            break;
        case 3: Place(picFill_, 0, 0, sw, sh); break;
        default: break;
    }
    picFill_.ZOrder(1);
    TickFrequency(TickFrequency_);
    if (LblLayer_.Width() != picFill_.Width()) CheckedWidth(LblLayer_, picFill_.Width() + 10);
    if (LblLayer_.Height() != picFill_.Height()) CheckedHeight(LblLayer_, picFill_.Height());
    LblLayer_.SetLeft(picFill_.Left() - 10);
    LblLayer_.SetTop(picFill_.Top());
    picFill_.ZOrder(1);
    CheckedHeight(lblTick_, picFill_.Height());
    CheckedWidth(lblTick_, TickSpacing_ != 0 ? TickSpacing_ : 0.1 * picFill_.Width());
    lblTick_.SetTop(picFill_.Top());
    Value(Value_);
}

void FillBarPicH::DrawTicks() {
    const double sw = SW();
    double base = 0;
    if (BorderStyle_ == 0 || BorderStyle_ == 1 || BorderStyle_ == 3) {
        base = sw - 2 * LineBorder_(0).BorderWidth();
    } else if (BorderStyle_ == 2) {
        base = sw - 0.3 * PicBorder_(0).Width();
    }
    const int32_t I = Round(base);
    const int32_t M = Round(sw - I);
    if (TickFrequency_ == 0) return;
    const int32_t n = Round(static_cast<double>(Range(Max_, Min_)) / TickFrequency_ - 1);
    if (n + 1 == 0) vb::Raise(vb::DivisionByZero);
    TickSpacing_ = Round(static_cast<double>(I) / (n + 1));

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

void FillBarPicH::AlignTicks() {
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

// ---- surface events --------------------------------------------------------------------------

void FillBarPicH::UserControl_Resize() {
    if (!built_) return;
    try {
        LayoutBar();
    } catch (const vb::VbError&) {
    }
    TickAlignment(TickAlignment_);
}

void FillBarPicH::UserControl_InitProperties() {
    Min(0);
    Max(10);
    Value(1);
    FillColor(3);
    BorderStyle(1);
    BorderColor(0xFF);
    BackColor(AmbientBackColor());
    TextYesNO_ = false;
    TickAlignment(2);
    TickColor(0xFFFFFF);
    TickFrequency(1);
    Picture(picFill_.Picture());
    HeaderColor_ = 0xFF0000;
}

void FillBarPicH::UserControl_ReadProperties(const vb::PropertyBag& PropBag) {
    FillColor(PropBag.Read<int32_t>("FillColor", 0));
    BorderColor(PropBag.Read<OLE_COLOR>("BorderColor", 0));
    BackColor(PropBag.Read<OLE_COLOR>("BackColor", 0));
    Max(PropBag.Read<int32_t>("Max", 10));
    Min(PropBag.Read<int32_t>("Min", 0));
    Value(PropBag.Read<int32_t>("Value", 1));
    TextYesNO(PropBag.Read<bool>("TextYesNO", false));
    TickFrequency(PropBag.Read<int16_t>("TickFrequency", 1));
    TickColor(PropBag.Read<OLE_COLOR>("TickColor", 0xFFFFFF));
    Picture(PropBag.Read<vb::Picture>("Picture", picFill_.Picture()));
    HeaderColor(PropBag.Read<OLE_COLOR>("HeaderColor", 0xFF0000));
    TickAlignment(PropBag.Read<int32_t>("TickAlignment", 2));
    BorderStyle(PropBag.Read<int32_t>("BorderStyle", 0));
    Font(FontFromText(PropBag.Read<std::string>("Font", FontText(Font_)), Font_));
}

void FillBarPicH::UserControl_WriteProperties(vb::PropertyBag& PropBag) {
    PropBag.WriteProperty("Picture", Picture_);
    PropBag.WriteProperty("FillColor", std::int64_t{FillColor_}, std::int64_t{0});
    PropBag.WriteProperty("BorderColor", std::int64_t{BorderColor_}, std::int64_t{0});
    PropBag.WriteProperty("BorderStyle", std::int64_t{BorderStyle_}, std::int64_t{0});
    PropBag.WriteProperty("BackColor", std::int64_t{BackColor_}, std::int64_t{0});
    PropBag.WriteProperty("Max", std::int64_t{Max_}, std::int64_t{10});
    PropBag.WriteProperty("Min", std::int64_t{Min_}, std::int64_t{0});
    PropBag.WriteProperty("Value", std::int64_t{Value_}, std::int64_t{1});
    PropBag.WriteProperty("TextYesNO", TextYesNO_, false);
    PropBag.WriteProperty("TickFrequency", std::int64_t{TickFrequency_}, std::int64_t{1});
    PropBag.WriteProperty("TickColor", std::int64_t{TickColor_}, std::int64_t{0xFFFFFF});
    PropBag.WriteProperty("TickAlignment", std::int64_t{TickAlignment_}, std::int64_t{2});
    PropBag.WriteProperty("HeaderColor", std::int64_t{HeaderColor_}, std::int64_t{0xFF0000});
    PropBag.WriteProperty("Font", FontText(Font_));
}

}  // namespace view
