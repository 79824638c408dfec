// The Fourier transform of the complex matrix: the real matrix's kernel in matrix/signal/.
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/signal/Signal.h"

Variant clsComplexMatrix::fftm(int32_t n_fft) const {
    return matrix::signal::fftm(*this, n_fft);
}

Variant clsComplexMatrix::ifftm(int32_t n_fft) const {
    return matrix::signal::ifftm(*this, n_fft);
}
