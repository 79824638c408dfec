// The element-wise function members of the real and the integer matrix (RealFunctionMembers.h):
// each runs its kind's row of CellFunctions.h over a view of the receiver.
#include "matrix/core/RealFunctionMembers.h"

#include "matrix/core/CellFunctions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"

namespace matrix::cells {
namespace {

// The rows in which the kinds differ; the real kind's.
template <class K>
struct KindRows {
    static constexpr const auto& Sinh = cells::Sinh;
    static constexpr const auto& Cosh = cells::Cosh;
    static constexpr const auto& Sech = cells::Sech;
    static constexpr const auto& Csch = cells::Csch;
    static constexpr const auto& Asinh = cells::Asinh;
};
// The integer kind's: the hyperbolic functions guarded on both sides, AsinhM odd-symmetric.
template <>
struct KindRows<clsLong> {
    static constexpr const auto& Sinh = SinhBothSides;
    static constexpr const auto& Cosh = CoshBothSides;
    static constexpr const auto& Sech = SechBothSides;
    static constexpr const auto& Csch = CschBothSides;
    static constexpr const auto& Asinh = AsinhOdd;
};

// A row over the receiver's cells. A value beyond range does what the kind's arithmetic does
// with one: the real kind substitutes, the integer kind raises run-time error 6.
template <class K, class Value, class Guarded>
std::shared_ptr<clsMatrix> Run(const RealFunctions<K>& self, const Within<Value, Guarded>& row) {
    return Map(ViewOf(static_cast<const K&>(self)), row, KindTraits<K>::kOverflow);
}
template <class K>
Variant Run(const RealFunctions<K>& self, const Leaving& row) {
    return Map(ViewOf(static_cast<const K&>(self)), row);
}

}  // namespace

// clang-format off
template <class K> auto RealFunctions<K>::SinM() const -> Ref { return Run(*this, Sin); }
template <class K> auto RealFunctions<K>::SinhM() const -> Ref { return Run(*this, KindRows<K>::Sinh); }
template <class K> auto RealFunctions<K>::AsinhM() const -> Ref { return Run(*this, KindRows<K>::Asinh); }
template <class K> auto RealFunctions<K>::CosM() const -> Ref { return Run(*this, Cos); }
template <class K> auto RealFunctions<K>::CoshM() const -> Ref { return Run(*this, KindRows<K>::Cosh); }
template <class K> auto RealFunctions<K>::TanM() const -> Ref { return Run(*this, Tan); }
template <class K> auto RealFunctions<K>::AtanM() const -> Ref { return Run(*this, Atan); }
template <class K> auto RealFunctions<K>::TanhM() const -> Ref { return Run(*this, Tanh); }
template <class K> auto RealFunctions<K>::CotM() const -> Ref { return Run(*this, Cot); }
template <class K> auto RealFunctions<K>::AcotM() const -> Ref { return Run(*this, Acot); }
template <class K> auto RealFunctions<K>::CothM() const -> Ref { return Run(*this, Coth); }
template <class K> auto RealFunctions<K>::SecM() const -> Ref { return Run(*this, Sec); }
template <class K> auto RealFunctions<K>::SechM() const -> Ref { return Run(*this, KindRows<K>::Sech); }
template <class K> auto RealFunctions<K>::CscM() const -> Ref { return Run(*this, Csc); }
template <class K> auto RealFunctions<K>::CschM() const -> Ref { return Run(*this, KindRows<K>::Csch); }
template <class K> auto RealFunctions<K>::AcschM() const -> Ref { return Run(*this, Acsch); }
template <class K> auto RealFunctions<K>::ExpM() const -> Ref { return Run(*this, Exp); }

template <class K> Variant RealFunctions<K>::AsinM() const { return Run(*this, Asin); }
template <class K> Variant RealFunctions<K>::AcosM() const { return Run(*this, Acos); }
template <class K> Variant RealFunctions<K>::AcoshM() const { return Run(*this, Acosh); }
template <class K> Variant RealFunctions<K>::AtanhM() const { return Run(*this, Atanh); }
template <class K> Variant RealFunctions<K>::AcothM() const { return Run(*this, Acoth); }
template <class K> Variant RealFunctions<K>::AsecM() const { return Run(*this, Asec); }
template <class K> Variant RealFunctions<K>::AsechM() const { return Run(*this, Asech); }
template <class K> Variant RealFunctions<K>::AcscM() const { return Run(*this, Acsc); }
// clang-format on

template class RealFunctions<clsMatrix>;
template class RealFunctions<clsLong>;

}  // namespace matrix::cells
