// WAV files for the tests, byte by byte: a little-endian byte builder, the chunks of a RIFF/WAVE
// file, the canonical 44-byte header, and small PCM files (a sine for 16-bit PCM, a byte ramp for
// any other format) written with it; and temporary folders for such files that go when the test
// program ends.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace wavbytes {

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

// The byte rate field for a format, as its 32 bits hold it (wrapped for rates no real file has).
inline int32_t ByteRate(int16_t channels, int32_t rate, int16_t bits) {
    return static_cast<int32_t>(static_cast<uint32_t>(int64_t{rate} * channels * bits / 8));
}

// A format chunk ("fmt " + size + fields); size 16 or 18.
inline Bytes FmtChunk(int16_t channels, int32_t rate, int16_t bits, int32_t size = 16, int16_t tag = 1) {
    ByteBuilder f;
    f.Id("fmt ").I32(size).I16(tag).I16(channels).I32(rate).I32(ByteRate(channels, rate, bits));
    f.I16(static_cast<int16_t>(channels * bits / 8)).I16(bits);
    if (size >= 18) f.I16(0);
    for (int32_t k = 18; k < size; ++k) f.U8(0);
    return f.bytes();
}

// A format chunk of the extensible format (tag 0xFFFE): size 40 with valid bits, channel mask and
// the sub-format `coding` (1 PCM, 3 floating point) of the standard GUID family, or of a foreign
// family when `foreign`; with `extension` false, size 18 and cbSize 0 (no sub-format at all).
inline Bytes ExtensibleFmtChunk(int16_t channels, int32_t rate, int16_t bits, int16_t coding, bool foreign = false,
                                bool extension = true) {
    ByteBuilder f;
    f.Id("fmt ").I32(extension ? 40 : 18).I16(static_cast<int16_t>(0xFFFE)).I16(channels).I32(rate);
    f.I32(ByteRate(channels, rate, bits)).I16(static_cast<int16_t>(channels * bits / 8)).I16(bits);
    if (!extension) return f.I16(0).bytes();
    f.I16(22).I16(bits).I32(channels == 2 ? 3 : 4).I16(coding);
    for (uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
        f.U8(foreign ? static_cast<uint8_t>(b ^ 0x5A) : b);
    return f.bytes();
}

inline Bytes Chunk(const std::string& id, const Bytes& body) {
    ByteBuilder b;
    b.Id(id).I32(static_cast<int32_t>(body.size())).Raw(body);
    return b.bytes();
}

// A chunk of odd size followed by its pad byte, as RIFF writers put it.
inline Bytes PaddedChunk(const std::string& id, const Bytes& body, uint8_t pad = 0) {
    Bytes c = Chunk(id, body);
    if (body.size() % 2) c.push_back(pad);
    return c;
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

// The canonical 44-byte header of a file with `dataBytes` of samples (not included).
inline Bytes Header44(int16_t tag, int16_t channels, int32_t rate, int16_t bits, int32_t dataBytes) {
    ByteBuilder b;
    b.Id("RIFF").I32(36 + dataBytes).Id("WAVE").Raw(FmtChunk(channels, rate, bits, 16, tag));
    b.Id("data").I32(dataBytes);
    return b.bytes();
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes a RIFF WAVE file with one format chunk and `dataBytes` of samples (a sine for 16-bit
// PCM, a ramp otherwise); makes the folder.
inline void WriteWav(const std::filesystem::path& path, int16_t tag, int16_t channels, int32_t rate, int16_t bits,
                     int32_t dataBytes, double frequency = 440) {
    std::filesystem::create_directories(path.parent_path());
    ByteBuilder b;
    b.Raw(Header44(tag, channels, rate, bits, dataBytes));
    if (bits == 16 && tag == 1) {
        for (int32_t i = 0; i < dataBytes / 2; ++i) {
            const int32_t frame = i / channels;
            b.I16(static_cast<int16_t>(12000 * std::sin(2 * M_PI * frequency * frame / rate)));
        }
        if (dataBytes % 2) b.U8(0);
    } else {
        for (int32_t i = 0; i < dataBytes; ++i) b.U8(static_cast<uint8_t>(128 + (i % 64) - 32));
    }
    WriteBytes(path, b.bytes());
}

// A 16-bit mono sine at 22050 Hz.
inline void WriteSine16(const std::filesystem::path& path, double seconds, double frequency = 440) {
    WriteWav(path, 1, 1, 22050, 16, static_cast<int32_t>(seconds * 22050) * 2, frequency);
}

// The temporary folder "<name>-<process id>" for the files of one test program, made on first use;
// it goes with everything in it when the program ends.
inline std::filesystem::path FixtureFolder(const std::string& name) {
    static struct Made {
        std::set<std::filesystem::path> folders;
        ~Made() {
            std::error_code ec;
            for (const auto& f : folders) std::filesystem::remove_all(f, ec);
        }
    } made;
    const auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    if (made.folders.insert(folder).second) std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace wavbytes
