// voice_transform IN.wav OUT.wav Q_P Q_VT [--lpc]: runs the facade's pitch-synchronous
// transformation (or with --lpc its linear-prediction transformation) of IN into OUT as the
// facade does it, every pitch period multiplied by Q_P and the vocal tract by Q_VT, and prints as
// its last line "seconds=<wall> audio_seconds=<duration> realtime=<audio/wall>". The wall time
// includes the analyses the transformation runs. A refused source exits with status 1, its
// message on standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/MsgBox.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"

namespace {

bool ParseRatio(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    const bool lpc = argc == 6 && std::strcmp(argv[5], "--lpc") == 0;
    double qp = 0, qvt = 0;
    if ((argc != 5 && !lpc) || !ParseRatio(argv[3], qp) || !ParseRatio(argv[4], qvt)) {
        std::fprintf(stderr, "usage: %s IN.wav OUT.wav Q_P Q_VT [--lpc]\n", argv[0]);
        return 2;
    }
    PlainFacadeWindow window;
    bool done = false;
    double seconds = 0;
    {
        TalmorFunctions facade;
        facade.InFileName(argv[1]);
        facade.OutFileName(argv[2]);
        facade.Q_P(qp);
        facade.Q_VT(qvt);
        const auto start = std::chrono::steady_clock::now();
        done = lpc ? !facade.LPCTransform(window) : facade.PsolaTransform(window) == 0;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!done) {
        std::fprintf(stderr, "voice transformation refused or failed\n");
        return 1;
    }
    const audio::WavReadResult size = audio::wavread_matrix(argv[1], "size");
    const double audio = size.bits != -1 && size.rate > 0 && size.samples
                             ? size.samples->Real(1, 1) / size.rate
                             : 0.0;
    std::printf("seconds=%.6f audio_seconds=%.6f realtime=%.1f\n", seconds, audio, audio / seconds);
    return 0;
}
