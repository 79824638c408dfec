// The player: a file plays to its end and the owner window receives the player's WaveEvent once;
// stop keeps the cursor; volume and balance ranges; one buffer for the whole program; the probe
// and reload rules of wavefile, WavePlay and Destroy.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/VbError.h"
#include "tests/platform/sound/WavFixture.h"
#include "tests/support/QtTestApp.h"
#include "tests/view/ViewTestSupport.h"
#include "view/CWavePlayback.h"

using namespace view;
using viewtest::PlayingForm;
using viewtest::RunPostedEvents;
using viewtest::WaitFor;

namespace {

int ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.Number;
    }
    return 0;
}

class Playback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestFolder();
        TestApp();
    }
    void SetUp() override {
        folder = wavfixture::Folder("tonewright-playback");
        shortFile = (folder / "short.wav").string();
        longFile = (folder / "long.wav").string();
        wavfixture::WriteWav(shortFile, 1, 22050, 16, wavfixture::Sine(882, 1, 22050));    // 40 ms
        wavfixture::WriteWav(longFile, 2, 22050, 16, wavfixture::Sine(22050, 2, 22050));  // 1 s
        form.Load();
    }
    std::filesystem::path folder;
    std::string shortFile, longFile;
    PlayingForm form;
};

TEST_F(Playback, PlaysToTheEndAndTheOwnerGetsTheWaveEventOnce) {
    CWavePlayback player;
    player.WaveInitialize(form);
    EXPECT_NE(player.WaveEvent(), 0);
    player.wavefile(shortFile);
    EXPECT_EQ(player.WaveSize(), 882 * 2);
    EXPECT_EQ(player.WaveFormat().nChannels, 1);
    EXPECT_EQ(player.WaveFormat().lSamplesPerSec, 22050);
    player.WavePlay();
    EXPECT_EQ(player.WaveStatus(), vb::sound::DSBSTATUS_PLAYING);
    ASSERT_TRUE(WaitFor([&] { return !form.events.empty(); }));
    ASSERT_TRUE(RunPostedEvents());
    EXPECT_EQ(form.events, std::vector<int32_t>{player.WaveEvent()});
    EXPECT_EQ(player.WavePosition(), 0);
    EXPECT_EQ(player.WaveStatus(), 0);
}

TEST_F(Playback, StopKeepsTheCursorAndAnotherPlayGoesOnFromIt) {
    CWavePlayback player;
    player.WaveInitialize(form);
    player.wavefile(longFile);
    player.WavePlay();
    ASSERT_TRUE(WaitFor([&] { return player.WavePosition() > 0; }));
    player.WaveStop();
    const int32_t stoppedAt = player.WavePosition();
    ASSERT_TRUE(WaitFor([&] { return !form.events.empty(); }));
    ASSERT_TRUE(RunPostedEvents());
    EXPECT_EQ(player.WavePosition(), stoppedAt);
    EXPECT_EQ(form.events, std::vector<int32_t>{player.WaveEvent()});
    // A second play restarts the same buffer from its cursor (no reload from the start).
    player.WavePlay();
    EXPECT_GE(player.WavePosition(), stoppedAt);
    player.WaveStop();
}

TEST_F(Playback, VolumeAndBalanceRanges) {
    CWavePlayback player;
    struct Case {
        int32_t value;
        int error;
    };
    for (const Case c : {Case{-10000, 0}, Case{0, 0}, Case{-2500, 0}, Case{1, 5}, Case{-10001, 5}}) {
        const int32_t before = player.WaveVolume();
        EXPECT_EQ(ErrorNumber([&] { player.WaveVolume(c.value); }), c.error) << c.value;
        EXPECT_EQ(player.WaveVolume(), c.error ? before : c.value);
    }
    for (const Case c : {Case{-10000, 0}, Case{10000, 0}, Case{0, 0}, Case{10001, 5}, Case{-10001, 5}}) {
        const int32_t before = player.WaveBalance();
        EXPECT_EQ(ErrorNumber([&] { player.WaveBalance(c.value); }), c.error) << c.value;
        EXPECT_EQ(player.WaveBalance(), c.error ? before : c.value);
    }
    // With a buffer the values go to it at once.
    player.WaveInitialize(form);
    player.wavefile(shortFile);
    player.WavePlay();
    EXPECT_NO_THROW(player.WaveVolume(-600));
    EXPECT_NO_THROW(player.WaveBalance(-5000));
    player.WaveStop();
}

TEST_F(Playback, ProbeAndReloadRules) {
    CWavePlayback player;
    player.WavePlay();  // no file: nothing happens
    EXPECT_EQ(ErrorNumber([&] { player.WaveStatus(); }), 91);
    EXPECT_EQ(player.WavePosition(), 0);
    EXPECT_EQ(ErrorNumber([&] { player.WavePosition(0); }), 91);

    player.WaveInitialize(form);
    EXPECT_EQ(ErrorNumber([&] { player.wavefile((folder / "missing.wav").string()); }), 53);
    player.wavefile(shortFile);
    // The same name in other letters is not probed (that name does not exist on this disk).
    std::string upper = shortFile;
    upper.replace(upper.size() - 9, 9, "SHORT.WAV");
    EXPECT_NO_THROW(player.wavefile(upper));
    EXPECT_EQ(player.wavefile(), shortFile);

    // Destroy keeps the file name; with the file deleted the player has nothing to play.
    player.WavePlay();
    std::filesystem::remove(shortFile);
    player.Destroy();
    EXPECT_EQ(player.WaveEvent(), 0);
    EXPECT_EQ(player.WaveSize(), 0);
    EXPECT_EQ(player.wavefile(), shortFile);
    EXPECT_NO_THROW(player.WavePlay());
    EXPECT_EQ(ErrorNumber([&] { player.WaveStatus(); }), 91);
}

TEST_F(Playback, ANewPlaySilencesTheOtherPlayer) {
    PlayingForm dialog;
    dialog.Load();
    CWavePlayback editorPlayer, dialogPlayer;
    editorPlayer.WaveInitialize(form);
    dialogPlayer.WaveInitialize(dialog);
    EXPECT_NE(editorPlayer.WaveEvent(), dialogPlayer.WaveEvent());
    editorPlayer.wavefile(longFile);
    dialogPlayer.wavefile(shortFile);
    editorPlayer.WavePlay();
    ASSERT_TRUE(WaitFor([&] { return editorPlayer.WavePosition() > 0; }));
    dialogPlayer.WavePlay();  // releases the editor's buffer
    ASSERT_TRUE(WaitFor([&] { return !dialog.events.empty(); }));
    ASSERT_TRUE(RunPostedEvents());
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(dialog.events, std::vector<int32_t>{dialogPlayer.WaveEvent()});
    // Both players act on the one buffer: the editor's status is the dialog's buffer's.
    EXPECT_EQ(editorPlayer.WaveStatus(), 0);
    dialog.Unload();
}

TEST_F(Playback, TheOwnerMustReceiveEvents) {
    vb::Form plain;
    CWavePlayback player;
    EXPECT_EQ(ErrorNumber([&] { player.WaveInitialize(plain); }), 13);
}

}  // namespace
