// The editor window's keys: the numeric keypad and Enter go to the edit page shown; every other key
// is looked up in the shortcut-key table, while the table keys are switched on, or always for
// Ctrl+F10. The column of the first matching entry selects the action.
#include <cstdint>
#include <utility>

#include "dialogs/ShortKeys.h"
#include "editor/frmMusic.h"
#include "platform/forms/Keys.h"
#include "platform/windows/WindowRegistry.h"

namespace editor {

namespace {

constexpr int kCtrl = 2;
constexpr int kF10 = 121;

}  // namespace

void frmMusic::LoadShortKeys(const std::string& path) { dialogs::LoadShortKeyTable(path + "/shortkeysmusic.arr"); }

void frmMusic::Form_KeyUp(int& KeyCode, int Shift) {
    // While a transform runs the keys refuse, as the function bar does.
    if (Busy()) return;
    // A key the window acts on is not passed on to the control with the focus (a focused button
    // would click on Space as well).
    if (KeyCode >= vb::vbKeyNumpad0 && KeyCode <= vb::vbKeyDivide && Shift == 0) {
        if (ShownPage() != NoPage) RunToneKey(std::exchange(KeyCode, 0));
        return;
    }
    if (KeyCode == vb::vbKeyReturn && Shift == 0) {
        KeyCode = 0;
        RunToneKey(vb::vbKeyReturn);
        return;
    }
    if (ShortKeysActive == 0 && !(KeyCode == kF10 && Shift == kCtrl)) return;
    if (const int entry = dialogs::FindShortKey(KeyCode, Shift); entry != 0) {
        KeyCode = 0;
        RunShortcutAction(entry);
    }
}

void frmMusic::RunShortcutAction(int entry) {
    switch (entry) {
        case 2: ImgExport_Click(); break;
        case 3: ImageOpen_MouseUp(1, 1, 1.0f, 1.0f); break;
        case 4: ImgFunctionUp_MouseUp(UndoButton, 1, 1, 1.0f, 1.0f); break;
        case 6: cmdOctavP_Click(); break;
        case 7: cmdOctavM_Click(); break;
        case 8: cmdTonP_Click(); break;
        case 9: cmdTonM_Click(); break;
        case 10: cmdSegmentP_Click(); break;
        case 11: cmdSegmentM_Click(); break;
        case 12:
            if (LblOriginalFile.Caption().empty()) break;
            if (ImgPlaySource.Visible()) {
                ImgPlaySource_Click();
            } else {
                ImgStopSource_Click();
            }
            break;
        case 13:
        case 14:
        case 15: {
            view::ClsGrafPlay& view = GrafPlay();
            if (view.FileName().empty()) break;
            const double at = view.TimePosition();
            if (entry == 13 && at - 5 > 0) view.CreatNewPosition(at - 5);
            if (entry == 14 && at + 5 < view.MediaTimeLength()) view.CreatNewPosition(at + 5);
            if (entry == 15) view.CreatNewPosition(0);
            break;
        }
        case 19:
            vb::SetWindowPos(hWnd(), onTop_ ? vb::HWND_NOTOPMOST : vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
            onTop_ = !onTop_;
            break;
        case 22: ShortKeysActive = static_cast<std::int16_t>(~ShortKeysActive); break;
        default: break;  // entries without an action
    }
}

void frmMusic::Command3_Click() { RunToneKey(vb::vbKeyReturn); }

}  // namespace editor
