// A transform that does not finish is never taken for a result: when the facade refuses the change
// or a block of the result cannot be written (the file size limit stops the second block, as a
// full disk would), the editor plays, keeps and records nothing, leaves the status not done, removes
// what was left under the result's name and gives its commands back.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/FileLayer.h"
#include "platform/runtime/DoEvents.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"

using namespace edtest;

namespace {

class ProcessFailure : public EditorWindow {
  protected:
    void SetUp() override {
        EditorWindow::SetUp();
        ImportSong(3.5);  // two whole blocks of 145 frames and a tail
        ASSERT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    }
    void TearDown() override {
        RestoreLimit();
        vb::SetDoEventsHandler({});
        EditorWindow::TearDown();
    }
    fs::path Result() const { return job / "donefiles" / "song.wav"; }
    fs::path Kept() const { return job / "donefiles" / "[M#1]song.wav"; }
    // The bytes a run has written so far: its new file takes the result's name only at the end,
    // until then it is a hidden file of its own beside it.
    std::uintmax_t WrittenSoFar() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(job / "donefiles", ec)) {
            if (e.path().filename().string().starts_with(".song.wav.")) return fs::file_size(e.path(), ec);
        }
        return 0;
    }

    // Once the run has written its first block, no file of this process may grow by a block any
    // more: the second block's write fails. (A status stored meanwhile may fail too; the run and
    // the window carry on without it.)
    void FailTheSecondBlock() {
        vb::SetDoEventsHandler([this] {
            if (limited_ || !form->Processing()) return;
            const std::uintmax_t written = WrittenSoFar();
            if (written == 0) return;
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = saved_;
            limit.rlim_cur = static_cast<rlim_t>(written + 16384);  // well under one block (63800 bytes)
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            limited_ = true;
        });
    }
    // Lifts the limit and lets later runs write in full.
    void RestoreLimit() {
        vb::SetDoEventsHandler({});
        if (!limited_) return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_DFL);
        limited_ = false;
    }
    void ExpectNothingTaken() {
        EXPECT_FALSE(fs::exists(Result()));
        EXPECT_FALSE(fs::exists(Kept()));
        EXPECT_FALSE(form->KeptResultExists);
        EXPECT_TRUE(form->LastKeptPath.empty());
        EXPECT_TRUE(form->LblDoneFileName.Caption().empty());
        EXPECT_TRUE(form->GrafPlay().FileName().empty());
        EXPECT_EQ(WindowStatus.Done, 0);
        EXPECT_FALSE(form->Processing());
        EXPECT_FALSE(form->Readouts.FillBarPicH1.Visible());
        EXPECT_TRUE(form->Rows.ImageOpen.Enabled());
        EXPECT_TRUE(form->Bar.cmdTonP.Enabled());
    }
    void Click(int index) {
        form->ImgFunctionUp_MouseDown(index, 1, 0, 1.0f, 1.0f);
        form->ImgFunctionUp_MouseUp(index, 1, 0, 1.0f, 1.0f);
        form->ImgFunctionUp_Click(index);
    }

    RecordingMsgBox platformBoxes;
    rlimit saved_{};
    bool limited_ = false;
};

TEST_F(ProcessFailure, AWriteFailingAtTheSecondBlockLeavesNoResult) {
    form->ToneSteps = 2;
    FailTheSecondBlock();
    EXPECT_FALSE(form->ProcessSegment(true, true, true, false));
    ASSERT_TRUE(limited_);
    RestoreLimit();
    // The file layer's message, once. The limit may stop a status write too: the settings store
    // then says, once per process, that it cannot save (whether it does depends on earlier tests).
    std::vector<std::string> prompts = platformBoxes.Prompts();
    std::erase_if(prompts, [](const std::string& p) { return p.starts_with("Settings cannot be saved: "); });
    EXPECT_EQ(prompts, std::vector<std::string>{audio::ErrorUsingText("AppendWave16", "Disk full")});
    ExpectNothingTaken();
}

TEST_F(ProcessFailure, ARefusedChangeRemovesAnEarlierResultAndKeepsNothing) {
    form->ToneSteps = 2;
    ASSERT_TRUE(form->ProcessSegment(true, false, false, false));
    ASSERT_TRUE(fs::exists(Result()));
    form->ToneSteps = 12;  // a period ratio of 0.25: outside the engine's range
    EXPECT_FALSE(form->ProcessSegment(true, true, true, false));
    ASSERT_EQ(platformBoxes.Count(), 1u);
    EXPECT_EQ(platformBoxes.Prompts()[0],
              "Cannot change the pitch by the period ratio 0.25: the ratio must lie between 0.5 and 3.");
    ExpectNothingTaken();
}

TEST_F(ProcessFailure, ARunTimeErrorInsideTheRunLeavesNoResultAndOneMessage) {
    form->ToneSteps = 2;
    // Once the first block is written, the events let run between blocks end in a run-time error.
    {
        const testsupport::Replaced<vb::DoEventsHandler> failing(vb::SetDoEventsHandler, [this] {
            if (form->Processing() && WrittenSoFar() > 0) vb::Raise(vb::Overflow);
        });
        EXPECT_FALSE(form->ProcessSegment(true, true, true, false));
    }
    EXPECT_EQ(platformBoxes.Prompts(), std::vector<std::string>{"The pitch change has stopped: Overflow."});
    ExpectNothingTaken();
    EXPECT_TRUE(form->ProcessSegment(true, false, false, false));  // the window goes on working
    EXPECT_TRUE(fs::exists(Result()));
}

// The window works in the job folder through the folder it holds open; a message about a file there
// names the job folder as the user knows it.
TEST_F(ProcessFailure, AResultThatCannotBeWrittenIsToldByTheJobFoldersOwnPath) {
    fs::create_directories(Result());  // the result's name is taken by a folder
    form->ToneSteps = 2;
    EXPECT_FALSE(form->ProcessSegment(true, true, true, false));
    EXPECT_EQ(platformBoxes.Prompts(),
              std::vector<std::string>{"Cannot write " + (shownJob / "donefiles" / "song.wav").string() +
                                       ": it is a folder."});
    EXPECT_TRUE(fs::is_directory(Result()));
    EXPECT_FALSE(form->KeptResultExists);
}

TEST_F(ProcessFailure, TheFunctionBarRecordsNoResultOfAFailedRun) {
    form->cmdTonP_Click();
    form->cmdTonP_Click();
    FailTheSecondBlock();
    Click(2);  // play the change
    ASSERT_TRUE(limited_);
    RestoreLimit();
    EXPECT_FALSE(form->LastProcessed.has_value());
    EXPECT_FALSE(form->ResultCurrent);
    EXPECT_FALSE(form->Bar.Imgstopchang.Visible());
    ExpectNothingTaken();
    EXPECT_TRUE(form->Bar.ImgFunctionUp(2).Enabled());
    Click(5);  // apply: transforms again and keeps this time
    EXPECT_TRUE(form->LastProcessed.has_value());
    EXPECT_TRUE(fs::exists(Kept()));
    EXPECT_EQ(WindowStatus.Done, 1);
}

}  // namespace
