// Storage, filling, access and the conversions from other kinds of the complex matrix.
#include "matrix/complexmatrix/clsComplexMatrix.h"

#include <cmath>

#include "matrix/complexelement/clsMatrixComplex.h"
#include "matrix/integer/clsLong.h"
#include "matrix/real/clsMatrix.h"

namespace {

// Builds the matrix from plain arrays, arrays of complex scalars and other matrix kinds, and reads
// it back by cell or as arrays. The real and imaginary cells sit in two stores that share one pair
// of sizes, and a fill of one part moves those sizes to that part's shape. A one-part fill
// therefore has to be followed by a fill or zeroing of the other before cells are read. Arrays of
// complex scalars are first split by PartsOf, so a missing object stops the work before the
// receiver changes.
double ToDouble(int32_t v) {
    return static_cast<double>(v);
}

// Reads the parts of an array of complex scalars into two stores of the array's fill shape,
// raising run-time error 91 at an element without an object before anything is kept.
void PartsOf(const Array<ComplexRef>& a, CellStore<double>& re, CellStore<double>& im) {
    const auto [rows, cols] = CellStore<double>::ShapeOf(a);
    std::vector<double> r(a.size()), m(a.size());
    for (size_t k = 0; k < a.size(); ++k) {
        const ComplexRef& z = a.Cells()[k];
        if (!z) vb::Raise(vb::ObjectVariableNotSet);
        r[k] = z->Real;
        m[k] = z->Image;
    }
    re = CellStore<double>::FromCells(rows, cols, std::move(r));
    im = CellStore<double>::FromCells(rows, cols, std::move(m));
}

}  // namespace

void clsComplexMatrix::Initial_matrix(int32_t m, int32_t N, const std::string& s) {
    RealPart.Allocate(m, N, 0.0);
    ImagePart.Allocate(m, N, 0.0);
    size1 = m;
    size2 = N;
    TypeOfMatrix = tag::Complex;
    Name = s;
}

// Sizes come from the store and not from the caller's array, because the array may have one
// dimension or other lower bounds: a vector 0..4 ends up as 1 x 5.
void clsComplexMatrix::TakeShape(const CellStore<double>& part, const std::string& s) {
    size1 = part.Rows();
    size2 = part.Cols();
    TypeOfMatrix = tag::Complex;
    Name = s;
}

void clsComplexMatrix::SetComplexAll(const Array<double>& b, const Array<double>& a, const std::string& s) {
    // The explicit copies select the moving overload below; passing b and a as they are would call
    // this same function again without end.
    SetComplexAll(Array<double>(b), Array<double>(a), s);
}

void clsComplexMatrix::SetComplexAll(Array<double>&& b, Array<double>&& a, const std::string& s) {
    // Compared before either part is touched, so a refusal keeps the old cells, sizes and name.
    // Only the counts matter, not the bounds: a vector 0..2 agrees with a vector 1..3.
    if (CellStore<double>::ShapeOf(b) != CellStore<double>::ShapeOf(a)) {
        matrix::ShowMessage(matrix::kDimensionsMustAgree);
        return;
    }
    SetRealAll(std::move(b), s);
    SetImageAll(std::move(a), s);
}

void clsComplexMatrix::SetComplexAll_L(const Array<int32_t>& b, const Array<int32_t>& a,
                                       const std::string& s) {
    if (CellStore<double>::ShapeOf(b) != CellStore<double>::ShapeOf(a)) {
        matrix::ShowMessage(matrix::kDimensionsMustAgree);
        return;
    }
    SetRealAll_L(b, s);
    SetImageAll_L(a, s);
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::SetRealAll(const Array<double>& Arr,
                                                               const std::string& s) {
    return SetRealAll(Array<double>(Arr), s);
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::SetRealAll(Array<double>&& Arr, const std::string& s) {
    // Sizes are reset to those of an empty store before the fill. If Fill raises, the object does
    // not go on reporting its former sizes; the real ones are taken only once the cells are in.
    TakeShape(CellStore<double>{}, s);
    RealPart.Fill(std::move(Arr));
    TakeShape(RealPart, s);
    return SelfAs<clsComplexMatrix>();
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::SetImageAll(const Array<double>& Arr,
                                                                const std::string& s) {
    return SetImageAll(Array<double>(Arr), s);
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::SetImageAll(Array<double>&& Arr, const std::string& s) {
    TakeShape(CellStore<double>{}, s);
    ImagePart.Fill(std::move(Arr));
    // From here size1 and size2 describe ImagePart, even if RealPart still has other extents from
    // an earlier fill.
    TakeShape(ImagePart, s);
    return SelfAs<clsComplexMatrix>();
}

void clsComplexMatrix::SetRealAll_L(const Array<int32_t>& Arr, const std::string& s) {
    TakeShape(CellStore<double>{}, s);
    // Widening is exact: a double holds any 32-bit integer, such as 2147483647, without rounding.
    RealPart.Fill(Arr, ToDouble);
    TakeShape(RealPart, s);
}

void clsComplexMatrix::SetImageAll_L(const Array<int32_t>& Arr, const std::string& s) {
    TakeShape(CellStore<double>{}, s);
    ImagePart.Fill(Arr, ToDouble);
    TakeShape(ImagePart, s);
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::SetComplexArray(const Array<ComplexRef>& Arr,
                                                                    const std::string& s) {
    CellStore<double> re, im;
    // Reading into locals keeps the receiver intact when an element has no object, since the error
    // leaves before the two assignments. Both locals get their shape from the same array, so the
    // sizes of RealPart fit ImagePart too.
    PartsOf(Arr, re, im);
    RealPart = std::move(re);
    ImagePart = std::move(im);
    TakeShape(RealPart, s);
    return SelfAs<clsComplexMatrix>();
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::SetComplexArray(const Array<ObjRef>& Arr,
                                                                    const std::string& s) {
    return SetComplexArray(AsComplexArray(Arr), s);
}

Array<ComplexRef> clsComplexMatrix::GetComplexArray() const {
    const Array<double> re = GetRealAll(), im = GetImageAll();
    Array<ComplexRef> out =
        size1 == 1 ? Array<ComplexRef>::Vector(1, size2) : Array<ComplexRef>::Matrix(1, size1, 1, size2);
    // After a one-part fill the parts can hold different numbers of cells. With sizes 2 x 3 both
    // must hold 6, or the loop would read past the end of the shorter one.
    if (re.size() != out.size() || im.size() != out.size()) vb::Raise(vb::SubscriptOutOfRange);
    // One index serves all three arrays because they share column-major order: with 2 rows, k = 2
    // is cell (1, 2).
    for (size_t k = 0; k < out.size(); ++k) out.Cells()[k] = MakeComplex(re.Cells()[k], im.Cells()[k]);
    return out;
}

Array<double> clsComplexMatrix::GetRealAll() const {
    return RealPart.ToArray();
}

Array<double> clsComplexMatrix::GetImageAll() const {
    return ImagePart.ToArray();
}

double clsComplexMatrix::Real(int32_t i, int32_t j) const {
    return RealPart.At(i, j, size1, size2);
}

void clsComplexMatrix::Real(int32_t i, int32_t j, double a) {
    RealPart.At(i, j, size1, size2) = a;
}

double clsComplexMatrix::Image(int32_t i, int32_t j) const {
    return ImagePart.At(i, j, size1, size2);
}

void clsComplexMatrix::Image(int32_t i, int32_t j, double a) {
    ImagePart.At(i, j, size1, size2) = a;
}

void clsComplexMatrix::Set_elements_matrix(int32_t m, int32_t N, double a, double b) {
    // The real part goes first, so a position outside its store raises before the imaginary part
    // is written.
    Real(m, N, a);
    Image(m, N, b);
}

void clsComplexMatrix::SetComplex(int32_t i, int32_t j, double a, double b) {
    // One check covers both parts and returns before either write. Unlike Set_elements_matrix, a
    // position outside the sizes ends here without a run-time error.
    if (!CellStore<double>::InRange(i, j, size1, size2)) return;
    RealPart.At(i, j, size1, size2) = a;
    ImagePart.At(i, j, size1, size2) = b;
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::CopyObject(const std::string& s) const {
    auto c = std::make_shared<clsComplexMatrix>();
    // The temporary arrays bind to the moving overload, which spares a second copy. If the
    // receiver's parts differ in shape, the caller gets an unfilled object after the message, not
    // null.
    c->SetComplexAll(GetRealAll(), GetImageAll(), s);
    return c;
}

// Relies on size1 and size2, so it must run after the fill of the converted part: a 2 x 3 source
// gives 6 zeros here. Without it the cells of an earlier content would remain in the other part.
void clsComplexMatrix::ZeroOtherPart(CellStore<double>& other) {
    other.Allocate(size1, size2, 0.0);
}

void clsComplexMatrix::CopyObjectDoubleToComplexReal(const clsMatrix& a, const std::string& s) {
    SetRealAll(a.GetRealAll(), s);
    ZeroOtherPart(ImagePart);
}

void clsComplexMatrix::CopyObjectDoubleToComplexImage(const clsMatrix& a, const std::string& s) {
    SetImageAll(a.GetRealAll(), s);
    ZeroOtherPart(RealPart);
}

void clsComplexMatrix::CopyObjectTwoDoubleToComplex(const clsMatrix& a, const clsMatrix& b,
                                                    const std::string& s) {
    SetRealAll(a.GetRealAll(), s);
    SetImageAll(b.GetRealAll(), s);
}

void clsComplexMatrix::CopyObjectLongToComplexReal(const clsLong& a, const std::string& s) {
    SetRealAll_L(a.GetRealAll(), s);
    ZeroOtherPart(ImagePart);
}

void clsComplexMatrix::CopyObjectLongToComplexImage(const clsLong& a, const std::string& s) {
    SetImageAll_L(a.GetRealAll(), s);
    ZeroOtherPart(RealPart);
}

void clsComplexMatrix::CopyObjectTwoLongToComplex(const clsLong& a, const clsLong& b, const std::string& s) {
    SetRealAll_L(a.GetRealAll(), s);
    SetImageAll_L(b.GetRealAll(), s);
}

std::shared_ptr<clsComplexMatrix> clsComplexMatrix::CopyObject_mc(const clsMatrixComplex& a,
                                                                  const std::string& s) {
    // Both arrays are read before anything changes, so a cell without a value leaves the
    // receiver as it was.
    Array<double> re = a.GetRealArrAll();
    Array<double> im = a.GetImageArrAll();
    RealPart.Fill(std::move(re));
    ImagePart.Fill(std::move(im));
    size1 = a.size1;
    size2 = a.size2;
    TypeOfMatrix = tag::Complex;
    Name = s;
    return SelfAs<clsComplexMatrix>();
}

void clsComplexMatrix::CopyObject_mcArray(const Array<ComplexRef>& a, const std::string& s) {
    CellStore<double> re, im;
    PartsOf(a, re, im);
    RealPart = std::move(re);
    ImagePart = std::move(im);
    TakeShape(RealPart, s);
}

void clsComplexMatrix::CopyObject_mcArray(const Array<ObjRef>& a, const std::string& s) {
    CopyObject_mcArray(AsComplexArray(a), s);
}

std::shared_ptr<clsComplexMatrix> MakeComplexMatrix(Array<double> re, Array<double> im,
                                                    const std::string& name) {
    auto c = std::make_shared<clsComplexMatrix>();
    // Moved on because re and im are already this function's own copies.
    c->SetComplexAll(std::move(re), std::move(im), name);
    return c;
}

matrix::ComplexView matrix::KindTraits<clsComplexMatrix>::ViewOf(const clsComplexMatrix& m) {
    // The sizes come from the object and the cells from the stores, so both parts must already be
    // filled to size1 x size2.
    return ComplexView::Of(m.size1, m.size2, m.RealCells(), m.ImageCells());
}
