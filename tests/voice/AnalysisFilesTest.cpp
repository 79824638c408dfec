// The facade's analysis files and reset: what is written for full and empty members, reading back
// gives the same matrices and target values, missing files and folders, files that hold something
// else, and RefreshObj keeping only the progress values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisTables.h"
#include "ScratchFolder.h"
#include "audio/ArrayFile.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsString.h"
#include "tests/support/RecordingMsgBox.h"
#include "voice/TalmorFunctions.h"

namespace fs = std::filesystem;

namespace {

// Runs TalmorFunctions against real files in scratch folders: input files are built with known
// contents, read in, written out to another folder and compared. The matrices are observed through
// what is written, so a missing output file stands for an empty member. Each file is handled on
// its own, which is why the tests mix full folders with ones holding a single file. Refusals show
// up in a RecordingMsgBox, which has to exist before the calls it is to record.
const std::string kNoFolder = "This directory not exist,please try again ";
// The four files of a source analysis. A target analysis writes TargetParams.arr in place of
// Parcor.arr and shares the other three names.
const std::vector<std::string> kSourceFiles = {"PitchStory.arr", "key.arr", "Parcor.arr", "Source.arr"};

// The test framework builds a new fixture for each test, so each has a scratch folder of its own
// and may reuse names such as "full" or "out".
class AnalysisFilesTest : public ::testing::Test {
protected:
    // A new, empty folder; its path without a trailing separator.
    std::string Folder(const std::string& name) const { return scratch_.Folder(name); }
    static std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // The order of a directory iterator is unspecified, so the names are sorted before they
        // are compared. The sort goes by byte value, which puts capitals first: "key.arr" comes
        // after "Source.arr" in the expected lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A failed assertion here leaves only this helper; the test is marked as failed but runs on
    // with the file missing.
    static void Save(const std::string& folder, const std::string& name, const std::shared_ptr<clsMatrix>& m) {
        std::string file = folder + "/" + name;
        ASSERT_GT(audio::SaveArr(file, Variant(m), "double"), 0);
    }
    // Gives null when the file yields no object or an object of another class than clsMatrix.
    static std::shared_ptr<clsMatrix> Load(const std::string& folder, const std::string& name) {
        std::string file = folder + "/" + name;
        const Variant v = audio::LoadArr(file);
        return v.IsObject() ? std::dynamic_pointer_cast<clsMatrix>(v.Object()) : nullptr;
    }
    // A file that cannot be opened gives an empty string, so two missing files would compare as
    // equal. The round-trip tests therefore check the list of files before they compare contents.
    static std::string Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A source folder of the documented form: 5 frames.
    std::string SourceFolder(const std::string& name) const {
        // The frames run down the rows in PitchStory and key and across the columns in Parcor,
        // which is 24 x 5. Source is one row of 1100 samples. The later checks of size1 and size2
        // rely on this layout.
        const std::string folder = Folder(name);
        Save(folder, "PitchStory.arr", analysis_test::ColumnOf({100, 101.5, 99.25, 100, 100}));
        Save(folder, "key.arr", analysis_test::KeyTable({0, 1, 1, 1, 0}));
        auto parcor = std::make_shared<clsMatrix>();
        parcor->Initial_matrix(24, 5);
        // The cells repeat every 37 entries and range from -0.2 to 0.16. As 37 is no multiple of
        // 24 or 5, neighbouring rows and columns differ, and a transposed or shifted matrix would
        // show in the byte comparison.
        for (size_t i = 0; i < parcor->Cells().size(); ++i) parcor->Cells()[i] = 0.01 * static_cast<double>(i % 37) - 0.2;
        Save(folder, "Parcor.arr", parcor);
        std::vector<double> residual(1100);
        for (size_t i = 0; i < residual.size(); ++i) residual[i] = 0.001 * static_cast<double>(i % 200) - 0.1;
        Save(folder, "Source.arr", analysis_test::RowOf(residual));
        return folder;
    }

    ScratchFolder scratch_{"tonewright-analysis-files"};
    // Refers into scratch_, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    const std::filesystem::path& root_ = scratch_.Root();
};

TEST_F(AnalysisFilesTest, SourceAnalysisReadAndWrittenBackIsTheSame) {
    RecordingMsgBox boxes;
    const std::string from = SourceFolder("from");
    TalmorFunctions t;
    t.ReadSurceData(from);
    const std::string to = Folder("to");
    t.WriteSurceData(to);
    EXPECT_EQ(FilesIn(to), (std::vector<std::string>{"Parcor.arr", "PitchStory.arr", "Source.arr", "key.arr"}));
    // Comparing bytes is stricter than comparing values, as it also covers the stored sizes and
    // the element type.
    for (const auto& name : kSourceFiles) EXPECT_EQ(Bytes(to + "/" + name), Bytes(from + "/" + name)) << name;
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(AnalysisFilesTest, TargetAnalysisReadAndWrittenBackIsTheSame) {
    RecordingMsgBox boxes;
    TalmorFunctions t;
    // The three values are set before the read and survive it, because the folder read next has no
    // TargetParams.arr.
    t.TargetGender(2);
    t.TargetVT(14.7);
    t.TargetDP(0.031);
    const std::string first = SourceFolder("first");  // PitchStory, key and Source serve a target too
    t.ReadTargetData(first);
    const std::string folder = Folder("target");
    t.WriteTargetData(folder);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"PitchStory.arr", "Source.arr", "TargetParams.arr", "key.arr"}));
    const auto params = Load(folder, "TargetParams.arr");
    ASSERT_TRUE(params);
    ASSERT_EQ(params->size1, 1);
    ASSERT_EQ(params->size2, 3);
    // The file holds one row in the order gender, VT, DP. The values are stored as doubles, so
    // 14.7 and 0.031 come back exactly and can be compared without a tolerance.
    EXPECT_EQ(params->Cells(), (std::vector<double>{2, 14.7, 0.031}));
    for (const auto& name : {"PitchStory.arr", "key.arr", "Source.arr"})
        EXPECT_EQ(Bytes(folder + "/" + name), Bytes(first + "/" + name)) << name;

    // A new object starts without these values, so they can only have come from the file.
    TalmorFunctions back;
    back.ReadTargetData(folder);
    EXPECT_EQ(back.TargetGender(), 2);
    EXPECT_EQ(back.TargetVT(), 14.7);
    EXPECT_EQ(back.TargetDP(), 0.031);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(AnalysisFilesTest, EmptyMembersWriteNothingButTheTargetParameters) {
    TalmorFunctions t;
    t.ReadSurceData(SourceFolder("full"));
    t.TargetGender(1);
    t.TargetVT(15);
    // The reset empties the matrices just read and sets the numbers to zero. The matrices then
    // leave no file behind, while the parameters are still written, as three zeros.
    t.RefreshObj();
    const std::string source = Folder("source");
    t.WriteSurceData(source);
    EXPECT_TRUE(FilesIn(source).empty());
    const std::string target = Folder("target");
    t.WriteTargetData(target);
    EXPECT_EQ(FilesIn(target), (std::vector<std::string>{"TargetParams.arr"}));
    EXPECT_EQ(Load(target, "TargetParams.arr")->Cells(), (std::vector<double>{0, 0, 0}));
}

// An empty member is skipped, so an older file of its name stays.
TEST_F(AnalysisFilesTest, AnOlderFileOfAnEmptyMemberStays) {
    const std::string folder = SourceFolder("older");
    const std::string before = Bytes(folder + "/Parcor.arr");
    TalmorFunctions t;
    const std::string keyOnly = Folder("keyonly");
    Save(keyOnly, "key.arr", analysis_test::KeyTable({1, 1, 1}));
    t.ReadSurceData(keyOnly);
    // Only key has content, so only key.arr is replaced and now has 3 rows instead of 5. The
    // folder then holds parts of two analyses, and a caller who wants a clean result has to write
    // to an empty folder.
    t.WriteSurceData(folder);
    EXPECT_EQ(Bytes(folder + "/Parcor.arr"), before);
    EXPECT_EQ(Load(folder, "key.arr")->size1, 3);
}

TEST_F(AnalysisFilesTest, AMissingFileLeavesItsMember) {
    TalmorFunctions t;
    t.ReadSurceData(SourceFolder("full"));
    const std::string keyOnly = Folder("keyonly");
    Save(keyOnly, "key.arr", analysis_test::KeyTable({1, 1, 1}));
    // The second read replaces key and nothing else. The object then holds 3 rows of key beside 5
    // frames of pitch and Parcor, so a read does not ensure that the members agree in length.
    t.ReadSurceData(keyOnly);
    const std::string out = Folder("out");
    t.WriteSurceData(out);
    EXPECT_EQ(Load(out, "key.arr")->size1, 3);                    // replaced
    EXPECT_EQ(Load(out, "PitchStory.arr")->size1, 5);             // kept
    EXPECT_EQ(Load(out, "Parcor.arr")->size2, 5);                 // kept
    EXPECT_EQ(Load(out, "Source.arr")->size2, 1100);              // kept

    t.TargetGender(2);
    t.TargetVT(13.5);
    t.TargetDP(90);
    t.ReadTargetData(keyOnly);  // no TargetParams.arr
    EXPECT_EQ(t.TargetGender(), 2);
    EXPECT_EQ(t.TargetVT(), 13.5);
    EXPECT_EQ(t.TargetDP(), 90);
}

TEST_F(AnalysisFilesTest, TheGenderCodeIsReadRoundedHalfToEven) {
    struct Case {
        double stored;
        int32_t read;
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, where rounding up would
    // give 3 and 4. The case 1.49 shows that other fractions go to the nearest whole number, and
    // -0.5 becomes 0.
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{1.49, 1}, Case{-0.5, 0}, Case{7, 7}}) {
        // The stored number is part of the folder name, so each case has its own folder and cannot
        // read the file of another.
        const std::string folder = Folder("g" + std::to_string(c.read) + std::to_string(c.stored));
        Save(folder, "TargetParams.arr", analysis_test::RowOf({c.stored, 16, 120}));
        TalmorFunctions t;
        t.ReadTargetData(folder);
        EXPECT_EQ(t.TargetGender(), c.read) << c.stored;
        EXPECT_EQ(t.TargetVT(), 16);
        EXPECT_EQ(t.TargetDP(), 120);
    }
}

TEST_F(AnalysisFilesTest, AMissingFolderIsRefusedBeforeAnythingIsWrittenOrRead) {
    RecordingMsgBox boxes;
    TalmorFunctions t;
    t.ReadSurceData(SourceFolder("full"));
    t.TargetGender(2);
    const std::string missing = (root_ / "missing").string();
    t.WriteSurceData(missing);
    t.WriteTargetData(missing);
    t.ReadSurceData(missing);
    t.ReadTargetData(missing);
    t.WriteSurceData("");
    EXPECT_FALSE(fs::exists(missing));
    // There is one box for each of the five calls, so a refused call stops at the folder check
    // instead of reporting every file.
    ASSERT_EQ(boxes.Count(), 5u);
    for (const auto& box : boxes.Shown()) {
        EXPECT_EQ(box.Prompt, kNoFolder);
        EXPECT_EQ(box.Buttons, vb::vbOKOnly);
    }
    EXPECT_EQ(t.TargetGender(), 2);
    // Writing to a folder that exists shows that the refused reads left all four matrices in
    // place.
    const std::string out = Folder("out");
    t.WriteSurceData(out);
    EXPECT_EQ(FilesIn(out).size(), 4u);
}

TEST_F(AnalysisFilesTest, AFileThatHoldsNoRealMatrixIsNotRead) {
    const std::string folder = SourceFolder("mixed");
    // The key file is overwritten with a valid array file of strings, and Source.arr with text
    // that is no array file at all. This covers both a wrong element type and an unreadable file.
    std::string keyFile = folder + "/key.arr";
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"a", "b"}));
    ASSERT_GT(audio::SaveArr(keyFile, Variant(text), "string"), 0);
    std::ofstream(folder + "/Source.arr", std::ios::binary) << "not an array file";
    RecordingMsgBox boxes;
    TalmorFunctions t;
    t.ReadSurceData(folder);
    // Each of the two files gives at least one box; the exact number is left open. The other two
    // are still read, so one bad file does not end the reading of the folder.
    EXPECT_GE(boxes.Count(), 2u);
    const std::string out = Folder("out");
    t.WriteSurceData(out);
    EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"Parcor.arr", "PitchStory.arr"}));

    // Target parameters that are no gender code are not taken.
    const std::string bad = Folder("badparams");
    // 1e20 is far beyond a 32-bit integer, so it cannot be converted to a gender code. The second
    // folder fails in another way: its row has two values instead of three.
    Save(bad, "TargetParams.arr", analysis_test::RowOf({1e20, 16, 120}));
    Save(bad + "", "key.arr", analysis_test::KeyTable({1}));
    const std::string shortParams = Folder("shortparams");
    Save(shortParams, "TargetParams.arr", analysis_test::RowOf({1, 16}));
    for (const std::string& f : {bad, shortParams}) {
        // The recorder is emptied for each folder, so the count of one belongs to this read alone.
        // It also shows that the files absent from these folders are passed over without a
        // message.
        boxes.Clear();
        TalmorFunctions target;
        target.TargetVT(3);
        target.ReadTargetData(f);
        EXPECT_EQ(boxes.Count(), 1u) << f;
        EXPECT_EQ(target.TargetGender(), 0);
        // The stored VT of 16 would be usable by itself, but the earlier 3 stays: the three
        // parameters are taken together or not at all.
        EXPECT_EQ(target.TargetVT(), 3);
    }
}

TEST_F(AnalysisFilesTest, RefreshObjResetsAllButTheProgressValues) {
    TalmorFunctions t;
    t.ReadSurceData(SourceFolder("full"));
    t.ReadTargetData(SourceFolder("target"));
    // Every property gets a value different from its reset state, so one that the reset forgets
    // would fail its check below.
    t.TargetVT(1);
    t.TargetDP(2);
    t.TargetDPNew(3);
    t.TargetGender(4);
    t.TargetSourceType(5);
    t.SoundVT(6);
    t.SoundDP(7);
    t.SoundGender(8);
    t.SourceType(9);
    t.SourceSmooth(10);
    t.Q_P(1.5);
    t.Q_VT(1.2);
    t.Nasality(1.1);
    t.Hoarse(0.2);
    t.InFileName("in.wav");
    t.OutFileName("out.wav");
    t.TargetFileName("target.wav");
    t.StopProcess(true);
    // These three progress values are the ones expected to outlast the reset. ImitatePersent is
    // not set here and is expected to be 0 afterwards.
    t.AnalPersent(95);
    t.NotePersent(40);
    t.TransformPersent(60);
    t.RefreshObj();

    EXPECT_EQ(t.TargetVT(), 0);
    EXPECT_EQ(t.TargetDP(), 0);
    EXPECT_EQ(t.TargetDPNew(), 0);
    EXPECT_EQ(t.TargetGender(), 0);
    EXPECT_EQ(t.TargetSourceType(), 0);
    EXPECT_EQ(t.SoundVT(), 0);
    EXPECT_EQ(t.SoundDP(), 0);
    EXPECT_EQ(t.SoundGender(), 0);
    EXPECT_EQ(t.SourceType(), 0);
    EXPECT_EQ(t.SourceSmooth(), 0);
    EXPECT_EQ(t.Q_P(), 0);
    EXPECT_EQ(t.Q_VT(), 0);
    EXPECT_EQ(t.Nasality(), 0);
    EXPECT_EQ(t.Hoarse(), 0);
    EXPECT_EQ(t.InFileName(), "");
    EXPECT_EQ(t.OutFileName(), "");
    EXPECT_EQ(t.TargetFileName(), "");
    EXPECT_FALSE(t.StopProcess());
    EXPECT_EQ(t.AnalPersent(), 95);
    EXPECT_EQ(t.NotePersent(), 40);
    EXPECT_EQ(t.TransformPersent(), 60);
    EXPECT_EQ(t.ImitatePersent(), 0);

    // The matrices are checked through the files: no source file at all, and for the target only
    // the parameters, which are written even when everything else is empty.
    const std::string source = Folder("source");
    t.WriteSurceData(source);
    EXPECT_TRUE(FilesIn(source).empty());
    const std::string target = Folder("targetout");
    t.WriteTargetData(target);
    EXPECT_EQ(FilesIn(target), (std::vector<std::string>{"TargetParams.arr"}));
}

}  // namespace
