// The editor window's menus and keys as one panel: the menu bar (File, Options, Help, Manage) on
// its grey strip with the drop-down frame and the submenu frame, the maker's web-site picture, the
// menu tables, the about box, and the shortcut keys of the table "shortkeysmusic.arr" with their
// switch. It owns these, lays them out and handles their events; the window keeps the handler
// names and forwards to it. What the menus and keys do to the job goes through the window's
// handlers and named calls; the exit picture, which stands on the bar, is the window's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/DropDownMenu.h"
#include "dialogs/FrmAbout.h"
#include "platform/forms/Controls.h"

namespace editor {

class frmMusic;

class MenuBarPanel {
  public:
    // Makes, lays out and wires the bar, its heads and the menu frames in the window (the frames
    // hidden); `exitHead` is the window's exit picture, which stands in front of the bar.
    MenuBarPanel(frmMusic& window, vb::Image& exitHead);

    // 0: table keys work only through Ctrl+F10; -1: every table key works.
    std::int16_t ShortKeysActive = 0;

    // Event handlers of the heads, the rows, the bar and the exit picture.
    void ImgF_MouseDown(int Button, int Shift, float X, float Y);
    void ImgT_MouseDown(int Button, int Shift, float X, float Y);
    void ImgH_MouseDown(int Button, int Shift, float X, float Y);
    void imgM_MouseDown(int Button, int Shift, float X, float Y);
    void ImgF_MouseMove(int Button, int Shift, float X, float Y);
    void ImgT_MouseMove(int Button, int Shift, float X, float Y);
    void ImgH_MouseMove(int Button, int Shift, float X, float Y);
    void imgM_MouseMove(int Button, int Shift, float X, float Y);
    void imgE_MouseDown(int Button, int Shift, float X, float Y);
    void imgE_MouseMove(int Button, int Shift, float X, float Y);
    void lblM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblM3_MouseMove(int Button, int Shift, float X, float Y);
    void lblM4_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM1_MouseMove(int Button, int Shift, float X, float Y);
    void lblMM2_MouseMove(int Button, int Shift, float X, float Y);
    void lblM1_Click();
    void lblM2_Click();
    void lblM3_Click();
    void lblM4_Click();
    void lblMM1_Click();
    void lblMM2_Click();
    void LblDirect_Click(int Index);
    void lblMBack_Click();
    void ImgTalmor_Click();
    void ResetMenuColors();
    void HighlightMenuItem(vb::Label& label);
    void CloseMenus();
    // Closes the menus when one is open (the pointer moved onto a control that closes them).
    void CloseOpenMenus();
    // The pointer left the controls for the window's background: menus closed, the function bar's
    // hover frame hidden.
    void PointerOnBackground();
    void ChooseFolder(const std::string& title);

    // Shortcut keys.
    void LoadShortKeys(const std::string& path);
    void Form_KeyUp(int& KeyCode, int Shift);
    void RunShortcutAction(int entry);
    bool KeptOnTop() const { return onTop_; }

    // The about box, made on first use (shown without waiting).
    dialogs::FrmAbout& AboutBox();
    // The four heads, which refuse the pointer with the window's other commands while a run goes on.
    std::array<vb::Image*, 4> Heads() { return {&ImgF, &ImgT, &ImgH, &imgM}; }

    // Controls. Created in this order, which is their stacking order: the bar, the heads, the web-site
    // picture, then the drop-down menu of four rows and its submenu of two, whose controls and menu
    // states carry their own names (Menu.lblM1, Menu.MenuState).
    vb::Label lblMBack;
    vb::Image imgM;
    vb::Image ImgF;
    vb::Image ImgT;
    vb::Image ImgH;
    vb::Image ImgTalmor;
    dialogs::DropDownMenu Menu;

  private:
    void Design();
    void Wire();
    // The open step of a head: its letter, rows, frame height and markers.
    void OpenMenu(char letter);
    // The pointer moving onto a head opens its menu unless that menu was the last opened.
    void HoverOpen(char letter);
    // A click on the bar: where it falls on the head of the menu that the pointer has just opened
    // on its way to that head, it is the user's click on the head and the menu stays open;
    // anywhere else it closes the menus.
    void MenuBarClicked();
    // The head of the menu `letter`, null for none.
    vb::Image* HeadOf(const std::string& letter);
    // The window's menus as tables of rows.
    void DefineMenus();
    dialogs::MenuTable FileMenu();
    dialogs::MenuTable OptionsMenu();
    dialogs::MenuTable HelpMenu();
    dialogs::MenuTable ManageMenu();
    dialogs::MenuTable LocationSubmenu();
    dialogs::MenuTable ShortcutSubmenu();
    // Opens the submenu `letter` beside FraM1's row `rowTop`, `left` twips from FraM1's left edge.
    void ShowSubMenu(const std::string& letter, double rowTop, double rowHeight, double left);
    // Options' "Shortcut's keys" and File's "File's location settings" open their submenus;
    // Options' "Show all messages" sets back the do-not-show keys.
    void OpenShortcutSubmenu();
    void OpenLocationSubmenu();
    void ShowAllMessages();
    // The shortcut actions "keep on top or not" and "switch the shortcut keys" (the latter also
    // Options' submenu row).
    void SwitchOnTop();
    void SwitchShortKeys();

    frmMusic& window_;
    vb::Image& imgE_;
    bool pressOnOpenHead_ = false;
    bool onTop_ = false;
    std::unique_ptr<dialogs::FrmAbout> aboutBox_;
};

}  // namespace editor
