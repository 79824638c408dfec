// clsComplexMatrix: the complex matrix, kind tag "c", its cells kept as two stores of 64-bit
// floating point, the real parts and the imaginary parts. It is the result kind of every complex
// computation of the library: results are built on a new object with SetComplexAll (see
// MakeComplexMatrix). Each part keeps its own extents, because filling one part alone
// (SetRealAll, SetImageAll, ...) leaves the other as it was until its caller fills it too.
// Cell access outside the store raises run-time error 9 after the index message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/ComplexFunctionMembers.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Operators.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/core/Reductions.h"
#include "matrix/core/Variant.h"
#include "matrix/scalar/clsComplex.h"

class clsMatrix;
class clsLong;
class clsMatrixComplex;
class clsString;

// The complex kind's operators: every result is a complex matrix. A result cell beyond the
// floating-point range raises run-time error 6 (no substitute); a zero divisor, or one whose
// squared modulus underflows to 0, gives 1e306 + 0i with "Divide by zero." once per call. After the
// size message MtimesC, MtimesR and MtimesL give null, the converting Mtimes workers a new,
// unfilled complex matrix; the other families give null.
//
// The complex kind's shape: both parts move alike; Conj and CTranspose negate the imaginary
// parts; Rearrange and CatRefresh move cells through Real and Image, never changing a sign.
template <>
struct matrix::KindTraits<clsComplexMatrix> : matrix::ShapeDefaults {
    static const std::string& Tag() { return tag::Complex; }
    static constexpr Conjugation kConjugation = Conjugation::Cells;
    static constexpr bool kByVector = true;

    template <class K>
    static matrix::ComplexCell GetCell(const K& k, int32_t i, int32_t j) {
        return {k.Real(i, j), k.Image(i, j)};
    }
    template <class K>
    static void SetCell(K& k, int32_t i, int32_t j, matrix::ComplexCell c) {
        k.Real(i, j, c.re);
        k.Image(i, j, c.im);
    }
    static void Conjugate(CellStore<double>&, CellStore<double>& im) {
        for (double& y : im.Cells()) y = -y;
    }

    template <Family, Suffix>
    using Result = clsComplexMatrix;
    static constexpr OnOverflow kOverflow = OnOverflow::Raise;
    static constexpr bool kUnfilledAfterProductRefusal = true;

    // How the frames read it (View.h).
    static ComplexView ViewOf(const clsComplexMatrix& m);
};

// The element-wise functions (SinM ... SqrM, Power, LogBaseM) come from
// matrix::complexfn::ComplexFunctions<clsComplexMatrix> (matrix/core/ComplexFunctionMembers.h).
class clsComplexMatrix : public MatrixBase,
                         public matrix::Operators<clsComplexMatrix>,
                         public matrix::ShapeOps<clsComplexMatrix>,
                         public matrix::ModulusReductions<clsComplexMatrix>,
                         public matrix::complexfn::ComplexFunctions<clsComplexMatrix> {
  public:
    // --- Object and storage ----------------------------------------------------------------

    // Both parts become m x N zeros (one row: one-dimensional parts), tag "c", Name = s.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});

    // Fills both parts from arrays of one or two dimensions with any lower bounds. Arrays whose
    // row or column counts differ show "Matrix dimensions must agree." and change nothing.
    // Returns no object: the caller keeps its own reference.
    void SetComplexAll(const Array<double>& b, const Array<double>& a, const std::string& s = {});
    void SetComplexAll(Array<double>&& b, Array<double>&& a, const std::string& s = {});
    void SetComplexAll_L(const Array<int32_t>& b, const Array<int32_t>& a, const std::string& s = {});

    // Fill one part only (sizes, tag "c" and Name as the part gives); the other part is left as
    // it was. The floating-point forms return the receiver.
    std::shared_ptr<clsComplexMatrix> SetRealAll(const Array<double>& Arr, const std::string& s = {});
    std::shared_ptr<clsComplexMatrix> SetRealAll(Array<double>&& Arr, const std::string& s = {});
    std::shared_ptr<clsComplexMatrix> SetImageAll(const Array<double>& Arr, const std::string& s = {});
    std::shared_ptr<clsComplexMatrix> SetImageAll(Array<double>&& Arr, const std::string& s = {});
    void SetRealAll_L(const Array<int32_t>& Arr, const std::string& s = {});
    void SetImageAll_L(const Array<int32_t>& Arr, const std::string& s = {});

    // Fills both parts from an array of complex scalars; an element without an object raises
    // run-time error 91 and leaves the receiver as it was. Returns the receiver.
    std::shared_ptr<clsComplexMatrix> SetComplexArray(const Array<ComplexRef>& Arr,
                                                      const std::string& s = {});
    std::shared_ptr<clsComplexMatrix> SetComplexArray(const Array<ObjRef>& Arr, const std::string& s = {});
    // One new complex scalar per cell, in the stored shape.
    Array<ComplexRef> GetComplexArray() const;

    // Copies of the parts in their stored shape (one dimension for one row).
    Array<double> GetRealAll() const;
    Array<double> GetImageAll() const;

    // Cell access after the position check: the index message, then the access; a position
    // outside the store raises run-time error 9.
    double Real(int32_t i, int32_t j) const;
    void Real(int32_t i, int32_t j, double a);
    double Image(int32_t i, int32_t j) const;
    void Image(int32_t i, int32_t j, double a);
    void Set_elements_matrix(int32_t m, int32_t N, double a, double b);
    // Sets both parts of cell (i, j); outside the sizes it shows the message and writes nothing.
    void SetComplex(int32_t i, int32_t j, double a, double b);

    // --- Copies and conversions from other kinds ---------------------------------------------

    // A new complex matrix with copies of both parts and Name = s.
    std::shared_ptr<clsComplexMatrix> CopyObject(const std::string& s = {}) const;
    void CopyObjectDoubleToComplexReal(const clsMatrix& a, const std::string& s = {});
    void CopyObjectDoubleToComplexImage(const clsMatrix& a, const std::string& s = {});
    void CopyObjectTwoDoubleToComplex(const clsMatrix& a, const clsMatrix& b, const std::string& s = {});
    void CopyObjectLongToComplexReal(const clsLong& a, const std::string& s = {});
    void CopyObjectLongToComplexImage(const clsLong& a, const std::string& s = {});
    void CopyObjectTwoLongToComplex(const clsLong& a, const clsLong& b, const std::string& s = {});
    // Takes the sizes and cell values of a complex-element matrix; returns the receiver.
    std::shared_ptr<clsComplexMatrix> CopyObject_mc(const clsMatrixComplex& a, const std::string& s = {});
    // Takes the parts of an array of complex scalars (shapes as SetComplexArray); no result.
    void CopyObject_mcArray(const Array<ComplexRef>& a, const std::string& s = {});
    void CopyObject_mcArray(const Array<ObjRef>& a, const std::string& s = {});

    // --- Shape, display and Fourier transform ---------------------------------------------------

    // Transpose, CTranspose, Conj, OutMatrix, NewSizeOfMatrix, OutMatrixByVector, RedimPreserve,
    // CatRefresh and Rearrange (no change of sign) come from matrix::ShapeOps<clsComplexMatrix>
    // (matrix/core/ShapeOps.h); both parts move alike.

    // The display text: a new text matrix of the receiver's shape named s, every cell
    // "re + |im|i" (or "re - |im|i") against one common power of ten (in its PowerOfExp) that
    // gives the largest part value Field integer digits (missing: 1 when both parts are shown and
    // every value is below 10, else 2; below 1 counts as 1), Tolerance decimals (missing: 4), the
    // parts' decimal points lined up for a proportional font (NotePad 0, the default) or a
    // fixed-width one. A part that is 0 in every cell is left out of every text. Null for a matrix
    // without cells.
    std::shared_ptr<clsString> MatrixToString(const Variant& Field = Variant::MissingArg(),
                                              const Variant& Tolerance = Variant::MissingArg(),
                                              const std::string& s = {},
                                              const Variant& NotePad = Variant::MissingArg()) const;

    // Radix-2 transform of the receiver (a row or a column; a matrix of several rows and columns
    // is read by its first row) padded with zeros or cut to n_fft cells: a tagged value holding a
    // new 1 x n_fft clsComplexMatrix, or a 1 x n_fft clsMatrix of zeros when every input cell is
    // 0. ifftm is the inverse, scaled by 1/n_fft. An n_fft below 1 or not a power of two shows
    // "The length of the transform must be a power of two." and gives the empty value.
    Variant fftm(int32_t n_fft) const;
    Variant ifftm(int32_t n_fft) const;
    // AbsM, the modulus of every cell, comes with the reductions (matrix/core/Reductions.h).

    // --- Operators with an operand of any kind -------------------------------------------------

    // The 45 workers (MtimesC ... RdivideCArray) and the five dispatchers MTimes, Times, Plus,
    // Minus and Rdivide come from matrix::Operators<clsComplexMatrix> (matrix/core/Operators.h).

    // --- Reductions ---------------------------------------------------------------------------
    // Min ... MaxIndex by modulus, All, AnyObj, AllAll, AnyAny and AbsM come from
    // matrix::ModulusReductions<clsComplexMatrix> (matrix/core/Reductions.h).
    // Cell by cell against the operand a (its kind named by the suffix): the value of smaller
    // (Min) or larger (Max) squared modulus, the receiver's when they are level within Tolerance
    // (missing: 1e-14). A real matrix when no chosen value has an imaginary part, else a complex
    // matrix, as a tagged value. A matrix operand of other sizes shows "Matrix dimensions must
    // agree." and gives the receiver itself.
    Variant MinCC(const clsComplexMatrix& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MaxCC(const clsComplexMatrix& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MinCD(const clsMatrix& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MaxCD(const clsMatrix& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MinCL(const clsLong& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MaxCL(const clsLong& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MinNum(double a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MaxNum(double a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MinComplex(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MaxComplex(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MinMatrixComplex(const clsMatrixComplex& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MaxMatrixComplex(const clsMatrixComplex& a, const Variant& Tolerance = Variant::MissingArg());

    // Read-only views of the parts in column-major order, for the library's own kernels.
    const std::vector<double>& RealCells() const { return RealPart.Cells(); }
    const std::vector<double>& ImageCells() const { return ImagePart.Cells(); }

  private:
    friend class matrix::ShapeOps<clsComplexMatrix>;
    auto Stores() { return std::tie(RealPart, ImagePart); }
    auto Stores() const { return std::tie(RealPart, ImagePart); }

    void TakeShape(const CellStore<double>& part, const std::string& s);
    void ZeroOtherPart(CellStore<double>& other);

    CellStore<double> RealPart;
    CellStore<double> ImagePart;
};

// A new complex matrix filled by SetComplexAll from the real and imaginary parts (in the
// result's storage shape), named `name` (the frames' results come through MakeResult, Result.h).
// Parts of different shapes leave it unfilled after the message, as SetComplexAll does.
std::shared_ptr<clsComplexMatrix> MakeComplexMatrix(Array<double> re, Array<double> im,
                                                    const std::string& name = {});
