// The self-drawn drop-down menu of both programs' windows, which have no menu bar of the system:
// a drop-down frame FraM1 of text rows lblM1, lblM2, ... on a background picture ImgFra, with the
// markers LblDirect(0) to LblDirect(3) beside the rows that open a submenu, and a submenu frame
// FraM2 of rows lblMM1, lblMM2, ... on ImgFra2. Rows light up red under the pointer.
//
// A window gives its menus as tables: each menu has a letter (the menu state while it is open) and
// rows, each with its caption, whether opening the menu enables it, and its command. The component
// draws the frames, opens and closes them, lights the rows and runs the command of a row of the menu
// the state names; the window keeps its handlers (lblM1_Click, ...), which add what their row does
// in every menu, and places the frames where its heads stand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"

namespace dialogs {

// What opening a menu does to a row's enabled state.
enum class RowOpens { Enabled, Disabled, AsItWas };

struct MenuRow {
    const char* caption = nullptr;  // nullptr: the row keeps the caption it has
    RowOpens opens = RowOpens::Enabled;
    std::function<void()> command{};  // a click on the row while this menu is the state; none when empty
    std::function<void()> hover{};    // the pointer on the row, beyond lighting it up; none when empty
};

// A menu or a submenu: the letter its state takes while it is open, its rows top down (rows beyond
// them are left as they are), the markers it shows (the others are hidden) and what its opening
// does first.
struct MenuTable {
    std::string letter;
    std::vector<MenuRow> rows;
    std::vector<int> markers{};
    std::function<void()> opening{};
};

// Where a frame stands in the window (in the window's scale) and the pixel size of its background
// picture, which fills `picture` (twips inside the frame).
struct MenuFrameLook {
    double left, top, width, height;
    double pictureWidth, pictureHeight;
    int picturePixelsWide, picturePixelsHigh;
};

// A row's place inside its frame, in twips.
struct MenuRowPlace {
    double left, top, width, height;
};

struct MenuLook {
    MenuFrameLook frame, subFrame;
    std::vector<MenuRowPlace> rows, subRows;
    double markerWidth;
};

// The window's handlers of the rows, the submenu rows and the markers, one per row top down.
struct MenuHandlers {
    std::vector<std::function<void()>> rowClicks, subRowClicks;
    std::vector<vb::MouseEvent> rowMoves, subRowMoves;
    std::function<void(int Index)> markerClick;
    std::function<void(int Index, int Button, int Shift, float X, float Y)> markerMove;
};

// A handler of a window's member function (mouse event or click).
template <class Window>
vb::MouseEvent Forward(Window& window, void (Window::*handler)(int, int, float, float)) {
    return [&window, handler](int b, int s, float x, float y) { (window.*handler)(b, s, x, y); };
}
template <class Window>
std::function<void()> Forward(Window& window, void (Window::*handler)()) {
    return [&window, handler] { (window.*handler)(); };
}

class DropDownMenu {
public:
    static constexpr vb::OLE_COLOR kRowText = 0;
    static constexpr vb::OLE_COLOR kRowLit = 255;  // red
    static constexpr vb::OLE_COLOR kMarkerGrey = 0x808080;
    // A marker's Left at rest and while its submenu is open.
    static constexpr double kMarkerRest = 2040, kMarkerOpen = 2100;

    // The frames with `rows` rows (at least four) and `subRows` submenu rows (at least two) on
    // `window`, hidden.
    DropDownMenu(vb::Container& window, int rows, int subRows);

    // Places and paints the frames, rows and markers (all hidden) and connects the window's handlers.
    void Design(const MenuLook& look, MenuHandlers handlers);
    // The window's menus and submenus.
    void SetMenus(std::vector<MenuTable> menus, std::vector<MenuTable> submenus);

    // Row i (0 the top) of the drop-down frame and of the submenu frame.
    vb::Label& Row(int i) const { return *rows_.at(static_cast<std::size_t>(i)); }
    vb::Label& SubRow(int i) const { return *subRows_.at(static_cast<std::size_t>(i)); }

    // Opens the menu `letter`: its opening step, its rows' captions and enabled states and its
    // markers as its table says, FraM2 hidden, FraM1 shown in front, MenuState = letter. The
    // window places FraM1.
    void Open(const std::string& letter);
    // Opens the submenu `letter` beside FraM1: its rows as its table says, FraM2 shown in front,
    // SubMenuState = letter. The window places FraM2.
    void OpenSubmenu(const std::string& letter);
    // Runs the command of row i of the menu MenuState names (of the submenu SubMenuState names);
    // nothing when that menu has none.
    void RunRow(int i) const;
    void RunSubRow(int i) const;
    // Runs the hover step of row i of the menu MenuState names.
    void HoverRow(int i) const;
    // Hides both frames.
    void HideFrames();

    // Every row of both frames back to black; the given row red after that.
    void ResetColors();
    void Highlight(vb::Label& row);
    // The pointer is over a row: it lights up unless it already is.
    void LightUp(vb::Label& row);
    // Markers to their place at rest, made red when `red`.
    void RestMarkers(std::initializer_list<int> which, bool red);

    // The pointer opened the menu on its way to the head, with no press and no row under it since:
    // a click on the bar or on the label of the head is the user's click on the head. Cleared as
    // it answers.
    void NoteOpenedUnderPointer(bool opened) { openedUnderPointer_ = opened; }
    bool KeepOpenedUnderPointer();
    bool OpenedUnderPointer() const { return openedUnderPointer_; }

    // The letter of the menu opened last (emptied or changed by the window), and the submenu's.
    std::string MenuState;
    std::string SubMenuState;

    // Controls. The frames stack as created: background picture, rows, markers.
    vb::Frame FraM1;
    vb::Image ImgFra;

private:
    std::vector<std::unique_ptr<vb::Label>> rows_;

public:
    vb::ControlArray<vb::Label> LblDirect;
    vb::Frame FraM2;
    vb::Image ImgFra2;

private:
    std::vector<std::unique_ptr<vb::Label>> subRows_;

public:
    // The rows every window's frames have, by their names.
    vb::Label& lblM1 = Row(0);
    vb::Label& lblM2 = Row(1);
    vb::Label& lblM3 = Row(2);
    vb::Label& lblM4 = Row(3);
    vb::Label& lblMM1 = SubRow(0);
    vb::Label& lblMM2 = SubRow(1);

private:
    std::vector<MenuTable> menus_, submenus_;
    bool openedUnderPointer_ = false;
};

}  // namespace dialogs
