// The signal methods of the real matrix: each member hands the receiver to its function in
// matrix/signal/.
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/signal/Signal.h"

namespace sig = matrix::signal;

// The receiver is passed as a const reference, so the transform reads its cells without copying
// them first. n_fft goes on exactly as given, with no test or default applied here.
Variant clsMatrix::fftm(int32_t n_fft) const {
    return sig::fftm(*this, n_fft);
}
Variant clsMatrix::ifftm(int32_t n_fft) const {
    return sig::ifftm(*this, n_fft);
}

std::shared_ptr<clsMatrix> clsMatrix::Compression_Expansion(double koef) const {
    return sig::Compression_Expansion(*this, koef);
}
std::shared_ptr<clsMatrix> clsMatrix::Compression_ExpansionPrec(double koef) const {
    return sig::Compression_ExpansionPrec(*this, koef);
}
std::shared_ptr<clsMatrix> clsMatrix::Compression_Expansion_Matrix(double koef) const {
    return sig::Compression_Expansion_Matrix(*this, koef);
}

// Window and Shift are handed on as raw pointers and are not dereferenced here, so a null reaches
// the signal function as null. The function can also write to the caller's variables through them.
std::shared_ptr<clsMatrix> clsMatrix::Parcor_Burg(int32_t Npred, int32_t* Window, int32_t* Shift) const {
    return sig::Parcor_Burg(*this, Npred, Window, Shift);
}
std::shared_ptr<clsMatrix> clsMatrix::Parcor_Burg1(int32_t Npred, int32_t* Window, int32_t* Shift) const {
    return sig::Parcor_Burg1(*this, Npred, Window, Shift);
}
std::shared_ptr<clsMatrix> clsMatrix::Pred_Lat() const {
    return sig::Pred_Lat(*this);
}
// The receiver, Parcor and VectInit all have the same type, so swapping two of them would still
// compile; keep the receiver first.
std::shared_ptr<clsMatrix> clsMatrix::Parcor_Resid(const clsMatrix& Parcor, const clsMatrix& VectInit,
                                                   int32_t Nint) const {
    return sig::Parcor_Resid(*this, Parcor, VectInit, Nint);
}
// Parcor is a reference to the caller's shared pointer, so the function can replace the matrix it
// points to, not just read it. The caller needs a named, non-const pointer here, whereas
// Parcor_Resid takes a plain const matrix.
std::shared_ptr<clsMatrix> clsMatrix::Parcor_Direct(std::shared_ptr<clsMatrix>& Parcor,
                                                    const clsMatrix& VectInit, double Q_T,
                                                    int32_t Nint) const {
    return sig::Parcor_Direct(*this, Parcor, VectInit, Q_T, Nint);
}

std::shared_ptr<clsMatrix> clsMatrix::Hanning_Normaliz(const clsMatrix& Sound, double Twind,
                                                       int32_t Fs) const {
    return sig::Hanning_Normaliz(*this, Sound, Twind, Fs);
}

// Quantity is a non-const reference, so the call needs a variable and its value may differ
// afterwards.
std::shared_ptr<clsMatrix> clsMatrix::SortExstremumMax(int32_t& Quantity, const Variant& Level) const {
    return sig::SortExstremumMax(*this, Quantity, Level);
}
std::shared_ptr<clsMatrix> clsMatrix::SoundMinusAverage1(const Variant& Nsum) const {
    return sig::SoundMinusAverage1(*this, Nsum);
}
std::shared_ptr<clsMatrix> clsMatrix::ExstremumValueAndIndexMax(const Variant& Level) const {
    return sig::ExstremumValueAndIndexMax(*this, Level);
}
// Left and Right refer to the caller's own variables and may come back changed, so set both again
// before starting another search.
int32_t clsMatrix::BinSearchInArray(int32_t& Left, int32_t& Right, double Num, double Tolerance) const {
    return sig::BinSearchInArray(*this, Left, Right, Num, Tolerance);
}
std::shared_ptr<clsLong> clsMatrix::FoundIndexesExstremumInVector_Max(const Variant& Level) const {
    return sig::FoundIndexesExstremumInVector_Max(*this, Level);
}
std::shared_ptr<clsMatrix> clsMatrix::MinmaxIndex() const {
    return sig::MinmaxIndex(*this);
}
