// Free functions over numbers, arrays and matrix objects of any kind: transpose, absolute value,
// element-wise product, minimum, maximum and the next power of two. They keep no state and
// change none of their arguments; name arguments are accepted for the callers' sake and unused.
#pragma once

#include <string>

#include "matrix/core/Variant.h"

// The transpose: a matrix object's own Transpose, a number unchanged, a text as an n x 1 text
// matrix of its characters, an array as a new array based at 1 (doubles, or complex scalars).
Variant TransposeOf(const Variant& a, const std::string& name = {});
// Absolute values or moduli, keeping the operand's shape.
Variant AbsOf(const Variant& a, const std::string& name = {});
// The element-wise product of two operands of any kind.
Variant TimesOf(const Variant& a, const Variant& b, const std::string& name = {});
// The smaller of two numbers, or cell by cell against a matrix object, as a new clsMatrix.
Variant Min(const Variant& a, const Variant& b);
// The larger, as Min; with b omitted, the largest cell of a as a number.
Variant Max(const Variant& a, const Variant& b = Variant::MissingArg());
// The least n >= 0 with |x| <= 2^n, as a 16-bit integer.
Variant NextPow2(double x);
