// The menus' rows and submenu markers.
#include "dialogs/MenuLook.h"

namespace dialogs {

namespace {
// Gives a label its place and look as a menu row or a submenu marker. Both use the same font and
// size, and click handlers are left to the menu that owns the label.
constexpr const char* kFont = "DejaVu Sans";
}  // namespace

void StyleMenuRow(vb::Label& row, double left, double top, double width, double height) {
    row.Move(left, top, width, height);
    row.SetBackStyle(0);
    row.SetForeColor(0);
    row.SetFont(kFont, 8);
    row.SetMousePointer(vb::vbCustom);
}

void StyleSubmenuMarker(vb::Label& marker, double left, double top, double width, double height) {
    marker.Move(left, top, width, height);
    marker.SetBackStyle(0);
    marker.SetForeColor(255);  // red
    marker.SetFont(kFont, 8);
    marker.SetCaption("\u25BA");
    marker.SetVisible(false);
}

}  // namespace dialogs
