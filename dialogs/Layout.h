// Window layout as data: a table of rows, one per control, saying where the control stands and
// how it looks (its painted picture, caption, text look, tool tip, pointer, and whether it starts
// disabled, hidden or taking drops). ApplyLayout sets what a row gives on the control, according to
// the control's kind; whatever a row leaves out keeps the control's own default. Both programs'
// windows lay out their controls through it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/skin/SkinPainter.h"

namespace dialogs {

// A rectangle in the scale of the control's container.
struct Place {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};

// A picture painted at the control's size in pixels: a button face carrying the row's caption, or
// a plain panel. On a picture control it is stretched; on a command button it makes the button
// graphical, with its up, pressed and disabled faces.
struct Painted {
    enum Kind { None, ButtonFace, PanelFace };
    Kind kind = None;
    vb::skin::Face face = vb::skin::Face::Up;
    vb::OLE_COLOR colour = 0;  // of a panel
};
constexpr Painted Button(vb::skin::Face face = vb::skin::Face::Up) { return {Painted::ButtonFace, face, 0}; }
constexpr Painted Panel(vb::OLE_COLOR colour) { return {Painted::PanelFace, vb::skin::Face::Up, colour}; }

// The text look of a label (a frame takes its colours and font): transparent without a back colour.
struct TextLook {
    vb::OLE_COLOR fore = vb::vbBlack;
    std::optional<vb::OLE_COLOR> back{};
    const char* font = nullptr;  // the control's own font without
    double size = 8;
    bool bold = false;
    int alignment = 0;  // 0 left, 1 right, 2 centre
    int border = 0;     // a label's BorderStyle: 1 a single line
};

struct LayoutRow {
    vb::Control& control;
    std::optional<Place> place{};
    Painted picture{};
    std::string caption{};  // of a label, frame or button, or drawn on a painted button face
    const TextLook* text = nullptr;
    std::string tip{};
    bool hand = false;  // the pointing-hand pointer
    bool enabled = true;
    bool visible = true;
    bool dropTarget = false;
};

// Lays out each row's control, in table order.
void ApplyLayout(std::span<const LayoutRow> table);

}  // namespace dialogs
