// clsString: the text matrix, kind tag "s". It holds the shortcut-key tables of both programs and
// the display text of the numeric kinds (which put their common power of ten into PowerOfExp).
// Texts are copied on every store and read. Cell access outside the store raises run-time error
// 9 after the index message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Variant.h"

class clsString : public MatrixBase {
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

    // Sets the number of columns in place (fewer than two rows: one row), new cells empty.
    void RedimPreserve(int32_t j);
    std::shared_ptr<clsString> Transpose() const;
    std::shared_ptr<clsString> CTranspose() const { return Transpose(); }
    // Appends the columns of b through Real and clears the caller's reference b.
    void CatRefresh(std::shared_ptr<clsString>& b);
    // Exchanges rows (dimention 1) or columns (any other number) N and m in place.
    void Rearrange(int32_t N, int32_t m, const Variant& dimention = Variant::MissingArg());
    // Rows Top..Buttom and columns Left..Right as a new matrix, or nullptr after a message; the
    // resolved Buttom and Right are written back.
    std::shared_ptr<clsString> OutMatrix(int32_t Top, int32_t Left, int32_t& Buttom, int32_t& Right) const;
    std::shared_ptr<clsString> OutMatrix(int32_t Top, int32_t Left) const;
    // The cells in column-major order as X x Y; X = 1 on a one-row receiver gives the receiver
    // itself; a different cell count shows the message and gives a copy.
    std::shared_ptr<clsString> NewSizeOfMatrix(int32_t X, int32_t Y);

  private:
    static std::shared_ptr<clsString> FromStore(CellStore<std::string>&& store);

    CellStore<std::string> Elements;
};
