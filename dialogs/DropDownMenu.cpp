// The drop-down menu's frames, rows and markers, and the steps every menu shares.
#include "dialogs/DropDownMenu.h"

#include <algorithm>
#include <array>

#include "platform/skin/SkinPainter.h"

namespace dialogs {

namespace {

constexpr const char* kFont = "DejaVu Sans";
// All three colour bytes are equal, so this grey reads the same in red-green-blue or
// blue-green-red order.
constexpr vb::OLE_COLOR kMenuBack = 0xF0F0F0;
// The markers' Tops: beside rows 3 and 4, a fifth row, and row 1.
constexpr std::array<double, 4> kMarkerTops = {630, 930, 1200, 60};
constexpr double kMarkerHeight = 255;

// Each label is held by pointer, so it keeps its address while the vector grows. The header's
// references (lblM1, lblMM1 and the rest) are bound to these labels and rely on that.
std::vector<std::unique_ptr<vb::Label>> MakeRows(vb::Frame& frame, int count) {
    std::vector<std::unique_ptr<vb::Label>> rows;
    for (int i = 0; i < count; ++i) rows.push_back(std::make_unique<vb::Label>(frame));
    return rows;
}

// The picture belongs to the same frame as the rows, so it is sent to the back with ZOrder(1); in
// front it would cover their text. The frame stays hidden until Open or OpenSubmenu shows it.
void DesignFrame(vb::Frame& frame, vb::Image& picture, const MenuFrameLook& look) {
    frame.Move(look.left, look.top, look.width, look.height);
    frame.SetBackColor(kMenuBack);
    frame.SetVisible(false);
    picture.Move(0, 0, look.pictureWidth, look.pictureHeight);
    picture.SetStretch(true);
    picture.SetPicture(vb::skin::Panel(look.picturePixelsWide, look.picturePixelsHigh, kMenuBack));
    picture.ZOrder(1);
}

// Rows and places are paired by index up to the shorter list. With 6 rows and 4 places, rows 4 and
// 5 get no position, colour or font here.
void DesignRows(const std::vector<std::unique_ptr<vb::Label>>& rows,
                const std::vector<MenuRowPlace>& places) {
    for (std::size_t i = 0; i < rows.size() && i < places.size(); ++i) {
        vb::Label& row = *rows[i];
        const MenuRowPlace& p = places[i];
        row.Move(p.left, p.top, p.width, p.height);
        row.SetBackStyle(0);
        row.SetForeColor(DropDownMenu::kRowText);
        row.SetFont(kFont, 8);
        row.SetMousePointer(vb::vbCustom);
    }
}

// Rows beyond the table keep the caption and enabled state of whatever menu filled them before: on
// a frame of 5 rows, a table of 3 leaves rows 3 and 4 as they were.
void ApplyRows(const std::vector<std::unique_ptr<vb::Label>>& labels, const MenuTable& table) {
    for (std::size_t i = 0; i < labels.size() && i < table.rows.size(); ++i) {
        const MenuRow& row = table.rows[i];
        if (row.caption) labels[i]->SetCaption(row.caption);
        if (row.opens != RowOpens::AsItWas) labels[i]->SetEnabled(row.opens == RowOpens::Enabled);
    }
}

// The first table with the letter wins, so a later duplicate is never reached. The pointer leads
// into the vector and holds only until SetMenus replaces the tables.
const MenuTable* Find(const std::vector<MenuTable>& tables, const std::string& letter) {
    const auto it =
        std::find_if(tables.begin(), tables.end(), [&](const MenuTable& t) { return t.letter == letter; });
    return it == tables.end() ? nullptr : &*it;
}

// `step` selects which function of the row to call, its command or its hover. An unknown menu, an
// index outside the table and an empty function all end quietly. The function runs in place, not
// from a copy, so its table has to stay until it returns.
void Run(const MenuTable* table, int i, std::function<void()> MenuRow::*step) {
    if (!table || i < 0 || static_cast<std::size_t>(i) >= table->rows.size()) return;
    if (const auto& run = table->rows[static_cast<std::size_t>(i)].*step) run();
}

}  // namespace

// Creation order is stacking order, so the initialisers follow the header's declarations. The
// named row references are bound after the row vectors with a checked at(), so fewer than 4 rows
// or 2 submenu rows throws std::out_of_range here.
DropDownMenu::DropDownMenu(vb::Container& window, int rows, int subRows)
    : FraM1(window),
      ImgFra(FraM1),
      rows_(MakeRows(FraM1, rows)),
      LblDirect(FraM1),
      FraM2(window),
      ImgFra2(FraM2),
      subRows_(MakeRows(FraM2, subRows)) {}

void DropDownMenu::Design(const MenuLook& look, MenuHandlers handlers) {
    DesignFrame(FraM1, ImgFra, look.frame);
    DesignRows(rows_, look.rows);
    // Marker elements 0 to 3 come into being here, so Design has to run before Open can show them
    // or RestMarkers can move them.
    for (int i = 0; i < static_cast<int>(kMarkerTops.size()); ++i) {
        vb::Label& marker = LblDirect.Add(i);
        marker.Move(kMarkerRest, kMarkerTops[static_cast<std::size_t>(i)], look.markerWidth, kMarkerHeight);
        marker.SetBackStyle(0);
        marker.SetForeColor(kRowLit);
        marker.SetFont(kFont, 8);
        marker.SetCaption("\u25BA");
        marker.SetVisible(false);
    }
    DesignFrame(FraM2, ImgFra2, look.subFrame);
    DesignRows(subRows_, look.subRows);

    // Handlers are moved out of the by-value parameter. Surplus handlers are dropped, and a label
    // without one keeps what it had.
    const auto wire = [](const std::vector<std::unique_ptr<vb::Label>>& labels,
                         std::vector<std::function<void()>>& clicks, std::vector<vb::MouseEvent>& moves) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (i < clicks.size()) labels[i]->Click = std::move(clicks[i]);
            if (i < moves.size()) labels[i]->MouseMove = std::move(moves[i]);
        }
    };
    wire(rows_, handlers.rowClicks, handlers.rowMoves);
    wire(subRows_, handlers.subRowClicks, handlers.subRowMoves);
    LblDirect.Click = std::move(handlers.markerClick);
    LblDirect.MouseMove = std::move(handlers.markerMove);
}

void DropDownMenu::SetMenus(std::vector<MenuTable> menus, std::vector<MenuTable> submenus) {
    menus_ = std::move(menus);
    submenus_ = std::move(submenus);
}

// The opening step runs before the rows are filled, so the table overrides what it set, except for
// rows with a null caption or AsItWas. While it runs, MenuState still names the previous menu. A
// letter without a table still shows the frame, with its old rows, and RunRow then finds nothing
// to run.
void DropDownMenu::Open(const std::string& letter) {
    if (const MenuTable* table = Find(menus_, letter)) {
        if (table->opening) table->opening();
        ApplyRows(rows_, *table);
        // Every marker is set, not just the listed ones, so none is left over from the last menu:
        // {0, 2} shows 0 and 2 and hides 1 and 3.
        for (int i : LblDirect.Indexes()) {
            LblDirect(i).SetVisible(std::find(table->markers.begin(), table->markers.end(), i) !=
                                    table->markers.end());
        }
    }
    if (FraM2.Visible()) FraM2.SetVisible(false);
    FraM1.SetVisible(true);
    FraM1.ZOrder(0);
    MenuState = letter;
}

void DropDownMenu::OpenSubmenu(const std::string& letter) {
    if (const MenuTable* table = Find(submenus_, letter)) ApplyRows(subRows_, *table);
    FraM2.SetVisible(true);
    FraM2.ZOrder(0);
    SubMenuState = letter;
}

// The lookup goes by MenuState, not by whether the frame is visible. HideFrames leaves the state
// alone, so a row's command can still be run after the menu has been closed.
void DropDownMenu::RunRow(int i) const {
    Run(Find(menus_, MenuState), i, &MenuRow::command);
}

void DropDownMenu::RunSubRow(int i) const {
    Run(Find(submenus_, SubMenuState), i, &MenuRow::command);
}

void DropDownMenu::HoverRow(int i) const {
    Run(Find(menus_, MenuState), i, &MenuRow::hover);
}

void DropDownMenu::HideFrames() {
    FraM1.SetVisible(false);
    if (FraM2.Visible()) FraM2.SetVisible(false);
}

void DropDownMenu::ResetColors() {
    for (const auto& row : rows_) row->SetForeColor(kRowText);
    for (const auto& row : subRows_) row->SetForeColor(kRowText);
}

// Clearing both frames first keeps at most one row lit across the menu and its submenu.
void DropDownMenu::Highlight(vb::Label& row) {
    ResetColors();
    row.SetForeColor(kRowLit);
}

void DropDownMenu::LightUp(vb::Label& row) {
    // Mouse moves arrive repeatedly over the same row; the colour test spares recolouring every
    // row each time.
    if (row.ForeColor() != kRowLit) Highlight(row);
}

// Without `red` only the position changes and the marker keeps its current colour.
void DropDownMenu::RestMarkers(std::initializer_list<int> which, bool red) {
    for (int i : which) {
        vb::Label& marker = LblDirect(i);
        if (red) marker.SetForeColor(kRowLit);
        marker.SetLeft(kMarkerRest);
    }
}

// Reading clears the flag: after NoteOpenedUnderPointer(true) the first call answers true and the
// next false.
bool DropDownMenu::KeepOpenedUnderPointer() {
    const bool keep = openedUnderPointer_;
    openedUnderPointer_ = false;
    return keep;
}

}  // namespace dialogs
