// The editor window's own menu bar: four head pictures on a grey bar, a drop-down frame of up to
// four rows and a submenu frame beside it. Menus open on a press and, once one is open, on hover;
// rows light up red under the pointer. Moving the pointer off the controls onto the window's
// background closes the menus and hides the function bar's hover frame.
#include <algorithm>
#include <array>
#include <iterator>

#include "dialogs/FrmWizard.h"
#include "dialogs/Layout.h"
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

constexpr vb::OLE_COLOR kMarkerGrey = dialogs::DropDownMenu::kMarkerGrey;
constexpr double kMarkerOpen = dialogs::DropDownMenu::kMarkerOpen;
// The bar runs along the top edge, where a caption bar would be.
constexpr double kHeadTop = 60, kHeadWidth = 885, kHeadHeight = 315;
constexpr double kSubFrameHeight = 604;
// The do-not-show keys that Show all messages sets back.
constexpr std::array<const char*, 5> kMessageKeys = {"Msg4", "Msg6", "Msg7", "Msg9", "Msg66"};

int Px(double twips) {
    return std::max(1, vb::TwipsToPixels(twips));
}

// The drop-down frame of four rows (the third a little to the right) below the heads, the submenu
// frame of two.
const dialogs::MenuLook kMenuLook{
    {1310, kHeadTop + kHeadHeight, 2460, 1218, 2460, 1218, Px(2460), Px(1218)},
    {0, 0, 2010, kSubFrameHeight, 2010, kSubFrameHeight, Px(2010), Px(kSubFrameHeight)},
    {{60, 45, 2340, 270}, {60, 330, 2340, 270}, {75, 615, 2340, 270}, {60, 900, 2340, 270}},
    {{45, 60, 1920, 270}, {45, 315, 1920, 270}},
    255};

// The menus' heads and the height of the drop-down frame under each: it shows rows 1 to 4 of File,
// 1 to 3 of Options and Help, and row 1 of Manage.
struct MenuHead {
    const char* letter;
    vb::Image frmMusic::*head;
    double height;
};
constexpr MenuHead kMenuHeads[] = {{"F", &frmMusic::ImgF, 1218},
                                   {"O", &frmMusic::ImgT, 921},
                                   {"H", &frmMusic::ImgH, 921},
                                   {"M", &frmMusic::imgM, 327}};

}  // namespace

// --- Design --------------------------------------------------------------------------------------

bool frmMusic::DesignMenus() {
    static const dialogs::TextLook bar{vb::vbBlack, 0xDCDCDC};
    using dialogs::Button;
    const dialogs::LayoutRow rows[] = {
        {.control = lblMBack, .place = {{195, kHeadTop, 5820, 360}}, .caption = std::string(57, ' '), .text = &bar},
        {.control = imgM,
         .place = {{300, kHeadTop, kHeadWidth, kHeadHeight}},
         .picture = Button(),
         .caption = "Manage",
         .hand = true},
        {.control = ImgF,
         .place = {{1320, kHeadTop, kHeadWidth, kHeadHeight}},
         .picture = Button(),
         .caption = "File",
         .hand = true},
        {.control = ImgT,
         .place = {{2340, kHeadTop, kHeadWidth, kHeadHeight}},
         .picture = Button(),
         .caption = "Options",
         .hand = true},
        {.control = ImgH,
         .place = {{3360, kHeadTop, kHeadWidth, kHeadHeight}},
         .picture = Button(),
         .caption = "Help",
         .hand = true},
        {.control = ImgTalmor,
         .place = {{6450, kHeadTop, 945, 330}},
         .picture = Button(),
         .caption = "Talmor",
         .tip = "The maker's web site",
         .hand = true},
    };
    dialogs::ApplyLayout(rows);
    imgE.ZOrder(0);  // the exit picture stands on the bar

    using dialogs::Forward;
    Menu.Design(kMenuLook,
                {{Forward(*this, &frmMusic::lblM1_Click), Forward(*this, &frmMusic::lblM2_Click),
                  Forward(*this, &frmMusic::lblM3_Click), Forward(*this, &frmMusic::lblM4_Click)},
                 {Forward(*this, &frmMusic::lblMM1_Click), Forward(*this, &frmMusic::lblMM2_Click)},
                 {Forward(*this, &frmMusic::lblM1_MouseMove), Forward(*this, &frmMusic::lblM2_MouseMove),
                  Forward(*this, &frmMusic::lblM3_MouseMove), Forward(*this, &frmMusic::lblM4_MouseMove)},
                 {Forward(*this, &frmMusic::lblMM1_MouseMove), Forward(*this, &frmMusic::lblMM2_MouseMove)},
                 [this](int i) { LblDirect_Click(i); },
                 {}});
    DefineMenus();
    WireMenuEvents();
    KeyPreview = true;
    return true;
}

// The heads, the bar and the controls whose pointer moves close the menus.
void frmMusic::WireMenuEvents() {
    using dialogs::Forward;
    lblMBack.MouseDown = [this](int, int, float x, float y) {
        // The head of the open menu is hidden: a press at its place lands on the bar.
        const vb::Image* head = HeadOf(Menu.MenuState);
        const double left = lblMBack.Left() + x, top = lblMBack.Top() + y;
        pressOnOpenHead_ = head && left >= head->Left() && left < head->Left() + head->Width() &&
                           top >= head->Top() && top < head->Top() + head->Height();
    };
    lblMBack.Click = [this] { MenuBarClicked(); };

    ImgF.MouseDown = Forward(*this, &frmMusic::ImgF_MouseDown);
    ImgT.MouseDown = Forward(*this, &frmMusic::ImgT_MouseDown);
    ImgH.MouseDown = Forward(*this, &frmMusic::ImgH_MouseDown);
    imgM.MouseDown = Forward(*this, &frmMusic::imgM_MouseDown);
    ImgF.MouseMove = Forward(*this, &frmMusic::ImgF_MouseMove);
    ImgT.MouseMove = Forward(*this, &frmMusic::ImgT_MouseMove);
    ImgH.MouseMove = Forward(*this, &frmMusic::ImgH_MouseMove);
    imgM.MouseMove = Forward(*this, &frmMusic::imgM_MouseMove);
    imgE.MouseDown = Forward(*this, &frmMusic::imgE_MouseDown);
    imgE.MouseMove = Forward(*this, &frmMusic::imgE_MouseMove);
    ImgTalmor.Click = Forward(*this, &frmMusic::ImgTalmor_Click);
    Rows.ImgMonitor.MouseMove = [this](int i, int b, int s, float x, float y) {
        ImgMonitor_MouseMove(i, b, s, x, y);
    };
    // The background picture covers the window: its events are the window's.
    ImgBack.MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    ImgBack.MouseMove = Forward(*this, &frmMusic::Form_MouseMove);
    LblJobName.MouseMove = Forward(*this, &frmMusic::LblJobName_MouseMove);
    LblDoneFile.MouseMove = Forward(*this, &frmMusic::LblDoneFile_MouseMove);
    LblDoneFileName.MouseMove = Forward(*this, &frmMusic::LblDoneFileName_MouseMove);
    Playback.ImgPlaySource.MouseMove = [this](int, int, float, float) {
        if (!Menu.MenuState.empty()) CloseMenus();
    };
    Command3.Click = Forward(*this, &frmMusic::Command3_Click);
}

// File ("F") imports, chooses the folders through its submenu ("F") and exits; Options ("O")
// switches the table keys and shows the viewer through its submenu ("OO"); Help ("H") and Manage
// ("M") run their commands.
void frmMusic::DefineMenus() {
    Menu.SetMenus({FileMenu(), OptionsMenu(), HelpMenu(), ManageMenu()}, {LocationSubmenu(), ShortcutSubmenu()});
}

// File: its location row opens the submenu on hover; Exit keeps the menu open when the user stays.
dialogs::MenuTable frmMusic::FileMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    const MenuRow import{" Import segment", RowOpens::Enabled,
                        [this] {
                            lblMBack_Click();
                            ImageOpen_MouseUp(1, 1, 1.0f, 1.0f);
                            Menu.SubMenuState.clear();
                        },
                        [this] {
                            if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
                            Menu.SubMenuState.clear();
                        }};
    const MenuRow locations{" File's location settings ", RowOpens::Enabled, [this] { OpenLocationSubmenu(); },
                            [this] {
                                if (Menu.SubMenuState != "F") lblM3_Click();
                            }};
    const MenuRow exit{" Exit", RowOpens::Enabled,
                       [this] {
                           Menu.MenuState = "E";
                           imgE_MouseUp(1, 1, 1.0f, 1.0f);
                           Menu.MenuState = "F";
                       },
                       [this] {
                           if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
                           Menu.RestMarkers({0, 1, 2}, true);
                           Menu.SubMenuState = "X";
                       }};
    return {"F",
            {import, MenuRow{" Download updates", RowOpens::Disabled}, locations, exit},
            {0},
            [this] { Menu.RestMarkers({0, 1, 2}, true); }};
}

// Options: its first row opens the shortcut-key submenu on hover.
dialogs::MenuTable frmMusic::OptionsMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"O",
            {MenuRow{" Shortcut's keys", RowOpens::Enabled, [this] { OpenShortcutSubmenu(); },
                     [this] {
                         if (!Menu.FraM2.Visible()) lblM1_Click();
                     }},
             MenuRow{" Show all messages", RowOpens::Enabled, [this] { ShowAllMessages(); },
                     [this] {
                         Menu.RestMarkers({3}, false);
                         Menu.FraM2.SetVisible(false);
                     }},
             MenuRow{" Fix amplitude", RowOpens::Enabled, [this] { OpenAmplitudeFix(); }}},
            {3}};
}

dialogs::MenuTable frmMusic::HelpMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"H",
            {MenuRow{"   Help pages", RowOpens::Enabled,
                     [] {
                         vb::ShellExecuteA(vb::GetDesktopWindow(), "OPEN", "Tonewright_Help.exe", "", vb::App::Path(),
                                           8);
                     }},
             MenuRow{"   About", RowOpens::Enabled,
                     [this] {
                         dialogs::FrmAbout& about = AboutBox();
                         about.SetAboutForm("About Tonewright", "TW - 100/OL");
                         about.Show();
                     }},
             MenuRow{"   Support", RowOpens::Enabled, [this] { OpenUrl(*this, SupportAddress(), 1); }}}};
}

// Manage shows its first row only; its row colours are reset as it opens.
dialogs::MenuTable frmMusic::ManageMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"M",
            {MenuRow{"   Delete current job", RowOpens::Enabled, [this] { DeleteCurrentJob(); }},
             MenuRow{nullptr, RowOpens::Disabled}, MenuRow{nullptr, RowOpens::Enabled}},
            {},
            [this] { ResetMenuColors(); }};
}

dialogs::MenuTable frmMusic::LocationSubmenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"F",
            {MenuRow{"   Segment's Files ", RowOpens::Enabled, [this] { ChooseFolder("Segment Files Location"); }},
             MenuRow{"   Export Files ", RowOpens::Enabled, [this] { ChooseFolder("Export Files Location"); }}}};
}

// The first row's caption follows the switch and is set as the submenu opens.
dialogs::MenuTable frmMusic::ShortcutSubmenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"OO",
            {MenuRow{nullptr, RowOpens::Enabled,
                     [this] { ShortKeysActive = static_cast<std::int16_t>(~ShortKeysActive); }},
             MenuRow{"   Activate wizard", RowOpens::Enabled, [this] {
                         dialogs::FrmWizard wizard(dialogs::WizardBuild::Editor);
                         wizard.CallerKind = "M";
                         wizard.Show(vb::vbModal);
                     }}}};
}

// --- Helpers -------------------------------------------------------------------------------------

void frmMusic::ResetMenuColors() {
    Menu.ResetColors();
}

void frmMusic::HighlightMenuItem(vb::Label& label) {
    Menu.Highlight(label);
}

void frmMusic::CloseMenus() {
    Menu.NoteOpenedUnderPointer(false);
    Menu.MenuState.clear();
    Menu.HideFrames();
    for (vb::Image* head : {&ImgT, &imgM, &ImgF, &ImgH}) head->SetVisible(true);
    Bar.ShapeC.SetVisible(false);
}

void frmMusic::ChooseFolder(const std::string& title) {
    frmMessgBox box(MessageBoxBuild::Editor);
    box.ShowDialog(*this, title);
}

void frmMusic::PointerOnBackground() {
    if (!Menu.MenuState.empty()) CloseMenus();
    if (Bar.ShapeD.Visible()) {
        Bar.ShapeD.SetVisible(false);
        Bar.ShapeD.SetTop(1000);
    }
}

void frmMusic::ShowSubMenu(const std::string& letter, double rowTop, double rowHeight, double left) {
    Menu.FraM2.SetHeight(kSubFrameHeight);
    Menu.ImgFra2.SetHeight(kSubFrameHeight);
    Menu.FraM2.Move(Menu.FraM1.Left() + left,
                    Menu.FraM1.Top() + rowTop - kSubFrameHeight / 2 + rowHeight / 2);
    Menu.OpenSubmenu(letter);
}

void frmMusic::OpenShortcutSubmenu() {
    Menu.LblDirect(3).SetLeft(kMarkerOpen);
    Menu.lblMM1.SetCaption(ShortKeysActive == 0 ? "   Activate" : "   Inactivate");
    ShowSubMenu("OO", Menu.lblM1.Top(), Menu.lblM3.Height(),
                Menu.LblDirect(3).Left() + Menu.LblDirect(3).Width());
}

void frmMusic::OpenLocationSubmenu() {
    ShowSubMenu("F", Menu.lblM3.Top(), Menu.lblM3.Height(),
                Menu.LblDirect(0).Left() + Menu.LblDirect(0).Width() + 10);
    Menu.LblDirect(0).SetForeColor(dialogs::DropDownMenu::kRowLit);
    Menu.LblDirect(1).SetForeColor(kMarkerGrey);
    Menu.LblDirect(2).SetForeColor(kMarkerGrey);
    Menu.LblDirect(0).SetLeft(kMarkerOpen);
    Menu.RestMarkers({1, 2}, false);
}

void frmMusic::ShowAllMessages() {
    try {
        for (const char* key : kMessageKeys)
            vb::SaveSetting(protocol::kSettingsApp, protocol::kMessagesSection, key, "0");
    } catch (const vb::VbError&) {
        // The store has told the user that it cannot save.
    }
    lblMBack_Click();
}

// --- Opening -------------------------------------------------------------------------------------

vb::Image* frmMusic::HeadOf(const std::string& letter) {
    for (const MenuHead& h : kMenuHeads) {
        if (letter == h.letter) return &(this->*h.head);
    }
    return nullptr;
}

void frmMusic::OpenMenu(char letter) {
    // While a transform runs the menus refuse, as the function bar does.
    if (Busy()) return;
    Menu.NoteOpenedUnderPointer(false);
    const std::string state(1, letter);
    const auto h = std::find_if(std::begin(kMenuHeads), std::end(kMenuHeads),
                                [&](const MenuHead& m) { return state == m.letter; });
    if (h == std::end(kMenuHeads)) return;
    vb::Image& opened = this->*h->head;
    Menu.FraM1.Move(opened.Left() - 10, imgM.Top() + opened.Height());
    Menu.FraM1.SetHeight(h->height);
    Menu.ImgFra.SetHeight(h->height);
    Menu.Open(state);
    for (vb::Image* head : {&ImgF, &ImgT, &ImgH, &imgM}) head->SetVisible(head != &opened);
}

void frmMusic::ImgF_MouseDown(int, int, float, float) {
    OpenMenu('F');
}
void frmMusic::ImgT_MouseDown(int, int, float, float) {
    OpenMenu('O');
}
void frmMusic::ImgH_MouseDown(int, int, float, float) {
    OpenMenu('H');
}
void frmMusic::imgM_MouseDown(int, int, float, float) {
    OpenMenu('M');
}
void frmMusic::ImgF_MouseMove(int, int, float, float) {
    HoverOpen('F');
}
void frmMusic::ImgT_MouseMove(int, int, float, float) {
    HoverOpen('O');
}
void frmMusic::ImgH_MouseMove(int, int, float, float) {
    HoverOpen('H');
}
void frmMusic::imgM_MouseMove(int, int, float, float) {
    HoverOpen('M');
}

void frmMusic::HoverOpen(char letter) {
    const std::string state(1, letter);
    if (Menu.MenuState == state) return;
    OpenMenu(letter);
    Menu.NoteOpenedUnderPointer(Menu.MenuState == state);
}

void frmMusic::MenuBarClicked() {
    const bool keep = Menu.KeepOpenedUnderPointer() && pressOnOpenHead_;
    if (!keep) lblMBack_Click();
}

void frmMusic::imgE_MouseDown(int, int, float, float) {
    if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
    imgE.SetVisible(false);
    Menu.MenuState = "E";
}

void frmMusic::imgE_MouseMove(int, int, float, float) {
    lblMBack_Click();
    Menu.MenuState = "E";
}

// --- Hover over rows -----------------------------------------------------------------------------

void frmMusic::lblM1_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM1);
    Menu.HoverRow(0);
}

void frmMusic::lblM2_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM2);
    Menu.HoverRow(1);
}

void frmMusic::lblM3_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM3);
    Menu.HoverRow(2);
}

void frmMusic::lblM4_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM4);
    Menu.HoverRow(3);
}

void frmMusic::lblMM1_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblMM1);
}
void frmMusic::lblMM2_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblMM2);
}

// --- Closing -------------------------------------------------------------------------------------

void frmMusic::lblMBack_Click() {
    Menu.HideFrames();
    for (vb::Image* head : {&ImgT, &imgM, &ImgF, &ImgH}) head->SetVisible(true);
    for (vb::Label* row : {&Menu.lblM1, &Menu.lblM2, &Menu.lblM3}) row->SetEnabled(true);
}

void frmMusic::Form_MouseMove(int, int, float, float) {
    PointerOnBackground();
}
void frmMusic::LblJobName_MouseMove(int, int, float, float) {
    PointerOnBackground();
}
void frmMusic::ImgMonitor_MouseMove(int, int, int, float, float) {
    PointerOnBackground();
}
void frmMusic::LblDoneFile_MouseMove(int, int, float, float) {
    if (!Menu.MenuState.empty()) CloseMenus();
}
void frmMusic::LblDoneFileName_MouseMove(int, int, float, float) {
    if (!Menu.MenuState.empty()) CloseMenus();
}

// --- Commands ------------------------------------------------------------------------------------

void frmMusic::LblDirect_Click(int Index) {
    if (Index == 0) lblM3_Click();
    if (Index == 1) lblM4_Click();
    if (Index == 3) lblM1_Click();
}

void frmMusic::lblM1_Click() {
    if (Busy()) return;
    Menu.RestMarkers({0, 1, 2}, true);
    Menu.RunRow(0);
}

void frmMusic::lblM2_Click() {
    if (Busy()) return;
    if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
    Menu.RestMarkers({0, 1, 2}, true);
    Menu.RestMarkers({3}, false);
    ResetMenuColors();
    lblMBack_Click();
    Menu.RunRow(1);
}

void frmMusic::lblM3_Click() {
    if (Busy()) return;
    ResetMenuColors();
    Menu.RunRow(2);
}

void frmMusic::lblM4_Click() {
    ResetMenuColors();
    Menu.RunRow(3);
}

void frmMusic::lblMM1_Click() {
    ResetMenuColors();
    Menu.RunSubRow(0);
    lblMBack_Click();
}

void frmMusic::lblMM2_Click() {
    ResetMenuColors();
    Menu.RunSubRow(1);
    lblMBack_Click();
}

void frmMusic::ImgTalmor_Click() {
    OpenUrl(*this, WebAddress(), 3);
}

dialogs::FrmAbout& frmMusic::AboutBox() {
    if (!aboutBox_) aboutBox_ = std::make_unique<dialogs::FrmAbout>(dialogs::AboutBuild::Editor);
    return *aboutBox_;
}

void frmMusic::DeleteCurrentJob() {
    lblMBack_Click();
    if (!Rows.LblOriginalFileName.Caption().empty()) {
        frmMessgBox box(MessageBoxBuild::Editor);
        box.MesgBox(*this, "WARNING!",
                    "You are about to terminate, clear the current job's files and settings.", 3, "", "Undo",
                    "Ok", "More", false, 2);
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
    remove(TargetPath, Rows.LblOriginalFileName.Caption());
    remove(DonePath, LblDoneFileName.Caption());
    for (vb::Label* l : {&LblDoneFileName, &LblDoneFile, &Rows.LblOriginalFile, &Rows.LblOriginalFileName})
        l->SetCaption("");
    CommonDialog1.FileName.clear();
    std::vector<int> all(16);
    for (int i = 0; i < 16; ++i) all[static_cast<std::size_t>(i)] = i;
    SetFunctionBar(all);
    EnableStepButtons();
    Playback.ImgPlayDone.SetEnabled(false);
    Playback.ImgPlaySource.SetEnabled(false);
}

}  // namespace editor
