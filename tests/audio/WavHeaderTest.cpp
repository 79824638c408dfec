// The WAV header reader: the chunk walk over generated files (canonical and 58-byte headers,
// chunks of other kinds, damaged and truncated headers) and its messages.
#include "audio/WavHeader.h"

#include "audio/FileLayer.h"
#include "audio/WavMatrix.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMsgBox.h"

using namespace audio;
using namespace audiotest;

namespace {

// The full text of a message box for an operation and its detail, so the cases below can name just
// those two parts.
std::string Box(const std::string& op, const std::string& detail) { return ErrorUsingText(op, detail); }

class WavHeaderTest : public TempDirTest {
protected:
    // After every read no file number may stay open.
    void TearDown() override {
        // FreeFile returns a number not in use. If a reader left its file open, the number free
        // before the test would still be taken, and another would come back.
        const int16_t next = vb::files::FreeFile();
        EXPECT_EQ(next, freeBefore_);
        TempDirTest::TearDown();
    }
    // Set while the fixture is built, before the test body can open a file.
    int16_t freeBefore_ = vb::files::FreeFile();
    RecordingMsgBox box_;
};

// What a refused header must look like: the fields go back to their empty values even where the
// file gave good ones. A file with zero channels still says 8000 Hz, yet SampleRate is 0 here.
void ExpectEmpty(const WaveInfo& w) {
    EXPECT_EQ(w.RiffId, "");
    EXPECT_EQ(w.Channels, 0);
    EXPECT_EQ(w.SampleRate, 0);
    EXPECT_EQ(w.Frames, 0);
    EXPECT_EQ(w.DataStart, 0);
    EXPECT_FALSE(w.Valid());
}

TEST_F(WavHeaderTest, CanonicalHeader) {
    const std::string p = Write("a.wav", Wav44(2, 22050, 16, Samples16({1, 2, 3, 4, 5, 6})));
    const WaveInfo w = wavread(p);
    EXPECT_EQ(box_.Count(), 0u);
    EXPECT_EQ(w.RiffId, "RIFF");
    // The size leaves out the first 8 bytes: 56 - 8 = 48, that is 36 header bytes and 12 of data.
    EXPECT_EQ(w.RiffSize, 36 + 12);
    EXPECT_EQ(w.FormType, "WAVE");
    // The id is "fmt " with a blank in the file; the reader returns it trimmed.
    EXPECT_EQ(w.FmtId, "fmt");
    EXPECT_EQ(w.FmtSize, 16);
    EXPECT_EQ(w.FormatTag, 1);
    EXPECT_EQ(w.Channels, 2);
    EXPECT_EQ(w.SampleRate, 22050);
    EXPECT_EQ(w.BytesPerSec, 88200);
    EXPECT_EQ(w.BlockAlign, 4);
    EXPECT_EQ(w.BitsPerSample, 16);
    EXPECT_EQ(w.cbSize, 0);
    EXPECT_EQ(w.FactId, "");
    EXPECT_EQ(w.FactSize, 0);
    // Position 0 means that there is no fact chunk, as real positions count from 1.
    EXPECT_EQ(w.FactPosition, 0);
    EXPECT_EQ(w.DataId, "data");
    EXPECT_EQ(w.DataSize, 12);
    // Positions count from 1 and the end is included: the data covers 45 to 45 + 12 - 1 = 56. That
    // is also the file length, so no trailing text is left.
    EXPECT_EQ(w.DataStart, 45);
    EXPECT_EQ(w.DataEnd, 56);
    EXPECT_EQ(w.Frames, 3);
    EXPECT_EQ(w.FileLength, 56);
    EXPECT_EQ(w.TrailingText, "");
}

TEST_F(WavHeaderTest, FiftyEightByteHeaderWithFactChunk) {
    const Bytes file = Riff({FmtChunk(1, 8000, 16, 18), Chunk("fact", ByteBuilder().I32(2).bytes()),
                             Chunk("data", Samples16({7, 8}))});
    const WaveInfo w = wavread(Write("b.wav", file));
    EXPECT_EQ(w.FactId, "fact");
    EXPECT_EQ(w.FactSize, 4);
    // The fact payload follows 12 bytes of RIFF, 8 + 18 of format and the 8 of its own header:
    // offset 46, position 47. Four bytes of payload and the data header lead to 59.
    EXPECT_EQ(w.FactPosition, 47);
    EXPECT_EQ(w.DataStart, 59);
    EXPECT_EQ(w.cbSize, 0);
    EXPECT_EQ(w.Frames, 2);
}

TEST_F(WavHeaderTest, OtherChunksAreSkippedBySize) {
    // The payload itself begins with INFO. It must be passed over as a whole, or the walk would
    // take that text for a chunk of its own.
    const Bytes list = Chunk("LIST", ByteBuilder().Text("INFOISFT").I32(4).Text("abc").U8(0).bytes());
    const Bytes odd = Chunk("junk", ByteBuilder().Text("xyz").bytes());  // odd size, no pad byte
    const Bytes file = Riff({FmtChunk(1, 11025, 8), list, odd, Chunk("data", {128, 0, 255})});
    const WaveInfo w = wavread(Write("c.wav", file));
    EXPECT_EQ(box_.Count(), 0u);
    EXPECT_EQ(w.BitsPerSample, 8);
    EXPECT_EQ(w.Frames, 3);
    // The three data bytes are the last of the file, so the first of them stands at size - 2,
    // counted from 1.
    EXPECT_EQ(w.DataStart, static_cast<int32_t>(file.size()) - 2);
}

TEST_F(WavHeaderTest, InfoChunkEndsTheFormatSearch) {
    // Behind an INFO chunk a format chunk is skipped: the data then comes before any format.
    const Bytes file = Riff({Chunk("INFO", {1, 2}), FmtChunk(1, 8000, 16), Chunk("data", Samples16({1}))});
    ExpectEmpty(wavread(Write("i.wav", file)));
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{Box(
                                  "wavread", "Corrupt WAV file : found data before format information.")});
}

TEST_F(WavHeaderTest, DataBeforeFormat) {
    // Both chunks are sound and only their order is wrong: the reader cannot count frames before
    // it knows their size.
    const Bytes file = Riff({Chunk("data", Samples16({1})), FmtChunk(1, 8000, 16)});
    ExpectEmpty(wavread(Write("d.wav", file)));
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{Box(
                                  "wavread", "Corrupt WAV file : found data before format information.")});
}

TEST_F(WavHeaderTest, OversizeChunkShowsMessageAndReadingGoesOn) {
    // "bad " declares 1000 bytes: the skip is refused, and reading goes on at the same position,
    // where it finds the 4 bytes of the declared size as the next header's start.
    ByteBuilder b;
    b.Id("RIFF").I32(0).Id("WAVE").Raw(FmtChunk(1, 8000, 16)).Id("bad ").I32(1000);
    // No payload follows the bad header, so the place where reading goes on is the start of this
    // data chunk.
    b.Raw(Chunk("data", Samples16({5, 6})));
    const WaveInfo w = wavread(Write("e.wav", b.bytes()));
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{kIncorrectChunkSize});
    EXPECT_EQ(w.Frames, 2);
    EXPECT_EQ(w.Channels, 1);
}

TEST_F(WavHeaderTest, NegativeChunkSizeCannotLoop) {
    ByteBuilder b;
    // The walk stands 8 bytes behind the start of this header. A skip by -8 would lead back to it,
    // and the same chunk would be read without end.
    b.Id("RIFF").I32(0).Id("WAVE").Raw(FmtChunk(1, 8000, 16)).Id("back").I32(-8);
    b.Raw(Chunk("data", Samples16({5})));
    const WaveInfo w = wavread(Write("n.wav", b.bytes()));
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{kIncorrectChunkSize});
    EXPECT_EQ(w.Frames, 1);
}

TEST_F(WavHeaderTest, DeclaredDataBeyondTheFile) {
    ByteBuilder b;
    b.Id("RIFF").I32(0).Id("WAVE").Raw(FmtChunk(2, 8000, 16)).Id("data").I32(4000).Raw(Samples16({1, 2}));
    const WaveInfo w = wavread(Write("f.wav", b.bytes()));
    EXPECT_EQ(box_.Count(), 0u);
    // Frames count what the file holds (one stereo frame), never the silence it lacks.
    EXPECT_EQ(w.Frames, 1);
    EXPECT_TRUE(w.Truncated());
    // 4000 declared bytes at 4 bytes per stereo frame. The file has 4 bytes of data, hence the
    // single frame above.
    EXPECT_EQ(w.DeclaredFrames(), 1000);
    EXPECT_EQ(w.DataSize, 4000);
    // DataEnd follows the declared size, here 4044 in a file of 48 bytes, so it must not be used
    // as a position in the file without comparing it with FileLength.
    EXPECT_EQ(w.DataEnd, 45 + 4000 - 1);
    EXPECT_GT(w.DataEnd, w.FileLength);
    EXPECT_EQ(w.TrailingText, "");
}

TEST_F(WavHeaderTest, TextBehindTheDataIsTrimmed) {
    Bytes file = Wav44(1, 8000, 16, Samples16({1}));
    // The text is put behind the data without a chunk header, and the sizes in the header are not
    // changed for it.
    for (char c : std::string("  tail text  ")) file.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(wavread(Write("g.wav", file)).TrailingText, "tail text");
    Bytes one = Wav44(1, 8000, 16, Samples16({1}));
    // A single byte is the shortest trailing text.
    one.push_back('Z');
    EXPECT_EQ(wavread(Write("h.wav", one)).TrailingText, "Z");
}

TEST_F(WavHeaderTest, NameWithoutExtensionGetsWav) {
    Write("song.wav", Wav44(1, 8000, 16, Samples16({1, 2})));
    // The name goes in without its extension, and the reader has to find song.wav.
    EXPECT_EQ(wavread(Path("song")).Frames, 2);
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavHeaderTest, MissingFile) {
    ExpectEmpty(wavread(Path("none.wav")));
    EXPECT_EQ(box_.Prompts(),
              std::vector<std::string>{Box("open_wav.",
                                           " Cannot open specifid WAV file for input, because file not exist.")});
}

TEST_F(WavHeaderTest, ZeroBitsMeansSixteen) {
    Bytes file = Wav44(1, 8000, 16, Samples16({1, 2, 3}));
    // Offset 34 holds the low byte of the field; the high byte is already 0 for 16 bits, so the
    // whole field becomes zero.
    file[34] = 0;  // bits per sample
    const WaveInfo w = wavread(Write("z.wav", file));
    EXPECT_EQ(w.BitsPerSample, 16);
    EXPECT_EQ(w.Frames, 3);
}

TEST_F(WavHeaderTest, ZeroChannelsIsRefused) {
    Bytes file = Wav44(1, 8000, 16, Samples16({1, 2, 3}));
    // Again the low byte is enough to make the field zero. Unlike missing bits, missing channels
    // have no default: a frame would have no size and the frames could not be counted.
    file[22] = 0;  // channel count
    ExpectEmpty(wavread(Write("zc.wav", file)));
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{Box(
                                  "wavread",
                                  "Corrupt WAV file : wrong channels, sample size or data size information.")});
}

TEST_F(WavHeaderTest, OtherBitDepthsAndTagsAreNotTestedHere) {
    // Twelve bytes at 2 * 3 bytes per frame give two frames.
    const WaveInfo w24 = wavread(Write("24.wav", Wav44(2, 48000, 24, Bytes(12, 0))));
    EXPECT_EQ(w24.BitsPerSample, 24);
    EXPECT_EQ(w24.Frames, 2);
    const WaveInfo f = wavread(Write("fl.wav", Riff({FmtChunk(1, 8000, 32, 16, 3), Chunk("data", Bytes(8, 0))})));
    // Only a PCM format chunk gives its bits per sample; without them the reader takes 16.
    EXPECT_EQ(f.FormatTag, 3);
    EXPECT_EQ(f.BitsPerSample, 16);
    // 8 bytes are counted as 16-bit samples, hence 4, although the format chunk was built for 32
    // bits.
    EXPECT_EQ(f.Frames, 4);
    EXPECT_EQ(box_.Count(), 0u);
}

struct DamagedCase {
    const char* name;
    Bytes bytes;
    // The messages in the order they must be shown; some failures give two, first from the read
    // and then from the chunk reader that called for it.
    std::vector<std::string> prompts;
};

// The parameter is an index into DamagedCases(). By deriving from WavHeaderTest each refused file
// also goes through the check for open file numbers.
class DamagedHeaderTest : public WavHeaderTest, public ::testing::WithParamInterface<int> {};

std::vector<DamagedCase> DamagedCases() {
    const std::string eof = Box("fread", "Empty matrix: out of file size");
    const Bytes good = Wav44(1, 8000, 16, Samples16({1}));
    // The first n bytes of a sound file, with n at most its length. 6 ends inside the RIFF size,
    // 10 inside the form type, and 36 exactly behind the format chunk, where the next header
    // should begin.
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + static_cast<long>(n)); };
    // The fields common to the formats take 2 + 2 + 4 + 4 + 2 = 14 bytes. A chunk of 10 fails
    // there; one of 14 passes, but lacks the bits per sample that PCM needs. The cut cases end
    // within a later field, and the too long ones declare 40 bytes while the file stops after the
    // fields.
    return {
        {"empty", {}, {eof, Box("read_ckinfo", "Truncated chunk header found -possibly not a WAV file")}},
        {"text", ByteBuilder().Text("hello, this is a text file\n").bytes(),
         {Box("read_cktype", "<RIFF-ck> did not appear as expected")}},
        {"riff only", cut(6), {Box("read_ckinfo", "Truncated chunk data found- possibly not a WAV file")}},
        {"no form", cut(10), {Box("find_refftype", "Truncated RIFF data found- possibly not a WAV file")}},
        {"not wave", ByteBuilder().Id("RIFF").I32(4).Id("AVI ").bytes(), {Box("find_refftype", "Not a WAV file")}},
        {"no data chunk", cut(36), {eof, Box("read_ckinfo", "Truncated chunk header found -possibly not a WAV file")}},
        {"short fmt", Riff({Chunk("fmt ", Bytes(10, 0))}), {Box("read_waveformat", "Error reading <wave-fmt> chunk")}},
        {"pcm fmt of 14", Riff({Chunk("fmt ", ByteBuilder().I16(1).I16(1).I32(8000).I32(16000).I16(2).bytes())}),
         {Box("read_waveformat", "error reading <wave-fmt> chunk")}},
        {"fmt cut in bits", ByteBuilder().Id("RIFF").I32(0).Id("WAVE").Id("fmt ").I32(16).I16(1).I16(1).I32(8000)
                                .I32(16000).I16(2).U8(16).bytes(),
         {Box("read_waveformat", "Error reading PCM <wave-fmt> chunk")}},
        {"fmt cut in cbSize", ByteBuilder().Id("RIFF").I32(0).Id("WAVE").Id("fmt ").I32(18).I16(1).I16(1).I32(8000)
                                  .I32(16000).I16(2).I16(16).bytes(),
         {eof, Box("read_waveformat", "Error reading PCM <wave-fmt> chunc.")}},
        {"fmt too long", ByteBuilder().Id("RIFF").I32(0).Id("WAVE").Id("fmt ").I32(40).I16(1).I16(1).I32(8000)
                             .I32(16000).I16(2).I16(16).I16(0).bytes(),
         {Box("read_waveformat", "Error reading pcm <wave-fmt> chunk")}},
        {"other tag too long", ByteBuilder().Id("RIFF").I32(0).Id("WAVE").Id("fmt ").I32(40).I16(2).I16(1)
                                   .I32(8000).I32(16000).I16(2).bytes(),
         {Box("read_waveformat", "Error reading <wave_fmt> chunk.")}},
    };
}

TEST_P(DamagedHeaderTest, RefusedWithItsMessages) {
    const DamagedCase c = DamagedCases()[static_cast<size_t>(GetParam())];
    ExpectEmpty(wavread(Write("bad.wav", c.bytes)));
    // The whole list is compared, so an extra message or another order fails as well.
    EXPECT_EQ(box_.Prompts(), c.prompts) << c.name;
}

// The end of Range is excluded and taken from the list, so a case added there is run without a
// change here.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedHeaderTest, ::testing::Range(0, static_cast<int>(DamagedCases().size())));

TEST_F(WavHeaderTest, LongerFactChunkIsSkippedToItsEnd) {
    // The payload has 6 bytes, 2 more than the frame count needs. If they were not skipped, the
    // data header would be read two bytes too early.
    const Bytes file = Riff({FmtChunk(1, 8000, 16), Chunk("fact", ByteBuilder().I32(1).I16(0).bytes()),
                             Chunk("data", Samples16({1}))});
    const WaveInfo w = wavread(Write("fact.wav", file));
    EXPECT_EQ(box_.Count(), 0u);
    EXPECT_EQ(w.FactSize, 6);
    EXPECT_EQ(w.Frames, 1);
}

TEST_F(WavHeaderTest, ShortFactChunkShowsItsMessage) {
    // The message is not consulted: the walk goes on at the unread payload and meets the end.
    const Bytes file = Riff({FmtChunk(1, 8000, 16), Chunk("fact", {1, 2}), Chunk("data", Samples16({1}))});
    wavread(Write("fact.wav", file));
    ASSERT_GE(box_.Count(), 1u);
    // The first message alone is checked: the 2-byte payload is too short for the frame count, and
    // what the walk shows after that depends on the bytes it meets.
    EXPECT_EQ(box_.Prompts()[0], Box("read_factck", "Error reading <fact-ck> chunc."));
}

TEST_F(WavHeaderTest, ExtensibleFormatGivesItsBitsAndSubFormat) {
    struct Case {
        const char* name;
        Bytes fmt;
        // validBits, subFormat and channelMask come from the extension of the format chunk and
        // stay 0 when it is missing.
        int16_t bits, cbSize, validBits, subFormat;
        int32_t channelMask, frames;
    };
    // Each file has 12 data bytes: 2 channels of 3 bytes give 2 frames, 4-byte samples 3 and
    // 2-byte samples 6. The float case keeps its 32 bits here, unlike a plain chunk with tag 3. A
    // foreign sub-format is reported as 0, though its other fields are still read.
    const Case cases[] = {
        {"PCM 24-bit stereo", wavbytes::ExtensibleFmtChunk(2, 48000, 24, 1), 24, 22, 24, 1, 3, 2},
        {"float 32-bit", wavbytes::ExtensibleFmtChunk(1, 48000, 32, 3), 32, 22, 32, 3, 4, 3},
        {"foreign sub-format", wavbytes::ExtensibleFmtChunk(1, 48000, 16, 1, true), 16, 22, 16, 0, 4, 6},
        {"no extension", wavbytes::ExtensibleFmtChunk(1, 48000, 16, 1, false, false), 16, 0, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        const WaveInfo w = wavread(Write("x.wav", Riff({c.fmt, Chunk("data", Bytes(12, 0))})));
        EXPECT_EQ(w.FormatTag, kFormatExtensible) << c.name;
        EXPECT_EQ(w.BitsPerSample, c.bits) << c.name;
        EXPECT_EQ(w.cbSize, c.cbSize) << c.name;
        EXPECT_EQ(w.ValidBits, c.validBits) << c.name;
        EXPECT_EQ(w.SubFormat, c.subFormat) << c.name;
        EXPECT_EQ(w.ChannelMask, c.channelMask) << c.name;
        EXPECT_EQ(w.Frames, c.frames) << c.name;
        // 12 bytes of RIFF, the format chunk with its header, 8 bytes of data header, and 1
        // because positions start at 1. The chunk's size is taken from the case, as it is shorter
        // without the extension.
        EXPECT_EQ(w.DataStart, 12 + static_cast<int32_t>(c.fmt.size()) + 8 + 1) << c.name;
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavHeaderTest, SampleCodingProblems) {
    struct Case {
        int16_t tag, subFormat, bits;
        // Empty means that the coding can be read; otherwise it is the reason, worded to be put
        // into a message.
        std::string problem;
    };
    // The coding is judged before the width: with tag 3 the text does not mention the 16 bits, and
    // an extensible format with sub-format 0 is refused at a width that PCM may have. Tags appear
    // in decimal, so 0x55 reads 85.
    const Case cases[] = {
        {1, 0, 8, ""},
        {1, 0, 16, ""},
        {kFormatExtensible, 1, 16, ""},
        {kFormatExtensible, 1, 8, ""},
        {1, 0, 24, "it holds 24-bit samples"},
        {1, 0, 32, "it holds 32-bit samples"},
        {1, 0, 4, "it holds 4-bit samples"},
        {kFormatExtensible, 1, 24, "it holds 24-bit samples"},
        {kFormatExtensible, 3, 32, "it holds 32-bit floating-point samples"},
        {kFormatExtensible, 0, 16, "its extensible format names no known sample coding"},
        {3, 0, 16, "it holds floating-point samples"},
        {6, 0, 16, "its samples are coded or compressed (format tag 6)"},
        {0x55, 0, 16, "its samples are coded or compressed (format tag 85)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SampleCodingProblem(c.tag, c.subFormat, c.bits), c.problem) << c.tag << " " << c.bits;
        // Being PCM does not yet make a file readable: 24-bit PCM counts as PCM here and still has
        // a problem text above.
        EXPECT_EQ(IsPcmCoding(c.tag, c.subFormat), c.tag == 1 || (c.tag == kFormatExtensible && c.subFormat == 1));
    }
}

TEST_F(WavHeaderTest, PadByteOfAnOddChunkIsReadWhenItIsThere) {
    // Five bytes, so a writer that keeps chunks on even positions adds a pad byte. The reader has
    // to work out whether one is there: a wrong guess would shift the next chunk id by one byte.
    const Bytes odd = {'I', 'N', 'F', 'O', 'x'};
    const Bytes data = Chunk("data", Samples16({7, 8}));
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"zero pad", Riff({FmtChunk(1, 8000, 16), wavbytes::PaddedChunk("LIST", odd), data})},
        {"no pad", Riff({FmtChunk(1, 8000, 16), Chunk("LIST", odd), data})},
        {"pad of another value", Riff({FmtChunk(1, 8000, 16), wavbytes::PaddedChunk("LIST", odd, 0xFF), data})},
        {"two odd chunks", Riff({FmtChunk(1, 8000, 16), wavbytes::PaddedChunk("LIST", odd),
                                 wavbytes::PaddedChunk("junk", {1, 2, 3}), data})},
        {"odd fact chunk", Riff({FmtChunk(1, 8000, 16), wavbytes::PaddedChunk("fact", {2, 0, 0, 0, 9}), data})},
    };
    for (const Case& c : cases) {
        const std::string p = Write("odd.wav", c.file);
        const WaveInfo w = wavread(p);
        EXPECT_EQ(w.Frames, 2) << c.name;
        // The four data bytes end the file, so their start, counted from 1, is size - 4 + 1
        // whatever padding came before.
        EXPECT_EQ(w.DataStart, static_cast<int32_t>(c.file.size()) - 4 + 1) << c.name;
        EXPECT_EQ(w.TrailingText, "") << c.name;
        // The matrix reader is run on the same file, so it has to get past the odd chunks too.
        EXPECT_EQ(wavread_matrix(p, "size").bits, 16) << c.name;
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(WavHeaderTest, AWrongChunkSizeIsShownOncePerFile) {
    ByteBuilder far;
    // Five headers without payload, each declaring about 1.6 billion bytes. Every skip leads far
    // beyond the file and is refused, and the walk goes on with the next header until it finds the
    // data.
    for (int k = 0; k < 5; ++k) far.Id("abcd").I32(0x60000000);
    const std::string p = Write("far.wav", Riff({FmtChunk(1, 8000, 16), far.bytes(), Chunk("data", Samples16({1}))}));
    EXPECT_EQ(wavread(p).Frames, 1);
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{kIncorrectChunkSize});
    // The second reader opens the file anew and must show the message once itself; the first one's
    // must not be counted with it.
    box_.Clear();
    EXPECT_EQ(wavread_matrix(p, "size").bits, 16);
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{kIncorrectChunkSize});
}

TEST_F(WavHeaderTest, ChunkReadersShowTheirProblemUnlessTheBoxIsCaptured) {
    const std::string p = Write("s.wav", ByteBuilder().Id("RIFX").I32(4).Id("WAVE").bytes());
    for (const bool captured : {false, true}) {
        box_.Clear();
        // The file is opened again in each round, so both reads start at its first byte. The guard
        // closes it at the end of the round.
        const int16_t fid = open_wav(p);
        vb::files::FileNumber guard(fid);
        // Silently runs the same read with message boxes captured, so nothing reaches box_. The
        // caller learns of the problem from ck.Message, which is filled in both ways.
        const ChunkInfo ck =
            captured ? vb::Silently([&] { return read_cktype(fid, "RIFF"); }) : read_cktype(fid, "RIFF");
        EXPECT_EQ(ck.Message, "<RIFF-ck> did not appear as expected");
        // The id found in the file is returned even though it is not the expected one.
        EXPECT_EQ(ck.Id, "RIFX");
        EXPECT_EQ(box_.Count(), captured ? 0u : 1u);
    }
}

}  // namespace
