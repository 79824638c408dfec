// clsLong: the integer matrix, 32-bit signed cells, kind tag "L". Besides being a matrix kind of
// its own it is the library's type for positions and sizes. Values converted into a cell are
// rounded half to even, and a result outside the 32-bit range raises run-time error 6; cell
// access outside the store raises run-time error 9 after the index message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Operators.h"
#include "matrix/core/RealFunctionMembers.h"
#include "matrix/core/Reductions.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/core/Variant.h"

class clsMatrix;
class clsComplexMatrix;
class clsString;
class clsComplex;

// --- Operators ------------------------------------------------------------------------------
// The integer kind's operators: an integer operand (a clsLong, an array of whole numbers) keeps
// products, sums and differences integer, in 32-bit arithmetic that raises run-time error 6 on
// leaving its range (every partial sum of a matrix product included); a real operand or a number
// (whole or not) gives a clsMatrix, a complex operand a clsComplexMatrix. Quotients are formed in
// 64-bit floating point: a clsMatrix, or a clsComplexMatrix for a complex divisor. A floating-point
// cell beyond the range raises run-time error 6. After the size message the converting Mtimes
// workers give a new unfilled object of their result kind, every other worker null.
//
// The integer kind's shape: Conj is the receiver itself, and Rearrange negates the line moved
// an odd distance (-2^31 stays -2^31).
template <>
struct matrix::KindTraits<clsLong> : matrix::ShapeDefaults {
    static const std::string& Tag() { return tag::Long; }
    static constexpr Conjugation kConjugation = Conjugation::Receiver;
    static constexpr bool kNegateOddDistance = true;
    static constexpr bool kByVector = true;

    template <Family F, Suffix S>
    using Result = std::conditional_t<
        IsComplexSuffix(S), clsComplexMatrix,
        std::conditional_t<F != Family::Rdivide && (S == Suffix::L || S == Suffix::LArray), clsLong, clsMatrix>>;
    static constexpr OnOverflow kOverflow = OnOverflow::Raise;
    static constexpr bool kUnfilledAfterProductRefusal = true;

    // How the frames read it (View.h).
    static LongView ViewOf(const clsLong& m);
};

class clsLong : public MatrixBase,
                public matrix::Operators<clsLong>,
                public matrix::ShapeOps<clsLong>,
                public matrix::OrderReductions<clsLong, int32_t>,
                public matrix::cells::RealFunctions<clsLong> {
  public:
    // m x N zeros (one row: a one-dimensional store), tag "L", Name = s. A count below 1 raises
    // run-time error 9 and leaves the object as it was.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});

    // Fill from an array of one or two dimensions with any lower bounds. SetRealAll returns the
    // receiver; the converting forms round half to even and raise error 6 outside the 32-bit
    // range, leaving the receiver as it was before the call.
    std::shared_ptr<clsLong> SetRealAll(const Array<int32_t>& Arr, const std::string& s = {});
    std::shared_ptr<clsLong> SetRealAll(Array<int32_t>&& Arr, const std::string& s = {});
    void SetRealAll_D(const Array<double>& Arr, const std::string& s = {});
    // Fill from tagged values after the IsLong test ("Incorect type of matrix" when it fails).
    void SetArray(const Array<Variant>& Arr, const std::string& s = {});
    void SetArray(const Variant& Arr, const std::string& s = {});
    // True for an array whose every element is a whole number (numeric text and the empty value
    // count as numbers); false for anything that is not an array.
    static bool IsLong(const Variant& a);

    // A copy of the store in its stored shape; an object without cells gives an array without
    // elements.
    Array<int32_t> GetRealAll() const;

    int32_t Real(int32_t i, int32_t j) const;
    void Real(int32_t i, int32_t j, int32_t a);
    // Stores a rounded half to even (error 6 outside the 32-bit range).
    void Set_elements_matrix(int32_t m, int32_t N, double a);
    Variant GetArr(int32_t i, int32_t j) const;
    // The same with tagged indices (as reached by name), rounded half to even.
    Variant GetArr(const Variant& i, const Variant& j) const;

    // A new clsLong with a copy of the cells and Name = s (error 9 without cells).
    std::shared_ptr<clsLong> CopyObject(const std::string& s = {}) const;
    void CopyObjectDoubleToLong(const clsMatrix& a, const std::string& s = {});
    void CopyObjectComplexRealToLong(const clsComplexMatrix& a, const std::string& s = {});
    void CopyObjectComplexImageToLong(const clsComplexMatrix& a, const std::string& s = {});

    // The display text: a new text matrix of the receiver's shape named s, as the real matrix
    // shows the same values (cells as 64-bit floating point), with the common power of ten in its
    // PowerOfExp. Field, the integer digits of the largest value, is raised to 1 when it is
    // missing or below 1; Tolerance decimals (missing: 4); NotePad 0 (the default) for a
    // proportional font, else fixed width. Null for an object without cells.
    std::shared_ptr<clsString> MatrixToString(const Variant& Field = Variant::MissingArg(),
                                              const Variant& Tolerance = Variant::MissingArg(),
                                              const std::string& s = {},
                                              const Variant& NotePad = Variant::MissingArg()) const;

    // --- Shape --------------------------------------------------------------------------------
    // Transpose, CTranspose (the transpose), Conj (the receiver itself), RedimPreserve,
    // CatRefresh, Rearrange, OutMatrix, NewSizeOfMatrix and OutMatrixByVector come from
    // matrix::ShapeOps<clsLong> (matrix/core/ShapeOps.h).

    // --- Reductions ---------------------------------------------------------------------------
    // Min ... MaxIndex, All, AnyObj, AllAll and AnyAny come from
    // matrix::OrderReductions<clsLong, int32_t> (matrix/core/Reductions.h).
    // Cell by cell the smaller (MinLL) / larger (MaxLL) of the receiver and a, the receiver's when
    // equal; a of other sizes shows "Matrix dimensions must agree." and gives the receiver itself.
    std::shared_ptr<clsLong> MinLL(const clsLong& a);
    std::shared_ptr<clsLong> MaxLL(const clsLong& a);
    // Every cell (as 64-bit floating point) against the number a, as a new real matrix.
    std::shared_ptr<clsMatrix> MinNum(double a) const;
    std::shared_ptr<clsMatrix> MaxRNum(double a) const;
    // Every cell against the complex number a by squared modulus within Tolerance (missing: 0), as
    // the real matrix's members of the same name: a real matrix when no cell took an imaginary part.
    Variant MinComplexNum(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MaxComplexNum(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    // The absolute value of every cell; the cell -2147483648 raises run-time error 6.
    std::shared_ptr<clsLong> AbsM() const;

    const std::vector<int32_t>& Cells() const { return Elements.Cells(); }

    // --- Element-wise functions ----------------------------------------------------------------
    // SinM ... ExpM (a clsMatrix) and AsinM ... AcscM (a clsMatrix, or a clsComplexMatrix when a
    // cell lies outside the real domain) come from matrix::cells::RealFunctions<clsLong>
    // (matrix/core/RealFunctionMembers.h): the real kind's rows, with SinhM, CoshM, SechM and
    // CschM guarded below -709 as above 709 and AsinhM odd-symmetric; ExpM above 709 raises
    // run-time error 6.

    // --- Logarithms, power and square root (clsLong_Power.cpp) ---------------------------------
    // Cells are read as 64-bit floats. The logarithms give a clsMatrix, or a clsMatrixComplex when
    // a cell is negative; a zero cell gives +1e306 (not divided by the base's logarithm) with
    // "Log of zero." once per call. LogBaseM: a base of 0 or below raises run-time error 5 and a
    // base of 1 error 11 (6 for a cell of 1) at the first nonzero cell.
    Variant LogM() const;
    Variant Log2M() const;
    Variant Log10M() const;
    Variant LogBaseM(const Variant& base) const;
    // Every cell to an exponent of any kind (as the real kind reads it): a clsMatrix, or a
    // clsComplexMatrix for a complex exponent or a negative cell. 0 to a positive exponent is 0,
    // to 0 is 1, to any other raises run-time error 5; a power beyond range raises error 6.
    Variant Power(const Variant& Arr) const;
    // The square roots: a clsMatrix, or a clsComplexMatrix of principal roots when a cell is
    // negative.
    Variant SqrM() const;

    // --- Operators (the 45 workers and five dispatchers come from matrix::Operators) ----------
    // Every cell times the integer a in 32-bit arithmetic (error 6 outside its range); reached by
    // no dispatcher, which gives a number operand to MtimesNum.
    std::shared_ptr<clsLong> MtimesLongNum(int32_t a) const;

  private:
    friend class matrix::ShapeOps<clsLong>;
    auto Stores() { return std::tie(Elements); }
    auto Stores() const { return std::tie(Elements); }

    void Take(CellStore<int32_t>&& store, const std::string& s);

    CellStore<int32_t> Elements;
};

// A new integer matrix holding the given cells.
std::shared_ptr<clsLong> MakeLong(const Array<int32_t>& cells, const std::string& name = {});
