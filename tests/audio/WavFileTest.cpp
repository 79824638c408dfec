// Sample ranges, display windows and the block-wise 16-bit writer, on generated files.
#include "audio/WavFile.h"

#include "audio/FileLayer.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMsgBox.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

using namespace audio;
using namespace audiotest;
namespace files = vb::files;

namespace {

class WavFileTest : public TempDirTest {
protected:
    // The framework builds a new fixture for each test, so the record of shown messages starts
    // empty every time.
    RecordingMsgBox box_;
};

// Element k holds start + k, with k counted from 1, so a sample's value tells its position.
// Ramp(500, 1000) gives 1001 to 1500 and continues Ramp(1000) without a gap.
Array<int16_t> Ramp(int32_t n, int16_t start = 0) {
    Array<int16_t> a = Array<int16_t>::Vector(1, n);
    for (int32_t k = 1; k <= n; ++k) a(k) = static_cast<int16_t>(start + k);
    return a;
}

TEST_F(WavFileTest, WriteWave16HeaderIsByteExact) {
    const std::string p = Path("out.wav");
    ASSERT_TRUE(WriteWave16(Ramp(1000), 22050, p));
    const Bytes b = Read(p);
    // 58 header bytes and 1000 samples of 2 bytes.
    ASSERT_EQ(b.size(), 2058u);
    // The header adds up as 12 bytes of RIFF, 26 of format, 12 of fact and 8 of data header. The
    // RIFF size leaves out its own first 8 bytes: 2058 - 8 = 2050. The byte rate is 22050 * 2 =
    // 44100.
    const Bytes expected = ByteBuilder()
                               .Id("RIFF").I32(2050).Id("WAVE")
                               .Id("fmt ").I32(18).I16(1).I16(1).I32(22050).I32(44100).I16(2).I16(16).I16(0)
                               .Id("fact").I32(4).I32(1000)
                               .Id("data").I32(2000)
                               .bytes();
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 58), expected);
    EXPECT_EQ(ShortAt(b, 58), 1);
    // The last sample starts at 58 + 2 * 999 = 2056.
    EXPECT_EQ(ShortAt(b, 2056), 1000);
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavFileTest, AppendUpdatesTheSizes) {
    const std::string p = Path("out.wav");
    ASSERT_TRUE(WriteWave16(Ramp(1000), 22050, p));
    ASSERT_TRUE(AppendWave16(Ramp(500, 1000), p));
    const Bytes b = Read(p);
    ASSERT_EQ(b.size(), 3058u);
    // An append has to bring three fields up to date: the RIFF size at 4 (3058 - 8), the frame
    // count of the fact chunk at 46, and the data size at 54 (1500 * 2). A stale one would
    // contradict the longer file.
    EXPECT_EQ(LongAt(b, 4), 3050);
    EXPECT_EQ(LongAt(b, 46), 1500);
    EXPECT_EQ(LongAt(b, 54), 3000);
    // Offset 2058 was the end of the first file, so the new block must begin there with 1001.
    EXPECT_EQ(ShortAt(b, 2058), 1001);
    const WaveInfo w = wavread(p);
    EXPECT_EQ(w.Frames, 1500);
    // DataStart counts bytes from 1: offset 58 is position 59.
    EXPECT_EQ(w.DataStart, 59);
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavFileTest, StereoBlocksAreChannelByFrame) {
    const std::string p = Path("st.wav");
    // The first index is the channel and the second the frame. Opposite signs in the two channels
    // make a swapped or uninterleaved order visible.
    Array<int16_t> block = Array<int16_t>::Matrix(1, 2, 1, 3);
    for (int32_t k = 1; k <= 3; ++k) {
        block(1, k) = static_cast<int16_t>(k);
        block(2, k) = static_cast<int16_t>(-k);
    }
    ASSERT_TRUE(WriteWave16(block, 44100, p));
    ASSERT_TRUE(AppendWave16(block, p));
    const Bytes b = Read(p);
    EXPECT_EQ(ShortAt(b, 22), 2);
    // A frame has 2 channels of 2 bytes, hence 4 bytes per frame and 4 * 44100 per second.
    EXPECT_EQ(LongAt(b, 28), 44100 * 4);
    EXPECT_EQ(ShortAt(b, 32), 4);
    // The fact chunk counts frames, not samples: twice three frames give 6, while the data has 6 *
    // 4 = 24 bytes.
    EXPECT_EQ(LongAt(b, 46), 6);
    EXPECT_EQ(LongAt(b, 54), 24);
    EXPECT_EQ(ShortAt(b, 58), 1);
    EXPECT_EQ(ShortAt(b, 60), -1);
    Array<double> s;
    // Frames 2 to 4 cross the seam between the two blocks: they hold 2 and 3 from the first and 1
    // from the second. The result is channel by frame like the written block, so s(2, 3) is the
    // second channel of frame 4.
    ASSERT_TRUE(ReadWaveRange(p, s, 2, 4));
    ASSERT_EQ(s.Rank(), 2);
    EXPECT_EQ(s.Count(1), 2);
    EXPECT_EQ(s.Count(2), 3);
    EXPECT_EQ(s(1, 1), 2 / 32768.0);
    EXPECT_EQ(s(2, 3), -1 / 32768.0);
}

TEST_F(WavFileTest, WriteReplacesAnOldFile) {
    const std::string p = Write("old.wav", Bytes(5000, 7));
    ASSERT_TRUE(WriteWave16(Ramp(10), 8000, p));
    // 58 + 10 * 2 bytes: nothing of the longer old file may remain behind the new data.
    EXPECT_EQ(Read(p).size(), 78u);
}

TEST_F(WavFileTest, UnwritableTargetGivesMessageAndFalse) {
    // A path under a regular file: no one can write there, the superuser neither.
    Write("plain.bin", {1});
    EXPECT_FALSE(WriteWave16(Ramp(10), 8000, Path("plain.bin/x.wav")));
    ASSERT_GE(box_.Count(), 1u);
    EXPECT_EQ(box_.Prompts().back(), ErrorUsingText("fopen.", " Cannot open  WAV file for output."));
}

TEST_F(WavFileTest, AppendToAMissingOrShortFileIsRefused) {
    EXPECT_FALSE(AppendWave16(Ramp(10), Path("none.wav")));
    // An append does not create its target; the first block has to come from WriteWave16.
    EXPECT_FALSE(files::FileExists(Path("none.wav")));
    // 20 bytes cannot hold the 58-byte header that an append must update, so the file is refused
    // and keeps its length.
    const std::string p = Write("short.wav", Bytes(20, 0));
    EXPECT_FALSE(AppendWave16(Ramp(10), p));
    EXPECT_EQ(Read(p).size(), 20u);
    EXPECT_EQ(box_.Count(), 2u);
    EXPECT_EQ(box_.Prompts()[0], ErrorUsingText("fopen_Tovi.", " Cannot open  WAV file for output."));
}

// An append reads and replaces only a regular file of the user's own, reached without following a
// link: whatever else stands under the name is left as it was, with one message.
TEST_F(WavFileTest, AppendRefusesWhatIsNotTheUsersOwnFile) {
    // The link below points here; the bytes are compared at the end to show that nothing was
    // written through it.
    const std::string secret = Write("secret.bin", Bytes(100, 9));
    ASSERT_TRUE(WriteWave16(Ramp(10), 8000, Path("foreign.wav")));
    // Giving a file to another user normally needs the superuser, so the foreign-owner case runs
    // only then. Otherwise foreign.wav stays the user's own and is just read back.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(Path("foreign.wav").c_str(), 65534, 65534), 0);
    }
    files::MkDir(Path("folder.wav"));
    ASSERT_EQ(::symlink(secret.c_str(), Path("link.wav").c_str()), 0);
    // Opening a FIFO for reading normally waits for a writer, so a refusal that came after such an
    // open would hang the test.
    ASSERT_EQ(::mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    const std::string cannot = ErrorUsingText("fopen_Tovi.", " Cannot open  WAV file for output.");
    struct Case {
        const char* name;
        std::string message;
    };
    std::vector<Case> cases = {{"link.wav", cannot}, {"folder.wav", cannot}, {"fifo.wav", cannot}};
    if (root) {
        cases.push_back({"foreign.wav", cannot + "\r\nCannot write " + Path("foreign.wav") +
                                            ": it belongs to another user."});
    }
    for (const Case& c : cases) {
        // Without clearing, the messages of earlier cases would break the comparison with exactly
        // one prompt.
        box_.Clear();
        EXPECT_FALSE(AppendWave16(Ramp(10), Path(c.name))) << c.name;
        EXPECT_EQ(box_.Prompts(), std::vector<std::string>{c.message}) << c.name;
    }
    EXPECT_EQ(Read(secret), Bytes(100, 9));
    EXPECT_TRUE(files::FolderExists(Path("folder.wav")));
    EXPECT_EQ(wavread(Path("foreign.wav")).Frames, 10);
    struct stat st {};
    // lstat describes the link itself; stat would follow it and report the target.
    ASSERT_EQ(::lstat(Path("link.wav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(Path("fifo.wav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Files may not grow past a limit while it is set: writes behind it fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The default action of SIGXFSZ ends the process. It must be ignored before the limit is
        // set, so that a write past the limit returns an error instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // The soft limit alone is lowered. With the hard limit untouched, a process without
        // privileges may raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        // The handler comes back after the limit, so the low limit is not in force while the
        // signal could end the process.
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(WavFileTest, FullDiskKeepsEarlierBlocksAndLeavesNoBrokenFile) {
    const std::string p = Path("out.wav");
    ASSERT_TRUE(WriteWave16(Ramp(1000), 22050, p));
    const Bytes before = Read(p);
    {
        // Both writes must cross 2500 bytes: the append would reach 2058 + 1000 = 3058, the new
        // file 58 + 4000 = 4058. The limit ends with this block.
        FileSizeLimit limit(2500);
        EXPECT_FALSE(AppendWave16(Ramp(500), p));
        EXPECT_FALSE(WriteWave16(Ramp(2000), 22050, Path("new.wav")));
    }
    // The comparison covers the header too: a failed append may leave neither part of its samples
    // nor enlarged sizes.
    EXPECT_EQ(Read(p), before);
    EXPECT_FALSE(files::FileExists(Path("new.wav")));
    EXPECT_EQ(box_.Prompts(), (std::vector<std::string>{ErrorUsingText("AppendWave16", "Disk full"),
                                                        ErrorUsingText("WriteWave16", "Disk full")}));
    EXPECT_EQ(wavread(p).Frames, 1000);
}

TEST_F(WavFileTest, RangeConversions16) {
    // Codes are divided by 32768, so the lowest gives exactly -1.0 while the highest, 32767, stays
    // just below 1.
    const std::string p = Write("r.wav", Wav44(1, 8000, 16, Samples16({int16_t(0x8000), 0x7FFF, 0, 1})));
    Array<double> s;
    ASSERT_TRUE(ReadWaveRange(p, s));
    EXPECT_EQ(s, Array<double>::Vector(1, {-1.0, 32767 / 32768.0, 0.0, 1 / 32768.0}));
}

TEST_F(WavFileTest, RangeConversions8) {
    // 8-bit samples are unsigned with silence at 128: 0 gives (0 - 128) / 128 = -1.0, and 255
    // gives 127 / 128.
    const std::string p = Write("r8.wav", Wav44(1, 8000, 8, {128, 0, 255}));
    Array<double> s;
    ASSERT_TRUE(ReadWaveRange(p, s));
    EXPECT_EQ(s, Array<double>::Vector(1, {0.0, -1.0, 127 / 128.0}));
    Array<uint8_t> raw;
    // The raw reader returns stored codes without scaling; from frame 2 with no last frame it runs
    // to the end.
    ASSERT_TRUE(ReadWaveBytes(p, raw, 2));
    EXPECT_EQ(raw, Array<uint8_t>::Vector(1, {0, 255}));
}

TEST_F(WavFileTest, RangeLimits) {
    Bytes data;
    for (int16_t k = 1; k <= 20; ++k) {
        data.push_back(static_cast<uint8_t>(k));
        data.push_back(0);
    }
    const std::string p = Write("lim.wav", Wav44(1, 8000, 16, data));
    // from and to are the frames expected after the limits are put right: 10 to 5 is swapped, a
    // missing limit means the first or last frame, and others are moved into 1 to 20. Thus 25
    // without an end gives frame 20 alone, and 0 to 0 gives frame 1.
    struct Case {
        std::optional<int32_t> first, last;
        int32_t from, to;
    } cases[] = {
        {10, 5, 5, 10}, {{}, {}, 1, 20}, {15, {}, 15, 20}, {25, {}, 20, 20},
        {-3, 2, 1, 2},  {3, 99, 3, 20},  {0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        Array<int16_t> v;
        ASSERT_TRUE(ReadWaveInts(p, v, c.first, c.last));
        ASSERT_EQ(v.Count(1), c.to - c.from + 1);
        // Each sample equals its frame number, so the two end values show which range was read.
        EXPECT_EQ(v(1), c.from);
        EXPECT_EQ(v(v.UBound(1)), c.to);
    }
}

TEST_F(WavFileTest, RangeOfThreeChannelsKeepsTwo) {
    const std::string p = Write("3.wav", Wav44(3, 8000, 16, Samples16({1, 2, 3, 4, 5, 6})));
    Array<double> s;
    ASSERT_TRUE(ReadWaveRange(p, s));
    // The array keeps a row for the third channel, but the rows below show that it holds zeros,
    // although the file has 3 and 6 there.
    ASSERT_EQ(s.Count(1), 3);
    EXPECT_EQ(s(2, 2), 5 / 32768.0);
    EXPECT_EQ(s(3, 1), 0.0);
    EXPECT_EQ(s(3, 2), 0.0);
}

TEST_F(WavFileTest, RangeOfOtherDepthsOrRefusedHeadersLeavesTheArray) {
    const Array<double> before = Array<double>::Vector(1, {9.0});
    Array<double> s = before;
    // Nine bytes are three whole 24-bit frames, so the depth causes the refusal, not a lack of
    // data.
    EXPECT_FALSE(ReadWaveRange(Write("24.wav", Wav44(1, 8000, 24, Bytes(9, 0))), s));
    EXPECT_EQ(s, before);
    EXPECT_FALSE(ReadWaveRange(Write("bad.wav", Bytes{'x'}), s));
    EXPECT_EQ(s, before);
}

TEST_F(WavFileTest, DeclaredDataBeyondTheFileReadsWhatIsThere) {
    ByteBuilder b;
    // The data chunk declares 8 bytes, four frames, but 4 bytes follow. The RIFF size of 0 does
    // not stop the reading either.
    b.Id("RIFF").I32(0).Id("WAVE").Raw(FmtChunk(1, 8000, 16)).Id("data").I32(8).Raw(Samples16({5, 6}));
    Array<double> s;
    ASSERT_TRUE(ReadWaveRange(Write("cut.wav", b.bytes()), s));
    EXPECT_EQ(s, Array<double>::Vector(1, {5 / 32768.0, 6 / 32768.0}));  // never padded with silence
}

TEST_F(WavFileTest, AFileCutAfterItsHeaderWasReadGivesNoFrames) {
    const std::string p = Write("cut.wav", Wav44(1, 8000, 16, Samples16({1, 2, 3, 4})));
    const WaveInfo header = wavread(p);
    ASSERT_EQ(header.Frames, 4);
    Array<double> s = Array<double>::Vector(1, {9.0});
    // This form takes a header read earlier, so the file may have changed since; its frame count
    // is then no proof that the frames are still there.
    ASSERT_TRUE(ReadWaveRange(header, p, s, 3, 4));
    EXPECT_EQ(s, Array<double>::Vector(1, {3 / 32768.0, 4 / 32768.0}));
    std::filesystem::resize_file(p, 44 + 5);  // two frames and a half remain
    EXPECT_TRUE(ReadWaveRange(header, p, s, 1, 2));
    // Frame 3 has one of its two bytes left, so the call returns false and keeps the samples of
    // the call before.
    EXPECT_FALSE(ReadWaveRange(header, p, s, 3, 4));
    EXPECT_EQ(s, Array<double>::Vector(1, {1 / 32768.0, 2 / 32768.0}));  // left as it was
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavFileTest, WindowReadsWholeOrTheRest) {
    Bytes data;
    for (int k = 1; k <= 1000; ++k) {
        // Low byte first: 300 is stored as 44 and 1, since 300 = 1 * 256 + 44.
        data.push_back(static_cast<uint8_t>(k & 0xFF));
        data.push_back(static_cast<uint8_t>(k >> 8));
    }
    const std::string p = Write("win.wav", Wav44(1, 8000, 16, data));
    const int16_t fid = open_wav(p);
    files::FileNumber guard(fid);

    // The bounds of the buffer say how many frames are wanted, here 100. The 45 is the data start
    // counted from 1, behind a 44-byte header, and the last argument is the first frame.
    Array<int16_t> buf = Array<int16_t>::Vector(0, 99);
    EXPECT_EQ(ReadWaveWindowInts(fid, buf, 45, 1), 100);
    EXPECT_EQ(buf(0), 1);
    EXPECT_EQ(buf(99), 100);

    Array<int16_t> big = Array<int16_t>::Vector(0, 999);
    // From frame 401 on there are 1000 - 400 = 600 frames. The buffer is cut to that number and
    // keeps its lower bound of 0.
    EXPECT_EQ(ReadWaveWindowInts(fid, big, 45, 401), 600);
    EXPECT_EQ(big.LBound(1), 0);
    EXPECT_EQ(big.Count(1), 600);
    EXPECT_EQ(big(0), 401);
    EXPECT_EQ(big(599), 1000);

    Array<int16_t> below = Array<int16_t>::Vector(1, 2);
    // A start before the first frame is taken as frame 1, and the two wanted frames are still
    // read.
    EXPECT_EQ(ReadWaveWindowInts(fid, below, 45, -5), 2);
    EXPECT_EQ(below(1), 1);

    Array<int16_t> past = Array<int16_t>::Vector(0, 9);
    EXPECT_EQ(ReadWaveWindowInts(fid, past, 45, 1500), 0);
    // With nothing to read the buffer still has one element, so callers must go by the returned
    // count and not by the array's size.
    EXPECT_EQ(past.Count(1), 1);
}

TEST_F(WavFileTest, WindowOfTwoChannelsAndBytes) {
    const std::string p = Write("w2.wav", Wav44(2, 8000, 8, {1, 2, 3, 4, 5, 6, 7}));  // odd byte at the end
    const int16_t fid = open_wav(p);
    files::FileNumber guard(fid);
    Array<uint8_t> buf = Array<uint8_t>::Matrix(0, 1, 0, 9);
    // 7 bytes from the data start: 3.5 frames round to 4 (half to even), the missing byte is 0.
    EXPECT_EQ(ReadWaveWindowBytes(fid, buf, 45, 1), 4);
    EXPECT_EQ(buf.Count(1), 2);
    EXPECT_EQ(buf.Count(2), 4);
    EXPECT_EQ(buf(0, 0), 1);
    EXPECT_EQ(buf(1, 0), 2);
    EXPECT_EQ(buf(0, 3), 7);
    EXPECT_EQ(buf(1, 3), 0);
}

TEST_F(WavFileTest, SampleCodesAreClampedToTheSixteenBitRange) {
    // 1e-17 is too small to change 1.0 in a double, so the scaled value is 32768, one above the
    // largest code. 0.99999 gets there by rounding: 0.99999 * 32768 is about 32767.67. Both must
    // be held at 32767 rather than wrap to a negative code.
    EXPECT_EQ(ToInt16Sample(1.0 - 1e-17), 32767);
    EXPECT_EQ(ToInt16Sample(0.99999), 32767);
    EXPECT_EQ(ToInt16Sample(1.5), 32767);
    EXPECT_EQ(ToInt16Sample(-1.0), -32768);
    EXPECT_EQ(ToInt16Sample(-2.0), -32768);
    EXPECT_EQ(ToInt16Sample(2.5 / 32768), 2);  // half to even
    EXPECT_EQ(ToInt16Sample(3.5 / 32768), 4);
}

}  // namespace
