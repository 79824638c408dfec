// The mixer of the sound device, frame by frame: each sample format to 16 bits, stereo kept side for
// side, mono sent to both sides, volume on both sides and pan on the other side, cut toward zero and
// held inside 16 bits; and the gains of volume and pan.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sound/Mixer.h"

using namespace vb::sound;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The samples of `values` as the file stores them (little-endian).
template <class T>
Bytes Stored(std::initializer_list<T> values) {
    Bytes b;
    // Copying the object's memory gives the bytes in the host's order, which is the file's order
    // on a little-endian machine: 16384 (0x4000) becomes 0x00, 0x40.
    for (T v : values) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        for (std::uint8_t byte : raw) b.push_back(byte);
    }
    return b;
}

TEST(Mixer, GainsOfVolumeAndPan) {
    struct Case {
        std::int32_t volume, pan;
        float left, right;
    };
    // Volume and pan are in hundredths of a decibel, so a gain is 10^(value / 2000): -2000 gives
    // 0.1 and -600 about 0.501. A positive pan lowers the left side, a negative one the right, and
    // it adds to the volume: volume -2000 with pan 4000 puts the left at -6000, 0.001, while the
    // right stays at 0.1.
    const Case cases[] = {
        {0, 0, 1.0f, 1.0f},         {-2000, 0, 0.1f, 0.1f},   {0, 2000, 0.1f, 1.0f},     {0, -2000, 1.0f, 0.1f},
        {0, 10000, 1e-5f, 1.0f},    {0, -10000, 1.0f, 1e-5f}, {-10000, 0, 1e-5f, 1e-5f}, {-2000, 4000, 1e-3f, 0.1f},
        {-600, -2000, 0.50118723f, 0.050118723f},
    };
    for (const Case& c : cases) {
        const StereoGains g = GainsOf(c.volume, c.pan);
        EXPECT_FLOAT_EQ(g.Left, c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(g.Right, c.right) << c.volume << " " << c.pan;
    }
}

TEST(Mixer, FramesToSixteenBitStereo) {
    struct Case {
        std::string what;
        FrameLayout layout;
        Bytes in;
        std::int32_t volume, pan;
        std::vector<std::int16_t> out;  // left, right a frame
    };
    const FrameLayout mono16{SampleFormat::S16, 1}, stereo16{SampleFormat::S16, 2};
    const FrameLayout mono8{SampleFormat::U8, 1}, stereo8{SampleFormat::U8, 2};
    // Expected values follow from scaling to 16 bits, then applying the gain. Unsigned 8-bit is
    // (value - 128) * 256, so 255 gives 32512 and never quite reaches 32767; 32-bit drops its low
    // 16 bits; float is times 32768, so 0.25 gives 8192 and 2.0 is clamped. With gain 0.1, -16384
    // becomes -1638.4 and is cut to -1638, where rounding down would give -1639. Full pan leaves
    // 16384 * 0.00001 = 0.16, which is cut to 0.
    const Case cases[] = {
        {"16-bit mono goes to both sides", mono16, Stored<std::int16_t>({16384, -1, 32767, -32768}), 0, 0,
         {16384, 16384, -1, -1, 32767, 32767, -32768, -32768}},
        {"16-bit stereo keeps its sides", stereo16, Stored<std::int16_t>({1000, -2000, 3, 4}), 0, 0,
         {1000, -2000, 3, 4}},
        {"8-bit is unsigned around 128", mono8, Bytes{0, 128, 255, 192, 64}, 0, 0,
         {-32768, -32768, 0, 0, 32512, 32512, 16384, 16384, -16384, -16384}},
        {"8-bit stereo keeps its sides", stereo8, Bytes{255, 0, 128, 192}, 0, 0, {32512, -32768, 0, 16384}},
        {"signed 8-bit", FrameLayout{SampleFormat::S8, 1}, Bytes{0x80, 0x40}, 0, 0, {-32768, -32768, 16384, 16384}},
        {"32-bit stereo", FrameLayout{SampleFormat::S32, 2}, Stored<std::int32_t>({0x40000000, -0x40000000}), 0, 0,
         {16384, -16384}},
        {"float, held inside 16 bits", FrameLayout{SampleFormat::F32, 1}, Stored<float>({0.25f, 2.0f, -2.0f}), 0, 0,
         {8192, 8192, 32767, 32767, -32768, -32768}},
        {"volume lowers both sides, cut toward zero", stereo16, Stored<std::int16_t>({16384, -16384}), -2000, 0,
         {1638, -1638}},
        {"pan right lowers the left side", stereo16, Stored<std::int16_t>({16384, 16384}), 0, 2000, {1638, 16384}},
        {"pan left lowers the right side", stereo16, Stored<std::int16_t>({16384, 16384}), 0, -2000, {16384, 1638}},
        {"full left silences the right side", mono16, Stored<std::int16_t>({16384}), 0, -10000, {16384, 0}},
        {"full right silences the left side", mono16, Stored<std::int16_t>({16384}), 0, 10000, {0, 16384}},
        {"volume and pan together", mono16, Stored<std::int16_t>({32767}), -2000, 2000, {327, 3276}},
        {"mono 8-bit panned", mono8, Bytes{255}, 0, 2000, {3251, 32512}},
    };
    for (const Case& c : cases) {
        const int frames = static_cast<int>(c.in.size()) / c.layout.FrameBytes();
        // Output is stereo whatever the input, so each frame needs two expected values. A mismatch
        // has to end the test here, because the buffer below is sized from the expected values
        // while MixFrames writes by the frame count.
        ASSERT_EQ(static_cast<size_t>(frames) * 2, c.out.size()) << c.what;
        std::vector<std::int16_t> out(c.out.size() + 2, 77);  // two values past the end stay untouched
        MixFrames(c.in.data(), frames, c.layout, GainsOf(c.volume, c.pan), out.data());
        // The two guard values are left out of the comparison and checked on their own, so an
        // overrun shows up apart from a wrong sample.
        const std::vector<std::int16_t> mixed(out.begin(), out.end() - 2);
        EXPECT_EQ(mixed, c.out) << c.what;
        EXPECT_EQ(out[out.size() - 2], 77) << c.what;
        EXPECT_EQ(out.back(), 77) << c.what;
    }
}

TEST(Mixer, BytesOfAFrame) {
    struct Case {
        FrameLayout layout;
        int sampleBytes, frameBytes;
    };
    // A frame is one sample for each channel, so its size is sample bytes times channels: S16
    // stereo is 2 * 2 = 4 and F32 stereo 4 * 2 = 8. The mixing test divides its input size by this
    // to get the frame count.
    for (const Case c : {Case{{SampleFormat::U8, 1}, 1, 1}, Case{{SampleFormat::S8, 2}, 1, 2},
                         Case{{SampleFormat::S16, 2}, 2, 4}, Case{{SampleFormat::S32, 1}, 4, 4},
                         Case{{SampleFormat::F32, 2}, 4, 8}}) {
        EXPECT_EQ(c.layout.SampleBytes(), c.sampleBytes);
        EXPECT_EQ(c.layout.FrameBytes(), c.frameBytes);
    }
}

}  // namespace
