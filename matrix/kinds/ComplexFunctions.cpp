// The tables of the complex kinds' differences, the readers of Power's exponent and of LogBaseM's
// base, and the members of ComplexFunctions, instantiated for the complex matrix and the
// complex-element matrix (see ComplexFunctions.h).
#include "matrix/core/ComplexFunctions.h"

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/ComplexPower.h"
#include "matrix/kinds/Operand.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

namespace matrix::complexfn {

// The scalar: smaller substitutes, silent reciprocals, no stops after "Overflow", and a logarithm
// that guards parts above 1e153.
const Rules kScalarRules{
    .sinOverflow = &kOverflowNoStop,
    .overflow = &kOverflowNoStop,
    .tanZero = {kOverflow, 0},
    .tanhZero = {kOverflow, 0},
    .cotZero = {kOverflow, 0},
    .cothOrigin = &kDivideByZeroMessage,
    .cothOriginOneRow = &kDivideByZeroMessage,
    .sec = {{kOverflow, kOverflow}},
    .sech = {{kOverflow, kOverflow}},
    .csc = {{kDivideByZero, kDivideByZero}, &kDivideByZeroCapital},
    .csch = {{kOverflow, kOverflow}},
    .atanSingular = {kOverflow, kOverflow},
    .atanhSingular = {kOverflow, 0},
    .asec = {{kDivideByZero, -kDivideByZero}, &kDivideByZeroMessage, true},
    .acsc = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage, true},
    .asech = {{kOverflow, kOverflow}, nullptr, true},
    .acsch = {{kOverflow, kOverflow}, nullptr, false},
    .logM = HugeLog::GuardAbove1e153,
    .inverseLog = HugeLog::GuardAbove1e153,
};

// The two matrix kinds differ only in TanhM's substitute and CothM's message at 0 in one row. The
// substitute arguments of the singular points (1e306) reach a logarithm that scales their modulus,
// so those cells keep a finite value and the call keeps every other cell.
const Rules kComplexMatrixRules{
    .sinOverflow = &kOverflowNoStop,
    .overflow = &kOverflowMessage,
    .tanZero = {kDivideByZero, 0},
    .tanhZero = {kOverflow, 0},
    .cotZero = {kDivideByZero, 0},
    .cothOrigin = &kDivideByZeroMessage,
    .cothOriginOneRow = &kDivideByZeroTwoStops,
    .sec = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .sech = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .csc = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .csch = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .atanSingular = {kDivideByZero, kDivideByZero},
    .atanhSingular = {kDivideByZero, 0},
    .asec = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .acsc = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .asech = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .acsch = {{kDivideByZero, kDivideByZero}, &kDivideByZeroMessage},
    .logM = HugeLog::Raise,
    .inverseLog = HugeLog::Scaled,
};

// Starts as a copy of kComplexMatrixRules, so a change there reaches this kind too unless it is
// overridden here. The copy runs at start-up in order of definition, so this constant must stay
// below the one it copies.
const Rules kElementMatrixRules = [] {
    Rules r = kComplexMatrixRules;
    r.tanhZero = {kDivideByZero, 0};
    r.cothOriginOneRow = &kDivideByZeroMessage;
    return r;
}();

namespace {

const std::string kIncorrectTypeStop = "Incorrect type of object.";
// The leading space is part of the text that LogBaseM shows for a refused base; Power's refusal
// above has none.
const std::string kIncorrectBase = " Incorrect type of object.";

// True when a matrix exponent has the receiver's size; otherwise shows the message.
template <class M>
bool SizesAgree(const M& m, Shape s) {
    if (m.size1 == s.rows && m.size2 == s.cols) return true;
    ShowMessage(kDimensionsMustAgree);
    return false;
}

// The exponent of every cell from an array indexed from 1 over the receiver's shape: element j
// for a one-row receiver, element (i, j) otherwise. An array of another rank, or too small, is
// refused.
template <class T, class Get>
bool FromArray(const Array<T>& a, Shape s, Get get) {
    const bool oneRow = s.rows == 1;
    // The rank must follow the receiver: a 1 by 3 receiver takes a one-dimensional array, and a
    // two-dimensional array of 1 by 3 is refused.
    if (a.Rank() != (oneRow ? 1 : 2)) return false;
    // The bounds only have to cover the receiver. An array running from 0 to 5 is accepted for a
    // receiver of one row and four columns; elements 1 to 4 are read and the others ignored.
    if (a.LBound(1) > 1 || a.UBound(1) < (oneRow ? s.cols : s.rows)) return false;
    if (!oneRow && (a.LBound(2) > 1 || a.UBound(2) < s.cols)) return false;
    // Elements are stored column by column. With 2 rows and 3 columns, element (2, 3) goes to 1 +
    // 2 * 2 = 5, the last of six places. The casts make the product 64-bit on 64-bit platforms
    // before it can overflow. A false from get ends the walk, leaving the places already written
    // as they are.
    for (int32_t j = 1; j <= s.cols; ++j)
        for (int32_t i = 1; i <= s.rows; ++i)
            if (!get(oneRow ? a(j) : a(i, j), static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * s.rows))
                return false;
    return true;
}

// The receiver's cells; a receiver without rows or columns gives a view without cells, which every
// member answers with no result.
template <class K>
ComplexView CellsOf(const K& m) {
    // The sizes are tested first, so ViewOf is not called for a receiver without rows or columns.
    if (m.size1 < 1 || m.size2 < 1) return ComplexView{};
    return ViewOf(m);
}

// A member's result as a tagged value: the empty value when there is none.
template <class R>
Variant Tagged(std::shared_ptr<R> r) {
    return r ? Variant(std::move(r)) : Variant();
}

// The pointer only selects the overload by its type and is not read. A further matrix kind needs
// its own overload before Direct, Inverse and LogBaseM can compile for it.
const Rules& RulesOf(const clsComplexMatrix*) {
    return kComplexMatrixRules;
}
const Rules& RulesOf(const clsMatrixComplex*) {
    return kElementMatrixRules;
}

}  // namespace

// Fills e with one exponent for each cell of the shape, in the receiver's cell order. Real kinds
// fill e.re alone and leave e.im untouched, so e must arrive empty; complex kinds fill both. The
// case numbers are positions in the Operand variant and must change with it. On false, e may be
// partly filled and must not be used.
bool ReadExponent(const Variant& Arr, Shape s, Exponents& e, bool silentPassOver) {
    const size_t n = s.Count();
    Operand op = ClassifyOperand(Arr, false);
    bool ok = true;
    switch (op.index()) {
        case 1: {  // complex scalar
            const clsComplex& z = *std::get<1>(op);
            e.re.assign(n, z.Real);
            e.im.assign(n, z.Image);
            return true;
        }
        case 2: {
            const clsMatrix& m = *std::get<2>(op);
            // SizesAgree has already shown its message, so this returns at once and does not reach
            // the type message at the end. The other matrix cases do the same.
            if (!SizesAgree(m, s)) return false;
            e.re = m.Cells();
            return true;
        }
        case 3: {
            const clsLong& l = *std::get<3>(op);
            if (!SizesAgree(l, s)) return false;
            // The exponents are widened to double, which holds every 32-bit integer exactly.
            e.re.assign(l.Cells().begin(), l.Cells().end());
            return true;
        }
        case 4: {
            const clsComplexMatrix& c = *std::get<4>(op);
            if (!SizesAgree(c, s)) return false;
            e.re = c.RealCells();
            e.im = c.ImageCells();
            return true;
        }
        case 5: {
            const clsMatrixComplex& mc = *std::get<5>(op);
            if (!SizesAgree(mc, s)) return false;
            e.re = mc.GetRealArrAll().Cells();
            e.im = mc.GetImageArrAll().Cells();
            return true;
        }
        case 6:
            // The vector gets its full length first, because the lambda writes by index and does
            // not append.
            e.re.assign(n, 0.0);
            ok = FromArray(std::get<6>(op), s, [&](int32_t v, size_t k) { return (e.re[k] = v), true; });
            break;
        case 7:
            e.re.assign(n, 0.0);
            ok = FromArray(std::get<7>(op), s, [&](double v, size_t k) { return (e.re[k] = v), true; });
            break;
        case 8:
            e.re.assign(n, 0.0);
            e.im.assign(n, 0.0);
            ok = FromArray(std::get<8>(op), s, [&](const ComplexRef& z, size_t k) {
                // One null element refuses the whole array, even when the elements before it were
                // already copied.
                if (!z) return false;
                e.re[k] = z->Real;
                e.im[k] = z->Image;
                return true;
            });
            break;
        case 9:
            // A single number is repeated for each cell, so Power's loop needs no separate path
            // for scalars.
            e.re.assign(n, std::get<9>(op));
            return true;
        default:
            // With silentPassOver, a non-null object or an array of an unrecognised kind is
            // refused without a message. A null object or another plain value that is not
            // recognised still gets the message below.
            if (silentPassOver && ((Arr.IsObject() && Arr.Object()) || Arr.IsArray())) return false;
            ok = false;
    }
    if (!ok) ShowMessage(kIncorrectTypeStop);
    return ok;
}

// Prepares the base once, so the loop over the cells need not take its logarithm again. A complex
// base gives the parts of its logarithm, and a numeric base gives lnBase alone. Refusal shows the
// caller's text and returns no value.
std::optional<LogBase> ReadLogBase(const Variant& base, const std::string& refusal) {
    LogBase b;
    if (base.IsObject()) {
        const auto* z = dynamic_cast<const clsComplex*>(base.Object().get());
        // A null object fails the cast and is refused here as well. So is a clsComplex whose
        // TypeOfMatrix is not the scalar tag.
        if (!z || z->TypeOfMatrix != tag::Scalar) {
            ShowMessage(refusal);
            return std::nullopt;
        }
        b.complex = true;
        // The logarithm of the base is m + t i, from its modulus and its angle, and D is the
        // squared modulus of that logarithm, the divisor of a complex quotient. The base i has
        // modulus 1 and angle 1.5708, so m = 0, t = 1.5708 and D = 2.4674.
        b.m = std::log(std::sqrt(z->Real * z->Real + z->Image * z->Image));
        b.t = Atan2(z->Image, z->Real);
        b.D = b.t * b.t + b.m * b.m;
    } else if (base.IsNumeric()) {
        b.lnBase = std::log(base.ToDouble());
    } else {
        ShowMessage(refusal);
        return std::nullopt;
    }
    return b;
}

// --- The members --------------------------------------------------------------------------------

template <class K>
template <auto F>
auto ComplexFunctions<K>::Direct() const -> Ref {
    // The cast holds only because K derives from ComplexFunctions<K>. Map takes the function as a
    // template argument and the kind's rules at run time; when it has no parts to return, the
    // result is a null pointer.
    const K& self = static_cast<const K&>(*this);
    auto parts = Map<F>(CellsOf(self), RulesOf(&self));
    return parts ? MakeResult<K>(std::move(*parts)) : nullptr;
}

// Works like Direct, but a function is given as two pieces, Arg and Finish. Functions can then
// share a piece: AtanM and AcotM differ in Arg and use the same HalfI.
template <class K>
template <auto Arg, auto Finish>
auto ComplexFunctions<K>::Inverse() const -> Ref {
    const K& self = static_cast<const K&>(*this);
    auto parts = MapInverse<Arg, Finish>(CellsOf(self), RulesOf(&self));
    return parts ? MakeResult<K>(std::move(*parts)) : nullptr;
}

// clang-format off
template <class K> auto ComplexFunctions<K>::SinM() const -> Ref { return Direct<&Sin>(); }
template <class K> auto ComplexFunctions<K>::SinhM() const -> Ref { return Direct<&Sinh>(); }
template <class K> auto ComplexFunctions<K>::CosM() const -> Ref { return Direct<&Cos>(); }
template <class K> auto ComplexFunctions<K>::CoshM() const -> Ref { return Direct<&Cosh>(); }
template <class K> auto ComplexFunctions<K>::TanM() const -> Ref { return Direct<&Tan>(); }
template <class K> auto ComplexFunctions<K>::TanhM() const -> Ref { return Direct<&Tanh>(); }
template <class K> auto ComplexFunctions<K>::CotM() const -> Ref { return Direct<&Cot>(); }
template <class K> auto ComplexFunctions<K>::CothM() const -> Ref { return Direct<&Coth>(); }
template <class K> auto ComplexFunctions<K>::SecM() const -> Ref { return Direct<&Sec>(); }
template <class K> auto ComplexFunctions<K>::SechM() const -> Ref { return Direct<&Sech>(); }
template <class K> auto ComplexFunctions<K>::CscM() const -> Ref { return Direct<&Csc>(); }
template <class K> auto ComplexFunctions<K>::CschM() const -> Ref { return Direct<&Csch>(); }
template <class K> auto ComplexFunctions<K>::ExpM() const -> Ref { return Direct<&Exp>(); }
template <class K> auto ComplexFunctions<K>::AsinhM() const -> Ref { return Inverse<&AsinhArg, &Same>(); }
template <class K> auto ComplexFunctions<K>::AtanM() const -> Ref { return Inverse<&AtanArg, &HalfI>(); }
template <class K> auto ComplexFunctions<K>::AcotM() const -> Ref { return Inverse<&AcotArg, &HalfI>(); }
template <class K> auto ComplexFunctions<K>::AcschM() const -> Ref { return Inverse<&AcschArg, &Same>(); }

// From here the members return a Variant, so Tagged turns a null result into the empty value. The
// members above hand out the null pointer itself.
template <class K> Variant ComplexFunctions<K>::AsinM() const { return Tagged(Inverse<&AsinArg, &MinusI>()); }
template <class K> Variant ComplexFunctions<K>::AcosM() const { return Tagged(Inverse<&AcosArg, &MinusI>()); }
template <class K> Variant ComplexFunctions<K>::AcoshM() const { return Tagged(Inverse<&AcoshArg, &Same>()); }
template <class K> Variant ComplexFunctions<K>::AtanhM() const { return Tagged(Inverse<&AtanhArg, &Half>()); }
template <class K> Variant ComplexFunctions<K>::AcothM() const { return Tagged(Inverse<&AcothArg, &Half>()); }
template <class K> Variant ComplexFunctions<K>::AsecM() const { return Tagged(Inverse<&AsecArg, &MinusI>()); }
template <class K> Variant ComplexFunctions<K>::AsechM() const { return Tagged(Inverse<&AsechArg, &Same>()); }
template <class K> Variant ComplexFunctions<K>::AcscM() const { return Tagged(Inverse<&AcscArg, &MinusI>()); }
template <class K> Variant ComplexFunctions<K>::LogM() const { return Tagged(Direct<&Log>()); }
template <class K> Variant ComplexFunctions<K>::Log2M() const { return Tagged(Direct<&Log2>()); }
template <class K> Variant ComplexFunctions<K>::Log10M() const { return Tagged(Direct<&Log10>()); }
template <class K> Variant ComplexFunctions<K>::SqrM() const { return Tagged(Direct<&Sqr>()); }
// clang-format on

template <class K>
Variant ComplexFunctions<K>::Power(const Variant& Arr) const {
    const K& self = static_cast<const K&>(*this);
    const ComplexView x = CellsOf(self);
    // This comes before the exponent is read, so a receiver without cells gives the empty value
    // and shows no message even for an unusable exponent. A refused exponent gives a null object
    // instead, and callers can tell the two apart.
    if (!x.HasCells()) return Variant();
    // A refused exponent gives no object, whether it was refused in words or passed over.
    Exponents e;
    if (!ReadExponent(Arr, x.shape, e, true)) return Variant(nullptr);
    const size_t n = x.shape.Count();
    // The loop below indexes both vectors up to n without a check of its own, so a shorter one
    // would be read past its end.
    if (e.re.size() != n || (e.Complex() && e.im.size() != n)) {  // a matrix whose store lost its sizes
        ShowMessage(kDimensionsMustAgree);
        return Variant(nullptr);
    }
    // Both parts are allocated whatever the exponent, so the result stays complex even when the
    // imaginary parts come out as 0.
    ResultCells<true> out(x.shape);
    double* re = out.re.Cells().data();
    double* im = out.im.Cells().data();
    ForCellsRowByRow(x.shape, [&](size_t k) {
        const PowerBase base(x.re[k], x.im[k]);
        // A real exponent is passed with the type Zero in place of an imaginary part, and e.im is
        // not read, because it holds no cells then.
        const auto [r, i] = e.Complex() ? base.To(e.re[k], e.im[k]) : base.To(e.re[k], matrix::Zero{});
        re[k] = r;
        im[k] = i;
    });
    return MakeResult<K>(std::move(out));
}

template <class K>
Variant ComplexFunctions<K>::LogBaseM(const Variant& base) const {
    const K& self = static_cast<const K&>(*this);
    const ComplexView x = CellsOf(self);
    if (!x.HasCells()) return Variant();
    // Read once for the whole matrix, and only after the cell check, so a matrix without cells
    // shows no message about its base.
    const std::optional<LogBase> b = ReadLogBase(base, kIncorrectBase);
    if (!b) return Variant(nullptr);  // a refused base gives no object
    ResultCells<true> out(x.shape);
    double* re = out.re.Cells().data();
    double* im = out.im.Cells().data();
    Call c{RulesOf(&self), x.shape.rows == 1};
    ForCellsRowByRow(x.shape, [&](size_t k) {
        const ComplexCell z{x.re[k], x.im[k]};
        // The sum of squares passes through Checked before the root is taken: a part of 1e200
        // squares to 1e400, beyond the range of a double.
        const double m = std::sqrt(Checked(Sq(z.re) + Sq(z.im)));
        // A zero cell has no finite logarithm, so Guard supplies the substitute and takes the
        // message. The test is on the computed modulus, so parts as small as 1e-200, whose squares
        // underflow to 0, count as zero too. For other cells, 8i to the base 2 gives (2.0794 +
        // 1.5708i) / 0.6931, about 3 + 2.2662i.
        const ComplexCell v = m == 0 ? c.Guard({-kDivideByZero, 0}, &kLogOfZero)
                           : LogToBase(*b, std::log(m), Atan2(z.im, z.re));
        re[k] = v.re;
        im[k] = v.im;
    });
    // Both passes share one warning object, so an overflow in the real and in the imaginary parts
    // is reported through the same one. They must run before out is moved, as re and im point into
    // its cells.
    OnceWarning overflow(kOverflowMessage);
    ReplaceNonFinite(re, x.shape.Count(), overflow);
    ReplaceNonFinite(im, x.shape.Count(), overflow);
    return MakeResult(std::move(out));
}

// The member templates are defined in this source file, so these two lines generate them for the
// rest of the program. A new kind needs its own line here.
template class ComplexFunctions<clsComplexMatrix>;
template class ComplexFunctions<clsMatrixComplex>;

}  // namespace matrix::complexfn
