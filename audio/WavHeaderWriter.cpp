/*
 * Builds the header of a PCM WAV file in memory and starts the file with it. PcmFormat derives the
 * format fields from channels, rate and width; CreateWave opens the output, has the header laid
 * out from such fields and the data size, and writes it in one piece. The caller receives the open
 * file and adds the samples, and the pad byte behind odd data, itself.
 */
#include "audio/WavHeaderWriter.h"

#include <cstddef>
#include <vector>

#include "audio/FileLayer.h"

namespace audio {

namespace files = vb::files;

namespace {

// Fields appended little-endian, in file order.
class HeaderBytes {
public:
    HeaderBytes& Id(const char* id) {
        for (size_t k = 0; k < 4; ++k) bytes_.push_back(std::byte(static_cast<unsigned char>(id[k])));
        return *this;
    }
    HeaderBytes& Long(int32_t v) { return Put(static_cast<uint32_t>(v), 4); }
    HeaderBytes& Short(int16_t v) { return Put(static_cast<uint16_t>(v), 2); }
    HeaderBytes& Append(const HeaderBytes& more) {
        bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
        return *this;
    }
    int32_t size() const { return static_cast<int32_t>(bytes_.size()); }
    const std::vector<std::byte>& bytes() const { return bytes_; }

private:
    // Low byte first on any machine: 44100 (0xAC44) goes out as 44 AC 00 00.
    HeaderBytes& Put(uint32_t v, size_t n) {
        for (size_t k = 0; k < n; ++k) bytes_.push_back(std::byte(v >> (8 * k) & 0xFF));
        return *this;
    }
    std::vector<std::byte> bytes_;
};

std::vector<std::byte> WaveHeader(const FormatFields& format, int32_t dataBytes, std::optional<int32_t> factFrames) {
    HeaderBytes form;
    form.Id("WAVE").Id("fmt ").Long(factFrames ? 18 : 16);
    form.Short(format.FormatTag).Short(format.Channels).Long(format.SampleRate).Long(format.BytesPerSec);
    form.Short(format.BlockAlign).Short(format.BitsPerSample);
    if (factFrames) form.Short(format.cbSize).Id("fact").Long(4).Long(*factFrames);
    form.Id("data").Long(dataBytes);
    // The RIFF size counts everything behind it: the chunks, the samples and their pad byte.
    HeaderBytes riff;
    // The body is built first because its length enters here: 1001 data bytes in the plain layout
    // give 36 + 1001 + 1 = 1038.
    riff.Id("RIFF").Long(form.size() + dataBytes + dataBytes % 2).Append(form);
    return riff.bytes();
}

}  // namespace

FormatFields PcmFormat(int32_t channels, int32_t rate, int32_t bits) {
    // Rounds up, so 12 bits take 2 bytes. 16-bit stereo at 44100 gives blocks of 4 bytes and
    // 176400 bytes per second.
    const int32_t bytes = (bits + 7) / 8;
    FormatFields f;
    f.FormatTag = kFormatPcm;
    f.Channels = static_cast<int16_t>(channels);
    f.SampleRate = rate;
    f.BytesPerSec = static_cast<int32_t>(int64_t{channels} * bytes * rate);
    f.BlockAlign = static_cast<int16_t>(channels * bytes);
    f.BitsPerSample = static_cast<int16_t>(bits);
    return f;
}

files::FileNumber CreateWave(const std::string& FileName, const FormatFields& format, int32_t dataBytes,
                             std::optional<int32_t> factFrames, const std::string& input) {
    const int16_t fid = OpenForOutput(FileName, "fopen.", " Cannot open  WAV file for output.", input);
    if (fid == -1) return {};
    // Takes ownership before the write, so the number is released even when the write raises.
    files::FileNumber file(fid);
    files::File(fid).Write(WaveHeader(format, dataBytes, factFrames));
    return file;
}

}  // namespace audio
