// Polynomial roots by Newton's method with deflation. Real coefficients try starts on the unit
// circle one degree apart and divide out conjugate pairs as quadratic factors; complex
// coefficients start every root at 0.1 + 0.1i. The scan of starts is bounded to one full turn;
// when no start converges the iterate with the smallest residual is taken, so the call always ends.
#include "matrix/functions/Roots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Cell.h"
#include "matrix/core/Conventions.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/core/MatrixObject.h"

namespace {

const std::string kNotVector = "The  parameter must be Vector or Complex Vector";
const std::string kPowerZero = "The  Power of Polynom equal Zero";

constexpr int kComplexSteps = 1000;
constexpr int kRealSteps = 150;
constexpr int kStartsPerTurn = 360;
constexpr double kRelativeStep = 1e-14;
constexpr double kResidual = 1e-14;
constexpr double kStepBound = 1e5;
constexpr double kEvaluationBound = 1e130;
constexpr double kZero = 1e-14;

// A complex number; the arithmetic is written out so that the quotient is formed exactly as
// v * conj(w) / |w|^2.
using Cx = matrix::ComplexCell;
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx operator*(Cx a, Cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline double Abs(Cx a) { return std::hypot(a.re, a.im); }
inline bool Finite(Cx a) { return std::isfinite(a.re) && std::isfinite(a.im); }

using Coeffs = std::vector<Cx>;

// The value of the polynomial at x by Horner's rule. When a partial sum grows past the evaluation
// bound, x is moved onto the unit circle and the evaluation starts again (once: a polynomial that
// overflows on the unit circle too is evaluated as it stands).
Cx Value(const Coeffs& c, Cx& x) {
    const size_t len = c.size();
    for (int pass = 0;; ++pass) {
        Cx a = x * c[0];
        bool restart = false;
        for (size_t k = 1; k + 1 < len; ++k) {
            a = (a + c[k]) * x;
            if (pass == 0 && (std::fabs(a.re) > kEvaluationBound || std::fabs(a.im) > kEvaluationBound)) {
                const double m = Abs(x);
                if (m > 0 && std::isfinite(m)) {
                    x = {x.re / m, x.im / m};
                    restart = true;
                    break;
                }
            }
        }
        if (!restart) return a + c[len - 1];
    }
}

// The derivative's value at x; e_k = (len - k) c_k.
Cx Slope(const Coeffs& c, Cx x) {
    const size_t len = c.size();
    auto e = [&](size_t k) {  // k 0-based
        const double f = static_cast<double>(len - 1 - k);
        return Cx{f * c[k].re, f * c[k].im};
    };
    Cx b = x * e(0);
    for (size_t k = 1; k + 2 < len; ++k) b = (b + e(k)) * x;
    return b + e(len - 2);
}

struct Run {
    Cx x;
    bool converged = false;
};

// At most `steps` Newton steps from x (len >= 3). A zero or non-finite slope ends the run
// unconverged rather than filling the iterate with NaN.
Run Newton(const Coeffs& c, Cx x, int steps) {
    for (int n = 0; n < steps; ++n) {
        const Cx s = x;
        const Cx v = Value(c, x);
        const Cx w = Slope(c, x);
        const double w2 = w.re * w.re + w.im * w.im;
        if (!(w2 > 0) || !std::isfinite(w2)) return {x, false};
        const Cx q{(v.re * w.re + v.im * w.im) / w2, (v.im * w.re - v.re * w.im) / w2};
        x = x - q;
        if (!Finite(x)) return {s, false};
        const Cx d = x - s;
        const bool smallStep = Abs(d) < kRelativeStep * Abs(x);
        const bool boundedStep = std::fabs(d.re) < kStepBound && std::fabs(d.im) < kStepBound;
        const bool smallValue = std::fabs(v.re) < kResidual && std::fabs(v.im) < kResidual;
        if (smallStep && (boundedStep || smallValue)) return {x, true};
    }
    return {x, false};
}

// The size of the polynomial's value at x, to rank iterates that did not converge.
double Residual(const Coeffs& c, Cx x) {
    Cx a = c[0];
    for (size_t k = 1; k < c.size(); ++k) a = a * x + c[k];
    const double r = Abs(a);
    return std::isnan(r) ? std::numeric_limits<double>::infinity() : r;
}

// Keeps the finite iterate of smallest residual.
struct Best {
    Cx x{};
    double residual = std::numeric_limits<double>::infinity();
    void Offer(const Coeffs& c, Cx x0) {
        if (!Finite(x0)) return;
        const double r = Residual(c, x0);
        if (r < residual) {
            residual = r;
            x = x0;
        }
    }
};

// One full turn of starts on the unit circle from 45 degrees, one degree apart.
Run ScanCircle(const Coeffs& c, Best& best) {
    const double start = std::atan(1.0);
    const double step = 8 * std::atan(1.0) / 360;
    double theta = start;
    for (int k = 0; k < kStartsPerTurn; ++k) {
        const Run r = Newton(c, {std::cos(theta), std::sin(theta)}, kRealSteps);
        if (r.converged) return r;
        best.Offer(c, r.x);
        theta += step;
    }
    return {best.x, false};
}

// The next root of the current polynomial with real coefficients.
Cx RealRoot(const Coeffs& c) {
    Best best;
    const Run scan = ScanCircle(c, best);
    if (scan.converged) return scan.x;
    // No start converged: the complex-coefficient start competes with the scan's best iterate.
    best.Offer(c, Newton(c, {0.1, 0.1}, kComplexSteps).x);
    return best.x;
}

// The next root of the current polynomial with complex coefficients: the iterate after the run
// is taken whether or not it converged, unless it broke down; then the circle is scanned too.
Cx ComplexRoot(const Coeffs& c) {
    const Run r = Newton(c, {0.1, 0.1}, kComplexSteps);
    if (r.converged) return r.x;
    Best best;
    best.Offer(c, r.x);
    const Run scan = ScanCircle(c, best);
    return scan.converged ? scan.x : best.x;
}

// Coefficients so large that the value overflows the evaluation bound even on the unit circle
// would pull every iterate back onto the circle. Dividing them all by a power of two keeps the
// roots and every Newton quotient exactly as they were.
void ScaleDown(Coeffs& c) {
    double largest = 0;
    for (const Cx& a : c) largest = std::max({largest, std::fabs(a.re), std::fabs(a.im)});
    if (!(largest > 1e100) || !std::isfinite(largest)) return;
    const int e = std::ilogb(largest);
    for (Cx& a : c) a = {std::scalbn(a.re, -e), std::scalbn(a.im, -e)};
}

std::shared_ptr<clsComplexMatrix> ZeroColumn(int32_t rows) {
    auto m = std::make_shared<clsComplexMatrix>();
    m->Initial_matrix(rows, 1);
    return m;
}

Variant Refuse(const std::string& text) {
    matrix::ShowMessage(text);
    return ZeroColumn(1);
}

void SolveComplex(Coeffs c, clsComplexMatrix& out, int32_t d) {
    for (int32_t r = 1; r <= d;) {
        if (c.size() == 2) {
            const double m2 = c[0].re * c[0].re + c[0].im * c[0].im;
            out.Real(r, 1, -(c[1].re * c[0].re + c[1].im * c[0].im) / m2);
            out.Image(r, 1, (c[1].re * c[0].im - c[1].im * c[0].re) / m2);
            return;
        }
        const Cx x = ComplexRoot(c);
        Coeffs q(c.size() - 1);
        q[0] = c[0];
        for (size_t k = 1; k < q.size(); ++k) q[k] = x * q[k - 1] + c[k];
        c = std::move(q);
        if (std::fabs(x.re) > kZero) out.Real(r, 1, x.re);
        if (std::fabs(x.im) > kZero) out.Image(r, 1, x.im);
        ++r;
    }
}

void SolveReal(Coeffs c, clsComplexMatrix& out, int32_t d) {
    for (int32_t r = 1; r <= d;) {
        const size_t len = c.size();
        if (len == 2) {
            out.Real(r, 1, -c[1].re / c[0].re);
            return;
        }
        const Cx x = RealRoot(c);
        if (std::fabs(x.im) >= kZero && r + 1 <= d) {
            const double re = std::fabs(x.re) > kZero ? x.re : 0.0;
            out.Real(r, 1, re);
            out.Image(r, 1, x.im);
            out.Real(r + 1, 1, re);
            out.Image(r + 1, 1, -x.im);
            const double t = 2 * x.re, u = x.im * x.im + x.re * x.re;
            Coeffs q(len - 2);
            q[0] = c[0];
            if (q.size() >= 2) q[1] = {t * q[0].re + c[1].re, 0};
            for (size_t k = 2; k < q.size(); ++k) q[k] = {c[k].re - u * q[k - 2].re + t * q[k - 1].re, 0};
            c = std::move(q);
            r += 2;
        } else {
            out.Real(r, 1, x.re);
            Coeffs q(len - 1);
            q[0] = c[0];
            for (size_t k = 1; k < q.size(); ++k) q[k] = {x.re * q[k - 1].re + c[k].re, 0};
            c = std::move(q);
            ++r;
        }
    }
}

// The coefficient in cell (i, j) of p; a cell of a complex-element matrix is a complex scalar of
// its own.
Cx CoefficientAt(const ObjRef& p, int32_t i, int32_t j, bool real) {
    const Variant cell = late::Real(p, i, j);
    if (cell.IsObject()) return {late::Real(cell.Object()).ToDouble(), late::Image(cell.Object()).ToDouble()};
    return {cell.ToDouble(), real ? 0.0 : late::Image(p, i, j).ToDouble()};
}

}  // namespace

Variant Roots(const Variant& p) {
    if (!p.IsObject() || !p.Object()) return Refuse(kNotVector);
    const ObjRef& o = p.Object();
    const std::string& kind = o->TypeOfMatrix;
    const bool real = kind == tag::Real || kind == tag::Long;
    if (!real && kind != tag::Complex && kind != tag::MatrixComplex) return Refuse(kNotVector);

    const int32_t rows = late::size1(o), cols = late::size2(o);
    if (rows > 1 && cols > 1) return Refuse(kNotVector);
    const bool isRow = rows <= 1;
    const int32_t n = isRow ? cols : rows;
    Coeffs all(static_cast<size_t>(n > 0 ? n : 0));
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t i = isRow ? 1 : k, j = isRow ? k : 1;
        all[static_cast<size_t>(k - 1)] = CoefficientAt(o, i, j, real);
    }
    auto zero = [&](const Cx& a) { return a.re == 0 && (real || a.im == 0); };

    size_t lead = 0;
    while (lead < all.size() && zero(all[lead])) ++lead;
    if (lead == all.size()) return Refuse(kPowerZero);
    size_t trail = 0;
    while (zero(all[all.size() - 1 - trail])) ++trail;
    Coeffs c(all.begin() + static_cast<std::ptrdiff_t>(lead), all.end() - static_cast<std::ptrdiff_t>(trail));
    ScaleDown(c);
    const int32_t T = static_cast<int32_t>(trail);
    if (c.size() == 1) {
        if (T > 0) return ZeroColumn(T);
        return Refuse(kPowerZero);
    }
    const int32_t d = static_cast<int32_t>(c.size()) - 1;
    auto out = ZeroColumn(d + T);
    if (real)
        SolveReal(c, *out, d);
    else
        SolveComplex(c, *out, d);
    return out;
}
