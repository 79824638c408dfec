// The editor's keys through the real window, with the table as installed beside the programs:
// keypad keys and Enter go to the edit page, other keys to the table only while the table keys are
// on, Ctrl+F10 always; the first matching column wins; entries act as their column says.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "dialogs/ShortKeys.h"
#include "platform/forms/Keys.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

namespace fs = std::filesystem;

class ShortKeys : public edtest::SongWindow {
protected:
    void SetUp() override {
        edtest::SongWindow::SetUp();
        form->LoadShortKeys(SHORTKEYS_FOLDER);
        ASSERT_EQ(dialogs::ShortKeys()->size2, 23);
    }
    void Key(int code, int shift) {
        int k = code;
        form->Form_KeyUp(k, shift);
    }
    // The column of the installed table that holds a key, 0 when none.
    static int EntryOf(int code, int shift) { return dialogs::FindShortKey(code, shift); }
};

TEST_F(ShortKeys, InstalledTableGivesCtrlF10TheSwitch) {
    EXPECT_EQ(EntryOf(121, 2), 22);
    EXPECT_EQ(dialogs::ShortKeys()->size1, 5);
}

TEST_F(ShortKeys, TableKeysWorkOnlyWhileSwitchedOnButCtrlF10Always) {
    form->SelectEditPage(11);  // tone page, the step buttons enabled
    const int before = form->ToneSteps;
    Key(38, 0);  // one tone up, keys off
    EXPECT_EQ(form->ToneSteps, before);
    Key(121, 2);
    EXPECT_EQ(form->MenuBar.ShortKeysActive, -1);
    Key(38, 0);
    EXPECT_EQ(form->ToneSteps, before + 1);
    Key(38, 2);  // three tones up
    EXPECT_EQ(form->ToneSteps, before + 4);
    Key(121, 2);
    EXPECT_EQ(form->MenuBar.ShortKeysActive, 0);
    Key(40, 0);
    EXPECT_EQ(form->ToneSteps, before + 4);
}

// The window sees its keys before the control with the focus, and a key it acts on does not reach
// that control (a focused button would click on Space as well).
TEST_F(ShortKeys, TheWindowsOwnKeyEventsComeBeforeTheFocusedButton) {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    form->SelectEditPage(11);  // tone page, the step buttons enabled
    const auto focused = [this] {
        QWidget* w = form->Window();
        return w->focusWidget() ? w->focusWidget() : w;
    };
    QTest::keyRelease(focused(), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(form->MenuBar.ShortKeysActive, -1);
    // Space raises the change by one tone; the tone-down button holds the focus.
    auto table = std::make_shared<clsString>();
    table->Initial_matrix(5, 8);
    for (int i = 1; i <= 8; ++i) {
        table->Real(3, i, "x");
        table->Real(4, i, "0");
    }
    table->Real(3, 8, "0");
    table->Real(4, 8, "32");
    dialogs::ShortKeys() = table;
    form->Bar.cmdTonM.Widget()->setFocus();
    ASSERT_EQ(form->Window()->focusWidget(), form->Bar.cmdTonM.Widget());
    const int before = form->ToneSteps;
    QTest::keyClick(focused(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ToneSteps, before + 1);
}

TEST_F(ShortKeys, KeypadTypesAChangeAndEnterAppliesIt) {
    form->SelectEditPage(10);  // octave page
    Key(vb::vbKeySubtract, 0);
    Key(vb::vbKeyNumpad0 + 1, 0);
    Key(vb::vbKeyDivide, 0);
    Key(vb::vbKeyNumpad0 + 2, 0);
    Key(vb::vbKeyReturn, 0);
    EXPECT_EQ(form->ToneSteps, -3);
    // With Ctrl a keypad key goes to the table, not the page.
    Key(vb::vbKeyAdd, 2);
    Key(vb::vbKeyNumpad0 + 1, 2);
    Key(vb::vbKeyReturn, 1);
    EXPECT_EQ(form->ToneSteps, -3);
}

TEST_F(ShortKeys, KeypadWithNoPageDoesNothing) {
    Key(vb::vbKeyAdd, 0);
    Key(vb::vbKeyNumpad0 + 1, 0);
    Key(vb::vbKeyReturn, 0);
    EXPECT_EQ(form->ToneSteps, 0);
}

TEST_F(ShortKeys, FirstMatchingColumnWinsAndNonNumbersCountAsZero) {
    auto table = std::make_shared<clsString>();
    table->Initial_matrix(5, 23);
    for (int i = 1; i <= 23; ++i) {
        table->Real(3, i, "x");
        table->Real(4, i, "0");
    }
    table->Real(3, 8, " 0");
    table->Real(4, 8, "38abc");  // one tone up
    table->Real(3, 9, "0");
    table->Real(4, 9, "38");  // one tone down, same key: never reached
    dialogs::ShortKeys() = table;
    form->SelectEditPage(11);
    form->MenuBar.ShortKeysActive = -1;
    Key(38, 0);
    EXPECT_EQ(form->ToneSteps, 1);
    Key(0, 0);  // mask "x" reads 0 and key "0" reads 0: entry 1, no action
    EXPECT_EQ(form->ToneSteps, 1);
}

TEST_F(ShortKeys, KeepOnTopTwiceAndPlaybackSeeksGuarded) {
    form->RunShortcutAction(19);
    EXPECT_TRUE(form->MenuBar.KeptOnTop());
    form->RunShortcutAction(19);
    EXPECT_FALSE(form->MenuBar.KeptOnTop());
    // No file in the view: back, on and start do nothing.
    for (int entry : {13, 14, 15}) form->RunShortcutAction(entry);
    EXPECT_TRUE(form->GrafPlay().FileName().empty());
}

// With the source playing, back and on move the play cursor 5 s only while it stays inside the
// sound (a move to exactly its start or end is not made), start goes to 0.
TEST_F(ShortKeys, PlaybackSeeksMoveThePlayPositionWithinTheSound) {
    const std::filesystem::path source = job / "segments" / "song.wav";
    edtest::WriteSine16(source, 20);
    form->RunShortcutAction(12);  // play the source
    view::ClsGrafPlay& view = form->GrafPlay();
    ASSERT_EQ(view.FileName(), source.string());
    ASSERT_NEAR(view.MediaTimeLength(), 20, 0.01);
    struct Row {
        double from;
        int entry;
        double to;
    };
    const Row rows[] = {
        {10, 13, 5}, {5, 13, 5}, {5.5, 13, 0.5}, {3, 13, 3},
        {10, 14, 15}, {15, 14, 15}, {14.5, 14, 19.5}, {18, 14, 18},
        {12, 15, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.entry) + " from " + std::to_string(row.from));
        view.CreatNewPosition(row.from);
        form->RunShortcutAction(row.entry);
        EXPECT_DOUBLE_EQ(view.TimePosition(), row.to);
    }
    form->RunShortcutAction(12);  // stop
    EXPECT_EQ(view.FileName(), "");
}

TEST_F(ShortKeys, NoTableFileLeavesOnlyKeypadAndEnter) {
    dialogs::ShortKeys() = std::make_shared<clsString>();
    form->LoadShortKeys(root);  // no table there
    EXPECT_EQ(dialogs::ShortKeys()->size2, 0);
    Key(121, 2);
    EXPECT_EQ(form->MenuBar.ShortKeysActive, 0);
}

// The array-file reader parses whatever it is given, so a table another user may have put or changed
// is not read: the user is told why, once, and the window goes on as without a table.
TEST_F(ShortKeys, ATableAnotherUserCouldHavePutIsNotRead) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    enum class By { User, UserForOther, Other };  // who put the table there, and whose it is
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        By by;
        std::string why;  // of the folder or of the table; empty: it is read
    };
    // In a folder of its own that the other user can reach, whatever the test folder's mode.
    const fs::path tables = fs::temp_directory_path() / ("tonewright-table-trust-" + std::to_string(::getpid()));
    fs::remove_all(tables);
    fs::create_directories(tables);
    fs::permissions(tables, static_cast<fs::perms>(0755));
    const auto table = [&](const char* name) { return tables / name / "shortkeysmusic.arr"; };
    const Case cases[] = {
        {"closed", 0755, 0644, By::User, ""},
        {"open", 0777, 0644, By::User, quoted(tables / "open") + " can be written by other users"},
        {"group", 0775, 0644, By::User, quoted(tables / "group") + " can be written by other users"},
        {"open-file", 0755, 0666, By::User, quoted(table("open-file")) + " can be written by other users"},
        {"others-file", 0755, 0644, By::UserForOther, quoted(table("others-file")) + " belongs to another user"},
        {"sticky-planted", 01777, 0644, By::Other, quoted(tables / "sticky-planted") + " can be written by other users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = tables / c.name;
        fs::create_directories(folder);
        // The folder's group is the other user's, so that a group that may write is another user.
        ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), othertest::kOtherUser), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const auto copy = [&] {
            fs::copy_file(fs::path(SHORTKEYS_FOLDER) / "shortkeysmusic.arr", table(c.name));
            fs::permissions(table(c.name), static_cast<fs::perms>(c.fileMode));
        };
        if (c.by == By::Other) {
            othertest::OtherUserProcess other(copy);
            ASSERT_EQ(other.Wait(), 0);
        } else {
            copy();
        }
        if (c.by == By::UserForOther) {
            ASSERT_EQ(::chown(table(c.name).c_str(), othertest::kOtherUser, 0), 0);
        }
        dialogs::ShortKeys() = std::make_shared<clsString>();
        RecordingMsgBox shown;
        form->LoadShortKeys(folder.string());
        if (c.why.empty()) {
            EXPECT_EQ(dialogs::ShortKeys()->size2, 23);
            EXPECT_EQ(shown.Count(), 0u);
            continue;
        }
        EXPECT_EQ(dialogs::ShortKeys()->size2, 0);
        EXPECT_EQ(shown.Prompts(), std::vector<std::string>{"The shortcut-key table " + quoted(table(c.name)) +
                                                            " is not used: " + c.why + "."});
    }
    fs::remove_all(tables);
}

}  // namespace
