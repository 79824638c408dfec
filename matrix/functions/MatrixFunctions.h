// Free functions of the matrix library over operands of any kind.
#pragma once

#include <cstdint>

#include "matrix/core/Array.h"

class clsMatrix;

// The number of cells along the longer side of a real matrix: the larger of size1 and size2
// (0 for a matrix without cells).
int32_t Length(const clsMatrix& X);

// A new array with the bounds of arr (one or two dimensions), each element divided by d. A
// divisor of 0 shows "Divide by zero." and gives an unchanged copy; a divisor of 1 gives a copy.
Array<double> RdivideArray(const Array<double>& arr, double d);
