/*
 * The property's value shows whose window it belongs to: OpeningMark stores the manager's own
 * handle on the manager's window, and OpeningGoesOn accepts a property only when it equals the
 * handle of the window that carries it.
 */
#include "protocol/Opening.h"

#include <utility>

#include "protocol/Names.h"

namespace protocol {

OpeningMark::OpeningMark(vb::HWND manager, std::string name) : manager_(manager), name_(std::move(name)) {
    vb::SetPropA(manager_, name_, manager_);
}

OpeningMark::~OpeningMark() { Remove(); }

void OpeningMark::Remove() {
    // Zeroing the handle here makes a second call do nothing, so the destructor may follow an
    // explicit Remove.
    if (manager_ != 0) vb::RemovePropA(std::exchange(manager_, 0), name_);
}

bool OpeningGoesOn(vb::HWND editor, const std::string& name) {
    if (editor == 0 || vb::FindWindowA(nullptr, name) != editor) return false;
    const vb::HWND manager = vb::FindWindowA(nullptr, kManagerTitle);
    if (manager != 0 && vb::GetPropA(manager, name) == manager) return true;
    return vb::GetPropA(editor, name) == editor;
}

}  // namespace protocol
