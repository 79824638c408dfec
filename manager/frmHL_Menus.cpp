// The window's handlers of the menus, the launchers and the shortcut keys, each forwarding to the
// page Menus (manager/ManagerMenus.h), which owns the menus and their state.
#include "manager/frmHL.h"

namespace manager {

// Gives each menu event and menu helper of the window a single entry point whose body is one call
// of the like-named member of Menus. Nothing is tested, changed or stored on the way, so Menus
// sees the calls in the order the window receives them. Button, Shift and the coordinates go
// through as they came. Whatever must hold between calls, such as a highlight that a later call
// takes back, therefore has to be kept on the Menus side.
void frmHL::ImgSet_MouseDown(int Button, int Shift, float X, float Y) { Menus.ImgSet_MouseDown(Button, Shift, X, Y); }
void frmHL::ImgSet_MouseMove(int Button, int Shift, float X, float Y) { Menus.ImgSet_MouseMove(Button, Shift, X, Y); }
void frmHL::ImgOptions_MouseDown(int Button, int Shift, float X, float Y) {
    Menus.ImgOptions_MouseDown(Button, Shift, X, Y);
}
void frmHL::ImgOptions_MouseMove(int Button, int Shift, float X, float Y) {
    Menus.ImgOptions_MouseMove(Button, Shift, X, Y);
}
void frmHL::lblM1_Click() { Menus.lblM1_Click(); }
void frmHL::lblM2_Click() { Menus.lblM2_Click(); }
void frmHL::lblM3_Click() { Menus.lblM3_Click(); }
void frmHL::lblM1_MouseMove(int Button, int Shift, float X, float Y) { Menus.lblM1_MouseMove(Button, Shift, X, Y); }
void frmHL::lblM2_MouseMove(int Button, int Shift, float X, float Y) { Menus.lblM2_MouseMove(Button, Shift, X, Y); }
void frmHL::lblM3_MouseMove(int Button, int Shift, float X, float Y) { Menus.lblM3_MouseMove(Button, Shift, X, Y); }
// One handler serves a group of labels, and Index is the only thing that tells them apart, so it
// is passed on unaltered and without a range check.
void frmHL::LblDirect_Click(int Index) { Menus.LblDirect_Click(Index); }
void frmHL::LblDirect_MouseMove(int Index, int Button, int Shift, float X, float Y) {
    Menus.LblDirect_MouseMove(Index, Button, Shift, X, Y);
}
void frmHL::lblMM1_Click() { Menus.lblMM1_Click(); }
void frmHL::lblMM2_Click() { Menus.lblMM2_Click(); }
void frmHL::lblMM1_MouseMove(int Button, int Shift, float X, float Y) { Menus.lblMM1_MouseMove(Button, Shift, X, Y); }
void frmHL::lblMM2_MouseMove(int Button, int Shift, float X, float Y) { Menus.lblMM2_MouseMove(Button, Shift, X, Y); }
void frmHL::lblMM3_MouseMove(int Button, int Shift, float X, float Y) { Menus.lblMM3_MouseMove(Button, Shift, X, Y); }
void frmHL::LblSet_Click() { Menus.LblSet_Click(); }
void frmHL::LblSearch_Click() { Menus.LblSearch_Click(); }
void frmHL::LblOption_Click(int Index) { Menus.LblOption_Click(Index); }
void frmHL::lblHelp_Click() { Menus.lblHelp_Click(); }
void frmHL::ImgHelp_MouseDown(int Button, int Shift, float X, float Y) { Menus.ImgHelp_MouseDown(Button, Shift, X, Y); }
void frmHL::ImgHelp_MouseUp(int Button, int Shift, float X, float Y) { Menus.ImgHelp_MouseUp(Button, Shift, X, Y); }
void frmHL::ImgSearch_MouseDown(int Button, int Shift, float X, float Y) {
    Menus.ImgSearch_MouseDown(Button, Shift, X, Y);
}
void frmHL::MnuAbout_Click() { Menus.MnuAbout_Click(); }
// The label is taken by non-const reference, so the call works on the caller's own control and not
// on a copy.
void frmHL::HighlightManagerMenuItem(vb::Label& item) { Menus.HighlightManagerMenuItem(item); }
void frmHL::ResetManagerMenuColors() { Menus.ResetManagerMenuColors(); }
void frmHL::CloseManagerMenus() { Menus.CloseManagerMenus(); }

// An empty folder is not filtered out here; it reaches Menus like any other text.
void frmHL::LoadManagerShortKeys(const std::string& folder) { Menus.LoadManagerShortKeys(folder); }
// KeyCode is a reference to the caller's variable, and that same variable is handed on, not a
// local copy.
void frmHL::Form_KeyUp(int& KeyCode, int Shift) { Menus.Form_KeyUp(KeyCode, Shift); }
// No bounds are applied to entry at this level, so a negative or too large number arrives in Menus
// as given.
void frmHL::RunManagerShortcut(int entry) { Menus.RunManagerShortcut(entry); }

}  // namespace manager
