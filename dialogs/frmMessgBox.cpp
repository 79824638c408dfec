// The message box form: its designed layout, the button-column layouts, the help panel, the tick
// box's settings keys and the folder chooser.
#include "dialogs/frmMessgBox.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/runtime/ShownPath.h"
#include "platform/settings/Settings.h"
#include "platform/skin/SkinPainter.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/Names.h"

namespace dialogs {

namespace {

// Shows a message with up to three buttons and passes the answer to the caller through its Message
// field; ShowDialog instead puts a chosen folder into one of the caller's path fields. Design
// resets the box, and since Form_Load runs it, MesgBox loads the form before filling in captions.
// CurrentMsgNum ties a message to its help text and to the settings key of its tick box.
// CallerForm is a plain pointer, so the caller must stay alive while the box is up.
constexpr int kClientWidth = 5445;
constexpr int kClientHeight = 2580;
// Lies below the client height of 2580, so a panel with this top is out of sight even while it is
// visible.
constexpr int kHelpHiddenTop = 2730;

int Px(int twips) { return vb::TwipsToPixels(twips); }

}  // namespace

// Gives no value for a message without help in this build: 3 has text only in the manager, 13 only
// in the editor. ShowHelp then leaves the panel's text as it was.
std::optional<std::string> frmMessgBox::HelpText(MessageBoxBuild build, int msgNum) {
    const bool manager = build == MessageBoxBuild::Manager;
    switch (msgNum) {
        case 2: return "   You should export job's done files before continuing this action. In any case - this action will not harms or affects the source's file origin.";
        case 3:
            if (!manager) return std::nullopt;
            return "   System has detected that some Done Files did not properly saved before the last action. It is strongly recommended to save them now to avoid missing those Done Files data.";
        case 5: return "   You should export done files before continuing this action.";
        case 6:
        case 66: return "   You should export the related done files before continuing this action. In any case - this action will not harms or affects the source's file origin.";
        case 7: return "   You should export ALL current job's done files before continuing this action. In any case - this action will not harms or affects the source's file origin.";
        case 10:
            if (manager) return "   You should check if file's format or recording quality is follows the Tonewright  requirements. To view WAVE file format go to the DETAIL label at the File's property window.";
            return "   You should check if file's format or recording quality is follows the Tonewright requirements. To view WAVE file format go to the DETAIL label at the File's property window.";
        case 13:
            if (manager) return std::nullopt;
            return "   System has detected that file format or content parameters those not matchwith the Basic System Operating File Format Requirements Parameters. You should undo this action or delete this file from current job file list.";
        default: return std::nullopt;
    }
}

// Messages 2 and 4 share "Msg4", so a tick on either is stored for both. For a message without a
// key, Check1_Click stores nothing.
std::optional<std::string> frmMessgBox::SettingsKey(int msgNum) {
    switch (msgNum) {
        case 2:
        case 4: return "Msg4";
        case 6: return "Msg6";
        case 7: return "Msg7";
        case 9: return "Msg9";
        case 66: return "Msg66";
        default: return std::nullopt;
    }
}

frmMessgBox::frmMessgBox(MessageBoxBuild build) : vb::Form(vb::vbTwips), build_(build) {
    SetBorderStyle(0);
    SetClientSize(kClientWidth, kClientHeight);
    // The three elements must exist before Button(i) is used below and in Design.
    for (int i = 0; i <= 2; ++i) Button.Add(i);
    Button.Click = [this](int Index) { Button_Click(Index); };
    Check1.Click = [this] { Check1_Click(); };
    Label2.Click = [this] { Label2_Click(); };
    cmdExitHelp.Click = [this] { cmdExitHelp_Click(); };

    // Pictures drawn at their control sizes.
    Image2.SetStretch(true);
    Image2.Move(0, 0, kClientWidth, kClientHeight);
    Image2.SetPicture(vb::skin::Panel(Px(kClientWidth), Px(kClientHeight), vb::RGB(206, 214, 228)));
    struct Column {
        vb::Image& image;
        int top, height;
    };
    // One background for each length of the button column. The first two end at 1800 (1290 + 510
    // and 830 + 970), below a last button that spans 1380 to 1710; the third ends at 2250, below
    // one that spans 1830 to 2160.
    for (const Column& c : {Column{Imgbackground0cmd, 1290, 510}, Column{Imgbackground1cmd, 830, 970},
                            Column{Imgbackground2cmd, 830, 1420}}) {
        c.image.SetStretch(true);
        c.image.Move(195, c.top, 1305, c.height);
        c.image.SetPicture(vb::skin::Panel(Px(1305), Px(c.height), vb::RGB(150, 166, 196)));
    }
    Image1.SetStretch(true);
    Image1.Move(4770, 165, 480, 480);

    LabelHeader.Move(1730, 300, 2760, 400);
    LabelHeader.SetBackStyle(0);
    LabelHeader.SetFont("DejaVu Sans", 11, true);
    LabelHeader.SetForeColor(vb::RGB(24, 36, 84));
    Label1.Move(1575, 870, 3585, 1290);
    Label1.SetBackStyle(0);
    Label1.SetFont("DejaVu Sans", 8);
    // The three buttons start on the same spot; Design spreads them down the column.
    for (int i = 0; i <= 2; ++i) Button(i).Move(300, 920, 1095, 330);
    Check1.Move(1605, 2250, 195, 210);
    Label2.Move(1875, 2205, 3285, 285);
    Label2.SetBackStyle(0);
    Label2.SetFont("DejaVu Sans", 7);
    Label2.SetCaption("Don't show this message again in the future");
    FraHelp.Move(15, kHelpHiddenTop, 5415, 2565);
    FraHelp.SetBackColor(vb::RGB(232, 236, 244));
    FraHelp.SetBorderStyle(1);
    lblHelp.Move(135, 150, 5160, 1755);
    lblHelp.SetBackStyle(0);
    lblHelp.SetFont("DejaVu Sans", 9);
    cmdExitHelp.Move(2055, 2040, 1320, 375);
    cmdExitHelp.SetCaption("Exit");
    Design();
}

// The state every load starts from: no icon, no texts, three-button column, tick box unticked and
// hidden, help panel below the box.
void frmMessgBox::Design() {
    // Check1_Click returns at once while this is set, so resetting the tick box cannot store a 0
    // under the key of an earlier message.
    designing_ = true;
    Image1.SetPicture({});
    LabelHeader.SetCaption("");
    Label1.SetCaption("");
    const int tops[] = {920, 1380, 1830};
    for (int i = 0; i <= 2; ++i) {
        Button(i).SetCaption("");
        Button(i).SetTop(tops[i]);
        Button(i).SetVisible(true);
    }
    Imgbackground0cmd.SetVisible(false);
    Imgbackground1cmd.SetVisible(false);
    Imgbackground2cmd.SetVisible(true);
    Check1.SetValue(0);
    Check1.SetVisible(false);
    Label2.SetVisible(false);
    lblHelp.SetCaption("");
    FraHelp.SetTop(kHelpHiddenTop);
    FraHelp.SetVisible(true);
    FraHelp.ZOrder(0);
    designing_ = false;
}

void frmMessgBox::MesgBox(MessageCaller& Frm, const std::string& mbHeader, const std::string& mbText,
                          std::int16_t mbIcon, const std::string& mbTitle, const std::string& mbCBut0,
                          const std::string& mbCBut1, const std::string& mbCBut2, bool CheckYN, std::int16_t MsgNum) {
    // Loading comes first: Form_Load calls Design, which would wipe captions and positions set
    // before it.
    Load();
    CurrentMsgNum = MsgNum;
    CallerForm = &Frm;
    LabelHeader.SetCaption(mbHeader);
    Label1.SetCaption(vb::ShownPaths(mbText));
    SetCaption(mbTitle);
    Button(0).SetCaption(mbCBut0);
    Button(1).SetCaption(mbCBut1);
    Button(2).SetCaption(mbCBut2);
    // Icons 1 to 4 are the resources 101 to 104; a number without an icon shows none.
    if (mbIcon != 0) Image1.SetPicture(vb::skin::Icon(100 + mbIcon, 32));
    for (int i = 0; i <= 2; ++i) Button(i).SetVisible(!Button(i).Caption().empty());
    // The column is chosen by the captions of buttons 1 and 2. When button 1 is empty and button 2
    // is not, no branch applies, and Design's three-button column stays with a gap in the middle.
    if (mbCBut1.empty() && mbCBut2.empty()) {
        Button(0).SetTop(1380);
        Imgbackground0cmd.SetVisible(true);
        Imgbackground1cmd.SetVisible(false);
        Imgbackground2cmd.SetVisible(false);
    } else if (!mbCBut1.empty() && mbCBut2.empty()) {
        Button(0).SetTop(920);
        Button(1).SetTop(1380);
        Imgbackground0cmd.SetVisible(false);
        Imgbackground1cmd.SetVisible(true);
        Imgbackground2cmd.SetVisible(false);
    } else if (!mbCBut1.empty() && !mbCBut2.empty()) {
        Button(0).SetTop(920);
        Button(1).SetTop(1380);
        Button(2).SetTop(1830);
        Imgbackground0cmd.SetVisible(false);
        Imgbackground1cmd.SetVisible(false);
        Imgbackground2cmd.SetVisible(true);
    }
    Check1.SetVisible(CheckYN);
    Label2.SetVisible(CheckYN);
    Show(vb::vbModal);
}

// Button 0 answers 0 and button 1 answers 1, and the answer is stored before the box unloads. A
// button 1 captioned "More" opens the help instead, as button 2 does whatever its caption, and the
// box stays open.
void frmMessgBox::Button_Click(int Index) {
    switch (Index) {
        case 0:
            if (CallerForm) CallerForm->Message = 0;
            Unload();
            break;
        case 1:
            if (Button(1).Caption() == "More") {
                ShowHelp();
            } else {
                if (CallerForm) CallerForm->Message = 1;
                Unload();
            }
            break;
        default: ShowHelp(); break;
    }
}

void frmMessgBox::ShowHelp() {
    if (const auto text = HelpText(build_, CurrentMsgNum)) lblHelp.SetCaption(*text);
    // Brings the panel from below the client area up over the box and to the front. A message
    // without help text still opens it, blank as Design left it.
    FraHelp.SetTop(0);
    FraHelp.SetVisible(true);
    FraHelp.ZOrder(0);
}

// The panel keeps its top of 0 and is only hidden, so ShowHelp has to make it visible again.
void frmMessgBox::cmdExitHelp_Click() { FraHelp.SetVisible(false); }

void frmMessgBox::Check1_Click() {
    if (designing_) return;
    if (const auto key = SettingsKey(CurrentMsgNum)) {
        vb::SaveSettingWhenFree(protocol::kSettingsApp, protocol::kMessagesSection, *key,
                                std::to_string(Check1.Value()));
    }
}

// Lets the text stand in for the tick box: 1 becomes 0, and another value becomes 1.
void frmMessgBox::Label2_Click() { Check1.SetValue(Check1.Value() == 1 ? 0 : 1); }

void frmMessgBox::Form_Load() {
    Design();
    // The pointer must be saved before it is changed, since Form_Unload puts this value back.
    SavedMousePointer = static_cast<std::int16_t>(vb::ScreenMousePointer());
    vb::SetScreenMousePointer(vb::vbDefault);
    vb::SetWindowRgn(hWnd(), nullptr, true);
}

void frmMessgBox::Form_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    // Releasing the capture first lets the window take the mouse for a move, as if a caption bar
    // had been pressed.
    vb::ReleaseCapture();
    vb::SendMessageA(hWnd(), vb::WM_NCLBUTTONDOWN, vb::HTCAPTION, 0);
}

void frmMessgBox::Form_Unload(int& /*Cancel*/) { vb::SetScreenMousePointer(SavedMousePointer); }

// The form is loaded but not shown here; its caption carries the title that decides which path is
// set. When the chooser returns no folder, the caller's paths stay as they were.
void frmMessgBox::ShowDialog(MessageCaller& Frm, const std::string& Ttl) {
    CallerForm = &Frm;
    Load();
    SetCaption(Ttl);
    if (auto chosen = vb::BrowseForFolder(Ttl)) {
        std::string path = *chosen;
        const auto nul = path.find('\0');
        if (nul != std::string::npos) path.resize(nul);
        // One trailing separator is dropped and one added, so a root keeps exactly one.
        if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
        // "/data/jobs" and "/data/jobs/" both give "/data/jobs/", and "/" stays "/".
        const std::string folder = path + "/";
        const std::string& title = Caption();
        // The first word found in this order wins, and case matters: "Export Done Files" sets
        // DonePath, not ExportPath. With none of the four words in the title, the chosen folder is
        // dropped.
        if (title.find("Segment") != std::string::npos) {
            Frm.SegmentPath = folder;
        } else if (title.find("Done") != std::string::npos) {
            Frm.DonePath = folder;
        } else if (title.find("Target") != std::string::npos) {
            Frm.TargetPath = folder;
        } else if (title.find("Export") != std::string::npos) {
            Frm.ExportPath = folder;
        }
    }
    SetCaption("");
    Unload();
}

}  // namespace dialogs
