// The complex-element matrix's cell-by-cell extremes by modulus against an operand of each kind;
// its other reductions come from the engine's ModulusReductions (matrix/core/Reductions.h).
#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"

using matrix::Extreme;

// Defines the member functions that compare the receiver with another matrix, a complex scalar or
// a plain number, one macro use for each pairing of operand kind and direction. The arguments give
// the class, the method name, the operand type, the extreme wanted and the trailing qualifier.
// That qualifier is empty for the matrix operands and const for the scalar ones, and it has to
// match the declaration in the class.
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MinMCMC, const clsMatrixComplex&, Extreme::Min, )
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MaxMCMC, const clsMatrixComplex&, Extreme::Max, )
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MinMCD, const clsMatrix&, Extreme::Min, )
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MaxMCD, const clsMatrix&, Extreme::Max, )
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MinMCL, const clsLong&, Extreme::Min, )
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MaxMCL, const clsLong&, Extreme::Max, )
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MinComplex, const clsComplex&, Extreme::Min, const)
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MaxComplex, const clsComplex&, Extreme::Max, const)
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MinNum, double, Extreme::Min, const)
MATRIX_PAIRWISE_BY_MODULUS(clsMatrixComplex, MaxNum, double, Extreme::Max, const)
