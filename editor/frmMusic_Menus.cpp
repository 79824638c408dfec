// The editor window's own menu bar: four head pictures on a grey bar, a drop-down frame of up to
// four rows and a submenu frame beside it. Menus open on a press and, once one is open, on hover;
// rows light up red under the pointer. Moving the pointer off the controls onto the window's
// background closes the menus and hides the function bar's hover frame.
#include <array>

#include "dialogs/FrmWizard.h"
#include "dialogs/MenuLook.h"
#include "editor/ModPlatform.h"
#include "editor/frmMusic.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/skin/SkinPainter.h"
#include "protocol/Names.h"

namespace editor {

namespace {

constexpr vb::OLE_COLOR kRowText = 0;
constexpr vb::OLE_COLOR kRowLit = 255;        // red
constexpr vb::OLE_COLOR kMarkerGrey = 0x808080;
constexpr double kMarkerRest = 2040, kMarkerOpen = 2100;
// The bar runs along the top edge, where a caption bar would be.
constexpr double kHeadTop = 60, kHeadWidth = 885, kHeadHeight = 315;
constexpr double kFrameWidth = 2460, kSubFrameWidth = 2010, kSubFrameHeight = 604;
// The do-not-show keys that Show all messages sets back.
constexpr std::array<const char*, 5> kMessageKeys = {"Msg4", "Msg6", "Msg7", "Msg9", "Msg66"};

int Px(double twips) { return std::max(1, vb::TwipsToPixels(twips)); }

}  // namespace

// --- Design --------------------------------------------------------------------------------------

bool frmMusic::DesignMenus() {
    lblMBack.Move(195, kHeadTop, 5820, 360);
    lblMBack.SetBackStyle(1);
    lblMBack.SetBackColor(0xDCDCDC);
    lblMBack.SetCaption(std::string(57, ' '));
    lblMBack.MouseDown = [this](int, int, float x, float y) {
        // The head of the open menu is hidden: a press at its place lands on the bar.
        const vb::Image* head = MenuState == "F"   ? &ImgF
                                : MenuState == "O" ? &ImgT
                                : MenuState == "H" ? &ImgH
                                : MenuState == "M" ? &imgM
                                                   : nullptr;
        const double left = lblMBack.Left() + x, top = lblMBack.Top() + y;
        pressOnOpenHead_ = head && left >= head->Left() && left < head->Left() + head->Width() &&
                           top >= head->Top() && top < head->Top() + head->Height();
    };
    lblMBack.Click = [this] { MenuBarClicked(); };

    struct Head {
        vb::Image& image;
        double left;
        const char* caption;
    };
    const Head heads[] = {{imgM, 300, "Manage"}, {ImgF, 1320, "File"}, {ImgT, 2340, "Options"}, {ImgH, 3360, "Help"}};
    for (const Head& h : heads) {
        h.image.Move(h.left, kHeadTop, kHeadWidth, kHeadHeight);
        h.image.SetStretch(true);
        h.image.SetPicture(vb::skin::Button(Px(kHeadWidth), Px(kHeadHeight), h.caption));
        h.image.SetMousePointer(vb::vbCustom);
    }
    ImgTalmor.Move(6450, kHeadTop, 945, 330);
    ImgTalmor.SetStretch(true);
    ImgTalmor.SetPicture(vb::skin::Button(Px(945), Px(330), "Talmor"));
    ImgTalmor.SetMousePointer(vb::vbCustom);
    ImgTalmor.SetToolTipText("The maker's web site");
    imgE.ZOrder(0);  // the exit picture stands on the bar

    FraM1.SetBackColor(0xF0F0F0);
    FraM1.Move(1310, kHeadTop + kHeadHeight, kFrameWidth, 1218);
    FraM1.SetVisible(false);
    ImgFra.Move(0, 0, kFrameWidth, 1218);
    ImgFra.SetStretch(true);
    ImgFra.SetPicture(vb::skin::Panel(Px(kFrameWidth), Px(1218), 0xF0F0F0));
    const std::array<vb::Label*, 4> rows = {&lblM1, &lblM2, &lblM3, &lblM4};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        dialogs::StyleMenuRow(*rows[i], i == 2 ? 75 : 60, 45 + 285.0 * static_cast<double>(i), 2340, 270);
    }
    const std::array<double, 4> markerTops = {630, 930, 1200, 60};
    for (int i = 0; i < 4; ++i) {
        dialogs::StyleSubmenuMarker(LblDirect.Add(i), kMarkerRest, markerTops[static_cast<std::size_t>(i)], 255, 255);
    }
    FraM2.SetBackColor(0xF0F0F0);
    FraM2.Move(0, 0, kSubFrameWidth, kSubFrameHeight);
    FraM2.SetVisible(false);
    ImgFra2.Move(0, 0, kSubFrameWidth, kSubFrameHeight);
    ImgFra2.SetStretch(true);
    ImgFra2.SetPicture(vb::skin::Panel(Px(kSubFrameWidth), Px(kSubFrameHeight), 0xF0F0F0));
    for (vb::Label* row : {&lblMM1, &lblMM2}) dialogs::StyleMenuRow(*row, 45, row == &lblMM1 ? 60 : 315, 1920, 270);

    // Events.
    using Handler = void (frmMusic::*)(int, int, float, float);
    const auto wire = [this](Handler h) {
        return [this, h](int b, int s, float x, float y) { (this->*h)(b, s, x, y); };
    };
    ImgF.MouseDown = wire(&frmMusic::ImgF_MouseDown);
    ImgT.MouseDown = wire(&frmMusic::ImgT_MouseDown);
    ImgH.MouseDown = wire(&frmMusic::ImgH_MouseDown);
    imgM.MouseDown = wire(&frmMusic::imgM_MouseDown);
    ImgF.MouseMove = wire(&frmMusic::ImgF_MouseMove);
    ImgT.MouseMove = wire(&frmMusic::ImgT_MouseMove);
    ImgH.MouseMove = wire(&frmMusic::ImgH_MouseMove);
    imgM.MouseMove = wire(&frmMusic::imgM_MouseMove);
    imgE.MouseDown = wire(&frmMusic::imgE_MouseDown);
    imgE.MouseMove = wire(&frmMusic::imgE_MouseMove);
    lblM1.MouseMove = wire(&frmMusic::lblM1_MouseMove);
    lblM2.MouseMove = wire(&frmMusic::lblM2_MouseMove);
    lblM3.MouseMove = wire(&frmMusic::lblM3_MouseMove);
    lblM4.MouseMove = wire(&frmMusic::lblM4_MouseMove);
    lblMM1.MouseMove = wire(&frmMusic::lblMM1_MouseMove);
    lblMM2.MouseMove = wire(&frmMusic::lblMM2_MouseMove);
    lblM1.Click = [this] { lblM1_Click(); };
    lblM2.Click = [this] { lblM2_Click(); };
    lblM3.Click = [this] { lblM3_Click(); };
    lblM4.Click = [this] { lblM4_Click(); };
    lblMM1.Click = [this] { lblMM1_Click(); };
    lblMM2.Click = [this] { lblMM2_Click(); };
    LblDirect.Click = [this](int i) { LblDirect_Click(i); };
    ImgTalmor.Click = [this] { ImgTalmor_Click(); };
    ImgMonitor.MouseMove = [this](int i, int b, int s, float x, float y) { ImgMonitor_MouseMove(i, b, s, x, y); };
    // The background picture covers the window: its events are the window's.
    ImgBack.MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    ImgBack.MouseMove = wire(&frmMusic::Form_MouseMove);
    LblJobName.MouseMove = wire(&frmMusic::LblJobName_MouseMove);
    LblDoneFile.MouseMove = wire(&frmMusic::LblDoneFile_MouseMove);
    LblDoneFileName.MouseMove = wire(&frmMusic::LblDoneFileName_MouseMove);
    ImgPlaySource.MouseMove = [this](int, int, float, float) {
        if (!MenuState.empty()) CloseMenus();
    };
    Command3.Click = [this] { Command3_Click(); };
    KeyPreview = true;
    return true;
}

// --- Helpers -------------------------------------------------------------------------------------

void frmMusic::ResetMenuColors() {
    for (vb::Label* row : {&lblM1, &lblM2, &lblM3, &lblM4, &lblMM1, &lblMM2}) row->SetForeColor(kRowText);
}

void frmMusic::HighlightMenuItem(vb::Label& label) {
    ResetMenuColors();
    label.SetForeColor(kRowLit);
}

void frmMusic::CloseMenus() {
    openedUnderPointer_ = false;
    MenuState.clear();
    FraM1.SetVisible(false);
    if (FraM2.Visible()) FraM2.SetVisible(false);
    for (vb::Image* head : {&ImgT, &imgM, &ImgF, &ImgH}) head->SetVisible(true);
    ShapeC.SetVisible(false);
}

void frmMusic::ChooseFolder(const std::string& title) {
    frmMessgBox box(MessageBoxBuild::Editor);
    box.ShowDialog(*this, title);
}

void frmMusic::PointerOnBackground() {
    if (!MenuState.empty()) CloseMenus();
    if (ShapeD.Visible()) {
        ShapeD.SetVisible(false);
        ShapeD.SetTop(1000);
    }
}

void frmMusic::ShowSubMenu(double rowTop, double rowHeight, double left) {
    FraM2.SetHeight(kSubFrameHeight);
    ImgFra2.SetHeight(kSubFrameHeight);
    FraM2.Move(FraM1.Left() + left, FraM1.Top() + rowTop - kSubFrameHeight / 2 + rowHeight / 2);
    lblMM1.SetEnabled(true);
    lblMM2.SetEnabled(true);
    FraM2.SetVisible(true);
    FraM2.ZOrder(0);
}

// --- Opening -------------------------------------------------------------------------------------

void frmMusic::OpenMenu(char letter) {
    // While a transform runs the menus refuse, as the function bar does.
    if (Busy()) return;
    openedUnderPointer_ = false;
    struct Row {
        const char* caption;  // nullptr: left as it is
        bool enabled;
    };
    struct MenuLook {
        vb::Image* head;
        std::array<Row, 3> rows;
        double height;
    };
    const auto markersRedAtRest = [this](std::initializer_list<int> which) {
        for (int i : which) {
            LblDirect(i).SetForeColor(kRowLit);
            LblDirect(i).SetLeft(kMarkerRest);
        }
    };
    MenuLook look{};
    switch (letter) {
        case 'F':
            look = {&ImgF, {{{" Import segment", true}, {" Download updates", false}, {" File's location settings ", true}}},
                    1218};
            lblM4.SetCaption(" Exit");
            lblM4.SetEnabled(true);
            LblDirect(0).SetVisible(true);
            LblDirect(1).SetVisible(false);
            LblDirect(3).SetVisible(false);
            markersRedAtRest({0, 1, 2});
            break;
        case 'O':
            look = {&ImgT, {{{" Shortcut's keys", true}, {" Show all messages", true}, {" Fix amplitude", true}}}, 921};
            LblDirect(3).SetVisible(true);
            for (int i : {0, 1, 2}) LblDirect(i).SetVisible(false);
            break;
        case 'H':
            look = {&ImgH, {{{"   Help pages", true}, {"   About", true}, {"   Support", true}}}, 921};
            for (int i : {0, 1, 2, 3}) LblDirect(i).SetVisible(false);
            break;
        case 'M':
            ResetMenuColors();
            look = {&imgM, {{{"   Delete current job", true}, {nullptr, false}, {nullptr, true}}}, 327};
            for (int i : {0, 1, 2, 3}) LblDirect(i).SetVisible(false);
            break;
        default: return;
    }
    const std::array<vb::Label*, 3> rows = {&lblM1, &lblM2, &lblM3};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (look.rows[i].caption) rows[i]->SetCaption(look.rows[i].caption);
        rows[i]->SetEnabled(look.rows[i].enabled);
    }
    FraM1.Move(look.head->Left() - 10, imgM.Top() + look.head->Height());
    FraM1.SetHeight(look.height);
    ImgFra.SetHeight(look.height);
    if (FraM2.Visible()) FraM2.SetVisible(false);
    FraM1.SetVisible(true);
    FraM1.ZOrder(0);
    for (vb::Image* head : {&ImgF, &ImgT, &ImgH, &imgM}) head->SetVisible(head != look.head);
    MenuState = std::string(1, letter);
}

void frmMusic::ImgF_MouseDown(int, int, float, float) { OpenMenu('F'); }
void frmMusic::ImgT_MouseDown(int, int, float, float) { OpenMenu('O'); }
void frmMusic::ImgH_MouseDown(int, int, float, float) { OpenMenu('H'); }
void frmMusic::imgM_MouseDown(int, int, float, float) { OpenMenu('M'); }
void frmMusic::ImgF_MouseMove(int, int, float, float) { HoverOpen('F'); }
void frmMusic::ImgT_MouseMove(int, int, float, float) { HoverOpen('O'); }
void frmMusic::ImgH_MouseMove(int, int, float, float) { HoverOpen('H'); }
void frmMusic::imgM_MouseMove(int, int, float, float) { HoverOpen('M'); }

void frmMusic::HoverOpen(char letter) {
    const std::string state(1, letter);
    if (MenuState == state) return;
    OpenMenu(letter);
    openedUnderPointer_ = MenuState == state;
}

void frmMusic::MenuBarClicked() {
    const bool keep = openedUnderPointer_ && pressOnOpenHead_;
    openedUnderPointer_ = false;
    if (!keep) lblMBack_Click();
}

void frmMusic::imgE_MouseDown(int, int, float, float) {
    if (FraM2.Visible()) FraM2.SetVisible(false);
    imgE.SetVisible(false);
    MenuState = "E";
}

void frmMusic::imgE_MouseMove(int, int, float, float) {
    lblMBack_Click();
    MenuState = "E";
}

// --- Hover over rows -----------------------------------------------------------------------------

void frmMusic::lblM1_MouseMove(int, int, float, float) {
    if (lblM1.ForeColor() != kRowLit) HighlightMenuItem(lblM1);
    if (MenuState == "F") {
        if (FraM2.Visible()) FraM2.SetVisible(false);
        SubMenuState.clear();
    } else if (MenuState == "O" && !FraM2.Visible()) {
        lblM1_Click();
    }
}

void frmMusic::lblM2_MouseMove(int, int, float, float) {
    if (lblM2.ForeColor() != kRowLit) HighlightMenuItem(lblM2);
    if (MenuState == "O") {
        if (LblDirect(3).Left() != kMarkerRest) LblDirect(3).SetLeft(kMarkerRest);
        FraM2.SetVisible(false);
    }
}

void frmMusic::lblM3_MouseMove(int, int, float, float) {
    if (lblM3.ForeColor() != kRowLit) HighlightMenuItem(lblM3);
    if (MenuState == "F" && SubMenuState != "F") lblM3_Click();
}

void frmMusic::lblM4_MouseMove(int, int, float, float) {
    if (lblM4.ForeColor() != kRowLit) HighlightMenuItem(lblM4);
    if (MenuState != "F") return;
    if (FraM2.Visible()) FraM2.SetVisible(false);
    for (int i : {0, 1, 2}) {
        if (LblDirect(i).Left() != kMarkerRest) LblDirect(i).SetLeft(kMarkerRest);
        LblDirect(i).SetForeColor(kRowLit);
    }
    SubMenuState = "X";
}

void frmMusic::lblMM1_MouseMove(int, int, float, float) {
    if (lblMM1.ForeColor() != kRowLit) HighlightMenuItem(lblMM1);
}

void frmMusic::lblMM2_MouseMove(int, int, float, float) {
    if (lblMM2.ForeColor() != kRowLit) HighlightMenuItem(lblMM2);
}

// --- Closing -------------------------------------------------------------------------------------

void frmMusic::lblMBack_Click() {
    FraM1.SetVisible(false);
    if (FraM2.Visible()) FraM2.SetVisible(false);
    for (vb::Image* head : {&ImgT, &imgM, &ImgF, &ImgH}) head->SetVisible(true);
    for (vb::Label* row : {&lblM1, &lblM2, &lblM3}) row->SetEnabled(true);
}

void frmMusic::Form_MouseMove(int, int, float, float) { PointerOnBackground(); }
void frmMusic::LblJobName_MouseMove(int, int, float, float) { PointerOnBackground(); }
void frmMusic::ImgMonitor_MouseMove(int, int, int, float, float) { PointerOnBackground(); }
void frmMusic::LblDoneFile_MouseMove(int, int, float, float) {
    if (!MenuState.empty()) CloseMenus();
}
void frmMusic::LblDoneFileName_MouseMove(int, int, float, float) {
    if (!MenuState.empty()) CloseMenus();
}

// --- Commands ------------------------------------------------------------------------------------

void frmMusic::LblDirect_Click(int Index) {
    if (Index == 0) lblM3_Click();
    if (Index == 1) lblM4_Click();
    if (Index == 3) lblM1_Click();
}

void frmMusic::lblM1_Click() {
    if (Busy()) return;
    for (int i : {0, 1, 2}) {
        LblDirect(i).SetForeColor(kRowLit);
        LblDirect(i).SetLeft(kMarkerRest);
    }
    if (MenuState == "F") {
        if (FraM2.Visible()) FraM2.SetVisible(false);
        lblMBack_Click();
        ImageOpen_MouseUp(1, 1, 1.0f, 1.0f);
        SubMenuState.clear();
    } else if (MenuState == "O") {
        LblDirect(3).SetLeft(kMarkerOpen);
        lblMM1.SetCaption(ShortKeysActive == 0 ? "   Activate" : "   Inactivate");
        lblMM2.SetCaption("   Activate wizard");
        ShowSubMenu(lblM1.Top(), lblM3.Height(), LblDirect(3).Left() + LblDirect(3).Width());
        SubMenuState = "OO";
    } else if (MenuState == "M") {
        DeleteCurrentJob();
    } else if (MenuState == "H") {
        vb::ShellExecuteA(vb::GetDesktopWindow(), "OPEN", "Tonewright_Help.exe", "", vb::App::Path(), 8);
    }
}

void frmMusic::lblM2_Click() {
    if (Busy()) return;
    if (FraM2.Visible()) FraM2.SetVisible(false);
    for (int i : {0, 1, 2, 3}) {
        if (i < 3) LblDirect(i).SetForeColor(kRowLit);
        LblDirect(i).SetLeft(kMarkerRest);
    }
    ResetMenuColors();
    lblMBack_Click();
    if (MenuState == "O") {
        try {
            for (const char* key : kMessageKeys) vb::SaveSetting(protocol::kSettingsApp, protocol::kMessagesSection, key, "0");
        } catch (const vb::VbError&) {
            // The store has told the user that it cannot save.
        }
        lblMBack_Click();
    } else if (MenuState == "H") {
        dialogs::FrmAbout& about = AboutBox();
        about.SetAboutForm("About Tonewright", "TW - 100/OL");
        about.Show();
    }
}

void frmMusic::lblM3_Click() {
    if (Busy()) return;
    ResetMenuColors();
    if (MenuState == "F") {
        lblMM1.SetCaption("   Segment's Files ");
        lblMM2.SetCaption("   Export Files ");
        ShowSubMenu(lblM3.Top(), lblM3.Height(), LblDirect(0).Left() + LblDirect(0).Width() + 10);
        LblDirect(0).SetForeColor(kRowLit);
        LblDirect(1).SetForeColor(kMarkerGrey);
        LblDirect(2).SetForeColor(kMarkerGrey);
        LblDirect(0).SetLeft(kMarkerOpen);
        LblDirect(1).SetLeft(kMarkerRest);
        LblDirect(2).SetLeft(kMarkerRest);
        SubMenuState = "F";
    } else if (MenuState == "O") {
        OpenAmplitudeFix();  // the menu stays open
    } else if (MenuState == "H") {
        OpenUrl(*this, SupportAddress(), 1);
    }
}

void frmMusic::lblM4_Click() {
    ResetMenuColors();
    if (MenuState != "F") return;
    MenuState = "E";
    imgE_MouseUp(1, 1, 1.0f, 1.0f);
    MenuState = "F";
}

void frmMusic::lblMM1_Click() {
    ResetMenuColors();
    if (SubMenuState == "F") {
        ChooseFolder("Segment Files Location");
    } else if (SubMenuState == "OO") {
        ShortKeysActive = static_cast<std::int16_t>(~ShortKeysActive);
    }
    lblMBack_Click();
}

void frmMusic::lblMM2_Click() {
    ResetMenuColors();
    if (SubMenuState == "F") {
        ChooseFolder("Export Files Location");
    } else if (SubMenuState == "OO") {
        dialogs::FrmWizard wizard(dialogs::WizardBuild::Editor);
        wizard.CallerKind = "M";
        wizard.Show(vb::vbModal);
    }
    lblMBack_Click();
}

void frmMusic::ImgTalmor_Click() { OpenUrl(*this, WebAddress(), 3); }

dialogs::FrmAbout& frmMusic::AboutBox() {
    if (!aboutBox_) aboutBox_ = std::make_unique<dialogs::FrmAbout>(dialogs::AboutBuild::Editor);
    return *aboutBox_;
}

void frmMusic::DeleteCurrentJob() {
    lblMBack_Click();
    if (!LblOriginalFileName.Caption().empty()) {
        frmMessgBox box(MessageBoxBuild::Editor);
        box.MesgBox(*this, "WARNING!", "You are about to terminate, clear the current job's files and settings.", 3, "",
                    "Undo", "Ok", "More", false, 2);
        if (Message == 0) return;
        Message = 0;
    }
    for (int i = 0; i <= 4; ++i) Pages.FraOctava(i).SetVisible(false);
    SegmentPath.clear();
    ExportPath.clear();
    ResultCurrent = false;
    KeptResultExists = false;
    ForgetLastProcessing();
    // Each file only when the folder lists it; an absent one is skipped.
    const auto remove = [](const std::string& folder, const std::string& label) {
        if (label.empty()) return;
        const std::string listed = ListedName(folder, label + ".wav");
        if (listed.empty()) return;
        try {
            vb::files::Kill(folder + listed);
        } catch (const vb::VbError&) {
        }
    };
    remove(TargetPath, LblOriginalFileName.Caption());
    remove(DonePath, LblDoneFileName.Caption());
    for (vb::Label* l : {&LblDoneFileName, &LblDoneFile, &LblOriginalFile, &LblOriginalFileName}) l->SetCaption("");
    CommonDialog1.FileName.clear();
    std::vector<int> all(16);
    for (int i = 0; i < 16; ++i) all[static_cast<std::size_t>(i)] = i;
    SetFunctionBar(all);
    EnableStepButtons();
    ImgPlayDone.SetEnabled(false);
    ImgPlaySource.SetEnabled(false);
}

}  // namespace editor
