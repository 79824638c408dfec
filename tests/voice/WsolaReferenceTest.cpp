// The engine against a plain transcription of the algorithm (1-based arrays, one loop per sum,
// one lag at a time): the outputs must agree bit for bit over long random streams with changing
// factors, so the engine's faster arithmetic changes no result.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "voice/ClsWsolaQuick.h"

namespace {

class PlainWsola {
public:
    PlainWsola(int n, int b, int c) : N(n), b(b), c(c) {
        In.assign(c + 4 * N + 1, 0.0);
        Ola.assign(4 * N + 1, 0.0);
        Ref.assign(2 * N + 2, 0.0);
        SearchD.assign((2 * N + 1 + c + N) / b - 1 + 1, 0.0);
        RefD.assign((2 * N + 1) / b + 1 + 1, 0.0);
        Hann.assign(2 * N + 2, 0.0);
        const double theta = 6.28318530717959 / (2 * N);
        for (int k = 1; k <= 2 * N + 1; ++k) Hann[k] = (1 - std::cos((k - 1) * theta)) / 2;
        InPos = c + 3 * N;
        OutPos = N + 1;
        PrevHop = N;
    }

    std::vector<double> Operation(const std::vector<double>& x, double q) {
        const int hop = static_cast<int>(std::nearbyint(N * q));
        InPos -= N;
        OutPos -= PrevHop;
        for (int i = 1; i <= c + 3 * N; ++i) In[i] = In[i + N];
        for (int j = 1; j <= N; ++j) In[c + 3 * N + j] = x[j - 1];
        for (int i = 1; i <= 4 * N - PrevHop; ++i) Ola[i] = Ola[i + PrevHop];
        for (int i = 4 * N - PrevHop + 1; i <= 4 * N; ++i) Ola[i] = 0;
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
        return std::vector<double>(Ola.begin() + 1, Ola.begin() + 1 + hop);
    }

private:
    void Add() {
        for (int k = 1; k <= 2 * N + 1; ++k) Ola[OutPos - N - 1 + k] += In[InPos - N - 1 + k] * Hann[k];
    }
    void Take() {
        for (int i = 1; i <= 2 * N + 1; ++i) Ref[i] = In[InPos - 1 + i];
    }
    static double R(double n, double sxx, double mx, double sxy, double my, double refVar) {
        const double p = (sxx - n * (mx * mx)) * refVar;
        return p > 1e-16 ? (sxy - n * mx * my) / std::sqrt(p) : 0.0;
    }
    int Search(int first, int last, int cap) {
        int j = 0;
        for (int i = first; i <= last; i += b) SearchD[++j] = In[i];
        j = 0;
        for (int i = 1; i <= 2 * N + 1; i += b) RefD[++j] = Ref[i];
        // Coarse.
        const int n = static_cast<int>(RefD.size()) - 1, m = static_cast<int>(SearchD.size()) - 1;
        double sy = 0, syy = 0, sx = 0, sxx = 0, sxy = 0;
        for (int k = 1; k <= n; ++k) sy += RefD[k];
        for (int k = 1; k <= n; ++k) syy += RefD[k] * RefD[k];
        for (int k = 1; k <= n; ++k) sx += SearchD[k];
        for (int k = 1; k <= n; ++k) sxx += SearchD[k] * SearchD[k];
        for (int k = 1; k <= n; ++k) sxy += SearchD[k] * RefD[k];
        double my = sy / n, refVar = syy - n * (my * my), mx = sx / n;
        double best = R(n, sxx, mx, sxy, my, refVar);
        int lag = 1;
        for (int s = 1; s <= m - n; ++s) {
            sxx = sxx - SearchD[s] * SearchD[s] + SearchD[s + n] * SearchD[s + n];
            mx = mx + (SearchD[s + n] - SearchD[s]) / n;
            sxy = 0;
            for (int k = 1; k <= n; ++k) sxy += SearchD[s + k] * RefD[k];
            const double r = R(n, sxx, mx, sxy, my, refVar);
            if (r > best) best = r, lag = s + 1;
        }
        // Refinement.
        const int p = first + b * (lag - 1), nn = 2 * N + 1;
        const int j0 = p - b, j1 = std::min(p + b, c + 2 * N - 1);
        sy = syy = sx = sxx = sxy = 0;
        for (int k = 1; k <= nn; ++k) sy += Ref[k];
        for (int k = 1; k <= nn; ++k) syy += Ref[k] * Ref[k];
        for (int k = 0; k < nn; ++k) sx += In[j0 + k];
        for (int k = 0; k < nn; ++k) sxx += In[j0 + k] * In[j0 + k];
        for (int k = 0; k < nn; ++k) sxy += In[j0 + k] * Ref[k + 1];
        my = sy / nn, refVar = syy - nn * (my * my), mx = sx / nn;
        best = R(nn, sxx, mx, sxy, my, refVar);
        int start = j0;
        for (int jj = j0 + 1; jj <= j1; ++jj) {
            sxx = sxx - In[jj - 1] * In[jj - 1] + In[jj + 2 * N] * In[jj + 2 * N];
            mx = mx + (In[jj + 2 * N] - In[jj - 1]) / nn;
            sxy = 0;
            for (int k = 0; k < nn; ++k) sxy += In[jj + k] * Ref[k + 1];
            const double r = R(nn, sxx, mx, sxy, my, refVar);
            if (r > best) best = r, start = jj;
        }
        return std::min(start + N, cap);
    }

    int N, b, c;
    std::vector<double> In, Ola, Ref, SearchD, RefD, Hann;
    int InPos, OutPos, PrevHop;
};

TEST(ClsWsolaQuick, MatchesThePlainAlgorithmBitForBit) {
    struct Sizes {
        int16_t N, b;
    };
    for (const Sizes s : {Sizes{220, 5}, Sizes{440, 10}, Sizes{479, 11}, Sizes{110, 2}}) {
        std::mt19937 gen(s.N * 7 + 1);
        std::uniform_real_distribution<double> noise(-0.5, 0.5), q(1.0 / 3 + 0.01, 2.0);
        ClsWsolaQuick engine;
        engine.SetUp(s.N, s.b, 20);
        PlainWsola plain(s.N, s.b, 20);
        double phase = 0;
        for (int call = 0; call < 600; ++call) {
            // A tone with noise, its factor held for a while and then changed.
            std::vector<double> x(s.N);
            for (double& v : x) v = 0.4 * std::sin(phase += 0.07) + 0.3 * noise(gen);
            const double factor = (call / 40) % 3 == 0 ? 0.5 + 0.5 * ((call / 40) % 2) : q(gen);
            const auto fast = engine.Wsola_Operation(x, factor);
            const std::vector<double> expected = plain.Operation(x, factor);
            ASSERT_EQ(std::vector<double>(fast.begin(), fast.end()), expected) << "N " << s.N << " call " << call;
        }
    }
}

}  // namespace
