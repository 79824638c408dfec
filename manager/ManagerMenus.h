// The manager window's menus and keys as one page: the drop-down menu with its submenu, the
// panels' popup, the about box and the shortcut-key viewer, the switch of the table keys and the
// keep-on-top flag, the menus' tables and every handler of the menus, the launchers and the keys.
// The heads it opens from (SET and SEARCH in the top panel, OPTIONS and HELP in the bottom panel)
// stay controls of their panels; the page wires them. It reaches the window through its panels and
// a few named calls: the outlines (ApplyBaseRegion, ApplyRegionWith...), the panel backgrounds'
// moves that close the menus, the hide and music-list handlers of the keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/DropDownMenu.h"
#include "dialogs/FrmAbout.h"
#include "dialogs/FrmWizard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Menu.h"

namespace manager {

class frmHL;

class ManagerMenus {
public:
    // Makes the frames (hidden) on the window; Design lays them out and wires the heads.
    explicit ManagerMenus(frmHL& window);

    // Places and paints the frames, gives the menus' tables, wires the rows, the heads, the labels
    // behind them and the popup, and lets the window see the keys first.
    void Design();
    // No menu open, the table keys off: the state of a window that has just loaded.
    void Reset();
    // Moves both frames out of the window, where they stay until a menu opens again.
    void MoveFramesOutside();

    // Event handlers: SET opens the Settings menu, OPTIONS the Options menu with its submenu; HELP,
    // SEARCH and the popup's About start their programs or windows.
    void ImgSet_MouseDown(int Button, int Shift, float X, float Y);
    void ImgSet_MouseMove(int Button, int Shift, float X, float Y);
    void ImgOptions_MouseDown(int Button, int Shift, float X, float Y);
    void ImgOptions_MouseMove(int Button, int Shift, float X, float Y);
    void lblM1_Click();
    void lblM2_Click();
    void lblM3_Click();
    void lblM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblM3_MouseMove(int Button, int Shift, float X, float Y);
    void LblDirect_Click(int Index);
    void LblDirect_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lblMM1_Click();
    void lblMM2_Click();
    void lblMM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM3_MouseMove(int Button, int Shift, float X, float Y);
    void LblSet_Click();
    void LblSearch_Click();
    void LblOption_Click(int Index);
    void lblHelp_Click();
    void ImgHelp_MouseDown(int Button, int Shift, float X, float Y);
    void ImgHelp_MouseUp(int Button, int Shift, float X, float Y);
    void ImgSearch_MouseDown(int Button, int Shift, float X, float Y);
    void MnuAbout_Click();
    void HighlightManagerMenuItem(vb::Label& item);
    void ResetManagerMenuColors();
    void CloseManagerMenus();
    // The windows the menus show (made on first use).
    dialogs::FrmAbout& AboutBox();
    dialogs::FrmWizard& Wizard();

    // Shortcut keys: the table "shortkeysmanager.arr" of a folder (the program folder when none is
    // given), the key test and the actions by entry number.
    void LoadManagerShortKeys(const std::string& folder = {});
    void Form_KeyUp(int& KeyCode, int Shift);
    void RunManagerShortcut(int entry);

    // The table keys' switch (0 or -1) and whether the window is kept on top.
    std::int16_t ShortKeysActive = 0;
    bool OnTop = false;

    // The drop-down menu (three reachable rows of six, a submenu marker) and its submenu (two
    // reachable rows of three); its controls and the menu states carry their own names
    // (Menu.lblM1, Menu.MenuState).
    dialogs::DropDownMenu Menu;
    // The rows below the three that the menus' frames show.
    vb::Label& lblM5 = Menu.Row(4);
    vb::Label& lblM6 = Menu.Row(5);
    vb::Label& lblMM3 = Menu.SubRow(2);
    // The popup of the panel backgrounds' right button: "About".
    vb::Menu MnuEdit;
    // Two pictures that lie right of every panel, outside the window's outline; they do nothing.
    vb::Image ImgView;
    vb::Image ImgImt;

private:
    // The menus as tables of rows.
    void DefineMenus();
    void WireHeads();
    // The open step both menus share: FraM1 at `top` with its picture `pictureHeight` twips high,
    // the menu's rows, the exit picture shown.
    void OpenManagerMenu(const char* letter, double top, double pictureHeight);
    void OpenShortcutSubmenu();
    void ShowPrinterDialog();
    void ToggleOnTop();
    // The table keys' switch turned over, and shown in the submenu.
    void SwitchShortKeys();
    void ShowShortKeysSwitch();
    // Starts one of the desktop's programs named by a setting (sound settings, diagnostics, file
    // search) with no arguments.
    static void StartSystemProgram(const char* key, const char* fallback, const std::string& folder, int showCmd);

    frmHL& window_;
    std::unique_ptr<dialogs::FrmAbout> aboutBox_;
    std::unique_ptr<dialogs::FrmWizard> wizard_;
};

}  // namespace manager
