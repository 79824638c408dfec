// The platform dialogs: filters, the common dialog with its test hook (file name kept, Cancel as
// error 32755), the input box, the folder browser and the real message box.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "platform/dialogs/Dialogs.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "tests/support/QtTestApp.h"

using namespace vb;

namespace {

// Answers dialogs from a script and records what they asked.
class ScriptedDialogs {
public:
    // The handler captures this object's address, so the script must stay where it was built for
    // as long as the handler is installed. SetDialogHandler hands back the handler it replaces,
    // which is kept for the destructor.
    ScriptedDialogs() {
        previous_ = SetDialogHandler([this](const DialogRequest& r) {
            asked.push_back(r);
            // Answers are used up from the front, one per dialog. Once none are left, the dialog
            // counts as cancelled with no text, so a test that scripts nothing tests Cancel.
            DialogAnswer a = answers.empty() ? DialogAnswer{true, {}} : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        });
    }
    // Puts the earlier handler back, so no later dialog calls into a destroyed script.
    ~ScriptedDialogs() { SetDialogHandler(previous_); }
    std::vector<DialogRequest> asked;
    std::vector<DialogAnswer> answers;

private:
    DialogHandler previous_;
};

// Each label and pattern pair becomes one Qt entry and the entries are joined by ";;". Patterns
// split by ";" are split by a space instead, and a label that already shows its pattern does not
// get it twice.
TEST(Dialogs, FiltersBecomeQtFilters) {
    const std::pair<std::string, std::string> cases[] = {
        {"wav files (*.wav)|*.wav", "wav files (*.wav)"},
        {"Wave|*.wav;*.wave|All files (*.*)|*.*", "Wave (*.wav *.wave);;All files (*.*)"},
        {"", ""},
    };
    for (const auto& [vbFilter, qt] : cases) EXPECT_EQ(QtFilter(vbFilter), qt) << vbFilter;
}

TEST(Dialogs, OpenPassesTitleFilterFolderAndKeepsTheChoice) {
    TestApp();
    ScriptedDialogs script;
    // The first field says whether the dialog was cancelled: the first ShowOpen gets a file, the
    // second a Cancel.
    script.answers = {{false, "/music/a song.wav"}, {true, {}}};
    CommonDialog d;
    d.CancelError = true;
    d.DialogTitle = "Music File Import";
    d.Filter = "wav files (*.wav)|*.wav";
    d.InitDir = "/music/";
    d.ShowOpen();
    EXPECT_EQ(d.FileName, "/music/a song.wav");
    EXPECT_EQ(d.FileTitle, "a song.wav");
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0].Kind, DialogKind::Open);
    EXPECT_EQ(script.asked[0].Title, "Music File Import");
    EXPECT_EQ(script.asked[0].Filter, "wav files (*.wav)|*.wav");
    EXPECT_EQ(script.asked[0].InitDir, "/music/");
    try {
        d.ShowOpen();
        FAIL() << "Cancel must raise";
    } catch (const VbError& e) {
        // The bare name here is the error number from vb, not the dialog's flag of the same name
        // set above.
        EXPECT_EQ(e.Number, CancelError);
    }
    EXPECT_EQ(d.FileName, "/music/a song.wav");
    // The cancelled dialog was still offered the earlier choice as its starting file name.
    EXPECT_EQ(script.asked[1].FileName, "/music/a song.wav");
}

TEST(Dialogs, CancelWithoutCancelErrorChangesNothing) {
    TestApp();
    ScriptedDialogs script;
    // No answers are scripted, so both dialogs below are cancelled. Only the flag differs: without
    // it ShowSave returns quietly, with it ShowPrinter raises.
    CommonDialog d;
    d.DialogTitle = "Music File Export";
    d.FileName = "/out/[M#1]song.wav";
    EXPECT_NO_THROW(d.ShowSave());
    EXPECT_EQ(d.FileName, "/out/[M#1]song.wav");
    EXPECT_EQ(script.asked.at(0).Kind, DialogKind::Save);
    EXPECT_EQ(script.asked.at(0).FileName, "/out/[M#1]song.wav");
    d.CancelError = true;
    EXPECT_THROW(d.ShowPrinter(), VbError);
}

TEST(Dialogs, InputBoxAndFolderBrowser) {
    TestApp();
    ScriptedDialogs script;
    script.answers = {{false, "Song One"}, {true, {}}, {false, "/music"}, {true, {}}};
    EXPECT_EQ(InputBox("Enter the job's name", "Job Name", "Music Job"), "Song One");
    EXPECT_EQ(script.asked[0].Prompt, "Enter the job's name");
    EXPECT_EQ(script.asked[0].Title, "Job Name");
    // The input box's default text travels in the request's FileName field.
    EXPECT_EQ(script.asked[0].FileName, "Music Job");
    // Cancel gives an empty string, not the default "Music Job". The folder browser below reports
    // Cancel as nullopt instead.
    EXPECT_EQ(InputBox("Enter the job's name", "Job Name", "Music Job"), "");
    EXPECT_EQ(BrowseForFolder("Export Files Location"), std::optional<std::string>("/music"));
    EXPECT_EQ(BrowseForFolder("Export Files Location"), std::nullopt);
    EXPECT_EQ(script.asked[2].Kind, DialogKind::Folder);
}

TEST(Dialogs, QtMessageBoxReturnsTheClickedButton) {
    TestApp();
    InstallQtMsgBox();
    std::string seenText, seenTitle;
    // Queued before the box opens, because MsgBox does not return until a button is clicked. The
    // box's own event loop runs this callback.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text().toStdString();
        seenTitle = box->windowTitle().toStdString();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == "No") b->click();
        }
    });
    EXPECT_EQ(MsgBox("Web Page not Opened", vbYesNo | vbExclamation, "URL failed"), vbNo);
    EXPECT_EQ(seenText, "Web Page not Opened");
    EXPECT_EQ(seenTitle, "URL failed");
    // Empties the handler, so the real box does not stay installed for tests that run later in the
    // same process.
    SetMsgBoxHandler({});
}

}  // namespace
