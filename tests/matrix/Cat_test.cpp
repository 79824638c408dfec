// Concatenation: result kinds of the pairs, the three boxes and their exact texts, shapes, and the
// never-initialised result of another dimension.
#include "matrix/functions/Cat.h"

#include <gtest/gtest.h>

#include <tuple>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/core/Conventions.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"
#include "tests/matrix/RealMatrixTesting.h"
#include "tests/support/RecordingMsgBox.h"

namespace {

using testing_real::Cplx;
using testing_real::LongRow;
using testing_real::Mat;
using testing_real::Row;
using testing_real::Rows;
using testing_real::RowsOf;

// Joins two operands with Cat, along rows for dimension 1 and along columns for dimension 2, and
// compares the result with cells, tags, ranks and prompts worked out in the tests themselves. Each
// returned Variant is cast to the class the test expects, and an ASSERT_TRUE stops the test before
// a null pointer is followed. Where prompts matter, a RecordingMsgBox is set up before the call it
// watches, and the loops over accepted or refused pairs make a new one per call so that counts
// start from zero. Prompt texts are compared in full, spaces and full stops included.
const std::string kHyphens = "\r\n---------------------------\r\n";

// IsObject is asked before Object, so a plain value or a null object yields "?". No tag in the
// tables equals "?", so such a result fails the comparison instead of crashing the test.
std::string TagOf(const Variant& v) { return v.IsObject() && v.Object() ? v.Object()->TypeOfMatrix : "?"; }

TEST(Cat, RealRowsAndColumns) {
    RecordingMsgBox box;
    auto m = std::dynamic_pointer_cast<clsMatrix>(Cat(1, Mat({{1, 2, 3}, {4, 5, 6}}), Row({7, 8, 9})).Object());
    ASSERT_TRUE(m);
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    m = std::dynamic_pointer_cast<clsMatrix>(Cat(2, Mat({{1}, {2}}), Mat({{3, 4}, {5, 6}})).Object());
    ASSERT_TRUE(m);
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 3, 4}, {2, 5, 6}}));
    // Two one-row operands joined along columns still make one row, so the result stays in
    // one-dimensional storage, hence rank 1 below.
    m = std::dynamic_pointer_cast<clsMatrix>(Cat(2, Row({1, 2, 3}), Row({4, 5, 6})).Object());
    ASSERT_TRUE(m);
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 2, 3, 4, 5, 6}}));
    EXPECT_EQ(m->GetRealAll().Rank(), 1);
    // One object serves as both operands. The result needs rank 2 for its two rows, while the
    // operand must still hold its single row afterwards, so Cat may not build the result inside
    // it.
    auto same = Row({1, 2});
    m = std::dynamic_pointer_cast<clsMatrix>(Cat(1, same, same).Object());
    ASSERT_TRUE(m);
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 2}, {1, 2}}));
    EXPECT_EQ(m->GetRealAll().Rank(), 2);
    EXPECT_EQ(RowsOf(*same), (Rows{{1, 2}}));
    EXPECT_EQ(m->Name, "");
    EXPECT_EQ(box.Count(), 0u);
}

TEST(Cat, ResultKindOfEveryPair) {
    // Every operand in this test is one row of two cells. Along dimension 1 the shapes therefore
    // agree in all 25 pairs, and a refusal can come only from the kinds.
    auto s = std::make_shared<clsString>();
    s->SetRealAll(Array<std::string>::Vector(1, {"a", "b"}));
    auto v = std::make_shared<clsVariant>();
    v->Initial_matrix(1, 2);
    auto mc = std::make_shared<clsMatrixComplex>();
    mc->SetComplexAll(Array<double>::Vector(1, {1, 2}), Array<double>::Vector(1, {3, 4}));
    const std::vector<std::pair<Variant, std::string>> kinds = {
        {Row({1, 2}), "r"}, {Cplx({{1, 2}}, {{0, 1}}), "c"}, {s, "s"}, {v, "v"}, {mc, "mc"}};
    // The order of these checks matters: equal kinds come first, so "c" with "c" is "c" and not
    // refused. A "c" then joins only with "r", and "r" with "mc" gives "mc". What remains falls to
    // "v": "s" with "mc" gives "v", while "s" with "c" is refused. Swapping the two arguments
    // gives the same answer.
    auto expected = [](const std::string& a, const std::string& b) -> std::string {
        if (a == b) return a;
        if (a == "c" || b == "c") return (a == "r" || b == "r") ? "c" : "refused";
        if ((a == "r" && b == "mc") || (a == "mc" && b == "r")) return "mc";
        return "v";
    };
    // The five operand objects are reused throughout, also as both operands of one call, so a Cat
    // that changed an operand would disturb later pairs.
    for (const auto& [a, ta] : kinds)
        for (const auto& [b, tb] : kinds) {
            RecordingMsgBox box;
            const Variant r = Cat(1, a, b);
            const std::string want = expected(ta, tb);
            SCOPED_TRACE(ta + " " + tb);
            if (want == "refused") {
                // A refusal still returns an object: a clsMatrix that IsFailureMarker recognises,
                // not an empty Variant.
                EXPECT_TRUE(matrix::IsFailureMarker(std::dynamic_pointer_cast<clsMatrix>(r.Object()).get()));
                EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Error using Cat." + kHyphens + " CAT arguments  are not consistent."});
            } else {
                EXPECT_EQ(TagOf(r), want);
                // The result's class differs from pair to pair, so the row count is read through
                // the common base: one row plus one row is 2.
                const auto base = std::dynamic_pointer_cast<MatrixBase>(r.Object());
                ASSERT_TRUE(base);
                EXPECT_EQ(base->size1, 2);
                EXPECT_EQ(box.Count(), 0u);
            }
        }
}

TEST(Cat, CellsCarriedOver) {
    auto c = std::dynamic_pointer_cast<clsComplexMatrix>(Cat(2, Row({5}), Cplx({{1}}, {{2}})).Object());
    ASSERT_TRUE(c);
    // The real 5 becomes 5+0i, and 1+2i follows it unchanged.
    EXPECT_EQ(testing_real::RealRows(*c), (Rows{{5, 1}}));
    EXPECT_EQ(testing_real::ImageRows(*c), (Rows{{0, 2}}));
    auto mc = std::make_shared<clsMatrixComplex>();
    mc->SetComplexAll(Array<double>::Vector(1, {1}), Array<double>::Vector(1, {3}));
    auto e = std::dynamic_pointer_cast<clsMatrixComplex>(Cat(2, Row({5}), mc).Object());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetRealArrAll(), Array<double>::Vector(1, {5, 1}));
    EXPECT_EQ(e->GetImageArrAll(), Array<double>::Vector(1, {0, 3}));
    // The cells of this kind are objects. Result cell (1, 2) comes from operand cell (1, 1), but
    // must be a separate object, or a later change to one matrix would show in the other.
    EXPECT_NE(e->Real(1, 2).get(), mc->Real(1, 1).get());
    auto s = std::make_shared<clsString>();
    s->SetRealAll(Array<std::string>::Vector(1, {"x"}));
    auto v = std::dynamic_pointer_cast<clsVariant>(Cat(2, Row({5}), s).Object());
    ASSERT_TRUE(v);
    // In a mixed result each cell keeps its own type: 5 is still a number and "x" still a text.
    EXPECT_EQ(v->Real(1, 1).ToDouble(), 5);
    EXPECT_EQ(v->Real(1, 2).Text(), "x");
}

// Real and complex operands in every order, along both dimensions, in one-row, one-column and
// full shapes: each cell lands at its place (imaginary 0 for a real operand's cells), the result
// keeps the storage rule (one-dimensional for one row), its kind's tag and an empty name, and no
// box is shown.
TEST(Cat, RealAndComplexOperandsJoinCellForCell) {
    // Cell (i, j) of operand `which` (0 first, 1 second): distinct values in every operand.
    const auto re = [](int which, int32_t i, int32_t j) { return (which ? -100.0 : 100.0) + 10 * i + j; };
    // For cell (2, 3) the first operand holds 123 and -2.5, the second -77 and -2, so a cell taken
    // from the wrong operand or position shows up in the comparison.
    const auto im = [](int which, int32_t i, int32_t j) { return (which ? 0.5 : 0.25) * i - j; };
    const auto make = [&](bool complex, int which, int32_t rows, int32_t cols) -> Variant {
        Array<double> r = rows == 1 ? Array<double>::Vector(1, cols) : Array<double>::Matrix(1, rows, 1, cols);
        // The copy gives the imaginary part the same bounds as the real part; the loop then
        // overwrites the cells of both.
        Array<double> m = r;
        for (int32_t i = 1; i <= rows; ++i)
            for (int32_t j = 1; j <= cols; ++j) {
                // Cells are stored column by column, the row index running fastest. With 2 rows,
                // cell (1, 3) is at (3 - 1) * 2 + 0 = 4; with one row the formula shrinks to j -
                // 1, so it fits the one-dimensional case too.
                const size_t k = static_cast<size_t>(j - 1) * rows + static_cast<size_t>(i - 1);
                r.Cells()[k] = re(which, i, j);
                m.Cells()[k] = im(which, i, j);
            }
        if (complex) return MakeComplexMatrix(std::move(r), std::move(m));
        return MakeMatrix(std::move(r));
    };
    // Column counts agree in the dimension 1 entries and row counts in the dimension 2 entries, so
    // no shape here may be refused.
    const struct {
        int16_t dim;
        int32_t aRows, aCols, bRows, bCols;
    } shapes[] = {
        {1, 2, 3, 1, 3}, {1, 1, 3, 1, 3}, {1, 3, 1, 2, 1}, {1, 1, 1, 1, 1}, {1, 1, 2, 3, 2},
        {2, 2, 1, 2, 2}, {2, 1, 3, 1, 2}, {2, 3, 2, 3, 1}, {2, 1, 1, 1, 1}, {2, 4, 3, 4, 3},
    };
    for (const auto& sh : shapes) {
        // The two low bits choose the kinds: bit 0 makes the first operand complex, bit 1 the
        // second. So 0 is real with real, 1 complex with real, 2 real with complex and 3 complex
        // with complex.
        for (int kinds = 0; kinds < 4; ++kinds) {
            const bool ca = kinds & 1, cb = kinds & 2;
            SCOPED_TRACE(testing::Message() << "dim " << sh.dim << ", " << sh.aRows << "x" << sh.aCols
                                            << (ca ? " c" : " r") << " with " << sh.bRows << "x" << sh.bCols
                                            << (cb ? " c" : " r"));
            RecordingMsgBox box;
            const Variant a = make(ca, 0, sh.aRows, sh.aCols), b = make(cb, 1, sh.bRows, sh.bCols);
            const Variant r = Cat(sh.dim, a, b);
            const int32_t rows = sh.dim == 1 ? sh.aRows + sh.bRows : sh.aRows;
            const int32_t cols = sh.dim == 1 ? sh.aCols : sh.aCols + sh.bCols;
            // The operand and position each result cell comes from.
            const auto source = [&](int32_t i, int32_t j) {
                // Positions past the first operand's extent are shifted back by it: with aRows =
                // 2, result row 3 is row 1 of the second operand.
                if (sh.dim == 1) return i <= sh.aRows ? std::tuple{0, i, j} : std::tuple{1, i - sh.aRows, j};
                return j <= sh.aCols ? std::tuple{0, i, j} : std::tuple{1, i, j - sh.aCols};
            };
            Rows wantRe(static_cast<size_t>(rows)), wantIm(static_cast<size_t>(rows));
            for (int32_t i = 1; i <= rows; ++i)
                for (int32_t j = 1; j <= cols; ++j) {
                    const auto [w, si, sj] = source(i, j);
                    wantRe[static_cast<size_t>(i - 1)].push_back(re(w, si, sj));
                    // The flag of the operand the cell came from decides, not the kind of the
                    // result, so a real operand's cells expect 0 even beside a complex one.
                    wantIm[static_cast<size_t>(i - 1)].push_back((w ? cb : ca) ? im(w, si, sj) : 0.0);
                }
            if (!ca && !cb) {
                const auto m = testing_real::As<clsMatrix>(r);
                ASSERT_TRUE(m);
                EXPECT_EQ(m->TypeOfMatrix, "r");
                EXPECT_EQ(m->Name, "");
                EXPECT_EQ(m->GetRealAll().Rank(), rows == 1 ? 1 : 2);
                EXPECT_EQ(RowsOf(*m), wantRe);
            } else {
                const auto m = testing_real::As<clsComplexMatrix>(r);
                ASSERT_TRUE(m);
                EXPECT_EQ(m->TypeOfMatrix, "c");
                EXPECT_EQ(m->Name, "");
                EXPECT_EQ(m->GetRealAll().Rank(), rows == 1 ? 1 : 2);
                EXPECT_EQ(m->GetImageAll().Rank(), rows == 1 ? 1 : 2);
                EXPECT_EQ(testing_real::RealRows(*m), wantRe);
                EXPECT_EQ(testing_real::ImageRows(*m), wantIm);
            }
            EXPECT_EQ(box.Count(), 0u);
        }
    }
}

TEST(Cat, RefusalsAndOtherDimensions) {
    struct Case {
        int16_t dim;
        Variant a, b;
        std::string prompt;
    };
    // The last two entries are refused for their operands, not their shapes: an integer row does
    // not join a real one even at equal size, and a plain number is refused even with dimension 3,
    // where two matrices below raise no box.
    for (const Case& k : {Case{1, Row({1, 2, 3}), Row({1, 2, 3, 4}), "Error using Cat" + kHyphens + " Matrix dimensions  are not consistent."},
                          Case{2, Mat({{1, 2}, {3, 4}}), Mat({{1, 2}, {3, 4}, {5, 6}}), "Error using Cat." + kHyphens + " Matrix dimensions are not consistent."},
                          Case{1, LongRow({1}), Row({1}), "Error using Cat." + kHyphens + " CAT arguments  are not consistent."},
                          Case{3, 2.0, Row({1}), "Error using Cat." + kHyphens + " CAT arguments  are not consistent."}}) {
        // The answer to the box makes no difference here: OK and Cancel both give the failure
        // marker.
        for (vb::MsgBoxResult answer : {vb::vbOK, vb::vbCancel}) {
            RecordingMsgBox box;
            box.Answer(answer);
            const Variant r = Cat(k.dim, k.a, k.b);
            EXPECT_TRUE(matrix::IsFailureMarker(std::dynamic_pointer_cast<clsMatrix>(r.Object()).get()));
            EXPECT_EQ(box.Prompts(), std::vector<std::string>{k.prompt});
        }
    }
    RecordingMsgBox box;
    // A dimension other than 1 or 2 is no error for a real and a complex matrix. The result has
    // the complex class but an empty tag and no rows, and no box appears.
    for (int16_t dim : {0, 3}) {
        const Variant r = Cat(dim, Row({1}), Cplx({{1}}, {{1}}));
        auto c = std::dynamic_pointer_cast<clsComplexMatrix>(r.Object());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->TypeOfMatrix, "");
        EXPECT_EQ(c->size1, 0);
    }
    EXPECT_EQ(box.Count(), 0u);
}

}  // namespace
