// Key codes of key events: the desktop's virtual-key numbers (the shortcut tables store them) and
// the Shift mask (1 Shift, 2 Ctrl, 4 Alt). Keypad digits and operators have their own codes
// (96-111); the function keys start at 112.
#pragma once

namespace vb {

enum KeyCodeConstants : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySeparator = 108,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
};

// The virtual-key code of a Qt key (Qt::Key value); `keypad` when the key is on the keypad.
// 0 for keys the programs have no code for.
int VirtualKeyCode(int qtKey, bool keypad);

// The Shift mask of Qt keyboard modifiers (Qt::KeyboardModifiers as an int).
int ShiftMask(int qtModifiers);

}  // namespace vb
