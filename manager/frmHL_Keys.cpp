// The manager window's keys: every key released in the window is looked up in the shortcut-key
// table "shortkeysmanager.arr" while the table keys are switched on, and Ctrl+F10 always. The
// column of the first entry with the key and its modifier mask selects the action. The window sees
// the keys before the control with the focus (a scroll bar of the job list), so the table works
// wherever the focus is.
#include "dialogs/ShortKeys.h"
#include "manager/frmHL.h"
#include "platform/shell/Shell.h"

namespace manager {

namespace {

constexpr int kCtrl = 2;
constexpr int kF10 = 121;

}  // namespace

void frmHL::LoadManagerShortKeys(const std::string& folder) {
    dialogs::LoadShortKeyTable((folder.empty() ? vb::App::Path() : folder) + "/shortkeysmanager.arr");
}

void frmHL::Form_KeyUp(int& KeyCode, int Shift) {
    if (ShortKeysActive == 0 && !(KeyCode == kF10 && Shift == kCtrl)) return;
    if (const int entry = dialogs::FindShortKey(KeyCode, Shift); entry != 0) {
        KeyCode = 0;  // the window took the key
        RunManagerShortcut(entry);
    }
}

void frmHL::RunManagerShortcut(int entry) {
    switch (entry) {
        case 1: SetWindowState(vb::vbNormal); break;  // the resize brings the job windows back
        case 2: ImgHide_MouseDown(1, 1, 1.0f, 1.0f); break;
        case 7:
            if (ImgMusic.Enabled()) ImgMusic_MouseDown(1, 1, 1.0f, 1.0f);
            break;
        case 11: ImgHelp_MouseUp(1, 1, 1.0f, 1.0f); break;
        case 14: ShortKeysActive = static_cast<std::int16_t>(~ShortKeysActive); break;
        case 15: ImgSearch_MouseDown(1, 1, 1.0f, 1.0f); break;
        default: break;  // entries without an action
    }
}

}  // namespace manager
