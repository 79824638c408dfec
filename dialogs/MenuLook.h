// The look of the self-drawn menus of both programs: a row of a drop-down or submenu frame (black
// text on the frame's picture, a pointing hand) and the red marker beside a row that opens a
// submenu (hidden until its menu shows it).
#pragma once

#include "platform/forms/Controls.h"

namespace dialogs {

void StyleMenuRow(vb::Label& row, double left, double top, double width, double height);
void StyleSubmenuMarker(vb::Label& marker, double left, double top, double width, double height);

}  // namespace dialogs
