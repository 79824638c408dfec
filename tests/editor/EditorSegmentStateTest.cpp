// The editor's state after a new segment, as a user's mouse brings it in: after a replace by the
// amplitude fix (which drops the kept result) and a new import, the window is as after a fresh
// import and a pitch change applies; a new import keeps the kept result of the segment before it,
// which EXPORT still writes, until a keep of the new segment replaces it; cancelling the amplitude
// fix leaves no repaired file behind; after a replace the job folder is remembered and offered by
// its own path.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/FrmRemoveOverFilter.h"
#include "platform/settings/Settings.h"
#include "protocol/Names.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/UserInput.h"

namespace {

namespace fs = std::filesystem;
using userinput::Click;

class SegmentState : public edtest::SongWindow {
protected:
    void SetUp() override {
        SongWindow::SetUp();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    }

    // What the user sees of the pitch editor, the function bar and the result row.
    std::string State() const {
        std::string s = "bar";
        for (int i = 0; i <= 15; ++i) s += form->Bar.ImgFunctionUp(i).Enabled() ? " on" : " off";
        s += " | play result " + std::to_string(form->Playback.ImgPlayDone.Enabled());
        s += " export " + std::to_string(form->Rows.ImgExport.Enabled());
        s += " play source " + std::to_string(form->Playback.ImgPlaySource.Enabled());
        s += " | result row \"" + form->LblDoneFileName.Caption() + "\" \"" + form->LblDoneFile.Caption() + "\"";
        s += " | input frame " + std::to_string(form->Bar.ShapeAd.Left()) + "," +
             std::to_string(form->Bar.ShapeAd.Top());
        s += " | change " + std::to_string(form->ToneSteps) + " " + std::to_string(form->FineNum) + "/" +
             std::to_string(form->FineDen);
        return s;
    }

    // One whole tone up, then APPLY: the change is made and kept.
    void ToneUpAndApply() {
        ASSERT_TRUE(Click(form->Bar.cmdTonP));
        ASSERT_TRUE(Click(form->Bar.ImgFunctionUp(5)));
    }

    // The IMPORT picture: (the folder asked first when none is set), then the file.
    void ImportByPicture(const fs::path& file) {
        if (form->SegmentPath.empty()) {
            boxAnswers.push_back(0);  // the notice that the folder comes first: OK
            AnswerDialog(file.parent_path().string());
        }
        AnswerDialog(file.string());
        ASSERT_TRUE(Click(form->Rows.ImageOpen));
        ASSERT_EQ(form->Rows.LblOriginalFileName.Caption(), file.stem().string());
    }

    // Options, then Fix amplitude: the repair runs and its dialog is shown.
    editor::FrmRemoveOverFilter& OpenAmplitudeFixByMenu() {
        EXPECT_TRUE(Click(form->MenuBar.ImgT));
        EXPECT_TRUE(Click(form->MenuBar.Menu.lblM3));
        EXPECT_NE(form->AmplitudeFix(), nullptr);
        return *form->AmplitudeFix();
    }
};

TEST_F(SegmentState, AfterAReplaceAndANewImportTheWindowIsAsAfterAFreshImport) {
    const std::string fresh = State();
    RecordingMsgBox platformBoxes;
    ToneUpAndApply();
    ASSERT_FALSE(form->LblDoneFileName.Caption().empty());
    ASSERT_TRUE(Click(form->Bar.ImgFunctionUp(1)));  // KEPT: the kept result is the input

    editor::FrmRemoveOverFilter& fix = OpenAmplitudeFixByMenu();
    boxAnswers.push_back(1);  // replace: "Ok"
    ASSERT_TRUE(Click(fix.CmdReplace));
    ASSERT_EQ(form->Rows.LblOriginalFileName.Caption(), "songtmp");

    edtest::WriteSine16(sources / "tune.wav", 0.3);
    ImportByPicture(sources / "tune.wav");
    EXPECT_EQ(State(), fresh);

    ToneUpAndApply();
    EXPECT_EQ(platformBoxes.Count(), 0u) << platformBoxes.Shown()[0].Prompt;
    EXPECT_EQ(form->LblDoneFileName.Caption(), "[M#1]tune");
    EXPECT_TRUE(fs::exists(job / "donefiles" / "tune.wav"));
}

// The replacing segment comes from the job folder: the import folder kept for the manager's save
// dialog and the next import dialog's start name the job folder as the user knows it (the manager
// cannot read a path through a folder the editor holds open).
TEST_F(SegmentState, AfterAReplaceTheJobFolderIsRememberedAndOfferedByItsOwnPath) {
    editor::FrmRemoveOverFilter& fix = OpenAmplitudeFixByMenu();
    boxAnswers.push_back(1);  // replace: "Ok"
    ASSERT_TRUE(Click(fix.CmdReplace));
    ASSERT_EQ(form->Rows.LblOriginalFileName.Caption(), "songtmp");
    const fs::path segments = shownJob / "segments";
    EXPECT_EQ(vb::GetSetting(protocol::kSettingsApp, protocol::kFoldersSection, protocol::kLastImportKey, ""),
              segments.string());

    edtest::WriteSine16(sources / "tune.wav", 0.3);
    dialogs.clear();
    ImportByPicture(sources / "tune.wav");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().InitDir, sources.string() + "/");
    EXPECT_EQ(dialogs.back().FileName, (segments / "songtmp.wav").string());
}

TEST_F(SegmentState, ANewSegmentKeepsTheEarlierKeptResultExportableUntilAKeepReplacesIt) {
    ToneUpAndApply();
    ASSERT_EQ(form->LblDoneFileName.Caption(), "[M#1]song");
    const std::string keptRow = form->LblDoneFile.Caption();
    const std::string kept = edtest::ReadAll(job / "donefiles" / "[M#1]song.wav");
    ASSERT_FALSE(kept.empty());
    edtest::WriteSine16(sources / "tune.wav", 0.3);
    ImportByPicture(sources / "tune.wav");

    // The new segment starts with no change, from the segment; the earlier kept result stays with
    // its row, KEPT, play-result and export.
    const std::string state = State();
    EXPECT_NE(state.find("| play result 1 export 1 play source 1 | result row \"[M#1]song\" \"" + keptRow + "\""),
              std::string::npos)
        << state;
    EXPECT_TRUE(form->Bar.ImgFunctionUp(1).Enabled());
    EXPECT_EQ(form->Bar.ChosenInput(), editor::SourceButton);
    ExpectChange(0, 0, 1);

    // EXPORT offers the earlier kept result and writes it where the user says.
    const fs::path target = sources / "earlier.wav";
    AnswerDialog(target.string());
    ASSERT_TRUE(Click(form->Rows.ImgExport));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().Title, "Music File Export");
    EXPECT_EQ(dialogs.back().FileName, "[M#1]song.wav");
    EXPECT_TRUE(edtest::ReadAll(target) == kept) << "the earlier kept result, byte for byte";

    // A keep of the new segment takes the kept name's place.
    ToneUpAndApply();
    EXPECT_EQ(form->LblDoneFileName.Caption(), "[M#1]tune");
    EXPECT_TRUE(fs::exists(job / "donefiles" / "[M#1]tune.wav"));
}

TEST_F(SegmentState, CancellingTheAmplitudeFixLeavesNoRepairedFile) {
    editor::FrmRemoveOverFilter& fix = OpenAmplitudeFixByMenu();
    ASSERT_TRUE(fs::exists(job / "segments" / "songtmp.wav"));
    ASSERT_TRUE(Click(fix.CmdCancel));
    EXPECT_FALSE(fix.Visible());
    EXPECT_TRUE(form->Enabled());
    EXPECT_EQ(FilesIn(job / "segments"), std::vector<std::string>{"song.wav"});
}

}  // namespace
