// The facade's linear-prediction analyses of the source and the target voice: the recording read
// and brought to 22050 samples per second, the pitch analysis run first when its key table is
// empty, Burg coefficients of the pre-emphasised signal, the residual of the signal itself, and
// the speaker's vocal-tract value over the voiced runs. Every failure returns True with one
// message; no run-time error leaves the operations.
#include <exception>
#include <memory>
#include <string>

#include "matrix/real/clsMatrix.h"
#include "platform/runtime/DoEvents.h"
#include "voice/FacadeOperation.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/VoiceSource.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/LpcAnalysis.h"
#include "voice/analysis/TargetSelection.h"
#include "voice/analysis/VocalTract.h"

namespace {

constexpr int kDefaultPointer = 0;

int32_t Rows(const std::shared_ptr<clsMatrix>& m) { return m ? m->size1 : 0; }

// Why an analysis stopped; the message is shown once by the operation (none when empty: the step
// that failed has shown its own).
struct AnalysisFailure {
    std::string message;
};

void Fail(const std::string& message) { throw AnalysisFailure{message}; }

// The first channel of a WAV file at 22050 samples per second, cut to whole 220-sample frames.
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
    if (!parcor || parcor->size1 != lpc::kOrder) Fail("The linear-prediction analysis of \"" + file + "\" failed.");
    return parcor;
}

std::shared_ptr<clsMatrix> Residual(const clsMatrix& x, const clsMatrix& parcor, const std::string& file) {
    auto residual = PredictionResidual(x, parcor);
    if (!residual) Fail("The prediction residual of \"" + file + "\" could not be computed.");
    return residual;
}

// The frame of both analyses around their steps: the hourglass while they work; after the steps,
// the remembered pointer back and pending events run (AnalysisFailed 0, result False); after a
// failure, the pointer put back (or set to the default for a target), AnalysisFailed -1 and the
// failure's message shown once, when it has one (result True).
template <class Steps>
bool RunAnalysis(FacadeWindow& Frm, const std::string& file, bool target, int16_t& AnalysisFailed, Steps&& steps) {
    const int pointer = Frm.MousePointer();
    Frm.MousePointer(kHourglassPointer);
    vb::DoEvents();
    std::string failure;
    try {
        steps();
        Frm.MousePointer(pointer);
        vb::DoEvents();
        AnalysisFailed = 0;
        return false;
    } catch (const AnalysisFailure& e) {
        failure = e.message;
    } catch (const std::exception& e) {
        failure = "The linear-prediction analysis of \"" + file + "\" has stopped: " + e.what();
    }
    Frm.MousePointer(target ? kDefaultPointer : pointer);
    AnalysisFailed = -1;
    if (!failure.empty()) ShowFailure(failure);
    return true;
}

// An empty or missing input file: the box of the facade's operations; the result True.
bool RefuseNoInput(int16_t& AnalysisFailed) {
    ShowFailure(kNoInput);
    AnalysisFailed = -1;
    return true;
}

}  // namespace

void TalmorFunctions::ShowAnalysisProgress(FacadeWindow& Frm, int16_t value) {
    f.AnalPersent = value;
    Frm.FillBarPicH1().Value(value);
}

bool TalmorFunctions::LPCAnalysis(FacadeWindow& Frm) {
    if (!InputFileExists(f.InFileName)) return RefuseNoInput(f.AnalysisFailed);
    const std::string file = f.InFileName;
    return RunAnalysis(Frm, file, false, f.AnalysisFailed, [&] {
        // The pitch analysis reads the recording itself; it runs before this one holds it.
        const VoiceSourceHeader header = CheckForAnalysis(file);
        if (Rows(f.SoundKey) == 0) {
            PitchAnalysis(Frm);
            // A pitch analysis that failed has said why; its old results are not used.
            if (f.AnalysisFailed != 0 || Rows(f.SoundKey) == 0) Fail({});
        }
        const auto x = ReadForAnalysis(file, header);
        if (f.SoundDP == 0) Fail("The pitch analysis of \"" + file + "\" found no voiced sound to analyse.");
        auto p = PreEmphasis(*x, lpc::kSourceEmphasis);
        ShowAnalysisProgress(Frm, 13);
        f.SoundParcor = Coefficients(*p, file);
        p.reset();
        ShowAnalysisProgress(Frm, 73);
        f.SoundSource = Residual(*x, *f.SoundParcor, file);
        ShowAnalysisProgress(Frm, 80);
        f.SoundVT = AverageVocalTract(*f.SoundKey, *f.SoundParcor, ReferenceFormantFrequency(f.SoundGender), lpc::kRate);
        if (f.SoundVT == 0) Fail(NoVocalTract(file));
        ShowAnalysisProgress(Frm, 95);
    });
}

bool TalmorFunctions::TargetLPCAnal(FacadeWindow& Frm) {
    if (!InputFileExists(f.TargetFileName)) {
        Frm.MousePointer(kDefaultPointer);
        return RefuseNoInput(f.AnalysisFailed);
    }
    const std::string file = f.TargetFileName;
    return RunAnalysis(Frm, file, true, f.AnalysisFailed, [&] {
        const VoiceSourceHeader header = CheckForAnalysis(file);
        if (Rows(f.TargetKey) == 0) {
            TargetPitchAnal();
            if (f.AnalysisFailed != 0 || Rows(f.TargetKey) == 0) Fail(TargetTooShort(file));
        }
        auto x = ReadForAnalysis(file, header);
        ShowAnalysisProgress(Frm, 13);
        x = ModDynAnalise::ClassifyTargetFrames(*x, lpc::kFrame);
        if (!x || analysis::VectorLength(*x) < lpc::kShortestTarget) Fail(TargetTooShort(file));
        const auto p = PreEmphasis(*x, lpc::kTargetEmphasis);
        ShowAnalysisProgress(Frm, 30);
        auto c = Coefficients(*p, file);
        ShowAnalysisProgress(Frm, 73);
        f.TargetSource = Residual(*x, *c, file);
        ShowAnalysisProgress(Frm, 80);
        // Only the whole frames of the cut take part in the vocal-tract value.
        const int32_t frames = x->size2 / lpc::kFrame;
        if (c->size2 > frames) c = c->OutMatrix(1, 1, lpc::kOrder, frames);
        // A target without a vocal-tract value would leave 0 for the voice imitation to divide by.
        f.TargetVT = AverageVocalTract(*f.TargetKey, *c, ReferenceFormantFrequency(f.TargetGender), lpc::kRate);
        if (f.TargetVT == 0) Fail(NoVocalTract(file));
        ShowAnalysisProgress(Frm, 95);
    });
}
