// Roots of a polynomial given by its coefficients, highest power first.
#pragma once

#include "matrix/core/Variant.h"

// All roots of the polynomial whose coefficients the row or column matrix p holds (real "r" or
// integer "L" matrices give real coefficients; complex "c" and complex-element "mc" matrices
// complex ones). The result is a new column clsComplexMatrix, one row per root, the roots at zero
// last. After a message it is a 1 x 1 zero complex matrix.
Variant Roots(const Variant& p);
