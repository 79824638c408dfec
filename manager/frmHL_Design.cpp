// The manager window's look: a 517-pixel strip of panels (top, middle, bottom), the job status
// panel and its board beside them, each laid out by its table. Panels stand on the window in
// pixels; the controls inside them are placed in twips.
#include <initializer_list>
#include <vector>

#include "dialogs/Layout.h"
#include "manager/ManagerPanels.h"
#include "manager/frmHL.h"
#include "protocol/Names.h"

namespace manager {

namespace {

using dialogs::Button;
using dialogs::Panel;
using dialogs::TextLook;

constexpr vb::OLE_COLOR kStrip = 0x5A4636;  // the strip's blue-grey (BGR)
constexpr vb::OLE_COLOR kList = 0x3C2E24;
constexpr vb::OLE_COLOR kStatus = 0x4A5A3A;

const TextLook kTitle{vb::vbWhite, {}, "DejaVu Sans", 11, true, 2};
// Yellow captions of the labels behind pictures.
const TextLook kPictureText{0xFFFF, {}, "DejaVu Sans", 9, true, 2};
const TextLook kPictureShadow{0x303030, {}, "DejaVu Sans", 9, true, 2};
const TextLook kWhite{vb::vbWhite};
const TextLook kListBack{vb::vbBlack, kList};
const TextLook kJobRow{0xFF, {}, "Arial", 10, true};
const TextLook kJobStatus{vb::vbBlack, 0x9AC7B9};

}  // namespace

void frmHL::Design() {
    SetCaption(protocol::kManagerTitle);
    SetBorderStyle(0);
    SetClientSize(vb::PixelsToTwips(517), vb::PixelsToTwips(517));
    SetBackColor(0x303030);
    TopPane.Design();
    ListPane.Design();
    BottomPane.Design();
    StatusPane.Design();
    Menus.Design();
    // From back to front: status panel, job list, board, top, submenu, menu, bottom, welcome panel.
    for (vb::Control* frame :
         std::initializer_list<vb::Control*>{&StatusPane.FramMntr1, &ListPane.FramJobsContainer, &StatusPane.FramBrd2,
                                             &TopPane.framTop, &Menus.Menu.FraM2, &Menus.Menu.FraM1, &BottomPane.FramBottom,
                                             &ListPane.FramMidle}) {
        frame->ZOrder(0);
    }
}

// Top panel: SET and SEARCH, title, exit picture, music-kind picture.
void TopPanel::Design() {
    const dialogs::LayoutRow rows[] = {
        {.control = framTop, .place = {{1, 0, 175, 171}}},
        {.control = ImgTop, .place = {{0, 0, 2625, 2565}}, .picture = Panel(kStrip)},
        {.control = LblTitle, .place = {{150, 560, 2325, 560}}, .caption = "Talmor Tonewright", .text = &kTitle},
        {.control = ImgExit, .place = {{1860, 1425, 600, 390}}, .picture = Button(), .caption = "Exit", .tip = "Exit"},
        {.control = ImgMusic,
         .place = {{230, 1900, 2115, 495}},
         .picture = Button(),
         .caption = "Music Jobs",
         .tip = "Click to show all Tonewright jobs",
         .hand = true},
        {.control = LblMusic,
         .place = {{270, 2010, 2115, 270}},
         .caption = "Music Jobs",
         .text = &kPictureText,
         .visible = false},
        {.control = LblSet, .place = {{180, 180, 1050, 300}}, .caption = "    SET", .text = &kPictureText},
        {.control = ImgSet,
         .place = {{180, 120, 1050, 360}},
         .picture = Button(),
         .caption = "SET",
         .tip = "Settings",
         .hand = true},
        {.control = LblSearch, .place = {{1350, 180, 1110, 300}}, .caption = " SEARCH", .text = &kPictureText},
        {.control = ImgSearch,
         .place = {{1350, 120, 1110, 360}},
         .picture = Button(),
         .caption = "SEARCH",
         .tip = "Search for files",
         .hand = true},
    };
    dialogs::ApplyLayout(rows);
}

// Middle panels: the welcome texts, and the job list with six rows in the viewport and a marker
// beside each row; the kinds it cannot show outside.
void ListPanel::Design() {
    std::vector<dialogs::LayoutRow> rows = {
        {.control = FramMidle, .place = {{-3, 170, 179, 183}}},
        {.control = Image13, .place = {{0, 0, 2685, 2745}}, .picture = Panel(kList)},
        {.control = LblWelcome,
         .place = {{300, 300, 2100, 2100}},
         .caption = "Welcome to Tonewright. Open a new job to start the music editor.",
         .text = &kWhite},
        {.control = FramJobsContainer, .place = {{5, 170, 171, 183}}, .text = &kListBack},
        {.control = ImgMidle, .place = {{-90, 0, 2700, 2775}}, .picture = Panel(kList)},
        {.control = FramJobs, .place = {{330, 60, 1755, 1890}}, .text = &kListBack},
    };
    constexpr double kMarkerTops[6] = {90, 405, 726, 1040, 1345, 1670};
    for (int i = 0; i < 6; ++i) {
        rows.push_back({.control = ImgJob.Add(i),
                        .place = {{0, 315.0 * i, 1800, 315}},
                        .picture = Panel(i % 2 ? 0x5C4A3C : 0x6A5646)});
        rows.push_back({.control = ImgCgr.Add(i),
                        .place = {{2070, kMarkerTops[i], 180, 270}},
                        .picture = Button(),
                        .caption = ">",
                        .hand = true});
    }
    rows.push_back({.control = Image1, .place = {{0, 0, 525, 1875}}});
    rows.push_back({.control = LblJob.Add(0), .place = {{kJobLabelLeft, 0, 1700, 320}}, .text = &kJobRow, .hand = true});
    rows.push_back({.control = VScrJob, .place = {{210, 60, 135, 2055}}});
    rows.push_back({.control = HScrJob, .place = {{345, 1980, 1935, 135}}});
    dialogs::ApplyLayout(rows);
    // The kinds that this window does not offer lie on the window, right of every panel.
    const dialogs::LayoutRow outside[] = {
        {.control = ImgTavrin, .place = {{496, 0, 10, 10}}, .tip = "Click to show all Tavrin Transformation jobs"},
        {.control = ImgMarelo, .place = {{498, 0, 10, 10}}, .tip = "Click to show all Marelo Transformation jobs"},
        {.control = ImgShImtJob, .place = {{500, 0, 10, 10}}, .tip = "Click to show all Imitation jobs "},
        {.control = ImgOlvane, .place = {{502, 0, 10, 10}}},
        {.control = LblTavrin, .place = {{500, 20, 10, 10}}, .caption = " Tavrin", .visible = false},
        {.control = LblMarelo, .place = {{500, 20, 10, 10}}, .caption = "Marelo", .visible = false},
        {.control = LblShwImtJob, .place = {{500, 20, 10, 10}}, .caption = "        Show Imate Jobs", .visible = false},
    };
    dialogs::ApplyLayout(outside);
    LblJob(0).SetAutoSize(true);
    LblJob(0).SetVisible(false);
    VScrJob.SetMax(0);
    HScrJob.SetMax(0);
    FramJobsContainer.SetVisible(false);
}

// Bottom panel: the new-job picture, OPTIONS and HELP, HIDE.
void BottomPanel::Design() {
    std::vector<dialogs::LayoutRow> rows = {
        {.control = FramBottom, .place = {{-2, 352, 179, 161}}},
        {.control = ImgBotm, .place = {{0, 0, 2685, 2415}}, .picture = Panel(kStrip)},
        {.control = ImgTras,
         .place = {{180, 150, 2280, 600}},
         .picture = Button(),
         .caption = "New Job",
         .tip = "Open a new Tonewright job",
         .hand = true},
        {.control = ImgHide, .place = {{180, 1410, 2280, 540}}, .picture = Button(), .caption = "HIDE"},
    };
    // OPTIONS twice, the first its shadow; they show only while the picture is hidden.
    for (int i : {0, 1}) {
        rows.push_back({.control = LblOption.Add(i),
                        .place = {{180.0 + 15 * i, 795.0 + 15 * i, 1200, 270}},
                        .caption = "OPTIONS",
                        .text = i == 0 ? &kPictureShadow : &kPictureText,
                        .visible = false});
    }
    rows.push_back({.control = ImgOptions,
                    .place = {{180, 780, 1200, 300}},
                    .picture = Button(),
                    .caption = "OPTIONS",
                    .tip = "Options",
                    .hand = true});
    rows.push_back({.control = lblHelp, .place = {{1500, 795, 960, 270}}, .caption = "HELP", .text = &kPictureText});
    rows.push_back({.control = ImgHelp,
                    .place = {{1500, 780, 960, 300}},
                    .picture = Button(),
                    .caption = "HELP",
                    .tip = "Help",
                    .hand = true});
    dialogs::ApplyLayout(rows);
    ImgOptions.ZOrder(0);  // the labels lie behind it and show only while it is hidden
}

// The job status panel, behind the middle panel while closed, and the board that joins it to the
// strip.
void StatusPanel::Design() {
    const dialogs::LayoutRow rows[] = {
        {.control = FramMntr1, .place = {{52, 146, 122, 79}}},
        {.control = Image30, .place = {{0, 0, 1830, 1200}}, .picture = Panel(kStatus)},
        {.control = LblJobStatus, .place = {{645, 240, 555, 240}}, .text = &kJobStatus},
        {.control = LblJobFiles, .place = {{210, 510, 855, 225}}, .text = &kWhite},
        {.control = LblJobFilesPrnt, .place = {{1185, 510, 495, 225}}, .text = &kWhite},
        {.control = FramBrd2, .place = {{150, 176, 25, 19}}, .visible = false},
        {.control = ImgRct, .place = {{0, 0, 375, 285}}, .picture = Panel(kStatus)},
    };
    dialogs::ApplyLayout(rows);
    LblJobStatus.SetAutoSize(true);
    LineJobFilesFill.SetPoints(220, 870, 1600, 870);
    LineJobFilesFill.SetBorderColor(0xFF00);
    LineJobFilesFill.SetBorderWidth(5);
}

}  // namespace manager
