// The sound device refuses a WAV file whose rate makes the byte rate too large for its 32-bit field
// (run-time error 5, as for any unplayable format) instead of wrapping it round.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/runtime/VbError.h"
#include "platform/sound/DirectSound.h"
#include "tests/platform/sound/WavFixture.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WavBytes.h"

using namespace vb::sound;

namespace {

// A 16-bit PCM file with the given header rate and byte rate, `frames` silent frames.
void WriteHeaderRate(const std::filesystem::path& path, int16_t channels, int32_t rate, int32_t byteRate,
                     int32_t frames) {
    const int32_t data = frames * channels * 2;
    wavbytes::ByteBuilder b;
    b.Id("RIFF").I32(36 + data).Id("WAVE");
    b.Id("fmt ").I32(16).I16(1).I16(channels).I32(rate).I32(byteRate);
    b.I16(static_cast<int16_t>(channels * 2)).I16(16);
    b.Id("data").I32(data);
    for (int32_t i = 0; i < frames * channels; ++i) b.I16(0);
    wavbytes::WriteBytes(path, b.bytes());
}

TEST(HugeRate, ByteRateBeyond32BitsIsRefused) {
    TestApp();
    const auto folder = wavfixture::Folder("tonewright-hugerate");
    DirectX8 dx;
    const auto device = dx.DirectSoundCreate("");
    struct Case {
        int16_t channels;
        int32_t rate;
        bool refused;
    };
    for (const Case c : {Case{2, 0x7FFFFFFF, true}, Case{1, 0x7FFFFFFF, true}, Case{2, 0x20000000, true},
                         Case{2, 0x1FFFFFFF, false}, Case{1, 44100, false}}) {
        const auto p = folder / "rate.wav";
        // The header's own byte rate field is not trusted; give it a plain value.
        WriteHeaderRate(p, c.channels, c.rate, 176400, 64);
        DSBUFFERDESC desc;
        if (c.refused) {
            try {
                device->CreateSoundBufferFromFile(p.string(), desc);
                ADD_FAILURE() << "rate " << c.rate << " channels " << c.channels << " was accepted";
            } catch (const vb::VbError& e) {
                EXPECT_EQ(e.Number, 5) << c.rate;
            }
            EXPECT_EQ(desc.lBufferBytes, 0);
        } else {
            device->CreateSoundBufferFromFile(p.string(), desc);
            EXPECT_EQ(desc.fxFormat.lSamplesPerSec, c.rate);
            EXPECT_EQ(static_cast<int64_t>(desc.fxFormat.lAvgBytesPerSec),
                      static_cast<int64_t>(c.rate) * c.channels * 2);
            EXPECT_EQ(desc.lBufferBytes, 64 * c.channels * 2);
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
