// Storage, filling, conversions and access of the integer matrix.
#include "matrix/integer/clsLong.h"

#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/real/clsMatrix.h"

namespace {

// Converts a whole array into a new store before anything is kept, so a value that raises
// leaves no half-filled matrix behind.
template <class U, class Convert>
CellStore<int32_t> Converted(const Array<U>& a, Convert convert) {
    CellStore<int32_t> store;
    store.Fill(a, convert);
    return store;
}

int32_t VariantToLong(const Variant& v) {
    return matrix::ToLongHalfEven(v.ToDouble());
}

}  // namespace

void clsLong::Initial_matrix(int32_t m, int32_t N, const std::string& s) {
    InitialCells(m, N, s);
}

// Commits a fill built in its own store: the receiver changes only once every cell has been
// converted, so a fill that raises part-way leaves the old contents as they were.
void clsLong::Take(CellStore<int32_t>&& store, const std::string& s) {
    Elements = std::move(store);
    size1 = Elements.Rows();
    size2 = Elements.Cols();
    TypeOfMatrix = tag::Long;
    Name = s;
}

std::shared_ptr<clsLong> clsLong::SetRealAll(const Array<int32_t>& Arr, const std::string& s) {
    return SetRealAll(Array<int32_t>(Arr), s);
}

std::shared_ptr<clsLong> clsLong::SetRealAll(Array<int32_t>&& Arr, const std::string& s) {
    CellStore<int32_t> store;
    store.Fill(std::move(Arr));
    Take(std::move(store), s);
    return SelfAs<clsLong>();
}

void clsLong::SetRealAll_D(const Array<double>& Arr, const std::string& s) {
    Take(Converted(Arr, matrix::ToLongHalfEven), s);
}

void clsLong::SetArray(const Array<Variant>& Arr, const std::string& s) {
    SetArray(Variant(Arr), s);
}

void clsLong::SetArray(const Variant& Arr, const std::string& s) {
    if (!IsLong(Arr)) {
        // Values that are not whole numbers leave an empty matrix under the new name.
        Take(CellStore<int32_t>{}, s);
        matrix::ShowMessage("Incorect type of matrix");
        return;
    }
    const AnyArray& any = Arr.Arr();
    std::vector<Variant> cells(any.size());
    for (size_t k = 0; k < any.size(); ++k) cells[k] = any.At(k);
    Array<Variant> values =
        any.Rank() == 1 ? Array<Variant>::Vector(any.LBound(1), any.UBound(1))
                        : Array<Variant>::Matrix(any.LBound(1), any.UBound(1), any.LBound(2), any.UBound(2));
    values.Cells() = std::move(cells);
    Take(Converted(values, VariantToLong), s);
}

bool clsLong::IsLong(const Variant& a) {
    if (!a.IsArray()) return false;
    const AnyArray& any = a.Arr();
    for (size_t k = 0; k < any.size(); ++k) {
        const Variant v = any.At(k);
        if (!v.IsNumeric()) return false;
        const double x = v.ToDouble();
        if (x - matrix::Int(x) != 0) return false;
    }
    return true;
}

Array<int32_t> clsLong::GetRealAll() const {
    if (!Elements.Allocated()) return {};
    return Elements.ToArray();
}

int32_t clsLong::Real(int32_t i, int32_t j) const {
    return Elements.At(i, j, size1, size2);
}

void clsLong::Real(int32_t i, int32_t j, int32_t a) {
    Elements.At(i, j, size1, size2) = a;
}

void clsLong::Set_elements_matrix(int32_t m, int32_t N, double a) {
    int32_t& cell = Elements.At(m, N, size1, size2);
    cell = matrix::ToLongHalfEven(a);
}

Variant clsLong::GetArr(int32_t i, int32_t j) const {
    return Variant(Real(i, j));
}

Variant clsLong::GetArr(const Variant& i, const Variant& j) const {
    return GetArr(matrix::ToLongHalfEven(i.ToDouble()), matrix::ToLongHalfEven(j.ToDouble()));
}

std::shared_ptr<clsLong> clsLong::CopyObject(const std::string& s) const {
    return std::make_shared<clsLong>()->SetRealAll(Elements.ToArray(), s);
}

void clsLong::CopyObjectDoubleToLong(const clsMatrix& a, const std::string& s) {
    SetRealAll_D(a.GetRealAll(), s);
}

void clsLong::CopyObjectComplexRealToLong(const clsComplexMatrix& a, const std::string& s) {
    SetRealAll_D(a.GetRealAll(), s);
}

void clsLong::CopyObjectComplexImageToLong(const clsComplexMatrix& a, const std::string& s) {
    SetRealAll_D(a.GetImageAll(), s);
}

std::shared_ptr<clsLong> MakeLong(const Array<int32_t>& cells, const std::string& name) {
    return std::make_shared<clsLong>()->SetRealAll(cells, name);
}

matrix::LongView matrix::KindTraits<clsLong>::ViewOf(const clsLong& m) {
    return LongView::Of(m.size1, m.size2, m.Cells());
}
