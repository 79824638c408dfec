#include "voice/ClsRemoveOverPolynom.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/MsgBox.h"

namespace {

constexpr double kUpper = 0.8;
constexpr double kLower = -0.8;
constexpr double kHeadroom = 0.2;
constexpr int32_t kFitCountWrap = 32767;
constexpr double kDensityLimit = 0.15;
constexpr double kCoefficientLimit = 10;
constexpr double kOutputLimit = 0.99;
// The delay line moves forward through a buffer of this many lines before it is moved back.
constexpr size_t kLinesPerBuffer = 8;

int32_t FloorHalf(int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

void ClsRemoveOverPolynom::SetUp(int16_t LongestRun, int16_t N, double ReleaseTime, double AttackTime,
                                 int16_t Order, int32_t SampleRate, double InitialOverLevel, double LevelCap) {
    N_ = N;
    L_ = std::max<int32_t>(1, int32_t{LongestRun} + N);
    C_ = static_cast<int32_t>(std::nearbyint((L_ + 1) / 2.0));
    p_ = std::max<int32_t>(0, Order);
    release_ = ReleaseTime;
    attack_ = AttackTime;
    fs_ = SampleRate;
    d_ = 1 - 1 / (fs_ * release_);
    alpha_ = 1 / (fs_ * attack_);
    cap_ = LevelCap;
    OverLevel_ = InitialOverLevel;
    GainDivisor_ = 1.0;
    QualityFlag_ = 1;
    samplesSinceFit_ = 221;
    fitted_ = false;
    fitCount_ = 0;
    runs_.clear();
    line_.assign(kLinesPerBuffer * static_cast<size_t>(L_), 0.0);
    head_ = 0;
    fed_ = 0;
    normal_.assign(static_cast<size_t>(p_) * (p_ + 1), 0.0);
    a_.assign(static_cast<size_t>(p_), 0.0);
    solution_.assign(static_cast<size_t>(p_), 0.0);
    forward_.assign(static_cast<size_t>(L_) + 1, 0.0);
    backward_ = forwardFree_ = backwardFree_ = forward_;
    h_.clear();
    R_ = 0;
}

void ClsRemoveOverPolynom::Destruct() {
    for (auto* v : {&line_, &normal_, &a_, &solution_, &forward_, &backward_, &forwardFree_, &backwardFree_, &h_}) {
        v->clear();
        v->shrink_to_fit();
    }
    runs_.clear();
    runs_.shrink_to_fit();
    L_ = 0;
}

double ClsRemoveOverPolynom::RemoveOver_Operation(double x) {
    // 1. Shift: the line's window moves one place on in its buffer; position L takes x.
    if (head_ + L_ >= line_.size()) {
        std::copy(line_.begin() + static_cast<std::ptrdiff_t>(head_) + 1,
                  line_.begin() + static_cast<std::ptrdiff_t>(head_) + L_, line_.begin());
        head_ = 0;
    } else {
        ++head_;
    }
    ++fed_;
    X(L_) = x;
    // 2.
    if (++samplesSinceFit_ == kFitCountWrap) samplesSinceFit_ = 0;
    // 3-6. Runs move down with the line by themselves (they are kept by sample number). A run
    // starts only strictly beyond the thresholds and continues at exactly +-0.8.
    const auto startRun = [&] {
        if (x > kUpper) runs_.push_back({fed_, fed_, true, +1});
        else if (x < kLower) runs_.push_back({fed_, fed_, true, -1});
    };
    if (runs_.empty()) {
        startRun();
    } else {
        Run& last = runs_.back();
        if (last.open) {
            const bool goesOn = last.sign > 0 ? x >= kUpper : x <= kLower;
            if (!goesOn) {
                last.open = false;
                last.last = fed_ - 1;
            }
        } else {
            startRun();
        }
        const Run& first = runs_.front();
        if (FloorHalf(StartOf(first) + EndOf(first)) == C_) ProcessRuns();
    }
    // 7. Level and gain.
    OverLevel_ *= d_;
    if (OverLevel_ > cap_) OverLevel_ = cap_;
    if (OverLevel_ <= 0) {
        GainDivisor_ = (1 - d_) * GainDivisor_ + d_;
    } else {
        GainDivisor_ = (OverLevel_ + 1 + kHeadroom) * alpha_ + (1 - alpha_) * GainDivisor_;
    }
    const double y = X(1) / GainDivisor_;
    if (y > kOutputLimit) return kOutputLimit;
    if (y < -kOutputLimit) return -kOutputLimit;
    return y;
}

void ClsRemoveOverPolynom::ProcessRuns() {
    const Run& first = runs_.front();
    const int32_t R = EndOf(first) - StartOf(first) + 1;
    if (L_ - R < N_) {
        QualityFlag_ = 0;  // longer than the engine can rebuild: it passes as it came
    } else if (samplesSinceFit_ > N_ || !fitted_) {
        if (FitRunPolynomial()) {
            samplesSinceFit_ = 0;
            fitted_ = true;
            if (!RepairRun()) QualityFlag_ = 0;
        } else {
            QualityFlag_ = 0;
        }
    } else if (!RepairRun()) {
        QualityFlag_ = 0;
    }
    int64_t D = 0;
    for (const Run& r : runs_) D += EndOf(r) - StartOf(r);
    if (static_cast<double>(D) / L_ > kDensityLimit) QualityFlag_ = 0;
    runs_.erase(runs_.begin());
}

bool ClsRemoveOverPolynom::FitRunPolynomial() {
    ++fitCount_;
    const int32_t p = p_;
    if (p < 1) return false;
    std::fill(normal_.begin(), normal_.end(), 0.0);
    const auto A = [&](int32_t i, int32_t j) -> double& { return normal_[static_cast<size_t>(i - 1) * (p + 1) + (j - 1)]; };

    // Lagged products over one stretch a..b of clean positions: S(i, j) = sum x(n-i) x(n-j).
    // The first row is summed directly; every other follows from its neighbour up the diagonal,
    // S(i, j) = S(i-1, j-1) + x(a-i) x(a-j) - x(b-i+1) x(b-j+1), so a stretch costs about
    // (p + 1) sums instead of p^2.
    std::vector<double> S(static_cast<size_t>(p + 1) * (p + 1));
    const auto s = [&](int32_t i, int32_t j) -> double& { return S[static_cast<size_t>(i) * (p + 1) + j]; };
    const auto addStretch = [&](int32_t a, int32_t b) {
        if (a > b) return;
        const double* x = line_.data() + head_ - 1;  // x[n] is position n
        for (int32_t k = 0; k <= p; ++k) {
            double sum = 0;
            for (int32_t n = a; n <= b; ++n) sum += x[n] * x[n - k];
            s(0, k) = sum;
        }
        for (int32_t i = 1; i <= p; ++i) {
            for (int32_t j = i; j <= p; ++j) {
                s(i, j) = s(i - 1, j - 1) + x[a - i] * x[a - j] - x[b - i + 1] * x[b - j + 1];
            }
        }
        for (int32_t i = 1; i <= p; ++i) {
            A(i, p + 1) += s(0, i);
            for (int32_t j = i; j <= p; ++j) A(i, j) += s(i, j);
        }
    };
    // Clean positions: before the first run, and behind every run beyond p positions of it.
    addStretch(p + 1, StartOf(runs_.front()) - 1);
    for (size_t r = 0; r < runs_.size(); ++r) {
        const int32_t next = r + 1 < runs_.size() ? StartOf(runs_[r + 1]) : L_ + 1;
        addStretch(std::max(EndOf(runs_[r]) + p + 1, p + 1), next - 1);
    }
    for (int32_t i = 2; i <= p; ++i)
        for (int32_t j = 1; j < i; ++j) A(i, j) = A(j, i);

    if (!SolveLinearSystem()) return false;
    for (double c : solution_) {
        if (!(std::abs(c) <= kCoefficientLimit)) return false;  // beyond +-10, or not a number
    }
    a_ = solution_;
    return true;
}

bool ClsRemoveOverPolynom::SolveLinearSystem() {
    const int32_t n = p_;
    const auto A = [&](int32_t i, int32_t j) -> double& { return normal_[static_cast<size_t>(i - 1) * (n + 1) + (j - 1)]; };
    for (int32_t k = 1; k <= n - 1; ++k) {
        int32_t m = k;
        double largest = std::abs(A(k, k));
        for (int32_t r = k + 1; r <= n; ++r) {
            if (std::abs(A(r, k)) > largest) {
                largest = std::abs(A(r, k));
                m = r;
            }
        }
        if (largest == 0) return false;  // silently: no clean signal to fit
        const double v = A(m, k);
        if (m != k) {
            for (int32_t c = k; c <= n + 1; ++c) {
                const double upper = A(k, c);
                A(k, c) = A(m, c) / v;
                A(m, c) = upper;
            }
        } else {
            for (int32_t c = k; c <= n + 1; ++c) A(k, c) /= v;
        }
        for (int32_t i = k + 1; i <= n; ++i) {
            const double f = A(i, k);
            for (int32_t j = k + 1; j <= n + 1; ++j) A(i, j) -= f * A(k, j);
        }
    }
    if (A(n, n) == 0) {
        vb::MsgBox("Matrix is singular to working precision.", vb::vbOKOnly);
        return false;
    }
    const double last = A(n, n);
    for (int32_t c = n; c <= n + 1; ++c) A(n, c) /= last;
    for (int32_t i = n; i >= 2; --i)
        for (int32_t r = i - 1; r >= 1; --r) A(r, n + 1) -= A(i, n + 1) * A(r, i);
    for (int32_t r = 1; r <= n; ++r) solution_[static_cast<size_t>(r - 1)] = A(r, n + 1);
    return true;
}

void ClsRemoveOverPolynom::ImpRespLPC() {
    h_.assign(static_cast<size_t>(2 * R_), 0.0);
    if (h_.empty()) return;
    h_[0] = 1;
    for (int32_t n = 2; n <= 2 * R_; ++n) {
        double sum = 0;
        for (int32_t k = 1; k <= std::min(n - 1, p_); ++k) sum += a_[k - 1] * h_[n - k - 1];
        h_[n - 1] = sum;
    }
}

bool ClsRemoveOverPolynom::BoundaryOffsets(double& cf, double& cb) const {
    double S = 0;
    for (int32_t n = 0; n < R_; ++n) S += h_[n];
    const double target = sigma_ * kUpper;
    cf = (target - forwardFree_[e_ - 1]) / S;
    cb = (target - backwardFree_[s_ + 1]) / S;
    // A sum of 0 gives no offset that lands the predictions on the threshold.
    return S != 0 && std::isfinite(cf) && std::isfinite(cb);
}

void ClsRemoveOverPolynom::PredictRun(double cf, double cb) {
    // forward_ and backward_ hold positions 1..L at indices 1..L.
    const double* a = a_.data();
    for (int32_t i = 1; i <= R_; ++i) {
        double f = cf, b = cb;
        const double* fw = &forward_[s_ + i];
        const double* bw = &backward_[e_ - i];
        for (int32_t k = 1; k <= p_; ++k) {
            f += a[k - 1] * fw[-k];
            b += a[k - 1] * bw[k];
        }
        forward_[s_ + i] = f;
        backward_[e_ - i] = b;
    }
}

bool ClsRemoveOverPolynom::RepairRun() {
    const Run& run = runs_.front();
    const int32_t s1 = StartOf(run), e1 = EndOf(run);
    R_ = e1 - s1 + 1;
    s_ = s1 - 1;
    e_ = e1 + 1;
    sigma_ = run.sign;
    // Both predictions must find their p samples inside the line.
    if (s1 - p_ < 1 || e1 + p_ > L_ || a_.size() != static_cast<size_t>(p_)) return false;
    const auto copyLine = [&](std::vector<double>& work) {
        std::copy(line_.begin() + static_cast<std::ptrdiff_t>(head_),
                  line_.begin() + static_cast<std::ptrdiff_t>(head_) + L_, work.begin() + 1);
    };
    copyLine(forward_);
    copyLine(backward_);
    PredictRun(0, 0);
    forwardFree_ = forward_;
    backwardFree_ = backward_;
    ImpRespLPC();
    double cf = 0, cb = 0;
    if (!BoundaryOffsets(cf, cb)) return false;
    copyLine(forward_);
    copyLine(backward_);
    PredictRun(cf, cb);
    // Cross-fade: the run's first position takes almost only the forward prediction, its last
    // almost only the backward one. A prediction that ran away leaves the run as it was.
    std::vector<double> rebuilt(static_cast<size_t>(R_));
    for (int32_t i = 1; i <= R_; ++i) {
        const double w = (R_ + 0.5 - i) / R_;
        const double v = w * forward_[s_ + i] + (1 - w) * backward_[s_ + i];
        if (!std::isfinite(v)) return false;
        rebuilt[i - 1] = v;
    }
    for (int32_t i = 1; i <= R_; ++i) {
        const double v = rebuilt[i - 1];
        X(s_ + i) = v;
        const double o = sigma_ > 0 ? v - 1 : -(v + 1);
        if (o > OverLevel_) OverLevel_ = o;
    }
    return true;
}
