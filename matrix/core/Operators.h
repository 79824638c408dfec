// The five operators of a numeric kind and their 45 named workers, generated for every kind from
// this one template (a base of the kind, named after it: class clsMatrix : ..., public
// matrix::Operators<clsMatrix>). Each dispatcher (MTimes, Times, Plus, Minus, Rdivide) classifies
// its operand once (matrix/kinds/Operand.h) and runs the worker of the operand's suffix; each worker runs the
// family's kernel (OperatorFrame.h) over a view of the receiver and a view of the operand. The
// converting workers (MC, RArray, LArray, CArray) make the matrix of their operand and run the
// worker of that matrix's suffix.
//
// What differs between kinds is said once per kind in its traits (KindTraits, View.h): the class
// of a worker's result, what a cell beyond the floating-point range does, what the converting
// Mtimes workers give after the size message, and the imaginary part of a quotient by a real zero
// divisor.
// Two integer sides multiply, add and subtract in checked 32-bit integer arithmetic.
// Workers return null after their family's size message, and for a receiver or operand without
// cells (without a message); the receiver and the operand are never changed; results have an
// empty Name.
#pragma once

#include <cstdint>
#include <memory>

#include "matrix/core/Array.h"
#include "matrix/core/ElementWise.h"
#include "matrix/core/Variant.h"

class clsMatrix;
class clsLong;
class clsComplex;
class clsComplexMatrix;
class clsMatrixComplex;

namespace matrix {

enum class Family { Mtimes, Times, Plus, Minus, Rdivide };

// The kinds of operand, by the suffix of their worker.
enum class Suffix { C, R, L, Num, ComplexNum, MC, RArray, LArray, CArray };

// True for the suffixes whose operand is complex.
constexpr bool IsComplexSuffix(Suffix s) {
    return s == Suffix::C || s == Suffix::ComplexNum || s == Suffix::MC || s == Suffix::CArray;
}

template <class K>
class Operators {
  public:
    template <Family F, Suffix S>
    using Result = std::shared_ptr<typename KindTraits<K>::template Result<F, S>>;

    Result<Family::Mtimes, Suffix::C> MtimesC(const clsComplexMatrix& a) const;
    Result<Family::Mtimes, Suffix::R> MtimesR(const clsMatrix& a) const;
    Result<Family::Mtimes, Suffix::L> MtimesL(const clsLong& a) const;
    Result<Family::Mtimes, Suffix::Num> MtimesNum(double a) const;
    Result<Family::Mtimes, Suffix::ComplexNum> MtimesComplexNum(const clsComplex& a) const;
    Result<Family::Mtimes, Suffix::MC> MtimesMC(const clsMatrixComplex& a) const;
    Result<Family::Mtimes, Suffix::RArray> MtimesRArray(const Array<double>& a) const;
    Result<Family::Mtimes, Suffix::LArray> MtimesLArray(const Array<int32_t>& a) const;
    Result<Family::Mtimes, Suffix::CArray> MtimesCArray(const Array<std::shared_ptr<clsComplex>>& a) const;
    Variant MTimes(const Variant& Obj) const;

    Result<Family::Times, Suffix::C> TimesC(const clsComplexMatrix& a) const;
    Result<Family::Times, Suffix::R> TimesR(const clsMatrix& a) const;
    Result<Family::Times, Suffix::L> TimesL(const clsLong& a) const;
    Result<Family::Times, Suffix::Num> TimesNum(double a) const;
    Result<Family::Times, Suffix::ComplexNum> TimesComplexNum(const clsComplex& a) const;
    Result<Family::Times, Suffix::MC> TimesMC(const clsMatrixComplex& a) const;
    Result<Family::Times, Suffix::RArray> TimesRArray(const Array<double>& a) const;
    Result<Family::Times, Suffix::LArray> TimesLArray(const Array<int32_t>& a) const;
    Result<Family::Times, Suffix::CArray> TimesCArray(const Array<std::shared_ptr<clsComplex>>& a) const;
    Variant Times(const Variant& Obj) const;

    Result<Family::Plus, Suffix::C> PlusC(const clsComplexMatrix& a) const;
    Result<Family::Plus, Suffix::R> PlusR(const clsMatrix& a) const;
    Result<Family::Plus, Suffix::L> PlusL(const clsLong& a) const;
    Result<Family::Plus, Suffix::Num> PlusNum(double a) const;
    Result<Family::Plus, Suffix::ComplexNum> PlusComplexNum(const clsComplex& a) const;
    Result<Family::Plus, Suffix::MC> PlusMC(const clsMatrixComplex& a) const;
    Result<Family::Plus, Suffix::RArray> PlusRArray(const Array<double>& a) const;
    Result<Family::Plus, Suffix::LArray> PlusLArray(const Array<int32_t>& a) const;
    Result<Family::Plus, Suffix::CArray> PlusCArray(const Array<std::shared_ptr<clsComplex>>& a) const;
    Variant Plus(const Variant& Obj) const;

    Result<Family::Minus, Suffix::C> MinusC(const clsComplexMatrix& a) const;
    Result<Family::Minus, Suffix::R> MinusR(const clsMatrix& a) const;
    Result<Family::Minus, Suffix::L> MinusL(const clsLong& a) const;
    Result<Family::Minus, Suffix::Num> MinusNum(double a) const;
    Result<Family::Minus, Suffix::ComplexNum> MinusComplexNum(const clsComplex& a) const;
    Result<Family::Minus, Suffix::MC> MinusMC(const clsMatrixComplex& a) const;
    Result<Family::Minus, Suffix::RArray> MinusRArray(const Array<double>& a) const;
    Result<Family::Minus, Suffix::LArray> MinusLArray(const Array<int32_t>& a) const;
    Result<Family::Minus, Suffix::CArray> MinusCArray(const Array<std::shared_ptr<clsComplex>>& a) const;
    Variant Minus(const Variant& Obj) const;

    Result<Family::Rdivide, Suffix::C> RdivideC(const clsComplexMatrix& a) const;
    Result<Family::Rdivide, Suffix::R> RdivideR(const clsMatrix& a) const;
    Result<Family::Rdivide, Suffix::L> RdivideL(const clsLong& a) const;
    Result<Family::Rdivide, Suffix::Num> RdivideNum(double a) const;
    Result<Family::Rdivide, Suffix::ComplexNum> RdivideComplexNum(const clsComplex& a) const;
    Result<Family::Rdivide, Suffix::MC> RdivideMC(const clsMatrixComplex& a) const;
    Result<Family::Rdivide, Suffix::RArray> RdivideRArray(const Array<double>& a) const;
    Result<Family::Rdivide, Suffix::LArray> RdivideLArray(const Array<int32_t>& a) const;
    Result<Family::Rdivide, Suffix::CArray> RdivideCArray(const Array<std::shared_ptr<clsComplex>>& a) const;
    Variant Rdivide(const Variant& Obj) const;

  private:
    template <Family F, class A>
    auto Work(const A& a) const;
    // Work for an operand that reached it as suffix `as` (a converting worker hands on its own).
    template <Family F, class A>
    auto Run(const A& a, Suffix as) const;
    template <Family F>
    Variant Dispatch(const Variant& Obj) const;
};

}  // namespace matrix
