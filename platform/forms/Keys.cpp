// Qt key values to virtual-key codes, by table for everything but the letter, digit and function
// key ranges.
#include "Keys.h"

#include <Qt>
#include <array>
#include <utility>

namespace vb {

// Tries three stages in order: keypad codes, the ranges, then the table. The keypad stage must
// come first because Qt gives a keypad 7 the same key value as the 7 above the letters; with the
// flag set it becomes 96 + 7 = 103, without it 48 + 7 = 55.
int VirtualKeyCode(int qtKey, bool keypad) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vbKeyNumpad0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
            case Qt::Key_Asterisk: return vbKeyMultiply;
            case Qt::Key_Plus: return vbKeyAdd;
            case Qt::Key_Comma: return vbKeySeparator;
            case Qt::Key_Minus: return vbKeySubtract;
            case Qt::Key_Period: return vbKeyDecimal;
            case Qt::Key_Slash: return vbKeyDivide;
            default: break;  // keypad navigation keys keep the codes of their names
        }
    }
    // Each range is consecutive on both sides, so an offset is enough: Qt::Key_F5 lies four past
    // F1 and gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vbKey0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKeyF1 + (qtKey - Qt::Key_F1);
    // Both characters of a key share one code, as on a US keyboard: semicolon and colon give 186,
    // and the exclamation mark gives 49, the code of the 1 key. The entries for plus, comma,
    // minus, period, slash and asterisk serve the main keys only, since the keypad switch has
    // already returned for its own. A further pair needs the array size raised, or the table won't
    // compile.
    static constexpr std::array<std::pair<int, int>, 55> table{{
        {Qt::Key_Backspace, vbKeyBack},  {Qt::Key_Tab, vbKeyTab},          {Qt::Key_Backtab, vbKeyTab},
        {Qt::Key_Return, vbKeyReturn},   {Qt::Key_Enter, vbKeyReturn},     {Qt::Key_Shift, vbKeyShift},
        {Qt::Key_Control, vbKeyControl}, {Qt::Key_Alt, vbKeyMenu},         {Qt::Key_Pause, vbKeyPause},
        {Qt::Key_CapsLock, vbKeyCapital}, {Qt::Key_Escape, vbKeyEscape},   {Qt::Key_Space, vbKeySpace},
        {Qt::Key_PageUp, vbKeyPageUp},   {Qt::Key_PageDown, vbKeyPageDown}, {Qt::Key_End, vbKeyEnd},
        {Qt::Key_Home, vbKeyHome},       {Qt::Key_Left, vbKeyLeft},        {Qt::Key_Up, vbKeyUp},
        {Qt::Key_Right, vbKeyRight},     {Qt::Key_Down, vbKeyDown},        {Qt::Key_Insert, vbKeyInsert},
        {Qt::Key_Delete, vbKeyDelete},   {Qt::Key_Semicolon, 186},         {Qt::Key_Colon, 186},
        {Qt::Key_Equal, 187},            {Qt::Key_Plus, 187},              {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},             {Qt::Key_Minus, 189},             {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190},           {Qt::Key_Greater, 190},           {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},         {Qt::Key_QuoteLeft, 192},         {Qt::Key_AsciiTilde, 192},
        {Qt::Key_BracketLeft, 219},      {Qt::Key_BraceLeft, 219},         {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},              {Qt::Key_BracketRight, 221},      {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222},       {Qt::Key_QuoteDbl, 222},          {Qt::Key_Exclam, vbKey0 + 1},
        {Qt::Key_At, vbKey0 + 2},        {Qt::Key_NumberSign, vbKey0 + 3}, {Qt::Key_Dollar, vbKey0 + 4},
        {Qt::Key_Percent, vbKey0 + 5},   {Qt::Key_AsciiCircum, vbKey0 + 6}, {Qt::Key_Ampersand, vbKey0 + 7},
        {Qt::Key_Asterisk, vbKey0 + 8},  {Qt::Key_ParenLeft, vbKey0 + 9},  {Qt::Key_ParenRight, vbKey0},
        {Qt::Key_Menu, 93},
    }};
    for (const auto& [qt, vk] : table) {
        if (qt == qtKey) return vk;
    }
    return 0;
}

// Tests each flag by itself, so combinations add up: Ctrl with Alt gives 2 + 4 = 6. Other
// modifiers, such as Qt's keypad or Meta flag, leave the mask unchanged.
int ShiftMask(int qtModifiers) {
    int mask = 0;
    if (qtModifiers & Qt::ShiftModifier) mask |= 1;
    if (qtModifiers & Qt::ControlModifier) mask |= 2;
    if (qtModifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

}  // namespace vb
