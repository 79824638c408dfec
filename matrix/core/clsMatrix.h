// clsMatrix: the real matrix, cells of 64-bit floating point, kind tag "r". The work type of all
// sound processing. Every computing member returns a new object and leaves the receiver as it
// was, except where noted; errors are shown through the library's message styles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Variant.h"

class clsLong;
class clsComplexMatrix;

class clsMatrix : public MatrixBase {
public:
    // --- Storage, filling, access and conversions -------------------------------------------

    // Allocates an m x N store of zeros (one row: a one-dimensional store), tag "r", Name = s.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});
    // Fills the receiver from an array of one or two dimensions with any lower bounds; returns it.
    std::shared_ptr<clsMatrix> SetRealAll(const Array<double>& Arr, const std::string& s = {});
    std::shared_ptr<clsMatrix> SetRealAll(Array<double>&& Arr, const std::string& s = {});
    // The same from 32-bit integers, each converted exactly.
    void SetRealAll_L(const Array<int32_t>& Arr, const std::string& s = {});
    // A 1 x j row holding 1, 2, ..., j; Name unchanged.
    void FillObject(int32_t j);

    void CopyObjectLongToDouble(const clsLong& a, const std::string& s = {});
    void CopyObjectComplexRealToDouble(const clsComplexMatrix& a, const std::string& s = {});
    void CopyObjectComplexImageToDouble(const clsComplexMatrix& a, const std::string& s = {});

    // A copy of the store in its stored shape (one dimension for one row, else two).
    Array<double> GetRealAll() const;
    std::shared_ptr<clsMatrix> CopyObject(const std::string& s = {}) const;

    // Cell access after the position check (see CellStore::Cell). A read that reaches no cell
    // gives 0.
    double Real(int32_t i, int32_t j) const;
    void Real(int32_t i, int32_t j, double a);
    void Set_elements_matrix(int32_t m, int32_t N, double a);
    // The cell as a tagged value; the indices are tagged numbers rounded half to even.
    Variant GetArr(const Variant& i, const Variant& j) const;

    // Sets the number of columns in place, keeping the cells that remain.
    void RedimPreserve(int32_t j);
    // Appends the columns of b to the receiver and clears the caller's reference b.
    void CatRefresh(std::shared_ptr<clsMatrix>& b);

    std::shared_ptr<clsMatrix> Transpose() const;
    std::shared_ptr<clsMatrix> CTranspose() const { return Transpose(); }
    // The receiver itself: the cells are real.
    std::shared_ptr<clsMatrix> Conj() { return SelfAs<clsMatrix>(); }

    // --- Operators with an operand of any kind (matrix product, element-wise arithmetic) -------

    // --- Extreme values and logical reductions ---------------------------------------------

    // --- Element-wise functions ------------------------------------------------------------

    // --- Shape operations, sums, reversal and running sums -----------------------------------

    // --- Display text -----------------------------------------------------------------------

    // --- Linear systems, inverse and least squares -----------------------------------------

    // --- Signal methods: Fourier transform, resampling, Burg analysis, peak limiter, extrema --

    // --- Comparison and scalar product -------------------------------------------------------

    // Read-only view of the cells in column-major order, for the library's own kernels.
    const std::vector<double>& Cells() const { return Elements.Cells(); }
    std::vector<double>& Cells() { return Elements.Cells(); }

private:
    CellStore<double> Elements;
};

// A new real matrix holding the given cells (for the library and the tests).
std::shared_ptr<clsMatrix> MakeMatrix(const Array<double>& cells, const std::string& name = {});
