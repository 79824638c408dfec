// Writes the seed corpus of the fuzz targets (WAV headers and array files of every kind) into the
// folder named by TONEWRIGHT_FUZZ_SEEDS; without it the test has nothing to do.
#include <cstdlib>

#include "audio/ArrayFile.h"
#include "audio/WavFile.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audio;
using namespace audiotest;

namespace {

// Binary mode writes the bytes unchanged, and opening truncates an older file, so a second run
// replaces the seeds. The folder must exist first: the stream creates a file but no folders.
void Put(const std::filesystem::path& file, const Bytes& b) {
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(FuzzSeeds, WriteCorpus) {
    const char* root = std::getenv("TONEWRIGHT_FUZZ_SEEDS");
    // GTEST_SKIP returns from the test body, so root is not null in the lines below.
    if (!root) GTEST_SKIP() << "TONEWRIGHT_FUZZ_SEEDS is not set";
    const std::filesystem::path wav = std::filesystem::path(root) / "wav";
    const std::filesystem::path arr = std::filesystem::path(root) / "arr";
    std::filesystem::create_directories(wav);
    std::filesystem::create_directories(arr);

    Put(wav / "mono16.wav", Wav44(1, 22050, 16, Samples16({1, -1, 300, -300})));
    Put(wav / "stereo8.wav", Wav44(2, 8000, 8, {128, 0, 255, 1}));
    // The 18 gives the format chunk an 18-byte payload, so the LIST header starts at offset 38
    // instead of 36.
    Put(wav / "list.wav", Riff({FmtChunk(1, 44100, 16, 18), Chunk("LIST", {'I', 'N', 'F', 'O'}),
                                Chunk("data", Samples16({5}))}));
    // Two 16-bit channels make 4-byte frames, so the four data bytes are one frame, the count
    // given in the fact chunk.
    Put(wav / "fact.wav", Riff({FmtChunk(2, 48000, 16, 18), Chunk("fact", {1, 0, 0, 0}), Chunk("data", Bytes(4, 0))}));
    Put(wav / "info.wav", Riff({FmtChunk(1, 8000, 16), Chunk("INFO", {1, 2}), Chunk("data", Bytes(2, 0))}));
    Array<int16_t> block = Array<int16_t>::Vector(1, 8);
    // This seed comes from the program's own writer, with its 58-byte header; a failure here ends
    // the test before the array files are written.
    ASSERT_TRUE(WriteWave16(block, 22050, (wav / "written.wav").string()));

    std::string name = (arr / "real.arr").string();
    SaveArr(name, Variant(MakeMatrix(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}))));
    auto whole = std::make_shared<clsLong>();
    whole->SetRealAll(Array<int32_t>::Rows({{1, 2}, {3, 4}}));
    name = (arr / "long.arr").string();
    SaveArr(name, Variant(whole));
    auto text = std::make_shared<clsString>();
    // The empty second string gives the corpus an element of length zero.
    text->SetRealAll(Array<std::string>::Vector(1, {"Ctrl+O", ""}));
    name = (arr / "text.arr").string();
    SaveArr(name, Variant(text));
    name = (arr / "plain.arr").string();
    SaveArr(name, Variant(Array<int16_t>::Vector(1, {1, 2, 3})), "integer");
    name = (arr / "strings.arr").string();
    SaveArr(name, Variant(Array<std::string>::Vector(1, {"a", "bc"})), "string");
}

}  // namespace
