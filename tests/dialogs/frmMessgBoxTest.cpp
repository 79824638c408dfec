// The shared message box and folder chooser: button layouts and captions, "More" and the third
// button opening help, the answer in the caller's Message, the tick box's settings keys, the help
// texts of both builds, the designed state of each call, the screen pointer, the folder words, and a
// file through a folder held open named by the folder's own path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/frmMessgBox.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "tests/support/QtTestApp.h"

using dialogs::frmMessgBox;
using dialogs::MessageBoxBuild;
using dialogs::MessageCaller;

namespace {

// Runs the message box and folder chooser without a user. Run installs a modal hook, so the test's
// callback works on the box while MesgBox has it up, and every callback ends by answering or
// unloading it. The answer is then read from caller.Message once the call has returned. The folder
// chooser is answered through a dialog handler instead, and the help texts are read from a static
// function with no box at all. Settings, the screen pointer and the hooks outlive a single test,
// so tests clear or restore what they touch.
class MessageBox : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestFolder();
        TestApp();
    }
    // Shows a box and runs `whileShown` on it while it is up.
    void Run(const std::function<void(frmMessgBox&)>& whileShown, const std::function<void()>& show) {
        // The cast is unchecked, so only a frmMessgBox may be shown modally while Run is active.
        // Capturing whileShown by reference is sound because the hook is replaced before Run
        // returns.
        const auto previous = vb::SetModalFormHook([&](vb::Form& f) { whileShown(static_cast<frmMessgBox&>(f)); });
        show();
        vb::SetModalFormHook(previous);
    }
    // One box serves all the calls within a test, so state left by an earlier call could show in a
    // later one; googletest builds a fresh fixture for each test.
    frmMessgBox box;
    MessageCaller caller;
};

// The captions passed to MesgBox and the layout they must give. An empty caption hides its button;
// visible is indexed by button number, while tops skips hidden buttons and so may be shorter.
struct LayoutCase {
    std::string c0, c1, c2;
    std::vector<bool> visible;
    std::vector<double> tops;  // of the visible buttons
    int background;            // which Imgbackground<n>cmd is shown
};

TEST_F(MessageBox, ButtonColumnLayouts) {
    // The last caption that is not empty decides the column and its background. OK alone sits at
    // 1380 on background 0; a second caption moves the first button up to 920; a third uses 920,
    // 1380 and 1830. With only the middle caption empty, the outer buttons keep 920 and 1830 and a
    // gap remains.
    const LayoutCase cases[] = {
        {"OK", "", "", {true, false, false}, {1380}, 0},
        {"OK", "More", "", {true, true, false}, {920, 1380}, 1},
        {"Undo", "Continue", "More", {true, true, true}, {920, 1380, 1830}, 2},
        {"OK", "", "More", {true, false, true}, {920, 1830}, 2},  // the designed column stays
    };
    for (const LayoutCase& c : cases) {
        Run(
            [&](frmMessgBox& b) {
                std::vector<double> tops;
                for (int i = 0; i <= 2; ++i) {
                    EXPECT_EQ(b.Button(i).Visible(), c.visible[i]) << c.c0 << c.c1 << c.c2 << i;
                    if (b.Button(i).Visible()) tops.push_back(b.Button(i).Top());
                    EXPECT_EQ(b.Button(i).Left(), 300);
                    EXPECT_EQ(b.Button(i).Width(), 1095);
                    EXPECT_EQ(b.Button(i).Height(), 330);
                }
                EXPECT_EQ(tops, c.tops);
                EXPECT_EQ(b.Imgbackground0cmd.Visible(), c.background == 0);
                EXPECT_EQ(b.Imgbackground1cmd.Visible(), c.background == 1);
                EXPECT_EQ(b.Imgbackground2cmd.Visible(), c.background == 2);
                EXPECT_EQ(b.Button(0).Caption(), c.c0);
                // Answering closes the box, so that MesgBox returns and the next case can start.
                b.Button_Click(0);
            },
            [&] { box.MesgBox(caller, "NOTICE", "text", 0, "Tonewright", c.c0, c.c1, c.c2); });
    }
}

TEST_F(MessageBox, MoreShowsHelpAndContinueAnswers) {
    // No button in this test answers 5, so finding 5 after "More" proves that opening help stores
    // nothing.
    caller.Message = 5;
    bool checked = false;
    Run(
        [&](frmMessgBox& b) {
            EXPECT_EQ(b.LabelHeader.Caption(), "WARNING!");
            EXPECT_EQ(b.Label1.Caption(),
                      "EXIT SYSTEM NOW WILL DELETE ALL CURRENT JOB'S FILES FROM Tonewright, WOULD YOU LIKE TO CONTINUE?");
            EXPECT_EQ(b.Caption(), "Tonewright");
            EXPECT_FALSE(b.Image1.Picture().Empty());
            EXPECT_TRUE(b.Check1.Visible());
            EXPECT_TRUE(b.Label2.Visible());
            EXPECT_EQ(b.Label2.Caption(), "Don't show this message again in the future");
            // The help panel waits below the window's edge: the window is 172 pixels high, which
            // is 2580 twips at 15 a pixel, and the panel starts at 2730. Opening help moves it to
            // 0.
            EXPECT_EQ(b.FraHelp.Top(), 2730);
            b.Button_Click(2);  // "More" as the third button
            EXPECT_EQ(b.FraHelp.Top(), 0);
            EXPECT_TRUE(b.FraHelp.Visible());
            EXPECT_EQ(b.lblHelp.Caption(),
                      "   You should export ALL current job's done files before continuing this action. In any case - "
                      "this action will not harms or affects the source's file origin.");
            EXPECT_TRUE(b.IsLoaded());
            EXPECT_EQ(caller.Message, 5);
            b.cmdExitHelp_Click();
            EXPECT_FALSE(b.FraHelp.Visible());
            // Help must open again after it has been closed, with the box still waiting for its
            // answer.
            b.Button_Click(2);
            EXPECT_TRUE(b.FraHelp.Visible());
            b.cmdExitHelp_Click();
            b.Button_Click(1);  // "Continue"
            checked = true;
        },
        [&] {
            box.MesgBox(caller, "WARNING!",
                        "EXIT SYSTEM NOW WILL DELETE ALL CURRENT JOB'S FILES FROM Tonewright, WOULD YOU LIKE TO CONTINUE?",
                        3, "Tonewright", "Undo", "Continue", "More", true, 7);
        });
    // Guards against a hook that never ran, in which case none of the expectations inside the
    // callback would have been tested.
    EXPECT_TRUE(checked);
    EXPECT_EQ(caller.Message, 1);
    EXPECT_FALSE(box.IsLoaded());
}

TEST_F(MessageBox, MoreAsSecondButtonOpensHelpThenFirstButtonAnswersZero) {
    // Message starts at 1 so that the final 0 can only come from the first button. Button 1 would
    // answer 1 if it read "Continue"; here its caption "More" makes it open help instead.
    caller.Message = 1;
    Run(
        [&](frmMessgBox& b) {
            b.Button_Click(1);
            EXPECT_EQ(b.FraHelp.Top(), 0);
            EXPECT_EQ(caller.Message, 1);
            EXPECT_TRUE(b.IsLoaded());
            b.Button_Click(0);
        },
        [&] {
            box.MesgBox(caller, "ERROR", "    Operation has failed due to a file general data error, wrong format or corrupt file.",
                        1, "Tonewright", "OK", "More", "", false, 10);
        });
    EXPECT_EQ(caller.Message, 0);
}

// A file reached through a folder the program holds open is named by the folder's own path.
TEST_F(MessageBox, AFileThroughAFolderHeldOpenIsNamedByTheFoldersOwnPath) {
    const std::filesystem::path folder = TestFolder() / "held";
    std::filesystem::create_directories(folder);
    // The /proc/self/fd entry exists only while this descriptor is open, so it is closed after the
    // box has been shown. O_DIRECTORY makes the open fail if the path is not a folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string through = "/proc/self/fd/" + std::to_string(fd) + "/song.wav";
    std::string shown;
    Run(
        [&](frmMessgBox& b) {
            shown = b.Label1.Caption();
            b.Button_Click(0);
        },
        [&] { box.MesgBox(caller, "WARNING!", "File " + through + " cannot be read.", 4, "", "OK"); });
    ::close(fd);
    // song.wav is never created, so the path must be worked out from the folder alone. The text
    // around the path has to come through unchanged.
    EXPECT_EQ(shown, "File " + (folder / "song.wav").string() + " cannot be read.");
}

// Unloading without pressing a button gives no answer, so the caller sees whatever it had put in
// Message before the call.
TEST_F(MessageBox, AClosedBoxLeavesMessageAsItWas) {
    caller.Message = 1;
    Run([](frmMessgBox& b) { b.Unload(); }, [&] { box.MesgBox(caller, "H", "T", 0, "T", "Undo", "Continue"); });
    EXPECT_EQ(caller.Message, 1);
}

TEST_F(MessageBox, TickBoxWritesItsKey) {
    struct Case {
        int msgNum;
        std::string key;  // empty: none written
    };
    // Numbers 2 and 4 share the key Msg4, the other ticked numbers have a key of their own, and 3
    // and 0 write nothing.
    const Case cases[] = {{2, "Msg4"}, {4, "Msg4"}, {6, "Msg6"}, {7, "Msg7"}, {9, "Msg9"}, {66, "Msg66"}, {3, ""}, {0, ""}};
    for (const Case& c : cases) {
        // The keys are cleared before each case, since a value left by an earlier one could pass
        // for this one's: number 4 would find the Msg4 that number 2 wrote.
        for (const char* key : {"Msg4", "Msg6", "Msg7", "Msg9", "Msg66"}) vb::DeleteSetting("Talmor", "DubbingKx", key);
        Run(
            [&](frmMessgBox& b) {
                b.Label2_Click();  // ticks, which runs Check1_Click
                EXPECT_EQ(b.Check1.Value(), 1);
                if (!c.key.empty()) {
                    EXPECT_EQ(vb::GetSetting("Talmor", "DubbingKx", c.key, "unset"), "1") << c.msgNum;
                }
                // Clearing the tick stores "0" rather than deleting the key, and setting the value
                // from code is enough to run the handler.
                b.Check1.SetValue(0);
                if (!c.key.empty()) {
                    EXPECT_EQ(vb::GetSetting("Talmor", "DubbingKx", c.key, "unset"), "0") << c.msgNum;
                }
                b.Button_Click(0);
            },
            [&] { box.MesgBox(caller, "H", "T", 2, "T", "Undo", "Continue", "More", true, static_cast<std::int16_t>(c.msgNum)); });
        // For a number without a key the callback checks nothing, so all five keys are looked up
        // here. The default "unset" tells a missing key from a stored value.
        if (c.key.empty()) {
            for (const char* key : {"Msg4", "Msg6", "Msg7", "Msg9", "Msg66"}) {
                EXPECT_EQ(vb::GetSetting("Talmor", "DubbingKx", key, "unset"), "unset") << c.msgNum;
            }
        }
    }
}

// The first call leaves the box ticked, with help open and an icon set. The second call, on the
// same box, must show none of it: no picture, no tick, and the help panel back at 2730.
TEST_F(MessageBox, EveryCallStartsFromTheDesign) {
    Run(
        [](frmMessgBox& b) {
            b.Check1.SetValue(1);
            b.Button_Click(2);
            b.Button_Click(0);
        },
        [&] { box.MesgBox(caller, "H", "T", 4, "T", "Undo", "Continue", "More", true, 7); });
    Run(
        [](frmMessgBox& b) {
            EXPECT_TRUE(b.Image1.Picture().Empty());
            EXPECT_EQ(b.Check1.Value(), 0);
            EXPECT_FALSE(b.Check1.Visible());
            EXPECT_EQ(b.FraHelp.Top(), 2730);
            b.Button_Click(2);  // number 4 has no help text: the panel shows its (empty) text
            // The first call opened the help of number 7, so an empty label also shows that the
            // old text was not carried over.
            EXPECT_EQ(b.lblHelp.Caption(), "");
            b.Button_Click(0);
        },
        [&] { box.MesgBox(caller, "H", "T", 0, "T", "Undo", "", "More", false, 4); });
}

// The comparison is exact to the character, so spacing and spelling in these strings matter: e10
// and m10 differ only by a second space after "Tonewright". A result of nullopt means that the
// build has no help for that number, as with 13 in the Manager and 3 in the Editor.
TEST(MessageBoxHelp, TextsOfBothBuilds) {
    const std::string e10 =
        "   You should check if file's format or recording quality is follows the Tonewright requirements. To view WAVE "
        "file format go to the DETAIL label at the File's property window.";
    const std::string m10 =
        "   You should check if file's format or recording quality is follows the Tonewright  requirements. To view WAVE "
        "file format go to the DETAIL label at the File's property window.";
    const std::string e13 =
        "   System has detected that file format or content parameters those not matchwith the Basic System Operating "
        "File Format Requirements Parameters. You should undo this action or delete this file from current job file list.";
    const std::string m3 =
        "   System has detected that some Done Files did not properly saved before the last action. It is strongly "
        "recommended to save them now to avoid missing those Done Files data.";
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Editor, 10), e10);
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Manager, 10), m10);
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Editor, 13), e13);
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Manager, 13), std::nullopt);
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Manager, 3), m3);
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Editor, 3), std::nullopt);
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Editor, 5), "   You should export done files before continuing this action.");
    // Numbers 6 and 66 share one help text although their tick boxes write separate keys.
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Editor, 6), frmMessgBox::HelpText(MessageBoxBuild::Editor, 66));
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Editor, 2), frmMessgBox::HelpText(MessageBoxBuild::Manager, 2));
    EXPECT_EQ(frmMessgBox::HelpText(MessageBoxBuild::Editor, 4), std::nullopt);
}

TEST_F(MessageBox, ShowsTheArrowAndRestoresThePointer) {
    // The hourglass stands for a caller that is busy when it shows the box. It must come back
    // afterwards, and the last line resets the pointer because it is shared by the whole process.
    vb::SetScreenMousePointer(vb::vbHourglass);
    Run(
        [](frmMessgBox& b) {
            EXPECT_EQ(vb::ScreenMousePointer(), vb::vbDefault);
            b.Button_Click(0);
        },
        [&] { box.MesgBox(caller, "H", "T", 0, "T", "OK"); });
    EXPECT_EQ(vb::ScreenMousePointer(), vb::vbHourglass);
    vb::SetScreenMousePointer(vb::vbDefault);
}

TEST_F(MessageBox, DragsByItsBackground) {
    Run(
        [](frmMessgBox& b) {
            b.Form_MouseDown(1, 0, 10, 10);
            // Only the request to move is checked, not that the window changes its position.
            EXPECT_TRUE(b.MoveRequested());
            b.Button_Click(0);
        },
        [&] { box.MesgBox(caller, "H", "T", 0, "T", "OK"); });
}

// A word in the title picks the field that receives the folder. The match is case-sensitive, so
// "done files location" stores nothing, and Segment wins over Done when both occur. A slash is
// added only where the path lacks one: "/d" becomes "/d/", while "/" stays as it is.
TEST_F(MessageBox, FolderChooserStoresByTitleWord) {
    struct Case {
        std::string title;
        bool cancelled;
        std::string chosen;
        std::string MessageCaller::*field;  // nullptr: nothing stored
        std::string stored;
    };
    const Case cases[] = {
        {"Export Files Location", false, "/home/u/out", &MessageCaller::ExportPath, "/home/u/out/"},
        {"Segment Files Location", false, "/home/u/in/", &MessageCaller::SegmentPath, "/home/u/in/"},
        {"Done Files Location", false, "/d", &MessageCaller::DonePath, "/d/"},
        {"Target Files Location", false, "/t", &MessageCaller::TargetPath, "/t/"},
        {"Segment or Done", false, "/s", &MessageCaller::SegmentPath, "/s/"},
        {"Export Files Location", false, "/", &MessageCaller::ExportPath, "/"},
        {"done files location", false, "/x", nullptr, ""},
        {"Export Files Location", true, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        MessageCaller frm;
        // All four fields start as "kept", so a folder written to the wrong field shows up as well
        // as one that is missing.
        frm.SegmentPath = frm.DonePath = frm.TargetPath = frm.ExportPath = "kept";
        std::string asked;
        // Stands in for the system's folder dialog and records the title it was given, which must
        // be the caller's title unchanged.
        const auto previous = vb::SetDialogHandler([&](const vb::DialogRequest& r) {
            asked = r.Title;
            EXPECT_EQ(r.Kind, vb::DialogKind::Folder);
            return vb::DialogAnswer{c.cancelled, c.chosen};
        });
        box.ShowDialog(frm, c.title);
        vb::SetDialogHandler(previous);
        EXPECT_EQ(asked, c.title);
        for (auto field : {&MessageCaller::SegmentPath, &MessageCaller::DonePath, &MessageCaller::TargetPath,
                           &MessageCaller::ExportPath}) {
            // A null field equals none of the four members, so in those cases every path must
            // still read "kept".
            EXPECT_EQ(frm.*field, field == c.field ? c.stored : "kept") << c.title << " " << c.chosen;
        }
        // Choosing a folder must leave the message box itself unloaded and without a caption.
        EXPECT_FALSE(box.IsLoaded());
        EXPECT_EQ(box.Caption(), "");
    }
}

TEST_F(MessageBox, LooksLikeAFinishedDialog) {
    Run(
        [](frmMessgBox& b) {
            const QImage shot = b.Window()->grab().toImage();
            // The size is in pixels; at 15 twips a pixel it is 5445 by 2580 twips.
            EXPECT_EQ(shot.size(), QSize(363, 172));
            if (const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR")) shot.save(QString(dir) + "/frmMessgBox.png");
            // The warning icon's yellow at Left 4770, Top 165 (pixels 318, 11), 32 x 32.
            const QColor icon = shot.pixelColor(318 + 10, 11 + 25);
            // The sampled pixel is (328, 36), in the lower part of the icon. Strong red and green
            // with little blue make yellow, and bounds instead of one exact colour allow for
            // shading.
            EXPECT_GT(icon.red(), 200);
            EXPECT_GT(icon.green(), 170);
            EXPECT_LT(icon.blue(), 80);
            // The buttons carry their captions.
            EXPECT_EQ(b.Button(0).Caption(), "Undo");
            b.Button_Click(0);
        },
        [&] {
            box.MesgBox(caller, "WARNING!",
                        "EXIT SYSTEM NOW WILL DELETE ALL CURRENT JOB'S FILES FROM Tonewright, WOULD YOU LIKE TO CONTINUE?",
                        3, "Tonewright", "Undo", "Continue", "More", true, 7);
        });
}

}  // namespace
