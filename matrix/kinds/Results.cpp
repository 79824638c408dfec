// The results of a named kind that the frames hand back: the element-wise frame's real or complex
// matrices (ElementWiseComplex.h), the operators' results (OperatorFrame.h), the reductions'
// results (Reductions.h) and the failure marker of the error box (Conventions.h).
#include "matrix/core/ElementWiseComplex.h"

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/OperatorFrame.h"
#include "matrix/core/Reductions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/MsgBox.h"

namespace matrix {

std::shared_ptr<clsMatrix> RealResult(Shape s, std::vector<double> cells, const std::string& name) {
    Array<double> a = StoreShaped(s);
    a.Cells() = std::move(cells);
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(a), name);
}

Variant RealOrComplexResult(Shape s, std::vector<double> re, std::vector<double> im) {
    if (im.empty()) return RealResult(s, std::move(re));
    Array<double> r = StoreShaped(s), i = StoreShaped(s);
    r.Cells() = std::move(re);
    i.Cells() = std::move(im);
    return MakeComplexMatrix(std::move(r), std::move(i));
}

// --- The operators' results ---

std::shared_ptr<clsMatrix> ResultMatrix(ResultCells<false>&& r) {
    return std::make_shared<clsMatrix>()->SetRealAll(std::move(r.re));
}
std::shared_ptr<clsComplexMatrix> ResultMatrix(ResultCells<true>&& r) {
    return MakeComplexMatrix(std::move(r.re), std::move(r.im));
}
std::shared_ptr<clsLong> ResultMatrix(ResultCells<false, int32_t>&& r) {
    return std::make_shared<clsLong>()->SetRealAll(std::move(r.re));
}

// --- The reductions' results ---

std::shared_ptr<clsMatrix> CellsResult(Shape s, std::vector<double> cells) {
    return RealResult(s, std::move(cells));
}
std::shared_ptr<clsLong> CellsResult(Shape s, std::vector<int32_t> cells) {
    Array<int32_t> a = StoreShaped<int32_t>(s);
    a.Cells() = std::move(cells);
    return std::make_shared<clsLong>()->SetRealAll(std::move(a));
}
std::shared_ptr<clsString> CellsResult(Shape s, std::vector<std::string> cells) {
    Array<std::string> a = StoreShaped<std::string>(s);
    a.Cells() = std::move(cells);
    return std::make_shared<clsString>()->SetRealAll(std::move(a));
}
std::shared_ptr<clsComplexMatrix> CellsResult(Shape s, const std::vector<ComplexCell>& cells) {
    Array<double> re = StoreShaped<double>(s), im = StoreShaped<double>(s);
    for (size_t k = 0; k < cells.size(); ++k) {
        re.Cells()[k] = cells[k].re;
        im.Cells()[k] = cells[k].im;
    }
    return MakeComplexMatrix(std::move(re), std::move(im));
}

Variant RealOrComplexResult(Shape s, const std::vector<ComplexCell>& cells) {
    std::vector<double> re(cells.size()), im;
    for (size_t k = 0; k < cells.size(); ++k) re[k] = cells[k].re;
    for (const ComplexCell& z : cells) {
        if (z.im == 0) continue;
        im.resize(cells.size());
        for (size_t k = 0; k < cells.size(); ++k) im[k] = cells[k].im;
        break;
    }
    return RealOrComplexResult(s, std::move(re), std::move(im));
}

// --- The failure marker ---

std::shared_ptr<clsMatrix> ErrorBox(const std::string& operation, const std::string& detail, int hyphens) {
    const std::string text =
        "Error using " + operation + "\r\n" + std::string(static_cast<size_t>(hyphens), '-') + "\r\n" + detail;
    if (vb::MsgBox(text, vb::vbOKCancel | vb::vbExclamation) == vb::vbCancel) return nullptr;
    return FailureMarker();
}

std::shared_ptr<clsMatrix> FailureMarker() {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(1, 1);
    m->Real(1, 1, -1.0);
    return m;
}

bool IsFailureMarker(const clsMatrix* m) {
    return m && m->TypeOfMatrix == tag::Real && m->size1 == 1 && m->size2 == 1 && m->Real(1, 1) == -1.0 &&
           m->Name.empty();
}

}  // namespace matrix
