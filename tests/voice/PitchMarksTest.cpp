// Pitch marks: one mark per period at the period's lowest sample over voiced runs, even spacing
// over unvoiced runs, which runs are taken, and the best-path refinement (against an exhaustive
// search over the candidate windows).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "AnalysisTables.h"
#include "matrix/real/clsMatrix.h"
#include "voice/analysis/PitchMarks.h"

namespace {

constexpr int32_t kFrame = 220;

using analysis_test::ColumnOf;
using analysis_test::KeyTable;
using analysis_test::RowOf;

std::shared_ptr<clsMatrix> MarkList(const std::vector<std::pair<double, double>>& rows) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(static_cast<int32_t>(rows.size()), 2);
    for (size_t i = 0; i < rows.size(); ++i) {
        m->Real(static_cast<int32_t>(i + 1), 1, rows[i].first);
        m->Real(static_cast<int32_t>(i + 1), 2, rows[i].second);
    }
    return m;
}

std::vector<double> Positions(const clsMatrix& marks) {
    std::vector<double> p;
    for (int32_t i = 1; i <= marks.size1; ++i) p.push_back(marks.Real(i, 1));
    return p;
}
std::vector<double> Periods(const clsMatrix& marks) {
    std::vector<double> p;
    for (int32_t i = 1; i <= marks.size1; ++i) p.push_back(marks.Real(i, 2));
    return p;
}

// A signal of `length` small positive samples with a negative spike at each given position.
std::vector<double> Spikes(size_t length, const std::vector<int>& at, double baseline = 0.05) {
    std::vector<double> x(length, baseline);
    for (int p : at) x[static_cast<size_t>(p - 1)] = -0.8;
    return x;
}

std::vector<int> Every(int first, int step, int last) {
    std::vector<int> v;
    for (int p = first; p <= last; p += step) v.push_back(p);
    return v;
}
std::vector<double> AsDoubles(const std::vector<int>& v) { return {v.begin(), v.end()}; }

TEST(RunPitchMarks, OneMarkPerPeriodAtItsLowestSample) {
    struct Case {
        size_t length;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        // The search of the next period starts half a period after a mark; after the last searched
        // mark one more follows a period later only while it lies inside the run.
        {1000, AsDoubles(Every(30, 100, 930))},
        {1040, AsDoubles(Every(30, 100, 1030))},
    };
    for (const auto& c : cases) {
        const auto seg = RowOf(Spikes(c.length, Every(30, 100, static_cast<int>(c.length))));
        const auto track = ColumnOf(std::vector<double>((c.length + 219) / 220, 100.0));
        const auto marks = RunPitchMarks(*seg, *track, kFrame, 0);
        EXPECT_EQ(Positions(*marks), c.expected) << c.length;
        EXPECT_EQ(Periods(*marks), std::vector<double>(c.expected.size(), 100.0));
    }
}

TEST(RunPitchMarks, TheFirstOfEqualMinimaWinsAndPositionsAreShiftedByTheOffset) {
    std::vector<double> x(500, 0.1);
    x[39] = x[59] = -0.5;  // samples 40 and 60 tie
    const auto marks = RunPitchMarks(*RowOf(x), *ColumnOf({120, 120, 120}), kFrame, 1000);
    ASSERT_GE(marks->size1, 1);
    EXPECT_EQ(marks->Real(1, 1), 1040);
    EXPECT_EQ(marks->Real(1, 2), 120);
}

TEST(RunPitchMarks, ARunOfAtMostOnePeriodGetsOneMarkAtItsLowestSample) {
    for (size_t length : {80u, 100u}) {
        std::vector<double> x(length, 0.2);
        x[62] = -0.3;
        const auto marks = RunPitchMarks(*RowOf(x), *ColumnOf({100}), kFrame, 220);
        ASSERT_EQ(marks->size1, 1) << length;
        EXPECT_EQ(marks->Real(1, 1), 220 + 63);
        EXPECT_EQ(marks->Real(1, 2), 100);
    }
}

TEST(RunPitchMarks, ALongRunKeepsEveryMark) {
    const size_t length = 30 * kFrame;  // 660 periods of 10 samples
    const auto marks = RunPitchMarks(*RowOf(Spikes(length, Every(5, 10, static_cast<int>(length)))),
                                     *ColumnOf(std::vector<double>(30, 10.0)), kFrame, 0);
    EXPECT_EQ(Positions(*marks), AsDoubles(Every(5, 10, static_cast<int>(length))));
}

TEST(RunPitchMarks, PeriodsFollowTheFramesAndNeverStall) {
    // Frames of period 100 and then 50.
    std::vector<int> spikes = Every(30, 100, 430);
    for (int p = 480; p <= 880; p += 50) spikes.push_back(p);
    const auto marks = RunPitchMarks(*RowOf(Spikes(880, spikes)), *ColumnOf({100, 100, 50, 50}), kFrame, 0);
    const auto pos = Positions(*marks);
    for (size_t i = 1; i < pos.size(); ++i) EXPECT_GT(pos[i], pos[i - 1]);
    EXPECT_EQ(marks->Real(1, 2), 100);
    EXPECT_EQ(marks->Real(marks->size1, 2), 50);
    // Periods below one sample still end the walk.
    const auto degenerate = RunPitchMarks(*RowOf(std::vector<double>(300, 0.0)), *ColumnOf({0, -5}), kFrame, 0);
    EXPECT_GE(degenerate->size1, 1);
    EXPECT_LE(degenerate->Real(degenerate->size1, 1), 300);
}

// Frames 1-5 voiced (spikes every 100 from 50), 6-8 unvoiced (period 200), 9-12 voiced (spikes
// every 100 from 1800).
TEST(InitialPitchMarks, UnvoicedRunsAreSpreadEvenlyBetweenTheirNeighbours) {
    std::vector<int> spikes = Every(50, 100, 1050);
    for (int p : Every(1800, 100, 2600)) spikes.push_back(p);
    const auto x = RowOf(Spikes(12 * kFrame, spikes));
    const auto key = KeyTable({1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1});
    const auto track = ColumnOf({100, 100, 100, 100, 100, 200, 200, 200, 100, 100, 100, 100});
    const auto marks = InitialPitchMarks(*x, *key, *track, kFrame);

    std::vector<double> expected = AsDoubles(Every(50, 100, 1050));
    // round(3 * 220 / 200) = 3 marks, period round((1800 - 1050 + 1) / 4) = 188.
    for (double p : {1237.0, 1425.0, 1613.0}) expected.push_back(p);
    for (double p : AsDoubles(Every(1800, 100, 2600))) expected.push_back(p);
    EXPECT_EQ(Positions(*marks), expected);
    EXPECT_EQ(marks->Real(12, 2), 188);
    EXPECT_EQ(marks->Real(14, 2), 188);
    EXPECT_EQ(marks->Real(15, 2), 100);
}

TEST(InitialPitchMarks, UnvoicedRunsAtTheEndsReachTheFirstAndLastSample) {
    // Frames 1-2 unvoiced, 3-6 voiced, 7-9 unvoiced.
    const int32_t length = 9 * kFrame;
    const auto x = RowOf(Spikes(static_cast<size_t>(length), Every(500, 100, 1300)));
    const auto key = KeyTable({0, 0, 1, 1, 1, 1, 0, 0, 0});
    const auto track = ColumnOf({110, 110, 100, 100, 100, 100, 110, 110, 110});
    const auto marks = InitialPitchMarks(*x, *key, *track, kFrame);
    const auto pos = Positions(*marks);
    // Opening run: round(440 / 110) = 4 marks from sample 1 to the first voiced mark (500):
    // period round(500 / 5) = 100, at 1 + 100 j - 1.
    ASSERT_GE(pos.size(), 4u);
    EXPECT_EQ(std::vector<double>(pos.begin(), pos.begin() + 4), (std::vector<double>{100, 200, 300, 400}));
    EXPECT_EQ(pos[4], 441 - 1 + 60);  // the first voiced mark: sample 500
    // Closing run: round(660 / 110) = 6 marks from the last voiced mark to the last sample.
    const double lastVoiced = pos[pos.size() - 7];
    const double period = std::nearbyint((length - lastVoiced + 1) / 7);
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(pos[pos.size() - 7 + static_cast<size_t>(j)], lastVoiced + period * j - 1);
    EXPECT_LE(pos.back(), length);
}

TEST(InitialPitchMarks, WhichRunsAreTaken) {
    const auto x = RowOf(Spikes(10 * kFrame, Every(50, 100, 10 * kFrame)));
    const auto track = ColumnOf(std::vector<double>(10, 100.0));
    // A last frame whose class differs from the frame before it forms no run.
    const auto tail = InitialPitchMarks(*x, *KeyTable({1, 1, 1, 1, 1, 1, 1, 1, 1, 0}), *track, kFrame);
    EXPECT_EQ(Positions(*tail), AsDoubles(Every(50, 100, 9 * kFrame)));
    // The same voiced frames with a voiced last frame reach the end.
    const auto all = InitialPitchMarks(*x, *KeyTable(std::vector<double>(10, 1)), *track, kFrame);
    EXPECT_EQ(Positions(*all), AsDoubles(Every(50, 100, 10 * kFrame)));
    // Fewer than 3 frames: no run is taken.
    const auto shortKey = InitialPitchMarks(*x, *KeyTable({1, 1}), *ColumnOf({100, 100}), kFrame);
    EXPECT_EQ(shortKey->size1, 0);
    EXPECT_EQ(shortKey->size2, 2);
}

// The candidate windows of every mark, transcribed from their definition.
std::vector<std::vector<long>> Windows(const std::vector<std::pair<double, double>>& marks, int K, int last, int step) {
    const size_t n = marks.size();
    const double W = K * step;
    std::vector<std::vector<long>> c(n);
    for (size_t i = 0; i < n; ++i) {
        const long pos = std::lround(marks[i].first);
        long lo = i == 0 ? static_cast<long>(std::nearbyint(std::max(1.0, pos - W / 2 + 1)))
                         : pos - static_cast<long>(std::floor(std::min(W, pos - marks[i - 1].first) / 2)) + 1;
        long hi = i + 1 == n ? static_cast<long>(std::nearbyint(std::min<double>(last, pos + W / 2 - 1)))
                             : pos + static_cast<long>(std::floor(std::min(W, marks[i + 1].first - pos) / 2)) - 1;
        for (long s = lo; s <= hi; s += step) c[i].push_back(s);
    }
    return c;
}

// The exhaustive search: the path of least local plus transition cost (first found on ties).
std::vector<double> BestByEnumeration(const std::vector<std::pair<double, double>>& marks, int K, int last, int step) {
    const auto c = Windows(marks, K, last, step);
    const size_t n = marks.size();
    std::vector<size_t> choice(n, 0), best;
    double bestCost = std::numeric_limits<double>::infinity();
    while (true) {
        double cost = 0;
        for (size_t i = 0; i < n; ++i) {
            const double T = std::nearbyint(marks[i].second);
            cost += std::fabs(c[i][choice[i]] - std::nearbyint(marks[i].first)) / T;
            if (i + 1 < n) cost += 10 * std::fabs((c[i + 1][choice[i + 1]] - c[i][choice[i]]) / T - 1);
        }
        if (cost < bestCost - 1e-12) {
            bestCost = cost;
            best = choice;
        }
        size_t i = n;
        while (i > 0 && ++choice[i - 1] == c[i - 1].size()) choice[--i] = 0;
        if (i == 0) break;
    }
    std::vector<double> out;
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<double>(c[i][best[i]]));
    return out;
}

TEST(PitchMarks, CandidateWindowsReachHalfWayToTheNeighbours) {
    const auto wide = Windows({{900, 100}, {1000, 100}, {1100, 100}}, 10, 5000, 5)[1];
    EXPECT_EQ(wide, (std::vector<long>{976, 981, 986, 991, 996, 1001, 1006, 1011, 1016, 1021}));
    const auto narrow = Windows({{980, 100}, {1000, 100}, {1020, 100}}, 10, 5000, 5)[1];
    EXPECT_EQ(narrow, (std::vector<long>{991, 996, 1001, 1006}));
}

TEST(PitchMarks, ChoosesTheCheapestPositionsTogether) {
    const std::vector<std::vector<std::pair<double, double>>> lists = {
        {{1000, 100}, {1100, 100}, {1200, 100}, {1300, 100}},
        {{1000, 100}, {1113, 100}, {1190, 100}, {1310, 100}},
        {{40, 90}, {120, 90}, {230, 95}, {300, 100}},
        {{12, 80}, {95, 80}, {170, 85}, {260, 90}, {345, 90}},
        {{500, 60.4}, {553, 60.4}, {620, 61.6}},
    };
    for (const auto& list : lists) {
        const auto result = PitchMarks(*MarkList(list), 10, 400 + static_cast<int>(list.back().first), 5);
        ASSERT_EQ(result->size1, static_cast<int32_t>(list.size()));
        EXPECT_EQ(Positions(*result), BestByEnumeration(list, 10, 400 + static_cast<int>(list.back().first), 5));
        std::vector<double> periods;
        for (const auto& m : list) periods.push_back(m.second);
        EXPECT_EQ(Periods(*result), periods);  // the input's periods, not rounded
    }
}

TEST(PitchMarks, TheLastMarkStaysWithinTheSignal) {
    const auto result = PitchMarks(*MarkList({{900, 100}, {1000, 100}, {1098, 100}}), 10, 1100, 5);
    EXPECT_LE(result->Real(3, 1), 1100);
    EXPECT_EQ(Positions(*result), BestByEnumeration({{900, 100}, {1000, 100}, {1098, 100}}, 10, 1100, 5));
}

TEST(PitchMarks, MarksTooCloseOrTooFewStayAsTheyAre) {
    const auto close = PitchMarks(*MarkList({{100, 50}, {101, 50}, {102, 50}, {150, 50}}), 10, 1000, 5);
    ASSERT_EQ(close->size1, 4);
    EXPECT_EQ(close->Real(2, 1), 101);
    const auto single = PitchMarks(*MarkList({{100, 50}}), 10, 1000, 5);
    ASSERT_EQ(single->size1, 1);
    EXPECT_EQ(single->Real(1, 1), 100);
    EXPECT_EQ(single->Real(1, 2), 50);
}

}  // namespace
