// clsString: the text matrix, kind tag "s". It holds the shortcut-key tables of both programs and
// the display text of the numeric kinds (which put their common power of ten into PowerOfExp).
// Texts are copied on every store and read. Cell access outside the store raises run-time error
// 9 after the index message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/core/Variant.h"

// The text kind's shape: no conjugate (CTranspose is the transpose), no index-vector selection.
class clsString;

template <>
struct matrix::ShapeKind<clsString> : matrix::ShapeDefaults {
    static const std::string& Tag() { return tag::String; }
};

class clsString : public MatrixBase, public matrix::ShapeOps<clsString> {
  public:
    // The common power of ten of a displayed numeric matrix; the empty value on a new object.
    Variant PowerOfExp;

    // m x N empty texts (one row: a one-dimensional store), tag "s", Name = s, PowerOfExp = 0
    // (16-bit). A count below 1 raises run-time error 9 and leaves the object as it was.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});
    // Fills from an array of texts with any lower bounds; PowerOfExp is left alone.
    std::shared_ptr<clsString> SetRealAll(const Array<std::string>& Arr, const std::string& s = {});
    std::shared_ptr<clsString> SetRealAll(Array<std::string>&& Arr, const std::string& s = {});
    // A new text matrix with copies of the cells, Name = s and an empty PowerOfExp.
    std::shared_ptr<clsString> CopyObject(const std::string& s = {}) const;
    Array<std::string> GetRealAll() const;
    // True when every element of a reads as a number (error 9 for an array without elements).
    static bool Numeric(const Array<std::string>& a);

    std::string Real(int32_t i, int32_t j) const;
    void Real(int32_t i, int32_t j, const std::string& a);
    // Stores the number in the general number format.
    void Set_elements_matrix(int32_t m, int32_t N, double a);
    // The cell as a tagged text; the indices are numbers rounded half to even.
    Variant GetArr(const Variant& i, const Variant& j) const;

    // --- Shape ------------------------------------------------------------------------------

    // RedimPreserve (new cells empty), Transpose, CTranspose (the transpose), CatRefresh,
    // Rearrange, OutMatrix and NewSizeOfMatrix come from matrix::ShapeOps<clsString>
    // (matrix/core/ShapeOps.h); new matrices have an empty PowerOfExp.

  private:
    friend class matrix::ShapeOps<clsString>;
    auto Stores() { return std::tie(Elements); }
    auto Stores() const { return std::tie(Elements); }

    CellStore<std::string> Elements;
};
