// The manager window's menus and launchers. The window has no menu bar: SET in the top panel
// opens the Settings menu and OPTIONS in the bottom panel the Options menu, drawn as rows of
// labels in one drop-down frame, with a submenu frame beside the Options menu's first row. A menu
// opens as soon as the pointer is over its picture; rows light up red under the pointer. HELP
// starts the help program, SEARCH the desktop's file search, and the panels' popup offers About.
//
// The desktop's sound settings, its diagnostics and its file search are programs named by
// settings (application "Talmor", section "Programs"), so that a user can choose them. Every
// launch goes through the shell layer, which starts the program itself with no arguments and
// never through a command interpreter.
#include "manager/ManagerMenus.h"

#include "dialogs/Layout.h"
#include "dialogs/ShortKeys.h"
#include "manager/frmHL.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "protocol/Names.h"

namespace manager {

namespace {

// The drop-down frame: six rows of which the menus' 60 pixels show three; the submenu frame: three
// rows of which its 40 pixels show two.
const dialogs::MenuLook kMenuLook{{347, 4, 163, 119, 2445, 1785, 163, 119},
                                  {182, 4, 162, 103, 2430, 1545, 162, 103},
                                  {{60, 45, 2340, 270},
                                   {60, 330, 2340, 270},
                                   {60, 615, 2340, 270},
                                   {60, 900, 2340, 270},
                                   {60, 1185, 2340, 270},
                                   {60, 1470, 2340, 270}},
                                  {{15, 30, 2400, 270}, {15, 315, 2400, 270}, {15, 570, 2400, 270}},
                                  240};
// The menus' frames: both menus open 12 pixels in, 60 pixels high; the submenu beside the
// Options menu, 40 pixels high, sticks out of the strip.
constexpr double kMenuLeft = 12, kMenuHeight = 60, kSettingsTop = 34, kOptionsTop = 425;
constexpr double kSubLeft = 175, kSubTop = 440, kSubHeight = 40;
constexpr const char* kProgramsSection = "Programs";

}  // namespace

ManagerMenus::ManagerMenus(frmHL& window) : Menu(window, 6, 3), ImgView(window), ImgImt(window), window_(window) {}

// --- Design --------------------------------------------------------------------------------------

void ManagerMenus::Design() {
    using dialogs::Forward;
    Menu.Design(kMenuLook,
                {{Forward(*this, &ManagerMenus::lblM1_Click), Forward(*this, &ManagerMenus::lblM2_Click),
                  Forward(*this, &ManagerMenus::lblM3_Click)},
                 {Forward(*this, &ManagerMenus::lblMM1_Click), Forward(*this, &ManagerMenus::lblMM2_Click)},
                 {Forward(*this, &ManagerMenus::lblM1_MouseMove), Forward(*this, &ManagerMenus::lblM2_MouseMove),
                  Forward(*this, &ManagerMenus::lblM3_MouseMove)},
                 {Forward(*this, &ManagerMenus::lblMM1_MouseMove), Forward(*this, &ManagerMenus::lblMM2_MouseMove),
                  Forward(*this, &ManagerMenus::lblMM3_MouseMove)},
                 [this](int i) { LblDirect_Click(i); },
                 [this](int i, int b, int s, float x, float y) { LblDirect_MouseMove(i, b, s, x, y); }});
    DefineMenus();

    const dialogs::LayoutRow outside[] = {
        {.control = ImgView, .place = {{504, 0, 10, 10}}},
        {.control = ImgImt, .place = {{506, 0, 10, 10}}},
    };
    dialogs::ApplyLayout(outside);

    MnuEdit.Caption = "Edit";
    MnuEdit.Visible = false;
    MnuEdit.Items.push_back(vb::Menu{"About", true, true, [this] { MnuAbout_Click(); }, {}});

    WireHeads();
    window_.KeyPreview = true;
}

void ManagerMenus::WireHeads() {
    using dialogs::Forward;
    TopPanel& top = window_.TopPane;
    BottomPanel& bottom = window_.BottomPane;
    top.ImgSet.MouseDown = Forward(*this, &ManagerMenus::ImgSet_MouseDown);
    top.ImgSet.MouseMove = Forward(*this, &ManagerMenus::ImgSet_MouseMove);
    bottom.ImgOptions.MouseDown = Forward(*this, &ManagerMenus::ImgOptions_MouseDown);
    bottom.ImgOptions.MouseMove = Forward(*this, &ManagerMenus::ImgOptions_MouseMove);
    bottom.ImgHelp.MouseDown = Forward(*this, &ManagerMenus::ImgHelp_MouseDown);
    bottom.ImgHelp.MouseUp = Forward(*this, &ManagerMenus::ImgHelp_MouseUp);
    top.ImgSearch.MouseDown = Forward(*this, &ManagerMenus::ImgSearch_MouseDown);
    top.LblSet.Click = Forward(*this, &ManagerMenus::LblSet_Click);
    top.LblSearch.Click = Forward(*this, &ManagerMenus::LblSearch_Click);
    bottom.LblOption.Click = [this](int i) { LblOption_Click(i); };
    bottom.lblHelp.Click = Forward(*this, &ManagerMenus::lblHelp_Click);
}

// The Settings menu ("S") starts the desktop's tools; the Options menu ("O") opens the shortcut-key
// submenu ("OO") from its first row, by a click or by the pointer.
void ManagerMenus::DefineMenus() {
    using dialogs::MenuRow;
    Menu.SetMenus(
        {{"S",
          {MenuRow{" Sound system settings ", dialogs::RowOpens::Enabled,
                   [this] {
                       window_.ApplyRegionWithMenu();
                       StartSystemProgram("SoundSettings", "pavucontrol", "/", 1);
                       Menu.SubMenuState = "SS";
                   },
                   [this] {
                       Menu.RestMarkers({3}, true);
                       window_.ApplyRegionWithMenu();
                   }},
           MenuRow{" Printer options ", dialogs::RowOpens::Enabled, [this] { ShowPrinterDialog(); },
                   [this] {
                       window_.ApplyRegionWithMenu();
                       Menu.FraM1.SetVisible(true);
                   }},
           MenuRow{" Directx settings", dialogs::RowOpens::Enabled,
                   [] { StartSystemProgram("Diagnostics", "hardinfo", "", 8); }}},
          {}},
         {"O",
          {MenuRow{" Shortcut's keys", dialogs::RowOpens::Enabled, [this] { OpenShortcutSubmenu(); },
                   [this] { lblM1_Click(); }},
           MenuRow{" Show manager on top", dialogs::RowOpens::Enabled, [this] { ToggleOnTop(); },
                   [this] {
                       Menu.RestMarkers({3}, false);
                       Menu.FraM2.SetVisible(false);
                       window_.ApplyBaseRegion();
                   }},
           MenuRow{" About", dialogs::RowOpens::Enabled, [this] { MnuAbout_Click(); }}},
          {3}}},
        {{"OO",
          {MenuRow{nullptr, dialogs::RowOpens::Enabled,
                   [this] {
                       SwitchShortKeys();
                       ShowShortKeysSwitch();
                   }},
           MenuRow{"   Activate wizard", dialogs::RowOpens::Enabled, [this] { Wizard().Show(); }}},
          {}}});
}

void ManagerMenus::Reset() {
    Menu.MenuState.clear();
    Menu.SubMenuState.clear();
    ShortKeysActive = 0;
}

void ManagerMenus::MoveFramesOutside() {
    for (vb::Frame* frame : {&Menu.FraM1, &Menu.FraM2}) frame->Move(9000, 0);
}

// --- Helpers -------------------------------------------------------------------------------------

void ManagerMenus::ResetManagerMenuColors() {
    Menu.ResetColors();
}

void ManagerMenus::HighlightManagerMenuItem(vb::Label& item) {
    Menu.Highlight(item);
}

void ManagerMenus::CloseManagerMenus() {
    Menu.NoteOpenedUnderPointer(false);
    Menu.HideFrames();
    for (vb::Image* picture : {&ImgView, &window_.TopPane.ImgSet, &window_.BottomPane.ImgOptions}) {
        picture->SetVisible(true);
    }
}

dialogs::FrmAbout& ManagerMenus::AboutBox() {
    if (!aboutBox_) aboutBox_ = std::make_unique<dialogs::FrmAbout>(dialogs::AboutBuild::Manager);
    return *aboutBox_;
}

dialogs::FrmWizard& ManagerMenus::Wizard() {
    if (!wizard_) wizard_ = std::make_unique<dialogs::FrmWizard>(dialogs::WizardBuild::Manager);
    return *wizard_;
}

void ManagerMenus::StartSystemProgram(const char* key, const char* fallback, const std::string& folder,
                                      int showCmd) {
    std::string program = fallback;
    try {
        program = vb::GetSetting(protocol::kSettingsApp, kProgramsSection, key, fallback);
    } catch (const vb::VbError&) {
        // An unreadable store leaves the program the manager knows.
    }
    if (program.empty()) return;
    // The result is not examined: a missing program gives no message.
    vb::ShellExecuteA(vb::GetDesktopWindow(), "Open", program, "", folder, showCmd);
}

// --- Opening -------------------------------------------------------------------------------------

void ManagerMenus::OpenManagerMenu(const char* letter, double top, double pictureHeight) {
    Menu.NoteOpenedUnderPointer(false);
    window_.StatusPane.StatusPanelOut = false;
    Menu.FraM1.Move(kMenuLeft, top, Menu.FraM1.Width(), kMenuHeight);
    Menu.ImgFra.Move(0, 0, Menu.ImgFra.Width(), pictureHeight);
    Menu.Open(letter);
    window_.TopPane.ImgExit.SetVisible(true);
}

void ManagerMenus::ImgSet_MouseDown(int, int, float, float) {
    OpenManagerMenu("S", kSettingsTop, 1170);
    window_.BottomPane.ImgOptions.SetVisible(true);
    window_.TopPane.ImgSet.SetVisible(false);
    window_.ApplyRegionWithMenu();
}

void ManagerMenus::ImgSet_MouseMove(int Button, int Shift, float X, float Y) {
    if (Menu.MenuState == "S") return;
    ImgSet_MouseDown(Button, Shift, X, Y);
    Menu.NoteOpenedUnderPointer(true);
}

void ManagerMenus::ImgOptions_MouseDown(int, int, float, float) {
    OpenManagerMenu("O", kOptionsTop, 900);
    BottomPanel& bottom = window_.BottomPane;
    bottom.ImgOptions.SetVisible(false);
    for (int i : {0, 1}) bottom.LblOption(i).SetVisible(true);  // they show in the picture's place
    window_.TopPane.ImgSet.SetVisible(true);
    window_.ApplyBaseRegion();
}

void ManagerMenus::ImgOptions_MouseMove(int Button, int Shift, float X, float Y) {
    if (Menu.MenuState == "O") return;
    ImgOptions_MouseDown(Button, Shift, X, Y);
    Menu.NoteOpenedUnderPointer(true);
}

// The Options menu's first row opens the submenu beside it, out of the strip.
void ManagerMenus::OpenShortcutSubmenu() {
    Menu.LblDirect(3).SetLeft(dialogs::DropDownMenu::kMarkerOpen);
    ShowShortKeysSwitch();
    Menu.FraM2.Move(kSubLeft, kSubTop, Menu.FraM2.Width(), kSubHeight);
    Menu.ImgFra2.SetHeight(604);
    Menu.OpenSubmenu("OO");
    window_.ApplyRegionWithOptionsSubmenu();
}

// --- Rows ----------------------------------------------------------------------------------------

void ManagerMenus::lblM1_Click() {
    Menu.RunRow(0);
}

void ManagerMenus::lblM2_Click() {
    Menu.FraM2.SetVisible(false);
    Menu.RestMarkers({2, 3}, false);
    Menu.ResetColors();
    Menu.RunRow(1);
}

void ManagerMenus::lblM3_Click() {
    Menu.FraM2.SetVisible(false);
    Menu.ResetColors();
    Menu.RunRow(2);
}

void ManagerMenus::lblMM1_Click() {
    Menu.ResetColors();
    Menu.RunSubRow(0);
}

void ManagerMenus::lblMM2_Click() {
    Menu.ResetColors();
    Menu.RunSubRow(1);
}

void ManagerMenus::SwitchShortKeys() {
    ShortKeysActive = dialogs::SwitchedShortKeys(ShortKeysActive);
}

// The submenu's first row offers the switch's other state.
void ManagerMenus::ShowShortKeysSwitch() {
    Menu.lblMM1.SetCaption(dialogs::ShortKeysSwitchCaption(ShortKeysActive));
}

void ManagerMenus::ShowPrinterDialog() {
    // Cancel, like any failure of the dialog, is passed over.
    try {
        window_.CDialog.CancelError = true;
        window_.CDialog.ShowPrinter();
    } catch (const vb::VbError&) {
    }
}

void ManagerMenus::ToggleOnTop() {
    window_.ApplyRegionWithMenu();
    vb::SetWindowPos(window_.hWnd(), OnTop ? vb::HWND_NOTOPMOST : vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    OnTop = !OnTop;
}

// --- Hover ---------------------------------------------------------------------------------------

// Each row handler notes that the pointer has left the menu's picture.
void ManagerMenus::lblM1_MouseMove(int, int, float, float) {
    Menu.NoteOpenedUnderPointer(false);
    if (!Menu.FraM2.Visible()) Menu.HoverRow(0);
    Menu.LightUp(Menu.lblM1);
}

void ManagerMenus::lblM2_MouseMove(int, int, float, float) {
    Menu.NoteOpenedUnderPointer(false);
    Menu.LightUp(Menu.lblM2);
    Menu.FraM2.SetVisible(false);
    Menu.HoverRow(1);
}

void ManagerMenus::lblM3_MouseMove(int, int, float, float) {
    Menu.NoteOpenedUnderPointer(false);
    window_.ApplyRegionWithMenu();
    Menu.FraM1.SetVisible(true);
    Menu.LightUp(Menu.lblM3);
}

void ManagerMenus::lblMM1_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblMM1);
}
void ManagerMenus::lblMM2_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblMM2);
}
void ManagerMenus::lblMM3_MouseMove(int, int, float, float) {
    Menu.LightUp(lblMM3);
}

// The markers stand for the rows beside them; the fourth and fifth rows lie below the frame.
void ManagerMenus::LblDirect_Click(int Index) {
    if (Index == 0) lblM3_Click();
    if (Index == 3) lblM1_Click();
}

void ManagerMenus::LblDirect_MouseMove(int Index, int Button, int Shift, float X, float Y) {
    if (Index == 0) lblM3_MouseMove(Button, Shift, X, Y);
    if (Index == 3) lblM1_MouseMove(Button, Shift, X, Y);
}

// --- Labels behind the pictures ------------------------------------------------------------------

// A click on the label of a menu that the pointer has just opened, on its way to the picture, is the
// user's click on that picture: the menu stays open. A later click on the label closes it.
void ManagerMenus::LblSet_Click() {
    if (!Menu.KeepOpenedUnderPointer()) window_.ImgTop_MouseMove(1, 1, 1.0f, 1.0f);
}
void ManagerMenus::LblSearch_Click() {
    window_.ImgTop_MouseMove(1, 1, 1.0f, 1.0f);
}
void ManagerMenus::LblOption_Click(int) {
    if (!Menu.KeepOpenedUnderPointer()) window_.ImgBotm_MouseMove(1, 1, 1.0f, 1.0f);
}
void ManagerMenus::lblHelp_Click() {
    window_.ImgBotm_MouseMove(1, 1, 1.0f, 1.0f);
}

// --- Launchers -----------------------------------------------------------------------------------

void ManagerMenus::ImgHelp_MouseDown(int, int, float, float) {
    window_.BottomPane.ImgHelp.SetVisible(false);
}

void ManagerMenus::ImgHelp_MouseUp(int, int, float, float) {
    window_.BottomPane.ImgHelp.SetVisible(true);
    vb::ShellExecuteA(vb::GetDesktopWindow(), "OPEN", "Tonewright_Help.exe", "", vb::App::Path(), 8);
}

void ManagerMenus::ImgSearch_MouseDown(int, int, float, float) {
    StartSystemProgram("FileSearch", "catfish", "", 0);
}

void ManagerMenus::MnuAbout_Click() {
    dialogs::FrmAbout& about = AboutBox();
    about.Load();
    about.Move(window_.Left(), window_.Height() / 3);
    about.Show();
}

}  // namespace manager
