// The platform's own dialogs: the message box (as the runtime's vb::MsgBox handler), the input
// box, the common dialog for opening and saving files and for printer set-up, and the folder
// browser. Cancel in the common dialog is reported as run-time error 32755 when CancelError is set.
//
// A test-only hook answers every dialog instead of showing it; nothing in a user's run sets it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vb {

// Makes vb::MsgBox show a real modal message box (QMessageBox).
void InstallQtMsgBox();

// Asks for a text; "" when the user cancels.
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& defaultText = {});

// Lets the user choose a folder (the platform's folder browser); no value when cancelled. The
// path comes without a trailing separator, except the root "/".
std::optional<std::string> BrowseForFolder(const std::string& title = {});

// The common dialog control: set the properties, then call a Show method. FileName keeps the last
// choice between uses. Filter takes pairs "description|pattern" joined by "|", for example
// "wav files (*.wav)|*.wav". The dialog starts at InitDir and FileName as the user reads them (a
// path through a folder held open is shown as the folder's own path, see ShownPaths).
// Flags of the common dialog that this layer honours.
inline constexpr int cdlOFNOverwritePrompt = 2;  // the save dialog asks before replacing a file

class CommonDialog {
public:
    std::string DialogTitle;
    std::string Filter;
    std::string InitDir;
    std::string FileName;
    std::string FileTitle;  // the chosen file's name without its folder
    bool CancelError = false;
    int Flags = 0;

    void ShowOpen();
    void ShowSave();
    void ShowPrinter();
};

// The Qt form of a "description|pattern|..." filter: "description (pattern);;...".
std::string QtFilter(const std::string& filter);

// Test hook. The handler gets what the dialog would show and returns the answer; Cancelled
// stands for the Cancel button. Text is the chosen file or folder, or the typed text.
enum class DialogKind { Open, Save, Printer, Folder, Input };
struct DialogRequest {
    DialogKind Kind = DialogKind::Open;
    std::string Title;
    std::string Filter;
    std::string InitDir;
    std::string FileName;  // proposed name, or the input box's default text
    std::string Prompt;
};
struct DialogAnswer {
    bool Cancelled = false;
    std::string Text;
};
using DialogHandler = std::function<DialogAnswer(const DialogRequest&)>;
// Installs a handler (empty: real dialogs again) and returns the previous one.
DialogHandler SetDialogHandler(DialogHandler handler);

}  // namespace vb
