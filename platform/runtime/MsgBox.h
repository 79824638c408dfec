// The runtime's modal message box, as a replaceable hook: the programs install a real dialog,
// tests install a recording one with scripted answers, and code without a desktop (the default)
// writes the text to standard error and takes the default button.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace vb {

// Button sets, icons and default-button flags, combinable with |.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button the user chose.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MsgBoxRequest {
    std::string Prompt;
    int Buttons = vbOKOnly;
    std::string Title;  // empty: the program's default title
};

using MsgBoxHandler = std::function<MsgBoxResult(const MsgBoxRequest&)>;

// Shows a modal message box and returns the chosen button. A path in the prompt through a folder
// this process holds open ("/proc/self/fd/<n>/...") is shown as the folder's own path (ShownPaths).
MsgBoxResult MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});

// Installs the program's handler and returns the previous one; an empty handler restores the
// default. Code that silences or records boxes for a while uses MsgBoxCapture instead.
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);

// Captures the message box for its lifetime: every box goes to `handler`, or, without one, none is
// shown and the set's default button is taken. The box in place before comes back when it goes.
class MsgBoxCapture {
public:
    explicit MsgBoxCapture(MsgBoxHandler handler = {});
    ~MsgBoxCapture();
    MsgBoxCapture(const MsgBoxCapture&) = delete;
    MsgBoxCapture& operator=(const MsgBoxCapture&) = delete;

private:
    MsgBoxHandler previous_;
};

// Runs `work` with the message box captured (no box shown) and returns what it returns.
template <class Work>
auto Silently(Work&& work) {
    const MsgBoxCapture quiet;
    return std::forward<Work>(work)();
}

// The button chosen when nobody can answer: the default button of the set.
MsgBoxResult DefaultButton(int buttons);

}  // namespace vb
