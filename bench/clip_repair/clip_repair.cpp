// clip_repair IN.wav: runs the clipping repair as the amplitude-fix dialog does, writing the result
// beside the source ("<name>tmp.wav"), and prints as its last line
// "quality=<0|1> seconds=<wall> audio_seconds=<duration> realtime=<audio/wall>". A source that is
// refused or cannot be repaired ends with status 1, its message on standard error and nothing written.
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/ProgressBar.h"
#include "voice/ModOverPolynom.h"
#include "voice/WaveFileBlockIO.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IN.wav\n", argv[0]);
        return 2;
    }
    const std::string source = argv[1];
    vb::SilentProgressBar bar;
    int16_t quality = 1;
    RemoveOverStop = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::string result = RemoveOverFromWave(source, quality, &bar);  // messages go to stderr
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.empty()) return 1;
    // The source's length, read without showing the header's messages a second time.
    const WaveSourceInfo info = [&] {
        const vb::MsgBoxCapture quiet;
        return WaveFileIO().ReadHeader(source);
    }();
    const double audio = info.Rate > 0 ? static_cast<double>(info.Frames) / info.Rate : 0.0;
    std::printf("wrote %s\n", result.c_str());
    std::printf("quality=%d seconds=%.6f audio_seconds=%.6f realtime=%.1f\n", quality, seconds, audio,
                audio / seconds);
    return 0;
}
