// Concatenation. Each operand gets a kind code from its tag (real 3, complex 4, text 5, variant 6,
// complex-element 7, anything else 0); the pair decides the result kind: one kind keeps it, real
// with complex gives complex, real with complex-element gives complex-element, a complex matrix
// joins nothing else, and every other pair with a text, variant or complex-element matrix gives a
// variant matrix. Cells are read with the operand kind's own get and written with the result
// kind's own set, so copies and conversions are the kinds' own; the real and complex results
// join their operands' stores whole, which gives the same cells without a call per cell.
#include "matrix/functions/Cat.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "matrix/scalar/clsVariant.h"

namespace {

enum Code { kNone = 0, kReal = 3, kComplex = 4, kText = 5, kVar = 6, kElement = 7 };

// An operand with its code; the object is used only when its class is the tag's.
struct Operand {
    Code code = kNone;
    ObjRef object;
    int32_t rows = 0, cols = 0;
};

template <class K>
bool Is(const ObjRef& o) {
    return dynamic_cast<const K*>(o.get()) != nullptr;
}

Operand Classify(const Variant& v) {
    if (!v.IsObject() || !v.Object()) return {};
    const ObjRef& o = v.Object();
    const std::string& t = o->TypeOfMatrix;
    Code c = kNone;
    if (t == tag::Complex && Is<clsComplexMatrix>(o)) c = kComplex;
    else if (t == tag::Real && Is<clsMatrix>(o)) c = kReal;
    else if (t == tag::String && Is<clsString>(o)) c = kText;
    else if (t == tag::Variant && Is<clsVariant>(o)) c = kVar;
    else if (t == tag::MatrixComplex && Is<clsMatrixComplex>(o)) c = kElement;
    if (c == kNone) return {};
    const auto& m = static_cast<const MatrixBase&>(*o);
    return {c, o, m.size1, m.size2};
}

template <class K>
const K& As(const Operand& op) {
    return static_cast<const K&>(*op.object);
}

// The result kind of a pair, as the code of that kind; kNone for a pair that does not join.
Code ResultKind(Code a, Code b) {
    if (a == kNone || b == kNone) return kNone;
    if (a == b) return a;
    const bool complexA = a == kComplex, complexB = b == kComplex;
    if (complexA || complexB) return (a == kReal || b == kReal) ? kComplex : kNone;
    if ((a == kReal && b == kElement) || (a == kElement && b == kReal)) return kElement;
    return kVar;
}

// Copies every cell of src, row by row, to (i + di, j + dj) of the result.
template <class F>
void EachCell(const Operand& src, int32_t di, int32_t dj, F put) {
    for (int32_t i = 1; i <= src.rows; ++i)
        for (int32_t j = 1; j <= src.cols; ++j) put(i, j, i + di, j + dj);
}

void CopyInto(clsMatrix& out, const Operand& src, int32_t di, int32_t dj) {
    const auto& s = As<clsMatrix>(src);
    EachCell(src, di, dj, [&](int32_t i, int32_t j, int32_t r, int32_t c) { out.Real(r, c, s.Real(i, j)); });
}

void CopyInto(clsComplexMatrix& out, const Operand& src, int32_t di, int32_t dj) {
    if (src.code == kReal) {  // the imaginary parts keep the zeros of Initial_matrix
        const auto& s = As<clsMatrix>(src);
        EachCell(src, di, dj, [&](int32_t i, int32_t j, int32_t r, int32_t c) { out.Real(r, c, s.Real(i, j)); });
        return;
    }
    const auto& s = As<clsComplexMatrix>(src);
    EachCell(src, di, dj, [&](int32_t i, int32_t j, int32_t r, int32_t c) {
        out.Real(r, c, s.Real(i, j));
        out.Image(r, c, s.Image(i, j));
    });
}

void CopyInto(clsString& out, const Operand& src, int32_t di, int32_t dj) {
    const auto& s = As<clsString>(src);
    EachCell(src, di, dj, [&](int32_t i, int32_t j, int32_t r, int32_t c) { out.Real(r, c, s.Real(i, j)); });
}

void CopyInto(clsMatrixComplex& out, const Operand& src, int32_t di, int32_t dj) {
    if (src.code == kReal) {  // one scratch scalar serves every cell: the set stores a copy
        const auto& s = As<clsMatrix>(src);
        clsComplex scratch;
        scratch.Image = 0;
        EachCell(src, di, dj, [&](int32_t i, int32_t j, int32_t r, int32_t c) {
            scratch.Real = s.Real(i, j);
            out.Real(r, c, scratch);
        });
        return;
    }
    const auto& s = As<clsMatrixComplex>(src);
    EachCell(src, di, dj, [&](int32_t i, int32_t j, int32_t r, int32_t c) { out.Real(r, c, *s.Real(i, j)); });
}

void CopyInto(clsVariant& out, const Operand& src, int32_t di, int32_t dj) {
    EachCell(src, di, dj, [&](int32_t i, int32_t j, int32_t r, int32_t c) {
        switch (src.code) {
            case kReal: out.Real(r, c, As<clsMatrix>(src).Real(i, j)); break;
            case kText: out.Real(r, c, As<clsString>(src).Real(i, j)); break;
            case kElement: out.Real(r, c, Variant(As<clsMatrixComplex>(src).Real(i, j))); break;
            default: out.Real(r, c, As<clsVariant>(src).Real(i, j)); break;
        }
    });
}

// --- Bulk copy of the numeric kinds ------------------------------------------------------------
// A real or complex result from real or complex operands needs no conversion of a cell, so the
// stores are joined whole instead of cell by cell. Every store is column-major (CellStore.h):
// along columns the second operand's cells follow the first's; along rows each result column is
// the first operand's column followed by the second's.

// The parts of a real or complex operand when its stores hold exactly its rows x cols cells (a
// filled matrix always does); im is null for a real operand, whose imaginary parts are zeros.
struct Stores {
    const double* re = nullptr;
    const double* im = nullptr;
};

std::optional<Stores> StoresOf(const Operand& op) {
    const size_t n = static_cast<size_t>(op.rows) * static_cast<size_t>(op.cols);
    if (op.code == kReal) {
        const auto& cells = As<clsMatrix>(op).Cells();
        if (cells.size() != n) return std::nullopt;
        return Stores{cells.data(), nullptr};
    }
    if (op.code == kComplex) {
        const auto& m = As<clsComplexMatrix>(op);
        if (m.RealCells().size() != n || m.ImageCells().size() != n) return std::nullopt;
        return Stores{m.RealCells().data(), m.ImageCells().data()};
    }
    return std::nullopt;
}

// The joined cells of one part (a null source stands for zeros) in the result's storage shape.
Array<double> JoinedPart(int16_t dimention, const Operand& a, const double* ac, const Operand& b,
                         const double* bc, int32_t rows, int32_t cols) {
    Array<double> out = rows == 1 ? Array<double>::Vector(1, cols) : Array<double>::Matrix(1, rows, 1, cols);
    double* to = out.Cells().data();
    const auto put = [&](const double* from, size_t n) {  // the store starts as zeros
        if (from) std::copy_n(from, n, to);
        to += n;
    };
    const auto na = static_cast<size_t>(a.rows), nb = static_cast<size_t>(b.rows);
    if (dimention == 2) {
        put(ac, na * static_cast<size_t>(a.cols));
        put(bc, nb * static_cast<size_t>(b.cols));
    } else {
        for (size_t j = 0; j < static_cast<size_t>(cols); ++j) {
            put(ac ? ac + j * na : nullptr, na);
            put(bc ? bc + j * nb : nullptr, nb);
        }
    }
    return out;
}

// The joined matrix of a real or complex result, or null when an operand's stores do not hold
// its cells (the cell-by-cell copy then shows what its accessors show).
template <class R>
std::shared_ptr<R> BulkJoin(int16_t dimention, const Operand& a, const Operand& b, int32_t rows, int32_t cols) {
    const std::optional<Stores> sa = StoresOf(a), sb = StoresOf(b);
    if (!sa || !sb) return nullptr;
    Array<double> re = JoinedPart(dimention, a, sa->re, b, sb->re, rows, cols);
    if constexpr (std::is_same_v<R, clsMatrix>) {
        return std::make_shared<clsMatrix>()->SetRealAll(std::move(re));
    } else {
        Array<double> im = JoinedPart(dimention, a, sa->im, b, sb->im, rows, cols);
        return MakeComplexMatrix(std::move(re), std::move(im));
    }
}

template <class R>
Variant Join(int16_t dimention, const Operand& a, const Operand& b) {
    auto out = std::make_shared<R>();
    int32_t rows = 0, cols = 0, di = 0, dj = 0;
    if (dimention == 1) {
        if (a.cols != b.cols) return matrix::ErrorBox("Cat", " Matrix dimensions  are not consistent.");
        rows = a.rows + b.rows;
        cols = a.cols;
        di = a.rows;
    } else if (dimention == 2) {
        if (a.rows != b.rows) return matrix::ErrorBox("Cat.", " Matrix dimensions are not consistent.");
        rows = a.rows;
        cols = a.cols + b.cols;
        dj = a.cols;
    } else {
        return out;
    }
    if (rows < 1 || cols < 1) return out;  // nothing to hold: a never-initialised matrix
    if constexpr (std::is_same_v<R, clsMatrix> || std::is_same_v<R, clsComplexMatrix>) {
        if (auto joined = BulkJoin<R>(dimention, a, b, rows, cols)) return joined;
    }
    out->Initial_matrix(rows, cols);
    CopyInto(*out, a, 0, 0);
    CopyInto(*out, b, di, dj);
    return out;
}

}  // namespace

Variant Cat(const int16_t& dimention, const Variant& a, const Variant& b) {
    const Operand A = Classify(a), B = Classify(b);
    Variant result;
    switch (ResultKind(A.code, B.code)) {
        case kReal: result = Join<clsMatrix>(dimention, A, B); break;
        case kComplex: result = Join<clsComplexMatrix>(dimention, A, B); break;
        case kText: result = Join<clsString>(dimention, A, B); break;
        case kVar: result = Join<clsVariant>(dimention, A, B); break;
        case kElement: result = Join<clsMatrixComplex>(dimention, A, B); break;
        default: result = matrix::ErrorBox("Cat.", " CAT arguments  are not consistent."); break;
    }
    // The error result whichever button was pressed.
    if (result.IsObject() && !result.Object()) return matrix::FailureMarker();
    return result;
}
