// Concatenation: result kinds of the pairs, the three boxes and their exact texts, shapes, and the
// never-initialised result of another dimension.
#include "matrix/functions/Cat.h"

#include <gtest/gtest.h>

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

const std::string kHyphens = "\r\n---------------------------\r\n";

std::string TagOf(const Variant& v) { return v.IsObject() && v.Object() ? v.Object()->TypeOfMatrix : "?"; }

TEST(Cat, RealRowsAndColumns) {
    RecordingMsgBox box;
    auto m = std::dynamic_pointer_cast<clsMatrix>(Cat(1, Mat({{1, 2, 3}, {4, 5, 6}}), Row({7, 8, 9})).Object());
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    m = std::dynamic_pointer_cast<clsMatrix>(Cat(2, Mat({{1}, {2}}), Mat({{3, 4}, {5, 6}})).Object());
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 3, 4}, {2, 5, 6}}));
    m = std::dynamic_pointer_cast<clsMatrix>(Cat(2, Row({1, 2, 3}), Row({4, 5, 6})).Object());
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 2, 3, 4, 5, 6}}));
    EXPECT_EQ(m->GetRealAll().Rank(), 1);
    auto same = Row({1, 2});
    m = std::dynamic_pointer_cast<clsMatrix>(Cat(1, same, same).Object());
    EXPECT_EQ(RowsOf(*m), (Rows{{1, 2}, {1, 2}}));
    EXPECT_EQ(m->GetRealAll().Rank(), 2);
    EXPECT_EQ(RowsOf(*same), (Rows{{1, 2}}));
    EXPECT_EQ(m->Name, "");
    EXPECT_EQ(box.Count(), 0u);
}

TEST(Cat, ResultKindOfEveryPair) {
    auto s = std::make_shared<clsString>();
    s->SetRealAll(Array<std::string>::Vector(1, {"a", "b"}));
    auto v = std::make_shared<clsVariant>();
    v->Initial_matrix(1, 2);
    auto mc = std::make_shared<clsMatrixComplex>();
    mc->SetComplexAll(Array<double>::Vector(1, {1, 2}), Array<double>::Vector(1, {3, 4}));
    const std::vector<std::pair<Variant, std::string>> kinds = {
        {Row({1, 2}), "r"}, {Cplx({{1, 2}}, {{0, 1}}), "c"}, {s, "s"}, {v, "v"}, {mc, "mc"}};
    auto expected = [](const std::string& a, const std::string& b) -> std::string {
        if (a == b) return a;
        if (a == "c" || b == "c") return (a == "r" || b == "r") ? "c" : "refused";
        if ((a == "r" && b == "mc") || (a == "mc" && b == "r")) return "mc";
        return "v";
    };
    for (const auto& [a, ta] : kinds)
        for (const auto& [b, tb] : kinds) {
            RecordingMsgBox box;
            const Variant r = Cat(1, a, b);
            const std::string want = expected(ta, tb);
            SCOPED_TRACE(ta + " " + tb);
            if (want == "refused") {
                EXPECT_TRUE(matrix::IsFailureMarker(std::dynamic_pointer_cast<clsMatrix>(r.Object()).get()));
                EXPECT_EQ(box.Prompts(), std::vector<std::string>{"Error using Cat." + kHyphens + " CAT arguments  are not consistent."});
            } else {
                EXPECT_EQ(TagOf(r), want);
                EXPECT_EQ(std::dynamic_pointer_cast<MatrixBase>(r.Object())->size1, 2);
                EXPECT_EQ(box.Count(), 0u);
            }
        }
}

TEST(Cat, CellsCarriedOver) {
    auto c = std::dynamic_pointer_cast<clsComplexMatrix>(Cat(2, Row({5}), Cplx({{1}}, {{2}})).Object());
    EXPECT_EQ(testing_real::RealRows(*c), (Rows{{5, 1}}));
    EXPECT_EQ(testing_real::ImageRows(*c), (Rows{{0, 2}}));
    auto mc = std::make_shared<clsMatrixComplex>();
    mc->SetComplexAll(Array<double>::Vector(1, {1}), Array<double>::Vector(1, {3}));
    auto e = std::dynamic_pointer_cast<clsMatrixComplex>(Cat(2, Row({5}), mc).Object());
    EXPECT_EQ(e->GetRealArrAll(), Array<double>::Vector(1, {5, 1}));
    EXPECT_EQ(e->GetImageArrAll(), Array<double>::Vector(1, {0, 3}));
    EXPECT_NE(e->Real(1, 2).get(), mc->Real(1, 1).get());
    auto s = std::make_shared<clsString>();
    s->SetRealAll(Array<std::string>::Vector(1, {"x"}));
    auto v = std::dynamic_pointer_cast<clsVariant>(Cat(2, Row({5}), s).Object());
    EXPECT_EQ(v->Real(1, 1).ToDouble(), 5);
    EXPECT_EQ(v->Real(1, 2).Text(), "x");
}

TEST(Cat, RefusalsAndOtherDimensions) {
    struct Case {
        int16_t dim;
        Variant a, b;
        std::string prompt;
    };
    for (const Case& k : {Case{1, Row({1, 2, 3}), Row({1, 2, 3, 4}), "Error using Cat" + kHyphens + " Matrix dimensions  are not consistent."},
                          Case{2, Mat({{1, 2}, {3, 4}}), Mat({{1, 2}, {3, 4}, {5, 6}}), "Error using Cat." + kHyphens + " Matrix dimensions are not consistent."},
                          Case{1, LongRow({1}), Row({1}), "Error using Cat." + kHyphens + " CAT arguments  are not consistent."},
                          Case{3, 2.0, Row({1}), "Error using Cat." + kHyphens + " CAT arguments  are not consistent."}}) {
        for (vb::MsgBoxResult answer : {vb::vbOK, vb::vbCancel}) {
            RecordingMsgBox box;
            box.Answer(answer);
            const Variant r = Cat(k.dim, k.a, k.b);
            EXPECT_TRUE(matrix::IsFailureMarker(std::dynamic_pointer_cast<clsMatrix>(r.Object()).get()));
            EXPECT_EQ(box.Prompts(), std::vector<std::string>{k.prompt});
        }
    }
    RecordingMsgBox box;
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
