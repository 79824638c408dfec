// The drop-down menus as a user's mouse meets them in either program: a menu head (its picture,
// the menu state it opens and its first row) and whether the menu of a head is shown with the
// given rows where the user can reach them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "dialogs/DropDownMenu.h"
#include "tests/support/UserInput.h"

namespace userinput {

struct MenuHead {
    const char* name;
    vb::Image& picture;
    const char* state;
    const char* firstRow;
};

inline testing::AssertionResult MenuShown(const dialogs::DropDownMenu& menu, const MenuHead& head,
                                          std::initializer_list<const vb::Label*> rows) {
    if (menu.MenuState != head.state) return testing::AssertionFailure() << "menu state " << menu.MenuState;
    if (menu.lblM1.Caption() != head.firstRow) return testing::AssertionFailure() << "rows of another menu";
    for (const vb::Label* row : rows) {
        if (auto r = Reachable(*row); !r) return r << " (row \"" << row->Caption() << "\")";
    }
    return testing::AssertionSuccess();
}

}  // namespace userinput
