// The file runtime: numbered files, 1-based positions, little-endian values, reads behind the
// end, the file-system statements and the code page.
#include "platform/files/FileRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/files/CodePage.h"
#include "platform/runtime/VbError.h"
#include "tests/support/VbErrorCapture.h"

namespace files = vb::files;

namespace {

// Gives each test an empty folder named after it, and Path builds names inside that folder.
class FileRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tonewright-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that never reached TearDown may have left behind.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& n) const { return (dir_ / n).string(); }
    std::filesystem::path dir_;
};

TEST_F(FileRuntimeTest, NumbersArePickedLowestFirstAndFreedByScope) {
    // FreeFile only reports a number and does not reserve it. The number counts as taken once Open
    // has used it, which is why the next call below gives a + 1.
    const int16_t a = files::FreeFile();
    {
        files::Open(a, Path("a.bin"), files::Access::Create);
        // The guard takes over a number that is already open and frees it at the end of the scope,
        // without a Close call.
        files::FileNumber guard(a);
        EXPECT_TRUE(files::IsOpen(a));
        EXPECT_EQ(files::FreeFile(), a + 1);
        EXPECT_EQ(VbErrorNumber([&] { files::Open(a, Path("b.bin"), files::Access::Create); }), vb::FileAlreadyOpen);
    }
    EXPECT_FALSE(files::IsOpen(a));
    EXPECT_EQ(files::FreeFile(), a);
    // A number that was never opened and the number 0 fail with the same error.
    EXPECT_EQ(VbErrorNumber([] { files::File(5); }), vb::BadFileNameOrNumber);
    EXPECT_EQ(VbErrorNumber([] { files::File(0); }), vb::BadFileNameOrNumber);
}

TEST_F(FileRuntimeTest, TypedLittleEndianValuesAtOneBasedPositions) {
    files::BinaryFile f(Path("v.bin"), files::Access::Create);
    f.WriteValue<int16_t>(0x0102);
    f.WriteValue<int32_t>(-2);
    f.WriteValue<float>(1.5f);
    f.WriteValue<double>(-0.25);
    f.WriteValue<uint8_t>(7);
    // 2 + 4 + 4 + 8 + 1 bytes make 19. Positions count from 1 and name the next byte, so the
    // position is now 20.
    EXPECT_EQ(f.Length(), 19);
    EXPECT_EQ(f.Position(), 20);
    f.Seek(1);
    // 0x0102 is stored low byte first, as 02 then 01.
    EXPECT_EQ(f.ReadValue<uint8_t>(), 0x02);
    EXPECT_EQ(f.ReadValue<uint8_t>(), 0x01);
    EXPECT_EQ(f.ReadValue<int32_t>(), -2);
    EXPECT_EQ(f.ReadValue<float>(), 1.5f);
    EXPECT_EQ(f.ReadValue<double>(), -0.25);
    // Behind the end values read as zeros and the position still advances.
    f.Seek(19);
    // Byte 19 is the last one and holds 7. The three bytes missing after it read as zeros, so the
    // value is 7, and the position moves by the full four bytes, from 19 to 23.
    EXPECT_EQ(f.ReadValue<int32_t>(), 7);
    EXPECT_EQ(f.Position(), 23);
    // Writing behind the end fills the gap with zeros.
    f.Seek(25);
    f.WriteValue<uint8_t>(9);
    // The file had 19 bytes. The write at 25 adds zeros at 20 to 24 and then its own byte, and the
    // read at 20 below sees only zeros from that gap.
    EXPECT_EQ(f.Length(), 25);
    f.Seek(20);
    EXPECT_EQ(f.ReadValue<int32_t>(), 0);
    // Positions start at 1, so 0 is refused.
    EXPECT_EQ(VbErrorNumber([&] { f.Seek(0); }), vb::InvalidProcedureCall);
}

TEST_F(FileRuntimeTest, AccessModes) {
    {
        std::ofstream(Path("k.bin")) << "abcdef";
    }
    {
        files::BinaryFile keep(Path("k.bin"), files::Access::WriteKeep);
        keep.WriteValue<uint8_t>('X');
    }
    // WriteKeep does not cut the file: the X replaced the "a" and the other five bytes stayed.
    EXPECT_EQ(files::FileLen(Path("k.bin")), 6);
    {
        files::BinaryFile read(Path("k.bin"), files::Access::Read);
        EXPECT_EQ(read.ReadValue<uint8_t>(), 'X');
        EXPECT_EQ(VbErrorNumber([&] { read.WriteValue<uint8_t>(1); }), vb::BadFileMode);
    }
    { files::BinaryFile create(Path("k.bin"), files::Access::Create); }
    // Opening with Create emptied the file, although nothing was written.
    EXPECT_EQ(files::FileLen(Path("k.bin")), 0);
    // Three failures are told apart: a missing file, a missing folder on the way to it, and a
    // folder named where a file is needed.
    EXPECT_EQ(VbErrorNumber([&] { files::BinaryFile(Path("none.bin"), files::Access::Read); }), vb::FileNotFound);
    EXPECT_EQ(VbErrorNumber([&] { files::BinaryFile(Path("no/such/x.bin"), files::Access::Create); }), vb::PathNotFound);
    EXPECT_EQ(VbErrorNumber([&] { files::BinaryFile(dir_.string(), files::Access::Read); }), vb::PathFileAccessError);
}

TEST_F(FileRuntimeTest, FileSystemStatements) {
    EXPECT_FALSE(files::FileExists(Path("a.wav")));
    { std::ofstream(Path("a.wav")) << "1"; }
    EXPECT_TRUE(files::FileExists(Path("a.wav")));
    EXPECT_FALSE(files::FolderExists(Path("a.wav")));
    files::FileCopy(Path("a.wav"), Path("B.WAV"));
    files::MkDir(Path("sub"));
    EXPECT_TRUE(files::FolderExists(Path("sub")));
    EXPECT_EQ(VbErrorNumber([&] { files::MkDir(Path("sub")); }), vb::PathFileAccessError);
    { std::ofstream(Path("On_Note12.wav")) << "x"; }
    // The pattern ignores case, so B.WAV matches too. The names come sorted by byte value, which
    // puts capitals before small letters.
    EXPECT_EQ(files::ListFiles(dir_.string(), "*.wav"),
              (std::vector<std::string>{"B.WAV", "On_Note12.wav", "a.wav"}));
    // Each "?" stands for exactly one character, here the "1" and the "2".
    EXPECT_EQ(files::ListFiles(dir_.string(), "On_Note??.wav"), std::vector<std::string>{"On_Note12.wav"});
    // A missing folder gives an empty list, not an error.
    EXPECT_EQ(files::ListFiles(Path("none"), "*"), std::vector<std::string>{});
    files::Name(Path("B.WAV"), Path("sub/c.wav"));
    EXPECT_TRUE(files::FileExists(Path("sub\\c.wav")));  // "\" separates folders too
    // RmDir refuses a folder that still holds a file, so c.wav has to be killed before the folder
    // can go.
    EXPECT_EQ(VbErrorNumber([&] { files::RmDir(Path("sub")); }), vb::PathFileAccessError);
    files::Kill(Path("sub/c.wav"));
    files::RmDir(Path("sub"));
    EXPECT_EQ(VbErrorNumber([&] { files::Kill(Path("sub/c.wav")); }), vb::FileNotFound);
    // A file that is already gone counts as success here, while Kill raises FileNotFound for it.
    EXPECT_TRUE(files::RemoveFileQuietly(Path("nothing")));
    // The file held one byte, so this lengthens it.
    files::SetFileLength(Path("a.wav"), 10);
    EXPECT_EQ(files::FileLen(Path("a.wav")), 10);
    EXPECT_EQ(files::FileNamePart("C:\\x\\y.arr"), "y.arr");
    EXPECT_EQ(files::FileNamePart("/x/y.z/k"), "k");
}

// Case is ignored, "*" may match nothing at all, and the pattern must cover the whole name: "*c"
// fails on "abcd" because the "d" is left over.
TEST(LikePatternTest, Wildcards) {
    EXPECT_TRUE(files::LikePattern("PsolaTrans3.wav", "psolatrans*.WAV"));
    EXPECT_TRUE(files::LikePattern("abc", "a*c"));
    EXPECT_TRUE(files::LikePattern("ac", "a*c"));
    EXPECT_FALSE(files::LikePattern("ab", "a?c"));
    EXPECT_TRUE(files::LikePattern("anything", "*"));
    EXPECT_FALSE(files::LikePattern("abcd", "*c"));
}

TEST(CodePageTest, SingleByteTextRoundTrip) {
    // Text is UTF-8 and bytes are one per character: E9 becomes the two bytes C3 A9, and 80
    // becomes the three bytes of the euro sign.
    EXPECT_EQ(vb::TextFromBytes("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(vb::BytesFromText("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    EXPECT_EQ(vb::BytesFromText("\xE4\xB8\xAD"), "?");  // not in the code page
    // The length is given because a string made from the bare literal would end at the zero byte.
    EXPECT_EQ(vb::BytesFromText(std::string("\0a", 2)), std::string("\0a", 2));
    EXPECT_EQ(vb::CharFromByte(0x9F), "\xC5\xB8");
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Every byte value must survive the round trip, including those to which the code page assigns
    // no character. Otherwise text read from a file and written back could change it.
    EXPECT_EQ(vb::BytesFromText(vb::TextFromBytes(all)), all);
}

}  // namespace
