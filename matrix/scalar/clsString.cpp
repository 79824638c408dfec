// Storage and access of the text matrix.
#include "matrix/scalar/clsString.h"

#include "matrix/core/Conventions.h"

// InitialCells runs first, so a count it rejects leaves PowerOfExp unchanged too.
void clsString::Initial_matrix(int32_t m, int32_t N, const std::string& s) {
    InitialCells(m, N, s);
    PowerOfExp = Variant(int16_t{0});
}

std::shared_ptr<clsString> clsString::SetRealAll(const Array<std::string>& Arr, const std::string& s) {
    // The explicit copy is a temporary, so the call picks the moving overload and the caller's
    // array stays intact.
    return SetRealAll(Array<std::string>(Arr), s);
}

std::shared_ptr<clsString> clsString::SetRealAll(Array<std::string>&& Arr, const std::string& s) {
    FillCells(std::move(Arr), s);
    return SelfAs<clsString>();
}

std::shared_ptr<clsString> clsString::CopyObject(const std::string& s) const {
    return std::make_shared<clsString>()->SetRealAll(Elements.ToArray(), s);
}

Array<std::string> clsString::GetRealAll() const {
    return Elements.ToArray();
}

bool clsString::Numeric(const Array<std::string>& a) {
    // Without this test an array with no elements would skip the loop and count as numeric.
    if (!a.HasStorage()) vb::Raise(vb::SubscriptOutOfRange);
    for (const std::string& t : a.Cells())
        if (!Variant(t).IsNumeric()) return false;
    return true;
}

std::string clsString::Real(int32_t i, int32_t j) const {
    return Elements.At(i, j, size1, size2);
}

void clsString::Real(int32_t i, int32_t j, const std::string& a) {
    Elements.At(i, j, size1, size2) = a;
}

void clsString::Set_elements_matrix(int32_t m, int32_t N, double a) {
    // m and N are a row and a column here, not counts; a bad index raises its error before the
    // number becomes text.
    std::string& cell = Elements.At(m, N, size1, size2);
    cell = Variant(a).ToText();
}

Variant clsString::GetArr(const Variant& i, const Variant& j) const {
    const double di = i.ToDouble(), dj = j.ToDouble();
    // The message does not end the call: with size1 = 3, an i of 3.4 shows it, then rounds to 3
    // and can still be read.
    if (di < 1 || di > size1 || dj < 1 || dj > size2) matrix::ShowMessage(matrix::kIndexExceeds);
    const int32_t ii = matrix::ToLongHalfEven(di), jj = matrix::ToLongHalfEven(dj);
    const std::string* cell = const_cast<CellStore<std::string>&>(Elements).Reach(ii, jj);
    // The store must have one row exactly when size1 is 1; otherwise error 9 is raised even for a
    // cell that was reached.
    if (!cell || (size1 == 1) != (Elements.Rows() == 1)) vb::Raise(vb::SubscriptOutOfRange);
    return Variant(*cell);
}

// A text matrix that was never filled raises run-time error 9.
matrix::TextView matrix::KindTraits<clsString>::ViewOf(const clsString& m) {
    if (!m.Allocated()) vb::Raise(vb::SubscriptOutOfRange);
    return TextView::Of(m.size1, m.size2, m.Cells());
}
