// voice_analysis IN.wav: the facade's pitch analysis of a WAV file, one line per 220-sample frame
// at 22050 samples per second, "<start time in seconds> <voiced 0|1> <pitch in Hz>" (22050 over
// the frame's period when voiced, else 0), then "mean_period=<samples at 22050 Hz> flag=<0|1|2>"
// (the mean period as the analysis holds it: 220 when no frame is voiced, flag 2). A refused
// source exits with 1 and its message on standard error.
// With --lpc also the facade's linear-prediction analysis: "vocal_tract_cm=<estimate>", then
// "pitch_marks=<count>", the marks of the analysed signal as the pitch-synchronous steps place
// them (10 candidates 5 samples apart).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "platform/runtime/MsgBox.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/VoiceSource.h"
#include "voice/analysis/PitchMarks.h"

namespace {

int Refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

// The number of pitch marks of a file's analysis form with its key table and pitch track.
int32_t PitchMarkCount(const std::string& in, const clsMatrix& key, const clsMatrix& track) {
    VoiceSourceHeader header;
    VoiceSourceRefusal(in, kPitchAnalysisMemory, header);  // the analysis has taken it
    const std::shared_ptr<clsMatrix> x = ReadAnalysisForm(in, header);
    const auto initial = InitialPitchMarks(*x, key, track, 220);
    return PitchMarks(*initial, 10, x->size2, 5)->size1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool lpc = argc == 3 && std::string(argv[2]) == "--lpc";
    if (argc != 2 && !lpc) {
        std::fprintf(stderr, "usage: %s IN.wav [--lpc]\n", argv[0]);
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
    const double mean = res->GetArr(3, 1).ToDouble();
    for (int32_t f = 1; f <= track->size1; ++f) {
        const bool voiced = key->Real(f, 3) == 1.0;
        const double start = (key->Real(f, 1) - 1) / 22050.0;
        std::printf("%.6f %d %.3f\n", start, voiced ? 1 : 0, voiced ? 22050.0 / track->Real(f, 1) : 0.0);
    }
    std::printf("mean_period=%.4f flag=%d\n", mean, flag);
    if (!lpc) return 0;

    TalmorFunctions t;
    t.InFileName(in);
    PlainFacadeWindow window;
    boxes.clear();
    const bool failed = t.LPCAnalysis(window);
    for (const std::string& b : boxes) std::fprintf(stderr, "%s\n", b.c_str());
    if (failed) return 1;
    std::printf("vocal_tract_cm=%.4f\n", t.SoundVT());
    std::printf("pitch_marks=%d\n", PitchMarkCount(in, *key, *track));
    return 0;
}
