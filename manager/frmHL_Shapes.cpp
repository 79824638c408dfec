// The manager window's outline and panels, forwarding to its shape (WindowShape.cpp); minimising
// and the HIDE picture hide every job window, restoring brings them to the front.
#include "manager/ManagerSettings.h"
#include "manager/frmHL.h"

namespace manager {

void frmHL::ApplyBaseRegion() { Shape.ApplyBaseRegion(); }
void frmHL::ApplyRegionWithMonitor(std::int16_t row) { Shape.ApplyRegionWithMonitor(row); }
void frmHL::ApplyRegionWithBoard(std::int16_t row) { Shape.ApplyRegionWithBoard(row); }
void frmHL::ApplyRegionWithMenu() { Shape.ApplyRegionBeside(Menus.Menu.FraM1); }
void frmHL::ApplyRegionWithOptionsSubmenu() { Shape.ApplyRegionBeside(Menus.Menu.FraM2); }
void frmHL::SlidePanelsIn(std::int16_t row) { Shape.SlidePanelsIn(row); }
void frmHL::SlidePanelsOut(std::int16_t row) { Shape.SlidePanelsOut(row); }
void frmHL::ImgTop_MouseDown(int b, int s, float x, float y) { Shape.ImgTop_MouseDown(b, s, x, y); }
void frmHL::Image13_MouseDown(int b, int s, float x, float y) { Shape.Image13_MouseDown(b, s, x, y); }
void frmHL::ImgMidle_MouseDown(int b, int s, float x, float y) { Shape.ImgMidle_MouseDown(b, s, x, y); }
void frmHL::ImgBotm_MouseDown(int b, int s, float x, float y) { Shape.ImgBotm_MouseDown(b, s, x, y); }
void frmHL::ImgTop_MouseMove(int b, int s, float x, float y) { Shape.ImgTop_MouseMove(b, s, x, y); }
void frmHL::ImgMidle_MouseMove(int b, int s, float x, float y) { Shape.ImgMidle_MouseMove(b, s, x, y); }
void frmHL::ImgBotm_MouseMove(int b, int s, float x, float y) { Shape.ImgBotm_MouseMove(b, s, x, y); }
void frmHL::Image1_MouseMove(int b, int s, float x, float y) { Shape.Image1_MouseMove(b, s, x, y); }

void frmHL::Form_Resize() {
    if (WindowState() == vb::vbMinimized) {
        ImgHide_MouseDown(1, 1, 1.0f, 1.0f);
        return;
    }
    if (JobsCountCache_ >= 1) {
        // In the order of the table; a job whose status cannot be read is passed over.
        for (const auto& job : JobTable_.Jobs()) {
            const auto status = ReadJobStatus(job.Status.Handle);
            if (status) BringToFront(status->Handle);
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
