// Array files: the byte layout of every kind, round trips, row ranges, the type-only answer and
// damaged files.
#include "audio/ArrayFile.h"

#include "audio/FileLayer.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/RecordingMsgBox.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <iterator>

using namespace audio;
using namespace audiotest;

namespace {

// Every write of this process beyond `bytes` fails (as on a full disk) for the life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that the code under test can handle.
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit keeps its value, because an ordinary
        // process could not raise it again in the destructor.
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    // A copy would lift the limit when it ends, while the first object is still meant to hold it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

class ArrayFileTest : public TempDirTest {
protected:
    // Collects the messages raised during a test, so that a test can tell a silent result from a
    // reported one.
    RecordingMsgBox box_;
};

// Gives null for an answer that is no object as well as for an object of another class, so one
// ASSERT_TRUE at the caller covers both.
std::shared_ptr<clsMatrix> Loaded(const Variant& v) {
    if (!v.IsObject()) return nullptr;
    return std::dynamic_pointer_cast<clsMatrix>(v.Object());
}

TEST_F(ArrayFileTest, RealMatrixLayout) {
    std::string name = Path("m");
    // 60 bytes are three header numbers of 4 bytes (12) and six doubles (48). The header holds
    // rows, columns and the kind, and the cells follow column by column: 1, 4, 2, 5, 3, 6.
    EXPECT_EQ(SaveArr(name, Variant(MakeMatrix(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}})))), 60);
    // SaveArr takes the name by reference and leaves in it the name of the file it wrote.
    EXPECT_EQ(name, Path("m.arr"));
    EXPECT_EQ(Read(name), ByteBuilder().I32(2).I32(3).I32(3).F64(1).F64(4).F64(2).F64(5).F64(3).F64(6).bytes());
    EXPECT_FALSE(std::filesystem::exists(name + ".partial"));
}

TEST_F(ArrayFileTest, RealMatrixRanges) {
    std::string name = Path("m.arr");
    SaveArr(name, Variant(MakeMatrix(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}))));
    struct Case {
        // Rows count from 1. A missing first row with a last row beyond the matrix gives the whole
        // matrix, and so does 0 to -1. With a first row of 2 and no last row, row 2 is expected,
        // which is also the final row here.
        std::optional<int32_t> first, last;
        Array<double> expected;
    } cases[] = {
        {2, 2, Array<double>::Vector(1, {4, 5, 6})},
        {2, {}, Array<double>::Vector(1, {4, 5, 6})},
        {{}, 7, Array<double>::Rows({{1, 2, 3}, {4, 5, 6}})},
        {0, -1, Array<double>::Rows({{1, 2, 3}, {4, 5, 6}})},
        {1, 1, Array<double>::Vector(1, {1, 2, 3})},
    };
    for (const auto& c : cases) {
        auto m = Loaded(LoadArr(name, c.first, c.last));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Name, "");
        const Array<double> got = m->GetRealAll();
        EXPECT_EQ(got.Cells(), c.expected.Cells());
        // A single row is expected as a vector of rank 1, which has no row dimension to count, yet
        // the loaded matrix must still report one row.
        EXPECT_EQ(m->size1, c.expected.Rank() == 1 ? 1 : c.expected.Count(1));
    }
    std::string row = Path("row.arr");
    SaveArr(row, Variant(MakeMatrix(Array<double>::Vector(1, {1, 2, 3, 4, 5}))));
    // In a matrix of one row the range selects columns instead: 2 to 4 of 1, 2, 3, 4, 5 gives 2,
    // 3, 4.
    auto m = Loaded(LoadArr(row, 2, 4));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetRealAll(), Array<double>::Vector(1, {2, 3, 4}));
    std::string col = Path("col.arr");
    SaveArr(col, Variant(MakeMatrix(Array<double>::Rows({{1}, {2}, {3}}))));
    // A single column is still cut by rows, so 2 to 3 leaves two rows.
    m = Loaded(LoadArr(col, 2, 3));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size1, 2);
    EXPECT_EQ(m->GetRealAll().Cells(), (std::vector<double>{2, 3}));
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(ArrayFileTest, IntegerMatrixLayoutAndRange) {
    auto whole = std::make_shared<clsLong>();
    whole->SetRealAll(Array<int32_t>::Rows({{1, 2}, {3, 4}, {5, 6}}));
    std::string name = Path("l.arr");
    // 36 is the 12-byte header and six 4-byte integers. The third header number is 7 here, against
    // 3 for a real matrix.
    EXPECT_EQ(SaveArr(name, Variant(whole)), 36);
    EXPECT_EQ(Read(name), ByteBuilder().I32(3).I32(2).I32(7).I32(1).I32(3).I32(5).I32(2).I32(4).I32(6).bytes());
    // The cells lie by column, so a row range is not one run of the file: rows 2 to 3 take 3, 5
    // from the first column and 4, 6 from the second.
    const Variant v = LoadArr(name, 2, 3);
    auto l = std::dynamic_pointer_cast<clsLong>(v.Object());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->GetRealAll(), Array<int32_t>::Rows({{3, 4}, {5, 6}}));
    // With the fourth argument true the answer is the name of the stored type as text, not the
    // data.
    EXPECT_EQ(LoadArr(name, {}, {}, true).Text(), "clsLong");
}

TEST_F(ArrayFileTest, TextMatrixLayoutAndRoundTrip) {
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"ab", ""}));
    std::string name = Path("t.arr");
    // 18 is the 12-byte header, then for each text a 2-byte length and its characters: 2 + 2 for
    // "ab" and 2 + 0 for the empty one.
    EXPECT_EQ(SaveArr(name, Variant(text)), 18);
    EXPECT_EQ(Read(name), ByteBuilder().I32(1).I32(2).I32(5).I16(2).Text("ab").I16(0).bytes());

    auto table = std::make_shared<clsString>();
    // In column order the accented text is the last cell written, so the file's last byte is its
    // final letter. In memory that letter takes two bytes of UTF-8, and loading must bring both
    // back.
    table->SetRealAll(Array<std::string>::Rows({{"Ctrl+O", "open"}, {"F5", "caf\xC3\xA9"}}));
    SaveArr(name, Variant(table));
    const Bytes b = Read(name);
    EXPECT_EQ(b.back(), 0xE9);  // one byte of the code page
    auto back = std::dynamic_pointer_cast<clsString>(LoadArr(name).Object());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetRealAll(), table->GetRealAll());
    EXPECT_EQ(LoadArr(name, {}, {}, true).Text(), "clsString");
}

TEST_F(ArrayFileTest, ComplexMatrixRoundTrip) {
    auto c = std::make_shared<clsComplexMatrix>();
    c->SetComplexAll(Array<double>::Vector(1, {1, 2}), Array<double>::Vector(1, {3, 4}));
    std::string name = Path("c.arr");
    // 44 is the 12-byte header and four doubles. All real parts come first, then all imaginary
    // parts, not pairs.
    EXPECT_EQ(SaveArr(name, Variant(c)), 44);
    EXPECT_EQ(Read(name), ByteBuilder().I32(1).I32(2).I32(4).F64(1).F64(2).F64(3).F64(4).bytes());
    auto back = std::dynamic_pointer_cast<clsComplexMatrix>(LoadArr(name).Object());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetImageAll(), Array<double>::Vector(1, {3, 4}));
    EXPECT_EQ(LoadArr(name, {}, {}, true).Text(), "clsComplexMatrix");
}

TEST_F(ArrayFileTest, PlainArrays) {
    std::string name = Path("p.arr");
    // 19 is the 12-byte header, three 2-byte integers and one closing letter. For a plain array
    // the third header number is 100, and the letter at the end tells the element type.
    EXPECT_EQ(SaveArr(name, Variant(Array<int16_t>::Vector(1, {1, -2, 3})), "integer"), 19);
    EXPECT_EQ(Read(name), ByteBuilder().I32(1).I32(3).I32(100).I16(1).I16(-2).I16(3).U8('i').bytes());
    const Variant v = LoadArr(name);
    ASSERT_NE(v.ArrayOf<int16_t>(), nullptr);
    EXPECT_EQ(*v.ArrayOf<int16_t>(), Array<int16_t>::Vector(1, {1, -2, 3}));
    EXPECT_EQ(LoadArr(name, {}, {}, true).Text(), "integer");

    struct Case {
        Variant data;
        // The precision decides the size of an element in the file, whatever the array holds in
        // memory: the same double 1.5 takes 4 bytes as "single" (12 + 4 + 1 = 17) and 8 as
        // "currency" (12 + 8 + 1 = 21). Text counts a 2-byte length for each element, so "x" and
        // "yz" make 12 + 3 + 4 + 1 = 20.
        const char* precision;
        int32_t count;
        // The name differs from the precision in one case: what is saved as "data" answers "date".
        const char* typeName;
    } cases[] = {
        {Variant(Array<double>::Rows({{1, 2}, {3, 4}})), "double", 45, "double"},
        {Variant(Array<uint8_t>::Vector(1, {1, 2})), "byte", 15, "byte"},
        {Variant(Array<int32_t>::Vector(1, {1, 2})), "long", 21, "long"},
        {Variant(Array<double>::Vector(1, {1.5})), "single", 17, "single"},
        {Variant(Array<double>::Vector(1, {1.5})), "currency", 21, "currency"},
        {Variant(Array<double>::Vector(1, {1.5})), "data", 21, "date"},
        {Variant(Array<std::string>::Vector(1, {"x", "yz"})), "string", 20, "string"},
    };
    for (const auto& c : cases) {
        std::string n = Path(std::string("plain_") + c.precision);
        EXPECT_EQ(SaveArr(n, c.data, c.precision), c.count) << c.precision;
        EXPECT_EQ(LoadArr(n, {}, {}, true).Text(), c.typeName);
        const Variant back = LoadArr(n);
        ASSERT_TRUE(back.IsArray()) << c.precision;
        EXPECT_EQ(back.Arr().size(), c.data.Arr().size());
        if (std::string(c.precision) != "byte" && std::string(c.precision) != "long" &&
            std::string(c.precision) != "string") {
            // 1.5 has an exact form in each of these precisions, so the values may be compared for
            // equality.
            EXPECT_EQ(back.Arr().At(0).ToDouble(), c.data.Arr().At(0).ToDouble()) << c.precision;
        }
    }
    EXPECT_EQ(box_.Count(), 0u);
}

TEST_F(ArrayFileTest, OtherObjectsGetTheSizesOnly) {
    auto real = MakeMatrix(Array<double>::Vector(1, {1}));
    real->TypeOfMatrix = "v";  // an object of another kind
    std::string name = Path("v.arr");
    // The return value is 0 although 8 bytes are written: the two sizes, with no kind and no cells
    // after them.
    EXPECT_EQ(SaveArr(name, Variant(real)), 0);
    EXPECT_EQ(Read(name).size(), 8u);
    EXPECT_TRUE(LoadArr(name).IsEmpty());
    // Loading runs out of file where the kind should follow, which LoadArr reports and
    // LoadArrQuiet does not.
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{ErrorUsingText("fread", "Empty matrix: out of file size")});
    box_.Clear();
    EXPECT_TRUE(LoadArrQuiet(name).IsEmpty());
    EXPECT_EQ(box_.Count(), 0u);
    EXPECT_EQ(SaveArr(name, Variant(3.0)), 0);
}

TEST_F(ArrayFileTest, FileNames) {
    EXPECT_EQ(ArrayFileName("keys.txt"), "keys.arr");
    // The name is cut at its first dot, not its last. Dots in the folder part do not count,
    // whether the separator is a slash or a backslash.
    EXPECT_EQ(ArrayFileName("a.b.c"), "a.arr");
    EXPECT_EQ(ArrayFileName("keys"), "keys.arr");
    EXPECT_EQ(ArrayFileName("/opt/App 1.2/shortkeysmusic.arr"), "/opt/App 1.2/shortkeysmusic.arr");
    EXPECT_EQ(ArrayFileName("C:\\App 1.2\\keys"), "C:\\App 1.2\\keys.arr");

    std::filesystem::create_directory(dir_ / "App 1.2");
    std::string saved = Path("App 1.2/keys");
    SaveArr(saved, Variant(MakeMatrix(Array<double>::Vector(1, {7}))));
    EXPECT_EQ(saved, Path("App 1.2/keys.arr"));
    std::string asked = Path("App 1.2/keys.txt");
    // Loading corrects the caller's name in the same way as saving, so "keys.txt" finds the file
    // saved as "keys".
    ASSERT_TRUE(Loaded(LoadArr(asked)));
    EXPECT_EQ(asked, Path("App 1.2/keys.arr"));
}

TEST_F(ArrayFileTest, MissingFile) {
    std::string name = Path("none.arr");
    EXPECT_TRUE(LoadArr(name).IsEmpty());
    EXPECT_EQ(box_.Prompts(), std::vector<std::string>{ErrorUsingText(
                                  "fopen.", " Cannot open specifid file for input because file not exist.")});
}

TEST_F(ArrayFileTest, DamagedFilesGiveNothing) {
    // In order: an empty file; a header cut short; a million by a million cells with one stored; a
    // negative size; a text length of 500 with two characters left; sizes whose product,
    // 4,900,000,000, does not fit in 32 bits; a huge plain array holding nothing but its letter;
    // an unknown type letter; and an unknown kind. Sizes must therefore be checked against the
    // file before they are used.
    const std::vector<Bytes> damaged = {
        {},
        ByteBuilder().I32(1).bytes(),
        ByteBuilder().I32(1000000).I32(1000000).I32(3).F64(1).bytes(),
        ByteBuilder().I32(-1).I32(2).I32(3).bytes(),
        ByteBuilder().I32(2).I32(2).I32(5).I16(500).Text("ab").bytes(),
        ByteBuilder().I32(70000).I32(70000).I32(5).bytes(),
        ByteBuilder().I32(100000).I32(100000).I32(100).U8('r').bytes(),
        ByteBuilder().I32(1).I32(1).I32(100).U8('?').bytes(),
        ByteBuilder().I32(1).I32(3).I32(42).bytes(),
    };
    for (const Bytes& b : damaged) {
        std::string name = Write("bad.arr", b);
        EXPECT_TRUE(LoadArr(name).IsEmpty());
        EXPECT_TRUE(LoadArrQuiet(name).IsEmpty());
    }
}

TEST_F(ArrayFileTest, FailedSaveKeepsTheEarlierFile) {
    std::string name = Path("keep.arr");
    SaveArr(name, Variant(MakeMatrix(Array<double>::Vector(1, {1, 2}))));
    const Bytes before = Read(name);
    {
        // Every write beyond 1 KiB fails, as on a full disk, part-way through the new file.
        const FileSizeLimit limit(1024);
        // The new file would need 12 + 8000 bytes, so the 1024-byte limit is sure to stop it.
        EXPECT_EQ(SaveArr(name, Variant(MakeMatrix(Array<double>::Vector(1, 1000, 3.0)))), 0);
    }
    EXPECT_EQ(Read(name), before);
    EXPECT_GE(box_.Count(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("")), {}), 1);  // no temporary left
}

TEST_F(ArrayFileTest, ATargetThatIsAFolderOrALinkIsRefusedAndKept) {
    std::string folder = Path("folder.arr");
    std::filesystem::create_directory(folder);
    std::string link = Path("link.arr");
    // The link points at nothing yet. A save that followed it would create "elsewhere", which the
    // last check rules out.
    std::filesystem::create_symlink(Path("elsewhere"), link);
    // Pointers let SaveArr have each name as a changeable string without copying it.
    for (std::string* name : {&folder, &link}) {
        box_.Clear();
        EXPECT_EQ(SaveArr(*name, Variant(MakeMatrix(Array<double>::Vector(1, {3})))), 0);
        EXPECT_EQ(box_.Count(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(std::filesystem::exists(Path("elsewhere")));
}

}  // namespace
