// The facade's pitch analysis operations: the source and the target voice are read from their
// WAV files, brought to the analysis form (22050 samples per second, first channel, whole
// 220-sample frames) and analysed; the results stay in the facade's members.
#include <exception>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsVariant.h"
#include "voice/AnalysisResampler.h"
#include "voice/FacadeOperation.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"
#include "voice/analysis/AnalysisCells.h"
#include "voice/analysis/AnalysisForm.h"
#include "voice/analysis/PitchTracking.h"
#include "voice/analysis/TargetSelection.h"
#include "voice/VoiceSource.h"

namespace {

constexpr int16_t kPitchProgress = 12;

// The first n samples of a row.
std::shared_ptr<clsMatrix> FirstSamples(const clsMatrix& row, int32_t n) {
    const std::vector<double>& c = row.Cells();
    return RowOf(std::vector<double>(c.begin(), c.begin() + n));
}

std::shared_ptr<clsMatrix> Cell(const clsVariant& res, int32_t i) {
    return std::dynamic_pointer_cast<clsMatrix>(res.GetArr(i, 1).Object());
}

}  // namespace

std::shared_ptr<clsMatrix> ResampleTo22050(std::shared_ptr<clsMatrix>& x, int32_t fs) {
    if (!x) x = std::make_shared<clsMatrix>();
    if (fs > 0 && x->size1 > 2 && x->size2 > 1) {
        // Frames x channels: only the first channel is resampled, to the length that resampling
        // every column would give it.
        AnalysisResampler first(x->size1, fs, true);
        first.Feed({x->Cells().data(), static_cast<size_t>(x->size1)});
        x = RowOf(first.Take());
    } else if (fs > 0 && !x->Cells().empty()) {
        const std::shared_ptr<clsMatrix> y = x->Compression_ExpansionPrec(double(kAnalysisRate) / fs);
        if (y && !y->Cells().empty() && !matrix::IsFailureMarker(y.get())) x = y;
    }
    // The first channel: the first column of frames x channels (its transpose's first row), or the
    // first row of a matrix of two rows.
    if (x->size1 > 1 && x->size2 >= 1) {
        const std::vector<double>& c = x->Cells();
        const auto rows = static_cast<size_t>(x->size1);
        std::vector<double> first;
        if (x->size1 > 2) {
            first.assign(c.begin(), c.begin() + x->size1);
        } else {
            first.reserve(size_t(x->size2));
            for (size_t j = 0; j < size_t(x->size2); ++j) first.push_back(c[j * rows]);
        }
        x = RowOf(std::move(first));
    }
    const int32_t keep = x->size2 - x->size2 % kAnalysisFrame;
    if (keep < x->size2) x = FirstSamples(*x, keep);
    return x;
}

std::shared_ptr<clsVariant> AnalysePitchFile(const std::string& FileName, bool target, std::string& message) {
    message.clear();
    try {
        VoiceSourceHeader header;
        if (const std::string refusal = VoiceSourceRefusal(FileName, kPitchAnalysisMemory, header); !refusal.empty()) {
            message = "Cannot analyse \"" + FileName + "\": " + refusal;
            return nullptr;
        }
        std::shared_ptr<clsMatrix> x = ReadAnalysisForm(FileName, header);
        if (target) {
            x = ClassifyTargetFrames(*x, kAnalysisFrame);
            const int32_t keep = x->size2 - x->size2 % kAnalysisFrame;
            if (keep < kShortestTarget) return nullptr;  // too short a voiced part: no message
            x = FirstSamples(*x, keep);
        }
        std::shared_ptr<clsVariant> res = PitchAnalysisCore(*x, kAnalysisRate, kDecimationRate);
        if (!res) message = "\"" + FileName + "\" is too short for the pitch analysis: it needs at least 60 ms of sound.";
        return res;
    } catch (const std::exception& e) {
        message = "The pitch analysis of \"" + FileName + "\" has stopped: " + e.what();
        return nullptr;
    }
}

bool TalmorFunctions::AnalysePitch(const std::string& FileName, bool target, std::string& message) {
    const std::shared_ptr<clsVariant> res = AnalysePitchFile(FileName, target, message);
    if (!res) return false;
    const double mean = res->GetArr(3, 1).ToDouble();
    if (target) {
        f.TargetPitchStory = Cell(*res, 1);
        f.TargetKey = Cell(*res, 2);
        f.TargetDP = mean;
    } else {
        f.SoundPitchStory = Cell(*res, 1);
        f.SoundKey = Cell(*res, 2);
        f.SoundDP = res->GetArr(4, 1).ToDouble() != 2 ? mean : 0.0;
    }
    return true;
}

bool TalmorFunctions::RunPitchAnalysis(const std::string& FileName, bool target, FacadeWindow* Frm,
                                       OperationProgress& progress) {
    // The analysis's own message says why it failed (none for a target cut too short).
    const bool done = RequireInput(FileName) &&
                      RunOperation(Frm, "The pitch analysis of \"" + FileName + "\" has stopped", [&] {
                          std::string message;
                          if (!AnalysePitch(FileName, target, message)) throw FacadeRefusal(message);
                          return true;
                      });
    if (done) progress.Events();
    f.AnalysisFailed = done ? 0 : -1;
    return done;
}

Variant TalmorFunctions::PitchAnalysis(FacadeWindow& Frm) {
    OperationProgress progress(AnalysisView(&Frm));
    if (RunPitchAnalysis(f.InFileName, false, &Frm, progress)) progress.Percent(kPitchProgress);
    return {};
}

Variant TalmorFunctions::TargetPitchAnal(FacadeWindow* Frm) {
    OperationProgress progress(AnalysisView(Frm));
    RunPitchAnalysis(f.TargetFileName, true, Frm, progress);
    return {};
}
