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
#include <array>

#include "dialogs/MenuLook.h"
#include "manager/frmHL.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/skin/SkinPainter.h"
#include "protocol/Names.h"

namespace manager {

namespace {

constexpr vb::OLE_COLOR kRowText = 0;
constexpr vb::OLE_COLOR kRowLit = 255;  // red
constexpr double kMarkerRest = 2040, kMarkerOpen = 2100;
constexpr double kRowLeft = 60, kRowWidth = 2340, kRowHeight = 270;
constexpr std::array<double, 6> kRowTops = {45, 330, 615, 900, 1185, 1470};
constexpr std::array<double, 3> kSubRowTops = {30, 315, 570};
// The menus' frames: both menus open 12 pixels in, 60 pixels high; the submenu beside the
// Options menu, 40 pixels high, sticks out of the strip.
constexpr double kMenuLeft = 12, kMenuHeight = 60, kSettingsTop = 34, kOptionsTop = 425;
constexpr double kSubLeft = 175, kSubTop = 440, kSubHeight = 40;
constexpr const char* kFont = "DejaVu Sans";
constexpr vb::OLE_COLOR kMenuBack = 0xF0F0F0;
constexpr vb::OLE_COLOR kPictureText = 0xFFFF;  // yellow captions of the labels behind pictures
constexpr const char* kProgramsSection = "Programs";

}  // namespace

// --- Design --------------------------------------------------------------------------------------

void frmHL::DesignMenus() {
    using vb::skin::Button;
    using vb::skin::Panel;
    const auto pictureLabel = [](vb::Label& l, double left, double top, double width, double height,
                                 const char* caption) {
        l.Move(left, top, width, height);
        l.SetBackStyle(0);
        l.SetForeColor(kPictureText);
        l.SetAlignment(2);
        l.SetFont(kFont, 9, true);
        l.SetCaption(caption);
    };
    const auto picture = [](vb::Image& i, double left, double top, double width, double height, const char* caption,
                            const char* tip) {
        i.Move(left, top, width, height);
        i.SetStretch(true);
        i.SetPicture(Button(vb::TwipsToPixels(width), vb::TwipsToPixels(height), caption));
        i.SetToolTipText(tip);
        i.SetMousePointer(vb::vbCustom);
    };
    // Top panel: SET and SEARCH above the title; the Settings menu drops just below them.
    pictureLabel(LblSet, 180, 180, 1050, 300, "    SET");
    picture(ImgSet, 180, 120, 1050, 360, "SET", "Settings");
    pictureLabel(LblSearch, 1350, 180, 1110, 300, " SEARCH");
    picture(ImgSearch, 1350, 120, 1110, 360, "SEARCH", "Search for files");
    // Bottom panel: OPTIONS and HELP between the new-job picture and the Options menu.
    for (int i : {0, 1}) {
        vb::Label& l = LblOption.Add(i);
        pictureLabel(l, 180 + 15 * i, 795 + 15 * i, 1200, 270, "OPTIONS");
        if (i == 0) l.SetForeColor(0x303030);  // its shadow
        l.SetVisible(false);
    }
    picture(ImgOptions, 180, 780, 1200, 300, "OPTIONS", "Options");
    ImgOptions.ZOrder(0);  // the labels lie behind it and show only while it is hidden
    pictureLabel(lblHelp, 1500, 795, 960, 270, "HELP");
    picture(ImgHelp, 1500, 780, 960, 300, "HELP", "Help");

    FraM1.Move(347, 4, 163, 119);
    FraM1.SetBackColor(kMenuBack);
    FraM1.SetVisible(false);
    ImgFra.Move(0, 0, 2445, 1785);
    ImgFra.SetStretch(true);
    ImgFra.SetPicture(Panel(163, 119, kMenuBack));
    ImgFra.ZOrder(1);
    const std::array<vb::Label*, 6> rows = {&lblM1, &lblM2, &lblM3, &lblM4, &lblM5, &lblM6};
    for (std::size_t i = 0; i < rows.size(); ++i) dialogs::StyleMenuRow(*rows[i], kRowLeft, kRowTops[i], kRowWidth, kRowHeight);
    const std::array<double, 4> markerTops = {630, 930, 1200, 60};
    for (int i = 0; i < 4; ++i) {
        dialogs::StyleSubmenuMarker(LblDirect.Add(i), kMarkerRest, markerTops[static_cast<std::size_t>(i)], 240, 255);
    }
    FraM2.Move(182, 4, 162, 103);
    FraM2.SetBackColor(kMenuBack);
    FraM2.SetVisible(false);
    ImgFra2.Move(0, 0, 2430, 1545);
    ImgFra2.SetStretch(true);
    ImgFra2.SetPicture(Panel(162, 103, kMenuBack));
    ImgFra2.ZOrder(1);
    const std::array<vb::Label*, 3> subRows = {&lblMM1, &lblMM2, &lblMM3};
    for (std::size_t i = 0; i < subRows.size(); ++i) dialogs::StyleMenuRow(*subRows[i], 15, kSubRowTops[i], 2400, kRowHeight);

    // The pictures of kinds and views that this window does not offer lie outside every panel.
    ImgView.Move(504, 0, 10, 10);
    ImgImt.Move(506, 0, 10, 10);

    MnuEdit.Caption = "Edit";
    MnuEdit.Visible = false;
    MnuEdit.Items.push_back(vb::Menu{"About", true, true, [this] { MnuAbout_Click(); }, {}});

    // Events.
    using Handler = void (frmHL::*)(int, int, float, float);
    const auto wire = [this](Handler h) {
        return [this, h](int b, int s, float x, float y) { (this->*h)(b, s, x, y); };
    };
    ImgSet.MouseDown = wire(&frmHL::ImgSet_MouseDown);
    ImgSet.MouseMove = wire(&frmHL::ImgSet_MouseMove);
    ImgOptions.MouseDown = wire(&frmHL::ImgOptions_MouseDown);
    ImgOptions.MouseMove = wire(&frmHL::ImgOptions_MouseMove);
    ImgHelp.MouseDown = wire(&frmHL::ImgHelp_MouseDown);
    ImgHelp.MouseUp = wire(&frmHL::ImgHelp_MouseUp);
    ImgSearch.MouseDown = wire(&frmHL::ImgSearch_MouseDown);
    lblM1.MouseMove = wire(&frmHL::lblM1_MouseMove);
    lblM2.MouseMove = wire(&frmHL::lblM2_MouseMove);
    lblM3.MouseMove = wire(&frmHL::lblM3_MouseMove);
    lblMM1.MouseMove = wire(&frmHL::lblMM1_MouseMove);
    lblMM2.MouseMove = wire(&frmHL::lblMM2_MouseMove);
    lblMM3.MouseMove = wire(&frmHL::lblMM3_MouseMove);
    lblM1.Click = [this] { lblM1_Click(); };
    lblM2.Click = [this] { lblM2_Click(); };
    lblM3.Click = [this] { lblM3_Click(); };
    lblMM1.Click = [this] { lblMM1_Click(); };
    lblMM2.Click = [this] { lblMM2_Click(); };
    LblDirect.Click = [this](int i) { LblDirect_Click(i); };
    LblDirect.MouseMove = [this](int i, int b, int s, float x, float y) { LblDirect_MouseMove(i, b, s, x, y); };
    LblSet.Click = [this] { LblSet_Click(); };
    LblSearch.Click = [this] { LblSearch_Click(); };
    LblOption.Click = [this](int i) { LblOption_Click(i); };
    lblHelp.Click = [this] { lblHelp_Click(); };
    KeyPreview = true;
}

// --- Helpers -------------------------------------------------------------------------------------

void frmHL::ResetManagerMenuColors() {
    for (vb::Label* row : {&lblM1, &lblM2, &lblM3, &lblM4, &lblM5, &lblM6, &lblMM1, &lblMM2, &lblMM3}) {
        row->SetForeColor(kRowText);
    }
}

void frmHL::HighlightManagerMenuItem(vb::Label& item) {
    ResetManagerMenuColors();
    item.SetForeColor(kRowLit);
}

void frmHL::CloseManagerMenus() {
    openedUnderPointer_ = false;
    FraM1.SetVisible(false);
    FraM2.SetVisible(false);
    for (vb::Image* picture : {&ImgView, &ImgSet, &ImgOptions}) picture->SetVisible(true);
}

dialogs::FrmAbout& frmHL::AboutBox() {
    if (!aboutBox_) aboutBox_ = std::make_unique<dialogs::FrmAbout>(dialogs::AboutBuild::Manager);
    return *aboutBox_;
}

dialogs::FrmWizard& frmHL::Wizard() {
    if (!wizard_) wizard_ = std::make_unique<dialogs::FrmWizard>(dialogs::WizardBuild::Manager);
    return *wizard_;
}

void frmHL::StartSystemProgram(const char* key, const char* fallback, const std::string& folder, int showCmd) {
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

void frmHL::ImgSet_MouseDown(int, int, float, float) {
    openedUnderPointer_ = false;
    StatusPanelOut = false;
    for (vb::Label* row : {&lblM1, &lblM2, &lblM3}) row->SetEnabled(true);
    FraM1.SetVisible(true);
    FraM1.ZOrder(0);
    FraM1.Move(kMenuLeft, kSettingsTop, FraM1.Width(), kMenuHeight);
    ImgFra.Move(0, 0, ImgFra.Width(), 1170);
    lblM1.SetCaption(" Sound system settings ");
    lblM2.SetCaption(" Printer options ");
    lblM3.SetCaption(" Directx settings");
    LblDirect(3).SetVisible(false);
    if (FraM2.Visible()) FraM2.SetVisible(false);
    ImgExit.SetVisible(true);
    ImgOptions.SetVisible(true);
    ImgSet.SetVisible(false);
    MenuState = "S";
    ApplyRegionWithMenu();
}

void frmHL::ImgSet_MouseMove(int Button, int Shift, float X, float Y) {
    if (MenuState == "S") return;
    ImgSet_MouseDown(Button, Shift, X, Y);
    openedUnderPointer_ = true;
}

void frmHL::ImgOptions_MouseDown(int, int, float, float) {
    openedUnderPointer_ = false;
    StatusPanelOut = false;
    lblM2.SetEnabled(true);
    lblM3.SetEnabled(true);
    LblDirect(3).SetVisible(true);
    FraM1.Move(kMenuLeft, kOptionsTop, FraM1.Width(), kMenuHeight);
    ImgFra.Move(0, ImgFra.Top(), ImgFra.Width(), 900);
    lblM1.SetEnabled(true);
    lblM1.SetCaption(" Shortcut's keys");
    lblM2.SetCaption(" Show manager on top");
    lblM3.SetCaption(" About");
    if (FraM2.Visible()) FraM2.SetVisible(false);
    FraM1.SetVisible(true);
    FraM1.ZOrder(0);
    ImgOptions.SetVisible(false);
    for (int i : {0, 1}) LblOption(i).SetVisible(!ImgOptions.Visible());
    ImgSet.SetVisible(true);
    ImgExit.SetVisible(true);
    MenuState = "O";
    ApplyBaseRegion();
}

void frmHL::ImgOptions_MouseMove(int Button, int Shift, float X, float Y) {
    if (MenuState == "O") return;
    ImgOptions_MouseDown(Button, Shift, X, Y);
    openedUnderPointer_ = true;
}

// --- Rows ----------------------------------------------------------------------------------------

void frmHL::lblM1_Click() {
    if (MenuState == "S") {
        ApplyRegionWithMenu();
        StartSystemProgram("SoundSettings", "pavucontrol", "/", 1);
        SubMenuState = "SS";
    } else if (MenuState == "O") {
        LblDirect(3).SetLeft(kMarkerOpen);
        lblMM1.SetCaption(ShortKeysActive == 0 ? "   Activate" : "   Inactivate");
        lblMM1.SetEnabled(true);
        lblMM2.SetEnabled(true);
        lblMM2.SetCaption("   Activate wizard");
        FraM2.Move(kSubLeft, kSubTop, FraM2.Width(), kSubHeight);
        ImgFra2.SetHeight(604);
        FraM2.SetVisible(true);
        FraM2.ZOrder(0);
        SubMenuState = "OO";
        ApplyRegionWithOptionsSubmenu();
    }
}

void frmHL::lblM2_Click() {
    FraM2.SetVisible(false);
    LblDirect(2).SetLeft(kMarkerRest);
    LblDirect(3).SetLeft(kMarkerRest);
    ResetManagerMenuColors();
    if (MenuState == "S") {
        // Cancel, like any failure of the dialog, is passed over.
        try {
            CDialog.CancelError = true;
            CDialog.ShowPrinter();
        } catch (const vb::VbError&) {
        }
    } else if (MenuState == "O") {
        ApplyRegionWithMenu();
        vb::SetWindowPos(hWnd(), OnTop ? vb::HWND_NOTOPMOST : vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
        OnTop = !OnTop;
    }
}

void frmHL::lblM3_Click() {
    FraM2.SetVisible(false);
    ResetManagerMenuColors();
    if (MenuState == "S") {
        StartSystemProgram("Diagnostics", "hardinfo", "", 8);
    } else if (MenuState == "O") {
        MnuAbout_Click();
    }
}

void frmHL::lblMM1_Click() {
    ResetManagerMenuColors();
    if (SubMenuState != "OO") return;
    ShortKeysActive = static_cast<std::int16_t>(~ShortKeysActive);
    lblMM1.SetCaption(ShortKeysActive != 0 ? "   Inactivate" : "   Activate");
}

void frmHL::lblMM2_Click() {
    ResetManagerMenuColors();
    if (SubMenuState != "OO") return;
    Wizard().Show();
}

// --- Hover ---------------------------------------------------------------------------------------

void frmHL::lblM1_MouseMove(int, int, float, float) {
    openedUnderPointer_ = false;  // the pointer has left the menu's picture
    if (!FraM2.Visible()) {
        if (MenuState == "S") {
            if (LblDirect(3).Left() != kMarkerRest) LblDirect(3).SetLeft(kMarkerRest);
            LblDirect(3).SetForeColor(kRowLit);
            ApplyRegionWithMenu();
        } else if (MenuState == "O") {
            lblM1_Click();  // the submenu opens on hover
        }
    }
    if (lblM1.ForeColor() != kRowLit) HighlightManagerMenuItem(lblM1);
}

void frmHL::lblM2_MouseMove(int, int, float, float) {
    openedUnderPointer_ = false;  // the pointer has left the menu's picture
    if (lblM2.ForeColor() != kRowLit) HighlightManagerMenuItem(lblM2);
    FraM2.SetVisible(false);
    if (MenuState == "O") {
        if (LblDirect(3).Left() != kMarkerRest) LblDirect(3).SetLeft(kMarkerRest);
        ApplyBaseRegion();
    } else if (MenuState == "S") {
        ApplyRegionWithMenu();
        FraM1.SetVisible(true);
    }
}

void frmHL::lblM3_MouseMove(int, int, float, float) {
    openedUnderPointer_ = false;  // the pointer has left the menu's picture
    ApplyRegionWithMenu();
    FraM1.SetVisible(true);
    if (lblM3.ForeColor() != kRowLit) HighlightManagerMenuItem(lblM3);
}

void frmHL::lblMM1_MouseMove(int, int, float, float) {
    if (lblMM1.ForeColor() != kRowLit) HighlightManagerMenuItem(lblMM1);
}

void frmHL::lblMM2_MouseMove(int, int, float, float) {
    if (lblMM2.ForeColor() != kRowLit) HighlightManagerMenuItem(lblMM2);
}

void frmHL::lblMM3_MouseMove(int, int, float, float) {
    if (lblMM3.ForeColor() != kRowLit) HighlightManagerMenuItem(lblMM3);
}

// The markers stand for the rows beside them; the fourth and fifth rows lie below the frame.
void frmHL::LblDirect_Click(int Index) {
    if (Index == 0) lblM3_Click();
    if (Index == 3) lblM1_Click();
}

void frmHL::LblDirect_MouseMove(int Index, int Button, int Shift, float X, float Y) {
    if (Index == 0) lblM3_MouseMove(Button, Shift, X, Y);
    if (Index == 3) lblM1_MouseMove(Button, Shift, X, Y);
}

// --- Labels behind the pictures ------------------------------------------------------------------

// A click on the label of a menu that the pointer has just opened, on its way to the picture, is the
// user's click on that picture: the menu stays open. A later click on the label closes it.
bool frmHL::KeepMenuOpenedUnderPointer() {
    const bool keep = openedUnderPointer_;
    openedUnderPointer_ = false;
    return keep;
}

void frmHL::LblSet_Click() {
    if (!KeepMenuOpenedUnderPointer()) ImgTop_MouseMove(1, 1, 1.0f, 1.0f);
}
void frmHL::LblSearch_Click() { ImgTop_MouseMove(1, 1, 1.0f, 1.0f); }
void frmHL::LblOption_Click(int) {
    if (!KeepMenuOpenedUnderPointer()) ImgBotm_MouseMove(1, 1, 1.0f, 1.0f);
}
void frmHL::lblHelp_Click() { ImgBotm_MouseMove(1, 1, 1.0f, 1.0f); }

// --- Launchers -----------------------------------------------------------------------------------

void frmHL::ImgHelp_MouseDown(int, int, float, float) { ImgHelp.SetVisible(false); }

void frmHL::ImgHelp_MouseUp(int, int, float, float) {
    ImgHelp.SetVisible(true);
    vb::ShellExecuteA(vb::GetDesktopWindow(), "OPEN", "Tonewright_Help.exe", "", vb::App::Path(), 8);
}

void frmHL::ImgSearch_MouseDown(int, int, float, float) { StartSystemProgram("FileSearch", "catfish", "", 0); }

void frmHL::MnuAbout_Click() {
    dialogs::FrmAbout& about = AboutBox();
    about.Load();
    about.Move(Left(), Height() / 3);
    about.Show();
}

}  // namespace manager
