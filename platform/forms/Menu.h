// A popup menu: items with captions and Click handlers, shown at the mouse by Form::PopupMenu.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vb {

struct Menu {
    std::string Caption;
    bool Visible = true;
    bool Enabled = true;
    std::function<void()> Click;
    std::vector<Menu> Items;
};

}  // namespace vb
