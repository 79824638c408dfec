// clsVariant: the matrix of tagged values, kind tag "v": numbers, texts, the empty value, arrays,
// complex scalars and matrix objects of any kind. Real (get and set) passes matrix objects
// through CopyMatrixObject, so a cell and its reader never share a matrix (a variant matrix comes
// through as itself); Set_elements_matrix, GetArr, the fillers and the shape operations store and
// hand out values as they are, sharing objects. Cell access outside the store raises run-time
// error 9 after the index message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Variant.h"

class clsVariant : public MatrixBase {
  public:
    // m x N empty values (one row: a one-dimensional store), tag "v", Name = s. A count below 1
    // raises run-time error 9.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});
    // Fills from an array of tagged values (objects shared); returns the receiver as a value.
    Variant SetRealAll(const Array<Variant>& Arr, const std::string& s = {});
    // A copy of the store in its shape, held in a tagged value (objects shared).
    Variant GetRealAll() const;

    // Objects come out and go in as copies (CopyMatrixObject); a cell or value holding a null
    // reference raises run-time error 91.
    Variant Real(int32_t i, int32_t j) const;
    void Real(int32_t i, int32_t j, const Variant& a);
    // Store and read the value as it is.
    void Set_elements_matrix(int32_t i, int32_t j, const Variant& a);
    Variant GetArr(const Variant& i, const Variant& j) const;
    // The receiver itself; s changes nothing.
    std::shared_ptr<clsVariant> CopyObjectVariant(const std::string& s = {});

    // --- Shape (cells shared, except through Real) ---------------------------------------------

    void RedimPreserve(int32_t j);
    std::shared_ptr<clsVariant> Transpose() const;
    std::shared_ptr<clsVariant> CTranspose() const { return Transpose(); }
    // Appends the columns of b through Real (objects arrive as copies); clears the caller's b.
    void CatRefreshVariant(std::shared_ptr<clsVariant>& b);
    void Rearrange(int32_t N, int32_t m, const Variant& dimention = Variant::MissingArg());
    std::shared_ptr<clsVariant> OutMatrix(int32_t Top, int32_t Left, int32_t& Buttom, int32_t& Right) const;
    std::shared_ptr<clsVariant> OutMatrix(int32_t Top, int32_t Left) const;
    std::shared_ptr<clsVariant> NewSizeOfMatrix(int32_t X, int32_t Y);
    // Every cell becomes a null object reference, releasing what the cells held.
    void Destructor();

    // --- Tests of what the cells hold ---------------------------------------------------------

    // False when some cell holds a matrix object (an object whose tag is not empty).
    bool IsString() const;
    bool IsDouble() const;
    bool IsLong() const;
    bool IsComplex() const;
    // True when every cell is numeric.
    bool FoundUnNumericElements() const;

  private:
    static std::shared_ptr<clsVariant> FromStore(CellStore<Variant>&& store);
    // The cells row by row, the columns of a row in order.
    template <class F>
    bool AllCellsRowByRow(F test) const;

    CellStore<Variant> Elements;
};
