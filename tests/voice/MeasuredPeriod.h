// The pitch period of a stretch of voice, for the measured voice tests: the lag of the largest
// normalised autocorrelation, refined between samples by a parabola through its neighbours.
#pragma once

#include <cmath>
#include <vector>

// The period in samples of x[from, from + len) searched over minLag..maxLag (x must reach
// from + len + maxLag + 1).
inline double MeasuredPeriod(const std::vector<double>& x, size_t from, size_t len, int minLag, int maxLag) {
    const auto r = [&](int lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = from; i < from + len; ++i) {
            xy += x[i] * x[i + lag];
            xx += x[i] * x[i];
            yy += x[i + lag] * x[i + lag];
        }
        return xy / std::sqrt(xx * yy + 1e-30);
    };
    int best = minLag;
    double bestR = -2;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double v = r(lag);
        if (v > bestR) bestR = v, best = lag;
    }
    if (best <= minLag || best >= maxLag) return best;
    const double a = r(best - 1), b = bestR, c = r(best + 1);
    const double d = a - 2 * b + c;
    return d < 0 ? best + 0.5 * (a - c) / d : best;
}
