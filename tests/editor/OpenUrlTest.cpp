// Opening an address: with a program for web pages it asks the shell to open the address with the
// owner's window and show command and says nothing on success, "Web Page not Opened" when the shell
// fails; without one it says "Could not find associated Browser". Each message word for word, with
// its title and the exclamation icon.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "editor/ModPlatform.h"
#include "platform/forms/Form.h"
#include "platform/runtime/MsgBox.h"
#include "platform/shell/Shell.h"
#include "tests/support/ProcessState.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

namespace fs = std::filesystem;

// A search path of one folder, holding a stand-in opener of web pages or not, for the test's life.
class SearchPath {
public:
    explicit SearchPath(bool withOpener) {
        const fs::path folder = TestFolder() / (withOpener ? "path-with-opener" : "path-without-opener");
        fs::create_directories(folder);
        if (withOpener) {
            std::ofstream(folder / "xdg-open") << "#!/bin/sh\nexit 0\n";
            ::chmod((folder / "xdg-open").c_str(), 0755);
        }
        path_.Set("PATH", folder.string());
    }

private:
    testsupport::Environment path_;
};

TEST(OpenUrl, MessagesOfAMissingBrowserAndAFailedStart) {
    TestApp();
    struct Case {
        std::string what;
        bool browser;
        std::intptr_t shellResult;  // what the shell answers
        bool launched;
        std::optional<vb::MsgBoxRequest> message;
    };
    const Case cases[] = {
        {"opened", true, vb::kShellSuccess, true, std::nullopt},
        {"the shell fails", true, vb::SE_ERR_NOASSOC, true,
         vb::MsgBoxRequest{"Web Page not Opened", vb::vbExclamation, "URL failed"}},
        {"no browser", false, vb::kShellSuccess, false,
         vb::MsgBoxRequest{"Could not find associated Browser", vb::vbExclamation, "Browser not found"}},
    };
    vb::Form owner;
    for (const Case& c : cases) {
        const SearchPath path(c.browser);
        RecordingMsgBox boxes;
        std::vector<vb::ShellRequest> launched;
        {
            const testsupport::Replaced<vb::ShellHandler> shell(vb::SetShellHandler,
                                                                [&](const vb::ShellRequest& r) {
                                                                    launched.push_back(r);
                                                                    return c.shellResult;
                                                                });
            editor::OpenUrl(owner, "https://www.talmor-tonewright.example", 3);
        }
        ASSERT_EQ(launched.size(), c.launched ? 1u : 0u) << c.what;
        if (c.launched) {
            EXPECT_EQ(launched[0].Verb, "Open");
            EXPECT_EQ(launched[0].File, "https://www.talmor-tonewright.example");
            EXPECT_EQ(launched[0].Target, vb::ShellTarget::Address);
            EXPECT_EQ(launched[0].Parameters, "");
            EXPECT_EQ(launched[0].Directory, "");
            EXPECT_EQ(launched[0].ShowCmd, 3);
        }
        ASSERT_EQ(boxes.Count(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            EXPECT_EQ(boxes.Shown()[0].Prompt, c.message->Prompt);
            EXPECT_EQ(boxes.Shown()[0].Buttons, c.message->Buttons);
            EXPECT_EQ(boxes.Shown()[0].Title, c.message->Title);
        }
    }
}

}  // namespace
