/*
 * Changes the duration of sound frame by frame by overlap-adding Hann-windowed slices of a sliding
 * input history. A call shifts the input and overlap-add buffers together with the stored centres,
 * adds up to two slices and hands out the front of the overlap-add buffer. When the input centre
 * has drifted, a copied reference slice is matched against the history, first on decimated samples
 * and then at full rate, and the winner gives the next centre. Centres, previous hop and both
 * buffers carry over between calls, so SetUp comes first and frames must arrive in stream order.
 */
#include "voice/ClsWsolaQuick.h"

#include <cmath>
#include <cstring>

#include "platform/runtime/VbError.h"
#include "voice/CrossSums.h"

namespace {

// A position or size stored in 16 bits; anything beyond raises Overflow, as the engine's
// integer arithmetic does.
int16_t To16(int32_t value) {
    if (value < INT16_MIN || value > INT16_MAX) vb::Raise(vb::Overflow);
    return static_cast<int16_t>(value);
}

int32_t RoundUpToFour(int32_t n) { return (n + 3) / 4 * 4; }

// The Pearson correlation of the reference with a window of the search region, over C channels
// taken together: each channel's centred cross sum and energies (from its own means) are added
// before the score. The window's sum of squares and mean run along the region; the reference
// terms are computed once. With one channel this is exactly the one-channel correlation.
template <int C>
class JointScore {
public:
    JointScore(const SearchSums* sums, double n) : n_(n) {
        for (int c = 0; c < C; ++c) {
            my_[c] = sums[c].sy / n;
            refVar_[c] = sums[c].syy - n * (my_[c] * my_[c]);
            mx_[c] = sums[c].sx / n;
            sxx_[c] = sums[c].sxx;
            cross_[c] = sums[c].cross;
        }
    }

    // Moves channel c's window one sample on.
    void Slide(int c, double leaving, double entering) {
        // Sums and mean must describe the same window as cross[s], so s may advance by one only
        // after each channel has slid once. For n = 3, moving from {1,2,3} to {2,3,4} gives 14 - 1
        // + 16 = 29 and a mean of 2 + 3/3 = 3.
        sxx_[c] = sxx_[c] - leaving * leaving + entering * entering;
        mx_[c] = mx_[c] + (entering - leaving) / n_;
    }

    // The score of the window whose cross sums are cross[s].
    double At(int32_t s) const {
        double num = cross_[0][s] - n_ * mx_[0] * my_[0];
        double varX = sxx_[0] - n_ * (mx_[0] * mx_[0]);
        double varY = refVar_[0];
        // Adding energies rather than averaging per-channel scores lets the louder channel weigh
        // more.
        for (int c = 1; c < C; ++c) {
            num += cross_[c][s] - n_ * mx_[c] * my_[c];
            varX += sxx_[c] - n_ * (mx_[c] * mx_[c]);
            varY += refVar_[c];
        }
        // A constant or silent window has no variance, and rounding in the running sums can even
        // turn it slightly negative; both score 0 instead of dividing by zero. Window {1,2,3}
        // against reference {2,4,6} gives 4 / sqrt(2 * 8) = 1.
        const double p = varX * varY;
        return p > 1e-16 ? num / std::sqrt(p) : 0.0;
    }

private:
    double n_;
    double my_[C], refVar_[C], mx_[C], sxx_[C];
    const double* cross_[C];
};

// Room to spare in the input and overlap-add storage, in frames: the buffers move back to the
// start of their storage once every few calls instead of at every call.
constexpr int32_t kSlackFrames = 8;

}  // namespace

bool ClsWsolaQuick::FactorInRange(int32_t n, double Q_T) {
    const double product = std::nearbyint(static_cast<double>(n) * Q_T);
    // Written as a negation so that a NaN factor is refused too, and tested before the cast, which
    // is undefined for values outside int32_t.
    if (!(product >= 1.0 && product <= 2.0 * n)) return false;
    const int32_t hop = static_cast<int32_t>(product);
    // For n = 100 this accepts hops 34 to 200; 33 fails because 3 * 33 is below 100.
    return n < 3 * hop && 3 * hop <= 6 * n;
}

int16_t ClsWsolaQuick::HopFor(int16_t n, double Q_T) {
    // A product of 2.5 gives 2 and 3.5 gives 4, under the default rounding mode.
    const double product = std::nearbyint(static_cast<double>(n) * Q_T);  // ties to even
    if (!(product >= INT16_MIN && product <= INT16_MAX)) vb::Raise(vb::Overflow);
    return static_cast<int16_t>(product);
}

void ClsWsolaQuick::SetUp(int16_t Ninterval, int16_t Ndecim, int16_t Nadd) {
    if (Ninterval < 1 || Ndecim < 1 || Nadd < 0) vb::Raise(vb::InvalidProcedureCall);
    const int32_t n = Ninterval;
    // Computed in 32 bits and checked, like the lengths below, before any member is assigned, so
    // rejected sizes do not leave a half-changed engine.
    const int16_t cN4New = To16(Nadd + 4 * n);  // every other size is smaller
    const int32_t refLength = (2 * n + 1) / Ndecim + 1;
    const int32_t searchLength = (2 * n + 1 + Nadd + n) / Ndecim - 1;
    // The coarse search compares the reference with windows of the search region: it must not
    // be shorter than the reference.
    if (searchLength < refLength) vb::Raise(vb::InvalidProcedureCall);

    b = Ndecim;
    N = Ninterval;
    N2 = To16(2 * n);
    N3 = To16(3 * n);
    N4 = To16(4 * n);
    N2p1 = To16(2 * n + 1);
    c = Nadd;
    cN4 = cN4New;
    cN3 = To16(Nadd + 3 * n);
    RefDecimLength = refLength;
    SearchDecimLength = searchLength;

    InBuffer.assign(cN4 + 1 + kSlackFrames * n + kSearchPadding, 0.0);
    OlaBuffer.assign(N4 + 1 + kSlackFrames * n, 0.0);
    InStart = 0;
    OlaStart = 0;
    RefFrame.assign(N2p1 + 1, 0.0);
    SearchDecim.assign(searchLength + 1 + kSearchPadding, 0.0);
    RefDecim.assign(refLength + 1, 0.0);
    HannWin.assign(N2p1 + 1, 0.0);
    // Both searches reuse this scratch in turn, so it fits the larger. With N = 100, b = 10, c = 0
    // there are 29 - 21 + 1 = 9 coarse shifts and 21 refined starts, rounded up to 24.
    Cross.assign(RoundUpToFour(std::max(searchLength - refLength + 1, 2 * b + 1)), 0.0);

    const double theta = 6.28318530717959 / N2;
    // The period is 2N, so weights N samples apart add up to 1 and slices spaced by N overlap
    // without a change in level.
    for (int32_t k = 1; k <= N2p1; ++k) HannWin[k] = (1.0 - std::cos((k - 1) * theta)) / 2.0;

    // The first call subtracts N from both centres, giving c + 2N and 1, so its first slice fits
    // the overlap-add buffer from index 1.
    InPos = cN3;
    OutPos = To16(n + 1);
    PrevHop = N;
    Nb1 = To16(n + b + 1);
}

void ClsWsolaQuick::Destruct() {
    for (std::vector<double>* buffer : {&InBuffer, &OlaBuffer, &HannWin, &RefFrame, &RefDecim, &SearchDecim,
                                        &Cross}) {
        // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
        std::vector<double>().swap(*buffer);
    }
    InStart = OlaStart = 0;
}

std::span<const double> ClsWsolaQuick::Wsola_Operation(std::span<const double> Sound_arr, double Q_T) {
    if (!IsSetUp() || Sound_arr.size() != static_cast<size_t>(N) || !FactorInRange(N, Q_T)) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    ClsWsolaQuick* const engines[1] = {this};
    const double* const frames[1] = {Sound_arr.data()};
    const int16_t hop = Operate<1>(engines, frames, Q_T);
    return std::span<const double>(Ola() + 1, static_cast<size_t>(hop));
}

std::array<std::span<const double>, 2> ClsWsolaQuick::Wsola_OperationLinked(ClsWsolaQuick& left,
                                                                            ClsWsolaQuick& right,
                                                                            std::span<const double> leftFrame,
                                                                            std::span<const double> rightFrame,
                                                                            double Q_T) {
    const auto inStep = [](const ClsWsolaQuick& a, const ClsWsolaQuick& o) {
        return a.N == o.N && a.b == o.b && a.c == o.c && a.InPos == o.InPos && a.OutPos == o.OutPos &&
               a.PrevHop == o.PrevHop;
    };
    const size_t n = static_cast<size_t>(left.N);
    // One engine passed twice would have its buffers shifted twice in a call. All these checks run
    // before Operate, which changes state.
    if (&left == &right || !left.IsSetUp() || !right.IsSetUp() || !inStep(left, right) || leftFrame.size() != n ||
        rightFrame.size() != n || !FactorInRange(left.N, Q_T)) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    ClsWsolaQuick* const engines[2] = {&left, &right};
    const double* const frames[2] = {leftFrame.data(), rightFrame.data()};
    const size_t hop = static_cast<size_t>(Operate<2>(engines, frames, Q_T));
    return {std::span<const double>(left.Ola() + 1, hop), std::span<const double>(right.Ola() + 1, hop)};
}

template <int C>
int16_t ClsWsolaQuick::Operate(ClsWsolaQuick* const* engines, const double* const* frames, double Q_T) {
    const ClsWsolaQuick& e = *engines[0];  // every engine holds the same sizes and positions
    const int16_t N = e.N;
    const int16_t hop = HopFor(N, Q_T);

    // The centres follow their samples as ShiftIn moves the buffers. The output shift uses the
    // previous call's hop, because those samples stayed in place to keep the returned view valid.
    int16_t inPos = To16(e.InPos - N);
    int16_t outPos = To16(e.OutPos - e.PrevHop);
    for (int ch = 0; ch < C; ++ch) engines[ch]->ShiftIn(frames[ch]);

    const auto advance = [&] {
        inPos = To16(inPos + N);
        outPos = To16(outPos + N);
    };
    const auto addFrame = [&] {
        for (int ch = 0; ch < C; ++ch) engines[ch]->OverlapAddFrame(inPos, outPos);
    };
    const auto takeReference = [&] {
        for (int ch = 0; ch < C; ++ch) engines[ch]->TakeReference(inPos);
    };

    // Either mode must end with outPos > hop: a later slice starts no earlier than outPos, so
    // samples 1..hop are then final. With N = 100 and hop = 150, outPos starts at 1, 51, 1, 51, so
    // calls add two slices and one slice in turn.
    if (Q_T > 1.0) {
        if (outPos + N > hop) {
            advance();
            addFrame();
        } else {
            // Two plain advances fit while the second centre stays below c + 3N. Otherwise the
            // reference, which is the slice that would follow naturally, is matched to an earlier
            // place and input is repeated.
            if (inPos < e.c + N) {
                advance();
                addFrame();
            } else {
                takeReference();
                inPos = To16(SearchLagStretch<C>(engines));
                outPos = To16(outPos + N);
                addFrame();
            }
            advance();
            addFrame();
        }
    } else {
        // At most one slice is needed here. With N = 100, c = 0 and hop = 50, the first call adds
        // a slice, the second takes the reference and the third searches.
        if (outPos <= hop) {
            if (inPos > N) {
                advance();
            } else {
                // Uses the reference saved by an earlier call; the region starts beyond the
                // natural continuation, so input is skipped.
                inPos = To16(SearchLagShrink<C>(engines));
                outPos = To16(outPos + N);
            }
            addFrame();
        } else if (inPos <= e.N2) {
            // The next shift brings the centre to N or below, where the search is due; the copy is
            // unaffected by that shift.
            takeReference();  // searched for at a later call
        }
    }
    for (int ch = 0; ch < C; ++ch) {
        engines[ch]->InPos = inPos;
        engines[ch]->OutPos = outPos;
        engines[ch]->PrevHop = hop;
    }
    return hop;
}

void ClsWsolaQuick::ShiftIn(const double* frame) {
    // In(i) = In(i+N) for i = 1..c+3N: advance the start, or move back to the storage's start.
    if (InStart + N + cN4 + 1 + kSearchPadding > static_cast<int32_t>(InBuffer.size())) {
        // Source and destination can overlap when c is large, hence memmove.
        std::memmove(&InBuffer[1], In() + 1 + N, sizeof(double) * static_cast<size_t>(cN3));
        InStart = 0;
    } else {
        InStart += N;
    }
    std::memcpy(In() + cN3 + 1, frame, sizeof(double) * static_cast<size_t>(N));

    // Ola(i) = Ola(i+PrevHop) for i = 1..4N-PrevHop, then zeros to the end.
    if (OlaStart + PrevHop + N4 + 1 > static_cast<int32_t>(OlaBuffer.size())) {
        std::memmove(&OlaBuffer[1], Ola() + 1 + PrevHop, sizeof(double) * static_cast<size_t>(N4 - PrevHop));
        OlaStart = 0;
    } else {
        OlaStart += PrevHop;
    }
    // Slices are added to what is there, so stale samples in the freed tail would leak into later
    // output.
    std::memset(Ola() + N4 - PrevHop + 1, 0, sizeof(double) * static_cast<size_t>(PrevHop));
}

void ClsWsolaQuick::OverlapAddFrame(int32_t inPos, int32_t outPos) {
    const int32_t out0 = outPos - N - 1;
    const int32_t in0 = inPos - N - 1;
    if (out0 < 0 || out0 + N2p1 > N4 || in0 < 0 || in0 + N2p1 > cN4) vb::Raise(vb::SubscriptOutOfRange);
    AddWindowed(Ola() + out0 + 1, In() + in0 + 1, &HannWin[1], N2p1);
}

void ClsWsolaQuick::TakeReference(int32_t inPos) {
    if (inPos < 1 || inPos - 1 + N2p1 > cN4) vb::Raise(vb::SubscriptOutOfRange);
    std::memcpy(&RefFrame[1], In() + inPos, sizeof(double) * static_cast<size_t>(N2p1));
}

void ClsWsolaQuick::DecimateInto(const double* source, double* target, int32_t capacity, int32_t first,
                                 int32_t last) const {
    int32_t j = 0;
    for (int32_t i = first; i <= last; i += b) {
        // Slots past the last sample taken keep their earlier contents, yet the coarse score still
        // includes them.
        if (++j > capacity) vb::Raise(vb::SubscriptOutOfRange);
        target[j] = source[i];
    }
}

template <int C>
int32_t ClsWsolaQuick::FindBestLag(ClsWsolaQuick* const* engines) {
    // Shift s compares RefDecim(1..n) with SearchDecim(s+1..s+n); m and n are the allocated
    // lengths, unfilled elements included.
    const int32_t n = engines[0]->RefDecimLength;
    const int32_t m = engines[0]->SearchDecimLength;
    const double dn = n;
    const int32_t lags = m - n < 1 ? 1 : m - n + 1;

    SearchSums sums[C];
    for (int ch = 0; ch < C; ++ch) {
        sums[ch].ref = &engines[ch]->RefDecim[1];
        sums[ch].x = &engines[ch]->SearchDecim[1];
        sums[ch].cross = engines[ch]->Cross.data();
    }
    ComputeSearchSums(sums, C, n, lags);
    JointScore<C> score(sums, dn);

    double best = score.At(0);
    int32_t result = 1;
    if (m - n < 1) return 1;
    for (int32_t s = 1; s <= m - n; ++s) {
        for (int ch = 0; ch < C; ++ch) {
            const std::vector<double>& x = engines[ch]->SearchDecim;
            // Window s - 1 covers x[s..s+n-1], so x[s] leaves and x[s+n] enters.
            score.Slide(ch, x[s], x[s + n]);
        }
        const double r = score.At(s);
        if (r > best) {  // ties keep the smaller shift
            best = r;
            result = s + 1;
        }
    }
    return result;
}

template <int C>
int32_t ClsWsolaQuick::SearchLagShrink(ClsWsolaQuick* const* engines) {
    const ClsWsolaQuick& e = *engines[0];
    // The cap stays below c + 3N, the last centre whose slice still fits the input buffer.
    // Starting at N + b + 1 leaves b samples for refining downwards.
    return SearchLag<C>(engines, e.Nb1, e.cN4 - e.b - 1, e.cN3 - 1);
}

template <int C>
int32_t ClsWsolaQuick::SearchLagStretch(ClsWsolaQuick* const* engines) {
    const ClsWsolaQuick& e = *engines[0];
    // The cap is N lower than the last usable centre because Operate advances by N and adds
    // another slice right after this search.
    return SearchLag<C>(engines, e.b + 1, e.cN3 - e.b - 1, e.c + e.N2);
}

template <int C>
int32_t ClsWsolaQuick::SearchLag(ClsWsolaQuick* const* engines, int32_t first, int32_t last, int32_t cap) {
    for (int ch = 0; ch < C; ++ch) {
        ClsWsolaQuick& e = *engines[ch];
        e.DecimateInto(e.In(), e.SearchDecim.data(), e.SearchDecimLength, first, last);
        e.DecimateInto(e.RefFrame.data(), e.RefDecim.data(), e.RefDecimLength, 1, e.N2p1);
    }
    const ClsWsolaQuick& e = *engines[0];
    // Turns the 1-based coarse winner into an input index: with first = 11 and b = 10, result 4
    // gives p = 41, refined over starts 31 to 51.
    const int32_t p = first + e.b * (FindBestLag<C>(engines) - 1);

    // Refine over window starts j0..j1: window j covers In(j .. j+2N), compared with RefFrame.
    const int32_t n = e.N2p1;
    const double dn = n;
    const int32_t j0 = p - e.b;
    // The upper limit keeps the window's last sample, start + 2N, inside the buffer. If it falls
    // below j0, j0 is the sole candidate.
    const int32_t j1 = MinInt(p + e.b, e.c + e.N2 - 1);
    const int32_t lags = j1 > j0 ? j1 - j0 + 1 : 1;
    if (j0 < 1 || j0 + lags - 1 + e.N2 > e.cN4) vb::Raise(vb::SubscriptOutOfRange);

    SearchSums sums[C];
    const double* in[C];
    for (int ch = 0; ch < C; ++ch) {
        in[ch] = engines[ch]->In();
        sums[ch].ref = &engines[ch]->RefFrame[1];
        sums[ch].x = in[ch] + j0;
        sums[ch].cross = engines[ch]->Cross.data();
    }
    ComputeSearchSums(sums, C, n, lags);
    JointScore<C> score(sums, dn);

    double best = score.At(0);
    int32_t bestStart = j0;
    for (int32_t j = j0 + 1; j <= j1; ++j) {
        for (int ch = 0; ch < C; ++ch) score.Slide(ch, in[ch][j - 1], in[ch][j + e.N2]);
        const double r = score.At(j - j0);
        if (r > best) {  // ties keep the earliest start
            best = r;
            bestStart = j;
        }
    }
    // The search works with window starts, while callers need centres, which lie N samples later.
    return MinInt(bestStart + e.N, cap);
}
