/*
 * Finds the concrete class of an object at run time and calls the member of the same name on it.
 * Apart from size1 and size2, which read fields of MatrixBase, each function hands a generic
 * lambda to Visit, which tries the known classes in turn and calls the lambda with the one that
 * matches. Inside the lambda a compile-time test decides per class whether the member is called or
 * the error is raised. Nothing is kept between calls, and a further kind takes part once Visit has
 * a line for it.
 */
#include "matrix/kinds/LateBound.h"

#include <type_traits>

#include "matrix/core/Conventions.h"

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"

namespace late {
namespace {

// Calls f with the object as its own kind.
template <class F>
decltype(auto) Visit(const ObjRef& o, F&& f) {
    // Without this test a null reference would fail every cast below and raise 438 instead of 91.
    if (!o) vb::Raise(vb::ObjectVariableNotSet);
    MatrixObject* p = o.get();
    // The returns must all have one type, because the result type is deduced; this is why the
    // lambdas passed in spell out Variant or ObjRef.
    if (auto* k = dynamic_cast<clsMatrix*>(p)) return f(*k);
    if (auto* k = dynamic_cast<clsComplexMatrix*>(p)) return f(*k);
    if (auto* k = dynamic_cast<clsLong*>(p)) return f(*k);
    if (auto* k = dynamic_cast<clsMatrixComplex*>(p)) return f(*k);
    if (auto* k = dynamic_cast<clsString*>(p)) return f(*k);
    if (auto* k = dynamic_cast<clsVariant*>(p)) return f(*k);
    if (auto* k = dynamic_cast<clsComplex*>(p)) return f(*k);
    vb::Raise(vb::ObjectDoesNotSupport);
}

// The complex scalar holds Real and Image as fields, where a matrix kind has functions of (i, j),
// so the two need different syntax.
template <class K>
constexpr bool IsScalar = std::is_same_v<K, clsComplex>;

// Being noreturn, it can end a branch of a lambda that has to return a value.
[[noreturn]] void Unsupported() { vb::Raise(vb::ObjectDoesNotSupport); }

}  // namespace

int32_t size1(const ObjRef& o) {
    // A cast of a null pointer simply gives null, so it may precede the null test; the two tests
    // then tell error 91 from error 438.
    auto* m = dynamic_cast<MatrixBase*>(o.get());
    if (!o) vb::Raise(vb::ObjectVariableNotSet);
    if (!m) Unsupported();
    return m->size1;
}

int32_t size2(const ObjRef& o) {
    auto* m = dynamic_cast<MatrixBase*>(o.get());
    if (!o) vb::Raise(vb::ObjectVariableNotSet);
    if (!m) Unsupported();
    return m->size2;
}

Variant Real(const ObjRef& o, int32_t i, int32_t j) {
    return Visit(o, [&](auto& k) -> Variant {
        // For the complex scalar i and j are ignored. The choice is made at compile time, since
        // neither form would compile for the other sort of class.
        if constexpr (IsScalar<std::decay_t<decltype(k)>>) return k.Real;
        else return Variant(k.Real(i, j));
    });
}

Variant Image(const ObjRef& o, int32_t i, int32_t j) {
    return Visit(o, [&](auto& k) -> Variant {
        using K = std::decay_t<decltype(k)>;
        // Only these two classes have an imaginary part to read here; a clsMatrixComplex raises
        // 438 like the real kinds.
        if constexpr (IsScalar<K>) return k.Image;
        else if constexpr (std::is_same_v<K, clsComplexMatrix>) return k.Image(i, j);
        else Unsupported();
    });
}

Variant GetRealAll(const ObjRef& o) {
    return Visit(o, [](auto& k) -> Variant {
        // The requires test asks whether the class has a member that can be called this way.
        // Renaming the member or changing its parameters in one class therefore still compiles,
        // but turns the call into error 438 for that class. The functions below work the same way.
        if constexpr (requires { k.GetRealAll(); }) return Variant(k.GetRealAll());
        else Unsupported();
    });
}

Variant GetImageAll(const ObjRef& o) {
    return Visit(o, [](auto& k) -> Variant {
        if constexpr (requires { k.GetImageAll(); }) return Variant(k.GetImageAll());
        else Unsupported();
    });
}

Variant GetRealArrAll(const ObjRef& o) {
    return Visit(o, [](auto& k) -> Variant {
        if constexpr (requires { k.GetRealArrAll(); }) return Variant(k.GetRealArrAll());
        else Unsupported();
    });
}

Variant GetImageArrAll(const ObjRef& o) {
    return Visit(o, [](auto& k) -> Variant {
        if constexpr (requires { k.GetImageArrAll(); }) return Variant(k.GetImageArrAll());
        else Unsupported();
    });
}

Variant GetRealArr(const ObjRef& o) {
    return Visit(o, [](auto& k) -> Variant {
        if constexpr (requires { k.GetRealArr(); }) return Variant(k.GetRealArr());
        else Unsupported();
    });
}

Variant GetArr(const ObjRef& o, const Variant& i, const Variant& j) {
    return Visit(o, [&](auto& k) -> Variant {
        // The indices go on as Variants, so a class qualifies only if its GetArr accepts them in
        // that form.
        if constexpr (requires { k.GetArr(i, j); }) return Variant(k.GetArr(i, j));
        else Unsupported();
    });
}

ObjRef Transpose(const ObjRef& o) {
    return Visit(o, [](auto& k) -> ObjRef {
        if constexpr (requires { k.Transpose(); }) return k.Transpose();
        else Unsupported();
    });
}

Variant AbsM(const ObjRef& o) {
    return Visit(o, [](auto& k) -> Variant {
        if constexpr (requires { k.AbsM(); }) return Variant(k.AbsM());
        else Unsupported();
    });
}

Variant Times(const ObjRef& o, const Variant& operand) {
    return Visit(o, [&](auto& k) -> Variant {
        if constexpr (requires { k.Times(operand); }) return Variant(k.Times(operand));
        else Unsupported();
    });
}

Variant ifftm(const ObjRef& o, const Variant& n_fft) {
    return Visit(o, [&](auto& k) -> Variant {
        // A class that takes a Variant gets n_fft unchanged and does its own conversion. The
        // 32-bit form is tried second, so that the count is converted here only for classes that
        // need it.
        if constexpr (requires { k.ifftm(n_fft); }) return Variant(k.ifftm(n_fft));
        else if constexpr (requires { k.ifftm(int32_t{}); }) return Variant(k.ifftm(matrix::ToLongHalfEven(n_fft.ToDouble())));
        else Unsupported();
    });
}

ObjRef CopyObject(const ObjRef& o) {
    return Visit(o, [](auto& k) -> ObjRef {
        using K = std::decay_t<decltype(k)>;
        // The scalar comes first because its tag is the empty one too; the test for an unfilled
        // matrix below would otherwise swap it for a new scalar and lose its value.
        if constexpr (IsScalar<K>) {
            return k.CopyObject();
        } else if constexpr (requires { k.CopyObject(); }) {
            if (k.TypeOfMatrix.empty()) return std::make_shared<K>();
            return k.CopyObject();
        } else {
            Unsupported();
        }
    });
}

ObjRef CopyObjectVariant(const ObjRef& o) {
    return Visit(o, [](auto& k) -> ObjRef {
        if constexpr (requires { k.CopyObjectVariant(); }) return k.CopyObjectVariant();
        else Unsupported();
    });
}

}  // namespace late
