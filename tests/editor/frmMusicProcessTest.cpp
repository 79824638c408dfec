// The editor window's processing, headless: the pitch-period factor handed to the facade, the
// status before and after a run, the commands locked while it runs, keep under "[M#1]", the
// export's save dialog, a chosen name that is a link and a kept result that has gone, missing
// files, playback with the moving waveform and the end-of-play callback.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include "platform/runtime/DoEvents.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/UserInput.h"

using namespace edtest;

namespace {

// Runs ProcessSegment on an imported song and checks the files it leaves, the stored status and
// the state of the controls during and after the run.
class Process : public SongWindow {
  protected:
    std::string Head() const { return StatusHead(*form); }
    // Holds the latest result under the segment's own name and the kept copy under the same name
    // with the "[M#1]" prefix.
    fs::path Done() const { return job / "donefiles"; }
};

// The factor scales the pitch period, so it moves against the change: 2 to the power of -(T + N/D)
// / 6. Six tones up would give 0.5, and a lowering gives more than 1.
TEST_F(Process, PitchPeriodFactorFromTheChange) {
    struct Case {
        int T, N, D;
        double qp;
        int D2, N2;
    };
    // 2 1/2 tones give the exponent -2.5 / 6, and -1 with -1/4 gives +1.25 / 6. A unit of 0 would
    // divide by zero, so D is set to 1 and N to 0 beforehand, and the fields stay that way after
    // the run.
    const Case cases[] = {
        {2, 1, 2, std::pow(2.0, -2.5 / 6), 2, 1},
        {3, 0, 0, std::pow(2.0, -0.5), 1, 0},  // no unit: D becomes 1 first
        {-1, -1, 4, std::pow(2.0, 1.25 / 6), 4, -1},
        {0, 5, 0, 1.0, 1, 0},  // a fine part without a unit counts as none
    };
    for (const Case& c : cases) {
        form->ToneSteps = static_cast<std::int16_t>(c.T);
        form->FineNum = static_cast<std::int16_t>(c.N);
        form->FineDen = static_cast<std::int16_t>(c.D);
        // The first flag transforms, the second plays and the third keeps the result; the calls in
        // these tests combine them as needed.
        form->ProcessSegment(true, false, false, false);
        EXPECT_DOUBLE_EQ(form->Talmor().Q_P(), c.qp) << c.T << " " << c.N << "/" << c.D;
        EXPECT_EQ(form->FineDen, c.D2);
        EXPECT_EQ(form->FineNum, c.N2);
        EXPECT_EQ(form->Talmor().InFileName(), (job / "segments" / "song.wav").string());
        EXPECT_EQ(form->Talmor().OutFileName(), (Done() / "song.wav").string());
    }
    // Checks the formula against a plain number, since the table above is computed with the same
    // expression as the expected value.
    EXPECT_NEAR(std::pow(2.0, -2.5 / 6), 0.7492, 5e-5);
}

// The state during a run can be seen only from inside it, so the checks sit in the event handler
// that the run calls, and their results are compared afterwards.
TEST_F(Process, StatusBeforeAndAfterTheRunAndCommandsLockedMeanwhile) {
    form->cmdTonP_Click();
    form->cmdTonP_Click();
    std::string before;
    bool locked = false, barShown = false;
    // Starts at -1 so that a handler that never ran cannot pass for one that saw no dialogs.
    int nestedDialogs = -1;
    vb::SetDoEventsHandler([&] {
        // Lets the block run once, in the first pump of the run. The status is stored before the
        // nested calls below, so a pump caused by them returns here at once.
        if (!before.empty() || !form->Processing()) return;
        before = StoredStatus();
        barShown = form->Readouts.FillBarPicH1.Visible();
        locked = !form->Rows.ImageOpen.Enabled() && !form->Rows.ImgExport.Enabled() &&
                 !form->Playback.ImgPlaySource.Enabled() && !form->Bar.cmdTonP.Enabled();
        // The lock covers all sixteen function buttons, including those that were off before.
        for (int i = 0; i <= 15; ++i) locked = locked && !form->Bar.ImgFunctionUp(i).Enabled();
        // Nothing can start a second run or an import meanwhile.
        const std::size_t shown = dialogs.size();
        // These three calls go past the disabled controls and test the guards inside the handlers:
        // an import, a second run and a change of pitch.
        form->ImageOpen_MouseUp(1, 1, 1.0f, 1.0f);
        form->ProcessSegment(true, true, true, false);
        form->cmdTonP_Click();
        nestedDialogs = static_cast<int>(dialogs.size() - shown);
    });
    form->ProcessSegment(true, false, false, false);
    // The first number after Music is 0 while the run is going and 1 once it has finished.
    EXPECT_EQ(before, Head() + "Show\\Music\\0\\1\\MusicJob0");
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(locked);
    EXPECT_EQ(nestedDialogs, 0);
    // Still 2, so the tone step tried during the run was refused and not merely delayed.
    EXPECT_EQ(form->ToneSteps, 2);
    EXPECT_EQ(StoredStatus(), Head() + "Show\\Music\\1\\1\\MusicJob0");
    EXPECT_FALSE(form->Processing());
    EXPECT_FALSE(form->Readouts.FillBarPicH1.Visible());
    // The bar ends full even though it is hidden by then.
    EXPECT_EQ(form->Readouts.FillBarPicH1.Value(), form->Readouts.FillBarPicH1.Max());
    EXPECT_TRUE(form->Rows.ImageOpen.Enabled());
    EXPECT_TRUE(form->Bar.cmdTonP.Enabled());
    EXPECT_TRUE(form->Bar.ImgFunctionUp(2).Enabled());
    EXPECT_TRUE(fs::exists(Done() / "song.wav"));
    EXPECT_TRUE(boxes.empty());
}

// Keeping again for the same segment reuses number 1 and overwrites the copy, so the folder does
// not grow with repeated tries.
TEST_F(Process, KeepTwiceReplacesTheFirstKeptFile) {
    form->ToneSteps = 2;
    form->FineNum = 1;
    form->FineDen = 2;
    form->ProcessSegment(true, false, true, false);
    EXPECT_EQ(form->LastKeptPath, (Done() / "[M#1]song.wav").string());
    EXPECT_EQ(form->LblDoneFileName.Caption(), "[M#1]song");
    // The change appears as a decimal sum: 2 + 1/2 is 2.50. The minus in the second caption uses
    // the same column, so the text grows by one character.
    EXPECT_EQ(form->LblDoneFile.Caption(), std::string(37, ' ') + "00:00:00  16   2.50     M");
    EXPECT_TRUE(form->KeptResultExists);
    EXPECT_TRUE(form->Playback.ImgPlayDone.Enabled());
    EXPECT_TRUE(form->Bar.ImgFunctionUp(1).Enabled());
    EXPECT_TRUE(form->Rows.ImgExport.Enabled());
    // Read now because the second keep overwrites this file; the comparison at the end needs the
    // old bytes.
    const std::string first = ReadAll(Done() / "[M#1]song.wav");

    form->ToneSteps = -3;
    form->FineNum = 0;
    form->ProcessSegment(true, false, true, false);
    EXPECT_EQ(form->KeepNumber, 1);
    EXPECT_EQ(form->LastKeptPath, (Done() / "[M#1]song.wav").string());
    EXPECT_EQ(FilesIn(Done()), (std::vector<std::string>{"[M#1]song.wav", "song.wav"}));
    EXPECT_EQ(ReadAll(Done() / "[M#1]song.wav"), ReadAll(Done() / "song.wav"));
    // Without this check a keep that left the old copy in place could go unnoticed if only names
    // were compared.
    EXPECT_NE(ReadAll(Done() / "[M#1]song.wav"), first);
    EXPECT_EQ(form->LblDoneFile.Caption(), std::string(37, ' ') + "00:00:00  16   -3.00     M");
}

// The kept name follows the segment: a new one starts again at number 1 and does not touch the
// copy kept for the earlier segment.
TEST_F(Process, KeepOfANewSegmentStartsItsOwnName) {
    form->ProcessSegment(true, false, true, false);
    WriteSine16(sources / "other.wav", 0.2);
    Import(sources / "other.wav");
    // Played first (transform without keep), then applied: only the keep runs.
    form->ToneSteps = 1;
    form->ProcessSegment(true, false, false, false);
    // Copies the result of the call before it without transforming again, the path taken when
    // apply follows play.
    form->ProcessSegment(false, false, true, false);
    EXPECT_EQ(form->KeptBaseName, "other.wav");
    EXPECT_EQ(form->KeepNumber, 1);
    EXPECT_EQ(form->LblDoneFileName.Caption(), "[M#1]other");
    EXPECT_EQ(ReadAll(Done() / "[M#1]other.wav"), ReadAll(Done() / "other.wav"));
    EXPECT_EQ(ReadAll(Done() / "[M#1]song.wav"), ReadAll(Done() / "song.wav"));
}

TEST_F(Process, ChainedRunReadsTheKeptResult) {
    form->ToneSteps = 1;
    form->ProcessSegment(true, false, true, false);
    form->ImgFunctionUp_MouseDown(1, 1, 0, 1.0f, 1.0f);  // the kept result chosen as the input
    form->ProcessSegment(true, false, true, false);
    EXPECT_EQ(form->Talmor().InFileName(), (Done() / "[M#1]song.wav").string());
    // The output keeps the segment's own name even when the input is the kept file, so the
    // transform does not write over the file it is reading.
    EXPECT_EQ(form->Talmor().OutFileName(), (Done() / "song.wav").string());
}

TEST_F(Process, ExportProposesTheKeptNameAndCancelCopiesNothing) {
    const fs::path out = sources / "Out";
    fs::create_directories(out);
    // Called directly although nothing can be exported yet; no dialog may open.
    form->ImgExport_Click();  // nothing kept yet: not offered
    EXPECT_TRUE(dialogs.empty());

    form->ProcessSegment(true, false, true, false);
    // The separator is part of the stored path, as the proposed name is made by joining the path
    // and the kept file's name.
    form->ExportPath = out.string() + "/";
    CancelDialog();
    form->ImgExport_Click();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Kind, vb::DialogKind::Save);
    EXPECT_EQ(dialogs[0].Title, "Music File Export");
    EXPECT_EQ(dialogs[0].Filter, "wav files (*.wav)|*.wav");
    EXPECT_EQ(dialogs[0].FileName, out.string() + "/[M#1]song.wav");
    EXPECT_TRUE(FilesIn(out).empty());

    AnswerDialog((out / "mine.wav").string());
    form->ImgExport_Click();
    EXPECT_EQ(ReadAll(out / "mine.wav"), ReadAll(Done() / "[M#1]song.wav"));

    // An existing file is replaced only after message 11.
    std::ofstream(out / "keep.wav") << "mine";
    AnswerDialog((out / "keep.wav").string());
    // Answer 0 declines the replacement and answer 1, used further down, accepts it. The old
    // content must survive the first and be gone after the second.
    boxAnswers = {0};
    form->ImgExport_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              "File " + (out / "keep.wav").string() + "already exists; do you want to replace it?");
    EXPECT_EQ(ReadAll(out / "keep.wav"), "mine");
    AnswerDialog((out / "keep.wav").string());
    boxAnswers = {1};
    form->ImgExport_Click();
    EXPECT_EQ(ReadAll(out / "keep.wav"), ReadAll(Done() / "[M#1]song.wav"));

    // A copy that cannot be made says so.
    AnswerDialog((out / "no such folder" / "x.wav").string());
    form->ImgExport_Click();
    // The list still holds the two replace questions, so the failed copy adds the third box.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].Text, kMessage10);
}

// A chosen name that is a link is never written through: the user is told so at once, with no
// question before, and neither the link nor the file it names changes.
TEST_F(Process, ExportOntoALinkSaysSoBeforeAskingAndWritesNothing) {
    form->Show();
    // Real clicks are delivered to the window, so it has to be on screen before the first one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    form->ProcessSegment(true, false, true, false);
    const fs::path out = sources / "Out";
    fs::create_directories(out);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // export runs.
    std::ofstream(out / "victim.wav") << "victim";
    // The second link matters because an ordinary existence test follows links and would report
    // that name as free, so the copy would create the target file.
    const struct {
        const char* what;
        fs::path pointsTo;
    } cases[] = {{"a link to a file", out / "victim.wav"}, {"a link to nowhere", out / "missing.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path link = out / "link.wav";
        // Removes the link itself and not the file it points to; on the first pass there is
        // nothing to remove and the call does no harm.
        fs::remove(link);
        fs::create_symlink(c.pointsTo, link);
        boxes.clear();
        boxAnswers = {1};  // were a replace question asked: Continue
        AnswerDialog(link.string());
        ASSERT_TRUE(userinput::Click(form->Rows.ImgExport));
        // Exactly one box: the refusal comes in place of the replace question, not after it.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, "Cannot write " + link.string() +
                                     ": it is a link. A link is never written through. Nothing was exported; choose "
                                     "another name.");
        EXPECT_EQ(boxes[0].Buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.pointsTo);
        EXPECT_EQ(ReadAll(out / "victim.wav"), "victim");
        // The file named by the dangling link would appear here had the copy followed it.
        EXPECT_FALSE(fs::exists(out / "missing.wav"));
    }
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"link.wav", "victim.wav"}));
}

// A kept result that has gone from the done files, before EXPORT or while its save dialog is open,
// is told as gone (not as a damaged file), and nothing is written.
TEST_F(Process, AnExportWhoseKeptResultHasGoneSaysSoAndWritesNothing) {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    const fs::path out = sources / "Out";
    fs::create_directories(out);
    // A result already gone is noticed before the dialog opens, so the user is not asked for a
    // name in vain. One that goes later needs a second check after the dialog has closed.
    const struct {
        const char* what;
        bool whileAsked;  // gone while the save dialog is open, else before EXPORT
        std::size_t dialogsShown;
    } cases[] = {{"gone before the export", false, 0}, {"gone while the save dialog is open", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Another tone in each pass gives apply a change that has not been processed yet, so it
        // makes a new result to keep.
        ASSERT_TRUE(userinput::Click(form->Bar.cmdTonP));
        ASSERT_TRUE(userinput::Click(form->Bar.ImgFunctionUp(5)));  // APPLY keeps the result
        ASSERT_TRUE(fs::exists(Done() / "[M#1]song.wav"));
        boxes.clear();
        dialogs.clear();
        if (c.whileAsked) {
            // Takes the place of the fixture's queued answers, so it must record the request
            // itself. It deletes the file while the dialog counts as open and then accepts a name.
            vb::SetDialogHandler([&](const vb::DialogRequest& r) {
                dialogs.push_back(r);
                fs::remove(Done() / "[M#1]song.wav");
                return vb::DialogAnswer{false, (out / "mine.wav").string()};
            });
        } else {
            fs::remove(Done() / "[M#1]song.wav");
            // An answer is ready even though no dialog is expected; if one did open, the export
            // would go on and the checks below would catch it.
            AnswerDialog((out / "mine.wav").string());
        }
        ASSERT_TRUE(userinput::Click(form->Rows.ImgExport));
        EXPECT_EQ(dialogs.size(), c.dialogsShown);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, "The kept result [M#1]song.wav is no longer there. Nothing was exported.");
        EXPECT_EQ(boxes[0].Buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(FilesIn(out).empty());
        // Drops the answer left unused by the first case.
        dialogAnswers.clear();
    }
}

// A run whose input is missing stops before it touches the stored status, and playing the source
// fails with the same message.
TEST_F(Process, MissingSegmentCopyGivesMessage10) {
    fs::remove(job / "segments" / "song.wav");
    const std::string status = StoredStatus();
    form->ProcessSegment(true, true, false, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, kMessage10);
    EXPECT_EQ(StoredStatus(), status);
    form->ImgPlaySource_Click();
    EXPECT_EQ(boxes.size(), 2u);
    // The stop picture must not replace the play picture when nothing is playing.
    EXPECT_TRUE(form->Playback.ImgPlaySource.Visible());
    EXPECT_FALSE(form->Playback.ImgStopSource.Visible());
}

TEST_F(Process, ResultPlaysWithTheMovingWaveformAndTheEndReturnsThePictures) {
    // Two seconds of sound leave time for the timer to draw while playback is still going.
    WriteSine16(sources / "long.wav", 2.0);
    Import(sources / "long.wav");
    form->cmdTonP_Click();
    form->cmdTonP_Click();
    form->ProcessSegment(true, false, true, false);
    // Plays the result of the call before it, with no transform or keep of its own.
    form->ProcessSegment(false, true, false, false);
    ASSERT_TRUE(boxes.empty());
    EXPECT_EQ(form->GrafPlay().FileName(), (Done() / "long.wav").string());
    EXPECT_TRUE(form->Playback.Timer4.Enabled());
    EXPECT_TRUE(form->Bar.Imgstopchang.Enabled());
    // The window's timer moves the view with the play cursor: within a few ticks a trace appears.
    auto drawn = [&] {
        const QImage& surface = form->Playback.PicGraph.Surface();
        int n = 0;
        for (int y = 0; y < surface.height(); ++y) {
            // The mask removes the alpha byte, so opaque black counts as background and other
            // colours count as trace.
            for (int x = 0; x < surface.width(); ++x) n += (surface.pixel(x, y) & 0xFFFFFF) != 0;
        }
        return n;
    };
    EXPECT_TRUE(jobtest::WaitUntil([&] { return drawn() > 0; }));

    // A foreign event id changes nothing; the player's own returns every picture to idle.
    form->DXCallback(form->WavePlayer().WaveEvent() + 1000);
    EXPECT_EQ(form->GrafPlay().FileName(), (Done() / "long.wav").string());
    form->DXCallback(form->WavePlayer().WaveEvent());
    EXPECT_EQ(form->GrafPlay().FileName(), "");
    EXPECT_FALSE(form->Bar.Imgstopchang.Visible());
    EXPECT_TRUE(form->Playback.ImgPlaySource.Enabled());
    EXPECT_TRUE(form->Playback.ImgPlayDone.Enabled());
}

// A run locks the controls and releases them at its end. If playback finishes in between,
// restoring the states from the start of the run would leave the pictures as they were during
// play, with ImgPlayDone off.
TEST_F(Process, PlaybackEndingDuringARunLeavesThePicturesUsable) {
    form->ProcessSegment(true, false, true, false);
    form->ImgPlaySource_Click();
    // Establishes that playing the source really blocks the other play picture; without it the
    // later check would prove nothing.
    ASSERT_FALSE(form->Playback.ImgPlayDone.Enabled());
    bool delivered = false;  // the end-of-play notice arrives once, in the middle of the run
    vb::SetDoEventsHandler([&] {
        if (!form->Processing() || delivered) return;
        // Set before the callback, so a pump during it cannot deliver the notice twice.
        delivered = true;
        form->DXCallback(form->WavePlayer().WaveEvent());
    });
    form->ProcessSegment(true, false, false, false);
    EXPECT_TRUE(form->Playback.ImgPlayDone.Enabled());
    EXPECT_TRUE(form->Playback.ImgPlaySource.Enabled());
    EXPECT_TRUE(form->Playback.ImgPlaySource.Visible());
    EXPECT_FALSE(form->Playback.ImgStopSource.Visible());
    // Nothing is playing any more, so the stop picture of the function bar has nothing to stop.
    EXPECT_FALSE(form->Bar.Imgstopchang.Enabled());
}

// The source and the kept result exclude each other: starting one disables the play picture of the
// other until it is stopped.
TEST_F(Process, PlaySourceAndKeptResult) {
    form->ToneSteps = 1;
    form->ProcessSegment(true, false, true, false);
    // Turned on by hand because the tone was written straight to its field, which does not refresh
    // the bar. The check below then shows that playing the source leaves this button alone.
    form->Bar.ImgFunctionUp(2).SetEnabled(true);
    form->ImgPlaySource_Click();
    EXPECT_FALSE(form->Playback.ImgPlaySource.Visible());
    EXPECT_TRUE(form->Playback.ImgStopSource.Visible());
    EXPECT_FALSE(form->Playback.ImgPlayDone.Enabled());
    EXPECT_TRUE(form->Bar.ImgFunctionUp(2).Enabled());
    EXPECT_EQ(form->GrafPlay().FileName(), (job / "segments" / "song.wav").string());
    form->ImgStopSource_Click();
    EXPECT_TRUE(form->Playback.ImgPlaySource.Visible());
    // Stopping unloads the waveform as well, which is visible as an empty file name.
    EXPECT_EQ(form->GrafPlay().FileName(), "");

    form->ImgPlayDone_Click();
    EXPECT_TRUE(form->Playback.ImgStopDone.Visible());
    EXPECT_FALSE(form->Playback.ImgPlaySource.Enabled());
    EXPECT_EQ(form->GrafPlay().FileName(), (Done() / "[M#1]song.wav").string());
    // This stop picture reacts to the press, while the one for the source is driven by a click.
    form->ImgStopDone_MouseDown(1, 1, 1.0f, 1.0f);
    EXPECT_TRUE(form->Playback.ImgPlayDone.Visible());
    EXPECT_TRUE(form->Playback.ImgPlaySource.Enabled());
    EXPECT_TRUE(boxes.empty());

    // A kept file that has gone: message 10 and the pictures stay idle.
    fs::remove(Done() / "[M#1]song.wav");
    form->ImgPlayDone_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, kMessage10);
    EXPECT_TRUE(form->Playback.ImgPlayDone.Visible());
    EXPECT_FALSE(form->Playback.ImgStopDone.Visible());
}

}  // namespace
