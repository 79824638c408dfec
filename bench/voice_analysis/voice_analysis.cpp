// voice_analysis IN.wav: the facade's pitch analysis of a WAV file, one line per 220-sample frame
// at 22050 samples per second, "<start time in seconds> <voiced 0|1> <pitch in Hz>" (22050 over
// the frame's period when voiced, else 0), then "mean_period=<samples at 22050 Hz> flag=<0|1|2>"
// (the mean period as the facade keeps it: 0 without a voiced frame). A refused source exits
// with 1 and its message on standard error.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "platform/runtime/MsgBox.h"
#include "voice/TalmorFunctions.h"

namespace {

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IN.wav\n", argv[0]);
        return 2;
    }
    const std::string in = argv[1];
    // Boxes the readers show go to standard error.
    std::vector<std::string> boxes;
    const vb::MsgBoxCapture toText([&](const vb::MsgBoxRequest& r) {
        boxes.push_back(r.Prompt);
        return vb::vbOK;
    });
    if (!InputFileExists(in)) return Refuse(kNoInput);

    std::string message;
    const std::shared_ptr<clsVariant> res = AnalysePitchFile(in, false, message);
    for (const std::string& b : boxes) std::fprintf(stderr, "%s\n", b.c_str());
    if (!res) return Refuse(message);

    const auto track = std::dynamic_pointer_cast<clsMatrix>(res->GetArr(1, 1).Object());
    const auto key = std::dynamic_pointer_cast<clsMatrix>(res->GetArr(2, 1).Object());
    const int flag = static_cast<int>(res->GetArr(4, 1).ToDouble());
    const double mean = flag != 2 ? res->GetArr(3, 1).ToDouble() : 0.0;
    for (int32_t f = 1; f <= track->size1; ++f) {
        const bool voiced = key->Real(f, 3) == 1.0;
        const double start = (key->Real(f, 1) - 1) / 22050.0;
        std::printf("%.6f %d %.3f\n", start, voiced ? 1 : 0, voiced ? 22050.0 / track->Real(f, 1) : 0.0);
    }
    std::printf("mean_period=%.4f flag=%d\n", mean, flag);
    return 0;
}
