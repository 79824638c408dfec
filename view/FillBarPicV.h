// The vertical picture level bar: a bar that uncovers a stretched picture from its bottom
// upwards (RightToLeft False) or from its top downwards (RightToLeft True) in proportion to Value,
// with the frame, tick lines and value label of LevelBar laid along its height. Its ticks are
// horizontal lines: TickAlignment 0 over the whole width, 1 short at the left, 2 short at the
// right, 3 none. Every routine of this bar skips a failing step and goes on with the next.
#pragma once

#include <cstdint>

#include "view/LevelBar.h"

namespace view {

class FillBarPicV : public LevelBar {
public:
    explicit FillBarPicV(vb::Container& parent);

    // Growing upwards, a value above Max is ignored (not even stored).
    void Value(int32_t v) override;
    using LevelBar::Value;
    // The picture uncovered by the fill.
    using LevelBar::Picture;
    bool RightToLeft() const { return RightToLeft_; }
    void RightToLeft(bool downwards);
    // The surface's mouse pointer; not saved.
    int32_t MousePointer() const { return vb::Control::MousePointer(); }
    void MousePointer(int32_t pointer);
    void TextYesNO(bool show) override;
    using LevelBar::TextYesNO;
    // While TickFrequency is 0 any alignment becomes 3 (no ticks).
    void TickAlignment(int32_t alignment) override;
    using LevelBar::TickAlignment;
    void TickFrequency(int16_t frequency) override;
    using LevelBar::TickFrequency;

protected:
    void PlaceLabelForFont() override;
    void UserControl_Resize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const vb::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(vb::PropertyBag& PropBag) override;
    vb::PropertyValue DefaultOf(std::string_view name) const override;
    vb::PropertyValue SavedValue(std::string_view name) const override;
    void ApplySaved(std::string_view name, const vb::PropertyValue& value) override;

private:
    bool RightToLeft_ = false;
};

}  // namespace view
