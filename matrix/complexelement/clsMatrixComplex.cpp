// Storage, sharing rules, access and conversions of the complex-element matrix.
#include "matrix/complexelement/clsMatrixComplex.h"

#include "matrix/complexmatrix/clsComplexMatrix.h"

// Fills, reads and converts a matrix whose cells are shared pointers to complex scalars. The
// filling methods replace the store and then set size1, size2, the kind tag and Name, which have
// to move together because cell access checks indexes against the two sizes and not against the
// store alone. Whether a method copies a pointer or makes a new scalar decides who sees a later
// in-place write.
void clsMatrixComplex::Initial_matrix(int32_t m, int32_t N, const std::string& s) {
    // Checked before anything is touched, so a size such as 0 x 3 raises the error and leaves the
    // old cells and sizes standing.
    if (m < 1 || N < 1) vb::Raise(vb::SubscriptOutOfRange);
    Elements.Allocate(m, N, nullptr);
    size1 = m;
    size2 = N;
    TypeOfMatrix = tag::MatrixComplex;
    Name = s;
}

std::shared_ptr<clsMatrixComplex> clsMatrixComplex::SetRealAll(const Array<ComplexRef>& Arr,
                                                               const std::string& s) {
    Elements.Fill(Arr);
    // The sizes are read back from the store once it is filled, so they follow the array's shape
    // and not the matrix's earlier one.
    size1 = Elements.Rows();
    size2 = Elements.Cols();
    TypeOfMatrix = tag::MatrixComplex;
    Name = s;
    return SelfAs<clsMatrixComplex>();
}

std::shared_ptr<clsMatrixComplex> clsMatrixComplex::SetRealAll(const Array<ObjRef>& Arr,
                                                               const std::string& s) {
    // Only the element type is converted here; the other overload fills the store and sets the
    // sizes, tag and name.
    return SetRealAll(AsComplexArray(Arr), s);
}

std::shared_ptr<clsMatrixComplex> clsMatrixComplex::SetComplexAll(const Array<double>& Arr,
                                                                  const Array<double>& arr2,
                                                                  const std::string& s) {
    // Shapes are compared, not element counts: 2 x 3 against 3 x 2 is refused although both hold
    // six values. Equal shapes also keep the running index k inside the imaginary parts.
    if (CellStore<double>::ShapeOf(Arr) != CellStore<double>::ShapeOf(arr2)) {
        matrix::ShowMessage(matrix::kDimensionsMustAgree);
        return SelfAs<clsMatrixComplex>();
    }
    CellStore<ComplexRef> store;
    const auto& im = arr2.Cells();
    size_t k = 0;
    // The pairing relies on Fill calling the lambda once per element in the order of Cells(). Real
    // parts 1, 2 with imaginary parts 3, 4 give the cells 1+3i and 2+4i.
    store.Fill(Arr, [&](double re) { return MakeComplex(re, im[k++]); });
    // The new cells are built in a local store and moved in whole, so an error while building
    // leaves the matrix as it was.
    Elements = std::move(store);
    size1 = Elements.Rows();
    size2 = Elements.Cols();
    TypeOfMatrix = tag::MatrixComplex;
    Name = s;
    return SelfAs<clsMatrixComplex>();
}

std::shared_ptr<clsMatrixComplex> clsMatrixComplex::CopyObject_C(const clsComplexMatrix& a,
                                                                 const std::string& s) {
    const Array<double> re = a.GetRealAll(), im = a.GetImageAll();
    // Guards the lambda below, which indexes the imaginary parts by a counter driven by the real
    // parts.
    if (re.size() != im.size()) vb::Raise(vb::SubscriptOutOfRange);
    CellStore<ComplexRef> store;
    size_t k = 0;
    store.Fill(re, [&](double x) { return MakeComplex(x, im.Cells()[k++]); });
    Elements = std::move(store);
    // Here the sizes come from the source matrix, while the store takes its shape from the array
    // of real parts; cell access uses both, so they have to describe the same shape.
    size1 = a.size1;
    size2 = a.size2;
    TypeOfMatrix = tag::MatrixComplex;
    Name = s;
    return SelfAs<clsMatrixComplex>();
}

std::shared_ptr<clsMatrixComplex> clsMatrixComplex::CopyObject(const std::string& s) const {
    auto c = std::make_shared<clsMatrixComplex>();
    // Copies pointers, not scalars. A later Set_elements_matrix on a filled cell of either matrix
    // shows in both, while Real (set) separates that one cell.
    c->Elements = Elements;
    c->size1 = Elements.Rows();
    c->size2 = Elements.Cols();
    c->TypeOfMatrix = tag::MatrixComplex;
    c->Name = s;
    return c;
}

Array<ObjRef> clsMatrixComplex::GetRealAll() const {
    if (!Elements.Allocated()) vb::Raise(vb::SubscriptOutOfRange);
    // A single row becomes a one-dimensional array, anything else a two-dimensional one, with
    // indexes from 1: 1 x 4 gives Vector(1, 4), but 3 x 1 gives Matrix(1, 3, 1, 1).
    Array<ObjRef> a = Elements.Rows() == 1 ? Array<ObjRef>::Vector(1, Elements.Cols())
                                           : Array<ObjRef>::Matrix(1, Elements.Rows(), 1, Elements.Cols());
    std::copy(Elements.Cells().begin(), Elements.Cells().end(), a.Cells().begin());
    return a;
}

// Serves both the real and the imaginary getter; the member pointer picks which field of each
// scalar is read.
Array<double> clsMatrixComplex::PartArray(double clsComplex::*part) const {
    if (!Elements.Allocated()) vb::Raise(vb::SubscriptOutOfRange);
    Array<double> a = Elements.Rows() == 1 ? Array<double>::Vector(1, Elements.Cols())
                                           : Array<double>::Matrix(1, Elements.Rows(), 1, Elements.Cols());
    for (size_t k = 0; k < a.size(); ++k) {
        const ComplexRef& z = Elements.Cells()[k];
        // Tested before the dereference below; the partly filled array is local and is dropped
        // when the error is raised.
        if (!z) vb::Raise(vb::ObjectVariableNotSet);
        a.Cells()[k] = (*z).*part;
    }
    return a;
}

Array<double> clsMatrixComplex::GetRealArrAll() const {
    return PartArray(&clsComplex::Real);
}

Array<double> clsMatrixComplex::GetImageArrAll() const {
    return PartArray(&clsComplex::Image);
}

ComplexRef clsMatrixComplex::Real(int32_t i, int32_t j) const {
    if (!CellStore<ComplexRef>::InRange(i, j, size1, size2)) return nullptr;
    const ComplexRef& z = Elements.At(i, j, size1, size2);
    if (!z) vb::Raise(vb::ObjectVariableNotSet);
    // The caller gets a separate scalar, so changing the result does not alter the cell.
    return MakeComplex(z->Real, z->Image);
}

void clsMatrixComplex::Real(int32_t i, int32_t j, const clsComplex& a) {
    if (!CellStore<ComplexRef>::InRange(i, j, size1, size2)) return;
    // Replaces the pointer in this matrix's cell only; other holders of the former scalar keep it
    // with its old value.
    Elements.At(i, j, size1, size2) = MakeComplex(a.Real, a.Image);
}

void clsMatrixComplex::Set_elements_matrix(int32_t m, int32_t N, const clsComplex& a) {
    if (!CellStore<ComplexRef>::InRange(m, N, size1, size2)) return;
    // Bound by reference to the cell itself, so the assignment in the empty case below stores the
    // new scalar in the matrix and not in a local pointer.
    ComplexRef& z = Elements.At(m, N, size1, size2);
    if (!z) {
        z = MakeComplex(a.Real, a.Image);
        return;
    }
    z->Real = a.Real;
    z->Image = a.Image;
}

void clsMatrixComplex::Destructor() {
    // Drops only this matrix's references, so a scalar held elsewhere lives on. The cells remain
    // in place, and Set_elements_matrix can fill them again through its empty-cell branch.
    for (ComplexRef& z : Elements.Cells()) z.reset();
}

Variant clsMatrixComplex::fftm(const Variant&) const {
    return Variant();
}

Variant clsMatrixComplex::ifftm(const Variant&) const {
    return Variant();
}

// Read through a complex matrix of the values, kept by the view; a matrix without cells gives a
// view without cells.
matrix::ComplexView matrix::KindTraits<clsMatrixComplex>::ViewOf(const clsMatrixComplex& m) {
    if (m.Cells().empty()) {
        ComplexView none;
        none.shape = {m.size1, m.size2};
        return none;
    }
    auto c = std::make_shared<clsComplexMatrix>()->CopyObject_mc(m);
    ComplexView v = matrix::ViewOf(*c);
    // The view is taken from the temporary complex matrix, which has to outlive it, so ownership
    // goes into the view. This must follow the line above, since c is null after the move.
    v.owner = std::move(c);
    return v;
}
