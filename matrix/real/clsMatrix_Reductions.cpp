// Extreme values and logical reductions of the real matrix, one line each over the library's
// reduction engine (matrix/core/Reductions.h): the smallest and largest cell, the extremes and
// their positions along a dimension, the cell-by-cell extremes against a second operand, and the
// tests for zero cells. Every search keeps the first extreme it finds. A receiver without cells
// gives 0 from Min and Max and no object from the other members.
#include "matrix/core/Reductions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

using matrix::Extreme;
using matrix::NumberOrder;

namespace {

template <class V>
double ValueAt(const V& v, std::optional<size_t> at) {
    return at ? v[*at] : 0.0;
}

std::shared_ptr<clsMatrix> DimExtremes(clsMatrix& m, const Variant& dimention, Extreme e) {
    const auto v = matrix::ViewOf(m);
    if (!v.HasCells()) return nullptr;
    const matrix::Along along = matrix::AlongOf(dimention, v.shape);
    if (along == matrix::Along::Itself) return matrix::SharedSelf(m);
    return matrix::DimExtremes(v, along, NumberOrder{}, e);
}

}  // namespace

double clsMatrix::Min() const {
    const auto v = matrix::ViewOf(*this);
    return ValueAt(v, matrix::BestAt(v, NumberOrder{}, Extreme::Min));
}
double clsMatrix::Max() const {
    const auto v = matrix::ViewOf(*this);
    return ValueAt(v, matrix::BestAt(v, NumberOrder{}, Extreme::Max));
}

std::shared_ptr<clsMatrix> clsMatrix::Minmax() const {
    const auto v = matrix::ViewOf(*this);
    const auto at = matrix::MinmaxAt(v, NumberOrder{});
    if (!at) return nullptr;
    return matrix::Picked(v, {at->first, at->second}, matrix::Shape{1, 2});
}

std::shared_ptr<clsMatrix> clsMatrix::MinDim(const Variant& dimention) {
    return DimExtremes(*this, dimention, Extreme::Min);
}
std::shared_ptr<clsMatrix> clsMatrix::MaxDim(const Variant& dimention) {
    return DimExtremes(*this, dimention, Extreme::Max);
}
std::shared_ptr<clsLong> clsMatrix::MinIndex(const Variant& dimention) const {
    return matrix::DimPositions(matrix::ViewOf(*this), dimention, NumberOrder{}, Extreme::Min);
}
std::shared_ptr<clsLong> clsMatrix::MaxIndex(const Variant& dimention) const {
    return matrix::DimPositions(matrix::ViewOf(*this), dimention, NumberOrder{}, Extreme::Max);
}

std::shared_ptr<clsMatrix> clsMatrix::MinRR(const clsMatrix& a) {
    return matrix::ByOrder<double>(*this, a, Extreme::Min);
}
std::shared_ptr<clsMatrix> clsMatrix::MaxRR(const clsMatrix& a) {
    return matrix::ByOrder<double>(*this, a, Extreme::Max);
}
std::shared_ptr<clsMatrix> clsMatrix::MinRL(const clsLong& a) {
    return matrix::ByOrder<double>(*this, a, Extreme::Min);
}
std::shared_ptr<clsMatrix> clsMatrix::MaxRL(const clsLong& a) {
    return matrix::ByOrder<double>(*this, a, Extreme::Max);
}
std::shared_ptr<clsMatrix> clsMatrix::MinNum(double a) const {
    return matrix::ByOrder<double>(*this, a, Extreme::Min);
}
std::shared_ptr<clsMatrix> clsMatrix::MaxRNum(double a) const {
    return matrix::ByOrder<double>(*this, a, Extreme::Max);
}

// A missing Tolerance counts as 0.
Variant clsMatrix::MinComplexNum(const clsComplex& a, const Variant& Tolerance) const {
    return matrix::ByModulus(*this, a, Tolerance, 0.0, Extreme::Min);
}
Variant clsMatrix::MaxComplexNum(const clsComplex& a, const Variant& Tolerance) const {
    return matrix::ByModulus(*this, a, Tolerance, 0.0, Extreme::Max);
}

std::shared_ptr<clsLong> clsMatrix::All(const Variant& dimention) const {
    return matrix::LineTests(matrix::ViewOf(*this), dimention, true);
}
std::shared_ptr<clsLong> clsMatrix::AnyObj(const Variant& dimention) const {
    return matrix::LineTests(matrix::ViewOf(*this), dimention, false);
}
int32_t clsMatrix::AllAll() const {
    return matrix::AllCells(matrix::ViewOf(*this), true);
}
int32_t clsMatrix::AnyAny() const {
    return matrix::AllCells(matrix::ViewOf(*this), false);
}
