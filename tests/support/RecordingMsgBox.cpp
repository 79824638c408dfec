/*
 * Copies each captured message box's request into a list before choosing the reply, so prompts can
 * be read back later.
 */
#include "tests/support/RecordingMsgBox.h"

// capture_ is declared last, so the lists its callback uses are built before it and destroyed
// after it.
RecordingMsgBox::RecordingMsgBox()
    : capture_([this](const vb::MsgBoxRequest& request) {
          shown_.push_back(request);
          if (answers_.empty()) return vb::DefaultButton(request.Buttons);
          const vb::MsgBoxResult answer = answers_.front();
          answers_.pop_front();
          return answer;
      }) {}

std::vector<std::string> RecordingMsgBox::Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& r : shown_) prompts.push_back(r.Prompt);
    return prompts;
}
