// The kernels of the five operators, shared by every numeric kind: the matrix product, the
// element-wise product, sum and difference, and the element-wise quotient. They work over views
// of the two sides (their shapes and cells), never over a kind, so each kind only says how its
// cells are seen and how its results are built (Operators.h).
//
// One formula serves real and complex cells: the imaginary part of a real cell is the type Zero
// (Cell.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "matrix/core/Cell.h"
#include "matrix/core/ElementWise.h"
#include "matrix/core/Operators.h"
#include "matrix/core/Result.h"
#include "platform/runtime/VbError.h"

class MatrixObject;

namespace matrix {

// --- The cells of 32-bit integer arithmetic ---------------------------------------------------

// A cell of two integer sides: every product, sum and difference that leaves the 32-bit range
// raises run-time error 6 (no saturation, no substitute), partial sums of a matrix product
// included.
struct Checked32 {
    int32_t v;
};
inline Checked32 operator*(Checked32 a, Checked32 b) {
    int32_t r;
    if (__builtin_mul_overflow(a.v, b.v, &r)) vb::Raise(vb::Overflow);
    return {r};
}
inline Checked32 operator+(Checked32 a, Checked32 b) {
    int32_t r;
    if (__builtin_add_overflow(a.v, b.v, &r)) vb::Raise(vb::Overflow);
    return {r};
}
inline Checked32 operator-(Checked32 a, Checked32 b) {
    int32_t r;
    if (__builtin_sub_overflow(a.v, b.v, &r)) vb::Raise(vb::Overflow);
    return {r};
}
constexpr Zero operator*(Checked32, Zero) {
    return {};
}
constexpr Zero operator*(Zero, Checked32) {
    return {};
}
constexpr Checked32 operator+(Checked32 a, Zero) {
    return a;
}
constexpr Checked32 operator-(Checked32 a, Zero) {
    return a;
}

// The type a result cell is stored as: an integer cell, or 64-bit floating point.
template <class V>
using StoredAs = std::conditional_t<std::is_same_v<V, Checked32>, int32_t, double>;
inline double Stored(double x) {
    return x;
}
inline int32_t Stored(Checked32 x) {
    return x.v;
}
// Adds a term onto a running cell value (the term first, as the sums of the library are formed).
inline void Accumulate(double& cell, double term) {
    cell = term + cell;
}
inline void Accumulate(int32_t& cell, Checked32 term) {
    cell = (term + Checked32{cell}).v;
}

// --- Sides ------------------------------------------------------------------------------------

// The arithmetic of the product, sum and difference of two sides: 32-bit integer arithmetic when
// both hold integers (the result stays an integer matrix), else 64-bit floating point.
// X and Y are the views (View.h) of the two sides.
template <class X, class Y>
using Arithmetic = std::conditional_t<std::is_same_v<X, LongView> && std::is_same_v<Y, LongView>, Checked32, double>;

// --- Cell operations --------------------------------------------------------------------------

struct TimesCell {
    template <class A, class B, class C, class D>
    auto operator()(A p, B q, C r, D s) const {
        return Cell{p * r - q * s, p * s + q * r};
    }
};
struct PlusCell {
    template <class A, class B, class C, class D>
    auto operator()(A p, B q, C r, D s) const {
        return Cell{p + r, q + s};
    }
};
struct MinusCell {
    template <class A, class B, class C, class D>
    auto operator()(A p, B q, C r, D s) const {
        return Cell{p - r, q - s};
    }
};

// --- Families ---------------------------------------------------------------------------------

// "Error using ==> <Op>(*) Inner matrix dimensions must agree." of each family.
const std::string& SizeMessage(Family f);

// --- Results ----------------------------------------------------------------------------------

// A kernel's result cells (Result.h) hold integers when both sides are integer, and imaginary
// parts when one side is complex.

// Substitutes or raises (rule) for the cells that came out infinite or NaN.
void FinishCells(Array<double>& re, Array<double>& im, OnOverflow rule);
// Integer cells are never infinite (their arithmetic raised on leaving its range).
inline void FinishCells(Array<int32_t>&, Array<double>&, OnOverflow) {}

// --- Kernels ----------------------------------------------------------------------------------

// The element-wise kernel: each result cell is op of the cells that the shape rule pairs (a 1 x 1
// side pairs its one cell with every cell of the other), in the arithmetic V. Nothing after the
// size message.
template <class V = double, class X, class Y, class Op>
auto Combine(const X& x, const Y& y, Family family, Op op)
    -> std::optional<ResultCells<X::kComplex || Y::kComplex, StoredAs<V>>> {
    constexpr bool complex = X::kComplex || Y::kComplex;
    if (!x.HasCells() || !y.HasCells()) return std::nullopt;
    const auto shape = ElementWiseShape(x.shape, y.shape, SizeMessage(family));
    if (!shape) return std::nullopt;
    ResultCells<complex, StoredAs<V>> r(*shape);
    auto* re = r.re.Cells().data();
    double* im = r.im.Cells().data();
    ForPairedCells(x.shape, y.shape, shape->Count(), [&](size_t k, size_t xk, size_t yk) {
        const auto c = op(x.template Get<V>(xk), x.ImPart(xk), y.template Get<V>(yk), y.ImPart(yk));
        re[k] = Stored(c.re);
        if constexpr (complex) im[k] = c.im;
    });
    return r;
}

// The element-wise quotient: by a complex divisor (c, d) with s = c c + d d formed without
// scaling, ((p c + q d) / s, (q c - p d) / s); by a real divisor v, (p / v, q / v). A divisor
// that counts as zero (s = 0 or v = 0; a tiny divisor whose s underflows counts as zero) gives the
// cell 1e306 with imaginary part 0 (zeroImage for a complex dividend and a real divisor), and the
// call shows "Divide by zero." once.
template <class X, class Y>
auto Divide(const X& x, const Y& y, double zeroImage = 0)
    -> std::optional<ResultCells<X::kComplex || Y::kComplex>> {
    bool zero = false;
    auto cell = [&zero, zeroImage](auto p, auto q, double c, auto d) {
        using Im = decltype(q / c);
        if constexpr (std::is_same_v<decltype(d), double>) {
            const double s = c * c + d * d;
            if (s == 0) {
                zero = true;
                return Cell{kDivideByZero, 0.0};
            }
            return Cell{(p * c + q * d) / s, (q * c - p * d) / s};
        } else {
            if (c == 0) {
                zero = true;
                if constexpr (std::is_same_v<Im, double>)
                    return Cell<double, Im>{kDivideByZero, zeroImage};
                else
                    return Cell<double, Im>{kDivideByZero, Im{}};
            }
            return Cell<double, Im>{p / c, q / c};
        }
    };
    auto r = Combine(x, y, Family::Rdivide, cell);
    if (r && zero) ShowMessage(kDivideByZeroMessage);
    return r;
}

// The inner loop of a complex product: adds x(i) b(w) onto the result columns R(w), I(w) (each M
// cells apart) for every row i; xi null for a real x, BIm Zero for a real b. The pointers do not
// overlap, which lets the loop run over whole vectors of cells.
template <size_t W, class BIm>
inline void ComplexColumns(size_t M, const double* __restrict xr, const double* __restrict xi,
                           const double* br, const BIm* bi, double* __restrict R, double* __restrict I) {
    for (size_t w = 0; w < W; ++w) {
        const double b = br[w];
        const BIm c = bi[w];
        double* __restrict r = R + w * M;
        double* __restrict m = I + w * M;
        if (xi) {
            for (size_t i = 0; i < M; ++i) {
                const auto t = TimesCell{}(xr[i], xi[i], b, c);
                r[i] = t.re + r[i];
                m[i] = t.im + m[i];
            }
        } else {
            for (size_t i = 0; i < M; ++i) {
                const auto t = TimesCell{}(xr[i], Zero{}, b, c);
                r[i] = t.re + r[i];
                m[i] = t.im + m[i];
            }
        }
    }
}

// The matrix product: a 1 x 1 factor on either side scales the other; otherwise the receiver's
// columns must equal the operand's rows. Every result cell adds its terms x(i, k) y(k, j) onto
// its running value in increasing k, so the result does not depend on the loop order; the order
// here walks columns of x and of the result (i innermost) and takes four result columns at a
// time, so each column of x is read once per four columns of the result. Two integer sides
// multiply in 32-bit integer arithmetic, every partial sum checked.
template <class X, class Y>
auto Product(const X& x, const Y& y)
    -> std::optional<ResultCells<X::kComplex || Y::kComplex, StoredAs<Arithmetic<X, Y>>>> {
    using V = Arithmetic<X, Y>;
    constexpr bool complex = X::kComplex || Y::kComplex;
    if (!x.HasCells() || !y.HasCells()) return std::nullopt;
    if (x.shape.IsScalar() || y.shape.IsScalar()) return Combine<V>(x, y, Family::Mtimes, TimesCell{});
    if (x.shape.cols != y.shape.rows) {
        ShowMessage(SizeMessage(Family::Mtimes));
        return std::nullopt;
    }
    const Shape shape{x.shape.rows, y.shape.cols};
    ResultCells<complex, StoredAs<V>> r(shape);
    auto* re = r.re.Cells().data();
    double* im = r.im.Cells().data();
    const size_t M = static_cast<size_t>(x.shape.rows), P = static_cast<size_t>(x.shape.cols);
    const int32_t n = y.shape.cols;
    // Adds the term x(i, k) b onto the result cell at `at`.
    auto add = [&](size_t at, V tr, auto ti, V br, auto bi) {
        const auto t = TimesCell{}(tr, ti, br, bi);
        Accumulate(re[at], t.re);
        if constexpr (complex) im[at] = t.im + im[at];
    };
    using BIm = decltype(y.ImPart(0));
    // Adds columns j .. j + W - 1 of the product: each column k of x is read once for W columns.
    auto columns = [&]<size_t W>(size_t j) {
        const size_t c0 = M * j;
        for (size_t k = 0; k < P; ++k) {
            const size_t b = k + P * j;
            V br[W];
            BIm bi[W];
            for (size_t w = 0; w < W; ++w) {
                br[w] = y.template Get<V>(b + w * P);
                bi[w] = y.ImPart(b + w * P);
            }
            const size_t xk = M * k;
            if constexpr (complex && std::is_same_v<typename X::Stored, double>) {
                ComplexColumns<W>(M, x.re + xk, X::kComplex ? x.im + xk : nullptr, br, bi, re + c0, im + c0);
            } else {
                // A real x (an integer one met by a complex y included).
                for (size_t i = 0; i < M; ++i) {
                    const V tr = x.template Get<V>(xk + i);
                    for (size_t w = 0; w < W; ++w) add(c0 + w * M + i, tr, Zero{}, br[w], bi[w]);
                }
            }
        }
    };
    constexpr size_t kBlock = 4;
    size_t j = 0;
    for (; j + kBlock <= static_cast<size_t>(n); j += kBlock) columns.template operator()<kBlock>(j);
    for (; j < static_cast<size_t>(n); ++j) columns.template operator()<1>(j);
    return r;
}

// The kernel of a family for the two sides; zeroImage as Divide takes it.
template <Family F, class X, class Y>
auto Apply(const X& x, const Y& y, double zeroImage = 0) {
    if constexpr (F == Family::Mtimes)
        return Product(x, y);
    else if constexpr (F == Family::Times)
        return Combine<Arithmetic<X, Y>>(x, y, F, TimesCell{});
    else if constexpr (F == Family::Plus)
        return Combine<Arithmetic<X, Y>>(x, y, F, PlusCell{});
    else if constexpr (F == Family::Minus)
        return Combine<Arithmetic<X, Y>>(x, y, F, MinusCell{});
    else
        return Divide(x, y, zeroImage);
}

}  // namespace matrix
