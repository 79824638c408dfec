// Extremum search of the real matrix: local maxima with and without a level, the maximum table,
// the sorted maxima with Quantity written back, the mean removal, the binary search with its
// narrowed range and the guards that end it, and the minimum and maximum with positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "matrix/integer/clsLong.h"
#include "tests/matrix/clsMatrix_signal_helpers.h"
#include "tests/support/RecordingMsgBox.h"

using sigtest::Col;
using sigtest::Mat;
using sigtest::Row;
using sigtest::RowsOf;

namespace {

std::vector<int32_t> Positions(const clsLong& l) {
    return l.GetRealAll().Cells();
}

}  // namespace

TEST(clsMatrixExtrema, LocalMaxima) {
    const Variant missing = Variant::MissingArg();
    struct Case {
        std::shared_ptr<clsMatrix> v;
        Variant level;
        std::vector<int32_t> want;
    } cases[] = {
        {Row({1, 3, 2, 5, 5, 4, 6}), missing, {2, 4}},  // plateau at its first cell, last cell no maximum
        {Row({1, 3, 2, 5, 5, 4, 6}), Variant(4.0), {4}},
        {Row({1, 3, 2, 5, 5, 4, 6}), Variant(3.0), {2, 4}},  // the level is inclusive
        {Row({1, 2, 2, 2}), missing, {0}},                   // a plateau that reaches the end
        {Row({3, 1}), missing, {0}},
        {Mat({{1, 9}, {3, 4}}), missing, {0}},
        {Col({1, 3, 2, 5, 4}), missing, {2, 4}},
        {Col({1, 3, 2, 5, 4}), Variant(4.0), {4}},
        {Row({5, 1, 5}), missing, {0}},  // the first and last cells are never maxima
    };
    for (const auto& c : cases) {
        auto l = c.v->FoundIndexesExstremumInVector_Max(c.level);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->TypeOfMatrix, "L");
        EXPECT_EQ(l->size1, 1);
        EXPECT_EQ(Positions(*l), c.want);
    }
}

// Against a direct search: a cell is a maximum when it rises from its left neighbour and the
// first different cell to its right is lower.
TEST(clsMatrixExtrema, LocalMaximaMatchADirectSearch) {
    std::mt19937 gen(2);
    std::uniform_int_distribution<int> d(0, 4);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<double> v(3 + trial % 40);
        for (auto& x : v) x = d(gen);
        std::vector<int32_t> want;
        const int n = int(v.size());
        for (int k = 2; k <= n - 1; ++k) {
            if (!(v[k - 1] > v[k - 2])) continue;
            int j = k + 1;
            while (j < n && v[j - 1] == v[k - 1]) ++j;
            if (v[k - 1] > v[j - 1]) want.push_back(k);
        }
        if (want.empty()) want.push_back(0);
        EXPECT_EQ(Positions(*Row(v)->FoundIndexesExstremumInVector_Max()), want);
    }
}

TEST(clsMatrixExtrema, MaximumTable) {
    auto t = Row({1, 3, 2, 5, 4})->ExstremumValueAndIndexMax();
    EXPECT_EQ(t->size1, 2);
    EXPECT_EQ(t->size2, 2);
    EXPECT_EQ(RowsOf(*t), (std::vector<double>{3, 2, 5, 4}));
    auto none = Row({1, 2, 3})->ExstremumValueAndIndexMax();
    EXPECT_EQ(none->size1, 1);
    EXPECT_EQ(RowsOf(*none), (std::vector<double>{0, 0}));
    auto one = Row({1, 7, 2})->ExstremumValueAndIndexMax();
    EXPECT_EQ(RowsOf(*one), (std::vector<double>{7, 2}));
}

TEST(clsMatrixExtrema, SortedMaxima) {
    auto v = Row({0, 3, 1, 5, 1, 5, 0, 2, 0});
    struct Case {
        int32_t quantity, quantityAfter;
        std::vector<double> want;
    } cases[] = {
        {2, 2, {5, 4, 5, 6}},
        {10, 10, {5, 4, 5, 6, 3, 2, 2, 8}},
        {0, 1, {5, 4}},
        {-3, 1, {5, 4}},
    };
    for (const auto& c : cases) {
        int32_t q = c.quantity;
        auto s = v->SortExstremumMax(q);
        EXPECT_EQ(q, c.quantityAfter);
        EXPECT_EQ(s->size2, 2);
        EXPECT_EQ(RowsOf(*s), c.want);
    }
    int32_t q = 5;
    EXPECT_EQ(RowsOf(*Row({1, 2, 3})->SortExstremumMax(q)), (std::vector<double>{0, 0}));
    EXPECT_EQ(RowsOf(*Row({1, 7, 2})->SortExstremumMax(q)), (std::vector<double>{7, 2}));
    EXPECT_EQ(RowsOf(*v->SortExstremumMax(q, Variant(4.0))), (std::vector<double>{5, 4, 5, 6}));
}

TEST(clsMatrixExtrema, MeanRemoval) {
    struct Case {
        std::shared_ptr<clsMatrix> v;
        double nsum;
        int32_t rows, cols;
        std::vector<double> want;
    } cases[] = {
        {Row({1, 3, 5}), 2, 1, 3, {-1, 1, 3}},
        {Col({1, 3, 5}), 2, 3, 1, {-1, 1, 3}},
        {Row({1, 3, 5}), 2.5, 1, 3, {1 - 4 / 2.5, 3 - 4 / 2.5, 5 - 4 / 2.5}},  // sums 2 cells, divides by 2.5
        {Mat({{1, 9}, {3, 9}, {5, 9}}), 3, 3, 1, {-2, 0, 2}},                  // the first column only
        // Outside the callers' limits: the sum stops at the vector's end; no samples, no mean.
        {Row({1, 3, 5}), 6, 1, 3, {-0.5, 1.5, 3.5}},
        {Row({1, 3, 5}), 0, 1, 3, {1, 3, 5}},
    };
    for (const auto& c : cases) {
        auto r = c.v->SoundMinusAverage1(Variant(c.nsum));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->size1, c.rows);
        EXPECT_EQ(r->size2, c.cols);
        const auto got = RowsOf(*r);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.want[i]);
    }
}

TEST(clsMatrixExtrema, BinarySearch) {
    auto v = Row({1, 2, 3, 4, 5});
    struct Case {
        int32_t left, right;
        double num;
        int32_t want, leftAfter, rightAfter;
    } cases[] = {
        {1, 5, 3.5, 4, 3, 5}, {1, 5, 0, 1, 1, 5}, {1, 5, 9, 5, 1, 5},
        {1, 5, 3, 3, 3, 5},   {4, 2, 1, 0, 4, 2}, {1, 5, 1.5, 2, 1, 5},
    };
    for (const auto& c : cases) {
        int32_t L = c.left, R = c.right;
        EXPECT_EQ(v->BinSearchInArray(L, R, c.num), c.want) << c.num;
        EXPECT_EQ(L, c.leftAfter) << c.num;
        EXPECT_EQ(R, c.rightAfter) << c.num;
    }
    // A column is searched along its rows; a wide tolerance takes the left cell.
    int32_t L = 1, R = 5;
    EXPECT_EQ(Col({1, 2, 3, 4, 5})->BinSearchInArray(L, R, 3.5), 4);
    L = 1, R = 5;
    EXPECT_EQ(v->BinSearchInArray(L, R, 3.4, 0.5), 3);
}

// Against a linear search over a long ascending vector.
TEST(clsMatrixExtrema, BinarySearchMatchesALinearSearch) {
    std::vector<double> a(1000);
    for (int i = 0; i < 1000; ++i) a[i] = i * 0.5 + (i % 7) * 0.01;
    auto v = Row(a);
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> u(-1, 510);
    for (int t = 0; t < 500; ++t) {
        const double num = u(gen);
        int32_t L = 1, R = 1000;
        const int32_t got = v->BinSearchInArray(L, R, num);
        // The first cell not below num (within the tolerance of the left cell), clamped to the ends.
        int32_t want = int32_t(std::lower_bound(a.begin(), a.end(), num) - a.begin()) + 1;
        if (want > 1000) want = 1000;
        if (want > 1 && std::fabs(num - a[want - 2]) < 1e-8) want -= 1;
        EXPECT_EQ(got, want) << num;
        EXPECT_LE(L, R);
    }
}

// Mend: a tolerance of 0 or less, or a NaN, used to loop for ever on a value found exactly; the
// search now ends.
TEST(clsMatrixExtrema, BinarySearchEndsWithoutATolerance) {
    auto v = Row({1, 2, 3, 4, 5, 6, 7, 8});
    for (double tol : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        for (double num : {2.0, 3.0, 6.0, 6.5}) {
            int32_t L = 1, R = 8;
            const int32_t got = v->BinSearchInArray(L, R, num, tol);
            EXPECT_GE(got, 1);
            EXPECT_LE(got, 8);
            EXPECT_GE(num, v->Real(1, got) - 1) << tol << " " << num;
        }
    }
    int32_t L = 1, R = 8;
    EXPECT_EQ(v->BinSearchInArray(L, R, std::numeric_limits<double>::quiet_NaN()), 0);
    L = 0, R = 8;  // a bound outside the vector
    EXPECT_EQ(v->BinSearchInArray(L, R, 3), 0);
    L = 1, R = 9;
    EXPECT_EQ(v->BinSearchInArray(L, R, 3), 0);
}

TEST(clsMatrixExtrema, MinimumAndMaximumWithPositions) {
    struct Case {
        std::shared_ptr<clsMatrix> v;
        std::vector<double> want;
    } cases[] = {
        {Row({4, 1, 7, 1, 7}), {1, 7, 2, 3, 0, 0}},  {Mat({{5, 1}, {1, 9}}), {1, 9, 1, 2, 2, 2}},
        {Mat({{1, 5}, {7, 9}}), {1, 9, 1, 2, 1, 2}}, {Col({3, 3, 3}), {3, 3, 1, 1, 0, 0}},
        {Row({2, 2}), {2, 2, 2, 1, 0, 0}},           {Row({6}), {6, 6, 1, 1, 0, 0}},
        {Col({2, 8, -1, 8}), {-1, 8, 3, 2, 0, 0}},
    };
    for (const auto& c : cases) {
        auto r = c.v->MinmaxIndex();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->size1, 1);
        EXPECT_EQ(RowsOf(*r), c.want);
    }
}

TEST(clsMatrixExtrema, ReceiverIsUnchanged) {
    auto v = Row({0, 3, 1, 5, 1, 5, 0, 2, 0});
    int32_t q = 2, L = 1, R = 9;
    v->SortExstremumMax(q);
    v->SoundMinusAverage1(Variant(3.0));
    v->MinmaxIndex();
    v->BinSearchInArray(L, R, 1);
    EXPECT_EQ(RowsOf(*v), (std::vector<double>{0, 3, 1, 5, 1, 5, 0, 2, 0}));
}
