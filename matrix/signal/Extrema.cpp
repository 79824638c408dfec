// Extremum search along a sound vector: local maxima and their values, the maxima sorted by size
// (pitch candidates of an autocorrelation frame), removal of the mean of the first samples, a
// binary search with tolerance in an ascending vector, and the minimum and maximum with their
// positions. A vector is a row read along its cells or a column read along its rows; both are the
// first cells of the store.
#include <algorithm>
#include <cmath>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/signal/Signal.h"

namespace {

// Positions (1-based) of the local maxima of v(1..n): a rise followed, after any plateau, by a
// fall; a plateau counts at its first cell, a plateau that reaches the last cell is none.
std::vector<int32_t> LocalMaxima(const double* v, int32_t n, const Variant& Level) {
    std::vector<int32_t> found;
    const bool levelGiven = !Level.IsMissing();
    const double level = levelGiven ? Level.ToDouble() : 0.0;
    int32_t k = 2;
    while (k <= n - 1) {
        const double vk = v[k - 1];
        if (vk > v[k - 2]) {
            int32_t j = k + 1;
            while (j < n && v[j - 1] == vk) ++j;
            if (vk > v[j - 1] && (!levelGiven || vk >= level)) found.push_back(k);
            k = j;
        } else {
            ++k;
        }
    }
    return found;
}

// The searched vector of the maxima members: a row of 3 or more cells, or a column of 3 or more.
int32_t SearchLength(const clsMatrix& m) {
    if (m.size1 == 1 && m.size2 >= 3) return m.size2;
    if (m.size2 == 1 && m.size1 >= 3) return m.size1;
    return 0;
}

// A new matrix of rows x cols from column-major cells (one row stored in one dimension).
std::shared_ptr<clsMatrix> NewMatrix(int32_t rows, int32_t cols, std::vector<double> cells) {
    Array<double> a = rows == 1 ? Array<double>::Vector(1, cols) : Array<double>::Matrix(1, rows, 1, cols);
    a.Cells() = std::move(cells);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a));
}

}  // namespace

namespace matrix::signal {

std::shared_ptr<clsLong> FoundIndexesExstremumInVector_Max(const clsMatrix& m, const Variant& Level) {
    const int32_t n = SearchLength(m);
    std::vector<int32_t> found = n ? LocalMaxima(m.Cells().data(), n, Level) : std::vector<int32_t>{};
    auto list = std::make_shared<clsLong>();
    if (found.empty()) {
        list->Initial_matrix(1, 1);
        return list;
    }
    Array<int32_t> a = Array<int32_t>::Vector(1, static_cast<int32_t>(found.size()));
    a.Cells() = std::move(found);
    list->SetRealAll(a);
    return list;
}

std::shared_ptr<clsMatrix> ExstremumValueAndIndexMax(const clsMatrix& m, const Variant& Level) {
    const Array<int32_t> list = FoundIndexesExstremumInVector_Max(m, Level)->GetRealAll();
    const std::vector<int32_t>& pos = list.Cells();
    if (pos.empty() || pos[0] == 0) return NewMatrix(1, 2, {0.0, 0.0});
    const size_t c = pos.size();
    std::vector<double> table(2 * c);
    for (size_t r = 0; r < c; ++r) {
        table[r] = m.Cells()[static_cast<size_t>(pos[r] - 1)];
        table[c + r] = pos[r];
    }
    return NewMatrix(static_cast<int32_t>(c), 2, std::move(table));
}

std::shared_ptr<clsMatrix> SortExstremumMax(const clsMatrix& m, int32_t& Quantity, const Variant& Level) {
    if (Quantity < 1) Quantity = 1;
    const auto table = ExstremumValueAndIndexMax(m, Level);
    const int32_t N = table->size1;  // 1 for no maximum or exactly one
    const std::vector<double>& t = table->Cells();
    // Rows by value, largest first; equal values keep their ascending positions (the list is in
    // position order and the positions are distinct, so the order is total).
    std::vector<int32_t> order(static_cast<size_t>(N));
    for (int32_t r = 0; r < N; ++r) order[static_cast<size_t>(r)] = r;
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return t[static_cast<size_t>(a)] > t[static_cast<size_t>(b)];
    });
    const int32_t rows = std::min(N, Quantity);
    std::vector<double> out(2 * static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        out[static_cast<size_t>(r)] = t[static_cast<size_t>(order[static_cast<size_t>(r)])];
        out[static_cast<size_t>(rows + r)] = t[static_cast<size_t>(N + order[static_cast<size_t>(r)])];
    }
    return NewMatrix(rows, 2, std::move(out));
}

std::shared_ptr<clsMatrix> SoundMinusAverage1(const clsMatrix& m, const Variant& Nsum) {
    const int32_t n = m.size1 == 1 ? m.size2 : m.size1;
    if (n < 1 || m.Cells().size() < static_cast<size_t>(n)) return nullptr;
    const double count = Nsum.ToDouble();
    // The sum stops at the vector's end; a count below 1 sums nothing and a mean over no
    // samples is taken as 0.
    const int32_t summed = std::clamp(matrix::ToLongHalfEven(count), int32_t{0}, n);
    double sum = 0;
    for (int32_t k = 0; k < summed; ++k) sum = sum + m.Cells()[static_cast<size_t>(k)];
    const double mean = count != 0 ? sum / count : 0.0;
    std::vector<double> out(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) out[static_cast<size_t>(k)] = m.Cells()[static_cast<size_t>(k)] - mean;
    return m.size1 == 1 ? NewMatrix(1, n, std::move(out)) : NewMatrix(n, 1, std::move(out));
}

int32_t BinSearchInArray(const clsMatrix& m, int32_t& Left, int32_t& Right, double Num, double Tolerance) {
    if (Left > Right) return 0;
    const int32_t n = m.size1 == 1 ? m.size2 : m.size1;
    if (Left < 1 || Right > n || std::isnan(Num)) return 0;
    const double* v = m.Cells().data();
    auto at = [v](int32_t k) { return v[k - 1]; };

    // The four tests; true with `result` set when one holds.
    auto tests = [&](double tol, int32_t& result) {
        if (Num < at(Left) || std::fabs(Num - at(Left)) < tol)
            result = Left;
        else if (Num >= at(Right))
            result = Right;
        else if (Left < Right && at(Left) < Num && at(Left + 1) >= Num)
            result = Left + 1;
        else
            return false;
        return true;
    };
    // Halves the range; false when it cannot narrow any further (v(Left) equals Num exactly with
    // a tolerance of 0 or less, or cells out of order), where the search ends at Left.
    auto halve = [&] {
        const int32_t m = matrix::ToLongHalfEven((double(Left) + double(Right)) / 2);
        const int32_t oldLeft = Left, oldRight = Right;
        if (at(m) <= Num)
            Left = m;
        else
            Right = m;
        return Left != oldLeft || Right != oldRight;
    };

    int32_t result = 0;
    if (tests(Tolerance, result)) return result;
    for (;;) {
        if (!halve()) return Left;
        // The narrowed range is searched on with the default tolerance until a test holds; the
        // method's own tolerance then decides on the range as it stands.
        int32_t inner = 0;
        while (!tests(1e-8, inner)) {
            if (!halve()) return Left;
        }
        if (tests(Tolerance, result)) return result;
    }
}

std::shared_ptr<clsMatrix> MinmaxIndex(const clsMatrix& m) {
    if (m.size1 < 1 || m.size2 < 1 || m.Cells().empty()) return nullptr;
    const std::vector<double>& x = m.Cells();
    if (m.size1 == 1 || m.size2 == 1) {
        const int32_t n = m.size1 == 1 ? m.size2 : m.size1;
        double mn, mx;
        int32_t imn, imx, k;
        if (n % 2 != 0) {
            mn = mx = x[0];
            imn = imx = 1;
            k = 2;
        } else {
            if (x[0] < x[1]) {
                mn = x[0], imn = 1, mx = x[1], imx = 2;
            } else {
                mn = x[1], imn = 2, mx = x[0], imx = 1;
            }
            k = 3;
        }
        for (; k + 1 <= n; k += 2) {
            const double a = x[static_cast<size_t>(k - 1)], b = x[static_cast<size_t>(k)];
            const bool rising = a < b;
            const double cMin = rising ? a : b, cMax = rising ? b : a;
            const int32_t pMin = rising ? k : k + 1, pMax = rising ? k + 1 : k;
            if (cMin < mn) mn = cMin, imn = pMin;
            if (cMax > mx) mx = cMax, imx = pMax;
        }
        return NewMatrix(1, 6, {mn, mx, double(imn), double(imx), 0.0, 0.0});
    }
    // A matrix: every cell row by row.
    auto cell = [&](int32_t i, int32_t j) {
        return x[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(m.size1)];
    };
    double mn = cell(1, 1), mx = mn;
    int32_t rMin = 1, rMax = 1, cMin = 1, cMax = 1;
    for (int32_t i = 1; i <= m.size1; ++i)
        for (int32_t j = 1; j <= m.size2; ++j) {
            const double v = cell(i, j);
            if (v < mn) mn = v, rMin = i, cMin = j;
            if (v > mx) mx = v, rMax = i, cMax = j;
        }
    return NewMatrix(1, 6, {mn, mx, double(rMin), double(rMax), double(cMin), double(cMax)});
}

}  // namespace matrix::signal
