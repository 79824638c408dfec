// The message box and folder chooser that both programs (editor and manager) use instead of the
// platform's. A box shows a heading, a text, an optional icon and one to three buttons stacked down
// its left side, can offer a "don't show again" tick box stored in the settings (application
// "Talmor", section "DubbingKx"), and turns into a help panel for "More" (or the third button). The
// answer, the index of the pressed button, goes into the caller's Message; the folder chooser
// stores the chosen folder in the caller's path variable named by a word of its title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace dialogs {

// What a window that calls the box offers it: the answer and the folder variables.
struct MessageCaller {
    std::int16_t Message = 0;
    std::string SegmentPath;
    std::string DonePath;
    std::string TargetPath;
    std::string ExportPath;
};

// The editor's and the manager's builds differ only in some help texts.
enum class MessageBoxBuild { Editor, Manager };

class frmMessgBox : public vb::Form {
public:
    explicit frmMessgBox(MessageBoxBuild build = MessageBoxBuild::Editor);

    // Shows the box modally; returns when it is closed. The answer is in Frm.Message.
    void MesgBox(MessageCaller& Frm, const std::string& mbHeader, const std::string& mbText, std::int16_t mbIcon,
                 const std::string& mbTitle, const std::string& mbCBut0, const std::string& mbCBut1 = {},
                 const std::string& mbCBut2 = {}, bool CheckYN = false, std::int16_t MsgNum = 0);
    // Lets the user choose a folder and stores it, with a trailing separator, in the variable of
    // Frm named by "Segment", "Done", "Target" or "Export" in Ttl (first match, case-sensitive).
    void ShowDialog(MessageCaller& Frm, const std::string& Ttl);

    // Event handlers.
    void Button_Click(int Index);
    void Check1_Click();
    void Label2_Click();
    void cmdExitHelp_Click();
    void Form_Load() override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_Unload(int& Cancel) override;

    // The help text of a message number in a build, if it has one.
    static std::optional<std::string> HelpText(MessageBoxBuild build, int msgNum);
    // The settings key the tick box writes for a message number, if any.
    static std::optional<std::string> SettingsKey(int msgNum);

    // Controls.
    vb::Image Image2{*this};
    vb::Image Imgbackground0cmd{*this};
    vb::Image Imgbackground1cmd{*this};
    vb::Image Imgbackground2cmd{*this};
    vb::Image Image1{*this};
    vb::Label LabelHeader{*this};
    vb::Label Label1{*this};
    vb::ControlArray<vb::CommandButton> Button{*this};
    vb::CheckBox Check1{*this};
    vb::Label Label2{*this};
    vb::Frame FraHelp{*this};
    vb::Label lblHelp{FraHelp};
    vb::CommandButton cmdExitHelp{FraHelp};

private:
    void Design();
    void ShowHelp();

    MessageBoxBuild build_;
    std::int16_t CurrentMsgNum = 0;
    MessageCaller* CallerForm = nullptr;
    std::int16_t SavedMousePointer = 0;
    bool designing_ = false;
};

}  // namespace dialogs
