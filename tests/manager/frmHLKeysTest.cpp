// The manager's keys through the real window, with the table as installed beside the programs:
// table keys work only while switched on, Ctrl+F10 always; the first matching column wins; the
// entries restore and hide the manager, choose the music list, start help and search, and switch
// the table keys; without a table no key does anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ShortKeys.h"
#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/EventWaits.h"
#include "tests/support/JobPrograms.h"
#include "tests/manager/ManagerWindowFixture.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/StandInWindows.h"

using manager::frmHL;

namespace {

class Keys : public mgrtest::ManagerWindow {
protected:
    void SetUp() override {
        ManagerWindow::SetUp();
        form->LoadManagerShortKeys(SHORTKEYS_FOLDER);
    }
    void TearDown() override {
        ManagerWindow::TearDown();
        editors.clear();
    }
    void Key(int code, int shift) {
        int k = code;
        form->Form_KeyUp(k, shift);
    }
    // The column of the loaded table that holds a key, 0 when none.
    static int EntryOf(int code, int shift) { return dialogs::FindShortKey(code, shift); }
    // Opens a job with a stand-in editor of this process.
    void OpenJob(const std::string& name) {
        vb::SetDialogHandler([name](const vb::DialogRequest&) { return vb::DialogAnswer{false, name}; });
        vb::SetShellHandler([this, name](const vb::ShellRequest& r) {
            launches.push_back(r);
            editors.push_back(std::make_unique<jobtest::StandInEditor>(name, "Show"));
            return vb::kShellSuccess;
        });
        form->ImgTras_MouseDown(1, 0, 1, 1);
        form->Timer1_Timer();
        RecordLaunches();
    }

    std::vector<std::unique_ptr<jobtest::StandInEditor>> editors;
};

TEST_F(Keys, InstalledTableHasTheViewersColumnsAndGivesCtrlF10TheSwitch) {
    const auto& t = dialogs::ShortKeys();
    EXPECT_EQ(t->size1, 5);
    EXPECT_EQ(t->size2, 15);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(t->Real(1, i).empty()) << "category " << i;
    EXPECT_EQ(EntryOf(121, 2), 14);
    for (int entry : {1, 2, 7, 11, 15}) {
        EXPECT_NE(dialogs::CellNumber(t->Real(4, entry)), 0) << "entry " << entry << " has a key";
    }
}

TEST_F(Keys, TableKeysWorkOnlyWhileSwitchedOnButCtrlF10Always) {
    const int search = EntryOf(70, 2);
    ASSERT_EQ(search, 15);
    Key(70, 2);
    EXPECT_TRUE(launches.empty());
    Key(121, 2);
    EXPECT_EQ(form->Menus.ShortKeysActive, -1);
    Key(70, 2);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].File, "catfish");
    Key(112, 0);  // F1: help
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].File, "Tonewright_Help.exe");
    Key(121, 2);
    EXPECT_EQ(form->Menus.ShortKeysActive, 0);
    Key(112, 0);
    EXPECT_EQ(launches.size(), 2u);
    Key(121, 0);  // F10 without Ctrl does not reach the table while it is off
    Key(121, 3);
    EXPECT_EQ(form->Menus.ShortKeysActive, 0);
}

TEST_F(Keys, TheSwitchFromTheWindowsOwnKeyEvents) {
    QCoreApplication::processEvents();
    // A key goes to the control with the focus, or to the window when none has it.
    const auto release = [this] {
        QWidget* w = form->Window();
        QTest::keyRelease(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F10, Qt::ControlModifier);
    };
    release();
    EXPECT_EQ(form->Menus.ShortKeysActive, -1);
    // With a scroll bar of the job list holding the focus the window still sees the key first.
    form->ListPane.VScrJob.Widget()->setFocus();
    ASSERT_EQ(form->Window()->focusWidget(), form->ListPane.VScrJob.Widget());
    release();
    EXPECT_EQ(form->Menus.ShortKeysActive, 0);
}

TEST_F(Keys, FirstMatchingColumnWinsAndNonNumbersCountAsZero) {
    auto table = std::make_shared<clsString>();
    table->Initial_matrix(5, 16);
    for (int i = 1; i <= 16; ++i) {
        table->Real(3, i, "0");
        table->Real(4, i, "0");
    }
    table->Real(3, 14, "2");
    table->Real(4, 14, "121 (F10)");  // the number at the start counts
    table->Real(3, 15, "2");
    table->Real(4, 15, "121");  // the same key: column 14 wins
    table->Real(3, 16, "x");    // no number: mask 0
    table->Real(4, 16, "65");
    dialogs::ShortKeys() = table;
    Key(121, 2);
    EXPECT_EQ(form->Menus.ShortKeysActive, -1);
    EXPECT_TRUE(launches.empty());
    Key(65, 0);  // entry 16 has no action
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(form->Menus.ShortKeysActive, -1);
}

TEST_F(Keys, WithoutATableNoKeyDoesAnything) {
    dialogs::ShortKeys() = std::make_shared<clsString>();
    const auto empty = std::filesystem::path(TestFolder()) / "no-table";
    std::filesystem::create_directories(empty);
    form->LoadManagerShortKeys(empty.string());
    EXPECT_EQ(dialogs::ShortKeys()->size2, 0);
    Key(121, 2);
    EXPECT_EQ(form->Menus.ShortKeysActive, 0);
}

// A table another user put in a program folder he may write is not read: the user is told why, once,
// and the window goes on as without a table.
TEST_F(Keys, ATableAnotherUserPutThereIsNotRead) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(TestFolder()) / "shared-program-folder";
    const fs::path table = folder / "shortkeysmanager.arr";
    fs::remove_all(folder);  // what an earlier run of the test left
    fs::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    othertest::OtherUserProcess other([&] { fs::copy_file(fs::path(SHORTKEYS_FOLDER) / table.filename(), table); });
    ASSERT_EQ(other.Wait(), 0);
    dialogs::ShortKeys() = std::make_shared<clsString>();
    RecordingMsgBox shown;
    form->LoadManagerShortKeys(folder.string());
    EXPECT_EQ(dialogs::ShortKeys()->size2, 0);
    EXPECT_EQ(shown.Prompts(), std::vector<std::string>{"The shortcut-key table \"" + table.string() +
                                                        "\" is not used: \"" + folder.string() +
                                                        "\" can be written by other users."});
}

TEST_F(Keys, HideAndRestoreTheManagerWithItsJobs) {
    OpenJob("Song for keys");
    ASSERT_EQ(editors.size(), 1u);
    form->Menus.ShortKeysActive = -1;
    Key(72, 2);  // hide
    EXPECT_EQ(editors[0]->log.front(), "hide");
    EXPECT_TRUE(eventwait::WaitFor([&] { return form->WindowState() == vb::vbMinimized; }));
    editors[0]->log.clear();
    Key(82, 2);  // restore
    EXPECT_TRUE(eventwait::WaitFor([&] { return form->WindowState() == vb::vbNormal; }));
    EXPECT_TRUE(eventwait::WaitFor([&] { return !editors[0]->log.empty(); }));
    EXPECT_EQ(editors[0]->log.front(), "front");
    EXPECT_TRUE(form->Visible());
}

TEST_F(Keys, HideWithNoJobMinimisesTheManagerOnly) {
    form->RunManagerShortcut(2);
    EXPECT_TRUE(eventwait::WaitFor([&] { return form->WindowState() == vb::vbMinimized; }));
}

TEST_F(Keys, MusicListOnlyWhileItsPictureIsEnabled) {
    form->Menus.ShortKeysActive = -1;
    Key(77, 2);  // no job: the picture is disabled
    EXPECT_EQ(form->ListPane.CurrentKind, 0);
    OpenJob("Song for the list");
    ASSERT_TRUE(form->TopPane.ImgMusic.Enabled());
    Key(77, 2);
    EXPECT_EQ(form->ListPane.CurrentKind, 4);
    EXPECT_FALSE(form->TopPane.ImgMusic.Visible());
    EXPECT_EQ(form->ListPane.LblJob(0).Caption(), "Song for the list");
    Key(77, 2);  // shown already (the picture hidden but enabled): chosen again
    EXPECT_EQ(form->ListPane.CurrentKind, 4);
    EXPECT_TRUE(form->TopPane.LblMusic.Visible());
}

TEST_F(Keys, TheLoadReadsTheTableOfTheProgramFolder) {
    dialogs::ShortKeys() = std::make_shared<clsString>();
    frmHL other;
    other.Load();  // this test program's folder holds no table
    EXPECT_EQ(dialogs::ShortKeys()->size2, 0);
    EXPECT_EQ(other.Menus.ShortKeysActive, 0);
}

}  // namespace
