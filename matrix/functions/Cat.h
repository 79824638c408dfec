// Concatenation of two matrices of the real, complex, text, variant or complex-element kinds.
#pragma once

#include <cstdint>

#include "matrix/core/Variant.h"

// Joins b below a (dimention 1) or to the right of a (dimention 2) into a new matrix of the kind
// the pair calls for (see Cat.cpp). A pair that does not join, or sizes that do not fit, show the
// error box and give the 1 x 1 clsMatrix holding -1 whichever button is pressed; any other
// dimention gives a new, never-initialised object of the pair's result kind, as do two operands
// without cells. The operands are never changed.
Variant Cat(const int16_t& dimention, const Variant& a, const Variant& b);
