// The manager window's outline: the polygons of the strip alone, of the strip with a frame beside
// it and of the strip with the status panel and its board; the slides of the panel; the drags.
#include "manager/WindowShape.h"

#include <cmath>

#include "dialogs/DropDownMenu.h"
#include "manager/ModuleMain.h"
#include "manager/frmHL.h"

namespace manager {

namespace {

// One row of the job list in pixels: row 3 puts the board and the panel 63 pixels below their base
// tops.
constexpr int kRowPixels = 21;
constexpr int kSlideWait = 3;
// Left edges of the panel and the board at rest. The slides move by relative steps, so their step
// counts are only right when they start from these two values.
constexpr double kPanelHomeLeft = 50;
constexpr double kBoardHomeLeft = 148;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t Px(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// A frame's right and bottom edges.
double Right(const vb::Control& f) { return f.Left() + f.Width(); }
double Bottom(const vb::Control& f) { return f.Top() + f.Height(); }

}  // namespace

// Wiring reaches into the panes at once, so they must exist already: frmHL declares Shape after
// them, and that member order has to stay.
WindowShape::WindowShape(frmHL& window) : window_(window) { Wire(); }

void WindowShape::Wire() {
    using dialogs::Forward;
    window_.TopPane.ImgTop.MouseDown = Forward(*this, &WindowShape::ImgTop_MouseDown);
    window_.ListPane.Image13.MouseDown = Forward(*this, &WindowShape::Image13_MouseDown);
    window_.ListPane.ImgMidle.MouseDown = Forward(*this, &WindowShape::ImgMidle_MouseDown);
    window_.BottomPane.ImgBotm.MouseDown = Forward(*this, &WindowShape::ImgBotm_MouseDown);
    window_.TopPane.ImgTop.MouseMove = Forward(*this, &WindowShape::ImgTop_MouseMove);
    window_.ListPane.ImgMidle.MouseMove = Forward(*this, &WindowShape::ImgMidle_MouseMove);
    window_.BottomPane.ImgBotm.MouseMove = Forward(*this, &WindowShape::ImgBotm_MouseMove);
    window_.ListPane.Image1.MouseMove = Forward(*this, &WindowShape::Image1_MouseMove);
}

// The points go round the outline in order; the polygon closes itself from the last point to the
// first.
void WindowShape::SetRegion(const std::vector<vb::POINTAPI>& points) {
    region_ = vb::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), vb::ALTERNATE);
    vb::SetWindowRgn(window_.hWnd(), &region_, true);
}

// The bottom edge comes from the bottom frame, the other edges from the top one. With a top frame
// at left 10 and 100 wide over a bottom frame 90 wide, r is 110 and x is 10 + 90 - 4 = 96.
WindowShape::Strip WindowShape::StripEdges() const {
    const vb::Frame& top = window_.TopPane.framTop;
    const vb::Frame& bottom = window_.BottomPane.FramBottom;
    return {top.Left(), top.Top(), top.Left() + top.Width(), Bottom(bottom), top.Left() + bottom.Width() - 4};
}

void WindowShape::ApplyBaseRegion() {
    window_.Refresh();
    window_.StatusPane.FramBrd2.SetVisible(false);
    const Strip s = StripEdges();
    SetRegion({{Px(s.l), Px(s.t)}, {Px(s.l), Px(s.b)}, {Px(s.r), Px(s.b)}, {Px(s.r), Px(s.t)}});
}

void WindowShape::PlaceBesideRow(std::int16_t row) {
    StatusPanel& status = window_.StatusPane;
    status.FramBrd2.SetVisible(true);
    window_.Refresh();
    // Both tops are reckoned from the base tops, not from where the frames stand, so calling this
    // at every step of a slide does not add up.
    status.FramBrd2.SetTop(status.BoardBaseTop + kRowPixels * row);
    status.FramMntr1.SetTop(status.StatusPanelBaseTop + kRowPixels * row);
}

// Runs down the left side, along the bottom to x, up to the frame, round its right side and back
// to x. With x at 96, a frame whose right edge is at 90 cuts 6 pixels out of the strip at its
// height.
void WindowShape::SetRegionBeside(const vb::Control& f) {
    const Strip s = StripEdges();
    SetRegion({{Px(s.l), Px(s.t)},
               {Px(s.l), Px(s.b)},
               {Px(s.x), Px(s.b)},
               {Px(s.x), Px(Bottom(f))},
               {Px(Right(f)), Px(Bottom(f))},
               {Px(Right(f)), Px(f.Top())},
               {Px(s.x), Px(f.Top())},
               {Px(s.x), Px(s.t)}});
}

// A menu frame that lies inside the strip makes a notch of its right edge.
void WindowShape::ApplyRegionBeside(const vb::Control& frame) {
    window_.Refresh();
    window_.StatusPane.FramBrd2.SetVisible(false);
    SetRegionBeside(frame);
}

void WindowShape::ApplyRegionWithMonitor(std::int16_t row) {
    PlaceBesideRow(row);
    SetRegionBeside(window_.StatusPane.FramMntr1);
}

// Between x and the board's right edge the outline has the board's height; only beyond that edge
// does it take the panel's. A part of the panel behind the board but above or below it is
// therefore not shown.
void WindowShape::ApplyRegionWithBoard(std::int16_t row) {
    PlaceBesideRow(row);
    const Strip s = StripEdges();
    const auto& d = window_.StatusPane.FramBrd2;
    const auto& m = window_.StatusPane.FramMntr1;
    SetRegion({{Px(s.l), Px(s.t)},
               {Px(s.l), Px(s.b)},
               {Px(s.x), Px(s.b)},
               {Px(s.x), Px(Bottom(d))},
               {Px(Right(d)), Px(Bottom(d))},
               {Px(Right(d)), Px(Bottom(m))},
               {Px(Right(m)), Px(Bottom(m))},
               {Px(Right(m)), Px(m.Top())},
               {Px(Right(d)), Px(m.Top())},
               {Px(Right(d)), Px(d.Top())},
               {Px(s.x), Px(d.Top())},
               {Px(s.x), Px(s.t)}});
}

// The frames move first, because the outline is built from where they stand; the sign of dx gives
// the direction.
void WindowShape::SlideSteps(int steps, int dx, bool withBoard, std::int16_t row) {
    vb::Frame& board = window_.StatusPane.FramBrd2;
    vb::Frame& panel = window_.StatusPane.FramMntr1;
    for (int i = 0; i < steps; ++i) {
        if (withBoard) board.Move(board.Left() + dx, board.Top());
        panel.Move(panel.Left() + dx, panel.Top());
        if (withBoard) {
            ApplyRegionWithBoard(row);
        } else {
            ApplyRegionWithMonitor(row);
        }
        BusyWait(kSlideWait);
    }
}

// From home the panel goes 50, 169, 192, 178 and the board, which joins for the last two runs,
// 148, 171, 157. The board comes to the front before both draw back 14 pixels.
void WindowShape::SlidePanelsIn(std::int16_t row) {
    window_.StatusPane.StatusPanelOut = true;
    SlideSteps(119, 1, false, row);
    SlideSteps(23, 1, true, row);
    window_.StatusPane.FramBrd2.ZOrder(0);
    SlideSteps(14, -1, true, row);
}

// Undoes SlidePanelsIn in reverse order: the panel goes 178, 192, 169, 50 and the board 157, 171,
// 148.
void WindowShape::SlidePanelsOut(std::int16_t row) {
    StatusPanel& status = window_.StatusPane;
    status.StatusPanelOut = false;
    SlideSteps(14, 1, true, row);
    status.FramBrd2.ZOrder(1);
    SlideSteps(23, -1, true, row);
    SlideSteps(119, -1, false, row);
    status.RowOpensPanel.fill(true);
    window_.ResetManagerMenuColors();
    // The steps end at home only if the panel was fully out; started at 50 they would leave it at
    // -78. Setting both positions keeps the next slide right.
    status.FramMntr1.SetLeft(kPanelHomeLeft);
    status.FramBrd2.SetLeft(kBoardHomeLeft);
    status.FramBrd2.ZOrder(1);
    // Home again, the panel no longer stands beside the strip: the outline is the strip's alone,
    // without the notch the last step's outline cut at the panel's height.
    ApplyBaseRegion();
}

// Judged by position, not by the StatusPanelOut flag: the panel's left edge must lie strictly
// right of the strip's. Comparing as float ignores differences too small for single precision.
bool WindowShape::StatusPanelIsOut() const {
    return static_cast<float>(StripEdges().r) < static_cast<float>(window_.StatusPane.FramMntr1.Left());
}

void WindowShape::BringPanelBack() {
    std::int16_t& selected = window_.StatusPane.SelectedJob;
    // With no row selected (-1) the slide runs at row 0, since a negative row would lift the
    // frames above their base tops.
    SlidePanelsOut(selected < 0 ? std::int16_t{0} : selected);
    if (selected >= 0) window_.StatusPane.RowOpensPanel[static_cast<size_t>(selected)] = true;
    selected = -1;
}

void WindowShape::ImgTop_MouseMove(int, int, float, float) {
    if (StatusPanelIsOut()) {
        BringPanelBack();
    } else {
        window_.CloseManagerMenus();
        ApplyBaseRegion();
    }
}

void WindowShape::ImgBotm_MouseMove(int, int, float, float) {
    window_.CloseManagerMenus();
    if (StatusPanelIsOut()) {
        BringPanelBack();
    } else {
        ApplyBaseRegion();
    }
    window_.StatusPane.FramBrd2.ZOrder(1);
    window_.StatusPane.FramBrd2.SetVisible(false);
}

void WindowShape::ImgMidle_MouseMove(int, int, float, float) {
    // The flag is set while the panel is open for use, so crossing this background then leaves it
    // out. It slides back once the flag is cleared with the panel still out, as ImgTras_MouseDown
    // does.
    if (!window_.StatusPane.StatusPanelOut && StatusPanelIsOut()) BringPanelBack();
}

void WindowShape::Image1_MouseMove(int, int, float, float) {
    if (StatusPanelIsOut()) BringPanelBack();
}

void WindowShape::DragOrPopup(int Button) {
    if (Button == 2) {
        window_.PopupMenu(window_.Menus.MnuEdit);
        return;
    }
    // The press has given this window the mouse capture; it is released so that Windows can run
    // its own move loop, which the faked press on a title bar starts in this borderless window.
    vb::ReleaseCapture();
    vb::SendMessageA(window_.hWnd(), vb::WM_NCLBUTTONDOWN, vb::HTCAPTION, 0);
}

void WindowShape::ImgTop_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }
void WindowShape::Image13_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }
void WindowShape::ImgMidle_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }
void WindowShape::ImgBotm_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }

}  // namespace manager
