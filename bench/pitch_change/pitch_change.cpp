// pitch_change [--earlier] IN.wav OUT.wav Q_P: runs the facade's pitch change as the editor does
// (with --earlier its earlier whole-file form, On_Note_old) and prints, as its last line,
// "seconds=<wall> audio_seconds=<duration> realtime=<audio/wall>". Uses a bar that shows nothing
// and no settings. A refused or failed run exits with 1, its message on standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/ProgressBar.h"
#include "voice/TalmorFunctions.h"
#include "voice/WaveFileBlockIO.h"

int main(int argc, char** argv) {
    const bool earlier = argc > 1 && std::string(argv[1]) == "--earlier";
    if (earlier) {
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s [--earlier] IN.wav OUT.wav Q_P\n", argv[0]);
        return 2;
    }
    vb::SilentProgressBar bar;
    bool refused = true;
    double seconds = 0;
    {
        TalmorFunctions facade;
        facade.InFileName(argv[1]);
        facade.OutFileName(argv[2]);
        facade.Q_P(std::strtod(argv[3], nullptr));
        const auto start = std::chrono::steady_clock::now();
        refused = earlier ? facade.On_Note_old() : facade.On_Note(bar);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (refused) {
        std::fprintf(stderr, "pitch change refused or failed\n");
        return 1;
    }
    // The source's length, read without showing the header's messages a second time.
    const WaveSourceInfo info = [&] {
        const vb::MsgBoxCapture quiet;
        return WaveFileIO().ReadHeader(argv[1]);
    }();
    const double audio = info.Rate > 0 ? static_cast<double>(info.Frames) / info.Rate : 0.0;
    std::printf("seconds=%.6f audio_seconds=%.6f realtime=%.1f\n", seconds, audio, audio / seconds);
    return 0;
}
