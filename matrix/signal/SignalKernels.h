// Kernels shared by the signal methods of the real matrix, on plain arrays so that the frame loops
// of the lattice filters can run them without building matrix objects.
#pragma once

#include <cstdint>

namespace matrix::signal {

// Linear interpolation of x (N samples) into y (Nout samples) with the source step `step` = 1/a:
// y(1) = x(1); sample i (from 2) lies at t = (i - 1) * step + 1 and takes
// (x(k + 1) - x(k)) * (t - k) + x(k) with k = Int(t), or x(k) when k + 1 > N.
void ResampleLinear(const double* x, int32_t N, double step, double* y, int32_t Nout);

// Step-up recursion from p reflection coefficients k to p direct-form predictor coefficients a;
// `scratch` holds p cells.
void StepUp(const double* k, int32_t p, double* a, double* scratch);

}  // namespace matrix::signal
