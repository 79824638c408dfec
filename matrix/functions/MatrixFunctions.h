// Free functions of the matrix library over operands of any kind.
#pragma once

#include <cstdint>

class clsMatrix;

// The number of cells along the longer side of a real matrix: the larger of size1 and size2
// (0 for a matrix without cells).
int32_t Length(const clsMatrix& X);
