// The facade's linear-prediction analyses of the source and the target voice: the recording read
// and brought to 22050 samples per second, the pitch analysis run first when its key table is
// empty, Burg coefficients of the pre-emphasised signal, the residual of the signal itself, and
// the speaker's vocal-tract value over the voiced runs. Every failure returns True with one
// message; no run-time error leaves the operations.
#include <exception>
#include <memory>
#include <string>

#include "matrix/real/clsMatrix.h"
#include "voice/FacadeOperation.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/VoiceSource.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/LpcAnalysis.h"
#include "voice/analysis/TargetSelection.h"
#include "voice/analysis/VocalTract.h"

namespace {

void Fail(const std::string& message) { throw FacadeRefusal(message); }

// The header of the recording, refused when the analysis cannot take it.
VoiceSourceHeader CheckForAnalysis(const std::string& file) {
    VoiceSourceHeader header;
    if (const std::string refusal = VoiceSourceRefusal(file, kLpcAnalysisMemory, header); !refusal.empty())
        Fail("Cannot analyse \"" + file + "\": " + refusal);
    return header;
}

// The first channel at 22050 samples per second, cut to whole 220-sample frames.
std::shared_ptr<clsMatrix> ReadForAnalysis(const std::string& file, const VoiceSourceHeader& header) {
    auto x = ReadAnalysisForm(file, header);
    if (x->Cells().empty()) Fail("Cannot analyse \"" + file + "\": it holds less than 10 ms of sound.");
    return x;
}

std::string NoVocalTract(const std::string& file) {
    return "\"" + file + "\" has no voiced stretch longer than 30 ms: its vocal-tract length cannot be estimated.";
}

std::string TargetTooShort(const std::string& file) {
    return "\"" + file + "\" holds less than 3 s of voice from its first clearly voiced sound: the target voice "
           "cannot be analysed.";
}

std::shared_ptr<clsMatrix> Coefficients(const clsMatrix& emphasised, const std::string& file) {
    auto parcor = FrameParcor(emphasised);
    if (!parcor || parcor->size1 != kPredictorOrder) Fail("The linear-prediction analysis of \"" + file + "\" failed.");
    return parcor;
}

std::shared_ptr<clsMatrix> Residual(const clsMatrix& x, const clsMatrix& parcor, const std::string& file) {
    auto residual = PredictionResidual(x, parcor);
    if (!residual) Fail("The prediction residual of \"" + file + "\" could not be computed.");
    return residual;
}

std::string Stopped(const std::string& file) { return "The linear-prediction analysis of \"" + file + "\" has stopped"; }

}  // namespace

// Both analyses show the hourglass while they work and let pending events run once it shows; after
// their steps, with the pointer back, they let pending events run again (AnalysisFailed 0, result
// False); after a failure AnalysisFailed is -1 and the result True.
bool TalmorFunctions::LPCAnalysis(FacadeWindow& Frm) {
    const std::string file = f.InFileName;
    OperationProgress progress(AnalysisView(&Frm));
    const bool done = RequireInput(file) && RunOperation(&Frm, Stopped(file), [&] {
        progress.Events();
        // The pitch analysis reads the recording itself; it runs before this one holds it.
        const VoiceSourceHeader header = CheckForAnalysis(file);
        if (Rows(f.SoundKey) == 0) {
            PitchAnalysis(Frm);
            // A pitch analysis that failed has said why; its old results are not used.
            if (f.AnalysisFailed != 0 || Rows(f.SoundKey) == 0) Fail({});
        }
        const auto x = ReadForAnalysis(file, header);
        if (f.SoundDP == 0) Fail("The pitch analysis of \"" + file + "\" found no voiced sound to analyse.");
        auto p = PreEmphasis(*x, kSourceEmphasis);
        progress.Percent(13);
        f.SoundParcor = Coefficients(*p, file);
        p.reset();
        progress.Percent(73);
        f.SoundSource = Residual(*x, *f.SoundParcor, file);
        progress.Percent(80);
        f.SoundVT =
            AverageVocalTract(*f.SoundKey, *f.SoundParcor, ReferenceFormantFrequency(f.SoundGender), kAnalysisRate);
        if (f.SoundVT == 0) Fail(NoVocalTract(file));
        progress.Percent(95);
        return true;
    });
    if (done) progress.Events();
    f.AnalysisFailed = done ? 0 : -1;
    return !done;
}

bool TalmorFunctions::TargetLPCAnal(FacadeWindow& Frm) {
    const std::string file = f.TargetFileName;
    OperationProgress progress(AnalysisView(&Frm));
    const bool input = InputFileExists(file);
    const bool done = input && RunOperation(&Frm, Stopped(file), [&] {
        progress.Events();
        const VoiceSourceHeader header = CheckForAnalysis(file);
        if (Rows(f.TargetKey) == 0) {
            TargetPitchAnal();
            if (f.AnalysisFailed != 0 || Rows(f.TargetKey) == 0) Fail(TargetTooShort(file));
        }
        auto x = ReadForAnalysis(file, header);
        progress.Percent(13);
        x = ClassifyTargetFrames(*x, kAnalysisFrame);
        if (!x || VectorLength(*x) < kShortestTarget) Fail(TargetTooShort(file));
        const auto p = PreEmphasis(*x, kTargetEmphasis);
        progress.Percent(30);
        auto c = Coefficients(*p, file);
        progress.Percent(73);
        f.TargetSource = Residual(*x, *c, file);
        progress.Percent(80);
        // Only the whole frames of the cut take part in the vocal-tract value.
        const int32_t frames = x->size2 / kAnalysisFrame;
        if (c->size2 > frames) c = c->OutMatrix(1, 1, kPredictorOrder, frames);
        // A target without a vocal-tract value would leave 0 for the voice imitation to divide by.
        f.TargetVT = AverageVocalTract(*f.TargetKey, *c, ReferenceFormantFrequency(f.TargetGender), kAnalysisRate);
        if (f.TargetVT == 0) Fail(NoVocalTract(file));
        progress.Percent(95);
        return true;
    });
    if (done) {
        progress.Events();
    } else {
        // A failed target analysis leaves the default pointer, not the one it found.
        Frm.MousePointer(kDefaultPointer);
        if (!input) ShowFailure(kNoInput);
    }
    f.AnalysisFailed = done ? 0 : -1;
    return !done;
}
