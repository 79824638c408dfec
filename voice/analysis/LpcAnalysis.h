// Linear-prediction analysis of a voice at 22050 samples per second: pre-emphasis, Burg
// reflection coefficients of order 24 in windows of 660 samples every 220-sample frame, and the
// prediction residual of the signal that was not pre-emphasised, each frame filtered with its own
// coefficients. The facade's LPCAnalysis and TargetLPCAnal run these steps between their progress
// values; the speaker's vocal-tract value then comes from the coefficients (VocalTract.h).
#pragma once

#include <cstdint>
#include <memory>

#include "voice/analysis/AnalysisForm.h"

class clsMatrix;

constexpr int32_t kLpcWindow = 3 * kAnalysisFrame;
constexpr int32_t kLpcHistory = 5 * kPredictorOrder;  // zeros before the first sample
constexpr double kSourceEmphasis = 0.95;
constexpr double kTargetEmphasis = 1.0;  // a plain first difference

// y(1) = 0 and y(n) = x(n) - a x(n - 1): a row for a one-row x, else a column from x's first
// column. Returns a new matrix with an empty name; x is not changed.
std::shared_ptr<clsMatrix> PreEmphasis(const clsMatrix& x, double a);

// The reference formant frequency of a gender code: 42500 divided by the tract length of the code
// (0: 17.5 cm, 1: 15 cm, 2: 13 cm, any other: 16.2 cm).
double ReferenceFormantFrequency(int32_t genderCode);

// The Burg reflection coefficients of a (pre-emphasised) signal: kPredictorOrder rows, one column
// per frame of kAnalysisFrame samples (ceil(length / kAnalysisFrame) columns). nullptr when the
// signal is too short.
std::shared_ptr<clsMatrix> FrameParcor(const clsMatrix& emphasised);

// The prediction residual of x (one row, one value per sample), frame f filtered with column f of
// parcor and the samples before the first counting as 0. nullptr when parcor has too few columns.
std::shared_ptr<clsMatrix> PredictionResidual(const clsMatrix& x, const clsMatrix& parcor);
