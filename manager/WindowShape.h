// The manager window's outline and the slides of its status panel, as one page: the window is a
// narrow strip of three panels cut out of a larger borderless window by a polygon region; the job
// status panel and the board that joins it to the strip slide out beside a row of the job list and
// back, one pixel a step, the window reshaped at every step. A press on a panel's background drags
// the window (the right button shows the popup); the pointer on a background brings the panel back.
// It owns the region last given to the window and reaches the window through its panels and a few
// named calls (Refresh, the menus' close and colours, the popup).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/windows/WindowRegistry.h"

namespace manager {

class frmHL;

class WindowShape {
public:
    // Wires the panels' backgrounds to the drag and move handlers.
    explicit WindowShape(frmHL& window);

    // Outline of the strip alone; the board hidden.
    void ApplyBaseRegion();
    // Outline of the strip with a frame standing beside it (a menu frame); the board hidden.
    void ApplyRegionBeside(const vb::Control& frame);
    // Outline of the strip with the status panel beside a row, and with the board too.
    void ApplyRegionWithMonitor(std::int16_t row);
    void ApplyRegionWithBoard(std::int16_t row);
    // Slides the status panel (and the board) out beside a row, and back home.
    void SlidePanelsIn(std::int16_t row);
    void SlidePanelsOut(std::int16_t row);
    // Whether the status panel stands out of the strip.
    bool StatusPanelIsOut() const;
    // The region last given to the window.
    const vb::Region& WindowRegion() const { return region_; }

    // Event handlers.
    void ImgTop_MouseDown(int Button, int Shift, float X, float Y);
    void Image13_MouseDown(int Button, int Shift, float X, float Y);
    void ImgMidle_MouseDown(int Button, int Shift, float X, float Y);
    void ImgBotm_MouseDown(int Button, int Shift, float X, float Y);
    void ImgTop_MouseMove(int Button, int Shift, float X, float Y);
    void ImgMidle_MouseMove(int Button, int Shift, float X, float Y);
    void ImgBotm_MouseMove(int Button, int Shift, float X, float Y);
    void Image1_MouseMove(int Button, int Shift, float X, float Y);

private:
    // The strip's left, top, right and bottom edges, and the line where a frame beside it leaves it
    // (the bottom panel's width less 4 pixels from the left), in pixels.
    struct Strip {
        double l, t, r, b, x;
    };
    Strip StripEdges() const;
    void Wire();
    void SetRegion(const std::vector<vb::POINTAPI>& points);
    // Outline of the strip with a frame standing beside it, as it stands.
    void SetRegionBeside(const vb::Control& frame);
    // Shows the board and moves it and the status panel to the height of a row.
    void PlaceBesideRow(std::int16_t row);
    // Moves the status panel (and the board) dx pixels a step, reshaping the window each step.
    void SlideSteps(int steps, int dx, bool withBoard, std::int16_t row);
    // Brings the panel back from a mouse handler.
    void BringPanelBack();
    // The right button shows the popup; any other drags the window.
    void DragOrPopup(int Button);

    frmHL& window_;
    vb::Region region_;
};

}  // namespace manager
