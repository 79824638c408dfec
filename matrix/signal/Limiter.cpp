// Peak limiter of the real matrix: lowers the neighbourhood of the loudest sample with a
// raised-cosine dip and repeats until no sample exceeds 1 in magnitude. A long sound may need
// thousands of passes, so the peak is tracked per block of samples and only the blocks under the
// dip are rescanned; the gains of a dip come from a table made once, since the dip length is the
// same in every pass. The result equals, bit for bit, that of rescanning the whole sound and
// evaluating the cosine in every pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/signal/Signal.h"

namespace {

// The largest magnitude of a sound and its first position, kept per block. Ties keep the first
// position, NaN samples are never a peak, and with no sample above 0 the peak is 0.
class PeakTracker {
  public:
    static constexpr size_t kBlock = 512;

    explicit PeakTracker(const std::vector<double>& x)
        : x_(x), max_((x.size() + kBlock - 1) / kBlock, 0.0), arg_(max_.size(), 0) {
        for (size_t b = 0; b < max_.size(); ++b) Rescan(b);
    }
    // Re-reads the blocks holding samples first..last (0-based).
    void Update(size_t first, size_t last) {
        for (size_t b = first / kBlock; b <= last / kBlock; ++b) Rescan(b);
    }
    // The peak magnitude and its 1-based position (0 when there is none).
    double Peak(size_t& position) const {
        double m = 0;
        position = 0;
        for (size_t b = 0; b < max_.size(); ++b) {
            if (max_[b] > m) {
                m = max_[b];
                position = arg_[b] + 1;
            }
        }
        return m;
    }

  private:
    void Rescan(size_t b) {
        const size_t end = std::min(x_.size(), (b + 1) * kBlock);
        double m = 0;
        size_t at = 0;
        for (size_t i = b * kBlock; i < end; ++i) {
            const double v = std::fabs(x_[i]);
            if (v > m) {
                m = v;
                at = i;
            }
        }
        max_[b] = m;
        arg_[b] = at;
    }

    const std::vector<double>& x_;
    std::vector<double> max_;
    std::vector<size_t> arg_;
};

}  // namespace

namespace matrix::signal {

std::shared_ptr<clsMatrix> Hanning_Normaliz(const clsMatrix& sound, const clsMatrix& /*Sound*/, double Twind,
                                            int32_t Fs) {
    // The sound is the receiver, its cells in order (a row as stored), limited in place in the
    // result's own store.
    const size_t N = sound.Cells().size();
    if (N == 0) return nullptr;
    Array<double> out = Array<double>::Vector(1, static_cast<int32_t>(N));
    std::vector<double>& x = out.Cells();
    std::copy(sound.Cells().begin(), sound.Cells().end(), x.begin());

    PeakTracker tracker(x);
    size_t p = 0;
    double m = tracker.Peak(p);
    if (m > 1) {
        const double L = matrix::RoundHalfEven(double(Fs) * Twind / 1000);  // dip length in samples
        const double w = 6.28318530717959 / (L - 1);
        // A dip under 4 samples cannot be drawn (L = 1) or may leave the peak at a gain-1 end.
        const bool usable = L >= 4;
        // 0.5 - 0.5 cos(k w) for the offsets k = i - c that a dip can reach (0 .. L + 1); the
        // offsets of one pass never exceed the sound's length, which bounds the table.
        const size_t tableSize = usable ? static_cast<size_t>(std::min(L + 2, double(N) * 2 + 4)) : 0;
        std::vector<double> half(tableSize);
        for (size_t k = 0; k < tableSize; ++k) half[k] = 0.5 - 0.5 * std::cos(double(k) * w);

        while (m > 1 && usable && std::isfinite(m)) {
            const double d = 1 - 0.9 / m;
            const double c = matrix::RoundHalfEven(double(p) - L / 2);
            const double start = c < 2 ? 1 : c;
            const double end =
                double(p) + L / 2 < double(N) ? matrix::RoundHalfEven(double(p) + L / 2) : double(N);
            const size_t first = static_cast<size_t>(start), last = static_cast<size_t>(end);
            for (size_t i = first; i <= last; ++i) {
                const double offset = double(i) - c;
                const double h = offset < double(tableSize) ? half[static_cast<size_t>(offset)]
                                                            : 0.5 - 0.5 * std::cos(offset * w);
                x[i - 1] = x[i - 1] * (1 - d * h);
            }
            tracker.Update(first - 1, last - 1);
            const double before = m;
            m = tracker.Peak(p);
            if (!(m < before)) break;  // the pass could not lower the peak: it never will
        }
    }
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(out));
}

}  // namespace matrix::signal
