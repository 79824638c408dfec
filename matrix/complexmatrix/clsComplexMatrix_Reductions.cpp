// The complex matrix's cell-by-cell extremes by modulus against an operand of each kind; its other
// reductions come from the engine's ModulusReductions (matrix/core/Reductions.h).
#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"

using matrix::Extreme;

// Defines the complex matrix's comparisons with each operand kind, choosing per cell by squared
// modulus and not by sign. For 3+4i against -2 the values are 25 and 4, so the Min form keeps -2
// and the Max form 3+4i. The matrix operands leave the qualifier empty, as a size mismatch hands
// back the receiver itself; a scalar has no sizes to disagree, and those forms are const. The
// qualifiers must match the class declaration.
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MinCC, const clsComplexMatrix&, Extreme::Min, )
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MaxCC, const clsComplexMatrix&, Extreme::Max, )
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MinCD, const clsMatrix&, Extreme::Min, )
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MaxCD, const clsMatrix&, Extreme::Max, )
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MinCL, const clsLong&, Extreme::Min, )
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MaxCL, const clsLong&, Extreme::Max, )
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MinNum, double, Extreme::Min, const)
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MaxNum, double, Extreme::Max, const)
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MinComplex, const clsComplex&, Extreme::Min, const)
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MaxComplex, const clsComplex&, Extreme::Max, const)
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MinMatrixComplex, const clsMatrixComplex&, Extreme::Min, )
MATRIX_PAIRWISE_BY_MODULUS(clsComplexMatrix, MaxMatrixComplex, const clsMatrixComplex&, Extreme::Max, )
