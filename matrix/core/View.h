// The one view through which every frame of the library (the operators, the element-wise
// functions, the reductions) reads an operand of any kind: its shape and its cells in
// column-major order, the real parts of the stored type and, for a complex operand, the imaginary
// parts. Each kind says once how it is seen, in its traits (KindTraits<K>::ViewOf, beside the
// kind's class); the frames reach every operand through ViewOf and never name a kind.
//
// A view without cells (a matrix never filled, or whose public sizes no longer agree with its
// store) has re == nullptr and is refused by every frame instead of being read out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "matrix/core/Cell.h"

namespace matrix {

// The sizes of a matrix.
struct Shape {
    int32_t rows = 0;
    int32_t cols = 0;

    size_t Count() const { return static_cast<size_t>(rows) * static_cast<size_t>(cols); }
    bool IsScalar() const { return rows == 1 && cols == 1; }
    // The column-major position of cell (i, j), both counted from 0.
    size_t At(int32_t i, int32_t j) const {
        return static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(rows);
    }
    bool operator==(const Shape&) const = default;
};

// The cells of a kernel's 32-bit integer arithmetic (OperatorFrame.h).
struct Checked32;

// An operand as the frames read it. T is the stored type of the real parts (double, int32_t read
// exactly as a double, or std::string for texts); Im is Zero for real cells and double for complex
// ones. `owner` keeps cells alive that the view's kind converted for it.
template <class T, class Im = Zero>
struct View {
    static constexpr bool kComplex = std::is_same_v<Im, double>;
    using Stored = T;

    Shape shape;
    const T* re = nullptr;
    const double* im = nullptr;  // read only when kComplex
    std::shared_ptr<const void> owner;

    // The cells of a store whose sizes must agree with the public sizes.
    static View Of(int32_t size1, int32_t size2, const std::vector<T>& cells)
        requires(!kComplex)
    {
        View v;
        v.shape = {size1, size2};
        if (Agrees(v.shape, cells)) v.re = cells.data();
        return v;
    }
    static View Of(int32_t size1, int32_t size2, const std::vector<double>& real, const std::vector<double>& image)
        requires kComplex
    {
        View v;
        v.shape = {size1, size2};
        if (Agrees(v.shape, real) && Agrees(v.shape, image)) {
            v.re = real.data();
            v.im = image.data();
        }
        return v;
    }
    // One value as a 1 x 1 view (it reads the caller's variables).
    static View One(const T& value)
        requires(!kComplex)
    {
        return {Shape{1, 1}, &value, nullptr, {}};
    }
    static View One(const double& real, const double& image)
        requires kComplex
    {
        return {Shape{1, 1}, &real, &image, {}};
    }

    bool HasCells() const { return re != nullptr && (!kComplex || im != nullptr); }
    size_t Count() const { return shape.Count(); }

    // Cell k: the stored value, or the complex cell.
    auto operator[](size_t k) const -> std::conditional_t<kComplex, ComplexCell, const T&> {
        if constexpr (kComplex)
            return ComplexCell{re[k], im[k]};
        else
            return re[k];
    }
    // The real part as a double.
    double Re(size_t k) const { return static_cast<double>(re[k]); }
    // The real part in the arithmetic V of a kernel (double, or Checked32 for integer cells).
    template <class V>
    V Get(size_t k) const {
        if constexpr (std::is_same_v<V, Checked32>)
            return V{re[k]};
        else
            return static_cast<double>(re[k]);
    }
    // The imaginary part: Zero for real cells.
    Im ImPart(size_t k) const {
        if constexpr (kComplex)
            return im[k];
        else
            return Zero{};
    }

  private:
    template <class U>
    static bool Agrees(Shape s, const std::vector<U>& cells) {
        return s.rows >= 1 && s.cols >= 1 && cells.size() == s.Count();
    }
};

using RealView = View<double>;
using LongView = View<int32_t>;
using TextView = View<std::string>;
using ComplexView = View<double, double>;

// What every frame knows of a kind K, said once beside the kind's class by a specialisation:
//   static View<...> ViewOf(const K&)       how the frames read it (all kinds that are read);
// for the kinds with operators (Operators.h):
//   template <Family, Suffix> using Result  the class of a worker's result;
//   static constexpr OnOverflow kOverflow   a result cell beyond the floating-point range;
//   static constexpr bool kUnfilledAfterProductRefusal
//                                           the converting Mtimes workers give a new unfilled
//                                           object, not null, after the size message;
//   static constexpr double ZeroDivisorImage(Suffix)   (optional; 0 when absent)
//                                           the imaginary part of a complex receiver's quotient
//                                           by a real zero divisor, by the operand's suffix;
// for the kinds with the shape template (ShapeOps.h), deriving from ShapeDefaults and stating
// only where the kind differs: Tag(), kConjugation, kInPlace, kRearrange, kNegateOddDistance,
// kByVector, kMissingDimensionPicksColumns, and where needed Conjugate, GetCell and SetCell.
template <class K>
struct KindTraits;

// A number and a text, seen as one value.
template <>
struct KindTraits<double> {
    static RealView ViewOf(const double& a) { return RealView::One(a); }
};
template <>
struct KindTraits<std::string> {
    static TextView ViewOf(const std::string& a) { return TextView::One(a); }
};

// The view of any operand a, by its kind's traits.
template <class A>
auto ViewOf(const A& a) {
    return KindTraits<A>::ViewOf(a);
}

}  // namespace matrix
