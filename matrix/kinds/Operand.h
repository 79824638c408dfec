// The one operand dispatch of the library's operators. MTimes, Times, Plus, Minus and Rdivide of
// every numeric kind take one operand of any kind; ClassifyOperand looks at it once (a matrix
// object by its kind tag, an array of integral, numeric or complex values, a number) and the kind's
// dispatcher (Operators.h) calls the worker of the matching suffix:
//
//   object tagged ""  -> ComplexNum      array of whole numbers   -> LArray
//   object tagged "r" -> R               array of other numbers   -> RArray
//   object tagged "L" -> L               array of complex values  -> CArray
//   object tagged "c" -> C               a numeric value          -> Num
//   object tagged "mc"-> MC
//
// An object with another tag, or an operand that is neither an object, an array nor numeric,
// shows "Incorrect type of object" and gives the empty value; an array that passes no test gives
// the empty value silently. A worker's null result comes back as a tagged value holding null.
#pragma once

#include <memory>
#include <variant>

#include "matrix/core/Array.h"
#include "matrix/core/Variant.h"

class clsMatrix;
class clsLong;
class clsComplex;
class clsComplexMatrix;
class clsMatrixComplex;

namespace matrix {

// An operand as the worker of its suffix receives it. std::monostate: refused (the operator gives
// the empty value; the message, where there is one, has been shown).
using Operand = std::variant<std::monostate,
                             std::shared_ptr<clsComplex>,         // ComplexNum
                             std::shared_ptr<clsMatrix>,          // R
                             std::shared_ptr<clsLong>,            // L
                             std::shared_ptr<clsComplexMatrix>,   // C
                             std::shared_ptr<clsMatrixComplex>,   // MC
                             Array<int32_t>,                      // LArray
                             Array<double>,                       // RArray
                             Array<std::shared_ptr<clsComplex>>,  // CArray
                             double>;                             // Num

// Classifies Obj by the dispatch rule, showing the refusal message where the rule has one.
// The object is cast only after its tag matched and only when it really is of that kind, so a
// matrix that was never initialised (tag "") is refused rather than taken for a complex scalar.
// Whole-number arrays with a cell outside the 32-bit range go to the RArray worker. Array shape
// and lower bounds are kept; the cells of a complex array become complex scalars (an object cell
// is passed as that same object).
Operand ClassifyOperand(const Variant& Obj);
// The same; with showRefusal false it shows no message, for members whose refusals have texts of
// their own (Power).
Operand ClassifyOperand(const Variant& Obj, bool showRefusal);

// The real and imaginary parts of a text in complex notation ("3+4i", "-2.5e-3i", "i", "1.5 - i")
// or of a plain decimal text; a text that reads as neither gives 0.
std::pair<double, double> ParseComplexText(const std::string& text);

// The matrix an array operand fills (rebased to 1; one dimension gives one row): integers give an
// integer matrix, numbers a real one, complex scalars a complex one (an element without an object
// raises run-time error 91).
std::shared_ptr<clsLong> MatrixOf(const Array<int32_t>& a);
std::shared_ptr<clsMatrix> MatrixOf(const Array<double>& a);
std::shared_ptr<clsComplexMatrix> MatrixOf(const Array<std::shared_ptr<clsComplex>>& a);

}  // namespace matrix
