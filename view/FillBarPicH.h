// The picture level bar: a horizontal bar that uncovers a stretched picture from its left end in
// proportion to Value between Min and Max, with an optional frame (sunken or flat lines, or
// picture strips), optional tick lines and an optional value label (the shared parts are
// LevelBar's). It serves as the progress bar that the processing code drives through
// vb::ProgressBar.
#pragma once

#include "view/LevelBar.h"

namespace view {

class FillBarPicH : public LevelBar {
public:
    explicit FillBarPicH(vb::Container& parent);

    // The picture uncovered by the fill.
    using LevelBar::Picture;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const vb::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(vb::PropertyBag& PropBag) override;
};

}  // namespace view
