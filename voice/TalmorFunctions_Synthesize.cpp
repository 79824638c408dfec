// The facade's voice imitation (Synthesize): the source recording re-synthesised at 22050 Hz with
// its voiced parts excited by the target voice's residual and its vocal tract scaled from the
// source's length to the target's, peaks limited, written at the source's sample width.
#include <algorithm>
#include <cmath>
#include <string>

#include "matrix/real/clsMatrix.h"
#include "voice/FacadeOperation.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/VoiceSource.h"
#include "voice/analysis/AnalysisForm.h"
#include "voice/synthesis/Excitation.h"
#include "voice/synthesis/FrameSynthesis.h"
#include "voice/synthesis/SynthesisVectors.h"

namespace {

// This text starts each refusal of CheckImitationInputs and several in RunSynthesis, so what
// follows it must read on as the rest of the sentence.
const std::string kCannot = "The voice imitation cannot run: ";

using Refusal = FacadeRefusal;

// A missing matrix and one without cells count alike, so a false result also means the pointer can
// be dereferenced.
bool NoCells(const std::shared_ptr<clsMatrix>& m) { return !m || m->Cells().empty(); }

// A one-column vector as a row, in place.
void MakeRow(std::shared_ptr<clsMatrix>& m) {
    // A row, an empty matrix and a single cell stay as they are; a 500 x 1 column becomes 1 x 500.
    if (m && m->size2 == 1 && m->size1 > 1) m = m->Transpose();
}

// Zero, NaN and the infinities are refused, but a negative value passes; the tests of the
// quotients in CheckImitationInputs catch values of opposite sign.
bool Usable(double v) { return v != 0 && std::isfinite(v); }

// Marks the frame synthesis can re-time the target residual by: at least three, ascending, within
// the residual.
bool MarksFit(const std::shared_ptr<clsMatrix>& marks, const std::shared_ptr<clsMatrix>& residual) {
    if (Rows(marks) < 3 || marks->size2 < 1) return false;
    // The residual may still be a column here, because RunSynthesis turns it into a row only
    // later; its longer side is its length either way.
    const double last = std::max(residual->size1, residual->size2);
    double previous = 0;
    for (int32_t i = 1; i <= marks->size1; ++i) {
        const double m = marks->Real(i, 1);
        // The negated comparison also refuses a NaN mark, and the start at 0 makes the first mark
        // positive. Marks 100, 250, 250 fail at the third.
        if (!(m > previous) || m > last) return false;
        previous = m;
    }
    return true;
}

}  // namespace

// Refuses by throwing at the first member that cannot serve. Each test relies on those before it:
// MarksFit, for one, dereferences the target residual that NoCells has already accepted.
void TalmorFunctions::CheckImitationInputs() const {
    if (Rows(f.SoundKey) < 1 || f.SoundKey->size2 < 3) throw Refusal(kCannot + "the source has no key table.");
    const int32_t frame = KeyFrameLength(*f.SoundKey);
    if (frame != kAnalysisFrame) throw Refusal(kCannot + "the source's key table is not one of 220-sample frames.");
    // Either orientation is accepted here; RunSynthesis turns the matrix afterwards so that the
    // coefficients run down its columns.
    if (NoCells(f.SoundParcor) || (f.SoundParcor->size1 != kPredictorOrder && f.SoundParcor->size2 != kPredictorOrder))
        throw Refusal(kCannot + "the source has no reflection coefficients.");
    if (NoCells(f.SoundPitchStory)) throw Refusal(kCannot + "the source has no pitch track.");
    if (NoCells(f.SoundSource)) throw Refusal(kCannot + "the source has no residual.");
    if (NoCells(f.TargetSource)) throw Refusal(kCannot + "the target has no residual.");
    if (!Usable(f.SoundDP) || !Usable(f.TargetDP))
        throw Refusal(kCannot + "the mean pitch period of the source or the target is not known.");
    // A TargetDPNew of 0 means that no other period was asked for; TargetDP then cancels out and
    // the ratio is SoundDP itself. With TargetDP 100, SoundDP 200 and TargetDPNew 80 the ratio is
    // 250.
    const double aimed = f.TargetDPNew == 0 ? f.TargetDP : f.TargetDPNew;
    const double ratio = f.TargetDP * f.SoundDP / aimed;
    if (!(ratio > 0) || !std::isfinite(ratio)) throw Refusal(kCannot + "the period ratio is not a positive number.");
    const double tract = f.TargetVT / f.SoundVT;
    if (!Usable(f.SoundVT) || !Usable(f.TargetVT) || !(tract > 0) || !std::isfinite(tract))
        throw Refusal(kCannot + "the vocal-tract value of the source or the target is not known.");
    // Only the frame synthesis of SourceType 1 reads the marks, so the other path runs without
    // them.
    if (f.SourceType == 1 && !MarksFit(f.TargetMarks, f.TargetSource))
        throw Refusal(kCannot + "its frame synthesis needs the pitch marks of the target's residual, and there are none.");
}

// The result is true when the imitation was not made and false when it was, the opposite of what
// RunSynthesis returns.
bool TalmorFunctions::Synthesize(FacadeWindow& Frm) {
    if (f.AnalysisFailed != 0) {
        ShowFailure(kNoInput);
        return true;
    }
    OperationProgress progress(ImitationView());
    return !(RequireInput(f.InFileName) &&
             RunOperation(nullptr, "The voice imitation has stopped", [&] { return RunSynthesis(Frm, progress); }));
}

bool TalmorFunctions::RunSynthesis(FacadeWindow& Frm, OperationProgress& progress) {
    // The output name is refused before the analyses, so a wrong name costs no long computation.
    RefuseOutputName(f.OutFileName, f.InFileName, f.TargetFileName);
    VoiceSourceHeader header;
    if (const std::string refusal = VoiceSourceRefusal(f.InFileName, kImitationMemory, header); !refusal.empty())
        throw Refusal("Cannot imitate a voice with \"" + f.InFileName + "\": " + refusal);
    // The analyses that are missing; each shows its own message when it fails.
    if (Rows(f.SoundSource) == 0 && LPCAnalysis(Frm)) return false;
    // The target needs both its key table and its residual. Either sign of failure ends the run, a
    // true result or a nonzero AnalysisFailed.
    if (Rows(f.TargetKey) == 0 || Rows(f.TargetSource) == 0) {
        if (TargetLPCAnal(Frm) || f.AnalysisFailed != 0) return false;
    }
    // This has to follow the analyses, which fill the members it tests, and precede the code
    // below, which dereferences them without further tests.
    CheckImitationInputs();
    if (progress.StopAsked()) return false;

    const std::shared_ptr<clsMatrix> x = ReadAnalysisForm(f.InFileName, header);
    if (NoCells(x)) throw Refusal(kCannot + "the source is shorter than one frame.");
    progress.Percent(11);

    // The source's analysis as the synthesis reads it: the pitch track a column, the
    // coefficients one column of 24 per frame, the first two and last two frames unvoiced.
    if (f.SoundPitchStory->size1 < f.SoundPitchStory->size2) f.SoundPitchStory = f.SoundPitchStory->Transpose();
    // The turned matrix is stored back, so a later run finds it in this form and skips the
    // transpose.
    if (f.SoundParcor->size1 != kPredictorOrder) f.SoundParcor = f.SoundParcor->Transpose();
    const int32_t n = f.SoundKey->size1;
    // In a short table the rows overlap or fall outside: n = 1 gives 1, 2, 0, 1, and the range
    // test leaves only row 1. The zeros go into the facade's own key table and stay there after
    // the run.
    for (int32_t row : {1, 2, n - 1, n})
        if (row >= 1 && row <= n) f.SoundKey->Real(row, 3, 0.0);
    // The default must be set before the ratio below divides by it.
    if (f.TargetDPNew == 0) f.TargetDPNew = f.TargetDP;
    if (progress.StopAsked()) return false;

    const double ratio = f.TargetDP * f.SoundDP / f.TargetDPNew;
    std::shared_ptr<clsMatrix> y;
    if (f.SourceType == 1) {
        if (f.SourceSmooth == 0) f.SourceSmooth = 3;
        MakeRow(f.TargetSource);
        // This path works from the recording x and the target's residual; the other one uses the
        // residuals of both voices and never reads x.
        y = SynthFrames(*x, *f.TargetSource, *f.SoundParcor, *ParcorErrorGain(*f.SoundParcor), *f.SoundKey,
                        *f.SoundPitchStory, ratio, *f.TargetMarks, f.SourceSmooth);
    } else {
        MakeRow(f.SoundSource);
        MakeRow(f.TargetSource);
        int32_t pos = 0;
        y = SynthExcitation(*f.SoundKey, *f.SoundSource, *f.TargetSource, *f.SoundPitchStory, ratio, pos, 0);
    }
    progress.Percent(42);

    // The excitation and the coefficients cover the same frames.
    MakeRow(y);
    const int32_t L = y->size2;
    const int32_t P = f.SoundParcor->size2;
    // With 10 coefficient columns, 2200 samples are expected. An excitation of 2100 cuts the
    // columns to 2100 / 220 = 9, and one of 2300 is cut to its first 2200 samples.
    if (L < kAnalysisFrame * P) {
        // Without this refusal the division below would ask for zero columns.
        if (L < kAnalysisFrame) throw Refusal(kCannot + "the excitation is shorter than one frame.");
        f.SoundParcor = ColumnsOf(*f.SoundParcor, 1, L / kAnalysisFrame);
    } else if (L > kAnalysisFrame * P) {
        y = CopiedRow(VectorCells(*y).first(static_cast<size_t>(kAnalysisFrame) * P));
    }
    if (progress.StopAsked()) return false;

    auto state = std::make_shared<clsMatrix>();
    state->Initial_matrix(1, 72);
    std::shared_ptr<clsMatrix> out = y->Parcor_Direct(f.SoundParcor, *state, f.TargetVT / f.SoundVT, kAnalysisFrame);
    if (!out) throw Refusal(kCannot + "the source's vocal tract cannot be scaled to the target's.");
    // Silences the first 440 samples, about 20 ms; the minimum keeps the fill inside a shorter
    // result.
    std::fill_n(out->Cells().begin(), std::min<size_t>(2 * kAnalysisFrame, out->Cells().size()), 0.0);
    progress.Percent(78);
    // This is the last point at which a stop is heeded; nothing has been written yet, so the
    // output file is still untouched.
    if (progress.StopAsked()) return false;

    // The gain comes before the normalisation, so that the peaks it raises are limited too.
    out = out->TimesNum(1.5);
    out = out->Hanning_Normaliz(*out, 500, kAnalysisRate);
    progress.Percent(97);

    // A generated name is not stored back: OutFileName stays empty.
    const std::string name = f.OutFileName.empty() ? NewResultName("Synthsize") : f.OutFileName;
    // Only the sample width is the source's; the rate stays 22050 whatever the source had.
    WriteResultWav(out, kAnalysisRate, header.Bits, name);
    progress.Percent(100);
    return true;
}
