#include "voice/WaveFileBlockIO.h"

#include <filesystem>
#include <system_error>

#include "audio/WavFile.h"
#include "audio/WavHeader.h"
#include "platform/runtime/VbError.h"

namespace {

class WaveFiles final : public WaveBlockIO {
public:
    WaveSourceInfo ReadHeader(const std::string& name) override {
        const audio::WaveInfo info = audio::wavread(name);
        WaveSourceInfo source;
        source.Valid = info.Valid();
        source.Channels = info.Channels;
        source.Rate = info.SampleRate;
        source.Bits = info.BitsPerSample;
        source.Frames = info.Frames;
        return source;
    }

    void ReadRange(const std::string& name, Array<double>& samples, int32_t first, int32_t last) override {
        // The header was accepted before the run started; a refusal now means the file changed.
        if (!audio::ReadWaveRange(name, samples, first, last)) vb::Raise(vb::PathFileAccessError);
    }

    bool WriteBlock(const Array<int16_t>& block, int32_t rate, const std::string& name, bool create) override {
        return create ? audio::WriteWave16(block, rate, name) : audio::AppendWave16(block, name);
    }

    void RemoveOutput(const std::string& name) override {
        std::error_code ignored;
        std::filesystem::remove(name, ignored);
    }
};

}  // namespace

WaveBlockIO& WaveFileBlockIO() {
    static WaveFiles io;
    return io;
}
