// Writes the seed corpus of the fuzz targets (WAV headers and array files of every kind) into the
// folder given as the argument, in its sub-folders "wav" and "arr". A small program of its own,
// run by the test script before fuzzing, so that it is no test of the suite.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/ArrayFile.h"
#include "audio/WavFile.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"
#include "tests/support/WavBytes.h"

using namespace audio;
using namespace wavbytes;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path wav = std::filesystem::path(argv[1]) / "wav";
    const std::filesystem::path arr = std::filesystem::path(argv[1]) / "arr";
    std::filesystem::create_directories(wav);
    std::filesystem::create_directories(arr);

    WriteBytes(wav / "mono16.wav", Wav44(1, 22050, 16, Samples16({1, -1, 300, -300})));
    WriteBytes(wav / "stereo8.wav", Wav44(2, 8000, 8, {128, 0, 255, 1}));
    WriteBytes(wav / "list.wav", Riff({FmtChunk(1, 44100, 16, 18), Chunk("LIST", {'I', 'N', 'F', 'O'}),
                                       Chunk("data", Samples16({5}))}));
    WriteBytes(wav / "fact.wav",
               Riff({FmtChunk(2, 48000, 16, 18), Chunk("fact", {1, 0, 0, 0}), Chunk("data", Bytes(4, 0))}));
    WriteBytes(wav / "info.wav", Riff({FmtChunk(1, 8000, 16), Chunk("INFO", {1, 2}), Chunk("data", Bytes(2, 0))}));
    if (!WriteWave16(Array<int16_t>::Vector(1, 8), 22050, (wav / "written.wav").string())) {
        std::fprintf(stderr, "cannot write %s\n", (wav / "written.wav").c_str());
        return 1;
    }

    std::string name = (arr / "real.arr").string();
    SaveArr(name, Variant(MakeMatrix(Array<double>::Rows({{1, 2, 3}, {4, 5, 6}}))));
    auto whole = std::make_shared<clsLong>();
    whole->SetRealAll(Array<int32_t>::Rows({{1, 2}, {3, 4}}));
    name = (arr / "long.arr").string();
    SaveArr(name, Variant(whole));
    auto text = std::make_shared<clsString>();
    text->SetRealAll(Array<std::string>::Vector(1, {"Ctrl+O", ""}));
    name = (arr / "text.arr").string();
    SaveArr(name, Variant(text));
    name = (arr / "plain.arr").string();
    SaveArr(name, Variant(Array<int16_t>::Vector(1, {1, 2, 3})), "integer");
    name = (arr / "strings.arr").string();
    SaveArr(name, Variant(Array<std::string>::Vector(1, {"a", "bc"})), "string");
    return 0;
}
