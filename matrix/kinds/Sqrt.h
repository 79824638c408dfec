// The square root of the library for an operand of any numeric kind: a number, a complex scalar,
// a real matrix, a complex matrix or a complex-element matrix. A negative real value gives a
// complex result instead of an error. A free function beside the operand tests; the complex kinds
// use it inside their inverse hyperbolic functions.
#pragma once

#include <memory>

#include "matrix/core/Variant.h"

class clsMatrix;
class clsComplexMatrix;

// The square root of a: a number for a number >= 0, a clsComplex for a negative number or a
// complex scalar, a clsMatrix for a real matrix without negative cells, else a clsComplexMatrix
// (sqrt(x) for a cell x >= 0, i sqrt(-x) for a cell x < 0), a clsComplexMatrix or clsMatrixComplex
// of the principal roots of a complex or complex-element matrix. Another kind of object gives the
// empty value silently; a value that is neither an object nor numeric shows the error box
// "Error using Sqrt" (22 hyphens, "Type not option.") and gives the failure marker (OK) or null
// (Cancel).
Variant Sqrt(const Variant& a);

// The square roots of the cells of a real matrix, by the rule of Sqrt; the empty value for a
// matrix without cells.
Variant SqrtOfCells(const clsMatrix& m);

// A new real matrix of the same sizes holding the real parts, with an empty name.
std::shared_ptr<clsMatrix> RealPartToMatrix(const clsComplexMatrix& a);
