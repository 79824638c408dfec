// Shared by the fuzz targets: the readers work on files, so each input is written to a file of
// this process first, removed when the run ends; message boxes are answered at once and shown
// nowhere.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/MsgBox.h"

namespace fuzzinput {

inline std::string WriteInput(const uint8_t* data, size_t size, const char* extension) {
    static const vb::MsgBoxCapture quiet;  // for the whole run: a box would stop the fuzzer
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tonewright-fuzz-" + std::to_string(::getpid()) + extension))
                                 .string();
    static const struct RemovedAtEnd {
        std::string path;
        ~RemovedAtEnd() {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    } input{path};
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzzinput
