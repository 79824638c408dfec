/*
 * Sends each box through one replaceable handler in a function-local static, which starts as the
 * console version. MsgBox rewrites the prompt before the handler sees it, while title and button
 * flags pass unchanged. A capture puts the earlier handler back on destruction, so nested captures
 * must end in reverse order.
 */
#include "MsgBox.h"

#include <iostream>
#include <utility>

#include "platform/runtime/ShownPath.h"

namespace vb {

MsgBoxResult DefaultButton(int buttons) {
    static constexpr MsgBoxResult firsts[][3] = {
        {vbOK, vbOK, vbOK},         {vbOK, vbCancel, vbCancel}, {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel},    {vbYes, vbNo, vbNo},         {vbRetry, vbCancel, vbCancel},
    };
    const int set = buttons & 7;
    // The third-button flag wins when both are set. For vbYesNoCancel | vbDefaultButton2 (3 |
    // 256), set is 3 and which is 1, giving vbNo.
    const int which = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    // Sets 6 and 7 have no row in the table.
    return set < 6 ? firsts[set][which] : vbOK;
}

namespace {

MsgBoxResult ConsoleMsgBox(const MsgBoxRequest& request) {
    std::cerr << (request.Title.empty() ? "" : request.Title + ": ") << request.Prompt << '\n';
    return DefaultButton(request.Buttons);
}

MsgBoxHandler& Handler() {
    static MsgBoxHandler handler = ConsoleMsgBox;
    return handler;
}

}  // namespace

MsgBoxResult MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    // A file reached through a folder held open is named by the folder's own path.
    return Handler()(MsgBoxRequest{ShownPaths(prompt), buttons, title});
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
    MsgBoxHandler previous = std::move(Handler());
    Handler() = handler ? std::move(handler) : MsgBoxHandler(ConsoleMsgBox);
    return previous;
}

MsgBoxCapture::MsgBoxCapture(MsgBoxHandler handler)
    : previous_(SetMsgBoxHandler(handler ? std::move(handler)
                                         : MsgBoxHandler([](const MsgBoxRequest& r) { return DefaultButton(r.Buttons); }))) {}

MsgBoxCapture::~MsgBoxCapture() { SetMsgBoxHandler(std::move(previous_)); }

}  // namespace vb
