// The frame of ElementWise.h extended to the element-wise functions whose value is real on only
// part of the real line (the inverse trigonometric and hyperbolic functions, the logarithms, the
// square root). When every cell lies in the function's real domain the walk is MapCells itself;
// when one cell lies outside, the whole result turns complex: cells inside keep their real value
// (or the guard's substitute) with imaginary part 0, and cells outside take the value of a
// complex fallback. Domain, value, guard and fallback are data, as in MapCells, so the real and
// integer kinds share this one walk.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "matrix/core/ElementWise.h"
#include "matrix/core/Result.h"
#include "matrix/core/Variant.h"
#include "platform/runtime/VbError.h"

namespace matrix {

// The cells of an element-wise result: the real parts, and the imaginary parts when the result
// turned complex (empty otherwise), in column-major order.
struct DomainCells {
    std::vector<double> re;
    std::vector<double> im;
    bool Complex() const { return !im.empty(); }
};

// Maps the n cells `in` of shape s (real or integer cells, read as 64-bit floats). outside(x)
// tells a cell outside the real domain; such a cell takes fallback(x), a pair (real part,
// imaginary part), whose own messages are its own. Every other cell is mapped as MapCells maps
// it (value, or the guard's substitute with its message once per call). A fallback that overflows
// the floating-point range (the runtime's overflow error) gives the cell the overflow substitute,
// and no part ever holds an infinity or a NaN.
template <class T, class Outside, class Value, class Guarded, class Fallback>
DomainCells MapCellsLeavingDomain(const T* in, Shape s, Outside outside, Value value, Guarded guarded,
                                  const CellGuard& guard, Fallback fallback) {
    DomainCells out;
    const size_t n = s.Count();
    out.re.assign(n, 0.0);
    if (std::none_of(in, in + n, [&](T x) { return outside(static_cast<double>(x)); })) {
        MapCells(in, s, out.re.data(), value, guarded, guard);
        return out;
    }
    out.im.assign(n, 0.0);
    OnceWarning warn(guard.message ? *guard.message : std::string());
    OnceWarning overflow(kOverflowMessage);
    ForCellsRowByRow(s, [&](size_t k) {
        const double x = static_cast<double>(in[k]);
        if (outside(x)) {
            try {
                std::tie(out.re[k], out.im[k]) = fallback(x);
            } catch (const vb::VbError& e) {
                if (e.Number != vb::Overflow) throw;
                out.re[k] = kOverflow;
                overflow();
            }
        } else if (guarded(x)) {
            out.re[k] = guard.substitute;
            if (guard.message) warn();
        } else {
            out.re[k] = value(x);
        }
    });
    ReplaceNonFinite(out.re.data(), n, overflow);
    ReplaceNonFinite(out.im.data(), n, overflow);
    return out;
}

}  // namespace matrix
