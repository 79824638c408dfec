// clsMatrixComplex: the complex-element matrix, kind tag "mc", whose cells are shared references
// to complex scalars (nullptr is an empty cell). Several matrices and arrays may hold the same
// cell object: Set_elements_matrix writes into the object in place (seen by every holder), while
// Real (set) puts a new object into one cell of one matrix. All its arithmetic goes through the
// complex matrix (CopyObject_mc there, CopyObject_C here).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

#include "matrix/core/Array.h"
#include "matrix/core/CellStore.h"
#include "matrix/core/ComplexFunctionMembers.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/core/Operators.h"
#include "matrix/core/ShapeOps.h"
#include "matrix/core/Reductions.h"
#include "matrix/core/Variant.h"
#include "matrix/scalar/clsComplex.h"

class clsComplexMatrix;
class clsMatrix;
class clsLong;

// The complex-element kind's operators compute on a complex matrix of the receiver's values, as
// the complex matrix does: its results are complex matrices, except that a complex-element operand
// gives a new complex-element matrix (new cell objects). After the size message every worker gives
// null.
//
// The complex-element kind's shape: the results share the receiver's cell objects (empty cells
// stay empty), except Conj and CTranspose, which make new ones (an empty cell raises run-time
// error 91); OutMatrixByVector without dimention picks columns. Nothing changes in place.
template <>
struct matrix::KindTraits<clsMatrixComplex> : matrix::ShapeDefaults {
    static const std::string& Tag() { return tag::MatrixComplex; }
    static constexpr Conjugation kConjugation = Conjugation::Cells;
    static constexpr bool kInPlace = false;
    static constexpr bool kRearrange = false;
    static constexpr bool kByVector = true;
    static constexpr bool kMissingDimensionPicksColumns = true;

    static void Conjugate(CellStore<ComplexRef>& cells) {
        for (ComplexRef& z : cells.Cells()) {
            if (!z) vb::Raise(vb::ObjectVariableNotSet);
            z = MakeComplex(z->Real, -z->Image);
        }
    }

    template <Family, Suffix S>
    using Result = std::conditional_t<S == Suffix::MC, clsMatrixComplex, clsComplexMatrix>;
    static constexpr OnOverflow kOverflow = OnOverflow::Raise;
    static constexpr bool kUnfilledAfterProductRefusal = false;

    // How the frames read it (View.h).
    static ComplexView ViewOf(const clsMatrixComplex& m);
};

// The element-wise functions (SinM ... SqrM, Power, LogBaseM) come from
// matrix::complexfn::ComplexFunctions<clsMatrixComplex> (matrix/core/ComplexFunctionMembers.h).
class clsMatrixComplex : public MatrixBase,
                         public matrix::Operators<clsMatrixComplex>,
                         public matrix::ShapeOps<clsMatrixComplex>,
                         public matrix::ModulusReductions<clsMatrixComplex>,
                         public matrix::complexfn::ComplexFunctions<clsMatrixComplex> {
  public:
    // m x N empty cells (one row: a one-dimensional store), tag "mc", Name = s.
    void Initial_matrix(int32_t m, int32_t N, const std::string& s = {});

    // Takes the array's own objects (empty elements stay empty cells); returns the receiver.
    std::shared_ptr<clsMatrixComplex> SetRealAll(const Array<ComplexRef>& Arr, const std::string& s = {});
    std::shared_ptr<clsMatrixComplex> SetRealAll(const Array<ObjRef>& Arr, const std::string& s = {});
    // One new complex scalar per cell from the real and imaginary parts; parts of different
    // shapes show "Matrix dimensions must agree." and change nothing. Returns the receiver.
    std::shared_ptr<clsMatrixComplex> SetComplexAll(const Array<double>& Arr, const Array<double>& arr2,
                                                    const std::string& s = {});
    // Takes the sizes and values of a complex matrix, one new object per cell; returns the receiver.
    std::shared_ptr<clsMatrixComplex> CopyObject_C(const clsComplexMatrix& a, const std::string& s = {});
    // A new matrix of the same shape sharing the receiver's cell objects, Name = s.
    std::shared_ptr<clsMatrixComplex> CopyObject(const std::string& s = {}) const;

    // The store as an array of the cell objects themselves, in the stored shape (as object
    // references, so that a tagged value can hold it).
    Array<ObjRef> GetRealAll() const;
    // The cells' real (imaginary) parts in the stored shape; an empty cell raises run-time
    // error 91.
    Array<double> GetRealArrAll() const;
    Array<double> GetImageArrAll() const;
    Array<double> GetRealArr() const { return GetRealArrAll(); }
    Array<double> GetImageArr() const { return GetImageArrAll(); }

    // A new scalar holding the value of cell (i, j); outside the sizes the index message and no
    // object. An empty cell raises run-time error 91.
    ComplexRef Real(int32_t i, int32_t j) const;
    // Puts a new scalar with a's value into cell (i, j); outside the sizes the message and nothing.
    void Real(int32_t i, int32_t j, const clsComplex& a);
    // Writes a's value into the object already in cell (m, N), seen by every holder of it; an
    // empty cell gets a new object.
    void Set_elements_matrix(int32_t m, int32_t N, const clsComplex& a);
    // Every cell becomes empty; sizes, tag and Name stay.
    void Destructor();
    // The 45 workers (MtimesMC ... RdivideLArray) and the five dispatchers MTimes, Times, Plus,
    // Minus and Rdivide come from matrix::Operators<clsMatrixComplex> (matrix/core/Operators.h).
    // An empty cell of the receiver raises run-time error 91.

    // Transpose, Conj, CTranspose, OutMatrix, NewSizeOfMatrix and OutMatrixByVector come from
    // matrix::ShapeOps<clsMatrixComplex> (matrix/core/ShapeOps.h).

    // --- Reductions ---------------------------------------------------------------------------
    // Min ... MaxIndex by modulus, All, AnyObj, AllAll, AnyAny and AbsM come from
    // matrix::ModulusReductions<clsMatrixComplex> (matrix/core/Reductions.h); an empty cell
    // raises run-time error 91.
    // Cell by cell against the operand a (its kind named by the suffix): the value of smaller
    // (Min) or larger (Max) squared modulus, the receiver's when they are level within Tolerance
    // (missing: 1e-14). A new real matrix when no chosen value has an imaginary part, else a new
    // complex matrix, as a tagged value. A matrix operand of other sizes shows "Matrix dimensions
    // must agree." and gives the receiver itself.
    Variant MinMCMC(const clsMatrixComplex& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MaxMCMC(const clsMatrixComplex& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MinMCD(const clsMatrix& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MaxMCD(const clsMatrix& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MinMCL(const clsLong& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MaxMCL(const clsLong& a, const Variant& Tolerance = Variant::MissingArg());
    Variant MinComplex(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MaxComplex(const clsComplex& a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MinNum(double a, const Variant& Tolerance = Variant::MissingArg()) const;
    Variant MaxNum(double a, const Variant& Tolerance = Variant::MissingArg()) const;

    // Do nothing and give the empty value.
    Variant fftm(const Variant& n_fft = Variant::MissingArg()) const;
    Variant ifftm(const Variant& n_fft = Variant::MissingArg()) const;

    const std::vector<ComplexRef>& Cells() const { return Elements.Cells(); }

  private:
    friend class matrix::ShapeOps<clsMatrixComplex>;
    auto Stores() { return std::tie(Elements); }
    auto Stores() const { return std::tie(Elements); }

    Array<double> PartArray(double clsComplex::*part) const;

    CellStore<ComplexRef> Elements;
};
