// The signal methods of the real matrix as functions of the sound they work on: the radix-2
// Fourier transform (also of the complex matrix), Burg analysis and the lattice filters, resampling, the peak limiter and the
// extremum search. clsMatrix offers each as a member of the same name (see clsMatrix.h for what
// each does); the work lives here so that the kind itself holds only storage and arithmetic.
#pragma once

#include <cstdint>
#include <memory>

#include "matrix/core/Variant.h"

class clsMatrix;
class clsLong;
class clsComplexMatrix;

namespace matrix::signal {

Variant fftm(const clsMatrix& m, int32_t n_fft);
Variant ifftm(const clsMatrix& m, int32_t n_fft);
Variant fftm(const clsComplexMatrix& m, int32_t n_fft);
Variant ifftm(const clsComplexMatrix& m, int32_t n_fft);

std::shared_ptr<clsMatrix> Compression_Expansion(const clsMatrix& m, double koef);
std::shared_ptr<clsMatrix> Compression_ExpansionPrec(const clsMatrix& m, double koef);
std::shared_ptr<clsMatrix> Compression_Expansion_Matrix(const clsMatrix& m, double koef);

std::shared_ptr<clsMatrix> Parcor_Burg(const clsMatrix& m, int32_t Npred, int32_t* Window, int32_t* Shift);
std::shared_ptr<clsMatrix> Parcor_Burg1(const clsMatrix& m, int32_t Npred, int32_t* Window, int32_t* Shift);
std::shared_ptr<clsMatrix> Pred_Lat(const clsMatrix& m);
std::shared_ptr<clsMatrix> Parcor_Resid(const clsMatrix& m, const clsMatrix& Parcor,
                                        const clsMatrix& VectInit, int32_t Nint);
std::shared_ptr<clsMatrix> Parcor_Direct(const clsMatrix& m, std::shared_ptr<clsMatrix>& Parcor,
                                         const clsMatrix& VectInit, double Q_T, int32_t Nint);

std::shared_ptr<clsMatrix> Hanning_Normaliz(const clsMatrix& m, const clsMatrix& Sound, double Twind,
                                            int32_t Fs);

std::shared_ptr<clsMatrix> SortExstremumMax(const clsMatrix& m, int32_t& Quantity, const Variant& Level);
std::shared_ptr<clsMatrix> SoundMinusAverage1(const clsMatrix& m, const Variant& Nsum);
std::shared_ptr<clsMatrix> ExstremumValueAndIndexMax(const clsMatrix& m, const Variant& Level);
int32_t BinSearchInArray(const clsMatrix& m, int32_t& Left, int32_t& Right, double Num, double Tolerance);
std::shared_ptr<clsLong> FoundIndexesExstremumInVector_Max(const clsMatrix& m, const Variant& Level);
std::shared_ptr<clsMatrix> MinmaxIndex(const clsMatrix& m);

}  // namespace matrix::signal
