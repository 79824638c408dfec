// The amplitude-fix dialog through the real editor window, headless: the repair with its
// progress, the warning when the repair could not rebuild everything, playing source and result,
// replacing the segment (and the next pitch change using it), cancel during the repair (with a
// second opening refused while the first repair is still on its way out), and a result that
// could not be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/WavHeader.h"
#include "editor/FrmRemoveOverFilter.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/ProcessState.h"
#include "voice/ModOverPolynom.h"

using namespace edtest;

namespace {

constexpr const char* kLowQuality =
    "The quality of the new filtered file may be low due to bad quality of the segment file.";

class AmplitudeFix : public EditorWindow {
  protected:
    void TearDown() override {
        vb::SetDoEventsHandler({});
        RemoveOverStop = 0;
        EditorWindow::TearDown();
    }

    // Imports a 22050-Hz mono file of `seconds` whose samples come from `f(i)`.
    void ImportSamples(const std::string& name, double seconds, double (*f)(int)) {
        const auto n = static_cast<int32_t>(seconds * 22050);
        wavbytes::ByteBuilder b;
        b.Raw(wavbytes::Header44(1, 1, 22050, 16, n * 2));
        for (int32_t i = 0; i < n; ++i) b.I16(static_cast<int16_t>(std::lrint(std::clamp(f(i), -1.0, 0.99997) * 32767)));
        wavbytes::WriteBytes(sources / name, b.bytes());
        Import(sources / name);
        ASSERT_EQ(form->Rows.LblOriginalFileName.Caption() + ".wav", name);
    }

    editor::FrmRemoveOverFilter& Dialog() const { return *form->AmplitudeFix(); }
    fs::path Segments() const { return job / "segments"; }
};

double Quiet(int i) { return 0.4 * std::sin(2 * M_PI * 440.0 * i / 22050); }
// A square wave: long stretches beyond the threshold that no repair can rebuild.
double Square(int i) { return (i / 100) % 2 ? 0.95 : -0.95; }

TEST_F(AmplitudeFix, RepairsWithProgressAndOffersTheResult) {
    ImportSamples("song.wav", 2.5, Quiet);
    std::vector<std::pair<int, int>> progress;  // (Value, Max) of the dialog's bar at each event run
    bool editorDisabled = false, barShown = false;
    {
        const testsupport::Replaced<vb::DoEventsHandler> watching(vb::SetDoEventsHandler, [&] {
            if (!form->AmplitudeFix()) return;
            editor::FrmRemoveOverFilter& d = Dialog();
            progress.emplace_back(d.FillBarPicH1.Value(), d.FillBarPicH1.Max());
            editorDisabled = editorDisabled || !form->Enabled();
            barShown = barShown || d.FillBarPicH1.Visible();
        });
        form->OpenAmplitudeFix();
    }

    ASSERT_NE(form->AmplitudeFix(), nullptr);
    editor::FrmRemoveOverFilter& d = Dialog();
    EXPECT_EQ(d.FileN, (Segments() / "song.wav").string());
    EXPECT_EQ(d.FilteredFile(), (Segments() / "songtmp.wav").string());
    EXPECT_TRUE(fs::exists(Segments() / "songtmp.wav"));
    EXPECT_TRUE(editorDisabled);
    EXPECT_TRUE(barShown);
    // Value 0 of Max 4 (two whole seconds), a step per second, the rest, and Max at the end.
    const std::vector<std::pair<int, int>> last(progress.end() - 4, progress.end());
    EXPECT_EQ(last, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_TRUE(boxes.empty());
    // Ready: the bar gives way to the four buttons; the editor stays disabled while it is open.
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(d.FillBarPicH1.Visible());
    for (vb::CommandButton* b : {&d.CmdPlayDone, &d.CmdPlaySR, &d.CmdReplace, &d.CmdStop, &d.CmdCancel})
        EXPECT_TRUE(b->Visible());
    EXPECT_FALSE(form->Enabled());
    EXPECT_EQ(d.Left(), form->Left());
    EXPECT_NEAR(d.Top(), form->Top() + 1720, 15);  // within a pixel

    // Play the source, then the result: the second replaces the first; the end of play enables
    // both play buttons.
    d.CmdPlaySR_Click();
    EXPECT_EQ(d.View()->FileName(), (Segments() / "song.wav").string());
    d.CmdPlayDone_Click();
    EXPECT_EQ(d.View()->FileName(), (Segments() / "songtmp.wav").string());
    EXPECT_TRUE(d.Timer4.Enabled());
    d.CmdPlayDone.SetEnabled(false);
    d.CmdPlaySR.SetEnabled(false);
    d.DXCallback(d.Player()->WaveEvent() + 1000);
    EXPECT_FALSE(d.CmdPlayDone.Enabled());
    d.DXCallback(d.Player()->WaveEvent());
    EXPECT_TRUE(d.CmdPlayDone.Enabled());
    EXPECT_TRUE(d.CmdPlaySR.Enabled());
    d.CmdStop_Click();
    EXPECT_EQ(d.View()->FileName(), "");

    // Cancel after the repair: the dialog goes, the editor comes back, the result goes too.
    d.CmdCancel_Click();
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(form->Enabled());
    EXPECT_FALSE(fs::exists(Segments() / "songtmp.wav"));
}

TEST_F(AmplitudeFix, LowQualityIsWarnedBeforeTheButtonsAppear) {
    ImportSamples("square.wav", 1.2, Square);
    bool buttonsShownAtWarning = true;
    vb::SetModalFormHook([&](vb::Form& f) {
        auto& box = static_cast<dialogs::frmMessgBox&>(f);
        boxes.push_back({box.LabelHeader.Caption(), box.Label1.Caption(), {}, box.Check1.Visible()});
        for (int i = 0; i <= 2; ++i)
            if (box.Button(i).Visible()) boxes.back().Buttons.push_back(box.Button(i).Caption());
        buttonsShownAtWarning = Dialog().CmdReplace.Visible();
        box.Button_Click(0);
    });
    form->OpenAmplitudeFix();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Header, "ATTENTION!");
    EXPECT_EQ(boxes[0].Text, kLowQuality);
    EXPECT_EQ(boxes[0].Buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(boxes[0].TickBox);
    EXPECT_FALSE(buttonsShownAtWarning);
    EXPECT_TRUE(Dialog().CmdReplace.Visible());  // the file is offered all the same
}

TEST_F(AmplitudeFix, ReplaceMakesTheResultTheSegmentOfTheNextPitchChange) {
    ImportSamples("song.wav", 0.5, Quiet);
    form->OpenAmplitudeFix();
    editor::FrmRemoveOverFilter& d = Dialog();

    boxAnswers = {0};  // "Undo": nothing changes, the dialog stays
    d.CmdReplace_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              "You are about to replace the source segment with the new filtered segment, this will clear the "
              "current job's files and settings, this action will not effect the file folder's origin.");
    EXPECT_EQ(boxes[0].Buttons, (std::vector<std::string>{"Undo", "Ok"}));
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");
    EXPECT_TRUE(d.Visible());

    boxAnswers = {1};  // "Ok"
    d.CmdReplace_Click();
    EXPECT_EQ(form->Rows.LblOriginalFileName.Caption(), "songtmp");
    EXPECT_FALSE(fs::exists(Segments() / "song.wav"));
    EXPECT_FALSE(d.Visible());
    EXPECT_TRUE(form->Enabled());

    form->cmdTonP_Click();
    ASSERT_TRUE(form->ProcessSegment(true, false, false, false));
    EXPECT_EQ(form->Talmor().InFileName(), (Segments() / "songtmp.wav").string());
    EXPECT_TRUE(fs::exists(job / "donefiles" / "songtmp.wav"));
    EXPECT_EQ(audio::wavread((job / "donefiles" / "songtmp.wav").string()).Frames, 11000);
}

// Cancel while the repair runs: the dialog hides and the editor is usable at once; the repair
// stops after the next second and writes nothing. An opening meanwhile is refused, so the dialog
// whose load is still running is not destroyed under it.
TEST_F(AmplitudeFix, CancelDuringTheRepair) {
    ImportSamples("song.wav", 4.2, Quiet);
    editor::FrmRemoveOverFilter* first = nullptr;
    bool cancelled = false, reopenRefused = false, enabledAtOnce = false;
    {
        const testsupport::Replaced<vb::DoEventsHandler> cancelling(vb::SetDoEventsHandler, [&] {
            if (!form->AmplitudeFix() || form->AmplitudeFix()->FillBarPicH1.Value() != 1) return;
            if (!cancelled) {
                cancelled = true;
                first = form->AmplitudeFix();
                first->CmdCancel_Click();
                enabledAtOnce = form->Enabled() && !first->Visible();
                form->OpenAmplitudeFix();
                reopenRefused = form->AmplitudeFix() == first;
            }
        });
        form->OpenAmplitudeFix();
    }
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(enabledAtOnce);
    EXPECT_TRUE(reopenRefused);
    EXPECT_EQ(form->AmplitudeFix(), first);
    EXPECT_EQ(Dialog().FilteredFile(), "");
    EXPECT_EQ(Dialog().FillBarPicH1.Value(), 1);  // the next second was the last one worked on
    EXPECT_FALSE(fs::exists(Segments() / "songtmp.wav"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(form->Enabled());
    EXPECT_FALSE(Dialog().Visible());

    // Once it has returned, a new opening replaces the old dialog.
    form->OpenAmplitudeFix();
    EXPECT_NE(form->AmplitudeFix(), nullptr);
    EXPECT_EQ(Dialog().FilteredFile(), (Segments() / "songtmp.wav").string());
}

// The result's name may not be written: one message, no quality warning, no offer to play or
// replace, and the editor given back.
TEST_F(AmplitudeFix, ResultNotWritten) {
    ImportSamples("song.wav", 0.5, Quiet);
    fs::create_directories(Segments() / "songtmp.wav");
    std::vector<std::string> prompts;
    vb::MsgBoxCapture capture([&](const vb::MsgBoxRequest& r) {
        prompts.push_back(r.Prompt);
        return vb::vbOK;
    });
    form->OpenAmplitudeFix();
    // Named by the job folder's own path, not by the folder the window holds open.
    EXPECT_EQ(prompts, std::vector<std::string>{"Cannot write " + (shownJob / "segments" / "songtmp.wav").string() +
                                                ": it is a folder."});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Dialog().FilteredFile(), "");
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_FALSE(Dialog().CmdReplace.Visible());
    EXPECT_TRUE(form->Enabled());
}

// A heavily clipped source whose result cannot be written once the repair has run (its name taken
// by a folder meanwhile): the failure is the one box; a result that is not there has no quality
// to warn of.
TEST_F(AmplitudeFix, LowQualityResultNotWrittenShowsOnlyTheFailure) {
    ImportSamples("square.wav", 1.2, Square);
    const fs::path result = Segments() / "squaretmp.wav";
    std::vector<std::string> prompts;
    vb::MsgBoxCapture capture([&](const vb::MsgBoxRequest& r) {
        prompts.push_back(r.Prompt);
        return vb::vbOK;
    });
    {
        const testsupport::Replaced<vb::DoEventsHandler> takingTheName(vb::SetDoEventsHandler, [&] {
            if (form->AmplitudeFix() && Dialog().FillBarPicH1.Value() == 1) fs::create_directories(result);
        });
        form->OpenAmplitudeFix();
    }
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].ends_with("Cannot write " + (shownJob / "segments" / "squaretmp.wav").string() +
                                     ": it is a folder."))
        << prompts[0];
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Dialog().FilteredFile(), "");
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_TRUE(form->Enabled());
}

TEST_F(AmplitudeFix, NothingWithoutASegment) {
    form->OpenAmplitudeFix();
    EXPECT_EQ(form->AmplitudeFix(), nullptr);
    EXPECT_TRUE(form->Enabled());
}

}  // namespace
