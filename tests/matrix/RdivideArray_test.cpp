// Division of an array by a number: bounds kept in every dimension, the zero divisor's message
// once with an unchanged copy, a divisor of 1 silent, the source never changed.
#include <gtest/gtest.h>

#include "matrix/functions/MatrixFunctions.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

TEST(RdivideArray, DividesEveryElementAndKeepsTheBounds) {
    const Array<double> v = Array<double>::Vector(0, {2.0, -4.0, 1.0, 0.5});
    RecordingMsgBox boxes;
    const Array<double> r = RdivideArray(v, 2.0);
    EXPECT_EQ(r.LBound(), 0);
    EXPECT_EQ(r.UBound(), 3);
    EXPECT_EQ(r.Cells(), (std::vector<double>{1.0, -2.0, 0.5, 0.25}));
    EXPECT_EQ(v(0), 2.0);  // the source stays as it was

    Array<double> m = Array<double>::Matrix(-1, 0, 3, 5);
    for (size_t k = 0; k < m.size(); ++k) m.Cells()[k] = static_cast<double>(k);
    const Array<double> q = RdivideArray(m, 4.0);
    EXPECT_EQ(q.Rank(), 2);
    EXPECT_EQ(q.LBound(1), -1);
    EXPECT_EQ(q.UBound(1), 0);
    EXPECT_EQ(q.LBound(2), 3);
    EXPECT_EQ(q.UBound(2), 5);
    EXPECT_EQ(q(0, 4), m(0, 4) / 4.0);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST(RdivideArray, ZeroAndOneDivisors) {
    const Array<double> v = Array<double>::Vector(0, {3.0, -1.5});
    struct Row {
        double divisor;
        std::vector<std::string> messages;
    };
    for (const Row& row : {Row{0.0, {"Divide by zero."}}, Row{1.0, {}}}) {
        SCOPED_TRACE(row.divisor);
        RecordingMsgBox boxes;
        const Array<double> r = RdivideArray(v, row.divisor);
        EXPECT_EQ(r, v);  // an unchanged copy with the source's bounds
        EXPECT_EQ(boxes.Prompts(), row.messages);
    }
}

}  // namespace
