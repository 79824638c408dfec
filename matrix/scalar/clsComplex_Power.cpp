// The complex scalar's power with an exponent of any kind and its logarithm to a base that is a
// number or a complex scalar. One exponent gives a new complex scalar by the one formula of
// ComplexPower.h; a matrix or array exponent gives a new complex matrix of its shape (an array
// rebased to 1), one power per cell, visited row by row.
#include <cmath>
#include <tuple>
#include <type_traits>
#include <variant>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/ComplexPower.h"
#include "matrix/core/ElementWiseComplex.h"
#include "matrix/kinds/Operand.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"

namespace {

const std::string kParameter = "Parametr must be number or cls";
const std::string kIncorrectBase = " Incorrect type of object.";

// The base raised to every cell of an exponent seen through its operator view, as a new complex
// matrix of the exponent's shape (null for an exponent without cells).
template <class View>
std::shared_ptr<clsComplexMatrix> PowerOfCells(const matrix::PowerBase& base, const View& e) {
    if (!e.HasCells()) return nullptr;
    matrix::ResultCells<true> r(e.shape);
    double* re = r.re.Cells().data();
    double* im = r.im.Cells().data();
    matrix::ForCellsRowByRow(e.shape, [&](size_t k) {
        const matrix::ComplexCell z = base.To(e.Re(k), e.ImPart(k));
        re[k] = z.re;
        im[k] = z.im;
    });
    return matrix::MakeResult(std::move(r));
}

// The receiver's logarithm (ln |z|, arg z); the zero receiver raises run-time error 5.
matrix::LogOfBase LogOfReceiver(const clsComplex& z) {
    return matrix::LogOf(z.Real, z.Image);
}

// n / d as the runtime divides: a zero divisor raises error 11, or error 6 when n is 0 as well.
double Quotient(double n, double d) {
    if (d == 0) vb::Raise(n == 0 ? vb::Overflow : vb::DivisionByZero);
    return n / d;
}

}  // namespace

Variant clsComplex::Power(const Variant& a) const {
    const matrix::Operand exponent = matrix::ClassifyOperand(a, false);
    if (std::holds_alternative<std::monostate>(exponent)) {
        // An object of another kind or an array of other values: nothing, silently.
        if (a.IsObject() || a.IsArray()) return Variant();
        matrix::ShowMessage(kParameter);
        return Variant(MakeComplex(0.0, 0.0));
    }
    const matrix::PowerBase base(Real, Image);
    return std::visit(
        [&](const auto& o) -> Variant {
            using O = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<O, std::monostate>) {
                return Variant();
            } else if constexpr (std::is_same_v<O, double>) {
                const auto [re, im] = base.To(o, matrix::Zero{});
                return Variant(MakeComplex(re, im));
            } else if constexpr (std::is_same_v<O, ComplexRef>) {
                const auto [re, im] = base.To(o->Real, o->Image);
                return Variant(MakeComplex(re, im));
            } else if constexpr (requires { *o; }) {
                return Variant(PowerOfCells(base, matrix::ViewOf(*o)));
            } else {
                const auto m = matrix::MatrixOf(o);  // an array exponent as the matrix it fills
                return Variant(PowerOfCells(base, matrix::ViewOf(*m)));
            }
        },
        exponent);
}

Variant clsComplex::LogBaseM(const Variant& base) const {
    if (base.IsObject()) {
        const auto* b = dynamic_cast<const clsComplex*>(base.Object().get());
        if (!b || b->TypeOfMatrix != tag::Scalar) {
            matrix::ShowMessage(kIncorrectBase);
            return Variant(nullptr);
        }
        // log z / log b = (lz + i tz) / (lb + i tb), by the squared modulus D of log b.
        const matrix::LogOfBase z = LogOfReceiver(*this);
        const matrix::LogOfBase w = matrix::LogOf(b->Real, b->Image);
        const double D = w.theta * w.theta + w.l * w.l;
        const double im = Quotient(z.theta * w.l - w.theta * z.l, D);
        const double re = Quotient(w.theta * z.theta + w.l * z.l, D);
        auto r = std::make_shared<clsComplex>();
        r->SetComplex(re, im);
        return Variant(r);
    }
    if (!base.IsNumber()) {
        matrix::ShowMessage(kIncorrectBase);
        return Variant(nullptr);
    }
    const matrix::LogOfBase z = LogOfReceiver(*this);
    const double x = base.ToDouble();
    if (!(x > 0)) vb::Raise(vb::InvalidProcedureCall);
    const double lambda = std::log(x);
    const double im = Quotient(z.theta, lambda);
    const double re = Quotient(z.l, lambda);
    auto r = std::make_shared<clsComplex>();
    r->SetComplex(re, im);
    return Variant(r);
}
