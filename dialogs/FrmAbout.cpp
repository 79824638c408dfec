// The about box: its layout, the caption and product id of the editor's build, and the documents
// link.
#include "dialogs/FrmAbout.h"

#include "dialogs/OpenUrl.h"
#include "platform/shell/Shell.h"
#include "platform/skin/SkinPainter.h"

namespace dialogs {

namespace {

constexpr int kClientWidth = 5400;
constexpr int kClientHeight = 3000;
constexpr const char* kFont = "DejaVu Sans";
constexpr const char* kProductId = "TW - 100/OL";

// The layout is in twips, but the skin painter is given its picture sizes in pixels.
int Px(int twips) { return vb::TwipsToPixels(twips); }

}  // namespace

// The build decides the texts: the manager's box gets its title and product id here, while the
// other build starts with both empty until SetAboutForm fills them. Frame1 (240 + 4920) and the OK
// button (3960 + 1200) both end at 5160, leaving the same 240 margin on the right of the 5400
// width as on the left.
FrmAbout::FrmAbout(AboutBuild build) : vb::Form(vb::vbTwips), build_(build) {
    SetBorderStyle(2);
    SetClientSize(kClientWidth, kClientHeight);
    SetBackColor(vb::RGB(192, 192, 192));
    SetCaption(build == AboutBuild::Manager ? "About Harlune" : "");
    Image2.Move(0, 0, kClientWidth, kClientHeight);
    Image2.SetStretch(true);
    Image2.SetPicture(vb::skin::Panel(Px(kClientWidth), Px(kClientHeight), vb::RGB(192, 192, 192)));

    Frame1.Move(240, 180, 4920, 1860);
    Frame1.SetBackColor(vb::RGB(192, 192, 192));
    Frame1.SetBorderStyle(1);
    Image1.Move(180, 300, 960, 960);
    Image1.SetStretch(true);
    Image1.SetPicture(vb::skin::Button(Px(960), Px(960), "TW"));
    LblProduct.Move(1380, 300, 3360, 420);
    LblProduct.SetBackStyle(0);
    LblProduct.SetFont(kFont, 14, true);
    LblProduct.SetCaption("Tonewright");
    LblVersion.Move(1380, 780, 3360, 300);
    LblVersion.SetBackStyle(0);
    LblVersion.SetFont(kFont, 9);
    LblVersion.SetCaption("Version 1.0");
    LblProductID.Move(1380, 1140, 3360, 300);
    LblProductID.SetBackStyle(0);
    LblProductID.SetFont(kFont, 9);
    LblProductID.SetCaption(build == AboutBuild::Manager ? kProductId : "");

    LblTalmor.Move(240, 2250, 3600, 300);
    LblTalmor.SetBackStyle(0);
    LblTalmor.SetForeColor(vb::RGB(0, 0, 255));
    LblTalmor.SetFont(kFont, 8);
    // Only the visible text comes from WebAddress(); the click takes its target from
    // DocumentsAddress(), so changing one does not change the other.
    LblTalmor.SetCaption(WebAddress());
    LblTalmor.SetMousePointer(vb::vbCustom);
    LblTalmor.Click = [this] { LblTalmor_Click(); };

    Command1.Move(3960, 2190, 1200, 420);
    Command1.SetCaption("OK");
    Command1.Click = [this] { Command1_Click(); };
}

// An empty title falls back to the default caption, but an empty product id is written as it is
// and blanks the label. Both replace what the constructor set.
void FrmAbout::SetAboutForm(const std::string& Titl, const std::string& PrdctId) {
    SetCaption(Titl.empty() ? "About Tonewright" : Titl);
    LblProductID.SetCaption(PrdctId);
}

void FrmAbout::Command1_Click() {
    // The check makes a click on a form that is already unloaded do nothing.
    if (IsLoaded()) Unload();
}

void FrmAbout::LblTalmor_Click() {
    if (build_ == AboutBuild::Manager) {
        // The manager's build hands the address straight to the shell and ignores the result. The
        // return keeps the link from being opened a second time through OpenUrl, which the other
        // build uses with this form as its first argument.
        vb::ShellExecuteA(hWnd(), "open", DocumentsAddress(), "", "", 0);
        return;
    }
    OpenUrl(*this, DocumentsAddress(), 1);
}

}  // namespace dialogs
