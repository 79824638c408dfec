// The sound device on the silent (dummy) driver: a buffer made from a WAV file reports its format
// and size, plays to its end and notifies its event once on the user-interface thread, stops
// keeping its cursor, loops, moves its cursor by whole frames, refuses volumes and pans out of
// range, drops notifications of released buffers and destroyed events, keeps the sound library's
// own error reports off the terminal, and leaves the program's answer to an interrupt or a
// termination request as it was.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/VbError.h"
#include "platform/sound/DirectSound.h"
#include "tests/platform/sound/WavFixture.h"
#include "tests/support/EventWaits.h"
#include "tests/support/QtTestApp.h"

using namespace vb::sound;

namespace {

using eventwait::RunPostedEvents;
using eventwait::WaitFor;

struct Receiver : DirectXEvent8 {
    std::vector<int32_t> ids;
    std::vector<bool> onUiThread;
    void DXCallback(int32_t eventID) override {
        ids.push_back(eventID);
        onUiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    }
};

class Sound : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }
    void SetUp() override {
        folder = wavfixture::Folder("tonewright-sound");
        device = dx.DirectSoundCreate("");
    }
    std::shared_ptr<DirectSoundSecondaryBuffer8> Make(const std::filesystem::path& p, DSBUFFERDESC& desc) {
        return device->CreateSoundBufferFromFile(p.string(), desc);
    }
    // A buffer from the file at `p` that signals event `id` when it stops.
    std::shared_ptr<DirectSoundSecondaryBuffer8> MakeSignallingAtStop(const std::filesystem::path& p, int32_t id) {
        DSBUFFERDESC desc;
        auto buffer = Make(p, desc);
        const DSBPOSITIONNOTIFY atStop{DSBPN_OFFSETSTOP, id};
        buffer->SetNotificationPositions(1, &atStop);
        return buffer;
    }
    std::filesystem::path folder;
    DirectX8 dx;
    std::shared_ptr<DirectSound8> device;
};

// The programs end when they are told to, whatever the sound system has started.
TEST_F(Sound, TheSoundSystemLeavesInterruptAndTerminationAlone) {
    for (int number : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        sigaction(number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << number;
    }
}

// Without a sound card the ALSA library reports each failed open on the terminal; the programs
// say themselves what they could not do.
TEST_F(Sound, TheSoundLibrarysErrorReportsStayOffTheTerminal) {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) GTEST_SKIP() << "no ALSA library on this machine";
    using Report = void (*)(const char*, int, const char*, int, const char*, ...);
    auto* report = static_cast<Report*>(dlsym(alsa, "snd_lib_error"));
    ASSERT_NE(report, nullptr);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    std::fflush(stderr);
    const int terminal = dup(STDERR_FILENO);
    dup2(fileno(captured), STDERR_FILENO);
    (*report)("confmisc.c", 855, "parse_card", -2, "cannot find card '%s'", "0");
    std::fflush(stderr);
    dup2(terminal, STDERR_FILENO);
    close(terminal);
    std::rewind(captured);
    std::string text;
    for (int c; (c = std::fgetc(captured)) != EOF;) text += static_cast<char>(c);
    std::fclose(captured);
    dlclose(alsa);
    EXPECT_EQ(text, "");
}

TEST_F(Sound, BufferFromFileReportsFormatAndSize) {
    struct Case {
        int channels, rate, bits, frames;
    };
    for (const Case c : {Case{1, 22050, 16, 441}, Case{2, 44100, 16, 300}, Case{1, 8000, 8, 160}, Case{2, 11025, 8, 99}}) {
        const auto p = folder / "format.wav";
        std::vector<int> samples(static_cast<size_t>(c.frames * c.channels), c.bits == 8 ? 128 : 0);
        wavfixture::WriteWav(p, c.channels, c.rate, c.bits, samples);
        DSBUFFERDESC desc;
        auto buffer = Make(p, desc);
        EXPECT_EQ(desc.lBufferBytes, c.frames * c.channels * c.bits / 8);
        EXPECT_EQ(desc.fxFormat.nChannels, c.channels);
        EXPECT_EQ(desc.fxFormat.lSamplesPerSec, c.rate);
        EXPECT_EQ(desc.fxFormat.nBitsPerSample, c.bits);
        EXPECT_EQ(desc.fxFormat.nBlockAlign, c.channels * c.bits / 8);
        EXPECT_EQ(buffer->SizeInBytes(), desc.lBufferBytes);
        EXPECT_EQ(buffer->GetStatus(), 0);
    }
}

TEST_F(Sound, PlaysToTheEndAndNotifiesOnceOnTheUiThread) {
    const auto p = folder / "short.wav";
    wavfixture::WriteWav(p, 1, 22050, 16, wavfixture::Sine(882, 1, 22050));  // 40 ms
    Receiver owner;
    const int32_t id = dx.CreateEvent(owner);
    auto buffer = MakeSignallingAtStop(p, id);
    buffer->Play(0);
    EXPECT_EQ(buffer->GetStatus(), DSBSTATUS_PLAYING);
    ASSERT_TRUE(WaitFor([&] { return !owner.ids.empty(); }));
    ASSERT_TRUE(RunPostedEvents());
    EXPECT_EQ(owner.ids, std::vector<int32_t>{id});
    EXPECT_EQ(owner.onUiThread, std::vector<bool>{true});
    EXPECT_EQ(buffer->GetStatus(), 0);
    DSCURSORS cursors;
    buffer->GetCurrentPosition(cursors);
    EXPECT_EQ(cursors.lPlay, 0);  // a play that ran out leaves the cursor at the start
    dx.DestroyEvent(id);
}

TEST_F(Sound, StopKeepsTheCursorAndNotifies) {
    const auto p = folder / "long.wav";
    wavfixture::WriteWav(p, 2, 22050, 16, wavfixture::Sine(22050, 2, 22050));  // 1 s
    Receiver owner;
    const int32_t id = dx.CreateEvent(owner);
    auto buffer = MakeSignallingAtStop(p, id);
    buffer->Play(0);
    DSCURSORS cursors;
    ASSERT_TRUE(WaitFor([&] {
        buffer->GetCurrentPosition(cursors);
        return cursors.lPlay > 0;
    }));
    buffer->Stop();
    buffer->GetCurrentPosition(cursors);
    const int32_t stoppedAt = cursors.lPlay;
    EXPECT_GT(stoppedAt, 0);
    EXPECT_EQ(stoppedAt % 4, 0);
    EXPECT_EQ(buffer->GetStatus(), 0);
    ASSERT_TRUE(RunPostedEvents());
    buffer->GetCurrentPosition(cursors);
    EXPECT_EQ(cursors.lPlay, stoppedAt);
    EXPECT_EQ(owner.ids, std::vector<int32_t>{id});
    buffer->Stop();  // already stopped: no second notification
    ASSERT_TRUE(RunPostedEvents());
    EXPECT_EQ(owner.ids.size(), 1u);
    // Playing again goes on from the cursor.
    buffer->Play(DSBPLAY_LOOPING);
    EXPECT_EQ(buffer->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    buffer->GetCurrentPosition(cursors);
    EXPECT_GE(cursors.lPlay, stoppedAt);
    buffer->Stop();
    dx.DestroyEvent(id);
}

TEST_F(Sound, CursorMovesByWholeFramesInsideTheBuffer) {
    const auto p = folder / "stereo.wav";
    wavfixture::WriteWav(p, 2, 22050, 16, wavfixture::Sine(100, 2, 22050));
    DSBUFFERDESC desc;
    auto buffer = Make(p, desc);
    DSCURSORS cursors;
    for (const auto& [set, expected] : {std::pair{7, 4}, std::pair{0, 0}, std::pair{399, 396}, std::pair{8, 8}}) {
        buffer->SetCurrentPosition(set);
        buffer->GetCurrentPosition(cursors);
        EXPECT_EQ(cursors.lPlay, expected) << set;
    }
    for (const int bad : {-1, 400, 100000}) {
        try {
            buffer->SetCurrentPosition(bad);
            ADD_FAILURE() << bad;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.Number, 5);
        }
    }
}

TEST_F(Sound, VolumeAndPanRanges) {
    const auto p = folder / "range.wav";
    wavfixture::WriteWav(p, 1, 22050, 16, wavfixture::Sine(100, 1, 22050));
    DSBUFFERDESC desc;
    auto buffer = Make(p, desc);
    for (const int v : {-10000, -600, 0}) EXPECT_NO_THROW(buffer->SetVolume(v));
    for (const int v : {-10001, 1}) EXPECT_THROW(buffer->SetVolume(v), vb::VbError);
    for (const int v : {-10000, 0, 10000}) EXPECT_NO_THROW(buffer->SetPan(v));
    for (const int v : {-10001, 10001}) EXPECT_THROW(buffer->SetPan(v), vb::VbError);
}

TEST_F(Sound, UnusableFilesAreRefused) {
    EXPECT_THROW(
        {
            DSBUFFERDESC desc;
            Make(folder / "missing.wav", desc);
        },
        vb::VbError);
    const auto rate0 = folder / "rate0.wav";
    wavfixture::WriteWav(rate0, 1, 22050, 16, wavfixture::Sine(100, 1, 22050), 0);
    const auto text = folder / "text.wav";
    std::ofstream(text) << "not a sound";
    for (const auto& p : {rate0, text}) {
        DSBUFFERDESC desc;
        EXPECT_THROW(Make(p, desc), vb::VbError) << p;
        EXPECT_EQ(desc.lBufferBytes, 0);
    }
}

TEST_F(Sound, ReleasedBuffersAndDestroyedEventsNotifyNobody) {
    const auto p = folder / "quiet.wav";
    wavfixture::WriteWav(p, 1, 22050, 16, wavfixture::Sine(22050, 1, 22050));
    Receiver owner;
    const int32_t id = dx.CreateEvent(owner);
    const int32_t other = dx.CreateEvent(owner);
    EXPECT_NE(id, 0);
    EXPECT_NE(other, id);
    {
        auto buffer = MakeSignallingAtStop(p, id);
        buffer->Play(0);
    }  // released while playing: silenced without a notification
    ASSERT_TRUE(RunPostedEvents());
    EXPECT_TRUE(owner.ids.empty());

    auto buffer = MakeSignallingAtStop(p, id);
    buffer->Play(0);
    buffer->Stop();
    dx.DestroyEvent(id);  // before the notification is delivered
    ASSERT_TRUE(RunPostedEvents());
    EXPECT_TRUE(owner.ids.empty());
    dx.DestroyEvent(other);
}

}  // namespace
