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

// The Pearson correlation of a window with the reference from the window's running terms and
// the reference terms (mean `my`, centred energy `refVar`), exactly as the search states it.
inline double Correlation(double n, double sxx, double mx, double sxy, double my, double refVar) {
    const double p = (sxx - n * (mx * mx)) * refVar;
    return p > 1e-16 ? (sxy - n * mx * my) / std::sqrt(p) : 0.0;
}

}  // namespace

bool ClsWsolaQuick::FactorInRange(int32_t n, double Q_T) {
    const double product = std::nearbyint(static_cast<double>(n) * Q_T);
    if (!(product >= 1.0 && product <= 2.0 * n)) return false;
    const int32_t hop = static_cast<int32_t>(product);
    return n < 3 * hop && 3 * hop <= 6 * n;
}

int16_t ClsWsolaQuick::HopFor(int16_t n, double Q_T) {
    const double product = std::nearbyint(static_cast<double>(n) * Q_T);  // ties to even
    if (!(product >= INT16_MIN && product <= INT16_MAX)) vb::Raise(vb::Overflow);
    return static_cast<int16_t>(product);
}

void ClsWsolaQuick::SetUp(int16_t Ninterval, int16_t Ndecim, int16_t Nadd) {
    if (Ninterval < 1 || Ndecim < 1 || Nadd < 0) vb::Raise(vb::InvalidProcedureCall);
    const int32_t n = Ninterval;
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

    InBuffer.assign(cN4 + 1, 0.0);
    OlaBuffer.assign(N4 + 1, 0.0);
    RefFrame.assign(N2p1 + 1, 0.0);
    SearchDecim.assign(searchLength + 1, 0.0);
    RefDecim.assign(refLength + 1, 0.0);
    HannWin.assign(N2p1 + 1, 0.0);
    Cross.assign(std::max(searchLength - refLength + 1, 2 * b + 1), 0.0);

    const double theta = 6.28318530717959 / N2;
    for (int32_t k = 1; k <= N2p1; ++k) HannWin[k] = (1.0 - std::cos((k - 1) * theta)) / 2.0;

    InPos = cN3;
    OutPos = To16(n + 1);
    PrevHop = N;
    Nb1 = To16(n + b + 1);
}

void ClsWsolaQuick::Destruct() {
    for (std::vector<double>* buffer : {&InBuffer, &OlaBuffer, &HannWin, &RefFrame, &RefDecim, &SearchDecim,
                                        &Cross}) {
        std::vector<double>().swap(*buffer);
    }
}

std::span<const double> ClsWsolaQuick::Wsola_Operation(std::span<const double> Sound_arr, double Q_T) {
    if (!IsSetUp() || Sound_arr.size() != static_cast<size_t>(N) || !FactorInRange(N, Q_T)) {
        vb::Raise(vb::InvalidProcedureCall);
    }
    const int16_t hop = HopFor(N, Q_T);

    InPos = To16(InPos - N);
    OutPos = To16(OutPos - PrevHop);

    // Both buffers move left by whole blocks; the new frame goes to the end of the input buffer.
    std::memmove(&InBuffer[1], &InBuffer[1 + N], sizeof(double) * static_cast<size_t>(cN3));
    std::memcpy(&InBuffer[cN3 + 1], Sound_arr.data(), sizeof(double) * static_cast<size_t>(N));
    std::memmove(&OlaBuffer[1], &OlaBuffer[1 + PrevHop], sizeof(double) * static_cast<size_t>(N4 - PrevHop));
    std::memset(&OlaBuffer[N4 - PrevHop + 1], 0, sizeof(double) * static_cast<size_t>(PrevHop));

    PrevHop = hop;

    if (Q_T > 1.0) {
        if (OutPos + N > hop) {
            InPos = To16(InPos + N);
            OutPos = To16(OutPos + N);
            OverlapAddFrame();
        } else {
            if (InPos < c + N) {
                InPos = To16(InPos + N);
                OutPos = To16(OutPos + N);
                OverlapAddFrame();
            } else {
                TakeReference();
                InPos = To16(SearchLagStretch());
                OutPos = To16(OutPos + N);
                OverlapAddFrame();
            }
            InPos = To16(InPos + N);
            OutPos = To16(OutPos + N);
            OverlapAddFrame();
        }
    } else {
        if (OutPos <= hop) {
            if (InPos > N) {
                InPos = To16(InPos + N);
                OutPos = To16(OutPos + N);
            } else {
                InPos = To16(SearchLagShrink());
                OutPos = To16(OutPos + N);
            }
            OverlapAddFrame();
        } else if (InPos <= N2) {
            TakeReference();  // searched for at a later call
        }
    }
    return std::span<const double>(&OlaBuffer[1], static_cast<size_t>(hop));
}

void ClsWsolaQuick::OverlapAddFrame() {
    const int32_t out0 = OutPos - N - 1;
    const int32_t in0 = InPos - N - 1;
    if (out0 < 0 || out0 + N2p1 > N4 || in0 < 0 || in0 + N2p1 > cN4) vb::Raise(vb::SubscriptOutOfRange);
    double* out = &OlaBuffer[out0 + 1];
    const double* in = &InBuffer[in0 + 1];
    const double* window = &HannWin[1];
    for (int32_t k = 0; k < N2p1; ++k) out[k] += in[k] * window[k];
}

void ClsWsolaQuick::TakeReference() {
    if (InPos < 1 || InPos - 1 + N2p1 > cN4) vb::Raise(vb::SubscriptOutOfRange);
    std::memcpy(&RefFrame[1], &InBuffer[InPos], sizeof(double) * static_cast<size_t>(N2p1));
}

void ClsWsolaQuick::DecimateInto(const std::vector<double>& source, std::vector<double>& target, int32_t first,
                                 int32_t last) const {
    const int32_t capacity = static_cast<int32_t>(target.size()) - 1;
    int32_t j = 0;
    for (int32_t i = first; i <= last; i += b) {
        if (++j > capacity) vb::Raise(vb::SubscriptOutOfRange);
        target[j] = source[i];
    }
}

int32_t ClsWsolaQuick::FindBestLag() {
    const int32_t n = static_cast<int32_t>(RefDecim.size()) - 1;
    const int32_t m = static_cast<int32_t>(SearchDecim.size()) - 1;
    const double dn = n;
    const double* ref = &RefDecim[1];
    const double* x = &SearchDecim[1];

    double sy, syy, sx, sxx;
    PlainSums(ref, x, n, sy, syy, sx, sxx);
    const double my = sy / dn;
    const double refVar = syy - dn * (my * my);

    const int32_t lags = m - n < 1 ? 1 : m - n + 1;
    CrossSums(ref, x, n, lags, Cross.data());

    double mx = sx / dn;
    double best = Correlation(dn, sxx, mx, Cross[0], my, refVar);
    int32_t result = 1;
    if (m - n < 1) return 1;
    for (int32_t s = 1; s <= m - n; ++s) {
        const double leaving = SearchDecim[s];
        const double entering = SearchDecim[s + n];
        sxx = sxx - leaving * leaving + entering * entering;
        mx = mx + (entering - leaving) / dn;
        const double r = Correlation(dn, sxx, mx, Cross[s], my, refVar);
        if (r > best) {
            best = r;
            result = s + 1;
        }
    }
    return result;
}

int32_t ClsWsolaQuick::SearchLagShrink() { return SearchLag(Nb1, cN4 - b - 1, cN3 - 1); }

int32_t ClsWsolaQuick::SearchLagStretch() { return SearchLag(b + 1, cN3 - b - 1, c + N2); }

int32_t ClsWsolaQuick::SearchLag(int32_t first, int32_t last, int32_t cap) {
    DecimateInto(InBuffer, SearchDecim, first, last);
    DecimateInto(RefFrame, RefDecim, 1, N2p1);
    const int32_t p = first + b * (FindBestLag() - 1);

    const int32_t n = N2p1;
    const double dn = n;
    const int32_t j0 = p - b;
    const int32_t j1 = MinInt(p + b, c + N2 - 1);
    const int32_t lags = j1 > j0 ? j1 - j0 + 1 : 1;
    if (j0 < 1 || j0 + lags - 1 + N2 > cN4) vb::Raise(vb::SubscriptOutOfRange);

    const double* ref = &RefFrame[1];
    const double* window = &InBuffer[j0];
    double sy, syy, sx, sxx;
    PlainSums(ref, window, n, sy, syy, sx, sxx);
    const double my = sy / dn;
    const double refVar = syy - dn * (my * my);
    CrossSums(ref, window, n, lags, Cross.data());

    double mx = sx / dn;
    double best = Correlation(dn, sxx, mx, Cross[0], my, refVar);
    int32_t bestStart = j0;
    for (int32_t j = j0 + 1; j <= j1; ++j) {
        const double leaving = InBuffer[j - 1];
        const double entering = InBuffer[j + N2];
        sxx = sxx - leaving * leaving + entering * entering;
        mx = mx + (entering - leaving) / dn;
        const double r = Correlation(dn, sxx, mx, Cross[j - j0], my, refVar);
        if (r > best) {
            best = r;
            bestStart = j;
        }
    }
    return MinInt(bestStart + N, cap);
}
