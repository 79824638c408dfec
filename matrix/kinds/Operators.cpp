// The operator template of Operators.h, instantiated for every kind that has operators.
#include "matrix/core/Operators.h"

#include <type_traits>
#include <variant>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/kinds/Operand.h"
#include "matrix/core/OperatorFrame.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

namespace matrix {

// The family's number is the index into the table, so the texts must stand in the order of the
// Family enumerators; a new family without a text would read past the end. The table is static
// because the function returns a reference into it.
const std::string& SizeMessage(Family f) {
    static const std::string texts[] = {
        "Error using ==> Mtimes(*) Inner matrix dimensions must agree.",
        "Error using ==> Times(*) Inner matrix dimensions must agree.",
        "Error using ==> Plus(*) Inner matrix dimensions must agree.",
        "Error using ==> Minus(*) Inner matrix dimensions must agree.",
        "Error using ==> Rdivide(*) Inner matrix dimensions must agree.",
    };
    return texts[static_cast<int>(f)];
}

void FinishCells(Array<double>& re, Array<double>& im, OnOverflow rule) {
    // One warning object serves both passes, so the real and imaginary cells of one result share
    // its state instead of each starting a warning of their own.
    OnceWarning overflow(kOverflowMessage);
    FinishNonFinite(re.Cells().data(), re.size(), rule, overflow);
    FinishNonFinite(im.Cells().data(), im.size(), rule, overflow);
}

namespace {

// --- Operands of the converting workers ---------------------------------------------------------

template <class A>
constexpr Suffix SuffixOf() {
    // Turns the C++ type of an operand into its suffix at compile time. The last branch takes
    // every type not named above as an array of complex scalars, so a new operand type needs its
    // own branch before it.
    if constexpr (std::is_same_v<A, clsComplexMatrix>)
        return Suffix::C;
    else if constexpr (std::is_same_v<A, clsMatrix>)
        return Suffix::R;
    else if constexpr (std::is_same_v<A, clsLong>)
        return Suffix::L;
    else if constexpr (std::is_same_v<A, double>)
        return Suffix::Num;
    else if constexpr (std::is_same_v<A, clsComplex>)
        return Suffix::ComplexNum;
    else if constexpr (std::is_same_v<A, clsMatrixComplex>)
        return Suffix::MC;
    else if constexpr (std::is_same_v<A, Array<double>>)
        return Suffix::RArray;
    else if constexpr (std::is_same_v<A, Array<int32_t>>)
        return Suffix::LArray;
    else
        return Suffix::CArray;
}

// These four operand types have no arithmetic of their own: Run first turns them into a complex,
// real or integer matrix.
template <class A>
constexpr bool IsConverted = SuffixOf<A>() == Suffix::MC || SuffixOf<A>() == Suffix::RArray
                             || SuffixOf<A>() == Suffix::LArray || SuffixOf<A>() == Suffix::CArray;

// The matrix a converting worker hands on (released when the worker returns).
std::shared_ptr<clsComplexMatrix> Converted(const clsMatrixComplex& a) {
    // The complex-element matrix is copied into a plain complex one; the operand itself is const
    // and stays as it was.
    return std::make_shared<clsComplexMatrix>()->CopyObject_mc(a);
}
template <class T>
auto Converted(const Array<T>& a) {
    // The overload of MatrixOf picks the class: doubles give a clsMatrix, 32-bit integers a
    // clsLong and complex scalars a clsComplexMatrix. Each of these is an operand type that Run
    // handles directly.
    return MatrixOf(a);
}

// A complex matrix as the result class T of a worker (a complex-element matrix of new cells).
template <class T, class R>
std::shared_ptr<T> As(std::shared_ptr<R> r) {
    // When the types agree the pointer passes through unchanged. The one conversion allowed is
    // from complex to complex-element matrix, and the assertion stops the build for any other
    // pair.
    if constexpr (std::is_same_v<T, R>) {
        return r;
    } else {
        static_assert(std::is_same_v<T, clsMatrixComplex> && std::is_same_v<R, clsComplexMatrix>);
        // A refused operation arrives as null and has to stay null; dereferencing it below would
        // be undefined.
        if (!r) return nullptr;
        return std::make_shared<clsMatrixComplex>()->CopyObject_C(*r);
    }
}

// The imaginary part of a complex receiver's quotient by a real zero divisor of suffix s.
template <class Kind>
constexpr double ZeroDivisorImage(Suffix s) {
    // A kind that defines no such function in its traits gets 0.
    if constexpr (requires { Kind::ZeroDivisorImage(s); })
        return Kind::ZeroDivisorImage(s);
    else
        return 0.0;
}

}  // namespace

// Every worker starts here. The suffix is fixed from the type the caller passed, before any
// conversion can change that type.
template <class K>
template <Family F, class A>
auto Operators<K>::Work(const A& a) const {
    return Run<F>(a, SuffixOf<A>());
}

// Operands that need no conversion go straight through Apply, FinishCells and MakeResult. The
// others are converted, and Run calls itself once with the matrix; since that matrix is of a type
// that needs no conversion, the recursion ends there. For an Array<double> the inner call sees a
// clsMatrix, but the parameter as still says RArray, and the outer call turns the result into the
// class T that belongs to the original operand.
template <class K>
template <Family F, class A>
auto Operators<K>::Run(const A& a, Suffix as) const {
    using Kind = KindTraits<K>;
    using T = typename Kind::template Result<F, SuffixOf<A>()>;
    if constexpr (IsConverted<A>) {
        // The converted matrix is a temporary that lives until the end of this statement, which
        // covers the whole inner call. Binding a reference to *Converted(a) in a statement of its
        // own would leave it dangling.
        auto r = Run<F>(*Converted(a), as);
        // For kinds with this trait a refused matrix product gives a new, unfilled object instead
        // of null. It applies to converted operands alone; a direct operand gives null in the
        // branch below.
        if constexpr (F == Family::Mtimes && Kind::kUnfilledAfterProductRefusal) {
            if (!r) return std::make_shared<T>();
        }
        return As<T>(std::move(r));
    } else {
        // The cast reaches the receiver as its own class K, which has to derive from Operators<K>,
        // so that ViewOf sees the receiver's real type. The suffix in as, not the type of a,
        // selects the image for a zero divisor, so an array operand keeps its own rule after the
        // conversion.
        auto cells = Apply<F>(ViewOf(static_cast<const K&>(*this)), ViewOf(a), ZeroDivisorImage<Kind>(as));
        // No cells means that the operation was refused, and the worker gives null.
        if (!cells) return std::shared_ptr<T>();
        // The cells are finished before they are moved into the result; after the move these
        // arrays no longer hold them.
        FinishCells(cells->re, cells->im, Kind::kOverflow);
        return MakeResult<T>(std::move(*cells));
    }
}

// ClassifyOperand settles the kind once, and std::visit then picks the worker at compile time for
// each alternative. A refused operand gives the empty Variant, while a worker that refuses gives a
// Variant built from its null pointer, so the caller can tell the two cases apart.
template <class K>
template <Family F>
Variant Operators<K>::Dispatch(const Variant& Obj) const {
    const Operand operand = ClassifyOperand(Obj);
    return std::visit(
        [&](const auto& o) -> Variant {
            using O = std::decay_t<decltype(o)>;
            // The alternatives that can be dereferenced are the shared pointers, whose object goes
            // to Work; arrays and the number are passed as they are. The empty alternative must be
            // sorted out first, because no worker exists for it.
            if constexpr (std::is_same_v<O, std::monostate>)
                return Variant();
            else if constexpr (requires { *o; })
                return Variant(Work<F>(*o));
            else
                return Variant(Work<F>(o));
        },
        operand);
}

// The 45 workers and 5 dispatchers, one line each, from one pattern per family.
#define MATRIX_OPERATOR_FAMILY(Stem, Dispatcher)                                                           \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##C(const clsComplexMatrix& a) const->Result<Family::Stem, Suffix::C> {         \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##R(const clsMatrix& a) const->Result<Family::Stem, Suffix::R> {                \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##L(const clsLong& a) const->Result<Family::Stem, Suffix::L> {                  \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##Num(double a) const->Result<Family::Stem, Suffix::Num> {                      \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##ComplexNum(const clsComplex& a)                                               \
        const->Result<Family::Stem, Suffix::ComplexNum> {                                                  \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##MC(const clsMatrixComplex& a) const->Result<Family::Stem, Suffix::MC> {       \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##RArray(const Array<double>& a) const->Result<Family::Stem, Suffix::RArray> {  \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##LArray(const Array<int32_t>& a) const->Result<Family::Stem, Suffix::LArray> { \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    auto Operators<K>::Stem##CArray(const Array<ComplexRef>& a)                                            \
        const->Result<Family::Stem, Suffix::CArray> {                                                      \
        return Work<Family::Stem>(a);                                                                      \
    }                                                                                                      \
    template <class K>                                                                                     \
    Variant Operators<K>::Dispatcher(const Variant& Obj) const {                                           \
        return Dispatch<Family::Stem>(Obj);                                                                \
    }

// The first name is both the prefix of the workers and the Family enumerator, the second is the
// public dispatcher. They are separate arguments because the product spells them differently:
// Mtimes for the workers, MTimes for the dispatcher.
MATRIX_OPERATOR_FAMILY(Mtimes, MTimes)
MATRIX_OPERATOR_FAMILY(Times, Times)
MATRIX_OPERATOR_FAMILY(Plus, Plus)
MATRIX_OPERATOR_FAMILY(Minus, Minus)
MATRIX_OPERATOR_FAMILY(Rdivide, Rdivide)
#undef MATRIX_OPERATOR_FAMILY

template class Operators<clsMatrix>;
// The member bodies are defined in this source file and not in a header, so each kind must be
// instantiated here for other sources to link against its operators. A further kind needs its own
// line, and its KindTraits must provide what Run uses: Result and kOverflow, and
// kUnfilledAfterProductRefusal for products.
template class Operators<clsComplexMatrix>;
template class Operators<clsMatrixComplex>;
template class Operators<clsLong>;
template class Operators<clsComplex>;

}  // namespace matrix
