// The PCM writer from a matrix or an array: the 44-byte header and frame order, the pad byte, the
// argument forms, the scaling of samples beyond full scale, the codes at every width, the trailer,
// and the exact messages of what it refuses (leaving no file behind).
#include "audio/WavFromMatrix.h"

#include "matrix/real/clsMatrix.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMsgBox.h"

using namespace audio;
using namespace audiotest;

namespace {

class WavFromMatrixTest : public TempDirTest {
protected:
    RecordingMsgBox box_;
};

std::shared_ptr<clsMatrix> Matrix(std::initializer_list<std::initializer_list<double>> rows) {
    auto m = std::make_shared<clsMatrix>();
    m->SetRealAll(Array<double>::Rows(rows));
    return m;
}

std::shared_ptr<clsMatrix> Row(std::initializer_list<double> values) {
    auto m = std::make_shared<clsMatrix>();
    m->SetRealAll(Array<double>::Vector(1, values));
    return m;
}

// Stands for an argument the caller left out, so that a later one can still be given in its own
// place.
const Variant kMissing = Variant::MissingArg();

// The samples behind the 44-byte header, as 16-bit values.
std::vector<int16_t> Codes16(const Bytes& b) {
    std::vector<int16_t> v;
    // The low byte comes first, and the cast turns codes from 0x8000 up into negative values. The
    // bound k + 1 keeps a single last byte from being read as half a sample.
    for (size_t k = 44; k + 1 < b.size(); k += 2) v.push_back(static_cast<int16_t>(b[k] | b[k + 1] << 8));
    return v;
}

TEST_F(WavFromMatrixTest, HeaderOfOneChannelIsByteExact) {
    const std::string p = Path("five.wav");
    // With the five samples in one row, the row is the channel and each value a frame.
    ASSERT_TRUE(wavwrite_matrix(Row({0.0, 0.25, -0.25, 0.5, -1.0}), 22050, int32_t{16}, p, int16_t{0}));
    const Bytes b = Read(p);
    // This header has a 16-byte format chunk and no fact chunk: 12 + 24 + 8 = 44 bytes. The data
    // takes 5 * 2 = 10 bytes and the RIFF size is 54 - 8 = 46.
    const Bytes header = ByteBuilder()
                             .Id("RIFF").I32(46).Id("WAVE")
                             .Id("fmt ").I32(16).I16(1).I16(1).I32(22050).I32(44100).I16(2).I16(16)
                             .Id("data").I32(10)
                             .bytes();
    ASSERT_EQ(b.size(), 54u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 44), header);
    // Samples are multiplied by 32768: 0.25 gives 8192, and -1.0 gives the lowest code, -32768.
    EXPECT_EQ(Codes16(b), (std::vector<int16_t>{0, 8192, -8192, 16384, -32768}));
    EXPECT_EQ(box_.Count(), 0u);
}

// Rows are channels when there are three columns or more and fewer than three rows; otherwise
// the columns are. Either way the samples are written frame by frame.
TEST_F(WavFromMatrixTest, ShapeGivesChannelsAndFrameOrder) {
    struct Case {
        std::shared_ptr<clsMatrix> m;
        int16_t channels;
        std::vector<int16_t> codes;
    };
    // One step of the 16-bit code, so a sample of n * q is written as n and the codes show the
    // order directly.
    const double q = 1.0 / 32768;
    // The second matrix has two rows and three columns, so its rows are channels and the frames
    // are (1, 4), (2, 5), (3, 6). The square one has fewer than three columns; its columns are the
    // channels, and the rows are written one after another.
    const Case cases[] = {
        {Matrix({{1 * q, 2 * q}, {3 * q, 4 * q}, {5 * q, 6 * q}}), 2, {1, 2, 3, 4, 5, 6}},
        {Matrix({{1 * q, 2 * q, 3 * q}, {4 * q, 5 * q, 6 * q}}), 2, {1, 4, 2, 5, 3, 6}},
        {Matrix({{1 * q, 2 * q}, {3 * q, 4 * q}}), 2, {1, 2, 3, 4}},
        {Matrix({{1 * q}, {2 * q}, {3 * q}}), 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const std::string p = Path("shape.wav");
        // The name stands where the bits could be, so 16 bits are used. Flag 1 keeps the samples
        // unscaled.
        ASSERT_TRUE(wavwrite_matrix(c.m, 8000, p, kMissing, int16_t{1}));
        const Bytes b = Read(p);
        EXPECT_EQ(ShortAt(b, 22), c.channels);
        EXPECT_EQ(ShortAt(b, 32), 2 * c.channels);
        EXPECT_EQ(Codes16(b), c.codes);
    }
}

TEST_F(WavFromMatrixTest, OddDataGetsAPadByteAndTheTrailerFollows) {
    const std::string p = Path("eight.wav");
    ASSERT_TRUE(wavwrite_matrix(Row({0.0, 0.5, -0.5, -1.0, 0.25}), 8000, int32_t{8}, p, int16_t{0}, "note"));
    const Bytes b = Read(p);
    // The RIFF size is 36 + 5 + 1 = 42: it counts the pad byte but not the four bytes of the
    // trailer. The data size stays 5, without the pad.
    EXPECT_EQ(LongAt(b, 4), 42);
    EXPECT_EQ(LongAt(b, 40), 5);
    EXPECT_EQ(ShortAt(b, 34), 8);
    // An 8-bit code is 128 + 128 * sample: 0.5 gives 192, -1.0 gives 0 and 0.25 gives 160. The 0
    // after that is the pad byte, then comes the text.
    EXPECT_EQ(Bytes(b.begin() + 44, b.end()), (Bytes{128, 192, 64, 0, 160, 0, 'n', 'o', 't', 'e'}));
}

// Flag 0: a peak above 1 is brought to 1 - epsilon; a largest sample of exactly 1.0 becomes
// 1 - epsilon; nothing is scaled up. Any other flag writes the samples as they are (kept within
// the codes). The same for a matrix and for an array.
TEST_F(WavFromMatrixTest, ScalingAndCodes) {
    struct Case {
        const char* name;
        std::vector<double> samples;
        int32_t bits;
        int16_t flag;
        std::vector<int32_t> codes;
    };
    // In the first case the whole signal is scaled, so 1.0 becomes about one half (16384) and the
    // negative peak ends at -32767. In the second just the samples of exactly 1.0 change, and -1.0
    // keeps -32768. With 8 bits the same halving takes 1.0 to 128 + 64 = 192.
    const Case cases[] = {
        {"peak 2.0", {2.0, -2.0, 1.0, 0.0}, 16, 0, {32767, -32767, 16384, 0}},
        {"largest exactly 1.0", {1.0, -1.0, 0.5, 1.0}, 16, 0, {32767, -32768, 16384, 32767}},
        {"peak 0.5 is not raised", {0.5, -0.25, 0.125, 0.0}, 16, 0, {16384, -8192, 4096, 0}},
        {"32 bits, peak 1.0", {1.0, -0.5, 0.0, -1.0}, 32, 0, {2147483647, -1073741824, 0, -2147483647}},
        {"8 bits, peak 2.0", {2.0, -2.0, 0.0, 1.0}, 8, 0, {255, 1, 128, 192}},
        {"flag 1: just below 1 kept to the largest code", {0.99999, -1.0, 0.0, 0.5}, 16, 1, {32767, -32768, 0, 16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The upper bound is included, so size - 1 gives as many cells as there are samples, and
        // the assignment below fills them exactly.
        Array<double> arr = Array<double>::Vector(0, static_cast<int32_t>(c.samples.size()) - 1);
        arr.Cells() = c.samples;
        auto m = std::make_shared<clsMatrix>();
        m->SetRealAll(arr);
        for (const Variant& data : {Variant(m), Variant(arr)}) {
            const std::string p = Path("codes.wav");
            ASSERT_TRUE(wavwrite_matrix(data, 8000, c.bits, p, c.flag));
            const Bytes b = Read(p);
            const int B = c.bits / 8;
            std::vector<int32_t> codes;
            for (size_t k = 44; k + B <= b.size(); k += B) {
                // 8-bit codes are unsigned and taken from the byte as it is; the wider ones are
                // read as signed values.
                if (B == 1) codes.push_back(b[k]);
                if (B == 2) codes.push_back(ShortAt(b, k));
                if (B == 4) codes.push_back(LongAt(b, k));
            }
            EXPECT_EQ(codes, c.codes);
        }
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavFromMatrixTest, ArgumentForms) {
    const auto data = Row({0.0, 0.5, 0.25});
    struct Case {
        const char* name;
        // The arguments by their place after the samples; the fifth is the flag, which is 0 in
        // every case here.
        Variant a2, a3, a4, a6;
        std::string file;
        int32_t rate;
        int16_t bits;
        std::string trailer;
    };
    const std::string named = Path("named");
    // The place of the name decides the meaning of the rest: numbers before it are the rate and
    // then the bits, a text after it is the trailer. Left out, they are 8000 and 16. A name
    // without extension gets .wav, while take.1 keeps its own.
    const Case cases[] = {
        {"name only", named, kMissing, kMissing, kMissing, "named.wav", 8000, 16, ""},
        {"rate, name", 11025, Path("b.wav"), kMissing, kMissing, "b.wav", 11025, 16, ""},
        {"name, trailer", Path("c.wav"), "tail", kMissing, kMissing, "c.wav", 8000, 16, "tail"},
        {"rate, bits, name", 16000, int32_t{8}, Path("d.wav"), kMissing, "d.wav", 16000, 8, ""},
        {"rate, name, trailer", 22050, Path("e.wav"), "end", kMissing, "e.wav", 22050, 16, "end"},
        {"rate, bits, name, trailer", 32000, int32_t{32}, Path("take.1"), "x", "take.1", 32000, 32, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(wavwrite_matrix(data, c.a2, c.a3, c.a4, int16_t{0}, c.a6));
        const Bytes b = Read(Path(c.file));
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(LongAt(b, 24), c.rate);
        EXPECT_EQ(ShortAt(b, 34), c.bits);
        const size_t data = static_cast<size_t>(LongAt(b, 40));
        // The data size in the header leaves out the pad byte, so it is worked out again here.
        // Three 8-bit samples take 3 bytes and one pad, and a trailer would start at 44 + 3 + 1 =
        // 48.
        const size_t pad = data % 2;
        EXPECT_EQ(std::string(b.begin() + 44 + data + pad, b.end()), c.trailer);
    }
}

// What the writer refuses: one message each, and no file of that name afterwards.
TEST_F(WavFromMatrixTest, RefusalsLeaveNoFile) {
    const std::string rule(36, '-');
    struct Case {
        const char* name;
        Variant data;
        int32_t bits;
        std::string file;
        std::string message;
    };
    // The folder has to stand under the target's name before the writer is called, for the last
    // case.
    std::filesystem::create_directories(dir_ / "folder.wav");
    const Case cases[] = {
        {"text data", "not samples", 16, "t.wav", "Incorrect First parametr"},
        {"24 bits", Row({0.1, 0.2, 0.3}), 24, "w.wav", "Cannot write WAVE files with more than 16 bits/sample."},
        {"a folder in the way", Row({0.1, 0.2, 0.3}), 16, "folder.wav",
         "Error using fopen.\r\n" + rule + "\r\n Cannot open  WAV file for output.\r\nCannot write " +
             Path("folder.wav") + ": it is a folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box_.Clear();
        EXPECT_FALSE(wavwrite_matrix(c.data, 8000, c.bits, Path(c.file), int16_t{0}));
        EXPECT_EQ(box_.Prompts(), std::vector<std::string>{c.message});
        // Asking for a regular file suits the folder case too: the folder stays, but no file may
        // take its place.
        EXPECT_FALSE(std::filesystem::is_regular_file(Path(c.file)));
    }
}

TEST_F(WavFromMatrixTest, MinmaxArray) {
    // The count is odd and the smallest value comes last, so a search that passed over the last
    // element would return -1.0.
    const auto odd = minmax_array(Array<double>::Vector(0, {3.0, -1.0, 7.0, 2.0, -5.0}));
    EXPECT_EQ(odd->Real(1, 1), -5.0);
    EXPECT_EQ(odd->Real(1, 2), 7.0);
    const auto even = minmax_array(Array<double>::Vector(1, {4.0, 4.5}));
    // The result is one row of two: the minimum, then the maximum.
    EXPECT_EQ(even->size1, 1);
    EXPECT_EQ(even->size2, 2);
    EXPECT_EQ(even->Real(1, 1), 4.0);
    EXPECT_EQ(even->Real(1, 2), 4.5);
}

}  // namespace
