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

// Entries 13, 14 and 15: the play position 5 seconds back, 5 seconds on, or to the start.
void MovePlayPosition(view::ClsGrafPlay& view, int entry) {
    if (view.FileName().empty()) return;
    const double at = view.TimePosition();
    if (entry == 13 && at - 5 > 0) view.CreatNewPosition(at - 5);
    if (entry == 14 && at + 5 < view.MediaTimeLength()) view.CreatNewPosition(at + 5);
    if (entry == 15) view.CreatNewPosition(0);
}

}  // namespace

void frmMusic::LoadShortKeys(const std::string& path) { dialogs::LoadShortKeyTable(path + "/shortkeysmusic.arr"); }

void frmMusic::Form_KeyUp(int& KeyCode, int Shift) {
    // While a transform runs the keys refuse, as the function bar does.
    if (Busy()) return;
    // A key the window acts on is not passed on to the control with the focus (a focused button
    // would click on Space as well).
    if (KeyCode >= vb::vbKeyNumpad0 && KeyCode <= vb::vbKeyDivide && Shift == 0) {
        if (Pages.ShownPage() != NoPage) RunToneKey(std::exchange(KeyCode, 0));
        return;
    }
    if (KeyCode == vb::vbKeyReturn && Shift == 0) {
        KeyCode = 0;
        RunToneKey(vb::vbKeyReturn);
        return;
    }
    if (const int entry = dialogs::ShortcutEntry(KeyCode, Shift, ShortKeysActive); entry != 0) {
        KeyCode = 0;
        RunShortcutAction(entry);
    }
}

void frmMusic::RunShortcutAction(int entry) {
    // Entries not listed have no action.
    static constexpr dialogs::ShortcutAction<frmMusic> kActions[] = {
        {2, "export the kept result", [](frmMusic& f) { f.ImgExport_Click(); }},
        {3, "open a segment", [](frmMusic& f) { f.ImageOpen_MouseUp(1, 1, 1.0f, 1.0f); }},
        {4, "undo", [](frmMusic& f) { f.ImgFunctionUp_MouseUp(UndoButton, 1, 1, 1.0f, 1.0f); }},
        {6, "an octave up", [](frmMusic& f) { f.cmdOctavP_Click(); }},
        {7, "an octave down", [](frmMusic& f) { f.cmdOctavM_Click(); }},
        {8, "a tone up", [](frmMusic& f) { f.cmdTonP_Click(); }},
        {9, "a tone down", [](frmMusic& f) { f.cmdTonM_Click(); }},
        {10, "a fine step up", [](frmMusic& f) { f.cmdSegmentP_Click(); }},
        {11, "a fine step down", [](frmMusic& f) { f.cmdSegmentM_Click(); }},
        {12, "play or stop the segment",
         [](frmMusic& f) {
             if (f.Rows.LblOriginalFile.Caption().empty()) return;
             if (f.Playback.ImgPlaySource.Visible()) {
                 f.ImgPlaySource_Click();
             } else {
                 f.ImgStopSource_Click();
             }
         }},
        {13, "5 seconds back", [](frmMusic& f) { MovePlayPosition(f.GrafPlay(), 13); }},
        {14, "5 seconds on", [](frmMusic& f) { MovePlayPosition(f.GrafPlay(), 14); }},
        {15, "back to the start", [](frmMusic& f) { MovePlayPosition(f.GrafPlay(), 15); }},
        {19, "keep on top or not",
         [](frmMusic& f) {
             vb::SetWindowPos(f.hWnd(), f.onTop_ ? vb::HWND_NOTOPMOST : vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
             f.onTop_ = !f.onTop_;
         }},
        {22, "switch the shortcut keys",
         [](frmMusic& f) { f.ShortKeysActive = static_cast<std::int16_t>(~f.ShortKeysActive); }},
    };
    dialogs::RunShortcut<frmMusic>(kActions, entry, *this);
}

void frmMusic::Command3_Click() { RunToneKey(vb::vbKeyReturn); }

}  // namespace editor
