// Storage, access and shape of the text matrix.
#include "matrix/scalar/clsString.h"

#include "matrix/core/ShapeOps.h"

void clsString::Initial_matrix(int32_t m, int32_t N, const std::string& s) {
    if (m < 1 || N < 1) vb::Raise(vb::SubscriptOutOfRange);
    Elements.Allocate(m, N);
    size1 = m;
    size2 = N;
    TypeOfMatrix = tag::String;
    Name = s;
    PowerOfExp = Variant(int16_t{0});
}

std::shared_ptr<clsString> clsString::SetRealAll(const Array<std::string>& Arr, const std::string& s) {
    return SetRealAll(Array<std::string>(Arr), s);
}

std::shared_ptr<clsString> clsString::SetRealAll(Array<std::string>&& Arr, const std::string& s) {
    size1 = size2 = 0;
    TypeOfMatrix = tag::String;
    Name = s;
    Elements.Fill(std::move(Arr));
    size1 = Elements.Rows();
    size2 = Elements.Cols();
    return SelfAs<clsString>();
}

std::shared_ptr<clsString> clsString::CopyObject(const std::string& s) const {
    return std::make_shared<clsString>()->SetRealAll(Elements.ToArray(), s);
}

Array<std::string> clsString::GetRealAll() const {
    return Elements.ToArray();
}

bool clsString::Numeric(const Array<std::string>& a) {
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
    std::string& cell = Elements.At(m, N, size1, size2);
    cell = Variant(a).ToText();
}

Variant clsString::GetArr(const Variant& i, const Variant& j) const {
    const double di = i.ToDouble(), dj = j.ToDouble();
    if (di < 1 || di > size1 || dj < 1 || dj > size2) matrix::ShowMessage(matrix::kIndexExceeds);
    const int32_t ii = matrix::ToLongHalfEven(di), jj = matrix::ToLongHalfEven(dj);
    const std::string* cell = const_cast<CellStore<std::string>&>(Elements).Reach(ii, jj);
    if (!cell || (size1 == 1) != (Elements.Rows() == 1)) vb::Raise(vb::SubscriptOutOfRange);
    return Variant(*cell);
}

void clsString::RedimPreserve(int32_t j) {
    if (j < 1) vb::Raise(vb::SubscriptOutOfRange);
    if (size1 < 2) size1 = 1;
    Elements.RedimPreserve(j);
    TypeOfMatrix = tag::String;
    size2 = j;
}

std::shared_ptr<clsString> clsString::FromStore(CellStore<std::string>&& store) {
    auto r = std::make_shared<clsString>();
    r->Elements = std::move(store);
    r->size1 = r->Elements.Rows();
    r->size2 = r->Elements.Cols();
    r->TypeOfMatrix = tag::String;
    return r;
}

std::shared_ptr<clsString> clsString::Transpose() const {
    if (!Elements.Allocated()) vb::Raise(vb::SubscriptOutOfRange);
    return FromStore(Elements.Transposed());
}

void clsString::CatRefresh(std::shared_ptr<clsString>& b) { matrix::AppendColumns(*this, b); }

void clsString::Rearrange(int32_t N, int32_t m, const Variant& dimention) {
    const int dim = matrix::RearrangeDimension(dimention, size1);
    if (matrix::RearrangeAllowed(N, m, dim, size1, size2)) matrix::ExchangeLines(*this, N, m, dim);
}

std::shared_ptr<clsString> clsString::OutMatrix(int32_t Top, int32_t Left, int32_t& Buttom,
                                                int32_t& Right) const {
    if (!matrix::ResolveOutMatrix(size1, size2, Top, Left, Buttom, Right)) return nullptr;
    return FromStore(matrix::OutBlock(Elements, size1, size2, Top, Left, Buttom, Right));
}

std::shared_ptr<clsString> clsString::OutMatrix(int32_t Top, int32_t Left) const {
    int32_t Buttom = 0, Right = 0;
    return OutMatrix(Top, Left, Buttom, Right);
}

std::shared_ptr<clsString> clsString::NewSizeOfMatrix(int32_t X, int32_t Y) {
    if (!matrix::NewSizeAgrees(X, Y, size1, size2)) return CopyObject();
    if (X == 1 && size1 == 1) return SelfAs<clsString>();
    return FromStore(Elements.Reshaped(X, Y));
}
