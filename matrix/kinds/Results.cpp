// The one builder of results (Result.h): the new object of a named kind from the cells a frame
// computed, and the real-or-complex results built through it; and the failure marker of the error
// box (Conventions.h).
#include "matrix/core/Result.h"

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/core/Conventions.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/scalar/clsComplex.h"
#include "matrix/scalar/clsString.h"
#include "platform/runtime/MsgBox.h"

namespace matrix {

template <class K, bool Complex, class T>
std::shared_ptr<K> MakeResult(ResultCells<Complex, T>&& r, const std::string& name) {
    // The kind is chosen at compile time and the other branches are discarded, so r.im has to
    // exist only for the complex kinds.
    if constexpr (std::is_same_v<K, clsComplex>) {
        // Only the first cell enters a scalar; at(0) throws when there is none.
        ComplexRef z = MakeComplex(r.re.Cells().at(0), r.im.Cells().at(0));
        z->Name = name;
        return z;
    } else if constexpr (std::is_same_v<K, clsComplexMatrix>) {
        return MakeComplexMatrix(std::move(r.re), std::move(r.im), name);
    } else if constexpr (std::is_same_v<K, clsMatrixComplex>) {
        return std::make_shared<clsMatrixComplex>()->SetComplexAll(r.re, r.im, name);
    } else {
        // The real, integer and text kinds share this branch, so each needs a SetRealAll that
        // takes the moved cells and a name.
        return std::make_shared<K>()->SetRealAll(std::move(r.re), name);
    }
}

// These lines fix which cell type goes with which kind; a pairing not listed here does not link.
template std::shared_ptr<clsMatrix> MakeResult<clsMatrix>(ResultCells<false>&&, const std::string&);
template std::shared_ptr<clsLong> MakeResult<clsLong>(ResultCells<false, int32_t>&&, const std::string&);
template std::shared_ptr<clsString> MakeResult<clsString>(ResultCells<false, std::string>&&,
                                                          const std::string&);
template std::shared_ptr<clsComplexMatrix> MakeResult<clsComplexMatrix>(ResultCells<true>&&,
                                                                        const std::string&);
template std::shared_ptr<clsMatrixComplex> MakeResult<clsMatrixComplex>(ResultCells<true>&&,
                                                                        const std::string&);
template std::shared_ptr<clsComplex> MakeResult<clsComplex>(ResultCells<true>&&, const std::string&);

Variant RealOrComplexResult(Shape s, std::vector<double> re, std::vector<double> im) {
    // An empty im is the sign for a real result, so a caller with complex cells must pass one
    // imaginary part per cell.
    if (im.empty()) return MakeResult(ResultCells(s, std::move(re)));
    return MakeResult(ResultCells(s, std::move(re), std::move(im)));
}

Variant RealOrComplexResult(Shape s, const std::vector<ComplexCell>& cells) {
    std::vector<double> re(cells.size()), im;
    for (size_t k = 0; k < cells.size(); ++k) re[k] = cells[k].re;
    // The first nonzero imaginary part fills the whole of im and ends the search; without one im
    // stays empty and the result is real. Cells 1+0i and 2+3i give im 0, 3, while 1+0i and 2+0i
    // give a real matrix.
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
    // The count of hyphens must not be negative, as the cast would turn it into a huge length.
    const std::string text =
        "Error using " + operation + "\r\n" + std::string(static_cast<size_t>(hyphens), '-') + "\r\n" + detail;
    // Cancel gives a null pointer and OK the marker, so callers have to expect both.
    if (vb::MsgBox(text, vb::vbOKCancel | vb::vbExclamation) == vb::vbCancel) return nullptr;
    return FailureMarker();
}

std::shared_ptr<clsMatrix> FailureMarker() {
    auto m = std::make_shared<clsMatrix>();
    // The matrix gets its size before the cell is written, and its name is left unset because
    // IsFailureMarker requires an empty one.
    m->Initial_matrix(1, 1);
    m->Real(1, 1, -1.0);
    return m;
}

bool IsFailureMarker(const clsMatrix* m) {
    // The null and size tests come first, so the cell is read only where it exists. A 1x1 matrix
    // holding -1 that carries a name is not taken for a marker.
    return m && m->TypeOfMatrix == tag::Real && m->size1 == 1 && m->size2 == 1 && m->Real(1, 1) == -1.0 &&
           m->Name.empty();
}

}  // namespace matrix
