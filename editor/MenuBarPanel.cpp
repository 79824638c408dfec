// The menus and keys panel: the menu bar's layout and heads, the four menus and two submenus as
// tables of rows, the drop-down frame opening on a press and, once one is open, on hover, rows lit
// red under the pointer, the closing of the menus when the pointer leaves for the background, and
// the keys: the numeric keypad and Enter go to the edit page shown; every other key is looked up
// in the shortcut-key table, while the table keys are switched on, or always for Ctrl+F10, and the
// column of the first matching entry selects the action.
#include "editor/MenuBarPanel.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "dialogs/FrmWizard.h"
#include "dialogs/Layout.h"
#include "dialogs/ShortKeys.h"
#include "editor/ModPlatform.h"
#include "editor/frmMusic.h"
#include "platform/forms/Keys.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/skin/SkinPainter.h"
#include "platform/windows/WindowRegistry.h"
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

// The result is never below 1, so a length that rounds to 0 pixels still gives a frame picture
// with a positive size.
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
    // A pointer to member, so the constant table can name a head before a panel exists; HeadOf and
    // OpenMenu apply it to their own panel.
    vb::Image MenuBarPanel::*head;
    double height;
};
// The heights cut the shared frame of four rows down to the rows a menu uses. Row 1 ends at 45 +
// 270 = 315 and row 2 starts at 330, so 327 shows row 1 alone; 921 lies just past the end of row 3
// at 615 + 270 = 885. The letters must match those of the menu tables.
constexpr MenuHead kMenuHeads[] = {{"F", &MenuBarPanel::ImgF, 1218},
                                   {"O", &MenuBarPanel::ImgT, 921},
                                   {"H", &MenuBarPanel::ImgH, 921},
                                   {"M", &MenuBarPanel::imgM, 327}};

// The head of the menu `letter`, null for none.
const MenuHead* FindHead(const std::string& letter) {
    const auto h = std::find_if(std::begin(kMenuHeads), std::end(kMenuHeads),
                                [&](const MenuHead& m) { return letter == m.letter; });
    // The pointer leads into the constant table, so it stays valid and is not to be freed.
    return h == std::end(kMenuHeads) ? nullptr : h;
}

// Entries 13, 14 and 15: the play position 5 seconds back, 5 seconds on, or to the start.
void MovePlayPosition(view::ClsGrafPlay& view, int entry) {
    // Without a file there is no position to move.
    if (view.FileName().empty()) return;
    const double at = view.TimePosition();
    // A step that would reach or pass the start is dropped, not cut short: from 12 the position
    // goes to 7, from 4 it stays at 4. Entry 15 is the way to reach 0.
    if (entry == 13 && at - 5 > 0) view.CreatNewPosition(at - 5);
    // The same holds at the end: the step is taken when the new position lies before the media
    // length, otherwise nothing moves.
    if (entry == 14 && at + 5 < view.MediaTimeLength()) view.CreatNewPosition(at + 5);
    if (entry == 15) view.CreatNewPosition(0);
}

}  // namespace

// --- Design --------------------------------------------------------------------------------------

MenuBarPanel::MenuBarPanel(frmMusic& window, vb::Image& exitHead)
    : lblMBack(window),
      imgM(window),
      ImgF(window),
      ImgT(window),
      ImgH(window),
      ImgTalmor(window),
      Menu(window, 4, 2),
      window_(window),
      imgE_(exitHead) {
    Design();
    Wire();
}

void MenuBarPanel::Design() {
    static const dialogs::TextLook bar{vb::vbBlack, 0xDCDCDC};
    using dialogs::Button;
    const dialogs::LayoutRow rows[] = {
        {.control = lblMBack,
         .place = {{195, kHeadTop, 5820, 360}},
         .caption = std::string(57, ' '),
         .text = &bar},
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
    imgE_.ZOrder(0);  // the exit picture stands on the bar

    using dialogs::Forward;
    // The handler lists follow a fixed order: clicks on the four rows, clicks on the two submenu
    // rows, hover over the rows, hover over the submenu rows, then clicks on the markers, which
    // arrive by index.
    Menu.Design(
        kMenuLook,
        {{Forward(*this, &MenuBarPanel::lblM1_Click), Forward(*this, &MenuBarPanel::lblM2_Click),
          Forward(*this, &MenuBarPanel::lblM3_Click), Forward(*this, &MenuBarPanel::lblM4_Click)},
         {Forward(*this, &MenuBarPanel::lblMM1_Click), Forward(*this, &MenuBarPanel::lblMM2_Click)},
         {Forward(*this, &MenuBarPanel::lblM1_MouseMove), Forward(*this, &MenuBarPanel::lblM2_MouseMove),
          Forward(*this, &MenuBarPanel::lblM3_MouseMove), Forward(*this, &MenuBarPanel::lblM4_MouseMove)},
         {Forward(*this, &MenuBarPanel::lblMM1_MouseMove), Forward(*this, &MenuBarPanel::lblMM2_MouseMove)},
         [this](int i) { LblDirect_Click(i); },
         {}});
    DefineMenus();
}

// The bar and the heads.
void MenuBarPanel::Wire() {
    using dialogs::Forward;
    // Runs before the label's Click and leaves its finding in pressOnOpenHead_, which
    // MenuBarClicked reads, because Click itself brings no pointer position.
    lblMBack.MouseDown = [this](int, int, float x, float y) {
        // The head of the open menu is hidden: a press at its place lands on the bar.
        const vb::Image* head = HeadOf(Menu.MenuState);
        // x and y count from the label's own corner, while the heads are placed in the window.
        // With the label at 195, a press at x = 1200 lies at 1395, inside the File head, which
        // runs from 1320 to 2205.
        const double left = lblMBack.Left() + x, top = lblMBack.Top() + y;
        pressOnOpenHead_ = head && left >= head->Left() && left < head->Left() + head->Width() &&
                           top >= head->Top() && top < head->Top() + head->Height();
    };
    lblMBack.Click = [this] { MenuBarClicked(); };

    ImgF.MouseDown = Forward(*this, &MenuBarPanel::ImgF_MouseDown);
    ImgT.MouseDown = Forward(*this, &MenuBarPanel::ImgT_MouseDown);
    ImgH.MouseDown = Forward(*this, &MenuBarPanel::ImgH_MouseDown);
    imgM.MouseDown = Forward(*this, &MenuBarPanel::imgM_MouseDown);
    ImgF.MouseMove = Forward(*this, &MenuBarPanel::ImgF_MouseMove);
    ImgT.MouseMove = Forward(*this, &MenuBarPanel::ImgT_MouseMove);
    ImgH.MouseMove = Forward(*this, &MenuBarPanel::ImgH_MouseMove);
    imgM.MouseMove = Forward(*this, &MenuBarPanel::imgM_MouseMove);
    ImgTalmor.Click = Forward(*this, &MenuBarPanel::ImgTalmor_Click);
}

// File ("F") imports, chooses the folders through its submenu ("F") and exits; Options ("O")
// switches the table keys and shows the viewer through its submenu ("OO"); Help ("H") and Manage
// ("M") run their commands.
void MenuBarPanel::DefineMenus() {
    // The letter that starts a table is the one OpenMenu gives to Menu.Open, or ShowSubMenu to
    // Menu.OpenSubmenu. A letter changed in one place must change in the other, and for the menus
    // in kMenuHeads too.
    Menu.SetMenus({FileMenu(), OptionsMenu(), HelpMenu(), ManageMenu()},
                  {LocationSubmenu(), ShortcutSubmenu()});
}

// File: its location row opens the submenu on hover; Exit keeps the menu open when the user stays.
dialogs::MenuTable MenuBarPanel::FileMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    // In a row the first function is its command and the second, where given, runs as the pointer
    // moves over it.
    const MenuRow import{" Import segment", RowOpens::Enabled,
                         [this] {
                             // The menu is closed first, so the frames are gone and the hidden
                             // head is back before the import begins.
                             lblMBack_Click();
                             window_.ImageOpen_MouseUp(1, 1, 1.0f, 1.0f);
                             Menu.SubMenuState.clear();
                         },
                         [this] {
                             // The pointer may come here from the location row, whose submenu
                             // would otherwise stay open beside a row it does not belong to.
                             if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
                             Menu.SubMenuState.clear();
                         }};
    const MenuRow locations{" File's location settings ", RowOpens::Enabled,
                            [this] { OpenLocationSubmenu(); },
                            [this] {
                                // Mouse moves repeat while the pointer is on the row, so the
                                // submenu is opened just when it is not already the current one.
                                // Going through lblM3_Click keeps its refusal during a transform.
                                if (Menu.SubMenuState != "F") lblM3_Click();
                            }};
    const MenuRow exit{" Exit", RowOpens::Enabled,
                       [this] {
                           // The state is E while the exit is being asked for. When the call
                           // returns because the user stays, F is put back, so the menu still on
                           // screen matches the state again.
                           Menu.MenuState = "E";
                           window_.imgE_MouseUp(1, 1, 1.0f, 1.0f);
                           Menu.MenuState = "F";
                       },
                       [this] {
                           if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
                           Menu.RestMarkers({0, 1, 2}, true);
                           // X names no submenu. It differs from F, so the location row opens its
                           // submenu again when the pointer returns to it.
                           Menu.SubMenuState = "X";
                       }};
    // The function at the end runs as the menu opens: an earlier visit may have left marker 0 at
    // its open place, and it has to start from rest.
    return {"F", {import, MenuRow{" Download updates", RowOpens::Disabled}, locations, exit}, {0}, [this] {
                Menu.RestMarkers({0, 1, 2}, true);
            }};
}

// Options: its first row opens the shortcut-key submenu on hover.
dialogs::MenuTable MenuBarPanel::OptionsMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"O",
            {MenuRow{" Shortcut's keys", RowOpens::Enabled, [this] { OpenShortcutSubmenu(); },
                     [this] {
                         // Repeated moves find the frame visible and do nothing. The first one
                         // goes through lblM1_Click, which refuses while a transform runs.
                         if (!Menu.FraM2.Visible()) lblM1_Click();
                     }},
             MenuRow{" Show all messages", RowOpens::Enabled, [this] { ShowAllMessages(); },
                     [this] {
                         // Leaving the first row for this one closes its submenu and takes marker
                         // 3 back from the open place OpenShortcutSubmenu gave it.
                         Menu.RestMarkers({3}, false);
                         Menu.FraM2.SetVisible(false);
                     }},
             MenuRow{" Fix amplitude", RowOpens::Enabled, [this] { window_.OpenAmplitudeFix(); }}},
            {3}};
}

dialogs::MenuTable MenuBarPanel::HelpMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"H",
            {MenuRow{"   Help pages", RowOpens::Enabled,
                     [] {
                         vb::ShellExecuteA(vb::GetDesktopWindow(), "OPEN", "Tonewright_Help.exe", "",
                                           vb::App::Path(), 8);
                     }},
             MenuRow{"   About", RowOpens::Enabled,
                     [this] {
                         // Show is called without vbModal here, so the form has to outlive this
                         // handler; AboutBox holds it in a member for that.
                         dialogs::FrmAbout& about = AboutBox();
                         about.SetAboutForm("About Tonewright", "TW - 100/OL");
                         about.Show();
                     }},
             MenuRow{"   Support", RowOpens::Enabled, [this] { OpenUrl(window_, SupportAddress(), 1); }}}};
}

// Manage shows its first row only; its row colours are reset as it opens.
dialogs::MenuTable MenuBarPanel::ManageMenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    // The two rows without a caption fill the places of the shared frame, which at height 327 ends
    // before them.
    return {"M",
            {MenuRow{"   Delete current job", RowOpens::Enabled,
                     [this] {
                         lblMBack_Click();
                         window_.ClearCurrentJob();
                     }},
             MenuRow{nullptr, RowOpens::Disabled}, MenuRow{nullptr, RowOpens::Enabled}},
            {},
            [this] { ResetMenuColors(); }};
}

// Both rows open the same dialog and differ just in the title they hand to it, so the title is
// what tells the two requests apart.
dialogs::MenuTable MenuBarPanel::LocationSubmenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {
        "F",
        {MenuRow{"   Segment's Files ", RowOpens::Enabled,
                 [this] { ChooseFolder("Segment Files Location"); }},
         MenuRow{"   Export Files ", RowOpens::Enabled, [this] { ChooseFolder("Export Files Location"); }}}};
}

// The first row's caption follows the switch and is set as the submenu opens.
dialogs::MenuTable MenuBarPanel::ShortcutSubmenu() {
    using dialogs::MenuRow;
    using dialogs::RowOpens;
    return {"OO",
            {MenuRow{nullptr, RowOpens::Enabled, [this] { SwitchShortKeys(); }},
             MenuRow{"   Activate wizard", RowOpens::Enabled, [this] {
                         // The wizard can be a local object because the modal Show returns after
                         // it is closed; shown without vbModal it would be destroyed at once.
                         dialogs::FrmWizard wizard(dialogs::WizardBuild::Editor);
                         wizard.CallerKind = "M";
                         wizard.Show(vb::vbModal);
                     }}}};
}

// --- Helpers -------------------------------------------------------------------------------------

void MenuBarPanel::ResetMenuColors() {
    Menu.ResetColors();
}

void MenuBarPanel::HighlightMenuItem(vb::Label& label) {
    Menu.Highlight(label);
}

// Goes further than lblMBack_Click: besides hiding the frames and bringing the heads back, it
// empties the menu state, forgets an opening by hover and hides the pressed frame ShapeC on the
// function bar.
void MenuBarPanel::CloseMenus() {
    Menu.NoteOpenedUnderPointer(false);
    Menu.MenuState.clear();
    Menu.HideFrames();
    for (vb::Image* head : Heads()) head->SetVisible(true);
    window_.Bar.ShapeC.SetVisible(false);
}

void MenuBarPanel::ChooseFolder(const std::string& title) {
    frmMessgBox box(MessageBoxBuild::Editor);
    box.ShowDialog(window_, title);
}

// Pointer moves come in numbers, so both steps test first and do nothing when no menu is open and
// the bar's hover frame is hidden.
void MenuBarPanel::PointerOnBackground() {
    CloseOpenMenus();
    if (window_.Bar.ShapeD.Visible()) {
        window_.Bar.ShapeD.SetVisible(false);
        window_.Bar.ShapeD.SetTop(1000);
    }
}

void MenuBarPanel::ShowSubMenu(const std::string& letter, double rowTop, double rowHeight, double left) {
    Menu.FraM2.SetHeight(kSubFrameHeight);
    Menu.ImgFra2.SetHeight(kSubFrameHeight);
    // Centres the submenu on its row. With the drop-down at 375 and a row at 615 of height 270,
    // the top is 375 + 615 - 302 + 135 = 823, and the middle 823 + 302 = 1125 is also the middle
    // of the row. The frame is moved before it is opened, so it appears in its place.
    Menu.FraM2.Move(Menu.FraM1.Left() + left,
                    Menu.FraM1.Top() + rowTop - kSubFrameHeight / 2 + rowHeight / 2);
    Menu.OpenSubmenu(letter);
}

void MenuBarPanel::OpenShortcutSubmenu() {
    // The marker moves first, because its right edge is read below as the left edge of the
    // submenu.
    Menu.LblDirect(3).SetLeft(kMarkerOpen);
    // The caption is set at each opening, since the switch can also change through a shortcut key
    // while the menu is closed.
    Menu.lblMM1.SetCaption(dialogs::ShortKeysSwitchCaption(ShortKeysActive));
    ShowSubMenu("OO", Menu.lblM1.Top(), Menu.lblM3.Height(),
                Menu.LblDirect(3).Left() + Menu.LblDirect(3).Width());
}

void MenuBarPanel::OpenLocationSubmenu() {
    // Unlike in OpenShortcutSubmenu, the marker's edge is read before the marker slides to its
    // open place. Swapping the steps would shift the submenu.
    ShowSubMenu("F", Menu.lblM3.Top(), Menu.lblM3.Height(),
                Menu.LblDirect(0).Left() + Menu.LblDirect(0).Width() + 10);
    // Marker 0 belongs to the location row and is lit with it; the other two turn grey, so a
    // single row looks open.
    Menu.LblDirect(0).SetForeColor(dialogs::DropDownMenu::kRowLit);
    Menu.LblDirect(1).SetForeColor(kMarkerGrey);
    Menu.LblDirect(2).SetForeColor(kMarkerGrey);
    Menu.LblDirect(0).SetLeft(kMarkerOpen);
    Menu.RestMarkers({1, 2}, false);
}

void MenuBarPanel::ShowAllMessages() {
    for (const char* key : kMessageKeys)
        vb::SaveSettingWhenFree(protocol::kSettingsApp, protocol::kMessagesSection, key, "0");
    lblMBack_Click();
}

// --- Opening -------------------------------------------------------------------------------------

vb::Image* MenuBarPanel::HeadOf(const std::string& letter) {
    const MenuHead* h = FindHead(letter);
    // Null for an empty state and for E, which have no entry in the table, so callers must test
    // the result.
    return h ? &(this->*h->head) : nullptr;
}

void MenuBarPanel::OpenMenu(char letter) {
    // While a transform runs the menus refuse, as the function bar does.
    if (window_.Processing()) return;
    // Clears the note of an earlier hover opening, so a menu opened by a press does not count as
    // one. HoverOpen sets it again after this call.
    Menu.NoteOpenedUnderPointer(false);
    const std::string state(1, letter);
    const MenuHead* h = FindHead(state);
    // An unknown letter leaves the menu that is open as it was.
    if (!h) return;
    vb::Image& opened = this->*h->head;
    // The heads share one top edge, so that of imgM serves for any of them: File opens at 1320 -
    // 10 = 1310 across and 60 + 315 = 375 down.
    Menu.FraM1.Move(opened.Left() - 10, imgM.Top() + opened.Height());
    // The frame and its background picture take the same height, or the picture would not fit the
    // frame.
    Menu.FraM1.SetHeight(h->height);
    Menu.ImgFra.SetHeight(h->height);
    Menu.Open(state);
    // Hides the head of the opened menu and brings back the one hidden by a menu that was open
    // before. From now on a press at the hidden head lands on the bar behind it, which is why Wire
    // tests for that place.
    for (vb::Image* head : Heads()) head->SetVisible(head != &opened);
}

void MenuBarPanel::ImgF_MouseDown(int, int, float, float) {
    OpenMenu('F');
}
// ImgT is the Options head, and its menu goes by the letter O.
void MenuBarPanel::ImgT_MouseDown(int, int, float, float) {
    OpenMenu('O');
}
void MenuBarPanel::ImgH_MouseDown(int, int, float, float) {
    OpenMenu('H');
}
void MenuBarPanel::imgM_MouseDown(int, int, float, float) {
    OpenMenu('M');
}
void MenuBarPanel::ImgF_MouseMove(int, int, float, float) {
    HoverOpen('F');
}
void MenuBarPanel::ImgT_MouseMove(int, int, float, float) {
    HoverOpen('O');
}
void MenuBarPanel::ImgH_MouseMove(int, int, float, float) {
    HoverOpen('H');
}
void MenuBarPanel::imgM_MouseMove(int, int, float, float) {
    HoverOpen('M');
}

void MenuBarPanel::HoverOpen(char letter) {
    const std::string state(1, letter);
    // Moves over a head repeat; without this test each would open the menu again and reset its
    // rows. No other menu has to be open for hover to work.
    if (Menu.MenuState == state) return;
    OpenMenu(letter);
    // Must follow OpenMenu, which clears the note. Comparing the state sets the note just when the
    // menu really opened; during a transform OpenMenu refuses and the note stays off.
    Menu.NoteOpenedUnderPointer(Menu.MenuState == state);
}

void MenuBarPanel::MenuBarClicked() {
    // Hover opens a menu and hides its head, so the user's click on that head arrives at the bar,
    // where it would close the menu again at once. The menu is kept in that case. The call stands
    // first in the condition, so it is made on every click, also when the press missed the head.
    const bool keep = Menu.KeepOpenedUnderPointer() && pressOnOpenHead_;
    if (!keep) lblMBack_Click();
}

void MenuBarPanel::imgE_MouseDown(int, int, float, float) {
    if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
    imgE_.SetVisible(false);
    // E has no head in the table, yet it is not empty, so CloseOpenMenus still does its work when
    // the pointer returns to the background.
    Menu.MenuState = "E";
}

void MenuBarPanel::imgE_MouseMove(int, int, float, float) {
    // Reaching the exit picture puts away an open drop-down; the state is set afterwards, as in
    // the press.
    lblMBack_Click();
    Menu.MenuState = "E";
}

// --- Hover over rows -----------------------------------------------------------------------------

void MenuBarPanel::lblM1_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM1);
    // Row indexes count from 0 while the labels count from 1. What the hover does depends on the
    // menu that is open, since the labels are shared by all four.
    Menu.HoverRow(0);
}

void MenuBarPanel::lblM2_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM2);
    Menu.HoverRow(1);
}

void MenuBarPanel::lblM3_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM3);
    Menu.HoverRow(2);
}

void MenuBarPanel::lblM4_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblM4);
    Menu.HoverRow(3);
}

void MenuBarPanel::lblMM1_MouseMove(int, int, float, float) {
    // The submenu rows have no hover action, so lighting them is all there is to do.
    Menu.LightUp(Menu.lblMM1);
}
void MenuBarPanel::lblMM2_MouseMove(int, int, float, float) {
    Menu.LightUp(Menu.lblMM2);
}

// --- Closing -------------------------------------------------------------------------------------

void MenuBarPanel::lblMBack_Click() {
    // Serves both the bar and the row commands. It does not assign MenuState itself; CloseMenus is
    // the one that empties it.
    Menu.HideFrames();
    for (vb::Image* head : Heads()) head->SetVisible(true);
    // The labels are shared, and a menu may have opened with one of them disabled, as File does
    // with its second row. They are enabled again so this does not carry over.
    for (vb::Label* row : {&Menu.lblM1, &Menu.lblM2, &Menu.lblM3}) row->SetEnabled(true);
}

void MenuBarPanel::CloseOpenMenus() {
    if (!Menu.MenuState.empty()) CloseMenus();
}

// --- Commands ------------------------------------------------------------------------------------

void MenuBarPanel::LblDirect_Click(int Index) {
    // A marker acts like the row it stands beside: 0 for the third, 1 for the fourth, 3 for the
    // first. Marker 2 has no action.
    if (Index == 0) lblM3_Click();
    if (Index == 1) lblM4_Click();
    if (Index == 3) lblM1_Click();
}

void MenuBarPanel::lblM1_Click() {
    if (window_.Processing()) return;
    // The markers go to rest before the command, because a command that opens a submenu places its
    // own marker afterwards.
    Menu.RestMarkers({0, 1, 2}, true);
    Menu.RunRow(0);
}

void MenuBarPanel::lblM2_Click() {
    if (window_.Processing()) return;
    if (Menu.FraM2.Visible()) Menu.FraM2.SetVisible(false);
    Menu.RestMarkers({0, 1, 2}, true);
    Menu.RestMarkers({3}, false);
    ResetMenuColors();
    // The menu is put away before the command runs, so it does not stand open in the meantime.
    lblMBack_Click();
    Menu.RunRow(1);
}

void MenuBarPanel::lblM3_Click() {
    if (window_.Processing()) return;
    // The menu is left open here: in File this row opens the submenu beside it, and the hover over
    // the row comes through this method too.
    ResetMenuColors();
    Menu.RunRow(2);
}

void MenuBarPanel::lblM4_Click() {
    // File alone has a fourth row, its Exit. This handler does not test Processing, unlike those
    // of rows 1 to 3.
    ResetMenuColors();
    Menu.RunRow(3);
}

void MenuBarPanel::lblMM1_Click() {
    ResetMenuColors();
    // The order is the reverse of lblM2_Click: the command runs while the submenu is still open.
    // Closing afterwards also means the switch caption is made anew at the next opening.
    Menu.RunSubRow(0);
    lblMBack_Click();
}

void MenuBarPanel::lblMM2_Click() {
    ResetMenuColors();
    Menu.RunSubRow(1);
    lblMBack_Click();
}

void MenuBarPanel::ImgTalmor_Click() {
    OpenUrl(window_, WebAddress(), 3);
}

dialogs::FrmAbout& MenuBarPanel::AboutBox() {
    // The form is made on first use and then kept, so asking again shows the same one.
    if (!aboutBox_) aboutBox_ = std::make_unique<dialogs::FrmAbout>(dialogs::AboutBuild::Editor);
    return *aboutBox_;
}
// --- Keys ----------------------------------------------------------------------------------------

void MenuBarPanel::LoadShortKeys(const std::string& path) {
    dialogs::LoadShortKeyTable(path + "/shortkeysmusic.arr");
}

// KeyCode is a reference, and setting it to 0 is how a key is reported as used. The tests run from
// the keypad through Enter to the shortcut table, and the first that applies ends the search.
void MenuBarPanel::Form_KeyUp(int& KeyCode, int Shift) {
    // While a transform runs the keys refuse, as the function bar does.
    if (window_.Processing()) return;
    // A key the window acts on is not passed on to the control with the focus (a focused button
    // would click on Space as well).
    if (KeyCode >= vb::vbKeyNumpad0 && KeyCode <= vb::vbKeyDivide && Shift == 0) {
        // The exchange hands over the key and leaves 0 behind in one step. With no page shown the
        // key is left untouched, but the return still keeps an unshifted keypad key from the
        // shortcut table. With Shift or Ctrl held, a keypad key does reach the table.
        if (window_.Pages.ShownPage() != NoPage) window_.RunToneKey(std::exchange(KeyCode, 0));
        return;
    }
    if (KeyCode == vb::vbKeyReturn && Shift == 0) {
        KeyCode = 0;
        // Enter is passed on without asking whether a page is shown, and is marked as used either
        // way.
        window_.RunToneKey(vb::vbKeyReturn);
        return;
    }
    // Entry 0 means no match; the key then keeps its code and goes on to the control with the
    // focus.
    if (const int entry = dialogs::ShortcutEntry(KeyCode, Shift, ShortKeysActive); entry != 0) {
        KeyCode = 0;
        RunShortcutAction(entry);
    }
}

void MenuBarPanel::RunShortcutAction(int entry) {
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
             // An empty caption means no segment is open, so there is nothing to play or stop.
             if (f.Rows.LblOriginalFile.Caption().empty()) return;
             // The play picture is visible while nothing plays, so its visibility decides between
             // starting and stopping. With it showing, the key acts as a click on play, otherwise
             // as one on stop.
             if (f.Playback.ImgPlaySource.Visible()) {
                 f.ImgPlaySource_Click();
             } else {
                 f.ImgStopSource_Click();
             }
         }},
        {13, "5 seconds back", [](frmMusic& f) { MovePlayPosition(f.GrafPlay(), 13); }},
        {14, "5 seconds on", [](frmMusic& f) { MovePlayPosition(f.GrafPlay(), 14); }},
        {15, "back to the start", [](frmMusic& f) { MovePlayPosition(f.GrafPlay(), 15); }},
        {19, "keep on top or not", [](frmMusic& f) { f.MenuBar.SwitchOnTop(); }},
        {22, "switch the shortcut keys", [](frmMusic& f) { f.MenuBar.SwitchShortKeys(); }},
    };
    // The actions capture nothing, which lets the table be constant; the window is handed to the
    // chosen one here.
    dialogs::RunShortcut<frmMusic>(kActions, entry, window_);
}

void MenuBarPanel::SwitchOnTop() {
    vb::SetWindowPos(window_.hWnd(), onTop_ ? vb::HWND_NOTOPMOST : vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    // onTop_ records what was last asked for and is flipped after the call, which has to read the
    // old value.
    onTop_ = !onTop_;
}

void MenuBarPanel::SwitchShortKeys() {
    // Takes effect from the next key, as Form_KeyUp passes the flag with each lookup. Both the
    // submenu row and shortcut entry 22 come here.
    ShortKeysActive = dialogs::SwitchedShortKeys(ShortKeysActive);
}

}  // namespace editor
