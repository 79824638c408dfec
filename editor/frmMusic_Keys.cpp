// The editor window's key handlers, forwarding to the panel MenuBar that owns the shortcut keys.
#include "editor/frmMusic.h"
#include "platform/forms/Keys.h"

namespace editor {

void frmMusic::LoadShortKeys(const std::string& path) {
    MenuBar.LoadShortKeys(path);
}

void frmMusic::Form_KeyUp(int& KeyCode, int Shift) {
    MenuBar.Form_KeyUp(KeyCode, Shift);
}

void frmMusic::RunShortcutAction(int entry) {
    MenuBar.RunShortcutAction(entry);
}

void frmMusic::Command3_Click() {
    Readouts.Command3_Click();
}

}  // namespace editor
