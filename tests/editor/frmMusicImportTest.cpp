// The editor window's segment import, headless: good and bad files with the exact label texts and
// messages, the same file twice, a different file of the same name, the open dialog with its
// folder question, the drops, and the replacement of the segment.
#include <gtest/gtest.h>

#include "platform/runtime/VbError.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/BadWavInputs.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"

using namespace edtest;

namespace {

// Gives the import tests a suite name of their own; the job folder, the sources folder, the
// recorded boxes and dialogs and their queued answers come from EditorWindow.
class SegmentImport : public EditorWindow {};

// Runs three good files through one window, so each import has to overwrite the labels that the
// one before it left, while the copies pile up in the segments folder.
TEST_F(SegmentImport, GoodFilesFillTheLabelsAndResetThePitchEditor) {
    struct Case {
        const char* file;
        std::int16_t channels;
        std::int32_t rate;
        std::int16_t bits;
        std::int32_t bytes;
        // The row is 36 spaces, the length, the bits, the data size in units of 1024 bytes and M
        // or S. For stereo16.wav 176400 bytes at 22050 * 2 channels * 2 bytes make 2 seconds, and
        // 176400 / 1024 is 172.3. For short16.wav 2048 bytes are a fraction of a second, shown as
        // 00:00:00, and exactly 2, shown without a decimal.
        std::string row;
    };
    const Case cases[] = {
        {"mono8.wav", 1, 22050, 8, 44100, std::string(36, ' ') + "00:00:02  8   43.1   M"},
        {"stereo16.wav", 2, 22050, 16, 176400, std::string(36, ' ') + "00:00:02  16   172.3   S"},
        {"short16.wav", 1, 44100, 16, 2048, std::string(36, ' ') + "00:00:00  16   2   M"},
    };
    for (const Case& c : cases) {
        WriteWav(sources / c.file, 1, c.channels, c.rate, c.bits, c.bytes);
        // A change is planted before each import; without it the zero expected below would also
        // hold for an import that never touched the field.
        form->ToneSteps = 3;
        Import(sources / c.file);
        EXPECT_TRUE(boxes.empty()) << c.file;
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).size() - 4);
        EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), stem);
        EXPECT_EQ(form->Rows.LblOriginalFile.Caption(), c.row);
        // The segment is a byte for byte copy under the same file name, not a converted file.
        EXPECT_EQ(ReadAll(job / "segments" / c.file), ReadAll(sources / c.file));
        EXPECT_EQ(form->LastImportedPath, (sources / c.file).string());
        EXPECT_EQ(form->ToneSteps, 0);
        EXPECT_EQ(form->FineNum, 0);
        // After an import the fine part is 0 over 1, so the denominator is not 0.
        EXPECT_EQ(form->FineDen, 1);
        EXPECT_TRUE(form->Playback.ImgPlaySource.Enabled());
        EXPECT_TRUE(form->Label2(4).Visible());
        // No change yet: play, undo, reset and apply wait; source-or-kept choice off without a keep.
        for (int i : {1, 2, 3, 4, 5}) EXPECT_FALSE(form->Bar.ImgFunctionUp(i).Enabled()) << i;
        for (int i = 6; i <= 15; ++i) EXPECT_TRUE(form->Bar.ImgFunctionUp(i).Enabled()) << i;
        EXPECT_TRUE(form->Bar.cmdTonP.Enabled());
        EXPECT_FALSE(form->Bar.cmdSegmentP.Enabled());  // no page shown
    }
    // An import of another name leaves the earlier copies in place; only ClearAndReplaceFile,
    // tested at the end, removes the previous segment.
    EXPECT_EQ(FilesIn(job / "segments"),
              (std::vector<std::string>{"mono8.wav", "short16.wav", "stereo16.wav"}));
}

TEST_F(SegmentImport, BadFilesGiveMessage10AndAreNotCopied) {
    WriteWav(sources / "deep.wav", 1, 1, 22050, 24, 3000);   // 24-bit PCM
    WriteWav(sources / "alaw.wav", 6, 1, 8000, 8, 3000);     // not PCM
    WriteWav(sources / "float.wav", 3, 1, 22050, 32, 3000);  // floating point
    std::ofstream(sources / "notes.wav") << "This is a text, not a sound.\n";
    WriteWav(sources / "empty.wav", 1, 1, 22050, 16, 0);
    // In a plain RIFF/WAVE file 12 bytes of file header and 8 bytes of chunk id and size make
    // these 20, so the cut comes before the first format field.
    fs::resize_file(sources / "empty.wav", 20);  // cut inside the header
    // Stands outside the loop so that it records the platform's own message boxes for all the
    // files together.
    RecordingMsgBox platformBoxes;
    // The last name, absent.wav, is never written: a missing file has to end in the same message
    // as an unreadable one.
    for (const char* file : {"deep.wav", "alaw.wav", "float.wav", "notes.wav", "empty.wav", "absent.wav"}) {
        // The record grows with every question, so it is emptied for the count of one to belong to
        // this file alone.
        boxes.clear();
        Import(sources / file);
        ASSERT_EQ(boxes.size(), 1u) << file;
        EXPECT_EQ(boxes[0].Header, "WARNING!");
        EXPECT_EQ(boxes[0].Text, kMessage10);
        EXPECT_EQ(boxes[0].Buttons, (std::vector<std::string>{"OK", "More"}));
        EXPECT_FALSE(boxes[0].TickBox);
        EXPECT_TRUE(FilesIn(job / "segments").empty()) << file;
        EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "");
        EXPECT_EQ(form->Rows.LblOriginalFile.Caption(), "");
    }
    EXPECT_EQ(platformBoxes.Count(), 0u);  // one message per failure: the window's own
}

// The import takes exactly the files whose samples the pitch change reads for what they are, and
// keeps refusing a file whose data is cut short; every refusal is message 10 alone.
TEST_F(SegmentImport, TheTableOfUnusualInputsAsThePitchChangeTakesThem) {
    RecordingMsgBox platformBoxes;
    int row = 0;
    for (const badwav::Case& c : badwav::Cases()) {
        SCOPED_TRACE(c.name);
        // A fresh name for each case keeps an earlier case's copy from satisfying the check on the
        // segments folder, and keeps the question about an existing file from appearing among the
        // counted boxes.
        const std::string name = "row" + std::to_string(++row) + ".wav";
        wavbytes::WriteBytes(sources / name, c.file);
        boxes.clear();
        Import(sources / name);
        // The table itself says which files are taken, so a case added there is tested here
        // without a change to this loop.
        EXPECT_EQ(fs::exists(job / "segments" / name), c.importAccepts);
        if (c.importAccepts) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), name.substr(0, name.size() - 4));
        } else {
            // Stops here when no box came, because the next line reads the first one.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Text, kMessage10);
        }
    }
    EXPECT_EQ(platformBoxes.Count(), 0u);
}

// Makes the import fail halfway by raising an error from the pending-events call it makes, then
// checks that the error became message 10 and left neither a label nor a copy behind.
TEST_F(SegmentImport, ARunTimeErrorInsideTheImportEndsItWithOneMessage) {
    WriteSine16(sources / "song.wav", 0.2);
    {
        // The replacement lasts until the closing brace, so the second import below runs with the
        // earlier handler again.
        const testsupport::Replaced<vb::DoEventsHandler> failing(vb::SetDoEventsHandler,
                                                                 [] { vb::Raise(vb::OutOfMemory); });
        Import(sources / "song.wav");
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, kMessage10);
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "");
    EXPECT_TRUE(FilesIn(job / "segments").empty());
    Import(sources / "song.wav");  // the window goes on working
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");
}

// Imports one path twice and answers the question both ways: Undo must leave everything as it was,
// Continue must reset the change and the labels without touching the copy.
TEST_F(SegmentImport, SameFileTwiceAsksMessage11) {
    WriteSine16(sources / "song.wav", 0.2);
    Import(sources / "song.wav");
    // The write time is taken before the second import, as equal contents could not show whether
    // the file was copied again.
    const auto copied = fs::last_write_time(job / "segments" / "song.wav");
    // A planted change and a planted caption show the difference between the answers: both survive
    // Undo, and both are gone after Continue.
    form->ToneSteps = 2;
    form->Rows.LblOriginalFile.SetCaption("changed");

    // An answer is the position of the button in the Buttons list, counted from 0.
    boxAnswers = {0};  // Undo
    Import(sources / "song.wav");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              "File " + (sources / "song.wav").string() + "already exists; do you want to replace it?");
    EXPECT_EQ(boxes[0].Buttons, (std::vector<std::string>{"Undo", "Continue", "More"}));
    EXPECT_EQ(form->ToneSteps, 2);
    EXPECT_EQ(form->Rows.LblOriginalFile.Caption(), "changed");
    EXPECT_EQ(form->Message, 0);

    boxAnswers = {1};  // Continue
    Import(sources / "song.wav");
    // The boxes are not cleared between the two answers, so the second question brings the count
    // to two.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(form->ToneSteps, 0);
    EXPECT_EQ(form->Rows.LblOriginalFile.Caption(), std::string(36, ' ') + "00:00:00  16   8.6   M");
    EXPECT_EQ(fs::last_write_time(job / "segments" / "song.wav"), copied);  // not copied again
    EXPECT_EQ(form->Message, 0);
}

// The copy is kept by file name alone, so two sources from different folders compete for one place
// in segments. The question has to come first, and only Continue may replace the copy.
TEST_F(SegmentImport, AnotherFileOfTheSameNameReplacesTheCopyAfterAsking) {
    WriteSine16(sources / "a" / "song.wav", 0.2, 440);
    // Another length and another frequency make the two files differ, so comparing the bytes tells
    // which one the copy came from.
    WriteSine16(sources / "b" / "song.wav", 0.3, 880);
    Import(sources / "a" / "song.wav");

    boxAnswers = {0};
    Import(sources / "b" / "song.wav");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              "File " + (sources / "b" / "song.wav").string() + "already exists; do you want to replace it?");
    EXPECT_EQ(ReadAll(job / "segments" / "song.wav"), ReadAll(sources / "a" / "song.wav"));
    // The remembered path has to stay with the file whose copy was kept; it moves to the second
    // source only after Continue.
    EXPECT_EQ(form->LastImportedPath, (sources / "a" / "song.wav").string());

    boxAnswers = {1};
    Import(sources / "b" / "song.wav");
    EXPECT_EQ(ReadAll(job / "segments" / "song.wav"), ReadAll(sources / "b" / "song.wav"));
    EXPECT_EQ(form->LastImportedPath, (sources / "b" / "song.wav").string());
    // 12.9 stands to the 8.6 of the 0.2 second file as 0.3 to 0.2, so the row describes the new
    // file.
    EXPECT_EQ(form->Rows.LblOriginalFile.Caption(), std::string(36, ' ') + "00:00:00  16   12.9   M");
}

// Goes through the open picture three times: with no folder and none chosen, with a folder chosen
// but no file, and with both. The dialogs are counted across all three, so each index below
// depends on the calls before it.
TEST_F(SegmentImport, OpenDialogAsksForTheFolderFirst) {
    WriteSine16(sources / "song.wav", 0.1);
    // No folder yet: message 9, then the folder chooser; choosing none ends the command.
    CancelDialog();
    form->ImageOpen_MouseUp(1, 1, 1.0f, 1.0f);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "YOU MUST FIRST SET FILE'S LOCATION BEFORE IMPORTING JOB'S FILE.");
    EXPECT_EQ(boxes[0].Buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(boxes[0].TickBox);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Kind, vb::DialogKind::Folder);
    EXPECT_EQ(dialogs[0].Title, "Segment Files Location");

    // "Msg9" ticked: no message; the folder, then the open dialog; Cancel imports nothing.
    vb::SaveSetting("Talmor", "DubbingKx", "Msg9", "1");
    // Answers are used in the order they are queued: this one goes to the folder chooser, the
    // cancel after it to the open dialog.
    AnswerDialog(sources.string());
    CancelDialog();
    form->ImageOpen_MouseUp(1, 1, 1.0f, 1.0f);
    // Still the one box of the first attempt, since the stored tick suppresses message 9.
    EXPECT_EQ(boxes.size(), 1u);
    // One folder chooser from the first attempt, then a folder chooser and an open dialog from the
    // second.
    ASSERT_EQ(dialogs.size(), 3u);
    // The chosen folder is stored with a slash at its end, and the open dialog starts in that same
    // string.
    EXPECT_EQ(form->SegmentPath, sources.string() + "/");
    EXPECT_EQ(dialogs[2].Kind, vb::DialogKind::Open);
    EXPECT_EQ(dialogs[2].Title, "Music File Import");
    EXPECT_EQ(dialogs[2].Filter, "wav files (*.wav)|*.wav");
    EXPECT_EQ(dialogs[2].InitDir, sources.string() + "/");
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "");

    // The folder is known now: straight to the open dialog, which imports the chosen file.
    AnswerDialog((sources / "song.wav").string());
    form->ImageOpen_MouseUp(1, 1, 1.0f, 1.0f);
    EXPECT_EQ(dialogs.size(), 4u);
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");
    EXPECT_EQ(form->Rows.Line1(33).BorderColor(), 0x404040u);
    EXPECT_EQ(form->Rows.Line1(23).BorderColor(), 0xE0E0E0u);
}

// Only the first entry of a drop counts: a text file in front hides the wav file behind it, and of
// two wav files the second is ignored. The form, the monitor and both labels take drops.
TEST_F(SegmentImport, DropsTakeTheFirstWavFileOnly) {
    WriteSine16(sources / "one.wav", 0.1);
    WriteSine16(sources / "two.wav", 0.1);
    WriteSine16(sources / "LOUD.WAV", 0.1);
    std::ofstream(sources / "readme.txt") << "text";

    form->Form_OLEDragDrop({});  // no file list: ignored
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "");

    form->Form_OLEDragDrop({(sources / "readme.txt").string(), (sources / "one.wav").string()});
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "");
    EXPECT_EQ(form->CommonDialog1.FileName, sources.string());  // the folder, nothing imported

    form->ImgMonitor_OLEDragDrop(1, {(sources / "two.wav").string(), (sources / "one.wav").string()});
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "two");

    // The extension is matched without regard to case, and the copy keeps the name as it was
    // written.
    form->LblOriginalFile_OLEDragDrop({(sources / "LOUD.WAV").string()});
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "LOUD");
    EXPECT_TRUE(fs::exists(job / "segments" / "LOUD.WAV"));

    form->LblOriginalFileName_OLEDragDrop({(sources / "readme.txt").string()});
    // A refused drop leaves the segment that is already loaded as it was.
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "LOUD");
    EXPECT_EQ(form->CommonDialog1.FileName, "");
    EXPECT_TRUE(boxes.empty());
}

// Replaces a segment that already has a kept result, and checks that the old copy, the kept file,
// both folders and the controls that depended on them are all gone before the new file counts as
// the segment.
TEST_F(SegmentImport, ClearAndReplaceFileDropsTheSegmentAndItsKeptResult) {
    WriteSine16(sources / "song.wav", 0.2);
    WriteSine16(sources / "songtmp.wav", 0.2, 330);
    Import(sources / "song.wav");
    // Produces the kept result that the call below has to remove; the assertion after it makes
    // sure that the file existed at all.
    form->ProcessSegment(true, false, true, false);
    ASSERT_TRUE(fs::exists(job / "donefiles" / "[M#1]song.wav"));
    // Two made-up folders, so that the empty strings expected below can only come from the
    // clearing.
    form->SegmentPath = "/somewhere/";
    form->ExportPath = "/elsewhere/";

    form->ClearAndReplaceFile((sources / "songtmp.wav").string());
    EXPECT_FALSE(fs::exists(job / "segments" / "song.wav"));
    EXPECT_FALSE(fs::exists(job / "donefiles" / "[M#1]song.wav"));
    EXPECT_TRUE(fs::exists(job / "segments" / "songtmp.wav"));
    EXPECT_EQ(form->SegmentPath, "");
    EXPECT_EQ(form->ExportPath, "");
    EXPECT_FALSE(form->KeptResultExists);
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "songtmp");
    EXPECT_EQ(form->LblDoneFileName.Caption(), "");
    EXPECT_EQ(form->LblDoneFile.Caption(), "");
    EXPECT_FALSE(form->Playback.ImgPlayDone.Enabled());
    // With the kept result gone there is nothing to play or export, so both controls go off
    // together with the two done labels.
    EXPECT_FALSE(form->Rows.ImgExport.Enabled());
    EXPECT_FALSE(form->Bar.ImgFunctionUp(1).Enabled());
    EXPECT_EQ(form->FineDen, 1);
}

}  // namespace
