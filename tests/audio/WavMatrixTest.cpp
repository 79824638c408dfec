// The matrix reader: whole files, frame ranges and the "size" mode; header fields and failures
// reported through bits.
#include "audio/WavMatrix.h"

#include "audio/WavFile.h"
#include "matrix/real/clsMatrix.h"
#include "platform/files/FileRuntime.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMsgBox.h"

using namespace audio;
using namespace audiotest;

namespace {

class WavMatrixTest : public TempDirTest {
protected:
    // A 16-bit file of n frames whose sample of frame k, channel c is k * 10 + c (c from 0).
    std::string Counting(const std::string& name, int16_t channels, int32_t n) {
        Array<int16_t> block = channels == 1 ? Array<int16_t>::Vector(1, n) : Array<int16_t>::Matrix(1, channels, 1, n);
        for (int32_t k = 1; k <= n; ++k)
            for (int16_t c = 0; c < channels; ++c)
                block.Cells()[size_t(k - 1) * channels + c] = static_cast<int16_t>(k * 10 + c);
        EXPECT_TRUE(WriteWave16(block, 22050, Path(name)));
        return Path(name);
    }
    static double Sample(int32_t k, int c = 0) { return (k * 10 + c) / 32768.0; }

    RecordingMsgBox box_;
};

TEST_F(WavMatrixTest, WholeFileShapes) {
    const WavReadResult stereo = wavread_matrix(Counting("s.wav", 2, 1000));
    EXPECT_EQ(stereo.bits, 16);
    EXPECT_EQ(stereo.rate, 22050);
    EXPECT_EQ(stereo.SizeFlag, 0);
    ASSERT_TRUE(stereo.samples);
    EXPECT_EQ(stereo.samples->size1, 1000);
    EXPECT_EQ(stereo.samples->size2, 2);
    for (int32_t k : {1, 500, 1000})
        for (int c : {0, 1}) EXPECT_DOUBLE_EQ(stereo.samples->Real(k, c + 1), Sample(k, c)) << k << " " << c;

    const WavReadResult mono = wavread_matrix(Counting("m.wav", 1, 1000));
    EXPECT_EQ(mono.bits, 16);
    ASSERT_TRUE(mono.samples);
    EXPECT_EQ(mono.samples->size1, 1);
    EXPECT_EQ(mono.samples->size2, 1000);
    EXPECT_DOUBLE_EQ(mono.samples->Real(1, 1000), Sample(1000));
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavMatrixTest, FrameRanges) {
    const std::string mono = Counting("m.wav", 1, 1000);
    const struct {
        int32_t a, b;
    } orders[] = {{10, 19}, {19, 10}};
    for (const auto& o : orders) {
        int32_t a = o.a, b = o.b;
        const WavReadResult r = wavread_matrix(mono, a, b);
        EXPECT_EQ(a, 10);
        EXPECT_EQ(b, 19);
        ASSERT_EQ(r.bits, 16);
        EXPECT_EQ(r.samples->size1, 1);
        ASSERT_EQ(r.samples->size2, 10);
        for (int32_t j = 1; j <= 10; ++j) EXPECT_DOUBLE_EQ(r.samples->Real(1, j), Sample(9 + j));
    }
    // One frame gives a 1 x channels matrix of the frame asked for.
    int32_t a = 7, b = 7;
    const WavReadResult one = wavread_matrix(mono, a, b);
    ASSERT_EQ(one.bits, 16);
    EXPECT_EQ(one.samples->GetRealAll(), Array<double>::Vector(1, {Sample(7)}));
    a = 1000, b = 999;
    const WavReadResult pair = wavread_matrix(Counting("s.wav", 2, 1000), a, b);
    ASSERT_EQ(pair.bits, 16);
    EXPECT_EQ(pair.samples->GetRealAll(),
              Array<double>::Rows({{Sample(999, 0), Sample(999, 1)}, {Sample(1000, 0), Sample(1000, 1)}}));

    const struct {
        int32_t a, b;
    } outside[] = {{0, 5}, {5, 1001}, {-3, 2}, {1001, 1002}};
    for (const auto& o : outside) {
        int32_t x = o.a, y = o.b;
        const WavReadResult r = wavread_matrix(mono, x, y);
        EXPECT_EQ(r.bits, -1) << o.a << ".." << o.b;
        EXPECT_FALSE(r.samples) << o.a << ".." << o.b;
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavMatrixTest, SampleWidths) {
    const struct {
        const char* name;
        int16_t bits;
        Bytes data;
        std::vector<double> expected;
    } cases[] = {
        {"8-bit", 8, {128, 0, 255}, {0.0, -1.0, 127.0 / 128}},
        {"16-bit", 16, Samples16({-32768, 16384}), {-1.0, 0.5}},
        {"32-bit", 32, ByteBuilder().I32(1073741824).I32(-2147483647 - 1).bytes(), {0.5, -1.0}},
    };
    for (const auto& c : cases) {
        const WavReadResult r = wavread_matrix(Write("w.wav", Wav44(1, 8000, c.bits, c.data)));
        ASSERT_EQ(r.bits, c.bits) << c.name;
        EXPECT_EQ(r.samples->Cells(), c.expected) << c.name;
    }
    EXPECT_EQ(wavread_matrix(Write("w.wav", Wav44(1, 8000, 24, Bytes(6, 0)))).bits, -1);
}

TEST_F(WavMatrixTest, TrailingTextInEveryMode) {
    Bytes file = Riff({FmtChunk(1, 8000, 16), Chunk("data", Samples16({1, 2, 3}))});
    for (char c : std::string(" tail text ")) file.push_back(static_cast<uint8_t>(c));
    const std::string path = Write("t.wav", file);
    int32_t a = 2, b = 3;
    for (const WavReadResult& r : {wavread_matrix(path), wavread_matrix(path, "size"), wavread_matrix(path, a, b)}) {
        EXPECT_GT(r.bits, 0);
        EXPECT_EQ(r.TrailingText, "tail text");
    }
}

TEST_F(WavMatrixTest, DataCutShortReadsOnlyWhatTheFileHolds) {
    ByteBuilder cut;
    cut.Id("RIFF").I32(0).Id("WAVE").Raw(FmtChunk(1, 8000, 16)).Id("data").I32(400).Raw(Samples16({1, 2, 3}));
    const std::string path = Write("cut.wav", cut.bytes());
    int32_t a = 1, b = 200;
    EXPECT_EQ(wavread_matrix(path).bits, -1);
    EXPECT_EQ(wavread_matrix(path, a, b).bits, -1);
    // The frames the file does hold can still be read.
    a = 1, b = 3;
    const WavReadResult head = wavread_matrix(path, a, b);
    ASSERT_EQ(head.bits, 16);
    EXPECT_EQ(head.samples->Cells(), (std::vector<double>{1 / 32768.0, 2 / 32768.0, 3 / 32768.0}));
}

TEST_F(WavMatrixTest, SizeOfStereoFile) {
    Array<int16_t> block = Array<int16_t>::Matrix(1, 2, 1, 1000);
    ASSERT_TRUE(WriteWave16(block, 44100, Path("s.wav")));
    for (const char* mode : {"size", "SIZE", "Size"}) {
        const WavReadResult r = wavread_matrix(Path("s"), mode);
        EXPECT_EQ(r.bits, 16);
        EXPECT_EQ(r.rate, 44100);
        ASSERT_TRUE(r.samples);
        EXPECT_EQ(r.samples->GetRealAll(), Array<double>::Vector(1, {1000, 2}));
        EXPECT_EQ(r.SizeFlag, 1);
        EXPECT_EQ(r.DataSize, 4000);
        EXPECT_EQ(r.Channels, 2);
        EXPECT_EQ(r.BlockAlign, 4);
        EXPECT_EQ(r.FactValue, 1000);
        EXPECT_EQ(r.FmtSize, 18);
        EXPECT_EQ(r.FileLength, 4058);
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavMatrixTest, TrailingTextAndOddChunks) {
    Bytes file = Riff({FmtChunk(1, 8000, 8), Chunk("LIST", {1, 2, 3, 4}), Chunk("data", {1, 2, 3})});
    for (char c : std::string(" end ")) file.push_back(static_cast<uint8_t>(c));
    const WavReadResult r = wavread_matrix(Write("t.wav", file), "size");
    EXPECT_EQ(r.bits, 8);
    EXPECT_EQ(r.samples->GetRealAll(), Array<double>::Vector(1, {3, 1}));
    EXPECT_EQ(r.TrailingText, "end");
}

// Both chunk walks alike: a second format chunk is skipped (the first describes the samples), the
// frames are those the data chunk holds whole (its odd last byte is not half a sample to read from
// behind it), and only the first 64 KiB behind the data chunk are read as its text.
TEST_F(WavMatrixTest, BothReadersTakeTheFirstFormatWholeFramesAndTheStartOfTheTail) {
    Bytes file = Riff({FmtChunk(1, 8000, 16), FmtChunk(2, 44100, 8), Chunk("data", {1, 0, 2, 0, 3, 0, 4})});
    const std::string tail = " head" + std::string(70000, 'y') + "tail";
    file.insert(file.end(), tail.begin(), tail.end());
    const std::string path = Write("two.wav", file);

    const WavReadResult r = wavread_matrix(path);
    ASSERT_EQ(r.bits, 16);
    EXPECT_EQ(r.Channels, 1);
    EXPECT_EQ(r.rate, 8000);
    EXPECT_EQ(r.samples->Cells(), (std::vector<double>{1 / 32768.0, 2 / 32768.0, 3 / 32768.0}));
    const WaveInfo w = wavread(path);
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.SampleRate, 8000);
    EXPECT_EQ(w.Frames, 3);
    for (const std::string& text : {r.TrailingText, w.TrailingText}) {
        EXPECT_EQ(text.size(), 65535u);
        EXPECT_TRUE(text.starts_with("headyyy"));
        EXPECT_EQ(text.find("tail"), std::string::npos);
    }
    EXPECT_EQ(box_.Count(), 0u);
}

// The two chunk walks differ in two rules only. The header reader shows each chunk reader's box
// (an unreadable fact chunk once per file, and passed over) and recognises no format chunk behind
// an INFO chunk; the matrix reader shows none of those boxes, fails on an unreadable fact chunk
// and takes INFO as any other chunk.
TEST_F(WavMatrixTest, TheWalksDifferInTheirBoxesAndInTheInfoRule) {
    const Bytes data = Chunk("data", Samples16({1, 2}));
    const Bytes emptyFact = Chunk("fact", {});  // too short to hold a frame count
    const struct {
        const char* name;
        Bytes bytes;
        bool headerRead;
        size_t headerBoxes;
        int32_t matrixBits;
    } cases[] = {
        {"format behind INFO", Riff({Chunk("INFO", {1, 2}), FmtChunk(1, 8000, 16), data}), false, 1, 16},
        {"format before INFO", Riff({FmtChunk(1, 8000, 16), Chunk("INFO", {1, 2}), data}), true, 0, 16},
        {"unreadable fact chunks", Riff({FmtChunk(1, 8000, 16), emptyFact, emptyFact, data}), true, 1, -1},
        {"not a WAV file", ByteBuilder().Id("RIFF").I32(4).Id("AVI ").bytes(), false, 1, -1},
    };
    for (const auto& c : cases) {
        const std::string path = Write("walk.wav", c.bytes);
        box_.Clear();
        EXPECT_EQ(wavread(path).Valid(), c.headerRead) << c.name;
        EXPECT_EQ(box_.Count(), c.headerBoxes) << c.name;
        box_.Clear();
        EXPECT_EQ(wavread_matrix(path).bits, c.matrixBits) << c.name;
        EXPECT_EQ(box_.Count(), 0u) << c.name;
    }
}

TEST_F(WavMatrixTest, FailuresShowInBits) {
    const std::string good = Write("g.wav", Wav44(1, 8000, 16, Samples16({1, 2})));
    EXPECT_EQ(wavread_matrix(good, "frames").bits, -1);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"not riff", ByteBuilder().Text("plain text, not a wave file").bytes()},
        {"only the riff id", ByteBuilder().Id("RIFF").bytes()},  // the chunk size is read past the end
        {"24-bit", Wav44(2, 48000, 24, Bytes(12, 0))},
        {"float", Riff({FmtChunk(1, 8000, 32, 16, 3), Chunk("data", Bytes(8, 0))})},
        {"data first", Riff({Chunk("data", Bytes(2, 0)), FmtChunk(1, 8000, 16)})},
        {"zero channels", Wav44(0, 8000, 16, Bytes(4, 0))},
    };
    for (const auto& c : cases) {
        const WavReadResult r = wavread_matrix(Write("bad.wav", c.bytes), "size");
        EXPECT_EQ(r.bits, -1) << c.name;
        EXPECT_FALSE(r.samples) << c.name;
    }
    EXPECT_EQ(box_.Count(), 0u);
    // A missing file still shows the box of open_wav.
    EXPECT_EQ(wavread_matrix(Path("none.wav"), "size").bits, -1);
    EXPECT_EQ(box_.Count(), 1u);
    EXPECT_EQ(vb::files::FreeFile(), 1);
}

TEST_F(WavMatrixTest, DataBeyondTheFileFails) {
    ByteBuilder b;
    b.Id("RIFF").I32(0).Id("WAVE").Raw(FmtChunk(1, 8000, 16)).Id("data").I32(400).Raw(Samples16({1}));
    EXPECT_EQ(wavread_matrix(Write("cut.wav", b.bytes()), "size").bits, -1);
}

}  // namespace
