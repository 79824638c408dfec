// The edit pages' handlers under the window's names, forwarding to the panel that owns the pages.
#include "editor/frmMusic.h"

namespace editor {

// Passes the edit pages' pointer events and the blink timer on to Pages, arguments unchanged. The
// names matter beyond the mouse: the keypad entry calls several of these handlers with an element
// index and fixed button and position values, so a typed figure takes the same path as a pressed
// picture. A change to what a handler expects therefore has to suit both callers.
void frmMusic::SelectEditPage(int index) {
    Pages.SelectEditPage(index);
}
// The keypad also calls this with PadPage after Enter on the pads, whether or not an execute
// button was enabled.
void frmMusic::FraOctava_MouseMove(int i, int b, int s, float x, float y) {
    Pages.FraOctava_MouseMove(i, b, s, x, y);
}
// On the octave page the keypad calls this only at Enter, with the element OctaveEntryElement
// worked out; an entry without one is refused instead.
void frmMusic::ImgOctavUp_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgOctavUp_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgOctavUp_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgOctavUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgOctavUp_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgOctavUp_MouseUp(i, b, s, x, y);
}
// Serves typed plus entries, and also an entry without a sign when its element is 0.
void frmMusic::ImgTonUp_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTonUp_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTonUp_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTonUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTonUp_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTonUp_MouseUp(i, b, s, x, y);
}
void frmMusic::ImgTonRedUp_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTonRedUp_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTonRedUp_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTonRedUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTonRedUp_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTonRedUp_MouseUp(i, b, s, x, y);
}
// Typed digits 1 to 8 arrive as elements 0 to 7, so key 3 presses element 2. Each digit acts at
// once, without waiting for Enter.
void frmMusic::ImgTon8Up_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTon8Up_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTon8Up_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTon8Up_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTon8Up_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTon8Up_MouseUp(i, b, s, x, y);
}
void frmMusic::ImgTon8RedUp_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTon8RedUp_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTon8RedUp_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTon8RedUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTon8RedUp_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTon8RedUp_MouseUp(i, b, s, x, y);
}
// CommitSixteenthEntry sets FineNum to 0 before calling this, so the count built up on the pads is
// not carried into the press.
void frmMusic::ImgTon16Up_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTon16Up_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTon16Up_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTon16Up_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTon16Up_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTon16Up_MouseUp(i, b, s, x, y);
}
void frmMusic::ImgTon16RedUp_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTon16RedUp_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTon16RedUp_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTon16RedUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTon16RedUp_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTon16RedUp_MouseUp(i, b, s, x, y);
}
// Here the typed digit is the index itself, 0 to 9, unlike the eighths. The sixteenth page uses
// these pads too, to build its count while digits are typed.
void frmMusic::ImgTon32Up_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTon32Up_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTon32Up_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTon32Up_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTon32Up_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTon32Up_MouseUp(i, b, s, x, y);
}
void frmMusic::ImgTon32RedUp_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgTon32RedUp_MouseDown(i, b, s, x, y);
}
void frmMusic::ImgTon32RedUp_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgTon32RedUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgTon32RedUp_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgTon32RedUp_MouseUp(i, b, s, x, y);
}
void frmMusic::ImgExecuteUp_MouseDown(int i, int b, int s, float x, float y) {
    Pages.ImgExecuteUp_MouseDown(i, b, s, x, y);
}
// The keypad commits a pad entry by calling this and then ImgExecuteUp_MouseUp, with no MouseDown
// between. Index 0 commits a minus entry and 1 a plus entry, so the pair has to work without a
// press before it.
void frmMusic::ImgExecuteUp_MouseMove(int i, int b, int s, float x, float y) {
    Pages.ImgExecuteUp_MouseMove(i, b, s, x, y);
}
void frmMusic::ImgExecuteUp_MouseUp(int i, int b, int s, float x, float y) {
    Pages.ImgExecuteUp_MouseUp(i, b, s, x, y);
}
void frmMusic::ImgReset32Up_MouseDown(int b, int s, float x, float y) {
    Pages.ImgReset32Up_MouseDown(b, s, x, y);
}
void frmMusic::ImgReset32Up_MouseUp(int b, int s, float x, float y) {
    Pages.ImgReset32Up_MouseUp(b, s, x, y);
}
// Whether this timer is enabled also serves as a state: outside the octave page, Enter does
// nothing to an entry unless the timer is running, and committing or refusing a tone entry stops
// it.
void frmMusic::Timer1_Timer() {
    Pages.Timer1_Timer();
}

}  // namespace editor
