// The clipping repair's dither draws from the process's one generator: every exact zero that
// enters an engine, and every zero that flushes an engine, takes one draw, so a test that installs
// its own source makes the repair repeatable.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/Rnd.h"
#include "tests/support/WavBytes.h"
#include "voice/ModOverPolynom.h"

namespace {

class NullSink final : public ProgressSink {
public:
    ProgressAnswer Progress(int64_t, int64_t) override { return ProgressAnswer::Continue; }
};

TEST(ClipRepairNoise, EveryZeroTakesOneDrawOfTheProcessGenerator) {
    const std::filesystem::path in = wavbytes::FixtureFolder("clip-noise") / "quiet.wav";
    // 1000 frames of two channels: 1500 zeros and 500 non-zero samples.
    wavbytes::ByteBuilder data;
    for (int k = 0; k < 1000; ++k) data.I16(0).I16(k % 2 ? 0 : 100);
    wavbytes::WriteBytes(in, wavbytes::Wav44(2, 22050, 16, data.bytes()));

    int draws = 0;
    const vb::RndSource previous = vb::SetRndSource([&draws] {
        ++draws;
        return 0.25;
    });
    std::string out;
    int16_t quality = 1;
    NullSink sink;
    const ClipRepairResult result = RunClipRepair(in.string(), out, quality, sink);
    vb::SetRndSource(previous);

    ASSERT_EQ(result, ClipRepairResult::Done);
    // Each engine is flushed with L - 1 = 292 zeros at 22050 samples per second.
    EXPECT_EQ(draws, 1500 + 2 * (ClipRepairSizesFor(22050).L - 1));
    std::filesystem::remove(out);
}

}  // namespace
