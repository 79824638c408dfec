// The manager window's keys: every key released in the window is looked up in the shortcut-key
// table "shortkeysmanager.arr" while the table keys are switched on, and Ctrl+F10 always. The
// column of the first entry with the key and its modifier mask selects the action. The window sees
// the keys before the control with the focus (a scroll bar of the job list), so the table works
// wherever the focus is.
#include "dialogs/ShortKeys.h"
#include "manager/frmHL.h"
#include "platform/shell/Shell.h"

namespace manager {

void frmHL::LoadManagerShortKeys(const std::string& folder) {
    dialogs::LoadShortKeyTable((folder.empty() ? vb::App::Path() : folder) + "/shortkeysmanager.arr");
}

void frmHL::Form_KeyUp(int& KeyCode, int Shift) {
    if (const int entry = dialogs::ShortcutEntry(KeyCode, Shift, ShortKeysActive); entry != 0) {
        KeyCode = 0;  // the window took the key
        RunManagerShortcut(entry);
    }
}

void frmHL::RunManagerShortcut(int entry) {
    // Entries not listed have no action.
    static constexpr dialogs::ShortcutAction<frmHL> kActions[] = {
        // The resize brings the job windows back.
        {1, "restore the window", [](frmHL& f) { f.SetWindowState(vb::vbNormal); }},
        {2, "hide the window", [](frmHL& f) { f.ImgHide_MouseDown(1, 1, 1.0f, 1.0f); }},
        {7, "new music job",
         [](frmHL& f) {
             if (f.TopPane.ImgMusic.Enabled()) f.ImgMusic_MouseDown(1, 1, 1.0f, 1.0f);
         }},
        {11, "help", [](frmHL& f) { f.ImgHelp_MouseUp(1, 1, 1.0f, 1.0f); }},
        {14, "switch the shortcut keys",
         [](frmHL& f) { f.ShortKeysActive = static_cast<std::int16_t>(~f.ShortKeysActive); }},
        {15, "search", [](frmHL& f) { f.ImgSearch_MouseDown(1, 1, 1.0f, 1.0f); }},
    };
    dialogs::RunShortcut<frmHL>(kActions, entry, *this);
}

}  // namespace manager
