// The playing-waveform view: the rows and columns of the traces read back from the picture's
// surface for known signals (mono, stereo, 8-bit, a file shorter than a window), erasing of the
// previous traces, the position units, the first tick after a start, closing at the end of the
// sound with the owner's end-of-play event, and files that cannot be played.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/forms/Controls.h"
#include "platform/forms/Timer.h"
#include "platform/shell/Shell.h"
#include "tests/platform/sound/WavFixture.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/view/ViewTestSupport.h"
#include "view/CWavePlayback.h"
#include "view/ClsGrafPlay.h"

using namespace view;
using viewtest::WaitFor;

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kCyan = 0xFF80FFFF;

// The editor's arrangement: a form in twips with PicGraph and Timer4 (60 ms, off).
class ViewForm : public viewtest::PlayingForm {
public:
    ViewForm(int widthPx, int heightPx) : PicGraph(*this), Timer4(60, false) {
        PicGraph.Move(0, 0, widthPx * 15.0, heightPx * 15.0);
        Timer4.OnTimer = [this] { Graf.ShowWave(); };
    }
    vb::PictureBox PicGraph;
    vb::Timer Timer4;
    CWavePlayback Player;
    ClsGrafPlay Graf;
    void SetUp(const std::string& file) { Graf.SetUp(Timer4, Player, *this, PicGraph, file, 0.05, 0); }
    QRgb Pixel(int x, int y) const { return PicGraph.Surface().pixel(x, y); }
    int Count(QRgb colour) const {
        const QImage& s = PicGraph.Surface();
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) == colour;
        return n;
    }
};

class View : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestFolder();
        TestApp();
        vb::SetSleepScale(0.01);
    }
    void SetUp() override { folder = wavfixture::Folder("tonewright-view"); }
    std::string File(const std::string& name) const { return (folder / name).string(); }
    std::filesystem::path folder;
};

TEST_F(View, MonoTraceRowsAndColumns) {
    // 22050 Hz in 300 pixels: a window of 1102 frames, one point per frame. Frames 0-99 at the
    // top value, 100-199 at the bottom value, the rest silent.
    std::vector<int> s(4410, 0);
    for (int i = 0; i < 100; ++i) s[static_cast<size_t>(i)] = 32767;
    for (int i = 100; i < 200; ++i) s[static_cast<size_t>(i)] = -32768;
    wavfixture::WriteWav(File("mono.wav"), 1, 22050, 16, s);
    ViewForm form(300, 101);  // K = nearest(101 / 2) = 50
    form.Load();
    form.SetUp(File("mono.wav"));
    EXPECT_EQ(form.Graf.FileName(), File("mono.wav"));
    EXPECT_DOUBLE_EQ(form.Graf.MediaTimeLength(), 0.2);
    EXPECT_EQ(form.PicGraph.ScaleMode(), vb::vbPixels);
    form.Graf.ShowWindowWave(1);
    // x of frame j is nearest(300 j / 1101).
    EXPECT_EQ(form.Pixel(14, 0), kGreen);     // frame 50: 32767 -> row 0
    EXPECT_EQ(form.Pixel(14, 50), kBlack);
    EXPECT_EQ(form.Pixel(41, 100), kGreen);   // frame 150: -32768 -> row 2K
    EXPECT_EQ(form.Pixel(41, 0), kBlack);
    EXPECT_EQ(form.Pixel(163, 50), kGreen);   // frame 600: 0 -> row K
    EXPECT_EQ(form.Pixel(299, 50), kGreen);   // the window reaches the right edge
    EXPECT_EQ(form.Pixel(163, 49), kBlack);
    EXPECT_EQ(form.Count(kRed), 0);

    // The next window erases the previous traces by drawing them again in the back colour.
    form.Graf.ShowWindowWave(1103);
    EXPECT_EQ(form.Pixel(14, 0), kBlack);
    EXPECT_EQ(form.Pixel(41, 100), kBlack);
    EXPECT_EQ(form.Pixel(14, 50), kGreen);
    EXPECT_EQ(form.Count(kGreen), 300);  // one flat line
}

TEST_F(View, StereoTracesAndSeparator) {
    // First sample of each frame +16384 (lower, red trace), second -16384 (upper, green trace).
    std::vector<int> s;
    for (int i = 0; i < 2205; ++i) {
        s.push_back(16384);
        s.push_back(-16384);
    }
    wavfixture::WriteWav(File("stereo.wav"), 2, 22050, 16, s);
    ViewForm form(200, 210);  // K = nearest(210 / 4.2) = 50
    form.Load();
    form.SetUp(File("stereo.wav"));
    form.Graf.ShowWindowWave(1);
    EXPECT_EQ(form.Pixel(100, 75), kGreen);   // 50 + 16384 x 50 / 32768
    EXPECT_EQ(form.Pixel(100, 135), kRed);    // 160 - 25
    EXPECT_EQ(form.Pixel(100, 105), kCyan);   // the separator at half the height
    EXPECT_EQ(form.Pixel(199, 75), kGreen);   // both traces end at the same last x
    EXPECT_EQ(form.Pixel(199, 135), kRed);
}

TEST_F(View, EightBitStereoLowerTraceCentre) {
    std::vector<int> s;
    for (int i = 0; i < 2205; ++i) {
        s.push_back(128);  // silent first channel
        s.push_back(192);  // second channel at +64
    }
    wavfixture::WriteWav(File("eight.wav"), 2, 22050, 8, s);
    ViewForm form(200, 210);
    form.Load();
    form.SetUp(File("eight.wav"));
    form.Graf.ShowWindowWave(1);
    EXPECT_EQ(form.Pixel(100, 25), kGreen);   // 50 - 64 x 50 / 128
    EXPECT_EQ(form.Pixel(100, 155), kRed);    // 3.1 K
}

TEST_F(View, AFileShorterThanAWindowCoversTheLeftPart) {
    wavfixture::WriteWav(File("tiny.wav"), 1, 22050, 16, std::vector<int>(300, 0));
    ViewForm form(300, 101);
    form.Load();
    form.SetUp(File("tiny.wav"));
    form.Graf.ShowWindowWave(1);
    // 300 frames: the last point stands at x = nearest(300 x 299 / 1101) = 81; as with any
    // polyline, the final point itself is not drawn.
    EXPECT_EQ(form.Pixel(80, 50), kGreen);
    EXPECT_EQ(form.Pixel(81, 50), kBlack);
    EXPECT_EQ(form.Count(kGreen), 81);
}

TEST_F(View, TheLastWindowIsCutAndTheNextIsFullAgain) {
    wavfixture::WriteWav(File("tail.wav"), 1, 22050, 16, std::vector<int>(2000, 0));
    ViewForm form(300, 101);
    form.Load();
    form.SetUp(File("tail.wav"));
    form.Graf.ShowWindowWave(1500);  // 501 frames remain
    EXPECT_EQ(form.Count(kGreen), 136);  // x 0 up to nearest(300 x 500 / 1101) = 136
    form.Graf.ShowWindowWave(1);
    EXPECT_EQ(form.Count(kGreen), 300);
    form.Graf.ShowWindowWave(2001);  // nothing remains: the picture is cleared
    EXPECT_EQ(form.Count(kGreen), 0);
    form.Graf.ShowWindowWave(1);  // a seek back draws a full window again
    EXPECT_EQ(form.Count(kGreen), 300);
}

TEST_F(View, PositionUnits) {
    wavfixture::WriteWav(File("units.wav"), 2, 22050, 16, std::vector<int>(4410, 0));
    ViewForm form(100, 50);
    form.Load();
    form.SetUp(File("units.wav"));
    form.Graf.TimePosition(1.0);
    EXPECT_EQ(form.Graf.Position(), 88200);
    EXPECT_EQ(form.Graf.NumberPerSample(), 22051);
    form.Graf.Position(8820);
    EXPECT_DOUBLE_EQ(form.Graf.TimePosition(), 0.1);
    EXPECT_EQ(form.Graf.NumberPerSample(), 2206);
    form.Graf.StartPlayTimePosition(0.05);
    EXPECT_EQ(form.Graf.StartPlayPosition(), 4410);
    // Seeking moves the player's cursor.
    form.Graf.PlayWave();
    form.Player.WaveStop();
    form.Graf.CreatNewPosition(0.02);
    EXPECT_EQ(form.Player.WavePosition(), 1764);
    form.Graf.ClosePlayWav();
}

TEST_F(View, TheFirstTickAfterAStartNeverCloses) {
    wavfixture::WriteWav(File("first.wav"), 1, 22050, 16, wavfixture::Sine(22050, 1, 22050));
    ViewForm form(300, 101);
    form.Load();
    form.SetUp(File("first.wav"));
    form.Graf.PlayWave();
    EXPECT_TRUE(form.Timer4.Enabled());
    form.Player.WaveStop();
    form.Player.WavePosition(0);
    form.Graf.ShowWave();  // cursor 0, but the first tick since the start
    EXPECT_EQ(form.Graf.FileName(), File("first.wav"));
    form.Graf.ShowWave();  // cursor still 0 after an earlier tick: the sound has run out
    EXPECT_EQ(form.Graf.FileName(), "");
    EXPECT_FALSE(form.Timer4.Enabled());
    EXPECT_EQ(form.Count(kGreen), 0);
}

TEST_F(View, PlaysToTheEndFollowingTheCursorAndCloses) {
    wavfixture::WriteWav(File("play.wav"), 1, 22050, 16, wavfixture::Sine(6615, 1, 22050));  // 0.3 s
    ViewForm form(300, 101);
    form.Load();
    form.SetUp(File("play.wav"));
    form.Graf.PlayWave();
    bool drawn = false;
    ASSERT_TRUE(WaitFor([&] {
        drawn = drawn || form.Count(kGreen) > 0;
        return form.Graf.FileName().empty();
    }));
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(form.Timer4.Enabled());
    EXPECT_EQ(form.Count(kGreen), 0);  // closing clears the picture
    ASSERT_TRUE(WaitFor([&] { return !form.events.empty(); }));
    ASSERT_TRUE(viewtest::RunPostedEvents());
    EXPECT_EQ(form.events, std::vector<int32_t>{form.Player.WaveEvent()});
}

TEST_F(View, FilesThatCannotBePlayedLeaveTheViewIdle) {
    wavfixture::WriteWav(File("rate0.wav"), 1, 22050, 16, std::vector<int>(2000, 0), 0);
    std::ofstream(File("text.wav")) << "not a sound at all";
    for (const std::string name : {"missing.wav", "rate0.wav", "text.wav"}) {
        RecordingMsgBox box;
        ViewForm form(300, 101);
        form.Load();
        form.SetUp(File(name));
        ASSERT_GE(box.Count(), 1u) << name;
        EXPECT_EQ(box.Prompts().back(), "The file \"" + File(name) +
                                            "\" cannot be played: it is missing, cannot be read or is not a PCM WAV file.");
        EXPECT_EQ(form.Graf.FileName(), "") << name;
        EXPECT_DOUBLE_EQ(form.Graf.MediaTimeLength(), 0);
        form.Graf.PlayWave();  // idle: nothing plays, the timer stays off
        form.Graf.ShowWave();
        EXPECT_FALSE(form.Timer4.Enabled());
        form.Graf.ClosePlayWav();
    }
}

}  // namespace
