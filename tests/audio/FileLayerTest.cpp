// The file layer: open modes and their messages, seeks by origin, reads by precision (counts,
// shapes, markers, the end of the file), writes by precision, and the deblank helpers.
#include "audio/FileLayer.h"

#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/ObeyFilePermissions.h"
#include "tests/support/RecordingMsgBox.h"

using namespace audio;
using namespace audiotest;
namespace files = vb::files;

namespace {

// The line of dashes that stands between the heading and the text of an error message.
std::string Rule() { return std::string(36, '-'); }

class FileLayerTest : public TempDirTest {
protected:
    // Opens bytes for reading under a file number that closes at the end of the test.
    int16_t OpenBytes(const Bytes& bytes) {
        // Each call rewrites the same f.bin, so a number from an earlier call should not be read
        // once a test opens new bytes.
        const int16_t fid = fopen(Write("f.bin", bytes), "rb");
        open_.emplace_back(fid);
        return fid;
    }
    // These close when the fixture object is destroyed, which comes after TearDown has removed the
    // folder. POSIX allows an open file to be removed.
    std::vector<files::FileNumber> open_;
    RecordingMsgBox box_;
};

TEST_F(FileLayerTest, RbOnMissingFileShowsMessageAndGivesMinusOne) {
    EXPECT_EQ(fopen(Path("none.bin"), "rb"), -1);
    // "wb+" needs an existing file just as "rb" does, and its message says "for Add" instead of
    // "for input".
    EXPECT_EQ(fopen(Path("none.bin"), "wb+"), -1);
    EXPECT_EQ(fopen_Tovi(Path("none.bin"), "rb"), -1);
    ASSERT_EQ(box_.Count(), 3u);
    EXPECT_EQ(box_.Prompts()[0], "Error using fopen.\r\n" + Rule() +
                                     "\r\n Cannot open specifid file for input because file not exist.");
    EXPECT_EQ(box_.Prompts()[1], "Error using fopen.\r\n" + Rule() +
                                     "\r\n Cannot open specifid file for Add because file not exist.");
    EXPECT_EQ(box_.Prompts()[2], "Error using fopen_Tovi.\r\n" + Rule() +
                                     "\r\n Cannot open specifid file for input because file not exist.");
    EXPECT_EQ(box_.Shown()[0].Buttons, vb::vbOKOnly);
}

TEST_F(FileLayerTest, UnknownModeShowsPlainMessage) {
    // Modes are matched exactly, so "RB" is unknown, while fseek accepts its origins in any case.
    // This message also comes without the heading and the line of dashes.
    for (const char* mode : {"RB", "r", "ab", ""}) {
        box_.Clear();
        EXPECT_EQ(fopen(Path("x.bin"), mode), -1);
        ASSERT_EQ(box_.Prompts(), std::vector<std::string>{"mode must be 'rb', or 'wr' or  'wb' , or 'wb+'"});
    }
}

TEST_F(FileLayerTest, ModesTreatExistingContentsAsDocumented) {
    const Bytes abc{'a', 'b', 'c'};
    struct Case {
        const char* mode;
        bool tovi;
        // One byte is written over "abc" straight after opening. A length of 1 shows that the open
        // emptied the file; a length of 3 with X in front shows that the contents stayed and
        // writing began at the first byte.
        size_t lengthAfterWritingOneByte;
        uint8_t first;
    } cases[] = {
        {"wb", false, 1, 'X'},   // emptied
        {"wb", true, 3, 'X'},    // kept, overwritten in place
        {"wb+", false, 3, 'X'},  // kept
        {"wr", false, 3, 'X'},   // kept
        {"rb", false, 3, 'X'},   // read and write
    };
    for (const auto& c : cases) {
        const std::string p = Write("m.bin", abc);
        const int16_t fid = c.tovi ? fopen_Tovi(p, c.mode) : fopen(p, c.mode);
        ASSERT_GT(fid, 0) << c.mode;
        EXPECT_EQ(fwrite(fid, Variant("X"), "_string"), 1);
        // The file is closed before it is read back, so that no written byte is still waiting in a
        // buffer.
        files::Close(fid);
        const Bytes got = Read(p);
        EXPECT_EQ(got.size(), c.lengthAfterWritingOneByte) << c.mode << c.tovi;
        EXPECT_EQ(got[0], c.first);
    }
    EXPECT_EQ(box_.Count(), 0u);
    // "wr" creates a missing file.
    const int16_t fid = fopen(Path("new.bin"), "wr");
    ASSERT_GT(fid, 0);
    files::Close(fid);
    EXPECT_TRUE(files::FileExists(Path("new.bin")));
}

TEST_F(FileLayerTest, RbReadsAFileThatMayNotBeWritten) {
    const std::string p = Write("ro.bin", {1, 2, 3});
    std::filesystem::permissions(p, std::filesystem::perms::owner_read);
    const ObeyFilePermissions asAnyUser;  // the superuser too
    // Checks the set-up itself: if the file could still be opened for writing, the rest would pass
    // without proving anything.
    ASSERT_FALSE(std::fstream(p, std::ios::in | std::ios::out).is_open());  // no one may write it
    // "rb" otherwise gives a file that can be written as well, as the table of modes shows, so
    // here it has to settle for reading alone and do so without a message.
    const int16_t fid = fopen(p, "rb");
    ASSERT_GT(fid, 0);
    files::FileNumber guard(fid);
    const FreadResult r = fread(fid, 3, "uchar");
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(FileLayerTest, EachOpenTakesAFreshNumber) {
    const std::string p = Write("n.bin", {1});
    const int16_t a = fopen(p, "rb");
    // The first number is still open at this point, so the second must differ even for the same
    // file.
    const int16_t b = fopen(p, "rb");
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    files::Close(a);
    files::Close(b);
}

TEST_F(FileLayerTest, SeekByOrigin) {
    const int16_t fid = OpenBytes({10, 11, 12, 13, 14});  // length 5
    struct Case {
        // Positions count from 1, so offset 0 from the start is position 1, and the end of these 5
        // bytes is position 6. Seeking to the end itself is allowed; one byte further is refused.
        int32_t offset;
        const char* origin;
        int16_t status;
        int32_t position;
        // A refused seek answers position 0 but leaves the file where it was. The cases share one
        // open file and depend on their order: -5 from the end leaves position 1, the refused -6
        // keeps it, and 2 from there gives 3.
        int32_t positionAfter;
    } cases[] = {
        {0, "seek_set", 0, 1, 1},    {4, "seek_set", 0, 5, 5},   {5, "seek_set", 0, 6, 6},
        {6, "seek_set", -1, 0, 6},   {-1, "seek_set", -1, 0, 6}, {0, "seek_end", 0, 6, 6},
        {1, "seek_end", -1, 0, 6},   {-5, "seek_end", 0, 1, 1},  {-6, "SEEK_END", -1, 0, 1},
        {2, "SEEK_CUR", 0, 3, 3},    {-2, "Seek_Cur", 0, 1, 1},  {-1, "seek_cur", -1, 0, 1},
    };
    for (const auto& c : cases) {
        const SeekResult r = fseek(fid, c.offset, c.origin);
        EXPECT_EQ(r.status, c.status) << c.offset << c.origin;
        EXPECT_EQ(r.position, c.position) << c.offset << c.origin;
        EXPECT_EQ(files::File(fid).Position(), c.positionAfter) << c.offset << c.origin;
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(FileLayerTest, SeekWithUnknownOriginShowsMessageAndStays) {
    const int16_t fid = OpenBytes({1, 2, 3});
    // Moves off the first byte, so that staying at position 2 can be told from a return to the
    // start.
    fseek(fid, 1, "seek_set");
    const SeekResult r = fseek(fid, 1, "bof");
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(files::File(fid).Position(), 2);
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{"Error using fseek\r\n" + Rule() +
                                                       "\r\nThe third operand must be SEEK_SET or SEEK_CUR "
                                                       "or SEEK_END "});
    box_.Clear();
    // An offset beyond the 3 bytes fails with the same status as an unknown origin.
    const SeekResult far = fseek(fid, 10, "seek_set");
    EXPECT_EQ(far.status, -1);
    EXPECT_EQ(far.position, 0);
}

TEST_F(FileLayerTest, ReadCountsAndShapes) {
    const int16_t fid = OpenBytes({1, 2, 3, 4, 5});
    fseek(fid, 2, "seek_set");  // 3 bytes left
    // Asking for more than is left is no error: the count tells how many items were really read,
    // and the array has that length.
    FreadResult r = fread(fid, 4, "uchar");
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.kind, "b");
    ASSERT_NE(r.data.ArrayOf<uint8_t>(), nullptr);
    EXPECT_EQ(*r.data.ArrayOf<uint8_t>(), Array<uint8_t>::Vector(1, {3, 4, 5}));

    fseek(fid, 4, "seek_set");  // 1 byte left
    // A single item comes back as a plain number, not as an array of one, so a caller has to check
    // IsArray before indexing.
    r = fread(fid, 4, "uchar");
    EXPECT_EQ(r.count, 1);
    EXPECT_FALSE(r.data.IsArray());
    EXPECT_EQ(r.data.ToDouble(), 5);

    fseek(fid, 4, "seek_set");
    // One byte is left and a short needs two. The count is 0 and the kind is still set, but the
    // data is the filler -999, so the count must be checked before the data is used.
    r = fread(fid, 1, "short");
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.kind, "i");
    EXPECT_EQ(r.data.ToDouble(), -999);

    fseek(fid, 0, "seek_set");
    // Asking for no items gives a different filler, 999. A double that does not fit in the 5
    // remaining bytes gives -999.999.
    r = fread(fid, 0, "uchar");
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.data.ToDouble(), 999);
    r = fread(fid, 1, "double");
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.data.ToDouble(), -999.999);

    // Reading matches precision names exactly, so "SHORT" is unknown here and gives Empty with no
    // kind, whereas fwrite accepts the same spelling.
    r = fread(fid, 2, "SHORT");
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.data.IsEmpty());
    EXPECT_EQ(r.kind, "");
    // None of the three empty reads since the last seek has moved the file.
    EXPECT_EQ(files::File(fid).Position(), 1);
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(FileLayerTest, ReadAtEndShowsMessage) {
    const int16_t fid = OpenBytes({1, 2});
    fseek(fid, 0, "seek_end");
    const FreadResult r = fread(fid, 1, "uchar");
    // At the very end the count is -1 and a message appears, unlike a remainder too small for one
    // item, which gives 0 in silence.
    EXPECT_EQ(r.count, -1);
    EXPECT_EQ(r.kind, "");
    EXPECT_EQ(r.data.ToDouble(), 0);
    EXPECT_EQ(box_.Prompts(),
              std::vector<std::string>{"Error using fread\r\n" + Rule() + "\r\nEmpty matrix: out of file size"});
}

TEST_F(FileLayerTest, ReadConvertsEachPrecision) {
    // One run of bytes serves all the reads below. Each starts where the one before stopped, so
    // the order and the counts here must match the calls.
    const int16_t fid = OpenBytes(ByteBuilder()
                                      .U8(0xFF).U8(0xFF).U8(0x01).U8(0x00)      // ushort 65535, 1
                                      .I32(-1).I32(7)                           // ulong
                                      .U8(0x80).U8(0x7F)                        // char
                                      .I16(-2).I16(3)                           // short
                                      .I32(-5)                                  // long
                                      .F64(2.5)                                 // double
                                      .I32(0x3FC00000)                          // single 1.5
                                      .I32(25000).I32(0)                        // currency 2.5
                                      .bytes());
    // Unsigned values come back in a wider type that can hold them: 65535 does not fit a 16-bit
    // integer, and 4294967295 does not fit a 32-bit one, so ulong is given as double.
    FreadResult r = fread(fid, 2, "ushort");
    EXPECT_EQ(r.kind, "L");
    EXPECT_EQ(*r.data.ArrayOf<int32_t>(), Array<int32_t>::Vector(1, {65535, 1}));
    r = fread(fid, 2, "ulong");
    EXPECT_EQ(r.kind, "r");
    EXPECT_EQ(*r.data.ArrayOf<double>(), Array<double>::Vector(1, {4294967295.0, 7.0}));
    // "char" is signed, so 0x80 is -128 and 0x7F is 127. Two of them come as 16-bit integers.
    r = fread(fid, 2, "char");
    EXPECT_EQ(r.kind, "i");
    EXPECT_EQ(*r.data.ArrayOf<int16_t>(), Array<int16_t>::Vector(1, {-128, 127}));
    r = fread(fid, 2, "short");
    EXPECT_EQ(*r.data.ArrayOf<int16_t>(), Array<int16_t>::Vector(1, {-2, 3}));
    r = fread(fid, 1, "long");
    EXPECT_EQ(r.kind, "L");
    EXPECT_EQ(r.data.ToDouble(), -5);
    r = fread(fid, 1, "double");
    EXPECT_EQ(r.kind, "r");
    EXPECT_EQ(r.data.ToDouble(), 2.5);
    // 0x3FC00000 is the IEEE single pattern of 1.5.
    r = fread(fid, 1, "single");
    EXPECT_EQ(r.kind, "single");
    EXPECT_EQ(r.data.ToDouble(), 1.5);
    // Currency is a 64-bit integer counting ten-thousandths, low half first: 25000 / 10000 = 2.5.
    r = fread(fid, 1, "currency");
    EXPECT_EQ(r.kind, "currency");
    EXPECT_EQ(r.data.ToDouble(), 2.5);

    // One ushort over FF FF is 65535; one char of 0x80 is -128 of kind "b".
    const int16_t g = OpenBytes({0xFF, 0xFF, 0x80});
    EXPECT_EQ(fread(g, 1, "ushort").data.ToDouble(), 65535);
    r = fread(g, 1, "char");
    EXPECT_EQ(r.kind, "b");
    EXPECT_EQ(r.data.ToDouble(), -128);
}

TEST_F(FileLayerTest, WriteByPrecision) {
    const std::string p = Path("w.bin");
    const int16_t fid = fopen(p, "wb");
    // What the result counts depends on the data: characters for "_string", 1 for a single number
    // whatever its size, and bytes for an array.
    EXPECT_EQ(fwrite(fid, Variant("RIFF"), "_string"), 4);
    EXPECT_EQ(fwrite(fid, Variant(18.0), "long"), 1);
    // The answer is -1 although the byte is written, as the expected contents show, so this value
    // cannot be taken as a failure.
    EXPECT_EQ(fwrite(fid, Variant(1.0), "uchar"), -1);
    EXPECT_EQ(fwrite(fid, Variant(int16_t{-2}), "SHORT"), 1);
    EXPECT_EQ(fwrite(fid, Variant(2.5), "short"), 1);  // rounds half to even: 2
    // A single number in precision "single" gives 0 and leaves no bytes in the file, just like an
    // unknown precision.
    EXPECT_EQ(fwrite(fid, Variant(1.0), "single"), 0);
    EXPECT_EQ(fwrite(fid, Variant(), "nothing"), 0);
    // Two integers of 2 bytes make 4. The cells are written alone, without the header and closing
    // letter of an array file.
    EXPECT_EQ(fwrite(fid, Variant(Array<int16_t>::Vector(1, {1, -1})), "integer"), 4);
    // Every text has a 2-byte length in front: 2 + 2 for "ab" and 2 for the empty one, 6 in all.
    EXPECT_EQ(fwrite(fid, Variant(Array<std::string>::Vector(1, {"ab", ""})), "string"), 6);
    EXPECT_EQ(fwrite(fid, Variant(Array<double>::Vector(1, {1.0})), "nothing"), 0);
    files::Close(fid);
    const Bytes expected = ByteBuilder()
                               .Id("RIFF").I32(18).U8(1).I16(-2).I16(2)
                               .I16(1).I16(-1)
                               .I16(2).Text("ab").I16(0)
                               .bytes();
    EXPECT_EQ(Read(p), expected);
}


TEST_F(FileLayerTest, WriteConvertsMatrixCellsInColumnOrder) {
    const std::string p = Path("m.bin");
    const int16_t fid = fopen(p, "wb");
    auto real = MakeMatrix(Array<double>::Rows({{1, 2}, {3, 4.5}}));
    // The cells go out as 1, 3, 2, 4.5, and the last is rounded half to even, to 4. Four shorts
    // make 8 bytes.
    EXPECT_EQ(fwrite(fid, Variant(real), "short"), 8);
    EXPECT_EQ(fwrite(fid, Variant(real), "uchar"), 4);
    auto whole = std::make_shared<clsLong>();
    whole->SetRealAll(Array<int32_t>::Vector(1, {7, -7}));
    EXPECT_EQ(fwrite(fid, Variant(whole), "long"), 8);
    // The precision, not the matrix class, sets the size: the same two whole numbers take 8 bytes
    // as "long" and 16 as "double".
    EXPECT_EQ(fwrite(fid, Variant(whole), "double"), 16);
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"x"}));
    // For a text matrix the precision does not matter: a 2-byte length and one character make 3
    // bytes.
    EXPECT_EQ(fwrite(fid, Variant(text), "anything"), 3);
    files::Close(fid);
    const Bytes expected = ByteBuilder()
                               .I16(1).I16(3).I16(2).I16(4)
                               .U8(1).U8(3).U8(2).U8(4)
                               .I32(7).I32(-7)
                               .F64(7).F64(-7)
                               .I16(1).Text("x")
                               .bytes();
    EXPECT_EQ(Read(p), expected);
}

TEST_F(FileLayerTest, DeblankTurnsCodesIntoTrimmedText) {
    EXPECT_EQ(deblank(Variant(Array<uint8_t>::Vector(1, {0x66, 0x6D, 0x74, 0x20})), "b"), "fmt");
    // A zero byte in front is kept, not trimmed. The expected text needs its length of 2, since a
    // plain C string would end at the zero.
    const std::string zeroA = deblank(Variant(Array<uint8_t>::Vector(1, {0x00, 0x61})), "b");
    EXPECT_EQ(zeroA, std::string("\0a", 2));
    // Inside an array the fraction is dropped, so 65.9 is 65, "A"; rounding would have made it
    // "B". A single number is rounded instead, as the 65.5 below shows.
    EXPECT_EQ(deblank(Variant(Array<double>::Vector(1, {32, 65.9, 66.2, 32})), "r"), "AB");
    EXPECT_EQ(deblank(Variant(Array<int32_t>::Vector(1, {67})), "L"), "C");
    EXPECT_EQ(deblank(Variant(65.5), "r"), "B");  // a single number rounds half to even: 66
    // A kind that is not known gives empty text without a message.
    EXPECT_EQ(deblank(Variant(Array<int32_t>::Vector(1, {67})), "x"), "");
    EXPECT_EQ(deblank(Variant(Array<uint8_t>::Vector(1, {0xE9})), "b"), "\xC3\xA9");  // code page byte
    EXPECT_EQ(box_.Count(), 0u);

    // 256, -1 and 70000 are no single-byte codes. Each gives empty text and one message, and
    // deblank_row reports under the name deblank.
    EXPECT_EQ(deblank(Variant(256.0), "r"), "");
    EXPECT_EQ(deblank1(Variant(Array<int32_t>::Vector(1, {-1})), "L"), "");
    EXPECT_EQ(deblank_row(Variant(Array<int32_t>::Vector(1, {70000})), "L"), "");
    EXPECT_EQ(box_.Prompts(), (std::vector<std::string>{"Error using deblank\r\n" + Rule() + "\r\nOut of range",
                                                        "Error using deblank1\r\n" + Rule() + "\r\nOut of range",
                                                        "Error using deblank\r\n" + Rule() + "\r\nOut of range"}));
}

TEST_F(FileLayerTest, Deblank1TakesTheFirstRow) {
    // The zeros of the second row would show up between the letters if the codes were taken in
    // column order (72, 0, 73, 0).
    const auto codes = Array<double>::Rows({{72, 73}, {0, 0}});
    EXPECT_EQ(deblank1(Variant(codes), "r"), "HI");
    EXPECT_EQ(deblank_row(Variant(codes), "r"), "HI");
}

TEST_F(FileLayerTest, DefaultExtensionLooksAtTheFileNameOnly) {
    EXPECT_EQ(WithDefaultExtension("song", "wav"), "song.wav");
    // An extension that is already there stays as it is spelled, whatever its case. The dot in
    // "App 1.2" belongs to a folder and does not count as one, with either kind of separator.
    EXPECT_EQ(WithDefaultExtension("song.WAV", "wav"), "song.WAV");
    EXPECT_EQ(WithDefaultExtension("/opt/App 1.2/song", "wav"), "/opt/App 1.2/song.wav");
    EXPECT_EQ(WithDefaultExtension("C:\\App 1.2\\keys", "arr"), "C:\\App 1.2\\keys.arr");
}

}  // namespace
