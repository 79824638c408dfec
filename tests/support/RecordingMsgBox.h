// A message box for tests: records every box shown and answers from a script (OK, or the set's
// default button, when the script runs out). Installed for the lifetime of the object.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/runtime/MsgBox.h"

class RecordingMsgBox {
public:
    RecordingMsgBox();
    RecordingMsgBox(const RecordingMsgBox&) = delete;
    RecordingMsgBox& operator=(const RecordingMsgBox&) = delete;

    // Queues the answers to the next boxes.
    void Answer(vb::MsgBoxResult result) { answers_.push_back(result); }

    const std::vector<vb::MsgBoxRequest>& Shown() const { return shown_; }
    // The prompts shown, in order.
    std::vector<std::string> Prompts() const;
    size_t Count() const { return shown_.size(); }
    void Clear() { shown_.clear(); }

private:
    std::vector<vb::MsgBoxRequest> shown_;
    std::deque<vb::MsgBoxResult> answers_;
    vb::MsgBoxCapture capture_;
};
