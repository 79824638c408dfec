// Byte-level fixtures for the audio tests: a temporary folder per test, the little-endian byte
// builder for WAV and array files (tests/support/WavBytes.h), and file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/WavBytes.h"

namespace audiotest {

using wavbytes::ByteBuilder;
using wavbytes::Bytes;
using wavbytes::Chunk;
using wavbytes::FmtChunk;
using wavbytes::Riff;
using wavbytes::Samples16;
using wavbytes::Wav44;

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder of this process per test; the "/" of a parameterised test's name is no folder.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = std::filesystem::temp_directory_path() / ("tonewright-" + std::to_string(::getpid()) + "-" + name);
        // Process numbers are reused, so a run that ended early may have left a folder of the same
        // name. Removing it first keeps old files out of tests that count or read what is there.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken rights away from its folder, and removal needs them back. The
        // error codes keep a failed clean-up from throwing.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Replaces an existing file of that name. The stream closes on return, so the caller gets the
    // path of a completely written file.
    std::string Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream f(dir_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    // A file that cannot be opened gives no bytes, just like an empty one.
    static Bytes Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    static int32_t LongAt(const Bytes& b, size_t offset) {
        // Each byte is widened to unsigned before shifting, so a high top byte cannot overflow a
        // signed int: FB FF FF FF gives -5. The caller must make sure that four bytes exist at the
        // offset.
        return static_cast<int32_t>(uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 |
                                    uint32_t(b[offset + 2]) << 16 | uint32_t(b[offset + 3]) << 24);
    }
    static int16_t ShortAt(const Bytes& b, size_t offset) {
        // Two bytes, low one first: FE FF gives -2.
        return static_cast<int16_t>(uint16_t(b[offset]) | uint16_t(b[offset + 1]) << 8);
    }

    std::filesystem::path dir_;
};

}  // namespace audiotest
