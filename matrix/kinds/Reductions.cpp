// The reduction engine's views and orders (Reductions.h), and the reduction members
// of the integer, text and complex kinds generated from it.
#include "matrix/core/Reductions.h"

#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"

namespace matrix {

namespace {

// The code point that starts at byte k of a UTF-8 text (a stray byte stands for itself); k moves
// past it.
char32_t NextCodePoint(const std::string& s, size_t& k) {
    // The bytes are read as unsigned, because a plain char may be signed and the lead-byte tests
    // below would then fail for every byte above 0x7F.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(k);
    // The lead byte tells how many continuation bytes follow: 0xC0 and up one, 0xE0 and up two,
    // 0xF0 and up three. ASCII and a continuation byte met on its own give 0.
    const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The sequence's last byte sits at k + extra, so a text that ends too early is not read past
    // its end. The lead byte is then returned alone and k moves by one, which keeps a caller
    // advancing on malformed text.
    if (extra == 0 || k + extra >= s.size()) {
        ++k;
        return b;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For E2 82 AC the lead gives 2, the next byte makes it 0x82 and the last
    // 0x20AC.
    char32_t cp = b & (0x3F >> extra);
    for (size_t i = 1; i <= extra; ++i) cp = (cp << 6) | (byte(k + i) & 0x3F);
    k += extra + 1;
    return cp;
}

// The first UTF-16 code unit of a code point (the high surrogate of one beyond the basic plane).
char32_t FirstCodeUnit(char32_t cp) {
    // For 0x1F600 the offset 0xF600 shifted right by ten is 0x3D, which gives the unit 0xD83D.
    return cp < 0x10000 ? cp : 0xD800 + ((cp - 0x10000) >> 10);
}

}  // namespace

// --- Orders ----------------------------------------------------------------------------

// Texts by their UTF-16 code units: the first differing unit decides, and a text that begins a
// longer one is the smaller. Up to the first differing byte the texts agree, so only the code
// points from there on are compared.
int TextOrder::operator()(const std::string& a, const std::string& b) const {
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    // One text ran out without a difference, so length alone decides. This return also guarantees
    // that a[k] and b[k] exist in the steps below.
    if (k == a.size() || k == b.size()) return a.size() == b.size() ? 0 : (k == a.size() ? -1 : 1);
    // The first differing byte may lie inside a character, so k steps back to where that character
    // starts. C3 A9 and C3 A8 differ at byte 1, but must be decoded from byte 0 to compare 0xE9
    // with 0xE8.
    const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    while (k > 0 && (continues(a[k]) || continues(b[k]))) --k;
    // Each text gets its own position, since the two characters may differ in byte length.
    size_t ka = k, kb = k;
    const char32_t ca = NextCodePoint(a, ka), cb = NextCodePoint(b, kb);
    const char32_t ua = FirstCodeUnit(ca), ub = FirstCodeUnit(cb);
    // Unit order is not code point order: 0x1F600 begins with unit 0xD83D and so sorts before
    // 0xFF5E, although its code point is larger.
    if (ua != ub) return ua < ub ? -1 : 1;
    // Two code points beyond the basic plane can share a high surrogate. Their low surrogates then
    // rise with the code points, so comparing those directly gives the same order.
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

// A text is judged by the number it converts to, not by whether it has characters.
bool IsNonzero(const std::string& text) {
    return Variant(text).ToDouble() != 0;
}

// --- Dimensions and sizes ------------------------------------------------------------------------

double DimensionOf(const Variant& dimention, int32_t size1) {
    // A missing dimension means along the row for a single-row shape and down the columns for any
    // other. A value that is not numeric becomes NaN, which equals neither 1 nor 2, so comparisons
    // in the callers fall through to their other branch.
    if (dimention.IsMissing()) return size1 == 1 ? 2 : 1;
    return dimention.IsNumeric() ? dimention.ToDouble() : std::nan("");
}

// Chooses which lines a reduction runs over. A 3x4 matrix takes its columns for dimension 1 and
// its rows for any other value, NaN included. A vector gives Itself only when the dimension asked
// for is the one of extent 1: 2 for a 3x1 column, 1 for a 1x4 row. A 1x1 shape follows the row
// rule, so a missing dimension gives Rows there.
Along AlongOf(const Variant& dimention, Shape s) {
    const double dim = DimensionOf(dimention, s.rows);
    if (s.rows != 1 && s.cols != 1) return dim == 1 ? Along::Columns : Along::Rows;
    if (s.rows != 1) return dim == 2 ? Along::Itself : Along::Columns;
    return dim == 1 ? Along::Itself : Along::Rows;
}

// The shapes must match exactly; a 1x3 operand does not fit a 3x1 receiver. The message is shown
// here, so a caller only has to stop on false.
bool OperandSizesAgree(Shape receiver, Shape operand) {
    if (receiver == operand) return true;
    ShowMessage(kDimensionsMustAgree);
    return false;
}

// --- The integer and text kinds' members ---------------------------------------------------------

namespace {

// The cells of a kind whose value members need at least one (run-time error 9 otherwise).
template <class K>
auto FilledValues(const K& k) {
    auto v = ViewOf(k);
    // Callers dereference the positions found by BestAt and MinmaxAt without a test of their own,
    // so a matrix without cells has to be stopped here.
    if (!v.HasCells()) vb::Raise(vb::SubscriptOutOfRange);
    return v;
}

// MinDim and MaxDim: the extremes of the lines along dimention, or itself() along a dimension of
// extent 1.
template <class K, class O, class Itself>
auto KindDimExtremes(const K& self, const Variant& dimention, const O& order, Extreme e, Itself itself)
    -> decltype(itself()) {
    // The cells are checked before the dimension is looked at, so an empty matrix raises the error
    // even where itself() would have been the answer. The return type is that of itself(), and
    // what DimExtremes gives must convert to it.
    const auto v = FilledValues(self);
    const Along along = AlongOf(dimention, v.shape);
    if (along == Along::Itself) return itself();
    return DimExtremes(v, along, order, e);
}

template <class T>
auto OrderFor() {
    // The two orders are different types, so the choice must be made at compile time for the
    // return type to be deduced.
    if constexpr (std::is_same_v<T, std::string>)
        return TextOrder{};
    else
        return NumberOrder{};
}

}  // namespace

template <class K, class T>
T OrderReductions<K, T>::Min() const {
    const auto v = FilledValues(static_cast<const K&>(*this));
    // BestAt gives a position in the view, not a value; the cell is read through the same view.
    return v[*BestAt(v, OrderFor<T>(), Extreme::Min)];
}
template <class K, class T>
T OrderReductions<K, T>::Max() const {
    const auto v = FilledValues(static_cast<const K&>(*this));
    return v[*BestAt(v, OrderFor<T>(), Extreme::Max)];
}
template <class K, class T>
std::shared_ptr<K> OrderReductions<K, T>::Minmax() const {
    const auto v = FilledValues(static_cast<const K&>(*this));
    const auto [lo, hi] = *MinmaxAt(v, OrderFor<T>());
    // The smallest comes first: cells 4, -2, 7 give the 1x2 matrix -2, 7.
    return Picked(v, {lo, hi}, Shape{1, 2});
}
template <class K, class T>
std::shared_ptr<K> OrderReductions<K, T>::MinDim(const Variant& dimention) {
    const K& self = static_cast<const K&>(*this);
    // The lambda runs only when the dimension has extent 1, as for a 1x4 row with dimention 1, and
    // within this call, so capturing by reference is enough.
    return KindDimExtremes(self, dimention, OrderFor<T>(), Extreme::Min, [&] { return SharedSelf(self); });
}
template <class K, class T>
std::shared_ptr<K> OrderReductions<K, T>::MaxDim(const Variant& dimention) {
    const K& self = static_cast<const K&>(*this);
    return KindDimExtremes(self, dimention, OrderFor<T>(), Extreme::Max, [&] { return SharedSelf(self); });
}
template <class K, class T>
std::shared_ptr<clsLong> OrderReductions<K, T>::MinIndex(const Variant& dimention) const {
    return DimPositions(FilledValues(static_cast<const K&>(*this)), dimention, OrderFor<T>(), Extreme::Min);
}
template <class K, class T>
std::shared_ptr<clsLong> OrderReductions<K, T>::MaxIndex(const Variant& dimention) const {
    return DimPositions(FilledValues(static_cast<const K&>(*this)), dimention, OrderFor<T>(), Extreme::Max);
}
template <class K, class T>
std::shared_ptr<clsLong> OrderReductions<K, T>::All(const Variant& dimention) const {
    // All and AnyObj share LineTests; the flag selects between every cell of a line and at least
    // one.
    return LineTests(FilledValues(static_cast<const K&>(*this)), dimention, true);
}
template <class K, class T>
std::shared_ptr<clsLong> OrderReductions<K, T>::AnyObj(const Variant& dimention) const {
    return LineTests(FilledValues(static_cast<const K&>(*this)), dimention, false);
}
template <class K, class T>
int32_t OrderReductions<K, T>::AllAll() const {
    // Unlike All, this takes the plain view, so a matrix without cells reaches AllCells instead of
    // raising error 9 here.
    return AllCells(ViewOf(static_cast<const K&>(*this)), true);
}
template <class K, class T>
int32_t OrderReductions<K, T>::AnyAny() const {
    return AllCells(ViewOf(static_cast<const K&>(*this)), false);
}

// The member templates are defined in this source file, so a further kind needs its own
// instantiation here or its users fail to link.
template class OrderReductions<clsLong, int32_t>;
template class OrderReductions<clsString, std::string>;

// --- The complex kinds' members ------------------------------------------------------------------

namespace {

// Every order in the complex members is built here, so they all work with the same default
// tolerance.
ModulusOrder ByModulusOrder(const Variant& Tolerance) {
    return ModulusOrder(Tolerance, kDefaultTolerance);
}

std::shared_ptr<clsComplex> ScalarOf(const ComplexCell& z) {
    return MakeComplex(z.re, z.im);
}

// MinDim and MaxDim of a complex kind: along a dimension of extent 1 a complex matrix gives
// itself, a complex-element matrix a new complex matrix of its values.
template <class K>
std::shared_ptr<clsComplexMatrix> ComplexDimExtremes(const K& self, const Variant& Tolerance,
                                                     const Variant& dimention, Extreme e) {
    return KindDimExtremes(self, dimention, ByModulusOrder(Tolerance), e, [&] {
        // Both branches must yield a clsComplexMatrix pointer, since this lambda fixes the return
        // type. A complex-element receiver is of another class and has to be converted.
        if constexpr (std::is_same_v<K, clsComplexMatrix>)
            return SharedSelf(self);
        else
            return std::make_shared<clsComplexMatrix>()->CopyObject_mc(self);
    });
}

}  // namespace

template <class K>
std::shared_ptr<clsComplex> ModulusReductions<K>::Min(const Variant& Tolerance) const {
    // Naming the view type lets both complex kinds pass through the same code, whatever their own
    // storage.
    const ComplexView v = FilledValues(static_cast<const K&>(*this));
    return ScalarOf(v[*BestAt(v, ByModulusOrder(Tolerance), Extreme::Min)]);
}
template <class K>
std::shared_ptr<clsComplex> ModulusReductions<K>::Max(const Variant& Tolerance) const {
    const ComplexView v = FilledValues(static_cast<const K&>(*this));
    return ScalarOf(v[*BestAt(v, ByModulusOrder(Tolerance), Extreme::Max)]);
}
template <class K>
std::shared_ptr<clsComplexMatrix> ModulusReductions<K>::Minmax(const Variant& Tolerance) const {
    const ComplexView v = FilledValues(static_cast<const K&>(*this));
    const auto [lo, hi] = *MinmaxAt(v, ByModulusOrder(Tolerance));
    return Picked(v, {lo, hi}, Shape{1, 2});
}
template <class K>
std::shared_ptr<clsComplexMatrix> ModulusReductions<K>::MinDim(const Variant& Tolerance, const Variant& dimention) {
    return ComplexDimExtremes(static_cast<const K&>(*this), Tolerance, dimention, Extreme::Min);
}
template <class K>
std::shared_ptr<clsComplexMatrix> ModulusReductions<K>::MaxDim(const Variant& Tolerance, const Variant& dimention) {
    return ComplexDimExtremes(static_cast<const K&>(*this), Tolerance, dimention, Extreme::Max);
}
template <class K>
std::shared_ptr<clsLong> ModulusReductions<K>::MinIndex(const Variant& Tolerance, const Variant& dimention) const {
    return DimPositions(FilledValues(static_cast<const K&>(*this)), dimention, ByModulusOrder(Tolerance),
                        Extreme::Min);
}
template <class K>
std::shared_ptr<clsLong> ModulusReductions<K>::MaxIndex(const Variant& Tolerance, const Variant& dimention) const {
    return DimPositions(FilledValues(static_cast<const K&>(*this)), dimention, ByModulusOrder(Tolerance),
                        Extreme::Max);
}
template <class K>
std::shared_ptr<clsLong> ModulusReductions<K>::All(const Variant& dimention) const {
    return LineTests(FilledValues(static_cast<const K&>(*this)), dimention, true);
}
template <class K>
std::shared_ptr<clsLong> ModulusReductions<K>::AnyObj(const Variant& dimention) const {
    return LineTests(FilledValues(static_cast<const K&>(*this)), dimention, false);
}
template <class K>
int32_t ModulusReductions<K>::AllAll() const {
    return AllCells(ViewOf(static_cast<const K&>(*this)), true);
}
template <class K>
int32_t ModulusReductions<K>::AnyAny() const {
    return AllCells(ViewOf(static_cast<const K&>(*this)), false);
}
template <class K>
std::shared_ptr<clsMatrix> ModulusReductions<K>::AbsM() const {
    const ComplexView v = FilledValues(static_cast<const K&>(*this));
    std::vector<double> moduli(v.Count());
    for (size_t k = 0; k < moduli.size(); ++k) {
        const double s = v.re[k] * v.re[k] + v.im[k] * v.im[k];
        // The test is on the sum of squares, not on the root: a part of 1e200 squares beyond the
        // range of a double and raises the overflow error. A NaN part raises it too. Parts 3 and 4
        // give 25 and the modulus 5.
        if (!std::isfinite(s)) vb::Raise(vb::Overflow);
        moduli[k] = std::sqrt(s);
    }
    return MakeResult(ResultCells(v.shape, std::move(moduli)));
}

template class ModulusReductions<clsComplexMatrix>;
template class ModulusReductions<clsMatrixComplex>;

}  // namespace matrix
