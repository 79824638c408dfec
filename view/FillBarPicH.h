// The picture level bar: a horizontal bar that uncovers a stretched texture from its left end in
// proportion to Value between Min and Max, with an optional frame (sunken or flat lines, or
// picture strips), optional tick lines and an optional value label. It draws nothing itself:
// every visible effect is a move, resize, show or restack of one of its child elements. It serves
// as the progress bar that the processing code drives through vb::ProgressBar.
//
// Lengths are twips of the control surface (SW x SH); line thicknesses are pixels and enter the
// formulas as plain numbers. Colours are 0xBBGGRR.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/UserControl.h"
#include "platform/runtime/ProgressBar.h"

namespace view {

// The font of the value label.
struct StdFont {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool operator==(const StdFont&) const = default;
};

class FillBarPicH : public vb::UserControl, public vb::ProgressBar {
public:
    explicit FillBarPicH(vb::Container& parent);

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
    void TextYesNO(bool show);
    // 0 ticks over the whole height, 1 short at the top, 2 none, 3 short at the bottom.
    int32_t TickAlignment() const { return TickAlignment_; }
    void TickAlignment(int32_t alignment);
    vb::OLE_COLOR TickColor() const { return TickColor_; }
    void TickColor(vb::OLE_COLOR c);
    // Ignored (not even stored) while TickAlignment is 2.
    int16_t TickFrequency() const { return TickFrequency_; }
    void TickFrequency(int16_t frequency);
    vb::OLE_COLOR HeaderColor() const { return HeaderColor_; }
    void HeaderColor(vb::OLE_COLOR c);
    // Built-in texture 0 blue, 1 grey, 2 green, 3 red, 4 magenta (image FillColor + 6 of the
    // list); a value naming no image is stored, announced, and then raises error 35600.
    int32_t FillColor() const { return FillColor_; }
    void FillColor(int32_t colour);
    const vb::Picture& Picture() const { return Picture_; }
    void Picture(const vb::Picture& picture);

    // Distance in twips between two neighbouring ticks; 0 until ticks were drawn.
    int32_t TickSpacing() const { return TickSpacing_; }

    // The child elements, for the host's tests and for painting.
    const vb::Image& picFill() const { return picFill_; }
    const vb::Label& LblLayer() const { return LblLayer_; }
    const vb::Label& lblTick() const { return lblTick_; }
    const vb::ControlArray<vb::Line>& LineBorder() const { return LineBorder_; }
    const vb::ControlArray<vb::Image>& PicBorder() const { return PicBorder_; }
    const vb::ControlArray<vb::Line>& LineTick() const { return LineTick_; }
    // Image n (1..10) of the texture list.
    const vb::Picture& ImageList2(int index) const;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const vb::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(vb::PropertyBag& PropBag) override;
    void UserControl_Resize() override;

private:
    double SW() const { return WidthTwips(); }
    double SH() const { return HeightTwips(); }
    void SetFillValue(int32_t v);
    void LayoutBar();
    void DrawTicks();
    void AlignTicks();

    vb::Image picFill_;
    vb::Label LblLayer_;
    vb::Label lblTick_;
    vb::ControlArray<vb::Line> LineBorder_;
    vb::ControlArray<vb::Image> PicBorder_;
    vb::ControlArray<vb::Line> LineTick_;
    std::array<vb::Picture, 10> images_;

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

}  // namespace view
