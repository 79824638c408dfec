// The integer matrix's cell-by-cell extremes and absolute value; its other reductions come from
// the engine's OrderReductions (matrix/core/Reductions.h).
#include <limits>

#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

using matrix::Extreme;

// The int32_t instantiation keeps the result an integer matrix. MinNum and MaxRNum compare as
// double instead and return a real matrix, since their number may have a fraction.
std::shared_ptr<clsLong> clsLong::MinLL(const clsLong& a) {
    return matrix::ByOrder<int32_t>(*this, a, Extreme::Min);
}
std::shared_ptr<clsLong> clsLong::MaxLL(const clsLong& a) {
    return matrix::ByOrder<int32_t>(*this, a, Extreme::Max);
}
std::shared_ptr<clsMatrix> clsLong::MinNum(double a) const {
    return matrix::ByOrder<double>(*this, a, Extreme::Min);
}
std::shared_ptr<clsMatrix> clsLong::MaxRNum(double a) const {
    return matrix::ByOrder<double>(*this, a, Extreme::Max);
}

// As the real matrix: a missing Tolerance counts as 0.
Variant clsLong::MinComplexNum(const clsComplex& a, const Variant& Tolerance) const {
    return matrix::ByModulus(*this, a, Tolerance, 0.0, Extreme::Min);
}
Variant clsLong::MaxComplexNum(const clsComplex& a, const Variant& Tolerance) const {
    return matrix::ByModulus(*this, a, Tolerance, 0.0, Extreme::Max);
}

std::shared_ptr<clsLong> clsLong::AbsM() const {
    const matrix::View<int32_t> v = matrix::ViewOf(*this);
    // A matrix without cells raises here; it does not give a null or empty result.
    if (!v.HasCells()) vb::Raise(vb::SubscriptOutOfRange);
    std::vector<int32_t> out(v.Count());
    for (size_t k = 0; k < out.size(); ++k) {
        // -2147483648 has no positive partner in int32_t, whose largest value is 2147483647, so
        // negating it would overflow. The raise ends the whole call, with no partial result.
        if (v[k] == std::numeric_limits<int32_t>::min()) vb::Raise(vb::Overflow);
        out[k] = v[k] < 0 ? -v[k] : v[k];
    }
    return matrix::MakeResult(matrix::ResultCells(v.shape, std::move(out)));
}
