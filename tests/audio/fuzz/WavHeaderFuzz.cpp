// Fuzz target: the WAV header reader and the matrix reader (its "size", whole-file and range
// modes) over any bytes.
#include "audio/WavFile.h"
#include "audio/WavHeader.h"
#include "audio/WavMatrix.h"
#include "platform/files/FileRuntime.h"
#include "tests/audio/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzinput::WriteInput(data, size, ".wav");
    const audio::WaveInfo w = audio::wavread(path);
    audio::wavread_matrix(path, "size");
    if (size < (1 << 20)) {
        audio::wavread_matrix(path);
        int32_t last = 40, first = 2;
        audio::wavread_matrix(path, last, first);
    }
    if (w.Valid() && w.FileLength < (1 << 20)) {
        // A short range and a display window, as the editor and the view read them.
        Array<double> s;
        audio::ReadWaveRange(path, s, 1, 64);
        const int16_t fid = audio::open_wav(path);
        if (fid > 0) {
            vb::files::FileNumber guard(fid);
            Array<int16_t> window = Array<int16_t>::Vector(0, 63);
            audio::ReadWaveWindowInts(fid, window, w.DataStart, 1);
        }
    }
    if (vb::files::FreeFile() != 1) __builtin_trap();  // every path closes its file
    return 0;
}
