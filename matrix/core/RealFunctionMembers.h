// The element-wise functions of the kinds with real cells (the real and the integer matrix) as
// members, generated for each kind from this one template (a base of the kind: class clsMatrix :
// ..., public matrix::cells::RealFunctions<clsMatrix>). The rows they run are in CellFunctions.h;
// which rows a kind runs, and what it does with a value beyond range, is said once per kind in
// RealFunctionMembers.cpp.
#pragma once

#include <memory>

#include "matrix/core/Variant.h"

class clsMatrix;

namespace matrix::cells {

// Each member reads the receiver's cells as 64-bit floats and returns a new object of the
// receiver's shape with an empty name; the receiver is never changed. A receiver without cells
// gives null (the empty value for the members that give a tagged value).
template <class K>
class RealFunctions {
  public:
    using Ref = std::shared_ptr<clsMatrix>;

    // Within the real domain: a new clsMatrix, each cell mapped through the function. Guarded
    // cells take a substitute with one message per call: SinhM, CoshM above 709 give 1e305
    // ("Overflow."); CotM, CothM, SecM, CscM, CschM, AcschM at a zero denominator give 1e306
    // ("Divide by zero."); SechM above 709 gives 0 silently. The integer kind guards SinhM, CoshM,
    // SechM and CschM below -709 as well (1e305 with "Overflow.", 0, 0). Any other value that
    // would be infinite gets a signed 1e305 with "Overflow." in the real kind and raises run-time
    // error 6 in the integer kind (ExpM above 709).
    Ref SinM() const;
    Ref SinhM() const;
    Ref AsinhM() const;
    Ref CosM() const;
    Ref CoshM() const;
    Ref TanM() const;
    Ref AtanM() const;
    Ref TanhM() const;
    Ref CotM() const;
    Ref AcotM() const;
    Ref CothM() const;
    Ref SecM() const;
    Ref SechM() const;
    Ref CscM() const;
    Ref CschM() const;
    Ref AcschM() const;
    Ref ExpM() const;

    // Leaving the real domain: a tagged value holding a clsMatrix when every cell lies in the
    // function's real domain, else a clsComplexMatrix whose cells outside it take the complex
    // scalar's function of the same name. Guarded boundary cells get 1e306 with "Divide by zero.",
    // once per call.
    Variant AsinM() const;
    Variant AcosM() const;
    Variant AcoshM() const;
    Variant AtanhM() const;
    Variant AcothM() const;
    Variant AsecM() const;
    Variant AsechM() const;
    Variant AcscM() const;
};

}  // namespace matrix::cells
