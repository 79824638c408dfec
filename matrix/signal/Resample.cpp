// Resampling of a sound vector, or of every column of a matrix, by a factor: by linear
// interpolation with the output spanning the same stretch (Compression_Expansion) or holding about
// factor times as many samples (Compression_ExpansionPrec), and by picking source samples
// (Compression_Expansion_Matrix). A factor that cannot be used gives the failure marker.
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/signal/Signal.h"
#include "matrix/signal/SignalKernels.h"
#include "platform/runtime/VbError.h"

namespace {

const std::string kZero = "Koef for Compression-Expansion equal zero";
const std::string kSmall = "Koef for Compression-Expansion it is  very Small";
const std::string kMatrixZero = "Koef for Compression-Expansion_Matrix equal zero";
const std::string kMatrixSmall = "Koef for Compression-Expansion_Matrix it is  very Small";

std::shared_ptr<clsMatrix> Marker(const std::string& text) {
    matrix::ShowMessage(text);
    return matrix::FailureMarker();
}

// An output length as a 32-bit count; beyond the range raises run-time error 6.
int32_t Count(double n) {
    if (!(n < 2147483648.0)) vb::Raise(vb::Overflow);
    return n < -2147483648.0 ? INT32_MIN : static_cast<int32_t>(n);
}

// How a receiver is resampled: `columns` columns of N samples each, giving `outRows` x `outCols`
// with `Nout` samples per column.
struct Plan {
    int32_t N = 0;
    int32_t columns = 1;
    bool oneRow = false;  // the output is one row
};

std::shared_ptr<clsMatrix> Build(const Plan& plan, int32_t Nout, std::vector<double> cells) {
    Array<double> a =
        plan.oneRow ? Array<double>::Vector(1, Nout) : Array<double>::Matrix(1, Nout, 1, plan.columns);
    a.Cells() = std::move(cells);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}

// Shape rule of the interpolating members: one row, then one column, then every column.
Plan InterpolationPlan(const clsMatrix& m) {
    if (m.size1 == 1) return {m.size2, 1, true};
    if (m.size2 == 1) return {m.size1, 1, false};
    return {m.size1, m.size2, false};
}

std::shared_ptr<clsMatrix> Interpolate(const clsMatrix& m, const Plan& plan, double a, int32_t Nout) {
    if (Nout < 1 || plan.N < 1) return Marker(kSmall);
    std::vector<double> y(static_cast<size_t>(Nout) * static_cast<size_t>(plan.columns));
    const double step = 1 / a;
    for (int32_t c = 0; c < plan.columns; ++c)
        matrix::signal::ResampleLinear(m.Cells().data() + static_cast<size_t>(c) * plan.N, plan.N, step,
                                       y.data() + static_cast<size_t>(c) * Nout, Nout);
    return Build(plan, Nout, std::move(y));
}

}  // namespace

namespace matrix::signal {

void ResampleLinear(const double* x, int32_t N, double step, double* y, int32_t Nout) {
    y[0] = x[0];
    for (int32_t i = 2; i <= Nout; ++i) {
        const double t = double(i - 1) * step + 1;
        const double kf = std::floor(t);
        // The source position never lies past sample N + 1 except by rounding; stay within x.
        const int32_t k = kf < double(N) ? static_cast<int32_t>(kf) : N;
        if (k + 1 > N) {
            y[i - 1] = x[k - 1];
        } else {
            y[i - 1] = (x[k] - x[k - 1]) * (t - kf) + x[k - 1];
        }
    }
}

std::shared_ptr<clsMatrix> Compression_Expansion(const clsMatrix& m, double koef) {
    if (koef == 0) return Marker(kZero);
    const Plan plan = InterpolationPlan(m);
    const double a = std::fabs(koef);
    const int32_t Nout = Count(std::floor(a * double(plan.N - 1) + 1));
    return Interpolate(m, plan, a, Nout);
}

std::shared_ptr<clsMatrix> Compression_ExpansionPrec(const clsMatrix& m, double koef) {
    if (koef == 0) return Marker(kZero);
    const Plan plan = InterpolationPlan(m);
    const double a = std::fabs(koef);
    const bool vector = m.size1 == 1 || m.size2 == 1;
    const int32_t Nout =
        Count(vector ? matrix::RoundHalfEven(double(plan.N) * a) : std::floor(a * double(plan.N - 1) + 1));
    return Interpolate(m, plan, a, Nout);
}

std::shared_ptr<clsMatrix> Compression_Expansion_Matrix(const clsMatrix& m, double koef) {
    if (koef == 0) return Marker(kMatrixZero);
    // Shape rule: one column (1 x 1 included), then more than one row, then one row.
    Plan plan;
    if (m.size2 == 1)
        plan = {m.size1, 1, false};
    else if (m.size1 > 1)
        plan = {m.size1, m.size2, false};
    else
        plan = {m.size2, 1, true};
    const int32_t Nout = Count(std::floor(double(plan.N) * koef));
    if (Nout < 1 || plan.N < 1) return Marker(kMatrixSmall);

    // Source index of each output sample, the same in every column. Through rounding of the
    // reciprocal i * step can land just above N where the exact value is N: the index stays at N.
    const double step = 1 / std::fabs(koef);
    std::vector<int32_t> source(static_cast<size_t>(Nout));
    for (int32_t i = 1; i <= Nout; ++i) {
        const double t = double(i) * step;
        const double s = koef < 1 ? std::floor(t) : std::ceil(t);
        source[static_cast<size_t>(i - 1)] =
            s < double(plan.N) ? (s < 1 ? 1 : static_cast<int32_t>(s)) : plan.N;
    }
    std::vector<double> y(static_cast<size_t>(Nout) * static_cast<size_t>(plan.columns));
    const std::vector<double>& x = m.Cells();
    for (int32_t c = 0; c < plan.columns; ++c) {
        const double* col = x.data() + static_cast<size_t>(c) * plan.N;
        double* out = y.data() + static_cast<size_t>(c) * Nout;
        for (int32_t i = 0; i < Nout; ++i) out[i] = col[source[static_cast<size_t>(i)] - 1];
    }
    return Build(plan, Nout, std::move(y));
}

}  // namespace matrix::signal
