// Comparison of the real matrix against a number or a matrix of any numeric kind (Gt, an integer
// matrix of 0 and 1), and the scalar product of two stretches of one row (ScallProd). Operands of
// other kinds are read through the members reached by name, by their kind tag.
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"

namespace {

// The cells of an array held in a tagged value as 64-bit floats, in column-major order.
std::vector<double> CellsOf(const Variant& v) {
    if (const auto* d = v.ArrayOf<double>()) return d->Cells();
    if (const auto* l = v.ArrayOf<int32_t>())
        return std::vector<double>(l->Cells().begin(), l->Cells().end());
    return {};
}

}  // namespace

std::shared_ptr<clsLong> clsMatrix::Gt(const Variant& a) const {
    if (size1 < 1 || size2 < 1 || Cells().empty()) return nullptr;
    const std::vector<double>& x = Cells();
    Array<int32_t> work =
        size1 == 1 ? Array<int32_t>::Vector(1, size2) : Array<int32_t>::Matrix(1, size1, 1, size2);
    std::vector<int32_t>& out = work.Cells();
    auto result = [&] {
        auto r = std::make_shared<clsLong>();
        r->SetRealAll(work);
        return r;
    };
    auto againstNumber = [&](double value) {
        for (size_t k = 0; k < x.size(); ++k) out[k] = x[k] > value ? 1 : 0;
        return result();
    };

    if (!a.IsObject()) {
        if (a.IsNumber() || a.IsEmpty()) return againstNumber(a.ToDouble());
        return nullptr;  // a text, an array or a missing argument is no operand here
    }
    const ObjRef& o = a.Object();
    if (!o) return nullptr;
    const std::string kind = o->TypeOfMatrix;
    if (kind == tag::Long || kind == tag::Real || kind == tag::Complex || kind == tag::MatrixComplex) {
        if (late::size1(o) != size1 || late::size2(o) != size2) {
            matrix::ShowMessage(matrix::kDimensionsMustAgree);
            auto r = std::make_shared<clsLong>();
            r->Initial_matrix(1, 1);
            r->Real(1, 1, -1);
            return r;
        }
        // Real parts of complex kinds; integers as 64-bit floats.
        const std::vector<double> y =
            CellsOf(kind == tag::MatrixComplex ? late::GetRealArr(o) : late::GetRealAll(o));
        if (y.size() != x.size()) return nullptr;
        for (size_t k = 0; k < x.size(); ++k) out[k] = x[k] > y[k] ? 1 : 0;
        return result();
    }
    if (kind == tag::Scalar) {
        // Only a complex scalar carries the empty tag by right; an uninitialised matrix is refused.
        if (const auto* z = dynamic_cast<const clsComplex*>(o.get())) return againstNumber(z->Real);
    }
    return nullptr;
}

double clsMatrix::ScallProd(const Variant& IndexFirst, const Variant& IndexSecond,
                            const Variant& length1) const {
    if (size1 != 1) return 0;
    const int32_t n = matrix::ToLongHalfEven(length1.ToDouble() - 1);
    const double first = IndexFirst.ToDouble(), second = IndexSecond.ToDouble();
    const std::vector<double>& x = Cells();
    // A stretch outside the row reads through the cell accessor (its index message, then 0).
    auto cell = [&](int32_t j) {
        return j >= 1 && j <= size2 && static_cast<size_t>(j) <= x.size() ? x[static_cast<size_t>(j - 1)]
                                                                          : Real(1, j);
    };
    double sum = 0;
    for (int32_t k = 0; k <= n; ++k) {
        const int32_t p = matrix::ToLongHalfEven(first + k);
        const int32_t q = matrix::ToLongHalfEven(second + k);
        sum = sum + cell(q) * cell(p);
    }
    return sum;
}
