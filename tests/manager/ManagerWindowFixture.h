// The manager's window shown on an empty job root, with an empty shortcut-key table and every
// launch through the shell recorded instead of started; the waits made short.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogs/ShortKeys.h"
#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/JobPrograms.h"

namespace mgrtest {

class ManagerWindow : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        jobtest::ClearJobRoot();
        vb::SetSleepScale(0.001);
        vb::DeleteSection("Talmor", "HLManagerKx");
        vb::DeleteSection("Talmor", "Programs");
        dialogs::ShortKeys() = std::make_shared<clsString>();
        RecordLaunches();
        form = std::make_unique<manager::frmHL>();
        form->Show();
    }
    void TearDown() override {
        form.reset();
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetPopupMenuHook({});
        vb::SetSleepScale(1);
        vb::DeleteSection("Talmor", "Programs");
    }
    // Every launch is recorded and reported as started.
    void RecordLaunches() {
        vb::SetShellHandler([this](const vb::ShellRequest& r) {
            launches.push_back(r);
            return vb::kShellSuccess;
        });
    }

    std::unique_ptr<manager::frmHL> form;
    std::vector<vb::ShellRequest> launches;
};

}  // namespace mgrtest
