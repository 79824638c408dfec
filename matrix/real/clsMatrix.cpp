// Storage, filling, access and conversions of the real matrix.
#include "matrix/real/clsMatrix.h"

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/integer/clsLong.h"

// The extents are kept beside the store, and the accessors pass them to it with each position, so
// a change of the store's shape has to set size1 and size2 too.
void clsMatrix::Initial_matrix(int32_t m, int32_t N, const std::string& s) {
    Elements.Allocate(m, N, 0.0);
    size1 = m;
    size2 = N;
    TypeOfMatrix = tag::Real;
    Name = s;
}

std::shared_ptr<clsMatrix> clsMatrix::SetRealAll(const Array<double>& Arr, const std::string& s) {
    // The explicit temporary selects the rvalue overload, which can then consume the copy while
    // the caller's array stays intact; passing Arr itself would call this overload again without
    // end.
    return SetRealAll(Array<double>(Arr), s);
}

std::shared_ptr<clsMatrix> clsMatrix::SetRealAll(Array<double>&& Arr, const std::string& s) {
    FillCells(std::move(Arr), s);
    return SelfAs<clsMatrix>();
}

void clsMatrix::SetRealAll_L(const Array<int32_t>& Arr, const std::string& s) {
    FillCells(Arr, s, [](int32_t v) { return double(v); });
}

void clsMatrix::FillObject(int32_t j) {
    TypeOfMatrix = tag::Real;
    Elements.Allocate(1, j);
    // For j = 3 the row becomes 1, 2, 3.
    for (int32_t k = 0; k < j; ++k) Elements.Cells()[static_cast<size_t>(k)] = k + 1;
    size1 = 1;
    size2 = j;
}

void clsMatrix::CopyObjectLongToDouble(const clsLong& a, const std::string& s) { SetRealAll_L(a.GetRealAll(), s); }

void clsMatrix::CopyObjectComplexRealToDouble(const clsComplexMatrix& a, const std::string& s) {
    SetRealAll(a.GetRealAll(), s);
}

void clsMatrix::CopyObjectComplexImageToDouble(const clsComplexMatrix& a, const std::string& s) {
    SetRealAll(a.GetImageAll(), s);
}

Array<double> clsMatrix::GetRealAll() const { return Elements.ToArray(); }

std::shared_ptr<clsMatrix> clsMatrix::CopyObject(const std::string& s) const {
    // The name passed on is s, not the receiver's Name. The pointer SetRealAll returns keeps the
    // new object alive once the temporary from make_shared is gone.
    return std::make_shared<clsMatrix>()->SetRealAll(GetRealAll(), s);
}

double clsMatrix::Real(int32_t i, int32_t j) const {
    const double* cell = Elements.Cell(i, j, size1, size2);
    // A 0 can therefore mean either a stored zero or a position that reached no cell.
    return cell ? *cell : 0.0;
}

void clsMatrix::Real(int32_t i, int32_t j, double a) {
    // A write that reaches no cell is dropped.
    if (double* cell = Elements.Cell(i, j, size1, size2)) *cell = a;
}

void clsMatrix::Set_elements_matrix(int32_t m, int32_t N, double a) { Real(m, N, a); }

Variant clsMatrix::GetArr(const Variant& i, const Variant& j) const {
    const double di = i.ToDouble(), dj = j.ToDouble();
    // The range test uses the unrounded indices: 0.6 shows the message although it rounds to 1,
    // and the lookup below still runs.
    if (di < 1 || di > size1 || dj < 1 || dj > size2) matrix::ShowMessage(matrix::kIndexExceeds);
    const double* cell = const_cast<CellStore<double>&>(Elements).Reach(matrix::ToLongHalfEven(di),
                                                                        matrix::ToLongHalfEven(dj));
    return cell ? Variant(*cell) : Variant(0.0);
}

std::shared_ptr<clsMatrix> MakeMatrix(const Array<double>& cells, const std::string& name) {
    return std::make_shared<clsMatrix>()->SetRealAll(cells, name);
}

// Defined out of line because the traits precede the class in the header, where its members can't
// be used yet.
matrix::RealView matrix::KindTraits<clsMatrix>::ViewOf(const clsMatrix& m) {
    return RealView::Of(m.size1, m.size2, m.Cells());
}
