// Byte-level fixtures for the audio tests: a temporary folder per test, a little-endian byte
// builder for WAV and array files, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<uint8_t>;

// Appends little-endian fields.
class ByteBuilder {
public:
    ByteBuilder& Id(const std::string& four) {
        for (char c : four) b_.push_back(static_cast<uint8_t>(c));
        return *this;
    }
    ByteBuilder& U8(uint8_t v) {
        b_.push_back(v);
        return *this;
    }
    ByteBuilder& I16(int16_t v) { return Le(static_cast<uint16_t>(v), 2); }
    ByteBuilder& I32(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    ByteBuilder& F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        return Le(u, 8);
    }
    ByteBuilder& Raw(const Bytes& more) {
        b_.insert(b_.end(), more.begin(), more.end());
        return *this;
    }
    ByteBuilder& Text(const std::string& s) {
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    const Bytes& bytes() const { return b_; }

private:
    ByteBuilder& Le(uint64_t v, int n) {
        for (int k = 0; k < n; ++k) b_.push_back(static_cast<uint8_t>(v >> (8 * k)));
        return *this;
    }
    Bytes b_;
};

// A PCM format chunk ("fmt " + size + fields); size 16 or 18.
inline Bytes FmtChunk(int16_t channels, int32_t rate, int16_t bits, int32_t size = 16, int16_t tag = 1) {
    ByteBuilder f;
    f.Id("fmt ").I32(size).I16(tag).I16(channels).I32(rate).I32(rate * channels * bits / 8);
    f.I16(static_cast<int16_t>(channels * bits / 8)).I16(bits);
    if (size >= 18) f.I16(0);
    for (int32_t k = 18; k < size; ++k) f.U8(0);
    return f.bytes();
}

inline Bytes Chunk(const std::string& id, const Bytes& body) {
    ByteBuilder b;
    b.Id(id).I32(static_cast<int32_t>(body.size())).Raw(body);
    return b.bytes();
}

// RIFF/WAVE around the given chunks, RIFF size = 4 + chunks.
inline Bytes Riff(std::initializer_list<Bytes> chunks) {
    Bytes inner;
    for (const auto& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
    ByteBuilder b;
    b.Id("RIFF").I32(static_cast<int32_t>(inner.size() + 4)).Id("WAVE").Raw(inner);
    return b.bytes();
}

// 16-bit samples as data bytes.
inline Bytes Samples16(std::initializer_list<int16_t> values) {
    ByteBuilder b;
    for (int16_t v : values) b.I16(v);
    return b.bytes();
}

// The canonical 44-byte header file.
inline Bytes Wav44(int16_t channels, int32_t rate, int16_t bits, const Bytes& data) {
    return Riff({FmtChunk(channels, rate, bits), Chunk("data", data)});
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("tonewright-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream f(dir_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    static Bytes Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    static int32_t LongAt(const Bytes& b, size_t offset) {
        return static_cast<int32_t>(uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 |
                                    uint32_t(b[offset + 2]) << 16 | uint32_t(b[offset + 3]) << 24);
    }
    static int16_t ShortAt(const Bytes& b, size_t offset) {
        return static_cast<int16_t>(uint16_t(b[offset]) | uint16_t(b[offset + 1]) << 8);
    }

    std::filesystem::path dir_;
};

}  // namespace audiotest
