// The element-wise functions of the complex matrix kinds as members, generated for each kind from
// this one template (a base of the kind: class clsComplexMatrix : ..., public
// matrix::complexfn::ComplexFunctions<clsComplexMatrix>). The rows they run and the kinds'
// differences are in ComplexFunctions.h.
#pragma once

#include <memory>

#include "matrix/core/Variant.h"

namespace matrix::complexfn {

// The element-wise functions of a complex matrix kind K (a base of the kind, as
// matrix::Operators is): each member runs its row over a view of the receiver and builds a new K
// of the receiver's shape with an empty name; the receiver is never changed. The members take and
// give the types of the real kind's members of the same names. A receiver without cells gives
// null (the empty value for the members that give a tagged value).
template <class K>
class ComplexFunctions {
  public:
    using Ref = std::shared_ptr<K>;

    Ref SinM() const;
    Ref SinhM() const;
    Ref CosM() const;
    Ref CoshM() const;
    Ref TanM() const;
    Ref TanhM() const;
    Ref CotM() const;
    Ref CothM() const;
    Ref SecM() const;
    Ref SechM() const;
    Ref CscM() const;
    Ref CschM() const;
    Ref ExpM() const;
    Ref AsinhM() const;
    Ref AtanM() const;
    Ref AcotM() const;
    Ref AcschM() const;

    Variant AsinM() const;
    Variant AcosM() const;
    Variant AcoshM() const;
    Variant AtanhM() const;
    Variant AcothM() const;
    Variant AsecM() const;
    Variant AsechM() const;
    Variant AcscM() const;
    Variant LogM() const;
    Variant Log2M() const;
    Variant Log10M() const;
    Variant SqrM() const;

    // Every cell to the power Arr (see ReadExponent): a new K; no object (a null reference) after a
    // refusal, with or without its message. As every kind forms a power (ComplexPower.h): a zero
    // cell gives 0 for an exponent of positive real part, 1 for a zero exponent and raises
    // run-time error 5 for any other; a cell beyond the floating-point range raises run-time
    // error 6.
    Variant Power(const Variant& Arr) const;
    // The logarithm of every cell to base (a number or a complex scalar): a new clsComplexMatrix
    // for either kind; " Incorrect type of object." and no object for another base. A zero cell
    // gives (-1e306, 0) with "Log of zero." once; a base without a logarithm (0, 1, a negative
    // number) gives signed 1e305 with "Overflow." where a value would not be finite.
    Variant LogBaseM(const Variant& base) const;

  private:
    template <auto F>
    Ref Direct() const;
    template <auto Arg, auto Finish>
    Ref Inverse() const;
};

}  // namespace matrix::complexfn
