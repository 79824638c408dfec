// The manager window's outline and panels: the window is a narrow strip of three panels cut out of
// a larger borderless window by a polygon region; the job status panel and the board that joins it
// to the strip slide out beside a row of the job list and back, one pixel a step, the window
// reshaped at every step. A press on a panel's background drags the window; minimising and the
// HIDE picture hide every job window, restoring brings them to the front.
#include <cmath>
#include <vector>

#include "manager/ManagerSettings.h"
#include "manager/ModuleMain.h"
#include "manager/frmHL.h"
#include "platform/runtime/DoEvents.h"

namespace manager {

namespace {

constexpr int kRowPixels = 21;
constexpr int kSlideWait = 3;
constexpr double kPanelHomeLeft = 50;
constexpr double kBoardHomeLeft = 148;

std::int32_t Px(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// A frame's right and bottom edges.
double Right(const vb::Control& f) { return f.Left() + f.Width(); }
double Bottom(const vb::Control& f) { return f.Top() + f.Height(); }

}  // namespace

void frmHL::SetRegion(const std::vector<vb::POINTAPI>& points) {
    region_ = vb::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), vb::ALTERNATE);
    vb::SetWindowRgn(hWnd(), &region_, true);
}

void frmHL::ApplyBaseRegion() {
    Refresh();
    StatusPane.FramBrd2.SetVisible(false);
    const vb::Frame& top = TopPane.framTop;
    const double l = top.Left(), t = top.Top(), b = Bottom(BottomPane.FramBottom), r = l + top.Width();
    SetRegion({{Px(l), Px(t)}, {Px(l), Px(b)}, {Px(r), Px(b)}, {Px(r), Px(t)}});
}

void frmHL::PlaceBesideRow(std::int16_t row) {
    StatusPane.FramBrd2.SetVisible(true);
    Refresh();
    StatusPane.FramBrd2.SetTop(StatusPane.BoardBaseTop + kRowPixels * row);
    StatusPane.FramMntr1.SetTop(StatusPane.StatusPanelBaseTop + kRowPixels * row);
}

void frmHL::SetRegionBeside(const vb::Control& f) {
    const double l = TopPane.framTop.Left(), t = TopPane.framTop.Top(), b = Bottom(BottomPane.FramBottom);
    const double x = l + BottomPane.FramBottom.Width() - 4;
    SetRegion({{Px(l), Px(t)},
               {Px(l), Px(b)},
               {Px(x), Px(b)},
               {Px(x), Px(Bottom(f))},
               {Px(Right(f)), Px(Bottom(f))},
               {Px(Right(f)), Px(f.Top())},
               {Px(x), Px(f.Top())},
               {Px(x), Px(t)}});
}

void frmHL::ApplyRegionWithMonitor(std::int16_t row) {
    PlaceBesideRow(row);
    SetRegionBeside(StatusPane.FramMntr1);
}

// A menu frame that lies inside the strip makes a notch of its right edge.
void frmHL::ApplyRegionWithMenu() {
    Refresh();
    StatusPane.FramBrd2.SetVisible(false);
    SetRegionBeside(Menu.FraM1);
}

void frmHL::ApplyRegionWithOptionsSubmenu() {
    Refresh();
    StatusPane.FramBrd2.SetVisible(false);
    SetRegionBeside(Menu.FraM2);
}

void frmHL::ApplyRegionWithBoard(std::int16_t row) {
    PlaceBesideRow(row);
    const double l = TopPane.framTop.Left(), t = TopPane.framTop.Top(), b = Bottom(BottomPane.FramBottom);
    const double x = l + BottomPane.FramBottom.Width() - 4;
    const auto& d = StatusPane.FramBrd2;
    const auto& m = StatusPane.FramMntr1;
    SetRegion({{Px(l), Px(t)},
               {Px(l), Px(b)},
               {Px(x), Px(b)},
               {Px(x), Px(Bottom(d))},
               {Px(Right(d)), Px(Bottom(d))},
               {Px(Right(d)), Px(Bottom(m))},
               {Px(Right(m)), Px(Bottom(m))},
               {Px(Right(m)), Px(m.Top())},
               {Px(Right(d)), Px(m.Top())},
               {Px(Right(d)), Px(d.Top())},
               {Px(x), Px(d.Top())},
               {Px(x), Px(t)}});
}

void frmHL::SlideSteps(int steps, int dx, bool withBoard, std::int16_t row) {
    for (int i = 0; i < steps; ++i) {
        if (withBoard) StatusPane.FramBrd2.Move(StatusPane.FramBrd2.Left() + dx, StatusPane.FramBrd2.Top());
        StatusPane.FramMntr1.Move(StatusPane.FramMntr1.Left() + dx, StatusPane.FramMntr1.Top());
        if (withBoard) {
            ApplyRegionWithBoard(row);
        } else {
            ApplyRegionWithMonitor(row);
        }
        BusyWait(kSlideWait);
    }
}

void frmHL::SlidePanelsIn(std::int16_t row) {
    StatusPane.StatusPanelOut = true;
    SlideSteps(119, 1, false, row);
    SlideSteps(23, 1, true, row);
    StatusPane.FramBrd2.ZOrder(0);
    SlideSteps(14, -1, true, row);
}

void frmHL::SlidePanelsOut(std::int16_t row) {
    StatusPane.StatusPanelOut = false;
    SlideSteps(14, 1, true, row);
    StatusPane.FramBrd2.ZOrder(1);
    SlideSteps(23, -1, true, row);
    SlideSteps(119, -1, false, row);
    StatusPane.RowOpensPanel.fill(true);
    ResetManagerMenuColors();
    StatusPane.FramMntr1.SetLeft(kPanelHomeLeft);
    StatusPane.FramBrd2.SetLeft(kBoardHomeLeft);
    StatusPane.FramBrd2.ZOrder(1);
    StatusPane.FramBrd2.SetVisible(false);
}

bool frmHL::StatusPanelIsOut() const {
    const vb::Frame& top = TopPane.framTop;
    return static_cast<float>(top.Left() + top.Width()) < static_cast<float>(StatusPane.FramMntr1.Left());
}

void frmHL::BringPanelBack() {
    const std::int16_t row = SelectedJob < 0 ? std::int16_t{0} : SelectedJob;
    SlidePanelsOut(row);
    if (SelectedJob >= 0) StatusPane.RowOpensPanel[static_cast<size_t>(SelectedJob)] = true;
    SelectedJob = -1;
}

void frmHL::ImgTop_MouseMove(int, int, float, float) {
    if (StatusPanelIsOut()) {
        BringPanelBack();
    } else {
        CloseManagerMenus();
        ApplyBaseRegion();
    }
}

void frmHL::ImgBotm_MouseMove(int, int, float, float) {
    CloseManagerMenus();
    if (StatusPanelIsOut()) {
        BringPanelBack();
    } else {
        ApplyBaseRegion();
    }
    StatusPane.FramBrd2.ZOrder(1);
    StatusPane.FramBrd2.SetVisible(false);
}

void frmHL::ImgMidle_MouseMove(int, int, float, float) {
    if (!StatusPane.StatusPanelOut && StatusPanelIsOut()) BringPanelBack();
}

void frmHL::Image1_MouseMove(int, int, float, float) {
    if (StatusPanelIsOut()) BringPanelBack();
}

void frmHL::DragOrPopup(int Button) {
    if (Button == 2) {
        PopupMenu(MnuEdit);
        return;
    }
    vb::ReleaseCapture();
    vb::SendMessageA(hWnd(), vb::WM_NCLBUTTONDOWN, vb::HTCAPTION, 0);
}

void frmHL::ImgTop_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }
void frmHL::Image13_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }
void frmHL::ImgMidle_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }
void frmHL::ImgBotm_MouseDown(int Button, int, float, float) { DragOrPopup(Button); }

void frmHL::Form_Resize() {
    if (WindowState() == vb::vbMinimized) {
        ImgHide_MouseDown(1, 1, 1.0f, 1.0f);
        return;
    }
    if (JobsCountCache_ >= 1) {
        // In the order of the table; a job whose status cannot be read is passed over.
        for (const auto& job : JobTable_.Jobs()) {
            const auto status = ReadJobStatus(job.Status.Handle);
            if (!status) continue;
            vb::SetWindowPos(status->Handle, vb::HWND_TOPMOST, 0, 0, 0, 0, 0x43);
            vb::DoEvents();
            vb::SetWindowPos(status->Handle, vb::HWND_NOTOPMOST, 0, 0, 0, 0, 0x43);
        }
    }
    Show();
}

void frmHL::ImgHide_MouseDown(int, int, float, float) {
    if (JobsCountCache_ >= 1) {
        for (const auto& job : JobTable_.Jobs()) {
            const auto status = ReadJobStatus(job.Status.Handle);
            if (status) vb::SendMessageA(status->Handle, vb::WM_SHOWWINDOW, 0, 0);
        }
    }
    vb::CloseWindow(hWnd());
}

}  // namespace manager
