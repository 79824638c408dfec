// Fuzz target: the array-file reader over any bytes, whole, by range and type only.
#include "audio/ArrayFile.h"
#include "platform/files/FileRuntime.h"
#include "tests/audio/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzinput::WriteInput(data, size, ".arr");
    std::string name = path;
    audio::LoadArr(name);
    name = path;
    audio::LoadArr(name, 2, 3);
    name = path;
    audio::LoadArr(name, {}, {}, true);
    name = path;
    audio::LoadArrQuiet(name);
    if (vb::files::FreeFile() != 1) __builtin_trap();
    return 0;
}
