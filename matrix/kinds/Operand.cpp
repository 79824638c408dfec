// Classification of an operator's operand (see Operand.h).
#include "matrix/kinds/Operand.h"

#include <algorithm>
#include <optional>
#include <string>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/OperandTests.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"

namespace matrix {
namespace {

// An empty array of the operand's element type with its shape and bounds (an array without
// storage becomes a one-dimensional array without cells).
template <class T>
Array<T> SameShape(const AnyArray& a) {
    // Bounds are copied as they are, not moved to 1, so a matrix from 0 to 2 stays 0 to 2.
    if (a.Rank() == 2) return Array<T>::Matrix(a.LBound(1), a.UBound(1), a.LBound(2), a.UBound(2));
    if (a.Rank() == 1) return Array<T>::Vector(a.LBound(1), a.UBound(1));
    // An upper bound below the lower one means no cells, so the loops that fill the result do not
    // run.
    return Array<T>::Vector(1, 0);
}

// An array that already holds doubles is copied whole; other element types are converted cell by
// cell. A double array without storage takes the second way too and comes back with proper, empty
// bounds.
Array<double> ToDoubleArray(const AnyArray& a) {
    if (const auto* d = std::get_if<Array<double>>(&a.value)) {
        if (d->HasStorage()) return *d;
    }
    Array<double> r = SameShape<double>(a);
    for (size_t k = 0; k < r.size(); ++k) r.Cells()[k] = a.At(k).ToDouble();
    return r;
}

// The whole numbers of an integral array as 32-bit integers, or nothing when a cell lies outside
// that range.
std::optional<Array<int32_t>> ToLongArray(const AnyArray& a) {
    if (const auto* l = std::get_if<Array<int32_t>>(&a.value); l && l->HasStorage()) return *l;
    Array<int32_t> r = SameShape<int32_t>(a);
    const auto* d = std::get_if<Array<double>>(&a.value);
    for (size_t k = 0; k < r.size(); ++k) {
        // Doubles are read directly, which avoids building a Variant for each cell.
        const double x = d ? d->Cells()[k] : a.At(k).ToDouble();
        // The test is written as a negation so that NaN, which fails both comparisons, is refused
        // as well. One cell of 2147483648 is enough to give up the whole conversion.
        if (!(x >= -2147483648.0 && x <= 2147483647.0)) return std::nullopt;
        // The cast would cut off a fraction; the caller has already checked with IsIntegralArray
        // that there is none.
        r.Cells()[k] = static_cast<int32_t>(x);
    }
    return r;
}

// An object cell keeps its identity: the result shares the caller's scalar, so a change to it
// would show in both. Texts and numbers become new scalars, numbers with imaginary part 0.
ComplexRef ToComplex(const Variant& cell) {
    if (cell.IsObject()) return std::dynamic_pointer_cast<clsComplex>(cell.Object());
    if (cell.IsText()) {
        const auto [re, im] = ParseComplexText(cell.Text());
        return MakeComplex(re, im);
    }
    return MakeComplex(cell.ToDouble(), 0.0);
}

Array<ComplexRef> ToComplexArray(const AnyArray& a) {
    Array<ComplexRef> r = SameShape<ComplexRef>(a);
    for (size_t k = 0; k < r.size(); ++k) r.Cells()[k] = ToComplex(a.At(k));
    return r;
}

// The tag is only a claim about the class, so the cast checks it. A result that holds a pointer
// therefore never holds null, which lets Dispatch dereference it without a test.
template <class K>
Operand Cast(const ObjRef& o, bool showRefusal) {
    if (auto k = std::dynamic_pointer_cast<K>(o)) return k;
    if (showRefusal) ShowMessage(kIncorrectType);
    return std::monostate{};
}

Operand ClassifyObject(const ObjRef& o, bool showRefusal) {
    if (o) {
        const std::string t = o->TypeOfMatrix;
        if (t == tag::Scalar) return Cast<clsComplex>(o, showRefusal);
        if (t == tag::Real) return Cast<clsMatrix>(o, showRefusal);
        if (t == tag::Long) return Cast<clsLong>(o, showRefusal);
        if (t == tag::Complex) return Cast<clsComplexMatrix>(o, showRefusal);
        if (t == tag::MatrixComplex) return Cast<clsMatrixComplex>(o, showRefusal);
    }
    // A null object and an object with a tag not listed above both end here.
    if (showRefusal) ShowMessage(kIncorrectType);
    return std::monostate{};
}

// Inner blanks go as well, so "1.5 - i" is read as "1.5-i".
std::string WithoutBlanks(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (c != ' ') r.push_back(c);
    return r;
}

double DecimalOr(const std::string& s, double otherwise) {
    double x;
    // x has no value until ParseDecimal succeeds, so it is read only in that case.
    return ParseDecimal(s, x) ? x : otherwise;
}

}  // namespace

Operand ClassifyOperand(const Variant& Obj) {
    return ClassifyOperand(Obj, true);
}

Operand ClassifyOperand(const Variant& Obj, bool showRefusal) {
    if (Obj.IsObject()) return ClassifyObject(Obj.Object(), showRefusal);
    if (Obj.IsArray()) {
        const AnyArray& a = Obj.Arr();
        // The order of the three tests matters. Whole numbers also pass the numeric test, and
        // numbers pass the complex one, so the narrowest test has to come first. An array without
        // cells passes it at once and becomes an integer array.
        if (IsIntegralArray(Obj)) {
            if (auto longs = ToLongArray(a)) return std::move(*longs);
            return ToDoubleArray(a);
        }
        if (IsNumericArray(Obj)) return ToDoubleArray(a);
        if (IsComplexArray(Obj)) return ToComplexArray(a);
        return std::monostate{};
    }
    if (Obj.IsNumeric()) return Obj.ToDouble();
    if (showRefusal) ShowMessage(kIncorrectType);
    return std::monostate{};
}

std::shared_ptr<clsLong> MatrixOf(const Array<int32_t>& a) {
    return std::make_shared<clsLong>()->SetRealAll(a);
}
std::shared_ptr<clsMatrix> MatrixOf(const Array<double>& a) {
    return std::make_shared<clsMatrix>()->SetRealAll(a);
}
// The complex matrix is filled in place, so the new object itself is returned rather than the
// result of the call.
std::shared_ptr<clsComplexMatrix> MatrixOf(const Array<ComplexRef>& a) {
    auto c = std::make_shared<clsComplexMatrix>();
    c->CopyObject_mcArray(a);
    return c;
}

// "3+4i" loses its "i" and splits at the plus into "3" and "+4". In "-2.5e-3i" the second minus
// belongs to the exponent and the first is the leading character, so nothing splits and the whole
// text is the imaginary part, -0.0025.
std::pair<double, double> ParseComplexText(const std::string& text) {
    std::string s = WithoutBlanks(text);
    if (s.empty() || s.back() != 'i') return {DecimalOr(s, 0.0), 0.0};
    s.pop_back();
    // The imaginary part starts at the last sign that is neither the first character nor the
    // sign of an exponent.
    size_t split = std::string::npos;
    // k runs from the last index down to 1, so s[k - 1] exists at each step; an empty text or a
    // single character skips the loop.
    for (size_t k = s.size(); k-- > 1;) {
        if ((s[k] == '+' || s[k] == '-') && s[k - 1] != 'e' && s[k - 1] != 'E') {
            split = k;
            break;
        }
    }
    const std::string re = split == std::string::npos ? std::string() : s.substr(0, split);
    const std::string im = split == std::string::npos ? s : s.substr(split);
    // A bare sign or nothing before the "i" stands for one unit: "i" gives 1 and "2-i" gives -1.
    const double imValue = (im.empty() || im == "+") ? 1.0 : im == "-" ? -1.0 : DecimalOr(im, 0.0);
    return {re.empty() ? 0.0 : DecimalOr(re, 0.0), imValue};
}

}  // namespace matrix
