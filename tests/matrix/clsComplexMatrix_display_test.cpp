// The display text of the complex matrix: the common power of ten, the parts that are shown, the
// pad spaces that line the decimal points up for either font, and the shape of the text matrix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/scalar/clsString.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

using Texts = std::vector<std::string>;

std::shared_ptr<clsComplexMatrix> RowOf(std::vector<double> re, std::vector<double> im) {
    Array<double> r = Array<double>::Vector(1, int32_t(re.size())), i = Array<double>::Vector(1, int32_t(im.size()));
    r.Cells() = std::move(re);
    i.Cells() = std::move(im);
    return MakeComplexMatrix(std::move(r), std::move(i));
}

// The texts row by row.
Texts TextsOf(const clsString& s) {
    Texts t;
    for (int32_t i = 1; i <= s.size1; ++i)
        for (int32_t j = 1; j <= s.size2; ++j) t.push_back(s.Real(i, j));
    return t;
}

int16_t PowerOf(const clsString& s) {
    return std::get<int16_t>(s.PowerOfExp.value());
}

TEST(clsComplexMatrixDisplay, TextsAndPowerOfTen) {
    const Variant none = Variant::MissingArg();
    const struct {
        std::shared_ptr<clsComplexMatrix> m;
        Variant field, tolerance, notePad;
        Texts texts;
        int16_t power;
    } cases[] = {
        // Both parts shown, fixed width: one pad space per missing digit.
        {RowOf({1.5, -0.25}, {2, -10}), none, 2, 1, {" 1.50 +  2.00i", "-0.25 -  10.00i"}, 0},
        // The same for a proportional font: two spaces per digit, the plain minus separator.
        {RowOf({1.5, -0.25}, {2, -10}), none, 2, 0, {" 1.50 +   2.00i", "-0.25 - 10.00i"}, 0},
        // The largest part value 1234.5 gets two digits (p = 2), or Field digits.
        {RowOf({1234.5, -3}, {0, 0}), none, 3, 0, {" 12.345", "  -0.030"}, 2},
        {RowOf({1234.5, -3}, {0, 0}), 4, 1, 1, {" 1234.5", "   -3.0"}, 0},
        // A part that is 0 everywhere counts with exponent 1 and is not shown.
        {RowOf({0.004}, {0}), none, 3, 0, {" 0.004"}, 0},
        {RowOf({0, 0}, {3, -0.5}), none, 2, 0, {"0 + 3.00i", "0 - 0.50i"}, 0},
        {RowOf({0}, {-3}), none, 2, 1, {"0 -  3.00i"}, 0},
        // No decimals: no decimal point, the value rounded.
        {RowOf({2.7}, {0}), none, 0, 0, {" 3"}, 0},
        // A Field of 0 or less counts as 1.
        {RowOf({25}, {0}), 0, 1, 0, {" 2.5"}, 1},
        {RowOf({25}, {0}), -3, 1, 0, {" 2.5"}, 1},
        // Missing Tolerance and NotePad: 4 decimals, proportional font.
        {RowOf({1.5, 20}, {0, -1}), none, none, none, {"   1.5000 + 0.0000i", " 20.0000 - 1.0000i"}, 0},
        // Every cell 0.
        {RowOf({0, 0}, {0, 0}), none, 2, 0, {" 0", " 0"}, 0},
    };
    for (const auto& c : cases) {
        RecordingMsgBox box;
        auto s = c.m->MatrixToString(c.field, c.tolerance, "shown", c.notePad);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->TypeOfMatrix, "s");
        EXPECT_EQ(s->Name, "shown");
        EXPECT_EQ(TextsOf(*s), c.texts);
        EXPECT_EQ(PowerOf(*s), c.power);
        EXPECT_EQ(box.Count(), 0u);
    }
}

TEST(clsComplexMatrixDisplay, TheTextMatrixHasTheReceiversShape) {
    const struct {
        std::shared_ptr<clsComplexMatrix> m;
        int32_t rows, columns, rank;
    } cases[] = {
        {MakeComplexMatrix(Array<double>::Rows({{1}, {2}, {3}}), Array<double>::Rows({{0}, {1}, {0}})), 3, 1, 2},
        {RowOf({1, 2, 3}, {0, 1, 0}), 1, 3, 1},
        {MakeComplexMatrix(Array<double>::Rows({{0, 0}, {0, 0}}), Array<double>::Rows({{0, 0}, {0, 0}})), 2, 2, 2},
    };
    for (const auto& c : cases) {
        auto s = c.m->MatrixToString(Variant::MissingArg(), 1);
        EXPECT_EQ(s->size1, c.rows);
        EXPECT_EQ(s->size2, c.columns);
        EXPECT_EQ(s->GetRealAll().Rank(), c.rank);
        EXPECT_EQ(s->Name, "");
    }
    // The texts of a 2 x 2 matrix stand at their cells' places.
    auto m = MakeComplexMatrix(Array<double>::Rows({{1, 2}, {3, 4}}), Array<double>::Rows({{0, 0}, {0, -1}}));
    EXPECT_EQ(TextsOf(*m->MatrixToString(Variant::MissingArg(), 0, "", 1)),
              (Texts{" 1 + 0i", " 2 + 0i", " 3 + 0i", " 4 -  1i"}));
}

TEST(clsComplexMatrixDisplay, AMatrixWithoutCellsHasNoText) {
    EXPECT_EQ(std::make_shared<clsComplexMatrix>()->MatrixToString(), nullptr);
    auto half = std::make_shared<clsComplexMatrix>();
    half->SetRealAll(Array<double>::Vector(1, {1, 2}));  // the imaginary part never filled
    EXPECT_EQ(half->MatrixToString(), nullptr);
}

}  // namespace
