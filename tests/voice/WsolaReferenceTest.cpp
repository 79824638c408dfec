// The engine against a plain transcription of the algorithm (1-based arrays, one loop per sum,
// one lag at a time): the outputs must agree bit for bit over long random streams with changing
// factors, so the engine's faster arithmetic changes no result. The transcription also runs two
// channels linked (one alignment decision from the channels' sums added before the score),
// which the linked engines must match in the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "voice/ClsWsolaQuick.h"

namespace {

class PlainWsola {
public:
    PlainWsola(int n, int b, int c, int channels = 1) : N(n), b(b), c(c), Ch(channels) {
        for (int ch = 0; ch < Ch; ++ch) {
            In.emplace_back(c + 4 * N + 1, 0.0);
            Ola.emplace_back(4 * N + 1, 0.0);
            Ref.emplace_back(2 * N + 2, 0.0);
            SearchD.emplace_back((2 * N + 1 + c + N) / b - 1 + 1, 0.0);
            RefD.emplace_back((2 * N + 1) / b + 1 + 1, 0.0);
        }
        Hann.assign(2 * N + 2, 0.0);
        const double theta = 6.28318530717959 / (2 * N);
        for (int k = 1; k <= 2 * N + 1; ++k) Hann[k] = (1 - std::cos((k - 1) * theta)) / 2;
        InPos = c + 3 * N;
        OutPos = N + 1;
        PrevHop = N;
    }

    // One call: x holds one frame per channel; returns one output block per channel.
    std::vector<std::vector<double>> Operation(const std::vector<std::vector<double>>& x, double q) {
        const int hop = static_cast<int>(std::nearbyint(N * q));
        InPos -= N;
        OutPos -= PrevHop;
        for (int ch = 0; ch < Ch; ++ch) {
            for (int i = 1; i <= c + 3 * N; ++i) In[ch][i] = In[ch][i + N];
            for (int j = 1; j <= N; ++j) In[ch][c + 3 * N + j] = x[ch][j - 1];
            for (int i = 1; i <= 4 * N - PrevHop; ++i) Ola[ch][i] = Ola[ch][i + PrevHop];
            for (int i = 4 * N - PrevHop + 1; i <= 4 * N; ++i) Ola[ch][i] = 0;
        }
        PrevHop = hop;
        if (q > 1) {
            if (OutPos + N > hop) {
                InPos += N, OutPos += N, Add();
            } else {
                if (InPos < c + N) {
                    InPos += N, OutPos += N, Add();
                } else {
                    Take();
                    InPos = Search(b + 1, c + 3 * N - b - 1, c + 2 * N);
                    OutPos += N, Add();
                }
                InPos += N, OutPos += N, Add();
            }
        } else if (OutPos <= hop) {
            if (InPos > N) {
                InPos += N, OutPos += N;
            } else {
                InPos = Search(N + b + 1, c + 4 * N - b - 1, c + 3 * N - 1);
                OutPos += N;
            }
            Add();
        } else if (InPos <= 2 * N) {
            Take();
        }
        std::vector<std::vector<double>> out;
        for (int ch = 0; ch < Ch; ++ch) out.emplace_back(Ola[ch].begin() + 1, Ola[ch].begin() + 1 + hop);
        return out;
    }

private:
    void Add() {
        for (int ch = 0; ch < Ch; ++ch) {
            for (int k = 1; k <= 2 * N + 1; ++k) Ola[ch][OutPos - N - 1 + k] += In[ch][InPos - N - 1 + k] * Hann[k];
        }
    }
    void Take() {
        for (int ch = 0; ch < Ch; ++ch) {
            for (int i = 1; i <= 2 * N + 1; ++i) Ref[ch][i] = In[ch][InPos - 1 + i];
        }
    }
    // One channel's running terms of a search.
    struct Terms {
        double my, refVar, mx, sxx, sxy;
    };
    // The channels' centred cross sums and energies added, then the correlation.
    static double R(double n, const std::vector<Terms>& t) {
        double num = t[0].sxy - n * t[0].mx * t[0].my;
        double varX = t[0].sxx - n * (t[0].mx * t[0].mx);
        double varY = t[0].refVar;
        for (size_t ch = 1; ch < t.size(); ++ch) {
            num += t[ch].sxy - n * t[ch].mx * t[ch].my;
            varX += t[ch].sxx - n * (t[ch].mx * t[ch].mx);
            varY += t[ch].refVar;
        }
        const double p = varX * varY;
        return p > 1e-16 ? num / std::sqrt(p) : 0.0;
    }
    // The sums of `ref` (1..n) and of `x` from `at` (n values), with the cross sum.
    static Terms Start(const std::vector<double>& ref, const std::vector<double>& x, int at, int n) {
        double sy = 0, syy = 0, sx = 0, sxx = 0, sxy = 0;
        for (int k = 1; k <= n; ++k) sy += ref[k];
        for (int k = 1; k <= n; ++k) syy += ref[k] * ref[k];
        for (int k = 0; k < n; ++k) sx += x[at + k];
        for (int k = 0; k < n; ++k) sxx += x[at + k] * x[at + k];
        for (int k = 0; k < n; ++k) sxy += x[at + k] * ref[k + 1];
        const double my = sy / n;
        return {my, syy - n * (my * my), sx / n, sxx, sxy};
    }
    // Moves the window from `at` - 1 to `at` and recomputes its cross sum in full.
    static void Slide(Terms& t, const std::vector<double>& ref, const std::vector<double>& x, int at, int n) {
        t.sxx = t.sxx - x[at - 1] * x[at - 1] + x[at + n - 1] * x[at + n - 1];
        t.mx = t.mx + (x[at + n - 1] - x[at - 1]) / n;
        t.sxy = 0;
        for (int k = 0; k < n; ++k) t.sxy += x[at + k] * ref[k + 1];
    }
    int Search(int first, int last, int cap) {
        for (int ch = 0; ch < Ch; ++ch) {
            int j = 0;
            for (int i = first; i <= last; i += b) SearchD[ch][++j] = In[ch][i];
            j = 0;
            for (int i = 1; i <= 2 * N + 1; i += b) RefD[ch][++j] = Ref[ch][i];
        }
        // Coarse.
        const int n = static_cast<int>(RefD[0].size()) - 1, m = static_cast<int>(SearchD[0].size()) - 1;
        std::vector<Terms> t;
        for (int ch = 0; ch < Ch; ++ch) t.push_back(Start(RefD[ch], SearchD[ch], 1, n));
        double best = R(n, t);
        int lag = 1;
        for (int s = 1; s <= m - n; ++s) {
            for (int ch = 0; ch < Ch; ++ch) Slide(t[ch], RefD[ch], SearchD[ch], s + 1, n);
            const double r = R(n, t);
            if (r > best) best = r, lag = s + 1;
        }
        // Refinement.
        const int p = first + b * (lag - 1), nn = 2 * N + 1;
        const int j0 = p - b, j1 = std::min(p + b, c + 2 * N - 1);
        t.clear();
        for (int ch = 0; ch < Ch; ++ch) t.push_back(Start(Ref[ch], In[ch], j0, nn));
        best = R(nn, t);
        int start = j0;
        for (int jj = j0 + 1; jj <= j1; ++jj) {
            for (int ch = 0; ch < Ch; ++ch) Slide(t[ch], Ref[ch], In[ch], jj, nn);
            const double r = R(nn, t);
            if (r > best) best = r, start = jj;
        }
        return std::min(start + N, cap);
    }

    int N, b, c, Ch;
    std::vector<std::vector<double>> In, Ola, Ref, SearchD, RefD;
    std::vector<double> Hann;
    int InPos, OutPos, PrevHop;
};

struct Sizes {
    int16_t N, b;
};
const Sizes kSizes[] = {{220, 5}, {440, 10}, {479, 11}, {110, 2}};

// A tone with noise per channel, the right one partly the left delayed; the factor is held for
// a while and then changed (octave steps and random factors within the range).
class Streams {
public:
    explicit Streams(int16_t N) : N_(N), gen_(N * 7 + 1) {}
    std::vector<std::vector<double>> Next(int channels) {
        std::vector<std::vector<double>> x(channels, std::vector<double>(N_));
        for (int i = 0; i < N_; ++i) {
            const double v = 0.4 * std::sin(phase_ += 0.07) + 0.3 * noise_(gen_);
            x[0][i] = v;
            if (channels == 2) x[1][i] = 0.5 * delayed_ + 0.3 * std::sin(phase_ * 1.31) + 0.2 * noise_(gen_);
            delayed_ = v;
        }
        return x;
    }
    double Factor(int call) {
        return (call / 40) % 3 == 0 ? 0.5 + 0.5 * ((call / 40) % 2) : q_(gen_);
    }

private:
    int16_t N_;
    std::mt19937 gen_;
    std::uniform_real_distribution<double> noise_{-0.5, 0.5}, q_{1.0 / 3 + 0.01, 2.0};
    double phase_ = 0, delayed_ = 0;
};

TEST(ClsWsolaQuick, MatchesThePlainAlgorithmBitForBit) {
    for (const Sizes s : kSizes) {
        ClsWsolaQuick engine;
        engine.SetUp(s.N, s.b, 20);
        PlainWsola plain(s.N, s.b, 20);
        Streams streams(s.N);
        for (int call = 0; call < 600; ++call) {
            const std::vector<std::vector<double>> x = streams.Next(1);
            const double factor = streams.Factor(call);
            const auto fast = engine.Wsola_Operation(x[0], factor);
            const std::vector<double> expected = plain.Operation(x, factor)[0];
            ASSERT_EQ(std::vector<double>(fast.begin(), fast.end()), expected) << "N " << s.N << " call " << call;
        }
    }
}

TEST(ClsWsolaQuick, LinkedEnginesMatchThePlainJointSearchBitForBit) {
    for (const Sizes s : kSizes) {
        ClsWsolaQuick left, right;
        left.SetUp(s.N, s.b, 20);
        right.SetUp(s.N, s.b, 20);
        PlainWsola plain(s.N, s.b, 20, 2);
        Streams streams(s.N);
        for (int call = 0; call < 600; ++call) {
            const std::vector<std::vector<double>> x = streams.Next(2);
            const double factor = streams.Factor(call);
            const auto fast = ClsWsolaQuick::Wsola_OperationLinked(left, right, x[0], x[1], factor);
            const std::vector<std::vector<double>> expected = plain.Operation(x, factor);
            for (int ch = 0; ch < 2; ++ch) {
                ASSERT_EQ(std::vector<double>(fast[ch].begin(), fast[ch].end()), expected[ch])
                    << "N " << s.N << " call " << call << " channel " << ch;
            }
        }
    }
}

}  // namespace
