// The matrix reader's "size" mode: counts, header fields and failures reported through bits.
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
    RecordingMsgBox box_;
};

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
