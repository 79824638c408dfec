// The one reader of layout tables.
#include "dialogs/Layout.h"

#include <algorithm>

namespace dialogs {

namespace {

// Turns each table row into calls on its control. ApplyRow places the control first, because Paint
// reads the control's width and height to size the picture, with Pixels converting them from the
// container's scale and giving at least 1. It then takes the branch for the control's kind, and
// ends with the settings that do not depend on the kind.
int Pixels(double units, const vb::Control& control) {
    return std::max(1, vb::TwipsToPixels(units * control.Parent().TwipsPerUnit()));
}

vb::Picture Paint(const LayoutRow& row, vb::skin::Face face) {
    const int w = Pixels(row.control.Width(), row.control), h = Pixels(row.control.Height(), row.control);
    if (row.picture.kind == Painted::PanelFace) return vb::skin::Panel(w, h, row.picture.colour);
    return vb::skin::Button(w, h, row.caption, face);
}

void ApplyText(vb::Label& label, const TextLook& t) {
    label.SetForeColor(t.fore);
    label.SetBackStyle(t.back ? 1 : 0);
    if (t.back) label.SetBackColor(*t.back);
    if (t.font) label.SetFont(t.font, t.size, t.bold);
    label.SetAlignment(t.alignment);
    label.SetBorderStyle(t.border);
}

void ApplyText(vb::Frame& frame, const TextLook& t) {
    frame.SetForeColor(t.fore);
    if (t.back) frame.SetBackColor(*t.back);
    if (t.font) frame.SetFont(t.font, t.size, t.bold);
}

void ApplyRow(const LayoutRow& row) {
    vb::Control& c = row.control;
    if (row.place) c.Move(row.place->Left, row.place->Top, row.place->Width, row.place->Height);
    const bool painted = row.picture.kind != Painted::None;
    if (auto* image = dynamic_cast<vb::Image*>(&c); image && painted) {
        image->SetStretch(true);
        image->SetPicture(Paint(row, row.picture.face));
    } else if (auto* button = dynamic_cast<vb::CommandButton*>(&c)) {
        if (painted) {
            // Style 1 makes the button graphical. A button face has the caption drawn into its
            // pictures, so SetCaption is not called here. With a panel the three pictures are
            // alike, since Paint ignores the face there.
            button->SetStyle(1);
            button->SetPicture(Paint(row, vb::skin::Face::Up));
            button->SetDownPicture(Paint(row, vb::skin::Face::Pressed));
            button->SetDisabledPicture(Paint(row, vb::skin::Face::Disabled));
        } else if (!row.caption.empty()) {
            button->SetCaption(row.caption);
        }
    } else if (auto* label = dynamic_cast<vb::Label*>(&c)) {
        if (row.text) ApplyText(*label, *row.text);
        if (!row.caption.empty()) label->SetCaption(row.caption);
    } else if (auto* frame = dynamic_cast<vb::Frame*>(&c)) {
        if (row.text) ApplyText(*frame, *row.text);
        if (!row.caption.empty()) frame->SetCaption(row.caption);
    }
    if (!row.tip.empty()) c.SetToolTipText(row.tip);
    if (row.hand) c.SetMousePointer(vb::vbCustom);
    // A row can disable or hide a control but cannot enable or show one, so applying a table again
    // does not bring back a control hidden since.
    if (!row.enabled) c.SetEnabled(false);
    if (!row.visible) c.SetVisible(false);
    if (row.dropTarget) c.SetOLEDropMode(1);
}

}  // namespace

void ApplyLayout(std::span<const LayoutRow> table) {
    for (const LayoutRow& row : table) ApplyRow(row);
}

}  // namespace dialogs
