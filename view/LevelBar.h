// What the three level bars share: the properties Value, Min, Max, BackColor, BorderStyle,
// BorderColor, Font, TextYesNO, TickAlignment, TickColor, TickFrequency, HeaderColor and
// FillColor with the setters that are the same in every bar, the child elements they are built
// from (the fill picture, the cover, the value label, the frame lines and strips, the tick lines,
// the texture list), and the horizontal bars' layout, fill and tick routines. A bar draws nothing
// itself: every visible effect is a move, resize, show or restack of one of its child elements.
//
// Lengths are twips of the control surface (SW x SH); line thicknesses are pixels and enter the
// formulas as plain numbers. Colours are 0xBBGGRR.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UserControl.h"
#include "platform/runtime/ProgressBar.h"
#include "platform/runtime/VbError.h"

namespace view {

// The font of the value label.
struct StdFont {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool operator==(const StdFont&) const = default;
};

// A font as one saved text, and back (the fallback when the text is not one).
std::string FontText(const StdFont& f);
StdFont FontFromText(const std::string& text, const StdFont& fallback);

class LevelBar : public vb::UserControl, public vb::ProgressBar {
public:
    // Moves the fill to the value (no clamping); stores and announces it even when the display
    // cannot follow (Max = Min, an overflowing range).
    int32_t Value() const override { return Value_; }
    void Value(int32_t v) override;
    int32_t Min() const override { return Min_; }
    void Min(int32_t v) override;
    // Also shows the new maximum in the value label; the fill is not redrawn.
    int32_t Max() const override { return Max_; }
    void Max(int32_t v) override;
    vb::OLE_COLOR BackColor() const { return BackColor_; }
    void BackColor(vb::OLE_COLOR c);
    // 0 sunken line frame, 1 flat line frame in BorderColor, 2 picture frame, 3 none.
    int32_t BorderStyle() const { return BorderStyle_; }
    void BorderStyle(int32_t style);
    vb::OLE_COLOR BorderColor() const { return BorderColor_; }
    void BorderColor(vb::OLE_COLOR c);
    const StdFont& Font() const { return Font_; }
    void Font(const StdFont& font);
    bool TextYesNO() const { return TextYesNO_; }
    virtual void TextYesNO(bool show);
    // Horizontal bars: 0 ticks over the whole height, 1 short at the top, 2 none, 3 short at the
    // bottom.
    int32_t TickAlignment() const { return TickAlignment_; }
    virtual void TickAlignment(int32_t alignment);
    vb::OLE_COLOR TickColor() const { return TickColor_; }
    void TickColor(vb::OLE_COLOR c);
    // Horizontal bars ignore it (do not even store it) while TickAlignment is 2.
    int16_t TickFrequency() const { return TickFrequency_; }
    virtual void TickFrequency(int16_t frequency);
    vb::OLE_COLOR HeaderColor() const { return HeaderColor_; }
    void HeaderColor(vb::OLE_COLOR c);
    // Built-in texture 0 blue, 1 grey, 2 green, 3 red, 4 magenta; a value naming no image of the
    // bar's list is stored, announced, and then raises error 35600.
    int32_t FillColor() const { return FillColor_; }
    void FillColor(int32_t colour);

    // Distance in twips between two neighbouring ticks; 0 until ticks were laid out.
    int32_t TickSpacing() const { return TickSpacing_; }

    // The child elements, for the host's tests and for painting.
    const vb::Image& picFill() const { return picFill_; }
    const vb::Label& LblLayer() const { return LblLayer_; }
    const vb::Label& lblTick() const { return lblTick_; }
    const vb::ControlArray<vb::Line>& LineBorder() const { return LineBorder_; }
    const vb::ControlArray<vb::Image>& PicBorder() const { return PicBorder_; }
    const vb::ControlArray<vb::Line>& LineTick() const { return LineTick_; }
    // Image n of the bar's texture list, from 1.
    const vb::Picture& ImageList2(int index) const;

protected:
    // What differs between the bars without changing a routine: the pictures of the texture
    // list (numbers of the full set of ten, of which 1 to 5 are vertical and 6 to 10 horizontal),
    // the list image a FillColor of 0 shows, the frame strips' picture and the sunken frame's line
    // colours (by element number).
    struct Look {
        std::vector<int> images;
        int firstFillImage;
        int stripImage;
        std::array<vb::OLE_COLOR, 4> sunken;
    };
    LevelBar(vb::Container& parent, const Look& look);

    double SW() const { return WidthTwips(); }
    double SH() const { return HeightTwips(); }
    // Max - Min as a 32-bit number; error 6 when it does not fit.
    static int32_t Range(int32_t max, int32_t min);
    // The fill's extent for the value v over a usable length: length x (v - Min) / (Max - Min),
    // rounded; raises for Max = Min and for a range that does not fit.
    int32_t FillExtent(int32_t v, double length) const;

    // The saved design data: the properties read or written in the order the bar lists them. A
    // value equal to its default is not written; a name that is not saved reads as its default
    // (the picture and the font: what the bar shows at that moment).
    void ReadProperties(const vb::PropertyBag& PropBag, std::initializer_list<std::string_view> order);
    void WriteProperties(vb::PropertyBag& PropBag, std::initializer_list<std::string_view> order) const;
    // The default, the current value and the setter of a saved property by its name; the bars
    // add their own properties and change defaults.
    virtual vb::PropertyValue DefaultOf(std::string_view name) const;
    virtual vb::PropertyValue SavedValue(std::string_view name) const;
    virtual void ApplySaved(std::string_view name, const vb::PropertyValue& value);
    // A saved number, boolean or text as a whole number (0 when it is none).
    static int64_t Number(const vb::PropertyValue& value);

    // The picture property of the bars that have one.
    const vb::Picture& Picture() const { return Picture_; }
    void Picture(const vb::Picture& picture);

    // The horizontal bars' routines; a failing step ends the routine.
    virtual void SetFillValue(int32_t v);
    void LayoutBar();
    // Between placing the frame and laying out the ticks: the fill as the bar shows it.
    virtual void ShapeFill() {}
    void DrawTicks();
    void AlignTicks();
    // After a font change the label takes the fill's height and top.
    virtual void PlaceLabelForFont();
    void UserControl_Resize() override;

    vb::Image picFill_;
    vb::Label LblLayer_;
    vb::Label lblTick_;
    vb::ControlArray<vb::Line> LineBorder_;
    vb::ControlArray<vb::Image> PicBorder_;
    vb::ControlArray<vb::Line> LineTick_;
    std::vector<vb::Picture> images_;
    Look look_;
    // The horizontal bar with a cover over its empty part (the picture bar).
    bool hasCover_ = true;

    int32_t Value_ = 0;
    int32_t Min_ = 0;
    int32_t Max_ = 0;
    vb::OLE_COLOR BackColor_ = 0;
    int32_t BorderStyle_ = 0;
    vb::OLE_COLOR BorderColor_ = 0;
    StdFont Font_;
    bool TextYesNO_ = false;
    int32_t TickAlignment_ = 0;
    vb::OLE_COLOR TickColor_ = 0;
    int16_t TickFrequency_ = 0;
    vb::OLE_COLOR HeaderColor_ = 0;
    int32_t FillColor_ = 0;
    vb::Picture Picture_;
    int32_t TickSpacing_ = 0;
    bool built_ = false;
};

// Helpers of the bars' routines. The platform refuses negative sizes (error 380).
namespace levelbar {
int32_t Round(double x);
void Place(vb::Control& c, double left, double top, double width, double height);
void CheckedWidth(vb::Control& c, double width);
void CheckedHeight(vb::Control& c, double height);
// Runs one step of a routine whose failing steps are skipped.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const vb::VbError&) {
    }
}
}  // namespace levelbar

}  // namespace view
