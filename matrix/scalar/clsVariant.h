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
#include <tuple>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/core/Variant.h"

// The variant kind's shape: as the text kind's; Rearrange and CatRefreshVariant go through Real,
// so matrix objects in the cells they move arrive as copies.
class clsVariant;

template <>
struct matrix::KindTraits<clsVariant> : matrix::ShapeDefaults {
    static const std::string& Tag() { return tag::Variant; }
};

class clsVariant : public MatrixBase, public matrix::ShapeOps<clsVariant> {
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

    // RedimPreserve (new cells empty), Transpose, CTranspose (the transpose), Rearrange, OutMatrix
    // and NewSizeOfMatrix come from matrix::ShapeOps<clsVariant> (matrix/core/ShapeOps.h).
    // Appends the columns of b through Real (objects arrive as copies); clears the caller's b.
    void CatRefreshVariant(std::shared_ptr<clsVariant>& b) { CatRefresh(b); }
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
    // The kind's name for it is CatRefreshVariant.
    using matrix::ShapeOps<clsVariant>::CatRefresh;
    friend class matrix::ShapeOps<clsVariant>;
    auto Stores() { return std::tie(Elements); }
    auto Stores() const { return std::tie(Elements); }

    // The cells row by row, the columns of a row in order.
    template <class F>
    bool AllCellsRowByRow(F test) const;

    CellStore<Variant> Elements;
};
