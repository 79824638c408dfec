// The shortcut-key viewer: its layout, the category ranges of both builds, and the listing of a
// category's functions with the chosen function's keys and description.
#include "dialogs/FrmWizard.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "dialogs/ShortKeys.h"
#include "platform/skin/SkinPainter.h"
#include "platform/windows/WindowRegistry.h"

namespace dialogs {

namespace {

// Browses the shortcut-key table in a borderless window, in three steps. Form_Load fills the
// category list, LstCategories_Click turns the chosen list position into a span of table columns
// and lists their functions, and LstFunctions_Click turns the chosen function back into one column
// and shows its keys and description. Both list handlers go through CategoryRange, so the build
// and CallerKind must stay the same between them. The table must be loaded, and CallerKind set for
// the editor, before the window loads.
constexpr int kClientWidth = 7440;
constexpr int kClientHeight = 4065;
constexpr const char* kFont = "DejaVu Sans";

// Both ends are included and count from 1, as the table's columns do, so {21, 21} is a category of
// one function.
struct Range {
    int first, last;
};
// Columns of each category, by list position.
constexpr std::array<Range, 6> kEditorRanges{{{1, 3}, {4, 11}, {12, 15}, {16, 20}, {21, 21}, {22, 23}}};
constexpr std::array<Range, 4> kManagerRanges{{{1, 10}, {11, 11}, {12, 13}, {14, 15}}};
// The manager's table holds its category names in columns 1 to 4.
constexpr int kManagerCategoryColumns = 4;

int Px(int twips) { return vb::TwipsToPixels(twips); }

// A cell of the table, or "" when the table has no such cell.
std::string Cell(int row, int column) {
    const auto& table = ShortKeys();
    if (!table || row < 1 || row > table->size1 || column < 1 || column > table->size2) return "";
    return table->Real(row, column);
}

}  // namespace

FrmWizard::FrmWizard(WizardBuild build) : vb::Form(vb::vbTwips), build_(build) {
    SetBorderStyle(0);
    SetCaption("Short key's personal wizard");
    SetClientSize(kClientWidth, kClientHeight);
    ImgBack.Move(0, 0, kClientWidth, kClientHeight);
    ImgBack.SetStretch(true);
    ImgBack.SetPicture(vb::skin::Panel(Px(kClientWidth), Px(kClientHeight), vb::RGB(96, 104, 120)));
    // The picture covers the whole client area, so its presses are handed to the form for
    // dragging; the caption labels do the same.
    ImgBack.MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };

    struct Caption {
        int index;
        const char* text;
        double left, top, width;
    };
    // Title, then the captions above their lists; 2 and 5 belong to controls below the client area.
    const Caption captions[] = {
        {6, "Short key's personal wizard", 330, 150, 6000},
        {1, "Categories", 2200, 480, 1530},
        {0, "Functions", 4275, 480, 2850},
        {3, "Exsisting keys:", 2160, 2290, 1845},
        {4, "Key's descriptions", 4980, 2290, 2160},
        {2, "Presses Now The Desire Keys For This Action:", 330, 4080, 4200},
        {5, "Save changes as:", 4800, 4080, 2000},
    };
    for (const Caption& c : captions) {
        vb::Label& l = Label4.Add(c.index);
        l.Move(c.left, c.top, c.width, 240);
        l.SetBackStyle(0);
        l.SetForeColor(c.index == 6 ? vb::vbWhite : vb::RGB(230, 230, 230));
        l.SetFont(kFont, c.index == 6 ? 11 : 8, true);
        l.MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    }
    Label4(6).SetHeight(330);
    for (const Caption& c : captions) Label4(c.index).SetCaption(c.text);

    LstCategories.Move(2200, 740, 1530, 1185);
    LstFunctions.Move(4275, 740, 2850, 1185);
    LstExsistingKeys.Move(2160, 2550, 1845, 1185);
    LstKeysDescription.Move(4980, 2550, 2160, 1200);
    LstKeysDescription.SetBackColor(vb::vbWhite);
    LstKeysDescription.SetBorderStyle(1);
    LstKeysDescription.SetFont(kFont, 8);
    LstCategories.Click = [this] { LstCategories_Click(); };
    LstFunctions.Click = [this] { LstFunctions_Click(); };

    // The close button: the label "CLOSE" shows in its place while it is held.
    ImgClose.Move(330, 750, 1320, 435);
    ImgClose.SetStretch(true);
    ImgClose.SetPicture(vb::skin::Button(Px(1320), Px(435), "Close"));
    ImgClose.SetMousePointer(vb::vbCustom);
    ImgClose.MouseDown = [this](int b, int s, float x, float y) { ImgClose_MouseDown(b, s, x, y); };
    ImgClose.MouseUp = [this](int b, int s, float x, float y) { ImgClose_MouseUp(b, s, x, y); };
    ImgClose.Click = [this] { ImgClose_Click(); };
    LblClose.Move(330, 750, 1320, 435);
    LblClose.SetCaption("CLOSE");
    LblClose.SetAlignment(2);
    LblClose.SetBorderStyle(1);
    LblClose.SetBackColor(vb::RGB(70, 86, 120));
    LblClose.SetForeColor(vb::vbWhite);
    LblClose.SetFont(kFont, 9, true);
    LblClose.SetVisible(false);
    LblClose.Click = [this] { LblClose_Click(); };

    // The key-capture box lies below the client area.
    Text1.Move(330, 4320, 2000, 315);
    Text1.KeyUp = [this](int& k, int s) { Text1_KeyUp(k, s); };
}

// Leaves first and last untouched when it returns false. A position can mean different columns in
// the two builds: position 2 is columns 12 to 15 in the editor but 12 to 13 in the manager. The
// editor's ranges apply only while CallerKind is "M"; with another value a category lists no
// functions.
bool FrmWizard::CategoryRange(int position, int& first, int& last) const {
    if (position < 0) return false;
    const auto pick = [&](const auto& ranges) {
        if (static_cast<std::size_t>(position) >= ranges.size()) return false;
        first = ranges[static_cast<std::size_t>(position)].first;
        last = ranges[static_cast<std::size_t>(position)].last;
        return true;
    };
    if (build_ == WizardBuild::Manager) return pick(kManagerRanges);
    return CallerKind == "M" && pick(kEditorRanges);
}

void FrmWizard::Form_Load() {
    vb::SetWindowRgn(hWnd(), nullptr, true);
    FillCategories();
}

void FrmWizard::FillCategories() {
    LstCategories.Clear();
    // The editor scans the whole first row, capped at 32767 before the cast so that the count
    // cannot wrap to a negative number.
    const int columns = build_ == WizardBuild::Manager
                            ? kManagerCategoryColumns
                            : static_cast<std::int16_t>(std::min<std::int32_t>(ShortKeys()->size2, INT16_MAX));
    for (int column = 1; column <= columns; ++column) {
        const std::string name = Cell(1, column);
        // Blank cells are skipped, so a list position counts the names found, not the columns.
        // With names in columns 1, 4 and 12, the one from column 4 stands at position 1 and takes
        // the second range.
        if (!name.empty()) LstCategories.AddItem(name);
    }
    if (LstCategories.ListCount() > 0) LstCategories.SetListIndex(0);
}

void FrmWizard::LstCategories_Click() {
    LstFunctions.Clear();
    LstExsistingKeys.Clear();
    LstKeysDescription.SetCaption("");
    int first = 0, last = 0;
    if (!CategoryRange(LstCategories.ListIndex(), first, last)) return;
    // Columns past the table's end are left out rather than asked for.
    last = std::min<int>(last, ShortKeys()->size2);
    // With 13 columns in the table, the range 12 to 15 lists 12 and 13. Blank function names are
    // added too, which keeps list position and column in step.
    for (int column = first; column <= last; ++column) LstFunctions.AddItem(Cell(2, column));
    if (LstFunctions.ListCount() > 0) LstFunctions.SetListIndex(0);
}

void FrmWizard::LstFunctions_Click() {
    int first = 0, last = 0;
    if (!CategoryRange(LstCategories.ListIndex(), first, last) || LstFunctions.ListIndex() < 0) return;
    // Works because the list was filled from first without gaps: list index 2 in the range 4 to 11
    // is column 6.
    const int entry = first + LstFunctions.ListIndex();
    LstExsistingKeys.Clear();
    LstKeysDescription.SetCaption("");
    const double code = CellNumber(Cell(4, entry));
    // The range check comes before the cast because converting a double that an int cannot hold is
    // undefined. A code outside the range becomes 0, which KeyName shows as nothing. Mask "2" with
    // code "121" reads as Ctrl and F10.
    const int key = code >= INT16_MIN && code <= INT16_MAX ? static_cast<int>(code) : 0;
    LstExsistingKeys.AddItem(ModifierPrefix(Cell(3, entry)) + KeyName(key));
    LstKeysDescription.SetCaption(Cell(5, entry));
}

// Having no border, the window is moved by telling it that its caption was pressed. The capture
// taken by the press is released first, or the move would not get the mouse.
void FrmWizard::Form_MouseDown(int, int, float, float) {
    vb::ReleaseCapture();
    vb::SendMessageA(hWnd(), vb::WM_NCLBUTTONDOWN, vb::HTCAPTION, 0);
}

void FrmWizard::ImgClose_MouseDown(int, int, float, float) {
    LblClose.SetVisible(true);
    ImgClose.SetVisible(false);
}

void FrmWizard::ImgClose_MouseUp(int, int, float, float) {
    LblClose.SetVisible(false);
    ImgClose.SetVisible(true);
    Unload();
}

void FrmWizard::ImgClose_Click() {
    // The button's release may have unloaded the window already, so a click that follows it must
    // not unload it again.
    if (IsLoaded()) Unload();
}

void FrmWizard::LblClose_Click() {
    if (IsLoaded()) Unload();
}

void FrmWizard::Text1_KeyUp(int& KeyCode, int) {
    Text1.SetText(std::string(1, static_cast<char>(KeyCode)));
}

}  // namespace dialogs
