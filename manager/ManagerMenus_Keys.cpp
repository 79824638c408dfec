// The manager window's keys: every key released in the window is looked up in the shortcut-key
// table "shortkeysmanager.arr" while the table keys are switched on, and Ctrl+F10 always. The
// column of the first entry with the key and its modifier mask selects the action. The window sees
// the keys before the control with the focus (a scroll bar of the job list), so the table works
// wherever the focus is.
#include "dialogs/ShortKeys.h"
#include "manager/ManagerMenus.h"
#include "manager/frmHL.h"
#include "platform/shell/Shell.h"

namespace manager {

void ManagerMenus::LoadManagerShortKeys(const std::string& folder) {
    dialogs::LoadShortKeyTable((folder.empty() ? vb::App::Path() : folder) + "/shortkeysmanager.arr");
}

void ManagerMenus::Form_KeyUp(int& KeyCode, int Shift) {
    if (const int entry = dialogs::ShortcutEntry(KeyCode, Shift, ShortKeysActive); entry != 0) {
        KeyCode = 0;  // the window took the key
        RunManagerShortcut(entry);
    }
}

void ManagerMenus::RunManagerShortcut(int entry) {
    // Entries not listed have no action.
    static constexpr dialogs::ShortcutAction<ManagerMenus> kActions[] = {
        // The resize brings the job windows back.
        {1, "restore the window", [](ManagerMenus& m) { m.window_.SetWindowState(vb::vbNormal); }},
        {2, "hide the window", [](ManagerMenus& m) { m.window_.ImgHide_MouseDown(1, 1, 1.0f, 1.0f); }},
        {7, "the music job list",
         [](ManagerMenus& m) {
             if (m.window_.TopPane.ImgMusic.Enabled()) m.window_.ImgMusic_MouseDown(1, 1, 1.0f, 1.0f);
         }},
        {11, "help", [](ManagerMenus& m) { m.ImgHelp_MouseUp(1, 1, 1.0f, 1.0f); }},
        {14, "switch the shortcut keys", [](ManagerMenus& m) { m.SwitchShortKeys(); }},
        {15, "search", [](ManagerMenus& m) { m.ImgSearch_MouseDown(1, 1, 1.0f, 1.0f); }},
    };
    dialogs::RunShortcut<ManagerMenus>(kActions, entry, *this);
}

}  // namespace manager
