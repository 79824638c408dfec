// The textured level bar: a horizontal bar that fills with the texture chosen by FillColor, or
// shows the value as a block of that texture riding at the value's position (FillStyle 1). It has
// no picture of its own and no cover; its surface can be transparent (BackStyle 0). The frame,
// ticks and label are LevelBar's.
#pragma once

#include <cstdint>

#include "view/LevelBar.h"

namespace view {

class FillBarH : public LevelBar {
public:
    explicit FillBarH(vb::Container& parent);

    // 0 transparent, 1 opaque surface.
    int32_t BackStyle() const { return BackStyle_; }
    void BackStyle(int32_t style);
    // 0 the texture slides in as a fill, 1 a block rides at the value. Kept as a number from 0 to
    // 255; any other value raises error 6 (overflow) and changes nothing.
    int32_t FillStyle() const { return FillStyle_; }
    void FillStyle(int32_t style);
    // Shows or hides the value label without redrawing the bar.
    void TextYesNO(bool show) override;
    using LevelBar::TextYesNO;

protected:
    void SetFillValue(int32_t v) override;
    void ShapeFill() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const vb::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(vb::PropertyBag& PropBag) override;
    vb::PropertyValue SavedValue(std::string_view name) const override;
    void ApplySaved(std::string_view name, const vb::PropertyValue& value) override;

private:
    int32_t BackStyle_ = 0;
    std::uint8_t FillStyle_ = 0;
};

}  // namespace view
