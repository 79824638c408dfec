// The shared frames of the element-wise work of the matrix kinds:
//  - the shape rule of the element-wise operators (a 1 x 1 receiver takes the operand's shape, a
//    1 x 1 operand the receiver's, else the sizes must be equal) and the walk over paired cells;
//  - the walk of an element-wise function, whose guards and substitute values are data: a guarded
//    cell takes the substitute and the call shows the guard's message once;
//  - the last line of defence of every numeric result: a cell that came out infinite or undefined
//    gets a signed 10^305 and the call shows "Overflow." once, so no store ever holds an infinity
//    or a NaN.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "matrix/core/Array.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/View.h"
#include "platform/runtime/VbError.h"

namespace matrix {

inline const std::string kOverflowMessage = "Overflow.";
inline const std::string kDivideByZeroMessage = "Divide by zero.";

// The shape rule of the element-wise operators. Returns the result's shape, or shows the family's
// message (a plain message box) and returns nothing.
inline std::optional<Shape> ElementWiseShape(Shape receiver, Shape operand, const std::string& message) {
    if (receiver.IsScalar()) return operand;
    if (operand.IsScalar()) return receiver;
    if (receiver == operand) return receiver;
    ShowMessage(message);
    return std::nullopt;
}

// Calls f(k, xk, ak) for every result cell k (column-major) with the receiver's cell xk and the
// operand's cell ak that the shape rule pairs with it. The scalar cases are separate loops so that
// the one cell is loop-invariant and each loop stays a plain stream over memory.
template <class F>
inline void ForPairedCells(Shape receiver, Shape operand, size_t n, F&& f) {
    if (receiver.IsScalar()) {
        for (size_t k = 0; k < n; ++k) f(k, size_t{0}, k);
    } else if (operand.IsScalar()) {
        for (size_t k = 0; k < n; ++k) f(k, k, size_t{0});
    } else {
        for (size_t k = 0; k < n; ++k) f(k, k, k);
    }
}

// True when no cell is infinite or NaN (one branch-free pass).
inline bool AllFinite(const double* cells, size_t n) {
    constexpr double kMax = std::numeric_limits<double>::max();
    bool finite = true;
    for (size_t k = 0; k < n; ++k) finite &= std::fabs(cells[k]) <= kMax;
    return finite;
}

// Replaces every infinite or NaN cell by 10^305 with the sign of the infinity (NaN: +10^305) and
// warns through `overflow` (once per call, however many cells).
inline void ReplaceNonFinite(double* cells, size_t n, OnceWarning& overflow) {
    if (AllFinite(cells, n)) return;
    for (size_t k = 0; k < n; ++k) {
        if (std::isfinite(cells[k])) continue;
        cells[k] = std::signbit(cells[k]) && !std::isnan(cells[k]) ? -kOverflow : kOverflow;
        overflow();
    }
}

// What a kind does with a result cell beyond the floating-point range: store a signed 1e305 and
// show "Overflow." once per call, or raise run-time error 6.
enum class OnOverflow { Substitute, Raise };

// Substitutes or raises (rule) for the n cells that came out infinite or NaN.
inline void FinishNonFinite(double* cells, size_t n, OnOverflow rule, OnceWarning& overflow) {
    if (AllFinite(cells, n)) return;
    if (rule == OnOverflow::Raise) vb::Raise(vb::Overflow);
    ReplaceNonFinite(cells, n, overflow);
}

// Calls f(k) for every cell k (column-major index) of a matrix of shape s, row by row: the order
// in which the library's matrices visit their cells, which decides where a warning appears.
template <class F>
inline void ForCellsRowByRow(Shape s, F&& f) {
    if (s.rows == 1) {
        for (size_t k = 0; k < s.Count(); ++k) f(k);
    } else {
        for (int32_t i = 0; i < s.rows; ++i)
            for (int32_t j = 0; j < s.cols; ++j) f(static_cast<size_t>(i) + static_cast<size_t>(j) * s.rows);
    }
}

// The guard of an element-wise function: the substitute that a guarded cell takes and the message
// that the first guarded cell of a call shows (none: the cell takes the substitute silently).
struct CellGuard {
    double substitute = 0;
    const std::string* message = nullptr;
};

// An element-wise function without a guard.
inline constexpr auto kNoGuard = [](double) { return false; };

// The frame of the real element-wise functions. Maps the n cells `in` (a rows x cols matrix in
// column-major order, real or integer cells, read as 64-bit floats) into `out`: a cell for which
// guarded(x) holds takes guard.substitute (with the guard's message once per call), every other
// cell takes value(x); a value that comes out infinite or NaN then gets the overflow substitute,
// or raises run-time error 6 (rule). Cells are visited row by row, the order in which a matrix of
// the library walks its cells.
template <class T, class Value, class Guarded>
void MapCells(const T* in, Shape s, double* out, Value value, Guarded guarded, const CellGuard& guard = {},
              OnOverflow rule = OnOverflow::Substitute) {
    OnceWarning warn(guard.message ? *guard.message : std::string());
    auto one = [&](size_t k) {
        const double x = static_cast<double>(in[k]);
        if (guarded(x)) {
            out[k] = guard.substitute;
            if (guard.message) warn();
        } else {
            out[k] = value(x);
        }
    };
    ForCellsRowByRow(s, one);
    OnceWarning overflow(kOverflowMessage);
    FinishNonFinite(out, s.Count(), rule, overflow);
}

// An array of the given shape by the storage rule: one dimension 1..cols for one row, else
// (1..rows, 1..cols); all cells 0.
template <class T = double>
inline Array<T> StoreShaped(Shape s) {
    return s.rows == 1 ? Array<T>::Vector(1, s.cols) : Array<T>::Matrix(1, s.rows, 1, s.cols);
}

}  // namespace matrix
