// The element-wise functions of the complex scalar: each member runs its row of the complex
// kinds' functions (matrix/core/ComplexFunctions.h) on the receiver's value with the scalar's own
// substitutes and messages. Nine of them are also the per-cell fallback of the real and integer
// kinds where a cell leaves the real domain, so their messages and substitutes reach those kinds'
// results too.
#include "matrix/core/ComplexFunctions.h"
#include "matrix/scalar/clsComplex.h"

namespace fn = matrix::complexfn;

namespace {

template <auto F>
ComplexRef Direct(const clsComplex& z) {
    const matrix::ComplexCell v = fn::Apply<F>({z.Real, z.Image}, fn::kScalarRules);
    return MakeComplex(v.re, v.im);
}
template <auto Arg, auto Finish>
ComplexRef Inverse(const clsComplex& z) {
    const matrix::ComplexCell v = fn::ApplyInverse<Arg, Finish>({z.Real, z.Image}, fn::kScalarRules);
    return MakeComplex(v.re, v.im);
}

}  // namespace

// clang-format off
ComplexRef clsComplex::SinM() const { return Direct<&fn::Sin>(*this); }
ComplexRef clsComplex::SinhM() const { return Direct<&fn::Sinh>(*this); }
ComplexRef clsComplex::CosM() const { return Direct<&fn::Cos>(*this); }
ComplexRef clsComplex::CoshM() const { return Direct<&fn::Cosh>(*this); }
ComplexRef clsComplex::ExpM() const { return Direct<&fn::Exp>(*this); }
ComplexRef clsComplex::TanM() const { return Direct<&fn::Tan>(*this); }
ComplexRef clsComplex::TanhM() const { return Direct<&fn::Tanh>(*this); }
ComplexRef clsComplex::CotM() const { return Direct<&fn::Cot>(*this); }
ComplexRef clsComplex::CothM() const { return Direct<&fn::Coth>(*this); }
ComplexRef clsComplex::SecM() const { return Direct<&fn::Sec>(*this); }
ComplexRef clsComplex::SechM() const { return Direct<&fn::Sech>(*this); }
ComplexRef clsComplex::CscM() const { return Direct<&fn::Csc>(*this); }
ComplexRef clsComplex::CschM() const { return Direct<&fn::Csch>(*this); }
ComplexRef clsComplex::LogM() const { return Direct<&fn::Log>(*this); }
ComplexRef clsComplex::Log2M() const { return Direct<&fn::Log2>(*this); }
ComplexRef clsComplex::Log10M() const { return Direct<&fn::Log10>(*this); }
ComplexRef clsComplex::SqrM() const { return Direct<&fn::Sqr>(*this); }

ComplexRef clsComplex::AsinM() const { return Inverse<&fn::AsinArg, &fn::MinusI>(*this); }
ComplexRef clsComplex::AcosM() const { return Inverse<&fn::AcosArg, &fn::MinusI>(*this); }
ComplexRef clsComplex::AsinhM() const { return Inverse<&fn::AsinhArg, &fn::Same>(*this); }
ComplexRef clsComplex::AcoshM() const { return Inverse<&fn::AcoshArg, &fn::Same>(*this); }
ComplexRef clsComplex::AsecM() const { return Inverse<&fn::AsecArg, &fn::MinusI>(*this); }
ComplexRef clsComplex::AcscM() const { return Inverse<&fn::AcscArg, &fn::MinusI>(*this); }
ComplexRef clsComplex::AsechM() const { return Inverse<&fn::AsechArg, &fn::Same>(*this); }
ComplexRef clsComplex::AcschM() const { return Inverse<&fn::AcschArg, &fn::Same>(*this); }
ComplexRef clsComplex::AtanM() const { return Inverse<&fn::AtanArg, &fn::HalfI>(*this); }
ComplexRef clsComplex::AtanhM() const { return Inverse<&fn::AtanhArg, &fn::Half>(*this); }
ComplexRef clsComplex::AcotM() const { return Inverse<&fn::AcotArg, &fn::HalfI>(*this); }
ComplexRef clsComplex::AcothM() const { return Inverse<&fn::AcothArg, &fn::Half>(*this); }
// clang-format on
