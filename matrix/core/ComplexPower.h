// The power of one base to one exponent, as every kind forms it: through the logarithm of the base
// (l, theta) = (ln |z|, arg z), z^(c + di) = e^x (cos y + i sin y) with x = c l - d theta and
// y = d l + c theta. A real exponent is the case d = Zero (its terms vanish, so x = c l and
// y = c theta exactly). A zero base has no logarithm: 0 to an exponent of positive real part is 0,
// to the exponent 0 is 1, and any other exponent raises run-time error 5 as the logarithm of zero
// does. A square or power beyond the floating-point range raises run-time error 6.
#pragma once

#include <cmath>
#include <type_traits>

#include "matrix/core/Cell.h"
#include "matrix/core/OperandTests.h"
#include "matrix/core/OperatorFrame.h"
#include "platform/runtime/VbError.h"

namespace matrix {

// The logarithm of a base p + qi: ln of the square root of p p + q q (the sum of squares first),
// and its argument Atan2(q, p). A nonzero base whose squares underflow takes its modulus without
// squaring; the zero base raises run-time error 5.
struct LogOfBase {
    double l = 0;
    double theta = 0;
};
inline LogOfBase LogOf(double p, double q) {
    const double m2 = p * p + q * q;
    if (!std::isfinite(m2)) vb::Raise(vb::Overflow);
    if (m2 == 0) {
        if (p == 0 && q == 0) vb::Raise(vb::InvalidProcedureCall);
        return {std::log(std::hypot(p, q)), Atan2(q, p)};
    }
    return {std::log(std::sqrt(m2)), Atan2(q, p)};
}

// True when the base p + qi is 0.
inline bool IsZeroBase(double p, double q) {
    return p == 0 && q == 0;
}

// 0 to the exponent c + di.
template <class D>
ComplexCell PowerOfZero(double c, D d) {
    if (c > 0) return {0.0, 0.0};
    if constexpr (std::is_same_v<D, double>) {
        if (c == 0 && d == 0) return {1.0, 0.0};
    } else {
        if (c == 0) return {1.0, 0.0};
    }
    vb::Raise(vb::InvalidProcedureCall);
}

// The base of logarithm b to the exponent c + di (d of type Zero for a real exponent).
template <class D>
ComplexCell PowerOf(const LogOfBase& b, double c, D d) {
    const double x = c * b.l - d * b.theta;
    const double y = d * b.l + c * b.theta;
    const double e = std::exp(x);
    const double re = e * std::cos(y), im = e * std::sin(y);
    if (!std::isfinite(re) || !std::isfinite(im)) vb::Raise(vb::Overflow);
    return {re, im};
}

// A base p + qi, its logarithm taken once, raised to any number of exponents (zero bases
// included).
class PowerBase {
  public:
    PowerBase(double p, double q) : zero_(IsZeroBase(p, q)) {
        if (!zero_) log_ = LogOf(p, q);
    }
    template <class D>
    ComplexCell To(double c, D d) const {
        return zero_ ? PowerOfZero(c, d) : PowerOf(log_, c, d);
    }

  private:
    bool zero_;
    LogOfBase log_;
};

}  // namespace matrix
