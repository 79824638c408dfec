// The facade's voice transformations: pitch-synchronous overlap-add (PsolaTransform) and linear
// prediction (LPCTransform) of the source recording into a mono WAV file.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "voice/FacadeOperation.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/VoiceSource.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/AnalysisForm.h"
#include "voice/analysis/PitchMarks.h"
#include "voice/transform/LpcTransform.h"
#include "voice/transform/Psola.h"
#include "voice/transform/SolaStretch.h"

namespace {

using matrix::RoundHalfEven;

using Refusal = FacadeRefusal;

// The ratios a run can work with: above 0 and within three octaves either way.
void CheckRatio(const char* name, double ratio) {
    // Written as a negation so that a NaN ratio is refused as well.
    if (!(ratio >= 0.125 && ratio <= 8))
        throw Refusal(std::string("Cannot transform the voice: ") + name + " must lie between 0.125 and 8.");
}

// The source's header, refused when a transformation of the given memory use cannot take it.
VoiceSourceHeader CheckedSource(const std::string& name, const VoiceMemoryUse& use) {
    VoiceSourceHeader header;
    if (const std::string refusal = VoiceSourceRefusal(name, use, header); !refusal.empty())
        throw Refusal("Cannot transform the voice of \"" + name + "\": " + refusal);
    return header;
}

// The rows 1 .. rows of a matrix (all its columns).
std::shared_ptr<clsMatrix> FirstRows(const clsMatrix& m, int32_t rows) {
    // The caller must pass no more rows than m has, since the copy below does not check it.
    auto cut = std::make_shared<clsMatrix>();
    cut->Initial_matrix(rows, m.size2);
    // Cells are stored column by column, so each column is cut on its own. Going from 5 rows to 3,
    // the second column is read from cell 5 and written to cell 3.
    for (int32_t j = 0; j < m.size2; ++j)
        std::copy_n(m.Cells().begin() + static_cast<ptrdiff_t>(j) * m.size1, rows,
                    cut->Cells().begin() + static_cast<ptrdiff_t>(j) * rows);
    return cut;
}

const std::string kStopped = "The voice transformation has stopped";

}  // namespace

void TalmorFunctions::DefaultTransformRatios() {
    // A ratio of 0 means not set. It becomes target over source when both values are known, for
    // example 100 / 200 = 0.5, and otherwise 1, which changes nothing. The result is stored, so
    // later runs use it as if it had been given.
    if (f.Q_P == 0) f.Q_P = f.TargetDP != 0 && f.SoundDP != 0 ? f.TargetDP / f.SoundDP : 1;
    if (f.Q_VT == 0) f.Q_VT = f.TargetVT != 0 && f.SoundVT != 0 ? f.TargetVT / f.SoundVT : 1;
}

// Returns 0 when the file was written and -1 when the run was refused or failed.
int16_t TalmorFunctions::PsolaTransform(FacadeWindow& Frm) {
    OperationProgress progress(TransformView(Frm));
    const bool done = RequireInput(f.InFileName) && RunOperation(&Frm, kStopped, [&] {
        RefuseOutputName(f.OutFileName, f.InFileName);
        DefaultTransformRatios();
        // Q_P is kept and Q_VT gives way until their quotient lies within 0.6 to 1.6: Q_P 2 with
        // Q_VT 1 moves Q_VT to 1.25. The range checks come afterwards because they must see the
        // adjusted Q_VT.
        if (f.Q_P / f.Q_VT > 1.6) f.Q_VT = f.Q_P / 1.6;
        if (f.Q_P / f.Q_VT < 0.6) f.Q_VT = f.Q_P / 0.6;
        CheckRatio("Q_P", f.Q_P);
        CheckRatio("Q_VT", f.Q_VT);

        const VoiceSourceHeader header = CheckedSource(f.InFileName, kPsolaMemory);
        const int32_t fs = header.Rate;
        const int32_t N = FrameAt(fs);

        // An earlier analysis is reused. PitchAnalysis returns an empty value either way, so its
        // failure can only be read from AnalysisFailed.
        if (!f.SoundKey || f.SoundKey->size1 == 0) {
            PitchAnalysis(Frm);
            if (f.AnalysisFailed != 0) throw Refusal();  // the analysis has shown why
        }
        if (!f.SoundKey || f.SoundKey->size1 == 0 || !f.SoundPitchStory)
            throw Refusal("Cannot transform the voice: its pitch analysis has no result.");
        // The source's first channel at its own rate, read once the pitch analysis has let go of
        // its own copy, and let go of before the result is written.
        std::shared_ptr<clsMatrix> source = ReadVoiceChannel(f.InFileName, header);
        // This reference is valid only until source.reset() below; nothing after that may use x.
        const clsMatrix& x = *source;
        std::shared_ptr<clsMatrix> key = f.SoundKey;
        std::shared_ptr<clsMatrix> track = f.SoundPitchStory;
        if (fs != kAnalysisRate) {
            // The periods are counted in samples at 22050 Hz and must be rescaled to the source's
            // rate: 100 becomes 200 at 44100 Hz. The copy keeps the facade's own track in analysis
            // units for the next operation.
            track = track->CopyObject();
            for (double& period : track->Cells()) period *= fs / double(kAnalysisRate);
        }
        // Counts the whole frames of the source at its own rate: 1050 samples in frames of 200
        // give 5. Rounding can leave the key table with more rows than that, and the surplus rows
        // would point past the end of x.
        const int32_t F = (x.size2 - x.size2 % N) / N;
        if (key->size1 > F) {
            key = FirstRows(*key, F);
            // The track can have fewer rows than the key table, and FirstRows must not be asked
            // for more than there are.
            track = FirstRows(*track, std::min(F, track->size1));
        }

        progress.Percent(8);
        std::shared_ptr<clsMatrix> marks = InitialPitchMarks(x, *key, *track, N);
        progress.Percent(14);
        if (marks->size1 < 2) throw Refusal("Cannot transform the voice: the source is too short for its pitch marks.");
        marks = PitchMarks(*marks, SamplesAt(fs, 10), x.size2, SamplesAt(fs, 5));
        progress.Percent(19);
        const std::shared_ptr<clsMatrix> y = PsolaScaleMarks(x, *track, *marks, 1.0, f.Q_P, f.Q_VT, N);
        source.reset();
        progress.Percent(60);
        // The generated name is stored, unlike in Synthesize, so a later run on the same facade
        // writes to it again.
        if (f.OutFileName.empty()) f.OutFileName = NewResultName("PsolaTrans");
        WriteResultWav(y, fs, header.Bits, f.OutFileName);
        progress.Percent(100);
        return true;
    });
    return done ? 0 : -1;
}

// Returns true when the transformation failed, as LPCAnalysis does; PsolaTransform reports through
// 0 and -1 instead.
bool TalmorFunctions::LPCTransform(FacadeWindow& Frm) {
    OperationProgress progress(TransformView(Frm));
    const bool done = RequireInput(f.InFileName) && RunOperation(nullptr, kStopped, [&] {
        RefuseOutputName(f.OutFileName, f.InFileName);
        DefaultTransformRatios();
        CheckRatio("Q_P", f.Q_P);  // before an analysis that could not serve it
        // The stretch holds 1 / Q_P times the residual, and its work buffer half as much again.
        VoiceMemoryUse use = kLpcTransformMemory;
        // One copy plus a buffer of one and a half makes 2.5 copies of 8 bytes, or 20 / Q_P bytes
        // per sample: 25 at Q_P 0.8. The range check above keeps the divisor away from 0.
        use.PerAnalysisSample += 2.5 * sizeof(double) / f.Q_P;
        const VoiceSourceHeader header = CheckedSource(f.InFileName, use);
        const int32_t Fs = header.Rate;
        clsMatrix state;
        state.Initial_matrix(120, 1);

        if (!f.SoundParcor || f.SoundParcor->size1 == 0) {
            if (LPCAnalysis(Frm)) throw Refusal();  // the analysis has shown why
        }
        if (!f.SoundParcor || f.SoundParcor->size1 == 0 || !f.SoundSource || !f.SoundKey)
            throw Refusal("Cannot transform the voice: its linear-prediction analysis has no result.");
        // As in PsolaTransform, Q_VT follows Q_P, but here the quotient may reach 1.8: Q_P 3.6
        // with Q_VT 1 gives Q_VT 2.
        if (f.Q_P / f.Q_VT > 1.8) f.Q_VT = f.Q_P / 1.8;
        if (f.Q_P / f.Q_VT < 0.6) f.Q_VT = f.Q_P / 0.6;
        CheckRatio("Q_VT", f.Q_VT);

        std::shared_ptr<clsMatrix> P = f.SoundParcor;
        // Only the local pointer changes, so f.SoundParcor still refers to the unstretched
        // coefficients.
        if (f.Nasality > 1) P = StretchVoicedTract(*f.SoundParcor, *f.SoundKey, f.Nasality);
        // The resampling by Q_P further down scales the vocal tract too, so the filter applies
        // only the remainder, in steps of 1/25. For Q_VT 1 and Q_P 0.7, 35.71 rounds to 36 and Q_T
        // is 1.44. The limits above keep Q_T between 0.56 and 1.68.
        const double Q_T = RoundHalfEven(25 * f.Q_VT / f.Q_P) / 25;
        std::shared_ptr<clsMatrix> y = ScaledTractFiltering(*f.SoundSource, P, state, Q_T, kAnalysisFrame);
        if (!y || y->size1 == 0)
            throw Refusal("Cannot transform the voice: its analysis does not fit its residual.");
        progress.Percent(50);
        // Stretching by 1 / Q_P and then resampling by Q_P restores the duration while the pitch
        // changes: at Q_P 0.8, 1000 samples become 1250 and then 1000 again. The cells are moved
        // out, so the old y must not be read once this call has begun.
        y = SolaStretchWhole(std::move(y->Cells()), 1 / f.Q_P, kAnalysisFrame, 147, 5);
        progress.Percent(80);
        y = y->Compression_ExpansionPrec(f.Q_P);
        progress.Percent(90);
        if (f.Hoarse > 0) {
            const int32_t n = y->size2;
            // The noise is added in whole frames, so the remainder is dropped first: 1000 samples
            // become 880.
            if (n % kAnalysisFrame != 0) y = MatrixOf(1, n - n % kAnalysisFrame, y->Cells());
            y = AddHoarseNoise(y, f.Hoarse, kAnalysisFrame);
        }
        for (double& v : y->Cells()) v *= 1.6;
        if (f.OutFileName.empty()) f.OutFileName = NewResultName("LPCTrans");
        // Everything above ran at 22050 Hz; this brings the result to the source's rate, twice as
        // many samples for 44100 Hz. It comes last because the frame length used above holds only
        // at the analysis rate.
        y = y->Compression_ExpansionPrec(Fs / double(kAnalysisRate));
        WriteResultWav(y, Fs, header.Bits, f.OutFileName);
        progress.Percent(100);
        return true;
    });
    return !done;
}
