// Members reached by name on an object of any kind. Code that holds an operand whose kind it does
// not know calls these; each finds the object's own member. A kind that lacks the member raises
// run-time error 438, a null reference run-time error 91.
#pragma once

#include <cstdint>

#include "matrix/core/Variant.h"

namespace late {

int32_t size1(const ObjRef& o);
int32_t size2(const ObjRef& o);
// A cell (i, j) of a matrix kind, or the field Real of a complex scalar.
Variant Real(const ObjRef& o, int32_t i = 1, int32_t j = 1);
// The imaginary part of a cell of a complex matrix, or the field Image of a complex scalar.
Variant Image(const ObjRef& o, int32_t i = 1, int32_t j = 1);
Variant GetRealAll(const ObjRef& o);
Variant GetImageAll(const ObjRef& o);
Variant GetRealArrAll(const ObjRef& o);
Variant GetImageArrAll(const ObjRef& o);
Variant GetRealArr(const ObjRef& o);
Variant GetArr(const ObjRef& o, const Variant& i, const Variant& j);
ObjRef Transpose(const ObjRef& o);
// The modulus: a real matrix of the cells' moduli, or the complex scalar's as a number.
Variant AbsM(const ObjRef& o);
// The element-wise product of the numeric kinds, with an operand of any kind.
Variant Times(const ObjRef& o, const Variant& operand);
// The inverse Fourier transform of n_fft points.
Variant ifftm(const ObjRef& o, const Variant& n_fft);
// A copy of the object with an empty name; a matrix that was never filled copies as a new,
// unfilled object of its kind.
ObjRef CopyObject(const ObjRef& o);
ObjRef CopyObjectVariant(const ObjRef& o);

}  // namespace late
