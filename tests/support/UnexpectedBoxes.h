// The program tests' guard against boxes nobody answers: before each test, every modal form and
// every file or input dialog fails the test and is closed unanswered, unless the test has put its
// own hook or handler in place. A fault that shows a box the test did not expect then ends that
// test at once instead of leaving the whole program waiting for a click.
#pragma once

#include <gtest/gtest.h>

#include <typeinfo>

#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"

namespace jobtest {

class FailUnexpectedBoxes : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        vb::SetModalFormHook([](vb::Form& f) {
            ADD_FAILURE() << "a modal form the test did not expect: " << typeid(f).name() << " \"" << f.Caption()
                          << "\"";
        });
        vb::SetDialogHandler([](const vb::DialogRequest& r) {
            ADD_FAILURE() << "a dialog the test did not expect: \"" << r.Title << "\" " << r.Prompt;
            return vb::DialogAnswer{true, {}};
        });
    }
};

// GoogleTest takes ownership of the listener.
inline const bool kFailUnexpectedBoxes = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailUnexpectedBoxes);
    return true;
}();

}  // namespace jobtest
