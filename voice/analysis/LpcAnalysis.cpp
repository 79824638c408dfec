// Linear-prediction analysis steps: pre-emphasis, frame-wise Burg coefficients and the residual.
#include "voice/analysis/LpcAnalysis.h"

#include <algorithm>
#include <cstddef>

#include "matrix/real/clsMatrix.h"

std::shared_ptr<clsMatrix> PreEmphasis(const clsMatrix& x, double a) {
    const bool row = x.size1 == 1;
    const int32_t n = row ? x.size2 : x.size1;
    auto y = std::make_shared<clsMatrix>();
    if (row)
        y->Initial_matrix(1, n);
    else
        y->Initial_matrix(n, 1);
    // One row and the first column both lie at the start of the column-major cells.
    const auto& in = x.Cells();
    auto& out = y->Cells();
    const size_t count = std::min(out.size(), in.size());
    // The loop starts at the second value because the first has no predecessor; with a = 0.95 the
    // input 1, 2, 3 gives 0, 1.05, 1.1.
    for (size_t i = 1; i < count; ++i) out[i] = in[i] - a * in[i - 1];
    return y;
}

double ReferenceFormantFrequency(int32_t genderCode) {
    // A shorter tract gives a higher frequency: codes 0, 1 and 2 give about 2428.6, 2833.3 and
    // 3269.2, any other code 2623.5.
    switch (genderCode) {
        case 0: return 42500 / 17.5;
        case 1: return 42500 / 15.0;
        case 2: return 42500 / 13.0;
        default: return 42500 / 16.2;
    }
}

std::shared_ptr<clsMatrix> FrameParcor(const clsMatrix& emphasised) {
    // Parcor_Burg1 takes window and shift by address, so the constants need local copies; windows
    // of 660 samples moved by 220 overlap by 440.
    int32_t window = kLpcWindow;
    int32_t shift = kAnalysisFrame;
    return emphasised.Parcor_Burg1(kPredictorOrder, &window, &shift);
}

std::shared_ptr<clsMatrix> PredictionResidual(const clsMatrix& x, const clsMatrix& parcor) {
    auto history = std::make_shared<clsMatrix>();
    history->Initial_matrix(kLpcHistory, 1);
    return x.Parcor_Resid(parcor, *history, kAnalysisFrame);
}
