// The earlier form of the whole-file pitch change (On_Note_old): the whole source in memory, each
// channel time-stretched by 1/Q_P with the overlap-add stretch and resampled by Q_P, written at the
// source's sample width; progress on the editor's main-window bar, in NotePersent and in the
// status record, with the fixed values of this form.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "audio/WavMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/functions/MatrixFunctions.h"
#include "matrix/real/clsMatrix.h"
#include "voice/FacadeOperation.h"
#include "voice/TalmorFunctions.h"
#include "voice/analysis/AnalysisForm.h"
#include "voice/synthesis/SynthesisVectors.h"
#include "voice/transform/SolaStretch.h"

namespace {

const std::string kCannot = "Cannot change the pitch of this file: ";
using Refusal = FacadeRefusal;

vb::SilentProgressBar gNoBar;
vb::ProgressBar* gMainBar = nullptr;

// Column c of a frames x channels matrix as one row.
std::shared_ptr<clsMatrix> ChannelRow(const clsMatrix& samples, int32_t c) {
    const auto from = samples.Cells().data() + static_cast<size_t>(c - 1) * static_cast<size_t>(samples.size1);
    return CopiedRow({from, static_cast<size_t>(samples.size1)});
}

// Two rows cut to the shorter one's length, as frames x 2 (column 1 from a).
std::shared_ptr<clsMatrix> Interleaved(const clsMatrix& a, const clsMatrix& b) {
    const std::span<const double> sa = VectorCells(a), sb = VectorCells(b);
    const size_t n = std::min(sa.size(), sb.size());
    auto x = std::make_shared<clsMatrix>();
    x->Initial_matrix(static_cast<int32_t>(n), 2);
    std::copy_n(sa.begin(), n, x->Cells().begin());
    std::copy_n(sb.begin(), n, x->Cells().begin() + static_cast<ptrdiff_t>(n));
    return x;
}

// The stretched channel resampled by Q_P, back to about the source's duration.
std::shared_ptr<clsMatrix> Resampled(const clsMatrix& y, double Q_P) {
    if (Length(y) < 1) throw Refusal(kCannot + "it is too short.");
    return y.Compression_ExpansionPrec(Q_P);
}

}  // namespace

vb::ProgressBar& MainWindowBar() { return gMainBar ? *gMainBar : gNoBar; }

vb::ProgressBar* SetMainWindowBar(vb::ProgressBar* bar) { return std::exchange(gMainBar, bar); }

bool TalmorFunctions::On_Note_old() {
    OperationProgress progress(NoteOldView());
    return !(RequireInput(f.InFileName) &&
             RunOperation(nullptr, "The pitch change has stopped", [&] { return RunNoteOld(progress); }));
}

bool TalmorFunctions::RunNoteOld(OperationProgress& progress) {
    RefuseOutputName(f.OutFileName, f.InFileName);
    const audio::WavReadResult source = audio::wavread_matrix(f.InFileName);
    if (source.bits == -1 || !source.samples) throw Refusal(kCannot + "it is not a PCM WAV file that can be read.");
    const int32_t Fs = source.SampleRate;
    const int32_t channels = source.Channels;
    if (channels > 2) throw Refusal(kCannot + "only one or two channels can be processed.");
    const int32_t N = FrameAt(Fs);
    if (f.Q_P == 0) f.Q_P = 1;
    if (!(f.Q_P >= 0.125 && f.Q_P <= 8)) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%g", f.Q_P);
        throw Refusal("Cannot change the pitch by the period ratio " + std::string(ratio) +
                      ": the ratio must lie between 0.125 and 8.");
    }
    const int32_t step = SamplesAt(Fs, 5);
    if (step < 1) throw Refusal(kCannot + "its sample rate must be above 2205 Hz.");
    const clsMatrix& samples = *source.samples;
    const int32_t frames = channels == 2 ? samples.size1 : Length(samples);
    if (frames < N + 1) throw Refusal(kCannot + "it is shorter than one frame (" + std::to_string(N + 1) + " samples).");

    f.NotePersent = 0;
    progress.Status(25);
    const int32_t S = matrix::ToLongHalfEven(2 * N / 3.0);
    const double factor = 1 / f.Q_P;
    // The stretch shows its input position as a share of the percent: all of it for one channel,
    // half of it for the first of two; the second one's shows once it passes what the first left.
    const auto stretch = [&](const clsMatrix& channel, int32_t share) {
        PercentShare part(progress, share);
        return SolaStretch(channel, factor, N, S, step, &part);
    };
    std::shared_ptr<clsMatrix> x;
    if (channels != 2) {
        x = stretch(samples, 100);
        progress.Status(75);
        x = Resampled(*x, f.Q_P);
        progress.Percent(113);
    } else {
        std::shared_ptr<clsMatrix> A = stretch(*ChannelRow(samples, 1), 50);
        progress.Status(75);
        A = Resampled(*A, f.Q_P);
        progress.Percent(55);
        progress.Status(f.NotePersent - 14);
        std::shared_ptr<clsMatrix> B = stretch(*ChannelRow(samples, 2), 100);
        B = Resampled(*B, f.Q_P);
        progress.Percent(110);
        progress.Status(96);
        x = Interleaved(*A, *B);
        progress.Percent(114);
    }
    progress.Status(f.NotePersent - 16);

    // A generated name is not stored back: OutFileName stays empty.
    WriteResultWav(x, Fs, source.BitsPerSample, f.OutFileName.empty() ? NewResultName("On_Note") : f.OutFileName);
    // The bar moves on only when it shows less than 105.
    progress.Percent(117, 105);
    progress.Status(100);
    return true;
}
