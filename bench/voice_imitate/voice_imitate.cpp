// voice_imitate SOURCE.wav TARGET.wav OUT.wav: runs the facade's voice imitation (Synthesize) with
// its analyses of both voices, and prints, as its last line, "seconds=<wall>
// audio_seconds=<duration of the source> realtime=<audio/wall>". Uses a window that shows nothing
// and no settings. A refused or failed run exits with 1, its message on standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/MsgBox.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.wav TARGET.wav OUT.wav\n", argv[0]);
        return 2;
    }
    PlainFacadeWindow window;
    bool refused = true;
    double seconds = 0;
    {
        TalmorFunctions facade;
        facade.InFileName(argv[1]);
        facade.TargetFileName(argv[2]);
        facade.OutFileName(argv[3]);
        const auto start = std::chrono::steady_clock::now();
        refused = facade.Synthesize(window);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (refused) {
        std::fprintf(stderr, "voice imitation refused or failed\n");
        return 1;
    }
    // The source's length, read without showing the reader's messages a second time.
    const audio::WavReadResult info = [&] {
        const vb::MsgBoxCapture quiet;
        return audio::wavread_matrix(argv[1], "size");
    }();
    const double frames = info.bits > 0 && info.samples ? info.samples->Real(1, 1) : 0.0;
    const double audio = info.SampleRate > 0 ? frames / info.SampleRate : 0.0;
    std::printf("seconds=%.6f audio_seconds=%.6f realtime=%.1f\n", seconds, audio, audio / seconds);
    return 0;
}
