// The shortcut-key viewer over the editor's table as installed beside the programs: categories,
// their functions, the key text of each mask and key code, the description, and the close button.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "dialogs/FrmAbout.h"
#include "dialogs/FrmWizard.h"
#include "dialogs/ShortKeys.h"
#include "tests/support/QtTestApp.h"

namespace {

// Checks the shortcut viewer from its key-text helpers up to the loaded form, then the about box.
// The Wizard fixture starts the Qt application once for its suite and loads the installed table
// before each of its tests, because the viewer reads a table shared through ShortKeys() and one
// test replaces it. The viewer tests set CallerKind before Load, then call list setters and mouse
// handlers directly and read the controls back.
TEST(KeyText, NamesAndPrefixesAsTheViewerShowsThem) {
    struct Case {
        const char* mask;
        int code;
        const char* text;
    };
    // Codes 112 and 121 give F1 and F10, nine apart, and 96 to 105 are the digits 0 to 9. Masks 6
    // and 7 add no prefix, while codes 35 and 36 have no name, so the prefix stands alone.
    const Case cases[] = {
        {"2", 121, "Ctrl  +  F10"}, {"0", 65, "A"},          {"1", 112, "Shift  +  F1"},
        {"3", 32, "Ctrl + Shift  +  Space Bar"}, {"4", 33, "Alt  +  Page Up"}, {"5", 40, "Alt + Shift  +  Arrow Down"},
        {"6", 66, "B"},             {"7", 66, "B"},          {"2", 35, "Ctrl  +  "},
        {"2", 36, "Ctrl  +  "},     {"0", 96, "0"},          {"0", 105, "9"},
        {"0", 48, "0"},             {"0", 37, "Arrow Left"}, {"0", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialogs::ModifierPrefix(c.mask) + dialogs::KeyName(c.code), c.text) << c.mask << " " << c.code;
    }
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number: 12.5e1 is 12.5 times 10, so 125, and xyz is ignored.
    EXPECT_EQ(dialogs::CellNumber("  12.5e1xyz"), 125);
    EXPECT_EQ(dialogs::CellNumber("abc"), 0);
    EXPECT_EQ(dialogs::CellNumber("-3"), -3);
}

class Wizard : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }
    void SetUp() override {
        ASSERT_TRUE(dialogs::LoadShortKeyTable(std::string(SHORTKEYS_FOLDER) + "/shortkeysmusic.arr"));
    }
};

TEST_F(Wizard, OpeningSelectsTheFirstCategoryAndFunction) {
    dialogs::FrmWizard w;
    w.CallerKind = "M";
    w.Load();
    ASSERT_EQ(w.LstCategories.ListCount(), 6);
    EXPECT_EQ(w.LstCategories.ListIndex(), 0);
    EXPECT_EQ(w.LstFunctions.ListCount(), 3);
    EXPECT_EQ(w.LstFunctions.ListIndex(), 0);
    EXPECT_EQ(w.LstExsistingKeys.ListCount(), 1);
    EXPECT_FALSE(w.LstKeysDescription.Caption().empty());
    // Each category lists the functions of its columns.
    const int counts[] = {3, 8, 4, 5, 1, 2};
    for (int i = 0; i < 6; ++i) {
        w.LstCategories.SetListIndex(i);
        EXPECT_EQ(w.LstFunctions.ListCount(), counts[i]) << i;
    }
    // The switch of the table keys, column 22.
    w.LstCategories.SetListIndex(5);
    // The categories before this one hold 3 + 8 + 4 + 5 + 1 = 21 functions, so its first is the
    // 22nd. The test picks no function itself, so choosing the category has to fill the key list
    // too.
    EXPECT_EQ(w.LstExsistingKeys.List(0), "Ctrl  +  F10");
    w.Unload();
}

TEST_F(Wizard, CloseShowsItsLabelWhileHeldAndUnloads) {
    dialogs::FrmWizard w;
    w.CallerKind = "M";
    w.Load();
    w.ImgClose_MouseDown(1, 0, 1, 1);
    EXPECT_TRUE(w.LblClose.Visible());
    EXPECT_FALSE(w.ImgClose.Visible());
    w.ImgClose_MouseUp(1, 0, 1, 1);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(w.ImgClose.Visible());
}

TEST_F(Wizard, ATableNarrowerThanTheRangesNeverFails) {
    auto narrow = std::make_shared<clsString>();
    narrow->Initial_matrix(5, 2);
    narrow->Real(1, 1, "Only");
    narrow->Real(2, 1, "One");
    // This replaces the table for the whole process; the next test gets the installed one back
    // through SetUp.
    dialogs::ShortKeys() = narrow;
    dialogs::FrmWizard w;
    w.CallerKind = "M";
    w.Load();
    // The first category has 3 functions in the installed table, but this one is only wide enough
    // for 2.
    EXPECT_EQ(w.LstFunctions.ListCount(), 2);
    w.Unload();
}

TEST(About, CaptionAndProductId) {
    TestApp();
    dialogs::FrmAbout a;
    // An empty caption selects the default one, while a given caption is used as it is.
    a.SetAboutForm("", "TW - 100/OL");
    EXPECT_EQ(a.Caption(), "About Tonewright");
    a.SetAboutForm("About Something", "X");
    EXPECT_EQ(a.Caption(), "About Something");
    EXPECT_EQ(a.LblProductID.Caption(), "X");
    a.Show();
    a.Command1_Click();
    EXPECT_FALSE(a.IsLoaded());
    dialogs::FrmAbout manager(dialogs::AboutBuild::Manager);
    EXPECT_EQ(manager.Caption(), "About Harlune");
    EXPECT_EQ(manager.LblProductID.Caption(), "TW - 100/OL");
}

// Pictures of the viewer and the about box (saved to $TONEWRIGHT_SNAPSHOT_DIR when set).
TEST_F(Wizard, PictureOfTheViewerAndTheAboutBox) {
    const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR");
    dialogs::FrmWizard w;
    w.CallerKind = "M";
    w.Load();
    w.Show();
    w.LstCategories.SetListIndex(5);
    const QImage viewer = w.Window()->grab().toImage();
    EXPECT_EQ(viewer.size(), QSize(496, 271));  // 7440 x 4065 twips
    if (dir) viewer.save(QString("%1/wizard.png").arg(dir));
    w.Unload();
    dialogs::FrmAbout a;
    a.SetAboutForm("About Tonewright", "TW - 100/OL");
    a.Show();
    if (dir) a.Window()->grab().toImage().save(QString("%1/about.png").arg(dir));
    a.Unload();
}

}  // namespace
