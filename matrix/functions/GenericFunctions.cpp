// The generic free functions. Objects are reached only through their members by name, so each
// function serves every kind; arrays pass the operators' own classification (whole numbers,
// numbers, complex values, in that order).
#include "matrix/functions/GenericFunctions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/kinds/Operand.h"
#include "matrix/core/Reductions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"

namespace {

const std::string kBadObject = "Incorrect Type of object.";
const std::string kBadArray = "Incorrect type of Array.";
const std::string kBadType = "Incorrect type.";

bool TagIn(const ObjRef& o, std::initializer_list<const std::string*> tags) {
    for (const std::string* t : tags)
        if (o->TypeOfMatrix == *t) return true;
    return false;
}

// The characters of a UTF-8 text in order, each as its own text: a lead byte with the
// continuation bytes it announces. A byte that starts no complete sequence stands for itself.
std::vector<std::string> Characters(const std::string& text) {
    const auto continues = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    std::vector<std::string> out;
    for (size_t k = 0; k < text.size();) {
        const auto b = static_cast<unsigned char>(text[k]);
        size_t length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
        if (k + length > text.size()) length = 1;
        for (size_t i = 1; i < length; ++i)
            if (!continues(k + i)) length = 1;
        out.push_back(text.substr(k, length));
        k += length;
    }
    return out;
}

Variant Refuse(const std::string& text) {
    matrix::ShowMessage(text);
    return Variant();
}

using ComplexRef = std::shared_ptr<clsComplex>;

// The same shape as src with bounds from 1 (one dimension stays one), each cell f(source cell).
template <class R, class T, class F>
Array<R> Rebased(const Array<T>& src, F f) {
    Array<R> out = src.Rank() == 1 ? Array<R>::Vector(1, src.Count(1))
                                   : Array<R>::Matrix(1, src.Count(1), 1, src.Count(2));
    for (size_t k = 0; k < src.size(); ++k) out.Cells()[k] = f(src.Cells()[k]);
    return out;
}

// A p-element vector becomes p x 1; a p x q array becomes q x p; bounds from 1.
template <class R, class T, class F>
Array<R> Transposed(const Array<T>& src, F f) {
    const int32_t p = src.Count(1);
    if (src.Rank() == 1) {
        Array<R> out = Array<R>::Matrix(1, p, 1, 1);
        for (int32_t i = 0; i < p; ++i) out.Cells()[static_cast<size_t>(i)] = f(src.Cells()[static_cast<size_t>(i)]);
        return out;
    }
    const int32_t q = src.Count(2);
    Array<R> out = Array<R>::Matrix(1, q, 1, p);
    for (int32_t i = 1; i <= p; ++i)
        for (int32_t j = 1; j <= q; ++j)
            out(j, i) = f(src.Cells()[static_cast<size_t>((i - 1) + (j - 1) * p)]);
    return out;
}

ComplexRef NewComplex(double re, double im) {
    auto c = std::make_shared<clsComplex>();
    c->SetComplex(re, im);
    return c;
}

// An array operand as a new matrix of its class (integer, real or complex), or null.
ObjRef ArrayAsMatrix(const Variant& a) {
    const matrix::Operand op = matrix::ClassifyOperand(a, false);
    if (const auto* l = std::get_if<Array<int32_t>>(&op)) {
        auto m = std::make_shared<clsLong>();
        m->SetRealAll(*l);
        return m;
    }
    if (const auto* r = std::get_if<Array<double>>(&op)) {
        auto m = std::make_shared<clsMatrix>();
        m->SetRealAll(*r);
        return m;
    }
    if (const auto* c = std::get_if<Array<ComplexRef>>(&op)) {
        auto m = std::make_shared<clsComplexMatrix>();
        m->CopyObject_mcArray(*c);
        return m;
    }
    return nullptr;
}

// Runs one of the array forms: numeric arrays as doubles, complex arrays as complex scalars.
template <class OnReal, class OnComplex>
Variant ArrayForm(const Variant& a, OnReal onReal, OnComplex onComplex) {
    const matrix::Operand op = matrix::ClassifyOperand(a, false);
    if (const auto* l = std::get_if<Array<int32_t>>(&op)) return onReal(*l);
    if (const auto* r = std::get_if<Array<double>>(&op)) return onReal(*r);
    if (const auto* c = std::get_if<Array<ComplexRef>>(&op)) return onComplex(*c);
    return Refuse(kBadArray);
}

// The cells of a matrix object of any kind as numbers, in column-major order, read by GetArr.
std::vector<double> NumbersOf(const ObjRef& o, matrix::Shape s) {
    std::vector<double> cells(s.Count());
    matrix::ForCellsRowByRow(s, [&](size_t k) {
        const auto i = static_cast<int32_t>(k % static_cast<size_t>(s.rows)) + 1;
        const auto j = static_cast<int32_t>(k / static_cast<size_t>(s.rows)) + 1;
        cells[k] = late::GetArr(o, i, j).ToDouble();
    });
    return cells;
}

// Min and Max of two operands, on the reduction engine: the operand's value where it is strictly
// smaller (larger) than the object's cell, else the object's cell, so the object wins a tie; with
// two objects the first is the one that wins.
Variant Pairwise(const Variant& a, const Variant& b, const char* operation, matrix::Extreme e) {
    const matrix::NumberOrder order;
    if (!a.IsObject() && !b.IsObject()) {
        const double x = a.ToDouble(), y = b.ToDouble();
        return matrix::Replaces(order, e, x, y) ? y : x;
    }
    const Variant& first = a.IsObject() ? a : b;
    const Variant& other = a.IsObject() ? b : a;
    const matrix::Shape s{late::size1(first.Object()), late::size2(first.Object())};
    if (other.IsObject() &&
        (late::size1(other.Object()) != s.rows || late::size2(other.Object()) != s.cols)) {
        auto marker = matrix::ErrorBox(std::string(operation) + ".", " " + matrix::kDimensionsMustAgree);
        return marker ? Variant(marker) : Variant();
    }
    const std::vector<double> x = NumbersOf(first.Object(), s);
    const auto view = matrix::View<double>::Of(s.rows, s.cols, x);
    const auto none = [] { return std::shared_ptr<clsMatrix>(); };
    if (!other.IsObject())
        return matrix::PairwiseExtremes<double>(none, view, matrix::ViewOf(other.ToDouble()), true, order, e,
                                                matrix::AsCells{});
    const std::vector<double> y = NumbersOf(other.Object(), s);
    return matrix::PairwiseExtremes<double>(none, view, matrix::View<double>::Of(s.rows, s.cols, y),
                                            false, order, e, matrix::AsCells{});
}

}  // namespace

Variant TransposeOf(const Variant& a, const std::string&) {
    if (a.IsObject()) {
        const ObjRef& o = a.Object();
        if (!o || !TagIn(o, {&tag::Long, &tag::Real, &tag::Complex, &tag::MatrixComplex, &tag::String,
                             &tag::Variant, &tag::Scalar}))
            return Refuse(kBadObject);
        return late::Transpose(o);
    }
    if (!a.IsArray()) {
        if (a.IsNumber()) return a;
        const std::string text = a.ToText();
        if (text.empty()) return a;  // a text matrix needs at least one row: nothing to turn
        const std::vector<std::string> characters = Characters(text);
        const auto rows = static_cast<int32_t>(characters.size());
        Array<std::string> column = Array<std::string>::Matrix(1, rows, 1, 1);
        std::copy(characters.begin(), characters.end(), column.Cells().begin());
        auto s = std::make_shared<clsString>();
        s->SetRealAll(std::move(column));
        return s;
    }
    return ArrayForm(
        a, [](const auto& src) { return Variant(Transposed<double>(src, [](auto x) { return double(x); })); },
        [](const Array<ComplexRef>& src) {
            return Variant(Transposed<ObjRef>(src, [](const ComplexRef& c) -> ObjRef {
                return NewComplex(c->Real, c->Image);
            }));
        });
}

Variant AbsOf(const Variant& a, const std::string&) {
    if (a.IsObject()) {
        const ObjRef& o = a.Object();
        if (!o || !TagIn(o, {&tag::Long, &tag::Real, &tag::Complex, &tag::MatrixComplex, &tag::Scalar}))
            return Refuse(kBadObject);
        return late::AbsM(o);
    }
    if (!a.IsArray()) {
        if (a.IsNumber()) return std::fabs(a.ToDouble());
        return Refuse(kBadType);
    }
    return ArrayForm(
        a, [](const auto& src) { return Variant(Rebased<double>(src, [](auto x) { return std::fabs(double(x)); })); },
        [](const Array<ComplexRef>& src) {
            return Variant(Rebased<double>(src, [](const ComplexRef& c) {
                return std::sqrt(c->Image * c->Image + c->Real * c->Real);
            }));
        });
}

Variant TimesOf(const Variant& a, const Variant& b, const std::string&) {
    if (a.IsObject()) {
        const ObjRef& o = a.Object();
        if (!o || !TagIn(o, {&tag::Long, &tag::Real, &tag::Complex, &tag::MatrixComplex, &tag::Scalar}))
            return Refuse(kBadObject);
        return late::Times(o, b);
    }
    if (a.IsArray()) {
        const ObjRef m = ArrayAsMatrix(a);
        return m ? late::Times(m, b) : Variant();
    }
    if (!a.IsNumeric()) return Variant();
    if (b.IsObject()) {
        if (!b.Object()) return Refuse(kBadObject);
        return late::Times(b.Object(), a);
    }
    if (b.IsArray()) {
        const ObjRef m = ArrayAsMatrix(b);
        return m ? late::Times(m, a) : Variant();
    }
    if (b.IsNumeric()) return a.ToDouble() * b.ToDouble();
    return Refuse(kBadType);
}

Variant Min(const Variant& a, const Variant& b) {
    return Pairwise(a, b, "Min", matrix::Extreme::Min);
}

Variant Max(const Variant& a, const Variant& b) {
    if (b.IsMissing() && a.IsObject()) {
        const ObjRef& o = a.Object();
        const matrix::Shape s{late::size1(o), late::size2(o)};
        if (s.rows < 1 || s.cols < 1) return Variant();  // no cell to be the largest
        const std::vector<double> cells = NumbersOf(o, s);
        return cells[*matrix::BestAt(matrix::View<double>::Of(s.rows, s.cols, cells),
                                     matrix::NumberOrder{}, matrix::Extreme::Max)];
    }
    return Pairwise(a, b, "Max", matrix::Extreme::Max);
}

Variant NextPow2(double x) {
    // 2^1024 overflows a double, so an infinite argument gives 1024 instead of halving forever.
    if (std::isinf(x)) return int16_t{1024};
    double y = std::fabs(x);
    int16_t n = 0;
    while (y > 1) {
        y /= 2;
        ++n;
    }
    return n;
}
