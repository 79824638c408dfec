// Storage, access, copying of objects and cell tests of the variant matrix.
#include "matrix/scalar/clsVariant.h"

#include "matrix/core/OperandTests.h"

namespace {

// The tag of an object in a cell; a null reference raises run-time error 91.
const std::string& TagOf(const Variant& v) {
    // Callers test IsObject first; the result refers into the object itself, so it is valid only
    // while that object lives.
    const ObjRef& o = v.Object();
    if (!o) vb::Raise(vb::ObjectVariableNotSet);
    return o->TypeOfMatrix;
}

// The copy that goes into or out of a cell through Real.
Variant CopyThrough(const Variant& v) {
    if (!v.IsObject()) return v;
    // Called only for its check: a null reference raises error 91 before any copying.
    TagOf(v);
    return CopyMatrixObject(v);
}

}  // namespace

void clsVariant::Initial_matrix(int32_t m, int32_t N, const std::string& s) {
    InitialCells(m, N, s);
}

Variant clsVariant::SetRealAll(const Array<Variant>& Arr, const std::string& s) {
    FillCells(Arr, s);
    return Variant(SelfAs<clsVariant>());
}

Variant clsVariant::GetRealAll() const {
    return Variant(Elements.ToArray());
}

Variant clsVariant::Real(int32_t i, int32_t j) const {
    return CopyThrough(Elements.At(i, j, size1, size2));
}

void clsVariant::Real(int32_t i, int32_t j, const Variant& a) {
    // A bad index or a null object in a raises its error before the assignment, so the cell keeps
    // its old value.
    Variant& cell = Elements.At(i, j, size1, size2);
    cell = CopyThrough(a);
}

void clsVariant::Set_elements_matrix(int32_t i, int32_t j, const Variant& a) {
    // Stored without CopyThrough, so a null reference is accepted here, unlike in Real.
    Elements.At(i, j, size1, size2) = a;
}

Variant clsVariant::GetArr(const Variant& i, const Variant& j) const {
    const double di = i.ToDouble(), dj = j.ToDouble();
    // Tested before rounding and without ending the call: an i of 0.6 shows the message, then
    // rounds to row 1.
    if (di < 1 || di > size1 || dj < 1 || dj > size2) matrix::ShowMessage(matrix::kIndexExceeds);
    const int32_t ii = matrix::ToLongHalfEven(di), jj = matrix::ToLongHalfEven(dj);
    const Variant* cell = const_cast<CellStore<Variant>&>(Elements).Reach(ii, jj);
    if (!cell || (size1 == 1) != (Elements.Rows() == 1)) vb::Raise(vb::SubscriptOutOfRange);
    return *cell;
}

std::shared_ptr<clsVariant> clsVariant::CopyObjectVariant(const std::string&) {
    // No new object is made and the text is ignored; changes through the result reach the
    // receiver.
    return SelfAs<clsVariant>();
}

void clsVariant::Destructor() {
    // Numbers and texts are replaced by null references as well; the sizes and the store stay.
    for (Variant& v : Elements.Cells()) v = Variant(nullptr);
}

template <class F>
bool clsVariant::AllCellsRowByRow(F test) const {
    // A store never allocated passes every test built on this walk, so IsString and IsDouble give
    // true for it.
    if (!Elements.Allocated()) return true;
    const int32_t rows = Elements.Rows(), cols = Elements.Cols();
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = 1; j <= cols; ++j)
            if (!test(Elements(i, j))) return false;
    return true;
}

bool clsVariant::IsString() const {
    // Plain values of any type pass, numbers included, and so do objects with the empty tag, such
    // as a complex scalar.
    return AllCellsRowByRow([](const Variant& v) { return !v.IsObject() || TagOf(v).empty(); });
}

bool clsVariant::IsDouble() const {
    // This full pass comes first, so a null cell can raise error 91 before any cell is tested as a
    // number.
    if (!IsString()) return false;
    return AllCellsRowByRow([](const Variant& v) { return v.IsNumeric(); });
}

bool clsVariant::IsLong() const {
    if (!IsString()) return false;
    return AllCellsRowByRow([](const Variant& v) {
        if (!v.IsNumeric()) return false;
        const double x = v.ToDouble();
        return x - matrix::Int(x) == 0;
    });
}

bool clsVariant::IsComplex() const {
    if (!IsString()) return false;
    return AllCellsRowByRow([](const Variant& v) { return IsComplexValue(v); });
}

bool clsVariant::FoundUnNumericElements() const {
    // True when every cell reads as a number; with no IsString pass, tags are not looked at.
    return AllCellsRowByRow([](const Variant& v) { return v.IsNumeric(); });
}
