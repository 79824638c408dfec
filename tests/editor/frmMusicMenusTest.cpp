// The editor's menus through the real window: heads open their menus on a press and, once one is
// open, on hover; rows run their commands (import, segment location, shortcut switch, viewer,
// show all messages, help, about, support, delete job, exit); the pointer on the background
// closes the menus and hides the function bar's hover frame; the menus refuse during a transform.
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include "dialogs/FrmAbout.h"
#include "dialogs/FrmWizard.h"
#include "editor/ModPlatform.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/ProcessState.h"

namespace {

namespace fs = std::filesystem;
using Menus = edtest::EditorWindow;
using MenusWithSong = edtest::SongWindow;

// Presses the four heads one after another without closing a menu in between, so each press also
// has to switch from the menu before it.
TEST_F(Menus, EachHeadOpensItsRowsAndFrame) {
    struct Case {
        // Pointers to members let one loop call a different handler and look at a different head
        // picture for each menu.
        void (editor::frmMusic::*press)(int, int, float, float);
        const char* letter;
        std::vector<std::string> rows;  // captions of the rows the frame shows
        // The frame is 30 plus 297 for each row: 30 + 4 * 297 is 1218, three rows give 921 and a
        // single row gives 327.
        double height;
        vb::Image editor::MenuBarPanel::*head;
    };
    const Case cases[] = {
        {&editor::frmMusic::ImgF_MouseDown, "F", {" Import segment", " Download updates", " File's location settings ", " Exit"}, 1218, &editor::MenuBarPanel::ImgF},
        {&editor::frmMusic::ImgT_MouseDown, "O", {" Shortcut's keys", " Show all messages", " Fix amplitude"}, 921, &editor::MenuBarPanel::ImgT},
        {&editor::frmMusic::ImgH_MouseDown, "H", {"   Help pages", "   About", "   Support"}, 921, &editor::MenuBarPanel::ImgH},
        {&editor::frmMusic::imgM_MouseDown, "M", {"   Delete current job"}, 327, &editor::MenuBarPanel::imgM},
    };
    for (const Case& c : cases) {
        ((*form).*c.press)(1, 0, 1, 1);
        EXPECT_EQ(form->MenuBar.Menu.MenuState, c.letter);
        EXPECT_TRUE(form->MenuBar.Menu.FraM1.Visible());
        EXPECT_EQ(form->MenuBar.Menu.FraM1.Height(), c.height) << c.letter;
        // The head's picture is hidden as long as its menu is open, and comes back when the menu
        // closes or another one opens.
        EXPECT_FALSE((form->MenuBar.*c.head).Visible()) << c.letter;
        EXPECT_EQ(form->MenuBar.Menu.FraM1.Left(), (form->MenuBar.*c.head).Left() - 10);
        // All four frames hang from the lower edge of imgM; only the left side follows the head
        // that was pressed.
        EXPECT_EQ(form->MenuBar.Menu.FraM1.Top(), form->MenuBar.imgM.Top() + form->MenuBar.imgM.Height());
        const vb::Label* rows[] = {&form->MenuBar.Menu.lblM1, &form->MenuBar.Menu.lblM2, &form->MenuBar.Menu.lblM3, &form->MenuBar.Menu.lblM4};
        // Only the rows a case lists are compared, so the captions of unused rows stay unchecked.
        for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(rows[i]->Caption(), c.rows[i]) << c.letter;
    }
    // The loop ended on Manage, so that is the menu still open here.
    EXPECT_FALSE(form->MenuBar.Menu.lblM2.Enabled());  // Manage's row 2
    form->ImgF_MouseDown(1, 0, 1, 1);
    EXPECT_FALSE(form->MenuBar.Menu.lblM2.Enabled());  // Download updates
    EXPECT_TRUE(form->MenuBar.Menu.LblDirect(0).Visible());
    EXPECT_FALSE(form->MenuBar.Menu.LblDirect(3).Visible());
}

// Hover alone changes menus only after a press has opened one, so the test begins with a press.
TEST_F(Menus, HoverSwitchesMenusOnceOneIsOpenAndTheBackgroundClosesThem) {
    form->ImgF_MouseDown(1, 0, 1, 1);
    form->ImgT_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(form->MenuBar.Menu.MenuState, "O");
    // The head that was left behind has to show again, as only the open menu's head stays hidden.
    EXPECT_TRUE(form->MenuBar.ImgF.Visible());
    form->ImgT_MouseMove(0, 0, 1, 1);  // over the open menu's head: nothing changes
    EXPECT_EQ(form->MenuBar.Menu.MenuState, "O");
    form->Form_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(form->MenuBar.Menu.MenuState, "");
    EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible());
    for (vb::Image* head : {&form->MenuBar.ImgF, &form->MenuBar.ImgT, &form->MenuBar.ImgH, &form->MenuBar.imgM}) EXPECT_TRUE(head->Visible());
}

// Brings the hover frame up again before each of three surfaces, the monitor, the bare form and
// the job name, since each has its own handler that must hide it.
TEST_F(Menus, PointerOffTheFunctionBarHidesTheHoverFrame) {
    form->ImgFunctionUp_MouseMove(3, 0, 0, 1, 1);
    // Without this the checks for a hidden frame would also pass if hovering never showed it.
    ASSERT_TRUE(form->Bar.ShapeD.Visible());
    form->ImgMonitor_MouseMove(0, 0, 0, 1, 1);
    EXPECT_FALSE(form->Bar.ShapeD.Visible());
    EXPECT_EQ(form->Bar.ShapeD.Top(), 1000);
    form->ImgFunctionUp_MouseMove(4, 0, 0, 1, 1);
    form->Form_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(form->Bar.ShapeD.Visible());
    form->ImgFunctionUp_MouseMove(4, 0, 0, 1, 1);
    form->LblJobName_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(form->Bar.ShapeD.Visible());
}

// Switches the shortcuts on and off again through the submenu, whose first row names the action
// that would come next and not the present state.
TEST_F(Menus, ShortcutSwitchTogglesAndTheSubmenuSaysWhichWay) {
    form->ImgT_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    EXPECT_TRUE(form->MenuBar.Menu.FraM2.Visible());
    EXPECT_EQ(form->MenuBar.Menu.SubMenuState, "OO");
    EXPECT_EQ(form->MenuBar.Menu.lblMM1.Caption(), "   Activate");
    EXPECT_EQ(form->MenuBar.Menu.lblMM2.Caption(), "   Activate wizard");
    form->lblMM1_Click();
    // On is -1, the value of True in Visual Basic, so a comparison with 1 would fail.
    EXPECT_EQ(form->MenuBar.ShortKeysActive, -1);
    EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible());
    // The pointer on the background puts the menus back to their closed state before Options is
    // opened again.
    form->Form_MouseMove(0, 0, 1, 1);
    form->ImgT_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    EXPECT_EQ(form->MenuBar.Menu.lblMM1.Caption(), "   Inactivate");
    form->lblMM1_Click();
    EXPECT_EQ(form->MenuBar.ShortKeysActive, 0);
}

// Only Msg7 is set beforehand, yet all five keys must exist afterwards: the command writes "0"
// into each one and does not delete them.
TEST_F(Menus, ShowAllMessagesClearsEveryDoNotShowKey) {
    vb::SaveSetting("Talmor", "DubbingKx", "Msg7", "1");
    form->ImgT_MouseDown(1, 0, 1, 1);
    form->lblM2_Click();
    const auto keys = jobtest::Section("Talmor", "DubbingKx");
    for (const char* k : {"Msg4", "Msg6", "Msg7", "Msg9", "Msg66"}) {
        // Stops at a missing key, because at() on the next line would throw.
        ASSERT_TRUE(keys.count(k)) << k;
        EXPECT_EQ(keys.at(k), "0") << k;
    }
    EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible());
}

TEST_F(Menus, SegmentLocationStoresTheChosenFolder) {
    form->ImgF_MouseDown(1, 0, 1, 1);
    form->lblM3_MouseMove(0, 0, 1, 1);  // the submenu opens on hover
    EXPECT_EQ(form->MenuBar.Menu.SubMenuState, "F");
    EXPECT_EQ(form->MenuBar.Menu.lblMM1.Caption(), "   Segment's Files ");
    EXPECT_EQ(form->MenuBar.Menu.LblDirect(0).Left(), 2100);
    // The answer is queued before the click, since the folder chooser opens and returns inside it.
    AnswerDialog(sources.string());
    form->lblMM1_Click();
    // Just the folder chooser: setting the location does not go on to the open dialog as the
    // import does.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(form->SegmentPath, sources.string() + "/");
}

// Every launch goes to a recording handler, so the test can compare file and ShowCmd without
// starting a program. The list is never cleared, and each count includes the launches before it.
TEST_F(Menus, HelpAboutSupportAndTheWebPicture) {
    std::vector<vb::ShellRequest> launched;
    const testsupport::Replaced<vb::ShellHandler> shell(vb::SetShellHandler, [&](const vb::ShellRequest& r) {
        launched.push_back(r);
        // Reporting success keeps the callers on their normal path.
        return vb::kShellSuccess;
    });
    // The command true ends at once with success and does nothing, so a browser started by way of
    // this variable would open no window.
    const testsupport::Environment browser("BROWSER", "true");
    form->ImgH_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].Verb, "OPEN");
    EXPECT_EQ(launched[0].File, "Tonewright_Help.exe");
    EXPECT_EQ(launched[0].ShowCmd, 8);
    EXPECT_EQ(form->MenuBar.Menu.MenuState, "H");
    EXPECT_TRUE(form->MenuBar.Menu.FraM1.Visible());  // the menu stays open
    form->lblM3_Click();
    ASSERT_EQ(launched.size(), 2u);
    // Compared with the function and not with a fixed text, so the test holds whatever address is
    // set.
    EXPECT_EQ(launched[1].File, editor::SupportAddress());
    EXPECT_EQ(launched[1].ShowCmd, 1);
    form->ImgTalmor_Click();
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[2].File, editor::WebAddress());
    EXPECT_EQ(launched[2].ShowCmd, 3);
    // The addresses are settings.
    vb::SaveSetting("Talmor", "Addresses", "WebSite", "https://example.org/tw");
    EXPECT_EQ(editor::WebAddress(), "https://example.org/tw");
    // The documents address is built from the web site setting, with /documents.asp added at the
    // end.
    EXPECT_EQ(editor::DocumentsAddress(), "https://example.org/tw/documents.asp");
    // Takes the setting away again, so the addresses compared further down are the usual ones.
    vb::DeleteSetting("Talmor", "Addresses", "WebSite");

    form->lblM2_Click();
    dialogs::FrmAbout& about = form->MenuBar.AboutBox();
    EXPECT_TRUE(about.Visible());
    EXPECT_EQ(about.Caption(), "About Tonewright");
    EXPECT_EQ(about.LblProductID.Caption(), "TW - 100/OL");
    about.LblTalmor_Click();
    ASSERT_EQ(launched.size(), 4u);
    EXPECT_EQ(launched[3].File, editor::DocumentsAddress());
    about.Command1_Click();
    // Closing unloads the form and does not merely hide it, while the reference to it stays
    // usable.
    EXPECT_FALSE(about.IsLoaded());
}

// The wizard's contents can only be read while it is shown, so the hook copies them into local
// variables and the checks follow after the click has returned.
TEST_F(Menus, WizardOpensModallyOverTheTable) {
    // Loads the shortcut table first, as the wizard takes its categories and descriptions from it.
    form->LoadShortKeys(SHORTKEYS_FOLDER);
    std::string firstCategory, description;
    vb::SetModalFormHook([&](vb::Form& f) {
        // The cast holds only because the wizard is the one modal form this test opens.
        auto& w = static_cast<dialogs::FrmWizard&>(f);
        firstCategory = w.LstCategories.List(0);
        description = w.LstKeysDescription.Caption();
    });
    form->ImgT_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    form->lblMM2_Click();
    EXPECT_EQ(firstCategory, "File");
    EXPECT_FALSE(description.empty());
    EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible());
}

// Gives both answers to the question: Undo keeps the copy and the label, Ok removes the file and
// brings the window back to having no segment.
TEST_F(MenusWithSong, DeleteCurrentJobAsksThenClears) {
    // TargetPath already ends with its separator, so the file name is simply added.
    const std::string copy = form->TargetPath + "song.wav";
    ASSERT_TRUE(fs::exists(copy));
    boxAnswers = {0};  // Undo
    form->imgM_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "You are about to terminate, clear the current job's files and settings.");
    EXPECT_EQ(boxes[0].Buttons, (std::vector<std::string>{"Undo", "Ok", "More"}));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");

    boxAnswers = {1};
    form->imgM_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "");
    EXPECT_EQ(form->Rows.LblOriginalFile.Caption(), "");
    EXPECT_EQ(form->CommonDialog1.FileName, "");
    EXPECT_EQ(form->SegmentPath, "");
    EXPECT_FALSE(form->Playback.ImgPlaySource.Enabled());
    // All sixteen buttons go off, including 6 to 15, which an import switches on.
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(form->Bar.ImgFunctionUp(i).Enabled()) << i;
    EXPECT_EQ(form->Message, 0);
}

// With no segment loaded there is nothing to lose, so the command runs through without the
// question.
TEST_F(Menus, DeleteCurrentJobWithoutASegmentAsksNothing) {
    form->imgM_MouseDown(1, 0, 1, 1);
    form->lblM1_Click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->Playback.ImgPlayDone.Enabled());
}

// The two commands leave the menu differently: import closes it even when its dialog is cancelled,
// while an exit answered with Undo ends with File open.
TEST_F(MenusWithSong, FileImportAndExitKeptLeaveTheMenuAsTheySay) {
    form->ImgF_MouseDown(1, 0, 1, 1);
    CancelDialog();
    form->lblM1_Click();  // import: the open dialog, cancelled
    EXPECT_FALSE(dialogs.empty());
    EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible());
    // Exit answered Undo (a done file shows): the editor stays and File is open again.
    form->LblDoneFileName.SetCaption("song");
    boxAnswers = {0};
    form->ImgF_MouseDown(1, 0, 1, 1);
    form->lblM4_Click();
    EXPECT_EQ(form->MenuBar.Menu.MenuState, "F");
    EXPECT_TRUE(form->imgE.Visible());
}

// Tries the import command from inside a running transform, by way of the pending events that the
// transform lets through.
TEST_F(MenusWithSong, MenusRefuseWhileATransformRuns) {
    bool tried = false;
    vb::SetDoEventsHandler([&] {
        // Waits for the transform to be running and then acts once. The flag is set before the
        // menu is touched, so events handled during that attempt cannot start a second one.
        if (tried || !form->Processing()) return;
        tried = true;
        form->ImgF_MouseDown(1, 0, 1, 1);
        form->lblM1_Click();
    });
    // Makes a change first, because apply stays disabled until there is one.
    form->cmdTonP_Click();
    form->ImgFunctionUp_Click(5);  // apply: a transform with pending events between blocks
    // Shows that the attempt really took place; otherwise the absence of a dialog would prove
    // nothing.
    EXPECT_TRUE(tried);
    EXPECT_TRUE(dialogs.empty());  // no import dialog during the run
    EXPECT_FALSE(form->MenuBar.Menu.FraM1.Visible());
    EXPECT_TRUE(form->MenuBar.ImgF.Enabled());
}

// Pictures of each menu open (saved to $TONEWRIGHT_SNAPSHOT_DIR when set).
TEST_F(MenusWithSong, PictureOfEachMenu) {
    // Null when the variable is unset; the menus are then still opened and drawn, but no file is
    // written.
    const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR");
    struct Shot {
        const char* name;
        // Each lambda has a type of its own, and std::function lets them share one array.
        std::function<void()> open;
    };
    const Shot shots[] = {
        {"file", [&] { form->ImgF_MouseDown(1, 0, 1, 1); }},
        {"file-location", [&] { form->ImgF_MouseDown(1, 0, 1, 1); form->lblM3_Click(); }},
        {"options", [&] { form->ImgT_MouseDown(1, 0, 1, 1); }},
        {"options-shortcuts", [&] { form->ImgT_MouseDown(1, 0, 1, 1); form->lblM1_Click(); }},
        {"help", [&] { form->ImgH_MouseDown(1, 0, 1, 1); }},
        {"manage", [&] { form->imgM_MouseDown(1, 0, 1, 1); }},
    };
    for (const Shot& s : shots) {
        // Closes the menu of the picture before, so each one starts from the same closed state.
        form->Form_MouseMove(0, 0, 1, 1);
        s.open();
        EXPECT_TRUE(form->MenuBar.Menu.FraM1.Visible()) << s.name;
        // Grabbing draws the whole window into an image, so the painting of every menu is
        // exercised even without a folder to save to.
        const QImage shot = form->Window()->grab().toImage();
        if (dir) shot.save(QString("%1/editor-menu-%2.png").arg(dir).arg(s.name));
    }
}

}  // namespace
